// Every real IODD under ../shared/iodd is read in full; values checked here were read off the
// files by hand.

#include "IoddTestSupport.h"

#include "common/KtError.h"
#include "iodd/IoddCatalog.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <variant>

using namespace IoddTest;

namespace {

// Decodes a file under the shared folder with the shared standard definitions. The path is set
// before Decode_IODD so the decode can use it. The result is returned as a unique_ptr so a test
// can drop one device while keeping another (see the reset further down).
std::unique_ptr<TIODD> decodeShared(const QString& relativePath, bool simple = false)
{
    auto iodd = std::make_unique<TIODD>();
    iodd->FStandardDef_Path = sharedStandardDefinitions();
    iodd->Decode_IODD(TestSupport::sharedPath(relativePath), simple);
    return iodd;
}

// Lists only the .xml files directly in the folder, sorted by name, so both the loops and the
// count comparisons see the same order and set.
QFileInfoList sharedIodds(const char* folder)
{
    return QDir(TestSupport::sharedPath(QString::fromUtf8(folder)))
        .entryInfoList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
}

// Each file in both folders is decoded twice, once fully and once with the simple flag. Only the
// three listed language files may throw, and their error must name the file and say it is not a
// device description. Every other file must give a vendor, texts and its standard definitions.
TEST(IoddRealFiles, EveryDeviceReadsAndOnlyLanguageFilesFail)
{
    KT_REQUIRE_SHARED("iodd/iodd");
    KT_REQUIRE_SHARED("iodd/more");
    KT_REQUIRE_SHARED("iodd/std");
    const QStringList languageFiles = {
        QStringLiteral("CGI-PD30CTDR10BPxxIO-20210501-IODD1.1-DE.xml"),
        QStringLiteral("IO-Link-04-ExternalLangDevice-20240824-IODD1.1-de.xml"),
        QStringLiteral("IO-Link-04-ExternalLangDevice-20240824-IODD1.1-zh.xml")};
    // Both counters grow only on the full pass, so each file counts once even though it is decoded
    // twice.
    int devices = 0;
    int refused = 0;
    for (const char* folder : {"iodd/iodd", "iodd/more"}) {
        for (const QFileInfo& file : sharedIodds(folder)) {
            const std::string name = file.fileName().toStdString();
            for (const bool simple : {false, true}) {
                // A fresh object per pass keeps a failed or simple decode from leaving state
                // behind for the next one.
                TIODD iodd;
                iodd.FStandardDef_Path = sharedStandardDefinitions();
                try {
                    iodd.Decode_IODD(file.filePath(), simple);
                } catch (const KtError& error) {
                    EXPECT_TRUE(languageFiles.contains(file.fileName()))
                        << name << ": " << error.text().toStdString();
                    EXPECT_TRUE(error.text().contains(file.fileName()));
                    EXPECT_TRUE(error.text().contains(u"not an IODD device description"));
                    // The simple pass of a language file throws as well but is not counted, so
                    // refused stays at one per language file.
                    refused += simple ? 0 : 1;
                    continue;
                }
                devices += simple ? 0 : 1;
                EXPECT_FALSE(iodd.ProfileBody->DeviceIdentity->FVendorName.isEmpty()) << name;
                EXPECT_FALSE(iodd.ExtTextCol->List_Ids.isEmpty()) << name;
                EXPECT_FALSE(iodd.standardDefinitionsMissing()) << name;
                // The simple decode is only checked for identity and texts; the device function,
                // process data and physical layer checks run on the full decode alone.
                if (simple)
                    continue;
                const TDeviceFunction& function = deviceFunction(iodd);
                EXPECT_FALSE(function.ProcessDataCollection->ProcessData_List.empty()) << name;
                EXPECT_GT(iodd.PhysicalLayer->Get_BitRate(), 0) << name;
                EXPECT_GT(iodd.PhysicalLayer->Get_MinCycleTime(), 0) << name;
                // Every standard-variable reference of a real file resolves.
                for (const auto& reference : function.VariableCollection->StdVar_List)
                    EXPECT_NE(reference->Get_Index_Var_Ref(iodd), nullptr)
                        << name << " " << reference->Id.toStdString();
            }
        }
    }
    // 39 device descriptions and 3 language files in iodd/, 34 devices in more/.
    EXPECT_EQ(devices, 39 + 34);
    // Exactly the three language files in languageFiles must be refused.
    EXPECT_EQ(refused, 3);
}

// Expected values for one device, read off its file: the vendor text, bit rate, minimum cycle
// time, the number of ProcessData entries and the standard definitions file it was matched to.
struct DeviceCase {
    const char* file;
    const char* vendorName;
    int bitRate;
    int minCycleTime;
    std::size_t processData;
    const char* standardDefinitions;
};

// Lets gtest print a case by its file name instead of its raw bytes.
void PrintTo(const DeviceCase& c, std::ostream* os)
{
    *os << c.file;
}

class RealDevice : public testing::TestWithParam<DeviceCase> {};

TEST_P(RealDevice, IdentityAndPhysicalLayer)
{
    KT_REQUIRE_SHARED("iodd/std");
    const DeviceCase& c = GetParam();
    const QString path = QStringLiteral("iodd/iodd/") + QString::fromUtf8(c.file);
    // sharedPath gives an empty string for a missing file, which skips this case instead of
    // failing it.
    if (TestSupport::sharedPath(path).isEmpty())
        GTEST_SKIP() << "../shared/" << path.toStdString() << " is absent";
    const auto iodd = decodeShared(path);
    // FVendorName holds a text id; GetDesc_ExtTextCol turns it into the shown text before
    // comparing.
    EXPECT_EQ(iodd->GetDesc_ExtTextCol(false, iodd->ProfileBody->DeviceIdentity->FVendorName),
              QString::fromUtf8(c.vendorName));
    EXPECT_EQ(iodd->PhysicalLayer->Get_BitRate(), c.bitRate);
    EXPECT_EQ(iodd->PhysicalLayer->Get_MinCycleTime(), c.minCycleTime);
    EXPECT_EQ(deviceFunction(*iodd).ProcessDataCollection->ProcessData_List.size(), c.processData);
    EXPECT_EQ(iodd->standardDefinitionsFile(), QString::fromUtf8(c.standardDefinitions));
}

// The Contrinex file is IODD 1.0.1 and so must be paired with the 1.0.1 standard definitions,
// while the others use the 1.1 file.
INSTANTIATE_TEST_SUITE_P(
    Shared, RealDevice,
    testing::Values(DeviceCase{"Balluff-BCM_R15E-002-DI00-20200327-IODD1.1.xml", "Balluff", 3,
                               10000, 6, "IODD-StandardDefinitions1.1.xml"},
                    DeviceCase{"IO-Link-17-ComplexProcessDataDevice-20240824-IODD1.1.xml",
                               "IO-Link Community", 2, 2300, 1, "IODD-StandardDefinitions1.1.xml"},
                    DeviceCase{"Banner-S15C-IU.xml", "Banner Engineering Corporation", 2, 3600, 2,
                               "IODD-StandardDefinitions1.1.xml"},
                    // IODD 1.0.1: the bit rate is stated as baudrate.
                    DeviceCase{"Contrinex-LLR-C23PA-NMx-400-20160113-IODD1.0.1.xml", "Contrinex AG",
                               2, 10000, 1, "IODD-StandardDefinitions1.0.1.xml"}));

TEST(IoddRealFiles, RecordProcessDataItemsAndScaling)
{
    KT_REQUIRE_SHARED("iodd/iodd/IO-Link-17-ComplexProcessDataDevice-20240824-IODD1.1.xml");
    KT_REQUIRE_SHARED("iodd/std");
    const auto iodd = decodeShared(
        QStringLiteral("iodd/iodd/IO-Link-17-ComplexProcessDataDevice-20240824-IODD1.1.xml"));
    // ProcessDataIn is dereferenced without a check; this file is known to have input data in its
    // first ProcessData.
    const TProcessDataInOut& in =
        *deviceFunction(*iodd).ProcessDataCollection->ProcessData_List.at(0)->ProcessDataIn;
    EXPECT_EQ(in.BitLength, 32);
    // The data type may be given by reference, so it is resolved first; a null result or a type
    // without a record ends the test.
    const TDataType* type = iodd->resolveDataType(in.DataType.get(), false);
    ASSERT_TRUE(type && type->ComplexDataType);
    const auto& items = type->ComplexDataType->Arr_RecItem;
    ASSERT_EQ(items.size(), 4u);
    // Items come in subindex order, not bit order: subindex 1 starts at bit 16, 2 at bit 8, 3 at
    // bit 0 and 4 at bit 1 of the 32-bit record.
    const int offsets[] = {16, 8, 0, 1};
    const char* types[] = {"IntegerT", "IntegerT", "BooleanT", "BooleanT"};
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto& item = std::get<TRecordItem>(items[i]);
        EXPECT_EQ(item.SubIndex, int(i) + 1);
        EXPECT_EQ(item.BitOffset, offsets[i]);
        EXPECT_EQ(item.SimpleTD->Get_ActualSimpleDataType(*iodd, false),
                  QString::fromUtf8(types[i]));
    }
    // Gradient and unit are asked for per record item by its subindex as a string; the two integer
    // items carry different units.
    EXPECT_EQ(in.Get_Gradient(*iodd, false, true, QStringLiteral("1")), QStringLiteral("0.01"));
    EXPECT_EQ(in.Get_UnitCode(*iodd, false, true, QStringLiteral("1")), QStringLiteral("1010"));
    EXPECT_EQ(in.Get_UnitCode(*iodd, false, true, QStringLiteral("2")), QStringLiteral("1001"));
}

TEST(IoddRealFiles, ConditionalRecordWithManyBooleans)
{
    KT_REQUIRE_SHARED("iodd/iodd/Balluff-BCM_R15E-002-DI00-20200327-IODD1.1.xml");
    KT_REQUIRE_SHARED("iodd/std");
    const auto iodd =
        decodeShared(QStringLiteral("iodd/iodd/Balluff-BCM_R15E-002-DI00-20200327-IODD1.1.xml"));
    const auto& list = deviceFunction(*iodd).ProcessDataCollection->ProcessData_List;
    // Every ProcessData of this device has a Condition, not just the first.
    for (const auto& processData : list)
        EXPECT_TRUE(processData->Condition) << processData->Id.toStdString();
    const TProcessData& first = *list.at(0);
    // The first ProcessData applies when variable V_Process_Data_Profile equals 1.
    EXPECT_EQ(first.Condition->VariableId, QStringLiteral("V_Process_Data_Profile"));
    EXPECT_EQ(first.Condition->Value, 1);
    const TComplexDataType& record = *first.ProcessDataIn->DataType->ComplexDataType;
    // A 160-bit record of 36 items, 32 of them booleans, leaves 4 non-boolean items. The first
    // item sits highest at bit 128 and the last at bit 0.
    EXPECT_EQ(record.BitLength, 160);
    ASSERT_EQ(record.Arr_RecItem.size(), 36u);
    int booleans = 0;
    for (const auto& entry : record.Arr_RecItem)
        booleans += std::get<TRecordItem>(entry).SimpleTD->ActualSimpleDataType == asdtBooleanT;
    EXPECT_EQ(booleans, 32);
    EXPECT_EQ(std::get<TRecordItem>(record.Arr_RecItem.front()).BitOffset, 128);
    EXPECT_EQ(std::get<TRecordItem>(record.Arr_RecItem.back()).BitOffset, 0);
}

TEST(IoddRealFiles, TheLastOfTwoScaledMenuReferencesWins)
{
    KT_REQUIRE_SHARED("iodd/iodd/Banner-S15C-IU.xml");
    const auto iodd = decodeShared(QStringLiteral("iodd/iodd/Banner-S15C-IU.xml"));
    const TProcessDataInOut& in =
        *deviceFunction(*iodd).ProcessDataCollection->ProcessData_List.at(0)->ProcessDataIn;
    // Menus ME_ProcessDataVoltage (0.001, 1240), then ME_ProcessDataCurrent (0.000001, 1209).
    EXPECT_EQ(in.Get_Gradient(*iodd, false, true, QStringLiteral("1")), QStringLiteral("0.000001"));
    EXPECT_EQ(in.Get_UnitCode(*iodd, false, true, QStringLiteral("1")), QStringLiteral("1209"));
    // No offset is given by either menu, so an empty string comes back rather than "0".
    EXPECT_EQ(in.Get_Offset(*iodd, false, true, QStringLiteral("1")), QString());
}

TEST(IoddRealFiles, ProcessDataWithoutInOrOut)
{
    KT_REQUIRE_SHARED("iodd/iodd/Contrinex-LLR-C23PA-NMx-400-20160113-IODD1.0.1.xml");
    const auto iodd = decodeShared(
        QStringLiteral("iodd/iodd/Contrinex-LLR-C23PA-NMx-400-20160113-IODD1.0.1.xml"));
    // The file's only ProcessData, with the id NoProcessData, has neither input nor output, and
    // both pointers stay null.
    const TProcessData& only = *deviceFunction(*iodd).ProcessDataCollection->ProcessData_List.at(0);
    EXPECT_EQ(only.Id, QStringLiteral("NoProcessData"));
    EXPECT_FALSE(only.ProcessDataIn);
    EXPECT_FALSE(only.ProcessDataOut);
}

TEST(IoddRealFiles, TheCatalogShowsWhatSimpleDecodeGives)
{
    KT_REQUIRE_SHARED("iodd/iodd");
    KT_REQUIRE_SHARED("iodd/more");
    KT_REQUIRE_SHARED("iodd/std");
    // For each folder, every catalog entry must show the same vendor and device names that a
    // simple decode of that file gives.
    for (const char* folder : {"iodd/iodd", "iodd/more"}) {
        IoddCatalog catalog;
        const IoddCatalog::Listing listing = catalog.Read_Catalog(
            TestSupport::sharedPath(QString::fromUtf8(folder)), sharedStandardDefinitions());
        for (const IoddCatalog::Entry& entry : listing.Entries) {
            // Catalog entries hold only the file name, so the folder is put back in front to reach
            // the file.
            const auto iodd = decodeShared(QString::fromUtf8(folder) + u'/' + entry.FileName, true);
            const TDeviceIdentity& identity = *iodd->ProfileBody->DeviceIdentity;
            EXPECT_EQ(entry.VendorName, iodd->GetDesc_ExtTextCol(false, identity.FVendorName))
                << entry.FileName.toStdString();
            EXPECT_EQ(entry.DeviceName, iodd->GetDesc_ExtTextCol(false, identity.FDeviceName))
                << entry.FileName.toStdString();
        }
        // Every .xml file in the folder ends up either as an entry or as a problem; none is
        // dropped silently.
        EXPECT_EQ(listing.Entries.size() + listing.Problems.size(), sharedIodds(folder).size());
        // Each file found its standard definitions in the shared set.
        EXPECT_TRUE(listing.MissingStandardDefinitions.isEmpty());
    }
}

// IODD 1.0.1 files have no DeviceName: each variant goes by its ProductName, the device by its
// first variant's, in the catalog as in every view of the decoded file.
TEST(IoddRealFiles, EveryIodd101ShowsItsDeviceAndVariantNames)
{
    KT_REQUIRE_SHARED("iodd/iodd");
    KT_REQUIRE_SHARED("iodd/more");
    KT_REQUIRE_SHARED("iodd/std");
    int files = 0;
    int severalVariants = 0;
    for (const char* folder : {"iodd/iodd", "iodd/more"}) {
        IoddCatalog catalog;
        const IoddCatalog::Listing listing = catalog.Read_Catalog(
            TestSupport::sharedPath(QString::fromUtf8(folder)), sharedStandardDefinitions());
        for (const IoddCatalog::Entry& entry : listing.Entries) {
            // Only 1.0.1 files are checked here; their names come from ProductName rather than
            // DeviceName.
            if (entry.IoddVersion != u"1.0.1")
                continue;
            ++files;
            const std::string name = entry.FileName.toStdString();
            EXPECT_FALSE(entry.DeviceName.isEmpty()) << name;
            const auto iodd = decodeShared(QString::fromUtf8(folder) + u'/' + entry.FileName);
            const ShownNames names = shownNames(*iodd);
            EXPECT_EQ(names.device, entry.DeviceName) << name;
            // ASSERT, because constFirst on an empty list must not be reached.
            ASSERT_FALSE(names.variants.isEmpty()) << name;
            EXPECT_EQ(names.device, names.variants.constFirst()) << name;
            const auto& variants = iodd->ProfileBody->DeviceIdentity->DeviceVariant_List;
            for (std::size_t i = 0; i < variants.size(); ++i) {
                // A name that is its own text id was not found in the texts.
                EXPECT_FALSE(names.variants[qsizetype(i)].isEmpty()) << name << " variant " << i;
                // A variant name equal to its raw FName text id would mean the lookup fell back to
                // the id.
                EXPECT_NE(names.variants[qsizetype(i)], variants[i]->FName)
                    << name << " variant " << i;
            }
            // Counts files with more than one variant, where picking the first variant's name
            // actually matters.
            severalVariants += variants.size() > 1 ? 1 : 0;
        }
    }
    // Siemens, Contrinex, two of ifm and autosen's; three of them with several variants.
    EXPECT_EQ(files, 5);
    EXPECT_EQ(severalVariants, 3);
}

TEST(IoddRealFiles, StandardDefinitionsAreSharedAndOutliveTheFirstDevice)
{
    // Decodes the same file twice. The standard variable and event collections must be one shared
    // object for both devices, while each device has its own copy of the standard texts with the
    // same ids.
    const QString file = QStringLiteral("iodd/iodd/Balluff-BCM_R15E-002-DI00-20200327-IODD1.1.xml");
    KT_REQUIRE_SHARED("iodd/iodd/Balluff-BCM_R15E-002-DI00-20200327-IODD1.1.xml");
    auto first = decodeShared(file);
    const auto second = decodeShared(file);
    EXPECT_EQ(first->SD_VariableCollection, second->SD_VariableCollection);
    EXPECT_EQ(first->SD_EventCollection, second->SD_EventCollection);
    // The texts are each device's own.
    EXPECT_NE(first->SD_ExtTextCol.get(), second->SD_ExtTextCol.get());
    EXPECT_EQ(first->SD_ExtTextCol->List_Ids, second->SD_ExtTextCol->List_Ids);

    const auto& references = deviceFunction(*second).EventCollection->StdEventRef_List;
    ASSERT_FALSE(references.empty());
    // The event codes are saved before the first device is released, so they can be compared after
    // the re-decode.
    std::vector<int> codes;
    for (const TEventData* event : references)
        codes.push_back(event->Code);
    // Dropping the first device must not free the shared standard definitions that the second
    // still uses.
    first.reset();
    // Read again into the same object: the references of the new tree are those of the file.
    second->Decode_IODD(TestSupport::sharedPath(file), false);
    ASSERT_EQ(deviceFunction(*second).EventCollection->StdEventRef_List.size(), codes.size());
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const TEventData* event = deviceFunction(*second).EventCollection->StdEventRef_List[i];
        EXPECT_EQ(event->Code, codes[i]);
        // Get_Event_SD must return the very object the reference points to, not an equal copy.
        EXPECT_EQ(second->Get_Event_SD(codes[i]), event);
    }
}

} // namespace

// The reader's rules on fixtures we wrote, each showing the fault or rule it is named after.

#include "IoddTestSupport.h"

#include "common/KtError.h"
#include "iodd/IoddListing.h"
#include "iodd/IoddReader.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <variant>

using namespace IoddTest;

namespace {

// Decodes hand-written fixtures with TIODD and checks the model each rule yields: identity, header
// and physical layer, simple and complex data types, variables, standard definitions lookups,
// process data, events, menus, device names by revision, namespace handling, and broken or missing
// input. dataType and variable look an item up by id. On a miss they record a failure and return a
// static empty object, so a test goes on without dereferencing null. Several tests decode twice or
// decode raw bytes through decodeBytes, to show that a second read replaces the earlier one and
// that namespace lookups stay within their subtree.
const TDataType& dataType(const TIODD& iodd, const char* id)
{
    const TDataTypeCollection& types = *deviceFunction(iodd).DataTypeCollection;
    const int index = types.GetDTIndex(QString::fromUtf8(id));
    EXPECT_GE(index, 0) << id;
    // Static, so the returned reference stays valid after the function returns when the id is
    // missing.
    static const TDataType none;
    return index < 0 ? none : *types.ListDataType[std::size_t(index)];
}

const TVariable& variable(const TIODD& iodd, const char* id)
{
    const TVariable* found =
        deviceFunction(iodd).VariableCollection->Get_Variables_IDs(QString::fromUtf8(id));
    EXPECT_NE(found, nullptr) << id;
    // Same fallback as in dataType: an empty variable kept alive for the caller.
    static const TVariable none;
    return found ? *found : none;
}

TEST(IoddReader, ReadsIdentityHeaderAndPhysicalLayer)
{
    const auto iodd = decodeFixture(QStringLiteral("DeviceRules.xml"));
    EXPECT_EQ(iodd->DocumentInfo->FVersion, QStringLiteral("V0.1"));
    EXPECT_EQ(iodd->ProfileHeader->FProfileRevision, prPR11);
    EXPECT_EQ(iodd->ProfileHeader->FProfileTechnology, QStringLiteral("IODD"));
    const TDeviceIdentity& identity = *iodd->ProfileBody->DeviceIdentity;
    EXPECT_EQ(identity.FVendorId, QStringLiteral("888"));
    EXPECT_EQ(identity.FDeviceId, QStringLiteral("4711"));
    EXPECT_EQ(identity.FVendorLogo, QStringLiteral("logo.png"));
    // An absent attribute leaves the field null-empty.
    EXPECT_EQ(identity.FVendorUrl, QString());
    // Two texts with the same id (in other letter case): the first is found.
    EXPECT_EQ(iodd->GetDesc_ExtTextCol(false, identity.FVendorName), QStringLiteral("Rules Maker"));
    ASSERT_EQ(identity.DeviceVariant_List.size(), 2u);
    EXPECT_EQ(identity.DeviceVariant_List[1]->FProductId, QStringLiteral("P-2"));

    const TFeatures& features = *deviceFunction(*iodd).Features;
    EXPECT_TRUE(features.FBlockParameter);
    EXPECT_FALSE(features.FDataStorage); // "TRUE" is not "true"
    EXPECT_TRUE(features.FSAL_Parameter);
    EXPECT_TRUE(features.FSAL_LocalParameterization);
    EXPECT_FALSE(features.FSAL_LocalUserInterface);

    // Both bitrate and baudrate: baudrate wins.
    EXPECT_EQ(iodd->PhysicalLayer->fBitRate, QStringLiteral("COM1"));
    EXPECT_EQ(iodd->PhysicalLayer->Get_BitRate(), 1);
    EXPECT_EQ(iodd->PhysicalLayer->Get_MinCycleTime(), 2300);
    EXPECT_TRUE(iodd->PhysicalLayer->fSIOSupported);
    // Kept as the raw attribute text, not converted to a number.
    EXPECT_EQ(iodd->PhysicalLayer->fMSequenceCapability, QStringLiteral("27"));

    EXPECT_EQ(iodd->ExtTextCol->FLang_Code_Primary, QStringLiteral("en"));
    EXPECT_EQ(iodd->ExtTextCol->List_Ids.size(), 4); // the comment is no text; German is not read
}

TEST(IoddReader, ReadsSimpleDataTypesByTheirTable)
{
    const auto iodd = decodeFixture(QStringLiteral("DeviceRules.xml"));
    struct Case {
        const char* id;
        TActualSimpleDataType type;
        int bitLength;
        int fixedLength;
        std::size_t values;
    };
    const Case cases[] = {
        {"D_Upper", asdtUIntegerT, 12, 0, 0}, // element name and type name in any case
        {"D_String", asdtStringT, 0, 128, 0}, {"D_Octets", asdtOctetStringT, 0, 32, 0},
        {"D_Bool", asdtBooleanT, 0, 0, 2},    {"D_Int", asdtIntegerT, 0, 0, 4},
        {"D_Float", asdtFloat32T, 0, 0, 2},   {"D_Time", asdtTimeT, 0, 0, 0},
        {"D_Span", asdtTimeSpanT, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const TDataType& type = dataType(*iodd, c.id);
        ASSERT_TRUE(type.IsSimpleDataType && type.SimpleDataType) << c.id;
        EXPECT_EQ(type.SimpleDataType->ActualSimpleDataType, c.type) << c.id;
        EXPECT_EQ(type.SimpleDataType->BitLength, c.bitLength) << c.id;
        EXPECT_EQ(type.SimpleDataType->FixedLength, c.fixedLength) << c.id;
        EXPECT_EQ(type.SimpleDataType->SingleValueRange.size(), c.values) << c.id;
    }
    EXPECT_EQ(dataType(*iodd, "D_String").SimpleDataType->Encodig, QStringLiteral("UTF-8"));
    // A string's length is its fixed length, 128, shown as text.
    EXPECT_EQ(dataType(*iodd, "D_String").SimpleDataType->Get_Length(*iodd, false),
              QStringLiteral("128"));

    const auto& ints = dataType(*iodd, "D_Int").SimpleDataType->SingleValueRange;
    const auto& minus5 = std::get<TIntegerValueRangeT>(ints[0]);
    // ValueType set marks a single value, not a range.
    EXPECT_TRUE(minus5.ValueType);
    EXPECT_EQ(minus5.Value, -5);
    EXPECT_EQ(minus5.Name, QStringLiteral("T_Minus5"));
    EXPECT_EQ(std::get<TIntegerValueRangeT>(ints[1]).Value, 0); // beyond 32 bits: the default
    const auto& wide = std::get<TIntegerValueRangeT>(ints[2]);
    // A range spanning the full qint64 bounds.
    EXPECT_FALSE(wide.ValueType);
    EXPECT_EQ(wide.LowerValue, std::numeric_limits<qint64>::min());
    EXPECT_EQ(wide.UpperValue, std::numeric_limits<qint64>::max());
    // Bounds that cannot be read fall back to 0.
    const auto& unreadable = std::get<TIntegerValueRangeT>(ints[3]);
    EXPECT_EQ(unreadable.LowerValue, 0);
    EXPECT_EQ(unreadable.UpperValue, 0);

    const auto& bools = dataType(*iodd, "D_Bool").SimpleDataType->SingleValueRange;
    EXPECT_TRUE(std::get<TBooleanValueT>(bools[0]).Value);
    EXPECT_EQ(std::get<TBooleanValueT>(bools[0]).Name, QStringLiteral("T_On"));
    EXPECT_FALSE(std::get<TBooleanValueT>(bools[1]).Value);

    const auto& floats = dataType(*iodd, "D_Float").SimpleDataType->SingleValueRange;
    EXPECT_FLOAT_EQ(std::get<TFloat32ValueRangeT>(floats[0]).Value, 1.5f);
    EXPECT_FLOAT_EQ(std::get<TFloat32ValueRangeT>(floats[1]).LowerValue, -2250.f);
    EXPECT_FLOAT_EQ(std::get<TFloat32ValueRangeT>(floats[1]).UpperValue, 7.f);
}

TEST(IoddReader, ReadsArraysRecordsAndDropsWhatHasNoUsableType)
{
    const auto iodd = decodeFixture(QStringLiteral("DeviceRules.xml"));
    const TDataTypeCollection& types = *deviceFunction(*iodd).DataTypeCollection;
    // DatatypeRef and unknown elements are not entries of the collection.
    EXPECT_EQ(types.ListDataType.size(), 11u);
    EXPECT_EQ(types.GetDTIndex(QStringLiteral("D_Unknown")), -1);
    EXPECT_EQ(types.GetDTIndex(QStringLiteral("d_upper")), -1); // ids compare exactly
    // D_Bad is still an entry, the last of the 11, at index 10, even though its type is unusable.
    EXPECT_EQ(iodd->Find_DataType(QStringLiteral("D_Bad"), types), 10);

    const TComplexDataType& array = *dataType(*iodd, "D_Array").ComplexDataType;
    EXPECT_EQ(array.ActualComplexDataType, acdtArrayT);
    EXPECT_EQ(array.Count, 8);
    EXPECT_TRUE(array.SubIndexAccessSupPresent && array.SubIndexAccessSup);
    ASSERT_EQ(array.Arr_RecItem.size(), 1u);
    // The array's element type is held directly as a TSimpleDataType in the variant.
    EXPECT_EQ(std::get<TSimpleDataType>(array.Arr_RecItem[0]).BitLength, 4);

    const TComplexDataType& record = *dataType(*iodd, "D_Record").ComplexDataType;
    EXPECT_EQ(record.ActualComplexDataType, acdtRecordT);
    EXPECT_EQ(record.BitLength, 24);
    EXPECT_TRUE(record.SubIndexAccessSupPresent); // stated "false": known, and not supported
    EXPECT_FALSE(record.SubIndexAccessSup);
    ASSERT_EQ(record.Arr_RecItem.size(), 2u);
    const auto& first = std::get<TRecordItem>(record.Arr_RecItem[0]);
    EXPECT_EQ(first.SubIndex, 1);
    EXPECT_EQ(first.BitOffset, 16);
    EXPECT_EQ(first.Name, QStringLiteral("T_First"));
    EXPECT_EQ(first.Description, QStringLiteral("T_FirstDesc"));
    const auto& defaulted = std::get<TRecordItem>(record.Arr_RecItem[1]);
    // A record item with neither subindex nor offset readable falls back to subindex 1 and offset
    // 0.
    EXPECT_EQ(defaulted.SubIndex, 1);
    EXPECT_EQ(defaulted.BitOffset, 0);
    // Its type is a reference, resolved on request: BooleanT of length 1 among the device's types,
    // nothing among the standard ones.
    EXPECT_TRUE(defaulted.SimpleTD->IsSimpleDataRef);
    EXPECT_EQ(defaulted.SimpleTD->Get_ActualSimpleDataType(*iodd, false),
              QStringLiteral("BooleanT"));
    EXPECT_EQ(defaulted.SimpleTD->Get_Length(*iodd, false), QStringLiteral("1"));
    EXPECT_EQ(defaulted.SimpleTD->Get_ActualSimpleDataType(*iodd, true), QString());

    const TDataType& bad = dataType(*iodd, "D_Bad");
    EXPECT_FALSE(bad.IsSimpleDataType);
    // Kept as a complex type with no kind at all.
    EXPECT_EQ(bad.ComplexDataType->ActualComplexDataType, acdtNONE);
}

TEST(IoddReader, ReadsVariablesWithTheirDefaults)
{
    const auto iodd = decodeFixture(QStringLiteral("DeviceRules.xml"));
    const TVariableCollection& variables = *deviceFunction(*iodd).VariableCollection;
    // Five device variables and three references to standard variables.
    EXPECT_EQ(variables.Var_List.size(), 5u);
    EXPECT_EQ(variables.StdVar_List.size(), 3u);

    struct Case {
        const char* id;
        int index;
        TAccessRights rights;
        const char* type;
        const char* length;
        const char* subIndexAccess;
    };
    const Case cases[] = {
        {"V_Bare", 1, arWO, "", "", "False"},                // nothing stated
        {"V_WriteOnly", 70, arWO, "RecordT", "24", "False"}, // wo; DatatypeRef to a record
        {"V_ReadOnly", 1, arRO, "StringT", "128", "False"},  // index not a number
        {"V_Both", 72, arWO, "ArrayT", "", "True"},          // "RW" is not "rw"; ref replaces
        {"V_Dangling", 73, arRW, "", "", "False"},           // reference to nothing
    };
    for (const Case& c : cases) {
        const TVariable& v = variable(*iodd, c.id);
        EXPECT_EQ(v.VarType, vtVariable) << c.id;
        EXPECT_EQ(v.Index, c.index) << c.id;
        EXPECT_EQ(v.AccessRights, c.rights) << c.id;
        EXPECT_EQ(v.Get_DataType(*iodd, false), QString::fromUtf8(c.type)) << c.id;
        EXPECT_EQ(v.Get_Length(*iodd, false), QString::fromUtf8(c.length)) << c.id;
        // Subindex access is reported as the text True or False.
        EXPECT_EQ(v.Get_SubIndAccSup(*iodd, false), QString::fromUtf8(c.subIndexAccess)) << c.id;
    }
    EXPECT_TRUE(variable(*iodd, "V_WriteOnly").Dynamic_V);
    EXPECT_EQ(variable(*iodd, "V_WriteOnly").Name, QStringLiteral("T_WriteOnly"));
    EXPECT_TRUE(variable(*iodd, "V_ReadOnly").ModifiesOtherVariables);

    const auto& infos = variable(*iodd, "V_Both").RecordItemInfoList; // exact name only
    ASSERT_EQ(infos.size(), 2u);
    EXPECT_EQ(infos[0]->Subindex, 2);
    EXPECT_EQ(infos[0]->DefaultValue, QStringLiteral("7"));
    EXPECT_TRUE(infos[0]->ModifiesOtherVariables);
    // The second info has subindex 0.
    EXPECT_EQ(infos[1]->Subindex, 0);
    EXPECT_TRUE(infos[1]->ExcludedFromDataStorage);

    // A reference to a standard variable carries its own default value and restrictions.
    const TVariable& vendor = variable(*iodd, "V_VendorName");
    EXPECT_EQ(vendor.VarType, vtStdVarRef);
    EXPECT_EQ(vendor.DefaultValue, QStringLiteral("Maker"));
    EXPECT_TRUE(vendor.ExcludedFromDataStorage);
    EXPECT_EQ(vendor.FixedLengthRestriction, 1);
    EXPECT_EQ(variable(*iodd, "V_DeviceStatus").FixedLengthRestriction, 1);
}

TEST(IoddReader, ResolvesStandardVariablesInTheStandardDefinitions)
{
    const auto iodd = decodeFixture(QStringLiteral("DeviceRules.xml"));
    // DeviceRules is a 1.1 file, so the 1.1 standard definitions file is chosen.
    EXPECT_EQ(iodd->standardDefinitionsFile(), TIODD::StandardDefinitions11);
    EXPECT_FALSE(iodd->standardDefinitionsMissing());
    EXPECT_EQ(iodd->SD_VariableCollection->Var_List.size(), 3u);
    EXPECT_EQ(iodd->SD_VariableCollection->StdVar_List.size(), 1u);
    EXPECT_EQ(iodd->SD_DataTypeCollection->ListDataType.size(), 1u);
    EXPECT_EQ(iodd->SD_ExtTextCol->List_Ids.size(), 3); // only elements named Text

    const TVariable& status = variable(*iodd, "V_DeviceStatus");
    // Finds the standard variable this reference points to; a device variable or an unknown
    // reference gives null.
    const TVariable* standard = status.Get_Index_Var_Ref(*iodd);
    ASSERT_NE(standard, nullptr);
    EXPECT_EQ(standard->Index, 36);
    EXPECT_EQ(iodd->GetDesc_ExtTextCol(true, standard->Name), QStringLiteral("Device Status"));
    EXPECT_EQ(standard->Get_DataType(*iodd, true), QStringLiteral("UIntegerT"));
    EXPECT_EQ(standard->Get_Length(*iodd, true), QStringLiteral("8"));
    // Resolved in the device's own collection the standard type is not there.
    EXPECT_EQ(standard->Get_DataType(*iodd, false), QString());
    EXPECT_EQ(variable(*iodd, "V_NotStandard").Get_Index_Var_Ref(*iodd), nullptr);
    EXPECT_EQ(variable(*iodd, "V_Bare").Get_Index_Var_Ref(*iodd), nullptr);

    const TVariableCollection& variables = *deviceFunction(*iodd).VariableCollection;
    // Get_Variables searches device variables and standard references by index, trimming spaces.
    // Text that is no number, or a standard index the device never refers to, gives null.
    const std::pair<const char16_t*, const char*> byIndex[] = {
        {u"16", "V_VendorName"}, {u"36", "V_DeviceStatus"}, {u"70", "V_WriteOnly"},
        {u"1", "V_Bare"},        {u" 72 ", "V_Both"},       {u"abc", nullptr},
        {u"40", nullptr}, // a standard variable the device does not refer to
    };
    for (const auto& [index, id] : byIndex) {
        const TVariable* found =
            variables.Get_Variables(QString::fromUtf16(index), QStringLiteral("9"), *iodd);
        EXPECT_EQ(found ? found->Id.toStdString() : std::string(), id ? id : "")
            << QString::fromUtf16(index).toStdString();
    }
}

TEST(IoddReader, ReadsProcessDataEventsAndMenus)
{
    const auto iodd = decodeFixture(QStringLiteral("DeviceRules.xml"));
    const auto& processData = deviceFunction(*iodd).ProcessDataCollection->ProcessData_List;
    ASSERT_EQ(processData.size(), 2u);
    const TProcessData& conditional = *processData[0];
    // The first process data carries a condition on subindex 2 of V_WriteOnly with value 0.
    ASSERT_TRUE(conditional.Condition);
    EXPECT_EQ(conditional.Condition->VariableId, QStringLiteral("V_WriteOnly"));
    EXPECT_EQ(conditional.Condition->SubIndex, 2);
    EXPECT_EQ(conditional.Condition->Value, 0);
    const TProcessDataInOut& in = *conditional.ProcessDataIn;
    EXPECT_EQ(in.BitLength, 24);
    EXPECT_EQ(iodd->GetDesc_ExtTextCol(false, in.Name), QStringLiteral("Process input"));
    // The input's type resolves to the very D_Record entry, compared by address.
    EXPECT_EQ(in.GetDataType(*iodd), &dataType(*iodd, "D_Record"));
    EXPECT_EQ(in.Get_DataTypeStr(*iodd), QStringLiteral("RecordT"));
    EXPECT_EQ(conditional.ProcessDataOut->Get_DataTypeStr(*iodd), QStringLiteral("UIntegerT"));
    // The output names a plain UIntegerT, which has no entry in the collection, so there is a type
    // name but no type object.
    EXPECT_EQ(conditional.ProcessDataOut->GetDataType(*iodd), nullptr);
    // The second process data states none of the three, so all stay null.
    EXPECT_FALSE(processData[1]->Condition || processData[1]->ProcessDataIn ||
                 processData[1]->ProcessDataOut);

    // Scaling from two menus: the last entry wins; missing attributes are empty texts.
    EXPECT_EQ(in.Get_Gradient(*iodd, true, true, QString()), QStringLiteral("0.5"));
    EXPECT_EQ(in.Get_Offset(*iodd, true, true, QString()), QString());
    // Subindex 2 has its own record item entry. Subindex 1 has none and gets the default 1.
    EXPECT_EQ(in.Get_Gradient(*iodd, false, true, QStringLiteral("2")), QStringLiteral("0.2"));
    EXPECT_EQ(in.Get_UnitCode(*iodd, false, true, QStringLiteral("2")), QStringLiteral("1010"));
    EXPECT_EQ(in.Get_Gradient(*iodd, false, true, QStringLiteral("1")), QStringLiteral("1"));
    // The other kind has its own menu entry: gradient 3, offset -1 and unit code 1342.
    EXPECT_EQ(in.Get_Gradient(*iodd, true, false, QString()), QStringLiteral("3"));
    EXPECT_EQ(in.Get_Offset(*iodd, true, false, QString()), QStringLiteral("-1"));
    EXPECT_EQ(in.Get_UnitCode(*iodd, true, false, QString()), QStringLiteral("1342"));

    const auto& menus = deviceFunction(*iodd).UserInterface->MenuCollection->Menu_List;
    ASSERT_EQ(menus.size(), 2u);
    EXPECT_EQ(menus[0]->Name, QStringLiteral("T_Menu1"));
    ASSERT_EQ(menus[0]->MenuVariableRef_List.size(), 2u); // the MenuRef is passed over
    // The second entry is a record item reference, not a variable reference.
    EXPECT_TRUE(std::holds_alternative<TMenuRecordItemRef>(menus[0]->MenuVariableRef_List[1]));

    const TEventCollection& events = *deviceFunction(*iodd).EventCollection;
    // The unknown standard code and the unreadable one leave nothing.
    ASSERT_EQ(events.StdEventRef_List.size(), 1u);
    EXPECT_EQ(events.StdEventRef_List[0], iodd->Get_Event_SD(20496)); // the very object
    EXPECT_EQ(iodd->GetDesc_ExtTextCol(true, events.StdEventRef_List[0]->Name),
              QStringLiteral("Component malfunction"));
    ASSERT_EQ(events.Event_List.size(), 2u); // negative and missing codes are dropped
    EXPECT_EQ(events.Event_List[0]->Code, 36000);
    // The event keeps its description as a text id, not a resolved text.
    EXPECT_EQ(events.Event_List[0]->EventType, QStringLiteral("Notification"));
    EXPECT_EQ(events.Event_List[0]->Description, QStringLiteral("T_EventDesc"));
    EXPECT_EQ(events.Event_List[1]->Code, 36001);
}

TEST(IoddReader, SimpleDecodeReadsOnlyIdentityAndTexts)
{
    // The second argument asks for the simple decode.
    const auto iodd = decodeFixture(QStringLiteral("DeviceRules.xml"), true);
    EXPECT_EQ(iodd->GetDesc_ExtTextCol(false, iodd->ProfileBody->DeviceIdentity->FDeviceName),
              QStringLiteral("Rules Device"));
    EXPECT_EQ(iodd->ProfileBody->DeviceIdentity->DeviceVariant_List.size(), 2u);
    EXPECT_EQ(iodd->ExtTextCol->List_Ids.size(), 4);
    const TDeviceFunction& function = deviceFunction(*iodd);
    EXPECT_TRUE(function.DataTypeCollection->ListDataType.empty());
    EXPECT_TRUE(function.VariableCollection->Var_List.empty());
    EXPECT_TRUE(function.VariableCollection->StdVar_List.empty());
    EXPECT_TRUE(function.ProcessDataCollection->ProcessData_List.empty());
    EXPECT_TRUE(function.EventCollection->StdEventRef_List.empty());
    EXPECT_TRUE(function.EventCollection->Event_List.empty());
    EXPECT_TRUE(function.UserInterface->MenuCollection->Menu_List.empty());
    // Below identity and texts, everything keeps its initial value, down to the features and the
    // physical layer.
    EXPECT_FALSE(function.Features->FBlockParameter);
    EXPECT_TRUE(iodd->DocumentInfo->FVersion.isEmpty());
    EXPECT_TRUE(iodd->PhysicalLayer->fBitRate.isEmpty());
    EXPECT_TRUE(iodd->SD_VariableCollection->Var_List.empty());
    // Not read, but named: the catalog reports a missing one.
    EXPECT_EQ(iodd->standardDefinitionsFile(), TIODD::StandardDefinitions11);
}

struct NamesCase {
    const char* file;
    const char* device;
    QStringList variants;
    QStringList descriptions;
};

void PrintTo(const NamesCase& c, std::ostream* os)
{
    *os << c.file;
}

class DeviceNames : public testing::TestWithParam<NamesCase> {};

// IODD 1.0.1 names its variants by ProductName and ProductText and its device by the first
// variant; a 1.1 file by Name, Description and DeviceName alone. The catalog's listing, the
// full and the simple decode show the same names.
TEST_P(DeviceNames, ComeFromTheElementsOfTheFilesRevision)
{
    const NamesCase& c = GetParam();
    const QString file = QString::fromUtf8(c.file);
    // The full and the simple decode must show the same names.
    for (const bool simple : {false, true}) {
        const ShownNames names = shownNames(*decodeFixture(file, simple));
        EXPECT_EQ(names.device, QString::fromUtf8(c.device)) << "simple " << simple;
        EXPECT_EQ(names.variants, c.variants) << "simple " << simple;
        EXPECT_EQ(names.descriptions, c.descriptions) << "simple " << simple;
    }
    const QString path = TestSupport::dataPath(QStringLiteral("iodd/") + file);
    // The catalog's own reader, IoddListing, must agree on the device name.
    EXPECT_EQ(IoddListing::read(IoddReader::readFile(path), path).DeviceName,
              QString::fromUtf8(c.device));
}

// Revision101ProductNames names the device after its first variant and gives both variants names
// and descriptions. The second fixture expects no names at all for its two variants. DeviceRules
// names only its first variant, after the device, and gives no descriptions.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, DeviceNames,
    testing::Values(
        NamesCase{"Revision101ProductNames.xml",
                  "Old Sensor 1",
                  {QStringLiteral("Old Sensor 1"), QStringLiteral("Old Sensor 2")},
                  {QStringLiteral("Sensor, one output"), QStringLiteral("Sensor, two outputs")}},
        NamesCase{
            "Revision11ProductNamesUnread.xml", "", {QString(), QString()}, {QString(), QString()}},
        NamesCase{"DeviceRules.xml",
                  "Rules Device",
                  {QStringLiteral("Rules Device"), QString()},
                  {QString(), QString()}}));

TEST(IoddReader, ChoosesTheStandardDefinitionsByRevision)
{
    const auto old = decodeFixture(QStringLiteral("Revision10WithBaudrate.xml"));
    EXPECT_EQ(old->ProfileHeader->FProfileRevision, prPR10);
    EXPECT_EQ(old->standardDefinitionsFile(), TIODD::StandardDefinitions101);
    // The old file's bitrate gives 2, and its minimum cycle time gives 0.
    EXPECT_EQ(old->PhysicalLayer->Get_BitRate(), 2);
    EXPECT_EQ(old->PhysicalLayer->Get_MinCycleTime(), 0);
    const TVariableCollection& variables = *deviceFunction(*old).VariableCollection;
    const TVariable* vendor = variables.Get_Variables(QStringLiteral("116"), QString(), *old);
    ASSERT_NE(vendor, nullptr); // index 116 is the 1.0.1 fixture's
    EXPECT_EQ(old->GetDesc_ExtTextCol(true, vendor->Get_Index_Var_Ref(*old)->Name),
              QStringLiteral("Vendor Name (1.0.1)"));
    // One standard event reference resolves against the 1.0.1 definitions.
    EXPECT_EQ(deviceFunction(*old).EventCollection->StdEventRef_List.size(), 1u);
}

TEST(IoddReader, WorksWithoutTheStandardDefinitionsAndSaysSo)
{
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    // The empty folder is given once with and once without a trailing slash.
    for (const QString& folder : {empty.path() + u'/', empty.path()}) {
        const auto iodd = decodeFixture(QStringLiteral("DeviceRules.xml"), false, folder);
        EXPECT_TRUE(iodd->standardDefinitionsMissing());
        const TDeviceFunction& function = deviceFunction(*iodd);
        // The three references to standard variables are kept, but with nothing to resolve them
        // against, index 16 finds no variable.
        EXPECT_EQ(function.VariableCollection->StdVar_List.size(), 3u);
        EXPECT_EQ(
            function.VariableCollection->Get_Variables(QStringLiteral("16"), QString(), *iodd),
            nullptr);
        // Standard event references are dropped without definitions, while the device's own events
        // stay.
        EXPECT_TRUE(function.EventCollection->StdEventRef_List.empty());
        EXPECT_EQ(function.EventCollection->Event_List.size(), 2u);
        // The physical layer is still read in full.
        EXPECT_EQ(iodd->PhysicalLayer->Get_BitRate(), 1);
    }
}

TEST(IoddReader, FindsNamespacedAttributesByNamespaceNotPrefix)
{
    const auto iodd = decodeFixture(QStringLiteral("PrefixedNamespaces.xml"));
    EXPECT_EQ(iodd->ProfileBody->DeviceIdentity->FVendorName, QStringLiteral("Prefix Maker"));
    EXPECT_EQ(iodd->ExtTextCol->FLang_Code_Primary, QStringLiteral("it"));
    EXPECT_EQ(iodd->GetDesc_ExtTextCol(false, iodd->ProfileBody->DeviceIdentity->FDeviceName),
              QStringLiteral("Dispositivo"));
    const std::pair<const char*, TActualSimpleDataType> cases[] = {
        {"D_Si", asdtBooleanT},    // schema instance bound to "si"
        {"D_Decoy", asdtNONE},     // "xsi" bound elsewhere; "type" without namespace
        {"D_Local", asdtFloat32T}, // bound on the element itself
        {"D_Shadowed", asdtNONE},  // "si" rebound on the element
    };
    for (const auto& [id, type] : cases) {
        const TDataType& dt = dataType(*iodd, id);
        const TActualSimpleDataType actual =
            dt.IsSimpleDataType ? dt.SimpleDataType->ActualSimpleDataType : asdtNONE;
        EXPECT_EQ(actual, type) << id;
    }
}

struct BrokenCase {
    const char* fixture;
    const char* phrase;
};

void PrintTo(const BrokenCase& c, std::ostream* os)
{
    *os << c.fixture;
}

class BrokenFile : public testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenFile, RaisesOneErrorNamingTheFileAndKeepsTheObject)
{
    // Each fixture is tried in both decode modes on an object that already holds DeviceRules.
    for (const bool simple : {false, true}) {
        const auto iodd = decodeFixture(QStringLiteral("DeviceRules.xml"));
        const QString path =
            TestSupport::dataPath(QStringLiteral("iodd/") + QString::fromUtf8(GetParam().fixture));
        try {
            iodd->Decode_IODD(path, simple);
            ADD_FAILURE() << "no error for " << GetParam().fixture;
        } catch (const KtError& error) {
            // The message must name the path in the platform's own separators.
            EXPECT_TRUE(error.text().contains(QDir::toNativeSeparators(path)))
                << error.text().toStdString();
            EXPECT_TRUE(error.text().contains(QString::fromUtf8(GetParam().phrase)))
                << error.text().toStdString();
        }
        // Nothing of the broken file, everything of the one read before.
        EXPECT_EQ(iodd->FIODD_FileName,
                  TestSupport::dataPath(QStringLiteral("iodd/DeviceRules.xml")));
        // Five variables and four text ids are what DeviceRules gave, so the earlier content
        // survives intact.
        EXPECT_EQ(deviceFunction(*iodd).VariableCollection->Var_List.size(), 5u);
        EXPECT_EQ(iodd->ExtTextCol->List_Ids.size(), 4);
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, BrokenFile,
                         testing::Values(BrokenCase{"NotWellFormed.xml", "not well-formed"},
                                         BrokenCase{"EmptyFile.xml", "not well-formed"},
                                         BrokenCase{"RootNotIODevice.xml",
                                                    "not an IODD device description"}));

TEST(IoddReader, BrokenStandardDefinitionsAreAnErrorToo)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // A standard definitions file cut off after its root name, so it cannot be parsed.
    TestSupport::writeFile(folder.filePath(TIODD::StandardDefinitions11), "<IODDStandard");
    TIODD iodd;
    iodd.FStandardDef_Path = folder.path() + u'/';
    EXPECT_THROW(
        iodd.Decode_IODD(TestSupport::dataPath(QStringLiteral("iodd/DeviceRules.xml")), false),
        KtError);
    // The failed full decode leaves a fresh object's vendor name empty.
    EXPECT_TRUE(iodd.ProfileBody->DeviceIdentity->FVendorName.isEmpty());
    // A simple decode does not read them.
    EXPECT_NO_THROW(
        iodd.Decode_IODD(TestSupport::dataPath(QStringLiteral("iodd/DeviceRules.xml")), true));
}

TEST(IoddReader, MissingFileLeavesTheObjectAsItIs)
{
    // The object comes back untouched: no file name, no vendor, no standard definitions file
    // named.
    const auto iodd = decodeFixture(QStringLiteral("NoSuchFile.xml"));
    EXPECT_TRUE(iodd->FIODD_FileName.isEmpty());
    EXPECT_TRUE(iodd->ProfileBody->DeviceIdentity->FVendorName.isEmpty());
    EXPECT_TRUE(iodd->standardDefinitionsFile().isEmpty());
}

TEST(IoddReader, ReadingAgainReplacesRatherThanAppends)
{
    const auto iodd = decodeFixture(QStringLiteral("DeviceRules.xml"));
    // Decoding the same file a second time must give five variables, not ten.
    iodd->Decode_IODD(TestSupport::dataPath(QStringLiteral("iodd/DeviceRules.xml")), false);
    EXPECT_EQ(deviceFunction(*iodd).VariableCollection->Var_List.size(), 5u);
    // The standard event reference points into the standard definitions that were read again.
    EXPECT_EQ(deviceFunction(*iodd).EventCollection->StdEventRef_List[0],
              iodd->Get_Event_SD(20496));
}

// The schema-instance prefix is looked up once per element and remembered for its children:
// a rebinding on one ancestor must hold for its subtree only, and the answer must not leak to
// siblings or to the next document read.
TEST(IoddReader, SchemaInstancePrefixFollowsEachSubtree)
{
    const QByteArray bytes = R"(<?xml version="1.0" encoding="UTF-8"?>
<IODevice xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
  <ProfileHeader><ProfileRevision>1.1</ProfileRevision></ProfileHeader>
  <ProfileBody>
    <DeviceIdentity vendorName="V" deviceId="1"/>
    <DeviceFunction>
      <DatatypeCollection>
        <Datatype id="D_Before" xsi:type="RecordT" bitLength="16">
          <RecordItem subindex="1" bitOffset="8"><SimpleDatatype xsi:type="UIntegerT" bitLength="8"/></RecordItem>
        </Datatype>
        <Datatype id="D_Rebound" xmlns:xsi="urn:other" xmlns:si="http://www.w3.org/2001/XMLSchema-instance" si:type="RecordT" bitLength="16">
          <RecordItem subindex="1" bitOffset="8"><SimpleDatatype xsi:type="UIntegerT" bitLength="8"/></RecordItem>
        </Datatype>
        <Datatype id="D_Inner" xmlns:xsi="urn:other" xmlns:si="http://www.w3.org/2001/XMLSchema-instance" si:type="RecordT" bitLength="16">
          <RecordItem subindex="1" bitOffset="8" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"><SimpleDatatype xsi:type="BooleanT"/></RecordItem>
        </Datatype>
        <Datatype id="D_After" xsi:type="UIntegerT" bitLength="4"/>
      </DatatypeCollection>
    </DeviceFunction>
  </ProfileBody>
</IODevice>)";
    // Two passes, each on a fresh object, so a prefix remembered from the first document cannot
    // answer for the second.
    for (int pass = 0; pass < 2; ++pass) {
        TIODD iodd;
        iodd.decodeBytes(bytes, QStringLiteral("scopes.xml"), false);
        const auto& types = deviceFunction(iodd).DataTypeCollection->ListDataType;
        ASSERT_EQ(types.size(), 4u) << pass;
        const auto itemType = [&](std::size_t index) {
            const auto& items = types[index]->ComplexDataType->Arr_RecItem;
            return items.size() == 1
                       ? std::get<TRecordItem>(items[0]).SimpleTD->ActualSimpleDataType
                       : asdtNONE;
        };
        // D_Before uses the root's binding, so its item's xsi:type is UIntegerT.
        EXPECT_EQ(itemType(0), asdtUIntegerT) << pass;
        // Its item's type is in a foreign namespace there: the item has no usable type.
        EXPECT_TRUE(types[1]->ComplexDataType->Arr_RecItem.empty()) << pass;
        // D_Inner's RecordItem binds xsi back to the schema instance namespace, so its child's
        // xsi:type is read as BooleanT.
        EXPECT_EQ(itemType(2), asdtBooleanT) << pass;
        // D_After follows the rebound siblings, yet its xsi is the root's again: a simple
        // UIntegerT with 4 bits.
        ASSERT_TRUE(types[3]->IsSimpleDataType) << pass;
        EXPECT_EQ(types[3]->SimpleDataType->ActualSimpleDataType, asdtUIntegerT) << pass;
        EXPECT_EQ(types[3]->SimpleDataType->BitLength, 4) << pass;
    }
}

// Equal values of a document share their text; each stays a value of its own.
TEST(IoddReader, EqualValuesStayIndependentStrings)
{
    const QByteArray bytes = R"(<?xml version="1.0" encoding="UTF-8"?>
<IODevice>
  <ProfileHeader><ProfileRevision>1.1</ProfileRevision></ProfileHeader>
  <ProfileBody>
    <DeviceIdentity vendorName="V" deviceId="1"/>
    <DeviceFunction>
      <VariableCollection>
        <Variable id="V_A" index="64" defaultValue=""><Datatype xsi:type="BooleanT" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"/><Name textId="TN_A"/></Variable>
        <Variable id="V_B" index="65" defaultValue="7"><Name textId="TN_B"/></Variable>
      </VariableCollection>
      <UserInterface><MenuCollection>
        <Menu id="M"><VariableRef variableId="V_A" unitCode="7"/><VariableRef variableId="V_A"/></Menu>
      </MenuCollection></UserInterface>
    </DeviceFunction>
  </ProfileBody>
  <ExternalTextCollection><PrimaryLanguage xml:lang="en">
    <Text id="TN_A" value="A"/><Text id="tn_b" value="B"/>
  </PrimaryLanguage></ExternalTextCollection>
</IODevice>)";
    TIODD iodd;
    iodd.decodeBytes(bytes, QStringLiteral("values.xml"), false);
    const auto& variables = deviceFunction(iodd).VariableCollection->Var_List;
    ASSERT_EQ(variables.size(), 2u);
    // An empty attribute stays empty but present; a missing one stays null.
    EXPECT_FALSE(variables[0]->DefaultValue.isNull());
    EXPECT_TRUE(variables[0]->DefaultValue.isEmpty());
    EXPECT_EQ(variables[1]->DefaultValue, QStringLiteral("7"));
    const auto& menu = *deviceFunction(iodd).UserInterface->MenuCollection->Menu_List.at(0);
    ASSERT_EQ(menu.MenuVariableRef_List.size(), 2u);
    // const_cast allows one copy to be changed, to show that the other reference, read from equal
    // text, is a separate value.
    auto& first =
        const_cast<TMenuVariableRef&>(std::get<TMenuVariableRef>(menu.MenuVariableRef_List[0]));
    const auto& second = std::get<TMenuVariableRef>(menu.MenuVariableRef_List[1]);
    EXPECT_EQ(first.UnitCode, QStringLiteral("7"));
    EXPECT_TRUE(second.UnitCode.isNull());
    first.VariableId += u'x';
    EXPECT_EQ(first.VariableId, QStringLiteral("V_Ax"));
    EXPECT_EQ(second.VariableId, QStringLiteral("V_A"));
    // The variable's own Id, read from the same text as the menu reference, keeps its value too.
    EXPECT_EQ(variables[0]->Id, QStringLiteral("V_A"));
    // Ids keep their own case, and "tn_b" still answers the lookup for "TN_B" below because case
    // is ignored.
    EXPECT_EQ(iodd.ExtTextCol->List_Ids,
              QStringList({QStringLiteral("TN_A"), QStringLiteral("tn_b")}));
    EXPECT_EQ(iodd.GetDesc_ExtTextCol(false, variables[1]->Name), QStringLiteral("B"));
}

} // namespace

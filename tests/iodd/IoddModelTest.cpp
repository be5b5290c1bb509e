// The model's getters on objects built by hand: the rules that do not need a file.

#include "iodd/TIODD.h"

#include <gtest/gtest.h>

namespace {

// Checks the model's getters on objects filled in by hand, with no file read. It covers bit rate
// and minimum cycle time parsing on the physical layer, the simple data type table, the initial
// values of fresh objects, text lookup in the external text collections, and process data scaling
// taken from menu entries. BitRateCase rows feed a parameterised suite, and PrintTo gives each row
// a readable name in gtest's output.
struct BitRateCase {
    const char16_t* text;
    int code;
};

// gtest prints a parameter through this overload, so a failing row shows its text.
void PrintTo(const BitRateCase& c, std::ostream* os)
{
    *os << '"' << QString::fromUtf16(c.text).toStdString() << '"';
}

class BitRate : public testing::TestWithParam<BitRateCase> {};

TEST_P(BitRate, IsTheNumberAfterCom)
{
    TPhysicalLayer layer;
    layer.fBitRate = QString::fromUtf16(GetParam().text);
    EXPECT_EQ(layer.Get_BitRate(), GetParam().code);
}

// The result is the number after COM, with letter case and surrounding whitespace ignored and a
// space allowed before the digit. Text before COM is accepted, so xCOM2 gives 2. A missing number,
// one that is not a digit, a second COM, or no COM at all gives 0.
INSTANTIATE_TEST_SUITE_P(Texts, BitRate,
                         testing::Values(BitRateCase{u"COM1", 1}, BitRateCase{u"com2", 2},
                                         BitRateCase{u"  COM 3  ", 3},
                                         BitRateCase{u"\tCOM3\r\n", 3},
                                         BitRateCase{u"230.4 kbit/s", 0}, BitRateCase{u"", 0},
                                         BitRateCase{u"COMx", 0}, BitRateCase{u"COM", 0},
                                         BitRateCase{u"xCOM2", 2}, BitRateCase{u"COM2COM3", 0}));

TEST(MinCycleTime, IsADecimalWholeNumberOrZero)
{
    // Only a plain decimal that fits in an int counts, after trimming. "2.3", "0x10" and
    // 99999999999, which is above 2147483647, all give 0.
    const std::pair<const char16_t*, int> cases[] = {
        {u"2300", 2300}, {u"", 0}, {u"2.3", 0}, {u"0x10", 0}, {u"99999999999", 0}, {u" 800 ", 800}};
    for (const auto& [text, value] : cases) {
        TPhysicalLayer layer;
        layer.fMinCycleTime = QString::fromUtf16(text);
        EXPECT_EQ(layer.Get_MinCycleTime(), value) << QString::fromUtf16(text).toStdString();
    }
}

TEST(SimpleDataType, LengthAndNameFollowTheTable)
{
    struct Case {
        TActualSimpleDataType type;
        const char* name;
        const char* length;
    };
    // Integer lengths come from BitLength, string and octet string lengths from FixedLength, and
    // the rest from the type itself: 1 for a boolean, 32 for a float, 64 for a time span, empty
    // for no type and for TimeT.
    const Case cases[] = {
        {asdtNONE, "None", ""},
        {asdtBooleanT, "BooleanT", "1"},
        {asdtUIntegerT, "UIntegerT", "12"},
        {asdtIntegerT, "IntegerT", "12"},
        {asdtFloat32T, "Float32T", "32"},
        {asdtStringT, "StringT", "40"},
        {asdtOctetStringT, "OctetStringT", "40"},
        {asdtTimeT, "TimeT", ""},
        {asdtTimeSpanT, "TimeSpanT", "64"},
    };
    const TIODD iodd;
    for (const Case& c : cases) {
        TSimpleDataType type;
        type.ActualSimpleDataType = c.type;
        // 12 and 40 match no type's own length, so each row shows which field its length is taken
        // from.
        type.BitLength = 12;
        type.FixedLength = 40;
        EXPECT_EQ(type.Get_ActualSimpleDataType(iodd, false), QString::fromUtf8(c.name));
        EXPECT_EQ(type.Get_Length(iodd, false), QString::fromUtf8(c.length)) << c.name;
    }
}

TEST(Model, InitialValues)
{
    const TIODD iodd;
    // A fresh model starts at revision 1.0 with every nested part already allocated, so the chain
    // of pointers below can be followed without checks.
    EXPECT_EQ(iodd.ProfileHeader->FProfileRevision, prPR10);
    EXPECT_TRUE(iodd.ProfileBody->DeviceFunction->VariableCollection->Var_List.empty());
    EXPECT_EQ(TVariable().Get_AccessRights(), QStringLiteral("Read Write"));
    EXPECT_EQ(TVariable().Index, 1);
    EXPECT_EQ(TRecordItem().GetAccessRightRestrictionStr(), QStringLiteral("Read Only"));
    EXPECT_EQ(TEventData().Code, -1);
    EXPECT_TRUE(TDataType().IsSimpleDataType);
    EXPECT_NE(TProcessDataInOut().DataType, nullptr);
    // Code 0 finds no standard event in an empty model, and the lookup gives null.
    EXPECT_EQ(iodd.Get_Event_SD(0), nullptr);
    // -1 means the standard variable is not found.
    EXPECT_EQ(iodd.Find_Var_SD(QStringLiteral("V_VendorName")), -1);
}

TEST(ExtTextCol, LooksUpIgnoringCaseAndGivesTheIdWhenUnknown)
{
    TIODD iodd;
    iodd.ExtTextCol->List_Ids = {QStringLiteral("T_Name"), QStringLiteral("t_name")};
    iodd.ExtTextCol->PriLang_Values = {QStringLiteral("first"), QStringLiteral("second")};
    iodd.SD_ExtTextCol->List_Ids = {QStringLiteral("STD_T")};
    iodd.SD_ExtTextCol->PriLang_Values = {QStringLiteral("standard")};

    // "T_NAME" matches both ids when case is ignored, and the first in list order gives its value.
    EXPECT_EQ(iodd.GetDesc_ExtTextCol(false, QStringLiteral("T_NAME")), QStringLiteral("first"));
    // Without the flag only the device's own texts are searched, and an id found nowhere comes
    // back unchanged.
    EXPECT_EQ(iodd.GetDesc_ExtTextCol(false, QStringLiteral("STD_T")), QStringLiteral("STD_T"));
    EXPECT_EQ(iodd.GetDesc_ExtTextCol(true, QStringLiteral("std_t")), QStringLiteral("standard"));
    EXPECT_EQ(iodd.GetDesc_ExtTextCol(false, QStringLiteral("Plain vendor")),
              QStringLiteral("Plain vendor"));

    QString value = QStringLiteral("stale");
    // A failed lookup empties the output argument instead of leaving its old value.
    EXPECT_FALSE(iodd.ExtTextCol->Get_Value_From_ID(QStringLiteral("T_Other"), value));
    EXPECT_TRUE(value.isEmpty());

    // Erase_All clears the ids and the values together.
    iodd.ExtTextCol->Erase_All();
    EXPECT_EQ(iodd.ExtTextCol->Find_ID(QStringLiteral("T_Name")), -1);
    EXPECT_TRUE(iodd.ExtTextCol->PriLang_Values.isEmpty());
}

TEST(ProcessDataScaling, LastMenuEntryWinsAndKindsAreKeptApart)
{
    TIODD iodd;
    auto& menus = iodd.ProfileBody->DeviceFunction->UserInterface->MenuCollection->Menu_List;
    // Two menus, each referring to the process data input variable, with gradients 0.1 and then
    // 0.5.
    for (const char16_t* gradient : {u"0.1", u"0.5"}) {
        auto menu = std::make_unique<TMenu>();
        TMenuVariableRef reference;
        reference.VariableId = QStringLiteral("V_ProcessDataInput");
        reference.Gradient = QString::fromUtf16(gradient);
        menu->MenuVariableRef_List.emplace_back(reference);
        menus.push_back(std::move(menu));
    }
    TMenuRecordItemRef item;
    item.VariableId = QStringLiteral("V_ProcessDataInput");
    item.SubIndex = QStringLiteral("2");
    item.Gradient = QStringLiteral("7");
    // A record item reference for subindex 2 is added to the first menu, before that menu's
    // variable reference.
    menus.front()->MenuVariableRef_List.emplace_back(item);

    const TProcessDataInOut in;
    // The later menu's 0.5 wins over 0.1.
    EXPECT_EQ(in.Get_Gradient(iodd, true, true, QString()), QStringLiteral("0.5"));
    // Subindex 2 finds the record item's 7. "02" is compared as text, finds nothing, and gives the
    // default 1.
    EXPECT_EQ(in.Get_Gradient(iodd, false, true, QStringLiteral("2")), QStringLiteral("7"));
    EXPECT_EQ(in.Get_Gradient(iodd, false, true, QStringLiteral("02")), QStringLiteral("1"));
    // With the second flag cleared no entry matches, so the defaults come back: gradient 1, offset
    // 0 and an empty unit code.
    EXPECT_EQ(in.Get_Gradient(iodd, true, false, QString()), QStringLiteral("1"));
    EXPECT_EQ(in.Get_Offset(iodd, true, false, QString()), QStringLiteral("0"));
    EXPECT_EQ(in.Get_UnitCode(iodd, true, false, QString()), QString());
    // A matching entry without the attribute gives its empty text, not the default.
    EXPECT_EQ(in.Get_Offset(iodd, true, true, QString()), QString());
}

} // namespace

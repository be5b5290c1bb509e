// The check before saving: one table of configurations with the exact messages each gives.

#include "IoLinkTestSupport.h"

#include "iodd/TSimpleDataType.h"
#include "iolink/ChannelGridRows.h"
#include "iolink/IoLinkCheck.h"
#include "iolink/VariableGridRows.h"
#include "texts/TextTable.h"

#include <functional>

using namespace IoLinkTest;
using namespace Qt::StringLiterals;

namespace {

using Configure = std::function<void(IoLinkConfiguration&)>;
using Var = IoLinkConfiguration::VariableText;
using Flag = IoLinkConfiguration::VariableFlag;
using PD = IoLinkConfiguration::ProcessDataText;
using Pin = IoLinkConfiguration::PinText;
using Event = IoLinkConfiguration::EventText;

// E and W build expected messages from UTF-8 literals so that each case can be written with plain
// C strings. A warning alone does not fail the check: the read-only variable at position 100
// passes with one warning.
Message E(const char* text)
{
    return Message::error(QString::fromUtf8(text));
}

Message W(const char* text)
{
    return Message::warning(QString::fromUtf8(text));
}

// One row of the table: configure may be empty and is then skipped, passed and messages are the
// exact expected result, and separator is the decimal mark handed to Check_Configuration, a full
// stop unless the case names a comma.
struct Case {
    const char* name;
    Configure configure;
    bool passed;
    QList<Message> messages;
    QChar separator = u'.';
};

// Chooses the variable item and gives it a value.
Configure choose(const char* index, const char* subIndex, const char* value)
{
    // The lambda copies the three pointers; they point to string literals, which live for the
    // whole run. Only the Enable flag is asserted, the value is set without checking the result.
    return [=](IoLinkConfiguration& c) {
        ASSERT_TRUE(c.setVariableFlag(1, QString::fromLatin1(index), QString::fromLatin1(subIndex),
                                      Flag::Enable, true));
        c.setVariableText(1, QString::fromLatin1(index), QString::fromLatin1(subIndex), Var::Value,
                          QString::fromUtf8(value));
    };
}

// The steps are copied into a vector because an initializer_list's backing array does not outlive
// this call; they run in the given order, so a later step can overwrite an earlier one.
Configure all(std::initializer_list<Configure> steps)
{
    return [list = std::vector<Configure>(steps)](IoLinkConfiguration& c) {
        for (const Configure& step : list)
            step(c);
    };
}

Configure variableText(const char* index, const char* subIndex, Var field, const char* text)
{
    return [=](IoLinkConfiguration& c) {
        ASSERT_TRUE(c.setVariableText(1, QString::fromLatin1(index), QString::fromLatin1(subIndex),
                                      field, QString::fromUtf8(text)));
    };
}

Configure processData(int channel, bool In, PD field, const char* text)
{
    return [=](IoLinkConfiguration& c) {
        ASSERT_TRUE(c.setProcessDataText(channel, In, In ? u"PdIn"_s : u"PdOut"_s, QString(), field,
                                         QString::fromUtf8(text)));
    };
}

// The items of the variable as a model that does not state subindex access builds them (the
// fixture states "false" for 105 and 106, which makes them all or none).
Configure accessNotStated(const char* index)
{
    // Both the presence flag and its text are cleared, so the record reads as one whose subindex
    // access is not stated and a single chosen item then passes.
    return [=](IoLinkConfiguration& c) {
        for (TVarObjValue& item : c.channel(1).Var_List) {
            if (item.Index == QString::fromLatin1(index)) {
                item.SubindexAccSupPresent = false;
                item.subindexAccessSupported = u"0"_s;
            }
        }
    };
}

// The first process-data item in (or out) of channel 1 with that length text at that bit.
Configure lengthAtBit(bool In, const char* bitLength, const char* bit)
{
    // The length text is written straight into the first item, then the bit goes through the
    // setter. Allowed start bits follow from ceil(length / 8) bytes: 16 bits take 2 bytes, so bit
    // + 16 <= 16 leaves only 0; 4 bits take 1 byte, so bit 4 passes and 5 fails; 12 bits take 2
    // bytes, so 4 + 12 = 16 fits. A length that is no number passes at bit 7.
    return [=](IoLinkConfiguration& c) {
        (*c.channel(1).processDataList(In)).front().BitLength = QString::fromLatin1(bitLength);
        processData(1, In, PD::Bit, bit)(c);
    };
}

Configure mode(int channel, const QString& pin4Mode)
{
    // pin4Mode is copied into the lambda, so the step keeps its own QString after the caller's is
    // gone.
    return [=](IoLinkConfiguration& c) { c.setPin4Mode(channel, pin4Mode); };
}

Configure pin(int channel, Pin field, const char* text)
{
    return [=](IoLinkConfiguration& c) { c.setPinText(channel, field, QString::fromUtf8(text)); };
}

Configure event(int row, Event field, const char* text)
{
    // Row 0 of channel 1's events is code 20496 and row 1 is 36000, going by the expected texts.
    // An event at position 1438 makes input end at 1439 and is refused, while 1437 passes; an
    // unchosen event's place is still checked against 0..1438.
    return [=](IoLinkConfiguration& c) {
        ASSERT_TRUE(c.setEventText(1, row, field, QString::fromUtf8(text)));
    };
}

class ConfigurationCheck : public ConfigurationTest {
protected:
    // The text table is filled once for the whole suite and shared by every test in it.
    static void SetUpTestSuite() { s_texts.Fill_Default_Texts(); }
    static inline TextTable s_texts;
};

// Channel 1 holds CheckedVariables.xml in IO-Link mode: process data in at 0 (16 bits) and out
// at 0 (8 bits), pins at 2, events at 3 bits 0 and 1; the other channels are disabled.
TEST_F(ConfigurationCheck, EdgeCasesGiveTheirExactMessages)
{
    // Each row runs on its own fresh configuration. Blanks are treated differently by field: a
    // value of " 255 " passes while a time-out of "65000 " is refused. The separator decides the
    // decimal mark: "1,5" under a comma passes the float type yet is refused as no whole number,
    // "1.5" under a comma is a Value Error.
    const Case cases[] = {
        {"device as inserted", {}, true, {}},
        {"every channel disabled", mode(1, TChannel_IOLink::Disable), true, {}},
        {"empty mode is skipped", mode(1, QString()), true, {}},
        // Pins of the digital modes.
        {"DIn pin 4 beyond 1438",
         all({mode(1, TChannel_IOLink::DIn), pin(1, Pin::Pin4_Pos, "1439"),
              pin(1, Pin::Pin4_Bit, "0")}),
         false,
         {E("Error in Channel #01!! I/O Options, Pin 4, Position must be a valid value "
            "[0..1438]")}},
        {"DIn pin 4 at 1438",
         all({mode(1, TChannel_IOLink::DIn), pin(1, Pin::Pin4_Pos, "1438"),
              pin(1, Pin::Pin4_Bit, "7")}),
         true,
         {}},
        {"DOut pin 4 bit 8",
         all({mode(1, TChannel_IOLink::DOut), pin(1, Pin::Pin4_Bit, "8")}),
         false,
         {E("Error in Channel #01!! I/O Options, Pin 4, Start Bit must be a valid value [0..7]")}},
        {"DIn reads pin 2 at no place",
         all({mode(1, TChannel_IOLink::DIn), [](IoLinkConfiguration& c) { c.setReadPin2(1, true); },
              pin(1, Pin::Pin2_Pos, "")}),
         false,
         {E("Error in Channel #01!! I/O Options, Pin 2, Position must be a valid value "
            "[0..1438]")}},
        {"DIn pin 2 bit -1",
         all({mode(1, TChannel_IOLink::DIn), [](IoLinkConfiguration& c) { c.setReadPin2(1, true); },
              pin(1, Pin::Pin2_Bit, "-1")}),
         false,
         {E("Error in Channel #01!! I/O Options, Pin 2, Start Bit must be a valid value [0..7]")}},
        // Channel settings.
        {"IO-Link without a device",
         mode(3, TChannel_IOLink::IOLink),
         false,
         {E("Error in Channel #03!! Must Select an IODD file for use this channel")}},
        {"time-out 65001",
         [](IoLinkConfiguration& c) { c.setTimeOut(1, u"65001"_s); },
         false,
         {E("Error in Channel #01!! TimeOut must be between 0 and 65000 seconds")}},
        {"time-out with a blank",
         [](IoLinkConfiguration& c) { c.setTimeOut(1, u"65000 "_s); },
         false,
         {E("Error in Channel #01!! TimeOut must be between 0 and 65000 seconds")}},
        {"time-out 65000", [](IoLinkConfiguration& c) { c.setTimeOut(1, u"65000"_s); }, true, {}},
        // Values of chosen variables.
        {"read-write without value",
         choose("100", "", "  "),
         false,
         {E("Error in Channel #01!! Variable Index 100 and SubIndex  cannot be embty")}},
        {"read-only without value, low position",
         all({choose("107", "", ""), variableText("107", "", Var::Position, "100")}),
         true,
         {W("Warning in Channel #01!! Position of Variable Index 107 and SubIndex  must be a "
            "valid value, should be major of 512")}},
        {"UIntegerT 8 bits 255", choose("100", "", " 255 "), true, {}},
        {"UIntegerT 8 bits 256",
         choose("100", "", "256"),
         false,
         {E("Error in Channel #01!! Variable Index 100 and SubIndex  Value Error")}},
        {"UIntegerT 8 bits -1",
         choose("100", "", "-1"),
         false,
         {E("Error in Channel #01!! Variable Index 100 and SubIndex  Value Error")}},
        {"UIntegerT 8 bits abc",
         choose("100", "", "abc"),
         false,
         {E("Error in Channel #01!! Variable Index 100 and SubIndex  Value Error")}},
        {"IntegerT 8 bits -128", choose("101", "", "-128"), true, {}},
        {"IntegerT 8 bits -129",
         choose("101", "", "-129"),
         false,
         {E("Error in Channel #01!! Variable Index 101 and SubIndex  Value Error")}},
        {"BooleanT 2 (write-only is checked)",
         choose("102", "", "2"),
         false,
         {E("Error in Channel #01!! Variable Index 102 and SubIndex  Value Error")}},
        // The type takes these values; the converter's four value bytes do not.
        {"IntegerT 64 bits lowest",
         choose("108", "", "-9223372036854775808"),
         false,
         {E("Error in Channel #01!! Value of Variable Index 108 and SubIndex  must be a whole "
            "number from -2147483648 to 4294967295")}},
        {"Float32T with the system's comma",
         choose("103", "", "1,5"),
         false,
         {E("Error in Channel #01!! Value of Variable Index 103 and SubIndex  must be a whole "
            "number from -2147483648 to 4294967295")},
         u','},
        {"Float32T with a full stop under a comma system",
         choose("103", "", "1.5"),
         false,
         {E("Error in Channel #01!! Variable Index 103 and SubIndex  Value Error")},
         u','},
        {"StringT takes anything",
         choose("104", "", "text"),
         false,
         {E("Error in Channel #01!! Value of Variable Index 104 and SubIndex  must be a whole "
            "number from -2147483648 to 4294967295")}},
        {"record item through a DatatypeRef",
         all({choose("105", "1", "255"), choose("105", "2", "2")}),
         false,
         {E("Error in Channel #01!! Variable Index 105 and SubIndex 2 Value Error")}},
        {"record item that does not exist",
         [](IoLinkConfiguration& c) {
             // The second item of record 105 is looked up first and then renamed to subindex 5, so
             // the chosen item names a subindex the record type does not have.
             c.channel(1).Var_List[std::size_t(c.channel(1).Get_Index(u"105"_s, u"2"_s))].SubIndex =
                 u"5"_s;
             // choose is applied by hand here because this case's step is its own lambda rather
             // than a list built by all.
             choose("105", "5", "1")(c);
         },
         false,
         {E("Error in Channel #01!! Variable Index 105 and SubIndex 5 SubIndex not exists")}},
        {"array element 0 is an element", all({choose("106", "0", "15")}), true, {}},
        {"array element value beyond 4 bits",
         choose("106", "2", "16"),
         false,
         {E("Error in Channel #01!! Variable Index 106 and SubIndex 2 Value Error")}},
        {"array element 3 does not exist",
         [](IoLinkConfiguration& c) {
             // Element 2 of array 106 is renamed to 3 before it is chosen, giving an element past
             // the array's end.
             c.channel(1).Var_List[std::size_t(c.channel(1).Get_Index(u"106"_s, u"2"_s))].SubIndex =
                 u"3"_s;
             choose("106", "3", "1")(c);
         },
         false,
         {E("Error in Channel #01!! Variable Index 106 and SubIndex 3 SubIndex not exists")}},
        {"array without element type",
         choose("109", "", "1"),
         false,
         {E("Error in Channel #01!! Variable Index 109 and SubIndex  not exists")}},
        {"index the device does not have",
         [](IoLinkConfiguration& c) {
             // Variable 100 is renamed to index 999, and choose then finds it only under that
             // index, so the check meets an index the device lacks.
             c.channel(1).Var_List[std::size_t(c.channel(1).Get_Index(u"100"_s, QString()))].Index =
                 u"999"_s;
             choose("999", "", "1")(c);
         },
         false,
         {E("Error in Channel #01!! Variable Index 999 and SubIndex  cannot exists")}},
        // Places of chosen variables: warnings go on, errors stop.
        {"warnings then an error",
         all({choose("100", "", "1"), variableText("100", "", Var::Position, "511"),
              variableText("100", "", Var::ReadPos, " 0 "), choose("101", "", "1"),
              variableText("101", "", Var::ReadTime, "65536")}),
         false,
         {W("Warning in Channel #01!! Position of Variable Index 100 and SubIndex  must be a "
            "valid value, should be major of 512"),
          W("Warning in Channel #01!! Read Position of Variable Index 100 and SubIndex  must be "
            "a valid value, should be major of 512"),
          E("Error in Channel #01!! Read Time of Variable Index 101 and SubIndex  must be "
            "between 0 and 65535")}},
        {"position below 0",
         all({choose("100", "", "1"), variableText("100", "", Var::Position, "-1")}),
         false,
         {E("Error in Channel #01!! Position of Variable Index 100 and SubIndex  must be a valid "
            "value, better if major of 512")}},
        {"read position not a number",
         all({choose("100", "", "1"), variableText("100", "", Var::ReadPos, "x")}),
         false,
         {E("Error in Channel #01!! Read Position of Variable Index 100 and SubIndex  must be a "
            "valid value, better if major of 512")}},
        {"places from 512 pass quietly",
         all({choose("100", "", "1"), variableText("100", "", Var::Position, "512"),
              variableText("100", "", Var::ReadPos, "4000"),
              variableText("100", "", Var::ReadTime, "65535")}),
         true,
         {}},
        // Items that cannot be written one by one: all or none.
        {"record with one item chosen",
         choose("105", "1", "1"),
         false,
         {E("Error in Channel #01!! Variable Index 105 must be all selected or unselected")}},
        {"record with both items chosen",
         all({choose("105", "1", "1"), choose("105", "2", "0")}),
         true,
         {}},
        {"record whose access is not stated",
         all({accessNotStated("105"), choose("105", "1", "1")}),
         true,
         {}},
        {"array element 0 takes no part",
         all({choose("106", "1", "1"), choose("106", "2", "1")}),
         true,
         {}},
        {"array with elements 1 and 2 apart",
         choose("106", "2", "1"),
         false,
         {E("Error in Channel #01!! Variable Index 106 must be all selected or unselected")}},
        // Process data.
        {"gradient 0.5 under a comma system",
         processData(1, true, PD::Gradient, "0.5"),
         true,
         {},
         u','},
        {"gradient 1,5 under a full-stop system",
         processData(1, true, PD::Gradient, "1,5"),
         true,
         {}},
        {"gradient 0.5.1",
         processData(1, true, PD::Gradient, "0.5.1"),
         false,
         {E("Error in Channel #01!! ProcessData In Index PdIn and SubIndex  Gradient must be a "
            "valid float value")},
         u','},
        {"empty gradient",
         processData(1, true, PD::Gradient, ""),
         false,
         {E("Error in Channel #01!! ProcessData In Index PdIn and SubIndex  Gradient must be a "
            "valid float value")}},
        {"offset 32768",
         processData(1, true, PD::Offset, "32768"),
         false,
         {E("Error in Channel #01!! ProcessData In Index PdIn and SubIndex  Offset must be a "
            "valid value")}},
        {"offset -32768", processData(1, true, PD::Offset, "-32768"), true, {}},
        {"in position 1439",
         processData(1, true, PD::Position, "1439"),
         false,
         {E("Error in Channel #01!! ProcessData In Index PdIn and SubIndex  Position must be a "
            "valid value [0..1438]")}},
        {"in bit 8",
         processData(1, true, PD::Bit, "8"),
         false,
         {E("Error in Channel #01!! ProcessData In Index PdIn and SubIndex  Start Bit must be a "
            "valid value [0..7]")}},
        // A place's bits must stay within its ceil(BitLength / 8) bytes.
        {"in of 16 bits at bit 1",
         processData(1, true, PD::Bit, "1"),
         false,
         {E("Error in Channel #01!! ProcessData In Index PdIn and SubIndex  Start Bit must be a "
            "valid value [0..0]: its 16 bits must lie within its 2 byte(s) from Position")}},
        {"in of 4 bits at bit 4", lengthAtBit(true, "4", "4"), true, {}},
        {"in of 4 bits at bit 5",
         lengthAtBit(true, "4", "5"),
         false,
         {E("Error in Channel #01!! ProcessData In Index PdIn and SubIndex  Start Bit must be a "
            "valid value [0..4]: its 4 bits must lie within its 1 byte(s) from Position")}},
        {"in of 12 bits at bit 4", lengthAtBit(true, "12", "4"), true, {}},
        {"in of a length that is no number at bit 7", lengthAtBit(true, "x", "7"), true, {}},
        {"out of 8 bits at bit 1",
         processData(1, false, PD::Bit, "1"),
         false,
         {E("Error in Channel #01!! ProcessData Out Index PdOut and SubIndex  Start Bit must be "
            "a valid value [0..0]: its 8 bits must lie within its 1 byte(s) from Position")}},
        {"out of 1 bit at bit 7", lengthAtBit(false, "1", "7"), true, {}},
        {"out gradient",
         processData(1, false, PD::Gradient, "x"),
         false,
         {E("Error in Channel #01!! ProcessData Out Index PdOut and SubIndex  Gradient must be a "
            "valid float value")}},
        {"out offset",
         processData(1, false, PD::Offset, "-32769"),
         false,
         {E("Error in Channel #01!! ProcessData Out Index PdOut and SubIndex  Offset must be a "
            "valid value")}},
        {"out position",
         processData(1, false, PD::Position, "-1"),
         false,
         {E("Error in Channel #01!! ProcessData Out Index PdOut and SubIndex  Position must be a "
            "valid value [0..1438]")}},
        {"out bit",
         processData(1, false, PD::Bit, ""),
         false,
         {E("Error in Channel #01!! ProcessData Out Index PdOut and SubIndex  Start Bit must be "
            "a valid value [0..7]")}},
        // Events.
        {"event time-out 100000001",
         event(0, Event::TimeOut, "100000001"),
         false,
         {E("Error in Channel #01!! Event Code 20496, TimeOut must be beetwen 0 and 100000000")}},
        {"unchosen event at 2000",
         event(1, Event::Position, "2000"),
         false,
         {E("Error in Channel #01!! Event Code 36000, Position must be a valid value [0..1438]")}},
        {"IO-Link mode reads pin 2 at no place",
         all({[](IoLinkConfiguration& c) { c.setReadPin2(1, true); }, pin(1, Pin::Pin2_Pos, "x")}),
         false,
         {E("Error in Channel #01!! I/O Options, Pin 2, Position must be a valid value "
            "[0..1438]")}},
        {"IO-Link mode does not look at pin 4's place", pin(1, Pin::Pin4_Pos, "2000"), true, {}},
        // Area limits.
        {"input ending at 1439",
         event(1, Event::Position, "1438"),
         false,
         {E("Error!! Too many bytes used in ProcessData In (#1439)")}},
        {"output ending at 1439",
         processData(1, false, PD::Position, "1438"),
         false,
         {E("Error!! Too many bytes used in ProcessData Out (#1439)")}},
        // What the converter's fields hold: a value the type allows but a field cannot carry
        // is refused at its cell, before the compiler would have to refuse it.
        {"gradient beyond the float range",
         processData(1, true, PD::Gradient, "3.5e38"),
         false,
         {E("Error in Channel #01!! ProcessData In Index PdIn and SubIndex  Gradient must be a "
            "valid float value")}},
        {"gradient that would become 0",
         processData(1, false, PD::Gradient, "1e-46"),
         false,
         {E("Error in Channel #01!! ProcessData Out Index PdOut and SubIndex  Gradient must be a "
            "valid float value")}},
        {"gradient at the float limit",
         processData(1, true, PD::Gradient, "-3,4028235e38"),
         true,
         {}},
        {"Float variable with a fraction",
         choose("103", "", "1.5"),
         false,
         {E("Error in Channel #01!! Value of Variable Index 103 and SubIndex  must be a whole "
            "number from -2147483648 to 4294967295")}},
        {"64-bit value past four bytes",
         choose("108", "", "4294967296"),
         false,
         {E("Error in Channel #01!! Value of Variable Index 108 and SubIndex  must be a whole "
            "number from -2147483648 to 4294967295")}},
        {"64-bit values at the limits of four bytes",
         all({choose("108", "", "-2147483648"), choose("101", "", "-128"),
              choose("100", "", "255")}),
         true,
         {}},
        {"variable position past two bytes",
         all({choose("100", "", "1"), variableText("100", "", Var::Position, "65536")}),
         false,
         {E("Error in Channel #01!! Position of Variable Index 100 and SubIndex  must be a whole "
            "number from 0 to 65535")}},
        {"variable start bit past a byte",
         all({choose("100", "", "1"), variableText("100", "", Var::Bit, "256")}),
         false,
         {E("Error in Channel #01!! Start Bit of Variable Index 100 and SubIndex  must be a whole "
            "number from 0 to 255")}},
        {"variable time not a number",
         all({choose("100", "", "1"), variableText("100", "", Var::Time, "abc")}),
         false,
         {E("Error in Channel #01!! Time of Variable Index 100 and SubIndex  must be a whole "
            "number from 0 to 4294967295")}},
        {"variable read position past two bytes",
         all({choose("100", "", "1"), variableText("100", "", Var::ReadPos, "65536")}),
         false,
         {E("Error in Channel #01!! Read Pos of Variable Index 100 and SubIndex  must be a whole "
            "number from 0 to 65535")}},
        {"variable read start bit past a byte",
         all({choose("100", "", "1"), variableText("100", "", Var::ReadBit, "-1")}),
         false,
         {E("Error in Channel #01!! Read Start Bit of Variable Index 100 and SubIndex  must be a "
            "whole number from 0 to 255")}},
        {"unchosen variable is not sent", variableText("100", "", Var::Bit, "256"), true, {}},
        {"read-only variable's value is sent all the same",
         all({choose("107", "", "abc")}),
         false,
         {E("Error in Channel #01!! Value of Variable Index 107 and SubIndex  must be a whole "
            "number from -2147483648 to 4294967295")}},
        {"chosen event's start bit past a byte",
         all({[](IoLinkConfiguration& c) { ASSERT_TRUE(c.setEventEnable(1, 1, true)); },
              event(1, Event::Bit, "256")}),
         false,
         {E("Error in Channel #01!! Start Bit of Event Code 36000 must be a whole number from 0 "
            "to 255")}},
        {"unchosen event's start bit is not sent", event(1, Event::Bit, "256"), true, {}},
        {"unused pin 2 place past two bytes",
         pin(1, Pin::Pin2_Pos, "65536"),
         false,
         {E("Error in Channel #01!! I/O Options, Pin 2, Position must be a whole number from 0 "
            "to 65535")}},
        {"pin 4 bit of an IO-Link channel, not a number",
         pin(1, Pin::Pin4_Bit, "x"),
         false,
         {E("Error in Channel #01!! I/O Options, Pin 4, Start Bit must be a whole number from 0 "
            "to 65535")}},
        {"DIn with an unused pin 2 bit past two bytes",
         all({mode(1, TChannel_IOLink::DIn), pin(1, Pin::Pin4_Pos, "0"), pin(1, Pin::Pin4_Bit, "0"),
              pin(1, Pin::Pin2_Bit, "70000")}),
         false,
         {E("Error in Channel #01!! I/O Options, Pin 2, Start Bit must be a whole number from 0 "
            "to 65535")}},
        {"input ending at 1438", event(1, Event::Position, "1437"), true, {}},
    };
    // Every case starts from the same base: a new configuration with CheckedVariables.xml in
    // channel 1 set to IO-Link, so no case sees another's changes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto configuration = makeConfiguration();
        insert(*configuration, 1, "CheckedVariables.xml");
        configuration->setPin4Mode(1, TChannel_IOLink::IOLink);
        // An empty std::function, as in the first row, would throw std::bad_function_call if
        // called, so it is skipped.
        if (c.configure)
            c.configure(*configuration);
        const CheckResult result =
            IoLinkCheck::Check_Configuration(*configuration, s_texts, c.separator);
        EXPECT_EQ(result.passed, c.passed);
        // The counts are compared first and then only the common prefix, so a count mismatch still
        // reports the differing texts without indexing past either list.
        EXPECT_EQ(result.messages.size(), c.messages.size());
        for (qsizetype i = 0; i < qMin(result.messages.size(), c.messages.size()); ++i) {
            EXPECT_EQ(result.messages[i].kind, c.messages[i].kind) << i;
            // Comparing as std::string lets gtest print both texts when they differ.
            EXPECT_EQ(result.messages[i].text.toStdString(), c.messages[i].text.toStdString());
        }
    }
}

// The next channel's process data must start where the previous one's input data ended; its
// events and a read pin 2 count into that end.
TEST_F(ConfigurationCheck, ProcessDataMustStartAfterThePreviousChannel)
{
    struct Chain {
        const char* name;
        const char* secondIn;  // position of channel 2's process data in
        const char* secondOut; // position of channel 2's process data out
        bool readPin2;         // channel 1 reads pin 2 at position 4
        QList<Message> messages;
    };
    // With pin 2 read at byte 4, channel 1's input ends there, so channel 2 must start at 5;
    // without it channel 1's events at byte 3 end the input, giving 4. Channel 1's 8-bit output at
    // 0 fills byte 0, so channel 2's output must start at 1.
    const Chain cases[] = {
        {"in before the end of pin 2",
         "3",
         "1",
         true,
         {E("Error in Channel #02!! ProcessData In Position must start at index #05!")}},
        {"in before the end of the events",
         "3",
         "1",
         false,
         {E("Error in Channel #02!! ProcessData In Position must start at index #04!")}},
        {"in right after pin 2", "5", "1", true, {}},
        {"out inside the first channel's",
         "5",
         "0",
         true,
         {E("Error in Channel #02!! ProcessData Out Position must start at index #01!")}},
    };
    for (const Chain& c : cases) {
        SCOPED_TRACE(c.name);
        const auto configuration = makeConfiguration();
        insert(*configuration, 1, "CheckedVariables.xml");
        insert(*configuration, 2, "BooleanRecordIn.xml");
        for (const int k : {1, 2})
            configuration->setPin4Mode(k, TChannel_IOLink::IOLink);
        if (c.readPin2) {
            configuration->setReadPin2(1, true);
            configuration->setPinText(1, Pin::Pin2_Pos, u"4"_s);
            configuration->setPinText(1, Pin::Pin2_Bit, u"0"_s);
        }
        // Channel 2's record in keeps its own layout, moved to start at secondIn.
        auto& in = *configuration->channel(2).ProcDataIn_List;
        // Every item of channel 2's input moves by the same shift, keeping its record layout: with
        // the first item at p and secondIn "3", an item at p + 2 ends at 5.
        const int shift = QString::fromLatin1(c.secondIn).toInt() - in.front().position.toInt();
        for (TProcDataObjValue& item : in)
            item.position = QString::number(item.position.toInt() + shift);
        // Only the first output item is placed.
        configuration->channel(2).ProcDataOut_List->front().position =
            QString::fromLatin1(c.secondOut);
        const CheckResult result = IoLinkCheck::Check_Configuration(*configuration, s_texts, u'.');
        // A case passes exactly when it expects no message.
        EXPECT_EQ(result.passed, c.messages.isEmpty());
        // The texts are what this case is about; where they lie is checked elsewhere.
        QList<Message> texts = result.messages;
        // Clearing where from the results leaves kind and text for operator== to compare.
        for (Message& message : texts)
            message.where.reset();
        EXPECT_EQ(texts, c.messages);
    }
}

// A value its converter field cannot hold is refused at its cell, where the window leads.
TEST_F(ConfigurationCheck, AValueItsFieldCannotHoldLeadsToItsCell)
{
    using Grid = IoLinkCheck::Grid;
    // Finds the row of the whole variable, the one with an empty subindex, in channel 1's list; -1
    // when there is none.
    const auto variableRow = [](IoLinkConfiguration& c, const QString& index) {
        const auto& items = c.channel(1).Var_List;
        for (std::size_t row = 0; row < items.size(); ++row) {
            if (items[row].Index == index && items[row].SubIndex.isEmpty())
                return int(row);
        }
        return -1;
    };
    // Each case's place is a function called after the check, because the variable rows are read
    // from the configuration the case has changed.
    const struct {
        const char* name;
        Configure configure;
        std::function<Message::Where(IoLinkConfiguration&)> where;
    } cases[] = {
        {"variable value", choose("103", "", "0.5"),
         [&](IoLinkConfiguration& c) {
             return Message::Where{VariableGridRows::Value, int(Grid::Variables),
                                   variableRow(c, u"103"_s), 1};
         }},
        {"variable read start bit",
         all({choose("100", "", "1"), variableText("100", "", Var::ReadBit, "256")}),
         [&](IoLinkConfiguration& c) {
             return Message::Where{VariableGridRows::ReadStartBit, int(Grid::Variables),
                                   variableRow(c, u"100"_s), 1};
         }},
        {"event start bit",
         all({[](IoLinkConfiguration& c) { ASSERT_TRUE(c.setEventEnable(1, 1, true)); },
              event(1, Event::Bit, "-1")}),
         [](IoLinkConfiguration&) {
             // Row 1 is the event enabled just before by setEventEnable(1, 1, true).
             return Message::Where{ChannelGridRows::EvStartBit, int(Grid::Events), 1, 1};
         }},
        {"pin 4 position", pin(1, Pin::Pin4_Pos, "65536"),
         [](IoLinkConfiguration&) {
             // The row 4 here is the pin 4 whose position is set to 65536.
             return Message::Where{ChannelGridRows::IoPosition, int(Grid::IoOptions), 4, 1};
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto configuration = makeConfiguration();
        insert(*configuration, 1, "CheckedVariables.xml");
        configuration->setPin4Mode(1, TChannel_IOLink::IOLink);
        // Every case here has a configure step, so it is called without the emptiness check of the
        // table test.
        c.configure(*configuration);
        const CheckResult result = IoLinkCheck::Check_Configuration(*configuration, s_texts, u'.');
        ASSERT_FALSE(result.passed);
        // Only the last message's place is compared; the refusal each case provokes is expected
        // there.
        EXPECT_EQ(result.messages.last().where, c.where(*configuration));
    }
}

TEST_F(ConfigurationCheck, VarInRangeRefusesAChannelWithoutDevice)
{
    // Nothing is inserted, so channel 2 has no device: VarInRange returns false and appends
    // exactly one message.
    const auto configuration = makeConfiguration();
    QList<Message> messages;
    EXPECT_FALSE(IoLinkCheck::VarInRange(*configuration, u"1"_s, 2, 0, s_texts, u'.', messages));
    EXPECT_EQ(messages, QList<Message>{E("Error in Channel #02!! Channel doesn't exist")});
}

TEST(CheckSimpleDataType, LimitsAreExact)
{
    // Boolean ignores the bit count and takes 0, 1 and +1 but not "true". Unsigned and signed
    // limits are exact at their bit counts, a 64-bit UIntegerT accepting up to 9223372036854775807
    // here. Integers refuse an empty text and exponents; floats take ".5" and "-2.5e3" but refuse
    // "1,5" under a full stop, "1e" and the out-of-range "1e999". String, time and no type take
    // any text.
    struct Case {
        TActualSimpleDataType type;
        int bits;
        const char* value;
        bool accepted;
    };
    const Case cases[] = {
        {asdtBooleanT, 0, "0", true},
        {asdtBooleanT, 0, "1", true},
        {asdtBooleanT, 0, "true", false},
        {asdtBooleanT, 0, "+1", true},
        {asdtUIntegerT, 1, "1", true},
        {asdtUIntegerT, 1, "2", false},
        {asdtUIntegerT, 16, "65535", true},
        {asdtUIntegerT, 16, "65536", false},
        {asdtUIntegerT, 32, "4294967295", true},
        {asdtUIntegerT, 32, "4294967296", false},
        {asdtUIntegerT, 64, "9223372036854775807", true},
        {asdtUIntegerT, 64, "9223372036854775808", false},
        {asdtIntegerT, 16, "-32768", true},
        {asdtIntegerT, 16, "32767", true},
        {asdtIntegerT, 16, "32768", false},
        {asdtIntegerT, 64, "-9223372036854775809", false},
        {asdtIntegerT, 8, "", false},
        {asdtIntegerT, 8, "1e2", false},
        {asdtFloat32T, 0, "-2.5e3", true},
        {asdtFloat32T, 0, ".5", true},
        {asdtFloat32T, 0, "1,5", false},
        {asdtFloat32T, 0, "1e", false},
        {asdtFloat32T, 0, "1e999", false},
        {asdtFloat32T, 0, "", false},
        {asdtStringT, 0, "", true},
        {asdtTimeT, 0, "x", true},
        {asdtNONE, 0, "x", true},
    };
    for (const Case& c : cases) {
        // A new TSimpleDataType per case, with only its type and bit length set.
        TSimpleDataType type;
        type.ActualSimpleDataType = c.type;
        type.BitLength = c.bits;
        // The failure text streams the type name, bit count and value, so a failing row can be
        // told from the others.
        EXPECT_EQ(IoLinkCheck::Check_SimpleDataType(type, QString::fromLatin1(c.value), u'.'),
                  c.accepted)
            << TSimpleDataType::actualSimpleDataTypeName(c.type).toStdString() << c.bits << " "
            << c.value;
    }
}

} // namespace

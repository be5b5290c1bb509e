/*
 * Parameterised tests that write one value into one attribute of a freshly saved configuration
 * folder, compile the folder and read the field back from the decoded bank. Folder builds the
 * folder, set edits an attribute through an XPath, compiled runs the compiler and decodes bank 2
 * or 3, and check runs the folder check. Each FieldCase lists values at the field's limits, values
 * past them and what an empty attribute gives. Every value gets its own Folder, so edits never
 * pile up. A separate test shows that the unedited folder passes the check.
 */
#include "common/KtError.h"
#include "compiler/BankCompiler.h"
#include "compiler/BankDump.h"
#include "configuration/ConfigurationFolder.h"
#include "configuration/FolderSources.h"
#include "iolink/IoLinkConfiguration.h"
#include "iolink/PortLayout.h"
#include "texts/TextTable.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <sstream>
#include <vector>

#include <pugixml.hpp>

namespace {

// The saved IO-Link configuration; set edits it for every record but the two topic rows.
const QString SetAccessName = QStringLiteral("IOLink_SetAccess.xml");
const QString TopicName = QStringLiteral("MQTT_Set_Topic.xml");

// Every record of bank 2 and every row of the topic lists, once each.
enum class Record { Channel, Variable, ProcessDataIn, ProcessDataOut, Event, Publish, Subscribe };

// The node whose attributes a record's case edits. The variable and event are picked by index 108
// and code 36000, the ones the Folder comment names as chosen. Subscribe leaves the switch and
// takes the final return, so every enumerator gets a path.
const char* xpath(Record record)
{
    switch (record) {
    case Record::Channel:
        return "/IO-Link/IO-Link_Channels/Channel[1]/IODD_File";
    case Record::Variable:
        return "//Variable[@Index='108']";
    case Record::ProcessDataIn:
        return "//ProcessDataIn/PD_Record[1]";
    case Record::ProcessDataOut:
        return "//ProcessDataOut/PD_Record[1]";
    case Record::Event:
        return "//Events/Event[@Code='36000']";
    case Record::Publish:
        return "/MQTT_Set_Topic/MQTT_Publish/row[1]";
    case Record::Subscribe:
        break;
    }
    return "/MQTT_Set_Topic/MQTT_Subscribe/row[1]";
}

// Topic rows live in the topic file and compile into bank 3; every other record lives in the
// set-access file and compiles into bank 2.
bool inTopicFile(Record record)
{
    return record == Record::Publish || record == Record::Subscribe;
}

// A configuration as the tool saves it: the example's parameters, channel 1 in IO-Link mode
// with a device of variables, process data in and out and an event, the variable of index 108
// (a 64-bit integer) and the event chosen; one publication (on timer) and one subscription.
class Folder final {
public:
    // The steps run in order: directories, then ParGen and the topic file, then the IO-Link
    // configuration built from ParGen's port layout and saved. The three set calls come last
    // because they read and rewrite the saved file.
    Folder()
    {
        // The standard definitions folder is created empty, and its path is handed on to the
        // configuration, the compiler sources and nothing else here.
        QDir().mkpath(m_app.filePath(QStringLiteral("IOLink_StaDef")));
        m_conf = m_app.filePath(QStringLiteral("Conf"));
        QDir().mkpath(m_conf + QStringLiteral("/bin"));
        TestSupport::writeFile(file(QStringLiteral("ParGen.xml")),
                               TestSupport::readFile(QStringLiteral(KT_EXAMPLES_DIR) +
                                                     QStringLiteral("/SimDemo/ParGen.xml")));
        // One publish row on a 1000 ms timer and one subscribe row, each a String of dimension 4
        // at position 0.
        TestSupport::writeFile(
            file(TopicName),
            "<MQTT_Set_Topic><MQTT_Publish><row Topic=\"demo/p\" Retained=\"N\" QoS=\"0\" "
            "DataType=\"String\" Dimension=\"4\" Position=\"0\" IPAddress=\"\" InputTemplate=\"\" "
            "Template=\"\" OnChange=\"N\" OnTimer=\"Y\" Time=\"1000\" Mnemonic=\"\"/>"
            "</MQTT_Publish><MQTT_Subscribe><row Topic=\"demo/s\" Retained=\"\" QoS=\"0\" "
            "DataType=\"String\" Dimension=\"4\" Position=\"0\" IPAddress=\"\" Port=\"\" "
            "EthType=\"\" InputTemplate=\"\" Template=\"\" Mnemonic=\"\"/></MQTT_Subscribe>"
            "</MQTT_Set_Topic>");
        IoLinkConfiguration configuration(
            PortLayout::fromParGen(file(QStringLiteral("ParGen.xml"))),
            {m_conf, TestSupport::dataPath(QStringLiteral("iolink")), standardDefinitions()});
        // EXPECT rather than ASSERT, because gtest's fatal assertions need a function returning
        // void and a constructor does not qualify.
        EXPECT_EQ(configuration.Insert_IODD_File(1, QStringLiteral("CheckedVariables.xml")),
                  IoLinkConfiguration::InsertResult::Inserted);
        configuration.setPin4Mode(1, QStringLiteral("IO-Link"));
        configuration.Add_Name_to_Configuration();
        configuration.Save_Configuration(file(SetAccessName));
        set(Record::Variable, "Enable", "True");
        set(Record::Variable, "Value", "5");
        set(Record::Event, "Enable", "True");
    }

    // Every file of the configuration sits directly under Conf.
    QString file(const QString& name) const { return m_conf + u'/' + name; }
    // The trailing slash is kept in the path handed to the configuration and to FolderSources.
    QString standardDefinitions() const { return m_app.filePath(QStringLiteral("IOLink_StaDef/")); }
    const QString& conf() const { return m_conf; }

    // Loads the record's file with comments kept and selects the node by xpath. It adds the
    // attribute if the node lacks it, so "Enable" can be set on a variable that never had one. It
    // then writes the file back. A failed ASSERT only returns from set; the calling test goes on.
    void set(Record record, const char* attribute, const char* value) const
    {
        const QString path = file(inTopicFile(record) ? TopicName : SetAccessName);
        const QByteArray bytes = TestSupport::readFile(path);
        pugi::xml_document document;
        ASSERT_TRUE(document.load_buffer(bytes.constData(), std::size_t(bytes.size()),
                                         pugi::parse_default | pugi::parse_comments));
        pugi::xml_node node = document.select_node(xpath(record)).node();
        ASSERT_TRUE(node) << xpath(record);
        pugi::xml_attribute found = node.attribute(attribute);
        if (!found)
            found = node.append_attribute(attribute);
        found.set_value(value);
        std::ostringstream out;
        // Raw output with no declaration, so the rewritten file gains no indentation or header.
        document.save(out, "", pugi::format_raw | pugi::format_no_declaration);
        TestSupport::writeFile(path, QByteArray::fromStdString(out.str()));
    }

    // The field as `dump-bank` decodes it from the compiled bank; refused compiles give none.
    std::optional<QJsonValue> compiled(Record record, const char* key) const
    {
        // A KtError from Compile_Banks means the compiler refused the folder, and it comes back as
        // nullopt. The callers count that as a refusal, not a crash.
        BankCompiler compiler;
        try {
            compiler.Compile_Banks(FolderSources::read(m_conf, standardDefinitions()));
        } catch (const KtError&) {
            return std::nullopt;
        }
        // Topic rows decode from bank 3, IO-Link records from bank 2.
        const int bank = inTopicFile(record) ? 3 : 2;
        const BankDump dump = BankDump::decode(bank, compiler.bank(bank));
        // EXPECT, since a fatal assertion cannot return from a function with a value. A bank that
        // fails to verify is reported but still read.
        EXPECT_TRUE(dump.verified()) << dump.problems().join(u'\n').toStdString();
        const QJsonObject json = dump.json();
        // The folder holds a single device list, channel, publication and subscription, so index 0
        // is always the edited record.
        const QJsonObject lists = json[u"lists"][0].toObject();
        switch (record) {
        case Record::Channel:
            return json[u"channels"][0][QLatin1String(key)];
        case Record::Variable:
            return lists[u"parameters"][0][QLatin1String(key)];
        case Record::ProcessDataIn:
            return lists[u"process_data_in"][0][QLatin1String(key)];
        case Record::ProcessDataOut:
            return lists[u"process_data_out"][0][QLatin1String(key)];
        case Record::Event:
            return lists[u"events"][0][QLatin1String(key)];
        case Record::Publish:
            return json[u"publications"][0][QLatin1String(key)];
        case Record::Subscribe:
            break;
        }
        return json[u"subscriptions"][0][QLatin1String(key)];
    }

    // Default texts are filled first so that the check's refusal messages carry the wording the
    // cases search for.
    ConfigurationFolder::Check check() const
    {
        TextTable texts;
        texts.Fill_Default_Texts();
        return ConfigurationFolder(m_conf, m_app.path()).check(texts, u'.');
    }

private:
    // Each Folder owns its own temporary directory, which is deleted with it, so the cases never
    // share files.
    QTemporaryDir m_app;
    QString m_conf;
};

// The text written into the attribute and the number the decoded bank must show for it.
struct Shown {
    const char* text;
    double shown; // as dump-bank prints the field
};

// One field of one record. The limits must compile, the past values must be refused by both the
// compiler and the check, and empty says what an empty attribute compiles to.
struct FieldCase {
    Record record;
    const char* attribute;
    const char* key;               // the field in dump-bank's output
    std::vector<Shown> limits;     // each compiles, and dump-bank shows it
    std::vector<const char*> past; // each refused by the check
    std::optional<double> empty;   // what an empty attribute compiles to; none: refused
    // In the check's message for every value past a limit: the window's own where it offers
    // the field; a value only a hand-written file holds is refused by the compiler.
    const char* refusal;
};

// gtest prints a parameter with PrintTo in failure messages; only the attribute is printed.
void PrintTo(const FieldCase& c, std::ostream* out)
{
    *out << c.attribute;
}

// The largest 16-bit and 32-bit unsigned values, which many fields expect to show at their upper
// limit.
constexpr double U16 = 65535;
constexpr double U32 = 4294967295.0;
// The largest finite float; the text "3.4028235e38" is expected to round to exactly this value.
constexpr double MaxFloat = std::numeric_limits<float>::max();
const char* const CompileRefusal = "The configuration cannot be compiled";

// The same seven fields for process data in and out, differing only in the record. For example,
// UnitCode "-1" is expected to show 65535, the 16-bit pattern of -1, while "-2" is refused.
// Gradient "1,4e-45" with a comma is expected to compile to the smallest denormal float. Empty
// Gradient and BitLength compile to 1, the others to 0.
std::vector<FieldCase> processDataCases(Record record)
{
    return {
        {record,
         "Gradient",
         "gradient",
         {{"-3.4028235e38", -MaxFloat},
          {"3.4028235e38", MaxFloat},
          {"1,4e-45", double(std::numeric_limits<float>::denorm_min())}},
         {"3.5e38", "-3.5e38", "1e-46", "abc"},
         1.0,
         "Gradient must be a valid float value"},
        {record,
         "UnitCode",
         "unit_code",
         {{"-1", U16}, {"65535", U16}},
         {"-2", "65536"},
         0,
         CompileRefusal},
        {record,
         "BitOffset",
         "bit_offset",
         {{"0", 0}, {"4294967295", U32}},
         {"-1", "4294967296"},
         0,
         CompileRefusal},
        {record,
         "Offset",
         "offset",
         {{"-2147483648", -2147483648.0}, {"2147483647", 2147483647}},
         {"-2147483649", "2147483648"},
         0,
         "Offset must be a valid value"},
        {record,
         "BitLength",
         "bit_length",
         {{"0", 0}, {"4294967295", U32}},
         {"-1", "4294967296", "abc"},
         1,
         CompileRefusal},
        {record,
         "Position",
         "position",
         {{"0", 0}, {"65535", U16}},
         {"-1", "65536"},
         0,
         "Position must be a valid value"},
        {record,
         "Bit",
         "bit",
         {{"0", 0}, {"65535", U16}},
         {"-1", "65536"},
         0,
         "Start Bit must be a valid value"},
    };
}

// The table for the channel, the chosen variable, the event and both topic rows. Some expectations
// show wrapping or parsing rules. Variable Value "-2147483648" shows 2147483648, the same four
// bytes read unsigned. Texts with spaces around them, such as " 4294967295 ", test trimming.
// DataType maps String, int, FLOAT and Base64 to 0 to 3 regardless of case. An empty QoS is
// refused outright.
std::vector<FieldCase> fieldCases()
{
    std::vector<FieldCase> cases{
        // The channel's entry.
        {Record::Channel,
         "Pin2Pos",
         "pin2_position",
         {{"0", 0}, {"65535", U16}},
         {"-1", "65536"},
         0,
         "I/O Options, Pin 2, Position must be a whole number from 0 to 65535"},
        {Record::Channel,
         "Pin2Bit",
         "pin2_bit",
         {{"0", 0}, {"65535", U16}},
         {"-1", "65536"},
         0,
         "I/O Options, Pin 2, Start Bit must be a whole number from 0 to 65535"},
        {Record::Channel,
         "Pin4Pos",
         "pin4_position",
         {{"0", 0}, {"65535", U16}},
         {"-1", "65536"},
         0,
         "I/O Options, Pin 4, Position must be a whole number from 0 to 65535"},
        {Record::Channel,
         "Pin4Bit",
         "pin4_bit",
         {{"0", 0}, {"65535", U16}},
         {"-1", "65536"},
         0,
         "I/O Options, Pin 4, Start Bit must be a whole number from 0 to 65535"},
        {Record::Channel,
         "TimeOut",
         "time_out",
         {{"0", 0}, {"65535", U16}},
         {"-1", "65536"},
         0,
         "TimeOut must be between 0 and 65000"},
        // The chosen variable.
        {Record::Variable,
         "Value",
         "value",
         {{"-2147483648", 2147483648.0}, {" 4294967295 ", U32}}, // four bytes, signed or not
         {"-2147483649", "4294967296", "1.5"},
         0,
         "Variable Index 108 and SubIndex"},
        {Record::Variable,
         "Position",
         "position_write",
         {{"0", 0}, {"65535 ", U16}},
         {"-1", "65536"},
         0,
         "Position of Variable Index 108"},
        {Record::Variable,
         "Bit",
         "bit_address_write",
         {{"0", 0}, {"255", 255}},
         {"-1", "256"},
         0,
         "Start Bit of Variable Index 108 and SubIndex  must be a whole number from 0 to 255"},
        {Record::Variable,
         "Time",
         "time",
         {{"0", 0}, {"4294967295", U32}},
         {"-1", "4294967296", "abc"},
         1000,
         "Time of Variable Index 108 and SubIndex  must be a whole number from 0 to 4294967295"},
        {Record::Variable,
         "ReadTime",
         "readtime",
         {{"0", 0}, {"65535", U16}},
         {"-1", "65536"},
         0,
         "Read Time of Variable Index 108"},
        {Record::Variable,
         "ReadPos",
         "position_read",
         {{" 0", 0}, {"65535", U16}},
         {"-1", "65536"},
         0,
         "Read Pos"},
        {Record::Variable,
         "ReadBit",
         "bit_address_read",
         {{"0", 0}, {"255", 255}},
         {"-1", "256"},
         0,
         "Read Start Bit of Variable Index 108"},
        {Record::Variable,
         "Index",
         "index",
         {{"0", 0}, {"65535", U16}},
         {"-1", "65536"},
         0,
         nullptr},
        {Record::Variable,
         "SubIndex",
         "subindex",
         {{"0", 0}, {"255", 255}},
         {"-1", "256"},
         0,
         nullptr},
        {Record::Variable,
         "Length",
         "bit_length",
         {{"0", 0}, {"65535", U16}},
         {"-1", "65536"},
         0,
         nullptr},
        {Record::Variable,
         "Total_bit_length",
         "total_bit_length",
         {{"0", 0}, {"4294967295", U32}},
         {"-1", "4294967296"},
         0,
         nullptr},
        {Record::Variable,
         "SubindexAccessSupported",
         "subindex_access_supported",
         {{"0", 0}, {"255", 255}},
         {"-1", "256"},
         0,
         nullptr},
        {Record::Variable,
         "Bit_offset",
         "bit_offset",
         {{"0", 0}, {"4294967295", U32}},
         {"-1", "4294967296"},
         0,
         nullptr},
        // The chosen event.
        {Record::Event,
         "TimeOut",
         "time",
         {{"0", 0}, {"4294967295", U32}},
         {"-1", "4294967296"},
         0,
         "Event Code 36000, TimeOut must be beetwen 0 and 100000000"},
        {Record::Event, "Code", "code", {{"0", 0}, {"65535", U16}}, {"-1", "65536"}, 0, nullptr},
        {Record::Event,
         "Position",
         "position",
         {{"0", 0}, {"65535", U16}},
         {"-1", "65536"},
         0,
         "Event Code 36000, Position must be a valid value"},
        {Record::Event,
         "Bit",
         "bit_address",
         {{"0", 0}, {"255", 255}},
         {"-1", "256"},
         0,
         "Start Bit of Event Code 36000 must be a whole number from 0 to 255"},
        // The publication and the subscription.
        {Record::Publish,
         "QoS",
         "qos",
         {{"-2147483648", -2147483648.0}, {"2147483647", 2147483647}},
         {"-2147483649", "2147483648"},
         std::nullopt,
         "[MQTT Publish] QoS must be 0, 1 or 2"},
        {Record::Publish,
         "Time",
         "timer",
         {{"0", 0}, {" 4294967295 ", U32}},
         {"-1", "4294967296", "abc"},
         0,
         "[MQTT Publish] Time(ms) must be between"},
        {Record::Publish,
         "Position",
         "position",
         {{"0", 0}, {"4294967295", U32}},
         {"-1", "4294967296"},
         0,
         "[MQTT Publish] Position must be beetween 0 and 1439"},
        {Record::Publish,
         "Dimension",
         "length",
         {{"0", 0}, {"65535", U16}},
         {"-1", "65536"},
         4,
         "[MQTT Publish] Dimension must be"},
        {Record::Publish,
         "DataType",
         "data_type",
         {{"String", 0}, {" int ", 1}, {"FLOAT", 2}, {"Base64", 3}},
         {"Double", "Integer"},
         0,
         "[MQTT Publish] Data Type must be Int, Float, String or Base64"},
        {Record::Subscribe,
         "QoS",
         "qos",
         {{"-2147483648", -2147483648.0}, {"2147483647", 2147483647}},
         {"-2147483649", "2147483648"},
         std::nullopt,
         "[MQTT Subscribe] QoS must be 0, 1 or 2"},
        {Record::Subscribe,
         "Position",
         "position",
         {{"0", 0}, {"4294967295", U32}},
         {"-1", "4294967296"},
         0,
         "[MQTT Subscribe] Position must be beetween 0 and 1439"},
        {Record::Subscribe,
         "Dimension",
         "length",
         {{"0", 0}, {"4294967295", U32}},
         {"-1", "4294967296"},
         4,
         "[MQTT Subscribe] Dimension must be major of 0"},
        {Record::Subscribe,
         "DataType",
         "data_type",
         {{"String", 0}, {" int ", 1}, {"FLOAT", 2}, {"Base64", 3}},
         {"Double"},
         0,
         "[MQTT Subscribe] Data Type must be Int, Float, String or Base64"},
    };
    // The process data cases go last, in first and then out. Their Position and Bit names do not
    // clash with other records because caseName puts the record first.
    for (const Record record : {Record::ProcessDataIn, Record::ProcessDataOut}) {
        const std::vector<FieldCase> more = processDataCases(record);
        cases.insert(cases.end(), more.begin(), more.end());
    }
    return cases;
}

class FieldLimits : public testing::TestWithParam<FieldCase> {};

// A value at a limit of its field reaches the bank exactly; one past it is refused by the
// check, so neither the window nor a hand-written file sends another value than the one typed.
TEST_P(FieldLimits, TheLimitsCompileExactlyAndAValuePastThemIsRefusedByTheCheck)
{
    const FieldCase& c = GetParam();
    // Each limit is checked in a new Folder; SCOPED_TRACE names the text in any failure.
    for (const Shown& limit : c.limits) {
        SCOPED_TRACE(limit.text);
        const Folder folder;
        folder.set(c.record, c.attribute, limit.text);
        const std::optional<QJsonValue> shown = folder.compiled(c.record, c.key);
        ASSERT_TRUE(shown.has_value()) << "refused by the compiler";
        // The gradient is stored as a float, so both sides are cast to float. A decoded double
        // that rounds to the same float therefore passes.
        if (std::string_view(c.key) == "gradient")
            EXPECT_EQ(float(shown->toDouble()), float(limit.shown));
        else
            EXPECT_EQ(shown->toDouble(), limit.shown);
    }
    for (const char* past : c.past) {
        SCOPED_TRACE(past);
        const Folder folder;
        folder.set(c.record, c.attribute, past);
        // A past value must fail in two places: the compiler throws, and the check refuses it.
        EXPECT_FALSE(folder.compiled(c.record, c.key).has_value()) << "not refused by the compiler";
        const ConfigurationFolder::Check check = folder.check();
        ASSERT_FALSE(check.passed());
        // With no refusal message, value_or gives empty text, which fails any non-null contains
        // test below.
        const QString refusal = check.refusal().value_or(Message{}).text;
        if (c.refusal) {
            EXPECT_TRUE(refusal.contains(QString::fromUtf8(c.refusal))) << refusal.toStdString();
        }
    }
    // An empty attribute must compile exactly when empty has a value, and then to that value.
    const Folder folder;
    folder.set(c.record, c.attribute, "");
    const std::optional<QJsonValue> shown = folder.compiled(c.record, c.key);
    ASSERT_EQ(shown.has_value(), c.empty.has_value());
    if (c.empty) {
        EXPECT_EQ(shown->toDouble(), *c.empty);
    }
}

std::string caseName(const testing::TestParamInfo<FieldCase>& info)
{
    // Indexed by the enum's value, so this array must keep Record's order. Names look like
    // "Variable_Value" and are unique because each record's attributes are distinct.
    static const char* const records[] = {"Channel", "Variable", "ProcessDataIn", "ProcessDataOut",
                                          "Event",   "Publish",  "Subscribe"};
    return std::string(records[int(info.param.record)]) + "_" + info.param.attribute;
}

INSTANTIATE_TEST_SUITE_P(EveryFieldOfBank2AndOfTheTopicRows, FieldLimits,
                         testing::ValuesIn(fieldCases()), caseName);

// Baseline for the past-value cases: the unedited folder passes the check, so a refusal there
// comes from the edited attribute.
TEST(FieldLimits, TheConfigurationOfTheTablePassesTheCheck)
{
    const Folder folder;
    const ConfigurationFolder::Check check = folder.check();
    EXPECT_TRUE(check.passed()) << check.refusal().value_or(Message{}).text.toStdString();
}

} // namespace

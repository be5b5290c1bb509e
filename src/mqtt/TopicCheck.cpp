/*
 * Checks both topic lists before they are saved, row by row in a fixed order of tests: topic, data
 * type, dimension, position, template, timer, QoS. The first failing test of the first faulty row
 * ends the whole check with one error message that names the row and the cell. Publish and
 * subscribe share every test and differ only in their Faults table: the text entries, the topic
 * rule, whether there is a timer and whether dimensions have an upper bound.
 */
#include "mqtt/TopicCheck.h"

#include "common/MqttTopicRules.h"
#include "common/TextRules.h"
#include "mqtt/TopicList.h"
#include "texts/TextTable.h"

#include <optional>
#include <tuple>

namespace {
namespace Col = TopicColumns;

// The entries of one list's faults.
struct Faults {
    int topic;
    int dataType;
    int unknownDataType;
    int intDimension;
    int floatDimension;
    int otherDimension;
    int position;
    int templateText;
    int time; // 0: the list has no timer
    int qos;
    // The largest dimension the list's length field holds, and its fault; 0 when the field holds
    // every number the check reads.
    int largestDimension;
    int largeDimension;
    // Publish rows test the topic as a name, subscribe rows as a filter.
    bool (*topicRule)(QStringView);
};

// Publish dimensions above 0xFFFF fail, and the message appends that bound.
constexpr Faults publishFaults{.topic = 3746,
                               .dataType = 3352,
                               .unknownDataType = 3743,
                               .intDimension = 3353,
                               .floatDimension = 3354,
                               .otherDimension = 3355,
                               .position = 3356,
                               .templateText = 3378,
                               .time = 3389,
                               .qos = 3374,
                               .largestDimension = 0xFFFF,
                               .largeDimension = 3745,
                               .topicRule = MqttTopicRules::isTopicName};
// Zero time and zero largestDimension switch off the timer test and the upper dimension bound for
// subscribe rows.
constexpr Faults subscribeFaults{.topic = 3747,
                                 .dataType = 3357,
                                 .unknownDataType = 3744,
                                 .intDimension = 3358,
                                 .floatDimension = 3359,
                                 .otherDimension = 3360,
                                 .position = 3361,
                                 .templateText = 3380,
                                 .time = 0,
                                 .qos = 3375,
                                 .largestDimension = 0,
                                 .largeDimension = 0,
                                 .topicRule = MqttTopicRules::isTopicFilter};

int number(const QString& text)
{
    // Text that is no whole number reads as -1, which every range test below rejects.
    return TextRules::readWholeNumber(text).value_or(-1);
}

QString normalised(const QString& text)
{
    // Trimmed and upper-cased, so " Int " and "int" both pass as INT.
    return TextRules::upperCase(TextRules::trimmed(text));
}

// The first fault of a row: the entry, the column it lies in, and for a position fault the
// largest allowed position.
struct Fault {
    int entry;
    int column;
    std::optional<int> largest = std::nullopt;
};

std::optional<Fault> rowFault(const TopicList& list, int row, const Faults& faults, int areaSize)
{
    if (!faults.topicRule(list.cell(row, Col::Topic)))
        return Fault{faults.topic, Col::Topic};

    const QString dataType = normalised(list.cell(row, Col::DataType));
    if (dataType.isEmpty())
        return Fault{faults.dataType, Col::DataType};
    if (dataType != u"INT" && dataType != u"FLOAT" && dataType != u"STRING" &&
        dataType != u"BASE64")
        return Fault{faults.unknownDataType, Col::DataType};

    // The allowed dimension depends on the type: INT 1, 2, 4 or 8; FLOAT 4 or 8; STRING and BASE64
    // at least 1, capped only where largestDimension is set.
    const int dimension = number(list.cell(row, Col::Dimension));
    if (dataType == u"INT") {
        if (dimension != 1 && dimension != 2 && dimension != 4 && dimension != 8)
            return Fault{faults.intDimension, Col::Dimension};
    } else if (dataType == u"FLOAT") {
        if (dimension != 4 && dimension != 8)
            return Fault{faults.floatDimension, Col::Dimension};
    } else if (dimension < 1) {
        return Fault{faults.otherDimension, Col::Dimension};
    } else if (faults.largestDimension != 0 && dimension > faults.largestDimension) {
        return Fault{faults.largeDimension, Col::Dimension, faults.largestDimension};
    }

    const int position = number(list.cell(row, Col::Position));
    // Valid positions run from 0 to areaSize - 1, e.g. 32 bytes allow up to 31 and 31 is appended
    // to the message; an area of 0 rejects every position.
    if (position < 0 || position >= areaSize)
        return Fault{faults.position, Col::Position, areaSize - 1};

    const int templateColumn = Col::templateColumn(list.kind());
    const QString templateText = TextRules::trimmed(list.cell(row, templateColumn)).toString();
    // The trimmed text is tested, so surrounding spaces do not matter.
    if (Error_In_Topic_Template(templateText))
        return Fault{faults.templateText, templateColumn};

    // The time is tested only for a list with a timer and only when OnTimer is ticked; it must lie
    // from 1 to 999999999.
    if (faults.time != 0 && Col::isTicked(list.cell(row, Col::PublishOnTimer))) {
        const int time = number(list.cell(row, Col::PublishTime));
        if (time < 1 || time >= 1000000000)
            return Fault{faults.time, Col::PublishTime};
    }

    // MQTT knows no other levels; a new row's QoS stays empty until one is chosen, and the
    // compiler cannot store that.
    const QString& qos = list.cell(row, Col::QoS);
    // Compared exactly, untrimmed, so " 1" fails.
    if (qos != u"0" && qos != u"1" && qos != u"2")
        return Fault{faults.qos, Col::QoS};
    return std::nullopt;
}

std::optional<Message> listFault(const TopicList& list, const Faults& faults, int areaSize,
                                 const TextTable& texts)
{
    const int used = list.usedRows();
    for (int row = 0; row < used; ++row) {
        if (const std::optional<Fault> fault = rowFault(list, row, faults, areaSize)) {
            // The message is entry 3351, the 1-based row number and the fault's text, with the
            // bound appended when there is one.
            QString text = texts.text(3351) + QString::number(row + 1) + texts.text(fault->entry);
            if (fault->largest)
                text += QString::number(*fault->largest);
            // Where carries the column, the list kind as an int and the 0-based row.
            return Message::error(text, Message::Where{fault->column, int(list.kind()), row});
        }
    }
    return std::nullopt;
}
} // namespace

bool Error_In_Topic_Template(const QString& text)
{
    // Only the count of "$" matters: "$VALUE$" passes with two, "$VALUE" fails with one, and a
    // text without "$" passes.
    return text.count(u'$') % 2 != 0;
}

CheckResult Controllo_dati(const TopicList& publish, const TopicList& subscribe, int byteIn,
                           int byteOut, const TextTable& texts)
{
    // Publish rows are checked against byteIn before subscribe rows against byteOut, and the first
    // fault returns at once, so there is at most one message.
    for (const auto& [list, faults, area] : {std::tuple{&publish, publishFaults, byteIn},
                                             std::tuple{&subscribe, subscribeFaults, byteOut}}) {
        if (const std::optional<Message> fault = listFault(*list, faults, area, texts))
            return {false, {*fault}};
    }
    return {};
}

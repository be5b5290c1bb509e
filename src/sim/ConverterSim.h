#pragma once

#include "compiler/BankDump.h"
#include "compiler/TMQTT.h"
#include "sim/DataArea.h"
#include "sim/LineReader.h"
#include "sim/PublicationTrigger.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QPair>
#include <QString>

#include <functional>
#include <vector>

class TextTable;
struct SimCommand;

// The converter's data side, without a broker: its two areas, the devices of bank 2 that fill
// the input area, the publications that read it and the subscriptions that write the output
// area. Everything it has to tell goes to the sink as one line each: JSON events
// ({"event": "publish" | "write" | "error", ...}) and the bare value text that `get` asks for.
class ConverterSim final {
public:
    using Sink = std::function<void(const QByteArray& line)>;

    struct Message {
        QByteArray topic;
        QByteArray payload;
        int qos = 0;
        bool retain = false;
    };

    ConverterSim(const TMQTT& broker, std::vector<BankDump::Channel> channels,
                 const TextTable& texts, Sink sink);

    // The name a process-data-out item is shown with: channel (from 1), row in its list (from 0).
    void setOutputItemName(int channel, int row, const QString& name);

    // One step of every device's ramp, unless the devices are paused.
    void stepDevices();
    // The publications due now, each told to the sink as a publish event. `time` is the ISO 8601
    // UTC text for "$TIME$".
    std::vector<Message> publicationsDue(qint64 nowMs, const QByteArray& time);
    // A message that arrived for subscription `index` (bank order).
    void receive(int index, QByteArrayView payload);
    // One line of standard input; false after quit.
    bool command(QByteArrayView line);
    // A line of standard input too long to be a command, told instead of run.
    void commandTooLong(const LineReader::Line& line);

    const TMQTT& broker() const { return m_broker; }
    DataArea& inputArea() { return m_in; }
    const DataArea& outputArea() const { return m_out; }

    static QByteArray eventLine(const QJsonObject& event);

private:
    void error(QJsonObject event, const QString& message);
    bool writeOut(qint64 position, const QByteArray& bytes, const QByteArray& value);
    QJsonArray outputItems(qint64 position, qint64 length) const;
    // `shown`: the line without its line end.
    void run(const SimCommand& command, QByteArrayView shown);

    TMQTT m_broker;
    std::vector<BankDump::Channel> m_channels;
    const TextTable& m_texts;
    Sink m_sink;
    DataArea m_in;
    DataArea m_out;
    std::vector<PublicationTrigger> m_triggers;
    std::vector<bool> m_reported; // a publication that cannot be read is told once
    QHash<QPair<int, int>, QString> m_outputNames;
    quint64 m_step = 0;
    bool m_paused = false;
};

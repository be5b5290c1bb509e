#pragma once

#include "compiler/BankBytes.h"
#include "compiler/BankDump.h"
#include "compiler/BankLayout.h"
#include "compiler/DumpEmitter.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

// Decodes one bank into a BankDump: every field into both views and into the records, and
// whatever does not match the layout as a problem. Bank 1 is read in BankDump.cpp, bank 2 in
// IoLinkBankDump.cpp, bank 3 in MqttBankDump.cpp.
class BankDumpDecoder final {
public:
    BankDumpDecoder(int bank, const QByteArray& bytes, BankDump::Secrets secrets)
        : m_r(bytes)
        , m_secrets(secrets)
    {
        m_dump.m_bank = bank;
    }

    BankDump run();

private:
    // Offsets and addresses in the problems as the text shows them.
    static QString hex(qint64 value) { return DumpEmitter::hex(value); }
    void problem(const QString& text) { m_dump.m_problems.append(text); }
    void number(const char* key, qint64 value, qint64 offset)
    {
        m_out.integer(QString::fromUtf8(key), value, offset);
    }
    void pointer(const char* key, qint64 address, qint64 offset)
    {
        m_out.pointer(QString::fromUtf8(key), address, offset);
    }
    void text(const char* key, const QString& value, qint64 offset = -1)
    {
        m_out.value(QString::fromUtf8(key), value, offset);
    }
    // A password or a private key: unless asked for, only whether it is set and its length. A
    // certificate text shows its certificates, and any key pasted along with them is masked.
    enum class Field { Plain, Secret, Certificate };
    void shown(Field field, const char* key, const QString& value, qint64 offset);

    // Bank 1.
    void parameters();

    // Bank 2.
    void ioLink();
    struct ChannelLists {
        qint32 channel;
        qint64 parameters;
        qint64 parameterCount;
        qint64 in;
        qint64 inCount;
        qint64 out;
        qint64 outCount;
        qint64 events;
        qint64 eventCount;
    };
    void channelLists(const ChannelLists& l, TIO_Link_List_Param_ProcessData& lists);
    std::vector<TIO_Link_Process_Data> processData(const char* key, qint64 offset, qint64 count);

    // Bank 3; m3 is where the layout puts the next text or table.
    qint64 m3 = BankLayout::MQTT_Header_Size + 1;
    QByteArray plainText(const char* key, qint64 pointerOffset, std::optional<qint64> lengthOffset,
                         Field field = Field::Plain);
    TMQTTString descriptorText(const char* key, qint64 offset, Field field = Field::Plain);
    // A table pointer: B + 0 for an absent table, else the next place of the layout.
    bool table(const char* key, qint64 pointerOffset, qint64 count, qint64 expected, qint64 bytes);
    void mqtt();

    BankBytes m_r;
    BankDump::Secrets m_secrets;
    DumpEmitter m_out;
    BankDump m_dump;
    std::vector<ChannelLists> m_lists;
};

#include "compiler/BankDump.h"

#include "compiler/BankBytes.h"
#include "compiler/BankLayout.h"
#include "compiler/DumpEmitter.h"
#include "compiler/ParameterBlock.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QRegularExpression>

#include <array>
#include <optional>
#include <vector>

namespace {

// Offsets and addresses in the problems as the text shows them.
QString hex(qint64 value)
{
    return DumpEmitter::hex(value);
}

const char* bitRateText(int code)
{
    switch (code) {
    case 1:
        return "COM1";
    case 2:
        return "COM2";
    case 3:
        return "COM3";
    default:
        return "none";
    }
}

const char* pin4ModeText(int code)
{
    switch (code) {
    case 0:
        return "IO-Link";
    case 1:
        return "DIn";
    case 2:
        return "DOut";
    default:
        return "unknown";
    }
}

// A certificate text with every PEM block but a certificate (a private key, above all) masked,
// from its BEGIN line to its END line or, when that is missing, to the end of the text.
QString withKeysMasked(const QString& text)
{
    static const QRegularExpression begin(QStringLiteral("-----BEGIN ([^-\\r\\n]*)-----"));
    QString shown;
    qsizetype from = 0;
    for (auto match = begin.match(text); match.hasMatch(); match = begin.match(text, from)) {
        const qsizetype start = match.capturedStart(0);
        if (match.capturedView(1) == u"CERTIFICATE") {
            shown += QStringView(text).mid(from, match.capturedEnd(0) - from);
            from = match.capturedEnd(0);
            continue;
        }
        const QString endLine = QStringLiteral("-----END %1-----").arg(match.captured(1));
        const qsizetype end = text.indexOf(endLine, match.capturedEnd(0));
        const qsizetype stop = end < 0 ? text.size() : end + endLine.size();
        shown += QStringView(text).mid(from, start - from);
        shown += BankDump::maskOf(text.mid(start, stop - start));
        from = stop;
    }
    shown += QStringView(text).mid(from);
    return shown;
}

} // namespace

class BankDumpDecoder final {
public:
    BankDumpDecoder(int bank, const QByteArray& bytes, BankDump::Secrets secrets)
        : m_r(bytes)
        , m_secrets(secrets)
    {
        m_dump.m_bank = bank;
    }

    BankDump run()
    {
        m_out.heading(QStringLiteral("bank %1, %2 bytes").arg(m_dump.m_bank).arg(m_r.size()));
        switch (m_dump.m_bank) {
        case 1:
            parameters();
            break;
        case 2:
            ioLink();
            break;
        case 3:
            mqtt();
            break;
        default:
            problem(QStringLiteral("the bank number must be 1, 2 or 3"));
        }
        QJsonObject& json = m_out.root();
        json.insert(QStringLiteral("bank"), m_dump.m_bank);
        json.insert(QStringLiteral("size"), double(m_r.size()));
        json.insert(QStringLiteral("verified"), m_dump.m_problems.isEmpty());
        json.insert(QStringLiteral("problems"), QJsonArray::fromStringList(m_dump.m_problems));
        m_dump.m_json = json;
        m_dump.m_text = m_out.text();
        m_dump.m_text += m_dump.m_problems.isEmpty() ? QStringLiteral("verified\n")
                                                     : QStringLiteral("NOT verified:\n");
        for (const QString& text : m_dump.m_problems)
            m_dump.m_text += QStringLiteral("  ") + text + u'\n';
        return std::move(m_dump);
    }

private:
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
    void shown(Field field, const char* key, const QString& value, qint64 offset)
    {
        if (field == Field::Plain || m_secrets == BankDump::Secrets::Shown || value.isEmpty())
            text(key, value, offset);
        else if (field == Field::Certificate)
            text(key, withKeysMasked(value), offset);
        else
            text(key, BankDump::maskOf(value), offset);
    }

    // Bank 1.
    void parameters()
    {
        using B = ParameterBlock;
        if (m_r.size() != BankLayout::Parameter_Block_Size) {
            problem(
                QStringLiteral("bank 1 must be %1 bytes").arg(BankLayout::Parameter_Block_Size));
            if (m_r.size() < BankLayout::Parameter_Block_Size)
                return;
        }
        text("ip_address", m_r.dotted(B::IP_Address), B::IP_Address);
        text("subnet_mask", m_r.dotted(B::Subnet_Mask), B::Subnet_Mask);
        text("gateway", m_r.dotted(B::Gateway), B::Gateway);
        const quint32 flags = m_r.u16(B::Address_Flags);
        m_out.value(QStringLiteral("dhcp_cable"), bool(flags & 1u), B::Address_Flags);
        m_out.value(QStringLiteral("dhcp_wifi"), bool(flags & 2u), B::Address_Flags);
        text("device_name", m_r.byteText(B::Device_Name, B::Device_Name_Size), B::Device_Name);
        text("secondary_dns", m_r.dotted(B::Secondary_DNS), B::Secondary_DNS);
        text("primary_dns", m_r.dotted(B::Primary_DNS), B::Primary_DNS);
        pointer("bank3_address", m_r.u32(B::Bank3_Pointer), B::Bank3_Pointer);
        number("io_link_channels", m_r.u32(B::Channel_Count), B::Channel_Count);
        pointer("bank2_address", m_r.u32(B::Bank2_Pointer), B::Bank2_Pointer);
        text("software_version", m_r.byteText(B::Software_Version, B::Software_Version_Size),
             B::Software_Version);
        pointer("web_image_address", m_r.u32(B::Web_Image_Pointer), B::Web_Image_Pointer);
        text("web_username", m_r.byteText(B::Web_Username, B::Web_Text_Size), B::Web_Username);
        shown(Field::Secret, "web_password", m_r.byteText(B::Web_Password, B::Web_Text_Size),
              B::Web_Password);
        const quint32 stored = m_r.u32(B::Checksum);
        const QByteArray block = m_r.slice(0, BankLayout::Parameter_Block_Size);
        const quint32 computed = ParameterBlock::checksumOf(std::span<const quint8>(
            reinterpret_cast<const quint8*>(block.constData()), std::size_t(block.size())));
        number("checksum", stored, B::Checksum);
        number("computed_checksum", computed, -1);

        if (stored != computed)
            problem(QStringLiteral("checksum %1 stored, %2 computed").arg(stored).arg(computed));
        const auto fixed = [this](const char* name, int offset, quint32 expected) {
            if (m_r.u32(offset) != expected) {
                problem(QStringLiteral("%1 at %2 holds %3 instead of %4")
                            .arg(QString::fromUtf8(name), hex(offset), hex(m_r.u32(offset)),
                                 hex(expected)));
            }
        };
        fixed("the address of bank 3", B::Bank3_Pointer, BankLayout::Bank3_Address);
        fixed("the address of bank 2", B::Bank2_Pointer, BankLayout::Bank2_Address);
        fixed("the address of the web-page image", B::Web_Image_Pointer,
              BankLayout::Web_Image_Address);
        if (m_r.u32(B::Channel_Count) > quint32(BankLayout::Channel_Count))
            problem(QStringLiteral("more than %1 IO-Link channels").arg(BankLayout::Channel_Count));

        // Every byte outside the filled fields keeps its reset value.
        std::array<bool, BankLayout::Parameter_Block_Size> filled{};
        const auto mark = [&filled](int offset, int size) {
            for (int i = 0; i < size; ++i)
                filled[std::size_t(offset + i)] = true;
        };
        mark(B::IP_Address, 12);
        mark(B::Address_Flags, 2);
        mark(B::Device_Name, B::Device_Name_Size);
        mark(B::Secondary_DNS, 4);
        mark(B::Primary_DNS, 4);
        mark(B::Bank3_Pointer, 4);
        mark(B::Channel_Count, 8);
        mark(B::Software_Version, B::Software_Version_Size);
        mark(B::Web_Image_Pointer, 4);
        mark(B::Web_Username, 2 * B::Web_Text_Size);
        mark(B::Checksum, 4);
        const ParameterBlock::Block& reset = ParameterBlock::resetValues();
        for (int i = 0; i < BankLayout::Parameter_Block_Size; ++i) {
            if (!filled[std::size_t(i)] && m_r.u8(i) != reset[std::size_t(i)]) {
                problem(QStringLiteral("reserved byte %1 holds %2 instead of its reset value %3")
                            .arg(hex(i))
                            .arg(m_r.u8(i))
                            .arg(reset[std::size_t(i)]));
            }
        }
    }

    // Bank 2.
    void ioLink()
    {
        const qint64 base = BankLayout::Bank2_Address;
        const qint64 entrySize = BankLayout::Channel_Entry_Size;
        m_out.beginArray(QStringLiteral("channels"));
        if (m_r.size() == 0) {
            m_out.end();
            return;
        }
        // The first list pointer follows the entries: it tells how many there are.
        const qint64 first = qint64(m_r.u32(20)) - base;
        const qint64 active = first / entrySize;
        if (m_r.size() < entrySize || first % entrySize != 0 || active < 1 ||
            active > BankLayout::Channel_Count || !m_r.fits(0, first)) {
            problem(QStringLiteral("the first list pointer %1 does not follow 1 to 8 channel "
                                   "entries inside the bank")
                        .arg(hex(m_r.u32(20))));
            m_out.end();
            return;
        }
        qint64 cursor = first;
        qint32 previousChannel = 0;
        for (qint64 k = 0; k < active; ++k) {
            const qint64 e = k * entrySize;
            const quint32 parameters = m_r.u8(e + 1);
            const quint32 in = m_r.u8(e + 2);
            const quint32 out = m_r.u8(e + 3);
            const quint32 events = m_r.u32(e + 48);
            const qint32 channel = m_r.i32(e + 32);
            const quint32 mode = m_r.u8(e + 37);
            m_out.beginObject(QStringLiteral("channel"));
            number("channel", channel, e + 32);
            text("pin4_mode", QString::fromUtf8(pin4ModeText(int(mode))), e + 37);
            number("bit_rate", m_r.u8(e), e);
            text("bit_rate_text", QString::fromUtf8(bitRateText(int(m_r.u8(e)))));
            number("min_cycle_time", m_r.u32(e + 16), e + 16);
            number("time_out", m_r.u16(e + 14), e + 14);
            number("pin2_input_type", m_r.u8(e + 4), e + 4);
            m_out.value(QStringLiteral("read_pin2"), m_r.u8(e + 36) != 0, e + 36);
            number("pin2_position", m_r.u16(e + 38), e + 38);
            number("pin2_bit", m_r.u16(e + 42), e + 42);
            m_out.value(QStringLiteral("pin2_inverted"), m_r.u8(e + 46) != 0, e + 46);
            number("pin4_position", m_r.u16(e + 40), e + 40);
            number("pin4_bit", m_r.u16(e + 44), e + 44);
            m_out.value(QStringLiteral("pin4_inverted"), m_r.u8(e + 47) != 0, e + 47);
            number("parameter_count", parameters, e + 1);
            number("process_data_in_count", in, e + 2);
            number("process_data_out_count", out, e + 3);
            number("event_count", events, e + 48);

            ChannelEntry entry;
            entry.bitRate = quint8(m_r.u8(e));
            entry.pin2InType = quint8(m_r.u8(e + 4));
            entry.timeOut = quint16(m_r.u16(e + 14));
            entry.minCycleTime = m_r.u32(e + 16);
            entry.channelNumber = channel;
            entry.readPin2 = quint8(m_r.u8(e + 36));
            entry.pin4Mode = quint8(mode);
            entry.pin2Pos = quint16(m_r.u16(e + 38));
            entry.pin4Pos = quint16(m_r.u16(e + 40));
            entry.pin2Bit = quint16(m_r.u16(e + 42));
            entry.pin4Bit = quint16(m_r.u16(e + 44));
            entry.pin2Inv = quint8(m_r.u8(e + 46));
            entry.pin4Inv = quint8(m_r.u8(e + 47));
            m_dump.m_channels.push_back({entry, {}});

            if (channel <= previousChannel || channel > BankLayout::Channel_Count)
                problem(QStringLiteral("entry %1 has channel number %2").arg(k + 1).arg(channel));
            previousChannel = channel;
            if (mode > 2)
                problem(QStringLiteral("channel %1 has pin 4 mode %2").arg(channel).arg(mode));
            for (qint64 i = 5; i < 14; ++i) {
                if (m_r.u8(e + i) != 0)
                    problem(QStringLiteral("channel %1: reserved byte %2 is not 0")
                                .arg(channel)
                                .arg(i));
            }

            const auto list = [&](const char* name, qint64 pointerOffset, qint64 count,
                                  qint64 size) -> qint64 {
                const qint64 pointer = m_r.u32(e + pointerOffset);
                this->pointer(name, pointer, e + pointerOffset);
                const qint64 offset = pointer - base;
                if (offset != cursor || !m_r.fits(offset, count * size)) {
                    problem(QStringLiteral("channel %1: %2 %3 should be %4 with %5 bytes inside "
                                           "the bank")
                                .arg(channel)
                                .arg(QString::fromUtf8(name), hex(pointer), hex(base + cursor))
                                .arg(count * size));
                    return -1;
                }
                cursor += count * size;
                return offset;
            };
            m_lists.push_back(
                {channel, list("parameters_pointer", 20, parameters, BankLayout::Parameter_Size),
                 parameters, list("process_data_in_pointer", 24, in, BankLayout::Process_Data_Size),
                 in, list("process_data_out_pointer", 28, out, BankLayout::Process_Data_Size), out,
                 list("events_pointer", 52, events, BankLayout::Event_Size), events});
            m_out.end();
        }
        if (cursor != m_r.size()) {
            problem(QStringLiteral("the lists end at %1, the bank at %2")
                        .arg(hex(base + cursor), hex(base + m_r.size())));
        }
        m_out.end();

        m_out.beginArray(QStringLiteral("lists"));
        for (std::size_t k = 0; k < m_lists.size(); ++k)
            channelLists(m_lists[k], m_dump.m_channels[k].lists);
        m_out.end();
    }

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

    void channelLists(const ChannelLists& l, TIO_Link_List_Param_ProcessData& lists)
    {
        m_out.beginObject(QStringLiteral("channel %1").arg(l.channel));
        number("channel", l.channel, -1);
        m_out.beginArray(QStringLiteral("parameters"));
        for (qint64 i = 0; l.parameters >= 0 && i < l.parameterCount; ++i) {
            const qint64 p = l.parameters + i * BankLayout::Parameter_Size;
            TIO_Link_Parameter parameter;
            parameter.index = quint16(m_r.u16(p));
            parameter.subindex = quint8(m_r.u8(p + 2));
            parameter.options = quint8(m_r.u8(p + 3));
            parameter.value = m_r.u32(p + 4);
            parameter.position_read = quint16(m_r.u16(p + 8));
            parameter.bit_address_read = quint8(m_r.u8(p + 10));
            parameter.bit_address_write = quint8(m_r.u8(p + 11));
            parameter.position_write = quint16(m_r.u16(p + 12));
            parameter.bit_length = quint16(m_r.u16(p + 14));
            parameter.time = m_r.u32(p + 16);
            parameter.total_bit_length = m_r.u32(p + 24);
            parameter.subindexAccessSupported = quint8(m_r.u8(p + 28));
            parameter.readtime = quint16(m_r.u16(p + 30));
            parameter.bit_offset = m_r.u32(p + 32);
            lists.List_Param.push_back(parameter);
            m_out.beginObject(QStringLiteral("parameter"));
            number("index", m_r.u16(p), p);
            number("subindex", m_r.u8(p + 2), p + 2);
            number("options", m_r.u8(p + 3), p + 3);
            number("value", m_r.u32(p + 4), p + 4);
            number("position_read", m_r.u16(p + 8), p + 8);
            number("bit_address_read", m_r.u8(p + 10), p + 10);
            number("bit_address_write", m_r.u8(p + 11), p + 11);
            number("position_write", m_r.u16(p + 12), p + 12);
            number("bit_length", m_r.u16(p + 14), p + 14);
            number("time", m_r.u32(p + 16), p + 16);
            number("total_bit_length", m_r.u32(p + 24), p + 24);
            number("subindex_access_supported", m_r.u8(p + 28), p + 28);
            number("readtime", m_r.u16(p + 30), p + 30);
            number("bit_offset", m_r.u32(p + 32), p + 32);
            m_out.end();
        }
        m_out.end();
        lists.List_ProDataIn = processData("process_data_in", l.in, l.inCount);
        lists.List_ProDataOut = processData("process_data_out", l.out, l.outCount);
        m_out.beginArray(QStringLiteral("events"));
        for (qint64 i = 0; l.events >= 0 && i < l.eventCount; ++i) {
            const qint64 p = l.events + i * BankLayout::Event_Size;
            lists.List_Events.push_back({m_r.u32(p), quint16(m_r.u16(p + 4)),
                                         quint16(m_r.u16(p + 6)), quint8(m_r.u8(p + 8))});
            m_out.beginObject(QStringLiteral("event"));
            number("time", m_r.u32(p), p);
            number("code", m_r.u16(p + 4), p + 4);
            number("position", m_r.u16(p + 6), p + 6);
            number("bit_address", m_r.u8(p + 8), p + 8);
            m_out.end();
            if (m_r.u8(p + 9) != 0 || m_r.u16(p + 10) != 0)
                problem(QStringLiteral("channel %1: event %2 has spare bytes that are not 0")
                            .arg(l.channel)
                            .arg(i + 1));
        }
        m_out.end();
        m_out.end();
    }

    std::vector<TIO_Link_Process_Data> processData(const char* key, qint64 offset, qint64 count)
    {
        std::vector<TIO_Link_Process_Data> items;
        m_out.beginArray(QString::fromUtf8(key));
        for (qint64 i = 0; offset >= 0 && i < count; ++i) {
            const qint64 p = offset + i * BankLayout::Process_Data_Size;
            items.push_back({m_r.f32(p), quint16(m_r.u16(p + 4)), quint16(m_r.u16(p + 6)),
                             m_r.u32(p + 8), m_r.i32(p + 12), m_r.u32(p + 16),
                             quint16(m_r.u16(p + 20)), quint16(m_r.u16(p + 22))});
            m_out.beginObject(QStringLiteral("item"));
            m_out.value(QStringLiteral("gradient"), double(m_r.f32(p)), p);
            number("unit_code", m_r.u16(p + 4), p + 4);
            number("bit_offset", m_r.u32(p + 8), p + 8);
            number("offset", m_r.i32(p + 12), p + 12);
            number("bit_length", m_r.u32(p + 16), p + 16);
            number("position", m_r.u16(p + 20), p + 20);
            number("bit", m_r.u16(p + 22), p + 22);
            m_out.end();
        }
        m_out.end();
        return items;
    }

    // Bank 3. The texts are checked in the order the layout places them, so a pointer that
    // lands anywhere but on its own text is reported.
    qint64 m3 = BankLayout::MQTT_Header_Size + 1;

    QByteArray plainText(const char* key, qint64 pointerOffset, std::optional<qint64> lengthOffset,
                         Field field = Field::Plain)
    {
        const qint64 base = BankLayout::Bank3_Address;
        const qint64 pointer = m_r.u32(pointerOffset);
        QByteArray value;
        if (pointer == base + BankLayout::MQTT_Empty_String_Offset) {
            if (lengthOffset && m_r.u32(*lengthOffset) != 0)
                problem(QStringLiteral("%1 is empty but its length is not 0")
                            .arg(QString::fromUtf8(key)));
        } else if (pointer != base + m3) {
            problem(QStringLiteral("%1 points at %2 instead of %3")
                        .arg(QString::fromUtf8(key), hex(pointer), hex(base + m3)));
        } else if (const std::optional<QByteArray> string = m_r.cString(m3);
                   !string || string->isEmpty()) {
            problem(QStringLiteral("%1 at %2 is no text ended by a zero byte inside the bank")
                        .arg(QString::fromUtf8(key), hex(pointer)));
        } else {
            value = *string;
            if (lengthOffset && m_r.u32(*lengthOffset) != quint32(string->size()))
                problem(QStringLiteral("%1 has %2 bytes but its length says %3")
                            .arg(QString::fromUtf8(key))
                            .arg(string->size())
                            .arg(m_r.u32(*lengthOffset)));
            m3 += string->size() + 1;
        }
        shown(field, key, QString::fromUtf8(value), pointerOffset);
        return value;
    }

    TMQTTString descriptorText(const char* key, qint64 offset, Field field = Field::Plain)
    {
        const qint64 base = BankLayout::Bank3_Address;
        const qint64 pointer = m_r.u32(offset);
        const qint32 length = m_r.i32(offset + 4);
        TMQTTString value;
        if (pointer == 0 && length == 0 && m_r.u32(offset + 8) == 0) {
            // the empty text
        } else if (m_r.u32(offset + 8) != pointer) {
            problem(QStringLiteral("%1: its two pointers differ").arg(QString::fromUtf8(key)));
        } else if (pointer != base + m3) {
            problem(QStringLiteral("%1 points at %2 instead of %3")
                        .arg(QString::fromUtf8(key), hex(pointer), hex(base + m3)));
        } else if (const std::optional<QByteArray> string = m_r.cString(m3);
                   !string || string->size() != length || length == 0) {
            problem(QStringLiteral("%1 at %2 is no text of %3 bytes ended by a zero byte")
                        .arg(QString::fromUtf8(key), hex(pointer))
                        .arg(length));
        } else {
            value.CString = *string;
            value.Len = length;
            m3 += length + 1;
        }
        shown(field, key, QString::fromUtf8(value.CString), offset);
        return value;
    }

    // A table pointer: B + 0 for an absent table, else the next place of the layout.
    bool table(const char* key, qint64 pointerOffset, qint64 count, qint64 expected, qint64 bytes)
    {
        const qint64 base = BankLayout::Bank3_Address;
        const qint64 pointer = m_r.u32(pointerOffset);
        this->pointer(key, pointer, pointerOffset);
        const qint64 want = count == 0 ? base : base + expected;
        if (pointer != want) {
            problem(QStringLiteral("%1 is %2 instead of %3")
                        .arg(QString::fromUtf8(key), hex(pointer), hex(want)));
            return false;
        }
        if (count > 0 && !m_r.fits(expected, bytes)) {
            problem(QStringLiteral("%1: %2 bytes do not fit in the bank")
                        .arg(QString::fromUtf8(key))
                        .arg(bytes));
            return false;
        }
        return true;
    }

    void mqtt()
    {
        if (m_r.size() < BankLayout::MQTT_Header_Size + 1) {
            problem(QStringLiteral("bank 3 must hold at least %1 bytes")
                        .arg(BankLayout::MQTT_Header_Size + 1));
            return;
        }
        number("mode", m_r.u32(0), 0);
        number("time_poll", m_r.u32(4), 4);
        number("server_port", m_r.u16(12), 12);
        text("connect_struct_id", QString::fromLatin1(m_r.slice(14, 4)), 14);
        number("mqtt_version", m_r.u8(22), 22);
        number("keep_alive_interval", m_r.u16(35), 35);
        number("clean_session", m_r.u8(37), 37);
        number("will_flag", m_r.u8(38), 38);
        text("will_struct_id", QString::fromLatin1(m_r.slice(39, 4)), 39);
        number("will_retained", m_r.u8(71), 71);
        number("will_qos", m_r.u8(72), 72);
        number("tls_flag", m_r.u32(121), 121);
        number("tls_server_authentication", m_r.u32(125), 125);
        number("tls_client_authentication", m_r.u32(137), 137);
        number("ntp_server_poll", m_r.u32(169), 169);
        number("onconnect_flag", m_r.u8(173), 173);
        number("onconnect_retained", m_r.u8(198), 198);
        if (m_r.slice(14, 4) != "MQTC" || m_r.slice(39, 4) != "MQTW" || m_r.u8(22) != 4)
            problem(QStringLiteral("the structure marks MQTC, MQTW or the version 4 are missing"));
        if (m_r.u8(212) != 0)
            problem(QStringLiteral("the empty string at offset 212 is not 0"));

        TMQTT& b = m_dump.m_broker;
        b.Mode = m_r.u32(0);
        b.Time_Poll = m_r.u32(4);
        b.Server_Port = quint16(m_r.u16(12));
        TMQTTPacket_ConnectData& c = b.Connect_Data;
        c.MQTTVersion = quint8(m_r.u8(22));
        c.KeepAliveInterval = quint16(m_r.u16(35));
        c.CleanSession = quint8(m_r.u8(37));
        c.WillFlag = quint8(m_r.u8(38));
        c.Will.Retained = quint8(m_r.u8(71));
        c.Will.QoS = quint8(m_r.u8(72));
        b.TLS_Flag = m_r.u32(121);
        b.TLS_Server_Authentication = m_r.u32(125);
        b.TLS_Client_Authentication = m_r.u32(137);
        b.NTP_Server_Poll = m_r.u32(169);
        b.onconnectFlag = quint8(m_r.u8(173));
        b.onconnect.reteined = quint8(m_r.u8(198));
        b.onconnect.qos = quint8(m_r.u8(199));

        b.Server_Address = plainText("server_address", 8, std::nullopt);
        c.ClientID = descriptorText("client_id", 23);
        c.Will.TopicName = descriptorText("will_topic", 47);
        c.Will.WillMessage = descriptorText("will_message", 59);
        c.Username = descriptorText("username", 73);
        c.Password = descriptorText("password", 85, Field::Secret);
        b.TLS_Server_Cert = plainText("tls_server_certificate", 129, 133, Field::Certificate);
        b.TLS_Server_Cert_Len = quint32(b.TLS_Server_Cert.size());
        b.TLS_Client_Cert = plainText("tls_client_certificate", 141, 145, Field::Certificate);
        b.TLS_Client_Cert_Len = quint32(b.TLS_Client_Cert.size());
        b.TLS_Client_Key = plainText("tls_client_key", 149, 153, Field::Secret);
        b.TLS_Client_Key_Len = quint32(b.TLS_Client_Key.size());
        b.TLS_Client_Key_Pass =
            plainText("tls_client_key_password", 161, std::nullopt, Field::Secret);
        b.NTP_Server_Address = plainText("ntp_server_address", 165, std::nullopt);
        b.onconnect.topicName = descriptorText("connection_topic", 174);
        b.onconnect.conn_message = descriptorText("connection_message", 186);
        b.topic_answer_dali = descriptorText("topic_answer_dali", 200);

        const qint64 subscriptions = m_r.u32(97);
        number("subscription_count", subscriptions, 97);
        const qint64 filters = m3;
        const qint64 qos = filters + subscriptions * (BankLayout::MQTT_String_Size);
        std::vector<TMQTTString> topics;
        bool subscriptionTables = table("topic_filter_table", 101, subscriptions, filters,
                                        subscriptions * BankLayout::MQTT_String_Size);
        m_out.beginArray(QStringLiteral("topic_filters"));
        if (subscriptionTables) {
            m3 += subscriptions * BankLayout::MQTT_String_Size;
            for (qint64 i = 0; i < subscriptions; ++i)
                topics.push_back(descriptorText("topic", filters + i * 12));
        }
        m_out.end();
        // The QoS table follows the topic texts.
        const qint64 qosTable = subscriptionTables ? m3 : qos;
        const qint64 entries = qosTable + 4 * subscriptions;
        subscriptionTables = subscriptionTables &&
                             table("qos_table", 105, subscriptions, qosTable, 4 * subscriptions) &&
                             table("subscription_table", 109, subscriptions, entries,
                                   subscriptions * BankLayout::MQTT_Subscribe_Size);
        m_out.beginArray(QStringLiteral("subscriptions"));
        if (subscriptionTables) {
            m3 = entries + subscriptions * BankLayout::MQTT_Subscribe_Size;
            for (qint64 i = 0; i < subscriptions; ++i) {
                const qint64 p = entries + i * BankLayout::MQTT_Subscribe_Size;
                m_out.beginObject(QStringLiteral("subscription"));
                text("topic", QString::fromUtf8(topics[std::size_t(i)].CString));
                number("qos", m_r.i32(qosTable + 4 * i), qosTable + 4 * i);
                number("position", m_r.u32(p), p);
                number("length", m_r.u32(p + 4), p + 4);
                number("data_type", m_r.u32(p + 8), p + 8);
                TMQTT_Subscribe_Data subscription;
                subscription.Position = m_r.u32(p);
                subscription.Length = m_r.u32(p + 4);
                subscription.Type_SubData = m_r.u32(p + 8);
                subscription.Input_Template = plainText("input_template", p + 12, std::nullopt);
                subscription.Output_Template = plainText("output_template", p + 16, std::nullopt);
                subscription.IP_Address = m_r.u32(p + 20);
                subscription.Port = quint16(m_r.u16(p + 24));
                subscription.Proto = quint8(m_r.u8(p + 26));
                b.Topic_Filters.push_back(topics[std::size_t(i)]);
                b.Topic_Filter_QoS.push_back(m_r.i32(qosTable + 4 * i));
                b.Subscribe_Data.push_back(subscription);
                m_out.end();
            }
        }
        m_out.end();
        b.Topic_Filter_Count = quint32(b.Subscribe_Data.size());

        const qint64 publications = m_r.u32(113);
        number("publication_count", publications, 113);
        const qint64 table49 = m3;
        const bool publicationTable = table("publication_table", 117, publications, table49,
                                            publications * BankLayout::MQTT_Publish_Size);
        m_out.beginArray(QStringLiteral("publications"));
        if (publicationTable) {
            m3 += publications * BankLayout::MQTT_Publish_Size;
            for (qint64 i = 0; i < publications; ++i) {
                const qint64 p = table49 + i * BankLayout::MQTT_Publish_Size;
                m_out.beginObject(QStringLiteral("publication"));
                TMQTT_Publish_Data publication;
                publication.Description = plainText("description", p, std::nullopt);
                publication.Publish_Topic = descriptorText("topic", p + 4);
                publication.Retained = quint8(m_r.u8(p + 16));
                publication.QoS = m_r.i32(p + 17);
                number("retained", m_r.u8(p + 16), p + 16);
                number("qos", m_r.i32(p + 17), p + 17);
                publication.Input_Template = plainText("input_template", p + 21, std::nullopt);
                publication.Output_Template = plainText("output_template", p + 25, std::nullopt);
                publication.Source_IP_Address = m_r.u32(p + 29);
                publication.Position = m_r.u32(p + 33);
                publication.Length = quint16(m_r.u16(p + 37));
                publication.Type_Data = quint16(m_r.u16(p + 39));
                publication.Timer = m_r.u32(p + 41);
                publication.Options = m_r.u32(p + 45);
                b.Publish_Data.push_back(publication);
                number("position", m_r.u32(p + 33), p + 33);
                number("length", m_r.u16(p + 37), p + 37);
                number("data_type", m_r.u16(p + 39), p + 39);
                number("timer", m_r.u32(p + 41), p + 41);
                number("options", m_r.u32(p + 45), p + 45);
                m_out.end();
            }
        }
        m_out.end();
        b.Publish_Topic_Count = quint32(b.Publish_Data.size());
        if (m3 != m_r.size())
            problem(QStringLiteral("the texts and tables end at offset %1, the bank at %2")
                        .arg(m3)
                        .arg(m_r.size()));
    }

    BankBytes m_r;
    BankDump::Secrets m_secrets;
    DumpEmitter m_out;
    BankDump m_dump;
    std::vector<ChannelLists> m_lists;
};

int BankDump::bankOf(const QString& fileName, const QByteArray& bytes)
{
    const QString name = QFileInfo(fileName).fileName().toLower();
    for (int bank = 1; bank <= 3; ++bank) {
        if (name == QStringLiteral("bank%1.bin").arg(bank))
            return bank;
    }
    if (bytes.size() > BankLayout::MQTT_Header_Size && bytes.mid(14, 4) == "MQTC" &&
        bytes.mid(39, 4) == "MQTW")
        return 3;
    if (bytes.size() == BankLayout::Parameter_Block_Size)
        return 1;
    return 0;
}

BankDump BankDump::decode(int bank, const QByteArray& bytes, Secrets secrets)
{
    return BankDumpDecoder(bank, bytes, secrets).run();
}

QString BankDump::maskOf(const QString& secret)
{
    return QStringLiteral("(hidden, %1 characters)").arg(secret.size());
}

#include "compiler/BankDump.h"

#include "compiler/BankDumpDecoder.h"
#include "compiler/BankLayout.h"
#include "compiler/ParameterBlock.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QRegularExpression>

#include <array>
#include <utility>

namespace {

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

BankDump BankDumpDecoder::run()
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

void BankDumpDecoder::shown(Field field, const char* key, const QString& value, qint64 offset)
{
    if (field == Field::Plain || m_secrets == BankDump::Secrets::Shown || value.isEmpty())
        text(key, value, offset);
    else if (field == Field::Certificate)
        text(key, withKeysMasked(value), offset);
    else
        text(key, BankDump::maskOf(value), offset);
}

// Bank 1.
void BankDumpDecoder::parameters()
{
    using B = ParameterBlock;
    if (m_r.size() != BankLayout::Parameter_Block_Size) {
        problem(QStringLiteral("bank 1 must be %1 bytes").arg(BankLayout::Parameter_Block_Size));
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
    fixed("the address of the web-page image", B::Web_Image_Pointer, BankLayout::Web_Image_Address);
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

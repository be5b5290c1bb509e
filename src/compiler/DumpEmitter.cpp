/*
 * Builds a dump's JSON tree and indented text in one pass. Each field call writes its text line
 * and inserts its value into the frame on top of a stack. beginObject and beginArray push a frame,
 * and end pops it into its parent, so every begin needs exactly one end and the root frame is
 * never popped.
 */
#include "compiler/DumpEmitter.h"

#include <utility>

QString DumpEmitter::hex(qint64 value)
{
    // arg writes lower-case digits, so upper-casing turns 0x1a2b into 0X1A2B and the replace
    // restores the prefix, giving 0x1A2B.
    return QStringLiteral("0x%1")
        .arg(value, 0, 16)
        .toUpper()
        .replace(QStringLiteral("0X"), QStringLiteral("0x"));
}

void DumpEmitter::pointer(const QString& key, qint64 address, qint64 offset)
{
    line(key, hex(address), offset, false);
    insert(key, double(address));
}

void DumpEmitter::integer(const QString& key, qint64 value, qint64 offset)
{
    // JSON holds the value as a double, which is exact up to 2^53.
    line(key, QString::number(value), offset, false);
    insert(key, double(value));
}

void DumpEmitter::value(const QString& key, const QJsonValue& value, qint64 offset)
{
    line(key, value, offset);
    insert(key, value);
}

void DumpEmitter::insert(const QString& key, const QJsonValue& value)
{
    Frame& frame = m_stack.back();
    // Inside an array the key is dropped from the JSON, but the text line still shows it.
    if (frame.isArray)
        frame.array.append(value);
    else
        frame.object.insert(key, value);
}

void DumpEmitter::beginObject(const QString& key)
{
    line(key, {}, -1);
    m_stack.push_back({false, key, {}, {}});
}

void DumpEmitter::beginArray(const QString& key)
{
    line(key, {}, -1);
    m_stack.push_back({true, key, {}, {}});
}

void DumpEmitter::end()
{
    Frame frame = std::move(m_stack.back());
    m_stack.pop_back();
    // The reference is taken after the pop, so it points at the new top, which is the parent.
    Frame& parent = m_stack.back();
    const QJsonValue value = frame.isArray ? QJsonValue(frame.array) : QJsonValue(frame.object);
    if (parent.isArray)
        parent.array.append(value);
    else
        parent.object.insert(frame.key, value);
}

void DumpEmitter::line(const QString& key, const QJsonValue& value, qint64 offset, bool quoted)
{
    // Two spaces per level below the root: a field inside one object is indented by 2 spaces.
    QString text(int(2 * (m_stack.size() - 1)), u' ');
    text += offset >= 0 ? QStringLiteral("[%1] ").arg(hex(offset)) : QString();
    text += key;
    if (value.isString() && quoted)
        text += QStringLiteral(": \"%1\"").arg(value.toString());
    else if (value.isString())
        text += QStringLiteral(": %1").arg(value.toString());
    else if (value.isBool())
        text += value.toBool() ? QStringLiteral(": true") : QStringLiteral(": false");
    else if (value.isDouble())
        text += QStringLiteral(": %1").arg(value.toDouble(), 0, 'g', 9);
    else
        text += u':';
    m_text += text + u'\n';
}

#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QtGlobal>

#include <vector>

// The two views of a bank dump built side by side, so both show the same fields: a JSON tree
// of stable keys, and text lines indented by depth with each field's offset.
class DumpEmitter final {
public:
    // Offsets and addresses as the text shows them ("0x1A2B").
    static QString hex(qint64 value);

    // Addresses: a number in JSON, hexadecimal in the text.
    void pointer(const QString& key, qint64 address, qint64 offset);
    // Whole numbers: in full in the text, where the format of a double would shorten a 32-bit
    // field of ten digits to six significant ones.
    void integer(const QString& key, qint64 value, qint64 offset);
    // An offset of -1: a field with no place of its own in the bank.
    void value(const QString& key, const QJsonValue& value, qint64 offset = -1);
    void beginObject(const QString& key);
    void beginArray(const QString& key);
    void end();
    // A line of the text alone.
    void heading(const QString& text) { m_text += text + u'\n'; }

    QJsonObject& root() { return m_stack.front().object; }
    const QString& text() const { return m_text; }

private:
    struct Frame {
        bool isArray = false;
        QString key;
        QJsonObject object;
        QJsonArray array;
    };

    void insert(const QString& key, const QJsonValue& value);
    void line(const QString& key, const QJsonValue& value, qint64 offset, bool quoted = true);

    std::vector<Frame> m_stack{Frame{}};
    QString m_text;
};

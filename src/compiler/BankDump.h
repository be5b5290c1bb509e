#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

// A bank file decoded back into its named fields, with what can be verified: the checksum and
// the reset contents of bank 1, and that every pointer of banks 2 and 3 lands inside the bank
// on the record or string the layout puts there. Untrusted bytes: every read is bounds-checked.
class BankDump final {
public:
    // 1, 2 or 3: from a file name bank1.bin, bank2.bin, bank3.bin (any letter case), otherwise
    // from the content (the structure marks of bank 3, the size of bank 1); 0 when unknown.
    static int bankOf(const QString& fileName, const QByteArray& bytes);

    static BankDump decode(int bank, const QByteArray& bytes);

    int bank() const { return m_bank; }
    bool verified() const { return m_problems.isEmpty(); }
    const QStringList& problems() const { return m_problems; }
    // Stable keys: bank, size, verified, problems, and the bank's fields.
    const QJsonObject& json() const { return m_json; }
    // The same fields, one per line in bank order, with their offsets.
    const QString& text() const { return m_text; }

private:
    friend class BankDumpDecoder;

    int m_bank = 0;
    QStringList m_problems;
    QJsonObject m_json;
    QString m_text;
};

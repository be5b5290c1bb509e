#pragma once

#include "compiler/ChannelEntry.h"
#include "compiler/TIO_Link_List_Param_ProcessData.h"
#include "compiler/TMQTT.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <vector>

// A bank file decoded back into its named fields, with what can be verified: the checksum and
// the reset contents of bank 1, and that every pointer of banks 2 and 3 lands inside the bank
// on the record or string the layout puts there. Untrusted bytes: every read is bounds-checked.
// Besides the JSON and text views it gives the records themselves, typed as the compiler holds
// them, for the programs that act on a bank (the simulator).
class BankDump final {
public:
    // One active channel of bank 2: its entry and its four lists.
    struct Channel {
        ChannelEntry entry;
        TIO_Link_List_Param_ProcessData lists;
    };

    // 1, 2 or 3: from a file name bank1.bin, bank2.bin, bank3.bin (any letter case), otherwise
    // from the content (the structure marks of bank 3, the size of bank 1); 0 when unknown.
    static int bankOf(const QString& fileName, const QByteArray& bytes);

    // Whether the text and JSON views show the passwords and the TLS client key, or only
    // maskOf them; the records (broker()) always hold the bank's bytes.
    enum class Secrets { Masked, Shown };
    static BankDump decode(int bank, const QByteArray& bytes, Secrets secrets = Secrets::Shown);
    // What the views show for a secret that is set: a fixed text with its length.
    static QString maskOf(const QString& secret);

    int bank() const { return m_bank; }
    bool verified() const { return m_problems.isEmpty(); }
    const QStringList& problems() const { return m_problems; }
    // Stable keys: bank, size, verified, problems, and the bank's fields.
    const QJsonObject& json() const { return m_json; }
    // The same fields, one per line in bank order, with their offsets.
    const QString& text() const { return m_text; }

    // Bank 3: the broker record with its subscriptions and publications. The texts are the
    // bank's bytes; the offsets (*_Add, Address) are not kept. Empty for the other banks.
    const TMQTT& broker() const { return m_broker; }
    // Bank 2: the active channels in bank order. Empty for the other banks.
    const std::vector<Channel>& channels() const { return m_channels; }

private:
    friend class BankDumpDecoder;

    int m_bank = 0;
    QStringList m_problems;
    QJsonObject m_json;
    QString m_text;
    TMQTT m_broker;
    std::vector<Channel> m_channels;
};

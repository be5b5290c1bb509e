#pragma once

#include "compiler/ByteWriter.h"
#include "compiler/IoLinkBank.h"
#include "compiler/MqttBank.h"
#include "compiler/ParameterBlock.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <array>

struct CompileSources;

// Turns a configuration into the three bank files. A compile starts from a full reset and
// leaves nothing a later compile uses, so the same configuration always gives the same bytes.
class BankCompiler final {
public:
    static constexpr int Bank_Count = 3;

    struct SavedBank {
        QString path;
        qint64 size = 0;
    };
    using SavedBanks = std::array<SavedBank, Bank_Count>;

    // Fills the three banks. Throws KtError with the message of the failing step (a file that is
    // not well-formed XML, a missing list element, a missing or bad QoS, an IODD that cannot be
    // read, a channel list or a bank too large for the converter); the banks are then empty and
    // Save_Banks refuses to write.
    void Compile_Banks(const CompileSources& sources);

    // Writes bin/bank1.bin, bin/bank2.bin and bin/bank3.bin of confFolder, making bin when it is
    // missing: all three or none, also when the program is stopped half-way. Other entries of
    // bin are kept. Throws KtError naming the file and the reason.
    SavedBanks Save_Banks(const QString& confFolder) const;

    // The bytes of bank 1, 2 or 3 of the last successful compile.
    const QByteArray& bank(int number) const;
    bool isCompiled() const { return m_compiled; }
    // The last compile failed because the converter has no room for the configuration (a list
    // or a bank too large), not because a file could not be read.
    bool wasRefused() const { return m_refused; }

    static QString bankFileName(int number); // "bank1.bin" ...
    static QString bankPath(const QString& confFolder, int number);

    // What the last compile read from IOLink_SetAccess.xml.
    const IoLinkBank& ioLinkBank() const { return m_ioLink; }

private:
    void compile(const CompileSources& sources);
    void clearBanks();
    void refuseLongLists();
    [[noreturn]] void refuse(const QString& text);

    ParameterBlock m_block;
    MqttBank m_mqtt;
    IoLinkBank m_ioLink;
    std::array<QByteArray, Bank_Count> m_banks;
    bool m_compiled = false;
    bool m_refused = false;
};

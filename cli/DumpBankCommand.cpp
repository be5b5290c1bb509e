/*
 * Decodes one bank file to readable text or JSON. The bank number comes from the file name or its
 * content, and BankDump::decode builds the dump. Problems found in verification go to standard
 * error with exit status 1.
 */
#include "DumpBankCommand.h"

#include "common/KtError.h"
#include "common/ShownText.h"
#include "compiler/BankDump.h"
#include "compiler/BankFile.h"
#include "texts/TextTable.h"

#include <QJsonDocument>

int DumpBankCommand::run(const QStringList& arguments, Context& context) const
{
    bool json = false;
    // Secrets stay masked unless --show-secrets is given. Options may stand anywhere, but only one
    // path is accepted.
    auto secrets = BankDump::Secrets::Masked;
    QString path;
    for (const QString& argument : arguments) {
        if (argument == u"--json") {
            json = true;
        } else if (argument == u"--show-secrets") {
            secrets = BankDump::Secrets::Shown;
        } else if (path.isEmpty() && !argument.startsWith(u"--")) {
            path = argument;
        } else {
            context.err << "kt40512-cli dump-bank: unexpected argument \"" << argument << "\"\n"
                        << "usage: kt40512-cli dump-bank " << usage() << '\n';
            return BadUsageOrInput;
        }
    }
    if (path.isEmpty()) {
        context.err << "usage: kt40512-cli dump-bank " << usage() << '\n';
        return BadUsageOrInput;
    }
    TextTable texts;
    texts.Fill_Default_Texts();
    QByteArray bytes;
    try {
        // Which bank a file holds may follow from its name before its bytes are read.
        bytes = BankFile::read(path, BankDump::bankOf(path, {}), texts);
    } catch (const KtError& error) {
        context.err << "kt40512-cli dump-bank: " << error.text() << '\n';
        return BadUsageOrInput;
    }
    // The bank is decided again now with the bytes, so a file whose name does not tell can still
    // be recognized by its content; 0 means neither the name nor the content did.
    const int bank = BankDump::bankOf(path, bytes);
    if (bank == 0) {
        context.err << "kt40512-cli dump-bank: \"" << ShownText::path(path)
                    << "\" is not named bank1.bin, bank2.bin or bank3.bin, and its content does "
                       "not tell which bank it is\n";
        return BadUsageOrInput;
    }
    const BankDump dump = BankDump::decode(bank, bytes, secrets);
    // The dump is printed even when unverified, so the output shows what was decoded before the
    // problems are listed.
    if (json)
        context.out << QJsonDocument(dump.json()).toJson(QJsonDocument::Indented);
    else
        context.out << dump.text();
    if (!dump.verified()) {
        for (const QString& problem : dump.problems())
            context.err << "kt40512-cli dump-bank: " << problem << '\n';
        return Refused;
    }
    return Success;
}

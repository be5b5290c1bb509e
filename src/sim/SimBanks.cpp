/*
 * Loads the three bank images and decodes them, so that the simulator gets the broker and the
 * channels or a single refusal message. readFolder checks that each file exists and reads it,
 * turning a missing file or a read error into a refusal. It then passes all three to decode.
 * decode verifies the banks in order 1 to 3 and stops at the first one that fails. Bank 2 gives
 * the channels and bank 3 the broker.
 */
#include "sim/SimBanks.h"

#include "common/KtError.h"
#include "common/ShownText.h"
#include "common/TextFormat.h"
#include "compiler/BankCompiler.h"
#include "compiler/BankFile.h"
#include "sim/SimTexts.h"
#include "texts/TextTable.h"

#include <QDir>
#include <QFileInfo>

SimBanks SimBanks::decode(const std::array<QByteArray, 3>& banks, const TextTable& texts)
{
    SimBanks result;
    // Bank 1 is only verified here. Its contents are not kept.
    for (int number = 1; number <= 3; ++number) {
        const BankDump dump = BankDump::decode(number, banks[std::size_t(number - 1)]);
        // Only the first problem of the failing bank goes into the refusal. Later banks are not
        // decoded.
        if (!dump.verified()) {
            result.refusal = Message::error(
                TextFormat::printf(texts.text(SimTexts::Bank_Not_Verified),
                                   BankCompiler::bankFileName(number), dump.problems().first()));
            return result;
        }
        if (number == 2)
            result.channels = dump.channels();
        if (number == 3)
            result.broker = dump.broker();
    }
    return result;
}

SimBanks SimBanks::readFolder(const QString& folder, const TextTable& texts)
{
    std::array<QByteArray, 3> banks;
    for (int number = 1; number <= 3; ++number) {
        const QString path = QDir(folder).filePath(BankCompiler::bankFileName(number));
        // A missing path or a directory is refused by name before reading is tried.
        if (!QFileInfo(path).isFile()) {
            SimBanks result;
            result.refusal = Message::error(
                TextFormat::printf(texts.text(SimTexts::Bank_Unreadable), ShownText::path(path)));
            return result;
        }
        try {
            banks[std::size_t(number - 1)] = BankFile::read(path, number, texts);
        } catch (const KtError& error) {
            SimBanks result;
            result.refusal = Message::error(error.text());
            return result;
        }
    }
    return decode(banks, texts);
}

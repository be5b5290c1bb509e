/*
 * Answers a configuration folder's flash history. sinceLastFlash finds the latest flash record for
 * an address and counts the changes from that record to the folder with ConfigurationDiff. record
 * and write store a flash record built from an update outcome, turning a KtError into a message
 * for the user.
 */
#include "configuration/ConfigurationFlashHistory.h"

#include "common/KtError.h"
#include "common/TextFormat.h"
#include "configuration/ConfigurationDiff.h"
#include "texts/TextTable.h"
#include "update/DeviceUpdate.h"
#include "update/IpAddress.h"

ConfigurationFlashHistory::ConfigurationFlashHistory(QString appFolder, const TextTable& texts)
    : m_appFolder(std::move(appFolder))
    , m_texts(texts)
{}

QString ConfigurationFlashHistory::sinceLastFlash(const QString& confFolder,
                                                  const QString& address) const
{
    // An address that is not a dotted quad looks up no record and is treated as having none.
    const std::optional<QString> plain = IpAddress::dottedQuad(address);
    const QString record = plain ? FlashRecord::latest(confFolder, *plain) : QString();
    if (record.isEmpty())
        return m_texts.text(2166);
    // The recorded folder is the earlier side and the current folder the later one. Only the
    // change count is reported, not the notes.
    const ConfigurationDiff diff =
        ConfigurationDiff::compare(record, confFolder, m_appFolder, m_texts);
    return TextFormat::printf(m_texts.text(2165), *plain, diff.changes.size());
}

std::optional<Message> ConfigurationFlashHistory::record(const QString& confFolder,
                                                         const QString& sentFolder,
                                                         const DeviceUpdateOutcome& outcome) const
{
    // Only the error is kept; the record's path is dropped.
    return write(confFolder, sentFolder, outcome).error;
}

ConfigurationFlashHistory::Written
ConfigurationFlashHistory::write(const QString& confFolder, const QString& sentFolder,
                                 const DeviceUpdateOutcome& outcome, const QDateTime& time) const
{
    FlashRecord::Flash flash;
    flash.address = outcome.address;
    flash.time = time;
    flash.exitCode = outcome.updater.exitCode;
    // A flash with no outcome message records an empty outcome text.
    flash.outcome = outcome.message ? outcome.message->text : QString();
    try {
        return {FlashRecord::write(confFolder, sentFolder, flash), std::nullopt};
    } catch (const KtError& error) {
        // The record path stays empty, and the error text is placed into the message.
        return {{}, Message::error(TextFormat::printf(m_texts.text(2160), error.text()))};
    }
}

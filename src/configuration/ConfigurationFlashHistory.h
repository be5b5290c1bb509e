#pragma once

#include "configuration/FlashRecord.h"
#include "update/FlashHistory.h"

#include <QDateTime>
#include <QString>

class TextTable;

// The flashes of a configuration as its records under flashed/ tell them: the change count
// since the last one, from the change report, and the record of each successful update.
class ConfigurationFlashHistory final : public FlashHistory {
public:
    ConfigurationFlashHistory(QString appFolder, const TextTable& texts);

    QString sinceLastFlash(const QString& confFolder, const QString& address) const override;
    std::optional<Message> record(const QString& confFolder, const QString& sentFolder,
                                  const DeviceUpdateOutcome& outcome) const override;

    // The same, giving the record's path when it was written.
    struct Written {
        QString record;               // empty when it could not be written
        std::optional<Message> error; // then, what to tell the user
    };
    Written write(const QString& confFolder, const QString& sentFolder,
                  const DeviceUpdateOutcome& outcome,
                  const QDateTime& time = QDateTime::currentDateTimeUtc()) const;

private:
    QString m_appFolder;
    const TextTable& m_texts;
};

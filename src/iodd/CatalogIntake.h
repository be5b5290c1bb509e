#pragma once

#include "iodd/CatalogReport.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class TextTable;

// Adds a device description to the IODD catalog: a plain IODD file with the pictures it names
// from its own folder, or a maker's zip package with every IODD in it and the pictures they
// name. Every file is written atomically into the catalog folder and nowhere else.
//
// A file whose name the catalog already holds with other bytes is replaced only when the
// question, asked once per IODD through `ask`, is answered Yes; No keeps that IODD's files,
// Cancel keeps everything that would come after. Without `ask` nothing is replaced. Files with
// the same bytes are "present" without a question.
class CatalogIntake final {
public:
    enum class Answer { Yes, No, Cancel };
    // Given the IODD's file name.
    using AskOverwrite = std::function<Answer(const QString& ioddName)>;

    CatalogIntake(QString catalogFolder, const TextTable& texts, AskOverwrite ask = {});

    // ".zip" (letter case ignored) is read as a package, anything else as an IODD file.
    CatalogReport add(const QString& path);

private:
    struct Iodd {
        QString Name;
        QByteArray Bytes;
        QStringList Pictures;
    };
    struct Offer {
        QList<Iodd> Iodds;
        QHash<QString, QByteArray> Pictures; // what the source holds, by file name
        QString MissingReason;               // entry 1340 or 1341: where a picture was looked for
    };

    CatalogReport addPackage(const QString& path);
    CatalogReport addFile(const QString& path);
    void take(const Offer& offer, CatalogReport& report);

    // One file of an IODD: written, found present, or skipped by the IODD's answer, which is
    // asked for when needed and kept in `answer`.
    CatalogReport::Item place(const QString& name, const QByteArray& bytes, const QString& iodd,
                              std::optional<Answer>& answer);
    // Whether the catalog holds exactly these bytes under this name.
    bool holdsSame(const QString& name, const QByteArray& bytes) const;
    QString skipReason(Answer answer) const;

    QString m_folder;
    const TextTable& m_texts;
    AskOverwrite m_ask;
    bool m_cancelled = false;
};

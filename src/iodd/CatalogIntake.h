#pragma once

#include "iodd/CatalogReport.h"
#include "iodd/IoddPictures.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class TextTable;

// Adds device descriptions to the IODD catalog: a plain IODD file with the pictures it names
// from its own folder, or a maker's zip package with every IODD in it and the pictures they
// name. The IO-Link standard definitions (IODDStandardDefinitions, with their language files)
// go, alone or in a package, into the standard-definitions folder the same way. Every file is
// written atomically into its folder and nowhere else; links are never followed out of the
// source, and names are compared as Windows compares them, ignoring letter case.
//
// A file whose name the folder already holds (in any letter case) with other bytes is replaced
// only when the question, asked once per document through `ask`, is answered Yes, and then
// takes the new spelling; No keeps that document's files, Cancel keeps everything that would
// come after. Without `ask` nothing is replaced. Files with the same bytes are "present"
// without a question.
class CatalogIntake final {
public:
    enum class Answer { Yes, No, Cancel };
    // Given the document's file name.
    using AskOverwrite = std::function<Answer(const QString& documentName)>;

    CatalogIntake(QString catalogFolder, QString standardDefinitionsFolder, const TextTable& texts,
                  AskOverwrite ask = {});

    // ".zip" (letter case ignored) is read as a package, anything else as a single file.
    CatalogReport add(const QString& path);
    // Several files or packages, one after the other, in one report: a file refused whole is one
    // refused item named by its file name, and Cancel keeps everything that would come after,
    // in the later files too.
    CatalogReport add(const QStringList& paths);

private:
    struct Document {
        QString Name;
        QByteArray Bytes;
    };
    struct Iodd {
        Document File;
        IoddPictures::Names Pictures;
    };
    struct Offer {
        QList<Iodd> Iodds;
        QList<Document> StandardDefinitions; // with their language files
        QHash<QString, QByteArray> Pictures; // what the source holds, by file name
        QSet<QString> Refused;               // source files already reported as refused
        QString MissingReason;               // entry 1340 or 1341: where a picture was looked for
    };

    void startIntake();
    CatalogReport addOne(const QString& path);
    CatalogReport addPackage(const QString& path);
    CatalogReport addFile(const QString& path);
    // Sorts a document of the source into the offer; false when it is neither an IODD nor
    // standard definitions (nor, by its name, one of their language files).
    bool sortInto(Offer& offer, const Document& document) const;
    // The source's pictures from a folder beside a plain file: regular files only.
    void offerPicturesBeside(Offer& offer, const QString& folder, CatalogReport& report) const;
    void take(const Offer& offer, CatalogReport& report);
    void takePictures(const Offer& offer, const Iodd& iodd, const CatalogReport::Item& ioddItem,
                      std::optional<Answer>& answer, QHash<QString, qsizetype>& reported,
                      CatalogReport& report);

    // One file of a document into `folder`: written, found present, or skipped by the
    // document's answer, which is asked for when needed and kept in `answer`. `shown` is the
    // name the report gives the file.
    CatalogReport::Item place(const QString& folder, const QString& name, const QByteArray& bytes,
                              const QString& document, std::optional<Answer>& answer,
                              const QString& shown);
    // Whether a text document is a language file of standard definitions among `definitions`
    // or in the standard-definitions folder, by its name ("...-de.xml").
    bool isLanguageFileOf(const QString& name, const QStringList& definitions) const;
    // Why a name from the source cannot be a file of ours; empty when it can.
    QString nameRefusal(const QString& name) const;
    QString skipReason(Answer answer) const;

    QString m_folder;
    QString m_standardDefinitionsFolder;
    const TextTable& m_texts;
    AskOverwrite m_ask;
    bool m_cancelled = false;
};

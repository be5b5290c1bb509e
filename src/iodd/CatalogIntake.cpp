/*
 * Takes IODD files, standard definitions with their language files, and device pictures into the
 * catalog folders, from a loose file or a zip package. add calls startIntake and then addOne for
 * each path; addOne picks addPackage or addFile by suffix. Both sort documents by their root
 * element into an Offer, gather the pictures the IODDs name and call take. take writes everything
 * through place, which asks once per document before replacing a differing file. Every file ends
 * as a report item: added, present, skipped, missing, ignored or refused.
 */
#include "iodd/CatalogIntake.h"

#include "common/FileBytes.h"
#include "common/FileNames.h"
#include "common/KtError.h"
#include "common/SafeFile.h"
#include "common/ShownText.h"
#include "common/TextFormat.h"
#include "iodd/IoddCatalog.h"
#include "iodd/IoddListing.h"
#include "iodd/IoddPackage.h"
#include "iodd/IoddReader.h"
#include "texts/TextTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

using Outcome = CatalogReport::Outcome;

// The text entry of each cause of IoddPackage, in the order of its enum.
int causeEntry(IoddPackage::Cause cause)
{
    using Cause = IoddPackage::Cause;
    switch (cause) {
    case Cause::ParentFolder:
        return 1320;
    case Cause::AbsoluteName:
        return 1321;
    case Cause::DriveLetter:
        return 1322;
    case Cause::Backslash:
        return 1323;
    case Cause::NoFileName:
        return 1324;
    case Cause::SymbolicLink:
        return 1325;
    case Cause::Encrypted:
        return 1326;
    case Cause::CrcFailed:
        return 1327;
    case Cause::Unreadable:
        return 1328;
    case Cause::SameName:
        return 1329;
    // None shares the entry of NotAZip, as does any value the switch misses, through the return
    // below.
    case Cause::NotAZip:
    case Cause::None:
        return 1330;
    case Cause::TooLarge:
        return 1331;
    case Cause::ZipBomb:
        return 1332;
    case Cause::LongerThanDeclared:
        return 1333;
    }
    return 1330;
}

bool hasXmlSuffix(const QString& name)
{
    return name.endsWith(QStringLiteral(".xml"), Qt::CaseInsensitive);
}

enum class Kind { Iodd, StandardDefinitions, TextDocument, Other };

// By the root element, whatever its namespace prefix.
Kind kindOf(const QByteArray& bytes)
{
    // A buffer pugixml cannot parse is Other, not an error.
    pugi::xml_document document;
    if (!document.load_buffer(bytes.constData(), std::size_t(bytes.size())))
        return Kind::Other;
    // Only the first element decides; any other node before it is passed over.
    for (pugi::xml_node node = document.first_child(); node; node = node.next_sibling()) {
        if (node.type() != pugi::node_element)
            continue;
        // The name after the first colon, so "iodd:IODevice" reads as IODevice.
        const char* colon = std::strchr(node.name(), ':');
        const std::string_view name = colon ? colon + 1 : node.name();
        if (name == "IODevice")
            return Kind::Iodd;
        if (name == "IODDStandardDefinitions")
            return Kind::StandardDefinitions;
        return name == "ExternalTextDocument" ? Kind::TextDocument : Kind::Other;
    }
    return Kind::Other;
}

// "IODD-StandardDefinitions1.1-de.xml" belongs to "IODD-StandardDefinitions1.1.xml".
QString languageFileBase(const QString& name)
{
    // A language tag of two or three letters, with an optional second part of two to eight letters
    // or digits, before ".xml". "IODD-StandardDefinitions1.1.xml" itself does not match and gives
    // empty.
    static const QRegularExpression language(
        QStringLiteral("^(.+)-[A-Za-z]{2,3}(?:-[A-Za-z0-9]{2,8})?\\.xml$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = language.match(name);
    return match.hasMatch() ? match.captured(1) + QStringLiteral(".xml") : QString();
}

bool holdsSame(const QString& path, const QByteArray& bytes)
{
    const QFileInfo existing(path);
    // A link, a non-file or a different size never holds the same bytes, and then nothing is read.
    if (existing.isSymbolicLink() || !existing.isFile() || existing.size() != bytes.size())
        return false;
    try {
        return FileBytes::read(path) == bytes;
    } catch (const KtError&) {
        return false;
    }
}

} // namespace

CatalogIntake::CatalogIntake(QString catalogFolder, QString standardDefinitionsFolder,
                             const TextTable& texts, AskOverwrite ask)
    : m_folder(std::move(catalogFolder))
    , m_standardDefinitionsFolder(std::move(standardDefinitionsFolder))
    , m_texts(texts)
    , m_ask(std::move(ask))
{}

void CatalogIntake::startIntake()
{
    // Each intake starts uncancelled, and first clears saves left unfinished in both folders, for
    // catalog files only.
    m_cancelled = false;
    for (const QString& folder : {m_folder, m_standardDefinitionsFolder})
        SafeFile::removeInterruptedSaves(folder, IoddCatalog::isCatalogFile);
}

CatalogReport CatalogIntake::addOne(const QString& path)
{
    // By the suffix alone, letter case ignored; anything that is no zip is read as a single
    // document.
    return path.endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive) ? addPackage(path)
                                                                      : addFile(path);
}

CatalogReport CatalogIntake::add(const QString& path)
{
    startIntake();
    return addOne(path);
}

CatalogReport CatalogIntake::add(const QStringList& paths)
{
    startIntake();
    CatalogReport all;
    for (const QString& path : paths) {
        const CatalogReport report = addOne(path);
        // A path refused whole becomes one item under its file name, so the report names every
        // path given.
        if (report.Refused.isEmpty())
            all.Items.append(report.Items);
        else
            all.Items.append({QFileInfo(path).fileName(), Outcome::Refused, report.Refused});
    }
    return all;
}

bool CatalogIntake::isLanguageFileOf(const QString& name, const QStringList& definitions) const
{
    const QString base = languageFileBase(name);
    if (base.isEmpty())
        return false;
    // The base must be among this package's standard definitions or already in the standard
    // definitions folder, letter case ignored either way.
    return definitions.contains(base, Qt::CaseInsensitive) ||
           !FileNames::caselessMatch(m_standardDefinitionsFolder, base).isEmpty();
}

QString CatalogIntake::nameRefusal(const QString& name) const
{
    // IoddPictures::isPlainFileName is checked first, then the Windows naming rules; the first
    // refusal found is the one given.
    if (!IoddPictures::isPlainFileName(name))
        return TextFormat::format(m_texts.text(1344), {name});
    if (const FileNames::Problem problem = FileNames::windowsProblem(name))
        return TextFormat::format(m_texts.text(problem.entry), {problem.detail});
    return {};
}

bool CatalogIntake::sortInto(Offer& offer, const Document& document) const
{
    // An IODD whose listing cannot be read is not taken; text documents and other XML are not
    // taken either, and the caller decides what becomes of them.
    switch (kindOf(document.Bytes)) {
    case Kind::Iodd:
        try {
            IoddListing::Entry entry = IoddListing::read(document.Bytes, document.Name);
            offer.Iodds.append({document, std::move(entry.Pictures)});
            return true;
        } catch (const KtError&) {
            return false;
        }
    case Kind::StandardDefinitions:
        offer.StandardDefinitions.append(document);
        return true;
    case Kind::TextDocument:
    case Kind::Other:
        break;
    }
    return false;
}

CatalogReport CatalogIntake::addPackage(const QString& path)
{
    CatalogReport report;
    const IoddPackage package = IoddPackage::fromFile(path);
    const QString shown = ShownText::path(path);
    // A refused package reports only its refusal, with no items.
    if (package.Refused != IoddPackage::Cause::None) {
        report.Refused = TextFormat::format(m_texts.text(causeEntry(package.Refused)),
                                            {shown, package.RefusedEntry});
        return report;
    }

    Offer offer;
    offer.MissingReason = m_texts.text(1340);
    QList<CatalogReport::Item> others;
    // The refused name is remembered by its last path part, case folded, so a picture of that name
    // is not reported missing as well.
    const auto refuse = [&](const QString& name, const QString& reason) {
        others.append({name, Outcome::Refused, reason});
        offer.Refused.insert(name.section(u'/', -1).toCaseFolded());
    };
    // Each file's kind first: a language file may come before its standard definitions.
    QList<std::optional<Kind>> kinds;
    QStringList definitions;
    for (const IoddPackage::File& file : package.Files) {
        // A refused file keeps a none kind, so both lists stay index for index.
        if (const QString refusal = nameRefusal(file.Name); !refusal.isEmpty()) {
            refuse(file.Name, refusal);
            kinds.append(std::nullopt);
        } else if (file.Bytes.size() > IoddReader::MaxFileSize) {
            refuse(file.Name, IoddReader::tooLargeText(file.Name)); // pictures as IODDs
            kinds.append(std::nullopt);
        } else {
            kinds.append(kindOf(file.Bytes));
            if (kinds.back() == Kind::StandardDefinitions)
                definitions.append(file.Name);
        }
    }
    QList<const IoddPackage::File*> rest;
    for (qsizetype i = 0; i < package.Files.size(); ++i) {
        const IoddPackage::File& file = package.Files[i];
        // Files refused in the first pass are passed over.
        if (!kinds[i])
            continue;
        // A text document is taken as standard definitions only as the language file of one;
        // everything else goes through sortInto.
        if (*kinds[i] == Kind::TextDocument && isLanguageFileOf(file.Name, definitions))
            offer.StandardDefinitions.append({file.Name, file.Bytes});
        else if (!sortInto(offer, {file.Name, file.Bytes}))
            rest.append(&file);
    }
    // The pictures are known only once the IODDs are read: a remaining file is a picture when any
    // IODD names it, compared case folded.
    QSet<QString> named;
    for (const Iodd& iodd : std::as_const(offer.Iodds)) {
        for (const QString& picture : iodd.Pictures.All)
            named.insert(picture.toCaseFolded());
    }
    for (const IoddPackage::File* file : std::as_const(rest)) {
        // Anything else is ignored, with one text for files ending in ".xml" and another for the
        // rest.
        if (named.contains(file->Name.toCaseFolded()))
            offer.Pictures.insert(file->Name.toCaseFolded(), file->Bytes);
        else
            others.append({file->Name, Outcome::Ignored,
                           m_texts.text(hasXmlSuffix(file->Name) ? 1335 : 1336)});
    }
    // Entries the package itself refused are remembered too, so a picture among them is never
    // reported missing.
    for (const IoddPackage::Refusal& refusal : package.Refusals)
        refuse(refusal.Entry, m_texts.text(causeEntry(refusal.Why)));
    // With neither an IODD nor standard definitions, the package itself is listed as refused,
    // after the items take adds.
    if (offer.Iodds.isEmpty() && offer.StandardDefinitions.isEmpty())
        others.append({QFileInfo(path).fileName(), Outcome::Refused, m_texts.text(1349)});

    take(offer, report);
    report.Items += others;
    return report;
}

CatalogReport CatalogIntake::addFile(const QString& path)
{
    CatalogReport report;
    const QFileInfo info(path);
    Document document{info.fileName(), {}};
    if (const QString refusal = nameRefusal(document.Name); !refusal.isEmpty()) {
        report.Refused = ShownText::path(path) + QStringLiteral(": ") + refusal;
        return report;
    }
    try {
        document.Bytes = IoddReader::readFile(path);
    } catch (const KtError& error) {
        // The reader's own text, whether the file is too large or cannot be read.
        report.Refused = error.text(); // too large or unreadable, in the reader's words
        return report;
    }
    Offer offer;
    offer.MissingReason = m_texts.text(1341);
    // No package list is given, so a loose language file is taken only when its base is already in
    // the standard definitions folder.
    if (kindOf(document.Bytes) == Kind::TextDocument && isLanguageFileOf(document.Name, {})) {
        offer.StandardDefinitions.append(document);
    } else if (!sortInto(offer, document)) {
        // A file that is neither an IODD nor standard definitions nor one's language file is
        // refused whole.
        report.Refused = TextFormat::format(m_texts.text(1345), {ShownText::path(path)});
        return report;
    }
    // Pictures and language files come from the file's own folder.
    offerPicturesBeside(offer, info.path(), report);
    take(offer, report);
    return report;
}

void CatalogIntake::offerPicturesBeside(Offer& offer, const QString& folder,
                                        CatalogReport& report) const
{
    const QDir source(folder);
    // Regular files only: a link could bring any file of the machine into the catalog.
    const auto offerFile = [&](const QString& name) {
        const QFileInfo file(source.filePath(name));
        // A link is refused and remembered, so that name is not also reported missing; a link to a
        // folder is refused as well.
        if (file.isSymbolicLink()) {
            report.Items.append({name, Outcome::Refused, m_texts.text(1325)});
            offer.Refused.insert(name.toCaseFolded());
            return false;
        }
        return file.isFile();
    };
    for (const Iodd& iodd : std::as_const(offer.Iodds)) {
        for (const QString& name : iodd.Pictures.All) {
            // A picture already offered, or no regular file, is passed over.
            if (offer.Pictures.contains(name.toCaseFolded()) || !offerFile(name))
                continue;
            try {
                offer.Pictures.insert(name.toCaseFolded(),
                                      IoddReader::readFile(source.filePath(name)));
            } catch (const KtError& error) {
                report.Items.append({name, Outcome::Refused, error.text()});
                offer.Refused.insert(name.toCaseFolded());
            }
        }
    }
    // Standard definitions come with the language files beside them.
    QList<Document> languageFiles;
    for (const Document& definitions : std::as_const(offer.StandardDefinitions)) {
        // Only documents that really are standard definitions bring in language files; a language
        // file taken as such brings in none.
        if (kindOf(definitions.Bytes) != Kind::StandardDefinitions)
            continue;
        // Drops ".xml", so "IODD-StandardDefinitions1.1.xml" looks for
        // "IODD-StandardDefinitions1.1-*.xml".
        const QString stem = definitions.Name.chopped(4);
        for (const QString& name :
             source.entryList({stem + QStringLiteral("-*.xml")}, QDir::Files | QDir::System)) {
            // The pattern also matches names that are no language file of this one, so the base
            // must give back exactly this document's name, letter case ignored.
            if (languageFileBase(name).compare(definitions.Name, Qt::CaseInsensitive) != 0 ||
                !offerFile(name) || !nameRefusal(name).isEmpty())
                continue;
            try {
                const QByteArray bytes = IoddReader::readFile(source.filePath(name));
                // A file that reads but is no text document is passed over without an item.
                if (kindOf(bytes) == Kind::TextDocument)
                    languageFiles.append({name, bytes});
            } catch (const KtError& error) {
                report.Items.append({name, Outcome::Refused, error.text()});
            }
        }
    }
    // Appended after the loop, as the loop walks the list it would grow.
    offer.StandardDefinitions += languageFiles;
}

void CatalogIntake::take(const Offer& offer, CatalogReport& report)
{
    // Standard definitions are reported with their folder's name in front, as "folder/name.xml".
    const QString definitionsShown =
        QFileInfo(QDir::cleanPath(m_standardDefinitionsFolder)).fileName() + u'/';
    if (!offer.StandardDefinitions.isEmpty())
        QDir().mkpath(m_standardDefinitionsFolder);
    for (const Document& document : offer.StandardDefinitions) {
        // A fresh answer for each document: each one is asked about on its own.
        std::optional<Answer> answer;
        report.Items.append(place(m_standardDefinitionsFolder, document.Name, document.Bytes,
                                  document.Name, answer, definitionsShown + document.Name));
    }
    if (offer.Iodds.isEmpty())
        return;
    QDir().mkpath(m_folder);
    // A picture several IODDs name is reported once; one skipped with an IODD is taken again
    // with a later IODD that is taken.
    QHash<QString, qsizetype> reported;
    // reported maps a picture's name to the index of its item, so a later IODD can replace that
    // item in place.
    for (const Iodd& iodd : offer.Iodds) {
        std::optional<Answer> answer;
        const CatalogReport::Item ioddItem =
            place(m_folder, iodd.File.Name, iodd.File.Bytes, iodd.File.Name, answer, {});
        report.Items.append(ioddItem);
        for (const IoddPictures::IgnoredName& ignored : iodd.Pictures.Ignored) {
            if (reported.contains(ignored.Name))
                continue;
            reported.insert(ignored.Name, report.Items.size());
            report.Items.append({ignored.Name, Outcome::Ignored,
                                 ignored.Reason == IoddPictures::IgnoredName::Why::NotAPicture
                                     ? m_texts.text(1348)
                                     : TextFormat::format(m_texts.text(1344), {ignored.Name})});
        }
        // Pictures follow their IODD and share its answer, so one question covers the IODD and its
        // pictures.
        takePictures(offer, iodd, ioddItem, answer, reported, report);
    }
}

void CatalogIntake::takePictures(const Offer& offer, const Iodd& iodd,
                                 const CatalogReport::Item& ioddItem, std::optional<Answer>& answer,
                                 QHash<QString, qsizetype>& reported, CatalogReport& report)
{
    // Pictures are written only when their IODD was added or already present; otherwise they are
    // only checked.
    const bool taken = ioddItem.What == Outcome::Added || ioddItem.What == Outcome::Present;
    for (const QString& name : iodd.Pictures.All) {
        const auto known = reported.constFind(name);
        // A picture already reported is looked at again only when it was skipped and this IODD is
        // taken.
        if (known != reported.cend() && (report.Items[*known].What != Outcome::Skipped || !taken))
            continue;
        const QString key = name.toCaseFolded();
        // Refused where the source holds it: said once, never also as missing.
        if (offer.Refused.contains(key))
            continue;
        CatalogReport::Item item;
        const auto bytes = offer.Pictures.constFind(key);
        const QString inCatalog = FileNames::caselessMatch(m_folder, name);
        // The checks run in order: a name refusal, a picture found only in the catalog, a missing
        // picture, a write with the IODD, and for an IODD not taken a picture already there.
        if (const QString refusal = nameRefusal(name); !refusal.isEmpty()) {
            item = {name, Outcome::Refused, refusal};
        } else if (bytes == offer.Pictures.cend() && !inCatalog.isEmpty()) {
            // The source lacks it but the catalog has one: the device is complete there.
            item = {name, Outcome::Present, {}};
        } else if (bytes == offer.Pictures.cend()) {
            item = {name, Outcome::Missing,
                    TextFormat::format(offer.MissingReason, {iodd.File.Name})};
        } else if (taken) {
            item = place(m_folder, name, *bytes, iodd.File.Name, answer, {});
        } else if (!inCatalog.isEmpty() && holdsSame(QDir(m_folder).filePath(inCatalog), *bytes)) {
            item = {name, Outcome::Present, {}};
        } else {
            item = {name, Outcome::Skipped, ioddItem.Reason};
        }
        // Replacing the earlier item keeps one item per name, in the place it was first reported.
        if (known != reported.cend()) {
            report.Items[*known] = item;
        } else {
            reported.insert(name, report.Items.size());
            report.Items.append(item);
        }
    }
}

CatalogReport::Item CatalogIntake::place(const QString& folder, const QString& name,
                                         const QByteArray& bytes, const QString& document,
                                         std::optional<Answer>& answer, const QString& shown)
{
    // shown, when given, replaces the name in the report only; the file is written under name.
    const QString reportName = shown.isEmpty() ? name : shown;
    const QDir target(folder);
    // Windows holds one file for names that differ only in letter case.
    const QString existing = FileNames::caselessMatch(folder, name);
    if (!existing.isEmpty()) {
        // Same bytes: nothing is written and nothing is asked.
        if (holdsSame(target.filePath(existing), bytes))
            return {reportName, Outcome::Present, {}};
        if (m_cancelled)
            return {reportName, Outcome::Skipped, m_texts.text(1339)};
        // Asked at most once for each answer slot; without an ask callback the answer is No.
        if (!answer)
            answer = m_ask ? m_ask(document) : Answer::No;
        // Cancel stops every later write of this intake, new files included.
        if (*answer == Answer::Cancel)
            m_cancelled = true;
        if (*answer != Answer::Yes)
            return {reportName, Outcome::Skipped, skipReason(*answer)};
    } else if (m_cancelled) {
        // After a cancel, even a file the catalog does not hold yet is skipped.
        return {reportName, Outcome::Skipped, m_texts.text(1339)};
    }
    try {
        SafeFile::writeAll(target.filePath(name), bytes);
    } catch (const KtError& error) {
        // A failed write refuses this file alone; the intake goes on.
        return {reportName, Outcome::Refused, error.text()};
    }
    // The new spelling replaces the old. Where the disk ignores letter case both are one file,
    // which kept the old spelling: it takes the new one by a rename.
    if (!existing.isEmpty() && existing != name) {
        // With both spellings listed the disk keeps them apart, and the old file is removed. With
        // only the old one listed the disk made them one file, which is renamed to the new
        // spelling.
        const QStringList entries = target.entryList(QDir::AllEntries | QDir::System);
        if (entries.contains(existing) && entries.contains(name))
            QFile::remove(target.filePath(existing));
        else if (entries.contains(existing))
            QFile::rename(target.filePath(existing), target.filePath(name));
    }
    return {reportName, Outcome::Added, {}};
}

QString CatalogIntake::skipReason(Answer answer) const
{
    if (answer == Answer::Cancel)
        return m_texts.text(1339);
    // One text for a skip after asking the user, another for a skip with no one to ask.
    return m_texts.text(m_ask ? 1338 : 1337);
}

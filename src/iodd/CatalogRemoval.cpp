/*
 * Removes one IODD file from the catalog folder together with the pictures it names, and records
 * each step as an item of one report. Nothing is deleted when the name is not a plain file name,
 * when no such file is in the folder, or when another IODD of the listing names it as a picture.
 * The listing supplies every entry's picture names. The chosen entry's pictures become candidates
 * for removal. Every other entry's pictures are mapped to the first IODD naming them, so those are
 * kept.
 */
#include "iodd/CatalogRemoval.h"

#include "common/TextFormat.h"
#include "iodd/IoddCatalog.h"
#include "iodd/IoddPictures.h"
#include "texts/TextTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace CatalogRemoval {

CatalogReport remove(const QString& ioddName, IoddCatalog& catalog, const QString& catalogFolder,
                     const QString& standardDefFolder, const TextTable& texts)
{
    using Outcome = CatalogReport::Outcome;
    CatalogReport report;
    const QDir folder(catalogFolder);
    if (!IoddPictures::isPlainFileName(ioddName)) {
        report.Items.append(
            {ioddName, Outcome::Refused, TextFormat::format(texts.text(1344), {ioddName})});
        return report;
    }
    if (!QFileInfo(folder.filePath(ioddName)).isFile()) {
        report.Items.append(
            {ioddName, Outcome::Refused, TextFormat::format(texts.text(1343), {ioddName})});
        return report;
    }

    QStringList pictures;
    QHash<QString, QString> namedByOthers; // picture -> the first other IODD naming it
    for (const IoddCatalog::Entry& entry :
         catalog.Read_Catalog(catalogFolder, standardDefFolder).Entries) {
        // The comparison respects letter case, so an entry listed under another spelling leaves
        // `pictures` empty and only the IODD itself is removed.
        if (entry.FileName == ioddName) {
            pictures = entry.Pictures;
            continue;
        }
        for (const QString& picture : entry.Pictures) {
            if (!namedByOthers.contains(picture))
                namedByOthers.insert(picture, entry.FileName);
        }
    }

    // A picture asked for by name would leave a device of the catalog without it.
    if (const auto other = namedByOthers.constFind(ioddName); other != namedByOthers.cend()) {
        report.Items.append(
            {ioddName, Outcome::Refused, TextFormat::format(texts.text(1342), {*other})});
        return report;
    }

    // Returns whether the removal succeeded. A failure becomes a Refused item carrying QFile's
    // error text.
    const auto removeFile = [&](const QString& name) {
        QFile file(folder.filePath(name));
        if (file.remove())
            report.Items.append({name, Outcome::Removed, {}});
        else
            report.Items.append({name, Outcome::Refused, file.errorString()});
        return report.Items.back().What == Outcome::Removed;
    };
    // When the IODD itself cannot be removed, none of its pictures are touched.
    if (!removeFile(ioddName))
        return report;
    for (const QString& picture : std::as_const(pictures)) {
        const auto other = namedByOthers.constFind(picture);
        // A picture another IODD names is kept, with entry 1342 naming that IODD. A picture no
        // longer in the folder gets no item at all.
        if (other != namedByOthers.cend())
            report.Items.append(
                {picture, Outcome::Kept, TextFormat::format(texts.text(1342), {*other})});
        else if (QFileInfo(folder.filePath(picture)).isFile())
            removeFile(picture);
    }
    return report;
}

} // namespace CatalogRemoval

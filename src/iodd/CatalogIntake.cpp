#include "iodd/CatalogIntake.h"

#include "common/FileBytes.h"
#include "common/KtError.h"
#include "common/SafeFile.h"
#include "common/TextFormat.h"
#include "iodd/IoddPackage.h"
#include "iodd/IoddReader.h"
#include "texts/TextTable.h"

#include <QDir>
#include <QFileInfo>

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

} // namespace

CatalogIntake::CatalogIntake(QString catalogFolder, const TextTable& texts, AskOverwrite ask)
    : m_folder(std::move(catalogFolder))
    , m_texts(texts)
    , m_ask(std::move(ask))
{}

CatalogReport CatalogIntake::add(const QString& path)
{
    m_cancelled = false;
    return path.endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive) ? addPackage(path)
                                                                      : addFile(path);
}

CatalogReport CatalogIntake::addPackage(const QString& path)
{
    CatalogReport report;
    const IoddPackage package = IoddPackage::fromFile(path);
    const QString shown = QDir::toNativeSeparators(path);
    if (package.Refused != IoddPackage::Cause::None) {
        report.Refused = TextFormat::format(m_texts.text(causeEntry(package.Refused)),
                                            {shown, package.RefusedEntry});
        return report;
    }

    Offer offer;
    offer.MissingReason = m_texts.text(1340);
    QList<CatalogReport::Item> others;
    QList<const IoddPackage::File*> rest;
    for (const IoddPackage::File& file : package.Files) {
        if (file.Bytes.size() > IoddReader::MaxFileSize) {
            if (hasXmlSuffix(file.Name))
                others.append({file.Name, Outcome::Refused, IoddReader::tooLargeText(file.Name)});
            else
                rest.append(&file);
            continue;
        }
        try {
            IoddReader::ListingEntry entry = IoddReader::readListingEntry(file.Bytes, file.Name);
            offer.Iodds.append({file.Name, file.Bytes, std::move(entry.Pictures.All)});
        } catch (const KtError&) {
            rest.append(&file);
        }
    }
    QStringList named;
    for (const Iodd& iodd : std::as_const(offer.Iodds))
        named += iodd.Pictures;
    for (const IoddPackage::File* file : std::as_const(rest)) {
        if (named.contains(file->Name))
            offer.Pictures.insert(file->Name, file->Bytes);
        else
            others.append({file->Name, Outcome::Ignored,
                           m_texts.text(hasXmlSuffix(file->Name) ? 1335 : 1336)});
    }

    take(offer, report);
    report.Items += others;
    for (const IoddPackage::Refusal& refusal : package.Refusals)
        report.Items.append(
            {refusal.Entry, Outcome::Refused, m_texts.text(causeEntry(refusal.Why))});
    return report;
}

CatalogReport CatalogIntake::addFile(const QString& path)
{
    CatalogReport report;
    const QFileInfo info(path);
    Offer offer;
    QByteArray bytes;
    try {
        bytes = IoddReader::readFile(path);
    } catch (const KtError& error) {
        report.Refused = error.text(); // too large or unreadable, in the reader's words
        return report;
    }
    try {
        IoddReader::ListingEntry entry = IoddReader::readListingEntry(bytes, path);
        offer.Iodds.append({info.fileName(), bytes, std::move(entry.Pictures.All)});
    } catch (const KtError&) {
        report.Refused = TextFormat::format(m_texts.text(1345), {QDir::toNativeSeparators(path)});
        return report;
    }
    offer.MissingReason = m_texts.text(1341);
    for (const QString& name : std::as_const(offer.Iodds.front().Pictures)) {
        const QFileInfo picture(info.dir().filePath(name));
        if (!picture.isFile())
            continue;
        try {
            offer.Pictures.insert(name, IoddReader::readFile(picture.filePath()));
        } catch (const KtError& error) {
            report.Items.append({name, Outcome::Refused, error.text()});
        }
    }
    take(offer, report);
    return report;
}

void CatalogIntake::take(const Offer& offer, CatalogReport& report)
{
    QDir().mkpath(m_folder);
    // A picture several IODDs name is reported once; one skipped with an IODD is taken again
    // with a later IODD that is taken.
    QHash<QString, qsizetype> pictureItems;
    for (const Iodd& iodd : offer.Iodds) {
        std::optional<Answer> answer;
        const CatalogReport::Item ioddItem = place(iodd.Name, iodd.Bytes, iodd.Name, answer);
        report.Items.append(ioddItem);
        const bool taken = ioddItem.What == Outcome::Added || ioddItem.What == Outcome::Present;
        for (const QString& name : iodd.Pictures) {
            const auto known = pictureItems.constFind(name);
            if (known != pictureItems.cend() &&
                (report.Items[*known].What != Outcome::Skipped || !taken))
                continue;
            CatalogReport::Item item;
            const auto bytes = offer.Pictures.constFind(name);
            if (bytes == offer.Pictures.cend() &&
                QFileInfo(QDir(m_folder).filePath(name)).isFile()) {
                // The source lacks it but the catalog has one: the device is complete there.
                item = {name, Outcome::Present, {}};
            } else if (bytes == offer.Pictures.cend()) {
                item = {name, Outcome::Missing,
                        TextFormat::format(offer.MissingReason, {iodd.Name})};
            } else if (taken) {
                item = place(name, *bytes, iodd.Name, answer);
            } else if (holdsSame(name, *bytes)) {
                item = {name, Outcome::Present, {}};
            } else {
                item = {name, Outcome::Skipped, ioddItem.Reason};
            }
            if (known != pictureItems.cend()) {
                report.Items[*known] = item;
            } else {
                pictureItems.insert(name, report.Items.size());
                report.Items.append(item);
            }
        }
    }
}

CatalogReport::Item CatalogIntake::place(const QString& name, const QByteArray& bytes,
                                         const QString& iodd, std::optional<Answer>& answer)
{
    const QString target = QDir(m_folder).filePath(name);
    if (QFileInfo::exists(target)) {
        if (holdsSame(name, bytes))
            return {name, Outcome::Present, {}};
        if (m_cancelled)
            return {name, Outcome::Skipped, m_texts.text(1339)};
        if (!answer)
            answer = m_ask ? m_ask(iodd) : Answer::No;
        if (*answer == Answer::Cancel)
            m_cancelled = true;
        if (*answer != Answer::Yes)
            return {name, Outcome::Skipped, skipReason(*answer)};
    } else if (m_cancelled) {
        return {name, Outcome::Skipped, m_texts.text(1339)};
    }
    try {
        SafeFile::writeAll(target, bytes);
    } catch (const KtError& error) {
        return {name, Outcome::Refused, error.text()};
    }
    return {name, Outcome::Added, {}};
}

bool CatalogIntake::holdsSame(const QString& name, const QByteArray& bytes) const
{
    const QString target = QDir(m_folder).filePath(name);
    const QFileInfo existing(target);
    if (!existing.isFile() || existing.size() != bytes.size())
        return false;
    try {
        return FileBytes::read(target) == bytes;
    } catch (const KtError&) {
        return false;
    }
}

QString CatalogIntake::skipReason(Answer answer) const
{
    if (answer == Answer::Cancel)
        return m_texts.text(1339);
    return m_texts.text(m_ask ? 1338 : 1337);
}

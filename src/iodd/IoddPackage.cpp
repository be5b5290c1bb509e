/*
 * Reads a zip package from memory with libzip in two passes. The first pass takes every entry's
 * sizes from the central directory and refuses the whole package when a limit is passed. The
 * second pass judges each entry by its name, symbolic-link bit, encryption and case-folded base
 * name, then reads it whole so its checksum is verified. Per-entry causes collect in Refusals. A
 * refusal of the whole package clears Files and Refusals. The archive is discarded by a scope
 * guard, and the caller's bytes back the source until then.
 */
#include "iodd/IoddPackage.h"

#include "common/FileBytes.h"
#include "common/KtError.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>

#include <zip.h>

namespace {

using Cause = IoddPackage::Cause;

// The file type bits of a Unix mode as the zip format stores them in the upper half of an
// entry's external attributes: fixed by the format, whatever system reads the package.
constexpr zip_uint32_t Unix_File_Type = 0170000;
constexpr zip_uint32_t Unix_Symbolic_Link = 0120000;

bool isSymbolicLink(zip_t* archive, zip_uint64_t index)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    // If the attributes cannot be read, the entry counts as no link, and an entry made on any
    // system other than Unix never counts as one.
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
        return false;
    // The upper 16 bits hold the Unix mode; masking with the type bits separates a link from a
    // regular file.
    return system == ZIP_OPSYS_UNIX && ((attributes >> 16) & Unix_File_Type) == Unix_Symbolic_Link;
}

// Reads the entry whole, one byte past its declared size at most: libzip checks the checksum
// only when an entry is read to its end.
Cause readEntry(zip_t* archive, zip_uint64_t index, zip_uint64_t size, QByteArray& bytes)
{
    zip_file_t* file = zip_fopen_index(archive, index, 0);
    if (!file) {
        const int code = zip_error_code_zip(zip_get_error(archive));
        // Only the two encryption codes map to Encrypted; any other failure to open is Unreadable.
        return code == ZIP_ER_ENCRNOTSUPP || code == ZIP_ER_NOPASSWD ? Cause::Encrypted
                                                                     : Cause::Unreadable;
    }
    const auto close = qScopeGuard([file] { zip_fclose(file); });
    // One spare byte lets an entry that gives more data than declared be caught: with size 10 the
    // buffer holds 11, and an eleventh byte makes total 11, which is LongerThanDeclared.
    bytes.resize(qsizetype(size) + 1);
    zip_uint64_t total = 0;
    while (total <= size) {
        // Each request asks for at most the room left in the buffer (size + 1 - total), so a read
        // never writes past it.
        const zip_int64_t got = zip_fread(file, bytes.data() + total, size + 1 - total);
        if (got < 0)
            return zip_error_code_zip(zip_file_get_error(file)) == ZIP_ER_CRC ? Cause::CrcFailed
                                                                              : Cause::Unreadable;
        // Zero bytes means the end of the data; the checks below then compare what arrived with
        // the declared size.
        if (got == 0)
            break;
        total += zip_uint64_t(got);
    }
    if (total > size)
        return Cause::LongerThanDeclared;
    if (total < size)
        return Cause::Unreadable;
    // Drops the spare byte, leaving exactly the declared size.
    bytes.resize(qsizetype(size));
    return Cause::None;
}

} // namespace

IoddPackage::Cause IoddPackage::nameCause(const QString& entryName)
{
    // The tests run in this order and the first match wins, so "a\\..\\b" is Backslash, not
    // ParentFolder.
    if (entryName.contains(u'\\'))
        return Cause::Backslash;
    if (entryName.startsWith(u'/'))
        return Cause::AbsoluteName;
    // For example, "C:x.png" is refused here before the base-name test could report the colon.
    if (entryName.size() >= 2 && entryName[1] == u':' && entryName[0].isLetter())
        return Cause::DriveLetter;
    // Only a whole ".." component matches; "a..b/x.png" passes this test.
    if (entryName.split(u'/').contains(QStringLiteral("..")))
        return Cause::ParentFolder;
    const QString base = entryName.section(u'/', -1);
    // The base is the text after the last "/", so "dir/" gives an empty base and is NoFileName.
    if (base.isEmpty() || base == u"." || base.contains(u':') || base.contains(QChar(0)))
        return Cause::NoFileName;
    return Cause::None;
}

IoddPackage IoddPackage::fromFile(const QString& path)
{
    IoddPackage package;
    // The size on disk is judged before anything is read.
    if (QFileInfo(path).size() > MaxTotalSize) {
        package.Refused = Cause::TooLarge;
        return package;
    }
    try {
        // Any KtError from reading the file is reported as NotAZip.
        return fromBytes(FileBytes::read(path));
    } catch (const KtError&) {
        package.Refused = Cause::NotAZip;
        return package;
    }
}

IoddPackage IoddPackage::fromBytes(const QByteArray& bytes)
{
    IoddPackage package;
    // Clears what was gathered so far, so a refused package carries only its cause and entry.
    const auto refuse = [&package](Cause why, const QString& entry = {}) {
        package.Refused = why;
        package.RefusedEntry = entry;
        package.Files.clear();
        package.Refusals.clear();
        return package;
    };

    zip_error_t error;
    zip_error_init(&error);
    // A zero freep flag means libzip never frees the buffer, so bytes must stay alive until the
    // archive is discarded.
    zip_source_t* source =
        zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
    zip_error_fini(&error);
    if (!source)
        return refuse(Cause::NotAZip);
    zip_error_init(&error);
    // ZIP_CHECKCONS asks libzip for extra consistency checks at open; an inconsistent archive is
    // refused as NotAZip.
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    zip_error_fini(&error);
    if (!archive) {
        // A failed open leaves the source with the caller, so it is freed here.
        zip_source_free(source);
        return refuse(Cause::NotAZip);
    }
    const auto close = qScopeGuard([archive] { zip_discard(archive); });

    // The sizes the central directory states, all judged before anything is unpacked.
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    QList<zip_stat_t> entries;
    qint64 total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t status;
        zip_stat_init(&status);
        // An entry whose name, size or packed size libzip cannot give makes the whole package
        // unreadable.
        if (zip_stat_index(archive, zip_uint64_t(i), 0, &status) != 0 ||
            !(status.valid & ZIP_STAT_NAME) || !(status.valid & ZIP_STAT_SIZE) ||
            !(status.valid & ZIP_STAT_COMP_SIZE))
            return refuse(Cause::NotAZip);
        const QString name = QString::fromUtf8(status.name);
        // A single size above the limit is refused before it is added, so total never overflows;
        // entries of 200 MiB and 100 MiB reach 300 MiB and are TooLarge.
        if (status.size > zip_uint64_t(MaxTotalSize) ||
            (total += qint64(status.size)) > MaxTotalSize)
            return refuse(Cause::TooLarge);
        // Below the packed size the product cannot overflow: the size is at most MaxTotalSize.
        if (status.comp_size < status.size &&
            status.size > zip_uint64_t(MaxRatio) * status.comp_size)
            return refuse(Cause::ZipBomb, name);
        // Kept in index order, so entries[i] in the second pass matches archive index i.
        entries.append(status);
    }

    QSet<QString> names;
    for (zip_int64_t i = 0; i < count; ++i) {
        const zip_stat_t& status = entries[i];
        const QString name = QString::fromUtf8(status.name);
        // A directory entry holds no file.
        if (name.endsWith(u'/') && status.size == 0 && nameCause(name.chopped(1)) == Cause::None)
            continue;
        Cause why = nameCause(name);
        // The link bit is read only for names that passed, so each entry reports the first cause
        // found.
        if (why == Cause::None && isSymbolicLink(archive, zip_uint64_t(i)))
            why = Cause::SymbolicLink;
        if (why == Cause::None && (status.valid & ZIP_STAT_ENCRYPTION_METHOD) &&
            status.encryption_method != ZIP_EM_NONE)
            why = Cause::Encrypted;
        const QString base = name.section(u'/', -1);
        // Windows holds one file for names that differ only in letter case.
        if (why == Cause::None && names.contains(base.toCaseFolded()))
            why = Cause::SameName;
        QByteArray content;
        if (why == Cause::None)
            why = readEntry(archive, zip_uint64_t(i), status.size, content);
        if (why == Cause::LongerThanDeclared)
            return refuse(why, name);
        if (why != Cause::None) {
            package.Refusals.append({name, why});
            continue;
        }
        // Only accepted files enter the set, so a refused entry never blocks a later one of the
        // same name.
        names.insert(base.toCaseFolded());
        package.Files.append({base, std::move(content)});
    }
    return package;
}

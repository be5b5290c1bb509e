/*
 * Builds zip packages in memory for archive tests and then edits their bytes. zip writes the
 * entries with libzip into a temporary file and returns that file's bytes. declareSize and
 * damageData then change those bytes in place through forEachHeader, which finds every local and
 * central header whose stored name equals the given name. device builds the small XML description
 * that such packages carry.
 */
#include "support/ZipTestSupport.h"

#include "support/TestSupport.h"

#include <QTemporaryDir>
#include <QtEndian>

#include <zip.h>

namespace ZipTest {

QByteArray zip(const QList<Entry>& entries)
{
    // The archive has to go to disk because zip_close writes it there. The folder and its file are
    // removed when the function returns, after the bytes have been read back.
    QTemporaryDir folder;
    const QByteArray path = (folder.path() + QStringLiteral("/package.zip")).toUtf8();
    int error = 0;
    zip_t* archive = zip_open(path.constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    EXPECT_NE(archive, nullptr);
    for (const Entry& entry : entries) {
        if (entry.How == Entry::Kind::Directory) {
            // Directory entries carry no data, so they skip the source and the compression switch
            // below.
            EXPECT_GE(zip_dir_add(archive, entry.Name.constData(), ZIP_FL_ENC_RAW), 0);
            continue;
        }
        // The last argument 0 tells libzip not to free entry.Bytes. libzip reads the buffer at
        // zip_close, and the caller's entries are still alive then.
        zip_source_t* source = zip_source_buffer(archive, entry.Bytes.constData(),
                                                 zip_uint64_t(entry.Bytes.size()), 0);
        const zip_int64_t index =
            zip_file_add(archive, entry.Name.constData(), source, ZIP_FL_ENC_RAW);
        EXPECT_GE(index, 0) << entry.Name.constData();
        const auto at = zip_uint64_t(index);
        switch (entry.How) {
        case Entry::Kind::Stored:
            zip_set_file_compression(archive, at, ZIP_CM_STORE, 0);
            break;
        // The Unix mode sits in the upper 16 bits of the external attributes. Naming the host
        // system as Unix makes readers interpret those bits as a mode.
        case Entry::Kind::SymbolicLink:
            // A Unix link's mode (type 0120000) as the zip format stores it, on every system.
            zip_file_set_external_attributes(archive, at, 0, ZIP_OPSYS_UNIX,
                                             zip_uint32_t(0120777) << 16);
            break;
        // AES-256 with a fixed password gives readers an entry they cannot open without that
        // password.
        case Entry::Kind::Encrypted:
            EXPECT_EQ(zip_file_set_encryption(archive, at, ZIP_EM_AES_256, "secret"), 0);
            break;
        // Deflated entries land here and keep libzip's default compression.
        default:
            break;
        }
    }
    // Closing is what writes the archive, so the bytes are read only after it.
    EXPECT_EQ(zip_close(archive), 0);
    return TestSupport::readFile(QString::fromUtf8(path));
}

namespace {
// Each header of the entry: the offset of its signature and of its name.
template <typename Patch> void forEachHeader(QByteArray& zip, const QByteArray& name, Patch patch)
{
    struct Kind {
        const char* signature;
        int nameLengthAt;
        int nameAt;
    };
    // A local header (PK\x03\x04) keeps its name length at offset 26 and the name at 30. A central
    // directory header (PK\x01\x02) keeps them at 28 and 46. The local flag given to patch is
    // derived from the name offset.
    for (const Kind kind : {Kind{"PK\x03\x04", 26, 30}, Kind{"PK\x01\x02", 28, 46}}) {
        for (qsizetype at = zip.indexOf(kind.signature); at >= 0;
             at = zip.indexOf(kind.signature, at + 1)) {
            const auto* bytes = reinterpret_cast<const uchar*>(zip.constData());
            const quint16 length = qFromLittleEndian<quint16>(bytes + at + kind.nameLengthAt);
            // The compared slice has the stored length, so a name that is only a prefix of another
            // does not match.
            if (zip.mid(at + kind.nameAt, length) == name)
                patch(at, kind.nameAt == 30);
        }
    }
}
} // namespace

void declareSize(QByteArray& zip, const QByteArray& name, quint32 size)
{
    forEachHeader(zip, name, [&](qsizetype at, bool local) {
        // The uncompressed size field lies at offset 22 in a local header and 24 in a central one.
        // Only the declared size changes; the data stays as it is.
        qToLittleEndian(size, reinterpret_cast<uchar*>(zip.data()) + at + (local ? 22 : 24));
    });
}

void damageData(QByteArray& zip, const QByteArray& name)
{
    forEachHeader(zip, name, [&](qsizetype at, bool local) {
        if (!local)
            return;
        const auto* bytes = reinterpret_cast<const uchar*>(zip.constData());
        // Data begins after the 30 fixed bytes, the name and the extra field, whose lengths sit at
        // offsets 26 and 28. For example, a 5-byte name with no extra field puts the data at at +
        // 35.
        const qsizetype data = at + 30 + qFromLittleEndian<quint16>(bytes + at + 26) +
                               qFromLittleEndian<quint16>(bytes + at + 28);
        // The XOR with 0x5a changes several bits of the first data byte, so the content no longer
        // matches its stored checksum.
        zip[data] = char(zip[data] ^ 0x5a);
    });
}

// The picture names follow the prefix: device("a") names logo.png, a-pic.png and a-icon.png.
QByteArray device(const QString& prefix)
{
    return device(prefix, QStringLiteral("logo.png"), prefix + QStringLiteral("-pic.png"),
                  prefix + QStringLiteral("-icon.png"));
}

QByteArray device(const QString& prefix, const QString& logo, const QString& symbol,
                  const QString& icon)
{
    // %1 (the prefix) fills both the device name's text id and the product id unescaped. The three
    // picture names are escaped, so quotes or ampersands in them keep the XML well formed.
    return QStringLiteral(
               "<IODevice xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
               "xsi:schemaLocation=\"http://www.io-link.com/IODD/2010/10 IODD1.1.xsd\">"
               "<ProfileHeader><ProfileRevision>1.1</ProfileRevision></ProfileHeader>"
               "<ProfileBody><DeviceIdentity vendorId=\"1\" vendorName=\"Maker\" deviceId=\"2\">"
               "<VendorLogo name=\"%2\"/><DeviceName textId=\"%1\"/>"
               "<DeviceVariantCollection><DeviceVariant productId=\"%1\" "
               "deviceSymbol=\"%3\" deviceIcon=\"%4\"/>"
               "</DeviceVariantCollection></DeviceIdentity></ProfileBody></IODevice>")
        .arg(prefix, logo.toHtmlEscaped(), symbol.toHtmlEscaped(), icon.toHtmlEscaped())
        .toUtf8();
}

} // namespace ZipTest

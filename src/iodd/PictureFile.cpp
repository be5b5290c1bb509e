#include "iodd/PictureFile.h"

#include "common/FileBytes.h"
#include "common/KtError.h"
#include "common/NativeFiles.h"
#include "iodd/IoddReader.h"

#include <QFileInfo>

namespace PictureFile {

namespace {
struct Signature {
    QByteArrayView start;
    const char* mimeType;
    bool statesItsSize = false;
};

// The fixed start of each kind of picture an IODD may name.
constexpr Signature signatures[] = {
    {QByteArrayView("\x89PNG\r\n\x1a\n", 8), "image/png"},
    {QByteArrayView("\xff\xd8\xff", 3), "image/jpeg"},
    {QByteArrayView("GIF87a", 6), "image/gif"},
    {QByteArrayView("GIF89a", 6), "image/gif"},
    {QByteArrayView("BM", 2), "image/bmp", true},
};

// A bitmap file states its own size in the four bytes after "BM"; two letters alone would let
// any text that starts with them pass.
bool wholeBitmap(const QByteArray& bytes)
{
    if (bytes.size() < 14)
        return false;
    const auto byte = [&bytes](int i) { return quint32(quint8(bytes[i])); };
    const quint32 stated = byte(2) | byte(3) << 8 | byte(4) << 16 | byte(5) << 24;
    return stated == quint32(bytes.size());
}
} // namespace

QByteArray mimeTypeOf(const QByteArray& bytes)
{
    for (const Signature& signature : signatures) {
        if (!bytes.startsWith(signature.start))
            continue;
        if (signature.statesItsSize && !wholeBitmap(bytes))
            return {};
        return signature.mimeType;
    }
    return {};
}

QByteArray read(const QString& path)
{
    int error = 0;
    const std::optional<NativeFiles::Status> status =
        NativeFiles::status(NativeFiles::fromQString(path), error);
    if (!status || status->kind != NativeFiles::Kind::File ||
        QFileInfo(path).size() > IoddReader::MaxFileSize)
        return {};
    try {
        QByteArray bytes = FileBytes::read(path);
        return mimeTypeOf(bytes).isEmpty() ? QByteArray() : bytes;
    } catch (const KtError&) {
        return {};
    }
}

} // namespace PictureFile

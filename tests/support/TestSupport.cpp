/*
 * Helpers shared by the tests. They build paths into the test-data and shared folders, find
 * programs of the build machine, and translate file names when the Windows build runs under Wine.
 * The file helpers record test failures instead of stopping the test.
 */
#include "support/TestSupport.h"

#include "texts/TextTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

using namespace Qt::StringLiterals;

namespace TestSupport {

const TextTable& defaultTexts()
{
    // Built on first use and shared by every later caller.
    static const TextTable texts = [] {
        TextTable table;
        table.Fill_Default_Texts();
        return table;
    }();
    return texts;
}

QString dataPath(const QString& relativePath)
{
    return QStringLiteral(KT_TEST_DATA_DIR "/") + relativePath;
}

void copyTestDevices(const QString& catalogFolder, const QString& standardDefinitionsFolder)
{
    // Copies only the top-level *.xml files of the two data folders. Files already present in a
    // target are not overwritten.
    for (const auto& [from, to] :
         {std::pair{dataPath(u"iolink"_s), catalogFolder},
          std::pair{dataPath(u"iodd/stddef"_s), standardDefinitionsFolder}}) {
        const QDir source(from);
        for (const QString& name : source.entryList({u"*.xml"_s}, QDir::Files))
            QFile::copy(source.filePath(name), QDir(to).filePath(name));
    }
}

QString sharedPath(const QString& relativePath)
{
    const QString path = QStringLiteral(KT_SHARED_DIR "/") + relativePath;
    // Empty when nothing exists there, otherwise the cleaned path.
    return QFileInfo::exists(path) ? QDir::cleanPath(path) : QString();
}

bool underWine()
{
#ifdef Q_OS_WIN
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    // Only Wine's ntdll exports wine_get_version, so plain Windows gives false here.
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
#else
    return false;
#endif
}

QString hostProgram(const QString& name)
{
    // Administrators' programs (the mosquitto broker) too, wherever the PATH leaves them out.
    if (!underWine()) {
        // This search covers PATH first, then the sbin folders, which PATH may omit.
        const QString found = QStandardPaths::findExecutable(name);
        return found.isEmpty() ? QStandardPaths::findExecutable(
                                     name, {QStringLiteral("/usr/local/sbin"),
                                            QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")})
                               : found;
    }
    // Under Wine the host's folders are reached through the Z: drive. bin folders are tried before
    // sbin, and the first file found wins; an empty result means the program is not installed.
    for (const char* folder : {"Z:/usr/local/bin/", "Z:/usr/bin/", "Z:/bin/", "Z:/usr/local/sbin/",
                               "Z:/usr/sbin/", "Z:/sbin/"}) {
        const QString path = QString::fromLatin1(folder) + name;
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

QString hostFileName(const QString& path)
{
#ifdef Q_OS_WIN
    // Wine's own export: the Linux name of a Windows path, the file there or not.
    using UnixName = char* (*)(const wchar_t*);
    const HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll");
    // The export is looked up at run time. On plain Windows it is missing, and the path falls
    // through unchanged.
    const auto unixName = kernel32 ? reinterpret_cast<UnixName>(reinterpret_cast<void*>(
                                         GetProcAddress(kernel32, "wine_get_unix_file_name")))
                                   : nullptr;
    if (unixName) {
        const std::wstring native = QDir::toNativeSeparators(QDir::cleanPath(path)).toStdWString();
        if (char* name = unixName(native.c_str())) {
            const QString result = QString::fromLocal8Bit(name);
            // The Wine export returns a heap buffer, which is freed only after it has been copied
            // into result.
            HeapFree(GetProcessHeap(), 0, name);
            return result;
        }
    }
#endif
    // On Linux the path already is the host's name.
    return path;
}

QByteArray printedText(const QByteArray& bytes)
{
    QByteArray text = bytes;
    // For example, "a\r\nb\r\n" becomes "a\nb\n". A lone CR is kept.
    return text.replace("\r\n", "\n");
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // After a failed open the failure is recorded and the result is empty.
    if (!file.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "cannot read " << path.toStdString();
    return file.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A short write also counts as a failure.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
}

bool makeSymbolicLink(const QString& target, const QString& path)
{
#ifdef Q_OS_WIN
    // Windows must be told whether the target is a folder, and the target is resolved relative to
    // the link's own folder.
    const bool folder = QFileInfo(QFileInfo(path).dir(), target).isDir();
    ::CreateSymbolicLinkW(QDir::toNativeSeparators(path).toStdWString().c_str(),
                          QDir::toNativeSeparators(target).toStdWString().c_str(),
                          (folder ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0) |
                              SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE);
    // Success is judged by whether a link now exists, not by the call's result.
    return QFileInfo(path).isSymbolicLink();
#else
    // QFile::link makes a symbolic link here, and a failure is also recorded with EXPECT.
    const bool made = QFile::link(target, path);
    EXPECT_TRUE(made) << "cannot link " << path.toStdString();
    return made;
#endif
}

} // namespace TestSupport

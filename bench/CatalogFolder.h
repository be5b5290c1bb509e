#pragma once

// The real IODD files of the shared folder, and a catalog folder of 1000 of them, for the
// benchmarks of the catalog's listing and of its window.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace BenchSupport {

struct RealFile {
    QString path;
    QByteArray bytes;
};

inline const QString sharedIodd = QStringLiteral(KT_SHARED_DIR "/iodd/");
inline const QString standardDefinitions = sharedIodd + QStringLiteral("std/");

// Every real file of iodd/ and more/, the largest first.
inline const std::vector<RealFile>& realFiles()
{
    static const std::vector<RealFile> files = [] {
        std::vector<RealFile> all;
        for (const char* folder : {"iodd", "more"}) {
            const QDir dir(sharedIodd + QString::fromUtf8(folder));
            for (const QFileInfo& info :
                 dir.entryInfoList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name)) {
                QFile file(info.filePath());
                if (!file.open(QIODevice::ReadOnly))
                    std::abort();
                all.push_back({info.filePath(), file.readAll()});
            }
        }
        if (all.empty()) {
            std::fprintf(stderr, "../shared/iodd is absent: nothing to measure\n");
            std::exit(0);
        }
        std::sort(all.begin(), all.end(), [](const RealFile& a, const RealFile& b) {
            return a.bytes.size() > b.bytes.size();
        });
        return all;
    }();
    return files;
}

inline constexpr int catalogSize = 1000;

struct CatalogFolder {
    QTemporaryDir dir;
    QStringList paths;
};

// 1000 copies of the real files, language files included as a catalog may hold them.
inline const CatalogFolder& catalogFolder()
{
    static CatalogFolder folder; // a static, so that the folder is removed at exit
    static const bool written = [] {
        if (!folder.dir.isValid())
            return false;
        const std::vector<RealFile>& files = realFiles();
        for (int i = 0; i < catalogSize; ++i) {
            const RealFile& file = files[std::size_t(i) % files.size()];
            const QString path = folder.dir.filePath(QStringLiteral("%1-%2")
                                                         .arg(i, 4, 10, QLatin1Char('0'))
                                                         .arg(QFileInfo(file.path).fileName()));
            QFile out(path);
            if (!out.open(QIODevice::WriteOnly) || out.write(file.bytes) != file.bytes.size())
                return false;
            folder.paths.append(path);
        }
        return true;
    }();
    if (!written)
        std::abort();
    return folder;
}

} // namespace BenchSupport

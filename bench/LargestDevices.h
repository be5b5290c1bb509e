#pragma once

// A configuration whose eight channels hold the eight largest real IODD files, saved as the
// IO-Link window saves it: the input of the IO-Link benchmarks.

#include "iolink/IoLinkConfiguration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace BenchSupport {

inline const QString sharedIodd = QStringLiteral(KT_SHARED_DIR "/iodd/");

struct LargestDevices {
    QString setAccessFile;
    QStringList files; // every file loading reads: the configuration file and the copies

    // Written into the configuration folder confFolder; the devices come from the shared IODD
    // folder, which then is the catalog.
    explicit LargestDevices(const QString& confFolder)
    {
        QFileInfoList devices;
        for (const QFileInfo& info : QDir(sharedIodd + QStringLiteral("iodd"))
                                         .entryInfoList({QStringLiteral("*.xml")}, QDir::Files)) {
            QFile file(info.filePath());
            if (file.open(QIODevice::ReadOnly) && file.read(4096).contains("<IODevice"))
                devices.append(info);
        }
        if (devices.size() < 8) {
            std::fprintf(stderr, "../shared/iodd is absent: nothing to measure\n");
            std::exit(0);
        }
        std::sort(devices.begin(), devices.end(),
                  [](const QFileInfo& a, const QFileInfo& b) { return a.size() > b.size(); });
        IoLinkConfiguration configuration(PortLayout{}, folders(confFolder));
        setAccessFile = QDir(confFolder).filePath(QStringLiteral("IOLink_SetAccess.xml"));
        files.append(setAccessFile);
        for (int k = 1; k <= 8; ++k) {
            const QString name = devices[k - 1].fileName();
            if (configuration.Insert_IODD_File(k, name) !=
                IoLinkConfiguration::InsertResult::Inserted)
                std::abort();
            configuration.setPin4Mode(k, TChannel_IOLink::IOLink);
            files.append(QDir(confFolder).filePath(QStringLiteral("IODD/") + name));
        }
        configuration.Add_Name_to_Configuration();
        configuration.Save_Configuration(setAccessFile);
        qint64 bytes = 0;
        for (const QString& path : files)
            bytes += QFileInfo(path).size();
        const QByteArray text = configuration.fileBytes();
        std::fprintf(stderr,
                     "%lld bytes in %lld files; IOLink_SetAccess.xml: %lld bytes, %lld "
                     "variable, %lld process-data and %lld event records\n",
                     static_cast<long long>(bytes), static_cast<long long>(files.size()),
                     static_cast<long long>(text.size()),
                     static_cast<long long>(text.count("<Variable ")),
                     static_cast<long long>(text.count("<PD_Record ")),
                     static_cast<long long>(text.count("<Event ")));
    }

    static IoLinkConfiguration::Folders folders(const QString& confFolder)
    {
        return {confFolder, sharedIodd + QStringLiteral("iodd"),
                sharedIodd + QStringLiteral("std/")};
    }
};

} // namespace BenchSupport

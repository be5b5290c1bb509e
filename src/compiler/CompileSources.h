#pragma once

#include "compiler/DevicePhysicalLayer.h"

#include <QByteArray>
#include <QString>

#include <optional>

// What a compile reads: the bytes of the three configuration files (absent when a file does not
// exist), the names they go by in messages, and where the devices' IODDs are found. Tests and
// the fuzzer hand in bytes; the tool reads a configuration folder.
struct CompileSources final {
    std::optional<QByteArray> parGen;
    std::optional<QByteArray> ioLinkSetAccess;
    std::optional<QByteArray> mqttSetTopic;
    QString parGenOrigin = QStringLiteral("ParGen.xml");
    QString ioLinkSetAccessOrigin = QStringLiteral("IOLink_SetAccess.xml");
    QString mqttSetTopicOrigin = QStringLiteral("MQTT_Set_Topic.xml");
    DevicePhysicalLayer::Source devices = DevicePhysicalLayer::none();

    // The three files at their paths, the IODDs in confFolder/IODD read with the standard
    // definitions of standardDefinitionsFolder. Throws KtError when a file exists but cannot be
    // read.
    static CompileSources fromFiles(const QString& parGenPath, const QString& ioLinkSetAccessPath,
                                    const QString& mqttSetTopicPath, const QString& confFolder,
                                    const QString& standardDefinitionsFolder);
    // The files of the configuration folder under their fixed names.
    static CompileSources fromFolder(const QString& confFolder,
                                     const QString& standardDefinitionsFolder);
};

#pragma once

#include "compiler/DevicePhysicalLayer.h"

#include <QByteArray>
#include <QString>

#include <optional>

// What a compile reads: the bytes of the three configuration files (absent when a file does not
// exist), the names they go by in messages, and where the devices' IODDs are found. Tests and
// the fuzzer hand in bytes; the tool reads a configuration folder (FolderSources).
struct CompileSources final {
    std::optional<QByteArray> parGen;
    std::optional<QByteArray> ioLinkSetAccess;
    std::optional<QByteArray> mqttSetTopic;
    QString parGenOrigin = QStringLiteral("ParGen.xml");
    QString ioLinkSetAccessOrigin = QStringLiteral("IOLink_SetAccess.xml");
    QString mqttSetTopicOrigin = QStringLiteral("MQTT_Set_Topic.xml");
    DevicePhysicalLayer::Source devices = DevicePhysicalLayer::none();
};

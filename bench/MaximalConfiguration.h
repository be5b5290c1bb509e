/*
 * Builds, once per program, a temporary configuration folder from the largest device files of the
 * shared IODD folder plus three generated XML files. configuration() sorts the device files by
 * size, links up to eight that contain "<IODevice" into an IODD subfolder, decodes each with the
 * standard definitions and writes one channel per device, using processData for the process-data
 * records and attribute for every escaped value. It then writes ParGen.xml, IOLink_SetAccess.xml
 * and MQTT_Set_Topic.xml. The returned Configuration keeps the bytes of every file read or
 * written: device files first, then the three generated files in that order.
 */
#pragma once

// The largest configuration the converter takes: eight channels with the eight largest real
// device files, every variable (up to 255 a device), the process data of the first layout and
// every event enabled; 1024 publications and 1024 subscriptions. The input of the compile and
// report benchmarks.

#include "iodd/TComplexDataType.h"
#include "iodd/TDataType.h"
#include "iodd/TEventCollection.h"
#include "iodd/TEventData.h"
#include "iodd/TIODD.h"
#include "iodd/TProcessData.h"
#include "iodd/TProcessDataCollection.h"
#include "iodd/TProfileBody.h"
#include "iodd/TRecordItem.h"
#include "iodd/TVariable.h"
#include "iodd/TVariableCollection.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <variant>
#include <vector>

namespace BenchSupport {

inline const QString ioddFolder = QStringLiteral(KT_SHARED_DIR "/iodd/iodd");
inline const QString standardDefinitions = QStringLiteral(KT_SHARED_DIR "/iodd/std/");

// The value is HTML-escaped, so quotes or ampersands in names cannot break the element, and the
// leading space lets the result follow an element name or another attribute directly;
// attribute("Code", "5") gives ` Code="5"`.
inline QByteArray attribute(const char* name, const QString& value)
{
    return QByteArray(" ") + name + "=\"" + value.toHtmlEscaped().toUtf8() + "\"";
}

// Turns one direction of a process-data layout into PD_Record elements; a null direction gives an
// empty text, so a layout without inputs or outputs still yields valid empty containers.
inline QByteArray processData(const TIODD& iodd, const TProcessDataInOut* data, bool in)
{
    QByteArray records;
    if (!data)
        return records;
    const TDataType* type = iodd.resolveDataType(data->DataType.get(), false);
    const TComplexDataType* complex = type ? type->ComplexDataType.get() : nullptr;
    // Input records number their positions from 0 and output records from 700, so the two
    // directions of one channel get distinct positions.
    int position = in ? 0 : 700;
    // A record type gives one record per TRecordItem alternative of its items, other alternatives
    // being skipped; three record items of an input give positions 0, 1 and 2.
    if (complex && !complex->Arr_RecItem.empty()) {
        for (const auto& entry : complex->Arr_RecItem) {
            if (const TRecordItem* item = std::get_if<TRecordItem>(&entry)) {
                const QString subIndex = QString::number(item->SubIndex);
                records += "<PD_Record" + attribute("VariableId", data->Id) +
                           attribute("SubIndex", subIndex) + " BitLength=\"8\"" +
                           attribute("Gradient", data->Get_Gradient(iodd, false, in, subIndex)) +
                           " Offset=\"0\" UnitCode=\"-1\"" +
                           attribute("Position", QString::number(position++)) + " Bit=\"0\"" +
                           attribute("BitOffset", QString::number(item->BitOffset)) +
                           " Name=\"n\" VarType=\"BooleanT\"/>";
            }
        }
    } else {
        // A type without record items gives a single record carrying the whole bit length of the
        // data.
        records += "<PD_Record" + attribute("VariableId", data->Id) +
                   attribute("BitLength", QString::number(data->BitLength)) +
                   " Gradient=\"0.1\" Offset=\"0\" UnitCode=\"1001\" Position=\"0\" Bit=\"0\"/>";
    }
    return records;
}

struct Configuration {
    QTemporaryDir dir;
    QString folder;
    // In order: each linked device file, then ParGen.xml, IOLink_SetAccess.xml and
    // MQTT_Set_Topic.xml.
    std::vector<QByteArray> readFiles; // what the compile parses
};

// Made once, in a temporary folder.
inline const Configuration& configuration()
{
    // Both statics are set up on the first call only, so the folder and its files are made once;
    // the temporary folder lives until the program exits.
    static Configuration config;
    static const bool made = [] {
        QFileInfoList files =
            QDir(ioddFolder).entryInfoList({QStringLiteral("*.xml")}, QDir::Files);
        // Sorted largest first, so the eight channels take the eight largest device files that
        // qualify.
        std::sort(files.begin(), files.end(),
                  [](const QFileInfo& a, const QFileInfo& b) { return a.size() > b.size(); });
        config.folder = config.dir.filePath(QStringLiteral("Maximal"));
        QDir().mkpath(config.folder + QStringLiteral("/IODD"));
        QByteArray channels;
        int used = 0;
        for (const QFileInfo& info : files) {
            if (used == 8)
                break;
            QFile file(info.filePath());
            // An unreadable file makes the lambda return false, which aborts the program below.
            if (!file.open(QIODevice::ReadOnly))
                return false;
            const QByteArray bytes = file.readAll();
            // Files without "<IODevice" are skipped without counting toward the eight channels.
            if (!bytes.contains("<IODevice"))
                continue;
            // A link, not a copy: the compile reads the real file in place.
            if (!QFile::link(info.filePath(),
                             config.folder + QStringLiteral("/IODD/") + info.fileName()))
                return false;
            config.readFiles.push_back(bytes);
            TIODD iodd;
            iodd.FStandardDef_Path = standardDefinitions;
            iodd.Decode_IODD(info.filePath(), false);
            const TDeviceFunction& function = *iodd.ProfileBody->DeviceFunction;
            channels += "<Channel><IODD_File" + attribute("FileName", info.fileName()) +
                        " Pin4Mode=\"IO-Link\" ReadPin2=\"N\" Pin2Pos=\"\" Pin2Bit=\"\" "
                        "Pin2Inv=\"N\" Pin2InType=\"None\" Pin2Mne=\"\" Pin4Pos=\"\" Pin4Bit=\"\" "
                        "Pin4Inv=\"N\" Pin4Mne=\"\" TimeOut=\"100\"/><Variables>";
            // The count is raised before the test, so the 256th variable breaks the loop and at
            // most 255 are written per device.
            int variables = 0;
            for (const auto& variable : function.VariableCollection->Var_List) {
                if (++variables > 255)
                    break;
                channels += "<Variable Enable=\"True\"" +
                            attribute("Index", QString::number(variable->Index)) +
                            " SubIndex=\"\" Value=\"\" Position=\"0\" Bit=\"0\" Time=\"1000\" "
                            "On_CMD=\"False\" On_Change=\"True\" On_Timer=\"False\" Length=\"8\" "
                            "Access=\"Read Write\" ReadTime=\"\" ReadPos=\"\" ReadBit=\"\" "
                            "Total_bit_length=\"8\" SubindexAccessSupported=\"0\" Bit_offset=\"\" "
                            "Name=\"n\" VarType=\"UIntegerT\"/>";
            }
            channels += "</Variables><ProcessData><processDataCondition>0</processDataCondition>";
            const auto& layouts = function.ProcessDataCollection->ProcessData_List;
            // Only the first layout is used; a device without layouts gets an empty ProcessData
            // element.
            if (!layouts.empty()) {
                channels += "<ProcessDataIn>" +
                            processData(iodd, layouts.front()->ProcessDataIn.get(), true) +
                            "</ProcessDataIn><ProcessDataOut>" +
                            processData(iodd, layouts.front()->ProcessDataOut.get(), false) +
                            "</ProcessDataOut>";
            }
            channels += "</ProcessData><Events>";
            for (const auto& event : function.EventCollection->Event_List) {
                channels +=
                    "<Event Enable=\"True\"" + attribute("Code", QString::number(event->Code)) +
                    " TimeOut=\"1000\" Position=\"0\" Bit=\"0\" Mnemonic=\"m\" Name=\"n\"/>";
            }
            channels += "</Events></Channel>";
            ++used;
        }
        // No qualifying device file ends the program with success rather than an abort, so a
        // checkout without the shared folder just measures nothing.
        if (used == 0) {
            std::fprintf(stderr, "../shared/iodd is absent: nothing to measure\n");
            std::exit(0);
        }
        const QByteArray ioLink =
            "<IO-Link><IO-Link_Channels>" + channels + "</IO-Link_Channels></IO-Link>";
        QByteArray publish;
        QByteArray subscribe;
        // Short texts: with the tables of 2048 topics (94208 bytes) the region of bank 3 leaves
        // about 36 KB for every text; longer topics or templates are refused as too large.
        for (int i = 0; i < 1024; ++i) {
            // Row i gets topic p/i or s/i and position i, so every topic name and position is
            // unique across the 1024 rows.
            const QByteArray n = QByteArray::number(i);
            publish +=
                "<row Topic=\"p/" + n +
                "\" Retained=\"N\" QoS=\"1\" DataType=\"Float\" Dimension=\"4\" Position=\"" + n +
                "\" IPAddress=\"\" InputTemplate=\"\" Template=\"$VALUE$\" OnChange=\"Y\" "
                "OnTimer=\"Y\" Time=\"1000\" Mnemonic=\"\"/>";
            subscribe += "<row Topic=\"s/" + n +
                         "\" Retained=\"\" QoS=\"0\" DataType=\"Int\" Dimension=\"2\" Position=\"" +
                         n +
                         "\" IPAddress=\"\" Port=\"\" EthType=\"\" InputTemplate=\"\" "
                         "Template=\"{&quot;v&quot;:$VALUE$}\" Mnemonic=\"\"/>";
        }
        const QByteArray topics = "<MQTT_Set_Topic><MQTT_Publish>" + publish +
                                  "</MQTT_Publish><MQTT_Subscribe>" + subscribe +
                                  "</MQTT_Subscribe></MQTT_Set_Topic>";
        // The 1500-character certificate makes the general parameters file carry a long text
        // alongside the short fields.
        const QByteArray parGen =
            "<Par_Gen><Eth_Conn_Device_Name>bench</Eth_Conn_Device_Name>"
            "<IOLink_SelectDevice>GW40512-A1-8A</IOLink_SelectDevice>"
            "<Ethernet_IP1>10</Ethernet_IP1><Ethernet_IP2>0</Ethernet_IP2>"
            "<Ethernet_IP3>0</Ethernet_IP3><Ethernet_IP4>7</Ethernet_IP4>"
            "<MQTT_Server_URL>broker.example</MQTT_Server_URL><MQTT_Client_ID>bench</"
            "MQTT_Client_ID>"
            "<TLS_Server_Auth_Certificate>" +
            QByteArray(1500, 'c') +
            "</TLS_Server_Auth_Certificate><NTP_Server_URL>ntp</NTP_Server_URL></Par_Gen>";
        // Written in this order and appended to readFiles after the device bytes; a failed open or
        // short write returns false and aborts.
        for (const auto& [name, bytes] :
             {std::pair{"ParGen.xml", parGen}, std::pair{"IOLink_SetAccess.xml", ioLink},
              std::pair{"MQTT_Set_Topic.xml", topics}}) {
            QFile file(config.folder + u'/' + QString::fromUtf8(name));
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
                return false;
            config.readFiles.push_back(bytes);
        }
        return true;
    }();
    // Any failure while building the folder aborts, since a partial configuration would measure
    // something else.
    if (!made)
        std::abort();
    return config;
}

} // namespace BenchSupport

/*
 * Builds a complete simulator configuration folder from a Configuration. write makes the folder
 * Sim inside the given temporary folder, copies the fixture device description into its IODD
 * folder, and writes ParGen.xml, MQTT_Set_Topic.xml and IOLink_SetAccess.xml around the given
 * fragments. publishRow, subscribeRow and processDataRecord produce those fragments as raw XML
 * text, which callers join into the Configuration fields. writeParGen adds the elements the checks
 * need whenever a test leaves them out. compile turns a written folder into its three banks in
 * memory, so tests can alter bank bytes before handing them to the simulator.
 */
#pragma once

// Configurations for the simulator's tests, written by the test into a temporary folder: a
// ParGen.xml with the MQTT elements given, the topic rows given, and channel 1 holding our small
// fixture device with the process-data records given.

#include "compiler/BankCompiler.h"
#include "configuration/FolderSources.h"

#include "support/TestSupport.h"

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace SimTest {

// The fields are raw XML inserted verbatim. An empty field leaves its section empty, so a default
// Configuration yields a folder without rows or records.
struct Configuration {
    // Given elements replace writeParGen's defaults by name and are written in this order.
    std::vector<std::pair<QByteArray, QByteArray>> parGen; // element, text
    QByteArray publish;                                    // <row .../> elements
    QByteArray subscribe;
    QByteArray processDataIn; // <PD_Record .../> elements of channel 1
    QByteArray processDataOut;
};

// Text goes in unescaped, so a template that holds quotes must arrive as &quot;. OnTimer is Y, and
// Time holds the milliseconds, only when timerMs is above 0. A timerMs of 200 gives OnTimer="Y"
// Time="200", while 0 gives OnTimer="N" Time="".
inline QByteArray publishRow(const QByteArray& topic, const QByteArray& type, int length,
                             int position, const QByteArray& pattern, bool onChange,
                             int timerMs = 0, const QByteArray& qos = "0", bool retained = false,
                             const QByteArray& mnemonic = "")
{
    return "<row Topic=\"" + topic + "\" Retained=\"" + (retained ? "Y" : "N") + "\" QoS=\"" + qos +
           "\" DataType=\"" + type + "\" Dimension=\"" + QByteArray::number(length) +
           "\" Position=\"" + QByteArray::number(position) +
           "\" IPAddress=\"\" InputTemplate=\"\" Template=\"" + pattern + "\" OnChange=\"" +
           (onChange ? "Y" : "N") + "\" OnTimer=\"" + (timerMs > 0 ? "Y" : "N") + "\" Time=\"" +
           (timerMs > 0 ? QByteArray::number(timerMs) : QByteArray()) + "\" Mnemonic=\"" +
           mnemonic + "\"/>";
}

// Subscription rows have an empty Retained attribute and no OnChange or timer attributes.
inline QByteArray subscribeRow(const QByteArray& topic, const QByteArray& type, int length,
                               int position, const QByteArray& pattern, const QByteArray& qos = "0")
{
    return "<row Topic=\"" + topic + "\" Retained=\"\" QoS=\"" + qos + "\" DataType=\"" + type +
           "\" Dimension=\"" + QByteArray::number(length) + "\" Position=\"" +
           QByteArray::number(position) +
           "\" IPAddress=\"\" Port=\"\" EthType=\"\" InputTemplate=\"\" Template=\"" + pattern +
           "\" Mnemonic=\"\"/>";
}

// Every record is a UIntegerT variable with VariableId PD. Gradient and Offset are written as
// given and default to 1 and 0.
inline QByteArray processDataRecord(const QByteArray& name, int bitLength, int position, int bit,
                                    const QByteArray& gradient = "1", int offset = 0)
{
    return "<PD_Record VariableId=\"PD\" SubIndex=\"\" BitLength=\"" +
           QByteArray::number(bitLength) + "\" Gradient=\"" + gradient + "\" Offset=\"" +
           QByteArray::number(offset) + "\" UnitCode=\"-1\" Position=\"" +
           QByteArray::number(position) + "\" Bit=\"" + QByteArray::number(bit) +
           "\" BitOffset=\"0\" Name=\"" + name + "\" VarType=\"UIntegerT\"/>";
}

// ParGen.xml with the elements given and those the checks ask for.
inline void writeParGen(const QString& folder,
                        const std::vector<std::pair<QByteArray, QByteArray>>& given)
{
    QByteArray parGen = "<Par_Gen>\n<Eth_Conn_Device_Name>sim</Eth_Conn_Device_Name>\n"
                        "<Ethernet_IP1>10</Ethernet_IP1><Ethernet_IP2>0</Ethernet_IP2>"
                        "<Ethernet_IP3>0</Ethernet_IP3><Ethernet_IP4>7</Ethernet_IP4>\n";
    // What the checks ask for, unless the test gives its own.
    std::vector<std::pair<QByteArray, QByteArray>> elements = given;
    // A default is appended only where no given element has its name. For example, a given
    // MQTT_Client_ID of sim-will is kept, and the default sim is dropped.
    for (const auto& [element, text] :
         std::vector<std::pair<QByteArray, QByteArray>>{{"MQTT_Server_URL", "127.0.0.1"},
                                                        {"MQTT_Client_ID", "sim"},
                                                        {"NTP_Server_URL", "127.0.0.1"},
                                                        {"NTP_Poll_Time", "600"}}) {
        if (std::none_of(elements.begin(), elements.end(),
                         [&](const auto& entry) { return entry.first == element; }))
            elements.emplace_back(element, text);
    }
    // The texts are written without escaping.
    for (const auto& [element, text] : elements)
        parGen += "<" + element + ">" + text + "</" + element + ">\n";
    parGen += "</Par_Gen>\n<!--SW_VERSION = 1.004-->\n";
    TestSupport::writeFile(folder + QStringLiteral("/ParGen.xml"), parGen);
}

inline QString write(const QTemporaryDir& dir, const Configuration& c)
{
    // Always the subfolder Sim, so a second write into the same dir rewrites the same files.
    const QString folder = dir.filePath(QStringLiteral("Sim"));
    // mkpath creates Sim and its IODD folder in one call, and it also succeeds when they already
    // exist.
    QDir().mkpath(folder + QStringLiteral("/IODD"));
    const QString fixture =
        TestSupport::dataPath(QStringLiteral("compiler/SmallConfiguration/IODD/SmallDevice.xml"));
    // Channel 1 names this file, so it must lie in the IODD folder.
    TestSupport::writeFile(folder + QStringLiteral("/IODD/SmallDevice.xml"),
                           TestSupport::readFile(fixture));
    writeParGen(folder, c.parGen);
    TestSupport::writeFile(folder + QStringLiteral("/MQTT_Set_Topic.xml"),
                           "<MQTT_Set_Topic><MQTT_Publish>" + c.publish +
                               "</MQTT_Publish><MQTT_Subscribe>" + c.subscribe +
                               "</MQTT_Subscribe></MQTT_Set_Topic>\n<!--SW_VERSION = 1.004-->\n");
    // One channel in IO-Link mode, referring to SmallDevice.xml. The process-data fragments go
    // into its ProcessDataIn and ProcessDataOut.
    TestSupport::writeFile(
        folder + QStringLiteral("/IOLink_SetAccess.xml"),
        "<IO-Link><IO-Link_Channels><Channel><IODD_File FileName=\"SmallDevice.xml\" "
        "Pin4Mode=\"IO-Link\" ReadPin2=\"N\" Pin2Pos=\"1400\" Pin2Bit=\"0\" Pin2Inv=\"N\" "
        "Pin2InType=\"None\" Pin2Mne=\"\" Pin4Pos=\"1400\" Pin4Bit=\"1\" Pin4Inv=\"N\" "
        "Pin4Mne=\"\" TimeOut=\"10\"/><Variables/><ProcessData><processDataCondition>0"
        "</processDataCondition><ProcessDataIn>" +
            c.processDataIn + "</ProcessDataIn><ProcessDataOut>" + c.processDataOut +
            "</ProcessDataOut></ProcessData><Events/></Channel></IO-Link_Channels></IO-Link>\n"
            "<!--SW_VERSION = 1.004-->\n");
    return folder;
}

// The three banks of the folder, compiled in memory.
inline std::array<QByteArray, 3> compile(const QString& folder)
{
    BankCompiler compiler;
    // Reads the folder's files as the compiler's sources and compiles all banks. bank(1) to
    // bank(3) are then returned as byte arrays.
    compiler.Compile_Banks(FolderSources::read(folder, QString()));
    return {compiler.bank(1), compiler.bank(2), compiler.bank(3)};
}

} // namespace SimTest

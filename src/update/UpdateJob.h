#pragma once

#include "common/Message.h"

#include <QString>
#include <QStringList>

#include <optional>

class TextTable;

// What the user chose for one device update.
struct UpdateRequest {
    QString IP_Address_Dev; // the four fields joined with "." as typed
    int option = 0;         // 0 firmware + configuration, 1 firmware, 2 configuration
    bool readBack = true;
    QString Master_Folder; // absolute
    QString Conf_Folder;   // absolute
};

// The update job Ethernet_Update.xml that the external updater carries out.
namespace UpdateJob {

QString jobPath(const QString& Exe_Folder); // Exe_Folder + "/Ethernet_Update.xml"

// The files the job names for the option, in operation order (absolute paths, the platform's
// separators).
QStringList operationFiles(const UpdateRequest& request);

// The firmware files of MASTER the option needs that are missing (empty for option 2).
QStringList missingFirmware(const UpdateRequest& request);

// The option to offer first: the one last used, or the configuration alone (2) when a firmware
// file that option needs is not in MASTER (the tool is shipped without firmware).
int preselectedOption(const UpdateRequest& lastUsed);

// The refusal to show when firmware files the option needs are missing (naming every one),
// nothing otherwise: the updater would stop half-way through the device's memory.
std::optional<Message> firmwareRefusal(const UpdateRequest& request, const TextTable& texts);

// Writes the job, replacing the file whole; throws KtError naming the file when it cannot be
// written, the old job staying as it was. The files named are not looked for.
void Compile_XML_Parameter_New_Boot(const UpdateRequest& request, const QString& jobPath);

} // namespace UpdateJob

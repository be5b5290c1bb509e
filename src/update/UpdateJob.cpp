/*
 * Writes the XML job file the updater reads, and answers questions about the files it names. The
 * option number chooses the operations: 0 gives firmware and configuration, 1 firmware only, 2
 * configuration only, and any other number none. An operation's path joins the master or
 * configuration folder, according to its Source, with its file name.
 * Compile_XML_Parameter_New_Boot writes the header, the protection and one Operation element per
 * chosen operation. missingFirmware, preselectedOption and firmwareRefusal look only at the master
 * files.
 */
#include "update/UpdateJob.h"

#include "common/TextFormat.h"
#include "common/Xml.h"
#include "texts/TextTable.h"

#include <QDir>
#include <QFileInfo>

#include <vector>

namespace UpdateJob {

namespace {

enum class Source { Master, Configuration };

struct Operation {
    Source source;
    // A path relative to the folder its Source selects; configuration files sit under bin/.
    const char* fileName; // inside its folder
    // Kept as text and copied unchanged into Ope_Start_Address.
    const char* startAddress;
};

// In the order the updater writes them; the device starts its application after the last.
constexpr Operation Firmware[] = {
    {Source::Master, "Sim40512.sim", "0x8000"},
    {Source::Master, "web_files_io_link.bin", "0xC0000"},
};
constexpr Operation Configuration[] = {
    {Source::Configuration, "bin/bank1.bin", "0x07000"},
    {Source::Configuration, "bin/bank2.bin", "0x80000"},
    {Source::Configuration, "bin/bank3.bin", "0xA0000"},
};

bool includesFirmware(int option)
{
    return option == 0 || option == 1;
}
bool includesConfiguration(int option)
{
    return option == 0 || option == 2;
}

// Firmware operations come before configuration ones, so for option 0 the configuration banks are
// written last.
std::vector<Operation> operations(int option)
{
    std::vector<Operation> list;
    // One at a time: GCC 12 at -O3 (the Windows build) warns falsely about a range insert here.
    const auto append = [&list](const auto& operations) {
        for (const Operation& operation : operations)
            list.push_back(operation);
    };
    if (includesFirmware(option))
        append(Firmware);
    if (includesConfiguration(option))
        append(Configuration);
    return list;
}

QString filePath(const UpdateRequest& request, const Operation& operation)
{
    const QString& folder =
        operation.source == Source::Master ? request.Master_Folder : request.Conf_Folder;
    // With "C:/cfg" and "bin/bank1.bin" this gives "C:\cfg\bin\bank1.bin" on Windows; the
    // separators are the system's own.
    return QDir::toNativeSeparators(folder + u'/' + QLatin1String(operation.fileName));
}

void appendOperation(pugi::xml_node operations, const UpdateRequest& request,
                     const Operation& operation, bool first, bool last)
{
    // Master files get bank type 1 and configuration files bank type 2. CSS writing is set only
    // when firmware is the first operation of the list.
    const bool firmware = operation.source == Source::Master;
    pugi::xml_node node = operations.append_child("Operation");
    // Written as child elements in this order. Protection and the operation's IP address are left
    // empty.
    const std::pair<const char*, QString> values[] = {
        {"Ope_Protection_Enabled", QString()},
        {"Ope_GoToBoot_Before", QStringLiteral("0")},
        {"Ope_GoToApp_Before", QStringLiteral("0")},
        {"Ope_IP_Address", QString()},
        {"Ope_Port", QStringLiteral("2008")},
        {"Ope_Port_Sec", QStringLiteral("2007")},
        {"Ope_Erase_Memory", QStringLiteral("0")},
        {"Ope_FileName", filePath(request, operation)},
        {"Ope_Start_Address", QLatin1String(operation.startAddress)},
        {"Ope_Memory_Type", QStringLiteral("0")},
        {"Ope_Bank_Type", firmware ? QStringLiteral("1") : QStringLiteral("2")},
        {"Ope_Read_Back", request.readBack ? QStringLiteral("1") : QStringLiteral("0")},
        {"Ope_Write_CSS", firmware && first ? QStringLiteral("1") : QStringLiteral("0")},
        {"Ope_Address_CSS", QStringLiteral("0x07A00")},
        {"Ope_Command_CSS", QStringLiteral("0x02")},
        {"Ope_Write_Internal_Data", QStringLiteral("0")},
        {"Ope_WID_Address", QStringLiteral("0x07810")},
        {"Ope_WID_Command", QStringLiteral("0x02")},
        {"Ope_WID_Data", QStringLiteral("0x00, 0x00, 0x00, 0x01")},
        {"Ope_GoToApp_After", last ? QStringLiteral("1") : QStringLiteral("0")},
    };
    for (const auto& [name, value] : values)
        Xml::appendTextElement(node, name, value);
}

} // namespace

QString jobPath(const QString& Exe_Folder)
{
    // The job file always sits in the program folder under this one fixed name.
    return Exe_Folder + QStringLiteral("/Ethernet_Update.xml");
}

QStringList operationFiles(const UpdateRequest& request)
{
    QStringList files;
    for (const Operation& operation : operations(request.option))
        files.append(filePath(request, operation));
    return files;
}

QStringList missingFirmware(const UpdateRequest& request)
{
    QStringList missing;
    for (const Operation& operation : operations(request.option)) {
        const QString path = filePath(request, operation);
        // Configuration bank files are never checked here; only the master files are.
        if (operation.source == Source::Master && !QFileInfo(path).isFile())
            missing.append(path);
    }
    return missing;
}

int preselectedOption(const UpdateRequest& lastUsed)
{
    // If option 0 was last used and Sim40512.sim is missing, option 2 is preselected. Option 2 has
    // no master files, so it always stands.
    return missingFirmware(lastUsed).isEmpty() ? lastUsed.option : 2;
}

std::optional<Message> firmwareRefusal(const UpdateRequest& request, const TextTable& texts)
{
    const QStringList missing = missingFirmware(request);
    if (missing.isEmpty())
        return std::nullopt;
    // One missing file names it through entry 1440.
    if (missing.size() == 1)
        return Message::error(TextFormat::printf(texts.text(1440), missing.first()));
    // All at once: the user fetches them in one go, not one refusal after another.
    return Message::error(
        TextFormat::printf(texts.text(3805), u'"' + missing.join(QStringLiteral("\", \"")) + u'"'));
}

void Compile_XML_Parameter_New_Boot(const UpdateRequest& request, const QString& jobPath)
{
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("Ethernet_Update");
    const std::pair<const char*, QString> header[] = {
        {"Version", QStringLiteral("1000")},
        {"Title", QStringLiteral("Velmar - KT40512 Ethernet Update")},
        {"IP_Address_Dev", request.IP_Address_Dev},
        {"Application_Port", QStringLiteral("10000")},
        {"Boot_Port", QStringLiteral("2008")},
        {"Boot_Port_Sec", QStringLiteral("2007")},
        {"Address_Protection", QStringLiteral("0x07800")},
    };
    for (const auto& [name, value] : header)
        Xml::appendTextElement(root, name, value);
    Xml::appendTextElement(root.append_child("Protections"), "Protection", QStringLiteral("0x1F5"));

    pugi::xml_node list = root.append_child("Operations");
    const std::vector<Operation> chosen = operations(request.option);
    // For option 1 the .sim operation is first and gets CSS, and the web file operation is last
    // and gets GoToApp_After. For option 2 no operation gets CSS.
    for (std::size_t i = 0; i < chosen.size(); ++i)
        appendOperation(list, request, chosen[i], i == 0, i + 1 == chosen.size());
    // Replaces any job file already at jobPath and writes the XML declaration.
    Xml::save(document, jobPath, Xml::Declaration::Write);
}

} // namespace UpdateJob

#include "iolink/IoLinkFolder.h"

#include "common/KtError.h"
#include "common/TextFormat.h"
#include "iolink/IoLinkCheck.h"
#include "mqtt/Bank3Room.h"
#include "mqtt/PublishTriggers.h"
#include "mqtt/TopicCheck.h"
#include "mqtt/TopicCoverage.h"
#include "mqtt/TopicFile.h"
#include "parameters/ParGenFile.h"
#include "parameters/ParameterCheck.h"
#include "shell/AppState.h"

#include <QDir>
#include <QFileInfo>

namespace {
// The places the topic window admits in both areas.
constexpr int TopicAreaBytes = 1440;

AppState folderState(const QString& confFolder, const QString& appFolder)
{
    AppState state;
    state.setExeFolder(appFolder);
    state.Conf_Folder = QDir::cleanPath(confFolder);
    state.Set_Files();
    return state;
}
} // namespace

IoLinkFolder::IoLinkFolder(const QString& confFolder, const QString& appFolder)
{
    const AppState state = folderState(confFolder, appFolder);
    m_setAccessFile = state.File_IOLink_SetAccess;
    m_configuration = std::make_unique<IoLinkConfiguration>(
        PortLayout::fromParGen(state.File_ParGen),
        IoLinkConfiguration::Folders{state.Conf_Folder, state.IODD_Catalog_Folder,
                                     state.IOLink_StaDef_Folder});
    const IoLinkConfiguration::LoadOutcome outcome =
        m_configuration->Load_Configuration(m_setAccessFile);
    if (!outcome.fileError.isEmpty())
        throw KtError(outcome.fileError);
    m_unreadableCopies = outcome.unreadableCopies;
}

IoLinkFolder::~IoLinkFolder() = default;

CheckResult IoLinkFolder::checkAndSave(const TextTable& texts, QChar decimalSeparator)
{
    const CheckResult result =
        IoLinkCheck::Check_Configuration(*m_configuration, texts, decimalSeparator);
    if (result.passed) {
        m_configuration->Add_Name_to_Configuration();
        m_configuration->Save_Configuration(m_setAccessFile);
    }
    return result;
}

IoLinkFolder::FolderCheck IoLinkFolder::checkFolder(const QString& confFolder,
                                                    const QString& appFolder,
                                                    const TextTable& texts, QChar decimalSeparator)
{
    const AppState state = folderState(confFolder, appFolder);
    FolderCheck check;
    check.parameters = Controllo_Dati(ParGenFile::read(state.File_ParGen), texts);
    const IoLinkFolder ioLink(confFolder, appFolder);
    check.ioLink =
        IoLinkCheck::Check_Configuration(ioLink.configuration(), texts, decimalSeparator);
    const TopicFile::Content topics = TopicFile::read(state.File_MQTT_Set_Topic);
    if (!topics.error.isEmpty()) {
        check.topics = {false, {Message::error(topics.error)}};
        return check;
    }
    check.topics =
        Controllo_dati(topics.publish, topics.subscribe, TopicAreaBytes, TopicAreaBytes, texts);
    // Without the file every channel is a fresh one: every topic would be warned about.
    if (check.topics.passed && QFileInfo::exists(state.File_IOLink_SetAccess)) {
        const DataMap map(ioLink.configuration());
        if (const std::optional<Message> warning = TopicCoverage::warning(
                TopicCoverage::findings(topics.publish, topics.subscribe, map), map, texts))
            check.topics.messages.append(*warning);
    }
    PublishTriggers::addWarning(check.topics, topics.publish, texts);
    Bank3Room room;
    room.readParameters(state.File_ParGen);
    room.setList(topics.publish);
    room.setList(topics.subscribe);
    check.bank3Bytes = room.length();
    if (!room.fits()) {
        check.bank3 = {false,
                       {Message::error(TextFormat::printf(texts.text(3532), room.length(),
                                                          Bank3Room::Region))}};
    }
    return check;
}

std::optional<DataMap> IoLinkFolder::placements(const QString& confFolder, const QString& appFolder)
{
    if (!QFileInfo::exists(folderState(confFolder, appFolder).File_IOLink_SetAccess))
        return std::nullopt;
    const IoLinkFolder folder(confFolder, appFolder);
    return DataMap(folder.configuration());
}

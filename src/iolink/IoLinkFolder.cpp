#include "iolink/IoLinkFolder.h"

#include "common/KtError.h"
#include "iolink/IoLinkCheck.h"
#include "state/AppState.h"

IoLinkFolder::IoLinkFolder(const QString& confFolder, const QString& appFolder)
{
    const AppState state = AppState::forFolder(confFolder, appFolder);
    m_setAccessFile = state.File_IOLink_SetAccess;
    m_configuration = std::make_unique<IoLinkConfiguration>(
        PortLayout::fromParGen(state.File_ParGen),
        IoLinkConfiguration::Folders{state.Conf_Folder, state.IODD_Catalog_Folder,
                                     state.IOLink_StaDef_Folder});
    const IoLinkConfiguration::LoadOutcome outcome =
        m_configuration->Load_Configuration(m_setAccessFile);
    if (!outcome.fileError.isEmpty())
        throw KtError(outcome.fileError);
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

#include "iolink/IoLinkFolder.h"

#include "common/KtError.h"
#include "common/Xml.h"
#include "iolink/IoLinkCheck.h"
#include "state/AppState.h"

IoLinkFolder::IoLinkFolder(const QString& confFolder, const QString& appFolder,
                           const std::function<PortLayout(const QString& parGenPath)>& layout)
{
    const AppState state = AppState::forFolder(confFolder, appFolder);
    m_setAccessFile = state.File_IOLink_SetAccess;
    m_configuration = std::make_unique<IoLinkConfiguration>(
        layout(state.File_ParGen),
        IoLinkConfiguration::Folders{state.Conf_Folder, state.IODD_Catalog_Folder,
                                     state.IOLink_StaDef_Folder});
}

IoLinkFolder::IoLinkFolder(const QString& confFolder, const QString& appFolder)
    : IoLinkFolder(confFolder, appFolder, &PortLayout::fromParGen)
{
    const IoLinkConfiguration::LoadOutcome outcome =
        m_configuration->Load_Configuration(m_setAccessFile);
    if (!outcome.fileError.isEmpty())
        throw KtError(outcome.fileError);
}

IoLinkFolder::IoLinkFolder(const QString& confFolder, const QString& appFolder,
                           const std::optional<QByteArray>& parGen,
                           const std::optional<QByteArray>& setAccess)
    : IoLinkFolder(confFolder, appFolder, [&parGen](const QString& parGenPath) {
        // As a ParGen.xml that cannot be read: the port layout of no variant code.
        pugi::xml_document document;
        try {
            if (parGen)
                Xml::loadBuffer(document, *parGen, parGenPath);
        } catch (const KtError&) {
            return PortLayout();
        }
        return parGen ? PortLayout::fromParGenRoot(Xml::firstElement(document)) : PortLayout();
    })
{
    if (!setAccess)
        return;
    pugi::xml_document document;
    Xml::loadBuffer(document, *setAccess, m_setAccessFile);
    m_configuration->loadDocument(document);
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

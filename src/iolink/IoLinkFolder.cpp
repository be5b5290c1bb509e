/*
 * Opens a configuration folder for the IO-Link step without a window. Both constructors resolve
 * the folder's paths through AppState and pass the optional file bytes to load, which builds the
 * IoLinkConfiguration from the port layout and then, if it is present, fills it from the channel
 * file. checkAndSave runs the configuration check and writes the channel file back only when that
 * check passes.
 */
#include "iolink/IoLinkFolder.h"

#include "common/FileBytes.h"
#include "common/KtError.h"
#include "common/Xml.h"
#include "iolink/IoLinkCheck.h"
#include "parameters/ParGenFile.h"
#include "state/AppState.h"

IoLinkFolder::IoLinkFolder(const QString& confFolder, const QString& appFolder)
{
    // This constructor reads both files itself and hands load their bytes, or no bytes where a
    // file is not there.
    const AppState state = AppState::forFolder(confFolder, appFolder);
    load(state, FileBytes::readIfPresent(state.File_ParGen),
         FileBytes::readIfPresent(state.File_IOLink_SetAccess));
}

IoLinkFolder::IoLinkFolder(const QString& confFolder, const QString& appFolder,
                           const std::optional<QByteArray>& parGen,
                           const std::optional<QByteArray>& setAccess)
{
    load(AppState::forFolder(confFolder, appFolder), parGen, setAccess);
}

void IoLinkFolder::load(const AppState& state, const std::optional<QByteArray>& parGen,
                        const std::optional<QByteArray>& setAccess)
{
    // Kept so that checkAndSave writes to the same path that load parsed the channel file from.
    m_setAccessFile = state.File_IOLink_SetAccess;
    // The ports as PortLayout::fromParGen reads them; a file that is not well-formed gives the
    // default layout.
    PortLayout layout;
    if (parGen) {
        pugi::xml_document document;
        try {
            Xml::loadBuffer(document, *parGen, state.File_ParGen);
            // Any KtError from parsing ParGen.xml or reading its device key is swallowed and the
            // default layout stays; the channel file below is parsed without such a catch, so its
            // error reaches the caller.
            layout = PortLayout::fromVariantCode(
                ParGenFile::fromDocument(document).value(ParameterKey::IOLink_SelectDevice));
        } catch (const KtError&) {
        }
    }
    m_configuration = std::make_unique<IoLinkConfiguration>(
        layout, IoLinkConfiguration::Folders{state.Conf_Folder, state.IODD_Catalog_Folder,
                                             state.IOLink_StaDef_Folder});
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

/*
 * Reads and writes the settings XML through the Xml helpers on pugixml. Load_Setting first resets
 * every setting to its default and then returns early on a missing or unreadable file, so the
 * caller always ends with a complete set. Each value is read from its own element under the root,
 * whatever the root is named. Save_Setting writes the same element names that Load_Setting reads,
 * with flags as "1" or "0", so a saved file reads back to the same state. Element names are
 * case-sensitive, so Double_Click_Auto_Size must be spelled alike on both sides.
 */
#include "shell/Settings.h"

#include "common/KtError.h"
#include "common/Xml.h"
#include "state/AppState.h"

#include <QFileInfo>

namespace Settings {

namespace {
const QString flagOn = QStringLiteral("1");

// A flag is on only for the exact text "1": " 1", "true" or "yes" read as off.
bool readFlag(pugi::xml_node container, const char* name)
{
    // The comparison with "1" is exact.
    return Xml::childText(container, name) == flagOn;
}

// A missing or empty element gives the value's default.
QString textOrDefault(pugi::xml_node container, const char* name, const QString& fallback)
{
    const QString text = Xml::childText(container, name);
    // For example, an empty ipaddress gives AppState::Default_IP_Address.
    return text.isEmpty() ? fallback : text;
}

QString flagText(bool on)
{
    return on ? flagOn : QStringLiteral("0");
}

// Conf_Folder is cleared too: it is never read from the file, only derived later from Conf_Name.
void setDefaults(AppState& state)
{
    state.Conf_Name.clear();
    state.Conf_Folder.clear();
    state.Last_IP_Address = AppState::Default_IP_Address;
    state.Language_Name = AppState::Default_Language;
    state.Enable_Internet = false;
    state.Enable_Update = false;
    state.Enable_Jump_Field_Tables = false;
    state.Double_Click_Auto_Size = false;
}
} // namespace

void Load_Setting(AppState& state)
{
    // Defaults come first so that every early return below leaves a complete set of values.
    setDefaults(state);
    if (!QFileInfo::exists(state.settingsFile()))
        return;

    pugi::xml_document document;
    try {
        Xml::load(document, state.settingsFile());
    } catch (const KtError&) {
        // The defaults set above stay in force.
        return; // an unreadable settings file must not stop the tool from starting
    }
    // The first element is taken as the root whatever its name.
    const pugi::xml_node root = Xml::firstElement(document);
    // Read without textOrDefault, so an empty value leaves no configuration remembered.
    state.Conf_Name = Xml::childText(root.child("lastproj"), "projectname");
    state.Last_IP_Address =
        textOrDefault(root.child("lastipadd"), "ipaddress", AppState::Default_IP_Address);
    state.Language_Name =
        textOrDefault(root.child("lastlang"), "language", AppState::Default_Language);

    // The four flags share one container; a missing container reads all four as off.
    const pugi::xml_node flags = root.child("lastinternet");
    state.Enable_Internet = readFlag(flags, "enable_internet");
    state.Enable_Update = readFlag(flags, "enable_update");
    state.Enable_Jump_Field_Tables = readFlag(flags, "enable_jump_field_tables");
    state.Double_Click_Auto_Size = readFlag(flags, "Double_Click_Auto_Size");
}

void Save_Setting(const AppState& state)
{
    pugi::xml_document document;
    // The element names must stay the ones that Load_Setting reads.
    pugi::xml_node root = document.append_child("Conf_Settings");
    Xml::appendTextElement(root.append_child("lastproj"), "projectname", state.Conf_Name);
    Xml::appendTextElement(root.append_child("lastipadd"), "ipaddress", state.Last_IP_Address);
    Xml::appendTextElement(root.append_child("lastlang"), "language", state.Language_Name);
    pugi::xml_node flags = root.append_child("lastinternet");
    Xml::appendTextElement(flags, "enable_internet", flagText(state.Enable_Internet));
    Xml::appendTextElement(flags, "enable_update", flagText(state.Enable_Update));
    Xml::appendTextElement(flags, "enable_jump_field_tables",
                           flagText(state.Enable_Jump_Field_Tables));
    Xml::appendTextElement(flags, "Double_Click_Auto_Size", flagText(state.Double_Click_Auto_Size));
    // The file is written with an XML declaration.
    Xml::save(document, state.settingsFile(), Xml::Declaration::Write);
}

} // namespace Settings

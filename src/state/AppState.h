#pragma once

#include "state/WindowPlaces.h"
#include "texts/TextTable.h"

#include <QString>
#include <QStringList>

// The one process-wide record of the tool: folders, the open configuration, the settings, the
// text table and the row clipboard (the product identity is common/ProductIdentity.h). Made by main
// and handed by reference; tests make their own over a temporary folder.
struct AppState final {
    static inline const QString Default_IP_Address = QStringLiteral("192.168.2.205");
    static inline const QString Default_Language = QStringLiteral("English");

    // Folders beside the executable; none ends with a separator except IOLink_StaDef_Folder.
    QString Exe_Folder;
    QString Master_Folder;
    QString Projects_Folder;
    QString Language_Folder;
    QString IODD_Catalog_Folder;
    QString IOLink_StaDef_Folder;

    // The open configuration: open exactly while Conf_Folder is not empty. Conf_Name may hold a
    // remembered name whose folder is missing.
    QString Conf_Name;
    QString Conf_Folder;
    QString File_ParGen;
    QString File_IOLink_SetAccess;
    QString File_MQTT_Set_Topic;

    // Settings (Fabricor.xml).
    QString Last_IP_Address = Default_IP_Address;
    QString Language_Name = Default_Language;
    bool Enable_Internet = false;
    bool Enable_Update = false;
    bool Enable_Jump_Field_Tables = false;
    bool Double_Click_Auto_Size = false;

    // Choices of the update window, kept for this run only.
    int Update_Option_Index = 0;
    bool Update_Read_Back = true;

    // Where the windows stood and the folders the file dialogs opened last (placesFile()).
    WindowPlaces Places;

    TextTable Texts;
    // Cell texts of the grid row last copied in a table editor.
    QStringList Row_Clipboard;

    // Derives the five folders from the executable's folder.
    void setExeFolder(const QString& exeFolder);
    // Creates the folders that are missing, in their fixed order; failures are not reported
    // here: later operations on a missing folder fail in their own way.
    void createFolders() const;

    QString settingsFile() const { return Exe_Folder + QStringLiteral("/Fabricor.xml"); }
    QString placesFile() const { return Exe_Folder + u'/' + WindowPlaces::FileName; }
    bool isConfigurationOpen() const { return !Conf_Folder.isEmpty(); }

    // Opens the configuration `name` (a folder directly inside Projects_Folder); an empty name
    // leaves no configuration open. Conf_Name takes the name either way.
    void openConfiguration(const QString& name);
    // Opens a configuration folder outside Projects_Folder (a fleet's unit), shown as
    // `shownName`. The name holds a folder separator, so the next start, which opens only a
    // folder of Projects_Folder by its name, opens none.
    void openFolder(const QString& folder, const QString& shownName);
    // Derives the paths of the configuration's files from Conf_Folder.
    void Set_Files();
    // The folders and file paths of a configuration folder anywhere, with the application
    // folder whose catalog and standard definitions it uses: the state a headless operation on
    // the folder works with.
    static AppState forFolder(const QString& confFolder, const QString& appFolder);

    // The entry's current text: the shorthand every window and message uses.
    const QString& text(int entry) const { return Texts.text(entry); }
};

#pragma once

#include "iodd/CatalogFilter.h"
#include "iodd/IoddCatalog.h"
#include "widgets/PictureCache.h"
#include "widgets/WindowFrame.h"

struct AppState;
class QAction;
class QLabel;
class QLineEdit;
class TextGrid;

// The IODD catalog: lists the device descriptions of the catalog folder, adds files and makers'
// packages to it, removes them, and lets the user choose one for a channel. The filter field above
// the list narrows it to the devices whose vendor, device name or file name contain its text; it is
// emptied at every opening.
class TFIOLink_IODD_Catalog final : public WindowFrame {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFIOLink_IODD_Catalog)
public:
    TFIOLink_IODD_Catalog(AppState& state, QWidget* parent);

    void Set_Lang();

    // The file name of the chosen row after OK; empty when the row is empty.
    QString chosenFileName() const;

protected:
    void opening() override;
    void Btn_OKClick() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void Read_Catalog();
    // Lists the folder again and chooses the row of the first of filesToChoose that is listed,
    // or the first row.
    void refill(const QStringList& filesToChoose);
    // Shows the entries the filter lets through, without reading the folder, and chooses the row
    // of fileToChoose, or the first row. A filter that hides fileToChoose is emptied.
    void showRows(const QString& fileToChoose);
    // Takes the picked files, several at once, into the catalog and sums up what happened.
    void Btn_Add_IODDClick();
    // Where Add IODD opens: the folder of its last files, at first the user's downloads or
    // documents.
    QString addFolder() const;
    static inline const QString AddFolderPurpose = QStringLiteral("Add IODD");
    // The last listing's problems in the current language.
    void showNotice();
    // Takes the selected row's file out of the catalog after asking, with the pictures no other
    // device description names, and chooses the row that followed it.
    void Remove_IODDClick();
    // Vendor and device name as wide as their texts, after each listing, not at each keystroke.
    void fitColumns();

    AppState& m_state;
    IoddCatalog m_catalog;
    QList<IoddCatalog::Entry> m_entries; // of the last listing, all of them
    CatalogFilter m_filter;              // over m_entries
    QList<IoddCatalog::Problem> m_problems;
    QStringList m_missingDefinitions;
    QList<QIcon> m_icons;    // the device icon of each of m_entries; null for none
    PictureCache m_pictures; // icons of the catalog folder, read once each
    QLineEdit* E_Filter;
    TextGrid* ASG_IODD_Cat;
    QLabel* L_Catalog_Notice;
    PictureButton* Btn_Add_IODD;
    QAction* A_Remove_IODD; // the Delete key on the list, and its context menu
};

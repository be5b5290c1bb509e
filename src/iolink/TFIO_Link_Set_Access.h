#pragma once

#include "common/DeferredBytes.h"
#include "common/Message.h"
#include "iolink/DataMap.h"
#include "widgets/WindowFrame.h"

#include <memory>

struct AppState;
class IoLinkConfiguration;
class TFDataMapPage;
class QComboBox;
class QLabel;
class QTabWidget;
class TextGrid;
class TFIOLink_IODD_Catalog;
class TFIoLinkSteps;
class WindowUndo;
class WindowRecovery;
namespace RecoveryFolder {
struct Found;
}

// The IO-Link channels of the open configuration: the channel list, and the selected channel's
// process data, variables, pin options, events, identity and transport layer on the pages below.
// Each opening reloads IOLink_SetAccess.xml; every edit is stored in the channel records at once
// and unchecked; OK checks and saves the file, Cancel discards.
class TFIO_Link_Set_Access final : public WindowFrame {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFIO_Link_Set_Access)
public:
    static constexpr int ClientWidth = 1270;
    static constexpr int ClientHeight = 700;

    TFIO_Link_Set_Access(AppState& state, QWidget* parent);
    ~TFIO_Link_Set_Access() override;

    // The catalog window is created after this one; insertion chooses the device there.
    void setCatalogWindow(TFIOLink_IODD_Catalog* window) { m_catalogWindow = window; }

    void Set_Lang();

    // Loads the configuration into the grids, or the file's bytes of a recovery file as
    // unsaved edits. False, after telling the user, when the file cannot be read at all: the
    // window must not open over it, or OK would overwrite it.
    bool FormShow(const QByteArray* recovered = nullptr);
    int exec() override;
    // Opens with the edits a recovery file kept, unsaved: OK saves them.
    int execRecovered(RecoveryFolder::Found&& found);

    // The channel whose data the pages show, from 1.
    int selectedChannel() const { return m_channel; }
    // The bytes of IOLink_SetAccess.xml as the edits stand, before OK's questions and names.
    QByteArray fileBytes() const;

protected:
    QString unsavedEditsQuestion() const override;
    void Btn_OKClick() override;
    void closing() override;

private:
    void buildChannelList();
    void buildPages();
    QWidget* buildProcessDataPage();
    QWidget* buildIdentityPage();
    QWidget* buildTransportPage();

    // Shows the channel's data on every page.
    void showChannel(int channel);
    void showProcessData();
    void showDeviceTexts();
    // The device symbol and vendor logo on the identity page; nothing for a missing or unreadable
    // picture.
    void showDevicePictures();
    void showIoOptions();
    // Leads the user to where a check message says the fault lies.
    void showPlace(const Message::Where& where);
    // The row of an item chosen on the data map.
    void showMapItem(int channel, DataMap::Kind kind, int row, DataMap::Area area);
    // The map follows every edit: its tab counts the overlaps.
    void refreshDataMap();
    // A cell of a page's grid edited: one step of the shown channel.
    void pageCellEdited(TextGrid* grid, int row, int column);
    // After an undo or redo set channels back: every page shows them, at the step's place; the
    // pages are built again when the rows they show changed, else refreshed.
    void showStep(const Message::Where& place, bool reshaped);

    void Insert_IODD_File(int row);
    void Btn_DelIODDClick();
    void CB_PD_ConditionListChange(int line);
    void ACG_IODDCellEdited(int row, int column);
    // Asks before OK removes channels past the variant's ports; false keeps the window open.
    bool Confirm_Drop_Extra_Channels();
    // The same for rows of a channel's lists that its IODD does not define.
    bool Confirm_Drop_Extra_Rows();

    AppState& m_state;
    std::unique_ptr<IoLinkConfiguration> m_configuration;
    // What OK would have saved right after the opening, to tell whether the user changed anything.
    DeferredBytes m_shownBytes;
    int m_channel = 1;
    TFIOLink_IODD_Catalog* m_catalogWindow = nullptr;
    WindowUndo* m_undo = nullptr;
    std::unique_ptr<TFIoLinkSteps> m_steps;
    WindowRecovery* m_recovery;

    PictureButton* Btn_InsIODD;
    PictureButton* Btn_DelIODD;
    QLabel* L_IO_Channels_Title;
    TextGrid* ACG_IODD;
    QTabWidget* PageControl1;
    QWidget* TS_ProcessData;
    QWidget* TS_Variables;
    QWidget* TS_IO_Options;
    QWidget* TS_Events;
    QWidget* TS_DevIde;
    QWidget* TS_TransLay;
    TFDataMapPage* TS_DataMap;
    QWidget* P_PD_Condition;
    QLabel* L_PD_Condition;
    QComboBox* CB_PD_ConditionList;
    QTabWidget* PC_ProcessData;
    TextGrid* ACG_ProcessDataIn;
    TextGrid* ACG_ProcessDataOut;
    TextGrid* ASG_Var;
    TextGrid* ACG_IO_Options;
    TextGrid* ACG_Events;
    TextGrid* ACG_DevIde_DevVarColl;
    QLabel* L_DevIde_DevVarColl_Title;
    QLabel* L_DevIde_DevSymbol = nullptr;
    QLabel* L_DevIde_VenLogo = nullptr;
    // Title and value labels of the identity page (vendor id to device family) and of the
    // transport page (bit rate to M-sequence capability), in their order.
    QList<QLabel*> m_identityTitles;
    QList<QLabel*> m_identityValues;
    QList<QLabel*> m_transportTitles;
    QList<QLabel*> m_transportValues;
};

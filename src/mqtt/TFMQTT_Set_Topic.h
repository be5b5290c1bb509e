#pragma once

#include "common/GridRows.h"
#include "iolink/DataMap.h"
#include "mqtt/Bank3Room.h"
#include "mqtt/TFTopicSteps.h"
#include "mqtt/TopicColumns.h"
#include "widgets/WindowFrame.h"

#include <functional>
#include <optional>
#include <utility>

struct AppState;
class QLabel;
class QTabWidget;
class TextGrid;
class TFTopicPick;
class TFTopicTemplate;
class TopicList;
class WindowRecovery;
namespace RecoveryFolder {
struct Found;
}

// The publish and subscribe lists of the open configuration, one tab each. Each opening reloads
// MQTT_Set_Topic.xml (or empties the lists); OK checks and saves it, Cancel discards.
class TFMQTT_Set_Topic final : public WindowFrame {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFMQTT_Set_Topic)
public:
    TFMQTT_Set_Topic(AppState& state, QWidget* parent);

    // The template window is created after this one; it edits the Template cells.
    void setTemplateWindow(TFTopicTemplate* window) { m_templateWindow = window; }

    // The placed items of the open configuration's IOLink_SetAccess.xml, none without the file;
    // throws KtError when it cannot be read. OK warns of topics that meet none of them. They are
    // the configuration's, which lies above this window: the main window hands in how to read
    // them. Without a reader, no such warning.
    using PlacementsReader = std::function<std::optional<DataMap>()>;
    void setPlacementsReader(PlacementsReader reader) { m_placements = std::move(reader); }

    void Set_Lang();

    // Loads the lists into the grids, or the file's bytes of a recovery file as unsaved edits.
    // False, after telling the user, when the file cannot be read at all: the window must not
    // open over it, or OK would overwrite it with empty lists.
    bool FormShow(const QByteArray* recovered = nullptr);
    int exec() override;
    // Opens with the edits a recovery file kept, unsaved: OK saves them.
    int execRecovered(RecoveryFolder::Found&& found);

    int Byte_IN = 1440;
    int Byte_OUT = 1440;
    int Working_Mode = 1;

protected:
    void Btn_OKClick() override;
    QString unsavedEditsQuestion() const override;
    void closing() override;
    void showEvent(QShowEvent* event) override;

private:
    TextGrid* makeGrid(TopicListKind kind, const char* name);
    TextGrid* activeGrid() const;
    TopicListKind activeKind() const;
    void fillGrid(TextGrid* grid, const TopicList& list);
    TopicList listOf(TextGrid* grid, TopicListKind kind) const;
    QByteArray fileBytes() const; // what OK would save now
    TextRows rowsOf(TextGrid* grid) const;
    void setRows(TextGrid* grid, const TextRows& rows);
    TopicLists lists() const;
    // Shows the lists of a step undone or redone, with the first cell the step changed.
    void showLists(const TopicLists& lists);
    void Cell_Edited(TextGrid* grid, int row, int column);

    // Asks before a save drops the rows typed after the list's first row without a Topic; No
    // shows that row. True when the list may be saved.
    bool Confirm_Rows_Past_The_End(const TopicList& list);
    // Asks before saving topics that bank 3 cannot hold. True when they may be saved.
    bool Confirm_Bank3_Room();
    // Shows, in one warning, the topics that meet no datum the IO-Link configuration sends.
    void Warn_Topic_Coverage(const TopicList& publish, const TopicList& subscribe);

    // Rows first to last of the grid's model may have changed: the figure of bank 3 follows.
    void Rows_Changed(TextGrid* grid, int first, int last);
    void Show_Bank3_Room();
    // Shows the list's tab and selects the cell, with the focus in the grid.
    void showCell(TopicListKind kind, int row, int column);

    void Btn_DelRowClick();
    void Btn_InsRowClick();
    void Btn_CopyRowClick();
    void Btn_PasteRowClick();
    void Btn_PickIOLinkClick();
    // Writes the items chosen in the pick window into the grid's rows from `first` on, one a
    // row, after asking before rows in use are overwritten.
    void Pick_Rows(TextGrid* grid, TopicListKind kind, int first);
    void ACG_MQTT_DblClickCell(TextGrid* grid, int row, int column);
    void Show_Form_Topic(TextGrid* grid, int row, int column);

    AppState& m_state;
    QTabWidget* PageControl1;
    QWidget* TS_MQTT_Publish;
    QWidget* TS_MQTT_Subscribe;
    TextGrid* ACG_Pub;
    TextGrid* ACG_Sub;
    QLabel* L_Bank3_Room;
    PictureButton* Btn_DelRow;
    PictureButton* Btn_InsRow;
    PictureButton* Btn_CopyRow;
    PictureButton* Btn_PasteRow;
    PictureButton* Btn_PickIOLink;
    TFTopicPick* m_pickWindow;
    TFTopicTemplate* m_templateWindow = nullptr;
    PlacementsReader m_placements;
    WindowUndo* m_undo;
    StepRecorder<TopicLists> m_steps;
    // Both lists as the opening showed them, to tell whether the user changed anything.
    std::pair<TextRows, TextRows> m_shownRows;
    bool Do_Copy_Pub = false;
    bool Do_Copy_Sub = false;
    Bank3Room m_bank3Room;
    WindowRecovery* m_recovery;
};

#pragma once

#include "common/RowFilter.h"
#include "fleet/FleetCheck.h"
#include "fleet/FleetFolder.h"
#include "fleet/FleetOverview.h"
#include "fleet/FleetRunner.h"
#include "widgets/WindowFrame.h"

#include <QString>

#include <functional>
#include <map>
#include <optional>

struct AppState;
class FleetWatch;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class TextGrid;

// A plant's fleet: its units with their values and state (checked in this session, compiled,
// last flashed), narrowed by a filter; Make, Check and Compile all run on a thread of their own
// with a progress bar and Cancel, Report writes the fleet report. OK opens the chosen unit: the
// main window makes it the open configuration. Changes made outside the tool (the sheet edited
// in a spreadsheet program, unit folders added or removed) show as they happen.
class TFFleet final : public WindowFrame {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFFleet)
public:
    enum Column {
        NameColumn,
        AddressColumn,
        ClientIdColumn,
        BrokerColumn,
        CheckedColumn,
        CompiledColumn,
        FlashColumn,
        ColumnCount
    };

    TFFleet(AppState& state, QWidget* parent);

    void Set_Lang();
    // The fleet the window shows from its next opening; what a check found is kept for as long
    // as the fleet stays the same.
    void setFleet(const QString& folder);

    // For tests: the threads each run takes; 0, the default, leaves it to the run.
    void setThreads(int threads) { m_threads = threads; }

    // After OK: the chosen unit.
    const FleetOverview::Unit& chosenUnit() const { return m_chosen; }

Q_SIGNALS:
    // A make, check or compile has ended and its messages are shown.
    void runEnded();

protected:
    void opening() override;
    void Btn_OKClick() override;
    // A run under way is cancelled and its end awaited before the window closes.
    void done(int result) override;

private:
    PictureButton* addRunButton(const char* objectName, const QString& iconName);
    // Reads the units from the disk again and shows them.
    void refresh();
    void showSheetNotice();
    void showRows();
    QStringList rowTexts(const FleetOverview::Unit& unit) const;
    QString checkedText(const FleetOverview::Unit& unit) const;
    QString compiledText(FleetOverview::Banks banks) const;
    QString flashText(const FleetOverview::Unit& unit) const;
    // The unit of the grid's current row; none when the filter shows no row.
    std::optional<int> currentUnit() const;

    void Btn_MakeClick();
    void Btn_CheckClick();
    void Btn_CompileClick();
    void Btn_ReportClick();
    // The states of the units a check got to.
    void takeCheck(const FleetCheck::Result& result);
    // A make, check or compile of the fleet on the threads set.
    template <typename Run> Run fleetRun() const;
    // Runs `job` on the runner; `afterRun` takes its results into the window when it ends.
    void startRun(FleetRunner::Job job, std::function<void()> afterRun);
    void showProgress(int done, int total);
    void endRun(const QList<Message>& messages);
    void setRunning(bool running);
    void sheetChanged();

    AppState& m_state;
    std::optional<FleetFolder> m_fleet;
    QList<FleetOverview::Unit> m_units;
    std::optional<Message> m_sheetRefusal;
    bool m_sheetChanged = false; // since the window's last Make
    RowFilter m_filter;          // over m_units
    QList<int> m_shown;          // the units the filter lets through, by index into m_units
    std::map<QString, FleetCheck::Verdict>
        m_checked; // by unit folder, from the last check of this session
    FleetOverview::Unit m_chosen;
    std::function<void()> m_afterRun;
    int m_threads = 0;
    int m_done = 0;
    int m_total = 0;

    FleetRunner* m_runner;
    FleetWatch* m_watch;
    QLineEdit* E_Filter;
    QLabel* L_Sheet; // the sheet's refusal, or that it changed since the last Make
    TextGrid* ASG_Units;
    QProgressBar* PB_Run;
    PictureButton* Btn_Stop;
    QListWidget* LB_Messages;
    PictureButton* Btn_Make;
    PictureButton* Btn_Check;
    PictureButton* Btn_Compile;
    PictureButton* Btn_Report;
};

/*
 * Lists a fleet's units in a filtered grid and runs Make, Check, Compile and Report on the
 * FleetRunner, one at a time. refresh reads the units from the disk and rebuilds the filter, and
 * showRows draws the matching rows while keeping the current unit. startRun turns the run buttons
 * off and hands a job to the runner. endRun shows the job's messages, calls the run's afterRun
 * closure, turns the buttons back on and reads the disk again. FleetWatch's signals redraw the
 * grid or mark the sheet as changed, and wait for the end of a run when one is going.
 */
#include "fleet/TFFleet.h"

#include "common/ProductIdentity.h"
#include "common/ShownText.h"
#include "common/TextFormat.h"
#include "fleet/FleetCheck.h"
#include "fleet/FleetCompile.h"
#include "fleet/FleetMake.h"
#include "fleet/FleetReport.h"
#include "fleet/FleetTexts.h"
#include "fleet/FleetWatch.h"
#include "iolink/IoLinkNumbers.h"
#include "report/ReportFiles.h"
#include "state/AppState.h"
#include "widgets/ButtonKey.h"
#include "widgets/FileDialog.h"
#include "widgets/MessageBox.h"
#include "widgets/PictureButton.h"
#include "widgets/TextGrid.h"
#include "widgets/UrlOpener.h"
#include "widgets/WindowLook.h"

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QStyle>
#include <QVBoxLayout>

#include <memory>

namespace {

// As the message boxes tell the kinds apart.
QIcon kindIcon(Message::Kind kind)
{
    // Error and Warning get their own icons; any other kind shows as information.
    const QStyle::StandardPixmap pixmap =
        kind == Message::Kind::Error     ? QStyle::SP_MessageBoxCritical
        : kind == Message::Kind::Warning ? QStyle::SP_MessageBoxWarning
                                         : QStyle::SP_MessageBoxInformation;
    return QApplication::style()->standardIcon(pixmap);
}
} // namespace

TFFleet::TFFleet(AppState& state, QWidget* parent)
    : WindowFrame(parent, ProductIdentity::SW_Code)
    , m_state(state)
    , m_runner(new FleetRunner(this))
    , m_watch(new FleetWatch(this))
    , E_Filter(new QLineEdit(content()))
    , L_Sheet(WindowLook::makeLabel(content(), "L_Sheet", true))
    , ASG_Units(new TextGrid(content()))
    , PB_Run(new QProgressBar(content()))
    , Btn_Stop(new PictureButton(content(), "Btn_Stop", QStringLiteral("cancel")))
    , LB_Messages(new QListWidget(content()))
    , Btn_Make(addRunButton("Btn_Make", QStringLiteral("new")))
    , Btn_Check(addRunButton("Btn_Check", QStringLiteral("ok")))
    , Btn_Compile(addRunButton("Btn_Compile", QStringLiteral("update")))
    , Btn_Report(addRunButton("Btn_Report", QStringLiteral("report")))
{
    setObjectName(QStringLiteral("FFleet"));
    E_Filter->setObjectName(QStringLiteral("E_Filter"));
    E_Filter->setClearButtonEnabled(true);
    L_Sheet->setWordWrap(true);
    L_Sheet->hide();
    ASG_Units->setObjectName(QStringLiteral("ASG_Units"));
    // Seven widths, one for each Column from NameColumn to FlashColumn, in that order.
    QList<TextGrid::Column> columns;
    for (int width : {110, 100, 100, 140, 90, 120, 160})
        columns.append({.editor = TextGrid::Editor::ReadOnly, .width = width});
    ASG_Units->setColumns(columns);
    ASG_Units->setRowSelection(true);
    // The last-flash column takes whatever width the others leave.
    ASG_Units->horizontalHeader()->setSectionResizeMode(FlashColumn, QHeaderView::Stretch);
    PB_Run->setObjectName(QStringLiteral("PB_Run"));
    // A range of 0 to 1 at value 0 shows an empty bar while nothing runs; startRun's 0 to 0 shows
    // busy instead.
    PB_Run->setRange(0, 1);
    PB_Run->setValue(0);
    Btn_Stop->setMinimumWidth(96);
    Btn_Stop->setEnabled(false);
    LB_Messages->setObjectName(QStringLiteral("LB_Messages"));
    LB_Messages->setWordWrap(true);

    auto* progress = new QHBoxLayout;
    progress->addWidget(PB_Run, 1);
    progress->addWidget(Btn_Stop);
    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(E_Filter);
    layout->addWidget(L_Sheet);
    layout->addWidget(ASG_Units, 3);
    layout->addLayout(progress);
    layout->addWidget(LB_Messages, 1);

    connect(E_Filter, &QLineEdit::textChanged, this, &TFFleet::showRows);
    // Double-clicking a row acts as Open.
    connect(ASG_Units, &TextGrid::doubleClickedCell, this, [this] { Btn_OKClick(); });
    connect(Btn_Make, &QPushButton::clicked, this, &TFFleet::Btn_MakeClick);
    connect(Btn_Check, &QPushButton::clicked, this, &TFFleet::Btn_CheckClick);
    connect(Btn_Compile, &QPushButton::clicked, this, &TFFleet::Btn_CompileClick);
    connect(Btn_Report, &QPushButton::clicked, this, &TFFleet::Btn_ReportClick);
    connect(Btn_Stop, &QPushButton::clicked, m_runner, &FleetRunner::cancel);
    connect(m_runner, &FleetRunner::progressed, this, &TFFleet::showProgress);
    connect(m_runner, &FleetRunner::ended, this, &TFFleet::endRun);
    connect(m_watch, &FleetWatch::sheetChanged, this, &TFFleet::sheetChanged);
    // New or removed unit folders redraw the grid at once unless a run is going; endRun reads the
    // disk again in any case.
    connect(m_watch, &FleetWatch::unitsChanged, this, [this] {
        if (!m_runner->isRunning())
            refresh();
    });
    const std::pair<PictureButton*, QKeyCombination> keys[] = {
        {Btn_Make, Qt::CTRL | Qt::Key_M},           {Btn_Check, Qt::CTRL | Qt::Key_K},
        {Btn_Compile, Qt::CTRL | Qt::Key_B},        {Btn_Report, Qt::CTRL | Qt::Key_R},
        {Btn_Stop, QKeyCombination(Qt::Key_Pause)},
    };
    for (const auto& [button, key] : keys)
        setButtonKey(button, key);
    // The keyboard walks the window top to bottom, then the band left to right.
    const QList<QWidget*> tabOrder{E_Filter,  ASG_Units,   Btn_Stop,   LB_Messages, Btn_Make,
                                   Btn_Check, Btn_Compile, Btn_Report, Btn_OK,      Btn_Cancel};
    // Each widget is chained to the next, so the list's order is the Tab order.
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    enterPressesOk();
    setClientSize(860, 500, Sizing::Resizable);
    // Texts are set last, once every widget exists; no fleet is set yet, so nothing is read from
    // the disk here.
    Set_Lang();
}

PictureButton* TFFleet::addRunButton(const char* objectName, const QString& iconName)
{
    // The runs stand left in the band, apart from Open and Close.
    auto* button = new PictureButton(P_Button, objectName, iconName);
    button->setMinimumWidth(96);
    auto* band = static_cast<QHBoxLayout*>(P_Button->layout());
    // Each button goes in one place before the item that precedes Btn_OK, so that item stays
    // between the runs and Open; Make, Check, Compile and Report, added in that order, end up in
    // that order from left to right.
    band->insertWidget(band->indexOf(Btn_OK) - 1, button);
    return button;
}

void TFFleet::Set_Lang()
{
    using namespace FleetTexts;
    setWindowTitle(m_state.text(WindowTitle));
    WindowLook::setText(L_SW_Desc, m_state.text(WindowDescription));
    E_Filter->setPlaceholderText(m_state.text(FilterPlaceholder));
    E_Filter->setToolTip(m_state.text(FilterHint));
    // Header texts follow the columns: with NameColumn at 0, ClientIdColumn (2) takes text
    // UnitHeader + 2.
    for (int column = NameColumn; column < FlashColumn; ++column)
        ASG_Units->setHeaderText(column, m_state.text(UnitHeader + column));
    ASG_Units->setHeaderText(FlashColumn, m_state.text(LastFlashHeader));
    const std::pair<QAbstractButton*, std::pair<int, int>> buttons[] = {
        {Btn_OK, {Open, OpenHint}},
        {Btn_Cancel, {Close, CloseHint}},
        {Btn_Make, {Make, MakeHint}},
        {Btn_Check, {Check, CheckHint}},
        {Btn_Compile, {CompileAll, CompileAllHint}},
        {Btn_Report, {Report, ReportHint}},
        {Btn_Stop, {Cancel, CancelHint}},
    };
    for (const auto& [button, entries] : buttons) {
        button->setText(m_state.text(entries.first));
        setHintWithKey(button, m_state.text(entries.second));
    }
    // The rows and the notice are drawn from the text table too, so they are drawn again when a
    // fleet is shown.
    if (m_fleet) {
        refresh();
        showSheetNotice();
    }
}

void TFFleet::setFleet(const QString& folder)
{
    const FleetFolder fleet(folder);
    // Choosing the same folder again keeps the verdicts, the messages and the changed flag; any
    // other folder resets them and moves the watch.
    if (m_fleet && m_fleet->path() == fleet.path())
        return;
    m_fleet = fleet;
    m_checked.clear();
    m_sheetChanged = false;
    LB_Messages->clear();
    // The grid is not redrawn here; opening reads the disk.
    m_watch->watch(fleet);
}

void TFFleet::opening()
{
    {
        // With textChanged blocked, clearing the filter draws nothing, and the refresh that
        // follows draws the rows once.
        const QSignalBlocker listedOnce(E_Filter);
        E_Filter->clear();
    }
    refresh();
    E_Filter->setFocus();
}

void TFFleet::refresh()
{
    if (!m_fleet)
        return;
    FleetOverview::Listing listing = FleetOverview::read(*m_fleet, m_state.Texts);
    m_units = std::move(listing.units);
    m_sheetRefusal = listing.sheetRefusal;
    QList<QStringList> rows;
    rows.reserve(m_units.size());
    for (const FleetOverview::Unit& unit : std::as_const(m_units))
        rows.append(rowTexts(unit));
    // The filter is built over the same texts the grid shows, so each refresh rebuilds it with the
    // current verdict and bank texts.
    m_filter = RowFilter(rows);
    showRows();
    showSheetNotice();
}

void TFFleet::showSheetNotice()
{
    // A refused sheet says why before anything else: Make would refuse it the same way.
    const QString notice = m_sheetRefusal   ? m_sheetRefusal->text
                           : m_sheetChanged ? m_state.text(FleetTexts::SheetChanged)
                                            : QString();
    WindowLook::setText(L_Sheet, notice);
    L_Sheet->setVisible(!notice.isEmpty());
}

void TFFleet::showRows()
{
    // The current unit is taken before the rows are replaced so that it can be found again: if
    // unit 7 was current and the filter now shows units 3, 7 and 9, row 1 becomes current; if 7 is
    // filtered out, row 0 does.
    const std::optional<int> current = currentUnit();
    m_shown = m_filter.matching(E_Filter->text());
    QList<QStringList> rows;
    rows.reserve(m_shown.size());
    for (int index : std::as_const(m_shown))
        rows.append(rowTexts(m_units[index]));
    ASG_Units->setRows(rows);
    const qsizetype row = current ? m_shown.indexOf(*current) : -1;
    // With no row shown no cell is made current, so currentUnit gives none.
    if (!m_shown.isEmpty())
        ASG_Units->setCurrentCell(row < 0 ? 0 : int(row), NameColumn);
    Btn_OK->setEnabled(!m_shown.isEmpty() && !m_runner->isRunning());
}

QStringList TFFleet::rowTexts(const FleetOverview::Unit& unit) const
{
    // The texts follow the Column order.
    return {unit.name,      unit.address,      unit.clientId,
            unit.broker,    checkedText(unit), compiledText(unit.banks),
            flashText(unit)};
}

QString TFFleet::checkedText(const FleetOverview::Unit& unit) const
{
    // A unit that is not made shows that instead of any verdict an earlier check gave it.
    if (unit.banks == FleetOverview::Banks::NotMade)
        return m_state.text(FleetTexts::UnitNotMade);
    const auto checked = m_checked.find(unit.folder);
    if (checked == m_checked.end())
        return m_state.text(FleetTexts::NotChecked);
    // WithFindings, and any value the switch does not list, leads to the findings text.
    switch (checked->second) {
    case FleetCheck::Verdict::Passed:
        return m_state.text(FleetTexts::Passed);
    case FleetCheck::Verdict::Refused:
        return m_state.text(FleetTexts::Refused);
    case FleetCheck::Verdict::WithFindings:
        break;
    }
    return m_state.text(FleetTexts::Findings);
}

QString TFFleet::compiledText(FleetOverview::Banks banks) const
{
    // A unit that is not made shows an empty Compiled cell.
    switch (banks) {
    case FleetOverview::Banks::NotMade:
        return {};
    case FleetOverview::Banks::None:
        return m_state.text(FleetTexts::NoBanks);
    case FleetOverview::Banks::Current:
        return m_state.text(FleetTexts::BanksCurrent);
    case FleetOverview::Banks::Older:
        break;
    }
    return m_state.text(FleetTexts::BanksOlder);
}

QString TFFleet::flashText(const FleetOverview::Unit& unit) const
{
    if (unit.banks == FleetOverview::Banks::NotMade)
        return {};
    if (!unit.lastFlash)
        return m_state.text(FleetTexts::NeverFlashed);
    // The time is shown in UTC, so the cell reads the same on every machine: a flash at 14:30
    // local time, two hours ahead of UTC, shows 12:30.
    return TextFormat::printf(
        m_state.text(FleetTexts::FlashedTo),
        unit.lastFlash->time.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm")),
        unit.lastFlash->address);
}

std::optional<int> TFFleet::currentUnit() const
{
    const int row = ASG_Units->currentRow();
    // When no row is current the grid gives -1, which yields no unit, as does any row beyond
    // m_shown.
    if (row < 0 || row >= m_shown.size())
        return std::nullopt;
    return m_shown[row];
}

void TFFleet::Btn_OKClick()
{
    const std::optional<int> unit = currentUnit();
    // Open does nothing during a run; setRunning turns the button off, but a double-click still
    // reaches here.
    if (!unit || m_runner->isRunning())
        return;
    const FleetOverview::Unit& chosen = m_units[*unit];
    // A unit whose files are not made cannot be opened: the box names the unit and its folder, and
    // the window stays open.
    if (chosen.banks == FleetOverview::Banks::NotMade) {
        MessageBox::error(
            this, TextFormat::printf(m_state.text(FleetTexts::UnitWarning), chosen.name,
                                     TextFormat::printf(m_state.text(FleetTexts::NotMadeYet),
                                                        ShownText::path(chosen.folder))));
        return;
    }
    // The unit is copied into m_chosen, so a later refresh that replaces m_units leaves the chosen
    // unit as it was.
    m_chosen = chosen;
    accept();
}

void TFFleet::done(int result)
{
    // cancel asks the run to stop and waitUntilEnded blocks until it has, so no job still uses the
    // text table it holds by reference after the window closes.
    m_runner->cancel();
    m_runner->waitUntilEnded();
    WindowFrame::done(result);
}

void TFFleet::Btn_MakeClick()
{
    // The run is built here on the window's thread and copied into the job, along with the
    // separator; the job holds only the text table by reference.
    const FleetMake make = fleetRun<FleetMake>();
    const TextTable& texts = m_state.Texts;
    const QChar decimalSeparator = IoLinkNumbers::systemDecimalSeparator();
    startRun(
        [make, decimalSeparator, &texts](const FleetProgress& progress) {
            // Hand edits are kept and told: replacing them is the command line's deliberate act.
            return make.messages(make.run(false, texts, decimalSeparator, progress), texts);
        },
        [this] {
            // After a Make the sheet as it is now counts as seen, so only a later save shows the
            // changed notice again.
            m_watch->takeSheet();
            m_sheetChanged = false;
        });
}

void TFFleet::Btn_CheckClick()
{
    const FleetCheck check = fleetRun<FleetCheck>();
    const TextTable& texts = m_state.Texts;
    // The result is shared between the job and afterRun: the job fills it on the run's thread, and
    // afterRun reads it only once the run has ended.
    auto result = std::make_shared<FleetCheck::Result>();
    startRun(
        [check, result, &texts](const FleetProgress& progress) {
            *result = check.run(texts, progress);
            return check.messages(*result, texts);
        },
        [this, result] { takeCheck(*result); });
}

// The report checks the fleet as it is now, so its states are the table's too; the page is
// opened as the commissioning report is.
void TFFleet::Btn_ReportClick()
{
    const QString path =
        FileDialog::getSaveFileName(this, m_state.text(FleetTexts::SaveReport),
                                    m_fleet->path() + QStringLiteral("/Fleet_Report.html"),
                                    m_state.text(FleetTexts::HtmlFiles));
    // Cancelling the dialog starts no run.
    if (path.isEmpty())
        return;
    const FleetCheck check = fleetRun<FleetCheck>();
    const FleetReport report(*m_fleet, m_state.Exe_Folder);
    const TextTable& texts = m_state.Texts;
    auto result = std::make_shared<FleetCheck::Result>();
    startRun(
        [check, report, result, path, &texts](const FleetProgress& progress) {
            *result = check.run(texts, progress);
            // The report's time is taken once the check has finished, and the file is written on
            // the run's thread before the messages are returned.
            ReportFiles::write(report.document(*result, texts, QDateTime::currentDateTime()), path,
                               {});
            return check.messages(*result, texts);
        },
        [this, result, path] {
            takeCheck(*result);
            // The page is opened only if the file is there when the run ends.
            if (QFileInfo::exists(path))
                UrlOpener::open(QUrl::fromLocalFile(path));
        });
}

void TFFleet::takeCheck(const FleetCheck::Result& result)
{
    // Units the check did not reach keep their earlier verdicts; those it reached get new ones.
    for (const FleetCheck::Unit& unit : result.units)
        m_checked[unit.folder] = result.verdict(unit);
}

void TFFleet::Btn_CompileClick()
{
    const FleetCompile compile = fleetRun<FleetCompile>();
    const TextTable& texts = m_state.Texts;
    startRun(
        [compile, &texts](const FleetProgress& progress) {
            // Compile takes nothing into the window afterwards; endRun's refresh shows the new
            // bank states.
            return compile.messages(compile.run(texts, progress), texts);
        },
        {});
}

template <typename Run> Run TFFleet::fleetRun() const
{
    Run run(*m_fleet, m_state.Exe_Folder);
    // A negative count is left to the run too.
    if (m_threads > 0)
        run.setThreads(m_threads);
    return run;
}

void TFFleet::startRun(FleetRunner::Job job, std::function<void()> afterRun)
{
    // A run asked for while another is going, or with no fleet set, is ignored.
    if (!m_fleet || m_runner->isRunning())
        return;
    LB_Messages->clear();
    // The closure is kept until endRun calls it once and then clears it.
    m_afterRun = std::move(afterRun);
    m_done = 0;
    m_total = 0;
    PB_Run->setRange(0, 0); // busy until the first unit is done
    setRunning(true);
    m_runner->start(std::move(job));
}

void TFFleet::showProgress(int done, int total)
{
    m_done = done;
    m_total = total;
    // Each step redraws the bar as done out of total: 3 of 12 shows it a quarter full.
    PB_Run->setRange(0, total);
    PB_Run->setValue(done);
}

void TFFleet::endRun(const QList<Message>& messages)
{
    for (const Message& message : messages)
        LB_Messages->addItem(new QListWidgetItem(kindIcon(message.kind), message.text));
    LB_Messages->scrollToBottom();
    // afterRun comes before refresh, so the verdicts it takes are already in the rows that refresh
    // draws.
    if (m_afterRun)
        m_afterRun();
    m_afterRun = nullptr;
    // A run that never reported progress (total 0) ends on a range of 0 to 1 rather than 0 to 0,
    // so the bar stops showing busy.
    PB_Run->setRange(0, std::max(1, m_total));
    PB_Run->setValue(m_done);
    setRunning(false);
    // The disk is read again after every run, because Make and Compile change the units and their
    // banks.
    refresh();
    Q_EMIT runEnded();
}

void TFFleet::setRunning(bool running)
{
    // Open is turned off along with the runs; when a run ends it is turned back on only if rows
    // are shown.
    for (QWidget* button : {static_cast<QWidget*>(Btn_Make), static_cast<QWidget*>(Btn_Check),
                            static_cast<QWidget*>(Btn_Compile), static_cast<QWidget*>(Btn_Report),
                            static_cast<QWidget*>(Btn_OK)})
        button->setEnabled(!running);
    Btn_Stop->setEnabled(running);
    if (!running)
        Btn_OK->setEnabled(!m_shown.isEmpty());
}

void TFFleet::sheetChanged()
{
    // During a run only the notice changes; the grid is read again when the run ends, because
    // endRun refreshes.
    m_sheetChanged = true;
    if (m_runner->isRunning())
        showSheetNotice();
    else
        refresh();
}

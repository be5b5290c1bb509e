/*
 * Watches the configured broker for a while and tallies what arrives on each planned topic.
 * FormShow loads a WatchPlan from the configuration folder and builds a WatchLedger over it. Start
 * opens a BrokerConnection, whose opened, subscribed, received and lost signals feed the ledger
 * and the status panel. Every Refresh_Ms the ledger's record is handed whole to the Table model,
 * and the summary and unplanned-topic lines are rebuilt from it. Stop, a lost connection or
 * closing the window ends the watch. Save and Report work only after a watch has connected and is
 * no longer running.
 */
#include "broker/TFBrokerWatch.h"

#include "BrokerConnection.h"
#include "broker/BrokerOutcome.h"
#include "broker/TFBrokerPanel.h"
#include "broker/WatchLedger.h"
#include "broker/WatchRecord.h"
#include "broker/WatchTexts.h"
#include "common/KtError.h"
#include "common/ProductIdentity.h"
#include "common/ShownText.h"
#include "common/TextFormat.h"
#include "configuration/ConfigurationFolder.h"
#include "report/ReportFiles.h"
#include "state/AppState.h"
#include "widgets/FileDialog.h"
#include "widgets/MessageBox.h"
#include "widgets/PictureButton.h"
#include "widgets/UrlOpener.h"
#include "widgets/WaitCursor.h"
#include "widgets/WindowLook.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QDateTime>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QTableView>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <utility>

namespace {
// The starting client size, and the smallest size the window may be dragged to.
constexpr int ClientWidth = 780;
constexpr int ClientHeight = 560;
constexpr int MinimumWidth = 560;
constexpr int MinimumHeight = 420;

// Lines with a flag, lines with only a note, lines seen as configured.
const QColor FlaggedBackground{255, 205, 205};
const QColor NoteBackground{255, 243, 196};
const QColor SeenBackground{214, 240, 214};

// Wall-clock milliseconds since the epoch. The start, end and record times all use this base.
qint64 now()
{
    return QDateTime::currentMSecsSinceEpoch();
}

} // namespace

// The ledger's record as the table shows it, replaced whole at each refresh: the rows stay
// those of the plan, so the view keeps its current cell and scroll position. Flags and notes are
// said as the report says them, with their figures.
class TFBrokerWatch::Table final : public QAbstractTableModel {
public:
    // ColumnCount is the number of columns and not a column of its own.
    enum Column { Row, Topic, Seen, Count, LastValue, Scaled, SinceLast, Flags, ColumnCount };
    // The header's text-table entries, one per column, in the order of Column.
    static constexpr std::array<int, ColumnCount> Header_Entries{
        WatchTexts::Row,        WatchTexts::Topic,        2052, WatchTexts::Count,
        WatchTexts::Last_Value, WatchTexts::Scaled_Value, 2056, WatchTexts::Flags};

    Table(const TextTable& texts, QObject* parent)
        : QAbstractTableModel(parent)
        , m_texts(texts)
    {}

    // A different line count, as with the first record of a newly loaded plan, needs a reset
    // because rows appear or vanish. The same count only signals that every cell changed.
    void setRecord(WatchRecord record)
    {
        if (record.lines.size() != m_record.lines.size()) {
            beginResetModel();
            m_record = std::move(record);
            endResetModel();
            return;
        }
        m_record = std::move(record);
        allChanged();
    }

    // Headers and cells take their words from the text table, so after a language change all of
    // them are signalled again.
    void retranslate()
    {
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
        allChanged();
    }

    // A flat table: only the invisible root has rows and columns.
    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_record.lines.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : ColumnCount;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
            section < ColumnCount)
            return m_texts.text(Header_Entries[size_t(section)]);
        return QAbstractTableModel::headerData(section, orientation, role);
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        // Rows past the end of the record give no data.
        if (!index.isValid() || index.row() >= rowCount())
            return {};
        const WatchRecord::Line& line = m_record.lines[size_t(index.row())];
        switch (role) {
        case Qt::DisplayRole:
            return text(line, Column(index.column()));
        case Qt::ToolTipRole:
            // The flags whole, where the column is too narrow for them.
            return index.column() == Flags ? text(line, Flags) : line.description;
        // A flagged line is red whatever its count. A line without flags is green once it has a
        // message and yellow while its count is zero.
        case Qt::BackgroundRole:
            if (line.flagged())
                return FlaggedBackground;
            return line.count > 0 ? SeenBackground : NoteBackground;
        case Qt::ForegroundRole:
            // The text is black because the backgrounds are fixed light colours, whatever the
            // palette.
            return QColor(Qt::black);
        case Qt::TextAlignmentRole:
            // Row, count and time since the last message are right-aligned; the rest are
            // left-aligned.
            if (index.column() == Row || index.column() == Count || index.column() == SinceLast)
                return int(Qt::AlignRight | Qt::AlignVCenter);
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        default:
            return {};
        }
    }

private:
    // dataChanged needs valid corner indexes, so an empty record signals nothing.
    void allChanged()
    {
        if (rowCount() > 0)
            Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
    }

    QString text(const WatchRecord::Line& line, Column column) const
    {
        switch (column) {
        case Row:
            return WatchRecord::rowText(line, m_texts);
        case Topic:
            return line.topic;
        case Seen:
            // The seen column uses one of two entries, chosen by whether the count is above zero.
            return m_texts.text(line.count > 0 ? 2063 : 2064);
        case Count:
            return QString::number(line.count);
        case LastValue:
            return line.lastValue;
        case Scaled:
            return line.scaledValue;
        case SinceLast:
            // Empty until the line has had a message. After that it shows whole seconds from the
            // last message to the record's end, floored at zero: endMs 50000 and lastMs 42300 give
            // 7.
            if (!line.lastMs)
                return {};
            return TextFormat::printf(m_texts.text(2065),
                                      std::max<qint64>(0, m_record.endMs - *line.lastMs) / 1000);
        case Flags: {
            QStringList words;
            // Each flag is worded with the line's own figures, and the words are joined with "; ".
            for (WatchLedger::Flag flag : line.flags)
                words.append(WatchRecord::flagText(line, flag, m_texts));
            return words.join(QStringLiteral("; "));
        }
        // Not a real column; it is listed so that the switch covers every enumerator.
        case ColumnCount:
            break;
        }
        return {};
    }

    const TextTable& m_texts;
    WatchRecord m_record;
};

// Btn_Start is the frame's OK button under its own name; Stop, Save and Report are added to the
// frame's button band.
TFBrokerWatch::TFBrokerWatch(AppState& state, QWidget* parent)
    : WindowFrame(parent, ProductIdentity::SW_Code)
    , m_state(state)
    , m_refresh(new QTimer(this))
    , m_table(new Table(state.Texts, this))
    , P_Broker(new TFBrokerPanel(content(), state.Texts, 2079))
    , ASG_Watch(new QTableView(content()))
    , L_Strangers(WindowLook::makeLabel(content(), "L_Strangers", false))
    , L_Summary(WindowLook::makeLabel(content(), "L_Summary", true))
    , Btn_Start(Btn_OK)
    , Btn_Stop(addButton("Btn_Stop", QStringLiteral("cancel")))
    , Btn_Save(addButton("Btn_Save", QStringLiteral("ok")))
    , Btn_Report(addButton("Btn_Report", QStringLiteral("report")))
{
    setObjectName(QStringLiteral("FBrokerWatch"));
    ASG_Watch->setObjectName(QStringLiteral("ASG_Watch"));
    ASG_Watch->setModel(m_table);
    // Whole rows are selected and no cell can be edited. With word wrap off, each line's text
    // stays on one line.
    ASG_Watch->setSelectionBehavior(QAbstractItemView::SelectRows);
    ASG_Watch->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ASG_Watch->setWordWrap(false);
    // Tab leaves the table, as it leaves every grid of the tool; the arrows walk its cells.
    ASG_Watch->setTabKeyNavigation(false);
    ASG_Watch->verticalHeader()->hide();
    // The last column, the flags, stretches. The other columns start at the widths below and can
    // be dragged.
    ASG_Watch->horizontalHeader()->setStretchLastSection(true);
    ASG_Watch->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Room for what the columns usually hold; the flags take the rest.
    const std::pair<int, int> widths[] = {
        {Table::Row, 84},       {Table::Topic, 170}, {Table::Seen, 44},     {Table::Count, 70},
        {Table::LastValue, 90}, {Table::Scaled, 90}, {Table::SinceLast, 70}};
    for (const auto& [column, width] : widths)
        ASG_Watch->setColumnWidth(column, width);
    // The two labels wrap, and their text can be selected for copying.
    for (QLabel* label : {L_Strangers, L_Summary}) {
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }

    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(0, 0, 0, 8);
    layout->setSpacing(6);
    layout->addWidget(P_Broker);
    // The table and the two labels each get a row with the same side margins as the panel. Only
    // the table takes the spare height.
    for (QWidget* part : std::initializer_list<QWidget*>{ASG_Watch, L_Strangers, L_Summary}) {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(16, 0, 16, 0);
        row->addWidget(part);
        layout->addLayout(row, part == ASG_Watch ? 1 : 0);
    }

    Btn_Start->setObjectName(QStringLiteral("Btn_Start"));
    Btn_Start->setIcon(QIcon(QStringLiteral(":/icons/mqtt.svg")));
    // The band reads in the order of the work: start, stop, keep the result, close.
    auto* band = static_cast<QHBoxLayout*>(P_Button->layout());
    // Taking Cancel out and adding it again puts it after Stop, Save and Report.
    band->removeWidget(Btn_Cancel);
    band->addWidget(Btn_Cancel);
    connect(Btn_Stop, &QPushButton::clicked, this, &TFBrokerWatch::Btn_StopClick);
    connect(Btn_Save, &QPushButton::clicked, this, &TFBrokerWatch::Btn_SaveClick);
    connect(Btn_Report, &QPushButton::clicked, this, &TFBrokerWatch::Btn_ReportClick);
    // Tab runs through the table first, then the buttons from left to right.
    const QList<QWidget*> tabOrder{ASG_Watch, Btn_Start,  Btn_Stop,
                                   Btn_Save,  Btn_Report, Btn_Cancel};
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);

    // The timer runs only while a connection is open; opened starts it.
    m_refresh->setInterval(Refresh_Ms);
    connect(m_refresh, &QTimer::timeout, this, &TFBrokerWatch::refresh);

    setClientSize(ClientWidth, ClientHeight, Sizing::Resizable);
    // Narrower, the table scrolls.
    setMinimumSize(MinimumWidth, MinimumHeight);
    // Nothing has been watched yet, so Stop, Save and Report start disabled.
    setWatching(false);
    Set_Lang();
}

// A connection under way ends with its object, which never waits for its worker.
TFBrokerWatch::~TFBrokerWatch() = default;

void TFBrokerWatch::Set_Lang()
{
    setWindowTitle(m_state.text(2042));
    WindowLook::setText(L_SW_Desc, m_state.text(2043));
    P_Broker->Set_Lang();
    Btn_Start->setText(m_state.text(2030));
    Btn_Start->setToolTip(m_state.text(2044));
    Btn_Stop->setText(m_state.text(2045));
    Btn_Stop->setToolTip(m_state.text(2046));
    Btn_Save->setText(m_state.text(2047));
    Btn_Save->setToolTip(m_state.text(2048));
    Btn_Report->setText(m_state.text(2049));
    Btn_Report->setToolTip(m_state.text(2050));
    Btn_Cancel->setText(m_state.text(2034));
    Btn_Cancel->setToolTip(m_state.text(2078));
    // The table sends its headers and cells again in the current language.
    m_table->retranslate();
}

int TFBrokerWatch::Watch_Configuration()
{
    // If the plan cannot be loaded, the window is not shown and the call returns Rejected.
    return FormShow() ? exec() : Rejected;
}

bool TFBrokerWatch::FormShow()
{
    Set_Lang();
    try {
        // The plan is read anew at each opening, so it follows the configuration as it stands now.
        m_plan = WatchPlan::fromFolder(ConfigurationFolder(m_state.Conf_Folder, m_state.Exe_Folder),
                                       m_state.Texts);
    } catch (const KtError& error) {
        // The error is shown over the parent because this window is not yet visible.
        MessageBox::error(parentWidget(), error.text());
        return false;
    }
    // A new ledger, and no start or end time, so setWatching below disables Save and Report.
    m_ledger = std::make_unique<WatchLedger>(*m_plan);
    m_startMs.reset();
    m_endMs.reset();
    P_Broker->showStatus(m_state.text(2077), TFBrokerPanel::Tone::Plain);
    P_Broker->showSettings(m_plan->broker);
    // If the plan itself is refused, that refusal replaces any status showSettings set.
    if (m_plan->refusal)
        P_Broker->showStatus(m_plan->refusal->text, TFBrokerPanel::Tone::Bad);
    L_Strangers->clear();
    L_Strangers->hide();
    L_Summary->clear();
    // The record shows the planned rows before anything is watched. refresh does nothing until a
    // watch has started.
    m_table->setRecord(m_ledger->record(now()));
    setWatching(false);
    (Btn_Start->isEnabled() ? Btn_Start : Btn_Cancel)->setFocus();
    return true;
}

void TFBrokerWatch::Btn_OKClick()
{
    // Ignored without a usable plan or while a connection exists, such as on a second press.
    if (!startable() || m_connection)
        return;
    // Each watch starts from nothing: counts and silences of an earlier one would mislead.
    m_ledger = std::make_unique<WatchLedger>(*m_plan);
    m_startMs.reset();
    m_endMs.reset();
    // The connection uses the plan's broker settings. Its signals are connected before open so
    // that none is missed.
    m_connection = std::make_unique<BrokerConnection>(m_plan->broker);
    connect(m_connection.get(), &BrokerConnection::opened, this, &TFBrokerWatch::opened);
    connect(m_connection.get(), &BrokerConnection::subscribed, this, &TFBrokerWatch::subscribed);
    connect(m_connection.get(), &BrokerConnection::received, this, &TFBrokerWatch::received);
    connect(m_connection.get(), &BrokerConnection::lost, this, &TFBrokerWatch::lost);
    setWatching(true);
    P_Broker->countDown(m_plan->broker.plan.brokerText(), Bound_Seconds);
    m_connection->open(Bound_Seconds);
}

void TFBrokerWatch::opened(const BrokerOutcome& outcome)
{
    // A failed open leaves no start time, so Save and Report stay disabled.
    if (!outcome.connected()) {
        dropConnection();
        P_Broker->showStatus(TextFormat::printf(m_state.text(WatchTexts::Not_Connected),
                                                outcome.text(m_state.Texts)),
                             TFBrokerPanel::Tone::Bad);
        setWatching(false);
        return;
    }
    // The retained messages the broker delivers at subscription come after this.
    m_startMs = now();
    // The ledger is started before subscribe, so it is ready for the first messages received.
    m_ledger->start(*m_startMs);
    P_Broker->showStatus(TextFormat::printf(m_state.text(2068), m_plan->broker.plan.brokerText()),
                         TFBrokerPanel::Tone::Plain);
    m_connection->subscribe(m_plan->filters());
    // Refreshing starts only now, because refresh needs m_startMs.
    m_refresh->start();
}

void TFBrokerWatch::subscribed()
{
    // Success is reported together with the number of planned topics.
    P_Broker->showStatus(TextFormat::printf(m_state.text(2069), m_plan->broker.plan.brokerText(),
                                            qsizetype(m_plan->topics.size())),
                         TFBrokerPanel::Tone::Good);
}

void TFBrokerWatch::received(const QList<BrokerMessage>& messages)
{
    // Shown by the next refresh, not per message.
    m_ledger->receive(messages);
}

void TFBrokerWatch::lost(const BrokerOutcome& outcome)
{
    // The connection is dropped first, so nothing more arrives. The fixed end time then freezes
    // the record, and a last refresh shows it before the status gives the reason.
    dropConnection();
    m_endMs = now();
    refresh();
    P_Broker->showStatus(
        TextFormat::printf(m_state.text(WatchTexts::Connection_Lost), outcome.text(m_state.Texts)),
        TFBrokerPanel::Tone::Bad);
    setWatching(false);
}

void TFBrokerWatch::Btn_StopClick()
{
    if (!m_connection)
        return;
    dropConnection();
    // A Stop before the connection opened has no start time, so there is nothing to refresh and
    // Save and Report stay disabled.
    if (m_startMs) {
        m_endMs = now();
        refresh();
    }
    P_Broker->showStatus(m_state.text(2070), TFBrokerPanel::Tone::Plain);
    setWatching(false);
    Btn_Start->setFocus();
}

void TFBrokerWatch::refresh()
{
    // There is nothing to show until a watch has connected.
    if (!m_ledger || !m_startMs)
        return;
    // A running watch is measured up to now, and a finished one up to its end.
    WatchRecord record = m_ledger->record(m_endMs.value_or(now()));
    const qsizetype seen = std::count_if(record.lines.begin(), record.lines.end(),
                                         [](const auto& line) { return line.count > 0; });
    // The message total counts every planned line and every unplanned topic the ledger kept.
    qint64 messages = 0;
    for (const WatchRecord::Line& line : record.lines)
        messages += line.count;
    QStringList strangers;
    for (const WatchLedger::Stranger& stranger : record.strangers) {
        messages += stranger.count;
        // At most Strangers_Shown unplanned topics are named; the rest are only counted.
        if (strangers.size() < Strangers_Shown)
            strangers.append(TextFormat::printf(m_state.text(2076),
                                                QString::fromUtf8(stranger.topic), stranger.count));
    }
    // The count left out is the kept topics not named here plus those the ledger did not keep.
    // With 12 kept, 5 named and strangersLeftOut 3: 12 − 5 + 3 = 10.
    const qint64 leftOut =
        qint64(record.strangers.size()) - strangers.size() + record.strangersLeftOut;
    if (leftOut > 0)
        strangers.append(TextFormat::printf(m_state.text(WatchTexts::More_Strangers), leftOut));
    L_Strangers->setText(
        strangers.isEmpty()
            ? QString()
            : TextFormat::printf(m_state.text(2067), strangers.join(QStringLiteral("; "))));
    // The line takes room only when there is something to list.
    L_Strangers->setVisible(!strangers.isEmpty());
    // Seen lines out of all lines, flagged lines, total messages and the whole seconds the watch
    // covered.
    L_Summary->setText(TextFormat::printf(m_state.text(2066), seen, qsizetype(record.lines.size()),
                                          record.flaggedLines(), messages,
                                          (record.endMs - record.startMs) / 1000));
    // The record moves into the model only after the summary has read it.
    m_table->setRecord(std::move(record));
}

void TFBrokerWatch::Btn_SaveClick()
{
    // Nothing to save before a watch has connected.
    if (!m_ledger || !m_startMs)
        return;
    // The dialog suggests Live_Check.json in the configuration folder.
    const QString path = FileDialog::getSaveFileName(
        this, m_state.text(2075), m_state.Conf_Folder + QStringLiteral("/Live_Check.json"),
        m_state.text(2074));
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;
    try {
        // The record is built again at save time, up to the watch's end or to now.
        m_ledger->record(m_endMs.value_or(now())).save(path, m_state.Texts);
    } catch (const KtError& error) {
        MessageBox::error(this, error.text());
        return;
    }
    MessageBox::information(this, m_state.text(2071) + u'\n' + ShownText::path(path));
}

void TFBrokerWatch::Btn_ReportClick()
{
    if (!m_ledger || !m_startMs)
        return;
    // The report is written with this record of the watch included.
    const WatchRecord seen = m_ledger->record(m_endMs.value_or(now()));
    ReportFiles::Written written;
    try {
        // The busy cursor lasts only while the files are written, and goes back before any error
        // box.
        const WaitCursor waiting;
        written = ReportFiles::writeBeside(m_state.Conf_Folder, m_state.Exe_Folder, m_state.Texts,
                                           QDateTime::currentDateTime(), &seen);
    } catch (const KtError& error) {
        MessageBox::error(this, error.text());
        return;
    }
    // The HTML report is opened, and the message names both written files.
    UrlOpener::open(QUrl::fromLocalFile(written.html));
    MessageBox::information(this, m_state.text(2072) + u'\n' + ShownText::path(written.html) +
                                      u'\n' + ShownText::path(written.pdf));
}

void TFBrokerWatch::dropConnection()
{
    // Refreshing stops even when there is no connection left to drop.
    m_refresh->stop();
    if (!m_connection)
        return;
    // Disconnecting first means this window receives no more signals from the connection while it
    // closes.
    disconnect(m_connection.get(), nullptr, this, nullptr);
    m_connection->close();
    // It may be the sender of the signal being handled.
    m_connection.release()->deleteLater();
}

void TFBrokerWatch::setWatching(bool watching)
{
    Btn_Start->setEnabled(!watching && startable());
    Btn_Stop->setEnabled(watching);
    // Save and Report need a watch that connected and is no longer running.
    Btn_Save->setEnabled(!watching && m_startMs.has_value());
    Btn_Report->setEnabled(!watching && m_startMs.has_value());
    if (watching)
        Btn_Stop->setFocus();
}

void TFBrokerWatch::reject()
{
    // Any connection is dropped before the frame closes the window.
    dropConnection();
    WindowFrame::reject();
}

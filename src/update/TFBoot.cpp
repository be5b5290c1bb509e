/*
 * Builds and drives the update window: four address fields, an option list, a read-back box and
 * buttons, all placed at fixed coordinates. A click gathers an UpdateRequest from the controls and
 * passes it to DeviceUpdate::run, with this window as the observer. The observer callbacks switch
 * the controls on and off through setWorking and drive the status label and the BusyBox. After the
 * run, the window shows any message and records a successful flash. It stores the address, option
 * and read-back choice in AppState only when the updater started. Texts are table entries fetched
 * through AppState and refreshed by Set_Lang.
 */
#include "update/TFBoot.h"

#include "broker/TFBrokerWatch.h"
#include "common/ProductIdentity.h"
#include "common/TextFormat.h"
#include "state/AppState.h"
#include "update/FlashHistory.h"
#include "update/IcmpEchoClient.h"
#include "update/IpAddress.h"
#include "update/PingTest.h"
#include "update/UpdateJob.h"
#include "update/Updater.h"
#include "widgets/BusyBox.h"
#include "widgets/MessageBox.h"
#include "widgets/PictureButton.h"
#include "widgets/WindowLook.h"

#include <QCheckBox>
#include <QComboBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Field k sits at x = 35 + 56k, giving 35, 91, 147 and 203. Each field is 41 wide, which leaves a
// 15-pixel gap for the dot label.
constexpr int fieldLeft = 35;
constexpr int fieldStep = 56;
constexpr int fieldWidth = 41;

QWidget* makePanel(QWidget* parent, const char* objectName, int height)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(QString::fromLatin1(objectName));
    panel->setFixedHeight(height);
    return panel;
}
} // namespace

// The initializers run in the order the members are declared, so each panel exists before the
// labels and controls that take it as parent. Btn_Update is the frame's own Btn_OK under another
// name.
TFBoot::TFBoot(AppState& state, QWidget* parent)
    : WindowFrame(parent, ProductIdentity::SW_Code)
    , m_state(state)
    , m_echoClient(std::make_unique<IcmpEchoClient>(state.Texts))
    , m_updaterLimitMs(Updater::LimitMs)
    , P_IP_Address(makePanel(content(), "P_IP_Address", AddressPanelHeight))
    , L_IP_Address(WindowLook::makeLabel(P_IP_Address, "L_IP_Address", false))
    , E_IP{}
    , L_Test_Status(WindowLook::makeLabel(P_IP_Address, "L_Test_Status", true))
    , P_Options(makePanel(content(), "P_Options", OptionsPanelHeight))
    , L_Update_Option(WindowLook::makeLabel(P_Options, "L_Update_Option", false))
    , CB_Update_Options(new QComboBox(P_Options))
    , CB_Update_Option_Read_Back(new QCheckBox(P_Options))
    , L_Last_Flash(WindowLook::makeLabel(P_Options, "L_Last_Flash", true))
    , Btn_Update(Btn_OK)
    , Btn_Watch(addButton("Btn_Watch", QStringLiteral("mqtt")))
    , m_busyBox(new BusyBox(this))
{
    setObjectName(QStringLiteral("FBoot"));
    auto* panels = new QVBoxLayout(content());
    panels->setContentsMargins(0, 0, 0, 0);
    panels->setSpacing(0);
    panels->addWidget(P_IP_Address);
    panels->addWidget(P_Options);

    L_IP_Address->move(fieldLeft, 4);
    for (int k = 0; k < int(E_IP.size()); ++k) {
        auto* field = new QLineEdit(QStringLiteral("0"), P_IP_Address);
        field->setObjectName(QStringLiteral("E_IP%1").arg(k + 1));
        field->setGeometry(fieldLeft + fieldStep * k, 21, fieldWidth, 21);
        // Lets eventFilter see key presses in these fields, so that a typed dot can move to the
        // next field.
        field->installEventFilter(this);
        // The last-flash line follows the address as it is typed.
        connect(field, &QLineEdit::textChanged, this, &TFBoot::showLastFlash);
        E_IP[k] = field;
        if (k > 0) {
            QLabel* dot = WindowLook::makeLabel(P_IP_Address, "", true);
            dot->setObjectName(QStringLiteral("L_Dot%1").arg(k));
            WindowLook::setText(dot, QStringLiteral("."));
            // The dot for field k sits 9 pixels left of that field: for k = 1, at 82, between the
            // first field's end at 76 and 91.
            dot->move(fieldLeft + fieldStep * k - 9, 25);
        }
    }
    // x = 35 + 224 = 259, just right of the fourth field, which ends at 244.
    L_Test_Status->move(fieldLeft + fieldStep * 4, 25);

    L_Update_Option->move(fieldLeft, 6);
    CB_Update_Options->setObjectName(QStringLiteral("CB_Update_Options"));
    CB_Update_Options->setGeometry(fieldLeft, 24, 209, 22);
    CB_Update_Option_Read_Back->setObjectName(QStringLiteral("CB_Update_Option_Read_Back"));
    CB_Update_Option_Read_Back->move(fieldLeft + 224, 26);
    // Only a default; FormShow replaces it with the stored choice.
    CB_Update_Option_Read_Back->setChecked(true);
    connect(CB_Update_Options, &QComboBox::currentIndexChanged, this, &TFBoot::showUpdateCaption);
    L_Last_Flash->move(fieldLeft, 52);
    L_Last_Flash->hide();

    Btn_Update->setObjectName(QStringLiteral("Btn_Update"));
    Btn_Update->setIcon(QIcon(QStringLiteral(":/icons/update.svg")));
    Btn_Watch->hide();
    connect(Btn_Watch, &QPushButton::clicked, this, &TFBoot::Btn_WatchClick);
    const QList<QWidget*> tabOrder{E_IP[0],    E_IP[1],           E_IP[2],
                                   E_IP[3],    CB_Update_Options, CB_Update_Option_Read_Back,
                                   Btn_Update, Btn_Cancel,        Btn_Watch};
    // Chains each control to the next, so Tab runs through the list in order.
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);

    // The height is the sum of the title, both panels (49 + 72) and the button band.
    setClientSize(ClientWidth,
                  TitleHeight + AddressPanelHeight + OptionsPanelHeight + ButtonBandHeight,
                  Sizing::Fixed);
    Set_Lang();
}

TFBoot::~TFBoot() = default;

void TFBoot::Set_Lang()
{
    setWindowTitle(m_state.text(1402));
    WindowLook::setText(L_SW_Desc, m_state.text(1403));
    WindowLook::setText(L_IP_Address, m_state.text(1406));
    for (int k = 0; k < int(E_IP.size()); ++k)
        E_IP[k]->setToolTip(m_state.text(1421 + k));
    WindowLook::setText(L_Update_Option, m_state.text(1414));
    // The items keep their places: the option's number is its index (the command line's too).
    const int chosen = std::max(0, CB_Update_Options->currentIndex());
    CB_Update_Options->clear();
    CB_Update_Options->addItems({m_state.text(1415), m_state.text(1416), m_state.text(1417)});
    CB_Update_Options->setCurrentIndex(chosen);
    CB_Update_Options->setToolTip(m_state.text(1432));
    CB_Update_Option_Read_Back->setText(m_state.text(1418));
    CB_Update_Option_Read_Back->adjustSize();
    CB_Update_Option_Read_Back->setToolTip(m_state.text(1433));
    Btn_Cancel->setText(m_state.text(1419));
    Btn_Cancel->setToolTip(m_state.text(1434));
    showUpdateCaption();
    Btn_Update->setToolTip(m_state.text(1435));
    Btn_Watch->setText(m_state.text(2040));
    Btn_Watch->setToolTip(m_state.text(2041));
}

void TFBoot::showUpdateCaption()
{
    // The button says what it will do: by the option's index, as the items stand.
    constexpr int captions[] = {3806, 1420, 3807};
    const int option = CB_Update_Options->currentIndex();
    if (option >= 0 && option < int(std::size(captions)))
        Btn_Update->setText(m_state.text(captions[option]));
}

void TFBoot::setEchoClient(std::unique_ptr<EchoClient> client)
{
    m_echoClient = std::move(client);
}

void TFBoot::setUpdaterLimit(int limitMs)
{
    m_updaterLimitMs = limitMs;
}

void TFBoot::setWatchWindow(TFBrokerWatch* window)
{
    m_watchWindow = window;
    Btn_Watch->setVisible(window != nullptr);
}

void TFBoot::setFlashHistory(const FlashHistory* history)
{
    m_history = history;
    L_Last_Flash->setVisible(history != nullptr);
    // Shows the text for the address already in the fields at once, rather than waiting for the
    // next edit.
    showLastFlash();
}

void TFBoot::showLastFlash()
{
    // Without a history the label is hidden and left as it is.
    if (m_history)
        WindowLook::setText(L_Last_Flash, m_history->sinceLastFlash(
                                              m_state.Conf_Folder, updateRequest().IP_Address_Dev));
}

void TFBoot::Btn_WatchClick()
{
    if (m_watchWindow)
        m_watchWindow->Watch_Configuration();
}

void TFBoot::opening()
{
    FormShow();
}

void TFBoot::FormShow()
{
    Set_Lang();
    if (!m_state.Last_IP_Address.isEmpty()) {
        // An address that does not split leaves the fields as they are.
        if (const auto parts = IpAddress::Split_IP_Address(m_state.Last_IP_Address)) {
            for (int k = 0; k < int(E_IP.size()); ++k)
                E_IP[k]->setText((*parts)[k]);
        }
    }
    // Uses the fields just filled and the folders, so preselectedOption checks the firmware files
    // of the last option used.
    UpdateRequest lastUsed = updateRequest();
    lastUsed.option = m_state.Update_Option_Index;
    CB_Update_Options->setCurrentIndex(UpdateJob::preselectedOption(lastUsed));
    CB_Update_Option_Read_Back->setChecked(m_state.Update_Read_Back);
    L_Test_Status->clear();
    showLastFlash();
    E_IP[0]->setFocus();
}

bool TFBoot::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto field = std::find(E_IP.begin(), E_IP.end(), watched);
        // Only the four address fields are handled here; every other key press goes to the frame.
        if (field != E_IP.end())
            return KeyPress(int(field - E_IP.begin()), static_cast<QKeyEvent*>(event));
    }
    return WindowFrame::eventFilter(watched, event);
}

bool TFBoot::KeyPress(int field, const QKeyEvent* event)
{
    // Returning false lets every other key reach the field. Returning true swallows the dot, so it
    // never appears in a field, even in the last one, where focus stays.
    if (event->text() != u".")
        return false;
    // The next field is entered as Tab enters it, its text selected, so that a whole address
    // can be typed over the one shown.
    if (field + 1 < int(E_IP.size()))
        E_IP[field + 1]->setFocus(Qt::TabFocusReason);
    return true;
}

void TFBoot::Btn_OKClick()
{
    Btn_UpdateClick();
}

void TFBoot::reject()
{
    // While m_working is set, Cancel, Escape and the close box do nothing.
    if (!m_working)
        WindowFrame::reject();
}

UpdateRequest TFBoot::updateRequest() const
{
    UpdateRequest request;
    QStringList parts;
    for (const QLineEdit* field : E_IP)
        parts.append(field->text());
    request.IP_Address_Dev = parts.join(u'.');
    request.option = CB_Update_Options->currentIndex();
    request.readBack = CB_Update_Option_Read_Back->isChecked();
    request.Master_Folder = m_state.Master_Folder;
    request.Conf_Folder = m_state.Conf_Folder;
    return request;
}

void TFBoot::Btn_UpdateClick()
{
    const UpdateRequest request = updateRequest();
    // A new clock for each click, so elapsed time counts from this click.
    SteadyPingClock clock;
    const DeviceUpdate update(*m_echoClient, clock, m_state.Texts, m_state.Exe_Folder,
                              m_updaterLimitMs);
    const DeviceUpdateOutcome outcome = update.run(request, *this);
    // The busy box started in jobWritten is closed here. tested has already switched the controls
    // back on after the test.
    if (outcome.stop == DeviceUpdateOutcome::Stop::Updater) {
        m_busyBox->finish();
        setWorking(false);
    }
    if (outcome.message)
        MessageBox::show(this, {*outcome.message});
    if (outcome.succeeded() && m_history) {
        // A message comes back only when recording failed; it is shown after the outcome's own
        // message.
        if (const std::optional<Message> failed =
                m_history->record(m_state.Conf_Folder, m_state.Conf_Folder, outcome))
            MessageBox::show(this, {*failed});
        showLastFlash();
    }
    // A stop before the updater started leaves AppState unchanged.
    if (!outcome.updaterStarted())
        return;
    m_state.Last_IP_Address = outcome.address;
    m_state.Update_Option_Index = request.option;
    m_state.Update_Read_Back = request.readBack;
}

void TFBoot::setWorking(bool working)
{
    m_working = working;
    // The same nine controls as the tab order.
    for (QWidget* control : std::initializer_list<QWidget*>{
             E_IP[0], E_IP[1], E_IP[2], E_IP[3], CB_Update_Options, CB_Update_Option_Read_Back,
             Btn_Update, Btn_Cancel, Btn_Watch})
        control->setEnabled(!working);
}

void TFBoot::testing(const QString& address)
{
    setWorking(true);
    WindowLook::setText(L_Test_Status, TextFormat::printf(m_state.text(1450), address));
}

void TFBoot::tested(const QString& /*address*/, bool /*answered*/)
{
    L_Test_Status->clear();
    setWorking(false);
    Btn_Update->setFocus();
}

void TFBoot::jobWritten(const QString& /*jobPath*/)
{
    setWorking(true);
    // The busy box runs for the same limit the window waits for the updater.
    m_busyBox->start(m_state.text(1451), m_updaterLimitMs);
}

void TFBoot::waiting(qint64 elapsedMs, int limitMs)
{
    // Integer division gives whole seconds: 12345 ms with a 30000 ms limit shows 12 and 30. The
    // progress value stays in milliseconds.
    m_busyBox->setProgress(TextFormat::printf(m_state.text(1452), elapsedMs / 1000, limitMs / 1000),
                           int(elapsedMs));
}

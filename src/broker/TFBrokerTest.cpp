#include "broker/TFBrokerTest.h"

#include "BrokerConnection.h"
#include "broker/BrokerOutcome.h"
#include "broker/BrokerSettingsText.h"
#include "common/ProductIdentity.h"
#include "common/TextFormat.h"
#include "state/AppState.h"
#include "widgets/PictureButton.h"
#include "widgets/WindowLook.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>

#include <algorithm>

namespace {
constexpr int ClientWidth = 520;
constexpr int ClientHeight = 330;
const QColor SuccessGreen{0, 128, 0};

QString colourStyle(const QColor& colour)
{
    if (!colour.isValid())
        return {};
    return QStringLiteral("color: rgb(%1, %2, %3);")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue());
}

QLabel* makeWrappedLabel(QWidget* parent, const char* objectName, bool bold)
{
    QLabel* label = WindowLook::makeLabel(parent, objectName, bold);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}
} // namespace

TFBrokerTest::TFBrokerTest(AppState& state, QWidget* parent)
    : WindowFrame(parent, ProductIdentity::SW_Code)
    , m_state(state)
    , m_clock(new QTimer(this))
    , L_Broker_Caption(WindowLook::makeLabel(content(), "L_Broker_Caption", false))
    , L_Broker(makeWrappedLabel(content(), "L_Broker", true))
    , L_Client_ID_Caption(WindowLook::makeLabel(content(), "L_Client_ID_Caption", false))
    , L_Client_ID(makeWrappedLabel(content(), "L_Client_ID", true))
    , L_Client_ID_Reason(makeWrappedLabel(content(), "L_Client_ID_Reason", false))
    , L_Notes(makeWrappedLabel(content(), "L_Notes", false))
    , L_Quiet(makeWrappedLabel(content(), "L_Quiet", false))
    , L_Status(makeWrappedLabel(content(), "L_Status", true))
    , Btn_Start(Btn_OK)
    , Btn_Stop(addButton("Btn_Stop", QStringLiteral("cancel")))
{
    setObjectName(QStringLiteral("FBrokerTest"));
    auto* grid = new QGridLayout(content());
    grid->setContentsMargins(16, 12, 16, 12);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);
    grid->addWidget(L_Broker_Caption, 0, 0);
    grid->addWidget(L_Broker, 0, 1);
    grid->addWidget(L_Client_ID_Caption, 1, 0);
    grid->addWidget(L_Client_ID, 1, 1);
    grid->addWidget(L_Client_ID_Reason, 2, 0, 1, 2);
    grid->addWidget(L_Notes, 3, 0, 1, 2);
    grid->addWidget(L_Quiet, 4, 0, 1, 2);
    grid->addWidget(L_Status, 5, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(6, 1);
    L_Notes->setStyleSheet(colourStyle(WindowLook::RefusalRed));

    Btn_Start->setObjectName(QStringLiteral("Btn_Start"));
    Btn_Start->setIcon(QIcon(QStringLiteral(":/icons/mqtt.svg")));
    // Cancel of the attempt stands between Start and the button that closes the window.
    auto* band = static_cast<QHBoxLayout*>(P_Button->layout());
    band->removeWidget(Btn_Stop);
    band->insertWidget(band->indexOf(Btn_Cancel), Btn_Stop);
    connect(Btn_Stop, &QPushButton::clicked, this, &TFBrokerTest::Btn_StopClick);
    setTabOrder(Btn_Start, Btn_Stop);
    setTabOrder(Btn_Stop, Btn_Cancel);

    m_clock->setInterval(Clock_Ms);
    connect(m_clock, &QTimer::timeout, this, &TFBrokerTest::showTimeLeft);

    setClientSize(ClientWidth, ClientHeight, Sizing::Resizable);
    setConnecting(false);
    Set_Lang();
}

TFBrokerTest::~TFBrokerTest()
{
    dropConnection();
}

void TFBrokerTest::Set_Lang()
{
    setWindowTitle(m_state.text(2022));
    WindowLook::setText(L_SW_Desc, m_state.text(2023));
    L_Broker_Caption->setText(m_state.text(2024));
    L_Client_ID_Caption->setText(m_state.text(2025));
    L_Quiet->setText(m_state.text(2029));
    Btn_Start->setText(m_state.text(2030));
    Btn_Start->setToolTip(m_state.text(2031));
    Btn_Stop->setText(m_state.text(2032));
    Btn_Stop->setToolTip(m_state.text(2033));
    Btn_Cancel->setText(m_state.text(2034));
    Btn_Cancel->setToolTip(m_state.text(2035));
}

int TFBrokerTest::Test_Parameters(const ParameterSet& parameters, const QString& origin)
{
    Set_Lang();
    m_settings = BrokerSettings::fromParameters(parameters, origin, m_state.Texts);
    showSettings();
    return exec();
}

void TFBrokerTest::showSettings()
{
    L_Broker->setText(BrokerSettingsText::broker(m_settings, m_state.Texts));
    L_Client_ID->setText(QString::fromUtf8(m_settings.plan.clientId));
    L_Client_ID_Reason->setText(BrokerSettingsText::clientIdReason(m_settings, m_state.Texts));
    QStringList notes;
    for (const Message& note : std::as_const(m_settings.notes))
        notes.append(note.text);
    L_Notes->setText(notes.join(u'\n'));
    L_Notes->setVisible(!notes.isEmpty());
    // Settings that cannot be tried are said at once; Start stays off until they change.
    if (m_settings.refusal)
        showStatus(m_settings.refusal->text, WindowLook::RefusalRed);
    else
        showStatus(m_state.text(2037), QColor());
    setConnecting(false);
    Btn_Start->setEnabled(!m_settings.refusal);
    (m_settings.refusal ? static_cast<QWidget*>(Btn_Cancel) : Btn_Start)->setFocus();
}

void TFBrokerTest::Btn_OKClick()
{
    if (m_settings.refusal || m_connection)
        return;
    m_connection = std::make_unique<BrokerConnection>(m_settings);
    connect(m_connection.get(), &BrokerConnection::opened, this, &TFBrokerTest::finish);
    m_started.start();
    setConnecting(true);
    showTimeLeft();
    m_clock->start();
    m_connection->open(Bound_Seconds);
}

void TFBrokerTest::showTimeLeft()
{
    const qint64 leftMs = std::max<qint64>(0, Bound_Seconds * 1000 - m_started.elapsed());
    showStatus(
        TextFormat::printf(m_state.text(2036), m_settings.plan.brokerText(), (leftMs + 999) / 1000),
        QColor());
}

void TFBrokerTest::Btn_StopClick()
{
    if (!m_connection)
        return;
    // The window returns at once: the worker is left to end on its own and is not heard again.
    BrokerOutcome cancelled;
    cancelled.step = BrokerOutcome::Step::Cancelled;
    cancelled.broker = m_settings.plan.brokerText();
    cancelled.elapsedMs = m_started.elapsed();
    dropConnection();
    finish(cancelled);
}

void TFBrokerTest::finish(const BrokerOutcome& outcome)
{
    // A test connection that succeeded is ended cleanly at once: it has nothing to do.
    dropConnection();
    showStatus(outcome.text(m_state.Texts),
               outcome.connected() ? SuccessGreen : WindowLook::RefusalRed);
    setConnecting(false);
    Btn_Start->setFocus();
}

void TFBrokerTest::dropConnection()
{
    m_clock->stop();
    if (!m_connection)
        return;
    disconnect(m_connection.get(), nullptr, this, nullptr);
    m_connection->close();
    // It may be the sender of the signal being handled.
    m_connection.release()->deleteLater();
}

void TFBrokerTest::showStatus(const QString& text, const QColor& colour)
{
    L_Status->setText(text);
    L_Status->setStyleSheet(colourStyle(colour));
}

void TFBrokerTest::setConnecting(bool connecting)
{
    Btn_Start->setEnabled(!connecting && !m_settings.refusal);
    Btn_Stop->setEnabled(connecting);
    if (connecting)
        Btn_Stop->setFocus();
}

void TFBrokerTest::reject()
{
    dropConnection();
    WindowFrame::reject();
}

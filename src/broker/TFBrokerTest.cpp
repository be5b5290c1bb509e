#include "broker/TFBrokerTest.h"

#include "BrokerConnection.h"
#include "broker/BrokerOutcome.h"
#include "broker/TFBrokerPanel.h"
#include "common/ProductIdentity.h"
#include "state/AppState.h"
#include "widgets/PictureButton.h"
#include "widgets/WindowLook.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QVBoxLayout>

namespace {
constexpr int ClientWidth = 520;
constexpr int ClientHeight = 320;
} // namespace

TFBrokerTest::TFBrokerTest(AppState& state, QWidget* parent)
    : WindowFrame(parent, ProductIdentity::SW_Code)
    , m_state(state)
    , P_Broker(new TFBrokerPanel(content(), state.Texts, 2029))
    , Btn_Start(Btn_OK)
    , Btn_Stop(addButton("Btn_Stop", QStringLiteral("cancel")))
{
    setObjectName(QStringLiteral("FBrokerTest"));
    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(P_Broker);
    layout->addStretch();

    Btn_Start->setObjectName(QStringLiteral("Btn_Start"));
    Btn_Start->setIcon(QIcon(QStringLiteral(":/icons/mqtt.svg")));
    // Cancel of the attempt stands between Start and the button that closes the window.
    auto* band = static_cast<QHBoxLayout*>(P_Button->layout());
    band->removeWidget(Btn_Stop);
    band->insertWidget(band->indexOf(Btn_Cancel), Btn_Stop);
    connect(Btn_Stop, &QPushButton::clicked, this, &TFBrokerTest::Btn_StopClick);
    setTabOrder(Btn_Start, Btn_Stop);
    setTabOrder(Btn_Stop, Btn_Cancel);

    setClientSize(ClientWidth, ClientHeight, Sizing::Resizable);
    setConnecting(false);
    Set_Lang();
}

// A connection under way ends with its object, which never waits for its worker.
TFBrokerTest::~TFBrokerTest() = default;

void TFBrokerTest::Set_Lang()
{
    setWindowTitle(m_state.text(2022));
    WindowLook::setText(L_SW_Desc, m_state.text(2023));
    P_Broker->Set_Lang();
    Btn_Start->setText(m_state.text(2030));
    Btn_Start->setToolTip(m_state.text(2031));
    Btn_Stop->setText(m_state.text(2032));
    Btn_Stop->setToolTip(m_state.text(2033));
    Btn_Cancel->setText(m_state.text(2034));
    Btn_Cancel->setToolTip(m_state.text(2035));
}

int TFBrokerTest::Test_Parameters(const ParameterSet& parameters, const QString& origin)
{
    FormShow(parameters, origin);
    return exec();
}

void TFBrokerTest::FormShow(const ParameterSet& parameters, const QString& origin)
{
    Set_Lang();
    m_settings = BrokerSettings::fromParameters(parameters, origin, m_state.Texts);
    P_Broker->showStatus(m_state.text(2037), TFBrokerPanel::Tone::Plain);
    // Settings that cannot be tried are said at once, and Start stays off.
    P_Broker->showSettings(*m_settings);
    setConnecting(false);
    (startable() ? Btn_Start : Btn_Cancel)->setFocus();
}

void TFBrokerTest::Btn_OKClick()
{
    if (!startable() || m_connection)
        return;
    m_connection = std::make_unique<BrokerConnection>(*m_settings);
    connect(m_connection.get(), &BrokerConnection::opened, this, &TFBrokerTest::finish);
    setConnecting(true);
    P_Broker->countDown(m_settings->plan.brokerText(), Bound_Seconds);
    m_connection->open(Bound_Seconds);
}

void TFBrokerTest::Btn_StopClick()
{
    // The connection says Cancelled at once; its worker is left to end on its own.
    if (m_connection)
        m_connection->close();
}

void TFBrokerTest::finish(const BrokerOutcome& outcome)
{
    // A test connection that succeeded is ended cleanly at once: it has nothing to do.
    dropConnection();
    P_Broker->showStatus(outcome.text(m_state.Texts), outcome.connected()
                                                          ? TFBrokerPanel::Tone::Good
                                                          : TFBrokerPanel::Tone::Bad);
    setConnecting(false);
    Btn_Start->setFocus();
}

void TFBrokerTest::dropConnection()
{
    if (!m_connection)
        return;
    disconnect(m_connection.get(), nullptr, this, nullptr);
    m_connection->close();
    // It may be the sender of the signal being handled.
    m_connection.release()->deleteLater();
}

void TFBrokerTest::setConnecting(bool connecting)
{
    Btn_Start->setEnabled(!connecting && startable());
    Btn_Stop->setEnabled(connecting);
    if (connecting)
        Btn_Stop->setFocus();
}

void TFBrokerTest::reject()
{
    dropConnection();
    WindowFrame::reject();
}

/*
 * Builds a grid of labels that shows a broker plan and how a connection to it stands, and runs a
 * count-down in the status line. showSettings fills the broker, client id, reason and notes labels
 * from BrokerSettings. showStatus and countDown share L_Status. While a count-down runs, the
 * QTimer m_clock redraws the time left every Clock_Ms, until showStatus or a hide stops it. The
 * constructor leaves the captions and the quiet line empty; Set_Lang fills them.
 */
#include "broker/TFBrokerPanel.h"

#include "broker/BrokerSettings.h"
#include "broker/BrokerSettingsText.h"
#include "common/TextFormat.h"
#include "texts/TextTable.h"
#include "widgets/WindowLook.h"

#include <QGridLayout>
#include <QLabel>
#include <QTimer>

#include <algorithm>

namespace {
const QColor SuccessGreen{0, 128, 0};

// Turns the colour into a Qt style sheet rule, e.g. (0, 128, 0) gives "color: rgb(0, 128, 0);".
QString colourStyle(const QColor& colour)
{
    return QStringLiteral("color: rgb(%1, %2, %3);")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue());
}

// Long values wrap over several lines, and the mouse can select them for copying.
QLabel* makeWrappedLabel(QWidget* parent, const char* objectName, bool bold)
{
    QLabel* label = WindowLook::makeLabel(parent, objectName, bold);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}
} // namespace

TFBrokerPanel::TFBrokerPanel(QWidget* parent, const TextTable& texts, int quietEntry)
    : QWidget(parent)
    , m_texts(texts)
    , m_quietEntry(quietEntry)
    , m_clock(new QTimer(this))
    , L_Broker_Caption(WindowLook::makeLabel(this, "L_Broker_Caption", false))
    , L_Broker(makeWrappedLabel(this, "L_Broker", true))
    , L_Client_ID_Caption(WindowLook::makeLabel(this, "L_Client_ID_Caption", false))
    , L_Client_ID(makeWrappedLabel(this, "L_Client_ID", true))
    , L_Client_ID_Reason(makeWrappedLabel(this, "L_Client_ID_Reason", false))
    , L_Notes(makeWrappedLabel(this, "L_Notes", false))
    , L_Quiet(makeWrappedLabel(this, "L_Quiet", false))
    , L_Status(makeWrappedLabel(this, "L_Status", true))
{
    setObjectName(QStringLiteral("P_Broker"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(16, 12, 16, 8);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(6);
    grid->addWidget(L_Broker_Caption, 0, 0);
    grid->addWidget(L_Broker, 0, 1);
    grid->addWidget(L_Client_ID_Caption, 1, 0);
    grid->addWidget(L_Client_ID, 1, 1);
    int row = 2;
    // The reason, notes, quiet line and status each span both columns, in rows 2 to 5.
    for (QLabel* line : {L_Client_ID_Reason, L_Notes, L_Quiet, L_Status})
        grid->addWidget(line, row++, 0, 1, 2);
    // Only the value column grows with the window.
    grid->setColumnStretch(1, 1);
    L_Notes->setStyleSheet(colourStyle(WindowLook::RefusalRed));
    // Hidden until showSettings has at least one note.
    L_Notes->hide();
    m_clock->setInterval(Clock_Ms);
    connect(m_clock, &QTimer::timeout, this, &TFBrokerPanel::showTimeLeft);
}

void TFBrokerPanel::Set_Lang()
{
    const TextTable& texts = m_texts;
    L_Broker_Caption->setText(texts.text(2024));
    L_Client_ID_Caption->setText(texts.text(2025));
    L_Quiet->setText(texts.text(m_quietEntry));
}

void TFBrokerPanel::showSettings(const BrokerSettings& settings)
{
    const TextTable& texts = m_texts;
    L_Broker->setText(BrokerSettingsText::broker(settings, texts));
    L_Client_ID->setText(QString::fromUtf8(settings.plan.clientId));
    L_Client_ID_Reason->setText(BrokerSettingsText::clientIdReason(settings, texts));
    QStringList notes;
    for (const Message& note : settings.notes)
        notes.append(note.text);
    L_Notes->setText(notes.join(u'\n'));
    // The notes line takes room only when there is a note.
    L_Notes->setVisible(!notes.isEmpty());
    if (settings.refusal)
        showStatus(settings.refusal->text, Tone::Bad);
}

void TFBrokerPanel::showStatus(const QString& text, Tone tone)
{
    // The clock is stopped first, so a pending tick cannot overwrite this text with the time left.
    m_clock->stop();
    L_Status->setText(text);
    L_Status->setStyleSheet(tone == Tone::Good  ? colourStyle(SuccessGreen)
                            : tone == Tone::Bad ? colourStyle(WindowLook::RefusalRed)
                                                : QString());
}

void TFBrokerPanel::countDown(const QString& broker, int boundSeconds)
{
    m_broker = broker;
    m_boundSeconds = boundSeconds;
    m_started.start();
    // Drawn at once, so the status does not wait one interval for its first value.
    showTimeLeft();
    m_clock->start();
}

void TFBrokerPanel::showTimeLeft()
{
    // The time left is rounded up to whole seconds and never goes below zero. With a 10 s bound
    // and 9201 ms elapsed, 799 ms are left and (799 + 999) / 1000 shows 1; past the bound it shows
    // 0.
    const qint64 leftMs = std::max<qint64>(0, m_boundSeconds * 1000 - m_started.elapsed());
    L_Status->setText(TextFormat::printf(m_texts.text(2036), m_broker, (leftMs + 999) / 1000));
    // Clears any colour an earlier showStatus set.
    L_Status->setStyleSheet(QString());
}

void TFBrokerPanel::hideEvent(QHideEvent* event)
{
    m_clock->stop();
    QWidget::hideEvent(event);
}

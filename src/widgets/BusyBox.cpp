/*
 * A fixed-size, application-modal dialog holding a label and a progress bar. start shows and
 * centres it, setProgress updates it and finish hides it, while m_running makes reject ignore
 * Escape and closing in between.
 */
#include "widgets/BusyBox.h"

#include "widgets/WindowLook.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

BusyBox::BusyBox(QWidget* parent)
    : QDialog(parent)
    , L_Busy(WindowLook::makeLabel(this, "L_Busy", true))
    , PB_Busy(new QProgressBar(this))
{
    setObjectName(QStringLiteral("BusyBox"));
    WindowLook::apply(this);
    // Customising the hints with only a title leaves the frame without close, minimise or maximise
    // buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowModality(Qt::ApplicationModal);
    PB_Busy->setObjectName(QStringLiteral("PB_Busy"));
    PB_Busy->setTextVisible(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(10);
    layout->addWidget(L_Busy);
    layout->addWidget(PB_Busy);
    setFixedSize(380, 90);
}

void BusyBox::start(const QString& caption, int maximum)
{
    setWindowTitle(caption);
    L_Busy->clear();
    PB_Busy->setRange(0, maximum);
    PB_Busy->setValue(0);
    m_running = true;
    show();
    WindowLook::centreOnScreen(this);
}

void BusyBox::setProgress(const QString& text, int value)
{
    L_Busy->setText(text);
    PB_Busy->setValue(value);
}

void BusyBox::finish()
{
    m_running = false;
    hide();
}

QString BusyBox::text() const
{
    return L_Busy->text();
}

void BusyBox::reject()
{
    // After finish, or before start, reject closes the box as it would any dialog.
    if (!m_running)
        QDialog::reject();
}

#include "widgets/PictureButton.h"

#include "widgets/WindowLook.h"

#include <QIcon>
#include <QKeyEvent>

PictureButton::PictureButton(QWidget* parent, const char* objectName, const QString& iconName,
                             Style style)
    : QPushButton(parent)
{
    setObjectName(QString::fromLatin1(objectName));
    setIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(iconName)));
    const bool captioned = style == Style::Captioned;
    setIconSize(captioned ? QSize(22, 22) : QSize(32, 32));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // In a dialog every push button would otherwise be an auto-default button, and Enter in any
    // field would press one: Enter presses OK only in the windows that ask for it (WindowFrame).
    setAutoDefault(false);
    const QColor& pressed = WindowLook::Pressed;
    setStyleSheet(
        QStringLiteral("QPushButton { text-align: %4; padding: 2px 8px; color: rgb(48, 48, 48);"
                       " border: 1px solid rgb(176, 174, 160); border-radius: 3px;"
                       " background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
                       " stop:0 rgb(255, 255, 252), stop:1 rgb(232, 230, 218)); }"
                       "QPushButton:hover, QPushButton:focus { border-color: rgb(%1, %2, %3); }"
                       "QPushButton:pressed { background: rgb(%1, %2, %3); color: white; }"
                       "QPushButton:disabled { color: rgb(160, 160, 160); }")
            .arg(pressed.red())
            .arg(pressed.green())
            .arg(pressed.blue())
            .arg(captioned ? QStringLiteral("left") : QStringLiteral("center")));
}

void PictureButton::keyPressEvent(QKeyEvent* event)
{
    // Enter presses the button that has the focus, as Space does.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

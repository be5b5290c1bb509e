#include "widgets/ButtonKey.h"

#include <QAbstractButton>
#include <QKeySequence>
#include <QShortcut>
#include <QString>

void setButtonKey(QAbstractButton* button, const QKeySequence& key)
{
    // Owned by the button, so that it follows the button's window, visibility and state.
    auto* shortcut = new QShortcut(key, button, button, &QAbstractButton::animateClick);
    // One click for a key held down, as a button's own shortcut gives.
    shortcut->setAutoRepeat(false);
}

void setHintWithKey(QAbstractButton* button, const QString& hint)
{
    const auto* shortcut = button->findChild<QShortcut*>(QString(), Qt::FindDirectChildrenOnly);
    button->setToolTip(shortcut ? QStringLiteral("%1 (%2)").arg(
                                      hint, shortcut->key().toString(QKeySequence::NativeText))
                                : hint);
}

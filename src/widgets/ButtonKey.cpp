#include "widgets/ButtonKey.h"

#include "widgets/KeyHint.h"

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
    button->setToolTip(shortcut ? KeyHint::withKeys(hint, {shortcut->key()}) : hint);
}

#pragma once

class QAbstractButton;
class QKeySequence;
class QString;

// A key that clicks a button as the mouse does: the button shows the press, and a greyed or
// hidden button ignores the key. Not the button's own shortcut, which QAbstractButton replaces
// by the mnemonic of every caption it is given. The key works while the button's window is the
// active one.
void setButtonKey(QAbstractButton* button, const QKeySequence& key);

// Sets the button's hint followed by the key setButtonKey gave it, in parentheses and as the
// platform writes it: "Open an exists configuration (Ctrl+O)". The hint alone for a button
// without a key.
void setHintWithKey(QAbstractButton* button, const QString& hint);

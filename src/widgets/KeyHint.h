#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

namespace KeyHint {

// A hint followed by the keys that do the same, written as the platform writes them, so that
// the hint always names the shortcut in force: "Open the template window (Alt+Down, F4)".
QString withKeys(const QString& hint, const QList<QKeySequence>& keys);

} // namespace KeyHint

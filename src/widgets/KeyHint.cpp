/*
 * Joins the native names of the keys after the hint: "Open" with Ctrl+O and F4 gives "Open
 * (Ctrl+O, F4)".
 */
#include "widgets/KeyHint.h"

#include <QStringList>

QString KeyHint::withKeys(const QString& hint, const QList<QKeySequence>& keys)
{
    QStringList names;
    for (const QKeySequence& key : keys)
        names.append(key.toString(QKeySequence::NativeText));
    return QStringLiteral("%1 (%2)").arg(hint, names.join(QStringLiteral(", ")));
}

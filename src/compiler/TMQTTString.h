#pragma once

#include <QByteArray>
#include <QtGlobal>

// A text of bank 3 with its place. CString holds the text as UTF-8, the form the bank stores;
// Address is its offset inside bank 3 (0 while empty), set by the layout pass.
struct TMQTTString final {
    QByteArray CString;
    quint32 Address = 0;
    qint32 Len = 0;
};

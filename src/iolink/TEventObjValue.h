#pragma once

#include <QString>

// One event a device may report, with the place of its flag in the input area.
class TEventObjValue final {
public:
    qint32 RealCode = -1;
    bool Enable = false;
    QString Code_ = QStringLiteral("-1");
    QString Name;
    QString EventType;
    QString TimeOut = QStringLiteral("0");
    QString Position = QStringLiteral("0");
    QString Bit = QStringLiteral("0");
    QString Mnemonic;

    friend bool operator==(const TEventObjValue&, const TEventObjValue&) = default;
};

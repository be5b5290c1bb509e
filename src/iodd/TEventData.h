#pragma once

#include <QString>

class TEventData final {
public:
    int Code = -1;
    QString EventType;
    QString Name;        // text id
    QString Description; // text id
};

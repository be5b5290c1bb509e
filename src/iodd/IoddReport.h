#pragma once

#include <QJsonObject>
#include <QString>

class TIODD;

// What the reader understood of an IODD, for support and for tests: identity, physical layer,
// process-data layouts with their items and scaling, variables with types and lengths, events.
// Names are shown as texts (looked up through the text collections). The JSON keys are stable.
class IoddReport final {
public:
    static QJsonObject toJson(const TIODD& iodd);
    static QString toText(const TIODD& iodd);
};

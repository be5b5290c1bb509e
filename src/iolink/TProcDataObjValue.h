#pragma once

#include <QString>

// One process-data item of a device (a simple datum, an array element or a record item) with
// its scaling and its place in the converter's input or output area.
class TProcDataObjValue final {
public:
    QString variableId;
    QString SubIndex; // "" for a simple datum
    QString BitLength = QStringLiteral("0");
    QString BitOffset = QStringLiteral("0"); // in the device's frame; not the converter's place
    QString gradient = QStringLiteral("1");
    QString offset = QStringLiteral("0");
    QString unitCode = QStringLiteral("-1");
    QString position = QStringLiteral("0");
    QString bit = QStringLiteral("0");
    QString Name;    // filled just before saving
    QString VarType; // filled just before saving

    friend bool operator==(const TProcDataObjValue&, const TProcDataObjValue&) = default;
};

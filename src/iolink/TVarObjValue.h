#pragma once

#include <QString>

// One variable of a device, one element of an array variable or one item of a record variable,
// with the user's choices for it. Every text is kept exactly as typed.
class TVarObjValue final {
public:
    bool Enable = false;
    QString Index;
    QString SubIndex; // "" for the variable as a whole
    QString Value;
    QString Dimension = QStringLiteral("0");
    QString Access;
    QString total_bit_length;
    QString subindexAccessSupported;
    QString bit_offset;
    bool SubindexAccSupPresent = false;
    QString Position;
    QString Bit;
    bool On_CMD = false;
    bool On_Change = false;
    bool On_Timer = false;
    QString Time;
    QString ReadTime;
    QString ReadPos;
    QString ReadBit;
    // The head row of a record or array whose items follow it; it cannot be chosen itself.
    bool SubIndex_Present = false;
    QString Name;    // filled just before saving
    QString VarType; // filled just before saving

    friend bool operator==(const TVarObjValue&, const TVarObjValue&) = default;
};

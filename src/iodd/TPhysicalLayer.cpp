/*
 * Turns the physical layer's stated bit rate and minimum cycle time into whole numbers, giving 0
 * for anything unreadable.
 */
#include "iodd/TPhysicalLayer.h"

#include "common/TextRules.h"

int TPhysicalLayer::Get_BitRate() const
{
    const QString rate = TextRules::trimmed(fBitRate).toString().toUpper();
    const qsizetype com = rate.indexOf(QStringLiteral("COM"));
    if (com < 0)
        return 0;
    // Adding 3 skips the letters "COM". For example, " com3 " upper-cased is "COM3", the rest is
    // "3", and the result is 3.
    return TextRules::readWholeNumber(TextRules::trimmed(QStringView(rate).sliced(com + 3)))
        .value_or(0);
}

int TPhysicalLayer::Get_MinCycleTime() const
{
    return TextRules::readWholeNumber(TextRules::trimmed(fMinCycleTime)).value_or(0);
}

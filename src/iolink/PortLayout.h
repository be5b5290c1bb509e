#pragma once

#include <QString>

// The converter's ports as the chosen variant gives them: NChannelsB class B ports first, then
// the class A ports. Unknown variants give eight class A ports.
struct PortLayout final {
    int NChannelsA = 8;
    int NChannelsB = 0;
    int Num_Channels = 8;

    // Channel numbers start at 1.
    bool isTypeA(int channel) const { return channel - 1 >= NChannelsB; }

    // By the position of a code in the variant list; any other position gives the default.
    static PortLayout fromVariantPosition(int position);
    // By the code as ParGen.xml holds it, read as every reader of the file reads it (letter
    // case ignored, an empty text the first code); an unknown code gives the default, which
    // hides no channel (the parameter check refuses the code).
    static PortLayout fromVariantCode(const QString& IOLink_SelectDevice);
    // The same from the file; a missing or unreadable file gives the default, a missing element
    // the first code.
    static PortLayout fromParGen(const QString& parGenPath);

    friend bool operator==(const PortLayout&, const PortLayout&) = default;
};

#pragma once

#include "fleet/FleetUnit.h"

#include <QString>
#include <QStringList>

class TextTable;

// Brings a unit's folder to the files it is to hold, writing only the files whose bytes change,
// so that a make with nothing new writes nothing. A file edited by hand since the last make
// (its bytes match neither the record nor what the make would write) is never overwritten
// unasked: then nothing of the unit is written. Files the template no longer holds are removed
// when the record shows them as the make left them; files the user added are left alone.
class UnitRefresh final {
public:
    enum class State { Made, Refreshed, Unchanged, EditsKept };

    struct Outcome {
        State state = State::Unchanged;
        QStringList written;
        QStringList removed;
        QStringList edited; // kept (EditsKept) or replaced when asked to
    };

    // `writeTop` is the folder inside which no link is followed (the fleet's units folder).
    // Throws KtError when a file cannot be read, written or removed, or a folder on the way
    // is a link.
    static Outcome apply(const QString& writeTop, const QString& unitFolder,
                         const FleetUnit::Files& files, bool overwriteEdits,
                         const TextTable& texts);

    // Makes folder and the folders on the way below writeTop, none of them a link.
    static void makeFolders(const QString& writeTop, const QString& folder,
                            const TextTable& texts);
};

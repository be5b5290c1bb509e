#pragma once

#include <QList>
#include <QString>

class TextTable;

// What a change of the IODD catalog did, file by file, in the user's words: the window shows it
// as its summary, the command line prints it.
struct CatalogReport {
    enum class Outcome { Added, Present, Ignored, Skipped, Refused, Missing, Removed, Kept };

    struct Item {
        QString File; // a catalog file name, or the entry's name for an entry refused by its name
        Outcome What = Outcome::Added;
        QString Reason; // finished text; empty for added, present and removed files
    };

    // The whole file or package refused (finished text); empty when it was read. Nothing was
    // written then.
    QString Refused;
    QList<Item> Items;

    qsizetype count(Outcome what) const;
    // Every device description and every picture it names is in the catalog (added or already
    // present), or was removed as asked: nothing was refused, skipped or missing.
    bool complete() const;

    // "added: NAME", "skipped: NAME: REASON", ...
    static QString line(const Item& item, const TextTable& texts);
    // The counts of the intake outcomes in one line.
    QString summary(const TextTable& texts) const;
};

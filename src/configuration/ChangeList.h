#pragma once

#include "configuration/ConfigurationChange.h"

#include <QList>
#include <QString>

class TextTable;

// Collects the changes of one section as the comparisons find them, and gives the texts a
// value is shown with.
class ChangeList final {
public:
    using Kind = ConfigurationChange::Kind;

    ChangeList(ConfigurationChange::Section section, const TextTable& texts);

    const TextTable& texts() const { return m_texts; }
    // A check box as the user sees it: the text table's "on" or "off".
    QString flag(bool on) const;

    // A Changed entry when the two shown values differ.
    void compare(const QString& item, const QString& field, const QString& before,
                 const QString& after);
    // An entry without its values when the two secrets differ: Inserted when it is set, Removed
    // when it is taken away, else Changed.
    void compareSecret(const QString& item, const QString& field, const QString& before,
                       const QString& after);
    // A value shown by what it holds, not as it is stored (a certificate text): a Changed entry
    // with the shown values when they differ, and one without values when only the stored texts
    // do (the part that is not shown changed).
    void compareSummaries(const QString& item, const QString& field, const QString& before,
                          const QString& after, const QString& shownBefore,
                          const QString& shownAfter);
    void add(const QString& item, const QString& field, Kind kind, const QString& before,
             const QString& after);
    // A field of an item only one side holds: its value after when Inserted, else before.
    void addOneSided(const QString& item, const QString& field, Kind kind, const QString& value);

    const QList<ConfigurationChange>& changes() const { return m_changes; }

private:
    ConfigurationChange::Section m_section;
    const TextTable& m_texts;
    QList<ConfigurationChange> m_changes;
};

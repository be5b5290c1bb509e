/*
 * Accumulates ConfigurationChange entries for one section, each stamped with the section given at
 * construction. compare, compareSecret and compareSummaries return without an entry when the two
 * values are equal, and otherwise choose the kind and whether values go into the entry. The
 * trailing flag of an entry is true only for entries appended without their values.
 */
#include "configuration/ChangeList.h"

#include "common/TextRules.h"
#include "configuration/DiffTexts.h"
#include "texts/TextTable.h"

// m_texts is a reference, so the text table must outlive the list.
ChangeList::ChangeList(ConfigurationChange::Section section, const TextTable& texts)
    : m_section(section)
    , m_texts(texts)
{}

QString ChangeList::flag(bool on) const
{
    return m_texts.text(on ? DiffTexts::On : DiffTexts::Off);
}

void ChangeList::compare(const QString& item, const QString& field, const QString& before,
                         const QString& after)
{
    if (before != after)
        add(item, field, Kind::Changed, before, after);
}

void ChangeList::compareSecret(const QString& item, const QString& field, const QString& before,
                               const QString& after)
{
    if (before == after)
        return;
    // Blanks alone are no secret, as the report reads them.
    const bool wasSet = !TextRules::trimmed(before).isEmpty();
    const bool isSet = !TextRules::trimmed(after).isEmpty();
    const Kind kind = !wasSet && isSet   ? Kind::Inserted
                      : wasSet && !isSet ? Kind::Removed
                                         : Kind::Changed;
    m_changes.append({m_section, item, field, kind, {}, {}, true});
}

void ChangeList::compareSummaries(const QString& item, const QString& field, const QString& before,
                                  const QString& after, const QString& shownBefore,
                                  const QString& shownAfter)
{
    if (before == after)
        return;
    // Equal shown values with differing stored texts still give a Changed entry, but without
    // values.
    if (shownBefore != shownAfter)
        add(item, field, Kind::Changed, shownBefore, shownAfter);
    else
        m_changes.append({m_section, item, field, Kind::Changed, {}, {}, true});
}

void ChangeList::add(const QString& item, const QString& field, Kind kind, const QString& before,
                     const QString& after)
{
    m_changes.append({m_section, item, field, kind, before, after, false});
}

void ChangeList::addOneSided(const QString& item, const QString& field, Kind kind,
                             const QString& value)
{
    // An Inserted value goes into the after slot; any other kind puts it in the before slot.
    if (kind == Kind::Inserted)
        add(item, field, kind, {}, value);
    else
        add(item, field, kind, value, {});
}

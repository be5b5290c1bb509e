#pragma once

#include "texts/TextTable.h"

#include <QString>

#include <map>
#include <ostream>

// Lets GoogleTest show texts as text in failure messages.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace TextsTest {

using Entries = std::map<int, QString>;

// The entries of table whose text is not `text`.
inline Entries entriesOtherThan(const TextTable& table, const QString& text)
{
    Entries entries;
    for (int number = 0; number < table.size(); ++number) {
        if (table.text(number) != text)
            entries.emplace(number, table.text(number));
    }
    return entries;
}

// The entries where table differs from reference, with the text of table.
inline Entries differences(const TextTable& table, const TextTable& reference)
{
    Entries entries;
    for (int number = 0; number < table.size(); ++number) {
        if (table.text(number) != reference.text(number))
            entries.emplace(number, table.text(number));
    }
    return entries;
}

} // namespace TextsTest

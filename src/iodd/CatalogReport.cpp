/*
 * Counts and renders the items of a CatalogReport. complete() holds only when the whole source was
 * read and no item is Refused, Skipped or Missing. line and summary build the user's text from
 * TextTable entries.
 */
#include "iodd/CatalogReport.h"

#include "common/TextFormat.h"
#include "texts/TextTable.h"

#include <algorithm>

qsizetype CatalogReport::count(Outcome what) const
{
    return std::count_if(Items.cbegin(), Items.cend(),
                         [what](const Item& item) { return item.What == what; });
}

bool CatalogReport::complete() const
{
    return Refused.isEmpty() && count(Outcome::Refused) == 0 && count(Outcome::Skipped) == 0 &&
           count(Outcome::Missing) == 0;
}

QString CatalogReport::line(const Item& item, const TextTable& texts)
{
    // The outcome words are the entries 1312 to 1319, in the order of Outcome.
    QString text = texts.text(1312 + int(item.What)) + QStringLiteral(": ") + item.File;
    // With an empty reason the line ends at the file name.
    if (!item.Reason.isEmpty())
        text += QStringLiteral(": ") + item.Reason;
    return text;
}

QString CatalogReport::summary(const TextTable& texts) const
{
    // Only the six intake outcomes are counted, in Outcome order; Removed and Kept items do not
    // appear.
    return TextFormat::format(texts.text(1346),
                              {qint64(count(Outcome::Added)), qint64(count(Outcome::Present)),
                               qint64(count(Outcome::Ignored)), qint64(count(Outcome::Skipped)),
                               qint64(count(Outcome::Refused)), qint64(count(Outcome::Missing))});
}

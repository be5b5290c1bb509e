#include "sim/Excerpt.h"

#include "common/TextFormat.h"
#include "sim/SimTexts.h"
#include "texts/TextTable.h"

namespace Excerpt {

QString quote(QByteArrayView text, qsizetype wholeLength, const TextTable& texts, qsizetype longest)
{
    // A character takes at most 4 bytes: the first `longest` characters lie in these, and no
    // more of a long text is decoded.
    QString shown = QString::fromUtf8(text.first(qMin(text.size(), 4 * longest)));
    if (shown.size() <= longest && text.size() <= 4 * longest && wholeLength == text.size())
        return shown;
    shown.truncate(longest);
    if (!shown.isEmpty() && shown.back().isHighSurrogate())
        shown.chop(1);
    return TextFormat::printf(texts.text(SimTexts::Quote_Cut), shown, wholeLength);
}

} // namespace Excerpt

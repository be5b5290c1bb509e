#include "common/ShownText.h"

#include <QDir>
#include <QTextBoundaryFinder>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct ShownCase {
    QString text;
    QString shown;
    QString html;
};

// Every character that overrides the direction of the text after it becomes its escape, in the
// text and the HTML form alike; every other character stays as it is.
TEST(ShownText, DirectionOverridesBecomeEscapes)
{
    const ShownCase cases[] = {
        {QStringLiteral("plain/topic"), QStringLiteral("plain/topic"),
         QStringLiteral("plain/topic")},
        {QStringLiteral("a\u202Eb"), QStringLiteral("a\\u202Eb"), QStringLiteral("a\\u202Eb")},
        {QStringLiteral("\u202A\u202B\u202C\u202D\u202E"),
         QStringLiteral("\\u202A\\u202B\\u202C\\u202D\\u202E"),
         QStringLiteral("\\u202A\\u202B\\u202C\\u202D\\u202E")},
        {QStringLiteral("\u2066\u2067\u2068\u2069"), QStringLiteral("\\u2066\\u2067\\u2068\\u2069"),
         QStringLiteral("\\u2066\\u2067\\u2068\\u2069")},
        // The marks that only state a direction, and their neighbours, are no override.
        {QStringLiteral("\u200E\u200F\u2029\u202F\u2065\u206A"),
         QStringLiteral("\u200E\u200F\u2029\u202F\u2065\u206A"),
         QStringLiteral("\u200E\u200F\u2029\u202F\u2065\u206A")},
        {QStringLiteral("<b>\u202E&\"x\""), QStringLiteral("<b>\\u202E&\"x\""),
         QStringLiteral("&lt;b&gt;\\u202E&amp;&quot;x&quot;")},
        {QString(), QString(), QString()},
    };
    for (const ShownCase& c : cases) {
        EXPECT_EQ(ShownText::text(c.text), c.shown) << c.text.toStdString();
        EXPECT_EQ(ShownText::html(c.text), c.html) << c.text.toStdString();
    }
}

// Every message and command line names a path with the system's separators, whichever way the
// tool built it.
TEST(ShownText, PathsTakeTheSystemsSeparators)
{
    const QChar separator = QDir::separator();
    const struct {
        QString path;
        QString shown;
    } cases[] = {
        {u"C:/conf/Line 4/IOLink_SetAccess.xml"_s,
         u"C:%1conf%1Line 4%1IOLink_SetAccess.xml"_s.arg(separator)},
        {u"IOLink_StaDef/IODD-StandardDefinitions1.1.xml"_s,
         u"IOLink_StaDef%1IODD-StandardDefinitions1.1.xml"_s.arg(separator)},
        {u"/srv/app/IOLink_StaDef/"_s, u"%1srv%1app%1IOLink_StaDef%1"_s.arg(separator)},
        {u"plain.xml"_s, u"plain.xml"_s},
        {QString(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShownText::path(c.path), c.shown) << c.path.toStdString();
}

// The lines a message box wraps its text into may break a path, but never right after a
// drive's colon: "C:" alone at a line's end reads as no path at all. A word joiner holds the
// drive to what follows; colons that are no drive's stay as they are.
TEST(ShownText, DrivesStayJoinedToTheirPaths)
{
    const QChar joiner(0x2060);
    const struct {
        QString text;
        QString joined;
    } cases[] = {
        {u"The file \"C:\\conf\\a.xml\" is missing"_s,
         u"The file \"C:%1\\conf\\a.xml\" is missing"_s.arg(joiner)},
        {u"Z:/work/a.xml and d:\\b"_s, u"Z:%1/work/a.xml and d:%1\\b"_s.arg(joiner)},
        {u"C:\\"_s, u"C:%1\\"_s.arg(joiner)},
        // No drive: a word before the colon, no separator after it, or a colon at the end.
        {u"Error: C: drive, AB:\\x, 12:30, C:"_s, u"Error: C: drive, AB:\\x, 12:30, C:"_s},
        {u"Channel #01: no device"_s, u"Channel #01: no device"_s},
        {QString(), QString()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShownText::drivesJoined(c.text), c.joined) << c.text.toStdString();
        if (c.joined == c.text)
            continue;
        // Wherever the text wraps, no line ends with a drive's colon.
        const QString joined = ShownText::drivesJoined(c.text);
        QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, joined);
        for (qsizetype at = breaks.toNextBoundary(); at > 0 && at < joined.size();
             at = breaks.toNextBoundary()) {
            const bool driveBefore =
                at >= 2 && joined[at - 1] == u':' && (joined[at] == u'\\' || joined[at] == u'/');
            EXPECT_FALSE(driveBefore) << joined.toStdString() << " breaks at " << at;
        }
    }
}

} // namespace

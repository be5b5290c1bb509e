#include "common/ShownText.h"

#include <gtest/gtest.h>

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

} // namespace

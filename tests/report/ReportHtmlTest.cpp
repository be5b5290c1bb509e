/*
 * Tests ReportHtml::document by parsing its output back as XML and checking what the page holds.
 * HtmlPage flattens the markup into a list of elements in document order, each with its parent's
 * name, its attributes and all the text inside it. page() renders a ReportDocument and parses it,
 * and the tests then look elements up by name or list what sits directly under body. Parameterized
 * suites cover three things: hostile and reordering text in every place text can go, embedded
 * pictures of each kind, and empty tables and pictures. Tests that rely on the markup assert first
 * that the reader reported no error, because a parse error ends reading early and leaves the
 * element list partial.
 */
#include "report/ReportHtml.h"

#include "ReportSamples.h"

#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace Qt::StringLiterals;
using Document = ReportDocument;

// The page read back as XML, which its markup also is: every element in document order with
// its attributes and all the text inside it.
struct Element {
    // The element's local name as the reader gives it, without any namespace prefix.
    QString name;
    // The name of the innermost enclosing element; empty for the root element.
    QString parent;
    QXmlStreamAttributes attributes;
    // Character data of this element and of all its descendants, joined in document order; a
    // header row with cells Name and Value gives "NameValue".
    QString text;

    // Gives an empty string when the attribute is missing, so it cannot tell missing from empty;
    // the language test uses hasAttribute for that.
    QString attribute(const char* name) const
    {
        return attributes.value(QString::fromLatin1(name)).toString();
    }
};

class HtmlPage final {
public:
    explicit HtmlPage(const QByteArray& html)
        : bytes(html)
    {
        QXmlStreamReader reader(html);
        // Stack of indexes into elements for the elements still open, innermost last. Indexes are
        // kept rather than references because appending can reallocate the list.
        QList<qsizetype> open;
        while (!reader.atEnd()) {
            switch (reader.readNext()) {
            case QXmlStreamReader::StartElement:
                // The parent is read from the top of the stack before this element is pushed onto
                // it.
                elements.append({reader.name().toString(),
                                 open.isEmpty() ? QString() : elements[open.last()].name,
                                 reader.attributes(), QString()});
                open.append(elements.size() - 1);
                break;
            case QXmlStreamReader::EndElement:
                // In well-formed input each end tag closes the most recent open element, so
                // popping the last index is enough.
                open.removeLast();
                break;
            case QXmlStreamReader::Characters:
                // Text goes to every open ancestor, not only the innermost one, which is what
                // gives Element::text its descendants' text.
                for (const qsizetype index : open)
                    elements[index].text += reader.text();
                break;
            default:
                break;
            }
        }
        // On malformed markup the loop stops at the error. Elements then holds only what came
        // before it, and error keeps the message.
        if (reader.hasError())
            error = reader.errorString();
    }

    // Every element with this name in document order, or an empty list. Tests use value(0) on the
    // result, so a missing element reads as a default Element with empty text.
    QList<Element> named(const QString& name) const
    {
        QList<Element> found;
        for (const Element& element : elements)
            if (element.name == name)
                found.append(element);
        return found;
    }

    // Names of the elements whose parent is named body, in order. Deeper elements such as tr or td
    // never appear here.
    QStringList bodyParts() const
    {
        QStringList names;
        for (const Element& element : elements)
            if (element.parent == u"body")
                names.append(element.name);
        return names;
    }

    QByteArray bytes;
    QList<Element> elements;
    QString error;
};

HtmlPage page(const Document& report)
{
    return HtmlPage(ReportHtml::document(report));
}

// One block of each kind: headings at three levels, a plain and a warning paragraph, a table with
// a header, a table with only labelled rows, and an SVG picture. It also sets the title, footer
// and language.
Document everyKind()
{
    Document report;
    report.title = u"Commissioning report"_s;
    report.footer = u"Plant 7 - line 2"_s;
    report.language = u"en"_s;
    report.blocks = {
        Document::Heading{1, u"Commissioning report"_s},
        Document::Heading{2, u"Channels"_s},
        Document::Heading{3, u"Channel 1"_s},
        Document::Paragraph{u"Two devices are configured."_s, false},
        Document::Paragraph{u"The certificate has expired."_s, true},
        Document::Table{{u"Name"_s, u"Value"_s},
                        {{{u"Speed"_s, u"115200"_s}, false}, {{u"Banks"_s, u"stale"_s}, true}}},
        Document::Table{{}, {{{u"Address"_s, u"192.168.0.10"_s}, false}}},
        ReportSamples::picture(ReportSamples::svg(u"map"_s), "image/svg+xml", QSize(200, 80),
                               u"Data map"_s),
    };
    return report;
}

TEST(ReportHtml, DrawsEveryBlockKindInReadingOrder)
{
    const HtmlPage html = page(everyKind());
    ASSERT_TRUE(html.error.isEmpty()) << html.error.toStdString();
    EXPECT_TRUE(html.bytes.startsWith("<!DOCTYPE html>"));
    // The trailing footer element comes from report.footer, not from any block.
    EXPECT_EQ(html.bodyParts(), QStringList({u"h1"_s, u"h2"_s, u"h3"_s, u"p"_s, u"p"_s, u"table"_s,
                                             u"table"_s, u"figure"_s, u"footer"_s}));
    const QList<Element> paragraphs = html.named(u"p"_s);
    EXPECT_EQ(paragraphs[0].attribute("class"), QString());
    // A paragraph flagged true gets class "warning"; the unflagged one has no class at all.
    EXPECT_EQ(paragraphs[1].attribute("class"), u"warning");

    const QList<Element> rows = html.named(u"tr"_s);
    // Four rows: the header row and the two body rows of the first table, plus the single row of
    // the header-less table.
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0].parent, u"thead");
    EXPECT_EQ(rows[0].text, u"NameValue");
    EXPECT_EQ(rows[1].parent, u"tbody");
    EXPECT_EQ(rows[1].attribute("class"), QString());
    EXPECT_EQ(rows[2].attribute("class"), u"warning");
    EXPECT_EQ(rows[2].text, u"Banksstale");

    // The header-less table: each row's label is its header cell.
    const QList<Element> labels = html.named(u"th"_s);
    // Three th elements: Name and Value from the first table's header, and Address as the row
    // label of the second table.
    ASSERT_EQ(labels.size(), 3);
    EXPECT_EQ(labels[2].text, u"Address");
    EXPECT_EQ(labels[2].attribute("scope"), u"row");
    EXPECT_EQ(labels[2].parent, u"tr");
    EXPECT_EQ(html.named(u"td"_s).last().text, u"192.168.0.10");

    EXPECT_EQ(html.named(u"figcaption"_s).value(0).text, u"Data map");
    EXPECT_EQ(html.named(u"footer"_s).value(0).text, u"Plant 7 - line 2");
    EXPECT_EQ(html.named(u"title"_s).value(0).text, u"Commissioning report");
}

TEST(ReportHtml, HeadingLevelsOutsideOneToFourTakeTheNearest)
{
    Document report;
    report.blocks = {Document::Heading{0, u"low"_s}, Document::Heading{4, u"table"_s},
                     Document::Heading{9, u"deep"_s}};
    // Out-of-range levels are clamped: 0 becomes h1, 4 stays h4, 9 becomes h4.
    EXPECT_EQ(page(report).bodyParts(), QStringList({u"h1"_s, u"h4"_s, u"h4"_s}));
}

// One place where report text ends up. put writes the text there; element and attribute say where
// to read it back.
struct Placement {
    const char* where;
    std::function<void(Document&, const QString&)> put;
    const char* element;
    const char* attribute; // nullptr: the element's text
};

// Makes gtest print a parameter by its where label instead of its raw bytes.
void PrintTo(const Placement& value, std::ostream* out)
{
    *out << value.where;
}

class ReportHtmlEscaping : public testing::TestWithParam<Placement> {};

TEST_P(ReportHtmlEscaping, AnyTextIsShownAsItStands)
{
    // Holds a script tag, double and single quotes and an ampersand. Written unescaped, it would
    // open an element or break out of an attribute value.
    const QString hostile = u"<script>alert(\"a&b\")</script>' x=\"1\""_s;
    Document report;
    GetParam().put(report, hostile);
    const HtmlPage html = page(report);
    ASSERT_TRUE(html.error.isEmpty()) << html.error.toStdString();
    // Lowercasing the bytes catches the tag in any letter case.
    EXPECT_FALSE(html.bytes.toLower().contains("<script"));
    EXPECT_TRUE(html.named(u"script"_s).isEmpty());
    const QList<Element> found = html.named(QString::fromLatin1(GetParam().element));
    ASSERT_EQ(found.size(), 1);
    const Element& element = found.first();
    // Reading through XML undoes the escaping, so equality shows that the text came through
    // unchanged.
    EXPECT_EQ(GetParam().attribute ? element.attribute(GetParam().attribute) : element.text,
              hostile);
}

// A direction override would reorder the page around it: it shows as its escape instead.
TEST_P(ReportHtmlEscaping, DirectionOverridesAreShownAsEscapes)
{
    // Contains U+202E and U+202C around part of a file name, and U+2066 and U+2069 around x.
    const QString reordering = u"tank\u202Egnp.exe\u202C \u2066x\u2069"_s;
    Document report;
    GetParam().put(report, reordering);
    const HtmlPage html = page(report);
    ASSERT_TRUE(html.error.isEmpty()) << html.error.toStdString();
    // Checks the embedding, override, isolate and pop characters U+202A to U+202E and U+2066 to
    // U+2069. None of them may appear as UTF-8 anywhere in the page bytes.
    for (const QChar c : QStringView(u"\u202A\u202B\u202C\u202D\u202E\u2066\u2067\u2068\u2069"))
        EXPECT_FALSE(html.bytes.contains(QString(c).toUtf8())) << int(c.unicode());
    const QList<Element> found = html.named(QString::fromLatin1(GetParam().element));
    ASSERT_EQ(found.size(), 1);
    const Element& element = found.first();
    // The expected value is a raw string, so each character appears as a literal backslash-u
    // escape of six characters.
    EXPECT_EQ(GetParam().attribute ? element.attribute(GetParam().attribute) : element.text,
              uR"(tank\u202Egnp.exe\u202C \u2066x\u2069)"_s);
}

// Each value's where label becomes the test name suffix, so the labels must be valid gtest names.
INSTANTIATE_TEST_SUITE_P(
    Everywhere, ReportHtmlEscaping,
    testing::Values(
        Placement{"title", [](Document& r, const QString& t) { r.title = t; }, "title", nullptr},
        Placement{"heading",
                  [](Document& r, const QString& t) {
                      r.blocks.append(Document::Heading{2, t});
                  },
                  "h2", nullptr},
        Placement{"paragraph",
                  [](Document& r, const QString& t) {
                      r.blocks.append(Document::Paragraph{t, true});
                  },
                  "p", nullptr},
        Placement{"header",
                  [](Document& r, const QString& t) {
                      // A header with no rows, so the only th is the one holding the text.
                      r.blocks.append(Document::Table{{t}, {}});
                  },
                  "th", nullptr},
        Placement{"cell",
                  [](Document& r, const QString& t) {
                      r.blocks.append(Document::Table{{u"h"_s}, {{{t}, true}}});
                  },
                  "td", nullptr},
        Placement{"label",
                  [](Document& r, const QString& t) {
                      // A table without a header turns a row's text into a th row label rather
                      // than a td.
                      r.blocks.append(Document::Table{{}, {{{t}, false}}});
                  },
                  "th", nullptr},
        Placement{"caption",
                  [](Document& r, const QString& t) {
                      r.blocks.append(ReportSamples::picture(ReportSamples::png(QSize(2, 2)),
                                                             "image/png", QSize(2, 2), t));
                  },
                  "figcaption", nullptr},
        Placement{"alternative",
                  [](Document& r, const QString& t) {
                      // The same picture as the caption case, read back from the img alt attribute
                      // instead of figcaption. The picture's one text therefore feeds both places.
                      r.blocks.append(ReportSamples::picture(ReportSamples::png(QSize(2, 2)),
                                                             "image/png", QSize(2, 2), t));
                  },
                  "img", "alt"},
        Placement{"footer", [](Document& r, const QString& t) { r.footer = t; }, "footer", nullptr},
        Placement{"language", [](Document& r, const QString& t) { r.language = t; }, "html",
                  "lang"}),
    [](const testing::TestParamInfo<Placement>& info) { return std::string(info.param.where); });

struct Embedded {
    const char* kind;
    QByteArray bytes;
    QByteArray mimeType;
};

void PrintTo(const Embedded& value, std::ostream* out)
{
    *out << value.kind;
}

class ReportHtmlPictures : public testing::TestWithParam<Embedded> {};

TEST_P(ReportHtmlPictures, AreDataUrlsOfTheirOwnBytes)
{
    Document report;
    report.blocks = {ReportSamples::picture(GetParam().bytes, GetParam().mimeType, QSize(120, 45),
                                            u"caption"_s)};
    const HtmlPage html = page(report);
    ASSERT_TRUE(html.error.isEmpty()) << html.error.toStdString();
    const QList<Element> images = html.named(u"img"_s);
    ASSERT_EQ(images.size(), 1);
    // For image/png the expected prefix is "data:image/png;base64,".
    const QString prefix = u"data:%1;base64,"_s.arg(QString::fromLatin1(GetParam().mimeType));
    const QString source = images[0].attribute("src");
    ASSERT_TRUE(source.startsWith(prefix)) << source.left(60).toStdString();
    // With AbortOnBase64DecodingErrors, malformed base64 cannot decode leniently into something
    // that happens to match.
    EXPECT_EQ(QByteArray::fromBase64(source.mid(prefix.size()).toLatin1(),
                                     QByteArray::AbortOnBase64DecodingErrors),
              GetParam().bytes);
    EXPECT_EQ(images[0].attribute("width"), u"120");
    EXPECT_EQ(images[0].attribute("height"), u"45");
    EXPECT_EQ(images[0].attribute("alt"), u"caption");
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ReportHtmlPictures,
    testing::Values(Embedded{"png", ReportSamples::png(QSize(3, 2)), "image/png"},
                    Embedded{"svg", ReportSamples::svg(u"a < b & c"_s), "image/svg+xml"}),
    [](const testing::TestParamInfo<Embedded>& info) { return std::string(info.param.kind); });

TEST(ReportHtml, NothingIsFetchedFromElsewhere)
{
    Document report = everyKind();
    // URL-shaped text in a paragraph and in a picture caption must stay plain text and never
    // become a src or href.
    report.blocks.append(Document::Paragraph{u"https://example.invalid/x.js"_s, false});
    report.blocks.append(ReportSamples::picture(ReportSamples::png(QSize(4, 4)), "image/png",
                                                QSize(4, 4), u"file:///etc/passwd"_s));
    const HtmlPage html = page(report);
    ASSERT_TRUE(html.error.isEmpty()) << html.error.toStdString();
    for (const Element& element : html.elements) {
        EXPECT_FALSE(
            QStringList({u"script"_s, u"link"_s, u"iframe"_s, u"object"_s, u"embed"_s, u"base"_s})
                .contains(element.name))
            << element.name.toStdString();
        for (const QXmlStreamAttribute& attribute : element.attributes) {
            if (attribute.name() != u"src" && attribute.name() != u"href")
                continue;
            const QString target = attribute.value().toString();
            // The only targets allowed are data URLs and fragments within the page itself.
            EXPECT_TRUE(target.startsWith(u"data:") || target.startsWith(u'#'))
                << target.left(60).toStdString();
        }
    }
    // With no style element, value(0) gives empty text and the check passes.
    const QString style = html.named(u"style"_s).value(0).text;
    EXPECT_FALSE(style.contains(u"url(") || style.contains(u"@import"));
}

// One kind of empty input together with the body parts it must still produce.
struct EmptyPart {
    const char* what;
    QList<Document::Block> blocks;
    QStringList bodyParts;
};

void PrintTo(const EmptyPart& value, std::ostream* out)
{
    *out << value.what;
}

class ReportHtmlEmpty : public testing::TestWithParam<EmptyPart> {};

TEST_P(ReportHtmlEmpty, MakesAValidPage)
{
    Document report;
    report.blocks = GetParam().blocks;
    const HtmlPage html = page(report);
    ASSERT_TRUE(html.error.isEmpty()) << html.error.toStdString();
    EXPECT_EQ(html.named(u"body"_s).size(), 1);
    EXPECT_EQ(html.bodyParts(), GetParam().bodyParts);
}

INSTANTIATE_TEST_SUITE_P(
    Parts, ReportHtmlEmpty,
    testing::Values(
        EmptyPart{"no_blocks", {}, {}},
        EmptyPart{"table_without_header_or_rows", {Document::Table{}}, {u"table"_s}},
        EmptyPart{"header_without_rows", {Document::Table{{u"a"_s, u"b"_s}, {}}}, {u"table"_s}},
        EmptyPart{"row_without_cells", {Document::Table{{}, {{{}, true}}}}, {u"table"_s}},
        EmptyPart{"picture_without_bytes",
                  {ReportSamples::picture({}, "image/png", QSize(), QString())},
                  {u"figure"_s}}),
    [](const testing::TestParamInfo<EmptyPart>& info) { return std::string(info.param.what); });

TEST(ReportHtml, LanguageIsNamedOnlyWhenSet)
{
    Document report;
    // With no language set, the html element has no lang attribute at all, rather than an empty
    // one.
    EXPECT_FALSE(page(report).named(u"html"_s).value(0).attributes.hasAttribute(u"lang"_s));
    report.language = u"de"_s;
    EXPECT_EQ(page(report).named(u"html"_s).value(0).attribute("lang"), u"de");
}

TEST(ReportHtml, TextsOutsideAsciiAreUtf8)
{
    Document report;
    // Characters outside ASCII: an umlaut, an en dash and a degree sign.
    report.title = u"Übersicht – 24 °C"_s;
    const HtmlPage html = page(report);
    EXPECT_EQ(html.named(u"meta"_s).value(0).attribute("charset"), u"utf-8");
    // The raw bytes must hold the UTF-8 encoding itself, not character references standing for it.
    EXPECT_TRUE(html.bytes.contains(report.title.toUtf8()));
    EXPECT_EQ(html.named(u"title"_s).value(0).text, report.title);
}

} // namespace

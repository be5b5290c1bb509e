/*
 * Checks the XML helpers built on pugixml: loading from memory or from a file, finding the root
 * element past anything in front of it, reading child text with a fallback, and saving with or
 * without a declaration. A load of input that is not well-formed has to throw KtError naming the
 * file, and saved texts have to read back byte for byte.
 */
#include "common/Xml.h"
#include "common/KtError.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The file name given to loadBuffer is used only in the error text; the root's name is read as
// UTF-8.
QString rootName(const QByteArray& bytes)
{
    pugi::xml_document document;
    Xml::loadBuffer(document, bytes, QStringLiteral("test.xml"));
    return QString::fromUtf8(Xml::firstElement(document).name());
}

// Declarations, comments and processing instructions before the root are all skipped.
TEST(Xml, FirstElementIsTheRootWhateverStandsBeforeIt)
{
    EXPECT_EQ(rootName("<a/>"), QStringLiteral("a"));
    EXPECT_EQ(rootName("<?xml version=\"1.0\"?><a/>"), QStringLiteral("a"));
    EXPECT_EQ(rootName("<!-- SW_VERSION = 1.004 --><?pi x?><Other/>"), QStringLiteral("Other"));
    // Three bytes in front of the root element must not hide it.
    EXPECT_EQ(rootName("\xEF\xBB\xBF<a/>"), QStringLiteral("a"));
}

// One document is reused across the loads; an empty buffer and bare text count as not well-formed,
// just like mismatched tags.
TEST(Xml, NotWellFormedInputRaisesAnErrorNamingTheFile)
{
    pugi::xml_document document;
    for (const QByteArray& bytes : {QByteArray("<a><b></a>"), QByteArray(""), QByteArray("text")}) {
        try {
            Xml::loadBuffer(document, bytes, QStringLiteral("Broken.xml"));
            ADD_FAILURE() << "accepted: " << bytes.toStdString();
        } catch (const KtError& error) {
            EXPECT_TRUE(error.text().contains(QStringLiteral("Broken.xml")));
        }
    }
}

// childText returns the text untrimmed; the fallback applies only when the element is absent, so
// an empty element gives an empty string and a missing parent also gives the fallback.
TEST(Xml, ChildTextKeepsBlanksAndGivesTheFallbackOnlyWhenMissing)
{
    pugi::xml_document document;
    Xml::loadBuffer(document, "<r><blank> </blank><padded> a </padded><empty/></r>", {});
    const pugi::xml_node root = Xml::firstElement(document);
    EXPECT_EQ(Xml::childText(root, "blank", QStringLiteral("x")), QStringLiteral(" "));
    EXPECT_EQ(Xml::childText(root, "padded"), QStringLiteral(" a "));
    EXPECT_EQ(Xml::childText(root, "empty", QStringLiteral("x")), QString());
    EXPECT_EQ(Xml::childText(root, "missing", QStringLiteral("x")), QStringLiteral("x"));
    EXPECT_EQ(Xml::childText(root.child("missing"), "deeper", QStringLiteral("x")),
              QStringLiteral("x"));
}

// Texts with blanks at either edge, markup characters, quotes and non-ASCII letters are written
// under both declaration modes and must come back unchanged.
TEST(Xml, SavedTextsReadBackExactly)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.xml"));
    const QString texts[] = {QStringLiteral(" leading"), QStringLiteral("trailing "),
                             QStringLiteral("a<b>&\"c'"), QStringLiteral("Schlie\u00DFen \u20AC"),
                             QStringLiteral(" ")};
    for (const auto declaration : {Xml::Declaration::Write, Xml::Declaration::Omit}) {
        pugi::xml_document document;
        pugi::xml_node root = document.append_child("Root");
        for (const QString& text : texts)
            Xml::appendTextElement(root, "value", text);
        Xml::save(document, path, declaration);

        const QByteArray bytes = TestSupport::readFile(path);
        // Whether a declaration was written is checked on the raw file bytes.
        EXPECT_EQ(bytes.startsWith("<?xml"), declaration == Xml::Declaration::Write);
        pugi::xml_document reread;
        Xml::load(reread, path);
        int i = 0;
        for (pugi::xml_node value : Xml::firstElement(reread).children("value"))
            EXPECT_EQ(QString::fromUtf8(value.child_value()), texts[i++]);
        // Five values read back means none was lost or added by the save.
        EXPECT_EQ(i, 5);
    }
}

} // namespace

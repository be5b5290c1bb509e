/*
 * Writes topic lists to an XML file with TopicFile::write, reads them back with TopicFile::read,
 * and checks what returns, the layout of elements and attributes, and the end of a list at its
 * first blank topic. Reading yields a Content holding both lists and an error text. A faulty row
 * stops reading but keeps the rows and cells read before it, a missing file gives empty lists and
 * no error, and unparsable XML throws KtError. fromDocument reads an already parsed pugixml
 * document, and fileRows counts the row elements a list had in the file. Each test writes into a
 * QTemporaryDir that is removed when it goes out of scope.
 */
#include "mqtt/TopicFile.h"
#include "common/KtError.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Every cell of every row filled, hidden columns included, with texts XML must escape.
TopicList fullList(TopicListKind kind)
{
    // Column 0, the row number, is skipped; reading rebuilds it from the row's place.
    TopicList list(kind);
    // The blanks at both ends, the characters <, &, the quotes and the newline test escaping and
    // whitespace. The row and column numbers make every cell distinct, so a cell read back into
    // the wrong place is caught.
    for (int row = 0; row < TopicList::RowCount; ++row) {
        for (int column = 1; column < list.columns().size(); ++column)
            list.setCell(row, column, u" r%1 <c%2> & \"q\" 'a'\n$VALUE$ "_s.arg(row).arg(column));
    }
    return list;
}

TEST(TopicFile, FullListsRoundTripWithEveryStoredColumn)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"MQTT_Set_Topic.xml"_s);
    const TopicList publish = fullList(TopicListKind::Publish);
    const TopicList subscribe = fullList(TopicListKind::Subscribe);
    TopicFile::write(publish, subscribe, path);

    const TopicFile::Content read = TopicFile::read(path);
    EXPECT_TRUE(read.error.isEmpty()) << read.error.toStdString();
    // Each written list is paired with the list read back in its place.
    for (const auto& [written, reread] :
         {std::pair{&publish, &read.publish}, std::pair{&subscribe, &read.subscribe}}) {
        for (int row = 0; row < TopicList::RowCount; ++row) {
            for (int column = 0; column < written->columns().size(); ++column) {
                // Columns marked as attributes come back unchanged. Column 0 comes back as the
                // 1-based row number, for example "3" for row 2. Columns not stored come back
                // empty.
                const QString expected = written->columns()[column].attribute
                                             ? written->cell(row, column)
                                             : (column == 0 ? QString::number(row + 1) : QString());
                // ASSERT ends the test at the first differing cell instead of reporting every cell
                // after it.
                ASSERT_EQ(reread->cell(row, column), expected)
                    << "row " << row << " column " << column;
            }
        }
    }
}

TEST(TopicFile, LayoutRootFirstCommentAfterAttributesInOrder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"MQTT_Set_Topic.xml"_s);
    TopicList publish(TopicListKind::Publish);
    publish.setCell(0, 1, u"plant/line4"_s);
    TopicFile::write(publish, TopicList(TopicListKind::Subscribe), path);

    // The raw bytes are checked before parsing: the root element comes first, with no XML
    // declaration ahead of it.
    const QByteArray bytes = TestSupport::readFile(path);
    EXPECT_TRUE(bytes.startsWith("<MQTT_Set_Topic>"));
    pugi::xml_document document;
    // parse_comments keeps the comment after the root as a node; without it, next_sibling would
    // find nothing.
    ASSERT_TRUE(document.load_buffer(bytes.constData(), size_t(bytes.size()),
                                     pugi::parse_default | pugi::parse_comments));
    const pugi::xml_node root = document.first_child();
    EXPECT_STREQ(root.next_sibling().value(), "SW_VERSION = 1.004");
    EXPECT_STREQ(root.first_child().name(), "MQTT_Publish");
    EXPECT_STREQ(root.last_child().name(), "MQTT_Subscribe");
    // The subscribe element is written even with no rows, so the last child exists but has no
    // children.
    EXPECT_FALSE(root.last_child().first_child()) << "an empty list is still written";
    QStringList names;
    // The attributes of the first publish row give the order in which the columns are stored.
    for (pugi::xml_attribute a : root.first_child().first_child().attributes())
        names.append(QString::fromUtf8(a.name()));
    EXPECT_EQ(names,
              (QStringList{u"Topic"_s, u"Retained"_s, u"QoS"_s, u"DataType"_s, u"Dimension"_s,
                           u"Position"_s, u"IPAddress"_s, u"InputTemplate"_s, u"Template"_s,
                           u"OnChange"_s, u"OnTimer"_s, u"Time"_s, u"Mnemonic"_s}));
    // An empty Retained cell is still written, as an attribute with an empty value.
    EXPECT_STREQ(root.first_child().first_child().attribute("Retained").value(), "");
}

TEST(TopicFile, ListEndsAtTheFirstBlankTopic)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"MQTT_Set_Topic.xml"_s);
    TopicList publish(TopicListKind::Publish);
    // Row 2 holds only blanks, so the list ends there: usedRows is 2 and "d" and "e" are neither
    // counted nor written.
    const QString topics[] = {u" a "_s, u"b"_s, u"  "_s, u"d"_s, u"e"_s};
    for (int row = 0; row < 5; ++row)
        publish.setCell(row, TopicColumns::Topic, topics[row]);
    EXPECT_EQ(publish.usedRows(), 2);
    TopicFile::write(publish, TopicList(TopicListKind::Subscribe), path);
    const TopicFile::Content read = TopicFile::read(path);
    EXPECT_EQ(read.publish.cell(0, TopicColumns::Topic), u" a "_s) << "blanks are kept";
    EXPECT_EQ(read.publish.cell(1, TopicColumns::Topic), u"b"_s);
    // Row 3 held "d" before writing, but it lay past the blank topic and comes back empty.
    EXPECT_EQ(read.publish.cell(3, TopicColumns::Topic), QString());
}

// The error field tells whether read must leave a non-empty error text.
struct FaultyCase {
    const char* name;
    QByteArray xml;
    int publishRows; // rows with a topic after reading
    int subscribeRows;
    bool error;
};

TEST(TopicFile, ReadingStopsAtTheFirstFaultKeepingWhatWasRead)
{
    // Each case builds its XML from this row, which carries Topic, Retained, QoS and Mnemonic. The
    // cases show that a row lacking Mnemonic is a fault.
    const QByteArray good = "<row Topic=\"t\" Retained=\"Y\" QoS=\"1\" Mnemonic=\"m\"/>";
    // The root may have any name and be preceded by a declaration and a comment, and row elements
    // may have any name. A row lacking Mnemonic stops reading with its own topic kept: two publish
    // rows, and the subscribe list unread. A missing list is an error, and without the publish
    // list nothing is read. 1025 rows keep 1024 and give an error, while 1024 rows pass.
    const FaultyCase cases[] = {
        {"declaration and comment before the root",
         "<?xml version=\"1.0\"?><!-- c --><X><MQTT_Publish>" + good + good +
             "</MQTT_Publish><MQTT_Subscribe>" + good + "</MQTT_Subscribe></X>",
         2, 1, false},
        {"row without Mnemonic in the middle",
         "<X><MQTT_Publish>" + good + "<row Topic=\"t2\" Retained=\"N\" QoS=\"0\"/>" + good +
             "</MQTT_Publish><MQTT_Subscribe>" + good + "</MQTT_Subscribe></X>",
         2, 0, true},
        {"no subscribe list", "<X><MQTT_Publish>" + good + "</MQTT_Publish></X>", 1, 0, true},
        {"no publish list", "<X><MQTT_Subscribe>" + good + "</MQTT_Subscribe></X>", 0, 0, true},
        {"children of any name",
         "<X><MQTT_Publish><r Topic=\"t\" Retained=\"\" QoS=\"\" Mnemonic=\"\"/>"
         "</MQTT_Publish><MQTT_Subscribe/></X>",
         1, 0, false},
        // The compiler would send every row: a list longer than a list is said.
        {"1025 rows",
         "<X><MQTT_Publish>" + good.repeated(1025) + "</MQTT_Publish><MQTT_Subscribe/></X>", 1024,
         0, true},
        {"1024 rows",
         "<X><MQTT_Publish>" + good.repeated(1024) + "</MQTT_Publish><MQTT_Subscribe/></X>", 1024,
         0, false},
    };
    for (const FaultyCase& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"MQTT_Set_Topic.xml"_s);
        // The XML is written as given, so malformed or unusual content reaches read unchanged.
        TestSupport::writeFile(path, c.xml);
        const TopicFile::Content read = TopicFile::read(path);
        EXPECT_EQ(read.publish.usedRows(), c.publishRows) << c.name;
        EXPECT_EQ(read.subscribe.usedRows(), c.subscribeRows) << c.name;
        // Only whether an error text exists is compared, not its wording.
        EXPECT_EQ(!read.error.isEmpty(), c.error) << c.name;
    }
}

TEST(TopicFile, EveryRowElementIsCountedEmptyTopicOrNot)
{
    const QByteArray row = "<row Topic=\"t\" Retained=\"Y\" QoS=\"1\" Mnemonic=\"m\"/>";
    const QByteArray blank = "<row Topic=\"\" Retained=\"Y\" QoS=\"1\" Mnemonic=\"m\"/>";
    // The comment inside the publish list is not a row element, and the blank-topic row sits
    // between two full rows.
    const QByteArray xml = "<X><MQTT_Publish>" + row + blank + row + "<!-- c -->" +
                           "</MQTT_Publish><MQTT_Subscribe>" + blank + "</MQTT_Subscribe></X>";
    pugi::xml_document document;
    ASSERT_TRUE(document.load_buffer(xml.constData(), std::size_t(xml.size())));
    // The file name passed here is only used in messages; nothing is read from disk.
    const TopicFile::Content read = TopicFile::fromDocument(document, u"MQTT_Set_Topic.xml"_s);
    // The second row's blank topic ends the list, so one row is used. fileRows still counts all
    // three row elements, and counts the subscribe list's one row even though its only topic is
    // blank.
    EXPECT_EQ(read.publish.usedRows(), 1);
    EXPECT_EQ(read.fileRows(read.publish), 3);
    EXPECT_EQ(read.fileRows(read.subscribe), 1);
}

TEST(TopicFile, FaultyRowKeepsTheCellsReadBeforeTheMissingAttribute)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"MQTT_Set_Topic.xml"_s);
    // The row stops after DataType, so Mnemonic is missing.
    TestSupport::writeFile(path, "<X><MQTT_Publish><row Topic=\"t\" Retained=\"Y\" QoS=\"2\" "
                                 "DataType=\"Int\"/></MQTT_Publish><MQTT_Subscribe/></X>");
    const TopicFile::Content read = TopicFile::read(path);
    // Cells 1 (Topic) and 4 (DataType) were read before the fault and are kept.
    EXPECT_EQ(read.publish.cell(0, 1), u"t"_s);
    EXPECT_EQ(read.publish.cell(0, 4), u"Int"_s);
    // The error names both the missing attribute and the file.
    EXPECT_TRUE(read.error.contains(u"Mnemonic"_s)) << read.error.toStdString();
    EXPECT_TRUE(read.error.contains(u"MQTT_Set_Topic.xml"_s));
}

TEST(TopicFile, MissingOptionalAttributes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"MQTT_Set_Topic.xml"_s);
    // This row has only the attributes the reader needs.
    TestSupport::writeFile(path, "<X><MQTT_Publish><row Topic=\"t\" Retained=\"Y\" QoS=\"2\" "
                                 "Mnemonic=\"m\"/></MQTT_Publish><MQTT_Subscribe/></X>");
    const TopicFile::Content read = TopicFile::read(path);
    // When they are missing, OnChange and OnTimer read as "N", while Time and Template read as
    // empty.
    EXPECT_EQ(read.publish.cell(0, 10), u"N"_s) << "OnChange";
    EXPECT_EQ(read.publish.cell(0, 12), u"N"_s) << "OnTimer";
    EXPECT_EQ(read.publish.cell(0, 13), QString()) << "Time";
    EXPECT_EQ(read.publish.cell(0, 9), QString()) << "Template";
}

TEST(TopicFile, MissingFileGivesEmptyListsAndBrokenFileAnError)
{
    // A missing file is not an error: the lists come back empty.
    const TopicFile::Content none = TopicFile::read(u"/nonexistent/MQTT_Set_Topic.xml"_s);
    EXPECT_EQ(none.publish.usedRows(), 0);
    EXPECT_TRUE(none.error.isEmpty());
    QTemporaryDir dir;
    const QString path = dir.filePath(u"MQTT_Set_Topic.xml"_s);
    // A truncated document makes read throw rather than fill the error text.
    TestSupport::writeFile(path, "<X><MQTT_Publish>");
    EXPECT_THROW(TopicFile::read(path), KtError);
}

} // namespace

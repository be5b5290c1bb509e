// The figure of bank 3 kept per row: after any series of edits it is what the compiler writes.

#include "mqtt/Bank3Room.h"
#include "compiler/BankCompiler.h"
#include "configuration/FolderSources.h"
#include "mqtt/TopicFile.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>

#include <random>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

namespace Col = TopicColumns;

// Broker texts in every kind of field, a certificate with its line breaks among them.
const QByteArray parGen = "<Par_Gen><MQTT_Server_URL>broker.plant</MQTT_Server_URL>"
                          "<MQTT_Client_ID>line-4</MQTT_Client_ID>"
                          "<MQTT_Will_Topic_Name>plant/will</MQTT_Will_Topic_Name>"
                          "<MQTT_Username>user</MQTT_Username><MQTT_Password>pw</MQTT_Password>"
                          "<TLS_Server_Auth_Certificate>-----BEGIN-----\r\nMIIB\r\n-----END-----"
                          "</TLS_Server_Auth_Certificate><NTP_Server_URL>ntp</NTP_Server_URL>"
                          "</Par_Gen>";

// Texts that the file or the bank store differently from the cell: line breaks (dropped from
// topics and publish templates only), multi-byte characters, a tab, U+0000 (the file cuts the
// text there), blanks only (a topic of blanks ends the list).
const QStringList texts{u""_s,
                        u"   "_s,
                        u"plant/line4/temperature"_s,
                        u"a/b\r\n"_s,
                        u"two\nlines"_s,
                        u"gr\u00FC\u00DFe \u20AC \U0001F600"_s,
                        u"tab\there"_s,
                        u"cut"_s + QChar(0) + u"here"_s,
                        QString(300, u'x'),
                        u"{\"v\": $VALUE$, \"t\": \"$TIME$\"}"_s};

qint64 compiledLength(const QTemporaryDir& dir, TopicList publish, TopicList subscribe)
{
    // The numbers are not part of the size, but the compiler refuses a row without usable ones.
    for (TopicList* list : {&publish, &subscribe}) {
        for (int row = 0; row < TopicList::RowCount; ++row) {
            list->setCell(row, Col::QoS, u"1"_s);
            list->setCell(row, Col::DataType, u"String"_s);
            list->setCell(row, Col::Dimension, u"4"_s);
            list->setCell(row, Col::Position, u"0"_s);
        }
    }
    for (int row = 0; row < TopicList::RowCount; ++row)
        publish.setCell(row, Col::PublishTime, u"1"_s);
    TopicFile::write(publish, subscribe, dir.filePath(u"MQTT_Set_Topic.xml"_s));
    BankCompiler compiler;
    compiler.Compile_Banks(FolderSources::read(dir.path(), dir.path()));
    return compiler.bank(3).size();
}

TEST(Bank3Room, RandomEditsKeepTheFigureOfTheCompiledBank)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TestSupport::writeFile(dir.filePath(u"ParGen.xml"_s), parGen);
    Bank3Room room;
    room.readParameters(dir.filePath(u"ParGen.xml"_s));

    TopicList publish(TopicListKind::Publish);
    TopicList subscribe(TopicListKind::Subscribe);
    std::mt19937 random(4051);
    const auto pick = [&random](int count) {
        return std::uniform_int_distribution<int>(0, count - 1)(random);
    };
    for (TopicList* list : {&publish, &subscribe}) {
        for (int row = 0; row < 30; ++row) {
            for (int column = 1; column < list->columns().size(); ++column)
                list->setCell(row, column, texts[2 + pick(int(texts.size()) - 2)]);
        }
        room.setList(*list);
    }
    ASSERT_EQ(room.length(), compiledLength(dir, publish, subscribe));

    // The rows near the end of the lists, so that the end moves now and then.
    for (int step = 0; step < 300; ++step) {
        TopicList& list = pick(2) == 0 ? publish : subscribe;
        const int row = pick(40);
        const int operation = pick(10);
        QString done;
        if (operation == 0) {
            GridRows::Grid_Insert_Row(list.rows(), row, false);
            room.insertRow(list.kind(), row);
            room.setRows(list.kind(), list.rows(), 0, TopicList::RowCount - 1);
            done = u"insert"_s;
        } else if (operation == 1) {
            GridRows::Grid_Delete_Row(list.rows(), row);
            room.deleteRow(list.kind(), row);
            room.setRows(list.kind(), list.rows(), 0, TopicList::RowCount - 1);
            done = u"delete"_s;
        } else {
            const int column = 1 + pick(int(list.columns().size()) - 1);
            list.setCell(row, column, texts[pick(int(texts.size()))]);
            room.setRows(list.kind(), list.rows(), row, row);
            done = u"cell %1"_s.arg(column);
        }
        ASSERT_EQ(room.length(), compiledLength(dir, publish, subscribe))
            << "step " << step << ": " << done.toStdString() << " at row " << row
            << (list.kind() == TopicListKind::Publish ? " of publish" : " of subscribe");
    }
}

} // namespace

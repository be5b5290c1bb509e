// The live check window: opened from the update window, nothing subscribed before Start, then
// on a broker of the test's own the example configuration's topics as messages arrive, a flag in
// colour and words, a topic no row names, Stop and Save.

#include "BrokerAddresses.h"
#include "BrokerWindowTestSupport.h"
#include "broker/BrokerOutcome.h"
#include "broker/TFBrokerWatch.h"
#include "broker/WatchRecord.h"
#include "broker/WatchTexts.h"
#include "common/TextFormat.h"
#include "parameters/ParGenFile.h"
#include "parameters/ParameterSet.h"
#include "shell/Configurations.h"
#include "support/ModalDialog.h"
#include "support/MosquittoBroker.h"
#include "support/TestSupport.h"
#include "support/WindowTestFixture.h"
#include "update/TFBoot.h"
#include "widgets/FileDialog.h"
#include "widgets/UrlOpener.h"

#include <QAbstractItemModel>
#include <QColor>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTcpServer>
#include <QTest>
#include <QUrl>

#include <functional>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using BrokerWindowTest::button;
using BrokerWindowTest::labelText;

using Key = ParameterKey;

// The column indexes of the watch table's model in order, Row being 0 and Flags 7; cell passes
// them as ints.
enum Column { Row, Topic, Seen, Count, LastValue, Scaled, SinceLast, Flags };

// Records a failure when the table view is missing and returns null in that case.
QAbstractItemModel* table(QWidget* window)
{
    auto* view = window->findChild<QTableView*>(u"ASG_Watch"_s);
    EXPECT_NE(view, nullptr);
    return view ? view->model() : nullptr;
}

QString cell(QWidget* window, int row, Column column)
{
    // Reads the display text of one cell, e.g. cell(window, 0, Count) is "1" after one message on
    // the first topic.
    return table(window)->index(row, column).data().toString();
}

// Waits, without judging the time it takes, until `done` holds; false when it never did.
bool eventually(const std::function<bool()>& done)
{
    // Up to 400 tries 50 ms apart, about 20 s in all, ending as soon as `done` holds.
    for (int tries = 0; tries < 400; ++tries) {
        if (done())
            return true;
        QTest::qWait(50);
    }
    // One last check after the final wait, so a condition met during it still counts.
    return done();
}

class BrokerWatchWindow : public WindowTestFixture {
protected:
    void SetUp() override
    {
        WindowTestFixture::SetUp();
        ASSERT_TRUE(BrokerAddresses::loopbackOnly());
        // A configuration named "Demo" is created, then overwritten with the example files.
        ASSERT_TRUE(Configurations::createConfiguration(state, u"Demo"_s).passed);
        // Copies every file under the SimDemo example, subfolders included, into the configuration
        // folder at the same relative path. The configuration then has the example's topics and
        // settings.
        const QString example = QStringLiteral(KT_EXAMPLES_DIR "/SimDemo");
        QDirIterator files(example, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString file = files.next();
            const QString target = state.Conf_Folder + u'/' + QDir(example).relativeFilePath(file);
            // Creates the subfolder first, because QFile::copy does not create missing
            // directories.
            QDir().mkpath(QFileInfo(target).path());
            // QFile::copy does not overwrite, so any file the new configuration already has is
            // removed first.
            QFile::remove(target);
            ASSERT_TRUE(QFile::copy(file, target)) << target.toStdString();
        }
    }

    // The watch window reads its broker from the saved ParGen file, so the port has to be written
    // there rather than passed in.
    void setBrokerPort(int port) const
    {
        ParameterSet parameters = ParGenFile::read(state.File_ParGen);
        parameters.setValue(Key::MQTT_Server_Port, QString::number(port));
        ParGenFile::write(parameters, state.File_ParGen);
    }

    // Opens the window for the open configuration and runs `act` in it; closed afterwards.
    void walk(const std::function<void(TFBrokerWatch*)>& act)
    {
        // Watch_Configuration opens this window modally for the open configuration and returns
        // only once it closes, so the callback is registered before the call.
        TFBrokerWatch window(state, nullptr);
        bool acted = false;
        whenModalOpens<TFBrokerWatch>([&](TFBrokerWatch* shown) {
            act(shown);
            acted = true;
            // Closing here ends the modal run so Watch_Configuration can return.
            shown->reject();
        });
        window.Watch_Configuration();
        EXPECT_TRUE(acted);
    }
};

TEST_F(BrokerWatchWindow, OpensFromTheUpdateWindowAndSubscribesOnlyOnStart)
{
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    // Points the configuration at a listener that accepts but never answers, so the test sees
    // exactly when a connection is made.
    setBrokerPort(silent.serverPort());
    TFBoot boot(state, nullptr);
    TFBrokerWatch watch(state, nullptr);
    // The update window's watch button is expected to open this instance, so the callback below
    // sees it.
    boot.setWatchWindow(&watch);
    boot.show();
    QPushButton* open = button(&boot, u"Btn_Watch"_s);
    ASSERT_NE(open, nullptr);
    EXPECT_TRUE(open->isVisible());
    EXPECT_EQ(open->text(), state.text(2040));

    bool acted = false;
    whenModalOpens<TFBrokerWatch>([&](TFBrokerWatch* window) {
        acted = true;
        EXPECT_EQ(window->windowTitle(), state.text(2042));
        EXPECT_EQ(labelText(window, u"L_Broker"_s), u"127.0.0.1:%1"_s.arg(silent.serverPort()));
        // The configuration's client ID with "-check" appended.
        EXPECT_EQ(labelText(window, u"L_Client_ID"_s), u"simdemo-check"_s);
        EXPECT_EQ(labelText(window, u"L_Status"_s), state.text(2077));
        // One line per topic of the configuration, none seen.
        QAbstractItemModel* lines = table(window);
        // The example configuration names 4 topics. The count formatted into the watching status
        // below is the same 4.
        ASSERT_EQ(lines->rowCount(), 4);
        EXPECT_EQ(cell(window, 0, Topic), u"demo/level"_s);
        EXPECT_EQ(cell(window, 1, Topic), u"demo/raw"_s);
        // Before Start every row shows entry 2064 in its seen column.
        for (int row = 0; row < 4; ++row)
            EXPECT_EQ(cell(window, row, Seen), state.text(2064));
        // Save and Report stay disabled until something has been watched.
        EXPECT_FALSE(button(window, u"Btn_Save"_s)->isEnabled());
        EXPECT_FALSE(button(window, u"Btn_Report"_s)->isEnabled());
        EXPECT_FALSE(silent.waitForNewConnection(300)) << "nothing before Start";

        QTest::mouseClick(button(window, u"Btn_Start"_s), Qt::LeftButton);
        EXPECT_TRUE(silent.waitForNewConnection(10000)) << "Start connects";
        EXPECT_TRUE(button(window, u"Btn_Stop"_s)->isEnabled());
        // Escape stops the attempt and closes the window.
        QTest::keyClick(window, Qt::Key_Escape);
        // Escape both stops the connection attempt and closes the window; reject only runs if it
        // did not.
        EXPECT_FALSE(window->isVisible());
        if (window->isVisible())
            window->reject();
    });
    QTest::mouseClick(open, Qt::LeftButton);
    EXPECT_TRUE(acted);
}

// The message flow needs a real broker, so the test is left out without Mosquitto.
TEST_F(BrokerWatchWindow, ShowsWhatABrokerOfTheTestsOwnCarries)
{
    KT_REQUIRE_MOSQUITTO();
    const TestSupport::MosquittoBroker broker;
    ASSERT_TRUE(broker.isRunning());
    setBrokerPort(broker.port());
    // The saved file goes to the fixture's folder and is read back after the window has closed.
    const QString saved = dir.filePath(u"live.json"_s);

    walk([&](TFBrokerWatch* window) {
        QTest::mouseClick(button(window, u"Btn_Start"_s), Qt::LeftButton);
        // The status while watching is entry 2069 filled with the broker's address and the 4
        // topics subscribed. Messages are published only once it shows, so none is sent before the
        // subscription.
        const QString watching =
            TextFormat::printf(state.text(2069), broker.address(), qsizetype(4));
        ASSERT_TRUE(eventually([&] { return labelText(window, u"L_Status"_s) == watching; }))
            << labelText(window, u"L_Status"_s).toStdString();

        ASSERT_TRUE(TestSupport::publish(broker, u"demo/level"_s,
                                         R"({"level":42,"at":"2026-12-14T07:00:00Z"})"));
        // A payload the first row's format would take but the second row cannot decode, which
        // raises that row's flag.
        ASSERT_TRUE(TestSupport::publish(broker, u"demo/raw"_s, "not base64 at all!"));
        // A topic none of the 4 rows names; it is listed under L_Strangers instead of in the
        // table.
        ASSERT_TRUE(TestSupport::publish(broker, u"demo/other"_s, "1"));
        // The three messages may arrive in any order, so the test waits until all three are
        // reflected.
        ASSERT_TRUE(eventually([&] {
            return cell(window, 0, Count) == u"1" && cell(window, 1, Count) == u"1" &&
                   labelText(window, u"L_Strangers"_s).contains(u"demo/other"_s);
        }));

        // Entry 2063 marks a row that has received a message.
        EXPECT_EQ(cell(window, 0, Seen), state.text(2063));
        // The level field of the JSON payload, shown as "42".
        EXPECT_EQ(cell(window, 0, LastValue), u"42"_s);
        const QModelIndex raw = table(window)->index(1, Flags);
        EXPECT_TRUE(raw.data().toString().contains(
            TextFormat::printf(state.text(WatchTexts::Does_Not_Decode), 1)))
            << raw.data().toString().toStdString();
        // A flag is said in words and in colour; a line seen as configured has its own colour.
        const QColor flagged = raw.data(Qt::BackgroundRole).value<QColor>();
        // The first row received a payload it decodes, so its Flags cell carries the colour of a
        // line seen as configured.
        const QColor fine = table(window)->index(0, Flags).data(Qt::BackgroundRole).value<QColor>();
        EXPECT_TRUE(flagged.isValid());
        EXPECT_NE(flagged, fine);
        // A flagged line's colour leans red.
        EXPECT_GT(flagged.red(), flagged.green());
        // A stranger is listed with its message count in parentheses, "demo/other (1)".
        EXPECT_EQ(labelText(window, u"L_Strangers"_s),
                  TextFormat::printf(state.text(2067), u"demo/other (1)"_s));
        // Level and raw count as seen; demo/other is no row, so 2 of 4.
        EXPECT_TRUE(labelText(window, u"L_Summary"_s).startsWith(u"2 of 4 topics seen, "_s))
            << labelText(window, u"L_Summary"_s).toStdString();

        QTest::mouseClick(button(window, u"Btn_Stop"_s), Qt::LeftButton);
        // Stop leaves the status at entry 2070, and Start is enabled again.
        EXPECT_EQ(labelText(window, u"L_Status"_s), state.text(2070));
        EXPECT_TRUE(button(window, u"Btn_Start"_s)->isEnabled());
        // Asserted, not expected, since Save is clicked next.
        ASSERT_TRUE(button(window, u"Btn_Save"_s)->isEnabled());
        EXPECT_TRUE(button(window, u"Btn_Report"_s)->isEnabled());

        // Sets the name the next file dialog returns, so Save writes to `saved` without waiting
        // for a user.
        FileDialog::setNextFileName(saved);
        QTest::mouseClick(button(window, u"Btn_Save"_s), Qt::LeftButton);
        // The confirmation shown after saving starts with entry 2071.
        EXPECT_TRUE(MessageBox::lastText().startsWith(state.text(2071)));

        // The report is written again with what was seen, and opened.
        QTest::mouseClick(button(window, u"Btn_Report"_s), Qt::LeftButton);
        // The report is written into the configuration folder under a fixed name.
        const QString html = state.Conf_Folder + u"/Commissioning_Report.html"_s;
        EXPECT_TRUE(MessageBox::lastText().startsWith(state.text(2072)))
            << MessageBox::lastText().toStdString();
        // Opening the report is checked through the URL handed to UrlOpener, not by starting a
        // browser.
        EXPECT_EQ(UrlOpener::lastUrl(), QUrl::fromLocalFile(html));
        const QString report = QString::fromUtf8(TestSupport::readFile(html));
        EXPECT_TRUE(report.contains(state.text(WatchTexts::Seen_On_Broker)));
        EXPECT_TRUE(report.contains(u"demo/other"_s));
        // A PDF copy is written beside the HTML; it is checked only by the "%PDF-" signature every
        // PDF starts with.
        EXPECT_TRUE(TestSupport::readFile(state.Conf_Folder + u"/Commissioning_Report.pdf"_s)
                        .startsWith("%PDF-"));
    });

    // By now the window is closed; the record shows what Save wrote to the file.
    const WatchRecord record = WatchRecord::read(saved, state.Texts);
    EXPECT_EQ(record.broker, broker.address());
    ASSERT_EQ(record.lines.size(), 4u);
    EXPECT_EQ(record.lines[0].count, 1);
    EXPECT_EQ(record.lines[0].lastValue, u"42"_s);
    // The raw line, which got the undecodable payload, keeps its flag in the saved record.
    EXPECT_TRUE(record.lines[1].flagged());
    // Exactly one stranger is saved: demo/other.
    ASSERT_EQ(record.strangers.size(), 1u);
    EXPECT_EQ(record.strangers[0].topic, "demo/other");
}

TEST_F(BrokerWatchWindow, ARefusedBrokerIsSaidAndNotTried)
{
    ParameterSet parameters = ParGenFile::read(state.File_ParGen);
    // An empty server URL cannot be tried at all, so the window must say so without Start.
    parameters.setValue(Key::MQTT_Server_URL, QString());
    ParGenFile::write(parameters, state.File_ParGen);
    walk([&](TFBrokerWatch* window) {
        // The status must give a reason, and not entry 2077, which it shows before Start when the
        // settings can be tried.
        EXPECT_FALSE(button(window, u"Btn_Start"_s)->isEnabled());
        EXPECT_FALSE(labelText(window, u"L_Status"_s).isEmpty());
        EXPECT_NE(labelText(window, u"L_Status"_s), state.text(2077));
    });
}

// The test data's broker names another machine: Start says the loopback refusal, and the window
// is ready to start again.
TEST_F(BrokerWatchWindow, ABrokerOfTheTestDataIsNeverReached)
{
    ParameterSet parameters = ParGenFile::read(state.File_ParGen);
    // A name, not a loopback address, so the refusal comes only when Start is pressed.
    parameters.setValue(Key::MQTT_Server_URL, u"broker.plant"_s);
    ParGenFile::write(parameters, state.File_ParGen);
    walk([&](TFBrokerWatch* window) {
        QTest::mouseClick(button(window, u"Btn_Start"_s), Qt::LeftButton);
        BrokerOutcome refused;
        refused.step = BrokerOutcome::Step::AddressRefused;
        // Only the URL was changed, so the port is the example configuration's own.
        refused.broker = u"broker.plant:18830"_s;
        // The watch window wraps the outcome text in its Not_Connected entry.
        const QString expected =
            TextFormat::printf(state.text(WatchTexts::Not_Connected), refused.text(state.Texts));
        EXPECT_TRUE(eventually([&] { return labelText(window, u"L_Status"_s) == expected; }))
            << labelText(window, u"L_Status"_s).toStdString();
        EXPECT_TRUE(button(window, u"Btn_Start"_s)->isEnabled());
        EXPECT_FALSE(button(window, u"Btn_Stop"_s)->isEnabled());
        // A refusal leaves nothing to save, so Save stays disabled while Start can be pressed
        // again.
        EXPECT_FALSE(button(window, u"Btn_Save"_s)->isEnabled()) << "nothing was watched";
    });
}

} // namespace

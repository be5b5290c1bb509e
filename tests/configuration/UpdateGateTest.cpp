/*
 * Checks that UpdateGate::refusal returns no message when the small configuration passes its
 * checks, and returns the check's own error text when one file has been edited to break a rule.
 * Each parameterised case copies the configuration into a temporary folder, replaces one exact
 * byte run in one file, and then asks the gate. Two further tests cover a configuration folder
 * that no longer exists and a file that cannot be parsed; the unparsable file makes the gate throw
 * instead of returning a refusal.
 */
#include "configuration/UpdateGate.h"

#include "common/KtError.h"
#include "compiler/CompilerTestSupport.h"
#include "support/TestSupport.h"
#include "texts/TextTable.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace Qt::Literals::StringLiterals;

// One edit of the copied configuration and the answer expected from the gate for it.
struct GateCase {
    const char* name;
    const char* file; // of the small configuration, edited: `from` becomes `to`
    QByteArray from;
    QByteArray to;
    QString refusal; // the error's text; empty when the update may go ahead
};

// Lets gtest name a failing case by its `name` instead of printing its bytes.
void PrintTo(const GateCase& c, std::ostream* out)
{
    *out << c.name;
}

class UpdateGateTest : public testing::TestWithParam<GateCase> {};

TEST_P(UpdateGateTest, RefusesWhatTheChecksRefuse)
{
    const GateCase& c = GetParam();
    QTemporaryDir dir;
    TextTable texts;
    texts.Fill_Default_Texts();
    const QString conf = CompilerTest::copySmallConfiguration(dir);
    const QString file = conf + u'/' + QString::fromUtf8(c.file);
    QByteArray content = TestSupport::readFile(file);
    // The edit must find its text; otherwise the gate would see an unedited configuration, and a
    // refusal case would fail for the wrong reason.
    ASSERT_TRUE(content.contains(c.from));
    TestSupport::writeFile(file, content.replace(c.from, c.to));

    const std::optional<Message> refusal = UpdateGate::refusal(conf, dir.path(), texts);
    if (c.refusal.isEmpty()) {
        // gtest evaluates the streamed message only when the expectation fails, so `refusal` is
        // engaged whenever it is dereferenced here.
        EXPECT_FALSE(refusal) << refusal->text.toStdString();
    } else {
        // ASSERT ends the test before the dereferences below if no refusal came back.
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->kind, Message::Kind::Error);
        EXPECT_EQ(refusal->text.toStdString(), c.refusal.toStdString());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Configurations, UpdateGateTest,
    testing::Values(
        GateCase{"passing", "ParGen.xml", "", "", {}},
        GateCase{"parameters", "ParGen.xml", "<Ethernet_IP4>7<", "<Ethernet_IP4>700<",
                 u"Error Ethernet!! IP Address 4 must be between 0 and 255"_s},
        GateCase{"IO-Link", "IOLink_SetAccess.xml", "FileName=\"SmallDevice.xml\"", "FileName=\"\"",
                 u"Error in Channel #01!! Must Select an IODD file for use this channel"_s},
        GateCase{"topics", "MQTT_Set_Topic.xml", "Position=\"0\" IPAddress=\"\" InputTemplate",
                 "Position=\"5000\" IPAddress=\"\" InputTemplate",
                 u"Error row 1!! [MQTT Publish] Position must be beetween 0 and 1439"_s}));

TEST(UpdateGate, SaysThatTheFolderNoLongerExists)
{
    QTemporaryDir dir;
    TextTable texts;
    texts.Fill_Default_Texts();
    const QString gone = dir.filePath(u"Gone"_s);
    // The folder is named with native separators, so on Windows the expected text shows
    // backslashes.
    EXPECT_EQ(UpdateGate::refusal(gone, dir.path(), texts),
              Message::error(u"The configuration folder \"%1\" no longer exists."_s.arg(
                  QDir::toNativeSeparators(gone))));
    // Asking the gate about a missing folder must not create it.
    EXPECT_FALSE(QFile::exists(gone));
}

TEST(UpdateGate, AFileThatCannotBeReadIsAnError)
{
    QTemporaryDir dir;
    TextTable texts;
    texts.Fill_Default_Texts();
    const QString conf = CompilerTest::copySmallConfiguration(dir);
    TestSupport::writeFile(conf + u"/MQTT_Set_Topic.xml"_s, "<MQTT_Set_Topic>");
    // A file cut off after its opening tag is not refused with a message; instead a KtError is
    // thrown out of the gate.
    EXPECT_THROW(UpdateGate::refusal(conf, dir.path(), texts), KtError);
}

} // namespace

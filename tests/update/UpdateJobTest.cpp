/*
 * Tests of the job file written for the device updater. Each option is checked against a fixture
 * under tests/data/update, byte for byte, after the fixture's '/' paths are turned into the
 * platform's separators. The tests also cover which files each option names and in what order, the
 * platform form of every written path, the refusal when a firmware file the option needs is
 * missing, and the error when the job file cannot be written.
 */
#include "update/UpdateJob.h"

#include "common/KtError.h"
#include "support/TestSupport.h"
#include "texts/TextTable.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <pugixml.hpp>

namespace {

using namespace Qt::Literals::StringLiterals;

// Folders the job only names: it is written whether or not the files exist.
UpdateRequest request(int option, bool readBack)
{
    // The fields are address, option, read-back, master folder and configuration folder; the
    // configuration folder holds a space, so the written paths carry one too.
    return {u"192.168.2.205"_s, option, readBack, u"/opt/kt40512/MASTER"_s,
            u"/opt/kt40512/PROJECTS/Plant 1"_s};
}

// The job names its files in the platform's own form: a fixture's paths turned into it.
QByteArray withNativeFileNames(const QByteArray& job)
{
    // Only the text between the Ope_FileName tags is a path; the rest of the fixture stays as it
    // is.
    static const QRegularExpression fileName(u"<Ope_FileName>([^<]*)</Ope_FileName>"_s);
    QString text = QString::fromUtf8(job);
    QRegularExpressionMatchIterator matches = fileName.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        // toNativeSeparators swaps one character for one, so each replacement keeps the text's
        // length and the later matches' offsets stay valid.
        text.replace(match.capturedStart(1), match.capturedLength(1),
                     QDir::toNativeSeparators(match.captured(1)));
    }
    return text.toUtf8();
}

// The expected lists are written with '/', and the job returns them in native form.
QStringList nativePaths(const QStringList& paths)
{
    QStringList native;
    for (const QString& path : paths)
        native.append(QDir::toNativeSeparators(path));
    return native;
}

// One row of the parameterised test, which pairs an option and a read-back flag with the fixture
// that holds the expected job.
struct JobCase {
    int option;
    bool readBack;
    const char* expectedFile; // under tests/data/update
};

// A failing case is then named by its fixture file rather than by its raw bytes.
void PrintTo(const JobCase& c, std::ostream* out)
{
    *out << c.expectedFile;
}

class UpdateJobFile : public testing::TestWithParam<JobCase> {};

TEST_P(UpdateJobFile, IsWrittenWholeAsTheUpdaterReadsIt)
{
    const JobCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = UpdateJob::jobPath(dir.path());
    // The job file always has this name in the folder given, joined with '/'.
    EXPECT_EQ(path, dir.path() + u"/Ethernet_Update.xml"_s);
    UpdateJob::Compile_XML_Parameter_New_Boot(request(c.option, c.readBack), path);
    const QString expected =
        TestSupport::dataPath(u"update/"_s + QString::fromLatin1(c.expectedFile));
    // Compared as std::string, so a failure prints both whole texts.
    EXPECT_EQ(TestSupport::readFile(path).toStdString(),
              withNativeFileNames(TestSupport::readFile(expected)).toStdString());
}

// Options 0 to 2 run with read-back on, and option 0 runs once more with it off, which covers the
// flag on its own.
INSTANTIATE_TEST_SUITE_P(Options, UpdateJobFile,
                         testing::Values(JobCase{0, true, "Option0.xml"},
                                         JobCase{1, true, "Option1.xml"},
                                         JobCase{2, true, "Option2.xml"},
                                         JobCase{0, false, "Option0NoReadBack.xml"}));

TEST(UpdateJob, NamesTheFilesOfTheOptionInOperationOrder)
{
    const QStringList firmware{u"/opt/kt40512/MASTER/Sim40512.sim"_s,
                               u"/opt/kt40512/MASTER/web_files_io_link.bin"_s};
    const QStringList banks{u"/opt/kt40512/PROJECTS/Plant 1/bin/bank1.bin"_s,
                            u"/opt/kt40512/PROJECTS/Plant 1/bin/bank2.bin"_s,
                            u"/opt/kt40512/PROJECTS/Plant 1/bin/bank3.bin"_s};
    // Option 0 names the two firmware files first and then the three banks; option 1 names only
    // the firmware files and option 2 only the banks.
    EXPECT_EQ(UpdateJob::operationFiles(request(0, true)), nativePaths(firmware + banks));
    EXPECT_EQ(UpdateJob::operationFiles(request(1, true)), nativePaths(firmware));
    EXPECT_EQ(UpdateJob::operationFiles(request(2, true)), nativePaths(banks));
}

// The updater is a program of the platform and reads the paths as the platform writes them:
// every separator of the written job is the platform's own ("\" on Windows), also between
// "bin" and a bank's name, which the job adds to the configuration folder.
TEST(UpdateJob, WritesThePathsInThePlatformsOwnForm)
{
    QTemporaryDir dir;
    UpdateRequest chosen = request(0, true);
    // Real folders in the temporary directory, so the written paths carry the platform's
    // separators from start to end.
    chosen.Master_Folder = dir.filePath(u"MASTER"_s);
    chosen.Conf_Folder = dir.filePath(u"PROJECTS/Plant 1"_s);
    const QString job = UpdateJob::jobPath(dir.path());
    UpdateJob::Compile_XML_Parameter_New_Boot(chosen, job);

    const QByteArray bytes = TestSupport::readFile(job);
    pugi::xml_document document;
    // Parsing the job reads the file names in operation order, whatever the layout of the XML
    // around them.
    ASSERT_TRUE(document.load_buffer(bytes.constData(), std::size_t(bytes.size())));
    QStringList written;
    for (const pugi::xml_node operation :
         document.child("Ethernet_Update").child("Operations").children("Operation"))
        written.append(QString::fromUtf8(operation.child("Ope_FileName").text().get()));

    const QChar separator = QDir::separator();
    // A bank's path adds "bin" under the configuration folder, and every separator in it must be
    // native as well.
    const QString master = QDir::toNativeSeparators(chosen.Master_Folder) + separator;
    const QString bin = QDir::toNativeSeparators(chosen.Conf_Folder) + separator +
                        QStringLiteral("bin") + separator;
    EXPECT_EQ(written,
              (QStringList{master + u"Sim40512.sim"_s, master + u"web_files_io_link.bin"_s,
                           bin + u"bank1.bin"_s, bin + u"bank2.bin"_s, bin + u"bank3.bin"_s}));
}

TEST(UpdateJob, RefusesWhenAFirmwareFileTheOptionNeedsIsMissing)
{
    QTemporaryDir dir;
    TextTable texts;
    texts.Fill_Default_Texts();
    UpdateRequest chosen = request(0, true);
    // The temporary folder starts empty, so both firmware files are missing at first.
    chosen.Master_Folder = dir.path();
    const QString sim = dir.filePath(u"Sim40512.sim"_s);
    const QString web = dir.filePath(u"web_files_io_link.bin"_s);

    // Every missing file is listed, in the order the option names them.
    EXPECT_EQ(UpdateJob::missingFirmware(chosen), nativePaths({sim, web}));
    TestSupport::writeFile(sim, "image");
    EXPECT_EQ(UpdateJob::missingFirmware(chosen), nativePaths({web}));
    // With one file still missing, the refusal is an error that names that file alone.
    const std::optional<Message> refusal = UpdateJob::firmwareRefusal(chosen, texts);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->kind, Message::Kind::Error);
    EXPECT_EQ(refusal->text,
              u"The firmware file \"%1\" is missing: the update was not started."_s.arg(
                  QDir::toNativeSeparators(web)));

    chosen.option = 2; // the configuration only: MASTER is not needed
    // Option 2 needs no firmware, so nothing is missing even with web_files_io_link.bin absent.
    EXPECT_TRUE(UpdateJob::missingFirmware(chosen).isEmpty());
    EXPECT_FALSE(UpdateJob::firmwareRefusal(chosen, texts));

    chosen.option = 1;
    TestSupport::writeFile(web, "pages");
    // Option 1 needs both files, and once both exist there is no refusal.
    EXPECT_FALSE(UpdateJob::firmwareRefusal(chosen, texts));
}

TEST(UpdateJob, AJobThatCannotBeWrittenIsAnErrorNamingTheFile)
{
    QTemporaryDir dir;
    // The folder "missing" is never created, so the job cannot be written there.
    const QString path = UpdateJob::jobPath(dir.filePath(u"missing"_s));
    try {
        UpdateJob::Compile_XML_Parameter_New_Boot(request(0, true), path);
        // Reached only if writing did not throw.
        FAIL() << "no error";
    } catch (const KtError& error) {
        // The error text must hold the job's path in native form.
        EXPECT_TRUE(error.text().contains(QDir::toNativeSeparators(path)))
            << error.text().toStdString();
    }
}

} // namespace

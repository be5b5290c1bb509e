#include "common/WriteFolder.h"
#include "common/KtError.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct LinkCase {
    const char* name;
    QString link;    // made a link to the folder "outside"; empty: none
    QString inside;  // where the write goes, below Conf
    QString refused; // the folder the message names; empty: the write may go ahead
};

class WriteFolderLinks : public testing::TestWithParam<LinkCase> {};

// Every folder from the configuration down to where a file goes is looked at, the configuration
// itself included; a link anywhere on that way is refused by name, one not yet made is no link.
TEST_P(WriteFolderLinks, ALinkOnTheWayIsRefusedByName)
{
    const LinkCase& c = GetParam();
    QTemporaryDir dir;
    const QString root = dir.path();
    QDir().mkpath(root + u"/outside/IODD"_s);
    QDir().mkpath(root + u"/real/IODD"_s);
    if (!TestSupport::makeSymbolicLink(root + u"/outside"_s, root + u'/' + c.link))
        GTEST_SKIP() << "this system does not let the test make a symbolic link";
    QString error;
    try {
        WriteFolder::refuseLinks(root + u"/real"_s, root + u"/real/"_s + c.inside);
    } catch (const KtError& thrown) {
        error = thrown.text();
    }
    if (c.refused.isEmpty()) {
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        return;
    }
    EXPECT_EQ(error, u"The folder \""_s + QDir::toNativeSeparators(root + u'/' + c.refused) +
                         u"\" could not be replaced: it is a symbolic link, and nothing is "
                         "written through a link"_s);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, WriteFolderLinks,
    testing::Values(LinkCase{"ALinkBesideTheWay", u"real/bin"_s, u"IODD"_s, {}},
                    LinkCase{"BinLinked", u"real/bin"_s, u"bin"_s, u"real/bin"_s},
                    LinkCase{"NotYetMade", u"elsewhere"_s, u"new/deeper"_s, {}},
                    LinkCase{"LinkInsideIodd", u"real/IODD/sub"_s, u"IODD/sub"_s,
                             u"real/IODD/sub"_s},
                    LinkCase{"ALinkElsewhere", u"linked"_s, u"."_s, {}}),
    [](const testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

// The configuration folder itself, a link to a folder elsewhere, is refused.
TEST(WriteFolder, ALinkedConfigurationFolderIsRefused)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath(u"outside"_s));
    const QString conf = dir.filePath(u"Conf"_s);
    if (!TestSupport::makeSymbolicLink(dir.filePath(u"outside"_s), conf))
        GTEST_SKIP() << "this system does not let the test make a symbolic link";
    for (const QString& inside : {conf, conf + u"/IODD"_s}) {
        EXPECT_THROW(WriteFolder::refuseLinks(conf, inside), KtError) << inside.toStdString();
    }
}

} // namespace

// Every window fits the screens people have: at each of them, every window lies wholly inside the
// screen's free area with room for a Windows frame, and its buttons are in view. A window's size
// and place are remembered and never restored off the screen.
//
// Each screen is a child process of this program on the offscreen platform, its screen of the
// given size at the given scale; a taskbar of 48 logical pixels is taken off the screen's height
// (the offscreen platform has no taskbar, so its whole screen is the free area). The scale is set
// inside the program: Wine passes no QT_* variable on.
#include "shell/ConfiguredWindowsFixture.h"
#include "shell/TFFabricoreFirmWare.h"
#include "state/WindowPlaces.h"
#include "widgets/TextGrid.h"
#include "widgets/WindowPlacement.h"

#include "support/WindowTestMain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <optional>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int TaskbarHeight = 48;

struct Screen {
    int width; // device pixels
    int height;
    double scale;
};

const Screen screens[] = {
    {1366, 768, 1.0},  {1366, 768, 1.25}, {1920, 1080, 1.25}, {1920, 1080, 1.5},
    {1600, 1000, 1.5}, {2560, 1440, 1.5}, {3840, 2160, 2.0},
};

QString screenArgument(const Screen& screen)
{
    return u"--screen=%1,%2,%3"_s.arg(screen.width).arg(screen.height).arg(screen.scale);
}

// The screen this process was started for; none in the parent process.
std::optional<Screen> thisScreen;

std::optional<Screen> readScreen(int argc, char** argv)
{
    for (int k = 1; k < argc; ++k) {
        const QString argument = QString::fromLocal8Bit(argv[k]);
        if (!argument.startsWith(u"--screen="_s))
            continue;
        const QStringList parts = argument.mid(9).split(u',');
        if (parts.size() == 3)
            return Screen{parts[0].toInt(), parts[1].toInt(), parts[2].toDouble()};
    }
    return std::nullopt;
}

QString screenName(const Screen& screen)
{
    return u"%1x%2 at %3 %"_s.arg(screen.width).arg(screen.height).arg(qRound(screen.scale * 100));
}

// The buttons a window is used by: those of its button band, or, in a window without one, its
// push buttons.
QList<QAbstractButton*> buttonsOf(QWidget* window)
{
    QList<QAbstractButton*> buttons;
    if (QWidget* band = window->findChild<QWidget*>(u"P_Button"_s)) {
        buttons = band->findChildren<QAbstractButton*>();
    } else {
        for (QPushButton* button : window->findChildren<QPushButton*>())
            buttons.append(button);
    }
    buttons.removeIf(
        [window](const QAbstractButton* button) { return !button->isVisibleTo(window); });
    return buttons;
}

void expectFits(QWidget* window, const QString& screen)
{
    const QByteArray name = (window->objectName() + u" at "_s + screen).toUtf8();
    const QRect area = window->screen()->availableGeometry();
    EXPECT_TRUE(area.contains(window->frameGeometry())) << name.constData();
    const QRect withFrame = window->geometry().marginsAdded(WindowPlacement::FrameAllowance);
    EXPECT_LE(withFrame.width(), area.width()) << name.constData();
    EXPECT_LE(withFrame.height(), area.height()) << name.constData();
    const QList<QAbstractButton*> buttons = buttonsOf(window);
    for (QAbstractButton* button : buttons) {
        const QRect place(button->mapTo(window, QPoint()), button->size());
        EXPECT_TRUE(window->rect().contains(place))
            << name.constData() << ": " << button->objectName().toStdString();
        EXPECT_EQ(button->visibleRegion(), QRegion(button->rect()))
            << name.constData() << ": " << button->objectName().toStdString() << " is clipped";
    }
}

class WindowFit : public ConfiguredWindowsFixture {};

// Run in the child process of each screen.
TEST_F(WindowFit, OnThisScreenEveryWindowLiesInsideWithItsButtonsInView)
{
    if (!thisScreen)
        GTEST_SKIP() << "run by EveryWindowFitsTheScreensPeopleHave for each screen";
    const QString screen = screenName(*thisScreen);
    // The platform took the screen asked for.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_NEAR(area.width(), thisScreen->width / thisScreen->scale, 1.0);
    EXPECT_NEAR(area.height(), thisScreen->height / thisScreen->scale - TaskbarHeight, 1.0);
    TFFabricoreFirmWare main(state, dir.path());
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    expectFits(&main, screen);
    for (QDialog* window : main.findChildren<QDialog*>()) {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        QApplication::processEvents();
        expectFits(window, screen);
        // A window of grids may take the whole screen.
        if (window->findChild<TextGrid*>()) {
            EXPECT_NE(window->minimumSize(), window->maximumSize())
                << window->objectName().toStdString();
            EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint))
                << window->objectName().toStdString();
        }
        window->hide();
    }
}

TEST_F(WindowFit, EveryWindowFitsTheScreensPeopleHave)
{
    if (thisScreen)
        GTEST_SKIP() << "the child process of one screen";
    for (const Screen& screen : screens) {
        QProcess child;
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(
            QCoreApplication::applicationFilePath(),
            {screenArgument(screen),
             u"--gtest_filter=WindowFit.OnThisScreenEveryWindowLiesInsideWithItsButtonsInView"_s});
        ASSERT_TRUE(child.waitForFinished(120000)) << screenName(screen).toStdString();
        const QString output = QString::fromLocal8Bit(child.readAll());
        EXPECT_EQ(child.exitCode(), 0) << screenName(screen).toStdString() << '\n'
                                       << output.toStdString();
        EXPECT_TRUE(output.contains(u"[  PASSED  ] 1 test"_s))
            << screenName(screen).toStdString() << '\n'
            << output.toStdString();
    }
}

// A window opens where it was closed, in the size the user gave it, also after the tool was
// started again; a place off the screen (a monitor unplugged since) is taken back into it, and
// a size larger than the screen shrunk to it.
TEST_F(WindowFit, WindowsOpenWhereTheyWereLeftAndNeverOffTheScreen)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect room = area.marginsRemoved(WindowPlacement::FrameAllowance);
    const QString name = u"FOpenConf"_s; // resizable, 377 x 351 at the least
    struct Case {
        const char* name;
        QRect left; // where the user left the window, client area
        QRect expected;
        bool maximised = false;
    };
    const Case cases[] = {
        {"where it was", QRect(room.left() + 20, room.top() + 10, 420, 380),
         QRect(room.left() + 20, room.top() + 10, 420, 380)},
        {"beyond the right and bottom edges",
         QRect(area.right() + 800, area.bottom() + 600, 420, 380),
         QRect(room.right() - 419, room.bottom() - 379, 420, 380)},
        {"beyond the left and top edges", QRect(-3000, -2000, 420, 380),
         QRect(room.left(), room.top(), 420, 380)},
        {"larger than the screen", QRect(area.left(), area.top(), 9000, 7000), room},
        {"smaller than the window can be", QRect(room.left() + 20, room.top() + 10, 100, 50),
         QRect(room.left() + 20, room.top() + 10, 377, 351)},
        {"maximised", QRect(room.left() + 20, room.top() + 10, 420, 380),
         QRect(room.left() + 20, room.top() + 10, 420, 380), true},
    };
    for (const Case& c : cases) {
        {
            TFFabricoreFirmWare main(state, dir.path());
            state.Places.setPlace(name, {c.left, c.maximised});
            state.Places.save(state.placesFile());
        }
        TFFabricoreFirmWare main(state, dir.path());
        auto* window = main.findChild<QDialog*>(name);
        ASSERT_NE(window, nullptr);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        EXPECT_EQ(window->normalGeometry(), c.expected) << c.name;
        EXPECT_EQ(window->isMaximized(), c.maximised) << c.name;
        EXPECT_TRUE(area.contains(window->frameGeometry())) << c.name;
        window->showNormal();

        // Moved and sized by the user, closed, and the tool ended: the next start has it.
        const QRect moved(room.left() + 30, room.top() + 40, 400, 360);
        window->setGeometry(moved);
        window->hide();
        main.close();
        WindowPlaces places;
        places.load(state.placesFile());
        ASSERT_TRUE(places.place(name)) << c.name;
        EXPECT_EQ(places.place(name)->geometry, moved) << c.name;
    }
}

} // namespace

int main(int argc, char** argv)
{
    thisScreen = readScreen(argc, argv);
    QTemporaryDir screenFolder;
    if (thisScreen) {
        // The screen's free area in device pixels: the whole screen less the taskbar.
        const int height = thisScreen->height - int(std::lround(TaskbarHeight * thisScreen->scale));
        const QString config = screenFolder.filePath(u"screen.json"_s);
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly))
            return 2;
        file.write(QStringLiteral(R"({"screens": [{"name": "fit", "x": 0, "y": 0, "width": %1,)"
                                  R"( "height": %2, "logicalDpi": 96, "logicalBaseDpi": 96,)"
                                  R"( "dpr": 1}]})")
                       .arg(thisScreen->width)
                       .arg(height)
                       .toUtf8());
        file.close();
        // A folder name with a drive letter would end the platform's name at its colon.
        QDir::setCurrent(screenFolder.path());
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=screen.json");
        qputenv("QT_SCALE_FACTOR", QByteArray::number(thisScreen->scale));
    }
    return runWindowTests(argc, argv);
}

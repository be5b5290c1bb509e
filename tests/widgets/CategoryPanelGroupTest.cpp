/*
 * Tests a scrolling column of collapsible panels. They cover how the panels stack and fill the
 * width, how collapsing or resizing a body moves the panels below, toggling by header click and
 * keys, tab order, and how wheel turns over controls inside the group are taken over to scroll the
 * group. The fixture builds one window holding three panels with a combo box, spin box and text
 * edit in panel 1, plus a combo box outside the group. Expected positions are derived from the
 * header height Header and the body heights. After each change settle() runs queued events,
 * because the group re-lays its column in steps.
 */
#include "widgets/CategoryPanelGroup.h"
#include "widgets/CategoryPanel.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Header height every panel is expected to have. Panel tops follow from it, e.g. 0, 24+60=84 and
// 2*24+260=308 for the fixture's bodies.
constexpr int Header = 24;

// A window with a short group of three panels (bodies 60, 200 and 40 high, so it scrolls) and a
// combo box below the group, outside it.
class CategoryPanelGroupTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The three panels total 3*24+60+200+40=372 pixels, taller than the group's fixed 150, so
        // the group must scroll.
        group = new CategoryPanelGroup(&window);
        const int bodies[] = {60, 200, 40};
        const char* names[] = {"CP_Ethernet", "CP_MQTT", "CP_WiFi"};
        for (int i = 0; i < 3; ++i) {
            // The object name and the caption are separate arguments; the captions become "1.
            // Panel" to "3. Panel".
            CategoryPanel* panel = group->addPanel(QString::fromLatin1(names[i]),
                                                   QStringLiteral("%1. Panel").arg(i + 1));
            panel->setBodyHeight(bodies[i]);
        }
        // The controls sit in panel 1's 200-pixel body at y 10, 40 and 70 to 130, so all fit
        // inside it. Combo index 1 and spin value 5 are the values the wheel tests expect to stay
        // unchanged.
        combo = makeCombo(panel(1)->body());
        combo->move(10, 10);
        spin = new QSpinBox(panel(1)->body());
        spin->move(10, 40);
        spin->setValue(5);
        text = new QPlainTextEdit(panel(1)->body());
        text->setGeometry(10, 70, 200, 60);
        // This combo box is a sibling of the group in the window's layout, so wheel turns over it
        // must reach the combo and not the group.
        outside = makeCombo(&window);

        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(group);
        layout->addWidget(outside);
        // A fixed 150 pixels against 372 pixels of panels gives a vertical scroll range of 0 to
        // 222.
        group->setFixedHeight(150);
        window.resize(300, 220);
        window.show();
        window.activateWindow();
        // Focus and key tests need the window active; settle() then lets the first layout finish
        // before any geometry is checked.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        settle();
    }

    // The wheel test changes the application-wide wheel scroll lines, so the value taken when the
    // fixture was built (m_lines) is restored after each test.
    void TearDown() override { QApplication::setWheelScrollLines(m_lines); }

    static QComboBox* makeCombo(QWidget* parent)
    {
        auto* box = new QComboBox(parent);
        box->addItems({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")});
        box->setCurrentIndex(1);
        return box;
    }

    // A panel growing past the column re-lays the column only after the scroll area resized it.
    static void settle()
    {
        // A fixed three rounds of event processing, rather than waiting on a condition, gives the
        // chained re-layouts their turns.
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    CategoryPanel* panel(int i) const { return group->panels().at(i); }
    // Returns each panel's y inside the column, in the order the group lists its panels.
    std::vector<int> tops() const
    {
        std::vector<int> y;
        for (CategoryPanel* p : group->panels())
            y.push_back(p->y());
        return y;
    }
    int scroll() const { return group->verticalScrollBar()->value(); }

    // Sends a synthetic wheel event at the widget's centre, with an angle delta of dy (120 per
    // notch, negative meaning down). Returns whether the event handling accepted it.
    static bool turnWheel(QWidget* target, int dy)
    {
        const QPointF at = QRectF(target->rect()).center();
        QWheelEvent event(at, target->mapToGlobal(at), {}, {0, dy}, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        return QApplication::sendEvent(target, &event);
    }

    // Taken when the fixture is constructed, before SetUp or any test changes the setting.
    const int m_lines = QApplication::wheelScrollLines();
    QWidget window;
    CategoryPanelGroup* group = nullptr;
    QComboBox* combo = nullptr;
    QSpinBox* spin = nullptr;
    QPlainTextEdit* text = nullptr;
    QComboBox* outside = nullptr;
};

TEST_F(CategoryPanelGroupTest, PanelsStackInOrderWithoutGapsAcrossTheWidth)
{
    const QList<CategoryPanel*> panels = group->panels();
    ASSERT_EQ(panels.size(), 3);
    EXPECT_EQ(panels[0]->objectName(), QStringLiteral("CP_Ethernet"));
    EXPECT_EQ(panels[1]->caption(), QStringLiteral("2. Panel"));
    EXPECT_EQ(panels[2]->objectName(), QStringLiteral("CP_WiFi"));
    // The second panel starts after the first header and body (24+60=84). The third starts after
    // two headers and the bodies 60+200 (48+260=308).
    EXPECT_EQ(tops(), (std::vector<int>{0, Header + 60, 2 * Header + 260}));
    for (CategoryPanel* p : panels) {
        EXPECT_EQ(p->headerHeight(), Header);
        EXPECT_EQ(p->height(), Header + p->bodyHeight());
        EXPECT_EQ(p->x(), 0);
        EXPECT_EQ(p->width(), group->viewport()->width());
        // The body lies directly below the header and spans the full panel width, in the panel's
        // own coordinates.
        EXPECT_EQ(p->body()->geometry(), QRect(0, Header, p->width(), p->bodyHeight()));
    }
    EXPECT_FALSE(group->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(group->verticalScrollBar()->isVisible());
    // The scroll range is the column's height minus the visible 150: 72+300-150=222.
    EXPECT_EQ(group->verticalScrollBar()->maximum(), 3 * Header + 300 - 150);

    // The column follows the viewport's width.
    window.resize(500, 220);
    // The column is widened only after the scroll area has resized, hence settle() before reading
    // the width.
    settle();
    EXPECT_EQ(panel(2)->width(), group->viewport()->width());
}

TEST_F(CategoryPanelGroupTest, CollapsingMovesThePanelsBelowUpAndExpandingBack)
{
    // The tops with every panel expanded, used as the baseline for each round.
    const std::vector<int> expanded = tops();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        CategoryPanel* p = panel(i);
        QSignalSpy changed(p, &CategoryPanel::expandedChanged);
        p->setExpanded(false);
        settle();
        EXPECT_FALSE(p->isExpanded());
        EXPECT_EQ(p->height(), Header);
        EXPECT_FALSE(p->body()->isVisible());
        std::vector<int> moved = expanded;
        // Only panels after the collapsed one move up, each by exactly its body height. Collapsing
        // panel 1 moves panel 2 from 308 to 108.
        for (int below = i + 1; below < 3; ++below)
            moved[below] -= p->bodyHeight();
        EXPECT_EQ(tops(), moved);

        // A second setExpanded(false) on a collapsed panel must be a no-op; the spy counting
        // exactly two signals proves it emitted nothing.
        p->setExpanded(false);
        p->setExpanded(true);
        settle();
        EXPECT_EQ(tops(), expanded);
        EXPECT_TRUE(p->body()->isVisible());
        ASSERT_EQ(changed.size(), 2);
        EXPECT_EQ(changed[0][0].toBool(), false);
        EXPECT_EQ(changed[1][0].toBool(), true);
    }
}

TEST_F(CategoryPanelGroupTest, BodyHeightSetsPanelHeightAndMovesThePanelsBelow)
{
    const std::vector<int> before = tops();
    // Panel 1 grows by 50 (200 to 250), so only panel 2 moves, from 308 to 358.
    panel(1)->setBodyHeight(250);
    settle();
    EXPECT_EQ(panel(1)->height(), Header + 250);
    EXPECT_EQ(panel(1)->body()->height(), 250);
    EXPECT_EQ(tops(), (std::vector<int>{before[0], before[1], before[2] + 50}));

    // A collapsed panel keeps its new body height for later.
    panel(0)->setExpanded(false);
    // While collapsed, the panel stays Header high but stores the new body height for later.
    panel(0)->setBodyHeight(90);
    settle();
    EXPECT_EQ(panel(0)->height(), Header);
    panel(0)->setExpanded(true);
    settle();
    // With bodies 90 and 250 (from the step above), the tops become 0, 24+90=114 and 48+340=388.
    EXPECT_EQ(tops(), (std::vector<int>{0, Header + 90, 2 * Header + 340}));
}

TEST_F(CategoryPanelGroupTest, HeaderClickAndKeysToggle)
{
    CategoryPanel* p = panel(0);
    // The click lands 60 pixels in and halfway down the header; the keys go to whichever widget
    // has focus, which must remain the panel.
    const std::pair<const char*, std::function<void()>> inputs[] = {
        {"click", [&] { QTest::mouseClick(p, Qt::LeftButton, {}, QPoint(60, Header / 2)); }},
        {"space", [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space); }},
        {"return", [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }},
        {"enter", [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter); }},
    };
    // The panel itself takes focus, so the keys below reach its header handling.
    p->setFocus(Qt::TabFocusReason);
    for (const auto& [name, input] : inputs) {
        SCOPED_TRACE(name);
        // Each input is applied twice per round: the first collapses the panel, the second expands
        // it again, leaving the next input a fresh expanded panel.
        input();
        EXPECT_FALSE(p->isExpanded());
        EXPECT_EQ(QApplication::focusWidget(), p);
        input();
        EXPECT_TRUE(p->isExpanded());
    }

    // A click into the body is the caller's, not the header's.
    QTest::mouseClick(p, Qt::LeftButton, {}, QPoint(60, Header + 20));
    EXPECT_TRUE(p->isExpanded());
}

TEST_F(CategoryPanelGroupTest, TabOrderFollowsTheOrderOfAdding)
{
    // Built completely before adding, in the opposite order.
    auto* late = new CategoryPanel;
    auto* lateEdit = new QLineEdit(late->body());
    auto* early = new CategoryPanel;
    auto* earlyEdit = new QLineEdit(early->body());
    for (CategoryPanel* p : {early, late}) {
        p->setBodyHeight(30);
        group->addPanel(p);
    }
    settle();
    // mid(3) skips the three panels the fixture added.
    EXPECT_EQ(group->panels().mid(3), (QList<CategoryPanel*>{early, late}));

    early->setFocus(Qt::TabFocusReason);
    // Tab goes from each panel to the editor in its body, then on to the next panel.
    for (QWidget* next : std::initializer_list<QWidget*>{earlyEdit, late, lateEdit}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next);
    }
}

TEST_F(CategoryPanelGroupTest, WheelOverControlsScrollsTheGroupInstead)
{
    struct Case {
        const char* over;
        int dy;
        int lines;
        int steps;
    };
    // Each case names the widget under the wheel, the angle delta, the wheel scroll lines, and the
    // expected change in LineStep units. One notch down (-120) moves the group by lines steps;
    // with 3 lines it moves from 3 to 6 steps.
    const Case cases[] = {
        {"combo", -120, 3, 3}, {"combo", 120, 3, -3}, {"combo", -120, 1, 1},  {"spin", -120, 3, 3},
        {"spin", 120, 2, -2},  {"text", -120, 3, 3},  {"column", 120, 3, -3},
    };
    const std::map<std::string, QWidget*> targets = {
        {"combo", combo}, {"spin", spin}, {"text", text->viewport()}, {"column", group->widget()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.over << " dy " << c.dy << " lines " << c.lines);
        QApplication::setWheelScrollLines(c.lines);
        // Starting three steps in lets an upward turn of three steps land exactly on 0 without
        // reaching the bottom of the range.
        const int start = 3 * CategoryPanelGroup::LineStep;
        group->verticalScrollBar()->setValue(start);
        EXPECT_TRUE(turnWheel(targets.at(c.over), c.dy));
        EXPECT_EQ(scroll(), start + c.steps * CategoryPanelGroup::LineStep);
        // The controls under the wheel keep combo index 1 and spin value 5, so the group took the
        // turn instead of them.
        EXPECT_EQ(combo->currentIndex(), 1);
        EXPECT_EQ(spin->value(), 5);
    }
}

TEST_F(CategoryPanelGroupTest, WheelOutsideTheGroupIsLeftToItsTarget)
{
    group->verticalScrollBar()->setValue(CategoryPanelGroup::LineStep);
    // One notch down over the outside combo moves its index from 1 to 2, and the group keeps its
    // position.
    turnWheel(outside, -120);
    EXPECT_EQ(outside->currentIndex(), 2);
    EXPECT_EQ(scroll(), CategoryPanelGroup::LineStep);

    // Hidden, the group no longer looks at wheel events; shown again, it does.
    group->hide();
    // While the group is hidden, the combo inside it takes the turn itself, moving from index 1 to
    // its last index 2.
    turnWheel(combo, -120);
    EXPECT_EQ(combo->currentIndex(), 2);
    group->show();
    turnWheel(combo, -120);
    EXPECT_EQ(combo->currentIndex(), 2);
}

} // namespace

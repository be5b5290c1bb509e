#include "widgets/CategoryPanelGroup.h"

#include "widgets/CategoryPanel.h"
#include "widgets/WindowLook.h"

#include <QApplication>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {
// The focused control keeps a little of what lies around it in view.
constexpr int FocusMargin = 6;
} // namespace

CategoryPanelGroup::CategoryPanelGroup(QWidget* parent)
    : QScrollArea(parent)
    , m_column(new QWidget)
    , m_layout(new QVBoxLayout(m_column))
{
    // A bare container: a tab stop here would show the user nothing.
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    verticalScrollBar()->setSingleStep(LineStep);

    m_column->setObjectName(QStringLiteral("column"));
    QPalette palette = m_column->palette();
    palette.setColor(QPalette::Window, WindowLook::Background);
    m_column->setPalette(palette);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // Keeps the panels at the top when they are shorter than the viewport.
    m_layout->addStretch(1);
    setWidget(m_column);

    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && m_column->isAncestorOf(now))
            showFocus(now);
    });
}

void CategoryPanelGroup::addPanel(CategoryPanel* panel)
{
    m_layout->insertWidget(m_layout->count() - 1, panel);
}

CategoryPanel* CategoryPanelGroup::addPanel(const QString& objectName, const QString& caption)
{
    auto* panel = new CategoryPanel;
    panel->setObjectName(objectName);
    panel->setCaption(caption);
    addPanel(panel);
    return panel;
}

QList<CategoryPanel*> CategoryPanelGroup::panels() const
{
    QList<CategoryPanel*> panels;
    for (int i = 0; i < m_layout->count(); ++i) {
        if (auto* panel = qobject_cast<CategoryPanel*>(m_layout->itemAt(i)->widget()))
            panels.append(panel);
    }
    return panels;
}

void CategoryPanelGroup::showFocus(QWidget* widget)
{
    // The panels that hold the widget; a header that takes the focus leaves its panel as it is.
    for (QWidget* w = widget->parentWidget(); w && w != m_column; w = w->parentWidget()) {
        if (auto* panel = qobject_cast<CategoryPanel*>(w))
            panel->setExpanded(true);
    }
    // The column and the scroll range follow a panel's new height only through posted layout
    // requests, one level per round: let them run now, so that the widget's place is known.
    for (int level = 0; level < 3; ++level)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);

    // Of a panel only its header: a panel taller than the view would push it out.
    QRect area = widget->rect();
    if (auto* panel = qobject_cast<CategoryPanel*>(widget))
        area.setHeight(panel->headerHeight());
    area.moveTopLeft(widget->mapTo(m_column, QPoint(0, 0)));
    area.adjust(0, -FocusMargin, 0, FocusMargin);
    // The top wins when the area is taller than the view.
    QScrollBar* bar = verticalScrollBar();
    const int view = viewport()->height();
    if (area.bottom() >= bar->value() + view)
        bar->setValue(area.bottom() + 1 - view);
    if (area.top() < bar->value())
        bar->setValue(area.top());
}

bool CategoryPanelGroup::focusNextPrevChild(bool next)
{
    // The new focus is in view already (showFocus). QScrollArea's own scrolling would show a
    // header's whole panel instead, and lose the header when the panel is taller than the view.
    return QWidget::focusNextPrevChild(next);
}

void CategoryPanelGroup::showEvent(QShowEvent* event)
{
    // Application-wide because the wheel event goes to the control under the pointer first and
    // a combo box or spin box would take it; installing again only moves the filter to the front.
    qApp->installEventFilter(this);
    QScrollArea::showEvent(event);
}

void CategoryPanelGroup::hideEvent(QHideEvent* event)
{
    qApp->removeEventFilter(this);
    QScrollArea::hideEvent(event);
}

bool CategoryPanelGroup::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel && watched->isWidgetType()) {
        auto* target = static_cast<QWidget*>(watched);
        // isAncestorOf stops at windows, so an open combo box list still scrolls itself.
        if (target == this || isAncestorOf(target)) {
            scrollByWheel(static_cast<QWheelEvent*>(event));
            return true;
        }
    }
    // The scroll area also filters its own content widget and scroll bars.
    return QScrollArea::eventFilter(watched, event);
}

void CategoryPanelGroup::scrollByWheel(const QWheelEvent* event)
{
    const int dy = event->angleDelta().y();
    // A sideways tilt carries no vertical turn: swallowed without scrolling.
    if (dy == 0)
        return;
    const auto action =
        dy < 0 ? QAbstractSlider::SliderSingleStepAdd : QAbstractSlider::SliderSingleStepSub;
    for (int line = 0; line < QApplication::wheelScrollLines(); ++line)
        verticalScrollBar()->triggerAction(action);
}

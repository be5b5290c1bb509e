#pragma once

#include <QList>
#include <QScrollArea>

class CategoryPanel;
class QVBoxLayout;
class QWheelEvent;

// A vertically scrolling column of CategoryPanels, stacked without gaps in the order they were
// added, as wide as the viewport. While the group is visible, a wheel turn anywhere over it
// scrolls the group, so that a combo box or spin box under the pointer never changes its value.
// The group itself takes no focus; whatever gives the focus to a header or a control of a panel
// (Tab, Shift+Tab, a call of setFocus), the group expands the panels that hold the control and
// scrolls it into view.
class CategoryPanelGroup final : public QScrollArea {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CategoryPanelGroup)
public:
    // One row of the callers' panels: the distance of one wheel line.
    static constexpr int LineStep = 28;

    explicit CategoryPanelGroup(QWidget* parent = nullptr);

    // Appends the panel below the others. A panel built completely (body controls included)
    // before it is added keeps its controls together in the tab order.
    void addPanel(CategoryPanel* panel);
    CategoryPanel* addPanel(const QString& objectName, const QString& caption);

    QList<CategoryPanel*> panels() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void scrollByWheel(const QWheelEvent* event);
    // Expands the panels that hold the widget and scrolls it into view at once.
    void showFocus(QWidget* widget);

    QWidget* m_column;
    QVBoxLayout* m_layout;
};

#pragma once

#include <QWidget>

// A collapsible category: a header band that toggles the panel on a click (or Space/Enter while it
// has the focus) and a body in which the caller places its controls at absolute positions.
// Expanded, the panel is headerHeight() + bodyHeight() tall; collapsed, headerHeight() alone.
class CategoryPanel final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CategoryPanel)
public:
    explicit CategoryPanel(QWidget* parent = nullptr);

    QWidget* body() const { return m_body; }

    QString caption() const { return m_caption; }
    void setCaption(const QString& caption);

    int headerHeight() const { return HeaderHeight; }
    int bodyHeight() const { return m_bodyHeight; }
    void setBodyHeight(int height);

    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    void toggle() { setExpanded(!m_expanded); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void expandedChanged(bool expanded);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    static constexpr int HeaderHeight = 24;

    void updateHeight();
    QRect headerRect() const { return {0, 0, width(), HeaderHeight}; }

    QWidget* m_body;
    QString m_caption;
    int m_bodyHeight = 0;
    bool m_expanded = true;
};

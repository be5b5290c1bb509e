#pragma once

#include <QLabel>
#include <QUrl>

// A label that is a link while it has a target: blue, underlined, with a hand cursor, and a click
// opens the target in the user's browser. Without a target it is plain grey text.
class LinkLabel final : public QLabel {
    Q_OBJECT
public:
    LinkLabel(QWidget* parent, const char* objectName);

    void setTarget(const QUrl& target);
    const QUrl& target() const { return m_target; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QUrl m_target;
};

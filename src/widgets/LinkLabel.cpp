/*
 * A label whose look and click follow its target. setTarget switches the colour, underline and
 * cursor, and a left release over the label opens a non-empty target through UrlOpener.
 */
#include "widgets/LinkLabel.h"

#include "widgets/UrlOpener.h"
#include "widgets/WindowLook.h"

#include <QMouseEvent>

LinkLabel::LinkLabel(QWidget* parent, const char* objectName)
    : QLabel(parent)
{
    setObjectName(QString::fromLatin1(objectName));
    // Applies the plain look from the start, before any target is set.
    setTarget({});
}

void LinkLabel::setTarget(const QUrl& target)
{
    m_target = target;
    const bool link = !target.isEmpty();
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, link ? QColor(0, 102, 204) : WindowLook::LabelGrey);
    setPalette(palette);
    QFont font = this->font();
    font.setUnderline(link);
    setFont(font);
    setCursor(link ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // Counts only a release inside the label, so pressing and then dragging off it opens nothing.
    if (event->button() == Qt::LeftButton && !m_target.isEmpty() && rect().contains(event->pos())) {
        UrlOpener::open(m_target);
        event->accept();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

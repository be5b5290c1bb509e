#include "widgets/CategoryPanel.h"

#include "widgets/WindowLook.h"

#include <QIcon>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
const QColor BandBottom{236, 235, 225};
constexpr int IconSize = 16;
constexpr int Margin = 4;
constexpr int ChevronWidth = 10;
} // namespace

CategoryPanel::CategoryPanel(QWidget* parent)
    : QWidget(parent)
    , m_body(new QWidget(this))
{
    // Focus by Tab only: a click into the body must not pull the focus up to the header.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    m_body->setObjectName(QStringLiteral("body"));
    m_body->setCursor(Qt::ArrowCursor);
    updateHeight();
}

void CategoryPanel::setCaption(const QString& caption)
{
    m_caption = caption;
    update(headerRect());
}

void CategoryPanel::setBodyHeight(int height)
{
    m_bodyHeight = qMax(0, height);
    updateHeight();
}

void CategoryPanel::setExpanded(bool expanded)
{
    if (expanded == m_expanded)
        return;
    m_expanded = expanded;
    updateHeight();
    update(headerRect());
    Q_EMIT expandedChanged(m_expanded);
}

QSize CategoryPanel::sizeHint() const
{
    return {200, height()};
}

QSize CategoryPanel::minimumSizeHint() const
{
    // The body has no layout, so nothing inside it may widen the column past the viewport.
    return {0, height()};
}

void CategoryPanel::updateHeight()
{
    setFixedHeight(HeaderHeight + (m_expanded ? m_bodyHeight : 0));
    m_body->setGeometry(0, HeaderHeight, width(), m_bodyHeight);
    m_body->setVisible(m_expanded);
}

void CategoryPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect band = headerRect();
    // Border by filling rather than by a pen: stays one crisp pixel wide at every display scale.
    painter.fillRect(band, hasFocus() ? WindowLook::Pressed : WindowLook::FrameSilver);
    const QRect inner = band.adjusted(1, 1, -1, -1);
    QLinearGradient gradient(inner.topLeft(), inner.bottomLeft());
    gradient.setColorAt(0, Qt::white);
    gradient.setColorAt(1, BandBottom);
    painter.fillRect(inner, gradient);

    painter.setRenderHint(QPainter::Antialiasing);
    const int middle = band.height() / 2;
    const QRect icon(Margin, middle - IconSize / 2, IconSize, IconSize);
    QIcon(m_expanded ? QStringLiteral(":/icons/panel-expanded.svg")
                     : QStringLiteral(":/icons/panel-collapsed.svg"))
        .paint(&painter, icon);

    const qreal chevronLeft = band.right() - Margin - 2 - ChevronWidth;
    const qreal half = ChevronWidth / 2.0;
    const qreal rise = m_expanded ? -2.5 : 2.5;
    QPainterPath chevron;
    chevron.moveTo(chevronLeft, middle - rise + 0.5);
    chevron.lineTo(chevronLeft + half, middle + rise + 0.5);
    chevron.lineTo(chevronLeft + ChevronWidth, middle - rise + 0.5);
    painter.setPen(QPen(WindowLook::LabelGrey, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(chevron);

    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(WindowLook::LabelGrey);
    const int textLeft = icon.right() + 1 + Margin + 2;
    const QRect text(textLeft, inner.top(), int(chevronLeft) - Margin - textLeft, inner.height());
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(bold).elidedText(m_caption, Qt::ElideRight, text.width()));
}

void CategoryPanel::resizeEvent(QResizeEvent* event)
{
    m_body->resize(width(), m_bodyHeight);
    QWidget::resizeEvent(event);
}

void CategoryPanel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !headerRect().contains(event->position().toPoint())) {
        QWidget::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    toggle();
}

void CategoryPanel::keyPressEvent(QKeyEvent* event)
{
    // A key a control of the body leaves unused comes up here too: Enter in a field is the
    // window's, and folding the panel under the user's hands would hide the field.
    const bool toggleKey = event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
                           event->key() == Qt::Key_Enter;
    if (!toggleKey || !hasFocus()) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (!event->isAutoRepeat())
        toggle();
}

void CategoryPanel::focusInEvent(QFocusEvent* event)
{
    update(headerRect());
    QWidget::focusInEvent(event);
}

void CategoryPanel::focusOutEvent(QFocusEvent* event)
{
    update(headerRect());
    QWidget::focusOutEvent(event);
}

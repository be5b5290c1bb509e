/*
 * Shows a TFDataMapPainter's picture at its fixed size and adds hover outlines, tooltips and
 * clicks. The view owns its DataMap through a unique_ptr. It rebuilds the painter, which keeps a
 * reference to that map, whenever the map or the font changes. Mouse moves track the items under
 * the pointer and repaint only their rectangles, which paintEvent outlines in black. A left click
 * reports the first active item under the pointer, or the first item when none is active.
 */
#include "iolink/TFDataMapView.h"

#include "iolink/DataMapTexts.h"
#include "texts/TextTable.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>

TFDataMapView::TFDataMapView(const TextTable& texts, QWidget* parent)
    : QWidget(parent)
    , m_texts(texts)
    , m_map(std::make_unique<DataMap>())
{
    setObjectName(QStringLiteral("DataMapView"));
    setMouseTracking(true);
    // The painter fills every exposed rectangle with its background, so Qt need not clear it
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    Set_Lang();
}

TFDataMapView::~TFDataMapView() = default;

void TFDataMapView::setMap(DataMap map)
{
    // The painter looks at the map: it goes first.
    m_painter.reset();
    m_map = std::make_unique<DataMap>(std::move(map));
    // The old hover indexes point into the old map's items, so they are dropped.
    m_hovered = {};
    Set_Lang();
}

void TFDataMapView::Set_Lang()
{
    m_painter = std::make_unique<TFDataMapPainter>(*m_map, m_texts, font());
    // The widget takes exactly the picture's size; the scroll area around it handles anything
    // larger.
    setFixedSize(m_painter->size());
    update();
}

QSize TFDataMapView::sizeHint() const
{
    return m_painter->size();
}

TFDataMapView::Hovered TFDataMapView::hoveredAt(const QPoint& point) const
{
    const std::optional<TFDataMapPainter::Cell> cell = m_painter->cellAt(point);
    if (!cell)
        return {};
    return {cell->area, m_map->itemsAt(cell->area, cell->bitIndex)};
}

QString TFDataMapView::toolTipAt(const QPoint& point) const
{
    const std::optional<TFDataMapPainter::Cell> cell = m_painter->cellAt(point);
    if (!cell)
        return {};
    const Hovered hovered = hoveredAt(point);
    if (hovered.items.empty())
        return {};
    // The first line names the place; each item under the point then adds a line of its own.
    QStringList lines{DataMapTexts::placeLine(cell->bitIndex, m_texts)};
    for (const int index : hovered.items)
        lines.append(
            DataMapTexts::itemLine(m_map->area(hovered.area).items[std::size_t(index)], m_texts));
    return lines.join(u'\n');
}

bool TFDataMapView::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString text = toolTipAt(help->pos());
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, this);
        // Returning true marks the tooltip as handled, so no default tooltip appears.
        return true;
    }
    // The window's font reaches the view after it was made: the layout follows it.
    if (event->type() == QEvent::FontChange)
        Set_Lang();
    return QWidget::event(event);
}

void TFDataMapView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    m_painter->paint(painter, event->rect());
    // Hovered items get a black outline on top of the painted picture.
    if (m_hovered.items.empty())
        return;
    QPen pen(Qt::black, 2);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    for (const int index : m_hovered.items) {
        for (const QRect& rect : m_painter->itemRects(m_hovered.area, index))
            painter.drawRect(rect.adjusted(1, 1, -1, -1));
    }
}

void TFDataMapView::updateItems(const Hovered& hovered)
{
    for (const int index : hovered.items) {
        for (const QRect& rect : m_painter->itemRects(hovered.area, index))
            update(rect.adjusted(-2, -2, 2, 2));
    }
}

void TFDataMapView::setHovered(Hovered hovered)
{
    // An unchanged hover needs no repaint.
    if (hovered == m_hovered)
        return;
    // The old outlines are repainted away before the new ones are drawn.
    updateItems(m_hovered);
    m_hovered = std::move(hovered);
    updateItems(m_hovered);
}

void TFDataMapView::mouseMoveEvent(QMouseEvent* event)
{
    setHovered(hoveredAt(event->position().toPoint()));
    QWidget::mouseMoveEvent(event);
}

void TFDataMapView::leaveEvent(QEvent* event)
{
    setHovered({});
    QWidget::leaveEvent(event);
}

void TFDataMapView::mousePressEvent(QMouseEvent* event)
{
    // Other buttons go to the base class; a left click on free bits does nothing.
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    const Hovered hovered = hoveredAt(event->position().toPoint());
    if (hovered.items.empty())
        return;
    const std::vector<DataMap::Item>& items = m_map->area(hovered.area).items;
    // Prefers the first active item among those under the pointer, falling back to the first one.
    int chosen = hovered.items.front();
    for (const int index : hovered.items) {
        if (items[std::size_t(index)].active) {
            chosen = index;
            break;
        }
    }
    const DataMap::Item& item = items[std::size_t(chosen)];
    Q_EMIT itemChosen(item.channel, item.kind, item.row, hovered.area);
}

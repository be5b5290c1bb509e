#pragma once

#include "iolink/DataMap.h"
#include "iolink/TFDataMapPainter.h"

#include <QWidget>

#include <memory>
#include <vector>

class TextTable;

// The data map of a configuration, painted by TFDataMapPainter. Hovering shows the items under the
// pointer and outlines them; a click chooses the item under the pointer (an active one before a
// pale one) and tells which channel, kind and row of its list it is.
class TFDataMapView final : public QWidget {
    Q_OBJECT
public:
    TFDataMapView(const TextTable& texts, QWidget* parent = nullptr);
    ~TFDataMapView() override;

    void setMap(DataMap map);
    const DataMap& map() const { return *m_map; }
    // After a language change.
    void Set_Lang();

    QSize sizeHint() const override;
    // What hovering at the point shows; empty over a free bit or outside the areas.
    QString toolTipAt(const QPoint& point) const;
    // Where the item lies on the view, one rectangle per row it reaches (to scroll to it).
    std::vector<QRect> itemRects(DataMap::Area area, int item) const
    {
        return m_painter->itemRects(area, item);
    }

Q_SIGNALS:
    // row: the item's row in its channel's list of its kind; -1 for a pin level. The area tells
    // process data in from out.
    void itemChosen(int channel, DataMap::Kind kind, int row, DataMap::Area area);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    struct Hovered {
        DataMap::Area area = DataMap::Area::Input;
        std::vector<int> items;
        friend bool operator==(const Hovered&, const Hovered&) = default;
    };
    Hovered hoveredAt(const QPoint& point) const;
    void setHovered(Hovered hovered);
    void updateItems(const Hovered& hovered);

    const TextTable& m_texts;
    std::unique_ptr<DataMap> m_map;
    std::unique_ptr<TFDataMapPainter> m_painter;
    Hovered m_hovered;
};

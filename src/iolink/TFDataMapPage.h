#pragma once

#include "iolink/DataMap.h"

#include <QWidget>

class TFDataMapView;
class IoLinkConfiguration;
class QLabel;
class QPushButton;
class QScrollArea;
class TextTable;

// The data map as a page of the IO-Link window: the map in a scroll area, the bytes used under
// it, and the button that gives every channel fresh compact places (after a Yes to its question).
class TFDataMapPage final : public QWidget {
    Q_OBJECT
public:
    TFDataMapPage(const TextTable& texts, QWidget* parent = nullptr);

    // The configuration the page shows and packs; it must outlive the page or be replaced.
    void setConfiguration(IoLinkConfiguration* configuration);
    // Draws the map again from the configuration, after edits.
    void refresh();
    void Set_Lang();

    // "Data Map", with the number of overlapping pairs of active items when there are any.
    QString caption() const;
    TFDataMapView* view() const { return m_view; }

Q_SIGNALS:
    void itemChosen(int channel, DataMap::Kind kind, int row, DataMap::Area area);
    void captionChanged(const QString& caption);
    void placesPacked();

private:
    void Btn_PackPlacesClick();

    const TextTable& m_texts;
    IoLinkConfiguration* m_configuration = nullptr;
    TFDataMapView* m_view = nullptr;
    QScrollArea* m_scroll = nullptr;
    QLabel* m_bytesUsed = nullptr;
    QPushButton* m_pack = nullptr;
};

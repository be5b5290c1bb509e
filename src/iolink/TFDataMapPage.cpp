/*
 * Builds the IO-Link data-map page: a TFDataMapView inside a scroll area, with a label of bytes
 * used and a pack button beneath it. refresh rebuilds a DataMap from the current configuration, or
 * an empty map when there is none, and hands it to the view. It then rewrites the label and the
 * caption from the view's copy of that map. Packing asks first, runs PlacePacker over the
 * configuration, redraws, and only then emits placesPacked.
 */
#include "iolink/TFDataMapPage.h"

#include "common/TextFormat.h"
#include "iolink/IoLinkCheck.h"
#include "iolink/IoLinkConfiguration.h"
#include "iolink/PlacePacker.h"
#include "iolink/TFDataMapView.h"
#include "texts/TextTable.h"
#include "widgets/MessageBox.h"
#include "widgets/PictureButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

TFDataMapPage::TFDataMapPage(const TextTable& texts, QWidget* parent)
    : QWidget(parent)
    , m_texts(texts)
{
    setObjectName(QStringLiteral("DataMapPage"));
    m_view = new TFDataMapView(texts);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("SB_DataMap"));
    m_scroll->setWidget(m_view);
    m_bytesUsed = new QLabel(this);
    m_bytesUsed->setObjectName(QStringLiteral("L_BytesUsed"));
    m_pack = new PictureButton(this, "Btn_PackPlaces", QStringLiteral("pack-places"));

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_bytesUsed, 1);
    bottom->addWidget(m_pack);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_scroll, 1);
    layout->addLayout(bottom);

    connect(m_view, &TFDataMapView::itemChosen, this, &TFDataMapPage::itemChosen);
    connect(m_pack, &QPushButton::clicked, this, &TFDataMapPage::Btn_PackPlacesClick);
    // Set_Lang calls refresh, which uses m_view, m_bytesUsed and m_pack, so it must come after all
    // of them are made.
    Set_Lang();
}

void TFDataMapPage::setConfiguration(IoLinkConfiguration* configuration)
{
    m_configuration = configuration;
    refresh();
}

void TFDataMapPage::refresh()
{
    m_view->setMap(m_configuration ? DataMap(*m_configuration) : DataMap());
    // The label and the caption read the view's own map rather than a fresh one, so they always
    // describe exactly what is drawn.
    const DataMap& map = m_view->map();
    m_bytesUsed->setText(TextFormat::printf(
        m_texts.text(1746), map.area(DataMap::Area::Input).used, IoLinkCheck::MaxPosition,
        map.area(DataMap::Area::Output).used, IoLinkCheck::MaxPosition, map.activeOverlapCount()));
    // Without a configuration there is nothing to pack; the click handler checks for null as well.
    m_pack->setEnabled(m_configuration != nullptr);
    Q_EMIT captionChanged(caption());
}

void TFDataMapPage::Set_Lang()
{
    m_pack->setText(m_texts.text(1757));
    m_pack->setToolTip(m_texts.text(1758));
    refresh();
}

QString TFDataMapPage::caption() const
{
    const int overlaps = m_view->map().activeOverlapCount();
    return overlaps == 0 ? m_texts.text(1742) : TextFormat::printf(m_texts.text(1743), overlaps);
}

void TFDataMapPage::Btn_PackPlacesClick()
{
    // A missing configuration or any answer other than Yes leaves every place as it was.
    if (!m_configuration || !MessageBox::question(this, m_texts.text(1759)))
        return;
    PlacePacker::pack(*m_configuration);
    refresh();
    Q_EMIT placesPacked();
}

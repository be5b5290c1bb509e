#pragma once

#include "iolink/PlacedData.h"
#include "mqtt/TopicColumns.h"
#include "widgets/WindowFrame.h"

#include <vector>

struct AppState;
class QLabel;
class QLineEdit;
class TextGrid;

// Lists the data the IO-Link configuration places in the area of one topic list, so that the
// user picks items for topic rows instead of copying their places by hand; the pattern names the
// topics of rows that have none.
class TFTopicPick final : public WindowFrame {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFTopicPick)
public:
    TFTopicPick(AppState& state, QWidget* parent);

    void Set_Lang();

    // Reads the placed data of the list's area. False, after telling the user, when there is
    // nothing to pick: no IO-Link settings, an unreadable file, or no item the converter sends.
    bool FormShow(TopicListKind kind);

    // After OK: the chosen items in list order, and the pattern, which the window keeps for its
    // next opening.
    const std::vector<PlacedData::Item>& chosenItems() const { return m_chosen; }
    const QString& pattern() const { return m_pattern; }

protected:
    void Btn_OKClick() override;

private:
    void fillGrid();

    AppState& m_state;
    QLabel* L_Area;
    TextGrid* ACG_Items;
    QLabel* L_Pattern;
    QLineEdit* E_Pattern;
    QLabel* L_Notes;
    TopicListKind m_kind = TopicListKind::Publish;
    std::vector<PlacedData::Item> m_items;
    std::vector<PlacedData::Item> m_chosen;
    QString m_pattern;
};

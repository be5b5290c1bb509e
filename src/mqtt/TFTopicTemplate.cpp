/*
 * Edits one template text in a box above a legend of the keywords that apply to it, with an undo
 * of its own. The topic window sets TopicTemplate, Working_Mode, Pub_Sub and the text, then opens
 * the window; opening calls FormShow, which picks captions, fills the legend and makes the shown
 * text the first undo state. Each text change while visible is recorded as a step, and the box's
 * own undo commands decide which changes merge. Undo and redo call showText, and the recorder's
 * flag keeps those changes from being recorded again. unsavedEditsQuestion compares the box with
 * the text at opening.
 */
#include "mqtt/TFTopicTemplate.h"

#include "common/ProductIdentity.h"
#include "mqtt/TopicKeywords.h"
#include "state/AppState.h"
#include "widgets/PictureButton.h"
#include "widgets/StoredTextEdit.h"
#include "widgets/TextGrid.h"
#include "widgets/WindowLook.h"

#include <QLabel>
#include <QSplitter>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {
// Height in pixels given to the legend pane in the splitter's first sizes.
constexpr int LegendHeight = 108;
}

TFTopicTemplate::TFTopicTemplate(AppState& state, QWidget* parent)
    : WindowFrame(parent, ProductIdentity::SW_Code)
    , m_state(state)
    , RE_TopicTemplate(new StoredTextEdit)
    , L_List_Keywords(WindowLook::makeLabel(nullptr, "L_List_Keywords", true))
    , ASG_Keywords(new TextGrid)
    , m_undo(addUndo(state.Texts))
    , m_steps(*m_undo, [this](const QString& text) { showText(text); })
{
    setObjectName(QStringLiteral("FTopicTemplate"));
    RE_TopicTemplate->setObjectName(QStringLiteral("RE_TopicTemplate"));
    ASG_Keywords->setObjectName(QStringLiteral("ASG_Keywords"));
    ASG_Keywords->setColumns({{.editor = TextGrid::Editor::Text, .width = 200},
                              {.editor = TextGrid::Editor::ReadOnly, .width = 380}});

    auto* legend = new QWidget;
    legend->setObjectName(QStringLiteral("P_Keywords"));
    auto* legendLayout = new QVBoxLayout(legend);
    legendLayout->setContentsMargins(8, 4, 8, 4);
    legendLayout->setSpacing(2);
    legendLayout->addWidget(L_List_Keywords);
    legendLayout->addWidget(ASG_Keywords, 1);

    auto* splitter = new QSplitter(Qt::Vertical, content());
    splitter->setObjectName(QStringLiteral("Splitter1"));
    splitter->addWidget(RE_TopicTemplate);
    splitter->addWidget(legend);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    // Neither the box nor the legend can be dragged down to nothing.
    splitter->setChildrenCollapsible(false);
    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(8, 8, 8, 0);
    layout->addWidget(splitter);

    // Each new undo command of the box's document moves the run on, so typing within one command
    // merges into one window step.
    connect(RE_TopicTemplate->document(), &QTextDocument::undoCommandAdded, this,
            [this] { ++m_typingRun; });
    // Changes made while hidden, such as setTemplateText before opening, are not recorded.
    connect(RE_TopicTemplate, &QPlainTextEdit::textChanged, this, [this] {
        // The topic window sets the text before the opening, which starts the steps.
        if (isVisible())
            m_steps.record(TopicSteps::templateEdited(m_state.Texts), templateText(),
                           TopicSteps::templateMerge(m_typingRun));
    });

    setClientSize(635, 396, Sizing::Resizable);
    // The box gets the client height less title, button band, legend and the layout's top margin
    // of 8 (the bottom margin is 0).
    splitter->setSizes({396 - TitleHeight - ButtonBandHeight - LegendHeight - 8, LegendHeight});
    Set_Lang();
}

void TFTopicTemplate::Set_Lang()
{
    setWindowTitle(m_state.text(3400));
    WindowLook::setText(L_SW_Desc, m_state.text(3402));
    L_List_Keywords->setText(m_state.text(3404));
    ASG_Keywords->setHeaderText(0, m_state.text(3405));
    ASG_Keywords->setHeaderText(1, m_state.text(3406));
    Btn_OK->setText(m_state.text(3407));
    Btn_Cancel->setText(m_state.text(3408));
    // The undo's hint texts follow the language too.
    m_undo->Set_Lang();
}

QString TFTopicTemplate::templateText() const
{
    return RE_TopicTemplate->storedText();
}

void TFTopicTemplate::setTemplateText(const QString& text)
{
    RE_TopicTemplate->setStoredText(text);
}

void TFTopicTemplate::opening()
{
    FormShow();
}

void TFTopicTemplate::FormShow()
{
    // The title and the description both switch on TopicTemplate.
    setWindowTitle(m_state.text(TopicTemplate ? 3401 : 3400));
    WindowLook::setText(L_SW_Desc, m_state.text(TopicTemplate ? 3403 : 3402));
    Laod_Keywords();
    RE_TopicTemplate->setFocus();
    m_shownText = templateText();
    // start clears the undo, so steps from an earlier opening cannot be undone here.
    m_steps.start(m_shownText);
}

void TFTopicTemplate::showText(const QString& text)
{
    // The cursor place is measured against the text still in the box, so it must come before
    // setStoredText replaces it.
    const int cursor = TopicSteps::changeEnd(templateText(), text);
    RE_TopicTemplate->setStoredText(text);
    QTextCursor place = RE_TopicTemplate->textCursor();
    // characterCount includes the document's closing paragraph separator, so the last valid
    // position is one less and the cursor is clamped to it.
    place.setPosition(qMin(cursor, RE_TopicTemplate->document()->characterCount() - 1));
    RE_TopicTemplate->setTextCursor(place);
}

QString TFTopicTemplate::unsavedEditsQuestion() const
{
    // An empty question means nothing needs asking; any difference from the opening text asks
    // entry 3550.
    return templateText() == m_shownText ? QString() : m_state.text(3550);
}

void TFTopicTemplate::Laod_Keywords()
{
    const QList<TopicKeywords::Keyword> keywords =
        TopicKeywords::keywords(Working_Mode, TopicTemplate, Pub_Sub);
    // An empty legend still shows one empty row under its header.
    ASG_Keywords->setRowCount(0);
    // Cleared to zero first so no row of an earlier legend survives; then at least one row, left
    // empty when there are no keywords.
    ASG_Keywords->setRowCount(qMax(1, int(keywords.size())));
    for (int row = 0; row < keywords.size(); ++row)
        ASG_Keywords->setRowTexts(
            row, {keywords[row].keyword, m_state.text(keywords[row].descriptionEntry)});
}

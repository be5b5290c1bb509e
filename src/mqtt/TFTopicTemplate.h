#pragma once

#include "mqtt/TFTopicSteps.h"
#include "widgets/WindowFrame.h"

struct AppState;
class QLabel;
class StoredTextEdit;
class TextGrid;

// Edits one template cell in a larger box, beside the legend of the keywords that apply to it.
class TFTopicTemplate final : public WindowFrame {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFTopicTemplate)
public:
    TFTopicTemplate(AppState& state, QWidget* parent);

    void Set_Lang();

    // Set by the topic window before each opening.
    bool TopicTemplate = false;
    int Working_Mode = 1;
    int Pub_Sub = 0; // 0 publish, 1 subscribe

    QString templateText() const;
    void setTemplateText(const QString& text);

protected:
    void opening() override;
    QString unsavedEditsQuestion() const override;

private:
    void FormShow();
    void Laod_Keywords();
    // Shows the template of a step undone or redone, the cursor where the step changed it.
    void showText(const QString& text);

    AppState& m_state;
    StoredTextEdit* RE_TopicTemplate;
    // The template as the opening showed it.
    QString m_shownText;
    QLabel* L_List_Keywords;
    TextGrid* ASG_Keywords;
    WindowUndo* m_undo;
    StepRecorder<QString> m_steps;
    // Counts the box's own undo steps: the typing of one of them is one step of the window.
    int m_typingRun = 0;
};

#pragma once

#include "common/Message.h"

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

// The tool's message boxes: an error, a warning or an information with one OK button, a question
// with Yes and No. Tests pre-answer them and read back what was shown; on the offscreen platform,
// where no one could answer, a box without a prepared answer is recorded and not shown (a question
// then answers No). When a box closes, the keyboard is back in the field that had it, or in the
// window that opened the box.
class MessageBox final {
public:
    enum class Answer { Ok, Yes, No, Cancel };

    // The captions of the buttons in the user's language; an empty one keeps Qt's own caption.
    struct ButtonTexts {
        QString ok, yes, no, cancel;
    };
    static void setButtonTexts(const ButtonTexts& texts);

    static void error(QWidget* parent, const QString& text);
    // details: shown behind the box's "Show Details" button, for lists too long for the box.
    static void warning(QWidget* parent, const QString& text, const QString& details = {});
    static void information(QWidget* parent, const QString& text, const QString& details = {});
    static bool question(QWidget* parent, const QString& text); // true for Yes
    // The same with a Cancel button beside Yes and No; only Yes gives true.
    static bool questionWithCancel(QWidget* parent, const QString& text);
    // Yes, No or Cancel, for a question whose No and Cancel lead to different things.
    static Answer askYesNoCancel(QWidget* parent, const QString& text);

    // A question whose answers are buttons of its own, by caption: the index of the one pressed,
    // -1 when the box was closed without a choice (Escape, or unanswered on the offscreen
    // platform).
    static int choose(QWidget* parent, const QString& text, const QStringList& captions);

    // A check's messages in order, each with its icon.
    static void show(QWidget* parent, const QList<Message>& messages);

    // For tests.
    static void setNextAnswer(Answer answer);
    static void setNextChoice(int index); // for choose()
    // Boxes without a prepared answer are shown on the offscreen platform too, for a test that
    // answers them with keys.
    static void showOffscreen(bool show);
    static QString lastText();
    // The details of the last box; empty when it had none.
    static QString lastDetails();
    static QStringList shownTexts();
    // The captions of the last box's buttons, in their order.
    static QStringList lastButtons();
    static void clearShown();
    static int pendingAnswers();
};

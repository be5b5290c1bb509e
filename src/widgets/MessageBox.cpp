/*
 * Shows modal message boxes through one helper, ask, or through choose for free captions, and
 * records every text, detail and caption shown so that tests can read them back. Tests may queue
 * answers and choices, which are used first-in first-out instead of showing a box. On the
 * offscreen platform, unless showOffscreen was set, a box returns its unanswered default. After a
 * real box, the keyboard focus is handed back to the field or window that had it before.
 */
#include "widgets/MessageBox.h"

#include "common/ShownText.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <deque>

namespace {
// Queued with setNextAnswer and taken from the front by the next ask; choices serves choose in the
// same way, each queue kept apart.
std::deque<MessageBox::Answer> answers;
std::deque<int> choices;
// Every text shown since the last clearShown, answered or not.
QStringList shown;
QString shownDetails;     // of the last box
QStringList shownButtons; // of the last box
// Empty captions leave the box's own button texts in place.
MessageBox::ButtonTexts buttonTexts;
bool shownOffscreen = false;

// The keyboard goes back where it was when the box opened: the field (which the window may then
// move to the field the box was about), or, where that field is gone, the window that opened the
// box. Activated again, or a platform may leave the keyboard nowhere until a click.
// The window's field that the keyboard was in last, or its first field where that one is gone.
QWidget* fieldOf(QWidget* window)
{
    // The focus widget counts only while visible. Otherwise the focus chain is walked once round
    // the window for the first visible, enabled field that takes Tab, with the window itself as
    // the fallback.
    if (QWidget* last = window->focusWidget(); last && last->isVisible())
        return last;
    for (QWidget* next = window->nextInFocusChain(); next != window;
         next = next->nextInFocusChain()) {
        if (next->isVisible() && next->isEnabled() && (next->focusPolicy() & Qt::TabFocus))
            return next;
    }
    return window;
}

void giveFocusBack(const QPointer<QWidget>& field, const QPointer<QWidget>& opener)
{
    // The QPointer is null when the widget was destroyed while the box was open, which sends the
    // focus to the opener's field instead.
    QWidget* target = field && field->isVisible() ? field.data() : nullptr;
    if (!target && opener)
        target = fieldOf(opener);
    if (!target || !target->isVisible())
        return;
    target->activateWindow();
    target->setFocus(Qt::ActiveWindowFocusReason);
}

// The buttons a box may have, in the order the boxes show them, with their captions.
QList<std::pair<QMessageBox::StandardButton, QString>>
captions(QMessageBox::StandardButtons buttons)
{
    QList<std::pair<QMessageBox::StandardButton, QString>> list;
    // Uses the fixed order Ok, Yes, No, Cancel, whatever order the flags were combined in; the
    // recorded captions follow it.
    for (const auto& [button, text] : {std::pair{QMessageBox::Ok, &buttonTexts.ok},
                                       std::pair{QMessageBox::Yes, &buttonTexts.yes},
                                       std::pair{QMessageBox::No, &buttonTexts.no},
                                       std::pair{QMessageBox::Cancel, &buttonTexts.cancel}}) {
        if (buttons.testFlag(button))
            list.append({button, *text});
    }
    return list;
}

QMessageBox::StandardButton toButton(MessageBox::Answer answer)
{
    switch (answer) {
    case MessageBox::Answer::Yes:
        return QMessageBox::Yes;
    case MessageBox::Answer::No:
        return QMessageBox::No;
    case MessageBox::Answer::Cancel:
        return QMessageBox::Cancel;
    case MessageBox::Answer::Ok:
        break;
    }
    return QMessageBox::Ok;
}

QMessageBox::StandardButton ask(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                QMessageBox::StandardButtons buttons,
                                QMessageBox::StandardButton unanswered, const QString& details = {})
{
    // Recorded before any answer is chosen, so a queued or offscreen answer leaves the same trace
    // as a box that was shown.
    shown.append(text);
    shownDetails = details;
    const auto buttonCaptions = captions(buttons);
    shownButtons.clear();
    for (const auto& [button, caption] : buttonCaptions)
        shownButtons.append(caption);
    if (!answers.empty()) {
        const MessageBox::Answer answer = answers.front();
        answers.pop_front();
        return toButton(answer);
    }
    // Returns the caller's default: Ok for the notices, No for question and Cancel for
    // askYesNoCancel.
    if (QGuiApplication::platformName() == u"offscreen" && !shownOffscreen)
        return unanswered;
    // Taken before the box opens, since the box itself takes the focus.
    const QPointer<QWidget> field = QApplication::focusWidget();
    const QPointer<QWidget> opener = parent ? parent->window() : QApplication::activeWindow();
    // A path wrapped at the box's width must not leave "C:" alone at a line's end.
    QMessageBox box(icon, QStringLiteral("KT40512"), ShownText::drivesJoined(text), buttons,
                    parent);
    box.setDetailedText(ShownText::drivesJoined(details));
    for (const auto& [button, caption] : buttonCaptions) {
        if (!caption.isEmpty())
            box.button(button)->setText(caption);
    }
    const auto answer = QMessageBox::StandardButton(box.exec());
    giveFocusBack(field, opener);
    return answer;
}
} // namespace

void MessageBox::error(QWidget* parent, const QString& text)
{
    ask(parent, QMessageBox::Critical, text, QMessageBox::Ok, QMessageBox::Ok);
}

void MessageBox::warning(QWidget* parent, const QString& text, const QString& details)
{
    ask(parent, QMessageBox::Warning, text, QMessageBox::Ok, QMessageBox::Ok, details);
}

void MessageBox::information(QWidget* parent, const QString& text, const QString& details)
{
    ask(parent, QMessageBox::Information, text, QMessageBox::Ok, QMessageBox::Ok, details);
}

bool MessageBox::question(QWidget* parent, const QString& text)
{
    // Any answer but Yes, including the offscreen default, counts as false.
    return ask(parent, QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No,
               QMessageBox::No) == QMessageBox::Yes;
}

bool MessageBox::questionWithCancel(QWidget* parent, const QString& text)
{
    return askYesNoCancel(parent, text) == Answer::Yes;
}

MessageBox::Answer MessageBox::askYesNoCancel(QWidget* parent, const QString& text)
{
    switch (ask(parent, QMessageBox::Question, text,
                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel)) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    // Cancel, and anything else exec may return, ends here.
    default:
        return Answer::Cancel;
    }
}

int MessageBox::choose(QWidget* parent, const QString& text, const QStringList& captions)
{
    shown.append(text);
    shownDetails.clear();
    shownButtons = captions;
    if (!choices.empty()) {
        const int choice = choices.front();
        choices.pop_front();
        return choice;
    }
    // Without a queued choice, offscreen answers -1, the same value indexOf gives when the clicked
    // button is not one of those listed.
    if (QGuiApplication::platformName() == u"offscreen" && !shownOffscreen)
        return -1;
    const QPointer<QWidget> field = QApplication::focusWidget();
    const QPointer<QWidget> opener = parent ? parent->window() : QApplication::activeWindow();
    QMessageBox box(QMessageBox::Question, QStringLiteral("KT40512"), ShownText::drivesJoined(text),
                    QMessageBox::NoButton, parent);
    QList<QAbstractButton*> buttons;
    for (const QString& caption : captions)
        buttons.append(box.addButton(caption, QMessageBox::AcceptRole));
    box.exec();
    giveFocusBack(field, opener);
    return int(buttons.indexOf(box.clickedButton()));
}

void MessageBox::show(QWidget* parent, const QList<Message>& messages)
{
    for (const Message& message : messages) {
        // Each message opens its own box in list order, the next only after the previous one
        // closes; no details are passed.
        switch (message.kind) {
        case Message::Kind::Error:
            error(parent, message.text);
            break;
        case Message::Kind::Warning:
            warning(parent, message.text);
            break;
        case Message::Kind::Information:
            information(parent, message.text);
            break;
        }
    }
}

void MessageBox::showOffscreen(bool show)
{
    shownOffscreen = show;
}

void MessageBox::setButtonTexts(const ButtonTexts& texts)
{
    buttonTexts = texts;
}

void MessageBox::setNextAnswer(Answer answer)
{
    answers.push_back(answer);
}

void MessageBox::setNextChoice(int index)
{
    choices.push_back(index);
}

QString MessageBox::lastText()
{
    return shown.isEmpty() ? QString() : shown.constLast();
}

QString MessageBox::lastDetails()
{
    return shownDetails;
}

QStringList MessageBox::shownTexts()
{
    return shown;
}

QStringList MessageBox::lastButtons()
{
    return shownButtons;
}

// Empties both answer queues too, but leaves the button texts and the offscreen setting as they
// are.
void MessageBox::clearShown()
{
    shown.clear();
    shownDetails.clear();
    shownButtons.clear();
    answers.clear();
    choices.clear();
}

int MessageBox::pendingAnswers()
{
    // Counts the answers and choices still queued together, for example 2 after two setNextAnswer
    // calls and no box yet.
    return int(answers.size() + choices.size());
}

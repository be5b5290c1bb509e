#include "widgets/StoredTextEdit.h"

#include <QTextDocument>

StoredTextEdit::StoredTextEdit(QWidget* parent)
    : QPlainTextEdit(parent)
{
    // Tab goes on to the next control: no stored text of the tool wants a tab character, and a
    // box that keeps Tab traps the keyboard.
    setTabChangesFocus(true);
}

void StoredTextEdit::setStoredText(const QString& text)
{
    m_stored = text;
    setPlainText(text);
    m_storedAsShown = shownText();
}

QString StoredTextEdit::storedText() const
{
    // Compared by content, so that undoing every edit gives the stored text back as well.
    const QString shown = shownText();
    return shown == m_storedAsShown ? m_stored : shown;
}

QString StoredTextEdit::shownText() const
{
    // The raw text keeps every character as typed; the document ends each paragraph (a line
    // ended with Enter, or a line break of the stored text) with a paragraph separator.
    QString text = document()->toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

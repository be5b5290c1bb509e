#pragma once

#include <QPlainTextEdit>

// The multi-line box of every window. QPlainTextEdit::toPlainText() turns a no-break space into a
// blank and line and paragraph separators into line feeds, so a password or template would come
// back other than the file held it. This box gives back the stored text exactly while the user
// has not changed it, and otherwise the text as typed, each line break a line feed.
class StoredTextEdit final : public QPlainTextEdit {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StoredTextEdit)
public:
    explicit StoredTextEdit(QWidget* parent = nullptr);

    void setStoredText(const QString& text);
    QString storedText() const;

private:
    // What the box holds, with line feeds for its line breaks.
    QString shownText() const;

    QString m_stored;
    QString m_storedAsShown; // shownText() right after the stored text was set
};

#pragma once

#include <QLineEdit>

// A text field with a typing limit that never changes a stored text: QLineEdit::setText cuts a
// text to maxLength, which would save a longer device name or credential cut short. A stored text
// longer than the limit is shown whole; the user may shorten it but never lengthen it, and below
// the limit the limit holds as usual.
class LimitedLineEdit final : public QLineEdit {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LimitedLineEdit)
public:
    LimitedLineEdit(int limit, QWidget* parent);

    void setStoredText(const QString& text);

private:
    // The cap follows the text down as the user shortens it, and never goes below the limit.
    void capAt(qsizetype length);

    int m_limit;
};

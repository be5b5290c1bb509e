/*
 * Keeps maxLength at the larger of the limit and the text's length. With limit 32, a stored
 * 40-character text sets 40; shortening it to 38 sets 38, and anything below 32 stays at 32.
 */
#include "widgets/LimitedLineEdit.h"

LimitedLineEdit::LimitedLineEdit(int limit, QWidget* parent)
    : QLineEdit(parent)
    , m_limit(limit)
{
    setMaxLength(limit);
    connect(this, &QLineEdit::textEdited, this,
            [this](const QString& text) { capAt(text.size()); });
}

void LimitedLineEdit::setStoredText(const QString& text)
{
    capAt(text.size());
    setText(text);
}

void LimitedLineEdit::capAt(qsizetype length)
{
    setMaxLength(int(qMax(qsizetype(m_limit), length)));
}

#include "widgets/WindowLook.h"

#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QScreen>
#include <QWidget>

namespace WindowLook {

namespace {
QFont windowFont()
{
    // Verdana is rare outside Windows; these have the same open, wide letters.
    QFont::insertSubstitutions(QStringLiteral("Verdana"), {QStringLiteral("DejaVu Sans"),
                                                           QStringLiteral("Bitstream Vera Sans"),
                                                           QStringLiteral("Liberation Sans")});
    QFont font(QStringLiteral("Verdana"));
    font.setPointSize(8);
    return font;
}
} // namespace

void apply(QWidget* window)
{
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, Background);
    window->setPalette(palette);
    window->setAutoFillBackground(true);
    window->setFont(windowFont());
}

QLabel* makeLabel(QWidget* parent, const char* objectName, bool bold)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(objectName));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, LabelGrey);
    label->setPalette(palette);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

QLabel* makeCodeLabel(QWidget* parent)
{
    QLabel* label = makeLabel(parent, "L_SW_Code", false);
    QFont font = label->font();
    font.setPixelSize(32);
    label->setFont(font);
    label->move(16, 8);
    return label;
}

QLabel* makeDescLabel(QWidget* parent)
{
    QLabel* label = makeLabel(parent, "L_SW_Desc", true);
    label->move(16, 42);
    return label;
}

void centreOnScreen(QWidget* window)
{
    const QRect screen = window->screen()->availableGeometry();
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen.center());
    frame.moveTop(qMax(frame.top(), screen.top()));
    frame.moveLeft(qMax(frame.left(), screen.left()));
    window->move(frame.topLeft());
}

void setText(QLabel* label, const QString& text)
{
    label->setText(text);
    label->adjustSize();
}

} // namespace WindowLook

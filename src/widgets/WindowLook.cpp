#include "widgets/WindowLook.h"

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QScreen>
#include <QTimer>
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
    // Also the application's font: it drops the fonts a platform gives classes of widgets (on
    // Windows the item views' and the buttons'), which no font of a window reaches.
    if (QApplication::font() != windowFont())
        QApplication::setFont(windowFont());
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

namespace {
QMargins frameMargins(const QWidget* window)
{
    const QRect client = window->geometry();
    const QRect frame = window->frameGeometry();
    return {client.left() - frame.left(), client.top() - frame.top(),
            frame.right() - client.right(), frame.bottom() - client.bottom()};
}

// A window manager draws the frame only once it has taken the window, so at a first opening the
// window's own frame is not known yet: that of a window already standing takes its place. Without
// it, the frame would be centred at the first opening without its title bar and the window would
// stand lower from the second opening on.
QMargins expectedFrameMargins(const QWidget* window)
{
    const QMargins own = frameMargins(window);
    if (!own.isNull())
        return own;
    const QWidget* parent = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    if (parent && parent->isVisible() && !frameMargins(parent).isNull())
        return frameMargins(parent);
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other != window && other->isVisible() && !frameMargins(other).isNull())
            return frameMargins(other);
    }
    return own;
}

// Where the window's own frame was not known yet, the window is centred again once the window
// manager has framed it, if the frame differs from the one assumed (another window's frame, a
// little different for a resizable window; none for the first window). Only for a moment after
// the opening: later moves are the user's.
class CentreWhenFramed final : public QObject {
public:
    CentreWhenFramed(QWidget* window, QMargins assumed)
        : QObject(window)
        , m_window(window)
        , m_assumed(assumed)
    {
        setObjectName(QStringLiteral("CentreWhenFramed"));
        window->installEventFilter(this);
        QTimer::singleShot(3000, this, &QObject::deleteLater);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        // The frame is known at the latest when the window is first painted.
        if (event->type() != QEvent::Move && event->type() != QEvent::Resize &&
            event->type() != QEvent::Paint)
            return false;
        const QMargins actual = frameMargins(m_window);
        if (actual.isNull())
            return false;
        m_window->removeEventFilter(this);
        deleteLater();
        if (actual != m_assumed)
            centreOnScreen(m_window);
        return false;
    }

private:
    QWidget* m_window;
    QMargins m_assumed;
};
} // namespace

void centreOnScreen(QWidget* window)
{
    const QRect screen = window->screen()->availableGeometry();
    const QMargins margins = expectedFrameMargins(window);
    const bool assumed = frameMargins(window).isNull();
    QRect frame(QPoint(), window->size().grownBy(margins));
    frame.moveCenter(screen.center());
    frame.moveTop(qMax(frame.top(), screen.top()));
    frame.moveLeft(qMax(frame.left(), screen.left()));
    // Placed by its client area, which means the same before and after the frame is known.
    window->setGeometry(
        QRect(frame.topLeft() + QPoint(margins.left(), margins.top()), window->size()));
    if (assumed && !window->findChild<QObject*>(QStringLiteral("CentreWhenFramed"),
                                                Qt::FindDirectChildrenOnly))
        new CentreWhenFramed(window, margins);
}

void setText(QLabel* label, const QString& text)
{
    label->setText(text);
    label->adjustSize();
}

} // namespace WindowLook

#include "widgets/WindowPlacement.h"

#include "state/WindowPlaces.h"
#include "widgets/WindowLook.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace WindowPlacement {

namespace {
WindowPlaces* memory = nullptr;

QMargins grownTo(const QMargins& margins, const QMargins& least)
{
    return {qMax(margins.left(), least.left()), qMax(margins.top(), least.top()),
            qMax(margins.right(), least.right()), qMax(margins.bottom(), least.bottom())};
}

// The window's size as it was made and whether it was fixed, taken at its first opening before
// any fitting changed them; and the place it leaves at each closing. A child of the window.
class PlacedWindow final : public QObject {
public:
    explicit PlacedWindow(QWidget* window)
        : QObject(window)
        , preferred(window->size())
        , fixed(window->minimumSize() == window->maximumSize())
        , designedMinimum(window->minimumSize())
        , m_window(window)
    {
        setObjectName(QStringLiteral("PlacedWindow"));
        window->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        // At Close too: the main window saves the places in its closeEvent, before it is hidden.
        const bool leaving = (event->type() == QEvent::Hide && !event->spontaneous()) ||
                             event->type() == QEvent::Close;
        if (leaving && memory && !m_window->objectName().isEmpty())
            memory->setPlace(m_window->objectName(),
                             {m_window->normalGeometry(), m_window->isMaximized()});
        return false;
    }

    const QSize preferred;
    const bool fixed;
    const QSize designedMinimum;

private:
    QWidget* m_window;
};

PlacedWindow* placed(QWidget* window)
{
    if (auto* known = window->findChild<PlacedWindow*>(QStringLiteral("PlacedWindow"),
                                                       Qt::FindDirectChildrenOnly))
        return known;
    return new PlacedWindow(window);
}

QScreen* screenAt(const QRect& geometry, QWidget* window)
{
    if (QScreen* screen = QGuiApplication::screenAt(geometry.center()))
        return screen;
    return window->screen();
}

// The frame's sizes: the window's own when the platform knows it, else those of a window already
// framed, and never less than the allowance.
QMargins frameRoom(const QWidget* window)
{
    const QRect client = window->geometry();
    const QRect frame = window->frameGeometry();
    QMargins own{client.left() - frame.left(), client.top() - frame.top(),
                 frame.right() - client.right(), frame.bottom() - client.bottom()};
    return grownTo(own, FrameAllowance);
}

// The size within the area's room, the frame around it.
QSize fitted(QSize size, const QRect& area, const QMargins& frame)
{
    return size.boundedTo(area.size().shrunkBy(frame)).expandedTo(QSize(1, 1));
}

void resizeTo(QWidget* window, const PlacedWindow& place, QSize size)
{
    if (place.fixed) {
        window->setFixedSize(size);
        return;
    }
    window->setMinimumSize(place.designedMinimum.boundedTo(size));
    window->resize(size);
}

// The client rectangle moved as little as needed for its frame to lie inside the area.
QPoint keptInside(QRect client, const QRect& area, const QMargins& frame)
{
    const QRect room = area.marginsRemoved(frame);
    client.moveLeft(qBound(room.left(), client.left(), room.right() - client.width() + 1));
    client.moveTop(qBound(room.top(), client.top(), room.bottom() - client.height() + 1));
    return client.topLeft();
}
} // namespace

void setMemory(WindowPlaces* places)
{
    memory = places;
}

void open(QWidget* window)
{
    PlacedWindow* place = placed(window);
    const QMargins frame = frameRoom(window);
    const std::optional<WindowPlaces::Place> remembered = memory && !window->objectName().isEmpty()
                                                              ? memory->place(window->objectName())
                                                              : std::nullopt;
    if (!remembered) {
        const QRect area = window->screen()->availableGeometry();
        resizeTo(window, *place, fitted(place->preferred, area, frame));
        WindowLook::centreOnScreen(window);
        window->setGeometry(QRect(keptInside(window->geometry(), area, frame), window->size()));
        return;
    }
    QScreen* screen = screenAt(remembered->geometry, window);
    const QRect area = screen->availableGeometry();
    // Never smaller than the window was made to be: the screen alone may make it so.
    const QSize size = place->fixed
                           ? place->preferred
                           : remembered->geometry.size().expandedTo(place->designedMinimum);
    resizeTo(window, *place, fitted(size, area, frame));
    window->setGeometry(
        QRect(keptInside(QRect(remembered->geometry.topLeft(), window->size()), area, frame),
              window->size()));
    if (remembered->maximised && !place->fixed)
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
}

} // namespace WindowPlacement

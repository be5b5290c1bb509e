// kt40512-grab-desktop <file.png>: saves the picture of the X display $DISPLAY, cropped to what
// differs from the desktop's plain colour: the window shown on it.
// scripts/windows-setup-screenshots takes the installer's pages with it, as Wine draws them on a
// desktop of its own.

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <cstdio>

namespace {

// The smallest rectangle holding every pixel of another colour than the top-left corner's.
QRect shownWindow(const QImage& desktop)
{
    const QRgb background = desktop.pixel(0, 0);
    QRect found;
    for (int y = 0; y < desktop.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(desktop.constScanLine(y));
        for (int x = 0; x < desktop.width(); ++x) {
            if (line[x] != background)
                found |= QRect(x, y, 1, 1);
        }
    }
    return found;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: kt40512-grab-desktop <file.png>\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication application(argc, argv);
    const QImage desktop =
        QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(
            QImage::Format_RGB32);
    const QRect window = shownWindow(desktop);
    if (window.isEmpty()) {
        std::fprintf(stderr, "kt40512-grab-desktop: the desktop shows no window\n");
        return 1;
    }
    if (!desktop.copy(window).save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "kt40512-grab-desktop: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}

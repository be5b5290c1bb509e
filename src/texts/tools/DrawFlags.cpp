// kt40512-flag-export <folder>: draws the 48 x 48 flags that the options window shows beside
// each language, and the neutral one it shows for a language without a flag of its own.

#include <QDir>
#include <QImage>
#include <QString>

#include <cstdio>

namespace {

constexpr int side = 48;
constexpr int third = side / 3;

using Colour = QRgb (*)(int x, int y);

struct Flag {
    const char* name;
    Colour colour;
};

// Bands, so that the shapes stay exact at any size that three divides.
QRgb italian(int x, int)
{
    return x < third       ? qRgb(0x00, 0x92, 0x46)
           : x < 2 * third ? qRgb(0xF4, 0xF5, 0xF0)
                           : qRgb(0xCE, 0x2B, 0x37);
}

QRgb german(int, int y)
{
    return y < third       ? qRgb(0x10, 0x10, 0x10)
           : y < 2 * third ? qRgb(0xDD, 0x00, 0x00)
                           : qRgb(0xFF, 0xCE, 0x00);
}

// A red cross on white, drawn plainly: the sign English readers know their language by.
QRgb english(int x, int y)
{
    const auto onCross = [](int v) { return v >= side / 2 - 4 && v < side / 2 + 4; };
    return onCross(x) || onCross(y) ? qRgb(0xCE, 0x11, 0x24) : qRgb(0xF4, 0xF5, 0xF0);
}

// Grey with a lighter field: a flag that stands for no language in particular.
QRgb neutral(int x, int y)
{
    const bool inner = x >= 8 && x < side - 8 && y >= 8 && y < side - 8;
    return inner ? qRgb(0xE6, 0xE6, 0xE6) : qRgb(0xA8, 0xA8, 0xA8);
}

constexpr Flag flags[] = {
    {"Italiano", italian},
    {"Deutsch", german},
    {"English", english},
    {"DefaultFlag", neutral},
};

QImage draw(Colour colour)
{
    QImage image(side, side, QImage::Format_RGB32);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // A thin dark frame keeps a light flag visible on a light window.
            const bool frame = x == 0 || y == 0 || x == side - 1 || y == side - 1;
            image.setPixel(x, y, frame ? qRgb(0x40, 0x40, 0x40) : colour(x, y));
        }
    }
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: kt40512-flag-export <LANGUAGE folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "The folder \"%s\" could not be created\n", argv[1]);
        return 1;
    }
    for (const Flag& flag : flags) {
        const QString path =
            folder + u'/' + QString::fromLatin1(flag.name) + QStringLiteral(".bmp");
        if (!draw(flag.colour).save(path, "BMP")) {
            std::fprintf(stderr, "\"%s\" could not be written\n", path.toLocal8Bit().constData());
            return 1;
        }
    }
    return 0;
}

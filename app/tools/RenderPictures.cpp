// kt40512-render-svg <file> <width>x<height> <picture.svg>[@x,y,w,h]...: draws vector pictures,
// one over the other, each into its rectangle (the whole image when none is given), and saves the
// image as PNG or BMP by the file's suffix. The build draws the sizes of the Windows programs' icon
// and the installer's side picture with it, each size from the vector picture, none scaled from
// another.

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>

#include <cstdio>

namespace {

int fail(const char* message, const char* argument)
{
    std::fprintf(stderr, "kt40512-render-svg: %s: %s\n", message, argument);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(
            stderr,
            "usage: kt40512-render-svg <file> <width>x<height> <picture.svg>[@x,y,w,h]...\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);

    const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("^(\\d+)x(\\d+)$"))
                                             .match(QString::fromLocal8Bit(argv[2]));
    if (!size.hasMatch())
        return fail("not a size of the form 48x48", argv[2]);
    const QString file = QString::fromLocal8Bit(argv[1]);
    // A BMP has no transparency: its pictures are drawn on white.
    const bool opaque = file.endsWith(QStringLiteral(".bmp"), Qt::CaseInsensitive);
    QImage image(size.captured(1).toInt(), size.captured(2).toInt(),
                 opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    image.fill(opaque ? Qt::white : Qt::transparent);

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRegularExpression placed(QStringLiteral("^(.+)@(\\d+),(\\d+),(\\d+),(\\d+)$"));
    for (int i = 3; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        const QRegularExpressionMatch at = placed.match(argument);
        QSvgRenderer picture(at.hasMatch() ? at.captured(1) : argument);
        if (!picture.isValid())
            return fail("not a readable SVG picture", argv[i]);
        const QRectF target = at.hasMatch() ? QRectF(at.captured(2).toInt(), at.captured(3).toInt(),
                                                     at.captured(4).toInt(), at.captured(5).toInt())
                                            : QRectF(image.rect());
        picture.render(&painter, target);
    }
    painter.end();
    if (!image.save(file))
        return fail("cannot write", argv[1]);
    return 0;
}

// kt40512-icon-export <picture.svg> <folder>: draws the application's icon from its vector
// picture as one PNG file a size (icon-16.png ... icon-256.png), which icotool packs into the
// .ico of the Windows programs: each size drawn from the vector picture, none scaled from another.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: kt40512-icon-export <picture.svg> <folder>\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QSvgRenderer picture(QString::fromLocal8Bit(argv[1]));
    if (!picture.isValid()) {
        std::fprintf(stderr, "kt40512-icon-export: %s is not a readable SVG picture\n", argv[1]);
        return 1;
    }
    const QDir folder(QString::fromLocal8Bit(argv[2]));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "kt40512-icon-export: cannot make the folder %s\n", argv[2]);
        return 1;
    }
    // The sizes Windows asks for at 100 % to 200 % scale, in Explorer's views and the task bar.
    for (const int side : {16, 20, 24, 32, 40, 48, 64, 256}) {
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        picture.render(&painter);
        painter.end();
        const QString file = folder.filePath(QStringLiteral("icon-%1.png").arg(side));
        if (!image.save(file)) {
            std::fprintf(stderr, "kt40512-icon-export: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}

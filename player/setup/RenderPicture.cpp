// Build helper: draws an SVG source into a PNG at the SVG's own size, or square at the size
// given, so pictures drawn for the player ship as plain PNG files that every picture loader
// reads (the background, the desktop icon in each size the icon theme asks for).
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    int side = 0;
    if (argc == 4)
        side = QString::fromLocal8Bit(argv[3]).toInt();
    if ((argc != 3 && argc != 4) || (argc == 4 && side <= 0)) {
        std::fprintf(stderr, "usage: render_picture input.svg output.png [size]\n");
        return 2;
    }
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "render_picture: cannot read %s\n", argv[1]);
        return 1;
    }
    const QSize size = side > 0 ? QSize(side, side) : renderer.defaultSize();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    return image.save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
}

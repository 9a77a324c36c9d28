// Build helper: draws SVG sources as pictures the player reads without a picture decoder.
//   render_picture input.svg output.png [size]
//       a PNG at the SVG's own size, or square at the size given (the background, the desktop
//       icon in each size the icon theme asks for);
//   render_picture --pixels folder n,m,... input.svg...
//       for each input, its raw pixels at n, m, ... times the SVG's own size, as
//       folder/<name>@<n>x.argb (see RawPicture.h), for pictures the main window shows on
//       its first paint: reading them needs no decoder plugin and no parsing.
#include "RawPicture.h"

#include <QSaveFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

namespace {

QImage render(QSvgRenderer &renderer, const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    return image;
}

bool writePixels(const QString &folder, const QList<int> &scales, const QString &input)
{
    QSvgRenderer renderer(input);
    if (!renderer.isValid()) {
        std::fprintf(stderr, "render_picture: cannot read %s\n", qPrintable(input));
        return false;
    }
    const QString name = QFileInfo(input).completeBaseName();
    for (int scale : scales) {
        const QString output = QStringLiteral("%1/%2@%3x.argb").arg(folder, name).arg(scale);
        QSaveFile file(output);
        if (!file.open(QIODevice::WriteOnly)
            || file.write(RawPicture::encode(render(renderer, renderer.defaultSize() * scale)))
                   < 0
            || !file.commit()) {
            std::fprintf(stderr, "render_picture: cannot write %s\n", qPrintable(output));
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc >= 5 && qstrcmp(argv[1], "--pixels") == 0) {
        const QString folder = QString::fromLocal8Bit(argv[2]);
        QList<int> scales;
        for (const QString &scale : QString::fromLocal8Bit(argv[3]).split(QLatin1Char(','))) {
            const int times = scale.toInt();
            if (times < 1 || times > RawPicture::MaxScale) {
                std::fprintf(stderr, "render_picture: bad scale %s\n", qPrintable(scale));
                return 2;
            }
            scales.append(times);
        }
        for (int i = 4; i < argc; ++i) {
            if (!writePixels(folder, scales, QString::fromLocal8Bit(argv[i])))
                return 1;
        }
        return 0;
    }
    int side = 0;
    if (argc == 4)
        side = QString::fromLocal8Bit(argv[3]).toInt();
    if ((argc != 3 && argc != 4) || (argc == 4 && side <= 0)) {
        std::fprintf(stderr, "usage: render_picture input.svg output.png [size]\n"
                             "       render_picture --pixels folder n,m,... input.svg...\n");
        return 2;
    }
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "render_picture: cannot read %s\n", argv[1]);
        return 1;
    }
    const QSize size = side > 0 ? QSize(side, side) : renderer.defaultSize();
    return render(renderer, size).save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
}

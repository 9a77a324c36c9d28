/*
 * Stores pictures as an eight-byte size header followed by raw premultiplied ARGB pixels, and
 * serves a set of such files, one per scale, as a QIcon. encode and decode are exact inverses for
 * any image whose sides decode accepts, and read only wraps decode around a file. icon finds the
 * scaled files by pattern and hands them to an engine that loads each one lazily, picks one for
 * every requested size, scales it, and caches the result in QPixmapCache.
 */
#include "RawPicture.h"

#include <QApplication>
#include <QFile>
#include <QIconEngine>
#include <QPainter>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOption>
#include <QtEndian>

namespace RawPicture {

namespace {

// The width and then the height, each a little-endian 32-bit word, come before the pixels.
constexpr int HeaderSize = 8;

// Serves an icon from its drawings: the smallest one at least twice the size asked for
// (else the largest), scaled down smoothly, in the mode's look the style gives. A drawing is
// read the first time it is needed.
class DrawingsEngine : public QIconEngine
{
public:
    // m_drawings keeps one slot per path; each slot stays null until drawing() first reads its
    // file.
    explicit DrawingsEngine(QStringList paths)
        : m_paths(std::move(paths)), m_drawings(m_paths.size())
    {
    }

    // The result is the first drawing's shape fitted inside the request. For example, a 16x16
    // drawing asked for at 40x20 gives 20x20. A first drawing that does not read gives an empty
    // size, which makes pixmap return nothing.
    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        return drawing(0).size().scaled(size, Qt::KeepAspectRatio);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        const QSize shown = actualSize(size, mode, state);
        if (shown.isEmpty())
            return QPixmap();
        // The first path names the icon, so together with the shown size and the mode it picks one
        // cached pixmap; state plays no part.
        const QString key = QStringLiteral("%1/%2x%3/%4")
                                .arg(m_paths.first())
                                .arg(shown.width())
                                .arg(shown.height())
                                .arg(int(mode));
        QPixmap cached;
        if (QPixmapCache::find(key, &cached))
            return cached;
        QPixmap result = QPixmap::fromImage(
            drawingFor(shown).scaled(shown, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        // Disabled, active and selected looks are derived from the normal picture by the current
        // style, using the application palette.
        if (mode != QIcon::Normal) {
            QStyleOption option;
            option.palette = QGuiApplication::palette();
            result = QApplication::style()->generatedIconPixmap(mode, result, &option);
        }
        QPixmapCache::insert(key, result);
        return result;
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device()->devicePixelRatio();
        // The pixmap is made at device pixels and then centred at logical size. For example, a
        // ratio of 2 and a 24x24 rect ask for 48x48, which is drawn as 24x24 logical.
        QPixmap shown = pixmap((QSizeF(rect.size()) * ratio).toSize(), mode, state);
        shown.setDevicePixelRatio(ratio);
        const QSizeF logical = QSizeF(shown.size()) / ratio;
        const QPointF corner(rect.x() + (rect.width() - logical.width()) / 2,
                             rect.y() + (rect.height() - logical.height()) / 2);
        painter->drawPixmap(corner, shown);
    }

    QIconEngine *clone() const override { return new DrawingsEngine(*this); }
    QString key() const override { return QStringLiteral("VelmarisDrawings"); }

private:
    // The list is mutable so that these const lookups can fill its slots on first use.
    const QImage &drawing(int index) const
    {
        QImage &slot = m_drawings[index];
        if (slot.isNull())
            slot = RawPicture::read(m_paths.at(index));
        return slot;
    }

    // The drawings are ordered smallest first. With drawings 16, 32 and 48 wide and a shown width
    // of 20, the 48 one is the first with at least 40 and is chosen. For a shown width of 30, none
    // has 60, so the last one is used.
    const QImage &drawingFor(const QSize &shown) const
    {
        for (int i = 0; i < m_paths.size(); ++i) {
            const QImage &candidate = drawing(i);
            if (candidate.width() >= 2 * shown.width() && candidate.height() >= 2 * shown.height())
                return candidate;
        }
        return drawing(int(m_paths.size()) - 1);
    }

    QStringList m_paths;
    mutable QList<QImage> m_drawings;
};

} // namespace

QByteArray encode(const QImage &image)
{
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // A 2x3 image, for example, takes 8 + 2*3*4 = 32 bytes.
    QByteArray data(HeaderSize + qsizetype(pixels.width()) * pixels.height() * 4, Qt::Uninitialized);
    uchar *out = reinterpret_cast<uchar *>(data.data());
    qToLittleEndian<quint32>(quint32(pixels.width()), out);
    qToLittleEndian<quint32>(quint32(pixels.height()), out + 4);
    out += HeaderSize;
    for (int y = 0; y < pixels.height(); ++y) {
        const auto *row = reinterpret_cast<const quint32 *>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x, out += 4)
            qToLittleEndian<quint32>(row[x], out);
    }
    return data;
}

QImage decode(const QByteArray &data)
{
    if (data.size() < HeaderSize)
        return QImage();
    const auto *in = reinterpret_cast<const uchar *>(data.constData());
    const quint32 width = qFromLittleEndian<quint32>(in);
    const quint32 height = qFromLittleEndian<quint32>(in + 4);
    // Zero or oversized sides, and data longer or shorter than the header promises, all give a
    // null image rather than a partial one.
    if (width == 0 || height == 0 || width > MaxSide || height > MaxSide
        || data.size() != HeaderSize + qsizetype(width) * height * 4)
        return QImage();
    QImage image(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
    in += HeaderSize;
    for (int y = 0; y < image.height(); ++y) {
        auto *row = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x, in += 4)
            row[x] = qFromLittleEndian<quint32>(in);
    }
    return image;
}

QImage read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QImage();
    return decode(file.readAll());
}

QIcon icon(const QString &pathPattern)
{
    // The drawings are named by the times of its size they are drawn at, smallest first.
    QStringList paths;
    // Scales whose file is absent are skipped, so the list may have gaps but stays in ascending
    // order.
    for (int scale = 1; scale <= MaxScale; ++scale) {
        const QString path = pathPattern.arg(scale);
        if (QFile::exists(path))
            paths.append(path);
    }
    if (paths.isEmpty())
        return QIcon();
    return QIcon(new DrawingsEngine(std::move(paths)));
}

} // namespace RawPicture

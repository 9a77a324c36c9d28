/*
 * Checks RawPicture's encoding of an image into bytes and its decoding back, its refusal of
 * damaged or oversized byte arrays, and the icon it builds from files named by scale. The helper
 * filled makes a solid square in the premultiplied format used throughout. The helper centre reads
 * a pixmap's middle pixel, so the colour checks stay clear of any edge blending from scaling.
 * TempFolder holds the drawings for the icon tests.
 */
#include "RawPicture.h"
#include "TempFolder.h"

#include <QApplication>
#include <QtTest>

namespace {

QImage filled(int side, QColor colour)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

QColor centre(const QPixmap &pixmap)
{
    const QImage image = pixmap.toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

} // namespace

class RawPictureTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keepsEveryPixel()
    {
        // A 3×2 image, so that swapped width and height would show up.
        QImage image(3, 2, QImage::Format_ARGB32_Premultiplied);
        // The pixels include fully and partly transparent ones, premultiplied so they are valid
        // for this format.
        const QRgb pixels[] = {qPremultiply(qRgba(255, 0, 0, 255)), qPremultiply(qRgba(0, 255, 0, 128)),
                               qPremultiply(qRgba(0, 0, 255, 0)),   qPremultiply(qRgba(10, 20, 30, 40)),
                               qPremultiply(qRgba(255, 255, 255, 255)), qPremultiply(qRgba(1, 2, 3, 200))};
        // i % 3 is the column and i / 3 the row.
        for (int i = 0; i < 6; ++i)
            image.setPixel(i % 3, i / 3, pixels[i]);
        const QImage back = RawPicture::decode(RawPicture::encode(image));
        QCOMPARE(back.size(), image.size());
        // QImage equality compares format and every pixel.
        QCOMPARE(back, image);
    }

    void refusesWhatIsNotAPicture_data()
    {
        QTest::addColumn<QByteArray>("data");
        // A valid 4×4 encoding, used as the base of the damaged variants.
        const QByteArray good = RawPicture::encode(filled(4, Qt::red));
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("header only") << good.left(8);
        // The byte count must match the header exactly, with neither a byte less nor a byte more.
        QTest::newRow("one byte short") << good.chopped(1);
        QTest::newRow("one byte too many") << good + '\0';
        QByteArray noWidth = good;
        noWidth[0] = 0;
        QTest::newRow("no width") << noWidth;
        // 2^20 x 2^20 pixels: must be refused, not allocated.
        QByteArray huge = QByteArray::fromHex("0000100000001000") + QByteArray(64, '\0');
        QTest::newRow("huge header") << huge;
    }
    void refusesWhatIsNotAPicture()
    {
        QFETCH(QByteArray, data);
        // decode signals a refusal with a null image.
        QVERIFY(RawPicture::decode(data).isNull());
    }

    // A picture shows scaled down from the smallest drawing at least twice its size, else from
    // the largest; disabled, it shows in the style's disabled look.
    void iconPicksItsDrawing()
    {
        TempFolder folder;
        // The "%1" in the file pattern takes the scale: a 32-pixel red drawing at 2x and a
        // 64-pixel blue one at 4x.
        folder.write(QStringLiteral("p@2x.argb"), RawPicture::encode(filled(32, Qt::red)));
        folder.write(QStringLiteral("p@4x.argb"), RawPicture::encode(filled(64, Qt::blue)));
        const QIcon icon = RawPicture::icon(folder.file(QStringLiteral("p@%1x.argb")));
        QVERIFY(!icon.isNull());

        // 16 needs at least 32, which the red drawing has.
        const QPixmap small = icon.pixmap(QSize(16, 16));
        QCOMPARE(small.size(), QSize(16, 16));
        QCOMPARE(centre(small), QColor(Qt::red));
        // The aspect ratio is kept, so 30×14 gives 14×14, still drawn from red since 32 ≥ 28.
        const QPixmap wide = icon.pixmap(QSize(30, 14));
        QCOMPARE(wide.size(), QSize(14, 14));
        QCOMPARE(centre(wide), QColor(Qt::red));
        // 20 needs at least 40, which is past red's 32, so blue's 64 is used.
        const QPixmap larger = icon.pixmap(QSize(20, 20));
        QCOMPARE(larger.size(), QSize(20, 20));
        QCOMPARE(centre(larger), QColor(Qt::blue));
        // 48 needs 96, which no drawing has, so the largest, blue, is used.
        QCOMPARE(centre(icon.pixmap(QSize(48, 48))), QColor(Qt::blue));

        const QColor disabled = centre(icon.pixmap(QSize(16, 16), QIcon::Disabled));
        // Only checks that the disabled look differs from plain red.
        QVERIFY2(disabled != QColor(Qt::red), qPrintable(disabled.name()));
    }

    void iconOfNoDrawingIsNull()
    {
        TempFolder folder;
        // The folder is empty, so no file matches the pattern and the icon is null.
        QVERIFY(RawPicture::icon(folder.file(QStringLiteral("none@%1x.argb"))).isNull());
    }
};

QTEST_MAIN(RawPictureTest)
#include "RawPictureTest.moc"

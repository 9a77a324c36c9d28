// The picture as it reaches the screen through OpenGL, drawn on its thread of its own: run on
// a real X server (see CMakeLists), where the offscreen tests cannot look.
#include "PlaybackEngine.h"
#include "MpvBackend.h"
#include "TestMedia.h"
#include "WmpEngine.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <clocale>

namespace {

// How many sample points of the screen under widget are lit.
int litPointsOnScreen(const QWidget &widget)
{
    const QPoint at = widget.mapToGlobal(QPoint());
    const QImage shot = QGuiApplication::primaryScreen()
                            ->grabWindow(0, at.x(), at.y(), widget.width(), widget.height())
                            .toImage();
    int lit = 0;
    for (int y = 0; y < shot.height(); y += 8)
        for (int x = 0; x < shot.width(); x += 8)
            lit += qGray(shot.pixel(x, y)) > 60;
    return lit;
}

} // namespace

class PictureOnScreenTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { std::setlocale(LC_NUMERIC, "C"); }

    // Each time, from the first medium of a fresh engine: the picture was once left black at
    // random, when the decoder was asked for pictures before the drawing thread had its
    // context.
    void theFirstPictureShows()
    {
        for (int attempt = 0; attempt < 5; ++attempt) {
            QWidget host;
            host.setStyleSheet(QStringLiteral("background: black"));
            host.setGeometry(40, 40, 320, 240);
            MpvOptions options;
            options.audioOutput = QStringLiteral("null");
            options.hardwareDecoding = false;
            WmpEngine engine(std::make_unique<MpvBackend>(options), &host);
            QVERIFY(engine.start(nullptr));
            engine.view()->setGeometry(host.rect());
            QVERIFY(engine.setURL(TestMedia::get().mp4()));
            engine.controls().play();
            host.show();
            engine.view()->show();
            QVERIFY(QTest::qWaitForWindowExposed(&host));
            QTRY_VERIFY2_WITH_TIMEOUT(litPointsOnScreen(host) > 100,
                                      qPrintable(QStringLiteral("attempt %1").arg(attempt)),
                                      8000);
        }
    }
};

QTEST_MAIN(PictureOnScreenTest)
#include "PictureOnScreenTest.moc"

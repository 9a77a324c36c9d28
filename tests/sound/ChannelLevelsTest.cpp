// The channel modes and the balance, heard rather than trusted: a medium whose left channel
// is loud and whose right channel is quiet plays through the real media library into a WAV
// file (its "pcm" audio output), and the level of each output channel is measured, for each
// engine kind.
#include "MciEngine.h"
#include "playback/MediaKind.h"
#include "MpvBackend.h"
#include "RealEngine.h"
#include "WmpEngine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <clocale>
#include <functional>
#include <cmath>

using Requests = QList<QPair<int, int>>; // set-audio request, value
// Sets up an engine before its medium starts; false when the engine refused.
using Prepare = std::function<bool(PlaybackEngine &)>;
Q_DECLARE_METATYPE(Prepare)

namespace {

struct Levels
{
    double left = -1;
    double right = -1;
};

// Root mean square of each channel of a 16-bit stereo WAV, 0..1; negative when the file is
// not one.
Levels measure(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return {};
    int channels = 0, bits = 0;
    qsizetype offset = 12;
    while (offset + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(offset, 4);
        const quint32 size = qFromLittleEndian<quint32>(bytes.constData() + offset + 4);
        const qsizetype body = offset + 8;
        if (id == "fmt " && body + 16 <= bytes.size()) {
            channels = qFromLittleEndian<quint16>(bytes.constData() + body + 2);
            bits = qFromLittleEndian<quint16>(bytes.constData() + body + 14);
        } else if (id == "data") {
            if (channels != 2 || bits != 16)
                return {};
            // The header's size may not be final; the samples run to the end of the file.
            const qsizetype frames = (bytes.size() - body) / 4;
            if (frames == 0)
                return {};
            double sumLeft = 0, sumRight = 0;
            for (qsizetype i = 0; i < frames; ++i) {
                const char *frame = bytes.constData() + body + i * 4;
                const double l = qFromLittleEndian<qint16>(frame) / 32768.0;
                const double r = qFromLittleEndian<qint16>(frame + 2) / 32768.0;
                sumLeft += l * l;
                sumRight += r * r;
            }
            return {std::sqrt(sumLeft / double(frames)), std::sqrt(sumRight / double(frames))};
        }
        offset = body + size + (size & 1);
    }
    return {};
}

} // namespace

class ChannelLevelsTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_media;
    QString m_tone;

    // Plays the tone once with an engine of the given kind, set up by prepare before the
    // medium starts, and returns the levels that came out.
    Levels play(int kind, const std::function<bool(PlaybackEngine &)> &prepare)
    {
        QTemporaryDir output;
        // The library's WAV output writes "audiodump.wav" into the current folder.
        const QString previous = QDir::currentPath();
        QDir::setCurrent(output.path());
        const auto restore = qScopeGuard([&] { QDir::setCurrent(previous); });
        {
            MpvOptions options;
            options.videoOutput = QStringLiteral("null");
            options.audioOutput = QStringLiteral("pcm");
            options.hardwareDecoding = false;
            auto backend = std::make_unique<MpvBackend>(options);
            QWidget host;
            std::unique_ptr<PlaybackEngine> engine;
            if (kind == ekMci)
                engine = std::make_unique<MciEngine>(std::move(backend), &host);
            else if (kind == ekWmp)
                engine = std::make_unique<WmpEngine>(std::move(backend), &host);
            else
                engine = std::make_unique<RealEngine>(std::move(backend), &host);
            if (!engine->start(nullptr))
                return {};
            if (auto *mci = qobject_cast<MciEngine *>(engine.get())) {
                mci->FileName = m_tone;
                if (!mci->Open() || !prepare(*engine))
                    return {};
                mci->Play();
            } else if (auto *wmp = qobject_cast<WmpEngine *>(engine.get())) {
                if (!prepare(*engine) || !wmp->setURL(m_tone))
                    return {};
            } else if (auto *real = qobject_cast<RealEngine *>(engine.get())) {
                if (!prepare(*engine) || !real->setSource(m_tone))
                    return {};
                real->DoPlay();
            }
            // The WAV output does not keep time: the tone may play in a few milliseconds,
            // too quickly for the engines to report it playing. The file tells instead.
            const QString dump = output.filePath(QStringLiteral("audiodump.wav"));
            // Most of one second of 16-bit stereo: the output writes in blocks, and the
            // last of them when it closes.
            const qint64 wholeTone = 44100 * 4 * 9 / 10;
            if (!QTest::qWaitFor(
                    [&] {
                        return QFileInfo(dump).size() >= wholeTone &&
                               engine->backend().state() == MediaBackend::State::Ended;
                    },
                    10000))
                return {};
            // Closing the library closes its output, which completes the file.
        }
        return measure(output.filePath(QStringLiteral("audiodump.wav")));
    }

private slots:
    void initTestCase()
    {
        std::setlocale(LC_NUMERIC, "C");
        QVERIFY(m_media.isValid());
        m_tone = m_media.filePath(QStringLiteral("left-loud.wav"));
        // Left: a 440 Hz sine at half scale (level 0.354); right: 660 Hz at a tenth (0.071).
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("ffmpeg"),
                     {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"),
                      QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                      QStringLiteral("aevalsrc=0.5*sin(2*PI*440*t)|0.1*sin(2*PI*660*t):s=44100:d=1"),
                      QStringLiteral("-c:a"), QStringLiteral("pcm_s16le"), m_tone});
        if (!ffmpeg.waitForFinished(30000) || ffmpeg.exitCode() != 0)
            QSKIP("ffmpeg could not make the test tone");
    }

    void levelsFollowTheMode_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<Prepare>("prepare");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("right");
        const double loud = 0.5 / std::sqrt(2.0), quiet = 0.1 / std::sqrt(2.0);
        auto mci = [](const Requests &requests) {
            return Prepare([requests](PlaybackEngine &engine) {
                for (const auto &request : requests)
                    if (!static_cast<MciEngine &>(engine).setAudio(request.first, request.second)
                             .isEmpty())
                        return false;
                return true;
            });
        };
        auto mode = [](int channelMode, int balance = 0) {
            return Prepare([channelMode, balance](PlaybackEngine &engine) {
                if (auto *wmp = qobject_cast<WmpEngine *>(&engine))
                    wmp->settings().setBalance(balance);
                engine.setChannelMode(channelMode);
                return true;
            });
        };
        QTest::newRow("MCI stereo") << int(ekMci) << mci({{10, 0}}) << loud << quiet;
        QTest::newRow("MCI left channel only") << int(ekMci) << mci({{8, 0}}) << loud << loud;
        QTest::newRow("MCI right channel only") << int(ekMci) << mci({{9, 0}}) << quiet << quiet;
        // Balance slider at -250 of 500: right volume 250, left 750 (thousandths).
        QTest::newRow("MCI balance to the left")
            << int(ekMci) << mci({{4, 250}, {5, 750}}) << loud * 0.75 << quiet * 0.25;
        QTest::newRow("MCI karaoke left with balance")
            << int(ekMci) << mci({{8, 0}, {4, 500}, {5, 1000}}) << loud << loud * 0.5;
        QTest::newRow("Windows Media stereo") << int(ekWmp) << mode(0) << loud << quiet;
        QTest::newRow("Windows Media left channel only") << int(ekWmp) << mode(-1) << loud << loud;
        QTest::newRow("Windows Media right channel only")
            << int(ekWmp) << mode(1) << quiet << quiet;
        // Balance -50 (slider at -250): the right speaker at half.
        QTest::newRow("Windows Media karaoke right with balance")
            << int(ekWmp) << mode(1, -50) << quiet << quiet * 0.5;
        QTest::newRow("RealPlayer left channel only") << int(ekReal) << mode(-1) << loud << loud;
        QTest::newRow("RealPlayer right channel only") << int(ekReal) << mode(1) << quiet << quiet;
    }
    void levelsFollowTheMode()
    {
        QFETCH(int, kind);
        QFETCH(Prepare, prepare);
        QFETCH(double, left);
        QFETCH(double, right);
        const Levels heard = play(kind, prepare);
        QVERIFY2(heard.left >= 0, "no sound came out");
        // Within 5 %: the sine's level over a whole number of periods, and the fade the
        // output may add at its ends.
        QVERIFY2(qAbs(heard.left - left) < 0.05 * left,
                 qPrintable(QStringLiteral("left %1, expected %2").arg(heard.left).arg(left)));
        QVERIFY2(qAbs(heard.right - right) < 0.05 * right,
                 qPrintable(QStringLiteral("right %1, expected %2").arg(heard.right).arg(right)));
    }
};

QTEST_MAIN(ChannelLevelsTest)
#include "ChannelLevelsTest.moc"

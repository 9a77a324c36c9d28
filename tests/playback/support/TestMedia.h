#pragma once

#include <QString>
#include <QTemporaryDir>

// Short media made with ffmpeg once per test program: 2 s each, so a test that plays one to
// its end stays quick.
class TestMedia
{
public:
    static const TestMedia &get();

    bool ready() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }

    QString mp3() const { return file(QStringLiteral("tone.mp3")); }       // audio only
    QString shortMp3() const { return file(QStringLiteral("short.mp3")); } // 1 s
    QString mp4() const { return file(QStringLiteral("clip.mp4")); }       // 320x240 picture
    QString muteMp4() const { return file(QStringLiteral("mute.mp4")); } // picture, no sound
    // MPEG-4 Visual in MP4, 176x144: the size is only in the stream's own header.
    QString visualMp4() const { return file(QStringLiteral("mpeg4visual.mp4")); }
    QString dat() const { return file(QStringLiteral("AVSEQ01.DAT")); }    // MPEG-1, 352x240
    QString bareDat() const { return file(QStringLiteral("AVSEQ02.DAT")); } // estimated length
    QString rm() const { return file(QStringLiteral("clip.rm")); }         // RealMedia
    QString broken() const { return file(QStringLiteral("broken.mp3")); }  // garbage
    QString sami() const { return file(QStringLiteral("clip.smi")); } // GBK, "你好" 0.5-1.5 s

    QString file(const QString &name) const { return m_dir.filePath(name); }

private:
    TestMedia();
    bool make(const QString &name, const QStringList &arguments);

    QTemporaryDir m_dir;
    QString m_error;
};

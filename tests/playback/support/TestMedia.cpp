/*
 * Makes the test media once per program with ffmpeg, in a temporary folder that lasts as long as
 * the single instance that get returns. Each file is made in turn by make. The first failure
 * leaves its message in m_error and stops the rest, so ready() is false. The later files are then
 * missing, including the garbage MP3 and the GBK SAMI captions, which are written without ffmpeg.
 */
#include "TestMedia.h"

#include <QFile>
#include <QProcess>
#include <QStringEncoder>

const TestMedia &TestMedia::get()
{
    // A function-local static, made on the first call and kept until the program ends, so every
    // test in the program shares the same files.
    static const TestMedia media;
    return media;
}

bool TestMedia::make(const QString &name, const QStringList &arguments)
{
    QProcess ffmpeg;
    // ffmpeg is quiet apart from errors and overwrites any old file. The output path comes last,
    // so ffmpeg picks the format from the file name unless the arguments carry -f.
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 QStringList{QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y")} +
                     arguments + QStringList{file(name)});
    // A run that takes longer than 30 s or exits non-zero counts as failed. The message names the
    // file and carries ffmpeg's error output.
    if (!ffmpeg.waitForFinished(30000) || ffmpeg.exitCode() != 0) {
        m_error = QStringLiteral("ffmpeg could not make %1: %2")
                      .arg(name, QString::fromUtf8(ffmpeg.readAllStandardError()));
        return false;
    }
    return true;
}

TestMedia::TestMedia()
{
    const QString sine = QStringLiteral("sine=frequency=440:sample_rate=44100");
    const QString picture = QStringLiteral("testsrc=size=320x240:rate=25");
    const QString vcd = QStringLiteral("testsrc=size=352x240:rate=25");
    // The && chain stops at the first file that fails, so m_error names that file and no later one
    // is made.
    const bool made =
        make(QStringLiteral("tone.mp3"), {"-f", "lavfi", "-i", sine, "-t", "2"}) &&
        make(QStringLiteral("short.mp3"), {"-f", "lavfi", "-i", sine, "-t", "1"}) &&
        // The index first, so the clips also play from a server that cannot seek.
        make(QStringLiteral("clip.mp4"),
             {"-f", "lavfi", "-i", picture, "-f", "lavfi", "-i", sine, "-t", "2", "-c:v", "libx264",
              "-pix_fmt", "yuv420p", "-c:a", "aac", "-movflags", "+faststart"}) &&
        make(QStringLiteral("mute.mp4"), {"-f", "lavfi", "-i", picture, "-t", "2", "-c:v", "libx264",
                                          "-pix_fmt", "yuv420p", "-movflags", "+faststart"}) &&
        make(QStringLiteral("mpeg4visual.mp4"),
             {"-f", "lavfi", "-i", "testsrc=size=176x144:rate=25", "-f", "lavfi", "-i", sine, "-t",
              "2", "-c:v", "mpeg4", "-c:a", "aac", "-movflags", "+faststart"}) &&
        make(QStringLiteral("AVSEQ01.DAT"),
             {"-f", "lavfi", "-i", vcd, "-f", "lavfi", "-i", sine, "-t", "2", "-c:v", "mpeg1video",
              "-c:a", "mp2", "-f", "mpeg"}) &&
        // A bare MPEG-1 picture stream: its length is only estimated, and comes out short.
        make(QStringLiteral("AVSEQ02.DAT"), {"-f", "lavfi", "-i", vcd, "-t", "3.98", "-c:v",
                                             "mpeg1video", "-f", "mpeg1video"}) &&
        make(QStringLiteral("clip.rm"), {"-f", "lavfi", "-i", picture, "-f", "lavfi", "-i", sine,
                                         "-t", "2", "-c:v", "rv10", "-c:a", "ac3", "-f", "rm"});
    if (!made)
        return;

    // A failed open leaves no file and sets no error, so ready() can still be true without it.
    QFile broken(file(QStringLiteral("broken.mp3")));
    if (broken.open(QIODevice::WriteOnly))
        broken.write(QByteArray(4096, '\x5a'));

    // Captions as Chinese subtitle files are usually written: GBK.
    const QString sami = QStringLiteral(
        "<SAMI>\r\n<HEAD><STYLE TYPE=\"text/css\"><!--\r\nP {margin-left:8pt;}\r\n"
        ".ZHCC {Name:Chinese; lang:zh-CN; SAMIType:CC;}\r\n--></STYLE></HEAD>\r\n<BODY>\r\n"
        "<SYNC Start=500><P Class=ZHCC>你好</P>\r\n"
        "<SYNC Start=1500><P Class=ZHCC>&nbsp;</P>\r\n</BODY>\r\n</SAMI>\r\n");
    // GB18030 includes GBK, and the characters of this text encode the same in both.
    QStringEncoder gbk("GB18030");
    QFile samiFile(file(QStringLiteral("clip.smi")));
    if (samiFile.open(QIODevice::WriteOnly))
        samiFile.write(gbk.encode(sami));
}

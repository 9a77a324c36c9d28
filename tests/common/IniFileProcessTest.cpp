/*
 * Tests IniFile across separate processes by starting the INI_WRITER helper program with QProcess.
 * In one test, two writers work on the same file at once, each adding numbered keys to its own
 * section, and every key is then read back. In the other, a writer that keeps rewriting a large
 * value is killed again and again, and the bytes on disk are checked for a complete file each
 * time.
 */
#include "IniFile.h"
#include "TempFolder.h"

#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// The caller owns the returned process. A failed start is not reported here; it shows up later
// when the test waits for the process to finish.
QProcess *startWriter(const QStringList &arguments)
{
    auto *process = new QProcess;
    process->start(QStringLiteral(INI_WRITER), arguments);
    process->waitForStarted(5000);
    return process;
}

// The player and the tool write their own keys of one file at the same moment.
TEST(IniFileProcesses, TwoWritersAtOnceLoseNoKey)
{
    TempFolder folder;
    const QString path = folder.file("plyset.ini");
    constexpr int Count = 150;
    std::unique_ptr<QProcess> player(
        startWriter({path, "bgImage", "player", QString::number(Count)}));
    std::unique_ptr<QProcess> tool(
        startWriter({path, "OnlineTip", "tool", QString::number(Count)}));
    ASSERT_TRUE(player->waitForFinished(60000));
    ASSERT_TRUE(tool->waitForFinished(60000));
    ASSERT_EQ(player->exitCode(), 0);
    ASSERT_EQ(tool->exitCode(), 0);

    const IniFile ini(path);
    // Each key i under both prefixes must read back as i. The default -1 marks a key that the
    // other writer's rewrite dropped.
    for (int i = 0; i < Count; ++i) {
        EXPECT_EQ(ini.readInteger("bgImage", "player" + QString::number(i), -1), i);
        EXPECT_EQ(ini.readInteger("OnlineTip", "tool" + QString::number(i), -1), i);
    }
}

// Killed at any moment, a writer leaves the old file or the new one, never a cut one.
TEST(IniFileProcesses, KillDuringWritesLeavesAWholeFile)
{
    TempFolder folder;
    const QString path = folder.file("plyset.ini");
    IniFile(path).writeString("keep", "me", "here");

    for (int round = 0; round < 8; ++round) {
        std::unique_ptr<QProcess> writer(startWriter({path, "--churn"}));
        QThread::msleep(30 + 17 * round);
        ::kill(writer->processId(), SIGKILL);
        writer->waitForFinished(5000);

        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        ASSERT_TRUE(bytes.startsWith("[keep]\r\nme=here\r\n")) << "round " << round;
        if (bytes.contains("[big]")) {
            // "value=" is 6 bytes long, so start lands on the first fill character, and the 2
            // bytes left off the end are the closing CR LF.
            const qsizetype start = bytes.indexOf("value=") + 6;
            const QByteArray value = bytes.mid(start, bytes.size() - start - 2);
            ASSERT_EQ(value.size(), 200000) << "round " << round;
            ASSERT_TRUE(value.count('A') == 200000 || value.count('B') == 200000);
            ASSERT_TRUE(bytes.endsWith("\r\n"));
        }
    }
}

} // namespace

/*
 * Checks the desktop autostart entry: the Exec line must quote and unquote awkward paths
 * unchanged, and the entry reads on only when it names this program's path followed by /hide.
 */
#include "TempFolder.h"
#include "mainwindow/Autostart.h"

#include <gtest/gtest.h>

namespace {

TEST(Autostart, ExecLineRoundTripsAwkwardPaths)
{
    // Paths with a space, quote, dollar, backtick, backslash, percent sign and non-ASCII letters
    // must all survive quoteExec and parseExec; only the space case has its quoted text checked.
    const QStringList paths = {"/opt/velmaris/velmaris", "/home/u/My Player/velmaris",
                               "/tmp/a\"b$c`d\\e/velmaris", "/tmp/100%/velmaris",
                               QStringLiteral("/home/u/播放器/velmaris")};
    for (const QString &path : paths) {
        const QStringList arguments = {path, "/hide"};
        EXPECT_EQ(Autostart::parseExec(Autostart::quoteExec(arguments)), arguments)
            << path.toStdString();
    }
    EXPECT_EQ(Autostart::quoteExec({"/home/u/My Player/velmaris", "/hide"}),
              QStringLiteral("\"/home/u/My Player/velmaris\" /hide"));
}

TEST(Autostart, OnOnlyForThisProgramFile)
{
    TempFolder folder;
    const QString entry = folder.file("autostart/Auto_Velmaris.desktop");
    // The autostart folder does not exist yet; write(true) must create the entry.
    Autostart here(entry, "/opt/My Player/velmaris");
    EXPECT_FALSE(here.isOn());

    here.write(true);
    EXPECT_TRUE(here.isOn());
    const QByteArray text = folder.read("autostart/Auto_Velmaris.desktop");
    EXPECT_TRUE(text.contains("Exec=\"/opt/My Player/velmaris\" /hide\n")) << text.constData();

    // The program was moved: the stored path no longer names it.
    Autostart moved(entry, "/opt/elsewhere/velmaris");
    EXPECT_FALSE(moved.isOn());
    // write(false) from the moved program deletes the entry, so the original program reads off
    // too.
    moved.write(moved.isOn());
    EXPECT_FALSE(QFile::exists(entry));
    EXPECT_FALSE(here.isOn());
}

TEST(Autostart, ForeignOrBrokenEntryReadsOff)
{
    TempFolder folder;
    const QString entry = folder.file("Auto_Velmaris.desktop");
    const Autostart autostart(entry, "/opt/velmaris");
    // Each text fails differently: no /hide, an extra argument, the wrong group, and bytes that
    // are not a desktop entry at all.
    for (const QByteArray &text :
         {QByteArray("[Desktop Entry]\nExec=/opt/velmaris\n"),
          QByteArray("[Desktop Entry]\nExec=/opt/velmaris /hide --more\n"),
          QByteArray("[Other Group]\nExec=/opt/velmaris /hide\n"), QByteArray("\xff\xfe garbage")}) {
        folder.write("Auto_Velmaris.desktop", text);
        EXPECT_FALSE(autostart.isOn()) << text.constData();
    }
}

} // namespace

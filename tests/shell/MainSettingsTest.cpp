/*
 * Checks how MainSettings reads the player's settings from an IniFile and writes them back,
 * together with the Autostart entry, all inside a throwaway TempFolder. Each test loads into a
 * fresh MainSettings, changes public fields where needed, saves, then checks the exact file bytes
 * or reads them back through another IniFile or MainSettings. The cases cover first-run defaults,
 * key and section case, keeping sections the settings don't own, and a failed write. They also
 * check that the RememberPosition key appears only while the option is off.
 */
#include "IniFile.h"
#include "TempFolder.h"
#include "mainwindow/Autostart.h"
#include "mainwindow/MainSettings.h"

#include <gtest/gtest.h>

namespace {

// Members are built in declaration order, so the folder exists before the ini file and the
// autostart entry take paths inside it.
struct Fixture
{
    TempFolder folder;
    IniFile ini{folder.file("plyset.ini")};
    Autostart autostart{folder.file("autostart/Auto_Velmaris.desktop"), "/opt/v/velmaris"};
};

TEST(MainSettings, FirstRunUsesDefaultsAndWritesNineKeysInOrder)
{
    Fixture f;
    MainSettings settings;
    settings.LoadMainSettings(f.ini, f.autostart);
    EXPECT_TRUE(settings.AutoPlay && settings.OrderPlay && settings.LoopPlay && settings.AutoTip);
    EXPECT_TRUE(settings.StretchImage);
    EXPECT_EQ(settings.SearchLevel, 2);
    EXPECT_EQ(settings.SkinMode, 0);
    EXPECT_FALSE(settings.AutoRun);

    QString error;
    ASSERT_TRUE(settings.SaveMainSettings(f.ini, f.autostart, true, &error));
    // CRLF line ends, one fixed key order, empty strings still written as "key=", and no
    // RememberPosition key while that option is on.
    EXPECT_EQ(f.folder.read("plyset.ini"),
              QByteArray("[bgImage]\r\nbgFile=\r\nSkinFile=\r\nStretch=1\r\nAutoPlay=1\r\n"
                         "OrderPlay=1\r\nLoopPlay=1\r\nAutoTip=1\r\nSeacthLevel=2\r\nSkinMode=0\r\n"));
}

TEST(MainSettings, ReadsStoredValuesWhateverTheirLetterCase)
{
    Fixture f;
    // Upper-case section and key names, a non-numeric value for AutoPlay, and a Content line
    // followed by a bare line with no key.
    f.folder.write("plyset.ini", "[BGIMAGE]\r\nORDERPLAY=0\r\nAutoPlay=yes\r\nLoopPlay=0\r\n"
                                 "SeacthLevel=5\r\nSkinMode=3\r\nStretch=0\r\nbgFile=\xb1\xb3.bmp\r\n"
                                 "[OnlineTip]\r\nContent=first line\r\nsecond line\r\n");
    MainSettings settings;
    settings.LoadMainSettings(f.ini, f.autostart);
    EXPECT_FALSE(settings.OrderPlay);
    EXPECT_TRUE(settings.AutoPlay) << "a value that is not a number reads as the default";
    EXPECT_FALSE(settings.LoopPlay);
    EXPECT_EQ(settings.SearchLevel, 5);
    EXPECT_EQ(settings.SkinMode, 3);
    EXPECT_FALSE(settings.StretchImage);
    EXPECT_EQ(settings.BgFile, QStringLiteral("背.bmp"));
    // Only the text after "Content=" on its own line is the value; the bare next line is not
    // joined to it.
    EXPECT_EQ(settings.OnlineTipText, QStringLiteral("first line"));
}

TEST(MainSettings, SavingKeepsTheToolsKeysAndWritesTheAutostartEntry)
{
    Fixture f;
    // No bgImage section at all, so every bgImage field is a default, while the two other sections
    // must survive the save.
    f.folder.write("plyset.ini", "[OnlineTip]\r\nContent=tip\r\n[Update]\r\nServer=http://x\r\n");
    MainSettings settings;
    settings.LoadMainSettings(f.ini, f.autostart);
    settings.AutoRun = true;
    settings.SkinMode = 1;
    QString error;
    // Stretch reads back false below although StretchImage stayed at its default true, so the
    // written Stretch follows this third argument (test one passes true and gets Stretch=1).
    ASSERT_TRUE(settings.SaveMainSettings(f.ini, f.autostart, false, &error));
    EXPECT_EQ(f.ini.readString("OnlineTip", "Content", ""), QStringLiteral("tip"));
    EXPECT_EQ(f.ini.readString("Update", "Server", ""), QStringLiteral("http://x"));
    EXPECT_FALSE(f.ini.readBool("bgImage", "Stretch", true));
    EXPECT_EQ(f.ini.readInteger("bgImage", "SkinMode", 0), 1);
    EXPECT_TRUE(f.autostart.isOn());
}

TEST(MainSettings, FailedWriteStopsBeforeTheAutostartEntryAndNamesTheFile)
{
    TempFolder folder;
    // The folder in this path is never made, so the write must fail.
    IniFile ini(folder.file("missing-folder/plyset.ini"));
    Autostart autostart(folder.file("Auto_Velmaris.desktop"), "/opt/v/velmaris");
    MainSettings settings;
    settings.AutoRun = true;
    QString error;
    EXPECT_FALSE(settings.SaveMainSettings(ini, autostart, true, &error));
    EXPECT_TRUE(error.contains("missing-folder/plyset.ini")) << error.toStdString();
    // The entry stays off although AutoRun is true: the ini file is written first and its failure
    // returns before the autostart entry is touched.
    EXPECT_FALSE(autostart.isOn());
}

} // namespace

TEST(MainSettings, RememberPositionIsWrittenOnlyOnceTurnedOff)
{
    Fixture f;
    MainSettings settings;
    settings.LoadMainSettings(f.ini, f.autostart);
    EXPECT_TRUE(settings.RememberPositions);
    QString error;
    ASSERT_TRUE(settings.SaveMainSettings(f.ini, f.autostart, true, &error));
    // While the option is on, no key is written at all.
    EXPECT_FALSE(f.folder.read("plyset.ini").contains("RememberPosition"));

    settings.RememberPositions = false;
    ASSERT_TRUE(settings.SaveMainSettings(f.ini, f.autostart, true, &error));
    MainSettings reread;
    reread.LoadMainSettings(f.ini, f.autostart);
    EXPECT_FALSE(reread.RememberPositions);

    // Turned on again, the stored "off" must not outlive it.
    reread.RememberPositions = true;
    // Saving with the option on must remove or override the stored off; a later load would
    // otherwise still read false.
    ASSERT_TRUE(reread.SaveMainSettings(f.ini, f.autostart, true, &error));
    MainSettings third;
    third.LoadMainSettings(f.ini, f.autostart);
    EXPECT_TRUE(third.RememberPositions);
}

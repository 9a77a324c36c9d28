#pragma once

#include "../sound/FakeMixerDevice.h"
#include "AppPaths.h"
#include "ScriptedDialogs.h"
#include "mainwindow/TmainFrm.h"
#include "medialist/TlstFrm.h"
#include "medialist/TurlFrm.h"
#include "playback/TScrFrm.h"
#include "playback/TdisplayFrm.h"
#include "shell/PlayerWindows.h"
#include "songtext/SongTextDisplay.h"
#include "sound/TaudiosetFrm.h"
#include "sound/TvideosetFrm.h"

#include <QHash>
#include <QMenu>
#include <QTemporaryDir>

#include <functional>
#include <memory>

// The seven permanent windows wired as start-up wires them, the main window on a fake mixer,
// and every popup recorded instead of opened.
struct MainWindowFixture
{
    struct Popup
    {
        QMenu *menu;
        QPoint at;
    };

    QTemporaryDir folder;
    ScriptedDialogs dialogs;
    FakeMixerDevice *mixer = FakeMixerDevice::typicalCard();
    PlayerWindows windows;
    std::unique_ptr<TdisplayFrm> display;
    std::unique_ptr<TlstFrm> list;
    std::unique_ptr<TurlFrm> url;
    std::unique_ptr<TScrFrm> screen;
    std::unique_ptr<TaudiosetFrm> audio;
    std::unique_ptr<TvideosetFrm> video;
    std::unique_ptr<TmainFrm> main;
    // The song-text window, fed from this table (name → text) instead of a library.
    QHash<QString, QString> songTexts;
    std::unique_ptr<SongTextDisplay> songText;
    QList<Popup> popups;

    // beforeWindows runs with the program folder once it is set, before any window exists
    // (to write a settings file the main window then reads).
    explicit MainWindowFixture(const std::function<void(const QString &)> &beforeWindows = {})
    {
        AppPaths::setProgramFolderForTesting(folder.path());
        if (beforeWindows)
            beforeWindows(folder.path());
        main = std::make_unique<TmainFrm>(std::unique_ptr<MixerDevice>(mixer));
        display = std::make_unique<TdisplayFrm>();
        list = std::make_unique<TlstFrm>();
        url = std::make_unique<TurlFrm>();
        screen = std::make_unique<TScrFrm>();
        audio = std::make_unique<TaudiosetFrm>();
        video = std::make_unique<TvideosetFrm>();
        songText = std::make_unique<SongTextDisplay>(
            list.get(), answeredAtOnce([this](const QString &name) {
                if (!songTexts.contains(name))
                    return SongTextRecord{SongTextRecord::Status::NotFound, QString()};
                return SongTextRecord{SongTextRecord::Status::Found, songTexts.value(name)};
            }));
        windows = {main.get(),   display.get(), list.get(), url.get(),
                   screen.get(), audio.get(),   video.get(), songText.get()};
        wirePlayerWindows(windows);
        // Tests of the tray commands run as on a desktop with a notification area.
        main->trayAvailable = [] { return true; };
        main->openPopup = [this](QMenu *menu, const QPoint &at) {
            emit menu->aboutToShow();
            popups.append({menu, at});
        };
    }

    ~MainWindowFixture()
    {
        // Other windows read the main window's fields while they go.
        songText.reset();
        video.reset();
        audio.reset();
        screen.reset();
        url.reset();
        list.reset();
        display.reset();
        main.reset();
    }

    // What a play-content menu shows once it opens: it makes its entries' actions then.
    static QList<QAction *> openedEntries(QMenu *menu)
    {
        emit menu->aboutToShow();
        return menu->actions();
    }

    QList<QMenu *> openedMenus() const
    {
        QList<QMenu *> menus;
        for (const Popup &popup : popups)
            menus.append(popup.menu);
        return menus;
    }
};

#pragma once

#include "AppPaths.h"
#include "mainwindow/TmainFrm.h"
#include "shell/StartUp.h"

#include <QTemporaryDir>

// The player with all its windows made, its settings and data in a scratch folder: what the
// benchmarks and the screenshot programs drive. The application object must exist first.
struct ScratchPlayer
{
    ScratchPlayer()
    {
        AppPaths::setProgramFolderForTesting(folder.path());
        session.createWindows();
    }

    TmainFrm &mainWindow() const { return *session.windows().mainFrm; }

    QTemporaryDir folder;
    PlayerSession session;
};

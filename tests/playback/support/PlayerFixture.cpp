#include "PlayerFixture.h"

#include "AppPaths.h"
#include "FakeBackend.h"
#include "MpvBackend.h"
#include "mainwindow/TmainFrm.h"
#include "medialist/TlstFrm.h"
#include "medialist/TurlFrm.h"
#include "playback/PlaybackController.h"
#include "playback/TScrFrm.h"
#include "playback/TdisplayFrm.h"
#include "sound/MixerDevice.h"
#include "sound/TaudiosetFrm.h"
#include "sound/TvideosetFrm.h"

PlayerFixture::PlayerFixture(Factory factory) : PlayerFixture(std::move(factory), QString()) {}

PlayerFixture::PlayerFixture(Factory factory, const QString &programFolder)
    : m_programFolder(programFolder.isEmpty() ? m_ownFolder.path() : programFolder)
{
    // Settings are read and saved in a folder of the fixture's own, never beside the test
    // programs, where one run's saved settings would change the next run's behaviour.
    AppPaths::setProgramFolderForTesting(m_programFolder);
    auto *mainFrm = new TmainFrm(std::unique_ptr<MixerDevice>());
    windows.mainFrm = mainFrm;
    windows.displayFrm = new TdisplayFrm;
    windows.lstFrm = new TlstFrm;
    windows.urlFrm = new TurlFrm;
    windows.ScrFrm = new TScrFrm;
    windows.audiosetFrm = new TaudiosetFrm;
    windows.videosetFrm = new TvideosetFrm;
    // Destroyed in reverse: the main window last, as at the end of a run.
    for (QObject *window : std::initializer_list<QObject *>{
             windows.mainFrm, windows.displayFrm, windows.lstFrm, windows.urlFrm, windows.ScrFrm,
             windows.audiosetFrm, windows.videosetFrm})
        m_owned.emplace_back(window);
    windows.displayFrm->setBackendFactory(std::move(factory));

    wirePlayerWindows(windows);
}

PlayerFixture::~PlayerFixture()
{
    while (!m_owned.empty())
        m_owned.pop_back();
    // A fixture that replaces this one is made before this one goes, and has pointed the
    // folder at its own already.
    if (AppPaths::programFolder() == m_programFolder)
        AppPaths::setProgramFolderForTesting(QString());
}

PlaybackController &PlayerFixture::playback() const
{
    return windows.mainFrm->playback();
}

std::unique_ptr<PlayerFixture>
PlayerFixture::withFakes(std::function<void(FakeBackend &)> configure)
{
    auto fixture = std::make_unique<PlayerFixture>(nullptr);
    PlayerFixture *self = fixture.get();
    fixture->windows.displayFrm->setBackendFactory([self, configure](int kind) {
        auto backend = std::make_unique<FakeBackend>();
        if (configure)
            configure(*backend);
        self->m_fakes.insert(kind, backend.get());
        return backend;
    });
    return fixture;
}

std::unique_ptr<MpvBackend> PlayerFixture::silentMpv()
{
    MpvOptions options;
    options.videoOutput = QStringLiteral("null");
    options.audioOutput = QStringLiteral("null");
    options.hardwareDecoding = false;
    return std::make_unique<MpvBackend>(options);
}

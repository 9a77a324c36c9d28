#pragma once

#include "MediaBackend.h"
#include "shell/PlayerWindows.h"

#include <QHash>
#include <QTemporaryDir>
#include <functional>
#include <memory>

class FakeBackend;
class MpvBackend;
class PlaybackController;

// The player's permanent windows, wired as at start-up, with the engines' backends made by a
// given factory: scripted ones for the logic tests, silent libmpv ones for the integration
// tests. Nothing is shown until a test shows it.
class PlayerFixture
{
public:
    using Factory = std::function<std::unique_ptr<MediaBackend>(int engineKind)>;

    explicit PlayerFixture(Factory factory);
    // Keeps its settings and data in programFolder, which outlives it: a second fixture in
    // the same folder is the player started again.
    PlayerFixture(Factory factory, const QString &programFolder);
    ~PlayerFixture();

    // A fixture whose backends are FakeBackends, set up by configure when made.
    static std::unique_ptr<PlayerFixture>
    withFakes(std::function<void(FakeBackend &)> configure = {});

    // A libmpv backend that decodes but shows and sounds nothing: the integration tests'.
    static std::unique_ptr<MpvBackend> silentMpv();

    PlayerWindows windows;
    PlaybackController &playback() const;

    // The fake made for an engine kind (null before the engine was first used).
    FakeBackend *fake(int engineKind) const { return m_fakes.value(engineKind); }

private:
    // Declared first, so it outlives the windows: the main window saves its settings here.
    QTemporaryDir m_ownFolder;
    QString m_programFolder;
    QHash<int, FakeBackend *> m_fakes;
    std::vector<std::unique_ptr<QObject>> m_owned;
};

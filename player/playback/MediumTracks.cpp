// The tracks, tags and kind of the medium playing, and its speed, read from its engine's
// backend.
#include "PlaybackController.h"

#include "MciEngine.h"
#include "MediaKind.h"
#include "PlaybackState.h"
#include "RealEngine.h"
#include "TdisplayFrm.h"
#include "WmpEngine.h"

// Maps the current engine kind to that engine on the display window and returns its backend. No
// display, no engine created yet, or the ekNone kind each give null, and the callers below then
// fall back to a default.
MediaBackend *PlaybackController::currentBackend() const
{
    if (!m_display)
        return nullptr;
    PlaybackEngine *engine = nullptr;
    switch (m_state.EngineKind) {
    case ekWmp:
        engine = m_display->Velmaris1;
        break;
    case ekReal:
        engine = m_display->RealPlayer1;
        break;
    case ekMci:
        engine = m_display->MediaPlayer1;
        break;
    }
    return engine ? &engine->backend() : nullptr;
}

MediaTracks PlaybackController::tracks() const
{
    const MediaBackend *backend = currentBackend();
    return backend ? backend->tracks() : MediaTracks();
}

void PlaybackController::selectTrack(MediaTrack::Kind kind, int id)
{
    if (MediaBackend *backend = currentBackend())
        backend->selectTrack(kind, id);
}

MediumTags PlaybackController::tags() const
{
    const MediaBackend *backend = currentBackend();
    return backend ? backend->tags() : MediumTags();
}

// True only while the backend reports Opening or Buffering; false when there is no backend.
bool PlaybackController::AwaitsData() const
{
    const MediaBackend *backend = currentBackend();
    return backend && (backend->state() == MediaBackend::State::Opening ||
                       backend->state() == MediaBackend::State::Buffering);
}

bool PlaybackController::IsLive() const
{
    const MediaBackend *backend = currentBackend();
    return backend && backend->live();
}

// Normal speed, 1.0, when there is no backend.
double PlaybackController::playingRate() const
{
    const MediaBackend *backend = currentBackend();
    return backend ? backend->speed() : 1.0;
}

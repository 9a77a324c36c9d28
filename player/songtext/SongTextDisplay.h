#pragma once

#include "PlaybackProbe.h"
#include "SongTextLookup.h"
#include "TsongtxtFrm.h"
#include "interfaces/SongTextInterface.h"

#include <QObject>
#include <QPointer>

// Keeps the one song-text window of the player. Every display (a song text or the welcome
// tip) takes the place of the window before it, so at most one ever exists.
class SongTextDisplay : public QObject, public SongTextInterface
{
    Q_OBJECT
public:
    // owner: the window the song-text windows stay above; may be null. They are windows of
    // their own (see TsongtxtFrm), freed here.
    SongTextDisplay(QWidget *owner, SongTextLookup lookup, QObject *parent = nullptr);
    ~SongTextDisplay() override;

    void setLookup(SongTextLookup lookup) { m_lookup = std::move(lookup); }
    // How timed lyrics follow the medium playing; unset, they show but follow nothing.
    void setPlaybackProbe(PlaybackProbe probe) { m_probe = std::move(probe); }

    // Looks up the library's text for the entry called name and shows it under the caption
    // of its kind (chosen by the source view code) once the look-up answers; meanwhile the
    // player goes on. False when it is known already that nothing shows: no record, an
    // unreachable library or a failed look-up show nothing and say nothing. A display asked
    // for meanwhile takes the place of this one, whose answer is then dropped.
    bool ShowSongText(const QString &name, int source, bool slideIn, bool autoHide) override;

    // Shows a text of the player's own (the welcome tip) in a fresh window that stays up
    // until the user puts it away.
    void ShowTip(const QString &text, const QString &caption) override;

    void ShowMediumLyrics(const QString &mediumPath, const QString &name, int source) override;
    bool HasLyricsBeside(const QString &mediumPath) const override;
    // Looks off the window thread for a lyrics file beside the medium that starts playing, so
    // its menu can offer "歌词..." (the answer for an older medium is dropped).
    void lookForLyricsBeside(const QString &mediumPath);

    TsongtxtFrm *current() const { return m_current; }

signals:
    // A look-up of lyrics beside a medium has ended: shown or not (tests wait for it).
    void mediumLyricsDone(bool fromFile);
    // The look for a lyrics file beside a medium has ended.
    void lyricsBesideLookedFor(const QString &mediumPath, bool found);

private:
    TsongtxtFrm *replaceWindow();
    void show(TsongtxtFrm *window, const SongTextRecord &record, const QString &name, int source,
              bool slideIn, bool autoHide);
    // Puts a library record's or a lyrics file's text into window: timed lyrics follow the
    // medium, any other text shows as it is.
    void fillText(TsongtxtFrm *window, const QString &text);
    void showFoundLyrics(quint64 request, const QString &text, const QString &caption,
                         const QString &name, int source);

    QWidget *m_owner;
    SongTextLookup m_lookup;
    QPointer<TsongtxtFrm> m_current;
    // Counts displays: the answer of a look-up overtaken by a newer display is dropped.
    quint64 m_request = 0;
    PlaybackProbe m_probe;
    // Counts the look-ups of lyrics files: an answer overtaken by a newer request or display
    // is dropped.
    quint64 m_lyricsRequest = 0;
    // The medium last looked at for a lyrics file beside it, and whether one was found.
    QString m_lookedAtMedium;
    bool m_lyricsBeside = false;
};

// The song-text display's timed lyrics: a lyrics file beside the medium, read off the window
// thread, or a library text that carries time tags.
#include "KeptThreads.h"
#include "LrcFile.h"
#include "LrcLyrics.h"
#include "SlideWindow.h"
#include "SongTextDisplay.h"
#include "SyncedLyricsView.h"
#include "TsongtxtFrm.h"


#include <memory>

namespace {

// found is false both when no lyrics file exists and when one exists but cannot be read.
struct FoundFile
{
    bool found = false;
    QString text;
};

} // namespace

void SongTextDisplay::fillText(TsongtxtFrm *window, const QString &text)
{
    LrcLyrics lyrics = LrcLyrics::parse(text);
    // A text without a single time tag is shown as it is, unsynchronised.
    if (!lyrics.isTimed()) {
        window->setText(text);
        return;
    }
    // Without a set probe the view gets an empty medium name.
    const QString medium = m_probe.isSet() ? m_probe.currentFile() : QString();
    new SyncedLyricsView(window->RichEdit1, std::move(lyrics), m_probe, medium);
}

void SongTextDisplay::ShowMediumLyrics(const QString &mediumPath, const QString &name,
                                       int source)
{
    // Each call gets a new number, and showFoundLyrics drops every answer but the one with the
    // latest number.
    const quint64 request = ++m_lyricsRequest;
    auto found = std::make_shared<FoundFile>();
    KeptThreads::start(
        [mediumPath, found] {
            const QString path = LrcFile::findBeside(mediumPath);
            found->found = !path.isEmpty() && LrcFile::read(path, &found->text);
        },
        this,
        [this, request, found, name, source] {
            // A failed search passes a null text, which showFoundLyrics turns into the ordinary
            // song-text look-up.
            showFoundLyrics(request, found->found ? found->text : QString(),
                            QStringLiteral("歌词：") + name, name, source);
        });
}

void SongTextDisplay::showFoundLyrics(quint64 request, const QString &text,
                                      const QString &caption, const QString &name, int source)
{
    if (request != m_lyricsRequest)
        return; // the user asked again, or another text took the window meanwhile
    if (text.isNull()) {
        emit mediumLyricsDone(false);
        ShowSongText(name, source, true, false);
        return;
    }
    TsongtxtFrm *window = replaceWindow();
    fillText(window, text);
    window->setWindowTitle(caption);
    window->setAutoHide(false);
    SlideWindow(window, true);
    emit mediumLyricsDone(true);
}

bool SongTextDisplay::HasLyricsBeside(const QString &mediumPath) const
{
    // The answer counts only for the medium searched last, and only once its search has finished.
    return m_lyricsBeside && !mediumPath.isEmpty() && mediumPath == m_lookedAtMedium;
}

void SongTextDisplay::lookForLyricsBeside(const QString &mediumPath)
{
    m_lookedAtMedium = mediumPath;
    // The flag is cleared before the search so that HasLyricsBeside reports false until the answer
    // comes.
    m_lyricsBeside = false;
    if (mediumPath.isEmpty())
        return;
    auto found = std::make_shared<bool>(false);
    KeptThreads::start(
        [mediumPath, found] { *found = !LrcFile::findBeside(mediumPath).isEmpty(); }, this,
        [this, mediumPath, found] {
            // An answer for an earlier medium is dropped and neither sets the flag nor is
            // signalled.
            if (mediumPath != m_lookedAtMedium)
                return; // another medium started meanwhile
            m_lyricsBeside = *found;
            emit lyricsBesideLookedFor(mediumPath, *found);
        });
}

#pragma once

#include <QByteArray>
#include <QString>

// Subtitle files lying beside a local medium under its name ("film.mp4" and "film.srt"), which
// libmpv loads by itself. libmpv reads them as UTF-8 when they are, else in the one code page
// it is given for all of them: GBK, the common case, would then garble Big5 or CP949 files.
namespace SidecarSubtitles {

// The encoding of the first subtitle file beside mediumPath, read as caption files are read
// (SamiCaptions::decode); empty without such a file.
QByteArray encodingFor(const QString &mediumPath);

// The code page to hand libmpv for that medium: empty when libmpv reads the file right by
// itself (UTF-8, or UTF-16 with its mark) or when there is no such file.
QByteArray codepageFor(const QString &mediumPath);

} // namespace SidecarSubtitles

#pragma once

#include <QList>
#include <QMutex>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// One subtitle track as libmpv is to be given it.
struct PreparedSubtitle
{
    QString path;     // the file itself, or its UTF-8 copy
    QString title;    // what the name says ("简体", "eng"), else the file's name
    QString language; // ISO 639-1 code; empty when unknown
};

// Where the UTF-8 copies of subtitle files go, shared by the workers that write them: the
// folder is made on first use, on a worker, and each copy gets a name of its own. The copies
// stay while the backend lives, as libmpv may still read one when the next comes.
class SubtitleCopyFolder
{
public:
    // A new file name in the folder with the given extension; empty when no folder can be made.
    QString newCopyPath(const QString &extension);

private:
    QMutex m_lock;
    std::unique_ptr<QTemporaryDir> m_folder;
    int m_copies = 0;
};

// Reading subtitle files and making them what libmpv reads right: each file's encoding is
// judged on its own (by its first 256 KB, cut after a whole line), and a file libmpv would
// misread gets a UTF-8 copy; SAMI files always do (SamiCaptions). These read files, which may
// lie on a slow share or disc: they run on a worker.
namespace SubtitlePreparation {

// The subtitle files beside the medium at mediumPath (SidecarSubtitles), Chinese ones first.
QList<PreparedSubtitle> sidecarsOf(const QString &mediumPath, SubtitleCopyFolder &copies);

// The caption file the user chose; the file itself when it cannot be read or copied.
PreparedSubtitle chosenFile(const QString &path, SubtitleCopyFolder &copies);

// The encoding the head of a subtitle file is in, as SamiCaptions::decode judges it.
QByteArray encodingOfHead(const QByteArray &head);

} // namespace SubtitlePreparation

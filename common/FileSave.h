#pragma once

#include <QByteArray>
#include <QString>

// Replacing a file whole, so that nothing the user saved before is lost by a save that fails.
//
// The bytes go to a new file beside the old one; only when every byte has been written and
// flushed to the disk is it renamed over the old file. A short write (a full disk, a quota, a
// size limit), a failed flush or a crash leaves the old file as it was. The new file keeps the
// old one's permissions.
namespace FileSave {

// False on any failure, with a message naming the file and the cause in error (may be null).
bool replace(const QString &path, const QByteArray &bytes, QString *error);
// The same, for callers that word the message themselves: 0, or the errno of the failure.
int replaceFile(const QString &path, const QByteArray &bytes);

// The cause of a failed system call in the user's words: "磁盘空间不足" for a full disk or an
// exhausted quota; the system's own text for causes without a word of ours.
QString cause(int errnoValue);

// "无法保存文件“path”：cause"
QString failedMessage(const QString &path, int errnoValue);

} // namespace FileSave

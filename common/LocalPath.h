#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

class QUrl;

// File names as the system holds them: bytes, which are UTF-8 text almost always but need not
// be (a name made on a system whose code page was GBK, a name from a zip of such a system).
// QFile::decodeName turns every byte that is not UTF-8 into U+FFFD, after which the file can
// neither be named again nor opened. Here such a byte b becomes the lone surrogate U+DC00+b
// (0x80 <= b): no UTF-8 text decodes to a lone surrogate, so the text says exactly which bytes
// it came from, and turning it back gives those bytes. Valid UTF-8 decodes as usual, so the
// names of almost every file are the texts Qt would give.
namespace LocalPath {

// The text for a file name's bytes.
QString fromBytes(QByteArrayView bytes);
// The bytes of a file name's text: each U+DC80..U+DCFF is its byte, the rest UTF-8.
QByteArray toBytes(QStringView name);
// Whether the name holds bytes that are not UTF-8 text.
bool holdsRawBytes(QStringView name);

// The local path a "file:" address names, its percent-encoded bytes kept; empty when the
// address names no local file. "file://localhost/..." is this machine.
QString fromFileUrl(const QUrl &url);
QString fromFileUrl(const QString &address);
// The "file://" address of an absolute path, every byte that is not plain text
// percent-encoded, so any name reads back the same through fromFileUrl.
QString toFileUrl(const QString &path);

// What the system says of the path (no Qt file class can name every file).
bool exists(QStringView path);
bool isFile(QStringView path);
bool isReadableFile(QStringView path);

// Decodes text fed in pieces as fromBytes would decode it whole: a character cut by the end
// of a piece waits for the next.
class StreamDecoder
{
public:
    QString decode(QByteArrayView piece);
    // What a cut character at the very end left, as raw bytes.
    QString finish();

private:
    QByteArray m_pending;
};

} // namespace LocalPath

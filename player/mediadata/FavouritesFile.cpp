#include "mediadata/FavouritesFile.h"

#include "FileSave.h"
#include "mediadata/ListText.h"
#include "TextLines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace FavouritesFile {
namespace {
const QByteArray Separator("|^|");

bool keptAsIs(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
} // namespace

QByteArray encode(const QByteArray &bytes)
{
    static const char digits[] = "0123456789abcdef";
    QByteArray encoded;
    encoded.reserve(bytes.size() * 3);
    for (const char c : bytes) {
        if (keptAsIs(c)) {
            encoded.append(c);
        } else if (c == ' ') {
            encoded.append('+');
        } else {
            const auto byte = static_cast<unsigned char>(c);
            encoded.append('%');
            encoded.append(digits[byte >> 4]);
            encoded.append(digits[byte & 0x0f]);
        }
    }
    return encoded;
}

bool decode(const QByteArray &encoded, QByteArray *bytes)
{
    QByteArray decoded;
    decoded.reserve(encoded.size());
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        const char c = encoded.at(i);
        if (c == '+') {
            decoded.append(' ');
        } else if (c == '%') {
            const int high = i + 1 < encoded.size() ? hexValue(encoded.at(i + 1)) : -1;
            const int low = i + 2 < encoded.size() ? hexValue(encoded.at(i + 2)) : -1;
            if (high < 0 || low < 0)
                return false;
            decoded.append(char(high * 16 + low));
            i += 2;
        } else {
            decoded.append(c);
        }
    }
    *bytes = decoded;
    return true;
}

QByteArray format(const Content &content)
{
    const QByteArray text = ListText::encode(TextLines::joinCrLf(content.display)) + Separator +
                            ListText::encode(TextLines::joinCrLf(content.addresses));
    return encode(text) + "\r\n";
}

namespace {

// As many as TextLines::split() gives for the same bytes.
qsizetype lineCount(QByteArrayView text)
{
    qsizetype count = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (c != '\r' && c != '\n')
            continue;
        if (c == '\r' && i + 1 < text.size() && text.at(i + 1) == '\n')
            ++i;
        ++count;
        start = i + 1;
    }
    return start < text.size() ? count + 1 : count;
}

// Where the separator stands. The display part is lines each ended by CR LF, so the separator
// starts the text or follows a CR LF; a name or an address may hold "|^|" itself, even at the
// start of a line. Both parts hold the same number of lines, and only the true separator
// splits them so: a "|^|" that starts a display line leaves fewer lines before it than after,
// one that starts an address line more.
qsizetype findSeparator(const QByteArray &bytes)
{
    const QByteArrayView text(bytes);
    qsizetype linesBefore = 0;
    qsizetype lineStart = 0;
    for (;;) {
        if (text.sliced(lineStart).startsWith(Separator) &&
            lineCount(text.sliced(lineStart + Separator.size())) == linesBefore)
            return lineStart;
        const qsizetype next = bytes.indexOf("\r\n", lineStart);
        if (next < 0)
            return -1;
        lineStart = next + 2;
        ++linesBefore;
    }
}

const QByteArray Utf8Bom("\xEF\xBB\xBF");

} // namespace

bool parse(const QByteArray &bytes, Content *content)
{
    // The encoded text holds no line breaks of its own; a file broken into several lines (by
    // an editor, say) is put together again. No break is added after the last line: that
    // would come back as one more, empty, address line at every load.
    const QByteArray encoded = TextLines::split(bytes).join("\r\n");
    QByteArray text;
    if (!decode(encoded, &text))
        return false;
    // The file is ours: GB18030, unless a UTF-8 byte-order mark leads. Valid UTF-8 says
    // nothing here, as many Chinese names in GBK happen to be valid UTF-8 as well.
    ListText::Encoding encoding = ListText::Encoding::Gb18030;
    if (text.startsWith(Utf8Bom)) {
        encoding = ListText::Encoding::Utf8;
        text.remove(0, Utf8Bom.size());
    }
    const qsizetype separator = findSeparator(text);
    if (separator < 0)
        return false;

    const QByteArray displayBytes = text.left(separator);
    const QByteArray addressBytes = text.mid(separator + Separator.size());
    const auto decodePart = [encoding](const QByteArray &part) {
        return ListText::decode(part, encoding);
    };
    Content read;
    read.display = TextLines::split(decodePart(displayBytes));
    read.addresses = TextLines::split(decodePart(addressBytes));
    // Rows are removed by position from both lists; lists of different lengths would make
    // every later removal take the wrong address.
    if (read.display.size() != read.addresses.size())
        return false;
    *content = read;
    return true;
}

LoadResult load(const QString &path, Content *content, QString *error)
{
    QFile file(path);
    if (!file.exists())
        return LoadResult::Missing;
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return LoadResult::Unreadable;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFile::NoError) {
        *error = file.errorString();
        return LoadResult::Unreadable;
    }
    return parse(bytes, content) ? LoadResult::Loaded : LoadResult::Malformed;
}

bool save(const QString &path, const Content &content, QString *error)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("无法创建文件夹“%1”").arg(QDir::toNativeSeparators(folder));
        return false;
    }
    const int failure = FileSave::replaceFile(path, format(content));
    if (failure != 0)
        *error = FileSave::cause(failure);
    return failure == 0;
}

} // namespace FavouritesFile

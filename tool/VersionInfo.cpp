/*
 * Helpers for the server's text answers: looking up a key in its lines, comparing versions byte by
 * byte, building the label text, and turning bytes into text.
 */
#include "VersionInfo.h"

#include "Gb18030.h"

#include <QStringDecoder>

#include <algorithm>

namespace VersionInfo {

QByteArray valueOf(const QList<QByteArray> &lines, const QByteArray &key)
{
    for (const QByteArray &line : lines) {
        const qsizetype equals = line.indexOf('=');
        if (equals < 0)
            continue;
        if (line.left(equals).compare(key, Qt::CaseInsensitive) == 0)
            return line.mid(equals + 1);
    }
    return QByteArray();
}

bool isNewer(const QByteArray &serverVersion, const QByteArray &installedVersion)
{
    // Bytes are compared as unsigned so that bytes above 0x7F sort after ASCII. A version that
    // extends the installed one counts as newer: "1.2a" is newer than "1.2".
    const auto asUnsigned = [](char a, char b) {
        return static_cast<unsigned char>(a) < static_cast<unsigned char>(b);
    };
    return std::lexicographical_compare(installedVersion.begin(), installedVersion.end(),
                                        serverVersion.begin(), serverVersion.end(), asUnsigned);
}

QString newVersionText(const QString &version, const QString &dbVersion, const QString &toolVersion)
{
    return QStringLiteral("发现最新版本的升级数据包:\n\n主程序") + version +
           QStringLiteral("\n网络媒体库") + dbVersion + QStringLiteral("\n升级程序") + toolVersion +
           QStringLiteral("\n\n\t点击“开始”进行下载升级。");
}

QString decodeText(const QByteArray &bytes, const QByteArray &contentType)
{
    const qsizetype charsetAt = contentType.toLower().indexOf("charset=");
    if (charsetAt >= 0) {
        // 8 is the length of "charset="; the lowercased copy serves only to find it, and the name
        // is cut from the original bytes.
        QByteArray name = contentType.mid(charsetAt + 8).trimmed();
        const qsizetype end = name.indexOf(';');
        if (end >= 0)
            name = name.left(end).trimmed();
        if (name.startsWith('"') && name.endsWith('"') && name.size() >= 2)
            name = name.mid(1, name.size() - 2);
        QStringDecoder decoder(name.constData());
        if (decoder.isValid())
            return decoder.decode(bytes);
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    // Invalid UTF-8 sets the error flag, which sends the bytes to GB18030 instead.
    if (!utf8.hasError())
        return text;
    return Gb18030::decode(bytes);
}

} // namespace VersionInfo

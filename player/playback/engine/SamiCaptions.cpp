#include "SamiCaptions.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>

#include <uchardet/uchardet.h>

#include <memory>

namespace {

constexpr QRegularExpression::PatternOption NoCase = QRegularExpression::CaseInsensitiveOption;

// The text decoded as encoding; false when encoding is unknown or the bytes are not valid in it.
bool decodeAs(const QByteArray &bytes, const QByteArray &encoding, QString *text)
{
    QStringDecoder decoder(encoding.constData(), QStringConverter::Flag::Stateless);
    if (!decoder.isValid())
        return false;
    *text = decoder.decode(bytes);
    return !decoder.hasError();
}

// The caption text alone: the markup is ASCII in every encoding a caption file comes in, and
// its bulk would make any guess about the few bytes that matter read as a Western encoding.
QByteArray withoutMarkup(const QByteArray &bytes)
{
    QByteArray text;
    text.reserve(bytes.size());
    bool inTag = false;
    for (const char c : bytes) {
        if (c == '<')
            inTag = true;
        else if (c == '>')
            inTag = false;
        else if (!inTag)
            text.append(c);
    }
    return text;
}

QByteArray guessedEncoding(const QByteArray &bytes)
{
    std::unique_ptr<std::remove_pointer_t<uchardet_t>, decltype(&uchardet_delete)> detector(
        uchardet_new(), &uchardet_delete);
    if (!detector || uchardet_handle_data(detector.get(), bytes.constData(), bytes.size()) != 0)
        return QByteArray();
    uchardet_data_end(detector.get());
    const QByteArray name = QByteArray(uchardet_get_charset(detector.get())).toUpper();
    // The detector's name for Korean Windows text; the converter knows it as CP949.
    return name == "UHC" ? QByteArray("CP949") : name;
}

// A guess of one of the encodings of two or more bytes a character: the ones the detector
// can tell apart reliably. A single-byte guess about text with bytes above ASCII mostly means
// a few Chinese characters it could not place.
bool isMultiByte(const QByteArray &encoding)
{
    static const QByteArray known[] = {"BIG5",      "CP949",       "EUC-JP", "EUC-KR",
                                       "EUC-TW",    "GB18030",     "GBK",    "GB2312",
                                       "SHIFT_JIS", "HZ-GB-2312"};
    for (const QByteArray &name : known)
        if (encoding == name)
            return true;
    return encoding.startsWith("ISO-2022-") || encoding.startsWith("UTF-");
}

// Where a caption paragraph's text ends: at its closing tag (included), or where the next
// paragraph, moment or the end of the body begins.
qsizetype paragraphEnd(const QString &text, qsizetype from)
{
    static const QRegularExpression end(
        QStringLiteral("</p\\s*>|<p(?=[\\s>])|<sync\\b|</body\\b|</sami\\b"), NoCase);
    const QRegularExpressionMatch match = end.match(text, from);
    if (!match.hasMatch())
        return text.size();
    return match.captured().startsWith(QLatin1String("</p"), Qt::CaseInsensitive)
               ? match.capturedEnd()
               : match.capturedStart();
}

// The class of the first language the style sheet declares, and how many it declares.
QString firstLanguage(const QString &text, int *count)
{
    static const QRegularExpression style(QStringLiteral("<style\\b[^>]*>(.*?)</style\\s*>"),
                                          NoCase | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression rule(QStringLiteral("\\.([\\w-]+)\\s*\\{([^}]*)\\}"));
    static const QRegularExpression lang(QStringLiteral("\\blang\\s*:"), NoCase);
    *count = 0;
    QString first;
    const QRegularExpressionMatch sheet = style.match(text);
    if (!sheet.hasMatch())
        return first;
    QRegularExpressionMatchIterator rules = rule.globalMatch(sheet.captured(1));
    while (rules.hasNext()) {
        const QRegularExpressionMatch declared = rules.next();
        if (!declared.captured(2).contains(lang))
            continue;
        if (++*count == 1)
            first = declared.captured(1);
    }
    return first;
}

} // namespace

namespace SamiCaptions {

QString decode(const QByteArray &bytes, QByteArray *encoding)
{
    QByteArray used;
    QString text;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        used = "UTF-8";
        text = QString::fromUtf8(bytes.mid(3));
    } else if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        used = bytes.startsWith("\xFF\xFE") ? "UTF-16LE" : "UTF-16BE";
        decodeAs(bytes.mid(2), used, &text);
    } else if (decodeAs(bytes, "UTF-8", &text)) {
        used = "UTF-8";
    } else {
        const QByteArray guess = guessedEncoding(withoutMarkup(bytes));
        // GB18030 when the guess is unsure, as most caption files on Chinese desktops are.
        QString asGb18030;
        const bool gb18030Fits = decodeAs(bytes, "GB18030", &asGb18030);
        if (!guess.isEmpty() && (isMultiByte(guess) || !gb18030Fits) &&
            decodeAs(bytes, guess, &text)) {
            used = guess;
        } else {
            used = "GB18030";
            text = asGb18030;
        }
    }
    if (encoding)
        *encoding = used;
    return text;
}

QString normalised(const QString &input)
{
    static const QRegularExpression opening(QStringLiteral("^\\s*<sami\\b[^>]*>"), NoCase);
    static const QRegularExpression paragraph(QStringLiteral("<p(?=[\\s>])[^>]*>"), NoCase);
    static const QRegularExpression classAttribute(
        QStringLiteral("\\bclass\\s*=\\s*[\"']?([^\"'\\s>]+)"), NoCase);
    static const QRegularExpression bodyStart(QStringLiteral("<body\\b"), NoCase);

    QString text = input;
    const QRegularExpressionMatch open = opening.match(text);
    if (!open.hasMatch())
        return text; // not a SAMI file: left for the demuxer to refuse
    text.replace(0, open.capturedLength(), QStringLiteral("<SAMI>"));

    int languages = 0;
    const QString kept = firstLanguage(text, &languages);
    if (languages < 2)
        return text;
    const QRegularExpressionMatch body = bodyStart.match(text);
    if (!body.hasMatch())
        return text;

    QString result = text.left(body.capturedStart());
    qsizetype at = body.capturedStart();
    QRegularExpressionMatchIterator paragraphs = paragraph.globalMatch(text, at);
    while (paragraphs.hasNext()) {
        const QRegularExpressionMatch p = paragraphs.next();
        if (p.capturedStart() < at)
            continue; // inside a paragraph already left out
        const QRegularExpressionMatch name = classAttribute.match(p.captured());
        if (!name.hasMatch() || name.captured(1).compare(kept, Qt::CaseInsensitive) == 0)
            continue;
        result += QStringView(text).mid(at, p.capturedStart() - at);
        at = paragraphEnd(text, p.capturedEnd());
    }
    result += QStringView(text).mid(at);
    return result;
}

bool writeNormalisedCopy(const QString &path, const QString &copyPath, QString *error)
{
    QFile source(path);
    if (!source.open(QIODevice::ReadOnly)) {
        if (error)
            *error = source.errorString();
        return false;
    }
    const QString text = normalised(decode(source.readAll()));
    QSaveFile copy(copyPath);
    if (!copy.open(QIODevice::WriteOnly)) {
        if (error)
            *error = copy.errorString();
        return false;
    }
    // With its mark, so the library reads it as UTF-8 whatever its own default encoding.
    copy.write("\xEF\xBB\xBF");
    copy.write(text.toUtf8());
    if (!copy.commit()) {
        if (error)
            *error = copy.errorString();
        return false;
    }
    return true;
}

} // namespace SamiCaptions

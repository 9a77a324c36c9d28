#include "SamiCaptions.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>

#include <uchardet/uchardet.h>

#include <limits>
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
    static const QByteArray known[] = {"BIG5",    "CP949", "EUC-JP", "EUC-KR",    "EUC-TW",
                                       "GB18030", "GBK",   "GB2312", "SHIFT_JIS", "HZ-GB-2312"};
    for (const QByteArray &name : known)
        if (encoding == name)
            return true;
    return encoding.startsWith("ISO-2022-") || encoding.startsWith("UTF-");
}

// Which markup starts at a '<' of a caption body, as far as leaving out a language needs.
enum class Mark { Other, Paragraph, ParagraphEnd, Sync, BodyEnd, SamiEnd };

// Whether text at from begins with name (ASCII, any letter case).
bool startsWithAt(const QString &text, qsizetype from, QLatin1String name)
{
    return QStringView(text).mid(from, name.size()).compare(name, Qt::CaseInsensitive) == 0;
}

bool isWordChar(const QString &text, qsizetype at)
{
    return at < text.size() && (text.at(at).isLetterOrNumber() || text.at(at) == QLatin1Char('_'));
}

// The kind of markup at the '<' at index at; for a closing paragraph tag, end receives the
// index just past its '>'.
Mark markAt(const QString &text, qsizetype at, qsizetype *end)
{
    if (startsWithAt(text, at, QLatin1String("</p"))) {
        qsizetype i = at + 3;
        while (i < text.size() && text.at(i).isSpace())
            ++i;
        if (i < text.size() && text.at(i) == QLatin1Char('>')) {
            *end = i + 1;
            return Mark::ParagraphEnd;
        }
        return Mark::Other;
    }
    if (startsWithAt(text, at, QLatin1String("<p")) && at + 2 < text.size() &&
        (text.at(at + 2).isSpace() || text.at(at + 2) == QLatin1Char('>')))
        return Mark::Paragraph;
    if (startsWithAt(text, at, QLatin1String("<sync")) && !isWordChar(text, at + 5))
        return Mark::Sync;
    if (startsWithAt(text, at, QLatin1String("</body")) && !isWordChar(text, at + 6))
        return Mark::BodyEnd;
    if (startsWithAt(text, at, QLatin1String("</sami")) && !isWordChar(text, at + 6))
        return Mark::SamiEnd;
    return Mark::Other;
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

// Copies a caption body leaving out every paragraph of a class other than the kept one, in
// one pass. A paragraph left out ends at its closing tag (included), or where the next
// paragraph, moment or the end of the body begins. A moment (<SYNC>) that held nothing but
// paragraphs left out goes too: files that give each language a <SYNC> of its own at the same
// time would otherwise end the kept caption at the very moment it starts.
class OneLanguage
{
public:
    OneLanguage(const QString &text, const QString &kept) : m_text(text), m_kept(kept) {}

    QString from(qsizetype bodyStart)
    {
        m_result = m_text.left(bodyStart);
        m_copiedTo = bodyStart;
        for (qsizetype at = m_text.indexOf(QLatin1Char('<'), bodyStart); at >= 0;
             at = m_text.indexOf(QLatin1Char('<'), at + 1)) {
            qsizetype end = at;
            const Mark mark = markAt(m_text, at, &end);
            if (m_dropping) {
                if (mark == Mark::ParagraphEnd) {
                    m_dropping = false;
                    m_copiedTo = end;
                    continue;
                }
                if (mark == Mark::Other)
                    continue;
                m_dropping = false;
                m_copiedTo = at;
            }
            if (mark == Mark::Sync || mark == Mark::BodyEnd || mark == Mark::SamiEnd) {
                copyUpTo(at);
                closeMoment();
                if (mark == Mark::Sync && !openMoment(at))
                    break;
            } else if (mark == Mark::Paragraph && !paragraph(at, &at)) {
                break;
            }
        }
        if (!m_dropping)
            copyUpTo(m_text.size());
        closeMoment();
        return m_result;
    }

private:
    void copyUpTo(qsizetype at)
    {
        m_result += QStringView(m_text).mid(m_copiedTo, at - m_copiedTo);
        m_copiedTo = at;
    }

    // The tag's end, or -1 when none follows: then no later tag has one either.
    qsizetype tagEnd(qsizetype at)
    {
        if (at >= m_noTagEndFrom)
            return -1;
        const qsizetype end = m_text.indexOf(QLatin1Char('>'), at);
        if (end < 0)
            m_noTagEndFrom = at;
        return end;
    }

    bool openMoment(qsizetype at)
    {
        const qsizetype end = tagEnd(at);
        if (end < 0)
            return false;
        m_momentStart = m_result.size();
        copyUpTo(end + 1);
        m_momentContent = m_result.size();
        m_momentLostParagraph = false;
        return true;
    }

    void closeMoment()
    {
        if (m_momentStart >= 0 && m_momentLostParagraph &&
            QStringView(m_result).mid(m_momentContent).trimmed().isEmpty())
            m_result.truncate(m_momentStart);
        m_momentStart = -1;
    }

    // A paragraph opens at at; *last receives where its opening tag ends.
    bool paragraph(qsizetype at, qsizetype *last)
    {
        static const QRegularExpression classAttribute(
            QStringLiteral("\\bclass\\s*=\\s*[\"']?([^\"'\\s>]+)"), NoCase);
        const qsizetype end = tagEnd(at);
        if (end < 0)
            return false;
        *last = end;
        const QRegularExpressionMatch name =
            classAttribute.match(QStringView(m_text).mid(at, end + 1 - at));
        if (!name.hasMatch() || name.captured(1).compare(m_kept, Qt::CaseInsensitive) == 0)
            return true;
        copyUpTo(at);
        m_dropping = true;
        m_momentLostParagraph = true;
        return true;
    }

    const QString &m_text;
    const QString m_kept;
    QString m_result;
    qsizetype m_copiedTo = 0;
    bool m_dropping = false;
    qsizetype m_noTagEndFrom = std::numeric_limits<qsizetype>::max();
    // The moment being copied: where its tag starts and its content begins in the result.
    qsizetype m_momentStart = -1;
    qsizetype m_momentContent = 0;
    bool m_momentLostParagraph = false;
};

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
    return OneLanguage(text, kept).from(body.capturedStart());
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

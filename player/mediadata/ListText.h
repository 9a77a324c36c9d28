#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Text rules shared by the list files and the favourites file.
//
// We write GB18030 (byte for byte GBK for every GBK character, nothing lost for the others).
// Our own files are read as GB18030 unless they start with a UTF-8 byte-order mark: about two
// thousand common Chinese characters are, in GBK, also valid UTF-8 ("为什么" is "Ϊʲô"), so
// "valid UTF-8" says nothing about a file of ours. Lists written by other players (".m3u",
// ".pls") are mostly UTF-8, but GBK ones are common: there ICU's charset detector decides
// between the two, looking at the lines that hold non-ASCII text.
namespace ListText {

enum class Encoding {
    Gb18030, // our own files
    Utf8,    // ".m3u8"
    Detect,  // lists of other players: UTF-8 or GB18030, as the bytes look
};

// Decodes file bytes: UTF-8 when a UTF-8 byte-order mark leads (it is dropped), otherwise as
// encoding says.
QString decode(const QByteArray &bytes, Encoding encoding);
QByteArray encode(const QString &text);

// What Detect decides for these bytes (never Detect). sample holds the non-ASCII lines of the
// text when it is larger than worth handing to the detector whole; utf8Valid says whether the
// whole text is valid UTF-8 (GB18030 otherwise, without asking; see detectName for more).
Encoding detect(const QByteArray &sample, bool utf8Valid);

// The encoding Detect finds for these bytes, as a name QStringDecoder takes: "UTF-8" or
// "GB18030" as detect() decides for valid UTF-8; for other bytes GB18030 when they read as
// common Chinese text, else the encoding ICU's detector judges best of all it knows
// (windows-1251, KOI8-R, ISO-8859-1, Big5, ...), unless it is unsure: GB18030 then, as
// Chinese lists are the common case here.
QByteArray detectName(const QByteArray &sample, bool utf8Valid);
// bytes in the named encoding (GB18030 when the name is not one Qt knows).
QString decodeAs(const QByteArray &bytes, const QByteArray &encoding);

// The detector's mark (0..100) below which its judgement of a single-byte encoding is not
// taken: a few accented letters in a short list score about 10 in every Latin code page.
constexpr int MinimumConfidence = 15;

// Collects the lines that hold non-ASCII bytes, up to a limit, for detect().
class DetectionSample
{
public:
    static constexpr qsizetype Limit = 64 * 1024;
    // Bytes of the text in order, in pieces cut anywhere.
    void add(const QByteArray &bytes);
    // The sample, once every piece was added.
    const QByteArray &bytes();

private:
    void take(const char *begin, const char *end);

    QByteArray m_sample;
    QByteArray m_carry;
};

// Validates UTF-8 fed in pieces (a character may be split between two pieces).
class Utf8Scanner
{
public:
    void add(const QByteArray &bytes);
    // Whether everything fed so far, taken as a whole, is valid UTF-8.
    bool finish() const { return m_valid && m_carry.isEmpty(); }

private:
    QByteArray m_carry;
    bool m_valid = true;
};

} // namespace ListText

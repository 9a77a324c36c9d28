#include "SearchTypes.h"

namespace {

// "*gif" and "*asf" carry no dot on purpose: they find every name ending so.
const SearchType Types[SearchTypes::Count] = {
    {"MP3(*.mp3)", "*.mp3"},
    {"CD唱片(*.cda)", "*.cda"},
    {"VCD影片(*.dat)", "*.dat"},
    {"MPEG影视(*.mpg)", "*.mpg"},
    {"AVI,MEPG4(*.avi)", "*.avi"},
    {"DVD(*.vob)", "*.vob"},
    {"RealMedia(*.rm)", "*.rm"},
    {"MIDI音乐(*.mid)", "*.mid"},
    {"WAV波表(*.wav)", "*.wav"},
    {"Flash动画(*.swf)", "*.swf"},
    {"GIF动画(*.gif)", "*gif"},
    {"WindowsMedia ASF(*.asf)", "*asf"},
    {"WindowsMedia Audio(*.wma)", "*.wma"},
    {"WindowsMedia Video(*.wmv)", "*.wmv"},
    {"JPEG图片(*.jpg)", "*.jpg"},
    {"JPEG图片(*.jpeg)", "*.jpeg"},
    {"BMP图片(*.bmp)", "*.bmp"},
    // Kinds the list above predates, the ones most films and albums come in today.
    {"MP4影片(*.mp4)", "*.mp4"},
    {"MKV影片(*.mkv)", "*.mkv"},
    {"FLAC音乐(*.flac)", "*.flac"},
    {"M4A音乐(*.m4a)", "*.m4a"},
};

} // namespace

namespace SearchTypes {

const SearchType &at(int index)
{
    return Types[(index >= 0 && index < Count) ? index : 0];
}

QString text(int index)
{
    return QString::fromUtf8(at(index).text);
}

QString mask(int index)
{
    return QString::fromLatin1(at(index).mask);
}

} // namespace SearchTypes

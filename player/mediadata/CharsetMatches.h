#pragma once

#include <QByteArray>
#include <QList>

// An encoding ICU's charset detector finds some bytes could be in, with its confidence
// (0 to 100).
struct CharsetMatch
{
    QByteArray name;
    int confidence = 0;
};

// Every encoding the detector finds for bytes, best first; none when ICU fails. Each caller
// picks among them by its own rules (a list file, an imported list, names of media).
QList<CharsetMatch> charsetMatches(const QByteArray &bytes);

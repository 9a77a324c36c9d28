#pragma once

#include <QString>

// One record of the network media library: the six text fields every view shows, and the
// columns that identify it and place it in a region.
struct LibraryRecord
{
    qint64 id = 0;
    QString name;        // "名称"
    QString address;     // "地址"
    QString country;     // "国别"
    QString description; // "说明": broadcast time, singer, film or game genre
    QString type;        // "类型": "1" television … "5" casual games
    QString content;     // "内容": lyrics or introduction
    // Region of television, radio and songs (0 中国内地 … 3 欧美等); -1 for none.
    int region = -1;
};

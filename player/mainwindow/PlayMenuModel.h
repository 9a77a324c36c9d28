#pragma once

#include <QList>
#include <QString>

// The entries of one play-content menu as plain data: flat file entries and folder entries
// with their files, in menu order, with their check marks. The menu's actions are made from
// it only when the menu opens, so filling, emptying and thinning a menu of many thousands of
// entries costs no more than the list of strings.
class PlayMenuModel
{
public:
    struct File
    {
        // The file name. Empty for a flat entry: its name is taken from the path when the menu
        // shows it, so a menu mirroring a list of a hundred thousand entries holds no copy of
        // every name.
        QString caption;
        QString path;    // the hint: what is played
        bool checked = false;
    };
    // A flat entry is one file without a folder; a folder entry holds one or more files.
    struct Item
    {
        bool isFolder = false;
        QString folder;
        QList<File> files;
    };

    const QList<Item> &items() const { return m_items; }
    bool isEmpty() const { return m_items.isEmpty(); }

    void appendFlat(const QString &path);
    // Appends a file under the last folder entry when its folder is the one of the last
    // grouped addition (menuFolder), else under a new folder entry; menuFolder follows.
    void appendGrouped(const QString &folder, const QString &fileName, QString &menuFolder);
    void clear();
    // Removes the entries at the given rows (ascending, no repeats); others are ignored.
    void removeRows(const QList<int> &ascendingRows);
    void setChecked(int item, int file, bool checked);
    void uncheckAll();

    // The file-name part of a path or address: the text after its last path separator or
    // colon, the whole text when it has neither.
    static QString fileNamePart(const QString &path);

private:
    QList<Item> m_items;
};

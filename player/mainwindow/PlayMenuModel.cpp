#include "PlayMenuModel.h"

#include <QDir>

QString PlayMenuModel::fileNamePart(const QString &path)
{
    const int cut = qMax(path.lastIndexOf(QDir::separator()), path.lastIndexOf(QLatin1Char(':')));
    return path.mid(cut + 1);
}

void PlayMenuModel::appendFlat(const QString &path)
{
    m_items.append(Item{false, QString(), {File{QString(), path}}});
}

void PlayMenuModel::appendGrouped(const QString &folder, const QString &fileName,
                                  QString &menuFolder)
{
    if (m_items.isEmpty())
        menuFolder = folder;
    // The last entry may be a flat one when both shapes were mixed; the file then gets a
    // folder entry of its own.
    const bool continues =
        menuFolder == folder && !m_items.isEmpty() && m_items.constLast().isFolder;
    if (!continues) {
        menuFolder = folder;
        m_items.append(Item{true, folder, {}});
    }
    m_items.last().files.append(File{fileName, folder + fileName});
}

void PlayMenuModel::clear()
{
    m_items.clear();
}

void PlayMenuModel::removeRows(const QList<int> &ascendingRows)
{
    // One pass that keeps what is not removed: removing rows one by one would move the tail
    // of a long menu once per row.
    qsizetype kept = 0;
    qsizetype next = 0;
    for (qsizetype row = 0; row < m_items.size(); ++row) {
        while (next < ascendingRows.size() && ascendingRows.at(next) < row)
            ++next;
        if (next < ascendingRows.size() && ascendingRows.at(next) == row)
            continue;
        if (kept != row)
            m_items[kept] = std::move(m_items[row]);
        ++kept;
    }
    m_items.resize(kept);
}

void PlayMenuModel::setChecked(int item, int file, bool checked)
{
    if (item < 0 || item >= m_items.size())
        return;
    QList<File> &files = m_items[item].files;
    if (file >= 0 && file < files.size())
        files[file].checked = checked;
}

void PlayMenuModel::uncheckAll()
{
    for (Item &item : m_items)
        for (File &file : item.files)
            file.checked = false;
}

/*
 * Implements the favourites model as two parallel lists that every change edits together. Each
 * change is wrapped in the model's begin/end notifications so attached views stay in step, and is
 * followed by keepACurrentRow so that a non-empty model always has a current row in its own
 * selection model. Lines are split at their first "=" by nameOf and valueOf. The grid's cells come
 * from the display list only: column 0 shows the name and column 1 the label.
 */
#include "mediadata/Favourites.h"

#include <QItemSelectionModel>

namespace {
const QChar LeftMark(u'→');
const QChar RightMark(u'←');
} // namespace

Favourites::Favourites(QObject *parent)
    : QAbstractTableModel(parent), m_selection(new QItemSelectionModel(this, this))
{
}

QString Favourites::nameOf(const QString &line)
{
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    return equals < 0 ? line : line.left(equals);
}

QString Favourites::valueOf(const QString &line)
{
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    return equals < 0 ? QString() : line.mid(equals + 1);
}

QString Favourites::StripLibraryMarks(const QString &name)
{
    // The marks are only checked for presence, then the first and last characters are dropped:
    // "→网络电视←" gives "网络电视".
    if (!name.contains(LeftMark) || !name.contains(RightMark))
        return QString();
    return name.mid(1, name.size() - 2);
}

void Favourites::append(const QString &name, const QString &label, const QString &address)
{
    const int row = count();
    beginInsertRows(QModelIndex(), row, row);
    m_display.append(name + QLatin1Char('=') + label);
    m_addresses.append(name + QLatin1Char('=') + address);
    endInsertRows();
    // Only acts when no row is current yet, as for the first favourite appended.
    keepACurrentRow(0);
}

bool Favourites::removeAt(int row)
{
    if (row < 0 || row >= count())
        return false;
    beginRemoveRows(QModelIndex(), row, row);
    m_display.removeAt(row);
    m_addresses.removeAt(row);
    endRemoveRows();
    // Prefers the row that now holds the removed favourite's successor, or the new last row; with
    // nothing left, count() is 0 and no row is set.
    keepACurrentRow(qMin(row, count() - 1));
    return true;
}

void Favourites::clear()
{
    replaceAll(QStringList(), QStringList());
}

void Favourites::replaceAll(const QStringList &display, const QStringList &addresses)
{
    beginResetModel();
    m_display = display;
    m_addresses = addresses;
    endResetModel();
    keepACurrentRow(0);
}

QString Favourites::addressOf(const QString &name) const
{
    // Lines are scanned in order and the first name matching without regard to case wins, so a
    // later duplicate name is never reached.
    for (const QString &line : m_addresses)
        if (nameOf(line).compare(name, Qt::CaseInsensitive) == 0)
            return valueOf(line);
    return QString();
}

int Favourites::find(const QString &text) const
{
    // The whole display list is searched before any address line, with case counting: text found
    // in row 3's label and in row 1's address gives 3.
    for (qsizetype i = 0; i < m_display.size(); ++i)
        if (m_display.at(i).contains(text))
            return int(i);
    for (qsizetype i = 0; i < m_addresses.size(); ++i)
        if (m_addresses.at(i).contains(text))
            return int(i);
    return -1;
}

int Favourites::currentRow() const
{
    const QModelIndex current = m_selection->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void Favourites::setCurrentRow(int row)
{
    if (row < 0 || row >= count())
        return;
    m_selection->setCurrentIndex(index(row, 0),
                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void Favourites::keepACurrentRow(int preferred)
{
    if (count() > 0 && currentRow() < 0)
        setCurrentRow(qBound(0, preferred, count() - 1));
}

int Favourites::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

int Favourites::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant Favourites::data(const QModelIndex &index, int role) const
{
    // Any column past 0 shows the value part, and only display and tooltip roles carry text.
    if (!index.isValid() || index.row() >= count())
        return QVariant();
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return QVariant();
    const QString &line = m_display.at(index.row());
    return index.column() == 0 ? nameOf(line) : valueOf(line);
}

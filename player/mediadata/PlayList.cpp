/*
 * Presents the entries of an EntryStore as a one-column Qt list model, and keeps the current entry
 * and the selection in a QItemSelectionModel that it owns. Single appends, single removals and
 * moves are announced with the matching begin/end row calls, so views and the selection keep their
 * place. Whole replacements and removals of several rows reset the model instead. Tag text learnt
 * for an entry sits in a separate hash, and data() puts it above the path in the tooltip.
 */
#include "mediadata/PlayList.h"

#include <QItemSelectionModel>

#include <algorithm>

// The selection model watches this model and has it as parent, so it follows every row signal
// below and is deleted with the list.
PlayList::PlayList(QObject *parent)
    : QAbstractListModel(parent), m_selection(new QItemSelectionModel(this, this))
{
}

int PlayList::IndexOf(const QString &text) const
{
    return int(m_entries.indexOf(text, Qt::CaseInsensitive));
}

void PlayList::append(const QString &entry)
{
    // The new row's number is the old count: appending to 5 entries gives row 5.
    const int row = count();
    beginInsertRows(QModelIndex(), row, row);
    m_entries.append(entry);
    endInsertRows();
}

void PlayList::append(const QStringList &entries)
{
    if (entries.isEmpty())
        return;
    const int first = count();
    // For 3 entries appended to 5, rows 5 to 7 are announced; the empty check above keeps the last
    // row from falling below the first.
    beginInsertRows(QModelIndex(), first, first + int(entries.size()) - 1);
    m_entries.reserve(m_entries.size() + entries.size());
    for (const QString &entry : entries)
        m_entries.append(entry);
    endInsertRows();
}

void PlayList::append(EntryStore &&entries)
{
    if (entries.isEmpty())
        return;
    const int first = count();
    beginInsertRows(QModelIndex(), first, first + int(entries.size()) - 1);
    // An empty list takes the whole store by move; either way entries is cleared afterwards, so
    // the caller is left with an empty store.
    if (m_entries.isEmpty())
        m_entries = std::move(entries);
    else
        m_entries.append(entries);
    endInsertRows();
    entries.clear();
}

void PlayList::replaceAll(const QStringList &entries)
{
    replaceAll(EntryStore(entries));
}

void PlayList::replaceAll(EntryStore &&entries)
{
    // A reset drops every row at once; the selection model clears its selection and current index
    // with it.
    beginResetModel();
    m_entries = std::move(entries);
    endResetModel();
}

void PlayList::clear()
{
    replaceAll(EntryStore());
}

void PlayList::removeRowsAt(QList<int> rows)
{
    // Sorted, without duplicates and in range: {4, 1, 4, -2, 9} with 5 entries becomes {1, 4}.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [this](int row) { return row < 0 || row >= count(); }),
               rows.end());
    if (rows.isEmpty())
        return;

    if (rows.size() == 1) {
        beginRemoveRows(QModelIndex(), rows.first(), rows.first());
        m_entries.removeAt(rows.first());
        endRemoveRows();
        return;
    }

    // One pass over the list and one reset; signalling scattered rows one by one would make
    // the selection and the view follow each of them.
    beginResetModel();
    m_entries.removeRows(std::vector<qsizetype>(rows.begin(), rows.end()));
    endResetModel();
}

bool PlayList::moveRow(int row, int delta)
{
    const int target = row + delta;
    if (row < 0 || row >= count() || target < 0 || target >= count() || delta == 0)
        return false;
    // beginMoveRows names the row before which the moved row lands.
    const int destination = delta > 0 ? target + 1 : target;
    // Moving row 2 by +1 lands it before row 4, so destination is 4; by -1, before row 1.
    beginMoveRows(QModelIndex(), row, row, QModelIndex(), destination);
    m_entries.move(row, target);
    endMoveRows();
    return true;
}

int PlayList::currentIndex() const
{
    const QModelIndex current = m_selection->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void PlayList::setCurrentIndex(int row)
{
    m_selection->setCurrentIndex(index(row), QItemSelectionModel::NoUpdate);
}

QList<int> PlayList::selectedRows() const
{
    QList<int> rows;
    // Each selected row of the single column gives one index here; they come in the order the
    // selection was made, hence the sort.
    const QModelIndexList selected = m_selection->selectedRows();
    for (const QModelIndex &index : selected)
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void PlayList::selectOnly(int row)
{
    // ClearAndSelect drops every other selected row and makes row both selected and current.
    m_selection->setCurrentIndex(index(row), QItemSelectionModel::ClearAndSelect);
}

int PlayList::rowCount(const QModelIndex &parent) const
{
    // A flat list: a valid parent has no children.
    return parent.isValid() ? 0 : count();
}

QVariant PlayList::data(const QModelIndex &index, int role) const
{
    // An index left over from before a removal may point past the end.
    if (!index.isValid() || index.row() >= count())
        return QVariant();
    // With tags the tooltip is "title – artist", a line feed, then the path; without tags for this
    // entry it is the path alone.
    if (role == Qt::ToolTipRole && !m_tags.isEmpty()) {
        const QString entry = m_entries.at(index.row());
        const QString tags = m_tags.value(entry);
        return tags.isEmpty() ? entry : tags + QLatin1Char('\n') + entry;
    }
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole || role == Qt::EditRole)
        return m_entries.at(index.row());
    return QVariant();
}

void PlayList::setTags(const QString &entry, const QString &tags)
{
    // An absent entry reads as empty, so forgetting tags that were never set changes nothing and
    // emits no signal.
    if (m_tags.value(entry) == tags)
        return;
    if (tags.isEmpty())
        m_tags.remove(entry);
    else
        m_tags.insert(entry, tags);
    // The signal goes to the first row matching without regard to case; an entry not in the list
    // keeps its tags but signals nothing.
    const int row = IndexOf(entry);
    if (row >= 0)
        emit dataChanged(index(row), index(row), {Qt::ToolTipRole});
}

#pragma once

#include "mediadata/EntryStore.h"

#include <QAbstractListModel>
#include <QHash>
#include <QStringList>

class QItemSelectionModel;

// The play list: full paths of local files and network addresses, in order, compared without
// regard to letter case. It owns its selection and current entry, so the whole player can ask
// for them without a view, and a view shows it by taking both model and selection.
// Bulk operations reset the model once instead of signalling row by row, which keeps lists
// of a hundred thousand entries quick. The entries live in an EntryStore: a view asks only for
// the rows it shows, and walking the list (store(), at()) makes one string at a time.
class PlayList : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit PlayList(QObject *parent = nullptr);

    int count() const { return int(m_entries.size()); }
    // The entry at index; an empty text when there is none.
    QString at(int index) const { return m_entries.at(index); }
    // The entries themselves, to walk or to save without a copy.
    const EntryStore &store() const { return m_entries; }
    // A copy of every entry as strings: for small lists (and tests); a large list is walked
    // through store() instead.
    QStringList entries() const { return m_entries.toStringList(); }
    // First index of an entry equal to text without regard to letter case, or -1.
    int IndexOf(const QString &text) const;

    void append(const QString &entry);
    void append(const QStringList &entries);
    void append(EntryStore &&entries);
    void replaceAll(const QStringList &entries);
    void replaceAll(EntryStore &&entries);
    void clear();
    // Removes the entries at the given rows, in any order; rows out of range are ignored.
    void removeRowsAt(QList<int> rows);
    // Swaps the entry at row with its neighbour (delta -1 up, +1 down); false at an end.
    bool moveRow(int row, int delta);

    QItemSelectionModel *selection() const { return m_selection; }
    int currentIndex() const;
    void setCurrentIndex(int row);
    QList<int> selectedRows() const;
    // Makes row the one selected and current entry.
    void selectOnly(int row);

    // What a medium's tags call it ("title – artist"), learnt when it was opened: the entry's
    // tooltip shows it above the path. Empty forgets it.
    void setTags(const QString &entry, const QString &tags);
    QString tags(const QString &entry) const { return m_tags.value(entry); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    EntryStore m_entries;
    QItemSelectionModel *m_selection = nullptr;
    // Only for media opened this run, so it stays small however long the list is.
    QHash<QString, QString> m_tags;
};

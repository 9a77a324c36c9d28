#pragma once

#include <QAbstractTableModel>
#include <QStringList>

class QItemSelectionModel;

// The favourites: two lists of equal length, one line per favourite in the same order. The
// display list holds name "=" label and is what the grid shows (name column, label column);
// the address list holds name "=" address. A line is split at its first "=", so a name that
// holds "=" is cut there when it is looked up. Names need not be unique: an address is found
// by the first line whose name matches, letter case ignored.
//
// The model owns its current-row mark, as a grid always has one: whenever favourites exist,
// one row is current.
class Favourites : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit Favourites(QObject *parent = nullptr);

    // What a line holds before and after its first "=".
    static QString nameOf(const QString &line);
    static QString valueOf(const QString &line);
    // The library name inside a favourite's "→name←" marks, or the empty text when the name
    // does not carry both marks.
    static QString StripLibraryMarks(const QString &name);

    int count() const { return int(m_display.size()); }
    const QStringList &displayLines() const { return m_display; }
    const QStringList &addressLines() const { return m_addresses; }
    QString nameAt(int row) const { return nameOf(m_display.value(row)); }

    void append(const QString &name, const QString &label, const QString &address);
    // Removes one favourite from both lists; false when row is out of range.
    bool removeAt(int row);
    void clear();
    // Both lists at once; the caller guarantees equal lengths.
    void replaceAll(const QStringList &display, const QStringList &addresses);

    // The address stored for the first line named name (letter case ignored); empty if none.
    QString addressOf(const QString &name) const;
    // First display line containing text (letter case counting), else the first address line
    // containing it; -1 when neither holds it.
    int find(const QString &text) const;

    QItemSelectionModel *selection() const { return m_selection; }
    int currentRow() const;
    void setCurrentRow(int row);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    void keepACurrentRow(int preferred);

    QStringList m_display;
    QStringList m_addresses;
    QItemSelectionModel *m_selection = nullptr;
};

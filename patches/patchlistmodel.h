#pragma once

#include "patches/pointpatch.h"

#include <QAbstractTableModel>

#include <vector>

// The patch editor's rows: point patch entries as four columns X, Y, Z and
// Tile ID, shown as the texts stand. The rows are kept as entries, not as a
// cell object each, so a list of tens of thousands loads and clears at once.
class PatchListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit PatchListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    // A cell's text (display role); nothing for other roles.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // The column captions.
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    // Removes `count` rows from `row` on.
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;

    // The rows, in order.
    const std::vector<PatchEntry>& entries() const { return entries_; }
    // A cell's text as the window shows it (column 0 to 3: X, Y, Z, ID).
    QString text(int row, int column) const;
    // Adds the entries after the last row, in one insertion.
    void append(const std::vector<PatchEntry>& entries);
    // Replaces row `row`.
    void setEntry(int row, const PatchEntry& entry);
    // Removes every row.
    void clear();

private:
    std::vector<PatchEntry> entries_;
};

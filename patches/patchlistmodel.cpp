#include "patches/patchlistmodel.h"

#include "ui/textconversions.h"

namespace
{

constexpr int kColumns = 4;

const std::string& field(const PatchEntry& entry, int column)
{
    switch (column) {
    case 0:
        return entry.x;
    case 1:
        return entry.y;
    case 2:
        return entry.z;
    default:
        return entry.id;
    }
}

} // namespace

PatchListModel::PatchListModel(QObject* parent) : QAbstractTableModel(parent) {}

int PatchListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

int PatchListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumns;
}

QString PatchListModel::text(int row, int column) const
{
    return fromFile(field(entries_[static_cast<std::size_t>(row)], column));
}

QVariant PatchListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    return text(index.row(), index.column());
}

QVariant PatchListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const char* const kCaptions[kColumns] = {"X", "Y", "Z", "Tile ID"};
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < kColumns)
        return QString::fromLatin1(kCaptions[section]);
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool PatchListModel::removeRows(int row, int count, const QModelIndex& parent)
{
    if (parent.isValid() || row < 0 || count <= 0 || row + count > rowCount())
        return false;
    beginRemoveRows(QModelIndex(), row, row + count - 1);
    entries_.erase(entries_.begin() + row, entries_.begin() + row + count);
    endRemoveRows();
    return true;
}

void PatchListModel::append(const std::vector<PatchEntry>& entries)
{
    if (entries.empty())
        return;
    const int first = rowCount();
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(entries.size()) - 1);
    entries_.insert(entries_.end(), entries.begin(), entries.end());
    endInsertRows();
}

void PatchListModel::setEntry(int row, const PatchEntry& entry)
{
    entries_[static_cast<std::size_t>(row)] = entry;
    emit dataChanged(index(row, 0), index(row, kColumns - 1));
}

void PatchListModel::clear()
{
    beginResetModel();
    entries_.clear();
    endResetModel();
}

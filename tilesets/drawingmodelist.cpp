#include "tilesets/drawingmodelist.h"

#include <QComboBox>
#include <QSignalBlocker>

DrawingModeList::DrawingModeList(QComboBox* box) : box_(box)
{
    box_->setMaxVisibleItems(16);
}

void DrawingModeList::LoadTileGroups(const std::filesystem::path& file)
{
    std::vector<TTileNamed> groups = ReadTileGroupFile(file);
    {
        // The list is rebuilt in one go; only the final selection is announced.
        const QSignalBlocker quiet(box_);
        box_->clear();
        for (const char* fixed : FixedDrawingModes)
            box_->addItem(QString::fromUtf8(fixed));
        for (const TTileNamed& group : groups)
            box_->addItem(QString::fromStdString(group.TileName));
        groups_ = std::move(groups);
        box_->setCurrentIndex(-1);
    }
    box_->setCurrentIndex(0);
}

std::optional<TTileNamed> DrawingModeList::group(int index) const
{
    const int groupIndex = index - static_cast<int>(FixedDrawingModes.size());
    if (groupIndex < 0 || groupIndex >= static_cast<int>(groups_.size()))
        return std::nullopt;
    return groups_[static_cast<std::size_t>(groupIndex)];
}

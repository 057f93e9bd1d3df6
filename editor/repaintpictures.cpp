#include "editor/repaintpictures.h"

#include "editor/tilepicturecache.h"

namespace
{

bool covers(const CellPicture& picture, QSize part)
{
    return picture.bits && picture.width >= part.width() && picture.height >= part.height();
}

} // namespace

void RepaintPictures::begin(const TileArt* art, QSize cell, const BoxStyle& style)
{
    art_ = art;
    cell_ = cell;
    style_ = style;
    tiles_.fill({});
    boxes_.fill({});
    boxWhole_.fill(false);
    tilePictures_.clear();
    heldPictures_.clear();
}

RepaintPictures::Found RepaintPictures::findTile(std::uint16_t id)
{
    const QImage& picture = cache_.scaled(*art_, id, cell_.width(), cell_.height());
    if (!cache_.keepsPictures())
        heldPictures_.push_back(picture);
    tilePictures_.push_back(
        CellPicture::of(cache_.keepsPictures() ? picture : heldPictures_.back()));
    TileSlot& slot = tiles_[id & 0xFF];
    slot = {id, &tilePictures_.back(), covers(tilePictures_.back(), cell_)};
    return {slot.picture, slot.whole};
}

bool RepaintPictures::pictureRow(std::span<const MapCell> cells, const CellPicture** tiles,
                                 const CellPicture** boxes)
{
    bool whole = true;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Found found = tile(cells[i].tileId);
        tiles[i] = found.picture;
        whole &= found.whole;
    }
    if (boxes)
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const Found found = box(cells[i].altitude);
            boxes[i] = found.picture;
            whole &= found.whole;
        }
    return whole;
}

void RepaintPictures::findBox(std::int8_t altitude)
{
    const QSize inside = cell_ - QSize(1, 1);
    // A cell of one pixel has no inside: its box stays empty.
    if (inside.isEmpty())
        return;
    const auto level = static_cast<std::size_t>(altitude + 128);
    boxes_[level] = CellPicture::of(
        cache_.altitudeBox(altitude, style_.numbers, style_.fills[level], style_.font, inside));
    boxWhole_[level] = covers(boxes_[level], inside);
}

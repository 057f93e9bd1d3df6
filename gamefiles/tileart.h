#pragma once

#include "gamefiles/bigbuffer.h"
#include "gamefiles/picture.h"

#include <cstdint>
#include <filesystem>
#include <vector>

// Which ids a decoder accepts: the main window's grids take every id, the
// dialogs textures 0-4095 and land art 0-16381 only.
enum class DecoderRange { MainWindow, Dialog };

// The picture files of a game directory held in memory, and the two
// decoders that turn a tile id into its texture or its land art picture.
// A default-constructed TileArt has nothing loaded: every decode answers false.
class TileArt
{
public:
    TileArt() = default;
    // Images of the four files, as read from "artidx.mul", "art.mul",
    // "texidx.mul" and "texmaps.mul" (the first two may come from the art
    // container, see load).
    TileArt(std::vector<std::uint8_t> artIdx, std::vector<std::uint8_t> art,
            std::vector<std::uint8_t> texIdx, std::vector<std::uint8_t> texMaps);
    TileArt(ByteBuffer artIdx, ByteBuffer art, ByteBuffer texIdx, ByteBuffer texMaps);

    // Reads the picture files of `gameDir` (names in any case): the land art
    // from "artLegacyMUL.uop" when it is there, as current clients read it
    // (only its land entries, gamefiles/artcontainer.h), otherwise "artidx.mul"
    // and "art.mul" whole; then "texidx.mul" and "texmaps.mul" whole. Throws
    // GlebeError "Cannot open file ..." and a damaged container's message.
    static TileArt load(const std::filesystem::path& gameDir);

    bool loaded() const { return loaded_; }

    // The texture of `id` (64 x 64 or 128 x 128). False, `out` untouched, when
    // the id has no texture or lies outside the range.
    bool LoadTexturePicture(std::uint16_t id, Picture& out,
                            DecoderRange range = DecoderRange::MainWindow) const;

    // The land art of `id` as a 45 x 45 picture, the diamond turned by 45
    // degrees. False, `out` untouched, for ids 7 and 8, ids without a record
    // of length 2048 and ids outside the range.
    bool LoadLandArtPicture(std::uint16_t id, Picture& out,
                            DecoderRange range = DecoderRange::MainWindow) const;

private:
    ByteBuffer artIdx_;
    ByteBuffer art_;
    ByteBuffer texIdx_;
    ByteBuffer texMaps_;
    bool loaded_ = false;
};

// The picture every tile display shows: the texture if there is one, else the
// land art, else one pixel, black when `blackWhenNone` and white otherwise.
Picture tilePicture(const TileArt& art, std::uint16_t id, DecoderRange range, bool blackWhenNone);

// As above, filling `out` so a caller that draws many cells reuses its buffer.
void tilePicture(const TileArt& art, std::uint16_t id, DecoderRange range, bool blackWhenNone,
                 Picture& out);

#pragma once

#include "gamefiles/mapstatics.h"
#include "gamefiles/statics.h"
#include "tests/support/filebytes.h"

#include <map>
#include <utility>
#include <vector>

// The statics of a map by block (bx, by).
using BlockStatics = std::map<std::pair<int, int>, std::vector<StaticItem>>;

// Index and data files of a map of `columns` x `height` blocks holding `statics`.
inline std::pair<Bytes, Bytes> staticsFiles(int columns, int height, const BlockStatics& statics)
{
    Bytes index;
    Bytes data;
    for (int bx = 0; bx < columns; ++bx) {
        for (int by = 0; by < height; ++by) {
            const std::size_t at = index.size();
            const auto found = statics.find({bx, by});
            if (found == statics.end()) {
                put32(index, at, kNoStatics);
                put32(index, at + 4, 0);
                put32(index, at + 8, 0);
                continue;
            }
            put32(index, at, static_cast<std::uint32_t>(data.size()));
            put32(index, at + 4,
                  static_cast<std::uint32_t>(found->second.size() * kStaticRecBytes));
            put32(index, at + 8, 0);
            for (const StaticItem& s : found->second) {
                const std::size_t r = data.size();
                put16(data, r, s.id);
                data.push_back(s.x);
                data.push_back(s.y);
                data.push_back(static_cast<std::uint8_t>(s.z));
                put16(data, r + 5, s.hue);
            }
        }
    }
    return {index, data};
}

#include "editing/cavepatterns.h"

#include <array>

namespace
{

// The cave tile set in its 3 x 3 arrangement:
//   1D3 1D4 1D5
//   1DA 1DB 1D6
//   1D9 1D8 1D7
constexpr std::uint16_t kTopLeft = 0x1D3, kTop = 0x1D4, kTopRight = 0x1D5;
constexpr std::uint16_t kLeft = 0x1DA, kMiddle = 0x1DB, kRight = 0x1D6;
constexpr std::uint16_t kBottomLeft = 0x1D9, kBottom = 0x1D8, kBottomRight = 0x1D7;

constexpr StampCellSpec kTopRows[] = {{0, 0, kTopLeft}, {1, 0, kTop},    {2, 0, kTopRight},
                                      {0, 1, kLeft},    {1, 1, kMiddle}, {2, 1, kRight}};
constexpr StampCellSpec kRightColumns[] = {{0, 0, kTop},   {1, 0, kTopRight}, {0, 1, kMiddle},
                                           {1, 1, kRight}, {0, 2, kBottom},   {1, 2, kBottomRight}};
constexpr StampCellSpec kBottomRows[] = {{0, 0, kLeft},   {1, 0, kMiddle},
                                         {2, 0, kRight},  {0, 1, kBottomLeft},
                                         {1, 1, kBottom}, {2, 1, kBottomRight}};
constexpr StampCellSpec kLeftColumns[] = {{0, 0, kTopLeft}, {1, 0, kTop},        {0, 1, kLeft},
                                          {1, 1, kMiddle},  {0, 2, kBottomLeft}, {1, 2, kBottom}};
constexpr StampCellSpec kWholeSet[] = {{0, 0, kTopLeft},    {1, 0, kTop},    {2, 0, kTopRight},
                                       {0, 1, kLeft},       {1, 1, kMiddle}, {2, 1, kRight},
                                       {0, 2, kBottomLeft}, {1, 2, kBottom}, {2, 2, kBottomRight}};
constexpr StampCellSpec kSingle6[] = {{0, 0, kMiddle}};
constexpr StampCellSpec kSingle7[] = {{0, 0, kTopLeft}};
constexpr StampCellSpec kSingle8[] = {{0, 0, kTop}};
constexpr StampCellSpec kSingle9[] = {{0, 0, kTopRight}};
constexpr StampCellSpec kSingle10[] = {{0, 0, kLeft}};
constexpr StampCellSpec kSingle11[] = {{0, 0, kRight}};
constexpr StampCellSpec kSingle12[] = {{0, 0, kBottomLeft}};
constexpr StampCellSpec kSingle13[] = {{0, 0, kBottom}};
constexpr StampCellSpec kSingle14[] = {{0, 0, kBottomRight}};

const std::array<std::span<const StampCellSpec>, kCaveButtonCount> kPatterns{
    kTopRows, kRightColumns, kBottomRows, kLeftColumns, kWholeSet, kSingle6,  kSingle7,
    kSingle8, kSingle9,      kSingle10,   kSingle11,    kSingle12, kSingle13, kSingle14};

} // namespace

std::span<const StampCellSpec> cavePattern(int button)
{
    if (button < 1 || button > kCaveButtonCount)
        return {};
    return kPatterns[static_cast<std::size_t>(button - 1)];
}

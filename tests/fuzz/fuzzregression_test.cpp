// Runs every fuzz target on the inputs that once made it fail (kept in
// fuzz/regressions/<reader>/) and on a few inputs every reader must survive.
// A target returns normally for an input its reader handles soundly; a crash,
// a failed check of the target or an exception other than the reader's own
// error fails the test.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#define GLEBE_FUZZ_TARGET(name) extern "C" int glebeFuzz_##name(const std::uint8_t*, std::size_t);
#include "fuzztargets.inc"
#undef GLEBE_FUZZ_TARGET

namespace
{

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

struct FuzzTarget {
    std::string name; // the reader, as its regression folder is named
    int (*run)(const std::uint8_t*, std::size_t);
};

void PrintTo(const FuzzTarget& target, std::ostream* os)
{
    *os << target.name;
}

std::string readerName(std::string target)
{
    return target.substr(0, target.size() - std::string("_fuzz").size());
}

#define GLEBE_FUZZ_TARGET(name) FuzzTarget{readerName(#name), glebeFuzz_##name},
const std::vector<FuzzTarget> kTargets = {
#include "fuzztargets.inc"
};
#undef GLEBE_FUZZ_TARGET

Bytes text(std::string_view s)
{
    return Bytes(s.begin(), s.end());
}

// Inputs of no format in particular: empty, tiny, all ones, all zeros, and
// texts that open a section or an element without closing it.
std::vector<Bytes> inlineCases()
{
    return {Bytes{},
            Bytes{0},
            Bytes{0xFF},
            Bytes(64, 0xFF),
            Bytes(300, 0x00),
            Bytes(4000, 0x7F),
            text("[0]\r\nX=$FFFFFFFF\r\nY=-2147483648\r\nZ=-129\r\nID=01 D3\r\n[1"),
            text("<Tile><Name>a</Name><TileId>$1D3,"),
            text("<?xml version=\"1.0\" encoding=\"windows-1252\"?><Col>\x80&#x110000;</Col"),
            text("9,9,$10000\r\n-1,0,1\r\n,,\r\n")};
}

class FuzzRegression : public testing::TestWithParam<FuzzTarget>
{
};

TEST_P(FuzzRegression, KeptAndInlineInputsRunCleanly)
{
    const FuzzTarget& target = GetParam();
    for (const Bytes& input : inlineCases())
        EXPECT_EQ(target.run(input.data(), input.size()), 0);

    const fs::path folder = fs::path(GLEBE_FUZZ_REGRESSIONS_DIR) / target.name;
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        return;
    for (const auto& entry : fs::directory_iterator(folder)) {
        SCOPED_TRACE(entry.path().string());
        std::ifstream in(entry.path(), std::ios::binary);
        const Bytes input{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_EQ(target.run(input.data(), input.size()), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Readers, FuzzRegression, testing::ValuesIn(kTargets),
                         [](const testing::TestParamInfo<FuzzTarget>& info) {
                             return info.param.name;
                         });

} // namespace

// The tile group file: any document read into groups (now and then through
// a real file), then the groups written as the options dialog writes them
// and read back.

#include "base/xmlscanner.h"
#include "fuzz/fuzzinput.h"
#include "gamefiles/glebeerror.h"
#include "gamefiles/textfile.h"
#include "tilesets/tilegroups.h"

#include "base/numbertext.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<TTileNamed> groups = ParseTileGroups(asText({data, size}));
    if (alsoThroughFile(size))
        fuzzRequire(ReadTileGroupFile(writeScratchFile("tilelist.xml", {data, size})).size() ==
                        groups.size(),
                    "the file reads as its bytes");
    std::vector<TileGroupText> texts;
    for (const TTileNamed& group : groups) {
        std::string ids;
        for (const std::string& id : group.TileIds) {
            ids += (ids.empty() ? "" : ",") + id;
            if (ids.size() < 64) {
                try {
                    (void)TileIdTextToInt(id);
                } catch (const GlebeError&) {
                }
            }
        }
        (void)tileIdPieces(ids);
        texts.push_back(TileGroupText{group.TileName, ids});
    }
    // What is written reads back as as many groups.
    const std::string written = joinTextLines(tileGroupFileLines(texts));
    std::size_t again = 0;
    XmlScanner scanner(written);
    while (scanner.next())
        again += scanner.kind() == XmlPartKind::EndTag && scanner.name() == "Tile";
    fuzzRequire(again == groups.size(), "written groups read back");
    return 0;
}

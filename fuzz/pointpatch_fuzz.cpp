// Point patches: any INI text applied to a small map through the one
// cell-writing path; a text that does not convert stops the run with its
// error, and no write lands outside the map.

#include "document/mapedit.h"
#include "fuzz/fuzzinput.h"
#include "gamefiles/glebeerror.h"
#include "gamefiles/mapimage.h"
#include "patches/inifile.h"
#include "patches/pointpatch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const IniFile file = IniFile::parse(asText({data, size}));
    const MapVariant variant = smallMapVariant(2, 2);
    MapImage map(ByteBuffer(variant.fileSize, 0), variant);
    int writes = 0;
    map.setCellObserver([&](int x, int y) {
        fuzzRequire(map.contains(x, y), "writes stay inside the map");
        ++writes;
    });
    UndoHistory history;
    MapEdit edit(map, history);
    int steps = 0;
    try {
        const int skipped = applyPointPatch(file, edit, [&](int index, auto) {
            fuzzRequire(index == steps++, "entries run in order");
        });
        fuzzRequire(skipped >= 0 && skipped <= file.entryCount(), "skipped entries are counted");
        fuzzRequire(writes + skipped == file.entryCount(), "every entry writes or is skipped");
        fuzzRequire(history.size() == static_cast<std::size_t>(writes), "every write is recorded");
    } catch (const GlebeError&) {
    }
    return 0;
}

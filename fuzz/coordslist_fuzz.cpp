// Coordinates files: any text read into the list, one entry per section
// line; now and then through a real file.

#include "fuzz/fuzzinput.h"
#include "patches/coordslist.h"
#include "patches/inifile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const IniFile file = IniFile::parse(asText({data, size}));
    const std::vector<CoordEntry> entries = coordsFromList(file);
    fuzzRequire(entries.size() == static_cast<std::size_t>(file.entryCount()),
                "one entry per section line");
    if (alsoThroughFile(size))
        fuzzRequire(readCoordsList(writeScratchFile("coords.def", {data, size})) == entries,
                    "the file reads as its text");
    return 0;
}

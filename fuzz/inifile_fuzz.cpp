// The INI reader: any text parsed (now and then read from a file the same
// way), and its list entries written into a copy and read back.

#include "fuzz/fuzzinput.h"
#include "gamefiles/glebeerror.h"
#include "gamefiles/textfile.h"
#include "patches/inifile.h"
#include "patches/pointpatch.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = asText({data, size});
    const IniFile parsed = IniFile::parse(text);
    if (alsoThroughFile(size)) {
        try {
            const IniFile read = IniFile::read(writeScratchFile("list.ini", {data, size}));
            fuzzRequire(read.lines() == parsed.lines(), "a file reads as its text parses");
        } catch (const GlebeError&) {
            fuzzFailure("an existing file is read");
        }
    }
    IniFile copy = IniFile::parse(joinTextLines(parsed.lines()));
    const int entries = std::min(parsed.entryCount(), 64);
    for (int i = 0; i < entries; ++i) {
        const PatchEntry entry = readPatchEntry(parsed, i);
        writePatchEntry(copy, i, entry);
        fuzzRequire(readPatchEntry(copy, i) == entry, "an entry written reads back");
    }
    return 0;
}

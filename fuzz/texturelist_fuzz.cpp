// Texture lists: the lines of any text converted as a list file's are, and
// now and then a real file loaded into a palette's rows, which stay as they
// were when a line is not a number.

#include "fuzz/fuzzinput.h"
#include "gamefiles/glebeerror.h"
#include "gamefiles/textfile.h"
#include "tilesets/texturelist.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> texts;
    bool allRead = true;
    for (const std::string& line : splitTextLines(asText({data, size}))) {
        try {
            texts.push_back(textureIdHex(textureLineId(line)));
            fuzzRequire(texts.back().size() >= 4, "ids show four digits");
        } catch (const GlebeError&) {
            // A list is read up to its first bad line.
            allRead = false;
            break;
        }
    }
    if (alsoThroughFile(size)) {
        std::vector<std::string> rows = {"0001"};
        try {
            loadTextureListRows(rows, writeScratchFile("textures/fuzz.lst", {data, size}));
            fuzzRequire(allRead && rows == texts, "the file reads as its lines");
        } catch (const GlebeError&) {
            fuzzRequire(!allRead && rows == std::vector<std::string>{"0001"},
                        "a failed load keeps the rows");
        }
    }
    return 0;
}

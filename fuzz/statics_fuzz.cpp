// Statics: the index reader on an index of any length, and the block reader
// for every index record of the input against a data file of any length.

#include "fuzz/fuzzinput.h"
#include "gamefiles/glebeerror.h"
#include "gamefiles/littleendian.h"
#include "gamefiles/statics.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput in(data, size);
    const auto indexBytes = in.part();
    const auto dataFile = writeScratchFile("statics0.mul", in.rest());
    const auto indexFile = writeScratchFile("staidx0.mul", indexBytes);

    // The whole index is 4.5 MB; one is kept so a run does not zero it each time.
    static TStaticIndex index;
    try {
        ReadStaticIndex(indexFile, index, [](int percent) {
            fuzzRequire(percent >= 0 && percent <= 100, "progress stays in 0..100");
        });
    } catch (const GlebeError&) {
    }

    try {
        BinaryFile file = BinaryFile::openRead(dataFile);
        const std::uint64_t dataSize = file.size();
        TStaticBlock block;
        for (std::size_t at = 0; at + kStaticIndexRecBytes <= indexBytes.size() && at < 64 * 12;
             at += kStaticIndexRecBytes) {
            const std::uint8_t* p = indexBytes.data() + at;
            const TStaticIndexRec rec{readLe32(p), readLe32(p + 4), readLe32(p + 8)};
            try {
                GetStaticBlock(file, rec, block);
                fuzzRequire(block.Records.size() == block.Count, "a block holds its count");
                fuzzRequire(rec.Offset == kNoStatics ||
                                std::uint64_t{rec.Offset} + block.Count * kStaticRecBytes <=
                                    dataSize,
                            "a block lies inside the data file");
            } catch (const GlebeError&) {
                fuzzRequire(block.Count == 0 && block.Records.empty(), "a failed block is empty");
            }
        }
        // The reader that opens the file itself, for the first record.
        if (indexBytes.size() >= kStaticIndexRecBytes) {
            const TStaticIndexRec rec{readLe32(indexBytes.data()), readLe32(indexBytes.data() + 4),
                                      0};
            GetStaticBlock(dataFile, rec, block);
        }
    } catch (const GlebeError&) {
    }
    return 0;
}

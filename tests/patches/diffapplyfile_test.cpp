// The three files a diff patch gives are put in place as one change.
#include "gamefiles/glebeerror.h"
#include "gamefiles/stagedfile.h"
#include "patches/diffapply.h"
#include "patches/diffpatch.h"
#include "sampleworld/sampleworld.h"
#include "tests/support/filebytes.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{

DiffFileSet setIn(const fs::path& dir)
{
    return {dir / "staidx0.mul", dir / "statics0.mul", dir / "map0.mul"};
}

TEST(ApplyDiffPatchFile, ABlockedSecondOrThirdOutputLeavesTheOutputFolderAsItWas)
{
    TempDir dir;
    writeDiffSets(dir / "sets");
    const DiffFileSet orig = setIn(dir / "sets" / "orig");
    const DiffFileSet mod = setIn(dir / "sets" / "mod");
    const fs::path patch = dir / "set.ogc";
    GenerateDiffPatch(orig.staIdx, orig.statics, orig.map, mod.staIdx, mod.statics, mod.map, patch,
                      {}, DiffParts{});
    // An output folder holding an older set, and one the command must make.
    const fs::path older = dir / "older";
    fs::copy(dir / "sets" / "orig", older);
    const fs::path made = dir / "made" / "out";

    for (int failing : {2, 3}) {
        int renames = 0;
        setStagedStepObserver([&](StagedStep step, const fs::path&) {
            return step == StagedStep::Rename && ++renames == failing ? EIO : 0;
        });
        SCOPED_TRACE("rename " + std::to_string(failing) + " fails");
        EXPECT_THROW(applyDiffPatchFile(patch, orig, setIn(older)), GlebeError);
        renames = 0;
        EXPECT_THROW(applyDiffPatchFile(patch, orig, setIn(made)), GlebeError);
        setStagedStepObserver({});

        EXPECT_EQ(entriesOf(older),
                  (std::vector<std::string>{"map0.mul", "staidx0.mul", "statics0.mul"}));
        for (const auto& [out, in] :
             {std::pair{setIn(older).staIdx, orig.staIdx},
              std::pair{setIn(older).statics, orig.statics}, std::pair{setIn(older).map, orig.map}})
            EXPECT_TRUE(readFile(out) == readFile(in)) << out;
        EXPECT_FALSE(fs::exists(dir / "made"));
    }
    // Unblocked, the whole modified set arrives.
    applyDiffPatchFile(patch, orig, setIn(made));
    EXPECT_TRUE(readFile(setIn(made).map) == readFile(mod.map));
}

} // namespace

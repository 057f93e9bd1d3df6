#include "cli/climessages.h"
#include "cli/commands.h"

#include "gamefiles/fileio.h"
#include "patches/diffapply.h"
#include "patches/diffpatch.h"


namespace fs = std::filesystem;

namespace
{

// The three files of a set in `dir`, found without regard to case.
DiffFileSet setIn(const fs::path& dir)
{
    return DiffFileSet{resolveNoCase(dir, "staidx0.mul"), resolveNoCase(dir, "statics0.mul"),
                       resolveNoCase(dir, "map0.mul")};
}

} // namespace

int runDiff(const CommandLine& line)
{
    const DiffFileSet orig = setIn(fileArgument(line.positional.at(0)));
    const DiffFileSet mod = setIn(fileArgument(line.positional.at(1)));
    const fs::path out = fileArgument(line.positional.at(2));
    const DiffParts parts{!line.has("no-statics"), !line.has("no-map")};
    if (!parts.statics && !parts.map)
        throw UsageError(std::string(climsg::NothingToCompare));
    refuseInputAsOutput(out, {orig.staIdx, orig.statics, orig.map, mod.staIdx, mod.statics, mod.map});
    ProgressBar bar(line.quiet);
    DiffHooks hooks;
    hooks.startPhase = [&bar](std::string_view text) { bar.show(0, std::string(text)); };
    GenerateDiffPatch(orig.staIdx, orig.statics, orig.map, mod.staIdx, mod.statics, mod.map, out,
                      bar.percent(), parts, hooks);
    return kExitSuccess;
}

int runApplyDiff(const CommandLine& line)
{
    const fs::path patch = fileArgument(line.positional.at(0));
    const fs::path origDir = fileArgument(line.positional.at(1));
    const fs::path outDir = fileArgument(line.positional.at(2));
    const DiffFileSet orig = setIn(origDir);
    // The modified set takes the names the original files have.
    const DiffFileSet out{outDir / orig.staIdx.filename(), outDir / orig.statics.filename(),
                          outDir / orig.map.filename()};
    for (const fs::path& output : {out.staIdx, out.statics, out.map})
        refuseInputAsOutput(output, {patch, orig.staIdx, orig.statics, orig.map});
    ProgressBar bar(line.quiet);
    bar.setText("Applying patch");
    applyDiffPatchFile(patch, orig, out, bar.percent());
    return kExitSuccess;
}

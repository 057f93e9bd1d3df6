#include "cli/climessages.h"
#include "cli/commands.h"

#include "gamefiles/fileio.h"
#include "gamefiles/mapcontainer.h"
#include "patches/diffapply.h"
#include "patches/diffpatch.h"

#include <system_error>

namespace fs = std::filesystem;

namespace
{

// The three files of a set in `dir`, found without regard to case.
DiffFileSet setIn(const fs::path& dir)
{
    return DiffFileSet{resolveNoCase(dir, "staidx0.mul"), resolveNoCase(dir, "statics0.mul"),
                       resolveNoCase(dir, "map0.mul")};
}

// The set of `dir` that a diff compares: a folder without "map0.mul" may
// hold its map as the container current clients ship.
DiffFileSet comparedSetIn(const fs::path& dir)
{
    DiffFileSet set = setIn(dir);
    std::error_code error;
    if (!fs::exists(set.map, error))
        if (fs::path container = resolveNoCase(dir, containerFileName(0));
            fs::exists(container, error))
            set.map = std::move(container);
    return set;
}

} // namespace

int runDiff(const CommandLine& line)
{
    const DiffFileSet orig = comparedSetIn(fileArgument(line.positional.at(0)));
    const DiffFileSet mod = comparedSetIn(fileArgument(line.positional.at(1)));
    const fs::path out = fileArgument(line.positional.at(2));
    const DiffParts parts{!line.has("no-statics"), !line.has("no-map")};
    if (!parts.statics && !parts.map)
        throw UsageError(std::string(climsg::NothingToCompare));
    refuseInputAsOutput(out,
                        {orig.staIdx, orig.statics, orig.map, mod.staIdx, mod.statics, mod.map});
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

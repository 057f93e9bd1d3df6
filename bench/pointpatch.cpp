// Applying a 100 000-entry point patch to the 7168 x 4096 map: the core run
// without any progress display (the baseline), the same run with the
// patching window's display and event processing paced as the command paces
// them, and the whole "Patch Map from file" command of the main window (file
// reading, the grid's cell updates and the final repaint included). Also
// `glebe apply-patch` with a 400 000-entry patch on the 1448 x 1448 map in a
// child process against a `cat` of the patch file: its time and its peak
// memory beside the patch file's size, for the memory goal of the command
// (at most twice the file and 32 MiB).

#include "patches/pointpatch.h"
#include "base/numbertext.h"
#include "base/programdir.h"
#include "bench/childrun.h"
#include "bench/patchfixtures.h"
#include "bench/quietdialogs.h"
#include "editor/gcmapeditform.h"
#include "gamefiles/mapimage.h"
#include "patches/inifile.h"
#include "patches/patchcommands.h"
#include "sampleworld/sampleworld.h"
#include "tests/support/tempdir.h"
#include "ui/dialogs.h"
#include "ui/progressform.h"
#include "ui/settings.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace fs = std::filesystem;

namespace
{

constexpr int kEntries = 100'000;

// Answers the open dialog with the patch file.
QuietDialogs* dialogs = nullptr;

struct Scene {
    TempDir dir;
    const MapVariant& large = kMapVariants[0];
    fs::path patchPath = dir / "big.ovp";
    IniFile patch = spreadPointPatch(large, kEntries);
    MapImage image{std::vector<std::uint8_t>(large.fileSize, 0), large};
    std::unique_ptr<GCMapEditForm> form;

    Scene() { patch.save(patchPath); }

    GCMapEditForm& window()
    {
        if (form)
            return *form;
        writeGameDirectory(dir.path());
        const fs::path map = writeMap(dir / "map0.mul", large);
        SettingsStore::setIniFile(QString::fromStdString((dir / "settings.ini").string()));
        setProgramDirectory(dir.path());
        form = std::make_unique<GCMapEditForm>();
        form->resize(1280, 800);
        form->show();
        form->findChild<QLineEdit*>("MapEdit")->setText(QString::fromStdString(map.string()));
        form->findChild<QLineEdit*>("UOPathEdit")
            ->setText(QString::fromStdString(dir.path().string()));
        form->findChild<QPushButton*>("btnLoad")->click();
        QCoreApplication::processEvents();
        if (!form->hasCellAccess())
            throw std::runtime_error("the sample map did not load");
        return *form;
    }
};

std::unique_ptr<Scene> theScene;

Scene& scene()
{
    if (!theScene)
        theScene = std::make_unique<Scene>();
    return *theScene;
}

void BM_ReadPatchFile(benchmark::State& state)
{
    Scene& s = scene();
    for (auto _ : state)
        benchmark::DoNotOptimize(IniFile::read(s.patchPath).entryCount());
    state.counters["entries"] = kEntries;
}

void BM_ApplyCoreOnly(benchmark::State& state)
{
    Scene& s = scene();
    for (auto _ : state)
        benchmark::DoNotOptimize(applyRecorded(s.patch, s.image));
    state.counters["entries/s"] =
        benchmark::Counter(double(kEntries) * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_ApplyWithProgressWindow(benchmark::State& state)
{
    Scene& s = scene();
    for (auto _ : state) {
        ProgressForm progress;
        progress.startItems(kEntries);
        benchmark::DoNotOptimize(
            applyRecorded(s.patch, s.image, [&progress](int i, std::optional<GridCoord> cell) {
                showPatchingStep(progress, i, cell);
            }));
    }
    state.counters["entries/s"] =
        benchmark::Counter(double(kEntries) * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_PatchMapCommand(benchmark::State& state)
{
    Scene& s = scene();
    GCMapEditForm& form = s.window();
    dialogs->openFile = QString::fromStdString(s.patchPath.string());
    QAction* patchMap = form.findChild<QAction*>("PatchMap");
    for (auto _ : state) {
        patchMap->trigger();
        QCoreApplication::processEvents(); // the command runs once the trigger has returned
    }
    state.counters["entries/s"] =
        benchmark::Counter(double(kEntries) * state.iterations(), benchmark::Counter::kIsRate);
}

// A point patch file of 400 000 entries over the 1448 x 1448 map, made once:
// a small map, so that the patch's share of the command's memory shows.
struct CommandScene {
    TempDir dir;
    const MapVariant& small = kMapVariants[6];
    fs::path map = writeMap(dir / "map4.mul", small);
    fs::path patch = dir / "spread.ovp";

    CommandScene() { spreadPointPatch(small, 400'000).save(patch); }
};

void BM_ApplyPatchCommand(benchmark::State& state)
{
    static const CommandScene s;
    double commandSeconds = 0;
    double catSeconds = 0;
    double peakMiB = 0;
    for (auto _ : state) {
        const ChildRun run = runChild(glebeProgram(), {"apply-patch", "-q", s.map, s.patch});
        commandSeconds += run.seconds;
        peakMiB = std::max(peakMiB, run.peakMiB);
        catSeconds += runChild("/bin/cat", {s.patch}).seconds;
    }
    const double n = static_cast<double>(state.iterations());
    const double fileMiB = static_cast<double>(fs::file_size(s.patch)) / (1024.0 * 1024.0);
    state.counters["apply_patch_s"] = commandSeconds / n;
    state.counters["cat_s"] = catSeconds / n;
    state.counters["apply_patch_over_cat"] = commandSeconds / catSeconds;
    state.counters["apply_patch_peak_MiB"] = peakMiB;
    state.counters["patch_file_MiB"] = fileMiB;
    state.counters["goal_peak_MiB"] = 2 * fileMiB + 32;
}

} // namespace

BENCHMARK(BM_ReadPatchFile)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ApplyCoreOnly)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ApplyWithProgressWindow)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PatchMapCommand)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ApplyPatchCommand)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    auto owned = std::make_unique<QuietDialogs>();
    dialogs = owned.get();
    Dialogs::install(std::move(owned));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    theScene.reset();
    return 0;
}

// Applying a 100 000-entry point patch to the 7168 x 4096 map: the core run
// without any progress display (the baseline), the same run with the
// patching window's display and event processing paced as the command paces
// them, and the whole "Patch Map from file" command of the main window (file
// reading, the grid's cell updates and the final repaint included).

#include "patches/pointpatch.h"
#include "base/numbertext.h"
#include "base/programdir.h"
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

} // namespace

BENCHMARK(BM_ReadPatchFile)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ApplyCoreOnly)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ApplyWithProgressWindow)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PatchMapCommand)->Unit(benchmark::kMillisecond)->Iterations(3);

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

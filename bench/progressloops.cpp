// The long loops that show their progress in a window, each timed in the
// same iteration as its core work on the same input, with the ratios as
// counters (window time / core time):
//  - the patch editor's "Load" and "Save" of a point patch list against
//    applying that file to the largest map: "ratio" against reading and
//    applying it (the core of "Patch Map from file", which reads the file as
//    Load does), "ratio_apply" against applyPointPatch alone;
//  - the apply loop of "Patch Map from file" with its patching window, as
//    the command runs it, against applyPointPatch alone (100 000 entries);
//  - the whole "Patch Map from file" command (file dialog answered at once,
//    the read, the grid's cell updates and the final repaint included)
//    against the same two baselines;
//  - "Generate Diff" in the diff patch window against the diff alone, each
//    side first in every other iteration.

#include "base/numbertext.h"
#include "base/programdir.h"
#include "bench/patchfixtures.h"
#include "bench/quietdialogs.h"
#include "bench/timing.h"
#include "editor/gcmapeditform.h"
#include "gamefiles/mapimage.h"
#include "patches/diffpatch.h"
#include "patches/gcdiffform.h"
#include "patches/inifile.h"
#include "patches/patchcommands.h"
#include "patches/patcheditform.h"
#include "patches/pointpatch.h"
#include "sampleworld/sampleworld.h"
#include "tests/support/tempdir.h"
#include "ui/progressform.h"
#include "ui/settings.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

namespace
{

QuietDialogs* dialogs = nullptr;

const MapVariant& largest()
{
    return kMapVariants[0];
}

QString qs(const fs::path& path)
{
    return QString::fromStdString(path.string());
}

struct Scene {
    TempDir dir;
    MapImage image{std::vector<std::uint8_t>(largest().fileSize, 0), largest()};
    std::map<int, fs::path> patches;
    std::unique_ptr<GCMapEditForm> form;
    PatchEditForm* editor = nullptr;
    bool diffSets = false;

    Scene()
    {
        SettingsStore::setIniFile(qs(dir / "settings.ini"));
        setProgramDirectory(dir.path());
    }

    const fs::path& patch(int count)
    {
        auto found = patches.find(count);
        if (found == patches.end()) {
            const fs::path path = dir / ("p" + std::to_string(count) + ".ovp");
            spreadPointPatch(largest(), count).save(path);
            found = patches.emplace(count, path).first;
        }
        return found->second;
    }

    // The main window with the largest map loaded, and its patch editor shown.
    GCMapEditForm& window()
    {
        if (form)
            return *form;
        writeGameDirectory(dir.path());
        const fs::path map = writeMap(dir / "map0.mul", largest());
        form = std::make_unique<GCMapEditForm>();
        form->resize(1280, 800);
        form->show();
        form->findChild<QLineEdit*>("MapEdit")->setText(qs(map));
        form->findChild<QLineEdit*>("UOPathEdit")->setText(qs(dir.path()));
        form->findChild<QPushButton*>("btnLoad")->click();
        QCoreApplication::processEvents();
        if (!form->hasCellAccess())
            throw std::runtime_error("the sample map did not load");
        editor = new PatchEditForm(form.get());
        editor->show();
        return *form;
    }

    fs::path diffFile(const char* set, const char* name)
    {
        if (!diffSets) {
            writeDiffSets(dir / "diff");
            diffSets = true;
        }
        return dir / "diff" / set / name;
    }
};

std::unique_ptr<Scene> theScene;

Scene& scene()
{
    if (!theScene)
        theScene = std::make_unique<Scene>();
    return *theScene;
}

// The core of "Patch Map from file", no window: the file read, then applied.
struct CoreTimes {
    double read = 0;
    double apply = 0;
};

void timeCoreApply(Scene& s, const fs::path& patch, CoreTimes& times)
{
    IniFile file;
    times.read += secondsOf([&] { file = IniFile::readExisting(patch); });
    times.apply += secondsOf([&] { benchmark::DoNotOptimize(applyRecorded(file, s.image)); });
}

void clickAndRun(QPushButton* button)
{
    button->click();
    QCoreApplication::processEvents(); // the command runs once the click has returned
}

void report(benchmark::State& state, const char* name, double window, double core)
{
    const auto n = static_cast<double>(state.iterations());
    state.counters[std::string(name) + "_ms"] = 1000 * window / n;
    state.counters["core_ms"] = 1000 * core / n;
    state.counters["ratio"] = window / core;
}

void report(benchmark::State& state, const char* name, double window, const CoreTimes& core)
{
    report(state, name, window, core.read + core.apply);
    const auto n = static_cast<double>(state.iterations());
    state.counters["apply_ms"] = 1000 * core.apply / n;
    state.counters["ratio_apply"] = window / core.apply;
}

void BM_EditorLoadVsApply(benchmark::State& state)
{
    Scene& s = scene();
    s.window();
    const int count = static_cast<int>(state.range(0));
    const fs::path& patch = s.patch(count);
    auto* load = s.editor->findChild<QPushButton*>("TLLoad");
    auto* list = s.editor->findChild<QTableView*>("Seznam");
    double window = 0;
    CoreTimes core;
    for (auto _ : state) {
        timeCoreApply(s, patch, core);
        dialogs->openFile = qs(patch);
        window += secondsOf([&] { clickAndRun(load); });
        if (list->model()->rowCount() != count)
            state.SkipWithError("the list did not load");
    }
    report(state, "load", window, core);
}

void BM_EditorSaveVsApply(benchmark::State& state)
{
    Scene& s = scene();
    s.window();
    const int count = static_cast<int>(state.range(0));
    const fs::path& patch = s.patch(count);
    const fs::path saved = s.dir / "saved.ovp";
    dialogs->openFile = qs(patch);
    clickAndRun(s.editor->findChild<QPushButton*>("TLLoad"));
    auto* save = s.editor->findChild<QPushButton*>("TLSave");
    double window = 0;
    CoreTimes core;
    for (auto _ : state) {
        timeCoreApply(s, patch, core);
        dialogs->saveFile = qs(saved);
        window += secondsOf([&] { clickAndRun(save); });
        if (IniFile::read(saved).entryCount() != count)
            state.SkipWithError("the list was not saved");
    }
    dialogs->saveFile.clear();
    report(state, "save", window, core);
}

void BM_PatchMapCommandVsApply(benchmark::State& state)
{
    Scene& s = scene();
    GCMapEditForm& form = s.window();
    const int count = static_cast<int>(state.range(0));
    const fs::path& patch = s.patch(count);
    QAction* patchMap = form.findChild<QAction*>("PatchMap");
    double window = 0;
    CoreTimes core;
    for (auto _ : state) {
        timeCoreApply(s, patch, core);
        dialogs->openFile = qs(patch);
        window += secondsOf([&] {
            patchMap->trigger();
            QCoreApplication::processEvents(); // the command runs once the trigger has returned
        });
    }
    report(state, "command", window, core);
}

// The command's loop with its window: the same steps as "Patch Map from
// file" takes after reading the file.
void BM_ApplyWindowVsApply(benchmark::State& state)
{
    Scene& s = scene();
    const int count = static_cast<int>(state.range(0));
    const IniFile file = IniFile::readExisting(s.patch(count));
    double window = 0, core = 0;
    for (auto _ : state) {
        core += secondsOf([&] { benchmark::DoNotOptimize(applyRecorded(file, s.image)); });
        window += secondsOf([&] {
            ProgressForm progress;
            progress.startItems(count);
            benchmark::DoNotOptimize(
                applyRecorded(file, s.image, [&progress](int i, std::optional<GridCoord> cell) {
                    showPatchingStep(progress, i, cell);
                }));
        });
    }
    report(state, "window", window, core);
}

void BM_DiffWindowVsDiff(benchmark::State& state)
{
    Scene& s = scene();
    const fs::path inputs[] = {
        s.diffFile("orig", "staidx0.mul"), s.diffFile("orig", "statics0.mul"),
        s.diffFile("orig", "map0.mul"),    s.diffFile("mod", "staidx0.mul"),
        s.diffFile("mod", "statics0.mul"), s.diffFile("mod", "map0.mul")};
    GCDiffForm& form = GCDiffForm::shared();
    for (int n = 0; n < 6; ++n)
        form.pathEdit(n)->setText(qs(inputs[n]));
    form.show();
    auto* generate = form.findChild<QPushButton*>("GenerateButton");
    const fs::path patch = s.dir / "diff.ogc";
    double window = 0, core = 0;
    bool windowFirst = false;
    for (auto _ : state) {
        const auto runCore = [&] {
            core += secondsOf([&] {
                GenerateDiffPatch(
                    inputs[0], inputs[1], inputs[2], inputs[3], inputs[4], inputs[5], patch,
                    [](int percent) { benchmark::DoNotOptimize(percent); }, DiffParts{true, true},
                    DiffHooks{});
            });
        };
        const auto runWindow = [&] {
            dialogs->saveFile = qs(patch);
            window += secondsOf([&] { clickAndRun(generate); });
        };
        // Whichever runs first waits for the disk to take the patch the
        // one before wrote: each side goes first in every other iteration.
        if (windowFirst) {
            runWindow();
            runCore();
        } else {
            runCore();
            runWindow();
        }
        windowFirst = !windowFirst;
    }
    dialogs->saveFile.clear();
    form.hide();
    report(state, "window", window, core);
}

} // namespace

BENCHMARK(BM_EditorLoadVsApply)
    ->Arg(2'500)
    ->Arg(20'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_EditorSaveVsApply)
    ->Arg(2'500)
    ->Arg(20'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_ApplyWindowVsApply)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PatchMapCommandVsApply)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DiffWindowVsDiff)->Unit(benchmark::kMillisecond)->Iterations(6);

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

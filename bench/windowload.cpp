// The main window made offscreen on the sample world: the time from a press
// of "Load" on its biggest map (7168 x 4096) until the map is shown, the
// grid painted once over it.

#include "base/programdir.h"
#include "bench/freshprocess.h"
#include "bench/quietdialogs.h"
#include "editor/gcmapeditform.h"
#include "gamefiles/mapvariant.h"
#include "sampleworld/sampleworld.h"
#include "tests/support/tempdir.h"
#include "ui/dialogs.h"
#include "ui/gridcontrol.h"
#include "ui/settings.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>

namespace fs = std::filesystem;

namespace
{

QString q(const fs::path& p)
{
    return QString::fromStdU16String(p.u16string());
}

void BM_PressLoadUntilShown(benchmark::State& state)
{
    TempDir dir;
    writeGameDirectory(dir.path());
    const fs::path map = writeMap(dir / "map0.mul", kMapVariants[0]);
    SettingsStore::setIniFile(q(dir / "settings.ini"));
    setProgramDirectory(dir.path());
    {
        GCMapEditForm form;
        form.resize(1280, 800);
        form.show();
        form.findChild<QLineEdit*>("MapEdit")->setText(q(map));
        form.findChild<QLineEdit*>("UOPathEdit")->setText(q(dir.path()));
        auto* load = form.findChild<QPushButton*>("btnLoad");
        QCoreApplication::processEvents();
        for (auto _ : state) {
            load->click();
            QCoreApplication::processEvents(); // the load runs after the click
            form.mainDrawGrid()->repaint();
            if (!form.hasCellAccess())
                throw std::runtime_error("the sample map did not load");
        }
    }
    setProgramDirectory({});
    SettingsStore::setIniFile({});
}

#ifdef __linux__
// Runs in a child process made by freshRun: the main window on the game
// folder `dir`, `loads` presses of "Load" on its "map0.mul", each until the
// grid is painted. Prints the milliseconds of each, then the resident MiB.
int runFreshChild(const fs::path& dir, int loads)
{
    SettingsStore::setIniFile(q(dir / "fresh-settings.ini"));
    setProgramDirectory(dir);
    GCMapEditForm form;
    form.resize(1280, 800);
    form.show();
    form.findChild<QLineEdit*>("MapEdit")->setText(q(dir / "map0.mul"));
    form.findChild<QLineEdit*>("UOPathEdit")->setText(q(dir));
    auto* load = form.findChild<QPushButton*>("btnLoad");
    QCoreApplication::processEvents();
    for (int i = 0; i < loads; ++i) {
        std::printf("%f ", 1000 * secondsOf([&] {
                               load->click();
                               QCoreApplication::processEvents();
                               form.mainDrawGrid()->repaint();
                           }));
        if (!form.hasCellAccess())
            return 1;
    }
    std::printf("%f\n", residentMiB());
    return 0;
}

// A press of "Load" in a fresh editor until the grid is painted, the first,
// second and third time, against the smallest program that reads the same
// files into fresh memory in a fresh process, and what the editor holds after
// three loads against the files' size.
void BM_FreshPressLoadRatio(benchmark::State& state)
{
    TempDir dir;
    writeGameDirectory(dir.path());
    writeMap(dir / "map0.mul", kMapVariants[0]);
    runFreshLoads(state, dir.path());
}
#endif

} // namespace

BENCHMARK(BM_PressLoadUntilShown)->Unit(benchmark::kMillisecond)->Iterations(10);
#ifdef __linux__
BENCHMARK(BM_FreshPressLoadRatio)->Unit(benchmark::kMillisecond)->Iterations(5);
#endif

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Dialogs::install(std::make_unique<QuietDialogs>());
#ifdef __linux__
    if (argc > 4 && std::strcmp(argv[1], "--fresh-child") == 0) {
        if (std::strcmp(argv[2], "read") == 0) {
            std::printf("%f\n",
                        1000 * secondsOf([&] { readIntoFreshMemory(LoadFiles(argv[3]).all); }));
            return 0;
        }
        return runFreshChild(argv[3], std::atoi(argv[4]));
    }
#endif
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

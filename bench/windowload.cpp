// The main window made offscreen on the sample world: the time from a press
// of "Load" on its biggest map (7168 x 4096) until the map is shown, the
// grid painted once over it.

#include "ui/dialogs.h"
#include "editor/gcmapeditform.h"
#include "ui/gridcontrol.h"
#include "base/programdir.h"
#include "ui/settings.h"
#include "gamefiles/mapvariant.h"
#include "sampleworld/sampleworld.h"
#include "tests/support/tempdir.h"
#include "bench/quietdialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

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

} // namespace

BENCHMARK(BM_PressLoadUntilShown)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Dialogs::install(std::make_unique<QuietDialogs>());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

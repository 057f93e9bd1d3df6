// Full repaints of the map grid into a 1920 x 1080 picture on the generated
// 7168 x 4096 map, against one draw of a prepared picture of that size (the
// floor of any repaint, timed in the same iteration), and against the same
// repaint with a picture cache that keeps nothing, so every cell's tile
// picture is decoded and scaled anew.

#include "base/programdir.h"
#include "bench/quietdialogs.h"
#include "bench/timing.h"
#include "editor/gcmapeditform.h"
#include "editor/tilepicturecache.h"
#include "gamefiles/mapimage.h"
#include "gamefiles/mapvariant.h"
#include "sampleworld/samplestatics.h"
#include "sampleworld/sampleworld.h"
#include "tests/support/tempdir.h"
#include "ui/dialogs.h"
#include "ui/gridcontrol.h"
#include "ui/radiogroup.h"
#include "ui/settings.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace
{

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// The generated world and a main window that has loaded its largest map,
// with the grid taken out of the window so its view is exactly 1920 x 1080.
// Members go away in reverse order: the grid, the window, then the folder.
struct Scene {
    TempDir dir;
    std::unique_ptr<GCMapEditForm> form;
    std::unique_ptr<GridControl> grid;

    Scene()
    {
        writeGameDirectory(dir.path());
        const MapVariant& large = kMapVariants[0];
        const fs::path map = writeMap(dir / "map0.mul", large);
        // The sample world's statics of the map, shown only where a
        // benchmark switches them on.
        sampleworld::writeSampleStatics(dir.path(), 0, large, MapImage::load(map).bytes());
        SettingsStore::setIniFile(QString::fromStdString((dir / "settings.ini").string()));
        setProgramDirectory(dir.path());

        form = std::make_unique<GCMapEditForm>();
        form->findChild<QLineEdit*>("MapEdit")->setText(QString::fromStdString(map.string()));
        form->findChild<QLineEdit*>("UOPathEdit")
            ->setText(QString::fromStdString(dir.path().string()));
        form->findChild<QPushButton*>("btnLoad")->click();
        QCoreApplication::processEvents(); // the load runs after the click
        if (!form->hasCellAccess())
            throw std::runtime_error("the sample map did not load");

        grid.reset(form->mainDrawGrid());
        grid->setParent(nullptr);
        grid->setFrameShape(QFrame::NoFrame);
        grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        grid->resize(kWidth, kHeight);
    }
    void setZoom(int level)
    {
        auto* out = form->findChild<QToolButton*>("ZoomOut");
        auto* in = form->findChild<QToolButton*>("ZoomIn");
        while (form->zoomLevel() > level && out->isEnabled())
            out->click();
        while (form->zoomLevel() < level && in->isEnabled())
            in->click();
        grid->setTopLeft(3000, 1500);
    }

    void setNumbers(bool on)
    {
        form->findChild<RadioGroup*>("ShowAltitudeRadioGroup")->setItemIndex(on ? 0 : 1);
    }
    void setStatics(bool on) { form->findChild<QAction*>("ShowStatics1")->setChecked(on); }
};

// A view that draws one prepared picture of its size, as the grid's view is
// drawn: the floor of a repaint.
class PictureView : public QWidget
{
public:
    explicit PictureView(QImage picture) : picture_(std::move(picture))
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        resize(picture_.size());
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(0, 0, picture_); }

private:
    QImage picture_;
};

// Made by the first benchmark that runs; main ends it while the application
// still exists, so the window goes away inside Qt and the folder with it.
std::unique_ptr<Scene> theScene;

Scene& scene()
{
    if (!theScene)
        theScene = std::make_unique<Scene>();
    return *theScene;
}

// Repaints of the view set up for the state's zoom and numbers, each timed
// with one draw of a prepared picture of the same size.
void repaintAgainstOnePicture(benchmark::State& state)
{
    Scene& s = scene();
    s.setZoom(static_cast<int>(state.range(0)));
    s.setNumbers(state.range(1) != 0);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    s.grid->viewport()->render(&image);
    PictureView prepared(image);
    double repaint = 0, floor = 0;
    for (auto _ : state) {
        repaint += secondsOf([&] { s.grid->viewport()->render(&image); });
        floor += secondsOf([&] { prepared.render(&image); });
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["cells"] = double(s.grid->visibleColumnCount()) * s.grid->visibleRowCount();
    state.counters["picture_draw_ms"] = 1000 * floor / static_cast<double>(state.iterations());
    state.counters["over_picture_draw"] = repaint / floor;
}

void BM_Repaint(benchmark::State& state)
{
    repaintAgainstOnePicture(state);
}

// The same repaint with every cell drawn by its own painter calls, as the
// grid draws when nobody puts its cells together.
void BM_RepaintCellByCell(benchmark::State& state)
{
    Scene& s = scene();
    const GridControl::DrawCellsFn atOnce = s.grid->drawCellsCallback();
    s.grid->setDrawCellsCallback(nullptr);
    repaintAgainstOnePicture(state);
    s.grid->setDrawCellsCallback(atOnce);
}

// The same repaint by the plain rule: the picture cache keeps nothing, so
// every visible cell decodes its tile picture and scales it to the cell anew.
void BM_RepaintFreshDecode(benchmark::State& state)
{
    Scene& s = scene();
    s.setZoom(static_cast<int>(state.range(0)));
    s.setNumbers(state.range(1) != 0);
    TilePictureCache& cache = s.form->pictureCache();
    cache.setKeepPictures(false);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        s.grid->viewport()->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    cache.setKeepPictures(true);
    state.counters["cells"] = double(s.grid->visibleColumnCount()) * s.grid->visibleRowCount();
}

// The same view with the statics marks shown and without, each repaint
// timed in the same iteration.
void BM_RepaintWithStatics(benchmark::State& state)
{
    Scene& s = scene();
    s.setZoom(static_cast<int>(state.range(0)));
    s.setNumbers(false);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    double with = 0, without = 0;
    for (auto _ : state) {
        s.setStatics(true);
        with += secondsOf([&] { s.grid->viewport()->render(&image); });
        s.setStatics(false);
        without += secondsOf([&] { s.grid->viewport()->render(&image); });
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["with_statics_ms"] = 1000 * with / static_cast<double>(state.iterations());
    state.counters["with_over_without"] = with / without;
}

} // namespace

BENCHMARK(BM_RepaintWithStatics)
    ->ArgName("zoom")
    ->Arg(5)
    ->Arg(15)
    ->Arg(45)
    ->Unit(benchmark::kMillisecond);

// Both repaints run the same views, so each pair of lines compares like with like.
static void repaintCases(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"zoom", "numbers"});
    for (const int zoom : {5, 10, 15, 20, 45})
        for (const int numbers : {0, 1})
            b->Args({zoom, numbers});
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Repaint)->Apply(repaintCases);
BENCHMARK(BM_RepaintCellByCell)->Apply(repaintCases);
BENCHMARK(BM_RepaintFreshDecode)->Apply(repaintCases);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Dialogs::install(std::make_unique<QuietDialogs>());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    theScene.reset();
    return 0;
}

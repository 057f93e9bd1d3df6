// Repaint and scroll costs of the grid control at the smallest zoom, where
// the most cells are in view, against filling the same cells straight into
// an image.
#include "ui/gridcontrol.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace
{

constexpr int viewWidth = 1000;
constexpr int viewHeight = 700;

QColor cellColour(int col, int row)
{
    return QColor::fromRgb((col * 7) & 0xFF, (row * 5) & 0xFF, ((col + row) * 3) & 0xFF);
}

// A map-sized grid in an offscreen window, cells filled with a plain colour.
struct MapGrid {
    explicit MapGrid(int cellSize)
    {
        grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        grid.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        grid.setFrameShape(QFrame::NoFrame);
        grid.setColumnCount(7168);
        grid.setRowCount(4096);
        grid.setCellSize(cellSize, cellSize);
        grid.setGridLineWidth(0);
        grid.setBackgroundColor(Qt::black);
        grid.setDrawCellCallback(
            [](QPainter& painter, int col, int row, const QRect& rect, GridCellState) {
                painter.fillRect(rect, cellColour(col, row));
            });
        grid.resize(viewWidth, viewHeight);
        grid.show();
        QApplication::processEvents();
        grid.setTopLeft(3000, 2000);
    }
    GridControl grid;
};

// Baseline: the same cells filled into an image of the view's size.
void BM_FillCellsIntoImage(benchmark::State& state)
{
    const int cell = int(state.range(0));
    QImage image(viewWidth, viewHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        for (int x = 0, col = 3000; x < viewWidth; x += cell, ++col)
            for (int y = 0, row = 2000; y < viewHeight; y += cell, ++row)
                painter.fillRect(QRect(x, y, cell, cell), cellColour(col, row));
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_FillCellsIntoImage)->Arg(5)->Arg(45);

void BM_RepaintWholeView(benchmark::State& state)
{
    MapGrid map(int(state.range(0)));
    for (auto _ : state)
        map.grid.viewport()->repaint();
}
BENCHMARK(BM_RepaintWholeView)->Arg(5)->Arg(45);

// One row down and back, each painted: only the uncovered strip is drawn.
void BM_ScrollOneRow(benchmark::State& state)
{
    MapGrid map(int(state.range(0)));
    int step = 1;
    for (auto _ : state) {
        map.grid.setTopRow(map.grid.topRow() + step);
        step = -step;
        QApplication::processEvents();
    }
}
BENCHMARK(BM_ScrollOneRow)->Arg(5)->Arg(45);

void BM_UpdateOneCell(benchmark::State& state)
{
    MapGrid map(45);
    for (auto _ : state)
        map.grid.updateCell(3005, 2005);
}
BENCHMARK(BM_UpdateOneCell);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

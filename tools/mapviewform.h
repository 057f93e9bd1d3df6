#pragma once

#include "tools/mapoverview.h"

#include <QDialog>

#include <functional>
#include <span>

class QLabel;

// The overview: the open map at one pixel per block in radar colours. A click
// with any mouse button jumps the editor there and closes the window. The
// picture is built once the window shows, from the image as edited.
class MapViewForm : public QDialog
{
    Q_OBJECT
public:
    // `mapBytes` and `colors` must outlive the window. When `mapPathValid` is
    // false the picture stays black, as no map file backs it.
    // With `statics`, each block that holds statics shows its top one.
    MapViewForm(std::span<const std::uint8_t> mapBytes, OverviewSize size,
                const RadarColors& colors, bool mapPathValid, QWidget* parent = nullptr,
                const MapStatics* statics = nullptr);

    // Called with the map cell a click chose, before the window closes.
    void setJump(std::function<void(int x, int y)> jump) { jump_ = std::move(jump); }
    // True once the picture was built.
    bool built() const { return built_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildOverview();
    void MapaMouseDown(const QPoint& pixel);

    QLabel* Mapa = nullptr;
    QLabel* GenerateText = nullptr;
    std::span<const std::uint8_t> mapBytes_;
    OverviewSize size_;
    const RadarColors& colors_;
    const MapStatics* statics_;
    bool mapPathValid_;
    bool built_ = false;
    std::function<void(int, int)> jump_;
};

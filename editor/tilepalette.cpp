#include "editor/tilepalette.h"

#include "editor/dialogs.h"
#include "editor/gridcontrol.h"
#include "editor/tools.h"
#include "gamefiles/glebeerror.h"
#include "gamefiles/tileart.h"
#include "tilesets/texturelist.h"
#include "tilesets/tilegroups.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{

constexpr int RowHeight = 64;
const QColor SortedBackground(128, 128, 128);
const QColor FrameColour(255, 0, 0);

template <typename W> W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

GridControl* makePaletteGrid(QWidget* parent, const char* name, const QColor& background)
{
    auto* grid = named(new GridControl(parent), name);
    grid->setColumnCount(1);
    grid->setDefaultRowHeight(RowHeight);
    grid->setBackgroundColor(background);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid->setThumbTracking(true);
    return grid;
}

} // namespace

TilePalette::TilePalette(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TilePalette"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    // Two rows keep the panel narrow: the find field, then the list controls.
    auto* findRow = new QHBoxLayout;
    findRow->setSpacing(2);
    findRow->addWidget(new QLabel(QStringLiteral("Tile ID :"), this));
    edFindID = named(new QLineEdit(this), "edFindID");
    edFindID->setMaximumWidth(60);
    findRow->addWidget(edFindID);
    btnFind = named(new QPushButton(QStringLiteral("Go"), this), "btnFind");
    btnFind->setMaximumWidth(32);
    findRow->addWidget(btnFind);
    findRow->addStretch(1);
    layout->addLayout(findRow);

    auto* listRow = new QHBoxLayout;
    listRow->setSpacing(2);
    btnCustomTextures = named(new QToolButton(this), "btnCustomTextures");
    btnCustomTextures->setArrowType(Qt::DownArrow);
    btnCustomTextures->setToolTip(QStringLiteral("Texture lists"));
    listRow->addWidget(btnCustomTextures);
    cbSortet = named(new QCheckBox(QStringLiteral("Sorted"), this), "cbSortet");
    cbSortet->setChecked(true);
    listRow->addWidget(cbSortet);
    listRow->addStretch(1);
    layout->addLayout(listRow);

    grids_ = new QStackedWidget(this);
    TextureDrawGrid = makePaletteGrid(grids_, "TextureDrawGrid", Qt::black);
    TextureDrawGrid->setRowCount(FullRowCount);
    SortedTextureGrid = makePaletteGrid(grids_, "SortedTextureGrid", SortedBackground);
    SortedTextureGrid->setRowCount(0);
    grids_->addWidget(TextureDrawGrid);
    grids_->addWidget(SortedTextureGrid);
    grids_->setCurrentWidget(SortedTextureGrid);
    layout->addWidget(grids_, 1);
    for (GridControl* grid : {TextureDrawGrid, SortedTextureGrid})
        grid->viewport()->installEventFilter(this);

    pmCustomTextures = named(new QMenu(this), "pmCustomTextures");
    listGroup_ = new QActionGroup(this);
    listGroup_->setExclusive(true);

    TextureDrawGrid->setDrawCellCallback(
        [this](QPainter& p, int col, int row, const QRect& rect, GridCellState state) {
            TextureDrawGridDrawCell(p, col, row, rect, state);
        });
    SortedTextureGrid->setDrawCellCallback(
        [this](QPainter& p, int col, int row, const QRect& rect, GridCellState state) {
            SortedTextureGridDrawCell(p, col, row, rect, state);
        });
    connect(TextureDrawGrid, &GridControl::clicked, this,
            [this] { runGuarded([this] { TextureDrawGridClick(); }); });
    connect(SortedTextureGrid, &GridControl::clicked, this,
            [this] { runGuarded([this] { SortedTextureGridClick(); }); });
    connect(btnFind, &QPushButton::clicked, this,
            [this] { runGuarded([this] { btnFindClick(); }); });
    connect(edFindID, &QLineEdit::returnPressed, this,
            [this] { runGuarded([this] { btnFindClick(); }); });
    connect(cbSortet, &QCheckBox::clicked, this, [this] { cbSortetClick(); });
    connect(btnCustomTextures, &QToolButton::clicked, this, [this] { btnCustomTexturesClick(); });
}

TilePalette::~TilePalette() = default;

bool TilePalette::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize) {
        for (GridControl* grid : {TextureDrawGrid, SortedTextureGrid})
            if (watched == grid->viewport())
                grid->setDefaultColumnWidth(
                    std::max(1, grid->viewport()->width() - grid->gridLineWidth()));
    }
    return QWidget::eventFilter(watched, event);
}

void TilePalette::runGuarded(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& e) {
        Dialogs::instance().showError(this, QString::fromStdString(e.what()));
    }
}

std::optional<int> TilePalette::rowIdOf(const QString& text)
{
    try {
        return TileIdTextToInt(text.left(4).toStdString());
    } catch (const GlebeError&) {
        return std::nullopt;
    }
}

int TilePalette::statusTileId() const
{
    if (!cbSortet->isChecked())
        return TextureDrawGrid->currentRow();
    return rowIdOf(SortedTextureGrid->cellText(0, SortedTextureGrid->currentRow())).value_or(0);
}

void TilePalette::setShowTextureIds(bool show)
{
    showIds_ = show;
    TextureDrawGrid->updateGrid();
}

GridControl* TilePalette::visibleGrid() const
{
    return cbSortet->isChecked() ? SortedTextureGrid : TextureDrawGrid;
}

void TilePalette::repaintPalettes()
{
    TextureDrawGrid->updateGrid();
    SortedTextureGrid->updateGrid();
}

// --- Drawing -------------------------------------------------------------

void drawTilePicture(QPainter& painter, const TileArt* art, std::uint16_t id, DecoderRange range,
                     bool blackWhenNone, const QRect& rect, Picture& work)
{
    static const TileArt nothingLoaded;
    tilePicture(art ? *art : nothingLoaded, id, range, blackWhenNone, work);
    // The picture words are 5-5-5 with the top bit ignored, which is RGB555.
    const QImage picture(reinterpret_cast<const uchar*>(work.pixels.data()), work.width,
                         work.height, work.width * 2, QImage::Format_RGB555);
    painter.drawImage(rect, picture);
}

void drawCellFrame(QPainter& painter, const QRect& rect)
{
    painter.setPen(FrameColour);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
}

void drawCellLabel(QPainter& painter, const QRect& rect, const QString& text)
{
    const QFontMetrics metrics(painter.font());
    const QRect box(rect.left() + 1, rect.top() + 1, metrics.horizontalAdvance(text),
                    metrics.height());
    painter.fillRect(box, Qt::white);
    painter.setPen(Qt::black);
    painter.drawText(box.left(), box.top() + metrics.ascent(), text);
}

void TilePalette::drawTile(QPainter& painter, int id, const QRect& rect, bool current,
                           bool blackWhenNone)
{
    drawTilePicture(painter, artSource_ ? artSource_() : nullptr, static_cast<std::uint16_t>(id),
                    DecoderRange::MainWindow, blackWhenNone, rect, work_);
    if (current)
        drawCellFrame(painter, rect);
    if (showIds_)
        drawCellLabel(painter, rect,
                      QStringLiteral(" %1 ").arg(QString::fromStdString(IntToSpacedHex(id, 2))));
}

void TilePalette::TextureDrawGridDrawCell(QPainter& painter, int, int row, const QRect& rect,
                                          GridCellState)
{
    drawTile(painter, row, rect, row == TextureDrawGrid->currentRow(), true);
}

void TilePalette::SortedTextureGridDrawCell(QPainter& painter, int, int row, const QRect& rect,
                                            GridCellState)
{
    const bool current = row == SortedTextureGrid->currentRow();
    if (const auto id = rowIdOf(SortedTextureGrid->cellText(0, row))) {
        drawTile(painter, *id, rect, current, false);
        return;
    }
    // A row whose text holds no id (left by a list that failed to load)
    // stays an empty white cell rather than an error on every repaint.
    painter.fillRect(rect, Qt::white);
    if (current)
        drawCellFrame(painter, rect);
}

// --- Picking and finding -------------------------------------------------

void TilePalette::pickTile(int id)
{
    selectedTileId_ = id;
}

void TilePalette::TextureDrawGridClick()
{
    if (drawingModes_)
        drawingModes_->setCurrentIndex(1);
    pickTile(TextureDrawGrid->currentRow());
    if (updateStatusLine_)
        updateStatusLine_();
}

void TilePalette::SortedTextureGridClick()
{
    if (drawingModes_)
        drawingModes_->setCurrentIndex(1);
    const QString text = SortedTextureGrid->cellText(0, SortedTextureGrid->currentRow());
    pickTile(TileIdTextToInt(text.left(4).toStdString()));
    if (updateStatusLine_)
        updateStatusLine_();
}

int TilePalette::FindSortedRow(int id) const
{
    for (int row = 0; row < SortedTextureGrid->rowCount(); ++row)
        if (rowIdOf(SortedTextureGrid->cellText(0, row)) == id)
            return row;
    return -1;
}

void TilePalette::ShowTileInPalette(int id)
{
    if (cbSortet->isChecked()) {
        const int row = FindSortedRow(id);
        if (row < 0)
            return;
        SortedTextureGrid->updateGrid();
        selectedTileId_ = id;
        SortedTextureGrid->setTopRow(row);
        SortedTextureGrid->drawTransientFrame(0, row, FrameColour);
        return;
    }
    TextureDrawGrid->updateGrid();
    selectedTileId_ = id;
    TextureDrawGrid->setTopRow(id);
    if (id >= 0 && id < FullRowCount)
        TextureDrawGrid->drawTransientFrame(0, id, FrameColour);
}

void TilePalette::btnFindClick()
{
    const QString text = edFindID->text();
    if (text.isEmpty())
        return;
    ShowTileInPalette(TileIdTextToInt(text.toStdString()));
}

void TilePalette::cbSortetClick()
{
    grids_->setCurrentWidget(visibleGrid());
}

// --- Texture lists -------------------------------------------------------

void TilePalette::btnCustomTexturesClick()
{
    pmCustomTextures->popup(btnCustomTextures->mapToGlobal(QPoint(13, 0)));
}

void TilePalette::LoadTextureList(const QString& name)
{
    std::vector<std::string> rows;
    rows.reserve(static_cast<std::size_t>(SortedTextureGrid->rowCount()));
    for (int row = 0; row < SortedTextureGrid->rowCount(); ++row)
        rows.push_back(SortedTextureGrid->cellText(0, row).toStdString());

    const auto apply = [this](const std::vector<std::string>& texts) {
        SortedTextureGrid->clearCellTexts();
        SortedTextureGrid->setRowCount(static_cast<int>(texts.size()));
        for (std::size_t i = 0; i < texts.size(); ++i)
            SortedTextureGrid->setCellText(0, static_cast<int>(i),
                                           QString::fromStdString(texts[i]));
        SortedTextureGrid->updateGrid();
    };
    try {
        loadTextureListRows(rows, textureListPath(name.toStdString()));
    } catch (...) {
        apply(rows);
        throw;
    }
    apply(rows);
}

void TilePalette::FillTextureListMenu(const QString& nameInUse)
{
    pmCustomTextures->clear();
    for (QAction* old : listGroup_->actions())
        listGroup_->removeAction(old);
    for (const std::string& list : enumerateTextureLists()) {
        const QString name = QString::fromStdString(list);
        QAction* entry = pmCustomTextures->addAction(name);
        entry->setCheckable(true);
        entry->setChecked(name == nameInUse);
        listGroup_->addAction(entry);
        connect(entry, &QAction::triggered, this, [this, entry, name] {
            entry->setChecked(true);
            runGuarded([this, name] { LoadTextureList(name); });
        });
    }
}

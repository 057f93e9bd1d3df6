#pragma once

#include "editing/custombrush.h"
#include "gamefiles/picture.h"

#include <QDialog>
#include <QPixmap>
#include <QStringList>

#include <functional>
#include <memory>

class GridControl;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPainter;
class QPushButton;
class QSpinBox;
class TileArt;
class TilePickerStrip;
struct GridCellState;

// The custom brush dialog: a pattern of up to 10 x 10 cells is drawn with
// tiles taken from the picker (the default texture list, after a "NODRAW"
// row), a brush file can be loaded into it, and "OK" saves it under the name
// in the name field. Made anew for every use and shown modally.
class GCCustomBrush : public QDialog
{
    Q_OBJECT
public:
    // Builds the controls: a 5 x 5 pattern of "NODRAW" cells, the current
    // tile "NODRAW", the picker filled from the default texture list (an
    // unreadable list is reported and leaves the picker with its "NODRAW" row
    // only). `art` gives the pictures, null while no map is loaded; it must
    // outlive the dialog.
    explicit GCCustomBrush(const TileArt* art, QWidget* parent = nullptr);
    ~GCCustomBrush() override;

    // The names the brush drop-down offers; no name is chosen by this.
    void setBrushNames(const QStringList& names);

    // The pattern as drawn: column and row counts and every cell's tile.
    BrushPattern pattern() const;
    // The tile a pattern cell receives when selected; BrushPattern::NoDraw for "NODRAW".
    int currentTile() const { return currentTile_; }

    // Puts the brush file `name` into the pattern, sized to its largest
    // column and row, and the name into the name field. Throws GlebeError when
    // the name is not plain or the file cannot be read; the pattern is then
    // 1 x 1 "NODRAW" with the name in the field.
    void LoadBrushIntoDialog(const QString& name);
    // Writes the pattern to the brush file named in the name field, or asked
    // for when the field is empty; an empty answer saves nothing. Throws
    // GlebeError when the name is not plain or the file cannot be written.
    void SaveBrush();

private:
    void FormCreate();
    void BrushGridDrawCell(QPainter& painter, int col, int row, const QRect& rect,
                           GridCellState state);
    bool BrushGridSelectCell(int col, int row);
    void smallDrawGridClick();
    void btnFindClick();
    void udRowsClick(int position);
    void udColsClick(int position);
    void edBrushNameChange();
    void cbCustomBrushesChange(const QString& text);
    void BitBtn1Click();
    // The pattern made 1 x 1 "NODRAW" (all hundred cells cleared) and the
    // name put into the name field: a load's first steps.
    void clearPattern(const QString& name);
    void showPattern(const BrushPattern& pattern);

    QLineEdit* edBrushName = nullptr;
    QComboBox* cbCustomBrushes = nullptr;
    GridControl* BrushGrid = nullptr;
    QSpinBox* udRows = nullptr;
    QLineEdit* edRows = nullptr;
    QSpinBox* udCols = nullptr;
    QLineEdit* edCols = nullptr;
    std::unique_ptr<TilePickerStrip> strip_;
    QLineEdit* edFindID = nullptr;
    QPushButton* btnFind = nullptr;
    QCheckBox* cbShowID = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;

    const TileArt* art_ = nullptr;
    int currentTile_ = BrushPattern::NoDraw;
    QPixmap noDraw_;
    Picture work_;
};

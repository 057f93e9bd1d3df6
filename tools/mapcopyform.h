#pragma once

#include "tools/mapcopy.h"

#include <QDialog>

#include <filesystem>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// The map copy window: a rectangle of cells from one map file into another
// (or the same) file on disk. Shown modally; the caller jumps the map view
// to (0, 0) after it closes.
class MapCopyForm : public QDialog
{
    Q_OBJECT
public:
    explicit MapCopyForm(QWidget* parent = nullptr);

    // Destination files that copies of this window wrote to.
    const std::vector<std::filesystem::path>& writtenFiles() const { return written_; }

private:
    enum class Side { Source, Destination };

    void buildLayout();
    void btnSourceFileClick();
    void btnDestinationFileClick();
    void EditSourceMapChange();
    void EditDestinationMapChange();
    void pathChanged();
    void IdentifyMapFile(Side side);
    void CheckAllCoordinates();
    void EditSX1Change();
    void EditSX2Change();
    void EditSY1Change();
    void EditSY2Change();
    void EditDXChange();
    void EditDYChange();
    // The largest coordinates of a side's map; 0 when it is not recognised.
    int largestX(Side side) const;
    int largestY(Side side) const;
    // The source check of X1, X2 (horizontal) or Y1, Y2 (vertical).
    void checkSource(QLineEdit* edit, int largest);
    void checkDestination(QLineEdit* edit, QLineEdit* first, QLineEdit* second, int largest);
    void btnCopyClick();

    QLineEdit* EditSourceMap = nullptr;
    QLineEdit* EditDestinationMap = nullptr;
    QPushButton* btnSourceFile = nullptr;
    QPushButton* btnDestinationFile = nullptr;
    QLineEdit* EditSX1 = nullptr;
    QLineEdit* EditSY1 = nullptr;
    QLineEdit* EditSX2 = nullptr;
    QLineEdit* EditSY2 = nullptr;
    QLineEdit* EditDX = nullptr;
    QLineEdit* EditDY = nullptr;
    QLabel* TextSMapInfo = nullptr;
    QLabel* TextSMapSize = nullptr;
    QLabel* TextDMapInfo = nullptr;
    QLabel* TextDMapSize = nullptr;
    QPushButton* btnCopy = nullptr;
    QProgressBar* ProgressBar = nullptr;

    // The sides' maps as last recognised (empty: not recognised).
    std::optional<CopyMapVariant> sourceMap_;
    std::optional<CopyMapVariant> destinationMap_;
    std::vector<std::filesystem::path> written_;
};

#pragma once

#include <QDialog>

#include <filesystem>
#include <vector>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

// The map enlargement window: any recognised map file written into a new
// 7168 x 4096 map file. Shown modally.
class MapExtendForm : public QDialog
{
    Q_OBJECT
public:
    explicit MapExtendForm(QWidget* parent = nullptr);

    // Map files that enlargements of this window wrote.
    const std::vector<std::filesystem::path>& writtenFiles() const { return written_; }

private:
    void buildLayout();
    void TLMapLoadClick();
    void SourceMapChange();
    // Recognises the source and shows its name and size ("None" when unknown).
    void NazevMapy();
    void TLMapSaveClick();

    QLineEdit* SourceMap = nullptr;
    QToolButton* TLMapLoad = nullptr;
    QLabel* MapInfo = nullptr;
    QLabel* MapSize = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QLabel* ProgressInfo = nullptr;
    QPushButton* TLMapSave = nullptr;

    std::vector<std::filesystem::path> written_;
};

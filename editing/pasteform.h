#pragma once

#include "base/cellrecast.h"

#include <QWidget>

class QCloseEvent;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

// The options of a copied area floating over the map: turn it, mirror it,
// shift its altitudes, remap its tiles, and see what placing it at the
// pointer would do. It gathers values; the area tools do the work.
class PasteForm : public QWidget
{
    Q_OBJECT
public:
    explicit PasteForm(QWidget* parent);

    // The altitude shift and the remap list as typed. Throws GlebeError
    // "Line N of the remap list: ..." for a list that is not pairs of tile ids.
    CellRecast recast() const;
    // Shows what placing the area would do, or why the options are refused.
    void setDryRunText(const QString& text);

protected:
    // Closing the window drops the floating area, as "Cancel" does.
    void closeEvent(QCloseEvent* event) override;

signals:
    void rotateClicked();
    void mirrorClicked();
    // The shift or the remap list changed.
    void optionsChanged();
    void cancelClicked();

private:
    QPushButton* btnRotate = nullptr;
    QPushButton* btnMirror = nullptr;
    QSpinBox* udZShift = nullptr;
    QPlainTextEdit* edRemap = nullptr;
    QLabel* lblDryRun = nullptr;
    QPushButton* btnCancel = nullptr;
};

#pragma once

#include <QObject>
#include <QString>

#include <string>
#include <vector>

class MapDocument;
class MapWindow;
class QComboBox;
class QToolButton;

// Custom brushes in the main window: the brush drop-down of the tool bar,
// the brush in use that the "Brush" tool stamps, and the "Edit" button that
// opens the brush dialog.
class BrushCommands : public QObject
{
    Q_OBJECT
public:
    // Takes the drop-down and the "Edit" button over; no brush is in use.
    BrushCommands(MapDocument& document, MapWindow& window, QComboBox* brushList,
                  QToolButton* editButton, QObject* parent);

    // The drop-down lists the brush files; choosing a name loads that brush
    // for the "Brush" tool.
    void ListBrushes();
    // Replaces the brush in use by the lines of the brush file `name`.
    void LoadCurrentBrush(const QString& name);
    // The drop-down's text changed: a name of a brush file loads it, any
    // other text leaves no brush in use.
    void cbCustomBrushesChange(const QString& text);
    // "Edit": the brush dialog, modal; after OK the list is built again.
    void SpeedButton6Click();

signals:
    // The brush in use changed: its lines, one per brush cell (none when no
    // brush is in use).
    void currentBrushChanged(const std::vector<std::string>& lines);

private:
    MapDocument& document_;
    MapWindow& window_;
    QComboBox* cbCustomBrushes;
    QToolButton* SpeedButton6;
};

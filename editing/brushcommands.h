#pragma once

#include <QObject>
#include <QString>

class MapDocument;
class MapEditController;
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
    BrushCommands(MapDocument& document, MapWindow& window, MapEditController& editing,
                  QComboBox* brushList, QToolButton* editButton, QObject* parent);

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

private:
    MapDocument& document_;
    MapWindow& window_;
    MapEditController& editing_;
    QComboBox* cbCustomBrushes;
    QToolButton* SpeedButton6;
};

#pragma once

#include <QObject>

class DrawingModeList;
class MapDocument;
class MapWindow;
class QAction;
class TilePalette;

// "Options..." in the main window: opens the options dialog and, on OK,
// confirms the gathered groups and lists with the palette and the
// drawing-mode list they change.
class OptionsCommands : public QObject
{
    Q_OBJECT
public:
    // Enables and connects the menu command `options`.
    OptionsCommands(MapDocument& document, MapWindow& window, TilePalette& palette,
                    DrawingModeList& drawingModes, QAction* options, QObject* parent);

    // The options dialog, modal.
    void Options1Click();

private:
    MapDocument& document_;
    MapWindow& window_;
    TilePalette& palette_;
    DrawingModeList& drawingModes_;
};

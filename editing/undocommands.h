#pragma once

#include <QObject>

class MapDocument;
class QAction;

// "Undo" (the newest cell Paint or Fill painted), "Undo Stroke" and "Redo"
// of the "Edit" menu on the document's undo history; the captions of the
// last two tell what they would take back or put back, and each is enabled
// only while it would do something.
class UndoCommands : public QObject
{
    Q_OBJECT
public:
    UndoCommands(MapDocument& document, QAction* undo, QAction* undoStroke, QAction* redo,
                 QObject* parent);

private:
    void updateActions();

    MapDocument& document_;
    QAction* undoStroke_;
    QAction* redo_;
};

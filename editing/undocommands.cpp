#include "editing/undocommands.h"

#include "document/mapdocument.h"
#include "editing/editingmessages.h"

#include <QAction>

UndoCommands::UndoCommands(MapDocument& document, QAction* undo, QAction* undoStroke, QAction* redo,
                           QObject* parent)
    : QObject(parent), document_(document), undoStroke_(undoStroke), redo_(redo)
{
    connect(undo, &QAction::triggered, this, [this] { document_.undoCell(); });
    connect(undoStroke_, &QAction::triggered, this, [this] { document_.undoStroke(); });
    connect(redo_, &QAction::triggered, this, [this] { document_.redo(); });
    connect(&document_, &MapDocument::historyChanged, this, &UndoCommands::updateActions);
    updateActions();
}

void UndoCommands::updateActions()
{
    const auto stroke = document_.undoHistory().nextUndoStroke();
    undoStroke_->setText(QString::fromStdString(editmsg::undoStrokeText(stroke)));
    undoStroke_->setEnabled(stroke.has_value());
    const auto redo = document_.undoHistory().nextRedo();
    redo_->setText(QString::fromStdString(editmsg::redoText(redo)));
    redo_->setEnabled(redo.has_value());
}

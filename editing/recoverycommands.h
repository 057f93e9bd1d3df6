#pragma once

#include <QObject>

class CellBatch;
class MapDocument;
class MapRecovery;
class MapWindow;

// The recovery journal of the main window's map: every cell write of the
// document goes to the journal, a load, reload or save starts it afresh,
// and at start-up a journal left by a crash is offered back.
class RecoveryCommands : public QObject
{
    Q_OBJECT
public:
    RecoveryCommands(MapDocument& document, MapWindow& window, QObject* parent);

    // Offers the changes of a journal left by an earlier session back; a
    // journal whose changes cannot be put back is deleted after the user
    // was told why.
    void offerRecovery();
    // The changes were saved or given up and the window closes: the journal
    // goes.
    void discard();

private:
    // Hands the new contents of cell (x, y) to the journal.
    void journalCell(int x, int y);
    // Hands the new contents of every cell of `cells` to the journal, in
    // the order they were written.
    void journalCells(const CellBatch& cells);

    MapDocument& document_;
    MapWindow& window_;
    MapRecovery* recovery_;
};

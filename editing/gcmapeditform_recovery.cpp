// The main window's part in the recovery journal: every cell write of the
// loaded map goes to the journal, a load or save starts it afresh, and at
// start-up a journal left by a crash is offered back.

#include "editing/editingmessages.h"
#include "editing/maprecovery.h"
#include "ui/dialogs.h"
#include "editor/gcmapeditform.h"
#include "ui/gridcontrol.h"
#include "ui/textconversions.h"
#include "gamefiles/fileio.h"

#include <QLineEdit>

#include <system_error>

void GCMapEditForm::createRecovery()
{
    recovery_ = new MapRecovery(this);
}

void GCMapEditForm::journalCell(int x, int y)
{
    if (const auto cell = files_->map.ReadCell(x, y))
        recovery_->cellWritten(x, y, *cell);
}

void GCMapEditForm::offerRecovery()
{
    const std::filesystem::path file = recovery_->journalFile();
    if (file.empty())
        return;
    std::error_code error;
    if (!std::filesystem::exists(file, error))
        return;
    // A journal is deleted only once the user was told or gave it up.
    const auto tellAndRemove = [&](const std::string& text) {
        Dialogs::instance().showMessage(this, QString::fromStdString(text));
        std::filesystem::remove(file, error);
    };
    const auto journal = readRecoveryJournal(file);
    if (!journal || journal->records.empty()) {
        tellAndRemove(editmsg::unreadableJournal(displayPath(file)));
        return;
    }
    const RecoveryJournalHeader& header = journal->header;
    const std::string mapName = utf8Name(header.mapPath);
    std::string question;
    switch (journalFit(header)) {
    case JournalFit::Matches:
        question = editmsg::restoreUnsavedChanges(mapName);
        break;
    case JournalFit::MapChanged:
        // Each record names one whole cell, so it still lands on that cell;
        // whether the cells around fit is for the user to judge.
        question = editmsg::restoreOntoChangedMap(mapName);
        break;
    case JournalFit::MapResized:
        // The records would land on other cells.
        tellAndRemove(editmsg::cannotRestoreResizedMap(mapName));
        return;
    case JournalFit::MapGone:
        tellAndRemove(editmsg::cannotRestoreMissingMap(mapName));
        return;
    }
    if (!Dialogs::instance().confirm(this, QString::fromStdString(question))) {
        std::filesystem::remove(file, error);
        return;
    }

    // The same load as "Load" with the journal's files; a load that fails
    // (and has shown why) keeps the journal for the next start.
    UOPathEdit->setText(QString::fromStdU16String(header.gameDir.u16string()));
    MapEdit->setText(QString::fromStdU16String(header.mapPath.u16string()));
    btnLoadClick();
    if (!hasCellAccess() || loadedMapPath_ != header.mapPath)
        return;
    // Written past the undo history: the restored cells are the starting
    // point of this session. Each write marks the map changed and goes into
    // the new journal.
    for (const JournalRecord& record : journal->records)
        files_->map.WriteCell(record.x, record.y, record.cell);
    recovery_->flush();
    repaintMap();
    UpdateStatusLine();
}

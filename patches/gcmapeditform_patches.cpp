// The main window's part in point patches and the coordinates index: the
// "&Extra" commands, the "List" button and the grid's Insert key.

#include "editing/mapeditcontroller.h"
#include "ui/dialogs.h"
#include "editor/gcmapeditform.h"
#include "ui/modalrun.h"
#include "base/programdir.h"
#include "ui/textconversions.h"
#include "patches/inifile.h"
#include "patches/listform.h"
#include "patches/patcheditform.h"
#include "patches/patchmessages.h"
#include "patches/pointpatch.h"
#include "tools/progressform.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>

namespace
{

// Where the patch file dialog starts: the program folder after the first run.
QString patchFolder;

} // namespace

void GCMapEditForm::createPatchCommands()
{
    PatchMap->setEnabled(true);
    PatchEditor->setEnabled(true);
    connect(PatchMap, &QAction::triggered, this, [this] { runHandler([this] { PatchMapClick(); }); },
            Qt::QueuedConnection);
    connect(PatchEditor, &QAction::triggered, this, [this] { runHandler([this] { PatchEditorClick(); }); });
    connect(List, &QPushButton::clicked, this, [this] { runHandler([this] { ListClick(); }); },
            Qt::QueuedConnection);
    editing_->hooks().insertKey = [this] {
        PatchEditForm* editor = PatchEditForm::shared();
        if (editor == nullptr || !editor->isVisible() || !hasCellAccess())
            return;
        if (const auto cell = files_->map.ReadCell(HoverCell.x(), HoverCell.y()))
            editor->addMapCell(HoverCell.x(), HoverCell.y(), cell->altitude, cell->tileId);
        UpdateStatusLine();
    };
}

void GCMapEditForm::PatchEditorClick()
{
    PatchEditForm* editor = PatchEditForm::shared();
    if (editor == nullptr)
        editor = new PatchEditForm(this);
    editor->show();
    editor->raise();
    editor->activateWindow();
}

void GCMapEditForm::ListClick()
{
    ListForm list(this);
    runModal(list);
}

void GCMapEditForm::PatchMapClick()
{
    if (!hasCellAccess()) {
        repaintMap();
        return;
    }
    const QString name = Dialogs::instance().openFileName(
        this, QString(), QDir(patchFolder).filePath(QStringLiteral("ovglebecraft.ovp")),
        QStringLiteral("Orvane Glebecraft (*.ovp)"));
    if (name.isEmpty()) {
        repaintMap();
        return;
    }
    patchFolder = QString::fromStdU16String(programDirectory().u16string());
    const IniFile file = IniFile::readExisting(std::filesystem::path(name.toStdU16String()));
    const int count = file.entryCount();
    if (count == 0) {
        Dialogs::instance().showMessage(this, toQString(patchmsg::FileEmptyOrCorrupted));
        return;
    }
    // Events run after every entry: nothing may load another map, close the
    // window or start a second run meanwhile. Painting goes on as usual.
    for (QWidget* w : std::initializer_list<QWidget*>{btnLoad, btnSave})
        w->setEnabled(false);
    PatchMap->setEnabled(false);
    const auto restore = qScopeGuard([this] {
        btnLoad->setEnabled(true);
        btnSave->setEnabled(true);
        PatchMap->setEnabled(true);
    });
    ProgressForm progress;
    progress.startItems(count);
    const int skipped = applyPointPatch(
        file, files_->map, [&progress](int i, std::optional<std::pair<int, int>> cell) {
            progress.showItem(i, cell ? QStringLiteral("Patching (X, Y): %1, %2")
                                            .arg(cell->first)
                                            .arg(cell->second)
                                      : progress.barText()->text());
        });
    progress.hide();
    repaintMap();
    if (skipped > 0)
        Dialogs::instance().showMessage(this, toQString(patchmsg::entriesSkipped(skipped)));
}

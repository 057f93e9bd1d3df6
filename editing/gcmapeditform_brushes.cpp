// The main window's part in custom brushes: the brush drop-down of the tool
// bar, the brush in use that the "Brush" tool stamps, and the "Edit" button
// that opens the brush dialog.

#include "editing/custombrush.h"
#include "editing/gccustombrush.h"
#include "editing/mapeditcontroller.h"
#include "editor/gcmapeditform.h"
#include "ui/modalrun.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QStringList>
#include <QToolButton>

void GCMapEditForm::createBrushLineList()
{
    editing_->setCurrentBrush({});
    // A typed name goes into no list; only a name chosen from the list is "activated".
    cbCustomBrushes->setInsertPolicy(QComboBox::NoInsert);
    connect(cbCustomBrushes, &QComboBox::editTextChanged, this, [this](const QString& text) {
        runHandler([this, text] { cbCustomBrushesChange(text); });
    });
    connect(cbCustomBrushes, &QComboBox::textActivated, this,
            [this](const QString& text) { runHandler([this, text] { LoadCurrentBrush(text); }); });
    // Opens a dialog: runs once the click has returned, as every such command.
    connect(
        SpeedButton6, &QToolButton::clicked, this,
        [this] { runHandler([this] { SpeedButton6Click(); }); }, Qt::QueuedConnection);
}

void GCMapEditForm::fillCustomBrushes()
{
    ListBrushes();
}

void GCMapEditForm::ListBrushes()
{
    // Rebuilding chooses no name, so the brush in use keeps its lines.
    const QSignalBlocker quiet(cbCustomBrushes);
    cbCustomBrushes->clear();
    for (const std::string& name : brushNames())
        cbCustomBrushes->addItem(QString::fromStdString(name));
    cbCustomBrushes->setCurrentIndex(-1);
    cbCustomBrushes->clearEditText();
}

void GCMapEditForm::LoadCurrentBrush(const QString& name)
{
    editing_->setCurrentBrush({});
    editing_->setCurrentBrush(readBrushLines(name.toStdString()));
}

void GCMapEditForm::cbCustomBrushesChange(const QString& text)
{
    // While a name is being typed it names no brush yet; that is no error.
    if (brushFileExists(text.toStdString()))
        LoadCurrentBrush(text);
    else
        editing_->setCurrentBrush({});
}

void GCMapEditForm::SpeedButton6Click()
{
    GCCustomBrush dialog(files_ ? &files_->art : nullptr, this);
    QStringList names;
    for (int i = 0; i < cbCustomBrushes->count(); ++i)
        names << cbCustomBrushes->itemText(i);
    dialog.setBrushNames(names);
    if (runModal(dialog) == QDialog::Accepted)
        ListBrushes();
}

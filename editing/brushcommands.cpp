#include "editing/brushcommands.h"

#include "document/mapdocument.h"
#include "editing/custombrush.h"
#include "editing/gccustombrush.h"
#include "ui/errorreport.h"
#include "ui/mapwindow.h"
#include "ui/modalrun.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QStringList>
#include <QToolButton>

BrushCommands::BrushCommands(MapDocument& document, MapWindow& window, QComboBox* brushList,
                             QToolButton* editButton, QObject* parent)
    : QObject(parent), document_(document), window_(window), cbCustomBrushes(brushList),
      SpeedButton6(editButton)
{
    // A typed name goes into no list; only a name chosen from the list is "activated".
    cbCustomBrushes->setInsertPolicy(QComboBox::NoInsert);
    connect(cbCustomBrushes, &QComboBox::editTextChanged, this, [this](const QString& text) {
        runReportingErrors([this, text] { cbCustomBrushesChange(text); });
    });
    connect(cbCustomBrushes, &QComboBox::textActivated, this, [this](const QString& text) {
        runReportingErrors([this, text] { LoadCurrentBrush(text); });
    });
    // Opens a dialog: runs once the click has returned, as every such command.
    connect(
        SpeedButton6, &QToolButton::clicked, this,
        [this] { runReportingErrors([this] { SpeedButton6Click(); }); }, Qt::QueuedConnection);
}

void BrushCommands::ListBrushes()
{
    // Rebuilding chooses no name, so the brush in use keeps its lines.
    const QSignalBlocker quiet(cbCustomBrushes);
    cbCustomBrushes->clear();
    for (const std::string& name : brushNames())
        cbCustomBrushes->addItem(QString::fromStdString(name));
    cbCustomBrushes->setCurrentIndex(-1);
    cbCustomBrushes->clearEditText();
}

void BrushCommands::LoadCurrentBrush(const QString& name)
{
    // A brush file that cannot be read leaves no brush in use.
    emit currentBrushChanged({});
    emit currentBrushChanged(readBrushLines(name.toStdString()));
}

void BrushCommands::cbCustomBrushesChange(const QString& text)
{
    // While a name is being typed it names no brush yet; that is no error.
    if (brushFileExists(text.toStdString()))
        LoadCurrentBrush(text);
    else
        emit currentBrushChanged({});
}

void BrushCommands::SpeedButton6Click()
{
    GCCustomBrush dialog(document_.files() ? &document_.files()->art : nullptr,
                         window_.dialogParent());
    QStringList names;
    for (int i = 0; i < cbCustomBrushes->count(); ++i)
        names << cbCustomBrushes->itemText(i);
    dialog.setBrushNames(names);
    if (runModal(dialog) == QDialog::Accepted)
        ListBrushes();
}

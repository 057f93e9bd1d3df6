#include "tools/mapextendform.h"

#include "gamefiles/mapcontainer.h"
#include "gamefiles/mapsource.h"
#include "gamefiles/mapvariant.h"
#include "tools/mapextend.h"
#include "tools/toolmessages.h"
#include "ui/boxtitle.h"
#include "ui/dialogs.h"
#include "ui/errorreport.h"
#include "ui/eventpump.h"
#include "ui/mapfilefilter.h"
#include "ui/textconversions.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{

// Plain maps and the containers current clients ship.
const char* const kTargetFilter = "Ultima Online MAP (*.mul *.uop)";

} // namespace

MapExtendForm::MapExtendForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("MapExtendForm");
    setWindowTitle("Orvane Glebecraft - Map Enlagement");
    buildLayout();
    connect(SourceMap, &QLineEdit::textChanged, this,
            reportingErrors(this, &MapExtendForm::SourceMapChange));
    // Commands that open a dialog or a message run once the click has returned.
    connect(TLMapLoad, &QToolButton::clicked, this,
            reportingErrors(this, &MapExtendForm::TLMapLoadClick), Qt::QueuedConnection);
    connect(TLMapSave, &QPushButton::clicked, this,
            reportingErrors(this, &MapExtendForm::TLMapSaveClick), Qt::QueuedConnection);
}

void MapExtendForm::buildLayout()
{
    auto* column = new QVBoxLayout(this);
    auto* caption = new QLabel("Path to map file (source) :", this);
    SourceMap = new QLineEdit(this);
    SourceMap->setObjectName("SourceMap");
    SourceMap->setAccessibleName(caption->text());
    // The path can come only from the load dialog, not from typing.
    SourceMap->setReadOnly(true);
    SourceMap->setMinimumWidth(320);
    caption->setBuddy(SourceMap);
    TLMapLoad = new QToolButton(this);
    TLMapLoad->setObjectName("TLMapLoad");
    TLMapLoad->setText("...");
    TLMapLoad->setToolTip("Choose the source map");
    TLMapLoad->setAccessibleName(TLMapLoad->toolTip());
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(SourceMap, 1);
    pathRow->addWidget(TLMapLoad);
    column->addWidget(caption);
    column->addLayout(pathRow);

    auto* box = titledBox(" Map file information ", this);
    box->setObjectName("MapInfoBox");
    auto* rows = new QVBoxLayout(box);
    // The starting text is the one TLMapSaveClick tests for, so saving is refused until a map is
    // recognised.
    MapInfo = new QLabel(qtext(kNoVariant), box);
    MapInfo->setObjectName("MapInfo");
    MapSize = new QLabel(qtext(kNoVariant), box);
    MapSize->setObjectName("MapSize");
    rows->addWidget(MapInfo);
    rows->addWidget(MapSize);
    column->addWidget(box);

    ProgressInfo = new QLabel(this);
    ProgressInfo->setObjectName("ProgressInfo");
    ProgressInfo->setAlignment(Qt::AlignCenter);
    column->addWidget(ProgressInfo);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName("ProgressBar");
    ProgressBar->setAccessibleName("Enlargement progress");
    // ProgressInfo shows the phase and its percentage instead.
    ProgressBar->setTextVisible(false);
    ProgressBar->setValue(0);
    column->addWidget(ProgressBar);
    TLMapSave = new QPushButton("Enlarge to Mondain's Legacy", this);
    TLMapSave->setObjectName("TLMapSave");
    TLMapSave->setAccessibleName(TLMapSave->text());
    column->addWidget(TLMapSave, 0, Qt::AlignRight);
}

void MapExtendForm::TLMapLoadClick()
{
    const QString chosen = Dialogs::instance().openFileName(
        this, QString(), QFileInfo(SourceMap->text()).absolutePath(), mapFileFilter());
    if (!chosen.isEmpty())
        SourceMap->setText(chosen);
}

void MapExtendForm::SourceMapChange()
{
    NazevMapy();
}

void MapExtendForm::NazevMapy()
{
    MapInfo->setText(qtext(kNoVariant));
    MapSize->setText(qtext(kNoVariant));
    if (!QFileInfo(SourceMap->text()).isFile())
        return;
    // Recognised as the editor recognises a map, a container by the size of
    // the map its entries make; a damaged one is reported.
    const std::optional<MapVariant> variant = MapSource::open(toPath(SourceMap->text())).variant();
    if (variant) {
        MapInfo->setText(qtext(variant->name));
        MapSize->setText(qtext(variant->sizeText));
    }
}

void MapExtendForm::TLMapSaveClick()
{
    if (MapInfo->text() == qtext(kNoVariant)) {
        Dialogs::instance().showMessage(this, qtext(toolmsg::WrongSourceMap));
        return;
    }
    // The target's name decides its kind: a container source proposes a container.
    const QFileInfo source(SourceMap->text());
    // Only a proposal: enlargeMap goes by the name finally chosen. Should the proposal name the
    // source itself, enlargeMap refuses it before writing.
    const std::string proposed =
        isContainerName(source.fileName().toStdString()) ? containerFileName(0) : "map0.mul";
    const QString target = Dialogs::instance().saveFileName(
        this, QString(), source.absolutePath() + '/' + QString::fromStdString(proposed),
        kTargetFilter);
    if (target.isEmpty())
        return;

    // Events run during the enlargement, and a second click must not start another one inside it.
    TLMapSave->setEnabled(false);
    const auto restore = qScopeGuard([this] { TLMapSave->setEnabled(true); });
    EventPump letEventsRun;
    EnlargeDisplay display;
    // Called once for each phase: a "6144x4096" source gives 7168 while creating and 6143, its
    // largest X, while copying.
    display.setRange = [this](int maximum) { ProgressBar->setRange(0, maximum); };
    display.setPosition = [this](int position) { ProgressBar->setValue(position); };
    display.setText = [this](const std::string& text) {
        ProgressInfo->setText(QString::fromStdString(text));
    };
    display.letEventsRun = [&letEventsRun] { letEventsRun(); };
    // The converted arguments are temporaries that last until the call ends, as the string_view of
    // the size text requires. Label changes made while events run do not reach them.
    enlargeMap(toPath(SourceMap->text()), MapSize->text().toStdString(), toPath(target), display);
    // Reached only on success; after an error the target has not been changed and must not be
    // listed.
    written_.push_back(toPath(target));
}

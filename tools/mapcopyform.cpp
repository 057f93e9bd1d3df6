#include "tools/mapcopyform.h"

#include "base/numbertext.h"
#include "ui/boxtitle.h"
#include "ui/dialogs.h"
#include "ui/errorreport.h"
#include "ui/eventpump.h"
#include "ui/fieldstate.h"
#include "ui/textconversions.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace
{

// Plain maps and the containers current clients ship.
const char* const kFilter = "Ultima Online MAP (*.mul *.uop)";

// Both field checks return on empty text before they get here, so a field the user has just
// cleared is not converted by them.
int fieldValue(const QLineEdit* edit)
{
    return StrToInt(edit->text().toStdString());
}

// A coordinate field with its label; the label's text is its accessible name.
QLineEdit* coordinateField(QWidget* parent, const char* name, const QString& label,
                           QGridLayout* grid, int row, int column)
{
    auto* caption = new QLabel(label, parent);
    // Starting at 0 makes untouched fields the all-zero rectangle that btnCopyClick refuses.
    auto* edit = new QLineEdit("0", parent);
    edit->setObjectName(name);
    edit->setAccessibleName(label);
    caption->setBuddy(edit);
    edit->setFixedWidth(60);
    // A field takes two grid columns, so a `column` of 5 fills columns 5 and 6.
    grid->addWidget(caption, row, column);
    grid->addWidget(edit, row, column + 1);
    return edit;
}

} // namespace

MapCopyForm::MapCopyForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("MapCopyForm");
    setWindowTitle("Orvane Glebecraft - Map Copy");
    buildLayout();

    connect(EditSourceMap, &QLineEdit::textChanged, this,
            reportingErrors(this, &MapCopyForm::EditSourceMapChange));
    connect(EditDestinationMap, &QLineEdit::textChanged, this,
            reportingErrors(this, &MapCopyForm::EditDestinationMapChange));
    const std::pair<QLineEdit*, void (MapCopyForm::*)()> coordinates[] = {
        {EditSX1, &MapCopyForm::EditSX1Change}, {EditSX2, &MapCopyForm::EditSX2Change},
        {EditSY1, &MapCopyForm::EditSY1Change}, {EditSY2, &MapCopyForm::EditSY2Change},
        {EditDX, &MapCopyForm::EditDXChange},   {EditDY, &MapCopyForm::EditDYChange}};
    for (const auto& [edit, handler] : coordinates)
        connect(edit, &QLineEdit::textChanged, this, reportingErrors(this, handler));
    // Commands that open a dialog or a message run once the click has returned.
    connect(btnSourceFile, &QPushButton::clicked, this,
            reportingErrors(this, &MapCopyForm::btnSourceFileClick), Qt::QueuedConnection);
    connect(btnDestinationFile, &QPushButton::clicked, this,
            reportingErrors(this, &MapCopyForm::btnDestinationFileClick), Qt::QueuedConnection);
    connect(btnCopy, &QPushButton::clicked, this, reportingErrors(this, &MapCopyForm::btnCopyClick),
            Qt::QueuedConnection);
}

void MapCopyForm::buildLayout()
{
    auto* column = new QVBoxLayout(this);
    auto pathRow = [&](const char* editName, const char* buttonName, const QString& label,
                       QLineEdit*& edit, QPushButton*& button) {
        auto* caption = new QLabel(label, this);
        edit = new QLineEdit(this);
        edit->setObjectName(editName);
        edit->setAccessibleName(label);
        edit->setMinimumWidth(320);
        caption->setBuddy(edit);
        button = new QPushButton("...", this);
        button->setObjectName(buttonName);
        button->setAccessibleName(label.chopped(1) + " file");
        button->setToolTip(button->accessibleName());
        button->setFixedWidth(28);
        auto* row = new QHBoxLayout;
        row->addWidget(edit, 1);
        row->addWidget(button);
        column->addWidget(caption);
        column->addLayout(row);
        setFieldState(edit, FieldState::Invalid);
    };
    pathRow("EditSourceMap", "btnSourceFile", "Source map:", EditSourceMap, btnSourceFile);
    pathRow("EditDestinationMap", "btnDestinationFile", "Destination map:", EditDestinationMap,
            btnDestinationFile);

    auto* coords = new QGridLayout;
    EditSX1 = coordinateField(this, "EditSX1", "X1:", coords, 0, 0);
    EditSY1 = coordinateField(this, "EditSY1", "Y1:", coords, 0, 2);
    EditSX2 = coordinateField(this, "EditSX2", "X2:", coords, 1, 0);
    EditSY2 = coordinateField(this, "EditSY2", "Y2:", coords, 1, 2);
    EditDX = coordinateField(this, "EditDX", "X:", coords, 0, 5);
    EditDY = coordinateField(this, "EditDY", "Y:", coords, 1, 5);
    coords->setColumnMinimumWidth(4, 24);
    column->addLayout(coords);

    auto infoBox = [&](const QString& title, const char* infoName, const char* sizeName,
                       QLabel*& info, QLabel*& size) {
        auto* box = titledBox(title, this);
        auto* rows = new QVBoxLayout(box);
        info = new QLabel(qtext(kUnknownCopyMap), box);
        info->setObjectName(infoName);
        size = new QLabel(qtext(kUnknownCopyMap), box);
        size->setObjectName(sizeName);
        rows->addWidget(info);
        rows->addWidget(size);
        return box;
    };
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(infoBox("Source Map file information : ", "TextSMapInfo", "TextSMapSize",
                             TextSMapInfo, TextSMapSize));
    boxes->addWidget(infoBox("Destination Map file information : ", "TextDMapInfo", "TextDMapSize",
                             TextDMapInfo, TextDMapSize));
    column->addLayout(boxes);

    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName("ProgressBar");
    ProgressBar->setAccessibleName("Copy progress");
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    column->addWidget(ProgressBar);
    btnCopy = new QPushButton("Copy", this);
    btnCopy->setObjectName("btnCopy");
    btnCopy->setAccessibleName("Copy");
    btnCopy->setEnabled(false);
    column->addWidget(btnCopy, 0, Qt::AlignRight);
}

// --- Files -----------------------------------------------------------------

void MapCopyForm::btnSourceFileClick()
{
    const QString chosen = Dialogs::instance().openFileName(
        this, QString(), QFileInfo(EditSourceMap->text()).absolutePath(), kFilter);
    // A cancelled dialog gives an empty name and keeps the old path, but the file at that path is
    // still identified again below.
    if (!chosen.isEmpty()) {
        // setText would emit textChanged and run the change handler, and the direct call below
        // would then run it a second time, showing the error of a damaged container twice.
        const QSignalBlocker quiet(EditSourceMap);
        EditSourceMap->setText(chosen);
    }
    EditSourceMapChange();
}

void MapCopyForm::btnDestinationFileClick()
{
    const QString chosen = Dialogs::instance().openFileName(
        this, QString(), QFileInfo(EditDestinationMap->text()).absolutePath(), kFilter);
    if (!chosen.isEmpty()) {
        const QSignalBlocker quiet(EditDestinationMap);
        EditDestinationMap->setText(chosen);
    }
    EditDestinationMapChange();
}

void MapCopyForm::EditSourceMapChange()
{
    // The rest of the window follows the path also when its file is a
    // damaged container, whose fault is shown.
    const auto follow = qScopeGuard([this] { pathChanged(); });
    // An empty path, a folder or a missing file fails this test, so only an existing file is
    // identified.
    if (QFileInfo(EditSourceMap->text()).isFile())
        IdentifyMapFile(Side::Source);
    else
        setFieldState(EditSourceMap, FieldState::Invalid);
}

void MapCopyForm::EditDestinationMapChange()
{
    // The rest of the window follows the path also when its file is a
    // damaged container, whose fault is shown.
    const auto follow = qScopeGuard([this] { pathChanged(); });
    if (QFileInfo(EditDestinationMap->text()).isFile())
        IdentifyMapFile(Side::Destination);
    else
        setFieldState(EditDestinationMap, FieldState::Invalid);
}

// Runs after the path field has its new state, which it reads. The coordinates are checked again
// because the limits they are held against may have changed with the file. They do not affect the
// button here; btnCopyClick tests them.
void MapCopyForm::pathChanged()
{
    btnCopy->setEnabled(!fieldIsRed(EditSourceMap) && !fieldIsRed(EditDestinationMap));
    CheckAllCoordinates();
}

void MapCopyForm::IdentifyMapFile(Side side)
{
    const bool source = side == Side::Source;
    QLineEdit* edit = source ? EditSourceMap : EditDestinationMap;
    QLabel* info = source ? TextSMapInfo : TextDMapInfo;
    QLabel* size = source ? TextSMapSize : TextDMapSize;
    std::optional<CopyMapVariant>& map = source ? sourceMap_ : destinationMap_;

    info->setText(qtext(kUnknownCopyMap));
    size->setText(qtext(kUnknownCopyMap));
    // A damaged container throws its fault: the side stays unknown.
    map.reset();
    setFieldState(edit, FieldState::Invalid);
    map = identifyCopyMap(toPath(edit->text()));
    if (map) {
        info->setText(qtext(map->name));
        size->setText(qtext(map->sizeText));
        setFieldState(edit, FieldState::Valid);
    }
}

// --- Coordinates -----------------------------------------------------------

void MapCopyForm::CheckAllCoordinates()
{
    // The order is free: each check reads only texts and limits, not the state another check has
    // set.
    EditSX1Change();
    EditSX2Change();
    EditSY1Change();
    EditSY2Change();
    EditDXChange();
    EditDYChange();
}

int MapCopyForm::largestX(Side side) const
{
    const std::optional<CopyMapVariant>& map = side == Side::Source ? sourceMap_ : destinationMap_;
    return map ? map->largestX : 0;
}

int MapCopyForm::largestY(Side side) const
{
    const std::optional<CopyMapVariant>& map = side == Side::Source ? sourceMap_ : destinationMap_;
    return map ? map->largestY : 0;
}

// An empty field keeps the state it had, so clearing it to type a new number does not turn it red.
void MapCopyForm::checkSource(QLineEdit* edit, int largest)
{
    if (edit->text().isEmpty())
        return;
    setFieldState(edit, sourceCoordinateValid(fieldValue(edit), largest) ? FieldState::Normal
                                                                         : FieldState::Invalid);
}

void MapCopyForm::checkDestination(QLineEdit* edit, QLineEdit* first, QLineEdit* second,
                                   int largest)
{
    if (edit->text().isEmpty() || first->text().isEmpty() || second->text().isEmpty())
        return;
    const bool valid = destinationCoordinateValid(fieldValue(edit), fieldValue(first),
                                                  fieldValue(second), largest);
    setFieldState(edit, valid ? FieldState::Normal : FieldState::Invalid);
}

void MapCopyForm::EditSX1Change()
{
    checkSource(EditSX1, largestX(Side::Source));
    EditDXChange();
}

void MapCopyForm::EditSX2Change()
{
    checkSource(EditSX2, largestX(Side::Source));
    EditDXChange();
}

void MapCopyForm::EditSY1Change()
{
    checkSource(EditSY1, largestY(Side::Source));
    EditDYChange();
}

void MapCopyForm::EditSY2Change()
{
    checkSource(EditSY2, largestY(Side::Source));
    EditDYChange();
}

void MapCopyForm::EditDXChange()
{
    checkDestination(EditDX, EditSX1, EditSX2, largestX(Side::Destination));
}

void MapCopyForm::EditDYChange()
{
    checkDestination(EditDY, EditSY1, EditSY2, largestY(Side::Destination));
}

// --- Copy ------------------------------------------------------------------

void MapCopyForm::btnCopyClick()
{
    // A field that holds no number is told by its own error, as glebe tells
    // an argument that is none, before the checks.
    MapCopyRequest request;
    request.x1 = fieldValue(EditSX1);
    request.y1 = fieldValue(EditSY1);
    request.x2 = fieldValue(EditSX2);
    request.y2 = fieldValue(EditSY2);
    request.x = fieldValue(EditDX);
    request.y = fieldValue(EditDY);
    if (const auto fault = checkCopyRequest(request, sourceMap_, destinationMap_)) {
        Dialogs::instance().showMessage(this, qtext(copyFaultText(*fault)));
        return;
    }
    request.sourceBlockHeight = sourceMap_->blockHeight;
    request.destinationBlockHeight = destinationMap_->blockHeight;
    request.source = toPath(EditSourceMap->text());
    request.destination = toPath(EditDestinationMap->text());

    btnCopy->setEnabled(false);
    const auto restore = qScopeGuard([this] { btnCopy->setEnabled(true); });
    // Cells written before an error stay written: the file counts as changed.
    written_.push_back(request.destination);
    EventPump letEventsRun;
    copyMapRectangle(
        request, [this](int percent) { ProgressBar->setValue(percent); },
        [&letEventsRun] { letEventsRun(); });
}

#include "patches/listform.h"

#include "base/programdir.h"
#include "patches/inifile.h"
#include "patches/jumpfields.h"
#include "patches/patchmessages.h"
#include "ui/dialogs.h"
#include "ui/errorreport.h"
#include "ui/textconversions.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <filesystem>

namespace
{

const QString kFilter = QStringLiteral("Orvane Coordinates (*.def)");

// Where the import dialog starts: the program folder after the first import,
// for every later window of the run.
QString importFolder;

std::filesystem::path workingList()
{
    return programDirectory() / progfiles::CoordsList;
}

template <typename W> W* named(W* widget, const char* name, const QString& accessibleName)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setAccessibleName(accessibleName);
    return widget;
}

} // namespace

ListForm::ListForm(QWidget* mainWindow) : QDialog(mainWindow), mainWindow_(mainWindow)
{
    setObjectName(QStringLiteral("ListForm"));
    setWindowTitle(QStringLiteral("Coordinates Index"));

    Seznam = named(new QTableWidget(0, 2, this), "Seznam", QStringLiteral("Coordinates"));
    Seznam->setHorizontalHeaderLabels({"X", "Y"});
    Seznam->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    Seznam->verticalHeader()->hide();
    Seznam->setShowGrid(true);
    Seznam->setSelectionBehavior(QAbstractItemView::SelectRows);
    Seznam->setSelectionMode(QAbstractItemView::SingleSelection);
    // The X text is edited in place, as a list's label is; a double click
    // chooses the entry instead.
    Seznam->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);

    auto* fields = new QGridLayout;
    const auto field = [&](const char* name, const QString& label, int col) {
        auto* edit = named(new QLineEdit(this), name, label);
        auto* caption = new QLabel(label + ':', this);
        caption->setBuddy(edit);
        fields->addWidget(caption, 0, col * 2);
        fields->addWidget(edit, 0, col * 2 + 1);
        return edit;
    };
    PridatX = field("PridatX", QStringLiteral("X"), 0);
    PridatY = field("PridatY", QStringLiteral("Y"), 1);

    auto* row1 = new QHBoxLayout;
    auto* row2 = new QHBoxLayout;
    const auto button = [&](QHBoxLayout* row, const char* name, const QString& caption,
                            void (ListForm::*handler)(), Qt::ConnectionType type) {
        QString plain = caption;
        plain.remove(QLatin1Char('&'));
        auto* b = named(new QPushButton(caption, this), name, plain);
        b->setAutoDefault(false);
        if (row)
            row->addWidget(b);
        connect(b, &QPushButton::clicked, this, reportingErrors(this, handler), type);
        return b;
    };
    // Commands that may ask run once the click has returned.
    TLLoad = button(row1, "TLLoad", QStringLiteral("Import"), &ListForm::TLLoadClick,
                    Qt::QueuedConnection);
    TLSave = button(row1, "TLSave", QStringLiteral("Export"), &ListForm::TLSaveClick,
                    Qt::QueuedConnection);
    TLAdd = button(row1, "TLAdd", QStringLiteral("Add"), &ListForm::TLAddClick, Qt::AutoConnection);
    TLRemove = button(row1, "TLRemove", QStringLiteral("Remove"), &ListForm::TLRemoveClick,
                      Qt::AutoConnection);
    TlOK = button(row2, "TlOK", QStringLiteral("&OK"), &ListForm::TlOKClick, Qt::QueuedConnection);
    TlCancel = button(row2, "TlCancel", QStringLiteral("Cancel"), &ListForm::TlCancelClick,
                      Qt::QueuedConnection);
    TlOK->setDefault(true);
    // The window's three inner steps, each on a button of its own that is never shown.
    TempCoords = button(nullptr, "TempCoords", QStringLiteral("TempCoords"),
                        &ListForm::TempCoordsClick, Qt::DirectConnection);
    TempLoad = button(nullptr, "TempLoad", QStringLiteral("TempLoad"), &ListForm::TempLoadClick,
                      Qt::DirectConnection);
    TempSave = button(nullptr, "TempSave", QStringLiteral("TempSave"), &ListForm::TempSaveClick,
                      Qt::DirectConnection);
    for (QPushButton* hidden : {TempCoords, TempLoad, TempSave})
        hidden->hide();

    connect(Seznam, &QTableWidget::cellDoubleClicked, this, [this] { TlOK->click(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Seznam, 1);
    layout->addLayout(fields);
    layout->addLayout(row1);
    layout->addLayout(row2);
    resize(260, 320);

    TempCoords->click();
    TempLoad->click();
}

void ListForm::keyPressEvent(QKeyEvent* event)
{
    // Esc is "Cancel"; only the close box leaves without saving.
    if (event->key() == Qt::Key_Escape) {
        TlCancel->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

// --- Rows ------------------------------------------------------------------

void ListForm::appendEntry(const CoordEntry& entry)
{
    const int row = Seznam->rowCount();
    Seznam->insertRow(row);
    Seznam->setItem(row, 0, new QTableWidgetItem(fromFile(entry.x)));
    auto* y = new QTableWidgetItem(fromFile(entry.y));
    y->setFlags(y->flags() & ~Qt::ItemIsEditable);
    Seznam->setItem(row, 1, y);
}

void ListForm::setEntries(const std::vector<CoordEntry>& list)
{
    Seznam->setRowCount(0);
    for (const CoordEntry& entry : list)
        appendEntry(entry);
}

std::vector<CoordEntry> ListForm::entries() const
{
    std::vector<CoordEntry> out;
    for (int row = 0; row < Seznam->rowCount(); ++row)
        out.push_back(
            CoordEntry{toFile(Seznam->item(row, 0)->text()), toFile(Seznam->item(row, 1)->text())});
    return out;
}

// --- Commands --------------------------------------------------------------

void ListForm::TempCoordsClick()
{
    const JumpFields jump(mainWindow_);
    PridatX->setText(jump.x());
    PridatY->setText(jump.y());
}

void ListForm::TempLoadClick()
{
    const std::vector<CoordEntry> list = readCoordsList(workingList());
    if (!list.empty())
        setEntries(list);
}

void ListForm::TempSaveClick()
{
    writeCoordsList(workingList(), entries());
}

void ListForm::TLLoadClick()
{
    const QString name = Dialogs::instance().openFileName(
        this, QStringLiteral("Import coordinates definition"), importFolder, kFilter);
    if (name.isEmpty())
        return;
    importFolder = QString::fromStdU16String(programDirectory().u16string());
    const std::vector<CoordEntry> list = readCoordsList(toPath(name));
    if (list.empty()) {
        Dialogs::instance().showMessage(this, toQString(patchmsg::EmptyFile));
        return;
    }
    setEntries(list);
}

void ListForm::TLSaveClick()
{
    const QString name =
        Dialogs::instance().saveFileName(this, QStringLiteral("Export coordinates definition"),
                                         QString::fromLatin1(progfiles::CoordsList), kFilter);
    if (!name.isEmpty())
        writeCoordsList(toPath(name), entries());
}

void ListForm::TLAddClick()
{
    appendEntry(CoordEntry{toFile(PridatX->text()), toFile(PridatY->text())});
}

void ListForm::TLRemoveClick()
{
    const QModelIndexList rows = Seznam->selectionModel()->selectedRows();
    if (rows.size() == 1)
        Seznam->removeRow(rows.front().row());
}

void ListForm::TlOKClick()
{
    const QModelIndexList rows = Seznam->selectionModel()->selectedRows();
    if (rows.size() != 1) {
        Dialogs::instance().showMessage(this, toQString(patchmsg::SelectCoordinates));
        return;
    }
    const int row = rows.front().row();
    JumpFields(mainWindow_).fill(Seznam->item(row, 0)->text(), Seznam->item(row, 1)->text());
    // A list that cannot be written keeps the window open: the error ends
    // the handler before it closes.
    TempSaveClick();
    accept();
}

void ListForm::TlCancelClick()
{
    TempSaveClick();
    reject();
}

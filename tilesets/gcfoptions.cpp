#include "tilesets/gcfoptions.h"

#include "ui/accessibleinterfaces.h"
#include "ui/dialogs.h"
#include "tilesets/dlgselectmode.h"
#include "tilesets/gcfaddtile.h"
#include "ui/glebeapplication.h"
#include "ui/modalrun.h"
#include "base/programdir.h"
#include "ui/tilecell.h"
#include "base/numbertext.h"
#include "gamefiles/filename.h"
#include "gamefiles/glebeerror.h"
#include "gamefiles/messages.h"
#include "tilesets/texturelist.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace
{

const char* const AddGroupCaption = "Add new Tiles";
const char* const AddGroupHelp =
    "Seperate Tile IDs with Comma! Insert Tile ID as Hex (Sample: $011a)";
const char* const EditGroupCaption = "Edit Group ";
const char* const DeleteGroupQuestion = "Delete selected selection group?";
const char* const InsertItemCaption = "Insert";
const char* const InsertItemLabel = "Insert a new Item";
const char* const EditItemCaption = "Edit";
const char* const EditItemLabel = "Edit Item ";
const char* const NewItemText = "$";
const char* const DeleteItemQuestion = "Delete selected Item?";
const char* const AddListCaption = "Add List";
const char* const AddListPrompt = "Add new Item list";
const char* const AddListProposal = ".lst";

// The group list's columns at their narrowest.
constexpr int kCaptionColumnWidth = 200;
constexpr int kItemsColumnWidth = 149;

template <typename W> W* named(W* widget, const char* name, const QString& accessibleName)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setAccessibleName(accessibleName);
    return widget;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text,
                    const QString& accessibleName)
{
    auto* b = named(new QPushButton(text, parent), name, accessibleName);
    b->setAutoDefault(false);
    return b;
}

QToolButton* arrowButton(QWidget* parent, const char* name, Qt::ArrowType arrow,
                         const QString& hint)
{
    auto* b = named(new QToolButton(parent), name, hint);
    b->setArrowType(arrow);
    b->setToolTip(hint);
    return b;
}

QStringList toQt(const std::vector<std::string>& texts)
{
    QStringList list;
    list.reserve(static_cast<qsizetype>(texts.size()));
    for (const std::string& text : texts)
        list << QString::fromStdString(text);
    return list;
}

std::vector<std::string> toStd(const QStringList& texts)
{
    std::vector<std::string> list;
    list.reserve(static_cast<std::size_t>(texts.size()));
    for (const QString& text : texts)
        list.push_back(text.toStdString());
    return list;
}

QStringList itemsOf(const QListWidget& box)
{
    QStringList items;
    for (int i = 0; i < box.count(); ++i)
        items << box.item(i)->text();
    return items;
}

int selectedRowOf(const QListWidget& box)
{
    const QListWidgetItem* item = box.currentItem();
    return item && item->isSelected() ? box.row(item) : -1;
}

} // namespace

GCFOptions::GCFOptions(const TileArt* art, QWidget* parent) : QDialog(parent), art_(art)
{
    buildLayout();
    runGuarded([this] { FormCreate(); });
}

GCFOptions::~GCFOptions() = default;

void GCFOptions::runGuarded(const std::function<void()>& handler)
{
    runReportingErrors(handler);
}

void GCFOptions::buildLayout()
{
    installAccessibleInterfaces();
    setObjectName(QStringLiteral("GCFOptions"));
    setWindowTitle(QStringLiteral("Options"));

    PageControl1 = named(new QTabWidget(this), "PageControl1", QStringLiteral("Options pages"));
    PageControl1->setDocumentMode(true);

    // Page "Select Modes": the groups and their buttons.
    auto* groupsPage = named(new QWidget(PageControl1), "tsSelectModes",
                             QStringLiteral("Select Modes"));
    lvSelectModes = named(new QTreeWidget(groupsPage), "lvSelectModes",
                          QStringLiteral("Select modes"));
    lvSelectModes->setColumnCount(2);
    lvSelectModes->setHeaderLabels({QStringLiteral("Caption"), QStringLiteral("Items")});
    lvSelectModes->setColumnWidth(0, kCaptionColumnWidth);
    lvSelectModes->setColumnWidth(1, kItemsColumnWidth);
    // The ids are read whole (fitItemsColumn), never by scrolling sideways.
    lvSelectModes->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lvSelectModes->header()->setStretchLastSection(true);
    lvSelectModes->setRootIsDecorated(false);
    lvSelectModes->setItemsExpandable(false);
    lvSelectModes->setAllColumnsShowFocus(true);
    lvSelectModes->setSelectionMode(QAbstractItemView::SingleSelection);
    btnAdd = button(groupsPage, "btnAdd", QStringLiteral("Add"), QStringLiteral("Add group"));
    btnEdit = button(groupsPage, "btnEdit", QStringLiteral("&Edit"), QStringLiteral("Edit group"));
    btnDelete =
        button(groupsPage, "btnDelete", QStringLiteral("Delete"), QStringLiteral("Delete group"));
    btnUp = arrowButton(groupsPage, "btnUp", Qt::UpArrow, QStringLiteral("Move group up"));
    btnDown = arrowButton(groupsPage, "btnDown", Qt::DownArrow, QStringLiteral("Move group down"));
    auto* groupButtons = new QVBoxLayout;
    groupButtons->addWidget(btnAdd);
    groupButtons->addWidget(btnEdit);
    groupButtons->addWidget(btnDelete);
    auto* groupArrows = new QHBoxLayout;
    groupArrows->addWidget(btnUp);
    groupArrows->addWidget(btnDown);
    groupArrows->addStretch(1);
    groupButtons->addLayout(groupArrows);
    groupButtons->addStretch(1);
    auto* groupsLayout = new QHBoxLayout(groupsPage);
    groupsLayout->addWidget(lvSelectModes, 1);
    groupsLayout->addLayout(groupButtons);

    // Page "Texture Lists": the items of one list, its preview and the list names.
    auto* listsPage = named(new QWidget(PageControl1), "tsTextureLists",
                            QStringLiteral("Texture Lists"));
    lbTexture = named(new QListWidget(listsPage), "lbTexture", QStringLiteral("Texture list items"));
    lbTexture->setSelectionMode(QAbstractItemView::SingleSelection);
    btnAddTexture = button(listsPage, "btnAddTexture", QStringLiteral("Add"),
                           QStringLiteral("Add item"));
    btnEditTexture = button(listsPage, "btnEditTexture", QStringLiteral("&Edit"),
                            QStringLiteral("Edit item"));
    btnDeleteTexture = button(listsPage, "btnDeleteTexture", QStringLiteral("Delete"),
                              QStringLiteral("Delete item"));
    btnTextureUp =
        arrowButton(listsPage, "btnTextureUp", Qt::UpArrow, QStringLiteral("Move item up"));
    btnTextureDown =
        arrowButton(listsPage, "btnTextureDown", Qt::DownArrow, QStringLiteral("Move item down"));
    Image1 = named(new QLabel(listsPage), "Image1", QStringLiteral("Tile preview"));
    Image1->setFixedSize(64, 64);
    Image1->setScaledContents(true);
    Image1->setFrameShape(QFrame::Box);
    auto* listsLabel = named(new QLabel(QStringLiteral("Texture Lists"), listsPage),
                             "lblTextureLists", QStringLiteral("Texture Lists"));
    cbTextureLists = named(new QComboBox(listsPage), "cbTextureLists",
                           QStringLiteral("Texture Lists"));
    cbTextureLists->setEditable(true);
    // As wide as the longest list name, also one added in this opening.
    cbTextureLists->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Names are taken as typed: no completion, and Enter adds no choice.
    cbTextureLists->setCompleter(nullptr);
    cbTextureLists->setInsertPolicy(QComboBox::NoInsert);
    cbTextureLists->setEditText(QString::fromLatin1(progfiles::DefaultTextureList));
    cbTextureLists->lineEdit()->setAccessibleName(QStringLiteral("Texture Lists"));
    listsLabel->setBuddy(cbTextureLists);
    btnAddList = button(listsPage, "btnAddList", QStringLiteral("Add"), QStringLiteral("Add list"));
    btnAddList->setMaximumWidth(40);
    auto* itemButtons = new QVBoxLayout;
    itemButtons->addWidget(btnAddTexture);
    itemButtons->addWidget(btnEditTexture);
    itemButtons->addWidget(btnDeleteTexture);
    auto* itemArrows = new QHBoxLayout;
    itemArrows->addWidget(btnTextureUp);
    itemArrows->addWidget(btnTextureDown);
    itemArrows->addStretch(1);
    itemButtons->addLayout(itemArrows);
    itemButtons->addWidget(Image1);
    itemButtons->addStretch(1);
    itemButtons->addWidget(listsLabel);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(cbTextureLists, 1);
    nameRow->addWidget(btnAddList);
    itemButtons->addLayout(nameRow);
    auto* listsLayout = new QHBoxLayout(listsPage);
    listsLayout->addWidget(lbTexture, 1);
    listsLayout->addLayout(itemButtons);

    auto* shortCutsPage = named(new QWidget(PageControl1), "tsShortCuts",
                                QStringLiteral("Short Cuts"));
    PageControl1->addTab(groupsPage, QStringLiteral("&Select Modes"));
    PageControl1->addTab(listsPage, QStringLiteral("Te&xture Lists"));
    PageControl1->addTab(shortCutsPage, QStringLiteral("S&hort Cuts"));
    PageControl1->setTabVisible(2, false);

    auto* bottomPanel = named(new QWidget(this), "Panel1", QStringLiteral("Buttons"));
    btnOK = named(new QPushButton(QStringLiteral("&OK"), bottomPanel), "btnOK", QStringLiteral("OK"));
    btnOK->setDefault(true);
    btnCancel = button(bottomPanel, "btnCancel", QStringLiteral("&Cancel"), QStringLiteral("Cancel"));
    auto* bottom = new QHBoxLayout(bottomPanel);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->addStretch(1);
    bottom->addWidget(btnOK);
    bottom->addWidget(btnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1, 1);
    layout->addWidget(bottomPanel);
    resize(460, 340);

    auto guarded = [this](void (GCFOptions::*handler)()) {
        return [this, handler] { runGuarded([this, handler] { (this->*handler)(); }); };
    };
    connect(btnOK, &QPushButton::clicked, this, &GCFOptions::accept);
    connect(btnCancel, &QPushButton::clicked, this, &GCFOptions::reject);
    connect(lvSelectModes, &QTreeWidget::itemSelectionChanged, this,
            &GCFOptions::lvSelectModesSelectItem);
    connect(btnAdd, &QPushButton::clicked, this, guarded(&GCFOptions::btnAddClick));
    connect(btnEdit, &QPushButton::clicked, this, guarded(&GCFOptions::btnEditClick));
    connect(btnDelete, &QPushButton::clicked, this, guarded(&GCFOptions::btnDeleteClick));
    connect(btnUp, &QToolButton::clicked, this, guarded(&GCFOptions::btnUpClick));
    connect(btnDown, &QToolButton::clicked, this, guarded(&GCFOptions::btnDownClick));
    connect(lbTexture, &QListWidget::itemSelectionChanged, this,
            guarded(&GCFOptions::lbTextureClick));
    connect(btnAddTexture, &QPushButton::clicked, this, guarded(&GCFOptions::btnAddTextureClick));
    connect(btnEditTexture, &QPushButton::clicked, this,
            guarded(&GCFOptions::btnEditTextureClick));
    connect(btnDeleteTexture, &QPushButton::clicked, this,
            guarded(&GCFOptions::btnDeleteTextureClick));
    connect(btnTextureUp, &QToolButton::clicked, this, guarded(&GCFOptions::btnTextureUpClick));
    connect(btnTextureDown, &QToolButton::clicked, this,
            guarded(&GCFOptions::btnTextureDownClick));
    connect(btnAddList, &QPushButton::clicked, this, guarded(&GCFOptions::btnAddListClick));
    // The list shown follows the drop-down's text: typed names quietly (a
    // name being typed rarely names a file yet), picked names loudly.
    connect(cbTextureLists->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        runGuarded([this, text] { showTextureList(text, NameSource::Typed); });
    });
    connect(cbTextureLists, &QComboBox::textActivated, this, [this](const QString& text) {
        runGuarded([this, text] { showTextureList(text, NameSource::Picked); });
    });

    // Every change of a row (added, edited, moved) may need a wider column.
    QAbstractItemModel* groups = lvSelectModes->model();
    connect(groups, &QAbstractItemModel::rowsInserted, this, &GCFOptions::fitItemsColumn);
    connect(groups, &QAbstractItemModel::dataChanged, this, &GCFOptions::fitItemsColumn);

    lvSelectModesSelectItem();
    updateTextureButtons();
}

void GCFOptions::fitItemsColumn()
{
    const QAbstractItemView* view = lvSelectModes;
    const int items = std::max(kItemsColumnWidth, view->sizeHintForColumn(1));
    int width = lvSelectModes->columnWidth(0) + items + 2 * lvSelectModes->frameWidth() +
                lvSelectModes->verticalScrollBar()->sizeHint().width();
    // A group of very many ids is cut at the screen's edge rather than
    // making a window larger than the screen.
    if (const QScreen* screen = this->screen())
        width = std::min(width, screen->availableGeometry().width() * 3 / 4);
    lvSelectModes->setMinimumWidth(width);
}

void GCFOptions::FormCreate()
{
    lvSelectModes->clear();
    for (const TileGroupText& row : tileGroupRows(ReadTileGroupFile(tileGroupFilePath())))
        addGroupRow(lvSelectModes->topLevelItemCount(), QString::fromStdString(row.name),
                    QString::fromStdString(row.idText));
    lvSelectModesSelectItem();

    const QString defaultList = QString::fromLatin1(progfiles::DefaultTextureList);
    showTextureList(defaultList, NameSource::Opening);
    for (const std::string& name : enumerateTextureLists())
        cbTextureLists->addItem(QString::fromStdString(name));
    cbTextureLists->setEditText(defaultList);
}

OptionsResult GCFOptions::gathered() const
{
    OptionsResult result;
    for (int i = 0; i < lvSelectModes->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = lvSelectModes->topLevelItem(i);
        result.groups.push_back({row->text(0).toStdString(), row->text(1).toStdString()});
    }
    const ListCopy* shown = copyOf(shownList_);
    for (const ListCopy& list : lists_)
        if (list.changed && &list != shown)
            result.lists.push_back({list.name.toStdString(), toStd(list.items)});
    if (shown && (shown->changed || !shown->readFailed))
        result.lists.push_back({shown->name.toStdString(), toStd(itemsOf(*lbTexture))});
    result.shownList = shownList_.toStdString();
    return result;
}

void GCFOptions::accept()
{
    const std::string name = shownList_.toStdString();
    if (!isPlainFileName(name)) {
        Dialogs::instance().showError(this, QString::fromStdString(msg::notValidFileName(name)));
        return;
    }
    QDialog::accept();
}

// --- Group page -------------------------------------------------------------

int GCFOptions::selectedGroupRow() const
{
    const QList<QTreeWidgetItem*> selected = lvSelectModes->selectedItems();
    return selected.isEmpty() ? -1 : lvSelectModes->indexOfTopLevelItem(selected.front());
}

void GCFOptions::addGroupRow(int index, const QString& name, const QString& idText)
{
    auto* row = new QTreeWidgetItem({name, idText});
    lvSelectModes->insertTopLevelItem(index, row);
}

void GCFOptions::lvSelectModesSelectItem()
{
    const int row = selectedGroupRow();
    const int last = lvSelectModes->topLevelItemCount() - 1;
    btnEdit->setEnabled(row >= 0);
    btnDelete->setEnabled(row >= 0);
    btnUp->setEnabled(row > 0);
    btnDown->setEnabled(row >= 0 && row < last);
}

void GCFOptions::btnAddClick()
{
    DlgSelectMode editor(art_, this);
    editor.setWindowTitle(QString::fromLatin1(AddGroupCaption));
    editor.setHelpText(QString::fromLatin1(AddGroupHelp));
    editor.setGroupName(QString());
    editor.setTileListText(QString());
    if (runModal(editor) != QDialog::Accepted)
        return;
    addGroupRow(lvSelectModes->topLevelItemCount(), editor.groupName(), editor.tileListText());
    lvSelectModesSelectItem();
}

void GCFOptions::btnEditClick()
{
    const int index = selectedGroupRow();
    if (index < 0)
        return;
    QTreeWidgetItem* row = lvSelectModes->topLevelItem(index);
    DlgSelectMode editor(art_, this);
    editor.setWindowTitle(QString::fromLatin1(EditGroupCaption) + row->text(0));
    editor.setGroupName(row->text(0));
    editor.setTileListText(row->text(1));
    if (runModal(editor) != QDialog::Accepted)
        return;
    row->setText(0, editor.groupName());
    row->setText(1, editor.tileListText());
}

void GCFOptions::btnDeleteClick()
{
    const int index = selectedGroupRow();
    if (index < 0)
        return;
    if (!Dialogs::instance().confirm(this, QString::fromLatin1(DeleteGroupQuestion)))
        return;
    delete lvSelectModes->takeTopLevelItem(index);
    lvSelectModesSelectItem();
}

void GCFOptions::moveGroupRow(int offset)
{
    const int index = selectedGroupRow();
    const int target = index + offset;
    if (index < 0 || target < 0 || target >= lvSelectModes->topLevelItemCount())
        return;
    QTreeWidgetItem* row = lvSelectModes->takeTopLevelItem(index);
    lvSelectModes->insertTopLevelItem(target, row);
    lvSelectModes->setCurrentItem(row);
    row->setSelected(true);
    lvSelectModes->setFocus();
    lvSelectModesSelectItem();
}

void GCFOptions::btnUpClick()
{
    moveGroupRow(-1);
}

void GCFOptions::btnDownClick()
{
    moveGroupRow(+1);
}

// --- Texture list page ------------------------------------------------------

void GCFOptions::updateTextureButtons()
{
    const int row = selectedRowOf(*lbTexture);
    const int last = lbTexture->count() - 1;
    btnEditTexture->setEnabled(row >= 0);
    btnDeleteTexture->setEnabled(row >= 0);
    btnTextureUp->setEnabled(row > 0);
    btnTextureDown->setEnabled(row >= 0 && row < last);
}

void GCFOptions::lbTextureClick()
{
    // The buttons come first, so an item that is not a number can still be
    // edited or deleted.
    updateTextureButtons();
    const int row = selectedRowOf(*lbTexture);
    if (row < 0)
        return;
    const std::int32_t id = StrToInt(lbTexture->item(row)->text().toStdString());
    if (id < 0 || id > 0xFFFF)
        throw GlebeError(std::string(msg::RangeCheckError));
    Image1->setPixmap(QPixmap::fromImage(tileImage(art_, id, DecoderRange::Dialog)));
}

void GCFOptions::textureItemsChanged()
{
    if (ListCopy* list = copyOf(shownList_)) {
        list->items = itemsOf(*lbTexture);
        list->changed = true;
    }
    updateTextureButtons();
}

void GCFOptions::btnAddTextureClick()
{
    GCFAddTile picker(art_, this);
    picker.setWindowTitle(QString::fromLatin1(InsertItemCaption));
    picker.setFieldLabel(QString::fromLatin1(InsertItemLabel));
    picker.setFieldText(QString::fromLatin1(NewItemText));
    if (runModal(picker) != QDialog::Accepted)
        return;
    const int row = selectedRowOf(*lbTexture);
    {
        const QSignalBlocker quiet(lbTexture);
        if (row < 0)
            lbTexture->addItem(picker.fieldText());
        else
            lbTexture->insertItem(row, picker.fieldText());
    }
    textureItemsChanged();
}

void GCFOptions::btnEditTextureClick()
{
    const int row = selectedRowOf(*lbTexture);
    if (row < 0)
        return;
    GCFAddTile picker(art_, this);
    picker.setWindowTitle(QString::fromLatin1(EditItemCaption));
    picker.setFieldLabel(QString::fromLatin1(EditItemLabel) + lbTexture->item(row)->text());
    picker.setFieldText(QString::fromLatin1(NewItemText));
    if (runModal(picker) != QDialog::Accepted)
        return;
    lbTexture->item(row)->setText(picker.fieldText());
    textureItemsChanged();
}

void GCFOptions::btnDeleteTextureClick()
{
    const int row = selectedRowOf(*lbTexture);
    if (row < 0)
        return;
    if (!Dialogs::instance().confirm(this, QString::fromLatin1(DeleteItemQuestion)))
        return;
    {
        const QSignalBlocker quiet(lbTexture);
        delete lbTexture->takeItem(row);
        lbTexture->setCurrentRow(-1);
    }
    textureItemsChanged();
}

void GCFOptions::moveTextureItem(int offset)
{
    const int row = selectedRowOf(*lbTexture);
    const int target = row + offset;
    if (row < 0 || target < 0 || target >= lbTexture->count())
        return;
    {
        const QSignalBlocker quiet(lbTexture);
        QListWidgetItem* item = lbTexture->takeItem(row);
        lbTexture->insertItem(target, item);
        lbTexture->setCurrentItem(item);
        item->setSelected(true);
    }
    lbTexture->setFocus();
    textureItemsChanged();
}

void GCFOptions::btnTextureUpClick()
{
    moveTextureItem(-1);
}

void GCFOptions::btnTextureDownClick()
{
    moveTextureItem(+1);
}

GCFOptions::ListCopy* GCFOptions::copyOf(const QString& name)
{
    for (ListCopy& list : lists_)
        if (list.name.compare(name, Qt::CaseInsensitive) == 0)
            return &list;
    return nullptr;
}

const GCFOptions::ListCopy* GCFOptions::copyOf(const QString& name) const
{
    return const_cast<GCFOptions*>(this)->copyOf(name);
}

void GCFOptions::showTextureList(const QString& name, NameSource source)
{
    {
        const QSignalBlocker quiet(lbTexture);
        lbTexture->clear();
    }
    Image1->clear();
    updateTextureButtons();
    shownList_ = name;

    // Names are matched as the list folder matches them: without regard to case.
    const std::string plainName = name.toStdString();
    if (!isPlainFileName(plainName)) {
        if (source == NameSource::Typed)
            return;
        requirePlainFileName(plainName);
    }
    if (const ListCopy* kept = copyOf(name)) {
        lbTexture->addItems(kept->items);
        updateTextureButtons();
        return;
    }
    lists_.push_back({name, {}, false, false});
    if (source == NameSource::Typed && !textureListExists(plainName))
        return;
    std::vector<std::string> items;
    try {
        loadTextureListItems(plainName, items);
    } catch (...) {
        ListCopy& list = lists_.back();
        list.items = toQt(items);
        list.readFailed = textureListExists(plainName);
        lbTexture->addItems(list.items);
        updateTextureButtons();
        throw;
    }
    lists_.back().items = toQt(items);
    lbTexture->addItems(lists_.back().items);
    updateTextureButtons();
}

void GCFOptions::btnAddListClick()
{
    const std::optional<QString> name =
        Dialogs::instance().inputText(this, QString::fromLatin1(AddListCaption),
                                      QString::fromLatin1(AddListPrompt),
                                      QString::fromLatin1(AddListProposal));
    if (!name)
        return;
    requirePlainFileName(name->toStdString());
    {
        const QSignalBlocker quiet(lbTexture);
        lbTexture->clear();
    }
    Image1->clear();
    cbTextureLists->setEditText(*name);
    if (cbTextureLists->findText(*name) < 0)
        cbTextureLists->addItem(*name);
    cbTextureLists->setEditText(*name);
    shownList_ = *name;
    // The new list exists only here until OK writes it.
    if (ListCopy* list = copyOf(*name)) {
        list->name = *name;
        list->items.clear();
        list->changed = true;
    } else {
        lists_.push_back({*name, {}, true, false});
    }
    updateTextureButtons();
}

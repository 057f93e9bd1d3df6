// The options dialog's controls: the group page, the texture list page and
// the buttons, named as the program names them.

#include "tilesets/gcfoptions.h"

#include "base/programdir.h"
#include "ui/accessibleinterfaces.h"
#include "ui/errorreport.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace
{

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

} // namespace

void GCFOptions::buildLayout()
{
    installAccessibleInterfaces();
    setObjectName(QStringLiteral("GCFOptions"));
    setWindowTitle(QStringLiteral("Options"));

    PageControl1 = named(new QTabWidget(this), "PageControl1", QStringLiteral("Options pages"));
    PageControl1->setDocumentMode(true);

    // Page "Select Modes": the groups and their buttons.
    auto* groupsPage =
        named(new QWidget(PageControl1), "tsSelectModes", QStringLiteral("Select Modes"));
    lvSelectModes =
        named(new QTreeWidget(groupsPage), "lvSelectModes", QStringLiteral("Select modes"));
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
    auto* listsPage =
        named(new QWidget(PageControl1), "tsTextureLists", QStringLiteral("Texture Lists"));
    lbTexture =
        named(new QListWidget(listsPage), "lbTexture", QStringLiteral("Texture list items"));
    lbTexture->setSelectionMode(QAbstractItemView::SingleSelection);
    btnAddTexture =
        button(listsPage, "btnAddTexture", QStringLiteral("Add"), QStringLiteral("Add item"));
    btnEditTexture =
        button(listsPage, "btnEditTexture", QStringLiteral("&Edit"), QStringLiteral("Edit item"));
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
    cbTextureLists =
        named(new QComboBox(listsPage), "cbTextureLists", QStringLiteral("Texture Lists"));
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

    auto* shortCutsPage =
        named(new QWidget(PageControl1), "tsShortCuts", QStringLiteral("Short Cuts"));
    PageControl1->addTab(groupsPage, QStringLiteral("&Select Modes"));
    PageControl1->addTab(listsPage, QStringLiteral("Te&xture Lists"));
    PageControl1->addTab(shortCutsPage, QStringLiteral("S&hort Cuts"));
    PageControl1->setTabVisible(2, false);

    auto* bottomPanel = named(new QWidget(this), "Panel1", QStringLiteral("Buttons"));
    btnOK =
        named(new QPushButton(QStringLiteral("&OK"), bottomPanel), "btnOK", QStringLiteral("OK"));
    btnOK->setDefault(true);
    btnCancel =
        button(bottomPanel, "btnCancel", QStringLiteral("&Cancel"), QStringLiteral("Cancel"));
    auto* bottom = new QHBoxLayout(bottomPanel);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->addStretch(1);
    bottom->addWidget(btnOK);
    bottom->addWidget(btnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1, 1);
    layout->addWidget(bottomPanel);
    resize(460, 340);

    connect(btnOK, &QPushButton::clicked, this, &GCFOptions::accept);
    connect(btnCancel, &QPushButton::clicked, this, &GCFOptions::reject);
    connect(lvSelectModes, &QTreeWidget::itemSelectionChanged, this,
            &GCFOptions::lvSelectModesSelectItem);
    connect(btnAdd, &QPushButton::clicked, this, reportingErrors(this, &GCFOptions::btnAddClick));
    connect(btnEdit, &QPushButton::clicked, this, reportingErrors(this, &GCFOptions::btnEditClick));
    connect(btnDelete, &QPushButton::clicked, this,
            reportingErrors(this, &GCFOptions::btnDeleteClick));
    connect(btnUp, &QToolButton::clicked, this, reportingErrors(this, &GCFOptions::btnUpClick));
    connect(btnDown, &QToolButton::clicked, this, reportingErrors(this, &GCFOptions::btnDownClick));
    connect(lbTexture, &QListWidget::itemSelectionChanged, this,
            reportingErrors(this, &GCFOptions::lbTextureClick));
    connect(btnAddTexture, &QPushButton::clicked, this,
            reportingErrors(this, &GCFOptions::btnAddTextureClick));
    connect(btnEditTexture, &QPushButton::clicked, this,
            reportingErrors(this, &GCFOptions::btnEditTextureClick));
    connect(btnDeleteTexture, &QPushButton::clicked, this,
            reportingErrors(this, &GCFOptions::btnDeleteTextureClick));
    connect(btnTextureUp, &QToolButton::clicked, this,
            reportingErrors(this, &GCFOptions::btnTextureUpClick));
    connect(btnTextureDown, &QToolButton::clicked, this,
            reportingErrors(this, &GCFOptions::btnTextureDownClick));
    connect(btnAddList, &QPushButton::clicked, this,
            reportingErrors(this, &GCFOptions::btnAddListClick));
    // The list shown follows the drop-down's text: typed names quietly (a
    // name being typed rarely names a file yet), picked names loudly.
    connect(cbTextureLists->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        runReportingErrors([this, text] { showTextureList(text, NameSource::Typed); });
    });
    connect(cbTextureLists, &QComboBox::textActivated, this, [this](const QString& text) {
        runReportingErrors([this, text] { showTextureList(text, NameSource::Picked); });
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

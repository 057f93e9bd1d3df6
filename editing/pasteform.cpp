#include "editing/pasteform.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace
{
template <typename W> W* named(W* widget, const char* name, const QString& accessibleName)
{
    widget->setObjectName(name);
    widget->setAccessibleName(accessibleName);
    return widget;
}
} // namespace

PasteForm::PasteForm(QWidget* parent) : QWidget(parent, Qt::Tool)
{
    setObjectName("PasteForm");
    setWindowTitle("Paste");
    auto* column = new QVBoxLayout(this);

    auto* turns = new QHBoxLayout;
    btnRotate = named(new QPushButton("&Rotate 90\u00B0", this), "btnRotate", "Rotate 90 degrees");
    btnMirror = named(new QPushButton("&Mirror", this), "btnMirror", "Mirror");
    turns->addWidget(btnRotate);
    turns->addWidget(btnMirror);
    column->addLayout(turns);

    auto* form = new QFormLayout;
    udZShift = named(new QSpinBox(this), "udZShift", "Z shift");
    udZShift->setRange(-255, 255);
    form->addRow("&Z shift", udZShift);
    edRemap = named(new QPlainTextEdit(this), "edRemap", "Remap tiles");
    edRemap->setPlaceholderText("FROM TO, a pair a line");
    edRemap->setTabChangesFocus(true);
    edRemap->setFixedHeight(edRemap->fontMetrics().lineSpacing() * 5);
    form->addRow("Remap &tiles", edRemap);
    column->addLayout(form);

    lblDryRun = named(new QLabel(this), "lblDryRun", "What placing would do");
    lblDryRun->setWordWrap(true);
    column->addWidget(lblDryRun);
    auto* hint =
        new QLabel("Click on the map to place the cells; Escape or Cancel drops them.", this);
    hint->setWordWrap(true);
    column->addWidget(hint);
    btnCancel = named(new QPushButton("Cancel", this), "btnCancel", "Cancel");
    column->addWidget(btnCancel, 0, Qt::AlignRight);

    connect(btnRotate, &QPushButton::clicked, this, &PasteForm::rotateClicked);
    connect(btnMirror, &QPushButton::clicked, this, &PasteForm::mirrorClicked);
    connect(btnCancel, &QPushButton::clicked, this, &PasteForm::cancelClicked);
    connect(udZShift, &QSpinBox::valueChanged, this, &PasteForm::optionsChanged);
    connect(edRemap, &QPlainTextEdit::textChanged, this, &PasteForm::optionsChanged);
}

CellRecast PasteForm::recast() const
{
    return CellRecast{udZShift->value(), TileRemap::parse(edRemap->toPlainText().toStdString())};
}

void PasteForm::setDryRunText(const QString& text)
{
    lblDryRun->setText(text);
}

void PasteForm::closeEvent(QCloseEvent* event)
{
    emit cancelClicked();
    QWidget::closeEvent(event);
}

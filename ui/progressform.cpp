#include "ui/progressform.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

ProgressForm::ProgressForm(QWidget* parent, PaceGate pace)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      pace_(std::move(pace))
{
    setObjectName("ProgressForm");
    setWindowTitle("Progress ...");
    PBar = new QProgressBar(this);
    PBar->setObjectName("PBar");
    PBar->setAccessibleName("Progress");
    PBar->setTextVisible(false);
    PBar->setFixedSize(313, 25);
    PBarText = new QLabel("Patching ...", this);
    PBarText->setObjectName("PBarText");
    // The bar runs from edge to edge; the text keeps clear of the frame.
    PBarText->setContentsMargins(6, 0, 6, 0);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 2);
    layout->setSpacing(2);
    layout->addWidget(PBar);
    layout->addWidget(PBarText);
    setMinimumSize(313, 45);
    adjustSize();
}

void ProgressForm::startItems(int itemCount)
{
    show();
    QCoreApplication::processEvents();
    PBar->setRange(0, std::max(0, itemCount - 1));
    pace_.restart();
}

bool ProgressForm::itemDue(int index)
{
    return pace_.due(index >= PBar->maximum());
}

void ProgressForm::showItem(int index, const QString& text)
{
    PBar->setValue(index);
    PBarText->setText(text);
    QCoreApplication::processEvents();
    pace_.shown();
}

#include "ui/prform.h"

#include "ui/windowplacement.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QVBoxLayout>

#include <utility>

namespace
{

const char* const kWorkingText = "Working, please wait...";

// The first working window made is the one every diff operation shows.
QPointer<PrForm>& sharedInstance()
{
    static QPointer<PrForm> instance;
    return instance;
}

} // namespace

PrForm::PrForm(QWidget* parent, PaceGate pace)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      pace_(std::move(pace))
{
    setObjectName("PrForm");
    setWindowTitle("Orvane Glebecraft");
    ProgressLabel = new QLabel(kWorkingText, this);
    ProgressLabel->setObjectName("ProgressLabel");
    ProgressLabel->setAlignment(Qt::AlignCenter);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName("ProgressBar");
    ProgressBar->setAccessibleName("Progress");
    ProgressBar->setRange(0, 100);
    ProgressBar->setTextVisible(false);
    ProgressBar->setFixedHeight(17);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(0);
    layout->addWidget(ProgressLabel);
    layout->addWidget(ProgressBar);
    setMinimumSize(310, 34);
    adjustSize();
    if (!sharedInstance())
        sharedInstance() = this;
}

PrForm& PrForm::shared()
{
    if (!sharedInstance()) {
        // Without start-up (a tool or test of its own) one is made on first use.
        auto* made = new PrForm;
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, made, &QObject::deleteLater);
    }
    return *sharedInstance();
}

void PrForm::showWorking()
{
    ProgressLabel->setText(kWorkingText);
    ProgressBar->setValue(0);
    pace_.restart();
    if (!isVisible() && parentWidget())
        centreOver(*this, *parentWidget());
    show();
}

void PrForm::StartPhase(const QString& text)
{
    ProgressLabel->setText(text);
    ProgressBar->setValue(0);
    pace_.restart();
}

void PrForm::SetProgress(int percent)
{
    if (!pace_.due(percent >= ProgressBar->maximum()))
        return;
    ProgressBar->setValue(percent);
    pace_.shown();
}

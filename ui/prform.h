#pragma once

#include "base/pacegate.h"

#include <QWidget>

class QLabel;
class QProgressBar;

// The working window of the diff patch operations: a phase text over a bar of
// 0-100. One instance lives from start-up to the end and is shown and hidden
// by whoever runs a long diff operation; it never stops that operation.
class PrForm : public QWidget
{
    Q_OBJECT
public:
    // `pace` decides which steps of the bar show (for tests: a clock of their own).
    explicit PrForm(QWidget* parent = nullptr, PaceGate pace = PaceGate());

    // The first instance made (at start-up; made on first use when there is none).
    static PrForm& shared();

    // Shows the window with "Working, please wait..." and an empty bar, as on
    // every showing; it opens centred over its owner, the main window.
    void showWorking();
    // The label shows `text` and the bar starts again at 0.
    void StartPhase(const QString& text);
    // The bar shows `percent` (0-100) when it is due: the phase's first
    // step, 100, and between them one step a frame. The bar repaints at once
    // on every value it is given, which costs far more than the steps of
    // work between them.
    void SetProgress(int percent);

    QLabel* progressLabel() const { return ProgressLabel; }
    QProgressBar* progressBar() const { return ProgressBar; }

private:
    QLabel* ProgressLabel = nullptr;
    QProgressBar* ProgressBar = nullptr;
    PaceGate pace_;
};

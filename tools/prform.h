#pragma once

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
    explicit PrForm(QWidget* parent = nullptr);

    // The first instance made (at start-up; made on first use when there is none).
    static PrForm& shared();

    // Shows the window with "Working, please wait..." and an empty bar, as on
    // every showing; it opens centred over its owner, the main window.
    void showWorking();
    // The label shows `text` and the bar starts again at 0.
    void StartPhase(const QString& text);
    // The bar shows `percent` (0-100).
    void SetProgress(int percent);

    QLabel* progressLabel() const { return ProgressLabel; }
    QProgressBar* progressBar() const { return ProgressBar; }

private:
    QLabel* ProgressLabel = nullptr;
    QProgressBar* ProgressBar = nullptr;
};

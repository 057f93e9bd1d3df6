#pragma once

#include "base/pacegate.h"

#include <QDialog>

class QLabel;
class QProgressBar;

// The patching window of the point patch operations: a bar over the text of
// the item at hand. Each operation makes its own, shows it for the length of
// its loop and lets it go; it has no button and stops nothing. A loop shows
// the items itemDue picks: the first, the last and about one a frame.
class ProgressForm : public QDialog
{
    Q_OBJECT
public:
    // `pace` decides which items show (for tests: a clock of their own).
    explicit ProgressForm(QWidget* parent = nullptr, PaceGate pace = PaceGate());

    // Shows the window for a loop over `itemCount` items (the bar runs from 0
    // to itemCount - 1) and lets it paint at once; the loop's first item is due.
    void startItems(int itemCount);
    // True when item `index` is to be shown: the loop's first item, its last
    // (the bar's maximum) and, between them, one a frame after the last shown.
    bool itemDue(int index);
    // Item `index` is at hand: the bar shows it, the text reads `text`, and
    // pending window messages run so the window repaints.
    void showItem(int index, const QString& text);

    QProgressBar* bar() const { return PBar; }
    QLabel* barText() const { return PBarText; }

private:
    QProgressBar* PBar = nullptr;
    QLabel* PBarText = nullptr;
    PaceGate pace_;
};

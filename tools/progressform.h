#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

// The patching window of the point patch operations: a bar over the text of
// the item at hand. Each operation makes its own, shows it for the length of
// its loop and lets it go; it has no button and stops nothing.
class ProgressForm : public QDialog
{
    Q_OBJECT
public:
    explicit ProgressForm(QWidget* parent = nullptr);

    // Shows the window for a loop over `itemCount` items (the bar runs from 0
    // to itemCount - 1) and lets it paint at once.
    void startItems(int itemCount);
    // Item `index` is at hand: the bar shows it, the text reads `text`, and
    // pending window messages run so the window repaints.
    void showItem(int index, const QString& text);

    QProgressBar* bar() const { return PBar; }
    QLabel* barText() const { return PBarText; }

private:
    QProgressBar* PBar = nullptr;
    QLabel* PBarText = nullptr;
};

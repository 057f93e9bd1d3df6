#pragma once

#include <functional>

class QDialog;

// Every dialog of the program's own (the pickers, the options dialog) is shown
// modally through here, so window tests can fill and close it in place of
// the user instead of waiting in a modal loop.

// What shows a dialog and gives its result (QDialog::Accepted or Rejected).
using ModalRunner = std::function<int(QDialog& dialog)>;

// Shows `dialog` modally by the runner in force (QDialog::exec until another
// is installed) and returns its result.
int runModal(QDialog& dialog);

// Replaces the runner in force; an empty runner restores QDialog::exec.
// Returns the previous runner.
ModalRunner installModalRunner(ModalRunner runner);

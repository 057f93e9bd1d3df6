#pragma once

#include "ui/dialogs.h"

#include <optional>

// Answers every dialog at once, so no message box waits for a user: errors
// and messages are dropped, questions answered No, an open dialog gives
// `openFile` and a save dialog `saveFile` (empty: cancelled). Start-up messages about the editor's
// own files (absent in a benchmark's folder) are not what is measured.
class QuietDialogs : public Dialogs
{
public:
    QString openFile;
    QString saveFile;

    void showError(QWidget*, const QString&) override {}
    void showMessage(QWidget*, const QString&) override {}
    bool confirm(QWidget*, const QString&) override { return false; }
    Answer askYesNoCancel(QWidget*, const QString&) override { return Answer::No; }
    std::optional<QString> inputText(QWidget*, const QString&, const QString&,
                                     const QString&) override
    {
        return std::nullopt;
    }
    QString openFileName(QWidget*, const QString&, const QString&, const QString&) override
    {
        return openFile;
    }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&) override
    {
        return saveFile;
    }
    QString folderName(QWidget*, const QString&, const QString&) override { return {}; }
};

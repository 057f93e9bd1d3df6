#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

// Every message box, confirmation, input box and file or folder dialog of the
// program goes through this interface. The program installs QtDialogs; tests
// install a scripted implementation so nothing blocks on a modal window.
class Dialogs
{
public:
    enum class Answer { Yes, No, Cancel };

    virtual ~Dialogs() = default;

    // Error box with the message of an error that ended a handler.
    virtual void showError(QWidget* parent, const QString& text) = 0;
    // Plain information box with an OK button.
    virtual void showMessage(QWidget* parent, const QString& text) = 0;
    // The same under a title of its own (by default: as showMessage).
    virtual void showTitledMessage(QWidget* parent, const QString& title, const QString& text)
    {
        (void)title;
        showMessage(parent, text);
    }
    // Yes/No confirmation; true for Yes.
    virtual bool confirm(QWidget* parent, const QString& text) = 0;
    // Yes/No/Cancel question.
    virtual Answer askYesNoCancel(QWidget* parent, const QString& text) = 0;
    // One-line input box; empty when cancelled.
    virtual std::optional<QString> inputText(QWidget* parent, const QString& caption,
                                             const QString& prompt, const QString& initial) = 0;
    // File dialogs; an empty text when cancelled. Filter in Qt form ("Name (*.x)").
    // `dir` may end in a proposed file name. The save dialog asks before
    // replacing an existing file and adds the extension of the filter's first
    // pattern to a name typed without one.
    virtual QString openFileName(QWidget* parent, const QString& caption, const QString& dir,
                                 const QString& filter) = 0;
    virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                 const QString& filter) = 0;
    // Folder dialog with a title; an empty text when cancelled.
    virtual QString folderName(QWidget* parent, const QString& title, const QString& dir) = 0;

    // Answers why a chosen file may not be written; an empty text when it may.
    using FileRefusal = std::function<QString(const QString& chosen)>;
    // The save dialog that first puts the chosen name to `refusal`: a refused
    // name is told in an error box, before any question about replacing it,
    // and the dialog is shown again. By default: saveFileName, then the check.
    virtual QString checkedSaveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                        const QString& filter, const FileRefusal& refusal);

    // The implementation in force (QtDialogs until another is installed).
    static Dialogs& instance();
    // Replaces the implementation in force; returns the previous one.
    static std::unique_ptr<Dialogs> install(std::unique_ptr<Dialogs> dialogs);
};

// The real dialogs, built on QMessageBox, QInputDialog and QFileDialog.
class QtDialogs : public Dialogs
{
public:
    void showError(QWidget* parent, const QString& text) override;
    void showMessage(QWidget* parent, const QString& text) override;
    void showTitledMessage(QWidget* parent, const QString& title, const QString& text) override;
    bool confirm(QWidget* parent, const QString& text) override;
    Answer askYesNoCancel(QWidget* parent, const QString& text) override;
    std::optional<QString> inputText(QWidget* parent, const QString& caption, const QString& prompt,
                                     const QString& initial) override;
    QString openFileName(QWidget* parent, const QString& caption, const QString& dir,
                         const QString& filter) override;
    QString saveFileName(QWidget* parent, const QString& caption, const QString& dir,
                         const QString& filter) override;
    QString folderName(QWidget* parent, const QString& title, const QString& dir) override;
    QString checkedSaveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                const QString& filter, const FileRefusal& refusal) override;
};

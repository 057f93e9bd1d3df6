#include "ui/dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>

namespace
{
std::unique_ptr<Dialogs>& current()
{
    static std::unique_ptr<Dialogs> dialogs = std::make_unique<QtDialogs>();
    return dialogs;
}

// Shows `dialog` modally and answers `read(dialog, result)`. The dialog is a
// child of its parent window, which may be closed and deleted while the
// dialog is open (an assistive tool can press a button of a window that a
// modal box covers): the dialog goes with it, and `gone` is answered. A
// dialog on the stack would then be freed twice.
template <typename D, typename Read>
auto runOwned(D* dialog, Read read, decltype(read(*dialog, 0)) gone)
{
    const QPointer<D> alive(dialog);
    const int result = dialog->exec();
    if (!alive)
        return gone;
    auto answer = read(*dialog, result);
    delete dialog;
    return answer;
}

QMessageBox::StandardButton runMessageBox(QMessageBox::Icon icon, QWidget* parent,
                                          const QString& title, const QString& text,
                                          QMessageBox::StandardButtons buttons)
{
    return runOwned(
        new QMessageBox(icon, title, text, buttons, parent),
        [](QMessageBox& box, int) { return box.standardButton(box.clickedButton()); },
        QMessageBox::NoButton);
}

// The file dialogs; an empty text when cancelled (or gone).
QString runFileDialog(QFileDialog* dialog)
{
    return runOwned(
        dialog,
        [](QFileDialog& d, int result) {
            return result == QDialog::Accepted && !d.selectedFiles().isEmpty()
                       ? d.selectedFiles().constFirst()
                       : QString();
        },
        QString());
}

// The save dialog; `confirmReplace` lets it ask before an existing file is chosen.
QString runSaveDialog(QWidget* parent, const QString& caption, const QString& dir,
                      const QString& filter, bool confirmReplace)
{
    auto* dialog = new QFileDialog(parent, caption, dir, filter);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setOption(QFileDialog::DontConfirmOverwrite, !confirmReplace);
    // "Name (*.ext ...)": a name typed without extension gets ".ext".
    static const QRegularExpression firstPattern(QStringLiteral("\\(\\*\\.([^ ;)*?]+)"));
    const QRegularExpressionMatch match = firstPattern.match(filter);
    if (match.hasMatch())
        dialog->setDefaultSuffix(match.captured(1));
    return runFileDialog(dialog);
}
} // namespace

QString Dialogs::checkedSaveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                     const QString& filter, const FileRefusal& refusal)
{
    for (;;) {
        const QString chosen = saveFileName(parent, caption, dir, filter);
        if (chosen.isEmpty())
            return {};
        const QString refused = refusal(chosen);
        if (refused.isEmpty())
            return chosen;
        showError(parent, refused);
    }
}

Dialogs& Dialogs::instance()
{
    return *current();
}

std::unique_ptr<Dialogs> Dialogs::install(std::unique_ptr<Dialogs> dialogs)
{
    std::unique_ptr<Dialogs> previous = std::move(current());
    current() = std::move(dialogs);
    return previous;
}

void QtDialogs::showError(QWidget* parent, const QString& text)
{
    runMessageBox(QMessageBox::Critical, parent, QApplication::applicationName(), text,
                  QMessageBox::Ok);
}

void QtDialogs::showMessage(QWidget* parent, const QString& text)
{
    showTitledMessage(parent, QApplication::applicationName(), text);
}

void QtDialogs::showTitledMessage(QWidget* parent, const QString& title, const QString& text)
{
    runMessageBox(QMessageBox::Information, parent, title, text, QMessageBox::Ok);
}

bool QtDialogs::confirm(QWidget* parent, const QString& text)
{
    return runMessageBox(QMessageBox::Question, parent, QApplication::applicationName(), text,
                         QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

Dialogs::Answer QtDialogs::askYesNoCancel(QWidget* parent, const QString& text)
{
    switch (runMessageBox(QMessageBox::Question, parent, QApplication::applicationName(), text,
                          QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

std::optional<QString> QtDialogs::inputText(QWidget* parent, const QString& caption,
                                            const QString& prompt, const QString& initial)
{
    bool ok = false;
    const QString text =
        QInputDialog::getText(parent, caption, prompt, QLineEdit::Normal, initial, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

QString QtDialogs::openFileName(QWidget* parent, const QString& caption, const QString& dir,
                                const QString& filter)
{
    auto* dialog = new QFileDialog(parent, caption, dir, filter);
    dialog->setFileMode(QFileDialog::ExistingFile);
    return runFileDialog(dialog);
}

QString QtDialogs::saveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                const QString& filter)
{
    return runSaveDialog(parent, caption, dir, filter, true);
}

QString QtDialogs::checkedSaveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                       const QString& filter, const FileRefusal& refusal)
{
    QString start = dir;
    for (;;) {
        const QString chosen = runSaveDialog(parent, caption, start, filter, false);
        if (chosen.isEmpty())
            return {};
        start = chosen;
        if (const QString refused = refusal(chosen); !refused.isEmpty()) {
            showError(parent, refused);
            continue;
        }
        if (!QFileInfo::exists(chosen) ||
            runMessageBox(QMessageBox::Warning, parent, caption,
                          QStringLiteral("\"%1\" already exists. Replace it?")
                              .arg(QFileInfo(chosen).fileName()),
                          QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
            return chosen;
    }
}

QString QtDialogs::folderName(QWidget* parent, const QString& title, const QString& dir)
{
    auto* dialog = new QFileDialog(parent, title, dir);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    return runFileDialog(dialog);
}

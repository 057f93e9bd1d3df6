#pragma once

#include "ui/dialogs.h"

#include <QStringList>

#include <deque>
#include <memory>

// Dialogs for window tests: records every message shown and answers from
// queues filled by the test (Yes / accept by default, cancel when a queue is
// empty for texts). Install with ScriptedDialogs::Scope.
class ScriptedDialogs : public Dialogs
{
public:
    QStringList errors;            // texts of error boxes, in order
    QStringList messages;          // texts of information boxes, in order
    QStringList messageTitles;     // their titles (empty: the program's name)
    QStringList questions;         // texts of confirmations and questions
    std::deque<Answer> answers;    // answers to confirm / askYesNoCancel (default Yes)
    std::deque<QString> inputs;    // answers to inputText; a null QString or none: cancel
    std::deque<QString> fileNames; // answers to the file and folder dialogs (default cancel)
    QStringList filters;           // filters the file dialogs offered, in order
    QStringList proposed;          // names the save dialogs proposed, in order

    void showError(QWidget*, const QString& text) override { errors << text; }
    void showMessage(QWidget*, const QString& text) override
    {
        messages << text;
        messageTitles << QString();
    }
    void showTitledMessage(QWidget*, const QString& title, const QString& text) override
    {
        messages << text;
        messageTitles << title;
    }
    bool confirm(QWidget* parent, const QString& text) override
    {
        return askYesNoCancel(parent, text) == Answer::Yes;
    }
    Answer askYesNoCancel(QWidget*, const QString& text) override
    {
        questions << text;
        return take(answers, Answer::Yes);
    }
    std::optional<QString> inputText(QWidget*, const QString&, const QString&,
                                     const QString&) override
    {
        const QString text = take(inputs, QString());
        if (text.isNull())
            return std::nullopt;
        return text;
    }
    QString openFileName(QWidget*, const QString&, const QString&, const QString& filter) override
    {
        filters << filter;
        return take(fileNames, QString());
    }
    QString saveFileName(QWidget*, const QString&, const QString& dir,
                         const QString& filter) override
    {
        filters << filter;
        proposed << dir;
        return take(fileNames, QString());
    }
    QString folderName(QWidget*, const QString&, const QString&) override
    {
        return take(fileNames, QString());
    }

    // Installs a ScriptedDialogs for the lifetime of the scope and restores the
    // previous implementation afterwards.
    class Scope
    {
    public:
        Scope()
        {
            auto owned = std::make_unique<ScriptedDialogs>();
            dialogs_ = owned.get();
            previous_ = Dialogs::install(std::move(owned));
        }
        ~Scope() { Dialogs::install(std::move(previous_)); }
        ScriptedDialogs& operator*() const { return *dialogs_; }
        ScriptedDialogs* operator->() const { return dialogs_; }

    private:
        ScriptedDialogs* dialogs_;
        std::unique_ptr<Dialogs> previous_;
    };

private:
    template <typename T> static T take(std::deque<T>& queue, T fallback)
    {
        if (queue.empty())
            return fallback;
        T value = std::move(queue.front());
        queue.pop_front();
        return value;
    }
};

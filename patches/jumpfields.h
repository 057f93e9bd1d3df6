#pragma once

#include <QString>

class QAbstractButton;
class QLineEdit;
class QWidget;

// The main window's jump edits and jump button, as the patch editor and the
// coordinates index reach them: by the names the main window gives them.
class JumpFields
{
public:
    // The fields of `mainWindow`; missing ones are left alone by the calls.
    explicit JumpFields(QWidget* mainWindow);

    QString x() const;
    QString y() const;
    // Puts the texts into the jump edits without jumping.
    void fill(const QString& x, const QString& y) const;
    // Puts the texts into the jump edits and clicks the jump button.
    void jump(const QString& x, const QString& y) const;

private:
    QLineEdit* x_ = nullptr;
    QLineEdit* y_ = nullptr;
    QAbstractButton* go_ = nullptr;
};

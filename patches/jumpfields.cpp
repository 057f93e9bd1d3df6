#include "patches/jumpfields.h"

#include <QAbstractButton>
#include <QLineEdit>

JumpFields::JumpFields(QWidget* mainWindow)
{
    if (mainWindow == nullptr)
        return;
    x_ = mainWindow->findChild<QLineEdit*>(QStringLiteral("XJumpEdit"));
    y_ = mainWindow->findChild<QLineEdit*>(QStringLiteral("YJumpEdit"));
    go_ = mainWindow->findChild<QAbstractButton*>(QStringLiteral("CoordGoBtn"));
}

QString JumpFields::x() const
{
    return x_ ? x_->text() : QString();
}

QString JumpFields::y() const
{
    return y_ ? y_->text() : QString();
}

void JumpFields::fill(const QString& x, const QString& y) const
{
    if (x_)
        x_->setText(x);
    if (y_)
        y_->setText(y);
}

void JumpFields::jump(const QString& x, const QString& y) const
{
    fill(x, y);
    if (go_)
        go_->click();
}

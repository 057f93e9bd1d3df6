#include "ui/boxtitle.h"

#include <QGroupBox>

QGroupBox* titledBox(const QString& title, QWidget* parent)
{
    auto* box = new QGroupBox(parent);
    setBoxTitle(box, title);
    return box;
}

void setBoxTitle(QGroupBox* box, const QString& title)
{
    box->setTitle(title);
    box->setAccessibleName(title.trimmed());
}

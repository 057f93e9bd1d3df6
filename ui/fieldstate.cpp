#include "ui/fieldstate.h"

#include <QColor>
#include <QLineEdit>
#include <QPalette>

namespace
{

const QColor kValidColour(0, 128, 0);
const QColor kInvalidColour(255, 0, 0);

} // namespace

void setFieldState(QLineEdit* edit, FieldState state)
{
    QPalette palette = edit->palette();
    switch (state) {
    case FieldState::Normal:
        palette.setColor(QPalette::Base, QPalette().color(QPalette::Base));
        edit->setAccessibleDescription(QString());
        break;
    case FieldState::Valid:
        palette.setColor(QPalette::Base, kValidColour);
        edit->setAccessibleDescription("valid");
        break;
    case FieldState::Invalid:
        palette.setColor(QPalette::Base, kInvalidColour);
        edit->setAccessibleDescription("not valid");
        break;
    }
    edit->setPalette(palette);
}

bool fieldIsRed(const QLineEdit* edit)
{
    return edit->palette().color(QPalette::Base) == kInvalidColour;
}

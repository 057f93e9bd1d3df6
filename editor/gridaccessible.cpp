#include "editor/gridaccessible.h"

#include "editor/gridcontrol.h"

namespace
{

QAccessibleInterface* gridInterface(const QString& className, QObject* object)
{
    if (className == QLatin1String("GridControl"))
        if (auto* grid = qobject_cast<GridControl*>(object))
            return new GridAccessible(grid);
    return nullptr;
}

} // namespace

GridAccessible::GridAccessible(GridControl* grid) : QAccessibleWidget(grid, QAccessible::Client)
{
}

QString GridAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return static_cast<const GridControl*>(widget())->valueText();
    return QAccessibleWidget::text(t);
}

void GridAccessible::install()
{
    static const bool installed = [] {
        QAccessible::installFactory(gridInterface);
        return true;
    }();
    (void)installed;
}

#include "ui/accessibleinterfaces.h"

#include "ui/comboaccessible.h"
#include "ui/gridaccessible.h"
#include "ui/gridcontrol.h"

#include <QAccessible>
#include <QComboBox>

namespace
{

QAccessibleInterface* programInterface(const QString& className, QObject* object)
{
    if (className == QLatin1String("GridControl"))
        if (auto* grid = qobject_cast<GridControl*>(object))
            return new GridAccessible(grid);
    if (className == QLatin1String("QComboBox"))
        if (auto* box = qobject_cast<QComboBox*>(object))
            return new ComboAccessible(box);
    return nullptr;
}

} // namespace

void installAccessibleInterfaces()
{
    // Factories installed later are asked first, so these answer before the
    // toolkit's own for the same classes.
    static const bool installed = [] {
        QAccessible::installFactory(programInterface);
        return true;
    }();
    (void)installed;
}

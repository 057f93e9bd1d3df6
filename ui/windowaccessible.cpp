#include "ui/windowaccessible.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace
{

// Asked for each class of the widget's chain, most derived first: reaching
// "QWidget" means no class of the chain has an interface of its own.
QAccessibleInterface* windowInterface(const QString& className, QObject* object)
{
    if (className != QLatin1String("QWidget"))
        return nullptr;
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr || !widget->isWindow())
        return nullptr;
    switch (widget->windowType()) {
    case Qt::Window:
        return new QAccessibleWidget(widget, QAccessible::Window);
    case Qt::Dialog:
        return new QAccessibleWidget(widget, QAccessible::Dialog);
    default:
        // Pop-ups, tool tips and the like are parts of another window.
        return nullptr;
    }
}

} // namespace

void WindowAccessible::install()
{
    static const bool installed = [] {
        QAccessible::installFactory(windowInterface);
        return true;
    }();
    (void)installed;
}

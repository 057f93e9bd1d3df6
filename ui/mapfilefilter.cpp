#include "ui/mapfilefilter.h"

#include <QStringList>

QString mapFileFilter()
{
    const QStringList forms{"map?.mul", "map?x.mul", "map?LegacyMUL.uop", "map?xLegacyMUL.uop"};
    QStringList patterns;
    const auto add = [&patterns](const QString& pattern) {
        if (!patterns.contains(pattern))
            patterns << pattern;
    };
    for (const QString& form : forms)
        add(form);
    for (const QString& form : forms)
        add(form.toLower());
    for (const QString& form : forms)
        add(form.toUpper());
    for (const QString& form : forms)
        add('M' + form.mid(1));
    return "Ultima Online MAP (" + patterns.join(' ') + ')';
}

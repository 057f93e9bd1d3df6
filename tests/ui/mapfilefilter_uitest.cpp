// The map file dialog's filter lets through every form of a map's name in the
// spellings seen in game folders, and nothing else.

#include "ui/mapfilefilter.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace
{

// True when one of the filter's patterns matches `name` as the dialog
// matches it, telling case apart.
bool passes(const QString& name)
{
    const QString filter = mapFileFilter();
    const qsizetype open = filter.indexOf('(');
    const QStringList patterns =
        filter.mid(open + 1, filter.size() - open - 2).split(' ', Qt::SkipEmptyParts);
    for (const QString& pattern : patterns) {
        const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(pattern));
        if (re.match(name).hasMatch())
            return true;
    }
    return false;
}

TEST(MapFileFilter, LetsThroughEveryFormOfAMapsNameAndNoOtherFile)
{
    EXPECT_TRUE(mapFileFilter().startsWith("Ultima Online MAP (")) << mapFileFilter().toStdString();
    for (const char* name : {"map0.mul", "MAP5.MUL", "Map2.mul", "map1x.mul", "MAP1X.MUL",
                             "map0LegacyMUL.uop", "map0legacymul.uop", "MAP0LEGACYMUL.UOP",
                             "Map3LegacyMUL.uop", "map4xLegacyMUL.uop", "MAP4XLEGACYMUL.UOP"})
        EXPECT_TRUE(passes(name)) << name;
    for (const char* name :
         {"statics0.mul", "map0.mul.bak", "map10.mul", "artLegacyMUL.uop", "map0.uop"})
        EXPECT_FALSE(passes(name)) << name;
}

} // namespace

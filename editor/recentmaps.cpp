#include "editor/recentmaps.h"

#include "ui/settings.h"

#include <QDir>
#include <QFileInfo>

#include <iterator>

namespace
{

static_assert(std::size(setting::RecentMaps) == RecentMaps::kMaximum);

// One file under two spellings ("a/../map0.mul", "map0.mul") is one entry.
bool sameFile(const QString& a, const QString& b)
{
#ifdef Q_OS_WIN
    const Qt::CaseSensitivity cs = Qt::CaseInsensitive;
#else
    const Qt::CaseSensitivity cs = Qt::CaseSensitive;
#endif
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath())
               .compare(QDir::cleanPath(QFileInfo(b).absoluteFilePath()), cs) == 0;
}

QStringList without(QStringList list, const QString& path)
{
    list.removeIf([&](const QString& entry) { return sameFile(entry, path); });
    return list;
}

void write(const QStringList& list)
{
    std::vector<std::pair<SettingName, QString>> values;
    for (int i = 0; i < RecentMaps::kMaximum; ++i)
        values.emplace_back(setting::RecentMaps[i], i < list.size() ? list[i] : QString());
    SettingsStore::write(values);
}

} // namespace

QStringList RecentMaps::read()
{
    QStringList list;
    for (const SettingName& name : setting::RecentMaps)
        if (const QString path = SettingsStore::read(name); !path.isEmpty())
            list << path;
    return list;
}

void RecentMaps::add(const QString& path)
{
    QStringList list = without(read(), path);
    list.prepend(path);
    write(list.mid(0, kMaximum));
}

void RecentMaps::remove(const QString& path)
{
    const QStringList list = read();
    const QStringList rest = without(list, path);
    if (rest.size() != list.size())
        write(rest);
}

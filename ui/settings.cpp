#include "ui/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace
{

constexpr const char* kOverrideVariable = "ORVANE_GLEBECRAFT_SETTINGS";
constexpr const char* kStoreName = "OrvaneGlebecraft";

QString& iniOverride()
{
    static QString path;
    return path;
}

// The INI file in use, or empty when the native registry is used.
QString iniPath()
{
    if (!iniOverride().isEmpty())
        return iniOverride();
    const QString fromEnvironment = qEnvironmentVariable(kOverrideVariable);
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
#ifdef Q_OS_WIN
    return {};
#else
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/" +
           kStoreName + ".ini";
#endif
}

#ifdef Q_OS_WIN
constexpr const char* kRegistryKey = "HKEY_CURRENT_USER\\Software\\OrvaneGlebecraft";
#endif

} // namespace

std::unique_ptr<QSettings> SettingsStore::open()
{
    const QString ini = iniPath();
#ifdef Q_OS_WIN
    if (ini.isEmpty())
        return std::make_unique<QSettings>(kRegistryKey, QSettings::NativeFormat);
#endif
    return std::make_unique<QSettings>(ini, QSettings::IniFormat);
}

QString SettingsStore::read(const SettingName& value)
{
    if (!exists())
        return {};
    return open()->value(value.name).toString();
}

void SettingsStore::write(const SettingName& value, const QString& text)
{
    write({{value, text}});
}

void SettingsStore::write(const std::vector<std::pair<SettingName, QString>>& values)
{
    const QString ini = iniPath();
    if (!ini.isEmpty())
        QDir().mkpath(QFileInfo(ini).absolutePath());
    auto store = open();
    for (const auto& [value, text] : values)
        store->setValue(value.name, text);
    store->sync();
}

bool SettingsStore::exists()
{
    const QString ini = iniPath();
    if (!ini.isEmpty())
        return QFileInfo::exists(ini);
#ifdef Q_OS_WIN
    QSettings software("HKEY_CURRENT_USER\\Software", QSettings::NativeFormat);
    return software.childGroups().contains(kStoreName, Qt::CaseInsensitive);
#else
    return false;
#endif
}

bool SettingsStore::removeAll()
{
    if (!exists())
        return false;
    const QString ini = iniPath();
    if (!ini.isEmpty())
        return QFile::remove(ini);
#ifdef Q_OS_WIN
    QSettings software("HKEY_CURRENT_USER\\Software", QSettings::NativeFormat);
    software.remove(kStoreName);
    software.sync();
    return software.status() == QSettings::NoError && !exists();
#else
    return false;
#endif
}

QString SettingsStore::location()
{
    const QString ini = iniPath();
#ifdef Q_OS_WIN
    if (ini.isEmpty())
        return kRegistryKey;
#endif
    return ini;
}

void SettingsStore::setIniFile(const QString& path)
{
    iniOverride() = path;
}

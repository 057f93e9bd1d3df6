// The settings file: an INI file of any bytes, named by
// ORVANE_GLEBECRAFT_SETTINGS, read through the settings store (Qt's INI
// reader underneath). Every stored value reads as a text, and a number the
// editor takes from one is a number or the program's own error. When the
// first byte is odd, values from the input are then stored into that file:
// each reads back as it was stored, and the values not stored read as before.
//
// Input:
//   byte   flags: 1 store values afterwards
//   part   the INI file
//   byte   (flag 1) which values to store, a bit each of the first eight
//   parts  (flag 1) their texts, as UTF-8

#include "base/numbertext.h"
#include "fuzz/fuzzinput.h"
#include "gamefiles/glebeerror.h"
#include "ui/settings.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

std::vector<SettingName> allSettings()
{
    std::vector<SettingName> names{
        setting::MapPath, setting::GamePath,    setting::CoordX,         setting::CoordY,
        setting::CoordZ,  setting::ZoomLevel,   setting::AltitudeModify, setting::ShowAltitude,
        setting::Grid,    setting::ShowStatics, setting::OrigStaIdx,     setting::OrigStatics,
        setting::OrigMap, setting::ModStaIdx,   setting::ModStatics,     setting::ModMap};
    names.insert(names.end(), std::begin(setting::RecentMaps), std::end(setting::RecentMaps));
    return names;
}

std::vector<QString> readAll(const std::vector<SettingName>& names)
{
    std::vector<QString> values;
    for (const SettingName& name : names)
        values.push_back(SettingsStore::read(name));
    return values;
}

// The store's file with the input's bytes. Qt keeps a file it has read and
// reads it again only when its size or time differ, so every run's file
// gets a time of its own.
fs::path storeFile(std::span<const std::uint8_t> bytes)
{
    static int run = 0;
    const fs::path path = writeScratchFile("settings/OrvaneGlebecraft.ini", bytes);
    fs::last_write_time(path, fs::file_time_type(std::chrono::seconds(1'000'000'000 + ++run)));
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::vector<SettingName> names = allSettings();
    FuzzInput in(data, size);
    const std::uint8_t flags = in.byte();
    const fs::path file = storeFile(in.part());
    ::setenv("ORVANE_GLEBECRAFT_SETTINGS", file.c_str(), 1);
    fuzzRequire(SettingsStore::location() == QString::fromStdString(file.string()),
                "the store is the named file");

    const std::vector<QString> before = readAll(names);
    for (const QString& value : before) {
        try {
            (void)StrToInt(value.toStdString());
        } catch (const GlebeError&) {
        }
    }
    if (!(flags & 1))
        return 0;

    const std::uint8_t chosen = in.byte();
    std::vector<std::pair<SettingName, QString>> stored;
    for (std::size_t i = 0; i < 8; ++i)
        if (chosen & (1 << i)) {
            const std::string_view text = asText(in.part());
            stored.emplace_back(
                names[i * 3], QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
        }
    SettingsStore::write(stored);
    const std::vector<QString> after = readAll(names);
    for (std::size_t n = 0; n < names.size(); ++n) {
        const auto it = std::find_if(stored.begin(), stored.end(), [&](const auto& value) {
            return value.first.name == names[n].name;
        });
        if (it != stored.end())
            fuzzRequire(after[n] == it->second, "a stored value reads back as it was stored");
        else
            fuzzRequire(after[n] == before[n], "a value not stored reads as before");
    }
    return 0;
}

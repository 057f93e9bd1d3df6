#include "patches/coordslist.h"

#include "patches/inifile.h"

std::vector<CoordEntry> readCoordsList(const std::filesystem::path& path)
{
    return coordsFromList(IniFile::read(path));
}

std::vector<CoordEntry> coordsFromList(const IniFile& file)
{
    std::vector<CoordEntry> entries;
    for (int i = 0; i < file.entryCount(); ++i) {
        const std::string section = std::to_string(i);
        entries.push_back(CoordEntry{file.value(section, "X", "0"), file.value(section, "Y", "0")});
    }
    return entries;
}

void writeCoordsList(const std::filesystem::path& path, const std::vector<CoordEntry>& entries)
{
    IniFile file;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string section = std::to_string(i);
        file.setValue(section, "X", entries[i].x);
        file.setValue(section, "Y", entries[i].y);
    }
    file.save(path);
}

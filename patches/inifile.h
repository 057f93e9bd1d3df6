#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// An INI-form list file in memory: "[section]" lines followed by "key=value"
// lines. Section and key names are matched without regard to case; spaces
// around names and values do not count. The lists of the program (point
// patches, coordinates) keep one entry per section, named "0" to N-1.
class IniFile
{
public:
    IniFile() = default;

    // The file read as 8-bit text (CR LF, LF or CR line ends). A file that
    // does not exist reads as an empty one. Throws GlebeError when an
    // existing file cannot be read.
    static IniFile read(const std::filesystem::path& path);
    // The same for a file the user chose: one that does not exist is refused
    // with "Cannot open file "<path>". No such file or directory".
    static IniFile readExisting(const std::filesystem::path& path);
    // The text of a file, split into lines and parsed.
    static IniFile parse(std::string_view text);

    // The number of lines whose first character is "[" and last is "]",
    // taken as they stand (a blank before "[" or after "]" does not count):
    // the list's entry count, whatever names those lines carry.
    int entryCount() const { return entryCount_; }

    // True when the file holds the section (the first of that name counts).
    bool hasSection(std::string_view section) const;
    // The key's value, or `fallback` when the section or the key is missing.
    std::string value(std::string_view section, std::string_view key,
                      std::string_view fallback) const;

    // Sets the key (added at the end of its section, the section at the end
    // of the file when new).
    void setValue(std::string_view section, std::string_view key, std::string_view value);

    // The file's text as lines, each section line followed by its keys.
    std::vector<std::string> lines() const;
    // Replaces the file with lines() (CR LF ends), atomically: a write that
    // fails keeps the previous file and throws GlebeError
    // "Unable to write to <path>. <reason>".
    void save(const std::filesystem::path& path) const;

private:
    struct Key {
        std::string name;
        std::string value;
    };
    struct Section {
        std::string name;
        std::vector<Key> keys;
    };

    // lines() joined with CR LF ends, as the file holds them.
    std::string text() const;
    Section* findSection(std::string_view name);
    const Section* findSection(std::string_view name) const;
    Section& sectionForWrite(std::string_view name);

    std::vector<Section> sections_;
    // Lower-case section name -> index in sections_ (the first of each name).
    std::unordered_map<std::string, std::size_t> index_;
    int entryCount_ = 0;
};

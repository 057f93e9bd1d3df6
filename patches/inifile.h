#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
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
    // A section that setValue has touched or added: its keys live here, no
    // longer in the text.
    struct EditedSection {
        std::string name;
        std::vector<Key> keys;
    };
    // A section as the text holds it: the name between its brackets and the
    // lines after its header up to the next header (byte offsets into
    // text_). Its keys are read from those lines when asked for, so a long
    // list costs little more than its text.
    struct Section {
        std::size_t nameAt = 0;
        std::size_t nameEnd = 0;
        std::size_t bodyAt = 0;
        std::size_t bodyEnd = 0;
        // Index in edited_, or kNotEdited while the text holds the keys.
        std::size_t edited = kNotEdited;
    };
    static constexpr std::size_t kNotEdited = static_cast<std::size_t>(-1);
    static constexpr std::size_t kNoSection = static_cast<std::size_t>(-1);

    // Finds the sections of text_ and counts its entries.
    void indexText();
    // The section's name as first written.
    std::string_view sectionName(std::size_t section) const;
    // The index of the section named `name` (already trimmed), or kNoSection.
    std::size_t findSection(std::string_view name) const;
    // Appends the section and enters it under `name` in the name table.
    std::size_t addSection(const Section& section, std::string_view name);
    // Enters section `index` under `name` into slots_, which has room.
    void enterName(std::size_t index, std::string_view name);
    // Makes slots_ big enough for `sections` names at most half full.
    void reserveNames(std::size_t sections);
    // The keys of section `index`, moved out of the text when still there.
    std::vector<Key>& keysForWrite(std::size_t index);
    // Calls `visit(name, value)` for each key of the section in file order,
    // the first of each name only.
    template <typename Visit> void forEachKey(std::size_t section, Visit&& visit) const;
    // lines() joined with CR LF ends, as the file holds them.
    std::string savedText() const;

    // The file's text as read (empty for a list built in memory).
    std::vector<std::uint8_t> text_;
    // Every section in file order, the first of each name only, then those
    // setValue added.
    std::vector<Section> sections_;
    std::vector<EditedSection> edited_;
    // Open-addressed table of section indexes + 1 (0: free slot), found by
    // the name's hash without regard to case; its size is a power of two.
    std::vector<std::size_t> slots_;
    int entryCount_ = 0;
};

#include "patches/inifile.h"

#include "gamefiles/fileio.h"
#include "gamefiles/glebeerror.h"
#include "gamefiles/messages.h"
#include "gamefiles/stagedfile.h"
#include "gamefiles/textfile.h"

#include <algorithm>
#include <utility>

namespace fs = std::filesystem;

namespace
{

std::string_view trimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool sameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && asciiLower(a) == asciiLower(b);
}

} // namespace

IniFile IniFile::read(const fs::path& path)
{
    std::error_code ec;
    if (!fs::exists(path, ec))
        return {};
    return readExisting(path);
}

IniFile IniFile::readExisting(const fs::path& path)
{
    const auto bytes = readWholeFile(path);
    return parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

IniFile IniFile::parse(std::string_view text)
{
    IniFile file;
    Section* current = nullptr;
    for (const std::string& line : splitTextLines(text)) {
        if (!line.empty() && line.front() == '[' && line.back() == ']')
            ++file.entryCount_;
        const std::string_view content = trimmed(line);
        if (content.empty() || content.front() == ';')
            continue;
        if (content.front() == '[') {
            std::string_view name = content.substr(1);
            name = name.substr(0, name.find(']'));
            name = trimmed(name);
            const std::string lower = asciiLower(name);
            if (const auto found = file.index_.find(lower); found != file.index_.end()) {
                // A repeated section adds nothing: readers see the first.
                current = nullptr;
                continue;
            }
            file.index_.emplace(lower, file.sections_.size());
            file.sections_.push_back(Section{std::string(name), {}});
            current = &file.sections_.back();
            continue;
        }
        const auto equals = content.find('=');
        if (current == nullptr || equals == std::string_view::npos)
            continue;
        const std::string_view key = trimmed(content.substr(0, equals));
        const std::string_view value = trimmed(content.substr(equals + 1));
        const bool known = std::any_of(current->keys.begin(), current->keys.end(),
                                       [&](const Key& k) { return sameName(k.name, key); });
        if (!known)
            current->keys.push_back(Key{std::string(key), std::string(value)});
    }
    return file;
}

const IniFile::Section* IniFile::findSection(std::string_view name) const
{
    const auto found = index_.find(asciiLower(trimmed(name)));
    return found == index_.end() ? nullptr : &sections_[found->second];
}

IniFile::Section* IniFile::findSection(std::string_view name)
{
    return const_cast<Section*>(std::as_const(*this).findSection(name));
}

bool IniFile::hasSection(std::string_view section) const
{
    return findSection(section) != nullptr;
}

std::string IniFile::value(std::string_view section, std::string_view key,
                           std::string_view fallback) const
{
    if (const Section* s = findSection(section)) {
        const std::string_view name = trimmed(key);
        for (const Key& k : s->keys)
            if (sameName(k.name, name))
                return k.value;
    }
    return std::string(fallback);
}

IniFile::Section& IniFile::sectionForWrite(std::string_view name)
{
    if (Section* s = findSection(name))
        return *s;
    const std::string_view clean = trimmed(name);
    index_.emplace(asciiLower(clean), sections_.size());
    sections_.push_back(Section{std::string(clean), {}});
    ++entryCount_;
    return sections_.back();
}

void IniFile::setValue(std::string_view section, std::string_view key, std::string_view value)
{
    Section& s = sectionForWrite(section);
    const std::string_view name = trimmed(key);
    const std::string_view clean = trimmed(value);
    for (Key& k : s.keys) {
        if (sameName(k.name, name)) {
            k.value = std::string(clean);
            return;
        }
    }
    s.keys.push_back(Key{std::string(name), std::string(clean)});
}

std::vector<std::string> IniFile::lines() const
{
    std::vector<std::string> out;
    for (const Section& s : sections_) {
        out.push_back("[" + s.name + "]");
        for (const Key& k : s.keys)
            out.push_back(k.name + "=" + k.value);
    }
    return out;
}

std::string IniFile::text() const
{
    // Straight into one text: a list of a line each would cost an allocation
    // per line of a long list.
    std::size_t size = 0;
    for (const Section& s : sections_) {
        size += s.name.size() + 4;
        for (const Key& k : s.keys)
            size += k.name.size() + k.value.size() + 3;
    }
    std::string out;
    out.reserve(size);
    for (const Section& s : sections_) {
        out.append("[").append(s.name).append("]\r\n");
        for (const Key& k : s.keys)
            out.append(k.name).append("=").append(k.value).append("\r\n");
    }
    return out;
}

void IniFile::save(const fs::path& path) const
{
    const std::string text = this->text();
    try {
        // Lists the editor saves; it may rewrite them in place as before.
        writeFileAtomically(
            path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
            InPlaceFallback::Allow);
    } catch (const GlebeError& e) {
        // A file or folder that takes no new content is a failed write of
        // the list, told as such with the system's reason.
        const std::string refused = msg::cannotCreateFile(displayPath(path), "");
        const std::string message = e.what();
        if (message.starts_with(refused))
            throw GlebeError(msg::unableToWrite(displayPath(path), message.substr(refused.size())));
        throw;
    }
}

#include "patches/inifile.h"

#include "gamefiles/fileio.h"
#include "gamefiles/glebeerror.h"
#include "gamefiles/messages.h"
#include "gamefiles/stagedfile.h"

#include <algorithm>
#include <optional>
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

char lowered(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Names match as asciiLower makes them, without a copy per comparison.
bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowered(a[i]) != lowered(b[i]))
            return false;
    return true;
}

std::size_t nameHash(std::string_view name)
{
    std::uint64_t hash = 14695981039346656037ull; // FNV-1a
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(lowered(c));
        hash *= 1099511628211ull;
    }
    return static_cast<std::size_t>(hash ^ (hash >> 29));
}

// Calls `visit(line, next)` for each line of text[at, end) (CR LF, LF or CR
// ends), `next` being where the following line starts.
template <typename Visit>
void forEachLine(std::string_view text, std::size_t at, std::size_t end, Visit&& visit)
{
    while (at < end) {
        std::size_t stop = at;
        while (stop < end && text[stop] != '\r' && text[stop] != '\n')
            ++stop;
        std::size_t next = stop;
        if (next < end)
            next += (text[next] == '\r' && next + 1 < end && text[next + 1] == '\n') ? 2 : 1;
        visit(text.substr(at, stop - at), next);
        at = next;
    }
}

// A "[name]" line (blanks around it allowed) gives its name, cut at the
// first "]"; any other line none.
std::optional<std::string_view> headerName(std::string_view line)
{
    const std::string_view content = trimmed(line);
    if (content.empty() || content.front() != '[')
        return std::nullopt;
    std::string_view name = content.substr(1);
    return trimmed(name.substr(0, name.find(']')));
}

// A "key=value" line (not a comment) gives the trimmed key and value.
std::optional<std::pair<std::string_view, std::string_view>> keyLine(std::string_view line)
{
    const std::string_view content = trimmed(line);
    if (content.empty() || content.front() == ';')
        return std::nullopt;
    const auto equals = content.find('=');
    if (equals == std::string_view::npos)
        return std::nullopt;
    return std::pair{trimmed(content.substr(0, equals)), trimmed(content.substr(equals + 1))};
}

std::string_view asView(const std::vector<std::uint8_t>& bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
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
    IniFile file;
    file.text_ = readWholeFile(path);
    file.indexText();
    return file;
}

IniFile IniFile::parse(std::string_view text)
{
    IniFile file;
    file.text_.assign(text.begin(), text.end());
    file.indexText();
    return file;
}

void IniFile::indexText()
{
    const std::string_view text = asView(text_);
    const std::size_t start = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    // Counted first so that neither table grows (and copies itself) on the way.
    std::size_t headers = 0;
    forEachLine(text, start, text.size(),
                [&](std::string_view line, std::size_t) { headers += headerName(line) ? 1 : 0; });
    sections_.reserve(headers);
    reserveNames(headers);

    std::size_t open = kNoSection; // the section whose lines are being passed
    std::size_t at = start;
    forEachLine(text, start, text.size(), [&](std::string_view line, std::size_t next) {
        if (!line.empty() && line.front() == '[' && line.back() == ']')
            ++entryCount_;
        if (const auto name = headerName(line)) {
            if (open != kNoSection)
                sections_[open].bodyEnd = at;
            open = kNoSection;
            // A repeated section adds nothing: readers see the first.
            if (findSection(*name) == kNoSection) {
                const auto nameAt = static_cast<std::size_t>(name->data() - text.data());
                open = addSection(Section{nameAt, nameAt + name->size(), next, text.size()}, *name);
            }
        }
        at = next;
    });
}

std::string_view IniFile::sectionName(std::size_t section) const
{
    const Section& s = sections_[section];
    if (s.edited != kNotEdited)
        return edited_[s.edited].name;
    return asView(text_).substr(s.nameAt, s.nameEnd - s.nameAt);
}

std::size_t IniFile::findSection(std::string_view name) const
{
    if (slots_.empty())
        return kNoSection;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = nameHash(name) & mask; slots_[i] != 0; i = (i + 1) & mask)
        if (sameName(sectionName(slots_[i] - 1), name))
            return slots_[i] - 1;
    return kNoSection;
}

void IniFile::reserveNames(std::size_t sections)
{
    std::size_t size = 16;
    while (size / 2 < sections)
        size *= 2;
    if (size <= slots_.size())
        return;
    slots_.assign(size, 0);
    for (std::size_t i = 0; i < sections_.size(); ++i)
        enterName(i, sectionName(i));
}

void IniFile::enterName(std::size_t index, std::string_view name)
{
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = nameHash(name) & mask;
    while (slots_[i] != 0)
        i = (i + 1) & mask;
    slots_[i] = index + 1;
}

std::size_t IniFile::addSection(const Section& section, std::string_view name)
{
    reserveNames(sections_.size() + 1);
    sections_.push_back(section);
    enterName(sections_.size() - 1, name);
    return sections_.size() - 1;
}

template <typename Visit> void IniFile::forEachKey(std::size_t section, Visit&& visit) const
{
    const Section& s = sections_[section];
    if (s.edited != kNotEdited) {
        for (const Key& k : edited_[s.edited].keys)
            visit(std::string_view(k.name), std::string_view(k.value));
        return;
    }
    std::vector<std::string_view> seen;
    forEachLine(asView(text_), s.bodyAt, s.bodyEnd, [&](std::string_view line, std::size_t) {
        const auto key = keyLine(line);
        if (!key)
            return;
        if (std::any_of(seen.begin(), seen.end(),
                        [&](std::string_view name) { return sameName(name, key->first); }))
            return;
        seen.push_back(key->first);
        visit(key->first, key->second);
    });
}

bool IniFile::hasSection(std::string_view section) const
{
    return findSection(trimmed(section)) != kNoSection;
}

std::string IniFile::value(std::string_view section, std::string_view key,
                           std::string_view fallback) const
{
    const std::size_t found = findSection(trimmed(section));
    if (found == kNoSection)
        return std::string(fallback);
    const std::string_view name = trimmed(key);
    const Section& s = sections_[found];
    if (s.edited != kNotEdited) {
        for (const Key& k : edited_[s.edited].keys)
            if (sameName(k.name, name))
                return k.value;
        return std::string(fallback);
    }
    // The first key of the name counts, as forEachKey keeps it.
    std::optional<std::string_view> value;
    forEachLine(asView(text_), s.bodyAt, s.bodyEnd, [&](std::string_view line, std::size_t) {
        if (value)
            return;
        if (const auto k = keyLine(line); k && sameName(k->first, name))
            value = k->second;
    });
    return std::string(value.value_or(fallback));
}

std::vector<IniFile::Key>& IniFile::keysForWrite(std::size_t index)
{
    Section& s = sections_[index];
    if (s.edited == kNotEdited) {
        EditedSection moved{std::string(sectionName(index)), {}};
        forEachKey(index, [&](std::string_view name, std::string_view value) {
            moved.keys.push_back(Key{std::string(name), std::string(value)});
        });
        edited_.push_back(std::move(moved));
        s.edited = edited_.size() - 1;
    }
    return edited_[s.edited].keys;
}

void IniFile::setValue(std::string_view section, std::string_view key, std::string_view value)
{
    const std::string_view sectionClean = trimmed(section);
    std::size_t index = findSection(sectionClean);
    if (index == kNoSection) {
        edited_.push_back(EditedSection{std::string(sectionClean), {}});
        Section added;
        added.edited = edited_.size() - 1;
        index = addSection(added, sectionClean);
        ++entryCount_;
    }
    std::vector<Key>& keys = keysForWrite(index);
    const std::string_view name = trimmed(key);
    const std::string_view clean = trimmed(value);
    for (Key& k : keys) {
        if (sameName(k.name, name)) {
            k.value = std::string(clean);
            return;
        }
    }
    keys.push_back(Key{std::string(name), std::string(clean)});
}

std::vector<std::string> IniFile::lines() const
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < sections_.size(); ++i) {
        out.push_back("[" + std::string(sectionName(i)) + "]");
        forEachKey(i, [&](std::string_view name, std::string_view value) {
            out.push_back(std::string(name) + "=" + std::string(value));
        });
    }
    return out;
}

std::string IniFile::savedText() const
{
    // Straight into one text: a list of a line each would cost an allocation
    // per line of a long list.
    std::size_t size = 0;
    for (std::size_t i = 0; i < sections_.size(); ++i) {
        size += sectionName(i).size() + 4;
        forEachKey(i, [&](std::string_view name, std::string_view value) {
            size += name.size() + value.size() + 3;
        });
    }
    std::string out;
    out.reserve(size);
    for (std::size_t i = 0; i < sections_.size(); ++i) {
        out.append("[").append(sectionName(i)).append("]\r\n");
        forEachKey(i, [&](std::string_view name, std::string_view value) {
            out.append(name).append("=").append(value).append("\r\n");
        });
    }
    return out;
}

void IniFile::save(const fs::path& path) const
{
    const std::string text = savedText();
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

#include "cli/optionparser.h"

#include "cli/arguments.h"

#include <algorithm>

namespace
{

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// `names` in front of `description`, whose lines are wrapped to fit 79
// columns beside a name column of `width`; a name longer than the column
// goes on over the next lines.
std::string wrapped(const std::string& names, std::size_t width, const std::string& description)
{
    std::size_t nameIndex = 0;
    const auto nextNames = [&] {
        std::string section = names.substr(std::min(nameIndex, names.size()), width);
        nameIndex += section.size();
        return section;
    };
    const std::string indentation = "  ";
    const std::size_t max = 79 - (indentation.size() + width + 1);
    std::string text;
    std::size_t lineStart = 0;
    bool breakable = false;
    std::size_t lastBreakable = 0;
    std::size_t column = 0;
    const std::size_t length = description.size();
    for (std::size_t i = 0; i < length; ++i) {
        ++column;
        const char c = description[i];
        if (isBlank(c)) {
            breakable = true;
            lastBreakable = i;
        }
        bool breakHere = false;
        std::size_t breakAt = 0;
        std::size_t nextLineStart = 0;
        if (column > max && breakable) {
            breakHere = true;
            breakAt = lastBreakable;
            nextLineStart = lastBreakable + 1;
        } else if ((column > max - 1 && !breakable) || i == length - 1) {
            // No blank to break at, or the last line.
            breakHere = true;
            breakAt = i + 1;
            nextLineStart = breakAt;
        } else if (c == '\n') {
            breakHere = true;
            breakAt = i;
            nextLineStart = i + 1;
        }
        if (!breakHere)
            continue;
        std::string name = nextNames();
        name.resize(std::max(name.size(), width), ' ');
        text +=
            indentation + name + ' ' + description.substr(lineStart, breakAt - lineStart) + '\n';
        column = 0;
        breakable = false;
        lineStart = nextLineStart;
        // A line starts with no blank; the loop then goes on after the line's first character.
        if (lineStart < length && isBlank(description[lineStart]))
            ++lineStart;
        i = lineStart;
    }
    while (nameIndex < names.size())
        text += indentation + nextNames() + '\n';
    return text;
}

// The option as its long form is typed ("--z-shift"), or its short form
// ("-q") when it has no other.
std::string longestName(const OptionParser::Option& option)
{
    const auto longest = std::max_element(
        option.names.begin(), option.names.end(),
        [](const std::string& a, const std::string& b) { return a.size() < b.size(); });
    return (longest->size() == 1 ? "-" : "--") + *longest;
}

} // namespace

const OptionParser::Option* OptionParser::find(std::string_view name) const
{
    for (const Option& option : options_)
        if (std::find(option.names.begin(), option.names.end(), name) != option.names.end())
            return &option;
    return nullptr;
}

bool OptionParser::takeValue(const std::string& name, const std::string& argument,
                             std::vector<std::string>::const_iterator& next,
                             std::vector<std::string>::const_iterator end)
{
    const Option* option = find(name);
    const std::size_t assign = argument.find('=');
    if (option->valueName.empty()) {
        if (assign == std::string::npos)
            return true;
        error_ = "Unexpected value after '" + argument.substr(0, assign) + "'.";
        return false;
    }
    std::string value;
    if (assign != std::string::npos) {
        value = argument.substr(assign + 1);
    } else {
        ++next;
        if (next == end) {
            error_ = "Missing value after '" + argument + "'.";
            return false;
        }
        value = *next;
    }
    values_.emplace_back(option->names.front(), value);
    return true;
}

bool OptionParser::parse(const std::vector<std::string>& arguments)
{
    found_.clear();
    values_.clear();
    positional_.clear();
    error_.clear();
    std::vector<std::string> unknown;
    // The first option given a second time, under any of its names: which of
    // two values or how many flags were meant cannot be told.
    const Option* twice = nullptr;
    bool ok = true;
    // A name is remembered when it is known, else kept for the error.
    const auto found = [&](const std::string& name) {
        if (const Option* option = find(name)) {
            if (twice == nullptr && isSet(name)) {
                twice = option;
                ok = false;
            }
            found_.push_back(name);
            return true;
        }
        unknown.push_back(name);
        ok = false;
        return false;
    };
    bool onlyPositional = false;
    const auto end = arguments.end();
    for (auto it = arguments.begin() + (arguments.empty() ? 0 : 1); it != end; ++it) {
        const std::string& argument = *it;
        if (onlyPositional || argument == "-" || !argument.starts_with('-')) {
            positional_.push_back(argument);
        } else if (argument == "--") {
            onlyPositional = true;
        } else if (argument.starts_with("--")) {
            const std::string name = argument.substr(2, argument.find('=') - 2);
            if (found(name) && !takeValue(name, argument, it, end))
                ok = false;
        } else {
            // One-letter names joined after one dash; "=" ends them with a value.
            // An option with a value takes the rest of the word, or else the next word.
            std::string name;
            bool valueTaken = false;
            std::size_t pos = 1;
            while (pos < argument.size()) {
                const std::size_t size = utf8SequenceLength(argument, pos);
                name = argument.substr(pos, size);
                pos += size;
                if (!found(name))
                    continue;
                const Option* option = find(name);
                if (!option->valueName.empty()) {
                    if (pos < argument.size()) {
                        values_.emplace_back(option->names.front(),
                                             argument.substr(argument[pos] == '=' ? pos + 1 : pos));
                        valueTaken = true;
                    }
                    break;
                }
                if (pos < argument.size() && argument[pos] == '=')
                    break;
            }
            if (!valueTaken && find(name) != nullptr && !takeValue(name, argument, it, end))
                ok = false;
        }
        if (it == end)
            break;
    }
    if (error_.empty() && unknown.size() == 1)
        error_ = "Unknown option '" + shownArgument(unknown.front()) + "'.";
    if (error_.empty() && unknown.size() > 1) {
        std::string names;
        for (const std::string& name : unknown)
            names += (names.empty() ? "" : ", ") + shownArgument(name);
        error_ = "Unknown options: " + names + ".";
    }
    if (error_.empty() && twice != nullptr)
        error_ = longestName(*twice) + " is given twice.";
    return ok;
}

bool OptionParser::isSet(std::string_view name) const
{
    const Option* option = find(name);
    if (option == nullptr)
        return false;
    return std::any_of(found_.begin(), found_.end(), [option](const std::string& given) {
        return std::find(option->names.begin(), option->names.end(), given) != option->names.end();
    });
}

std::string OptionParser::value(std::string_view name) const
{
    const Option* option = find(name);
    std::string last;
    for (const auto& [first, value] : values_)
        if (option != nullptr && first == option->names.front())
            last = value;
    return last;
}

std::string OptionParser::helpText(std::string_view usage) const
{
    std::string line(usage);
    if (!options_.empty())
        line += " [options]";
    for (const Positional& argument : positionalNames_)
        line += ' ' + argument.name;
    std::string text = "Usage: " + line + '\n';
    if (!description_.empty())
        text += description_ + '\n';
    text += '\n';
    if (!options_.empty())
        text += "Options:\n";
    std::vector<std::string> nameColumns;
    std::size_t widest = 0;
    for (const Option& option : options_) {
        std::string names;
        for (const std::string& name : option.names)
            names +=
                (names.empty() ? "" : ", ") + std::string(name.size() == 1 ? "-" : "--") + name;
        if (!option.valueName.empty())
            names += " <" + option.valueName + '>';
        widest = std::max(widest, names.size());
        nameColumns.push_back(names);
    }
    const std::size_t width = std::min<std::size_t>(50, widest + 1);
    for (std::size_t i = 0; i < options_.size(); ++i)
        text += wrapped(nameColumns[i], width, options_[i].description);
    if (!positionalNames_.empty()) {
        if (!options_.empty())
            text += '\n';
        text += "Arguments:\n";
        for (const Positional& argument : positionalNames_)
            text += wrapped(argument.name, width, argument.description);
    }
    return text;
}

#pragma once

#include <string>
#include <string_view>
#include <vector>

// Reads one command's arguments into options and positional values, and
// writes its help, in the usual form of such programs: "--name", "--name=value"
// or "--name value" for an option with a value, one-letter names joined
// after one dash ("-qh"), "--" before values that look like options.
class OptionParser
{
public:
    // An option: its names (one letter for the short form) and, for an
    // option that takes a value, the value's name as the help shows it.
    struct Option {
        std::vector<std::string> names;
        std::string description;
        std::string valueName;
    };

    explicit OptionParser(std::string description) : description_(std::move(description)) {}

    void addOption(Option option) { options_.push_back(std::move(option)); }
    void addPositional(std::string name, std::string description)
    {
        positionalNames_.push_back({std::move(name), std::move(description)});
    }

    // Reads `arguments` (the program name first). False on a wrong command
    // line (an unknown option, a missing or unexpected value, an option given
    // twice under any of its names), with errorText() saying what is wrong.
    bool parse(const std::vector<std::string>& arguments);
    const std::string& errorText() const { return error_; }

    // Whether an option was given under any of its names (`name` is one of them).
    bool isSet(std::string_view name) const;
    // The value last given to the option named `name`; empty when it was not given.
    std::string value(std::string_view name) const;
    const std::vector<std::string>& positional() const { return positional_; }

    // The help: usage line after `usage` (the program and command words),
    // the description, and the options and arguments in aligned, wrapped columns.
    std::string helpText(std::string_view usage) const;

private:
    struct Positional {
        std::string name;
        std::string description;
    };
    const Option* find(std::string_view name) const;
    // Takes the value of option `name` from `argument` ("--name=value") or
    // the next argument; false when that is wrong, with error_ set.
    bool takeValue(const std::string& name, const std::string& argument,
                   std::vector<std::string>::const_iterator& next,
                   std::vector<std::string>::const_iterator end);

    std::string description_;
    std::vector<Option> options_;
    std::vector<Positional> positionalNames_;
    std::vector<std::string> found_;                          // the names given, in order
    std::vector<std::pair<std::string, std::string>> values_; // option's first name, value
    std::vector<std::string> positional_;
    std::string error_;
};

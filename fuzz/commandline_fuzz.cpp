// glebe's command line: argument vectors cut from the input at each zero
// byte, after the program's name, read as the program reads them before it
// runs a command. Nothing may throw; every refusal is a usage error with a
// message, every help or version a text for standard output; a command comes
// with the number of values it takes and only the flags and options it has.
// The checks the commands make of their values (numbers, files, pictures)
// may refuse a value only with a usage error.

#include "cli/commands.h"
#include "fuzz/fuzzinput.h"

#include <algorithm>
#include <climits>
#include <string>
#include <string_view>
#include <vector>

namespace
{

std::vector<std::string> argumentsOf(std::string_view text)
{
    std::vector<std::string> arguments{"glebe"};
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\0'), text.size());
        arguments.emplace_back(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return arguments;
}

bool hasFlag(const Command& command, const std::string& name)
{
    return std::any_of(command.flags.begin(), command.flags.end(),
                       [&](const auto& flag) { return name == flag.first; });
}

bool hasOption(const Command& command, const std::string& name)
{
    return std::any_of(command.options.begin(), command.options.end(),
                       [&](const ValueOption& option) { return name == option.name; });
}

// Runs a check of the commands on a value; only UsageError may end it.
template <class Check> void usageOnly(Check&& check)
{
    try {
        check();
    } catch (const UsageError& error) {
        fuzzRequire(*error.what() != '\0', "a usage error says what is wrong");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::string> arguments = argumentsOf(asText({data, size}));
    const CommandRequest request = readCommandLine(arguments);
    if (request.command == nullptr) {
        fuzzRequire(request.exitCode == kExitSuccess || request.exitCode == kExitUsage,
                    "without a command: a help, the version or a usage error");
        if (request.exitCode == kExitUsage)
            fuzzRequire(!request.message.empty() && request.output.empty(),
                        "a usage error is a message alone");
        else
            fuzzRequire(request.message.empty() && !request.output.empty(),
                        "a help is an output alone");
        return 0;
    }
    const Command& command = *request.command;
    const CommandLine& line = request.line;
    const bool variadic = command.arguments.size() == 1 &&
                          std::string_view(command.arguments.front().first).ends_with("...");
    fuzzRequire(variadic ? !line.positional.empty()
                         : line.positional.size() == command.arguments.size(),
                "a command has the values it takes");
    for (const std::string& flag : line.flags)
        fuzzRequire(hasFlag(command, flag), "only the command's flags");
    for (const auto& [name, value] : line.values)
        fuzzRequire(hasOption(command, name), "only the command's options");

    for (const auto& option : line.values)
        usageOnly([&] { (void)wholeNumberOption(line, option.first, INT_MIN, INT_MAX); });
    for (const std::string& value : line.positional) {
        usageOnly([&] { (void)integerArgument(value); });
        usageOnly([&] { (void)fileArgument(value); });
        usageOnly([&] { (void)pictureArgument(value); });
    }
    return 0;
}

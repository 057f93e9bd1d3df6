#include "keysweep/keysweep.h"

#include "ui/settings.h"

#include <algorithm>

namespace
{
constexpr const char* kRule = "**********************************";
constexpr int kFailurePauseMs = 3000;

void printUsage(std::ostream& stream)
{
    stream << "Usage: keysweep [--help | --version]\n\n"
              "Removes every setting Orvane Glebecraft keeps for the current user\n"
              "("
           << SettingsStore::location().toStdString()
           << ").\n"
              "Without arguments it removes them; it reads no input.\n";
}

} // namespace

int runKeysweep(std::ostream& out, const std::function<void(int milliseconds)>& pause)
{
    out << kRule << '\n' << "Orvane Glebecraft Registry Cleaner" << '\n' << kRule << '\n';
    if (SettingsStore::removeAll()) {
        out << "Items deleted." << std::endl;
        return 0;
    }
    out << "Items not deleted." << std::endl;
    pause(kFailurePauseMs);
    return 0;
}

int keysweepMain(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
                 const std::function<void(int milliseconds)>& pause)
{
    if (arguments.empty())
        return runKeysweep(out, pause);
    // A request for help wins over every other argument, as in most tools.
    for (const std::string& argument : arguments)
        if (argument == "--help" || argument == "-h") {
            printUsage(out);
            return 0;
        }
    if (arguments.size() == 1 && arguments.front() == "--version") {
        out << "keysweep " GLEBE_VERSION "\n";
        return 0;
    }
    // Whatever was meant, nothing is removed on a guess.
    const auto odd =
        std::find_if(arguments.begin(), arguments.end(),
                     [](const std::string& argument) { return argument != "--version"; });
    err << "keysweep: Unknown argument \"" << (odd != arguments.end() ? *odd : arguments.back())
        << "\"; nothing was removed.\n";
    printUsage(err);
    return 2;
}

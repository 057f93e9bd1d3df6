#include "keysweep/keysweep.h"

#include "editor/settings.h"

namespace
{
constexpr const char* kRule = "**********************************";
constexpr int kFailurePauseMs = 3000;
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

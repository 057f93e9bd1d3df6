#include "gamefiles/outputcheck.h"

#include "gamefiles/fileio.h"
#include "gamefiles/glebeerror.h"
#include "gamefiles/messages.h"

#include <system_error>

void refuseOutputThatIsInput(const std::filesystem::path& output,
                             std::span<const std::filesystem::path> inputs)
{
    for (const std::filesystem::path& input : inputs) {
        std::error_code error;
        if (std::filesystem::equivalent(output, input, error) && !error)
            throw GlebeError(msg::outputIsInput(displayPath(output)));
    }
}

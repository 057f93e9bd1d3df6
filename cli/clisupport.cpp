#include "cli/clisupport.h"

#include "cli/climessages.h"
#include "editor/tools.h"
#include "gamefiles/fileio.h"
#include "gamefiles/glebeerror.h"
#include "gamefiles/outputcheck.h"

#include <cstdio>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

std::string climsg::unknownCommand(std::string_view name)
{
    return "Unknown command \"" + std::string(name) + "\". Try \"glebe --help\".";
}

std::string climsg::wrongArgumentCount(std::string_view command)
{
    return "Wrong number of arguments. Try \"glebe " + std::string(command) + " --help\".";
}

std::string climsg::pictureSizeMismatch(int pictureWidth, int pictureHeight, int mapWidth,
                                        int mapHeight)
{
    return "The picture is " + std::to_string(pictureWidth) + "x" + std::to_string(pictureHeight) +
           ", the map is " + std::to_string(mapWidth) + "x" + std::to_string(mapHeight) +
           ": the sizes must be the same.";
}

std::string climsg::cannotReadPicture(std::string_view path)
{
    return "Cannot read the picture \"" + std::string(path) + "\".";
}

std::string climsg::cannotWritePicture(std::string_view path)
{
    return "Cannot make the picture \"" + std::string(path) + "\".";
}

std::string shown(const fs::path& path)
{
    return displayPath(path);
}

void refuseInputAsOutput(const fs::path& output, std::initializer_list<fs::path> inputs)
{
    refuseOutputThatIsInput(output, std::span<const fs::path>(inputs.begin(), inputs.size()));
}

int integerArgument(const QString& text)
{
    try {
        return StrToInt(text.toStdString());
    } catch (const GlebeError& error) {
        throw UsageError(error.what());
    }
}

void tellUser(std::string_view text)
{
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
}

ProgressBar::ProgressBar(bool quiet) : active_(!quiet && isatty(STDERR_FILENO) == 1) {}

ProgressBar::~ProgressBar()
{
    finish();
}

void ProgressBar::setText(const std::string& text)
{
    text_ = text;
    draw();
}

void ProgressBar::setRange(int maximum)
{
    maximum_ = maximum > 0 ? maximum : 1;
    draw();
}

void ProgressBar::setPosition(int position)
{
    position_ = position;
    draw();
}

std::function<void(int)> ProgressBar::percent()
{
    return [this](int value) {
        maximum_ = 100;
        setPosition(value);
    };
}

void ProgressBar::finish()
{
    if (!drawn_.empty()) {
        std::fputs("\n", stderr);
        drawn_.clear();
    }
}

void ProgressBar::draw()
{
    if (!active_)
        return;
    constexpr int kWidth = 30;
    const int clamped = position_ < 0 ? 0 : (position_ > maximum_ ? maximum_ : position_);
    const int filled = static_cast<int>(static_cast<long long>(clamped) * kWidth / maximum_);
    const int percent = static_cast<int>(static_cast<long long>(clamped) * 100 / maximum_);
    std::string line = "[" + std::string(static_cast<std::size_t>(filled), '#') +
                       std::string(static_cast<std::size_t>(kWidth - filled), ' ') + "] " +
                       std::to_string(percent) + "% " + text_;
    if (line == drawn_)
        return;
    // Pads over the rest of a longer line drawn before.
    std::string padded = line;
    if (drawn_.size() > line.size())
        padded.append(drawn_.size() - line.size(), ' ');
    std::fprintf(stderr, "\r%s", padded.c_str());
    std::fflush(stderr);
    drawn_ = line;
}

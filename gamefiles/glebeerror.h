#pragma once

#include <stdexcept>
#include <string>

// The one error type of the core. Its what() is the text the user sees in the
// error box, in the program's own words (see messages.h for the texts).
class GlebeError : public std::runtime_error
{
public:
    explicit GlebeError(const std::string& message) : std::runtime_error(message) {}
};

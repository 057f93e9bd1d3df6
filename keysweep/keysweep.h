#pragma once

#include <functional>
#include <ostream>

// The settings cleaner: prints its header, removes the editor's whole
// settings store and says whether it did. `pause` is called with 3000 (ms)
// only when nothing was removed, so a user sees the message before the
// console closes. Always answers the exit code 0.
int runKeysweep(std::ostream& out, const std::function<void(int milliseconds)>& pause);

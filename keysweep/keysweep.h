#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

// The settings cleaner: prints its header, removes the editor's whole
// settings store and says whether it did. `pause` is called with 3000 (ms)
// only when nothing was removed, so a user sees the message before the
// console closes. Always answers the exit code 0.
int runKeysweep(std::ostream& out, const std::function<void(int milliseconds)>& pause);

// The program with its arguments (the program name left out). Without
// arguments it is runKeysweep. "--help" or "-h" (among any others) prints the
// usage and "--version" alone the name and version on `out`, answering 0;
// any other argument prints a message and the usage on `err`, answering 2. Only the run without
// arguments touches the settings store.
int keysweepMain(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
                 const std::function<void(int milliseconds)>& pause);

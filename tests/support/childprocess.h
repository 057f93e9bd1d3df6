#pragma once

#include <functional>
#include <string>

// Runs `work` in a forked child and answers its text, so that what may hang
// (a read of a pipe), kill (a size limit) or change the process (a dropped
// user) stays out of the test process. Answers "timed out" when the child
// has not answered within `seconds` (the child is killed then) and "child
// failed: ..." when it ended otherwise. The child leaves through _exit and
// never returns into the test framework. Windows forks no child: there
// `work` runs in the test process.
std::string answerFromChild(const std::function<std::string()>& work, int seconds = 20);

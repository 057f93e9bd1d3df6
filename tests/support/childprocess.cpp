#include "childprocess.h"

#ifndef _WIN32
#include <csignal>
#include <exception>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

std::string answerFromChild(const std::function<std::string()>& work, int seconds)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return "no pipe";
    const pid_t child = fork();
    if (child < 0)
        return "no child";
    if (child == 0) {
        close(pipeEnds[0]);
        std::string answer;
        try {
            answer = work();
        } catch (const std::exception& e) {
            answer = e.what();
        } catch (...) {
            answer = "unexpected exception";
        }
        const bool sent =
            write(pipeEnds[1], answer.data(), answer.size()) == static_cast<ssize_t>(answer.size());
        _exit(sent ? 0 : 1);
    }
    close(pipeEnds[1]);
    std::string answer;
    bool timedOut = false;
    pollfd waiting{pipeEnds[0], POLLIN, 0};
    for (;;) {
        const int ready = poll(&waiting, 1, seconds * 1000);
        if (ready == 0) {
            timedOut = true;
            break;
        }
        char buffer[256];
        const ssize_t n = read(pipeEnds[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        answer.append(buffer, static_cast<std::size_t>(n));
    }
    close(pipeEnds[0]);
    if (timedOut)
        kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    if (timedOut)
        return "timed out";
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "child failed: " + answer;
    return answer;
}
#else
#include <exception>

// No fork on Windows: the work runs here, and tests whose work must not
// (that hangs, kills or changes the process) skip there.
std::string answerFromChild(const std::function<std::string()>& work, int)
{
    try {
        return work();
    } catch (const std::exception& e) {
        return e.what();
    }
}
#endif

#pragma once
// Runs a piece of code as if the disk filled up: in a child process whose
// files may not grow past a limit (RLIMIT_FSIZE), with SIGXFSZ ignored so a
// write past the limit fails (EFBIG) the way a full disk or a quota fails
// it. Works for root and for ordinary users alike, and leaves the test
// process's own limits alone.

#include "platform/rtl/Exceptions.h"

#include <csignal>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// What the code did: "" when it returned normally, the class name of the
// Exception it raised, or "crashed".
inline std::string RunWithFileSizeLimit(rlim_t Limit, const std::function<void()>& Body)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = {};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = Limit;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::string outcome;
        try {
            Body();
        } catch (const Exception& e) {
            outcome = e.ClassName();
        } catch (...) {
            outcome = "foreign exception";
        }
        (void)!::write(channel[1], outcome.data(), outcome.size());
        ::_exit(0);  // no destructors or test-framework exit handlers in the child
    }
    ::close(channel[1]);
    std::string outcome;
    char buffer[256];
    ssize_t n;
    while ((n = ::read(channel[0], buffer, sizeof buffer)) > 0)
        outcome.append(buffer, size_t(n));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "crashed";
    return outcome;
}

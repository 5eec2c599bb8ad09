#pragma once
// Runs a piece of work in a forked child whose address space may grow by only
// a few megabytes, so a test sees any allocation sized by its input: such an
// allocation fails there at once instead of being granted lazily by the kernel.

#include <QFile>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <exception>
#include <functional>
#include <string>
#include <typeinfo>

// AddressSanitizer reserves terabytes of shadow memory up front, so no
// ceiling on the address space can be set under it: the tests that need one
// skip themselves in the sanitizer run.
#if defined(__SANITIZE_ADDRESS__)
#define PM_SKIP_WITHOUT_MEMORY_CEILING() GTEST_SKIP() << "no address space ceiling under AddressSanitizer"
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PM_SKIP_WITHOUT_MEMORY_CEILING() GTEST_SKIP() << "no address space ceiling under AddressSanitizer"
#endif
#endif
#ifndef PM_SKIP_WITHOUT_MEMORY_CEILING
#define PM_SKIP_WITHOUT_MEMORY_CEILING() (void)0
#endif

// The text Work returns, or how the child ended when it did not return.
inline std::string WithMemoryCeiling(long Megabytes, const std::function<std::string()>& Work)
{
    QFile Statm(QStringLiteral("/proc/self/statm"));
    if (!Statm.open(QIODevice::ReadOnly))
        return "no /proc/self/statm";
    const long Pages = Statm.readAll().split(' ').value(0).toLong();
    const rlim_t Ceiling = rlim_t(Pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (rlim_t(Megabytes) << 20);
    int Pipe[2];
    if (pipe(Pipe) != 0)
        return "no pipe";
    const pid_t Child = fork();
    if (Child == 0) {
        close(Pipe[0]);
        const rlimit Limit{Ceiling, Ceiling};
        setrlimit(RLIMIT_AS, &Limit);
        std::string Result;
        try {
            Result = Work();
        } catch (const std::exception& E) {
            Result = std::string("escaped: ") + typeid(E).name() + ": " + E.what();
        } catch (...) {
            Result = "escaped: unknown exception";
        }
        if (write(Pipe[1], Result.data(), Result.size()) < 0)
            _exit(2);
        _exit(0);
    }
    close(Pipe[1]);
    std::string Result;
    char Buffer[4096];
    for (ssize_t N; (N = read(Pipe[0], Buffer, sizeof Buffer)) > 0;)
        Result.append(Buffer, size_t(N));
    close(Pipe[0]);
    int Status = 0;
    waitpid(Child, &Status, 0);
    if (!WIFEXITED(Status) || WEXITSTATUS(Status) != 0)
        return "child died with status " + std::to_string(Status) + " after: " + Result;
    return Result;
}

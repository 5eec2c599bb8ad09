/*
 * Runs a child program to its end and measures it, and reads this process's own peak memory.
 * RunProcess reads the total CPU time of reaped children before and after the child, so the
 * difference is that child's time, and it times the wall clock with a steady clock.
 * PeakResidentKiB parses /proc/self/status.
 */
#include "bench/BenchProcess.h"

#include <QFile>
#include <QProcess>
#include <chrono>
#include <sys/resource.h>
#include <stdexcept>

namespace Bench {

namespace {

// Adds user and system time of all children waited for so far, in milliseconds: 1 s plus 250000 µs
// gives 1250.
double ChildrenCpuMilliseconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    auto ms = [](const timeval& t) { return double(t.tv_sec) * 1000.0 + double(t.tv_usec) / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

} // namespace

ProcessRun RunProcess(const QString& program, const QStringList& arguments)
{
    // The children's CPU time grows when a child is reaped; only one runs at a time.
    const double cpu = ChildrenCpuMilliseconds();
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    const auto start = std::chrono::steady_clock::now();
    process.start(program, arguments);
    // A timeout of -1 waits with no limit, both here and for the finish below.
    if (!process.waitForStarted(-1))
        throw std::runtime_error(("cannot start " + program).toStdString());
    // Closing standard input gives a child that reads its input an end of file, so it cannot block
    // waiting for more.
    process.closeWriteChannel();
    process.waitForFinished(-1);
    const auto stop = std::chrono::steady_clock::now();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw std::runtime_error((program + " failed: " + QString::fromLocal8Bit(process.readAllStandardError()))
                                     .trimmed()
                                     .toStdString());
    ProcessRun run;
    run.Milliseconds = ChildrenCpuMilliseconds() - cpu;
    run.WallMilliseconds = std::chrono::duration<double, std::milli>(stop - start).count();
    run.Output = process.readAllStandardOutput();
    return run;
}

long long PeakResidentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // The line reads like "VmHWM:   123456 kB". After the six-character tag and trimming, the
    // first space-separated token is the number. A missing file or a missing line gives -1.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

} // namespace Bench

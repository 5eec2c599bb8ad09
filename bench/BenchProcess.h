#pragma once
// Whole processes as contestants: the sqlite3 shell, and this program started again
// in a memory mode so that every memory figure comes from a fresh process.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace Bench {

struct ProcessRun
{
    double Milliseconds = 0;       // CPU time of the child, user + system
    double WallMilliseconds = 0;   // from start to exit
    QByteArray Output;         // standard output
};

// Runs program to its end; a start failure, a crash or a non-zero exit throws.
ProcessRun RunProcess(const QString& program, const QStringList& arguments);

// The peak resident set of this process so far (VmHWM), in KiB.
long long PeakResidentKiB();

} // namespace Bench

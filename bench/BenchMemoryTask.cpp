// Memory: the peak resident set of a process holding all rows, above that of the same
// program holding none. Every figure comes from a fresh child process.

#include "bench/BenchContext.h"
#include "bench/BenchOurs.h"
#include "bench/BenchProcess.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace Bench {

namespace {

struct ChildFigures
{
    long long Rows = -1;
    long long PeakKiB = -1;
};

ChildFigures RunChild(const Context& context, const QString& kind)
{
    // The child is this same program, started with "--memory", the kind and the row count, and it
    // answers with lines such as "rows 100000" and "vmhwm 51234".
    const ProcessRun run = RunProcess(
        context.Self(), {QStringLiteral("--memory"), kind, QString::number(context.Source().Count())});
    ChildFigures figures;
    // Only lines of exactly two space-separated words count; any other output line is skipped.
    for (const QByteArray& line : run.Output.split('\n')) {
        const QList<QByteArray> parts = line.trimmed().split(' ');
        if (parts.size() == 2 && parts[0] == "rows")
            figures.Rows = parts[1].toLongLong();
        else if (parts.size() == 2 && parts[0] == "vmhwm")
            figures.PeakKiB = parts[1].toLongLong();
    }
    // A missing rows line leaves Rows at -1, but a missing peak means the child did not finish, so
    // the figure cannot be reported.
    if (figures.PeakKiB < 0)
        throw std::runtime_error(("no peak memory from child " + kind).toStdString());
    return figures;
}

} // namespace

Contestant MemoryChildContestant(Context& context, QString key, QString title, QString kind, Kind side,
                                 long long baselineKiB)
{
    // Shared between Figure and Result so the row count from the last child run is what Result
    // reports; before any run it is -1.
    auto rows = std::make_shared<long long>(-1);
    Contestant contestant;
    contestant.Key = std::move(key);
    contestant.Title = std::move(title);
    contestant.Side = side;
    contestant.Figure = [&context, kind, rows, baselineKiB] {
        const ChildFigures figures = RunChild(context, kind);
        *rows = figures.Rows;
        // Kilobytes above the baseline in MiB: a peak of 30720 KiB over a baseline of 10240 KiB
        // gives 20480 / 1024 = 20.0.
        return double(figures.PeakKiB - baselineKiB) / 1024.0;
    };
    contestant.Result = [rows] { return Answer{*rows}; };
    return contestant;
}

TaskReport RunMemoryTask(Context& context)
{
    // Three empty children, sorted, give the median: 5200, 5000 and 5100 KiB sort to 5000, 5100,
    // 5200, and 5100 is used.
    std::vector<long long> baselines;
    for (int i = 0; i < 3; ++i)
        baselines.push_back(RunChild(context, QStringLiteral("baseline")).PeakKiB);
    std::sort(baselines.begin(), baselines.end());
    const long long baseline = baselines[1];

    Task task(QStringLiteral("memory"),
              QStringLiteral("peak memory holding all rows, above an empty process (%1 MiB)")
                  .arg(QString::number(double(baseline) / 1024.0, 'f', 1)),
              QStringLiteral("MiB"));
    task.Add(MemoryChildContestant(context, QStringLiteral("vector"),
                                   QStringLiteral("std::vector of the rows (QString texts)"), QStringLiteral("vector"),
                                   Kind::Peer, baseline));
    task.Add(MemoryChildContestant(context, QStringLiteral("sqlite"), QStringLiteral("SQLite :memory: table"),
                                   QStringLiteral("sqlite"), Kind::Peer, baseline));
    task.Add(OursMemory(context, baseline));
    RunPolicy policy = context.Policy();
    // Each run starts a whole child process, so the runs are capped at 3.
    policy.Runs = std::min(policy.Runs, 3);
    return task.Run(policy);
}

int RunMemoryChild(const QString& kind, int count)
{
    // The baseline kind also builds the row source, so its cost is part of the baseline that the
    // others subtract.
    const RowSource source(count);
    long long rows = 0;
    std::vector<Row> vector;
    std::unique_ptr<SqliteTable> table;
    if (kind == QLatin1String("vector")) {
        vector = source.All();
        rows = static_cast<long long>(vector.size());
    } else if (kind == QLatin1String("sqlite")) {
        table = std::make_unique<SqliteTable>(source);
        // The row count comes from the table itself, so the answer shows what SQLite holds rather
        // than what was handed to it.
        SqliteStatement statement(table->Db(), "SELECT count(*) FROM t");
        rows = statement.Step() ? statement.Integer(0) : 0;
    } else if (kind != QLatin1String("baseline")) {
        // Any other kind goes to our engine; a negative answer means no contestant has that name.
        const int ours = RunOursMemoryChild(kind, count);
        if (ours < 0) {
            std::fprintf(stderr, "unknown memory contestant %s\n", qPrintable(kind));
            // Neither figure line is printed, so the parent's RunChild finds no peak and throws.
            return 2;
        }
        rows = ours;
    }
    // The two lines RunChild parses; rows is 0 for the baseline.
    std::printf("rows %lld\nvmhwm %lld\n", rows, PeakResidentKiB());
    return 0;
}

} // namespace Bench

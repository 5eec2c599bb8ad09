// pm_bench: our data engine side by side with the peers a user would pick instead.
//
//   pm_bench [N] [--json FILE] [--work DIR] [--only task,task] [--runs R] [--ours]
//   (--ours runs our contestants alone, unchecked: for a profiler)
//   pm_bench --memory KIND N        (child process of the memory comparison)
//
// Prints one table of figures and ratios; --json writes the same figures.

#include "bench/BenchContext.h"
#include "bench/BenchGenericGrid.h"
#include "bench/BenchGridTasks.h"
#include "bench/BenchTreeTask.h"
#include "bench/BenchReport.h"

#include "platform/rtl/AtomicFile.h"
#include "platform/rtl/Exceptions.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QThread>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>

namespace {

// The defaults are a million rows, no JSON, every task, and a work directory that main fills in
// later.
struct Options
{
    int Count = 1000000;
    QString Json;
    QString WorkDir;
    QStringList Only;
    Bench::RunPolicy Policy;
};

// Reads the arguments from index 1 onward. A flag takes its value from the next argument through
// next(), which gives an empty string when none is left. Any other argument is read as the row
// count.
bool ParseOptions(const QStringList& args, Options& options)
{
    for (int i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        auto next = [&]() -> QString { return i + 1 < args.size() ? args[++i] : QString(); };
        bool ok = true;
        if (arg == QLatin1String("--json"))
            options.Json = next();
        else if (arg == QLatin1String("--work"))
            options.WorkDir = next();
        else if (arg == QLatin1String("--only"))
            options.Only = next().split(QLatin1Char(','), Qt::SkipEmptyParts);
        else if (arg == QLatin1String("--ours"))
            options.Policy.OursOnly = true;
        else if (arg == QLatin1String("--runs"))
            options.Policy.Runs = next().toInt(&ok);
        else
            options.Count = arg.toInt(&ok);
        // The check runs after every argument. For example, "--runs x" and a bare "--runs" both
        // fail to parse, and "50" parses but is under the minimum of 100 rows, so each stops the
        // run with an error.
        if (!ok || options.Count < 100 || options.Policy.Runs < 1) {
            std::fprintf(stderr, "pm_bench: bad argument %s\n", qPrintable(arg));
            return false;
        }
    }
    // SlowRuns is capped by Runs, so "--runs 1" cannot leave more slow runs than runs.
    options.Policy.SlowRuns = std::min(options.Policy.SlowRuns, options.Policy.Runs);
    return true;
}

// The CPU name comes from the first "model name" line of /proc/cpuinfo; when that file cannot be
// opened, the CPU part stays empty.
QString MachineText()
{
    QString cpu;
    QFile info(QStringLiteral("/proc/cpuinfo"));
    if (info.open(QIODevice::ReadOnly))
        for (const QByteArray& line : info.readAll().split('\n'))
            if (line.startsWith("model name")) {
                cpu = QString::fromLatin1(line.mid(line.indexOf(':') + 1).trimmed());
                break;
            }
    return QStringLiteral("%1, %2 cores, Qt %3").arg(cpu).arg(QThread::idealThreadCount()).arg(QString::fromLatin1(qVersion()));
}

} // namespace

int main(int argc, char** argv)
{
    // The bench renders without a display unless the caller chose a platform; this has to be set
    // before QApplication is created.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Every contestant collates names by the same locale, whatever the machine's is.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

    const QStringList args = app.arguments();
    // Exactly three arguments after the program name, starting with --memory, mark the memory
    // task's child process. It returns before option parsing, so its arguments never reach
    // ParseOptions.
    if (args.size() == 4 && args[1] == QLatin1String("--memory"))
        return Bench::RunMemoryChild(args[2], args[3].toInt());

    Options options;
    if (!ParseOptions(args, options))
        return 2;
    if (options.WorkDir.isEmpty())
        options.WorkDir = QDir::tempPath() + QStringLiteral("/pm_bench");

    // The clock starts before the context builds its rows, so the reported seconds include that
    // setup.
    const auto start = std::chrono::steady_clock::now();
    std::fprintf(stderr, "pm_bench: making %d rows\n", options.Count);
    Bench::Context context(options.Count, options.WorkDir, QCoreApplication::applicationFilePath(),
                           options.Policy);

    using Reports = std::vector<Bench::TaskReport>;
    // one wraps a task that returns a single report into the list-returning shape that every entry
    // below shares.
    auto one = [](Bench::TaskReport (*run)(Bench::Context&)) {
        return [run](Bench::Context& context) { return Reports{run(context)}; };
    };
    // These names are what --only selects from, and the tasks run in this order.
    const std::vector<std::pair<QString, std::function<Reports(Bench::Context&)>>> tasks{
        {QStringLiteral("sort"), one(Bench::RunSortTask)}, {QStringLiteral("sortnames"), one(Bench::RunDistinctSortTask)},
        {QStringLiteral("filter"), one(Bench::RunFilterTask)},
        {QStringLiteral("filtertext"), one(Bench::RunFilterTextTask)},
        {QStringLiteral("locate"), one(Bench::RunLocateTask)}, {QStringLiteral("walk"), one(Bench::RunWalkTask)},
        {QStringLiteral("load"), one(Bench::RunPacketLoadTask)}, {QStringLiteral("save"), one(Bench::RunPacketSaveTask)},
        {QStringLiteral("memory"), one(Bench::RunMemoryTask)},
        {QStringLiteral("grid-paint"), one(Bench::RunGridPaintTask)}, {QStringLiteral("grid-page"), one(Bench::RunGridPageTask)},
        {QStringLiteral("grid-jump"), one(Bench::RunGridJumpTask)},
        {QStringLiteral("view-open"), Bench::RunViewOpenTasks}, {QStringLiteral("view-repaint"), Bench::RunViewRepaintTasks},
        {QStringLiteral("view-page"), Bench::RunViewPageTasks}, {QStringLiteral("view-jump"), Bench::RunViewJumpTasks},
        {QStringLiteral("view-sort"), Bench::RunViewSortTask},
        {QStringLiteral("itemview-open"), Bench::RunItemViewOpenTasks},
        {QStringLiteral("itemview-page"), Bench::RunItemViewPageTasks},
        {QStringLiteral("totals"), one(Bench::RunTotalsTask)},
        {QStringLiteral("filterlist"), one(Bench::RunFilterListTask)},
        {QStringLiteral("autofilter"), one(Bench::RunAutoFilterTask)},
        {QStringLiteral("tree"), Bench::RunTreeTasks},
    };
    std::vector<Bench::TaskReport> reports;
    bool disagreement = false;
    for (const auto& [name, run] : tasks) {
        if (!options.Only.isEmpty() && !options.Only.contains(name))
            continue;
        // An outcome with status "disagrees" or "failed" marks the whole run, but its report is
        // still kept and printed.
        for (Bench::TaskReport& report : run(context)) {
            for (const Bench::Outcome& outcome : report.Outcomes)
                disagreement = disagreement || outcome.Status == QLatin1String("disagrees") ||
                               outcome.Status == QLatin1String("failed");
            reports.push_back(std::move(report));
        }
    }
    // The size reports are derived from the view reports already collected, so they are appended
    // only after every selected task has run.
    for (Bench::TaskReport& report : Bench::ViewSizeReports(reports))
        reports.push_back(std::move(report));

    Bench::RunInfo info;
    info.Count = options.Count;
    info.Policy = options.Policy;
    info.Locale = QLocale().name();
    info.Machine = MachineText();
    info.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::fputs(qPrintable(Bench::FormatTable(info, reports)), stdout);
    // The JSON is written after the table has been printed. A failed write gives exit code 1 even
    // if every contestant agreed.
    if (!options.Json.isEmpty()) {
        try {
            WriteFileAtomically(options.Json, Bench::FormatJson(info, reports));
        } catch (const Exception& e) {
            std::fprintf(stderr, "pm_bench: %s\n", e.what());
            return 1;
        }
    }
    // A contestant that disagreed or failed makes the whole run fail.
    return disagreement ? 1 : 0;
}

/*
 * Runs one benchmark comparison. Task collects contestants and goals; Run puts peers first and
 * calls RunOne on each. The first ok answer from a contestant with a Result becomes the reference
 * that every later answer must equal. RunOne times each run in process CPU milliseconds, or takes
 * the contestant's own Figure, and records wall time beside it. TaskReport keeps the outcomes for
 * lookup by key, and DescribeDifference words a mismatch.
 */
#include "bench/BenchTask.h"

#include <QTextStream>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <exception>

namespace Bench {

namespace {

double MedianOf(const std::vector<double>& samples)
{
    // Empty samples give 0, as happens for pending, failed or disagreeing outcomes whose samples
    // were cleared.
    if (samples.empty())
        return 0;
    std::vector<double> sorted = samples;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t mid = sorted.size() / 2;
    // An odd count takes the middle value; an even count averages the two middle ones. For
    // example, {1,3,5,9} gives (3+5)/2 = 4.
    return sorted.size() % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
}

} // namespace

double Outcome::Median() const
{
    return MedianOf(Samples);
}

double Outcome::WallMedian() const
{
    return MedianOf(WallSamples);
}

double ProcessCpuMilliseconds()
{
    timespec now{};
    // CLOCK_PROCESS_CPUTIME_ID counts the CPU time of every thread of this process, but not of
    // child processes.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    // Converts seconds and nanoseconds to milliseconds; for example, 2 s and 500000000 ns give
    // 2500.
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

const Outcome* TaskReport::Find(const QString& key) const
{
    // A linear search that returns the first outcome with the key, or null.
    for (const Outcome& outcome : Outcomes)
        if (outcome.Key == key)
            return &outcome;
    return nullptr;
}

const Outcome* TaskReport::Ours() const
{
    // Only an ok outcome of ours counts; pending, failed or disagreeing ones are skipped.
    for (const Outcome& outcome : Outcomes)
        if (outcome.Side == Kind::Ours && outcome.Status == QLatin1String("ok"))
            return &outcome;
    return nullptr;
}

Task::Task(QString key, QString title, QString unit)
{
    FReport.Key = std::move(key);
    FReport.Title = std::move(title);
    FReport.Unit = std::move(unit);
}

void Task::Add(Contestant contestant)
{
    FContestants.push_back(std::move(contestant));
}

void Task::AddGoal(Goal goal)
{
    FReport.Goals.push_back(std::move(goal));
}

TaskReport Task::Run(const RunPolicy& policy)
{
    // stable_partition moves peers ahead of ours but keeps the order of addition within each side.
    // The reference therefore comes from the earliest-added peer that succeeds and has a Result.
    std::stable_partition(FContestants.begin(), FContestants.end(),
                          [](const Contestant& c) { return c.Side == Kind::Peer; });
    Answer reference;
    bool haveReference = false;
    for (Contestant& contestant : FContestants) {
        // With OursOnly, peers never run, so the first ok contestant of ours with a Result becomes
        // the reference.
        if (policy.OursOnly && contestant.Side == Kind::Peer)
            continue;
        Answer answer;
        Outcome outcome = RunOne(contestant, policy, haveReference ? &reference : nullptr, &answer);
        // A contestant without a Result, or whose run was not ok, cannot set the reference; the
        // next one gets the chance.
        if (!haveReference && outcome.Status == QLatin1String("ok") && contestant.Result) {
            reference = std::move(answer);
            haveReference = true;
        }
        // Progress goes to stderr: the median with the unit, or the status with the note.
        std::fprintf(stderr, "  %-10s %-48s %s\n", qPrintable(FReport.Key), qPrintable(outcome.Title),
                     outcome.Status == QLatin1String("ok")
                         ? qPrintable(QString::number(outcome.Median(), 'f', 1) + QLatin1Char(' ') + FReport.Unit)
                         : qPrintable(outcome.Status + QLatin1String(": ") + outcome.Note));
        FReport.Outcomes.push_back(std::move(outcome));
    }
    // Outcomes accumulate in FReport, so a second Run call appends to the same list.
    return FReport;
}

Outcome Task::RunOne(Contestant& contestant, const RunPolicy& policy, const Answer* reference,
                     Answer* answer)
{
    Outcome outcome;
    outcome.Key = contestant.Key;
    outcome.Title = contestant.Title;
    outcome.Side = contestant.Side;
    // A non-empty Pending, or having neither Run nor Figure, makes a pending slot whose callbacks
    // are never called.
    if (!contestant.Pending.isEmpty() || (!contestant.Run && !contestant.Figure)) {
        outcome.Status = QStringLiteral("pending");
        outcome.Note = contestant.Pending;
        return outcome;
    }

    auto once = [&]() {
        // Prepare runs before both clocks start, so its cost is never counted.
        if (contestant.Prepare)
            contestant.Prepare();
        const double cpu = ProcessCpuMilliseconds();
        const auto start = std::chrono::steady_clock::now();
        double figure = 0;
        if (contestant.Figure)
            figure = contestant.Figure();
        else
            contestant.Run();
        const auto stop = std::chrono::steady_clock::now();
        // Without Figure, the sample is the CPU time spent in Run. With Figure, the contestant's
        // own number is the sample, while the wall time still spans the call.
        if (!contestant.Figure)
            figure = ProcessCpuMilliseconds() - cpu;
        outcome.Samples.push_back(figure);
        outcome.WallSamples.push_back(std::chrono::duration<double, std::milli>(stop - start).count());
    };

    try {
        // The first run is also the check: a wrong answer makes every time void.
        once();
        // Result is read only once, after the first run.
        if (contestant.Result) {
            *answer = contestant.Result();
            if (reference && *answer != *reference) {
                // Clearing both lists makes the medians 0, so none of the times count.
                outcome.Samples.clear();
                outcome.WallSamples.clear();
                outcome.Status = QStringLiteral("disagrees");
                outcome.Note = DescribeDifference(*reference, *answer);
                return outcome;
            }
        }
        // The first wall sample picks the run count. For example, 4200 ms / 1000 = 4.2 >
        // SlowSeconds 3 gives SlowRuns (3); otherwise Runs (5) applies. The first run already
        // counts as one sample.
        const int runs = outcome.WallSamples.front() / 1000 > policy.SlowSeconds ? policy.SlowRuns : policy.Runs;
        while (int(outcome.Samples.size()) < runs)
            once();
        outcome.Status = QStringLiteral("ok");
    } catch (const std::exception& e) {
        outcome.Samples.clear();
        outcome.WallSamples.clear();
        outcome.Status = QStringLiteral("failed");
        outcome.Note = QString::fromUtf8(e.what());
    }
    return outcome;
}

QString DescribeDifference(const Answer& expected, const Answer& actual)
{
    const std::size_t common = std::min(expected.size(), actual.size());
    std::size_t at = 0;
    // Measures the length of the common prefix.
    while (at < common && expected[at] == actual[at])
        ++at;
    QString text;
    QTextStream out(&text);
    out << actual.size() << " items against " << expected.size();
    // A position is named only inside the common length. If one answer merely extends the other,
    // the sizes alone show it, as in "3 items against 5".
    if (at < common)
        out << ", first difference at " << at << ": " << actual[at] << " instead of " << expected[at];
    return text;
}

} // namespace Bench

#pragma once
// One comparison: several contestants doing the same job on the same rows. A
// contestant's first run is also its check (its answer must equal the reference
// answer, or none of its times count); it is then run again until it has enough
// samples, and its figure is the median. Times are CPU time (user + system) of the
// process doing the work, which other jobs on a shared machine disturb far less
// than wall time; wall times are kept beside them.

#include <QString>
#include <functional>
#include <vector>

namespace Bench {

enum class Kind { Peer, Ours };

// What a contestant found: ids in the order shown, ids found, or a checksum.
using Answer = std::vector<long long>;

struct Contestant
{
    QString Key;                      // stable name for results.json and goals
    QString Title;                    // shown in the table
    Kind Side = Kind::Peer;
    std::function<void()> Prepare;    // untimed, before every run
    std::function<void()> Run;        // timed by the harness
    std::function<double()> Figure;   // instead of Run: the contestant measures itself
                                      // (a child's CPU ms, or MiB)
    std::function<Answer()> Result;   // untimed, after the first run
    QString Pending;                  // set: a slot not wired yet, and why
};

struct Goal
{
    QString OursKey;
    QString PeerKey;
    double MaxRatio = 1;              // ours / peer must not exceed this
    QString Text;                     // e.g. "sort within 2x of the extracted-key limit"
};

struct Outcome
{
    QString Key;
    QString Title;
    Kind Side = Kind::Peer;
    QString Status;                   // "ok", "pending", "disagrees", "failed"
    QString Note;
    std::vector<double> Samples;      // CPU ms, or the unit of the task
    std::vector<double> WallSamples;  // wall ms of the same runs
    double Median() const;
    double WallMedian() const;
};

struct RunPolicy
{
    int Runs = 5;                     // samples per contestant
    int SlowRuns = 3;                 // samples when one run is slow
    double SlowSeconds = 3;           // what counts as slow
    bool OursOnly = false;            // for profiling: peers skipped, so nothing is checked
};

struct TaskReport
{
    QString Key;
    QString Title;
    QString Unit;
    std::vector<Outcome> Outcomes;
    std::vector<Goal> Goals;

    const Outcome* Find(const QString& key) const;
    // The first of ours that was measured: the numerator of every ratio.
    const Outcome* Ours() const;
};

class Task
{
public:
    Task(QString key, QString title, QString unit = QStringLiteral("ms"));

    void Add(Contestant contestant);
    void AddGoal(Goal goal);
    // Peers are run first and the first peer's answer is the reference.
    TaskReport Run(const RunPolicy& policy);

private:
    Outcome RunOne(Contestant& contestant, const RunPolicy& policy, const Answer* reference,
                   Answer* answer);

    TaskReport FReport;
    std::vector<Contestant> FContestants;
};

// CPU time this process has used so far, in ms.
double ProcessCpuMilliseconds();

QString DescribeDifference(const Answer& expected, const Answer& actual);

} // namespace Bench

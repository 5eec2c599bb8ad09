/*
 * Renders the task reports as one fixed-width text table and as indented JSON carrying the same
 * figures. In both, each contestant except ours gets the ratio of ours' median to its median, and
 * each goal gets GoalRatio compared with its maximum. Only outcomes with status "ok" contribute
 * figures. Any other status shows that status and its note instead.
 */
#include "bench/BenchReport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QTextStream>

namespace Bench {

namespace {

// A null outcome means the key was not found in the report.
bool IsOk(const Outcome* outcome)
{
    return outcome && outcome->Status == QLatin1String("ok");
}

QString Figure(double value)
{
    // One decimal below 100 and none from 100 up: 12.34 prints "12.3", and 123.4 prints "123".
    return QString::number(value, 'f', value >= 100 ? 0 : 1);
}

QString Ratio(double ratio)
{
    // A negative ratio means none and prints "-". Two decimals below 10 and one from 10 up: 0.456
    // prints "0.46", and 12.34 prints "12.3".
    return ratio < 0 ? QStringLiteral("-") : QString::number(ratio, 'f', ratio >= 10 ? 1 : 2);
}

QString Side(Kind side)
{
    // Any side other than Ours prints as "peer".
    return side == Kind::Ours ? QStringLiteral("ours") : QStringLiteral("peer");
}

} // namespace

double GoalRatio(const TaskReport& report, const Goal& goal)
{
    const Outcome* ours = report.Find(goal.OursKey);
    const Outcome* peer = report.Find(goal.PeerKey);
    // Returns -1 when either key is absent or not ok, or when the peer median is not positive, so
    // the division never runs on zero. Medians of 40 and 80 give 0.5.
    if (!IsOk(ours) || !IsOk(peer) || peer->Median() <= 0)
        return -1;
    return ours->Median() / peer->Median();
}

QString FormatTable(const RunInfo& info, const std::vector<TaskReport>& reports)
{
    QString text;
    QTextStream out(&text);
    // The English locale fixes the thousands separator, so 1000000 prints "1,000,000" whatever the
    // system locale is.
    out << "PmData benchmarks: N = " << QLocale(QLocale::English).toString(info.Count)
        << " rows, median of " << info.Policy.Runs << " runs (" << info.Policy.SlowRuns
        << " when one takes over " << info.Policy.SlowSeconds << " s), collation locale "
        << info.Locale << "\n";
    out << "times are CPU ms (user + system) of the process doing the work, wall ms beside them;\n"
        << "ratio = ours / this contestant, on the first figure (below 1: ours is faster or smaller)\n";

    for (const TaskReport& report : reports) {
        // Only the unit "ms" gets the cpu and wall columns. Any other unit heads the first column
        // with its own name and leaves the wall column blank.
        const bool timed = report.Unit == QLatin1String("ms");
        // Each field width applies to the next item only until it is reset. Setting it back to 0
        // keeps the separators and newlines from being padded.
        out << "\n" << qSetFieldWidth(64) << Qt::left << report.Title << qSetFieldWidth(10) << Qt::right
            << (timed ? QStringLiteral("cpu ms") : report.Unit) << qSetFieldWidth(10)
            << (timed ? QStringLiteral("wall ms") : QString()) << qSetFieldWidth(6) << "runs"
            << qSetFieldWidth(9) << "ratio" << qSetFieldWidth(0) << "\n";
        const Outcome* ours = report.Ours();
        for (const Outcome& outcome : report.Outcomes) {
            out << "  " << Side(outcome.Side) << "  " << qSetFieldWidth(56) << Qt::left << outcome.Title
                << qSetFieldWidth(0);
            if (outcome.Status == QLatin1String("ok")) {
                // Ours gets no ratio against itself. Without an ours outcome, or with a contestant
                // median of 0, the ratio is -1 and prints as "-".
                const double ratio =
                    ours && &outcome != ours && outcome.Median() > 0 ? ours->Median() / outcome.Median() : -1;
                out << qSetFieldWidth(10) << Qt::right << Figure(outcome.Median()) << qSetFieldWidth(10)
                    << (timed ? Figure(outcome.WallMedian()) : QString()) << qSetFieldWidth(6)
                    << outcome.Samples.size() << qSetFieldWidth(9) << Ratio(ratio) << qSetFieldWidth(0);
            } else {
                out << "  " << outcome.Status;
                if (!outcome.Note.isEmpty())
                    out << ": " << outcome.Note;
            }
            // Alignment goes back to left before the next line begins.
            out << Qt::left << "\n";
        }
    }

    // The goals section is printed only when at least one report has a goal.
    bool anyGoal = false;
    for (const TaskReport& report : reports)
        anyGoal = anyGoal || !report.Goals.empty();
    if (anyGoal) {
        out << "\nGoals (ours / peer)\n";
        for (const TaskReport& report : reports) {
            for (const Goal& goal : report.Goals) {
                const double ratio = GoalRatio(report, goal);
                out << "  " << qSetFieldWidth(56) << Qt::left << goal.Text << qSetFieldWidth(0);
                // The comparison is inclusive: a ratio of 2.0 against "at most 2" is met, and 0.95
                // against 1 is met.
                if (ratio < 0)
                    out << "  not measured";
                else
                    out << "  " << Ratio(ratio) << " (at most " << goal.MaxRatio << ")  "
                        << (ratio <= goal.MaxRatio ? "met" : "NOT MET");
                out << "\n";
            }
        }
    }
    // The total run time is shown in whole seconds.
    out << "\nwhole run: " << QString::number(info.Seconds, 'f', 0) << " s on " << info.Machine << "\n";
    return text;
}

// Produces one object per task and one per contestant. Medians and all samples appear only for ok
// outcomes. Wall figures appear only for the "ms" unit. "ours_ratio" is left out for ours itself
// and wherever the text table would print "-".
QByteArray FormatJson(const RunInfo& info, const std::vector<TaskReport>& reports)
{
    QJsonObject root;
    root[QStringLiteral("rows")] = info.Count;
    root[QStringLiteral("runs")] = info.Policy.Runs;
    root[QStringLiteral("slow_runs")] = info.Policy.SlowRuns;
    root[QStringLiteral("locale")] = info.Locale;
    root[QStringLiteral("machine")] = info.Machine;
    root[QStringLiteral("seconds")] = info.Seconds;

    QJsonArray tasks;
    for (const TaskReport& report : reports) {
        QJsonObject task;
        task[QStringLiteral("key")] = report.Key;
        task[QStringLiteral("title")] = report.Title;
        task[QStringLiteral("unit")] = report.Unit;
        const Outcome* ours = report.Ours();
        QJsonArray contestants;
        for (const Outcome& outcome : report.Outcomes) {
            QJsonObject c;
            c[QStringLiteral("key")] = outcome.Key;
            c[QStringLiteral("title")] = outcome.Title;
            c[QStringLiteral("side")] = Side(outcome.Side);
            c[QStringLiteral("status")] = outcome.Status;
            if (!outcome.Note.isEmpty())
                c[QStringLiteral("note")] = outcome.Note;
            if (outcome.Status == QLatin1String("ok")) {
                c[QStringLiteral("median")] = outcome.Median();
                QJsonArray samples;
                for (double sample : outcome.Samples)
                    samples.append(sample);
                c[QStringLiteral("samples")] = samples;
                if (report.Unit == QLatin1String("ms")) {
                    QJsonArray wall;
                    for (double sample : outcome.WallSamples)
                        wall.append(sample);
                    c[QStringLiteral("wall_median")] = outcome.WallMedian();
                    c[QStringLiteral("wall_samples")] = wall;
                }
                if (ours && &outcome != ours && outcome.Median() > 0)
                    c[QStringLiteral("ours_ratio")] = ours->Median() / outcome.Median();
            }
            contestants.append(c);
        }
        task[QStringLiteral("contestants")] = contestants;
        QJsonArray goals;
        for (const Goal& goal : report.Goals) {
            QJsonObject g;
            g[QStringLiteral("text")] = goal.Text;
            g[QStringLiteral("ours")] = goal.OursKey;
            g[QStringLiteral("peer")] = goal.PeerKey;
            g[QStringLiteral("max_ratio")] = goal.MaxRatio;
            const double ratio = GoalRatio(report, goal);
            if (ratio >= 0) {
                g[QStringLiteral("ratio")] = ratio;
                g[QStringLiteral("met")] = ratio <= goal.MaxRatio;
            } else {
                // A null "met" marks a goal that was not measured, so it differs from a goal
                // measured and not met, which is false.
                g[QStringLiteral("met")] = QJsonValue();
            }
            goals.append(g);
        }
        task[QStringLiteral("goals")] = goals;
        tasks.append(task);
    }
    root[QStringLiteral("tasks")] = tasks;
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

} // namespace Bench

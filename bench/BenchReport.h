#pragma once
// The one table the run prints, and the same figures as JSON.

#include "bench/BenchTask.h"

#include <QString>
#include <vector>

namespace Bench {

struct RunInfo
{
    int Count = 0;
    RunPolicy Policy;
    QString Locale;
    QString Machine;
    double Seconds = 0;
};

QString FormatTable(const RunInfo& info, const std::vector<TaskReport>& reports);
QByteArray FormatJson(const RunInfo& info, const std::vector<TaskReport>& reports);

// The ratio ours / peer of a goal, or a negative number when either side is missing.
double GoalRatio(const TaskReport& report, const Goal& goal);

} // namespace Bench

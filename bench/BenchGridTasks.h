#pragma once
// Our data-aware grid against QTableView, side by side on the same rows: the first
// paint, a repaint, paging down, jumping to the end and back (each at 1,000 rows,
// at N and at 10 N), and a click on a title that sorts (at N).

#include "bench/BenchTask.h"

#include <vector>

namespace Bench {

class Context;

std::vector<TaskReport> RunViewOpenTasks(Context& context);
std::vector<TaskReport> RunViewRepaintTasks(Context& context);
std::vector<TaskReport> RunViewPageTasks(Context& context);
std::vector<TaskReport> RunViewJumpTasks(Context& context);
std::vector<TaskReport> RunViewSortTask(Context& context);
// QTableView over TPmItemModel against QTableView over the plain table model:
// the first paint and paging, at N and at ten times N.
std::vector<TaskReport> RunItemViewOpenTasks(Context& context);
std::vector<TaskReport> RunItemViewPageTasks(Context& context);

// From the view reports of a run: ours at the largest size against ours at 1,000
// rows, for every view task measured at both.
std::vector<TaskReport> ViewSizeReports(const std::vector<TaskReport>& reports);

} // namespace Bench

#pragma once
// Tree mode of our grid against QTreeView over a QStandardItemModel on the same
// tree: building it, opening every level, closing it, and opening one node at
// 1,000 and at N records.

#include "bench/BenchTask.h"

#include <vector>

namespace Bench {

class Context;

std::vector<TaskReport> RunTreeTasks(Context& context);

} // namespace Bench

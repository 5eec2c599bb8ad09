#pragma once
// Our TPmTable contestants: a table of TRowItem objects loaded from and saved to
// the packet file, and held in memory by a child process.

#include "bench/BenchContext.h"

namespace Bench {

// The packet file into an empty TPmTable.
Contestant OursTableLoad(Context& context);
// A TPmTable holding all rows, saved to a packet file.
Contestant OursTableSave(Context& context);
// Peak memory of a child process holding a TPmTable of all rows.
Contestant OursTableMemory(Context& context, long long baselineKiB);

// The child side of OursTableMemory: builds and opens the table, returns its record count.
int RunTableMemoryChild(int count);

} // namespace Bench

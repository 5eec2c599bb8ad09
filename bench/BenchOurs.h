#pragma once
// Our engine's contestants, one factory per comparison. Each places itself next to
// its peers; a contestant whose part of the engine is not there yet comes back as a
// pending slot that says what it will measure.

#include "bench/BenchContext.h"

#include <functional>
#include <vector>

namespace Bench {

// TPmData over the rows: IndexFieldNames "Name;Amount DESC" until the first record
// is shown.
Contestant OursSort(const std::vector<Row>& rows);
// TPmData: OnFilterRecord keeping Amount < threshold with Filtered on, First to Eof.
Contestant OursFilter(Context& context);
// TPmData: Filter "Amount < threshold" with Filtered on, First to Eof (BenchOursFilterText.cpp).
Contestant OursFilterText(Context& context);
// TPmData: Locate("Name", key, [loPartialKey, loCaseInsensitive]) in stored order.
Contestant OursLocate(Context& context);
// TPmData behind a data link of 40 buffers, paged with MoveBy(40), every value read.
Contestant OursWalk(Context& context);
// The packet file into a TPmData over a vector, and into a TPmTable.
std::vector<Contestant> OursPacketLoad(Context& context);
// TPmData over the vector, and a loaded TPmTable, saved to a packet file.
std::vector<Contestant> OursPacketSave(Context& context);
// Memory of a TPmTable holding all rows (measured in a child process).
Contestant OursMemory(Context& context, long long baselineKiB);

// The child side of OursMemory; kinds it does not know return -1.
int RunOursMemoryChild(const QString& kind, int count);

// One of ours set up by setup; a contestant whose setup fails still takes its place
// in the table, as failed.
Contestant GuardedOurs(const QString& key, const char* title, const std::function<void(Contestant&)>& setup);

} // namespace Bench

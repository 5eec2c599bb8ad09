#pragma once
// The generic grid at a hundred rows and at a hundred million: painting, a
// page down and a jump to the end must cost the same at both sizes.

#include "bench/BenchTask.h"

namespace Bench {

class Context;

TaskReport RunGridPaintTask(Context& context);
TaskReport RunGridPageTask(Context& context);
TaskReport RunGridJumpTask(Context& context);

} // namespace Bench

/*
 * Keeps the process-wide limit in one relaxed atomic, so threads read and change it without a
 * lock; it orders no other memory.
 */
#include "platform/rtl/ReadLimit.h"

#include <atomic>

namespace {

std::atomic<Int64> Limit{DefaultMaxReadSize};

} // namespace

Int64 MaxReadSize()
{
    return Limit.load(std::memory_order_relaxed);
}

void SetMaxReadSize(Int64 Value)
{
    Limit.store(Value < 1 ? DefaultMaxReadSize : Value, std::memory_order_relaxed);
}

QString ReadLimitText()
{
    return QStringLiteral("the limit of %1 bytes for one value read into memory").arg(MaxReadSize());
}

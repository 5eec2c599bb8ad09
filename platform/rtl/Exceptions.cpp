/*
 * Keeps one process-wide reporter in a function-local static, so it exists before first use;
 * ReportException passes any error that is not an EAbort (or derived from it) to it, and
 * SetExceptionReporter swaps it.
 */
#include "platform/rtl/Exceptions.h"

#include <cstdio>
#include <typeinfo>

namespace {

void DefaultReporter(const Exception& error)
{
    std::fprintf(stderr, "%s: %s\n", error.ClassName(), error.what());
}

TExceptionReporter& Reporter()
{
    static TExceptionReporter reporter = DefaultReporter;
    return reporter;
}

} // namespace

void ReportException(const Exception& error)
{
    if (dynamic_cast<const EAbort*>(&error))
        return;
    if (Reporter())
        Reporter()(error);
}

TExceptionReporter SetExceptionReporter(TExceptionReporter reporter)
{
    TExceptionReporter previous = std::move(Reporter());
    // An empty reporter brings back the default, so SetExceptionReporter never leaves the reporter
    // empty.
    Reporter() = reporter ? std::move(reporter) : TExceptionReporter(DefaultReporter);
    return previous;
}

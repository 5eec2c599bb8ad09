// The libFuzzer program of one fuzz target, the one PM_FUZZ_TARGET names.
// Everything but a clean return is a finding: a sanitizer report, a failed
// check, any exception that leaves the entry point.

#include "fuzz/targets/FuzzTargets.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

namespace {

const TFuzzTarget* Target = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static int Argc = 1;
    static QCoreApplication App(Argc, *argv);
    Target = FindFuzzTarget(QStringLiteral(PM_FUZZ_TARGET));
    if (!Target) {
        std::fprintf(stderr, "no fuzz target named %s\n", PM_FUZZ_TARGET);
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    Target->Run(QByteArray(reinterpret_cast<const char*>(Data), qsizetype(Size)));
    return 0;
}

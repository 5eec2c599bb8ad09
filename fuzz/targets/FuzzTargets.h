#pragma once
// Fuzz targets: one entry point per reader of outside input, each feeding
// the input to the public API an application uses, catching only the
// project's own exceptions (a clear error is a correct answer to bad input)
// and checking what must hold afterwards.
//
// The same entry points run under libFuzzer (fuzz/FuzzMain.cpp, built with
// clang and the sanitizers by scripts/fuzz) and in the ordinary test suite,
// which replays every file of fuzz/corpus/<name>/ and fuzz/findings/<name>/
// (tests/fuzz). Anything else that leaves an entry point is a finding: a
// failed check (EFuzzCheck), std::bad_alloc, any other exception.

#include "platform/rtl/Exceptions.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <stdexcept>
#include <vector>

using TFuzzEntry = void (*)(const QByteArray& Input);

struct TFuzzTarget
{
    const char* Name;  // of its program (fuzz_<Name>) and its corpus and findings folders
    TFuzzEntry Run;
};

// Every target, in a fixed order.
const std::vector<TFuzzTarget>& FuzzTargets();
const TFuzzTarget* FindFuzzTarget(const QString& Name);

// ---- what the targets share ----

// A property that did not hold after a reader ran.
class EFuzzCheck : public std::logic_error
{
public:
    using std::logic_error::logic_error;
};

[[noreturn]] void FuzzCheckFailed(const char* Condition, const char* File, int Line);
#define PM_FUZZ_CHECK(Condition) ((Condition) ? void() : FuzzCheckFailed(#Condition, __FILE__, __LINE__))

// The input read from the front: option bytes first, then the rest as data.
class TFuzzInput
{
public:
    explicit TFuzzInput(const QByteArray& Bytes) : FBytes(Bytes) {}
    // The next byte, 0 once the input is used up.
    uint8_t Take() { return FPos < FBytes.size() ? uint8_t(FBytes[FPos++]) : 0; }
    // Everything not taken yet.
    QByteArray Rest() const { return FBytes.mid(FPos); }

private:
    QByteArray FBytes;
    qsizetype FPos = 0;
};

// A file of the process's own scratch folder (removed at exit), for readers
// that read files.
QString FuzzFilePath(const QString& Name);
void WriteFuzzFile(const QString& Path, const QByteArray& Bytes);
QByteArray ReadFuzzFile(const QString& Path);

// ---- the targets ----

void FuzzPacketText(const QByteArray& Input);
void FuzzPacketStorage(const QByteArray& Input);
void FuzzZipArchive(const QByteArray& Input);
void FuzzIniFile(const QByteArray& Input);
void FuzzUserStore(const QByteArray& Input);
void FuzzStringList(const QByteArray& Input);
void FuzzComponentStream(const QByteArray& Input);
void FuzzConversions(const QByteArray& Input);
void FuzzFormat(const QByteArray& Input);

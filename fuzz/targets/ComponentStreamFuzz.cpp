// The component stream reader, reading a dataset as a form file would hold it
// (its properties, its data packet as "Strings" or "Storage", the data format).
//
// A stream that does not read leaves nothing in the loading state and the
// process-wide format settings as they were; one that reads writes a stream
// that reads into a fresh dataset and writes the same bytes again.
//
// A stream never gets to name a file: an opened dataset would read it and a
// closed one write it, so inputs that mention a file name are skipped.

#include "fuzz/targets/FuzzTable.h"
#include "fuzz/targets/FuzzTargets.h"

#include "platform/rtl/Filer.h"
#include "platform/rtl/Streams.h"

using namespace PmData;

namespace {

// Errors a dataset reports instead of raising (a packet that fails to load
// while the stream opens it) are dropped while one input runs.
class TQuietReporter
{
public:
    TQuietReporter() : FSaved(SetExceptionReporter([](const Exception&) {})) {}
    ~TQuietReporter() { SetExceptionReporter(FSaved); }

private:
    TExceptionReporter FSaved;
};

QByteArray Write(TComponent* Root)
{
    TMemoryStream Stream;
    WriteComponent(&Stream, Root);
    return Stream.Data();
}

} // namespace

void FuzzComponentStream(const QByteArray& Input)
{
    if (Input.toLower().contains("filename"))
        return;
    TQuietReporter Quiet;
    const QString Settings = FormatSettingsSnapshot();
    TFuzzTable Table;
    try {
        TBytesStream Stream(Input);
        ReadComponent(&Stream, Table.Data());
    } catch (const Exception&) {
        PM_FUZZ_CHECK(!Table.Data()->ComponentState().testFlag(csLoading));
        PM_FUZZ_CHECK(FormatSettingsSnapshot() == Settings);
        return;
    }
    PM_FUZZ_CHECK(!Table.Data()->ComponentState().testFlag(csLoading));
    PM_FUZZ_CHECK(FormatSettingsSnapshot() == Settings);

    // Closed first: an open dataset owns the fields it made, which are no
    // part of what it stores.
    QByteArray First, Second;
    TFuzzTable Copy;
    try {
        Table.Data()->Close();
        First = Write(Table.Data());
        TBytesStream Stream(First);
        ReadComponent(&Stream, Copy.Data());
        Second = Write(Copy.Data());
    } catch (const Exception& E) {
        FuzzCheckFailed(qPrintable(QStringLiteral("what was read writes back: ") + E.Message()), __FILE__, __LINE__);
    }
    PM_FUZZ_CHECK(First == Second);
}

// Packet text files, read as TPmCustomData::LoadFromFile reads them.
//
// The first byte picks the file format (delimiter, quote, header row,
// decimal separator) and whether the load appends. Afterwards the process-wide
// format settings, the null rule and the sort are what they were; a load that
// failed kept the records that were there (all of them when it found no
// column to load); and what loaded, saved and loaded again, saves the same.

#include "fuzz/targets/FuzzTable.h"
#include "fuzz/targets/FuzzTargets.h"

#include "pack/data/PmDataPacket.h"

using namespace PmData;

namespace {

void SetFormat(TPmCustomData* Data, uint8_t Options)
{
    static const char16_t Delimiters[] = {u',', u';', u'\t', u'|'};
    static const char16_t Quotes[] = {u'"', u'\''};
    TPmDataFormat* Format = Data->DataFormat();
    Format->SetDelimiter(QChar(Delimiters[Options & 3]));
    Format->SetQuoteChar(QChar(Quotes[(Options >> 2) & 1]));
    Format->SetHeaderRow(!(Options & 8));
    Format->SetDecimalSeparator((Options & 16) ? QChar(u',') : QChar());
}

} // namespace

void FuzzPacketText(const QByteArray& Input)
{
    TFuzzInput In(Input);
    const uint8_t Options = In.Take();
    const bool Append = Options & 32;
    const QString Source = FuzzFilePath(QStringLiteral("packet.txt"));
    WriteFuzzFile(Source, In.Rest());

    TFuzzTable Table;
    TPmData* Data = Table.Data();
    Table.AddSampleRows();
    SetFormat(Data, Options);
    Data->Open();
    Data->SetIndexFieldNames(QStringLiteral("Name"));
    const QStringList Before = Table.RowTexts();
    const QString Settings = FormatSettingsSnapshot();
    try {
        Data->LoadFromFile(Source, Append);
    } catch (const Exception& E) {
        PM_FUZZ_CHECK(FormatSettingsSnapshot() == Settings);
        PM_FUZZ_CHECK(Data->IndexFieldNames() == QLatin1String("Name"));
        if (Append)
            PM_FUZZ_CHECK(Table.RowTexts().mid(0, Before.size()) == Before);
        if (E.Message() == QLatin1String("There are no proper fields to load into this DataSet"))
            PM_FUZZ_CHECK(Table.RowTexts() == Before);
        return;
    }
    PM_FUZZ_CHECK(FormatSettingsSnapshot() == Settings);
    PM_FUZZ_CHECK(Data->IndexFieldNames() == QLatin1String("Name"));
    if (Append)
        PM_FUZZ_CHECK(Table.RowTexts().mid(0, Before.size()) == Before);

    // What was loaded saves and loads back to the same text (through the
    // packets, in memory: the file writer is not what is fuzzed here).
    TFuzzTable Copy, Again;
    QStringList First, Second;
    try {
        for (TFuzzTable* Table : {&Copy, &Again}) {
            SetFormat(Table->Data(), Options);
            Table->Data()->Open();
        }
        Copy.Data()->SaveToDataPacket(Data);
        First = Copy.Data()->DataPacket()->ToStringList();
        Copy.Data()->LoadFromFile();  // no file: the packet it holds
        Again.Data()->SaveToDataPacket(Copy.Data());
        Second = Again.Data()->DataPacket()->ToStringList();
    } catch (const Exception& E) {
        FuzzCheckFailed(qPrintable(QStringLiteral("what was loaded reads back: ") + E.Message()), __FILE__, __LINE__);
    }
    // A record whose values are all empty is an empty line, which loading skips.
    First.removeAll(QString());
    Second.removeAll(QString());
    PM_FUZZ_CHECK(First == Second);
    PM_FUZZ_CHECK(FormatSettingsSnapshot() == Settings);
}

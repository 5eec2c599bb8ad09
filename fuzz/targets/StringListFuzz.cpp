// String lists: text files (any byte-order mark), delimited and comma text,
// and name=value lines.
//
// The first byte picks the delimiter, quote character and strictness. The
// lines a file gives come back from their text, their delimited text and
// their comma text.

#include "fuzz/targets/FuzzTargets.h"

#include "platform/rtl/StringList.h"
#include "platform/rtl/Streams.h"

void FuzzStringList(const QByteArray& Input)
{
    TFuzzInput In(Input);
    const uint8_t Options = In.Take();
    static const char16_t Delimiters[] = {u',', u';', u' ', u'\t', u'|', u'"', u'=', u'a'};
    static const char16_t Quotes[] = {u'"', u'\'', u'\0', u'|'};
    TStringList List;
    try {
        TBytesStream Stream(In.Rest());
        List.LoadFromStream(&Stream);
    } catch (const Exception&) {
        return;
    }
    for (int I = 0; I < List.Count(); ++I) {
        List.Names(I);
        List.ValueFromIndex(I);
        List.Values(List.KeyNames(I));
    }
    const QStringList Lines = List.ToStringList();

    TStringList Copy;
    Copy.SetText(List.Text());
    PM_FUZZ_CHECK(Copy.ToStringList() == Lines);
    Copy.SetCommaText(List.CommaText());
    PM_FUZZ_CHECK(Copy.ToStringList() == Lines);

    List.SetDelimiter(QChar(Delimiters[Options & 7]));
    List.SetQuoteChar(QChar(Quotes[(Options >> 3) & 3]));
    List.SetStrictDelimiter(Options & 32);
    Copy.Assign(&List);
    Copy.SetDelimitedText(List.DelimitedText());
    // Without a quote character, or with the delimiter as quote, text holding
    // the delimiter cannot come back; with one, every list must, except that
    // an empty item between white-space delimiters reads as nothing unless
    // the delimiter is strict.
    const bool EmptyItemLost = !List.StrictDelimiter() && List.Delimiter() <= u' ' && Lines.contains(QString())
                               && Lines.size() > 1;
    if (!List.QuoteChar().isNull() && List.QuoteChar() != List.Delimiter() && !EmptyItemLost)
        PM_FUZZ_CHECK(Copy.ToStringList() == Lines);
}

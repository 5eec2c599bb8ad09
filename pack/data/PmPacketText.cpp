#include "pack/data/PmPacketText.h"

#include <algorithm>

namespace PmData {

QString QuotePacketValue(const QString& Value, QChar Delimiter, QChar QuoteChar)
{
    // Line breaks are quoted too: unquoted they would split the record when
    // the text is read back. One pass: every value saved comes through here.
    bool NeedsQuotes = !Value.isEmpty() && Value.front() == QuoteChar;
    const char16_t Separator = Delimiter.unicode();
    const char16_t* Data = reinterpret_cast<const char16_t*>(Value.constData());
    for (const char16_t* End = Data + Value.size(); Data < End && !NeedsQuotes; ++Data)
        NeedsQuotes = *Data == Separator || *Data == u'\r' || *Data == u'\n';
    if (!NeedsQuotes)
        return Value;
    QString Result;
    Result.reserve(Value.size() + 2);
    Result += QuoteChar;
    for (QChar Ch : Value) {
        Result += Ch;
        if (Ch == QuoteChar)
            Result += Ch;
    }
    Result += QuoteChar;
    return Result;
}

QString JoinPacketValues(const QStringList& Values, QChar Delimiter, QChar QuoteChar)
{
    TPacketLineBuilder Builder(Delimiter, QuoteChar);
    Builder.Start();
    for (const QString& Value : Values)
        Builder.Add(Value);
    return Builder.Line();
}

QString TPacketLineBuilder::Line() const
{
    qsizetype End = FBuffer.size();
    while (End > 0 && FBuffer[End - 1] == FDelimiter.unicode())
        --End;
    // An empty line would be skipped on reading and the record lost; one
    // empty quoted value reads back as a record of nulls.
    if (End == 0 && FHasValues)
        return QString(2, FQuoteChar);
    return QString(reinterpret_cast<const QChar*>(FBuffer.constData()), End);
}

QString ExtractPacketValue(QStringView Line, qsizetype& Pos, QChar Delimiter, QChar QuoteChar)
{
    // Raw characters: every value of every loaded record is read here.
    const char16_t* const Data = Line.utf16();
    const qsizetype Size = Line.size();
    const qsizetype Start = Pos;
    if (Start >= Size) {
        Pos = Size;
        return QString();
    }
    const char16_t Separator = Delimiter.unicode();
    const char16_t Quote = QuoteChar.unicode();
    auto NextDelimiter = [&](qsizetype From) {
        while (From < Size && Data[From] != Separator)
            ++From;
        return From;
    };

    if (Data[Start] != Quote || Start + 1 == Size) {
        // Unquoted (or a lone quote character, an ordinary value).
        const qsizetype End = NextDelimiter(Start);
        Pos = End < Size ? End + 1 : Size;
        return QString(reinterpret_cast<const QChar*>(Data + Start), End - Start);
    }

    QVarLengthArray<char16_t, 128> Value;
    for (qsizetype I = Start + 1; I < Size; ++I) {
        const char16_t Ch = Data[I];
        if (Ch != Quote) {
            Value.append(Ch);
            continue;
        }
        if (I + 1 < Size && Data[I + 1] == Quote) {
            Value.append(Ch);
            ++I;
            continue;
        }
        // The closing quote: text after it up to the delimiter is dropped.
        const qsizetype End = NextDelimiter(I + 1);
        Pos = End < Size ? End + 1 : Size;
        return QString(reinterpret_cast<const QChar*>(Value.constData()), Value.size());
    }
    // Never closed. A quote standing alone before the delimiter is a
    // one-character value; anything else stays exactly as read.
    if (Data[Start + 1] == Separator) {
        Pos = Start + 2;
        return QString(QuoteChar);
    }
    Pos = Size;
    return Line.mid(Start).toString();
}

QString ExtractPacketValue(QString& Line, QChar Delimiter, QChar QuoteChar)
{
    qsizetype Pos = 0;
    QString Value = ExtractPacketValue(QStringView(Line), Pos, Delimiter, QuoteChar);
    Line.remove(0, Pos);
    return Value;
}

QStringList SplitPacketLine(QStringView Line, QChar Delimiter, QChar QuoteChar)
{
    QStringList Values;
    qsizetype Pos = 0;
    while (Pos < Line.size())
        Values += ExtractPacketValue(Line, Pos, Delimiter, QuoteChar);
    return Values;
}

QStringList SplitPacketRecords(QStringView Text, QChar Delimiter, QChar QuoteChar)
{
    QStringList Records;
    const char16_t* const Data = Text.utf16();
    const qsizetype Size = Text.size();
    const char16_t Separator = Delimiter.unicode();
    const char16_t Quote = QuoteChar.unicode();
    // Characters above all four special ones need no look at all.
    const char16_t Ordinary = std::max({Separator, Quote, char16_t(u'\r'), char16_t(u'\n')});
    qsizetype RecordStart = 0;
    bool FieldStart = true;
    bool InQuotes = false;
    qsizetype I = 0;
    while (I < Size) {
        if (Data[I] > Ordinary) {
            do
                ++I;
            while (I < Size && Data[I] > Ordinary);
            FieldStart = false;
            continue;
        }
        const char16_t Ch = Data[I];
        if (InQuotes) {
            if (Ch == Quote) {
                if (I + 1 < Size && Data[I + 1] == Quote)
                    ++I;
                else
                    InQuotes = false;
            }
            ++I;
            continue;
        }
        if (Ch == u'\r' || Ch == u'\n') {
            Records += QString(reinterpret_cast<const QChar*>(Data + RecordStart), I - RecordStart);
            if (Ch == u'\r' && I + 1 < Size && Data[I + 1] == u'\n')
                ++I;
            ++I;
            RecordStart = I;
            FieldStart = true;
            continue;
        }
        if (Ch == Separator) {
            FieldStart = true;
        } else {
            // A quote opens a quoted value only where a value begins.
            if (FieldStart && Ch == Quote)
                InQuotes = true;
            FieldStart = false;
        }
        ++I;
    }
    if (RecordStart < Size) {
        // A quoted value left open runs to the end of the text; the text's
        // final line break still ends the text, not the value, or every save
        // and load would add one more to it.
        qsizetype End = Size;
        if (InQuotes && Data[End - 1] == u'\n')
            --End;
        if (InQuotes && Data[End - 1] == u'\r')
            --End;
        Records += Text.mid(RecordStart, End - RecordStart).toString();
    }
    return Records;
}

QList<int> MatchPacketHeader(const QStringList& Names, const QStringList& Header)
{
    // Emulates the in-place reordering: List holds candidate positions, -1
    // for a skipped column.
    QList<int> List;
    List.reserve(Names.size());
    for (int I = 0; I < Names.size(); ++I)
        List += I;

    int Columns = 0;
    for (; Columns < Header.size() && Columns < List.size(); ++Columns) {
        int Found = -1;
        for (int J = Columns; J < List.size(); ++J) {
            if (List.at(J) >= 0
                && Names.at(List.at(J)).compare(Header.at(Columns), Qt::CaseInsensitive) == 0) {
                Found = J;
                break;
            }
        }
        if (Found >= 0)
            List.move(Found, Columns);
        else
            List.insert(Columns, -1);
    }
    List.resize(qMin<qsizetype>(List.size(), Columns));
    while (!List.isEmpty() && List.last() < 0)
        List.removeLast();
    return List;
}

}  // namespace PmData

#include "pack/data/PmPacketText.h"

namespace PmData {

namespace {

bool IsLineBreak(QChar Ch)
{
    return Ch == u'\r' || Ch == u'\n';
}

}  // namespace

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
    const qsizetype Size = Line.size();
    const qsizetype Start = Pos;
    if (Start >= Size) {
        Pos = Size;
        return QString();
    }

    auto SkipPastDelimiter = [&](qsizetype From) {
        const qsizetype Next = Line.indexOf(Delimiter, From);
        Pos = Next < 0 ? Size : Next + 1;
    };

    if (Line.at(Start) != QuoteChar || Start + 1 == Size) {
        // Unquoted (or a lone quote character, an ordinary value).
        const qsizetype Next = Line.indexOf(Delimiter, Start);
        Pos = Next < 0 ? Size : Next + 1;
        return Line.mid(Start, (Next < 0 ? Size : Next) - Start).toString();
    }

    QString Value;
    for (qsizetype I = Start + 1; I < Size; ++I) {
        const QChar Ch = Line.at(I);
        if (Ch != QuoteChar) {
            Value += Ch;
            continue;
        }
        if (I + 1 < Size && Line.at(I + 1) == QuoteChar) {
            Value += Ch;
            ++I;
            continue;
        }
        // The closing quote: text after it up to the delimiter is dropped.
        SkipPastDelimiter(I + 1);
        return Value;
    }
    // Never closed. A quote standing alone before the delimiter is a
    // one-character value; anything else stays exactly as read.
    if (Line.at(Start + 1) == Delimiter) {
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
    const qsizetype Size = Text.size();
    qsizetype RecordStart = 0;
    bool FieldStart = true;
    bool InQuotes = false;
    qsizetype I = 0;
    while (I < Size) {
        const QChar Ch = Text.at(I);
        if (InQuotes) {
            if (Ch == QuoteChar) {
                if (I + 1 < Size && Text.at(I + 1) == QuoteChar)
                    ++I;
                else
                    InQuotes = false;
            }
            ++I;
            continue;
        }
        if (IsLineBreak(Ch)) {
            Records += Text.mid(RecordStart, I - RecordStart).toString();
            if (Ch == u'\r' && I + 1 < Size && Text.at(I + 1) == u'\n')
                ++I;
            ++I;
            RecordStart = I;
            FieldStart = true;
            continue;
        }
        if (Ch == Delimiter) {
            FieldStart = true;
        } else {
            // A quote opens a quoted value only where a value begins.
            if (FieldStart && Ch == QuoteChar)
                InQuotes = true;
            FieldStart = false;
        }
        ++I;
    }
    if (RecordStart < Size)
        Records += Text.mid(RecordStart).toString();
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

#pragma once
// The text rules of a data packet: how one value is quoted and read back,
// how a record's values form a line, and how packet text splits into records.
//
// A value is enclosed in the quote character (inner quotes doubled) when it
// contains the delimiter or a line break, or begins with the quote
// character; anything else is written as it is. A record's line is its
// values joined by the delimiter without trailing delimiters; a record whose
// values are all empty is written as one empty quoted value, so it is never
// an empty line (empty lines are skipped when reading). Packet text splits
// into records at line breaks outside quoted values, so a quoted value keeps
// its line breaks exactly.

#include <QChar>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVarLengthArray>

namespace PmData {

// Value as it is written into a line.
QString QuotePacketValue(const QString& Value, QChar Delimiter, QChar QuoteChar);

// Joins the (already quoted) values of one record into a line.
QString JoinPacketValues(const QStringList& Values, QChar Delimiter, QChar QuoteChar);

// Builds record lines one quoted value at a time with the rules of
// JoinPacketValues, in one buffer kept from line to line, so a line costs
// one allocation of exactly its size.
class TPacketLineBuilder
{
public:
    TPacketLineBuilder(QChar Delimiter, QChar QuoteChar) : FDelimiter(Delimiter), FQuoteChar(QuoteChar) {}

    // Starts the next line.
    void Start()
    {
        FBuffer.clear();
        FHasValues = false;
    }
    // Adds a value already quoted.
    void Add(QStringView QuotedValue)
    {
        if (FHasValues)
            FBuffer.append(FDelimiter.unicode());
        FBuffer.append(QuotedValue.utf16(), QuotedValue.size());
        FHasValues = true;
    }
    // The line of the values added since Start.
    QString Line() const;

private:
    QVarLengthArray<char16_t, 256> FBuffer;
    QChar FDelimiter;
    QChar FQuoteChar;
    bool FHasValues = false;
};

// Takes the value at the front of Line and returns it, dropping it and the
// delimiter after it from Line. A quoted value is unquoted and any text after
// its closing quote up to the next delimiter is dropped; a quoted value that
// never closes stays exactly as read (the whole rest of the line).
QString ExtractPacketValue(QString& Line, QChar Delimiter, QChar QuoteChar);

// The same over a view: reads the value starting at Pos and moves Pos past
// it and its delimiter (to Line.size() when the line is used up).
QString ExtractPacketValue(QStringView Line, qsizetype& Pos, QChar Delimiter, QChar QuoteChar);

// All values of a line, in order.
QStringList SplitPacketLine(QStringView Line, QChar Delimiter, QChar QuoteChar);

// Splits packet text into records at CR LF, LF or CR outside quoted values;
// a final line break adds no empty record.
QStringList SplitPacketRecords(QStringView Text, QChar Delimiter, QChar QuoteChar);

// Column matching of a header row against candidates known by name.
// Candidates arrive in their own order; the result holds, for header column
// i, the position in Names of the candidate matched to it (case-insensitive),
// or -1 when the column matches none, with trailing -1 entries removed. The
// search for column i looks only among the candidates not taken by earlier
// columns, in their order after the earlier moves, as a dataset's stored
// field list is reordered in place.
QList<int> MatchPacketHeader(const QStringList& Names, const QStringList& Header);

}  // namespace PmData

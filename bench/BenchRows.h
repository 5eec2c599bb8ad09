#pragma once
// The rows every contestant works on. Row i is a pure function of (i, N, seed), so
// a child process, a file writer and an in-memory vector all see the very same data
// without passing it around, and a row can be made on demand in any order.

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace Bench {

struct Row
{
    int Id = 0;          // 1..N, the stored order
    QString Name;        // two words of the word list, each in a mixed case
    double Amount = 0;   // whole cents, all distinct, so (Name, Amount) orders rows uniquely
    QDate Date;
    int Quantity = 0;
    QString Code;        // a short article code such as "KX-0421"
};

// The columns of a row as they appear in packet files and SQL tables.
inline const QStringList& ColumnNames()
{
    static const QStringList names{"Id", "Name", "Amount", "Date", "Quantity", "Code"};
    return names;
}

class RowSource
{
public:
    explicit RowSource(int count, std::uint64_t seed = 20240611);

    int Count() const { return FCount; }
    Row At(int index) const;
    std::vector<Row> All() const;

    // One row, near the end of the stored order, carries a first word no other row
    // uses; a partial, case-insensitive search for LocateKey() finds only that row.
    int NeedleIndex() const { return FNeedle; }
    QString LocateKey() const;

    // Amount < FilterThreshold() holds for exactly one row in ten.
    double FilterThreshold() const;
    int FilterCount() const { return FCount / 10; }

    // The packet text line of a row: values joined by commas, dates as yyyy-MM-dd,
    // amounts in general format; no value needs quoting.
    static QByteArray PacketLine(const Row& row);
    static QByteArray PacketHeader();

private:
    int FCount;
    std::uint64_t FSeed;
    std::uint64_t FStride;   // the amount permutation: cents = (i * FStride + offset) mod N
    int FNeedle;
};

} // namespace Bench

/*
 * Holds the rows shared by the comparisons, plus helpers that turn rows or files into comparable
 * answers. Context copies all rows from its source once and creates the work folder on
 * construction. The SQLite table, the Qt model and the packet file are built the first time they
 * are asked for, then handed back unchanged on later calls. RowChecksum folds each row's six
 * values with FNV-1a. PacketFileChecksum parses a packet or CSV file back into values and folds
 * them the same way, so a written file can be checked against the rows; FileFingerprint hashes raw
 * bytes instead.
 */
#include "bench/BenchContext.h"

#include "platform/rtl/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <cmath>
#include <stdexcept>

namespace Bench {

Context::Context(int count, QString workDir, QString self, RunPolicy policy)
    : FSource(count), FRows(FSource.All()), FWorkDir(std::move(workDir)), FSelf(std::move(self)),
      FPolicy(policy)
{
    // mkpath also creates any missing parent folders and succeeds when the folder already exists;
    // its result is not checked.
    QDir().mkpath(FWorkDir);
}

SqliteTable& Context::Sqlite()
{
    // The table is built from FSource, not from the copied FRows.
    if (!FSqlite)
        FSqlite = std::make_unique<SqliteTable>(FSource);
    return *FSqlite;
}

RowTableModel& Context::QtModel()
{
    if (!FModel)
        FModel = std::make_unique<RowTableModel>(FRows);
    return *FModel;
}

QString Context::PacketFile()
{
    // The file is written at most once per Context; later calls return the cached path without
    // looking at the disk again.
    if (!FPacketFile.isEmpty())
        return FPacketFile;
    const QString path = FWorkDir + QStringLiteral("/rows.csv");
    TAtomicFile file(path);
    // The buffer is flushed once it passes 1 << 20 = 1,048,576 bytes, so memory stays near one
    // megabyte plus a line whatever the row count.
    QByteArray chunk = RowSource::PacketHeader() + "\r\n";
    for (const Row& row : FRows) {
        chunk += RowSource::PacketLine(row);
        chunk += "\r\n";
        if (chunk.size() > (1 << 20)) {
            file.Write(chunk);
            chunk.clear();
        }
    }
    // Writes what is left after the last flush, which may be empty.
    file.Write(chunk);
    file.Commit();
    // The path is cached only after Commit returns, so if any step above throws, FPacketFile stays
    // empty and the next call writes the file again.
    FPacketFile = path;
    return FPacketFile;
}

QCollator Context::NameCollator()
{
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

void RowChecksum::Add(long long id, const QString& name, double amount, const QDate& date, long long quantity,
                      const QString& code)
{
    // FNV-1a over the values, in a form every contestant can produce.
    auto mix = [this](unsigned long long value) {
        // 64-bit FNV-1a step: xor the value in, then multiply by the FNV prime, in unsigned
        // arithmetic so the overflow wraps.
        FHash = static_cast<long long>((static_cast<unsigned long long>(FHash) ^ value) * 1099511628211ull);
    };
    // FHash starts at 0, so the offset basis is set on the first Add; Result with no rows added is
    // {0, 0}.
    if (FCount == 0)
        FHash = (long long)14695981039346656037ull;
    mix((unsigned long long)id);
    // Each UTF-16 code unit is mixed separately.
    for (QChar c : name)
        mix(c.unicode());
    // Amount goes in as rounded whole cents, so 19.99 gives 1999 even when the product is
    // 1998.9999…, matching a side that parsed the amount from text.
    mix((unsigned long long)std::llround(amount * 100));
    mix((unsigned long long)date.toJulianDay());
    mix((unsigned long long)quantity);
    for (QChar c : code)
        mix(c.unicode());
    ++FCount;
}

namespace {

// Splits one CSV line: values may be enclosed in double quotes, with doubled quotes inside.
QList<QByteArray> SplitCsvLine(const QByteArray& line)
{
    QList<QByteArray> values;
    QByteArray value;
    bool quoted = false;
    // Traced: a,"b,""c""" gives [a] and [b,"c"]: the comma inside quotes is kept and each doubled
    // quote becomes one. A quote in the middle of an unquoted value also starts quoting.
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                value += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                value += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            values.push_back(value);
            value.clear();
        } else {
            value += c;
        }
    }
    // The last value is always pushed, so a trailing comma yields a trailing empty value.
    values.push_back(value);
    return values;
}

} // namespace

Answer PacketFileChecksum(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(("cannot read " + path).toStdString());
    RowChecksum sum;
    bool header = true;
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        // Strips a CR LF ending as well as a bare LF.
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        // The first line is skipped whatever it holds.
        if (header) {
            header = false;
            continue;
        }
        if (line.isEmpty())
            continue;
        const QList<QByteArray> v = SplitCsvLine(line);
        // Lines with more than six values are accepted, and the extra values are ignored.
        if (v.size() < 6)
            throw std::runtime_error(("short line in " + path + ": " + QString::fromUtf8(line)).toStdString());
        // Numbers that fail to parse become 0 here without an error.
        sum.Add(v[0].toLongLong(), QString::fromUtf8(v[1]), v[2].toDouble(), QDate::fromString(QString::fromLatin1(v[3]), Qt::ISODate),
                v[4].toLongLong(), QString::fromUtf8(v[5]));
    }
    return sum.Result();
}

Answer FileFingerprint(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(("cannot read " + path).toStdString());
    // The same offset basis and prime as RowChecksum, applied to bytes read in 1 MiB chunks. Each
    // byte is cast to unsigned char so bytes above 127 mix in as 128–255. An empty file gives size
    // 0 and the bare basis.
    unsigned long long hash = 14695981039346656037ull;
    long long size = 0;
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(1 << 20);
        for (char c : chunk)
            hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        size += chunk.size();
    }
    return {size, static_cast<long long>(hash)};
}

} // namespace Bench

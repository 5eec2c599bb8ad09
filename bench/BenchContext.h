#pragma once
// What every comparison shares: the rows, the peers built over them once, the work
// folder for files, and this program's own path for child processes.

#include "bench/BenchQtModel.h"
#include "bench/BenchRows.h"
#include "bench/BenchSqlite.h"
#include "bench/BenchTask.h"

#include <QCollator>
#include <memory>
#include <vector>

namespace Bench {

class Context
{
public:
    Context(int count, QString workDir, QString self, RunPolicy policy);

    const RowSource& Source() const { return FSource; }
    const std::vector<Row>& Rows() const { return FRows; }
    const QString& WorkDir() const { return FWorkDir; }
    const QString& Self() const { return FSelf; }
    const RunPolicy& Policy() const { return FPolicy; }

    // Built on first use, so a run of one comparison builds only what it needs.
    SqliteTable& Sqlite();
    RowTableModel& QtModel();
    // The packet file of all rows (header and CR LF lines), written on first use.
    QString PacketFile();

    // The collation every sorting contestant is held to: the locale's, ignoring case.
    static QCollator NameCollator();

private:
    RowSource FSource;
    std::vector<Row> FRows;
    QString FWorkDir;
    QString FSelf;
    RunPolicy FPolicy;
    std::unique_ptr<SqliteTable> FSqlite;
    std::unique_ptr<RowTableModel> FModel;
    QString FPacketFile;
};

// A fold over all six values of the rows visited, in visiting order.
class RowChecksum
{
public:
    void Add(long long id, const QString& name, double amount, const QDate& date, long long quantity,
             const QString& code);
    void Add(const Row& row) { Add(row.Id, row.Name, row.Amount, row.Date, row.Quantity, row.Code); }
    Answer Result() const { return {FCount, FHash}; }

private:
    long long FCount = 0;
    long long FHash = 0;
};

// Size and FNV-1a hash of a file's bytes: two writers agree when their files are equal.
Answer FileFingerprint(const QString& path);

// The values of a packet or CSV file of rows (header line skipped, quoted values
// unquoted, numbers and dates parsed) folded as RowChecksum does: two files agree when
// they hold the same rows in the same order, whatever their quoting and number forms.
Answer PacketFileChecksum(const QString& path);

// What a load contestant reports: row count and the sums of Id, Quantity and cents.
Answer LoadSums(const std::vector<Row>& rows);

// A memory contestant: this program started again as "--memory kind N"; the figure is
// its peak resident set above the empty process's, in MiB.
Contestant MemoryChildContestant(Context& context, QString key, QString title, QString kind, Kind side,
                                 long long baselineKiB);

TaskReport RunSortTask(Context& context);
// The same sort over names that all differ.
TaskReport RunDistinctSortTask(Context& context);
TaskReport RunFilterTask(Context& context);
TaskReport RunFilterTextTask(Context& context);
TaskReport RunLocateTask(Context& context);
TaskReport RunWalkTask(Context& context);
TaskReport RunPacketLoadTask(Context& context);
TaskReport RunPacketSaveTask(Context& context);
TaskReport RunMemoryTask(Context& context);
TaskReport RunTotalsTask(Context& context);
TaskReport RunFilterListTask(Context& context);
TaskReport RunAutoFilterTask(Context& context);

// The child side of the memory comparison: builds one contestant's data and prints
// "rows <count>" and "vmhwm <KiB>".
int RunMemoryChild(const QString& kind, int count);

} // namespace Bench

// Packet files: the rows as a delimited text file with a header line (which is also
// plain CSV), loaded into memory and saved back. The sqlite3 shell runs as a whole
// process, the way a user would import or export such a file with it.

#include "bench/BenchContext.h"
#include "bench/BenchOurs.h"
#include "bench/BenchProcess.h"

#include <QFile>
#include <stdexcept>

namespace Bench {

namespace {

// Six columns in the order of the packet file's fields, so .import can map them by position.
const char* const kCreateTable =
    "CREATE TABLE t(Id INTEGER PRIMARY KEY, Name TEXT, Amount REAL, Date TEXT, Quantity INTEGER, Code TEXT);";

// The loaded rows as the load contestants report them: count and column sums.
const char* const kLoadSums =
    "SELECT count(*), sum(Id), sum(Quantity), sum(CAST(round(Amount * 100) AS INTEGER)) FROM t;";

// Splits one comma-separated line: "3,6,9,1050" gives {3, 6, 9, 1050}; a part that is not a number
// reads as 0.
Answer ParseNumbers(const QByteArray& output)
{
    Answer numbers;
    for (const QByteArray& part : output.trimmed().split(','))
        numbers.push_back(part.trimmed().toLongLong());
    return numbers;
}

QString SqliteShell()
{
    return QStringLiteral("sqlite3");
}

} // namespace

Answer LoadSums(const std::vector<Row>& rows)
{
    // Sums that match kLoadSums column for column: count, then the sums of Id, Quantity and Amount
    // in whole cents.
    long long ids = 0, quantities = 0, cents = 0;
    for (const Row& row : rows) {
        ids += row.Id;
        quantities += row.Quantity;
        // Amount 12.34 counts as 1234 cents; llround, like SQLite's round, takes halves away from
        // zero. An empty vector gives four zeros.
        cents += std::llround(row.Amount * 100);
    }
    return {static_cast<long long>(rows.size()), ids, quantities, cents};
}

TaskReport RunPacketLoadTask(Context& context)
{
    Task task(QStringLiteral("load"), QStringLiteral("load a packet file of all rows, six columns"));
    const QString file = context.PacketFile();

    auto output = std::make_shared<QByteArray>();
    // No Prepare and no plain Run; the timed lambda returns the process's own elapsed
    // milliseconds, so shell startup is part of the figure.
    task.Add({QStringLiteral("sqlite3_import"), QStringLiteral("sqlite3 shell .import into :memory: (process)"),
              Kind::Peer, {}, {},
              [output, file] {
                  // The shell creates the table, imports the file skipping its header line,
                  // switches to CSV output and prints the sums as one line.
                  const ProcessRun run = RunProcess(
                      SqliteShell(), {QStringLiteral("-batch"), QStringLiteral(":memory:"),
                                      QStringLiteral("-cmd"), QString::fromLatin1(kCreateTable),
                                      QStringLiteral("-cmd"),
                                      QStringLiteral(".import --csv --skip 1 '%1' t").arg(file),
                                      QStringLiteral("-cmd"), QStringLiteral(".mode csv"),
                                      QString::fromLatin1(kLoadSums)});
                  *output = run.Output;
                  return run.Milliseconds;
              },
              [output, &context] {
                  // The import counts only if its sums equal those of the rows the file was
                  // written from.
                  const Answer sums = ParseNumbers(*output);
                  if (sums != LoadSums(context.Rows()))
                      throw std::runtime_error("the sqlite3 import does not hold the rows written");
                  return sums;
              },
              {}});

    for (Contestant& ours : OursPacketLoad(context))
        task.Add(std::move(ours));
    // Each goal names one of our contestants, the peer it is measured against, and the factor of 2
    // it must stay within.
    task.AddGoal({QStringLiteral("ours_pmdata"), QStringLiteral("sqlite3_import"), 2,
                  QStringLiteral("packet load into TPmData within 2x of sqlite3 import")});
    task.AddGoal({QStringLiteral("ours_pmtable"), QStringLiteral("sqlite3_import"), 2,
                  QStringLiteral("packet load into TPmTable within 2x of sqlite3 import")});
    return task.Run(context.Policy());
}

TaskReport RunPacketSaveTask(Context& context)
{
    Task task(QStringLiteral("save"), QStringLiteral("save all rows to a packet file"));
    const QString file = context.PacketFile();
    const QString database = context.WorkDir() + QStringLiteral("/rows.db");
    const QString exported = context.WorkDir() + QStringLiteral("/sqlite-export.csv");

    task.Add({QStringLiteral("sqlite3_export"), QStringLiteral("sqlite3 shell CSV export of a table (process)"),
              Kind::Peer,
              [database, file] {
                  if (QFile::exists(database))
                      return;
                  RunProcess(SqliteShell(), {QStringLiteral("-batch"), database, QStringLiteral("-cmd"),
                                             QString::fromLatin1(kCreateTable),
                                             QStringLiteral(".import --csv --skip 1 '%1' t").arg(file)});
              },
              {},
              [database, exported] {
                  // Headers on makes the export start with a header line like the packet file's,
                  // and .once sends the next query's output to the exported file.
                  return RunProcess(SqliteShell(), {QStringLiteral("-batch"), database, QStringLiteral("-cmd"),
                                                    QStringLiteral(".headers on"), QStringLiteral("-cmd"),
                                                    QStringLiteral(".mode csv"), QStringLiteral("-cmd"),
                                                    QStringLiteral(".once '%1'").arg(exported),
                                                    QStringLiteral("SELECT * FROM t;")})
                      .Milliseconds;
              },
              [exported, &context] {
                  // The exported file must checksum the same as the rows themselves.
                  const Answer sum = PacketFileChecksum(exported);
                  RowChecksum rows;
                  for (const Row& row : context.Rows())
                      rows.Add(row);
                  if (sum != rows.Result())
                      throw std::runtime_error("the sqlite3 export does not hold the rows");
                  return sum;
              },
              {}});

    for (Contestant& ours : OursPacketSave(context))
        task.Add(std::move(ours));
    // Removed before the runs so the first Prepare builds the database afresh from the current
    // packet file rather than reusing a leftover one.
    QFile::remove(database);
    return task.Run(context.Policy());
}

} // namespace Bench

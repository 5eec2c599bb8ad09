// Totals: the sum and the average of Amount over every row, computed by a
// grid's total rows (one pass, the dataset's controls disabled, each value
// read once), against a plain loop over the vector and SQLite's SUM and AVG.

#include "bench/BenchContext.h"
#include "bench/BenchOurs.h"
#include "bench/BenchOursData.h"
#include "bench/BenchSqlite.h"
#include "pack/data/PmDataEvents.h"
#include "pack/grid/PmGrids.h"
#include "platform/db/DataSource.h"

#include <cmath>

namespace Bench {

namespace {

// Both figures in whole cents, so every contestant's answer compares exactly.
Answer Cents(double sum, double average)
{
    // llround rounds halves away from zero, as SQLite's round does in the sqlite contestant. For
    // example, a sum of 12.5 and an average of 2.5 give {1250, 250}.
    return {std::llround(sum * 100), std::llround(average * 100)};
}

Contestant OursTotals(Context& context)
{
    // The setup lambda fills in the contestant's Prepare, Run and Result.
    return GuardedOurs(QStringLiteral("ours_pmdata"), "TPmGrid over TPmData, CalcTotals with a Sum and an Avg total",
                       [&context](Contestant& ours) {
        // The data set, source and grid are held by shared pointers that the callbacks capture, so
        // they live as long as the contestant.
        auto dataSet = std::shared_ptr<PmData::TPmData>(MakeRowDataSet(context.Rows()));
        auto source = std::make_shared<TDataSource>(nullptr);
        source->SetDataSet(dataSet.get());
        // The deleter captures source and dataSet so both outlive the grid, and it releases the
        // grid through Free rather than delete.
        auto grid = std::shared_ptr<PmGrids::TPmGrid>(new PmGrids::TPmGrid(nullptr), [source, dataSet](PmGrids::TPmGrid* g) {
            g->Free();
        });
        grid->SetDataSource(source.get());
        dataSet->Open();
        // A footer sum and a value row average under Amount, computed on request only.
        grid->SetOptionsEx((grid->OptionsEx() | PmGrids::dgTotalFooter | PmGrids::dgTotalValues)
                           & ~PmGrids::TPmGridOptionsEx(PmGrids::dgAutoUpdateTotals | PmGrids::dgDelayUpdateTotals));
        // The result is used without a null check, so a column named Amount must exist at this
        // point.
        PmGrids::TPmColumn* amount = grid->FindColumn(QStringLiteral("Amount"));
        PmGrids::TPmColumnTotalValue* sum = amount->TotalFooter();
        sum->SetTotalResult(PmGrids::trCalcValue);
        PmGrids::TPmColumnTotalValue* average = amount->TotalValues()->Add();
        average->SetCalcValue(PmGrids::cvAvg);
        average->SetTotalResult(PmGrids::trCalcValue);
        // Prepare, Run and Result share one answer. Prepare clears it, so a run that throws before
        // storing leaves no stale totals.
        auto answer = std::make_shared<Answer>();
        ours.Prepare = [answer] { answer->clear(); };
        ours.Run = [grid, dataSet, sum, average, answer] {
            // Only CalcTotals and the two value reads are timed. The capture of grid and dataSet
            // keeps them alive.
            grid->CalcTotals();
            *answer = Cents(sum->Value().AsDouble(), average->Value().AsDouble());
        };
        ours.Result = [answer] { return *answer; };
    });
}

} // namespace

TaskReport RunTotalsTask(Context& context)
{
    Task task(QStringLiteral("totals"), QStringLiteral("sum and average of Amount over all rows"));
    const std::vector<Row>& rows = context.Rows();

    // Each peer keeps its answer in a shared vector that Prepare clears and Result copies out.
    auto loop = std::make_shared<Answer>();
    // Fields in Contestant order: key, title, side, Prepare, Run, an empty Figure, Result, and an
    // empty Pending.
    task.Add({QStringLiteral("loop"), QStringLiteral("plain loop over the vector"), Kind::Peer,
              [loop] { loop->clear(); },
              [loop, &rows] {
                  // An empty row set gives an average of 0 instead of a division by zero.
                  double sum = 0;
                  for (const Row& row : rows)
                      sum += row.Amount;
                  *loop = Cents(sum, rows.empty() ? 0 : sum / double(rows.size()));
              },
              {}, [loop] { return *loop; }, {}});

    auto sql = std::make_shared<Answer>();
    // The table comes from the context, so loading rows into SQLite is outside the timing. The
    // captured reference must stay valid until the task has run.
    SqliteTable& table = context.Sqlite();
    task.Add({QStringLiteral("sqlite"), QStringLiteral("SQLite :memory:, SUM(Amount), AVG(Amount)"), Kind::Peer,
              [sql] { sql->clear(); },
              [sql, &table] {
                  // Preparing the statement is inside Run and so is timed. Rounding to cents
                  // happens in SQL so the integers compare directly with Cents.
                  SqliteStatement statement(table.Db(), "SELECT CAST(round(SUM(Amount) * 100) AS INTEGER), "
                                                        "CAST(round(AVG(Amount) * 100) AS INTEGER) FROM t");
                  // Over an empty table, SUM and AVG are NULL, which sqlite3_column_int64 reads as
                  // 0.
                  if (statement.Step())
                      *sql = {statement.Integer(0), statement.Integer(1)};
              },
              {}, [sql] { return *sql; }, {}});

    task.Add(OursTotals(context));
    // Holds the median of ours_pmdata to at most 3 times the median of sqlite.
    task.AddGoal({QStringLiteral("ours_pmdata"), QStringLiteral("sqlite"), 3,
                  QStringLiteral("totals within 3x of SQLite's SUM and AVG")});
    return task.Run(context.Policy());
}

} // namespace Bench

// Totals: the sum and the average of Amount over every row, as a grid's total
// rows compute them (one pass, the dataset's controls disabled, each value
// read once and gathered by the totals' accumulator), against a plain loop
// over the vector and SQLite's SUM and AVG.

#include "bench/BenchContext.h"
#include "bench/BenchOurs.h"
#include "bench/BenchOursData.h"
#include "bench/BenchSqlite.h"
#include "pack/data/PmDataEvents.h"
#include "platform/db/Field.h"
#include "pack/grid/PmGridTotalsCalc.h"

#include <cmath>

namespace Bench {

namespace {

// Both figures in whole cents, so every contestant's answer compares exactly.
Answer Cents(double sum, double average)
{
    return {std::llround(sum * 100), std::llround(average * 100)};
}

Contestant OursTotals(Context& context)
{
    return GuardedOurs(QStringLiteral("ours_pmdata"), "TPmData, one pass with controls disabled, Sum and Avg totals",
                       [&context](Contestant& ours) {
        auto dataSet = std::shared_ptr<PmData::TPmData>(MakeRowDataSet(context.Rows()));
        dataSet->Open();
        auto fields = std::make_shared<RowFields>(*dataSet);
        auto answer = std::make_shared<Answer>();
        ours.Prepare = [answer] { answer->clear(); };
        ours.Run = [dataSet, fields, answer] {
            PmGrids::TPmTotalAccumulator sum;
            PmGrids::TPmTotalAccumulator average;
            average.Kind = PmGrids::cvAvg;
            sum.Reset();
            average.Reset();
            dataSet->DisableControls();
            dataSet->First();
            while (!dataSet->Eof()) {
                const Variant value = fields->Amount->Value();
                sum.Add(value);
                average.Add(value);
                dataSet->Next();
            }
            dataSet->EnableControls();
            *answer = Cents(sum.Final().AsDouble(), average.Final().AsDouble());
        };
        ours.Result = [answer] { return *answer; };
    });
}

} // namespace

TaskReport RunTotalsTask(Context& context)
{
    Task task(QStringLiteral("totals"), QStringLiteral("sum and average of Amount over all rows"));
    const std::vector<Row>& rows = context.Rows();

    auto loop = std::make_shared<Answer>();
    task.Add({QStringLiteral("loop"), QStringLiteral("plain loop over the vector"), Kind::Peer,
              [loop] { loop->clear(); },
              [loop, &rows] {
                  double sum = 0;
                  for (const Row& row : rows)
                      sum += row.Amount;
                  *loop = Cents(sum, rows.empty() ? 0 : sum / double(rows.size()));
              },
              {}, [loop] { return *loop; }, {}});

    auto sql = std::make_shared<Answer>();
    SqliteTable& table = context.Sqlite();
    task.Add({QStringLiteral("sqlite"), QStringLiteral("SQLite :memory:, SUM(Amount), AVG(Amount)"), Kind::Peer,
              [sql] { sql->clear(); },
              [sql, &table] {
                  SqliteStatement statement(table.Db(), "SELECT CAST(round(SUM(Amount) * 100) AS INTEGER), "
                                                        "CAST(round(AVG(Amount) * 100) AS INTEGER) FROM t");
                  if (statement.Step())
                      *sql = {statement.Integer(0), statement.Integer(1)};
              },
              {}, [sql] { return *sql; }, {}});

    task.Add(OursTotals(context));
    task.AddGoal({QStringLiteral("ours_pmdata"), QStringLiteral("sqlite"), 3,
                  QStringLiteral("totals within 3x of SQLite's SUM and AVG")});
    return task.Run(context.Policy());
}

} // namespace Bench

// The auto-filter a user clicks, on Quantity (1,000 distinct values):
// - filterlist: opening the filter drop-down builds the sorted list of the
//   column's distinct values from every row, against SQLite's
//   SELECT DISTINCT ... ORDER BY on the same rows;
// - autofilter: ticking two values filters the grid's dataset (the grid's
//   filter-record handler) and the kept rows are walked, against a plain
//   loop over the vector picking the same rows.

#include "bench/BenchContext.h"
#include "bench/BenchOurs.h"
#include "bench/BenchOursData.h"
#include "bench/BenchSqlite.h"
#include "pack/data/PmDataEvents.h"
#include "pack/filter/PmFilterList.h"
#include "pack/grid/PmGrids.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"

namespace Bench {

namespace {

// The two Quantity values ticked by the auto-filter side; the loop peer picks rows by the same
// pair, so both answers match.
const int TickedA = 7, TickedB = 421;

// Shared owners of one grid stack; the lambdas copy these pointers to keep the stack alive for as
// long as the contestant runs.
struct GridSetup
{
    std::shared_ptr<PmData::TPmData> DataSet;
    std::shared_ptr<TDataSource> Source;
    std::shared_ptr<PmGrids::TPmGrid> Grid;
    // Found in Grid by name after the dataset is opened.
    PmGrids::TPmColumn* Quantity = nullptr;
};

GridSetup MakeGrid(Context& context)
{
    GridSetup setup;
    setup.DataSet = std::shared_ptr<PmData::TPmData>(MakeRowDataSet(context.Rows()));
    setup.Source = std::make_shared<TDataSource>(nullptr);
    setup.Source->SetDataSet(setup.DataSet.get());
    auto source = setup.Source;
    auto dataSet = setup.DataSet;
    // The deleter holds copies of the source and dataset pointers, so Free runs while both are
    // still alive, in whatever order the other shared pointers are released.
    setup.Grid = std::shared_ptr<PmGrids::TPmGrid>(new PmGrids::TPmGrid(nullptr), [source, dataSet](PmGrids::TPmGrid* g) {
        g->Free();
    });
    // The data source is attached before Open, and the auto-filter and column lookup come after
    // it.
    setup.Grid->SetDataSource(setup.Source.get());
    setup.DataSet->Open();
    setup.Grid->FilterGrid()->SetAutoFilter(true);
    setup.Quantity = setup.Grid->FindColumn(QStringLiteral("Quantity"));
    return setup;
}

Contestant OursFilterList(Context& context)
{
    return GuardedOurs(QStringLiteral("ours_pmdata"), "TPmGrid over TPmData, the filter drop-down's value list",
                       [&context](Contestant& ours) {
        GridSetup setup = MakeGrid(context);
        // The deleter holds the grid, so the grid outlives the filter-list host that was built on
        // it.
        auto host = std::shared_ptr<PmFilter::TPmGridFilterList>(new PmFilter::TPmGridFilterList(setup.Grid.get()),
                                                                 [grid = setup.Grid](PmFilter::TPmGridFilterList* h) {
            h->Free();
        });
        // CreateList is called once, untimed; each Run only reloads the lines.
        host->CreateList(setup.Grid.get(), setup.Quantity);
        auto answer = std::make_shared<Answer>();
        // Untimed: empties the answer and the lines, so every timed Run rebuilds the whole list
        // from all rows.
        ours.Prepare = [answer, host] {
            answer->clear();
            host->Lines()->Clear();
        };
        ours.Run = [host, answer] {
            // Each line holds a display text and a key; the key is parsed as a number so the
            // answer compares with SQLite's integers, and a key that is not a number becomes 0.
            host->LoadFilterData();
            QString display, key;
            for (int i = 0; i < host->Lines()->Count(); ++i) {
                PmFilter::TPmFilterData::SplitLine(host->Lines()->Strings(i), display, key);
                answer->push_back(key.toLongLong());
            }
        };
        ours.Result = [answer] { return *answer; };
    });
}

Contestant OursAutoFilter(Context& context)
{
    return GuardedOurs(QStringLiteral("ours_pmdata"), "TPmGrid over TPmData, two values ticked, walk the kept rows",
                       [&context](Contestant& ours) {
        GridSetup setup = MakeGrid(context);
        auto answer = std::make_shared<Answer>();
        PmGrids::TPmColumn* quantity = setup.Quantity;
        auto dataSet = setup.DataSet;
        auto grid = setup.Grid;
        // Clearing the column's filter list untimed leaves nothing ticked, so each timed Run
        // includes applying the two ticks.
        ours.Prepare = [answer, quantity] {
            answer->clear();
            quantity->FilterList()->Clear();
        };
        ours.Run = [answer, quantity, dataSet, grid] {
            TStrings* list = quantity->FilterList();
            list->BeginUpdate();
            list->Add(QString::number(TickedA));
            list->Add(QString::number(TickedB));
            list->EndUpdate();
            // The Id field is looked up once per run, not per row.
            TField* id = dataSet->FieldByName(QStringLiteral("Id"));
            dataSet->DisableControls();
            // The dataset is filtered, so the walk visits only the kept rows; their ids must come
            // in the loop's vector order to match.
            for (dataSet->First(); !dataSet->Eof(); dataSet->Next())
                answer->push_back(id->AsInteger());
            dataSet->EnableControls();
        };
        ours.Result = [answer] { return *answer; };
    });
}

} // namespace

TaskReport RunFilterListTask(Context& context)
{
    Task task(QStringLiteral("filterlist"),
              QStringLiteral("filter drop-down: sorted distinct Quantity values (1,000) of all rows"));
    auto sql = std::make_shared<Answer>();
    // The SQLite table is built here when the task is set up, outside any timed run.
    SqliteTable& table = context.Sqlite();
    task.Add({QStringLiteral("sqlite"), QStringLiteral("SQLite :memory:, SELECT DISTINCT Quantity ORDER BY"), Kind::Peer,
              [sql] { sql->clear(); },
              [sql, &table] {
                  // The statement is prepared inside the timed Run, so its preparation counts in
                  // the figure.
                  SqliteStatement statement(table.Db(), "SELECT DISTINCT Quantity FROM t ORDER BY Quantity");
                  while (statement.Step())
                      sql->push_back(statement.Integer(0));
              },
              {}, [sql] { return *sql; }, {}});
    task.Add(OursFilterList(context));
    // A ratio of 1: ours must take no longer than SQLite.
    task.AddGoal({QStringLiteral("ours_pmdata"), QStringLiteral("sqlite"), 1,
                  QStringLiteral("the drop-down's list no slower than SQLite's DISTINCT ... ORDER BY")});
    return task.Run(context.Policy());
}

TaskReport RunAutoFilterTask(Context& context)
{
    Task task(QStringLiteral("autofilter"), QStringLiteral("two Quantity values ticked, walk the kept rows"));
    // The lambda below captures this reference, so the Context must outlive task.Run.
    const std::vector<Row>& rows = context.Rows();
    auto loop = std::make_shared<Answer>();
    task.Add({QStringLiteral("loop"), QStringLiteral("plain loop over the vector"), Kind::Peer,
              [loop] { loop->clear(); },
              [loop, &rows] {
                  // Ids are collected in vector order, the order the dataset walk is compared
                  // against.
                  for (const Row& row : rows)
                      if (row.Quantity == TickedA || row.Quantity == TickedB)
                          loop->push_back(row.Id);
              },
              {}, [loop] { return *loop; }, {}});
    task.Add(OursAutoFilter(context));
    // Ours may take up to three times the loop's time.
    task.AddGoal({QStringLiteral("ours_pmdata"), QStringLiteral("loop"), 3,
                  QStringLiteral("the two-value auto-filter within 3x of the plain loop")});
    return task.Run(context.Policy());
}

} // namespace Bench

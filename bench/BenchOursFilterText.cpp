// Filter text: the same filter as OnFilterRecord, written as a Filter text the
// dataset compiles, and a two-condition text against SQLite's WHERE.

#include "bench/BenchContext.h"
#include "bench/BenchOurs.h"
#include "bench/BenchOursData.h"

#include "pack/data/PmDataEvents.h"
#include "platform/db/Field.h"

namespace Bench {

namespace {

// The threshold as filter text, read back to the very same double.
QString NumberText(double value)
{
    // Seventeen significant digits bring any double back exactly: 0.1 is written as
    // 0.10000000000000001.
    return QString::number(value, 'g', 17);
}

// A TPmData over the rows walked first to last with Filter set to Text.
Contestant FilterTextContestant(Context& context, const char* title, QString text,
                                PmData::TFilterOptions options)
{
    // Both filter-text contestants share this key, one in each task they are added to.
    return GuardedOurs(QStringLiteral("ours_filter_text"), title, [&context, text, options](Contestant& ours) {
        struct State
        {
            std::unique_ptr<PmData::TPmData> DataSet;
            TField* Id = nullptr;
            Answer Ids;
        };
        auto state = std::make_shared<State>();
        state->DataSet = MakeRowDataSet(context.Rows());
        state->DataSet->Open();
        state->Id = state->DataSet->FieldByName(QStringLiteral("Id"));
        // Options and text are set once at setup, so the timed Run only turns Filtered on and
        // walks.
        state->DataSet->SetFilterOptions(options);
        state->DataSet->SetFilter(text);
        ours.Prepare = [state] {
            // Filtered goes off and the ids are emptied before each Run, so every Run starts
            // unfiltered and collects a fresh list.
            state->DataSet->SetFiltered(false);
            state->Ids.clear();
        };
        ours.Run = [state] {
            PmData::TPmData& dataSet = *state->DataSet;
            dataSet.SetFiltered(true);
            dataSet.First();
            while (!dataSet.Eof()) {
                state->Ids.push_back(state->Id->AsInteger());
                dataSet.Next();
            }
        };
        ours.Result = [state] { return state->Ids; };
    });
}

} // namespace

Contestant OursFilterText(Context& context)
{
    const QString text = QStringLiteral("Amount < ") + NumberText(context.Source().FilterThreshold());
    // No filter options: the single condition compares a number, so case does not come into it.
    return FilterTextContestant(context, "TPmData, Filter 'Amount < x' + Filtered, First..Eof", text, PmData::TFilterOptions());
}

TaskReport RunFilterTextTask(Context& context)
{
    Task task(QStringLiteral("filtertext"),
              QStringLiteral("Filter \"Name LIKE 'A%' AND Amount < x\", case-insensitive, walk first to last"));
    const std::vector<Row>& rows = context.Rows();
    const double threshold = context.Source().FilterThreshold();

    auto loopIds = std::make_shared<Answer>();
    // The plain loop keeps rows whose Name starts with 'a' or 'A' and whose Amount is below the
    // threshold, in vector order, as the SQL and filter texts below do.
    task.Add({QStringLiteral("loop"), QStringLiteral("plain loop over the vector"), Kind::Peer,
              [loopIds] { loopIds->clear(); },
              [loopIds, &rows, threshold] {
                  for (const Row& row : rows)
                      if (row.Name.startsWith(u'A', Qt::CaseInsensitive) && row.Amount < threshold)
                          loopIds->push_back(row.Id);
              },
              {}, [loopIds] { return *loopIds; }, {}});

    auto sqlIds = std::make_shared<Answer>();
    SqliteTable& table = context.Sqlite();
    task.Add({QStringLiteral("sqlite"), QStringLiteral("SQLite :memory:, WHERE Name LIKE 'A%' AND Amount < ?"),
              Kind::Peer, [sqlIds] { sqlIds->clear(); },
              [sqlIds, &table, threshold] {
                  // The statement is prepared inside Run, so preparing it is part of each timed
                  // run.
                  SqliteStatement statement(table.Db(), "SELECT Id FROM t WHERE Name LIKE 'A%' AND Amount < ?1");
                  statement.Bind(1, threshold);
                  *sqlIds = CollectIds(statement);
              },
              {}, [sqlIds] { return *sqlIds; }, {}});

    // The same threshold text as the single-condition contestant, after a Name condition that
    // foCaseInsensitive lets match either case.
    const QString text = QStringLiteral("Name LIKE 'A%' AND Amount < ") + NumberText(threshold);
    task.Add(FilterTextContestant(context, "TPmData, Filter text, foCaseInsensitive, First..Eof", text,
                                  PmData::foCaseInsensitive));
    return task.Run(context.Policy());
}

} // namespace Bench

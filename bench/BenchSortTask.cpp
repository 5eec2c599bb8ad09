// Sort by "Name;Amount DESC": names case-insensitively by the locale's collation,
// equal names by amount, largest first. Each contestant is timed from the order
// request to the first row shown. The bench's names repeat (two words of a short
// list), which favours a sort that groups equal texts; the second comparison runs
// the same sort over names that all differ, as customer names and addresses do.

#include "bench/BenchContext.h"
#include "bench/BenchOurs.h"

#include <QCollatorSortKey>
#include <algorithm>
#include <numeric>

namespace Bench {

namespace {

// Rows reduced to what the order needs: the name's collation key, the amount and
// the row, side by side, so the sort touches as little memory as it can.
struct KeyedRows
{
    struct Entry
    {
        QCollatorSortKey Key;
        double Amount;
        int Index;
    };
    std::vector<Entry> Extracted;   // in stored order
    std::vector<Entry> Entries;     // sorted by a run
    volatile long long Shown = 0;

    void Extract(const std::vector<Row>& rows)
    {
        const QCollator collator = Context::NameCollator();
        Extracted.clear();
        Extracted.reserve(rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i)
            Extracted.push_back({collator.sortKey(rows[i].Name), rows[i].Amount, int(i)});
    }

    void Sort()
    {
        std::sort(Entries.begin(), Entries.end(), [](const Entry& a, const Entry& b) {
            const int byName = a.Key.compare(b.Key);
            if (byName != 0)
                return byName < 0;
            return a.Amount > b.Amount;
        });
        Shown = Entries.front().Index;
    }

    Answer Ids() const
    {
        Answer ids;
        ids.reserve(Entries.size());
        for (const Entry& entry : Entries)
            ids.push_back(entry.Index + 1);
        return ids;
    }
};

// Each name with a number of its own after it: "amber Oak 48213". The numbers are
// 1..N in a scattered order, so no two names are equal, whatever their case.
std::vector<Row> DistinctNameRows(const std::vector<Row>& rows)
{
    const std::uint64_t count = rows.size();
    std::uint64_t stride = std::uint64_t(double(count) * 0.3819660113) | 1;
    while (std::gcd(stride, count) != 1)
        stride += 2;
    std::vector<Row> distinct = rows;
    for (std::size_t i = 0; i < distinct.size(); ++i)
        distinct[i].Name += QLatin1Char(' ') + QString::number((i * stride + 104729) % count + 1);
    return distinct;
}

TaskReport RunSortComparison(Context& context, const QString& key, const QString& title, const std::vector<Row>& rows,
                             SqliteTable& table, RowTableModel& model)
{
    Task task(key, title);

    // The limit: what sorting costs when nothing else does, keys extracted beforehand.
    auto limit = std::make_shared<KeyedRows>();
    limit->Extract(rows);
    task.Add({QStringLiteral("std_sort"), QStringLiteral("std::sort of rows on collation keys extracted before"),
              Kind::Peer, [limit] { limit->Entries = limit->Extracted; }, [limit] { limit->Sort(); }, {},
              [limit] { return limit->Ids(); }, {}});

    // The same with the key extraction inside the timing: what a sort from scratch costs.
    auto scratch = std::make_shared<KeyedRows>();
    task.Add({QStringLiteral("std_sort_extract"), QStringLiteral("std::sort of rows, keys extracted in the run"),
              Kind::Peer, {},
              [scratch, &rows] {
                  scratch->Extract(rows);
                  scratch->Entries = std::move(scratch->Extracted);
                  scratch->Sort();
              },
              {}, [scratch] { return scratch->Ids(); }, {}});

    // QSortFilterProxyModel: a fresh proxy for every run, sorted on the Name column.
    struct ProxyState
    {
        std::unique_ptr<NameAmountSortProxy> Proxy;
        volatile long long Shown = 0;
    };
    auto proxy = std::make_shared<ProxyState>();
    task.Add({QStringLiteral("qsfpm"), QStringLiteral("QSortFilterProxyModel, lessThan with QCollator"), Kind::Peer,
              [proxy, &model] {
                  proxy->Proxy = std::make_unique<NameAmountSortProxy>();
                  proxy->Proxy->setSourceModel(&model);
              },
              [proxy] {
                  proxy->Proxy->sort(RowTableModel::NameColumn, Qt::AscendingOrder);
                  proxy->Shown = proxy->Proxy->index(0, RowTableModel::IdColumn).data().toLongLong();
              },
              {},
              [proxy] {
                  Answer ids;
                  const int count = proxy->Proxy->rowCount();
                  ids.reserve(std::size_t(count));
                  for (int r = 0; r < count; ++r)
                      ids.push_back(proxy->Proxy->index(r, RowTableModel::IdColumn).data().toLongLong());
                  proxy->Proxy.reset();
                  return ids;
              },
              {}});

    // SQLite: the statement runs to its first row; the check reads the rest.
    struct SqlState
    {
        std::unique_ptr<SqliteStatement> Statement;
        long long First = 0;
    };
    auto sql = std::make_shared<SqlState>();
    task.Add({QStringLiteral("sqlite"), QStringLiteral("SQLite :memory:, ORDER BY Name COLLATE NOCASE, Amount DESC"),
              Kind::Peer, [sql] { sql->Statement.reset(); },
              [sql, &table] {
                  sql->Statement = std::make_unique<SqliteStatement>(
                      table.Db(), "SELECT Id FROM t ORDER BY Name COLLATE NOCASE, Amount DESC");
                  sql->First = sql->Statement->Step() ? sql->Statement->Integer(0) : 0;
              },
              {},
              [sql] {
                  Answer ids{sql->First};
                  Answer rest = CollectIds(*sql->Statement);
                  ids.insert(ids.end(), rest.begin(), rest.end());
                  sql->Statement.reset();
                  return ids;
              },
              {}});

    task.Add(OursSort(rows));
    task.AddGoal({QStringLiteral("ours_pmdata"), QStringLiteral("std_sort"), 2,
                  QStringLiteral("sort within 2x of the extracted-key limit")});
    task.AddGoal({QStringLiteral("ours_pmdata"), QStringLiteral("sqlite"), 1, QStringLiteral("sort faster than SQLite")});
    task.AddGoal({QStringLiteral("ours_pmdata"), QStringLiteral("qsfpm"), 0.1,
                  QStringLiteral("sort 10x faster than QSortFilterProxyModel")});
    return task.Run(context.Policy());
}

} // namespace

TaskReport RunSortTask(Context& context)
{
    return RunSortComparison(context, QStringLiteral("sort"), QStringLiteral("sort by Name;Amount DESC, to the first row shown"),
                             context.Rows(), context.Sqlite(), context.QtModel());
}

TaskReport RunDistinctSortTask(Context& context)
{
    const std::vector<Row> rows = DistinctNameRows(context.Rows());
    SqliteTable table(rows);
    RowTableModel model(rows);
    TaskReport report = RunSortComparison(context, QStringLiteral("sortnames"),
                                          QStringLiteral("sort by Name;Amount DESC, every name different"), rows,
                                          table, model);
    report.Goals.push_back({QStringLiteral("ours_pmdata"), QStringLiteral("std_sort_extract"), 1,
                            QStringLiteral("distinct names: sort within 1x of keys extracted in the run")});
    return report;
}

} // namespace Bench

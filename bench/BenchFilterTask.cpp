// Filter: keep the rows with Amount below a threshold (one in ten) and walk the
// kept rows from first to last, reading each one's id.

#include "bench/BenchContext.h"
#include "bench/BenchOurs.h"

namespace Bench {

TaskReport RunFilterTask(Context& context)
{
    Task task(QStringLiteral("filter"), QStringLiteral("filter keeping 1 row in 10, walk first to last"));
    const std::vector<Row>& rows = context.Rows();
    // The threshold is taken from the source, which picks it so about one row in ten has an Amount
    // below it.
    const double threshold = context.Source().FilterThreshold();

    auto loopIds = std::make_shared<Answer>();
    task.Add({QStringLiteral("loop"), QStringLiteral("plain loop over the vector"), Kind::Peer,
              [loopIds] { loopIds->clear(); },
              [loopIds, &rows, threshold] {
                  for (const Row& row : rows)
                      if (row.Amount < threshold)
                          loopIds->push_back(row.Id);
              },
              {}, [loopIds] { return *loopIds; }, {}});

    // Keeps the proxy and its answer together, so Prepare can replace the proxy while Run and
    // Result see the same state.
    struct ProxyState
    {
        std::unique_ptr<AmountFilterProxy> Proxy;
        Answer Ids;
    };
    auto proxy = std::make_shared<ProxyState>();
    RowTableModel& model = context.QtModel();
    task.Add({QStringLiteral("qsfpm"), QStringLiteral("QSortFilterProxyModel, filterAcceptsRow"), Kind::Peer,
              [proxy, &model, threshold] {
                  proxy->Ids.clear();
                  // A fresh proxy is built and attached in the untimed Prepare, so each Run reads
                  // a new proxy.
                  proxy->Proxy = std::make_unique<AmountFilterProxy>(threshold);
                  proxy->Proxy->setSourceModel(&model);
              },
              [proxy] {
                  const int count = proxy->Proxy->rowCount();
                  for (int r = 0; r < count; ++r)
                      proxy->Ids.push_back(proxy->Proxy->index(r, RowTableModel::IdColumn).data().toLongLong());
              },
              {}, [proxy] { return proxy->Ids; }, {}});

    auto sqlIds = std::make_shared<Answer>();
    SqliteTable& table = context.Sqlite();
    task.Add({QStringLiteral("sqlite"), QStringLiteral("SQLite :memory:, WHERE Amount < ?"), Kind::Peer,
              [sqlIds] { sqlIds->clear(); },
              [sqlIds, &table, threshold] {
                  // ?1 is bound to the threshold below; preparing, binding and stepping all fall
                  // inside the timed Run.
                  SqliteStatement statement(table.Db(), "SELECT Id FROM t WHERE Amount < ?1");
                  statement.Bind(1, threshold);
                  *sqlIds = CollectIds(statement);
              },
              {}, [sqlIds] { return *sqlIds; }, {}});

    task.Add(OursFilter(context));
    task.Add(OursFilterText(context));
    // Both of ours are measured against the loop with a 3x limit.
    task.AddGoal({QStringLiteral("ours_pmdata"), QStringLiteral("loop"), 3,
                  QStringLiteral("filter walk within 3x of the plain loop")});
    task.AddGoal({QStringLiteral("ours_filter_text"), QStringLiteral("loop"), 3,
                  QStringLiteral("Filter text walk within 3x of the plain loop")});
    return task.Run(context.Policy());
}

} // namespace Bench

// Locate: the first row, in stored order, whose name starts with a key in another
// case. The only match sits 99% of the way through the rows.

#include "bench/BenchContext.h"
#include "bench/BenchOurs.h"

namespace Bench {

// Four contestants look for the same row, and each answers with its Id, or 0 when nothing matches.
// Each found value lives in a shared_ptr so that the lambda that zeroes it, the one that searches
// and the one that reports it all share it. The zeroing keeps an earlier run's result from passing
// for a later one.
TaskReport RunLocateTask(Context& context)
{
    const QString key = context.Source().LocateKey();
    Task task(QStringLiteral("locate"),
              QStringLiteral("locate \"%1\", partial and case-insensitive, near the end").arg(key));
    const std::vector<Row>& rows = context.Rows();

    auto loopFound = std::make_shared<long long>(0);
    task.Add({QStringLiteral("loop"), QStringLiteral("plain loop, QString::startsWith ignoring case"), Kind::Peer,
              [loopFound] { *loopFound = 0; },
              [loopFound, &rows, key] {
                  // The loop scans in stored order and stops at the first match.
                  for (const Row& row : rows)
                      if (row.Name.startsWith(key, Qt::CaseInsensitive)) {
                          *loopFound = row.Id;
                          break;
                      }
              },
              {}, [loopFound] { return Answer{*loopFound}; }, {}});

    auto matchFound = std::make_shared<long long>(0);
    RowTableModel& model = context.QtModel();
    task.Add({QStringLiteral("qt_match"), QStringLiteral("QAbstractItemModel::match, MatchStartsWith"), Kind::Peer,
              [matchFound] { *matchFound = 0; },
              [matchFound, &model, key] {
                  // Searches the name column from row 0 for at most one hit, then reads that hit's
                  // row in the Id column.
                  const QModelIndexList hits = model.match(model.index(0, RowTableModel::NameColumn),
                                                           Qt::DisplayRole, key, 1, Qt::MatchStartsWith);
                  if (!hits.isEmpty())
                      *matchFound = model.index(hits.first().row(), RowTableModel::IdColumn).data().toLongLong();
              },
              {}, [matchFound] { return Answer{*matchFound}; }, {}});

    auto sqlFound = std::make_shared<long long>(0);
    SqliteTable& table = context.Sqlite();
    task.Add({QStringLiteral("sqlite"), QStringLiteral("SQLite :memory:, Name LIKE 'key%' LIMIT 1"), Kind::Peer,
              [sqlFound] { *sqlFound = 0; },
              [sqlFound, &table, key] {
                  // ORDER BY Id with LIMIT 1 returns the lowest matching Id. The ESCAPE clause
                  // makes backslash the escape character in the bound pattern that
                  // LikePrefixPattern builds from the key.
                  SqliteStatement statement(table.Db(),
                                            "SELECT Id FROM t WHERE Name LIKE ?1 ESCAPE '\\' ORDER BY Id LIMIT 1");
                  statement.Bind(1, LikePrefixPattern(key));
                  if (statement.Step())
                      *sqlFound = statement.Integer(0);
              },
              {}, [sqlFound] { return Answer{*sqlFound}; }, {}});

    task.Add(OursLocate(context));
    return task.Run(context.Policy());
}

} // namespace Bench

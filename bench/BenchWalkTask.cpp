// Walk every row the way a grid pages through it, reading all six values of each.

#include "bench/BenchContext.h"
#include "bench/BenchOurs.h"

namespace Bench {

TaskReport RunWalkTask(Context& context)
{
    Task task(QStringLiteral("walk"), QStringLiteral("walk all rows in pages of 40, every value read"));
    const std::vector<Row>& rows = context.Rows();

    auto sum = std::make_shared<RowChecksum>();
    task.Add({QStringLiteral("loop"), QStringLiteral("plain loop over the vector"), Kind::Peer,
              [sum] { *sum = RowChecksum(); },
              [sum, &rows] {
                  for (const Row& row : rows)
                      sum->Add(row);
              },
              {}, [sum] { return sum->Result(); }, {}});

    task.Add(OursWalk(context));
    return task.Run(context.Policy());
}

} // namespace Bench

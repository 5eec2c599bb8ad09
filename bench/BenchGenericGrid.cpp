// The generic grid's cost must not grow with its row count. Each task runs
// the same steps on a grid of 100 rows (the peer) and of 100,000,000 rows
// (ours), each cell drawing its coordinates as text, rendered offscreen into
// an image; the goal holds the big grid within 1.1x of the small one. Both
// sides must paint the same number of cells, which is the answer checked.

#include "bench/BenchGenericGrid.h"
#include "bench/BenchContext.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/Grids.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <memory>

namespace Bench {

namespace {

// Ten columns of coordinates, one fixed row and column of titles.
class TCoordinateGrid : public TCustomGrid
{
public:
    explicit TCoordinateGrid(int Rows)
    {
        SetColCount(10);
        SetRowCount(Rows);
        SetDefaultColWidth(110);
        SetBounds(0, 0, 1200, 800);
    }

    long long Cells = 0;  // DrawCell calls since the last reset

protected:
    void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState) override
    {
        ++Cells;
        // Row numbers padded to nine digits: both sizes draw as many glyphs.
        Canvas()->TextRect(ARect, ARect.Left + 2, ARect.Top + 2,
                           QStringLiteral("%1, %2").arg(ACol).arg(ARow, 9, 10, QLatin1Char('0')));
    }
};

struct GridRun
{
    std::unique_ptr<TCoordinateGrid> Grid;
    QImage Image{1200, 800, QImage::Format_RGB32};
    long long Answer = 0;

    void Paint()
    {
        Grid->Handle()->render(&Image);
    }
};

Contestant GridContestant(const QString& key, const QString& title, Kind side, int rows,
                          std::function<void(GridRun&)> steps)
{
    auto run = std::make_shared<GridRun>();
    return {key, title, side,
            [run, rows] {
                if (!run->Grid)
                    run->Grid = std::make_unique<TCoordinateGrid>(rows);
                run->Grid->SetTopRow(run->Grid->FixedRows());
                run->Grid->Cells = 0;
            },
            [run, steps] { steps(*run); },
            {},
            [run] { return Answer{run->Grid->Cells, run->Grid->VisibleRowCount()}; },
            {}};
}

TaskReport RunGridTask(Context& context, const QString& key, const QString& title,
                       std::function<void(GridRun&)> steps)
{
    Task task(key, title);
    task.Add(GridContestant(QStringLiteral("rows_100"), QStringLiteral("TCustomGrid, 100 rows"), Kind::Peer, 100,
                            steps));
    task.Add(GridContestant(QStringLiteral("rows_1e8"), QStringLiteral("TCustomGrid, 100,000,000 rows"), Kind::Ours,
                            100000000, steps));
    task.AddGoal({QStringLiteral("rows_1e8"), QStringLiteral("rows_100"), 1.1,
                  QStringLiteral("1e8 rows within 1.1x of 100 rows")});
    return task.Run(context.Policy());
}

} // namespace

TaskReport RunGridPaintTask(Context& context)
{
    return RunGridTask(context, QStringLiteral("grid-paint"), QStringLiteral("generic grid: 50 paints of 1200 x 800"),
                       [](GridRun& run) {
                           for (int i = 0; i < 50; ++i)
                               run.Paint();
                       });
}

TaskReport RunGridPageTask(Context& context)
{
    return RunGridTask(context, QStringLiteral("grid-page"),
                       QStringLiteral("generic grid: 50 times a page down from the top and a paint"),
                       [](GridRun& run) {
                           for (int i = 0; i < 50; ++i) {
                               run.Grid->SetTopRow(run.Grid->FixedRows());
                               run.Grid->SetTopRow(run.Grid->TopRow() + run.Grid->VisibleRowCount());
                               run.Paint();
                           }
                       });
}

TaskReport RunGridJumpTask(Context& context)
{
    return RunGridTask(context, QStringLiteral("grid-jump"),
                       QStringLiteral("generic grid: 25 jumps to the end and back, each painted"),
                       [](GridRun& run) {
                           for (int i = 0; i < 25; ++i) {
                               run.Grid->SetRow(run.Grid->RowCount() - 1);
                               run.Paint();
                               run.Grid->SetRow(run.Grid->FixedRows());
                               run.Paint();
                           }
                       });
}

} // namespace Bench

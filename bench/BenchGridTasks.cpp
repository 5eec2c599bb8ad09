// Our data-aware grid against QTableView. Each task builds both grids over the
// same rows, drives them through the same steps and holds them to the same
// screen: after the first run both must show the same texts in the same cells
// for the same rows, or neither figure counts. A task runs at 1,000 rows, at the
// bench's N and at ten times N, each size a comparison of its own; the size
// reports then set ours at the largest size against ours at 1,000 rows.

#include "bench/BenchGridTasks.h"
#include "bench/BenchContext.h"
#include "bench/BenchGridRows.h"
#include "bench/BenchGridViews.h"

#include <QLocale>
#include <cstdio>
#include <map>

namespace Bench {

namespace {

// Contestant keys; ViewSizeReports looks outcomes up by them.
const QString kQtKey = QStringLiteral("qtableview");
const QString kOursKey = QStringLiteral("ours_pmgrid");
constexpr int kSmall = 1000;

// Declared ahead because RowsOf calls it.
std::vector<int> Sizes(const Context& context);

// The rows of one size, made once per run: every size takes the first rows of
// the largest set, so the top of the grid shows the same texts at every size
// and a comparison across sizes measures the row count, not longer texts.
const std::vector<Row>& RowsOf(Context& context, int count)
{
    // The static cache lasts the whole program and is keyed by row count; std::map keeps
    // references to its vectors valid as entries are added.
    static std::map<int, std::vector<Row>> made;
    const int largest = Sizes(context).back();
    if (made.find(largest) == made.end()) {
        std::fprintf(stderr, "pm_bench: making %d rows for the grids\n", largest);
        // The largest set is made from a new RowSource of that count, not taken from
        // context.Rows().
        made.emplace(largest, RowSource(largest).All());
    }
    auto found = made.find(count);
    if (found == made.end()) {
        const std::vector<Row>& all = made.at(largest);
        // Each smaller size is a copy of the first count rows of the largest set, made once.
        found = made.emplace(count, std::vector<Row>(all.begin(), all.begin() + count)).first;
    }
    return found->second;
}

// Traced: N = 100,000 gives {1000, 100000, 1000000}; N = 1000 gives {1000, 10000}, because N is
// not above kSmall.
std::vector<int> Sizes(const Context& context)
{
    const int n = int(context.Rows().size());
    std::vector<int> sizes{kSmall};
    if (n > kSmall)
        sizes.push_back(n);
    sizes.push_back(n * 10);
    return sizes;
}

QString Count(int count)
{
    // The English locale groups with commas, so 1000000 is written as "1,000,000".
    return QLocale(QLocale::English).toString(count);
}

// What a task does with a grid: untimed preparation, the timed steps, and the
// untimed reading of the screen after the first run.
struct Steps
{
    std::function<void(GridView&)> Prepare;
    std::function<void(GridView&)> Run;
    // By default the checked answer is what the grid shows after the first run.
    std::function<Answer(GridView&)> Result = [](GridView& view) { return view.Screen(); };
};

void OpenIfClosed(GridView& view)
{
    if (!view.IsOpen())
        view.Open();
}

// PM_BENCH_SHOTS names a folder that receives each grid's picture after its
// checked run, to look at what was measured.
void SaveShot(const GridView& view, const QString& name)
{
    // When the variable is unset or empty, no picture is saved.
    const QString folder = qEnvironmentVariable("PM_BENCH_SHOTS");
    if (!folder.isEmpty())
        view.Image().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

Contestant ViewContestant(const QString& task, const QString& key, const QString& title, Kind side,
                          std::function<std::unique_ptr<GridView>()> make, const Steps& steps)
{
    // All three lambdas share one slot, which the first Prepare fills. The grid is built outside
    // the timed Run and kept across runs.
    auto view = std::make_shared<std::unique_ptr<GridView>>();
    Contestant contestant;
    contestant.Key = key;
    contestant.Title = title;
    contestant.Side = side;
    contestant.Prepare = [view, make, steps] {
        if (!*view)
            *view = make();
        steps.Prepare(**view);
        // Settle is called at the end of the untimed Prepare, outside the timed Run.
        GridView::Settle();
    };
    contestant.Run = [view, steps] { steps.Run(**view); };
    // The picture is named after the task key and the contestant key, for example
    // view-page-1000-qtableview.
    contestant.Result = [view, steps, shot = task + QLatin1Char('-') + key] {
        SaveShot(**view, shot);
        const Answer answer = steps.Result(**view);
        GridView::Settle();
        return answer;
    };
    return contestant;
}

// The side measured against QTableView over the plain table model.
struct OursSide
{
    QString Key;
    QString Title;
    std::function<std::unique_ptr<GridView>(const std::vector<Row>&)> Make;
};

const OursSide kGridSide{kOursKey, QStringLiteral("TPmGrid, TDataSource, TPmData over the rows"), MakeOursView};

TaskReport RunViewTask(Context& context, const QString& key, const QString& title, int count, bool sortable,
                       const Steps& steps, const OursSide& ours = kGridSide)
{
    const std::vector<Row>& rows = RowsOf(context, count);
    // For example view-page-100000; ViewSizeReports parses the row count back out of the part
    // after the kind.
    const QString taskKey = QStringLiteral("%1-%2").arg(key).arg(count);
    Task task(taskKey, QStringLiteral("%1, %2 rows").arg(title, Count(count)));
    // Each lambda captures the cached vector by reference, which stays valid because the cache is
    // never cleared.
    task.Add(ViewContestant(taskKey, kQtKey,
                            sortable ? QStringLiteral("QTableView, QSortFilterProxyModel over a table model")
                                     : QStringLiteral("QTableView over a table model, fixed row height"),
                            Kind::Peer, [&rows, sortable] { return MakeQtView(rows, sortable); }, steps));
    // Both contestants get the same Steps, so they are driven identically.
    task.Add(ViewContestant(taskKey, ours.Key, ours.Title, Kind::Ours, [&rows, make = ours.Make] { return make(rows); },
                            steps));
    return task.Run(context.Policy());
}

std::vector<TaskReport> RunAtEverySize(Context& context, const QString& key, const QString& title,
                                       const Steps& steps)
{
    std::vector<TaskReport> reports;
    for (int count : Sizes(context)) {
        reports.push_back(RunViewTask(context, key, title, count, false, steps));
        // The goal is attached to the finished report rather than to the Task; a ratio of 1 means
        // ours may not take longer than QTableView.
        reports.back().Goals.push_back({kOursKey, kQtKey, 1, QStringLiteral("%1 at %2 rows: at most QTableView's time")
                                                                  .arg(key, Count(count))});
    }
    return reports;
}

const OursSide kItemModelSide{QStringLiteral("ours_itemmodel"),
                              QStringLiteral("QTableView over TPmItemModel, TDataSource, TPmData over the rows"),
                              MakeItemModelView};

// The item model against the plain table model, behind the same QTableView,
// at N and at ten times N; the goal holds at the larger size.
std::vector<TaskReport> RunItemViewTask(Context& context, const QString& key, const QString& title,
                                        const Steps& steps)
{
    std::vector<TaskReport> reports;
    const int n = int(context.Rows().size());
    // The item model runs only at N and 10N, and only the last report, at 10N, gets the 1.1x goal.
    for (int count : {n, n * 10})
        reports.push_back(RunViewTask(context, key, title, count, false, steps, kItemModelSide));
    reports.back().Goals.push_back({kItemModelSide.Key, kQtKey, 1.1,
                                    QStringLiteral("%1 at %2 rows: within 1.1x of the plain table model")
                                        .arg(key, Count(n * 10))});
    return reports;
}

constexpr int kRepaints = 20;
constexpr int kPages = 200;
constexpr int kJumps = 10;

} // namespace

std::vector<TaskReport> RunViewOpenTasks(Context& context)
{
    return RunAtEverySize(context, QStringLiteral("view-open"),
                          QStringLiteral("grid: open the rows, lay out and paint once"),
                          {[](GridView& view) {
                               // The view is closed in the untimed Prepare, so each timed Run
                               // includes the open.
                               if (view.IsOpen())
                                   view.Close();
                           },
                           [](GridView& view) {
                               view.Open();
                               view.Paint();
                           }});
}

std::vector<TaskReport> RunViewRepaintTasks(Context& context)
{
    return RunAtEverySize(context, QStringLiteral("view-repaint"),
                          QStringLiteral("grid: %1 paints of the unchanged grid").arg(kRepaints),
                          {[](GridView& view) {
                               // The view is opened once and then stays open across repeated runs;
                               // only the paint is timed.
                               OpenIfClosed(view);
                               view.Paint();
                           },
                           [](GridView& view) {
                               for (int i = 0; i < kRepaints; ++i)
                                   view.Paint();
                           }});
}

std::vector<TaskReport> RunViewPageTasks(Context& context)
{
    return RunAtEverySize(context, QStringLiteral("view-page"),
                          QStringLiteral("grid: %1 pages down from the top, each painted").arg(kPages),
                          {[](GridView& view) {
                               OpenIfClosed(view);
                               // Each run starts from the top, so every run pages through the same
                               // 200 pages.
                               view.JumpFirst();
                               view.Paint();
                           },
                           [](GridView& view) {
                               for (int i = 0; i < kPages; ++i) {
                                   view.PageDown();
                                   view.Paint();
                               }
                           }});
}

std::vector<TaskReport> RunViewJumpTasks(Context& context)
{
    Steps steps{[](GridView& view) {
                    OpenIfClosed(view);
                    view.JumpFirst();
                    view.Paint();
                },
                [](GridView& view) {
                    for (int i = 0; i < kJumps; ++i) {
                        view.JumpLast();
                        view.Paint();
                        view.JumpFirst();
                        view.Paint();
                    }
                },
                // Both ends are held to the same screen.
                [](GridView& view) {
                    // Run ends at the first row, so this screen is the top; the view then jumps to
                    // the end and settles before its screen is appended. The final jump back
                    // leaves the view at the top for the next Prepare.
                    Answer answer = view.Screen();
                    view.JumpLast();
                    GridView::Settle();
                    const Answer last = view.Screen();
                    answer.insert(answer.end(), last.begin(), last.end());
                    view.JumpFirst();
                    return answer;
                }};
    return RunAtEverySize(context, QStringLiteral("view-jump"),
                          QStringLiteral("grid: %1 jumps to the last row and back, each painted").arg(kJumps), steps);
}

std::vector<TaskReport> RunItemViewOpenTasks(Context& context)
{
    return RunItemViewTask(context, QStringLiteral("itemview-open"),
                           QStringLiteral("QTableView: set the model over the rows and paint once"),
                           {[](GridView& view) {
                                if (view.IsOpen())
                                    view.Close();
                            },
                            [](GridView& view) {
                                view.Open();
                                view.Paint();
                            }});
}

std::vector<TaskReport> RunItemViewPageTasks(Context& context)
{
    return RunItemViewTask(context, QStringLiteral("itemview-page"),
                           QStringLiteral("QTableView: %1 pages down from the top, each painted").arg(kPages),
                           {[](GridView& view) {
                                OpenIfClosed(view);
                                view.JumpFirst();
                                view.Paint();
                            },
                            [](GridView& view) {
                                for (int i = 0; i < kPages; ++i) {
                                    view.PageDown();
                                    view.Paint();
                                }
                            }});
}

std::vector<TaskReport> RunViewSortTask(Context& context)
{
    const int count = int(context.Rows().size());
    // Runs only at N; sortable gives the Qt side a QSortFilterProxyModel.
    TaskReport report = RunViewTask(context, QStringLiteral("view-sort"),
                                    QStringLiteral("grid: a click on the Name title, to the sorted rows painted"),
                                    count, true,
                                    {[](GridView& view) {
                                         OpenIfClosed(view);
                                         // Unsorted in the untimed Prepare, so each timed click
                                         // sorts from source order.
                                         view.Unsort();
                                         view.Paint();
                                     },
                                     [](GridView& view) {
                                         view.ClickTitle(GridName);
                                         view.Paint();
                                     }});
    // Ours must take at most a tenth of QTableView's time.
    report.Goals.push_back({kOursKey, kQtKey, 0.1, QStringLiteral("view-sort: at most 0.1x QTableView's time")});
    return {report};
}

// For repaint, page and jump, pairs the report at kSmall rows with the one at the largest other
// size. It copies both grids' outcomes at both sizes into a new report whose goal holds ours at
// the large size within 1.1x of ours at 1,000 rows.
std::vector<TaskReport> ViewSizeReports(const std::vector<TaskReport>& reports)
{
    std::vector<TaskReport> sizeReports;
    for (const QString& kind : {QStringLiteral("view-repaint"), QStringLiteral("view-page"), QStringLiteral("view-jump")}) {
        const TaskReport* small = nullptr;
        const TaskReport* large = nullptr;
        int largest = 0;
        for (const TaskReport& report : reports) {
            // The trailing dash keeps one kind's prefix from matching another kind's key.
            if (!report.Key.startsWith(kind + QLatin1Char('-')))
                continue;
            // Traced: view-page-1000000 gives mid(10) = "1000000", and so 1000000.
            const int count = report.Key.mid(kind.size() + 1).toInt();
            if (count == kSmall)
                small = &report;
            else if (count > largest)
                largest = count, large = &report;
        }
        // A kind is left out when there is no report at 1,000 rows or none larger.
        if (!small || !large)
            continue;
        TaskReport size;
        size.Key = kind + QStringLiteral("-size");
        size.Title = QStringLiteral("%1: %2 rows against %3 rows").arg(kind, Count(largest), Count(kSmall));
        // Both sizes are assumed to share the small report's unit.
        size.Unit = small->Unit;
        auto copy = [&size](const TaskReport& from, const QString& key, const QString& newKey, Kind side,
                            const QString& title) {
            // An outcome missing from the source report is left out without an error.
            if (const Outcome* outcome = from.Find(key)) {
                Outcome moved = *outcome;
                moved.Key = newKey;
                moved.Side = side;
                moved.Title = title;
                size.Outcomes.push_back(moved);
            }
        };
        // Only the large ours outcome counts as Ours; the other three are shown as Peer for
        // reference.
        copy(*large, kOursKey, QStringLiteral("ours_large"), Kind::Ours, QStringLiteral("TPmGrid, %1 rows").arg(Count(largest)));
        copy(*small, kOursKey, QStringLiteral("ours_small"), Kind::Peer, QStringLiteral("TPmGrid, %1 rows").arg(Count(kSmall)));
        copy(*large, kQtKey, QStringLiteral("qt_large"), Kind::Peer, QStringLiteral("QTableView, %1 rows").arg(Count(largest)));
        copy(*small, kQtKey, QStringLiteral("qt_small"), Kind::Peer, QStringLiteral("QTableView, %1 rows").arg(Count(kSmall)));
        size.Goals.push_back({QStringLiteral("ours_large"), QStringLiteral("ours_small"), 1.1,
                              QStringLiteral("%1: %2 rows within 1.1x of %3 rows").arg(kind, Count(largest), Count(kSmall))});
        sizeReports.push_back(size);
    }
    return sizeReports;
}

} // namespace Bench

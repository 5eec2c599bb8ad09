// Tree mode against QTreeView over a QStandardItemModel holding the same tree.
//
// The tree has the bench's N records (16 roots, three children per record,
// so a million records reach 12 levels). Ours is a TPmGrid in tree mode over a
// TPmData whose records carry their tree fields, as a program's records do;
// Qt's is a QTreeView over a QStandardItemModel built item by item. Both are
// 1600 x 900 pixels in the same font and are held to the same screen: the
// ids of the rows shown, top to bottom.
//
//   tree-build     build the tree and show it with only its roots open
//   tree-expand    open every level (FullExpand / expandAll), painted
//   tree-collapse  close it to the roots (FullCollapse / collapseAll), painted
//   tree-node      open one collapsed root and paint, at 1,000 and at N rows:
//                  ours at N against ours at 1,000 (the same cost, 1.1x)

#include "bench/BenchTreeTask.h"
#include "bench/BenchContext.h"
#include "bench/BenchTask.h"

#include "pack/data/PmDataEvents.h"
#include "pack/grid/PmGrids.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/FieldDefs.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLocale>
#include <QStandardItemModel>
#include <QTreeView>

#include <cstdio>
#include <map>
#include <memory>

namespace Bench {

namespace {

using namespace PmGrids;

// The size of every widget, and of the image both sides render into.
constexpr int kWidth = 1600;
constexpr int kHeight = 900;
constexpr int kRoots = 16;
constexpr int kFanout = 3;
// The smaller tree size, measured against N in tree-node.
constexpr int kSmall = 1000;

// Records 1..kRoots are roots; every later record's parent is three below it.
int ParentOf(int id) { return id <= kRoots ? 0 : (id - kRoots - 1) / kFanout + 1; }
QString NameOf(int id) { return QStringLiteral("Node %1").arg(id); }

// One record as the TPmData callbacks see it. Id, Parent and Name are fixed; Level, Order and
// State are written back through OnSetFieldData and zeroed by Reset.
struct TreeRecord
{
    int Id = 0;
    int Parent = 0;
    QString Name;
    int Level = 0;
    QString Order;
    int State = 0;
};

// Numbers the fields from 1 in the order their defs are added; the switches below match these
// against field->FieldNo().
enum { tfId = 1, tfParent, tfName, tfLevel, tfOrder, tfState };

QFont PinnedFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    return font;
}

// Gives the grid fonts the same face as PinnedFont, so both sides lay out rows in one font.
void PinFont(TFont* font)
{
    font->SetName(QStringLiteral("DejaVu Sans"));
    font->SetHeight(-12);
}

// The common face of both sides, which lets RunStep drive either one with the same prepare and
// step functions.
class TreeView
{
public:
    virtual ~TreeView() = default;
    // Back to no tree at all (untimed before a build).
    virtual void Reset() = 0;
    virtual void Build() = 0;
    virtual void ExpandAll() = 0;
    virtual void CollapseAll() = 0;
    // Opens the first root (collapsed before).
    virtual void ExpandFirst() = 0;
    virtual Answer Screen() = 0;
    virtual QWidget* Widget() = 0;
    // Flushes posted events first so pending updates are applied, then renders the widget into an
    // offscreen image. This is what puts painting inside each timed step.
    void Paint()
    {
        QCoreApplication::sendPostedEvents();
        Widget()->render(&FImage);
    }

private:
    // One image per tree, reused for every paint.
    QImage FImage{kWidth, kHeight, QImage::Format_RGB32};
};

class OursTree : public TreeView
{
public:
    explicit OursTree(int count)
    {
        FRecords.resize(size_t(count));
        for (int i = 0; i < count; ++i)
            FRecords[size_t(i)] = {i + 1, ParentOf(i + 1), NameOf(i + 1), 0, QString(), 0};
        FData = std::make_unique<PmData::TPmData>(nullptr);
        TFieldDefs* defs = FData->FieldDefs();
        defs->Add(QStringLiteral("ID"), ftInteger);
        defs->Add(QStringLiteral("ParentID"), ftInteger);
        defs->Add(QStringLiteral("Name"), ftString, 30);
        defs->Add(QStringLiteral("RowLevel"), ftInteger);
        defs->Add(QStringLiteral("RowOrder"), ftString, 128);
        defs->Add(QStringLiteral("RowState"), ftInteger);
        // The data set reads its record count and field values from FRecords through these
        // callbacks.
        FData->OnCountRecords = [this](TDataSet*, int& n) { n = int(FRecords.size()); };
        FData->OnGetFieldData = [this](TDataSet*, int index, TField* field, Variant& data) {
            const TreeRecord& r = FRecords[size_t(index)];
            switch (field->FieldNo()) {
            case tfId: data = r.Id; break;
            // Parent 0 is passed as Null, so roots have no ParentID value.
            case tfParent: data = r.Parent == 0 ? Variant::Null() : Variant(r.Parent); break;
            case tfName: data = r.Name; break;
            case tfLevel: data = r.Level; break;
            case tfOrder: data = r.Order; break;
            case tfState: data = r.State; break;
            }
        };
        FData->OnSetFieldData = [this](TDataSet*, int index, TField* field, const Variant& data) {
            TreeRecord& r = FRecords[size_t(index)];
            switch (field->FieldNo()) {
            // Only the three tree fields are stored; writes to ID, ParentID or Name are dropped.
            case tfLevel: r.Level = data.IsNull() ? 0 : data.AsInteger(); break;
            case tfOrder: r.Order = VarToStr(data); break;
            case tfState: r.State = data.IsNull() ? 0 : data.AsInteger(); break;
            default: break;
            }
        };
        // Source and grid are freed in the destructor. Members are destroyed after the body runs,
        // so FData and then FRecords outlive both.
        FSource = new TDataSource(nullptr);
        FSource->SetDataSet(FData.get());
        FGrid = new TPmGrid(nullptr);
        PinFont(FGrid->Font());
        PinFont(FGrid->TitleFont());
        PinFont(FGrid->HeaderFont());
        FGrid->SetBounds(0, 0, kWidth, kHeight);
        TPmColumn* column = FGrid->Columns()->Add();
        column->SetFieldName(QStringLiteral("Name"));
        column->SetWidth(400);
        FGrid->Handle()->show();
        FGrid->SetDataSource(FSource);
        FGrid->SetKeyFields(QStringLiteral("ID"));
        FGrid->TreeView()->SetColumnNames(QStringLiteral("Name"));
        FGrid->TreeView()->SetParentFields(QStringLiteral("ParentID"));
        // Level 0 keeps only the roots open after a build, as tree-build expects.
        FGrid->TreeView()->SetOpenToLevel(0);
    }
    ~OursTree() override
    {
        FGrid->Free();
        FSource->Free();
    }

    void Reset() override
    {
        // Closes the data set and clears the tree fields, so the next Build starts from records
        // with no level, order or state.
        FData->Close();
        for (TreeRecord& r : FRecords) {
            r.Level = 0;
            r.Order.clear();
            r.State = 0;
        }
    }
    void Build() override { FData->Open(); }
    void ExpandAll() override { FGrid->TreeView()->FullExpand(); }
    void CollapseAll() override { FGrid->TreeView()->FullCollapse(); }
    void ExpandFirst() override
    {
        FData->First();
        FGrid->TreeView()->ExpandRow(false);
    }
    Answer Screen() override
    {
        Answer answer;
        // A closed data set yields an empty answer, which the built helper takes as the sign to
        // Build.
        if (!FData->Active())
            return answer;
        TPmGridDataLink* link = FGrid->DataLink();
        const int saved = link->ActiveRecord();
        TField* id = FData->FieldByName(QStringLiteral("ID"));
        // Walks the data link's records, at most 30, reading each ID. It then restores the active
        // record so the current row is unchanged.
        for (int r = 0; r < link->RecordCount() && r < 30; ++r) {
            link->SetActiveRecord(r);
            answer.push_back(id->AsInteger());
        }
        link->SetActiveRecord(saved);
        return answer;
    }
    QWidget* Widget() override { return FGrid->Widget(); }
    bool Active() const { return FGrid->TreeView()->Active(); }

private:
    std::vector<TreeRecord> FRecords;
    std::unique_ptr<PmData::TPmData> FData;
    TDataSource* FSource = nullptr;
    TPmGrid* FGrid = nullptr;
};

class QtTree : public TreeView
{
public:
    explicit QtTree(int count) : FCount(count)
    {
        FView.setFont(PinnedFont());
        // Uniform row heights let QTreeView skip measuring each row.
        FView.setUniformRowHeights(true);
        FView.resize(kWidth, kHeight);
        FView.show();
    }

    void Reset() override
    {
        // The model is detached from the view before it is destroyed.
        FView.setModel(nullptr);
        FModel.reset();
    }
    void Build() override
    {
        FModel = std::make_unique<QStandardItemModel>();
        // Indexed by id with slot 0 unused, so a parent's item is found directly.
        std::vector<QStandardItem*> items(size_t(FCount) + 1, nullptr);
        QStandardItem* root = FModel->invisibleRootItem();
        for (int id = 1; id <= FCount; ++id) {
            auto* item = new QStandardItem(NameOf(id));
            item->setData(id, Qt::UserRole);
            items[size_t(id)] = item;
            // For example, ids 17, 18 and 19 go under root 1, and id 20 under 2. A parent always
            // has a smaller id, so its item already exists.
            const int parent = ParentOf(id);
            (parent == 0 ? root : items[size_t(parent)])->appendRow(item);
        }
        // The model is attached only once it is complete, so the view sees no single inserts.
        FView.setModel(FModel.get());
    }
    void ExpandAll() override { FView.expandAll(); }
    void CollapseAll() override { FView.collapseAll(); }
    // Row 0 of the top level is root 1, the first item appended.
    void ExpandFirst() override { FView.expand(FModel->index(0, 0)); }
    Answer Screen() override
    {
        Answer answer;
        // Starts at the item drawn at the top-left and walks down visible items, at most 30,
        // matching OursTree's Screen.
        QModelIndex index = FView.indexAt(QPoint(1, 1));
        while (index.isValid() && int(answer.size()) < 30) {
            answer.push_back(index.data(Qt::UserRole).toLongLong());
            index = FView.indexBelow(index);
        }
        return answer;
    }
    QWidget* Widget() override { return &FView; }

private:
    int FCount;
    QTreeView FView;
    std::unique_ptr<QStandardItemModel> FModel;
};

// Uses English grouping; for example, 1000000 becomes 1,000,000.
QString Count(int count) { return QLocale(QLocale::English).toString(count); }

// One tree per side and size, kept across the tasks of a run.
struct Trees
{
    // Keyed by record count, so the 1,000-record tree for tree-node sits beside the N-record one.
    std::map<int, std::unique_ptr<OursTree>> Ours;
    std::map<int, std::unique_ptr<QtTree>> Qt;
    OursTree& OursOf(int count)
    {
        // operator[] inserts an empty pointer on first use. The tree is created then and reused by
        // later tasks.
        auto& tree = Ours[count];
        if (!tree)
            tree = std::make_unique<OursTree>(count);
        return *tree;
    }
    QtTree& QtOf(int count)
    {
        auto& tree = Qt[count];
        if (!tree)
            tree = std::make_unique<QtTree>(count);
        return *tree;
    }
};

Trees& AllTrees()
{
    // Created on first use. RunTreeTasks clears both maps at the end, so the trees are destroyed
    // there rather than at static destruction.
    static Trees trees;
    return trees;
}

// A step pair: Prepare puts the tree in the state the step starts from.
TaskReport RunStep(Context& context, const QString& key, const QString& title, int count,
                   const std::function<void(TreeView&)>& prepare, const std::function<void(TreeView&)>& step)
{
    Task task(key, title);
    // Side 0 is the QTreeView peer and side 1 is ours. Because Run moves peers first, the Qt
    // screen is the reference.
    for (int side = 0; side < 2; ++side) {
        const bool ours = side == 1;
        Contestant c;
        c.Key = ours ? QStringLiteral("ours_pmgrid_tree") : QStringLiteral("qtreeview");
        c.Title = ours ? QStringLiteral("TPmGrid tree mode over TPmData")
                       : QStringLiteral("QTreeView over QStandardItemModel");
        c.Side = ours ? Kind::Ours : Kind::Peer;
        // Looks the tree up on every call instead of holding a reference, so each tree is created
        // lazily on first use.
        auto view = [ours, count]() -> TreeView& {
            if (ours)
                return AllTrees().OursOf(count);
            return AllTrees().QtOf(count);
        };
        // Untimed: sets up the start state, paints it and processes events, so the timed step
        // starts from a settled widget.
        c.Prepare = [view, prepare] {
            TreeView& tree = view();
            prepare(tree);
            tree.Paint();
            QApplication::processEvents();
        };
        // The timed part is the step plus one paint.
        c.Run = [view, step] {
            TreeView& tree = view();
            step(tree);
            tree.Paint();
        };
        // Screens are compared as the ids of up to 30 rows shown, top to bottom.
        c.Result = [view] { return view().Screen(); };
        task.Add(std::move(c));
    }
    task.AddGoal({QStringLiteral("ours_pmgrid_tree"), QStringLiteral("qtreeview"), 1,
                  QStringLiteral("within 1x of QTreeView")});
    return task.Run(context.Policy());
}

}  // namespace

std::vector<TaskReport> RunTreeTasks(Context& context)
{
    // N is the number of bench rows, reused as the tree's record count.
    const int n = int(context.Rows().size());
    std::fprintf(stderr, "pm_bench: trees of %d records\n", n);
    std::vector<TaskReport> reports;
    // Builds a tree only when it shows nothing, as with a new tree or one left closed by Reset. A
    // tree that is already built keeps its state from the previous task.
    auto built = [](TreeView& tree) {
        if (tree.Screen().empty())
            tree.Build();
    };
    // Prepare resets to no tree at all, so every timed run builds and paints from scratch.
    reports.push_back(RunStep(context, QStringLiteral("tree-build"),
                              QStringLiteral("tree: build %1 records, roots shown").arg(Count(n)), n,
                              [](TreeView& tree) { tree.Reset(); }, [](TreeView& tree) { tree.Build(); }));
    reports.push_back(RunStep(
        context, QStringLiteral("tree-expand"), QStringLiteral("tree: open every level of %1").arg(Count(n)), n,
        [built](TreeView& tree) {
            built(tree);
            // Each timed expand starts from a tree closed to its roots.
            tree.CollapseAll();
        },
        [](TreeView& tree) { tree.ExpandAll(); }));
    reports.push_back(RunStep(
        context, QStringLiteral("tree-collapse"), QStringLiteral("tree: close %1 to the roots").arg(Count(n)), n,
        [built](TreeView& tree) {
            built(tree);
            // Each timed collapse starts from a fully open tree.
            tree.ExpandAll();
        },
        [](TreeView& tree) { tree.CollapseAll(); }));
    // tree-node always runs at 1,000 records, and also at N when N is larger.
    std::vector<int> sizes{kSmall};
    if (n > kSmall)
        sizes.push_back(n);
    for (int size : sizes)
        reports.push_back(RunStep(
            context, QStringLiteral("tree-node-%1").arg(size),
            QStringLiteral("tree: open one root of %1 and paint").arg(Count(size)), size,
            [built](TreeView& tree) {
                built(tree);
                tree.CollapseAll();
            },
            [](TreeView& tree) {
                // The first root is closed beforehand by CollapseAll, so every run opens the same
                // node.
                tree.ExpandFirst();
            }));
    // Ours at N against ours at 1,000: opening a node must not cost more with more rows.
    if (sizes.size() > 1) {
        // With two sizes, the last two reports are tree-node at 1,000 and then at N.
        const TaskReport& small = reports[reports.size() - 2];
        const TaskReport& large = reports.back();
        TaskReport size;
        size.Key = QStringLiteral("tree-node-size");
        size.Title = QStringLiteral("tree: opening one root, ours at %1 against ours at 1,000").arg(Count(n));
        size.Unit = QStringLiteral("ms");
        if (const Outcome* ours = small.Ours()) {
            // Ours at 1,000 is copied in as a peer named ours_small, so the goal ratio is ours at
            // N over ours at 1,000. For example, 2.2 ms against 2.0 ms gives 1.1, just within the
            // goal.
            Outcome o = *ours;
            o.Key = QStringLiteral("ours_small");
            o.Side = Kind::Peer;
            o.Title = QStringLiteral("ours at 1,000 records");
            size.Outcomes.push_back(o);
        }
        // A side that was not ok is left out of this report.
        if (const Outcome* ours = large.Ours())
            size.Outcomes.push_back(*ours);
        size.Goals.push_back({QStringLiteral("ours_pmgrid_tree"), QStringLiteral("ours_small"), 1.1,
                              QStringLiteral("the same cost at N as at 1,000 (1.1x)")});
        reports.push_back(size);
    }
    // Drops every cached tree, so no widget outlives the run of these tasks.
    AllTrees().Ours.clear();
    AllTrees().Qt.clear();
    return reports;
}

}  // namespace Bench

// Tree mode of the grid: self-referencing records shown depth-first,
// indented, with expand boxes that real clicks and keys open and close;
// linked grids.

#include "pack/grid/PmGrids.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/FieldDefs.h"
#include "pack/data/PmDataEvents.h"
#include "platform/rtl/AtomicFile.h"
#include "platform/rtl/Exceptions.h"
#include "tests/TestSupport.h"

#include <QApplication>
#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace PmData;
using namespace PmGrids;

// A record of the tree: its key, its parent's key (null for a root), a name,
// and whatever other fields the dataset has (the tree fields among them).
struct TNode
{
    // Variants, so a root's ParentId can hold Variant::Null().
    Variant Id, ParentId;
    QString Name;
    // Keyed by upper-case field name, since both data handlers upper-case it. The tree values the
    // grid writes (ROWORDER, ROWLEVEL, ROWSTATE) land here.
    QHash<QString, Variant> Other;
};

// Collects what is reported instead of raised.
struct TReporterCapture
{
    QStringList Messages;
    // The reporter that was in place before; the destructor puts it back, so later tests report as
    // usual.
    TExceptionReporter Previous;
    TReporterCapture()
    {
        // While the capture lives, reported exceptions are only collected as messages.
        Previous = SetExceptionReporter([this](const Exception& E) { Messages << E.Message(); });
    }
    ~TReporterCapture() { SetExceptionReporter(Previous); }
};

// Fixes the family and height so pixel positions measured on screen do not depend on the system's
// default font.
void PinFont(TFont* Font)
{
    Font->SetName(QStringLiteral("DejaVu Sans"));
    Font->SetHeight(-12);
}

class TreeFixture : public ::testing::Test
{
protected:
    std::vector<TNode> Nodes;
    TPmData* Data = nullptr;
    TDataSource* Source = nullptr;
    TPmGrid* Grid = nullptr;

    // Declares the fields; TreeFields adds the tree's three (order of Size).
    void MakeData(bool TreeFields = false, int OrderSize = 80)
    {
        // ID, ParentID and Name are always declared. With TreeFields the dataset also declares
        // RowLevel, RowOrder (OrderSize characters) and RowState; otherwise the grid has to add
        // them.
        Data = new TPmData(nullptr);
        Data->FieldDefs()->Add(QStringLiteral("ID"), ftInteger);
        Data->FieldDefs()->Add(QStringLiteral("ParentID"), ftInteger);
        Data->FieldDefs()->Add(QStringLiteral("Name"), ftString, 20);
        if (TreeFields) {
            Data->FieldDefs()->Add(QStringLiteral("RowLevel"), ftInteger);
            Data->FieldDefs()->Add(QStringLiteral("RowOrder"), ftString, OrderSize);
            Data->FieldDefs()->Add(QStringLiteral("RowState"), ftInteger);
        }
        // The record count is read from Nodes, so nodes must be added before Open.
        Data->OnCountRecords = [this](TDataSet*, int& Count) { Count = int(Nodes.size()); };
        // Index is the record's position in Nodes. Fields other than ID, ParentID and Name are
        // read from Other and are null when never written.
        Data->OnGetFieldData = [this](TDataSet*, int Index, TField* Field, Variant& Value) {
            const TNode& node = Nodes[size_t(Index)];
            const QString name = Field->FieldName();
            if (name == QLatin1String("ID"))
                Value = node.Id;
            else if (name == QLatin1String("ParentID"))
                Value = node.ParentId;
            else if (name == QLatin1String("Name"))
                Value = node.Name;
            else
                Value = node.Other.value(name.toUpper(), Variant::Null());
        };
        // Writes go back into Nodes, which is how PathOf, LevelOf and StateOf see the values the
        // grid stores.
        Data->OnSetFieldData = [this](TDataSet*, int Index, TField* Field, const Variant& Value) {
            TNode& node = Nodes[size_t(Index)];
            const QString name = Field->FieldName();
            if (name == QLatin1String("ID"))
                node.Id = Value;
            else if (name == QLatin1String("ParentID"))
                node.ParentId = Value;
            else if (name == QLatin1String("Name"))
                node.Name = VarToStr(Value);
            else
                node.Other[name.toUpper()] = Value;
        };
        Source = new TDataSource(nullptr);
        Source->SetDataSet(Data);
    }

    // Left lets a second grid sit beside the first, which is 420 wide. The tree is keyed on ID and
    // drawn in the Name column.
    TPmGrid* MakeGrid(int Left = 0)
    {
        auto* grid = new TPmGrid(nullptr);
        PinFont(grid->Font());
        PinFont(grid->TitleFont());
        PinFont(grid->HeaderFont());
        grid->SetBounds(Left, 0, 420, 300);
        grid->Handle()->show();
        grid->SetDataSource(Source);
        grid->SetKeyFields(QStringLiteral("ID"));
        grid->TreeView()->SetColumnNames(QStringLiteral("Name"));
        return grid;
    }

    void Add(int Id, const Variant& Parent, const QString& Name = QString())
    {
        // An empty Name becomes Item followed by the id.
        Nodes.push_back({Id, Parent, Name.isEmpty() ? QStringLiteral("Item %1").arg(Id) : Name, {}});
    }

    // The Part's four records: 1 (root), 2 (under 1), 3 (under 2), 4 (under 1).
    void AddFour()
    {
        Add(1, Variant::Null());
        Add(2, 1);
        Add(3, 2);
        Add(4, 1);
    }

    // Opens the dataset with the tree's parent field set.
    void OpenTree(bool TreeFields = true, int OrderSize = 80)
    {
        // The parent field is set before Open, so the tree is built as the dataset opens.
        // Processing events afterwards lets queued work run before the test checks anything.
        MakeData(TreeFields, OrderSize);
        Grid = MakeGrid();
        Grid->TreeView()->SetParentFields(QStringLiteral("ParentID"));
        Data->Open();
        QApplication::processEvents();
    }

    void TearDown() override
    {
        // The grid is freed first, then the source it links to, then the dataset the source wraps.
        // A second grid made by a test is freed by that test.
        if (Grid)
            Grid->Free();
        if (Source)
            Source->Free();
        if (Data)
            Data->Free();
    }

    // The ids of the rows the grid shows, top to bottom.
    std::vector<int> ShownIds()
    {
        std::vector<int> ids;
        // The current record is saved and restored, and controls are disabled during the walk so
        // the grid does not follow it. A bookmark that is no longer valid is skipped.
        const TBookmark saved = Data->Bookmark();
        Data->DisableControls();
        Data->First();
        while (!Data->Eof()) {
            ids.push_back(Data->FieldByName(QStringLiteral("ID"))->AsInteger());
            Data->Next();
        }
        if (Data->BookmarkValid(saved))
            Data->GotoBookmark(saved);
        Data->EnableControls();
        return ids;
    }

    // The stored tree values of the node with Id.
    const TNode& Node(int Id)
    {
        // Linear search over Nodes; an unknown Id throws instead of returning a reference.
        for (const TNode& node : Nodes)
            if (node.Id.AsInteger() == Id)
                return node;
        throw std::runtime_error("no node");
    }
    // Read straight from the stored values, so a path the grid never wrote comes back empty.
    QString PathOf(int Id) { return VarToStr(Node(Id).Other.value(QStringLiteral("ROWORDER"))); }
    int LevelOf(int Id) { return Node(Id).Other.value(QStringLiteral("ROWLEVEL")).AsInteger(); }
    int StateOf(int Id) { return Node(Id).Other.value(QStringLiteral("ROWSTATE")).AsInteger(); }

    void Goto(int Id)
    {
        ASSERT_TRUE(Data->Locate(QStringLiteral("ID"), Id, TLocateOptions()));
        QApplication::processEvents();
    }

    // The data row (0-based among the shown rows) of the record with Id.
    int RowOf(int Id)
    {
        const std::vector<int> ids = ShownIds();
        // An Id that is not shown gives ids.size(), one past the last row.
        return int(std::find(ids.begin(), ids.end(), Id) - ids.begin());
    }

    TRect NameCell(int Id)
    {
        const int col = Grid->RawColumn(Grid->FindColumn(QStringLiteral("Name"))->Index());
        // Data rows start below the title rows, hence TitleRowCount() plus the row index.
        return Grid->CellRect(col, Grid->TitleRowCount() + RowOf(Id));
    }

    // The leftmost column holding ink of the text colour in the cell (black-ish pixels).
    static int FirstDarkX(const QImage& Image, const TRect& Rect)
    {
        // Columns are scanned left to right, skipping 2 pixels at the top and bottom of the cell.
        // A pixel with gray level under 80 counts as ink; -1 means none was found.
        for (int x = Rect.Left; x < Rect.Right; ++x)
            for (int y = Rect.Top + 2; y < Rect.Bottom - 2; ++y)
                if (qGray(Image.pixel(x, y)) < 80)
                    return x;
        return -1;
    }
};

// ---- building ----

TEST_F(TreeFixture, FourRecordsGetDepthFirstPathsLevelsAndBoxes)
{
    AddFour();
    OpenTree();
    ASSERT_TRUE(Grid->TreeView()->Active());
    // Codes are two characters (a space and the digit).
    EXPECT_EQ(PathOf(1), QStringLiteral(" 1"));
    EXPECT_EQ(PathOf(3), QStringLiteral(" 1 2 3"));
    EXPECT_EQ(PathOf(4), QStringLiteral(" 1 4"));
    EXPECT_EQ(LevelOf(1), 0);
    EXPECT_EQ(LevelOf(2), 1);
    EXPECT_EQ(LevelOf(3), 2);
    EXPECT_EQ(LevelOf(4), 1);
    // Bit 4 of RowState is set on 1 and 2, which have children, and clear on the leaf 3.
    EXPECT_TRUE(StateOf(1) & 4);
    EXPECT_TRUE(StateOf(2) & 4);
    EXPECT_FALSE(StateOf(3) & 4);
    EXPECT_EQ(ShownIds(), (std::vector<int>{1, 2, 3, 4}));
    // MaxLevel is the deepest level present, that of record 3.
    EXPECT_EQ(Grid->TreeView()->MaxLevel(), 2);
    TPmColumn* name = Grid->FindColumn(QStringLiteral("Name"));
    ASSERT_TRUE(name);
    EXPECT_TRUE(name->ExpandBoxTree());
}

TEST_F(TreeFixture, RowsAreIndentedByLevelOnScreen)
{
    AddFour();
    Add(5, 3);  // so that every row measured has a box
    OpenTree();
    const QImage image = Grid->Handle()->grab().toImage();
    // ImageMargin is the indent per level; the measurement below needs it positive.
    const int margin = Grid->FindColumn(QStringLiteral("Name"))->ImageMargin();
    ASSERT_GT(margin, 0);
    // The box starts one margin further right per level.
    const int x1 = FirstDarkX(image, NameCell(1)) - NameCell(1).Left;
    const int x2 = FirstDarkX(image, NameCell(2)) - NameCell(2).Left;
    const int x3 = FirstDarkX(image, NameCell(3)) - NameCell(3).Left;
    // Offsets are taken from each cell's left edge and may miss the exact margin by up to 2
    // pixels.
    EXPECT_NEAR(x2 - x1, margin, 2);
    EXPECT_NEAR(x3 - x1, 2 * margin, 2);
}

TEST_F(TreeFixture, SortOrderGroupsChildrenUnderTheirParent)
{
    Add(1, Variant::Null());
    Add(2, Variant::Null());
    Add(3, 1);
    Add(4, 2);
    Add(5, 1);
    OpenTree();
    // Roots come in id order, each followed by its children: 1, then 3 and 5 under it, then 2 and
    // its child 4.
    EXPECT_EQ(ShownIds(), (std::vector<int>{1, 3, 5, 2, 4}));
}

TEST_F(TreeFixture, GridAddsMissingTreeFieldsAndKeepsAPendingEdit)
{
    AddFour();
    // No tree fields are declared, so switching tree mode on has to add them.
    MakeData(false);
    Grid = MakeGrid();
    Data->Open();
    Goto(4);
    Data->Edit();
    Data->FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("Edited"));
    // Switching on closes the dataset to add its fields: the edit is posted first.
    Grid->TreeView()->SetParentFields(QStringLiteral("ParentID"));
    // On failure the message shows the field count, the dataset's state, the field-def count and
    // the tree's last error.
    ASSERT_TRUE(Grid->TreeView()->Active()) << Data->FieldCount() << " " << Data->Active() << " " << Data->FieldDefs()->Count() << Grid->TreeView()->LastError().toStdString();
    EXPECT_EQ(Node(4).Name, QStringLiteral("Edited"));
    EXPECT_TRUE(Data->FindField(QStringLiteral("RowOrder")));
    // The field the grid added is not visible.
    EXPECT_FALSE(Data->FieldByName(QStringLiteral("RowOrder"))->Visible());
    // Once the fields are added, paths are built for the records that already exist.
    EXPECT_EQ(PathOf(3), QStringLiteral(" 1 2 3"));
}

// ---- expanding and collapsing ----

TEST_F(TreeFixture, CollapsingHidesTheBranchAndExpandingRestoresInnerStates)
{
    AddFour();
    OpenTree();
    Goto(2);
    Grid->TreeView()->CollapseRow();
    // Collapsing 2 hides only its child 3.
    EXPECT_EQ(ShownIds(), (std::vector<int>{1, 2, 4}));
    Goto(1);
    Grid->TreeView()->CollapseRow();
    EXPECT_EQ(ShownIds(), (std::vector<int>{1}));
    Grid->TreeView()->ExpandRow();
    // 2 is still collapsed, so 3 stays hidden.
    EXPECT_EQ(ShownIds(), (std::vector<int>{1, 2, 4}));
    Goto(2);
    Grid->TreeView()->ExpandRow();
    EXPECT_EQ(ShownIds(), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(TreeFixture, OpenToLevelZeroShowsOnlyRoots)
{
    AddFour();
    Add(5, Variant::Null());
    Add(6, 5);
    MakeData(true);
    Grid = MakeGrid();
    // The level limit is set before tree mode and Open, so the first build opens only level 0,
    // leaving roots 1 and 5.
    Grid->TreeView()->SetOpenToLevel(0);
    Grid->TreeView()->SetParentFields(QStringLiteral("ParentID"));
    Data->Open();
    EXPECT_EQ(ShownIds(), (std::vector<int>{1, 5}));
}

TEST_F(TreeFixture, FullCollapseAndFullExpandReachEveryLevel)
{
    AddFour();
    Add(5, 3);
    OpenTree();
    Goto(2);
    Grid->TreeView()->CollapseRow();
    // FullCollapse leaves only the root, whatever was collapsed before.
    Grid->TreeView()->FullCollapse();
    EXPECT_EQ(ShownIds(), (std::vector<int>{1}));
    // A negative level has no limit: rows collapsed one by one open too.
    Grid->TreeView()->FullExpand();
    // Record 5 is a child of 3, so it is shown between 3 and 4.
    EXPECT_EQ(ShownIds(), (std::vector<int>{1, 2, 3, 5, 4}));
    // ShowToLevel(1) keeps levels 0 and 1 open and closes deeper ones, hiding 3 and 5.
    Grid->TreeView()->ShowToLevel(1);
    EXPECT_EQ(ShownIds(), (std::vector<int>{1, 2, 4}));
    // An open-to level of -1 opens every level again.
    Grid->TreeView()->SetOpenToLevel(-1);
    EXPECT_EQ(ShownIds(), (std::vector<int>{1, 2, 3, 5, 4}));
}

TEST_F(TreeFixture, RowExpandingMayRefuse)
{
    AddFour();
    OpenTree();
    std::vector<bool> seen;
    // Refusing in OnRowExpanding leaves the rows shown and OnRowExpand uncalled.
    Grid->OnRowExpanding = [](TObject*, bool, bool& Allow) { Allow = false; };
    Grid->OnRowExpand = [&](TObject*, bool Expand) { seen.push_back(Expand); };
    Goto(1);
    Grid->TreeView()->CollapseRow();
    EXPECT_EQ(ShownIds().size(), 4u);
    EXPECT_TRUE(seen.empty());
    Grid->OnRowExpanding = nullptr;
    // Without the handler the collapse goes through, and OnRowExpand receives false for it.
    Grid->TreeView()->CollapseRow();
    EXPECT_EQ(seen, (std::vector<bool>{false}));
}

// ---- automatic update ----

TEST_F(TreeFixture, ChangedParentRebuildsTheTree)
{
    AddFour();
    OpenTree();
    Goto(4);
    Data->Edit();
    // After Post, 4 sits under 3: it becomes a level-3 row with a longer path, and 3 gains the
    // has-children bit.
    Data->FieldByName(QStringLiteral("ParentID"))->SetAsInteger(3);
    Data->Post();
    QApplication::processEvents();
    EXPECT_EQ(LevelOf(4), 3);
    EXPECT_EQ(PathOf(4), QStringLiteral(" 1 2 3 4"));
    EXPECT_TRUE(StateOf(3) & 4);
    EXPECT_EQ(ShownIds(), (std::vector<int>{1, 2, 3, 4}));
    // A new child under a collapsed row is hidden with its siblings.
    Goto(2);
    // Collapsing 2 now hides both 3 and 4.
    Grid->TreeView()->CollapseRow();
    EXPECT_EQ(ShownIds(), (std::vector<int>{1, 2}));
}

// ---- faults that must not hang or lose data ----

TEST_F(TreeFixture, CyclesAndSelfParentsGetLevelZeroAndSortLast)
{
    Add(1, 2);   // 1 and 2 point at each other
    Add(2, 1);
    Add(3, 3);   // its own parent
    Add(4, Variant::Null());
    Add(5, 4);
    OpenTree();
    ASSERT_TRUE(Grid->TreeView()->Active());
    EXPECT_TRUE(PathOf(3).startsWith(u'~'));
    EXPECT_EQ(LevelOf(3), 0);
    EXPECT_TRUE(PathOf(2).startsWith(u'~'));
    EXPECT_EQ(LevelOf(2), 0);
    const std::vector<int> ids = ShownIds();
    // All five records are still shown; none is lost to the cycles.
    ASSERT_EQ(ids.size(), 5u);
    // The sound tree first, the cyclic records after it.
    EXPECT_EQ(ids[0], 4);
    EXPECT_EQ(ids[1], 5);
}

TEST_F(TreeFixture, DeepTreeWidensTheOrderFieldTheGridMadeInsteadOfTruncating)
{
    // 50 records in one chain: codes of 3 characters, paths up to 150.
    Add(1, Variant::Null());
    for (int i = 2; i <= 50; ++i)
        Add(i, i - 1);
    // OpenTree(false) lets the grid create RowOrder itself, so it may widen the field to fit the
    // 150-character path.
    OpenTree(false);
    ASSERT_TRUE(Grid->TreeView()->Active()) << Grid->TreeView()->LastError().toStdString();
    EXPECT_GE(Data->FieldByName(QStringLiteral("RowOrder"))->Size(), 150);
    EXPECT_EQ(PathOf(50).size(), 150);
    EXPECT_TRUE(PathOf(50).endsWith(QStringLiteral(" 50")));
}

TEST_F(TreeFixture, OrderFieldOfTheProgramTooSmallLeavesTreeModeOffWithTheReason)
{
    Add(1, Variant::Null());
    for (int i = 2; i <= 12; ++i)
        Add(i, i - 1);
    TReporterCapture reports;
    // Two-digit ids make 3-character codes, so the deepest path needs 36 characters, more than the
    // 20 declared here. Because the dataset declared the field, tree mode is refused rather than
    // the field widened.
    OpenTree(true, 20);
    EXPECT_FALSE(Grid->TreeView()->Active());
    EXPECT_TRUE(Grid->TreeView()->LastError().contains(QStringLiteral("RowOrder")));
    // The failure is reported exactly once through the exception reporter.
    EXPECT_EQ(reports.Messages.size(), 1);
    // Nothing was written, so no path is cut short.
    EXPECT_TRUE(PathOf(12).isEmpty());
}

TEST_F(TreeFixture, HundredThousandAncestorsNeitherOverflowNorHang)
{
    Add(1, Variant::Null());
    // A chain of 100,000 records; building it must end in a refusal rather than a crash or an
    // endless walk.
    for (int i = 2; i <= 100000; ++i)
        Add(i, i - 1);
    TReporterCapture reports;
    OpenTree(false);
    // Paths of 700,000 characters are refused, never truncated.
    EXPECT_FALSE(Grid->TreeView()->Active());
    EXPECT_FALSE(Grid->TreeView()->LastError().isEmpty());
    EXPECT_TRUE(PathOf(100000).isEmpty());
}

// ---- real input ----

TEST_F(TreeFixture, ClicksOnExpandBoxesCollapseAndExpand)
{
    AddFour();
    OpenTree();
    QWidget* widget = Grid->Handle();
    const int margin = Grid->FindColumn(QStringLiteral("Name"))->ImageMargin();
    // The box of level-1 row 2 lies one margin in.
    TRect cell = NameCell(2);
    // Row 2's box spans from one margin to two margins inside the cell, so the click lands in its
    // middle.
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(cell.Left + margin + margin / 2, (cell.Top + cell.Bottom) / 2));
    QApplication::processEvents();
    EXPECT_EQ(ShownIds(), (std::vector<int>{1, 2, 4}));
    cell = NameCell(1);
    // Row 1 is at level 0, so its box starts at the cell's left edge. Two clicks collapse it and
    // then expand it.
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(cell.Left + margin / 2, (cell.Top + cell.Bottom) / 2));
    QApplication::processEvents();
    EXPECT_EQ(ShownIds(), (std::vector<int>{1}));
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(cell.Left + margin / 2, (cell.Top + cell.Bottom) / 2));
    QApplication::processEvents();
    // Expanding 1 keeps 2 collapsed, so 3 stays hidden.
    EXPECT_EQ(ShownIds(), (std::vector<int>{1, 2, 4}));
    // A click on the text beside the box toggles nothing.
    cell = NameCell(2);
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(cell.Left + 3 * margin + 10, (cell.Top + cell.Bottom) / 2));
    QApplication::processEvents();
    EXPECT_EQ(ShownIds(), (std::vector<int>{1, 2, 4}));
}

TEST_F(TreeFixture, PlusMinusAndStarKeysExpandAndCollapse)
{
    AddFour();
    OpenTree();
    QWidget* widget = Grid->Handle();
    // The grid gets focus and the Name column, the tree column, is selected so that the keys act
    // on the tree.
    widget->setFocus();
    Grid->SetSelectedColumn(Grid->FindColumn(QStringLiteral("Name")));
    Goto(1);
    QTest::keyClick(widget, Qt::Key_Minus);
    EXPECT_EQ(ShownIds(), (std::vector<int>{1}));
    QTest::keyClick(widget, Qt::Key_Plus);
    EXPECT_EQ(ShownIds(), (std::vector<int>{1, 2, 3, 4}));
    // Ctrl+minus closes the whole branch; the star opens it again, all levels.
    QTest::keyClick(widget, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(ShownIds(), (std::vector<int>{1}));
    QTest::keyClick(widget, Qt::Key_Plus);
    // Plus opens one level only: 2 was closed by Ctrl+minus and stays closed.
    EXPECT_EQ(ShownIds(), (std::vector<int>{1, 2, 4}));
    QTest::keyClick(widget, Qt::Key_Minus);
    // Minus closes 1 again, then the star opens all of its levels.
    QTest::keyClick(widget, Qt::Key_Asterisk);
    EXPECT_EQ(ShownIds(), (std::vector<int>{1, 2, 3, 4}));
    // None of these keys opened the editor.
    EXPECT_FALSE(Grid->EditorMode());
}

// ---- linked grids ----

TEST_F(TreeFixture, MasterGridDrivesWidthsFixedColumnsAndScrolling)
{
    AddFour();
    OpenTree();
    TPmGrid* other = MakeGrid(430);
    // The second grid follows the first, which records it as its ManageGrid.
    other->SetMasterGrid(Grid);
    EXPECT_EQ(Grid->ManageGrid(), other);
    // Column width, fixed columns and indicator width set on the master are copied to the
    // follower.
    Grid->Columns()->Columns(0)->SetWidth(77);
    EXPECT_EQ(other->Columns()->Columns(0)->Width(), 77);
    Grid->SetFixedCols(1);
    EXPECT_EQ(other->FixedCols(), 1);
    Grid->SetIndicatorWidth(30);
    EXPECT_EQ(other->IndicatorWidth(), 30);
    // A cycle is refused.
    try {
        // Making the follower the master of its own master would close a loop.
        Grid->SetMasterGrid(other);
        ADD_FAILURE() << "no error";
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("Circular datalinks are not allowed"));
    }
    // The refused assignment leaves Grid without a master.
    EXPECT_EQ(Grid->MasterGrid(), nullptr);
    // Freeing the follower clears the master's ManageGrid, so TearDown frees only Grid.
    other->Free();
    EXPECT_EQ(Grid->ManageGrid(), nullptr);
}

// ---- the picture ----

// Three levels, one branch closed. PM_TREE_PNG names a file that receives the
// picture (docs/tree.png is made this way).
TEST_F(TreeFixture, ThreeLevelTreeOnScreen)
{
    // Europe, Asia and Oceania are roots, the countries are at level 1 and the cities at level 2.
    Nodes = {{1, Variant::Null(), QStringLiteral("Europe"), {}},  {2, 1, QStringLiteral("Norway"), {}},
             {3, 2, QStringLiteral("Oslo"), {}},                  {4, 2, QStringLiteral("Bergen"), {}},
             {5, 1, QStringLiteral("Sweden"), {}},                {6, 5, QStringLiteral("Stockholm"), {}},
             {7, 5, QStringLiteral("Gothenburg"), {}},            {8, Variant::Null(), QStringLiteral("Asia"), {}},
             {9, 8, QStringLiteral("Japan"), {}},                 {10, 9, QStringLiteral("Tokyo"), {}},
             {11, 8, QStringLiteral("Korea"), {}},                {12, 11, QStringLiteral("Seoul"), {}},
             {13, Variant::Null(), QStringLiteral("Oceania"), {}}, {14, 13, QStringLiteral("Australia"), {}}};
    OpenTree();
    Grid->FindColumn(QStringLiteral("Name"))->SetWidth(200);
    Goto(5);
    // Collapsing Sweden (5) hides 6 and 7; collapsing Korea (11) hides 12.
    Grid->TreeView()->CollapseRow();
    Goto(11);
    Grid->TreeView()->CollapseRow();
    Goto(3);
    QApplication::processEvents();
    EXPECT_EQ(ShownIds(), (std::vector<int>{1, 2, 3, 4, 5, 8, 9, 10, 11, 13, 14}));
    const QImage image = Grid->Handle()->grab().toImage();
    // Expanded and collapsed rows show different boxes.
    auto box = [&](int Id) {
        const TRect cell = NameCell(Id);
        const int margin = Grid->FindColumn(QStringLiteral("Name"))->ImageMargin();
        const int left = cell.Left + margin * LevelOf(Id);
        return image.copy(left, cell.Top, margin, cell.Bottom - cell.Top);
    };
    // Norway (expanded) and Sweden (collapsed) differ. Norway and Japan, both expanded at level 1,
    // must match pixel for pixel.
    EXPECT_NE(box(2), box(5));
    EXPECT_EQ(box(2), box(9));
    const QString target = qEnvironmentVariable("PM_TREE_PNG");
    // Without the variable nothing is written. With it, the PNG is encoded in memory and written
    // to the file in one atomic step.
    if (!target.isEmpty()) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        WriteFileAtomically(target, bytes);
    }
}

}  // namespace

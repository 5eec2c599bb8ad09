// The main window as a person meets it: its caption and size, and page 0's
// two tables open and filtered, with the widths their grids show and the
// texts the grids paint.

#include "demo/PmDataUnit.h"

#include "pack/data/PmList.h"
#include "pack/grid/PmGridOptions.h"
#include "pack/grid/PmGridPaint.h"
#include "pack/grid/PmGrids.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "tests/TestSupport.h"

#include <QApplication>
#include <algorithm>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Reads the "Component" column of every record the dataset yields (filtered ones are skipped) and
// then moves back to the first record, so later reads and grid paints start from the top.
QStringList Components(TDataSet* DataSet)
{
    QStringList names;
    for (DataSet->First(); !DataSet->Eof(); DataSet->Next())
        names.append(DataSet->FieldByName("Component")->AsString());
    DataSet->First();
    return names;
}

// The "Component" texts a grid paints, top to bottom, in one rendering.
QStringList PaintedComponents(PmGrids::TPmGrid* Grid)
{
    // The handler appends only display-kind texts of the Component column. grab() paints the
    // widget once into a pixmap, so the list holds the rows visible in one rendering, top to
    // bottom.
    QStringList texts;
    Grid->OnColGetText = [&texts](TObject*, PmGrids::TPmColumn* Column, QString& Text, PmGrids::TTextKind Kind) {
        if (Kind == PmGrids::tkDisplay && Column->FieldName() == QLatin1String("Component"))
            texts.append(Text);
    };
    Grid->Widget()->grab();
    // The handler holds a reference to the local list; clearing it stops later paints from writing
    // into a list that no longer exists.
    Grid->OnColGetText = nullptr;
    return texts;
}

// The first Count values of the "Component" column, in the dataset's order.
QStringList FirstComponents(TDataSet* DataSet, int Count)
{
    // mid returns fewer items when Count exceeds the row count. This lets a painted list be
    // compared with the dataset's top rows.
    return Components(DataSet).mid(0, Count);
}

// Each test gets its own form, deleted in TearDown, so checkbox clicks and sorting in one test
// never leak into another.
class PmDataMainFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The form is constructed, then AfterConstruction runs, then it is shown and pending
        // events are processed, so sizes and visibility can be checked right away.
        FForm = new TPmDataMainForm(nullptr);
        FForm->AfterConstruction();
        FForm->Show();
        QApplication::processEvents();
    }
    void TearDown() override { delete FForm; }

    TPmDataMainForm* FForm = nullptr;
};

TEST_F(PmDataMainFormTest, TheProgramStartNamesTheApplication)
{
    // The test requires the title and the taskbar flag to hold once InitDemoApplication has run.
    InitDemoApplication();
    EXPECT_EQ(Application->Title(), QStringLiteral("PmDataDemo"));
    EXPECT_TRUE(Application->MainFormOnTaskBar());
}

TEST_F(PmDataMainFormTest, BuildsTheWindowWithBothTablesOpenAndFiltered)
{
    EXPECT_EQ(FForm->Caption(), QStringLiteral("PmData Demo"));
    EXPECT_EQ(FForm->Widget()->windowTitle(), QStringLiteral("PmData Demo"));
    EXPECT_EQ(FForm->ClientWidth(), 1020);
    EXPECT_EQ(FForm->ClientHeight(), 538);
    EXPECT_EQ(FForm->Constraints()->MinWidth(), 1000);
    EXPECT_EQ(FForm->Constraints()->MinHeight(), 500);
    EXPECT_EQ(FForm->Color(), clBtnFace);
    EXPECT_EQ(FForm->Position(), poScreenCenter);

    // The page control fills the window but for an 8-pixel margin and holds
    // page 0 only: the demonstration pages are moved in from their windows.
    TPageControl* pages = FForm->MainPageControl;
    // An 8-pixel margin inside a 1020 by 538 client area gives right 1020-8=1012 and bottom
    // 538-8=530.
    EXPECT_EQ(pages->BoundsRect(), TRect(8, 8, 1012, 530));
    EXPECT_EQ(pages->TabWidth(), 210);
    ASSERT_EQ(pages->PageCount(), 1);
    EXPECT_EQ(pages->Pages(0), FForm->MainTabSheet);
    EXPECT_EQ(FForm->MainTabSheet->Caption(), QStringLiteral("0. TPmTable class hierarchy example"));
    EXPECT_EQ(FForm->CheckBox1->Caption(), QStringLiteral("Hide Custom DataSets"));
    EXPECT_EQ(FForm->CheckBox2->Caption(), QStringLiteral("Hide Custom DataProviders"));
    EXPECT_TRUE(FForm->CheckBox1->Checked());
    EXPECT_TRUE(FForm->CheckBox2->Checked());

    // Both tables open filtered with the same default width and the same widths for the four
    // columns they share.
    for (PmList::TPmTable* table : {FForm->PmTable1, FForm->PmTable2}) {
        EXPECT_TRUE(table->Active());
        EXPECT_TRUE(table->Filtered());
        EXPECT_EQ(table->DefaultWidth(), 25);
        EXPECT_EQ(table->FieldByName("_UnitName")->DisplayWidth(), 16);
        EXPECT_EQ(table->FieldByName("Component")->DisplayWidth(), 25);
        EXPECT_EQ(table->FieldByName("Available")->DisplayWidth(), 12);
        EXPECT_EQ(table->FieldByName("Notes")->DisplayWidth(), 36);
    }
    // Each table's own fifth column: DataInstance for data sets, DataClass for providers.
    EXPECT_EQ(FForm->PmTable1->FieldByName("DataInstance")->DisplayWidth(), 20);
    EXPECT_EQ(FForm->PmTable2->FieldByName("DataClass")->DisplayWidth(), 20);
}

TEST_F(PmDataMainFormTest, TheFilterHidesTheBaseClassesOfBothTables)
{
    for (PmList::TPmTable* table : {FForm->PmTable1, FForm->PmTable2}) {
        // Turning the filter off and back on must give the same rows again, so filtering loses
        // nothing.
        const QStringList shown = Components(table);
        table->SetFiltered(false);
        const QStringList all = Components(table);
        table->SetFiltered(true);
        EXPECT_EQ(Components(table), shown);

        QStringList expected;
        // The test's rule: hide a name containing Custom or Common unless it contains Customer.
        // For example, TPmCustomerTable is kept while TPmCustomTable is hidden.
        for (const QString& name : all)
            if (!name.contains("Custom") && !name.contains("Common") || name.contains("Customer"))
                expected.append(name);
        EXPECT_EQ(shown, expected);
    }
    // 54 data sets minus 13 base classes is 41; 40 providers minus 4 is 36.
    EXPECT_EQ(Components(FForm->PmTable1).size(), 41);
    EXPECT_EQ(Components(FForm->PmTable2).size(), 36);
    EXPECT_TRUE(Components(FForm->PmTable1).contains("TPmCustomerTable"));
}

TEST_F(PmDataMainFormTest, ClickingACheckBoxSwitchesItsTablesFilter)
{
    struct TCase
    {
        TCheckBox* Box;
        PmList::TPmTable* Table;
        int Shown, All;
    } cases[] = {{FForm->CheckBox1, FForm->PmTable1, 41, 54}, {FForm->CheckBox2, FForm->PmTable2, 36, 40}};
    for (const TCase& c : cases) {
        QWidget* box = c.Box->Widget();
        // The click lands at x=8 and half the box's height, near the box's left edge.
        const QPoint onBox(8, box->height() / 2);
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, onBox);
        EXPECT_FALSE(c.Box->Checked());
        EXPECT_FALSE(c.Table->Filtered());
        EXPECT_EQ(Components(c.Table).size(), c.All);
        // A second click checks the box again, so each case ends with its table filtered as it
        // started.
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, onBox);
        EXPECT_TRUE(c.Table->Filtered());
        EXPECT_EQ(Components(c.Table).size(), c.Shown);
    }
    // Each box drives its own table only.
    QTest::mouseClick(FForm->CheckBox1->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(8, 8));
    // Only the first box was cleared, so only the first table lost its filter.
    EXPECT_FALSE(FForm->PmTable1->Filtered());
    EXPECT_TRUE(FForm->PmTable2->Filtered());
}

TEST_F(PmDataMainFormTest, EachGridSitsUnderItsCheckBoxWithItsSettings)
{
    struct TCase
    {
        PmGrids::TPmGrid* Grid;
        TCheckBox* Box;
        TDataSource* Source;
    } cases[] = {{FForm->PmGrid1, FForm->CheckBox1, FForm->DataSource1},
                 {FForm->PmGrid2, FForm->CheckBox2, FForm->DataSource2}};
    for (const TCase& c : cases) {
        // Both grids live on page 0 and read their table through their own data source.
        EXPECT_EQ(c.Grid->Parent(), FForm->MainTabSheet);
        EXPECT_EQ(c.Grid->DataSource(), c.Source);
        EXPECT_TRUE(c.Grid->FilterGrid()->AutoFilter());
        EXPECT_EQ(c.Grid->FixedCols(), 1);
        EXPECT_EQ(c.Grid->FixedStyle(), PmGrids::fsMild);
        EXPECT_EQ(c.Grid->Gradient()->Options(),
                  PkGraph::TPkGradientOptions(PkGraph::goGradient) | PkGraph::goHotButton | PkGraph::goHotTrack |
                      PkGraph::goHotColor);
        EXPECT_TRUE(c.Grid->Widget()->isVisible());
        // Each grid must start at or below the bottom of its box and be left-aligned with it.
        EXPECT_GE(c.Grid->Top(), c.Box->Top() + c.Box->Height());
        EXPECT_EQ(c.Grid->Left(), c.Box->Left());
        EXPECT_GT(c.Grid->Height(), 100);
    }
    // The upper grid ends above the lower check box; both fit the sheet.
    EXPECT_LE(FForm->PmGrid1->Top() + FForm->PmGrid1->Height(), FForm->CheckBox2->Top());
    // Both grids must also fit inside the sheet's client area.
    EXPECT_LE(FForm->PmGrid2->Top() + FForm->PmGrid2->Height(), FForm->MainTabSheet->ClientHeight());
    EXPECT_LE(FForm->PmGrid1->Left() + FForm->PmGrid1->Width(), FForm->MainTabSheet->ClientWidth());
}

TEST_F(PmDataMainFormTest, TheGridsPaintTheTablesRowsInOrder)
{
    struct TCase
    {
        PmGrids::TPmGrid* Grid;
        PmList::TPmTable* Table;
        TCheckBox* Box;
    } cases[] = {{FForm->PmGrid1, FForm->PmTable1, FForm->CheckBox1},
                 {FForm->PmGrid2, FForm->PmTable2, FForm->CheckBox2}};
    for (const TCase& c : cases) {
        // The painted rows must equal the dataset's first rows, which shows the grid draws from
        // the first record in dataset order. At least three rows must be visible.
        const QStringList filtered = PaintedComponents(c.Grid);
        ASSERT_GE(filtered.size(), 3);
        EXPECT_EQ(filtered, FirstComponents(c.Table, filtered.size()));
        for (const QString& name : filtered)
            EXPECT_FALSE(name.contains("Common")) << name.toStdString();

        // With the box cleared the base classes come back, on screen too.
        QTest::mouseClick(c.Box->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(8, 8));
        QApplication::processEvents();
        const QStringList all = PaintedComponents(c.Grid);
        ASSERT_GE(all.size(), 3);
        EXPECT_EQ(all, FirstComponents(c.Table, all.size()));
        // The lists must differ, because the unfiltered data starts with TPmCustomData, which the
        // filter hides.
        EXPECT_NE(all, filtered);
    }
    // Both boxes are cleared by now, so each grid starts with the base classes.
    EXPECT_EQ(PaintedComponents(FForm->PmGrid1).mid(0, 3),
              QStringList({"TPmCustomData", "TPmData", "TPmCustomDataSet"}));
    EXPECT_EQ(PaintedComponents(FForm->PmGrid2).mid(0, 2),
              QStringList({"TPmCustomDataProvider", "TPmCommonDataProvider"}));
}

TEST_F(PmDataMainFormTest, AFillerClickClosesAndReopensTheGridsTable)
{
    PmGrids::TPmGrid* grid = FForm->PmGrid1;
    // Cell (0,0) is the top-left filler cell. A zero-width rectangle would make the clicks below
    // meaningless, so the test stops first.
    const TRect filler = grid->CellRect(0, 0);
    ASSERT_GT(filler.Right, filler.Left);
    const QPoint onFiller((filler.Left + filler.Right) / 2, (filler.Top + filler.Bottom) / 2);
    const TRect data = grid->CellRect(2, 2);
    const QPoint onData((data.Left + data.Right) / 2, (data.Top + data.Bottom) / 2);

    // A click on the filler closes only this grid's table; a closed table paints no Component
    // texts.
    QTest::mouseClick(grid->Widget(), Qt::LeftButton, Qt::NoModifier, onFiller);
    EXPECT_FALSE(FForm->PmTable1->Active());
    EXPECT_TRUE(FForm->PmTable2->Active()) << "only the clicked grid's table closes";
    EXPECT_TRUE(PaintedComponents(grid).isEmpty());

    // A press on the filler released elsewhere is no click.
    QTest::mousePress(grid->Widget(), Qt::LeftButton, Qt::NoModifier, onFiller);
    // Press and release on different cells, the filler and data cell (2,2), must leave the table
    // closed.
    QTest::mouseRelease(grid->Widget(), Qt::LeftButton, Qt::NoModifier, onData);
    EXPECT_FALSE(FForm->PmTable1->Active());

    // A second full click on the filler reopens the table, and the grid paints its first rows
    // again.
    QTest::mouseClick(grid->Widget(), Qt::LeftButton, Qt::NoModifier, onFiller);
    ASSERT_TRUE(FForm->PmTable1->Active());
    const QStringList shown = PaintedComponents(grid);
    ASSERT_GE(shown.size(), 3);
    EXPECT_EQ(shown, FirstComponents(FForm->PmTable1, shown.size()));
}

TEST_F(PmDataMainFormTest, AClickOnTheComponentTitleSortsByIt)
{
    PmGrids::TPmGrid* grid = FForm->PmGrid1;
    PmGrids::TPmColumn* column = grid->Columns()->FindColumn(QStringLiteral("Component"));
    ASSERT_NE(column, nullptr);
    // The title cell is row 0 of the grid column that shows "Component".
    const TRect title = grid->CellRect(grid->RawColumn(column->Index()), 0);
    ASSERT_GT(title.Right, title.Left);
    const QPoint onTitle((title.Left + title.Right) / 2, (title.Top + title.Bottom) / 2);

    // The expected order is a case-insensitive sort of the currently filtered rows.
    QStringList sorted = Components(FForm->PmTable1);
    std::sort(sorted.begin(), sorted.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });

    // The first click sorts ascending and marks the title; both the dataset order and the painted
    // top rows must follow the sort.
    QTest::mouseClick(grid->Widget(), Qt::LeftButton, Qt::NoModifier, onTitle);
    EXPECT_EQ(column->Title()->Marker(), PmGrids::tmAscend);
    EXPECT_EQ(Components(FForm->PmTable1), sorted);
    const QStringList ascending = PaintedComponents(grid);
    ASSERT_GE(ascending.size(), 3);
    EXPECT_EQ(ascending, sorted.mid(0, ascending.size()));

    // A second click switches to descending, and the expected list is the ascending one reversed.
    QTest::mouseClick(grid->Widget(), Qt::LeftButton, Qt::NoModifier, onTitle);
    EXPECT_EQ(column->Title()->Marker(), PmGrids::tmDescend);
    std::reverse(sorted.begin(), sorted.end());
    EXPECT_EQ(Components(FForm->PmTable1), sorted);
}

} // namespace

// The grid over a dataset as a person sees it: titles, the indicator, one
// row per record buffer, the blank row, and the reactions to dataset changes
// and option changes.

#include "GridFixture.h"
#include "GridItems.h"

#include "pack/data/PmList.h"
#include "platform/db/DbConsts.h"
#include "platform/db/Field.h"

#include <QPainter>

namespace PmGridTest {

// Fixture for the layout tests; every test but LineCountLimits calls the fixture's Open first, and
// ShowsATable puts the fixture's own Source back on the grid before it ends.
class PmGridLayout : public GridFixture
{
protected:
    // The texts of the data rows of one column, as painted from the buffers.
    QStringList RowTexts(int DataCol)
    {
        // Loops to the data link's RecordCount rather than its BufferCount, so on a dataset
        // shorter than a page the list is shorter too; index 0 is the first data row under the
        // titles.
        QStringList texts;
        for (int row = 0; row < Grid->DataLink()->RecordCount(); ++row)
            texts << CellText(DataCol, row);
        return texts;
    }
};

TEST_F(PmGridLayout, TitlesIndicatorAndOneRowPerBuffer)
{
    Open();
    // One title row and an indicator one column wide; the five columns are that indicator plus
    // four data columns, as OptionsRedoTheLayout sees four once the indicator is off.
    EXPECT_EQ(Grid->TitleRowCount(), 1);
    EXPECT_EQ(Grid->IndicatorOffset(), 1);
    EXPECT_EQ(Grid->ColCount(), 5);
    // The page is how many data rows fit; the link keeps one buffer per row and the grid adds the
    // title row, so a page of 12 gives 13 rows.
    const int page = Grid->PageSize();
    EXPECT_GT(page, 5);
    EXPECT_EQ(Grid->DataLink()->BufferCount(), page);
    EXPECT_EQ(Grid->RowCount(), 1 + page);
    // The rows hold consecutive records.
    EXPECT_EQ(RowTexts(1).first(), QStringLiteral("Name1"));
    // Record n shows in data row n - 1, so the last buffered row carries the page size as its
    // number; this needs at least a page of records in the fixture's data.
    EXPECT_EQ(RowTexts(1).at(page - 1), QStringLiteral("Name%1").arg(page));
    // Growing the window adds buffers.
    Grid->SetBounds(0, 0, 400, 600);
    // The resize reaches the page size and the buffers only once pending events have run.
    QApplication::processEvents();
    EXPECT_GT(Grid->PageSize(), page);
    EXPECT_EQ(Grid->DataLink()->BufferCount(), Grid->PageSize());
    EXPECT_EQ(Grid->RowCount(), 1 + Grid->PageSize());
}

TEST_F(PmGridLayout, PaintsTitlesTextsAndTheIndicator)
{
    Open();
    // Two steps down from the first record is the third record, which sits in grid row 3 under the
    // one title row.
    Data->MoveBy(2);
    QApplication::processEvents();
    EXPECT_EQ(Grid->Row(), 3);
    const QImage image = Grab();
    image.save(QStringLiteral("/tmp/pm_grid_layout.png"));
    // Title captions and field texts leave ink; the indicator marks row 3 only.
    EXPECT_TRUE(HasInk(image, Grid->CellRect(2, 0)));
    EXPECT_TRUE(HasInk(image, Grid->CellRect(2, 1)));
    // Empty indicator cells show only the fixed cell's face.
    const QImage idle = image.copy(Grid->CellRect(0, 1).ToQRect());
    EXPECT_NE(image.copy(Grid->CellRect(0, 3).ToQRect()), idle);
    EXPECT_EQ(image.copy(Grid->CellRect(0, 4).ToQRect()), idle);
}

TEST_F(PmGridLayout, EmptyDataSetShowsOneBlankRow)
{
    Contacts.clear();
    Open();
    // With no records the grid still has the title row and one blank row, and the data area is
    // exactly one row high.
    EXPECT_EQ(Grid->RowCount(), 2);
    EXPECT_EQ(Grid->DataRowCount(), 0);
    EXPECT_EQ(Grid->DataRowsHeight(), Grid->RowHeight());
    const QImage image = Grab();
    EXPECT_FALSE(HasInk(image, Grid->CellRect(2, 1)));
}

TEST_F(PmGridLayout, EditsShowAtOnce)
{
    Open();
    Data->Edit();
    Data->FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("Changed"));
    // The cell shows the edit buffer before Post; the stored contact is checked only after Post.
    EXPECT_EQ(CellText(1, 0), QStringLiteral("Changed"));
    Data->Post();
    EXPECT_EQ(Contacts[0].Name, QStringLiteral("Changed"));
    EXPECT_EQ(CellText(1, 0), QStringLiteral("Changed"));
    // Moving on first makes the insert land at the second position, whose grid row is that
    // position plus the one title row.
    Data->Next();
    Data->Insert();
    Data->FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("New"));
    Data->Post();
    EXPECT_EQ(CellText(1, Grid->Position()), QStringLiteral("New"));
    EXPECT_EQ(Grid->Row(), Grid->TitleRowCount() + Grid->Position());
    Data->Delete();
    // After deleting the inserted record another one fills its position, and one insert plus one
    // delete leaves the list at 50.
    EXPECT_NE(CellText(1, Grid->Position()), QStringLiteral("New"));
    EXPECT_EQ(Contacts.size(), 50u);
}

TEST_F(PmGridLayout, OptionsRedoTheLayout)
{
    Open();
    const int rowHeight = Grid->DefaultRowHeight();
    const int page = Grid->PageSize();
    // Dropping titles and the indicator removes the title row and one column, and the freed height
    // fits at least one more data row.
    Grid->SetOptions(Grid->Options() & ~TPmGridOptions(dgTitles | dgIndicator));
    EXPECT_EQ(Grid->TitleRowCount(), 0);
    EXPECT_EQ(Grid->ColCount(), 4);
    EXPECT_GE(Grid->PageSize(), page + 1);
    Grid->SetOptions(Grid->Options() | dgTitles | dgIndicator);
    // Two lines per row add one line height to the default row height, so fewer rows fit; a row of
    // 20 with lines of 16 becomes 36.
    Grid->SetLinesCount(2);
    EXPECT_EQ(Grid->DefaultRowHeight(), rowHeight + Grid->LineHeight());
    EXPECT_LT(Grid->PageSize(), page);
    // Without row lines the row also loses the grid line width: with a width of 1, 36 becomes 35.
    Grid->SetOptions(Grid->Options() & ~TPmGridOptions(dgRowLines));
    EXPECT_EQ(Grid->DefaultRowHeight(), rowHeight + Grid->LineHeight() - Grid->GridLineWidth());
}

TEST_F(PmGridLayout, LineCountLimits)
{
    // Runs without Open: the line count is kept at 1 or more and at most the maximum, a minimum
    // above the maximum is cut down to it, and an indicator width of 5 comes back as 11.
    Grid->SetLinesCount(0);
    EXPECT_EQ(Grid->LinesCount(), 1);
    Grid->SetLinesCount(-5);
    EXPECT_EQ(Grid->LinesCount(), 1);
    Grid->SetLinesCountMax(3);
    Grid->SetLinesCount(10);
    EXPECT_EQ(Grid->LinesCount(), 3);
    Grid->SetLinesCountMin(4);
    EXPECT_EQ(Grid->LinesCountMin(), 3);
    Grid->SetIndicatorWidth(5);
    EXPECT_EQ(Grid->IndicatorWidth(), 11);
}

TEST_F(PmGridLayout, TotalFooterAddsTheBlankRow)
{
    Open();
    // Turning on the total footer also turns on the blank row, with one total row and no rows of
    // total fields.
    Grid->SetOptionsEx(Grid->OptionsEx() | dgTotalFooter);
    EXPECT_TRUE(Grid->OptionsEx().testFlag(dgBlankRow));
    EXPECT_EQ(Grid->TotalRowCount(), 1);
    EXPECT_EQ(Grid->TotalFieldsRowCount(), 0);
    // The blank row takes what is left between the data and the footer.
    const int blankRow = Grid->RowCount() - 2;
    EXPECT_EQ(Grid->RowHeights(blankRow), std::max(Grid->BlankHeight(), 0) - Grid->RowLineWidth());
}

TEST_F(PmGridLayout, RefusesAUnidirectionalDataSet)
{
    // A dataset made unidirectional before anything links to it.
    class TOneWay : public TPmData
    {
    public:
        TOneWay() : TPmData(nullptr) { SetUniDirectional(true); }
    };
    TOneWay oneWay;
    BindContacts(&oneWay, Contacts);
    TDataSource source;
    source.SetDataSet(&oneWay);
    TPmGrid grid;
    grid.SetDataSource(&source);
    try {
        // Opening while the grid is linked must raise the unidirectional error, and the grid's
        // link stays inactive afterwards.
        oneWay.Open();
        FAIL() << "no error";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), QString::fromLatin1(DbConsts::SDataSetUnidirectional));
    }
    EXPECT_FALSE(grid.DataLink()->Active());
}

TEST_F(PmGridLayout, ShowsATable)
{
    // A table over TGridItem: its two fields become the grid's two columns and the three appended
    // rows its three records.
    PmList::TPmTable table(nullptr, ClassOf<TGridItem>());
    table.Open();
    for (int i = 1; i <= 3; ++i)
        table.AppendRecord({Variant(i), Variant(QStringLiteral("Row %1").arg(i))});
    TDataSource source;
    source.SetDataSet(&table);
    Grid->SetDataSource(&source);
    QApplication::processEvents();
    EXPECT_EQ(Grid->Columns()->Count(), 2);
    EXPECT_EQ(Grid->DataLink()->RecordCount(), 3);
    EXPECT_EQ(CellText(1, 0), QStringLiteral("Row 1"));
    EXPECT_EQ(CellText(1, 2), QStringLiteral("Row 3"));
    // The table and its source are locals that end with the test, so the grid goes back to the
    // fixture's Source first.
    Grid->SetDataSource(Source);
}

}  // namespace PmGridTest

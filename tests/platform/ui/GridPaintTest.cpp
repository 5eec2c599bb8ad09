// What a person sees of a generic grid: lines, fixed colours, cell contents
// at their rectangles, the selection, and the area past the last cell.

#include "tests/platform/ui/GridTestGrid.h"

#include "platform/ui/Colors.h"

#include <gtest/gtest.h>

namespace {

QColor Pixel(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y);
}

// Number of pixels in a rectangle that differ from a colour: text shows there.
int InkIn(const QImage& image, const TRect& rect, const QColor& background)
{
    int ink = 0;
    for (int y = rect.Top; y < rect.Bottom; ++y)
        for (int x = rect.Left; x < rect.Right; ++x)
            ink += image.pixelColor(x, y) != background;
    return ink;
}

class GridPaint : public ::testing::Test
{
protected:
    GridPaint() : grid(4, 4, 230, 100)
    {
        grid.SetDrawingStyle(gdsClassic);
        grid.SetColor(clWhite);
        grid.SetFixedColor(clYellow);
        grid.SetDefaultColWidth(50);  // each column 51 pixels with its line
        grid.SetDefaultRowHeight(20);
        grid.SetOptions(grid.Options() & ~goRangeSelect);
    }
    TTestGrid grid;
};

TEST_F(GridPaint, LinesFixedColoursAndTextsAtTheirRectangles)
{
    const QImage image = grid.Render();
    image.save(QStringLiteral("/tmp/grid-paint.png"));

    // One DrawCell per shown cell, fixed ones marked, at CellRect.
    ASSERT_EQ(grid.Calls.size(), 16u);
    for (const auto& call : grid.Calls) {
        EXPECT_EQ(call.Rect, grid.CellRect(call.Col, call.Row));
        EXPECT_EQ(bool(call.State & gdFixed), call.Col == 0 || call.Row == 0) << call.Col << "," << call.Row;
        EXPECT_GT(InkIn(image, call.Rect, Pixel(image, call.Rect.Right - 2, call.Rect.Bottom - 2)), 8)
            << "no text in " << call.Col << "," << call.Row;
    }
    // Fixed cells in the fixed colour (inside the raised edge), others white.
    EXPECT_EQ(Pixel(image, 45, 17), QColor(Qt::yellow));
    EXPECT_EQ(Pixel(image, 45, 38), QColor(Qt::yellow));
    EXPECT_EQ(Pixel(image, 150, 60), QColor(Qt::white));
    // Lines: black between fixed cells, silver between the others.
    EXPECT_EQ(Pixel(image, 50, 10), QColor(Qt::black));
    EXPECT_EQ(Pixel(image, 30, 20), QColor(Qt::black));
    EXPECT_EQ(Pixel(image, 101, 50), QColor(192, 192, 192));
    EXPECT_EQ(Pixel(image, 120, 41), QColor(192, 192, 192));
    // Past the last column: the grid's colour.
    EXPECT_EQ(Pixel(image, 220, 10), QColor(Qt::white));
}

TEST_F(GridPaint, CurrentCellIsSelectedAndFocused)
{
    grid.SetOptions(grid.Options() | goDrawFocusSelected);
    grid.ShowFocused();
    grid.SetCol(2);
    grid.SetRow(2);
    const QImage image = grid.Render();
    const auto* call = grid.Find(2, 2);
    ASSERT_NE(call, nullptr);
    EXPECT_TRUE(call->State & gdSelected);
    EXPECT_TRUE(call->State & gdFocused);
    EXPECT_FALSE(grid.Find(1, 2)->State & gdSelected);
    const QColor highlight = grid.Handle()->palette().color(QPalette::Highlight);
    EXPECT_EQ(Pixel(image, call->Rect.Right - 3, call->Rect.Bottom - 3), highlight);
    grid.Handle()->hide();
}

TEST_F(GridPaint, RowSelectSelectsTheWholeRow)
{
    grid.SetOptions(grid.Options() | goRowSelect);
    grid.SetRow(3);
    grid.Render();
    for (int col = 1; col < 4; ++col)
        EXPECT_TRUE(grid.Find(col, 3)->State & gdRowSelected) << col;
    EXPECT_FALSE(grid.Find(1, 2)->State & gdSelected);
}

TEST_F(GridPaint, EachDrawingStyleFillsTheFixedCells)
{
    for (TGridDrawingStyle style : {gdsClassic, gdsThemed, gdsGradient}) {
        grid.SetDrawingStyle(style);
        const QImage image = grid.Render();
        image.save(QStringLiteral("/tmp/grid-style-%1.png").arg(int(style)));
        EXPECT_NE(Pixel(image, 45, 17), QColor(Qt::white)) << style;
        EXPECT_EQ(Pixel(image, 150, 60), QColor(Qt::white)) << style;
    }
}

}  // namespace

// Geometry of the generic grid: where cells show, which cell a point hits,
// sizes that survive count changes, negative sizes, and a grid of a hundred
// million rows.

#include "tests/platform/ui/GridTestGrid.h"

#include <gtest/gtest.h>

namespace {

struct LayoutCase
{
    const char* Name;
    int LineWidth;
    int LeftCol;
    int TopRow;
    std::vector<std::pair<int, int>> ColWidths;   // index, width
    std::vector<std::pair<int, int>> RowHeights;  // index, height
};

void PrintTo(const LayoutCase& c, std::ostream* os)
{
    *os << c.Name;
}

class GridLayout : public ::testing::TestWithParam<LayoutCase>
{
};

// Every shown cell is hit by every pixel of its rectangle and its lines, and
// every pixel that hits a cell lies in that cell's rectangle or its lines.
TEST_P(GridLayout, CellRectAndMouseCoordAgree)
{
    const LayoutCase& c = GetParam();
    TTestGrid grid(8, 30, 300, 200);
    grid.SetFixedCols(1);
    grid.SetFixedRows(1);
    grid.SetDefaultColWidth(40);
    grid.SetDefaultRowHeight(18);
    grid.SetGridLineWidth(c.LineWidth);
    for (auto [index, width] : c.ColWidths)
        grid.SetColWidths(index, width);
    for (auto [index, height] : c.RowHeights)
        grid.SetRowHeights(index, height);
    grid.SetLeftCol(c.LeftCol);
    grid.SetTopRow(c.TopRow);

    int shown = 0;
    for (int col = 0; col < grid.ColCount(); ++col)
        for (int row = 0; row < grid.RowCount(); ++row) {
            const TRect rect = grid.CellRect(col, row);
            if (rect.IsEmpty())
                continue;
            ++shown;
            EXPECT_TRUE((col < 1 || col >= grid.LeftCol()) && (row < 1 || row >= grid.TopRow()))
                << "scrolled-away cell " << col << "," << row << " has a rectangle";
            for (TPoint p : {rect.TopLeft(), TPoint(rect.Right - 1, rect.Bottom - 1),
                             TPoint(rect.Right + c.LineWidth - 1, rect.Bottom + c.LineWidth - 1)}) {
                if (p.X >= grid.ClientWidth() || p.Y >= grid.ClientHeight())
                    continue;  // the line of a cell cut by the client edge
                const TGridCoord hit = grid.MouseCoord(p.X, p.Y);
                EXPECT_EQ(hit.X, col) << p.X << "," << p.Y;
                EXPECT_EQ(hit.Y, row) << p.X << "," << p.Y;
            }
        }
    EXPECT_GT(shown, 10);

    TGridDrawInfo info;
    grid.CalcDrawInfo(info);
    for (int y = -2; y < info.Vert.GridExtent + 3; y += 1)
        for (int x = -2; x < info.Horz.GridExtent + 3; x += 3) {
            const TGridCoord hit = grid.MouseCoord(x, y);
            if (hit.X < 0) {
                EXPECT_EQ(hit.Y, -1);
                continue;
            }
            const TRect rect = grid.CellRect(hit.X, hit.Y);
            ASSERT_FALSE(rect.IsEmpty()) << x << "," << y << " hit a cell that does not show";
            EXPECT_TRUE(x >= rect.Left && x < rect.Right + c.LineWidth && y >= rect.Top &&
                        y < rect.Bottom + c.LineWidth)
                << x << "," << y;
        }
    EXPECT_EQ(grid.MouseCoord(info.Horz.GridBoundary, 5).X, -1);
    EXPECT_EQ(grid.MouseCoord(5, info.Vert.GridBoundary).Y, -1);
    EXPECT_EQ(grid.MouseCoord(-1, 5).X, -1);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, GridLayout,
    ::testing::Values(LayoutCase{"plain", 1, 1, 1, {}, {}},
                      LayoutCase{"scrolled", 1, 3, 12, {}, {}},
                      LayoutCase{"no_lines", 0, 2, 5, {{2, 25}, {3, 70}}, {{6, 40}}},
                      LayoutCase{"wide_lines", 3, 1, 1, {{0, 20}}, {{0, 30}}},
                      LayoutCase{"negative_sizes", 1, 1, 1, {{2, -1}, {4, -7}, {5, 0}}, {{1, -1}, {3, -30}}},
                      LayoutCase{"hidden_fixed", 1, 1, 1, {{0, -1}}, {{0, -1}}}),
    [](const auto& info) { return std::string(info.param.Name); });

// A column or row of extent 0 is neither painted nor hit, and takes no room.
TEST(GridLayoutSizes, NegativeSizesHideTheCell)
{
    TTestGrid grid(6, 6, 400, 200);
    grid.SetDefaultColWidth(40);
    grid.SetDefaultRowHeight(18);
    grid.SetColWidths(2, -1);  // - line width: extent 0
    grid.SetRowHeights(3, -5);
    grid.Render();
    for (const auto& call : grid.Calls) {
        EXPECT_NE(call.Col, 2);
        EXPECT_NE(call.Row, 3);
    }
    EXPECT_TRUE(grid.CellRect(2, 1).IsEmpty());
    EXPECT_TRUE(grid.CellRect(1, 3).IsEmpty());
    EXPECT_EQ(grid.CellRect(3, 1).Left, grid.CellRect(1, 1).Right + 1);  // column 3 follows column 1
    EXPECT_EQ(grid.CellRect(1, 4).Top, grid.CellRect(1, 2).Bottom + 1);
    for (int x = 0; x < 250; ++x)
        EXPECT_NE(grid.MouseCoord(x, 25).X, 2);
}

TEST(GridLayoutSizes, CountChangesKeepTheSizesThatRemain)
{
    TTestGrid grid(6, 6);
    grid.SetColWidths(1, 11);
    grid.SetColWidths(4, 44);
    grid.SetRowHeights(2, 22);
    grid.SetRowHeights(5, 55);
    grid.SetColCount(3);
    grid.SetRowCount(4);
    grid.SetColCount(6);
    grid.SetRowCount(7);
    EXPECT_EQ(grid.ColWidths(1), 11);
    EXPECT_EQ(grid.ColWidths(4), grid.DefaultColWidth());  // it was cut off, and comes back new
    EXPECT_EQ(grid.RowHeights(2), 22);
    EXPECT_EQ(grid.RowHeights(5), grid.DefaultRowHeight());
}

TEST(GridLayoutSizes, MoveColumnCarriesItsWidthAndTheCurrentColumn)
{
    TTestGrid grid(6, 4);
    grid.SetColWidths(1, 11);
    grid.SetColWidths(3, 33);
    grid.SetCol(1);
    grid.MoveColumn(1, 4);
    EXPECT_EQ(grid.ColWidths(4), 11);
    EXPECT_EQ(grid.ColWidths(2), 33);
    EXPECT_EQ(grid.Col(), 4);
    EXPECT_TRUE(grid.Events.contains(QStringLiteral("ColumnMoved 1 4")));
}

// Zero-extent rows count as wholly visible: a descendant can take rows out
// of the page by sizing them to minus the line width.
TEST(GridLayoutSizes, VisibleRowCountCountsEmptyRows)
{
    TTestGrid grid(3, 1000, 200, 1 + 20 + 10 * 20);
    grid.SetDefaultRowHeight(19);  // 20 with the line
    const int plain = grid.VisibleRowCount();
    EXPECT_EQ(plain, 10);
    grid.SetRowHeights(1, -1);
    grid.SetTopRow(1);
    EXPECT_EQ(grid.VisibleRowCount(), plain + 1);
}

TEST(GridLayoutSizes, HundredMillionRows)
{
    TTestGrid grid(4, 100000000, 300, 200);
    grid.SetRow(grid.RowCount() - 1);
    EXPECT_EQ(grid.Row(), 99999999);
    const TRect last = grid.CellRect(1, 99999999);
    ASSERT_FALSE(last.IsEmpty());
    EXPECT_EQ(grid.MouseCoord(last.Left + 1, last.Top + 1).Y, 99999999);
    EXPECT_EQ(grid.TopRow() + grid.VisibleRowCount() - 1, 99999999);
    grid.Render();
    EXPECT_LT(grid.Calls.size(), 100u);
    EXPECT_EQ(grid.ScrollBar(sbVertical)->value(), grid.TopRow());
    EXPECT_FALSE(grid.ScrollBar(sbVertical)->isHidden());
    EXPECT_EQ(grid.ScrollBar(sbVertical)->geometry().right() + 1, grid.Width());
    EXPECT_EQ(grid.ClientWidth(), grid.Width() - grid.ScrollBar(sbVertical)->width());
}

}  // namespace

// Mouse and keys on a generic grid, through the same event path a real click,
// drag, wheel turn or key press takes.

#include "tests/platform/ui/GridTestGrid.h"

#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// Returns the middle pixel of a rectangle, so clicks land inside a cell and away from its lines.
QPoint Centre(const TRect& rect)
{
    return QPoint((rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2);
}

class GridInput : public ::testing::Test
{
protected:
    // Cells of 60 by 20 make pixel positions predictable; the grid is shown and focused so
    // simulated mouse and key events reach it.
    GridInput() : grid(6, 100, 300, 200)
    {
        grid.SetDefaultColWidth(60);
        grid.SetDefaultRowHeight(20);
        grid.ShowFocused();
    }
    ~GridInput() override { grid.Handle()->hide(); }
    QWidget* Window() { return grid.Handle(); }

    TTestGrid grid;
};

TEST_F(GridInput, ClickSelectsACellAndShiftClickARange)
{
    QTest::mouseClick(Window(), Qt::LeftButton, {}, Centre(grid.CellRect(3, 2)));
    EXPECT_EQ(grid.Col(), 3);
    EXPECT_EQ(grid.Row(), 2);
    // Shift-click spans from the current cell (3, 2) to (2, 4), and the selection comes out as
    // left, top, right, bottom: 2, 2, 3, 4.
    QTest::mouseClick(Window(), Qt::LeftButton, Qt::ShiftModifier, Centre(grid.CellRect(2, 4)));
    EXPECT_EQ(grid.Selection(), (TGridRect{2, 2, 3, 4}));
    // A click on a fixed cell or past the last cell moves nothing.
    QTest::mouseClick(Window(), Qt::LeftButton, {}, Centre(grid.CellRect(0, 3)));
    // Column 0 is fixed, so the click leaves the current cell at (2, 4), where the shift-click put
    // it.
    EXPECT_EQ(grid.Col(), 2);
    EXPECT_EQ(grid.Row(), 4);
}

TEST_F(GridInput, DraggingAColumnBorderResizesTheColumn)
{
    grid.SetOptions(grid.Options() | goColSizing);
    const TRect title = grid.CellRect(1, 0);
    const QPoint border(title.Right, Centre(title).y());  // the line after column 1
    // Sizing finds the border only within fixed rows; the same x in a data row gives false.
    EXPECT_TRUE(grid.Sizing(border.x(), border.y()));
    EXPECT_FALSE(grid.Sizing(border.x(), Centre(grid.CellRect(1, 3)).y()));  // only in the fixed rows
    // Events is cleared so the check below sees only what this drag fired.
    grid.Events.clear();
    QTest::mousePress(Window(), Qt::LeftButton, {}, border);
    QTest::mouseMove(Window(), border + QPoint(30, 0));
    // During the drag the grid is in column-sizing state, and it returns to normal after the
    // release.
    EXPECT_EQ(grid.FGridState, gsColSizing);
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, border + QPoint(30, 0));
    // A 30-pixel drag widens column 1 from 60 to 90 and leaves column 2 at 60.
    EXPECT_EQ(grid.ColWidths(1), 90);
    EXPECT_EQ(grid.ColWidths(2), 60);
    EXPECT_TRUE(grid.Events.contains(QStringLiteral("ColWidthsChanged")));
    EXPECT_EQ(grid.FGridState, gsNormal);
}

TEST_F(GridInput, DraggingATitleMovesTheColumn)
{
    grid.SetOptions(grid.Options() | goColMoving);
    // A width of 50, different from the default, shows whether the width travels with the moved
    // column.
    grid.SetColWidths(1, 50);
    grid.SetCol(1);
    grid.Events.clear();
    const QPoint from = Centre(grid.CellRect(1, 0)), to = Centre(grid.CellRect(3, 0));
    QTest::mousePress(Window(), Qt::LeftButton, {}, from);
    // A small first move starts the drag before the pointer reaches column 3.
    QTest::mouseMove(Window(), from + QPoint(10, 0));
    QTest::mouseMove(Window(), to);
    EXPECT_EQ(grid.FGridState, gsColMoving);
    const QImage feedback = Window()->grab().toImage();
    feedback.save(QStringLiteral("/tmp/grid-moving.png"));
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, to);
    // On release column 1 lands at index 3, taking its width and the current column with it; the
    // failure message lists every event, separated by bars.
    EXPECT_TRUE(grid.Events.contains(QStringLiteral("ColumnMoved 1 3"))) << grid.Events.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(grid.ColWidths(3), 50);
    EXPECT_EQ(grid.Col(), 3);
}

TEST_F(GridInput, TheWheelScrollsRows)
{
    const int top = grid.TopRow();
    const QPoint at = Centre(grid.CellRect(2, 2));
    // One notch of -120, the wheel turned toward the user, scrolls down and raises TopRow; the
    // +120 notch below scrolls back by the same amount.
    QWheelEvent down(at, Window()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(Window(), &down);
    EXPECT_GT(grid.TopRow(), top);
    QWheelEvent up(at, Window()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    QApplication::sendEvent(Window(), &up);
    EXPECT_EQ(grid.TopRow(), top);
    // TopLeftChanged reports the left column, which stays 1, and then the top row.
    EXPECT_TRUE(grid.Events.contains(QStringLiteral("TopLeftChanged 1,%1").arg(top)));
}

// Each key moves the current cell where a desktop grid moves it, and the
// view follows so the cell shows.
TEST_F(GridInput, KeysMoveTheCurrentCellIntoView)
{
    // One key press, and the column and row the current cell must reach after it.
    struct Step
    {
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        int Col;
        int Row;
    };
    // PageDown and PageUp move by the number of rows that fit, so the expected rows are derived
    // from it rather than fixed.
    const int page = grid.VisibleRowCount();
    // From (1, 1): End goes to the last column, 5; Ctrl+End to the last cell, (5, 99); Ctrl+Home
    // back to the first non-fixed cell, (1, 1).
    const Step steps[] = {
        {Qt::Key_Down, {}, 1, 2},
        {Qt::Key_Right, {}, 2, 2},
        {Qt::Key_End, {}, 5, 2},
        {Qt::Key_Home, {}, 1, 2},
        {Qt::Key_PageDown, {}, 1, 2 + page},
        {Qt::Key_PageUp, {}, 1, 2},
        {Qt::Key_End, Qt::ControlModifier, 5, 99},
        {Qt::Key_Up, {}, 5, 98},
        {Qt::Key_Home, Qt::ControlModifier, 1, 1},
        {Qt::Key_Left, {}, 1, 1},  // stays: column 0 is fixed
    };
    for (const Step& step : steps) {
        QTest::keyClick(Window(), step.Key, step.Modifiers);
        EXPECT_EQ(grid.Col(), step.Col) << QTest::toString(step.Key);
        EXPECT_EQ(grid.Row(), step.Row) << QTest::toString(step.Key);
        // After each key the current cell must still have a rectangle, so the grid has scrolled it
        // into view.
        EXPECT_FALSE(grid.CellRect(grid.Col(), grid.Row()).IsEmpty()) << "current cell out of view";
    }
}

TEST_F(GridInput, TabMovesBetweenColumnsOnlyWithGoTabs)
{
    // Starting at column 1, Tab leaves the column unchanged.
    QTest::keyClick(Window(), Qt::Key_Tab);
    EXPECT_EQ(grid.Col(), 1);  // without goTabs the key is not the grid's
    grid.SetOptions(grid.Options() | goTabs);
    // With column 2 no longer a tab stop, Tab from column 1 skips to column 3.
    grid.SetTabStops(2, false);
    QTest::keyClick(Window(), Qt::Key_Tab);
    EXPECT_EQ(grid.Col(), 3);  // column 2 is not a tab stop
    grid.SetCol(5);
    // Tab from the last column wraps to column 1 of the next row, and Shift+Tab from there goes
    // back to column 5 of the row before.
    QTest::keyClick(Window(), Qt::Key_Tab);
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(grid.Row(), 2);  // wrapped to the next row
    QTest::keyClick(Window(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(grid.Col(), 5);
    EXPECT_EQ(grid.Row(), 1);
}

}  // namespace

// The in-place edit of the generic grid: opened by F2, Enter or typing, over
// the current cell; its text reaches SetEditText; Esc takes it back; it
// moves with scrolling and hands navigation keys back to the grid.

#include "tests/platform/ui/GridTestGrid.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

// Fixture: a grid with editing on, cell (2, 3) holding "old", and that cell current, so each test
// starts with the editor closed over a known text.
class GridEditor : public ::testing::Test
{
protected:
    GridEditor() : grid(5, 50, 300, 200)
    {
        // goEditing is required; without it F2 opens nothing, as the last test shows.
        grid.SetOptions(grid.Options() | goEditing);
        grid.Texts[std::make_pair(2, 3)] = QStringLiteral("old");
        // The grid is shown and focused so key clicks sent to its window are handled like real key
        // presses.
        grid.ShowFocused();
        grid.SetCol(2);
        grid.SetRow(3);
    }
    // Hides the window so no later test starts with this grid still on screen.
    ~GridEditor() override { grid.Handle()->hide(); }
    QWidget* Window() { return grid.Handle(); }
    TInplaceEdit* Editor() { return grid.InplaceEditor(); }
    // The editor widget's geometry as a TRect, for comparison with CellRect.
    TRect EditorRect() { return TRect(Editor()->Handle()->geometry()); }

    TTestGrid grid;
};

TEST_F(GridEditor, F2OpensOverTheCellTypedTextReachesTheGridEscTakesItBack)
{
    QTest::keyClick(Window(), Qt::Key_F2);
    ASSERT_TRUE(grid.EditorMode());
    ASSERT_NE(Editor(), nullptr);
    EXPECT_TRUE(Editor()->Visible());
    // The editor lies exactly on the current cell, column 2 and row 3.
    EXPECT_EQ(EditorRect(), grid.CellRect(2, 3));
    EXPECT_EQ(Editor()->Text(), QStringLiteral("old"));
    EXPECT_TRUE(Editor()->Handle()->hasFocus());

    // Typing replaces all of "old", so the editor opens with its text selected, and the grid
    // already holds "new" before the editor closes.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("new"));
    EXPECT_EQ(grid.Texts[std::make_pair(2, 3)], QStringLiteral("new"));
    EXPECT_TRUE(grid.Events.contains(QStringLiteral("SetEditText 2,3 new")));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(grid.EditorMode());
    EXPECT_FALSE(Editor()->Visible());
    // Escape brings back the text the cell had when the editor opened and returns focus to the
    // grid.
    EXPECT_EQ(grid.Texts[std::make_pair(2, 3)], QStringLiteral("old"));
    EXPECT_TRUE(Window()->hasFocus());
}

TEST_F(GridEditor, EnterOpensAndClosesKeepingTheText)
{
    QTest::keyClick(Window(), Qt::Key_Return);
    ASSERT_TRUE(grid.EditorMode());
    // End puts the caret after "old" so the typed "er" is appended, giving "older"; Return then
    // closes the editor and keeps the text.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("er"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(grid.EditorMode());
    EXPECT_EQ(grid.Texts[std::make_pair(2, 3)], QStringLiteral("older"));
}

TEST_F(GridEditor, TypingOnTheGridOpensTheEditorWithTheCharacter)
{
    QTest::keyClick(Window(), Qt::Key_X);
    ASSERT_TRUE(grid.EditorMode());
    // The key that opened the editor becomes its whole text, replacing "old" rather than adding to
    // it.
    EXPECT_EQ(Editor()->Text(), QStringLiteral("x"));
    EXPECT_EQ(grid.Texts[std::make_pair(2, 3)], QStringLiteral("x"));
}

TEST_F(GridEditor, NavigationKeysGoBackToTheGrid)
{
    QTest::keyClick(Window(), Qt::Key_F2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(grid.Row(), 4);
    EXPECT_FALSE(grid.EditorMode());  // moving on closes it without goAlwaysShowEditor

    grid.Texts[std::make_pair(2, 4)] = QStringLiteral("abc");
    // Turning on goAlwaysShowEditor opens the editor at once, with no key pressed.
    grid.SetOptions(grid.Options() | goAlwaysShowEditor);
    ASSERT_TRUE(grid.EditorMode());
    QWidget* edit = Editor()->Handle();
    QTest::keyClick(edit, Qt::Key_Home);   // inside the text first
    EXPECT_EQ(grid.Col(), 2);
    QTest::keyClick(edit, Qt::Key_Left);   // at its start: to the cell before
    EXPECT_EQ(grid.Col(), 1);
    // With goAlwaysShowEditor set, moving to another cell keeps the editor open and places it over
    // cell (1, 4).
    EXPECT_TRUE(grid.EditorMode());
    EXPECT_EQ(EditorRect(), grid.CellRect(1, 4));
}

TEST_F(GridEditor, TheEditorMovesWithScrollingAndHidesWhenScrolledAway)
{
    QTest::keyClick(Window(), Qt::Key_F2);
    // A top row of 2 keeps row 3 on screen, so the editor follows the cell's new rectangle.
    grid.SetTopRow(2);
    EXPECT_EQ(EditorRect(), grid.CellRect(2, 3));
    // Row 3 lies above a top row of 10, so the editor hides; scrolling back shows it again in the
    // same place.
    grid.SetTopRow(10);
    EXPECT_FALSE(Editor()->Visible());
    grid.SetTopRow(1);
    EXPECT_TRUE(Editor()->Visible());
    EXPECT_EQ(EditorRect(), grid.CellRect(2, 3));
}

TEST_F(GridEditor, InvalidateEditorReadsTheCellAgain)
{
    QTest::keyClick(Window(), Qt::Key_F2);
    grid.Texts[std::make_pair(2, 3)] = QStringLiteral("changed elsewhere");
    // InvalidateEditor reloads the editor's text from the grid, picking up a change made to the
    // cell while the editor was open.
    grid.InvalidateEditor();
    EXPECT_EQ(Editor()->Text(), QStringLiteral("changed elsewhere"));
}

TEST_F(GridEditor, NoEditorWithoutGoEditingOrWithRowSelect)
{
    grid.SetOptions(grid.Options() & ~goEditing);
    QTest::keyClick(Window(), Qt::Key_F2);
    EXPECT_FALSE(grid.EditorMode());
    // Even with goEditing back on, goRowSelect keeps F2 from opening the editor.
    grid.SetOptions(grid.Options() | goEditing | goRowSelect);
    QTest::keyClick(Window(), Qt::Key_F2);
    EXPECT_FALSE(grid.EditorMode());
}

}  // namespace

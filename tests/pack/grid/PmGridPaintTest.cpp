// Cell painting as a person sees it: a grid over a small dataset grabbed to
// an image and read at the pixels of its cells.

#include "GridFixture.h"
#include "platform/ui/Colors.h"

using namespace PmGridTest;

namespace {

class PmGridPaint : public GridFixture
{
protected:
    // The number of pixels in Rect with exactly the colour Color.
    static int CountColor(const QImage& Image, const TRect& Rect, TColor Color)
    {
        const QRgb rgb = QColor(ColorToQColor(Color)).rgb();
        int count = 0;
        for (int y = Rect.Top; y < Rect.Bottom; ++y)
            for (int x = Rect.Left; x < Rect.Right; ++x)
                count += Image.pixel(x, y) == rgb;
        return count;
    }

    // The right-most column of Rect that holds a pixel unlike the corner's.
    static int RightmostInk(const QImage& Image, const TRect& Rect)
    {
        const QRgb background = Image.pixel(Rect.Left + 1, Rect.Top + 1);
        for (int x = Rect.Right - 2; x > Rect.Left; --x)
            for (int y = Rect.Top + 1; y < Rect.Bottom - 1; ++y)
                if (Image.pixel(x, y) != background)
                    return x;
        return Rect.Left;
    }

    TPmColumn* Column(int Index) { return Grid->Columns()->Columns(Index); }
};

TEST_F(PmGridPaint, SortedTitleShowsItsMarker)
{
    Open();
    const QRect title = Grid->CellRect(2, 0).ToQRect();
    const QRect other = Grid->CellRect(1, 0).ToQRect();
    // The caption "Name" ends well before the middle of the title.
    const QRect free(title.left() + title.width() / 2, title.top() + 3, title.width() / 2 - 4, title.height() - 6);
    const QImage plain = Grab();
    // Sorting the column adds the marker after the caption, inside the title.
    Column(1)->Title()->SetMarkerIndex(0);
    QApplication::processEvents();
    const QImage ascending = Grab();
    ascending.save(QStringLiteral("/tmp/pm_grid_paint_marker.png"));
    EXPECT_NE(ascending.copy(title), plain.copy(title));
    EXPECT_EQ(ascending.copy(free), plain.copy(free));
    EXPECT_EQ(ascending.copy(other), plain.copy(other));
    // The descending glyph paints differently.
    Column(1)->Title()->SetMarkerIndex(1);
    QApplication::processEvents();
    EXPECT_NE(Grab().copy(title), ascending.copy(title));
}

TEST_F(PmGridPaint, IndicatorFollowsTheStateOfTheActiveRecord)
{
    Open();
    Data->MoveBy(1);
    QApplication::processEvents();
    const TRect active = Grid->CellRect(0, 2);
    const QImage browse = Grab();
    const QImage idle = browse.copy(Grid->CellRect(0, 1).ToQRect());
    EXPECT_NE(browse.copy(active.ToQRect()), idle);
    EXPECT_EQ(browse.copy(Grid->CellRect(0, 3).ToQRect()), idle);

    Data->Edit();
    QApplication::processEvents();
    const QImage edit = Grab();
    EXPECT_NE(edit.copy(active.ToQRect()), idle);
    EXPECT_NE(edit.copy(active.ToQRect()), browse.copy(active.ToQRect()));
    Data->Cancel();

    // A new record shows the insert glyph, unlike both others.
    Data->Insert();
    QApplication::processEvents();
    const QImage insert = Grab();
    const QImage inserted = insert.copy(Grid->CellRect(0, Grid->Row()).ToQRect());
    EXPECT_NE(inserted, idle);
    EXPECT_NE(inserted, browse.copy(active.ToQRect()));
    EXPECT_NE(inserted, edit.copy(active.ToQRect()));
    Data->Cancel();
    QApplication::processEvents();

    // Painting moved neither the cursor nor the active record.
    EXPECT_EQ(Data->RecNo(), 2);
    EXPECT_EQ(Grid->Row(), 2);
}

TEST_F(PmGridPaint, CurrentCellAndRowTakeTheSelectionColours)
{
    Open();
    Grid->Handle()->activateWindow();
    Grid->Handle()->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(Grid->Handle()->hasFocus());
    const QImage image = Grab();
    image.save(QStringLiteral("/tmp/pm_grid_paint_selection.png"));
    const int row = Grid->Row();
    const TRect current = Grid->CellRect(Grid->Col(), row);
    const TColor cellColor = Grid->UsedColor(Grid->SelectCellColor(), Grid->DefaultSelectCellColor());
    const TColor textColor = Grid->UsedColor(Grid->HighlightText(), Grid->DefaultHighlightText());
    // The current cell is filled with the cell colour and its text drawn in
    // the highlight text colour; a cell of another row keeps the window colour.
    EXPECT_GT(CountColor(image, current, cellColor), current.Width() * current.Height() / 2);
    EXPECT_GT(CountColor(image, current, textColor), 0);
    const TRect other = Grid->CellRect(Grid->Col(), row + 1);
    EXPECT_EQ(CountColor(image, other, cellColor), 0);
    EXPECT_GT(CountColor(image, other, clWindow), other.Width() * other.Height() / 2);
}

TEST_F(PmGridPaint, StripesFillOddRows)
{
    Grid->SetStripeColor(RGB(200, 220, 240));
    Open();
    QApplication::processEvents();
    const QImage image = Grab();
    const int col = Grid->Col() + 1;  // away from the current cell
    const TRect even = Grid->CellRect(col, 3);
    const TRect odd = Grid->CellRect(col, 4);
    EXPECT_EQ(CountColor(image, even, RGB(200, 220, 240)), 0);
    EXPECT_GT(CountColor(image, odd, RGB(200, 220, 240)), odd.Width() * odd.Height() / 2);
}

TEST_F(PmGridPaint, CheckBoxShowsTheValue)
{
    Open();
    Column(1)->SetWidth(80);
    // City is "Oslo" on odd ids, "Bergen" on even ones.
    Column(2)->SetCheckBoxValues(QStringLiteral("Oslo;Bergen"));
    Column(2)->SetCheckBox(true);
    QApplication::processEvents();
    const QImage image = Grab();
    image.save(QStringLiteral("/tmp/pm_grid_paint_checkbox.png"));
    const QRect checked1 = Grid->CellRect(3, 3).ToQRect();
    const QRect unchecked = Grid->CellRect(3, 4).ToQRect();
    const QRect checked2 = Grid->CellRect(3, 5).ToQRect();
    // Both states draw a box, the checked ones alike and unlike the unchecked.
    EXPECT_TRUE(HasInk(image, Grid->CellRect(3, 4)));
    EXPECT_EQ(image.copy(checked1), image.copy(checked2));
    EXPECT_NE(image.copy(checked1), image.copy(unchecked));
    // The box replaces the text: no more ink than a glyph's width.
    const TRect cell = Grid->CellRect(3, 4);
    EXPECT_LT(RightmostInk(image, cell), cell.Right - 2);
}

TEST_F(PmGridPaint, LongTextEndsInAnEllipsisInsideItsCell)
{
    Contacts[2].Name = QStringLiteral("A rather long name that cannot fit in this column");
    Open();
    Column(1)->SetWidth(80);
    QApplication::processEvents();
    const TRect cell = Grid->CellRect(2, 3);
    const QImage shortened = Grab();
    shortened.save(QStringLiteral("/tmp/pm_grid_paint_ellipsis.png"));
    Column(1)->SetEllipsis(false);
    QApplication::processEvents();
    const QImage clipped = Grab();
    // Both stay inside the cell, but only the ellipsis form ends in dots.
    EXPECT_NE(shortened.copy(cell.ToQRect()), clipped.copy(cell.ToQRect()));
    EXPECT_LT(RightmostInk(shortened, cell), cell.Right - 1);
    EXPECT_TRUE(HasInk(Grab(), Grid->CellRect(3, 3)));
}

}  // namespace

namespace {

TEST_F(PmGridPaint, TotalRowShowsItsTexts)
{
    Grid->OnTotalGetText = [](TObject*, TPmColumn* Column, int Index, QString& Text, TTextKind) {
        if (Column->FieldName() == QLatin1String("Balance") && Index == 0)
            Text = QStringLiteral("12750");
    };
    Grid->SetStripeColor(RGB(232, 240, 250));
    Grid->SetOptionsEx(Grid->OptionsEx() | dgTotalFooter);
    Open();
    Column(0)->SetWidth(40);
    Column(1)->SetWidth(80);
    Column(1)->Title()->SetMarkerIndex(0);
    QApplication::processEvents();
    const QImage image = Grab();
    image.save(QStringLiteral("/tmp/pm_grid_paint_totals.png"));
    const int total = Grid->RowCount() - 1;
    // The footer shows the text of the column that has one, right-aligned
    // like its numbers; the others stay empty.
    const TRect balance = Grid->CellRect(4, total);
    const TRect name = Grid->CellRect(2, total);
    ASSERT_FALSE(balance.IsEmpty());
    EXPECT_TRUE(HasInk(image, TRect(balance.Left + 2, balance.Top + 2, balance.Right - 2, balance.Bottom - 2)));
    EXPECT_FALSE(HasInk(image, TRect(name.Left + 2, name.Top + 2, name.Right - 2, name.Bottom - 2)));
    EXPECT_GT(RightmostInk(image, TRect(balance.Left + 2, balance.Top + 2, balance.Right - 2, balance.Bottom - 2)),
              (balance.Left + balance.Right) / 2);
}

}  // namespace

namespace {

TEST_F(PmGridPaint, ImageIndicesFromOutsideOutOfRangeDrawNothing)
{
    Open();
    const QImage before = Grab();
    const QRect filler = Grid->CellRect(0, 0).ToQRect();
    const QRect idle = Grid->CellRect(0, 2).ToQRect();
    const QRect active = Grid->CellRect(0, 1).ToQRect();
    ASSERT_NE(before.copy(active), before.copy(idle));
    // An indicator index past the glyphs and a filler glyph past them show no image.
    Grid->OnCalcImageIndex = [](TObject*, TPmColumn*, int& Index) { Index = 999; };
    Grid->SetFillerIndex(-1000);
    Grid->Invalidate();
    QApplication::processEvents();
    const QImage after = Grab();
    EXPECT_EQ(after.copy(active), after.copy(idle));
    EXPECT_NE(after.copy(filler), before.copy(filler));
    // A handler that raises shows no image either.
    Grid->OnCalcImageIndex = [](TObject*, TPmColumn*, int&) { throw std::runtime_error("handler"); };
    Grid->Invalidate();
    QApplication::processEvents();
    const QImage raised = Grab();
    EXPECT_EQ(raised.copy(active), raised.copy(idle));
}

}  // namespace

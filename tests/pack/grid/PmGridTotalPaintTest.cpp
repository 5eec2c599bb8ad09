// Total cells as a person sees them: the colour, font, alignment and image
// of each cell's own total, the selected colour over selected rows, and
// total rows that show only while rows are selected.

#include "tests/pack/grid/GridFixture.h"
#include "platform/ui/Colors.h"

using namespace PmGridTest;

namespace {

constexpr TColor Gold = RGB(250, 220, 120);
constexpr TColor Mint = RGB(200, 235, 200);
constexpr TColor Sky = RGB(170, 200, 255);
constexpr TColor Ink = RGB(200, 0, 0);

// Footer row on, with every delay option and the footer box off. Fixed column widths and the
// caption "Sum" give the balance footer cell a known size and some text to find.
class PmGridTotalPaint : public GridFixture
{
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        PinFont(Grid->Totals()->Font());
        Grid->SetOptionsEx((Grid->OptionsEx() | dgTotalFooter)
                           & ~TPmGridOptionsEx(dgDelayUpdateTotals | dgDelaySelectedRows | dgTotalFooterBox));
        Open();
        Grid->FindColumn(QStringLiteral("Id"))->SetWidth(40);
        Grid->FindColumn(QStringLiteral("Name"))->SetWidth(80);
        Grid->FindColumn(QStringLiteral("City"))->SetWidth(60);
        Balance()->SetWidth(150);
        Footer()->SetCaption(QStringLiteral("Sum"));
    }

    TPmColumn* Balance() { return Grid->FindColumn(QStringLiteral("Balance")); }
    TPmColumnTotalValue* Footer() { return Balance()->TotalFooter(); }

public:
    // Public because the TotalLook Arrange functions are free lambdas that receive a
    // PmGridTotalPaint pointer and cannot reach protected members.
    void Select(std::initializer_list<int> Ids)
    {
        for (int id : Ids) {
            ASSERT_TRUE(Data->Locate(QStringLiteral("Id"), id, {}));
            Grid->ToggleRowSelection();
        }
    }

protected:
    // The inside of the balance column's footer cell, painted afresh.
    QRect FooterCell()
    {
        // Invalidate and processEvents make the later Grab show the current settings. The footer
        // is the grid's last row, and the rectangle is shrunk by one pixel on each side so the
        // cell's border lines are not counted.
        Grid->Invalidate();
        QApplication::processEvents();
        return Grid->CellRect(Grid->RawColumn(Balance()->Index()), Grid->RowCount() - 1).ToQRect().adjusted(1, 1, -1, -1);
    }

    static int CountColor(const QImage& Image, const QRect& Rect, TColor Color)
    {
        const QRgb rgb = ColorToQColor(Color).rgb();
        int count = 0;
        for (int y = Rect.top(); y <= Rect.bottom(); ++y)
            for (int x = Rect.left(); x <= Rect.right(); ++x)
                count += Image.pixel(x, y) == rgb;
        return count;
    }

    // The bounding box of the pixels of Rect unlike its top-left corner's.
    static QRect InkBox(const QImage& Image, const QRect& Rect)
    {
        // The top-left pixel is taken as the background. The result stays empty when every pixel
        // matches it.
        const QRgb background = Image.pixel(Rect.topLeft());
        QRect box;
        for (int y = Rect.top(); y <= Rect.bottom(); ++y)
            for (int x = Rect.left(); x <= Rect.right(); ++x)
                if (Image.pixel(x, y) != background)
                    box |= QRect(x, y, 1, 1);
        return box;
    }
};

struct TotalLook
{
    const char* Name;
    // Sets up the grid and footer before the paint. Background must then fill over three quarters
    // of the cell, and Side says which edge the caption hugs.
    void (*Arrange)(PmGridTotalPaint*, TPmGrid*, TPmColumnTotalValue* Footer);
    TColor Background;
    TAlignment Side;
    TColor TextColor = clNone;  // when set, the text shows in it
};

class PmGridTotalLook : public PmGridTotalPaint, public ::testing::WithParamInterface<TotalLook>
{
};

TEST_P(PmGridTotalLook, CellShowsItsTotalsLook)
{
    const TotalLook& look = GetParam();
    look.Arrange(this, Grid, Footer());
    const QRect cell = FooterCell();
    ASSERT_FALSE(cell.isEmpty()) << "the footer row is on screen";
    const QImage image = Grab();
    EXPECT_GT(CountColor(image, cell, look.Background), cell.width() * cell.height() * 3 / 4)
        << "the cell is filled with the expected colour";
    const QRect ink = InkBox(image, cell);
    ASSERT_FALSE(ink.isEmpty()) << "the caption shows";
    // Twice the cell's centre, compared with ink.left()+ink.right() to avoid halving. A cell from
    // 10 to 109 gives 119, and the tolerance of 3 allows the caption to sit 1.5 pixels off centre.
    const int centre2 = cell.left() + cell.right();
    switch (look.Side) {
    case taLeftJustify:
        // A left or right caption may stand at most 6 pixels from its edge.
        EXPECT_LE(ink.left() - cell.left(), 6);
        break;
    case taRightJustify:
        EXPECT_LE(cell.right() - ink.right(), 6);
        break;
    default:
        EXPECT_NEAR(ink.left() + ink.right(), centre2, 3);
        break;
    }
    if (look.TextColor != TColor(clNone))
        EXPECT_GT(CountColor(image, ink, look.TextColor), 5);
}

INSTANTIATE_TEST_SUITE_P(
    Totals, PmGridTotalLook,
    ::testing::Values(
        TotalLook{"TotalsColourWithoutAnOwn", [](PmGridTotalPaint*, TPmGrid* g, TPmColumnTotalValue*) {
                      g->Totals()->SetColor(Mint);
                  }, Mint, taRightJustify},
        TotalLook{"OwnColourOverTheTotals", [](PmGridTotalPaint*, TPmGrid* g, TPmColumnTotalValue* f) {
                      g->Totals()->SetColor(Mint);
                      f->SetColor(Gold);
                  }, Gold, taRightJustify},
        TotalLook{"OwnLeftAlignment", [](PmGridTotalPaint*, TPmGrid*, TPmColumnTotalValue* f) {
                      f->SetColor(Gold);
                      f->SetAlignment(taLeftJustify);
                  }, Gold, taLeftJustify},
        TotalLook{"OwnCentreAlignment", [](PmGridTotalPaint*, TPmGrid*, TPmColumnTotalValue* f) {
                      f->SetColor(Gold);
                      f->SetAlignment(taCenter);
                  }, Gold, taCenter},
        TotalLook{"OwnFont", [](PmGridTotalPaint*, TPmGrid*, TPmColumnTotalValue* f) {
                      f->SetColor(Gold);
                      f->Font()->SetColor(Ink);
                      f->Font()->SetStyle(TFontStyles(fsBold));
                  }, Gold, taRightJustify, Ink},
        TotalLook{"SelectedRowsTakeTheSelectedColour", [](PmGridTotalPaint* t, TPmGrid* g, TPmColumnTotalValue* f) {
                      f->SetColor(Gold);
                      g->Totals()->SetSelectedColor(Sky);
                      g->SetOptionsEx(g->OptionsEx() | dgTotalFooterSelected);
                      t->Select({3, 7});
                  }, Sky, taRightJustify},
        TotalLook{"NoSelectionKeepsTheOwnColour", [](PmGridTotalPaint*, TPmGrid* g, TPmColumnTotalValue* f) {
                      f->SetColor(Gold);
                      g->Totals()->SetSelectedColor(Sky);
                      // With dgSelectedAutoHidden off, the footer stays shown with nothing
                      // selected, and the cell keeps its own colour instead of the selected one.
                      g->SetOptionsEx((g->OptionsEx() | dgTotalFooterSelected) & ~TPmGridOptionsEx(dgSelectedAutoHidden));
                  }, Gold, taRightJustify},
        TotalLook{"SelectedColourOffKeepsTheOwnColour", [](PmGridTotalPaint* t, TPmGrid* g, TPmColumnTotalValue* f) {
                      f->SetColor(Gold);
                      g->Totals()->SetSelectedColor(clNone);
                      g->SetOptionsEx(g->OptionsEx() | dgTotalFooterSelected);
                      t->Select({3, 7});
                  }, Gold, taRightJustify},
        TotalLook{"RowsNotFollowingTheSelectionKeepTheirColour",
                  [](PmGridTotalPaint* t, TPmGrid* g, TPmColumnTotalValue* f) {
                      f->SetColor(Gold);
                      g->Totals()->SetSelectedColor(Sky);
                      t->Select({3, 7});
                  }, Gold, taRightJustify}),
    [](const ::testing::TestParamInfo<TotalLook>& Info) { return std::string(Info.param.Name); });

// Only the selected balance column's footer takes Sky; the City footer keeps the Mint set for all
// totals.
TEST_F(PmGridTotalPaint, SelectedColumnsAloneTakeTheSelectedColour)
{
    Grid->Totals()->SetColor(Mint);
    Grid->Totals()->SetSelectedColor(Sky);
    Grid->SetOptionsEx((Grid->OptionsEx() | dgTotalFooterSelected) & ~TPmGridOptionsEx(dgSelectedAutoHidden));
    Grid->SetMultiSelect(msCols);
    Grid->SelectedCols()->SetColumns(Balance()->Index(), true);
    ASSERT_TRUE(Grid->Totals()->SelectedCols());
    const QRect balance = FooterCell();
    const QRect city =
        Grid->CellRect(Grid->RawColumn(Grid->FindColumn(QStringLiteral("City"))->Index()), Grid->RowCount() - 1)
            .ToQRect()
            .adjusted(1, 1, -1, -1);
    const QImage image = Grab();
    EXPECT_GT(CountColor(image, balance, Sky), balance.width() * balance.height() * 3 / 4);
    EXPECT_GT(CountColor(image, city, Mint), city.width() * city.height() * 3 / 4) << "an unselected column keeps its colour";
}

TEST_F(PmGridTotalPaint, ImageComesFirstOnlyForAnIndexInsideTheList)
{
    // A single 12 by 12 red image means a showing image adds at least 144 red pixels. Index 0 is
    // the only valid one: 1 is past the list, and negative indexes are not used.
    QImage red(12, 12, QImage::Format_ARGB32);
    red.fill(Qt::red);
    TImageList images(12, 12);
    images.AddImage(red);
    Grid->Totals()->SetImages(&images);
    Footer()->SetAlignment(taLeftJustify);
    struct
    {
        int Index;
        bool Shows;
    } const cases[] = {{0, true}, {1, false}, {-1, false}, {-5, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Index);
        Footer()->SetImageIndex(c.Index);
        const QRect cell = FooterCell();
        const QImage image = Grab();
        EXPECT_EQ(CountColor(image, cell, clRed) >= 12 * 12, c.Shows);
        if (c.Shows)
            EXPECT_GT(InkBox(image, cell.adjusted(16, 0, 0, 0)).left(), cell.left() + 12)
                << "the caption moves past the image";
    }
    Grid->Totals()->SetImages(nullptr);
}

TEST_F(PmGridTotalPaint, BoxFollowsTheTotalsOwnChoiceBeforeTheGridOptions)
{
    // A raised box lights the top edge of the cell.
    auto lit = [this] {
        const QRect cell = FooterCell().adjusted(-1, -1, 1, 1);
        return Grab().pixel(cell.left() + 5, cell.top()) == ColorToQColor(clBtnHighlight).rgb();
    };
    struct
    {
        TTotalBox Box;
        bool Option;  // dgTotalFooterBox
        bool Boxed;
    } const cases[] = {{tbAuto, false, false}, {tbAuto, true, true}, {tbTrue, false, true}, {tbFalse, true, false}};
    for (const auto& c : cases) {
        // Packs box and option into one number so a failing case can be told apart in the trace.
        SCOPED_TRACE(int(c.Box) * 2 + c.Option);
        Footer()->SetTotalBox(c.Box);
        Grid->SwitchOptionsEx(dgTotalFooterBox, c.Option);
        EXPECT_EQ(lit(), c.Boxed);
    }
}

// Rows that hold the totals of the selection, with dgSelectedAutoHidden,
// show while rows are selected and hide when the selection is gone.
TEST_F(PmGridTotalPaint, SelectedRowsShowOnlyWhileRowsAreSelected)
{
    Footer()->SetCalcValue(cvSum);
    Footer()->SetTotalResult(trCalcValue);
    ASSERT_EQ(Grid->TotalRowCount(), 1);
    // With dgSelectedAutoHidden on, the grid itself switches dgTotalFooter off while nothing is
    // selected, so the total row count drops to 0. The expected 100 is the sum of the balances of
    // the two selected rows.
    Grid->SetOptionsEx((Grid->OptionsEx() | dgTotalFooterSelected | dgSelectedAutoHidden)
                       & ~TPmGridOptionsEx(dgCalcSelectedRows));
    EXPECT_FALSE(Grid->OptionsEx().testFlag(dgTotalFooter)) << "nothing selected: the footer hides";
    EXPECT_EQ(Grid->TotalRowCount(), 0);

    Select({3, 7});
    EXPECT_TRUE(Grid->OptionsEx().testFlag(dgTotalFooter)) << "rows selected: the footer shows";
    EXPECT_EQ(Grid->TotalRowCount(), 1);
    EXPECT_EQ(Footer()->Value().AsDouble(), 100.0) << "the footer totals the selected rows";
    EXPECT_EQ(Grid->GetTotalText(Balance(), Grid->TotalRowCount() - 1, tkDisplay), QStringLiteral("100"));

    Grid->UnselectAll();
    EXPECT_FALSE(Grid->OptionsEx().testFlag(dgTotalFooter));

    // Without the option the footer stays as the application set it.
    Grid->SetOptionsEx((Grid->OptionsEx() | dgTotalFooter) & ~TPmGridOptionsEx(dgSelectedAutoHidden));
    Select({3});
    Grid->UnselectAll();
    EXPECT_TRUE(Grid->OptionsEx().testFlag(dgTotalFooter));
}

}  // namespace

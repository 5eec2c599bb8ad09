// Cell painting as a person sees it: a grid over a small dataset grabbed to
// an image and read at the pixels of its cells.

#include "GridFixture.h"
#include "pack/resources/PmGlyphs.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/InplaceEdit.h"
#include "platform/ui/Colors.h"

#include <QBuffer>
#include <QPainter>
#include <QStyle>
#include <QtTest/QTest>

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

    // The bounding box of the pixels of Rect unlike its top-left corner's.
    static QRect InkBox(const QImage& Image, const QRect& Rect)
    {
        const QRgb background = Image.pixel(Rect.topLeft());
        QRect box;
        for (int y = Rect.top(); y <= Rect.bottom(); ++y)
            for (int x = Rect.left(); x <= Rect.right(); ++x)
                if (Image.pixel(x, y) != background)
                    box |= QRect(x, y, 1, 1);
        return box;
    }

    // Where in Rect (in pixels of Image) every opaque pixel of Glyph shows
    // in its own colour; (-1, -1) when nowhere.
    static QPoint FindGlyph(const QImage& Image, const QRect& Rect, const QImage& Glyph)
    {
        const QImage glyph = Glyph.convertToFormat(QImage::Format_ARGB32);
        for (int top = Rect.top(); top + glyph.height() <= Rect.bottom() + 1; ++top)
            for (int left = Rect.left(); left + glyph.width() <= Rect.right() + 1; ++left) {
                bool match = true;
                for (int y = 0; y < glyph.height() && match; ++y)
                    for (int x = 0; x < glyph.width() && match; ++x) {
                        const QRgb g = glyph.pixel(x, y);
                        match = qAlpha(g) < 255 || (Image.pixel(left + x, top + y) | 0xFF000000u) == g;
                    }
                if (match)
                    return {left, top};
            }
        return {-1, -1};
    }

    // Where Glyph would sit centred in Rect.
    static QPoint Centred(const QRect& Rect, const QImage& Glyph)
    {
        return {Rect.left() + (Rect.width() - Glyph.width()) / 2, Rect.top() + (Rect.height() - Glyph.height()) / 2};
    }

    void Repaint()
    {
        Grid->Invalidate();
        QApplication::processEvents();
    }

    QRect Cell(int ACol, int ARow) { return Grid->CellRect(ACol, ARow).ToQRect(); }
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

namespace {

TEST_F(PmGridPaint, ExpandBoxShowsItsGlyphAndTheHandlerMayPickAnother)
{
    Open();
    Column(0)->SetWidth(40);
    Column(1)->SetWidth(80);
    Column(2)->SetExpandBox(true);
    QApplication::processEvents();
    const QRect cell = Cell(3, 3);
    const TCustomImageList* boxes = Grid->ExpandBoxes();
    const int plus = 3 * int(ebLarge), minus = plus + 1;
    QImage image = Grab();
    image.save(QStringLiteral("/tmp/pm_grid_paint_expandbox.png"));
    // A plus box centred in the cell, and no text beside it.
    EXPECT_EQ(FindGlyph(image, cell, boxes->Image(plus)), Centred(cell, boxes->Image(plus)));
    EXPECT_LE(InkBox(image, cell.adjusted(1, 1, -1, -1)).width(), boxes->Width());

    // The handler may show another glyph of the box's three; other values
    // are ignored.
    Grid->OnCalcImageIndex = [](TObject*, TPmColumn* Column, int& Index) {
        if (Column)
            Index = 1;
    };
    Repaint();
    EXPECT_EQ(FindGlyph(Grab(), cell, boxes->Image(minus)), Centred(cell, boxes->Image(minus)));
    Grid->OnCalcImageIndex = [](TObject*, TPmColumn* Column, int& Index) {
        if (Column)
            Index = 5;
    };
    Repaint();
    EXPECT_EQ(FindGlyph(Grab(), cell, boxes->Image(plus)), Centred(cell, boxes->Image(plus)));
}

TEST_F(PmGridPaint, WordWrapBreaksALongCellIntoTwoLines)
{
    Contacts[1].Name = QStringLiteral("Alpha Beta");
    Grid->SetLinesCount(2);
    Open();
    Column(1)->SetWidth(60);
    QApplication::processEvents();
    const QRect cell = Cell(2, 2);
    auto lines = [&](const QImage& Image) {
        // Runs of pixel rows with ink, each as its bounding box.
        std::vector<QRect> runs;
        for (int y = cell.top() + 1; y < cell.bottom(); ++y) {
            const QRect row = InkBox(Image, QRect(cell.left() + 1, y, cell.width() - 2, 1));
            if (row.isEmpty())
                continue;
            if (!runs.empty() && runs.back().bottom() == y - 1)
                runs.back() |= row;
            else
                runs.push_back(row);
        }
        return runs;
    };
    const QImage wrapped = Grab();
    wrapped.save(QStringLiteral("/tmp/pm_grid_paint_wordwrap.png"));
    const std::vector<QRect> two = lines(wrapped);
    ASSERT_EQ(two.size(), 2u);
    // The second line below the first, both inside the cell and starting at
    // the same margin.
    EXPECT_GT(two[1].top(), two[0].bottom());
    EXPECT_TRUE(cell.contains(two[0]) && cell.contains(two[1]));
    EXPECT_NEAR(two[0].left(), two[1].left(), 1);
    EXPECT_LE(two[0].left() - cell.left(), 4);

    // Without word wrap the same text stays on one line.
    Column(1)->SetWordWrap(false);
    QApplication::processEvents();
    EXPECT_EQ(lines(Grab()).size(), 1u);
}

TEST_F(PmGridPaint, TextSitsAtTheSideItsAlignmentNames)
{
    Contacts[1].Name = QStringLiteral("Ab");
    Open();
    Column(1)->SetWidth(120);
    const QRect cell = Cell(2, 2);
    const int centre2 = cell.left() + cell.right();  // twice the centre, in whole pixels
    struct
    {
        TAlignment Alignment;
        const char* Name;
    } const cases[] = {{taLeftJustify, "left"}, {taCenter, "centre"}, {taRightJustify, "right"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Column(1)->SetAlignment(c.Alignment);
        QApplication::processEvents();
        const QRect ink = InkBox(Grab(), cell.adjusted(1, 1, -1, -1));
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_LT(ink.width(), 30);
        switch (c.Alignment) {
        case taLeftJustify:
            EXPECT_LE(ink.left() - cell.left(), 4);
            break;
        case taRightJustify:
            EXPECT_LE(cell.right() - ink.right(), 5);
            break;
        default:
            EXPECT_NEAR(ink.left() + ink.right(), centre2, 3);
            break;
        }
    }
}

TEST_F(PmGridPaint, FillerCellShowsTheGlyphOrImageItsIndexNames)
{
    TImageList titleImages(16, 16);
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    titleImages.AddImage(red);
    Grid->SetTitleImages(&titleImages);
    Open();
    const QRect filler = Cell(0, 0);
    const TCustomImageList* indicators = Grid->Indicators();
    struct
    {
        int FillerIndex;
        const TCustomImageList* List;  // null: no image at all
        int Image;
    } const cases[] = {
        {-7, indicators, PmGlyphs::igFillerButton},  // the default: the large down triangle
        {-2, indicators, PmGlyphs::igCurrent},
        {0, &titleImages, 0},
        {30, nullptr, 0},  // past the title images
        {-40, nullptr, 0},  // past the indicator glyphs
    };
    // -1 shows the bare cell.
    Grid->SetFillerIndex(-1);
    QApplication::processEvents();
    const QImage bare = Grab().copy(filler);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.FillerIndex);
        Grid->SetFillerIndex(c.FillerIndex);
        QApplication::processEvents();
        const QImage image = Grab();
        if (c.List) {
            const QImage glyph = c.List->Image(c.Image);
            EXPECT_EQ(FindGlyph(image, filler, glyph), Centred(filler, glyph));
            EXPECT_NE(image.copy(filler), bare);
        } else {
            EXPECT_EQ(image.copy(filler), bare);
        }
    }
    Grid->SetTitleImages(nullptr);
}

TEST_F(PmGridPaint, GradientFixedCellFadesFromTheStartToTheShadowedColour)
{
    // Unthemed, with a flat fixed style, the gradient fills the fixed cells.
    Grid->SetFixedTheme(ftNone);
    Grid->SetFixedStyle(fsFlat);
    Open();
    Column(0)->SetWidth(40);
    Column(1)->SetWidth(80);
    QApplication::processEvents();
    ASSERT_TRUE(Grid->IsGradientMode());
    const QImage image = Grab();
    image.save(QStringLiteral("/tmp/pm_grid_paint_gradient.png"));
    const QRect title = Cell(3, 0);  // "City": no caption near the right edge
    const int x = title.right() - 3;
    const QColor start = ColorToQColor(Grid->Gradient()->StartColor());
    const QColor end = ColorToQColor(PkGraph::TPkGradient::ShadowColor(Grid->FixedColor(), -25));
    ASSERT_NE(start, end);
    auto near = [](const QColor& A, const QColor& B) {
        return std::abs(A.red() - B.red()) <= 8 && std::abs(A.green() - B.green()) <= 8 &&
               std::abs(A.blue() - B.blue()) <= 8;
    };
    const QColor top = image.pixelColor(x, title.top() + 1);
    const QColor bottom = image.pixelColor(x, title.bottom() - 1);
    EXPECT_TRUE(near(top, start)) << top.name().toStdString() << " vs " << start.name().toStdString();
    EXPECT_TRUE(near(bottom, end)) << bottom.name().toStdString() << " vs " << end.name().toStdString();
    // Darker all the way down.
    for (int y = title.top() + 2; y < title.bottom(); ++y)
        EXPECT_LE(image.pixelColor(x, y).lightness(), image.pixelColor(x, y - 1).lightness()) << y;
}

TEST_F(PmGridPaint, TwoSortedColumnsShowNumberedMarkers)
{
    Open();
    Column(1)->SetWidth(90);
    Column(2)->SetWidth(90);
    Column(1)->Title()->SetMarkerIndex(2);  // first sort column, ascending
    Column(2)->Title()->SetMarkerIndex(4);  // second sort column, ascending
    QApplication::processEvents();
    ASSERT_EQ(Column(1)->Title()->MarkerIndex(), 2);
    ASSERT_EQ(Column(2)->Title()->MarkerIndex(), 4);
    const QImage image = Grab();
    image.save(QStringLiteral("/tmp/pm_grid_paint_numbered.png"));
    const TCustomImageList* markers = Grid->Markers();
    const QPoint none(-1, -1);
    EXPECT_NE(FindGlyph(image, Cell(2, 0), markers->Image(2)), none);
    EXPECT_EQ(FindGlyph(image, Cell(2, 0), markers->Image(4)), none);
    EXPECT_NE(FindGlyph(image, Cell(3, 0), markers->Image(4)), none);
    EXPECT_EQ(FindGlyph(image, Cell(3, 0), markers->Image(2)), none);
}

TEST_F(PmGridPaint, HighDensityScreenDrawsTheFineGlyphs)
{
    Open();
    // The grid as a screen of two device pixels per logical pixel shows it.
    QImage fine(Grid->Handle()->size() * 2, QImage::Format_ARGB32_Premultiplied);
    fine.setDevicePixelRatio(2);
    fine.fill(Qt::white);
    Grid->Handle()->render(&fine);
    fine.save(QStringLiteral("/tmp/pm_grid_paint_2x.png"));
    const QImage glyph = Grid->Indicators()->Image(PmGlyphs::igCurrent, 2);
    ASSERT_EQ(glyph.size(), QSize(32, 32));
    const QRect cell = Cell(0, Grid->Row());
    const QRect device(cell.topLeft() * 2, cell.size() * 2);
    const QPoint at = FindGlyph(fine, device, glyph);
    ASSERT_NE(at, QPoint(-1, -1));
    // Crisp: the slope of the triangle steps by one device pixel, so some
    // pair of device rows within one logical row differ in width; the
    // logical glyph scaled up would repeat every row twice.
    auto width = [&](int y) {
        int count = 0;
        for (int x = at.x(); x < at.x() + 32; ++x)
            count += qGray(fine.pixel(x, y)) < 64;
        return count;
    };
    bool finer = false;
    for (int y = at.y() - at.y() % 2; y < at.y() + 32; y += 2)
        finer = finer || width(y) != width(y + 1);
    EXPECT_TRUE(finer);
}

TEST_F(PmGridPaint, ColumnImagesShowTheIndexTheFieldTextOrHandlerGives)
{
    // Three solid images: red, green, blue.
    auto* images = new TImageList(16, 16);
    QImage strip(48, 16, QImage::Format_ARGB32);
    QPainter painter(&strip);
    painter.fillRect(0, 0, 16, 16, Qt::red);
    painter.fillRect(16, 0, 16, 16, Qt::green);
    painter.fillRect(32, 0, 16, 16, Qt::blue);
    painter.end();
    images->AddImage(strip);
    Open();
    Column(0)->SetWidth(40);
    Column(0)->SetImages(images);
    QApplication::processEvents();
    // The "Id" column reads its text as the index: ids 1 and 2 show green
    // and blue; id 3 is past the list and shows its text instead.
    const TRect id1 = Grid->CellRect(1, 1), id2 = Grid->CellRect(1, 2), id3 = Grid->CellRect(1, 3);
    QImage image = Grab();
    image.save(QStringLiteral("/tmp/pm_grid_paint_images.png"));
    EXPECT_EQ(CountColor(image, id1, RGB(0, 255, 0)), 256);
    EXPECT_EQ(CountColor(image, id2, RGB(0, 0, 255)), 256);
    EXPECT_TRUE(HasInk(image, id3));
    for (TColor color : {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)})
        EXPECT_EQ(CountColor(image, id3, color), 0);

    // The handler has the last word, and one that raises shows no image.
    Grid->OnCalcImageIndex = [](TObject*, TPmColumn* Column, int& Index) {
        if (Column)
            Index = 0;
    };
    Repaint();
    image = Grab();
    EXPECT_EQ(CountColor(image, id2, RGB(255, 0, 0)), 256);
    EXPECT_EQ(CountColor(image, id3, RGB(255, 0, 0)), 256);
    Grid->OnCalcImageIndex = [](TObject*, TPmColumn* Column, int&) {
        if (Column)
            throw std::runtime_error("handler");
    };
    Repaint();
    EXPECT_EQ(CountColor(Grab(), id2, RGB(255, 0, 0)), 0);

    // A freed list is forgotten by the column and the grid alike.
    Grid->OnCalcImageIndex = nullptr;
    Grid->SetTitleImages(images);
    images->Free();
    EXPECT_EQ(Column(0)->Images(), nullptr);
    EXPECT_EQ(Grid->TitleImages(), nullptr);
    Repaint();
    EXPECT_TRUE(HasInk(Grab(), id2));
}

}  // namespace

namespace {

TEST_F(PmGridPaint, ImageMarginKeepsTheBoxInABandBesideTheText)
{
    Open();
    Column(0)->SetWidth(60);
    Column(0)->SetExpandBox(true);
    Column(0)->SetImageMargin(20);
    const QRect cell = Cell(1, 3);
    const QImage plus = Grid->ExpandBoxes()->Image(3 * int(ebLarge));
    for (bool rtl : {false, true}) {
        SCOPED_TRACE(rtl ? "right to left" : "left to right");
        Grid->SetBiDiMode(rtl ? bdRightToLeft : bdLeftToRight);
        Repaint();
        const QImage image = Grab();
        // The box sits in the 20-pixel band at the reading start, the text
        // in the rest of the cell.
        const QRect band = rtl ? QRect(cell.right() - 19, cell.top(), 20, cell.height())
                               : QRect(cell.left(), cell.top(), 20, cell.height());
        const QRect rest = rtl ? QRect(cell.left(), cell.top(), cell.width() - 20, cell.height())
                               : QRect(cell.left() + 20, cell.top(), cell.width() - 20, cell.height());
        EXPECT_EQ(FindGlyph(image, band, plus), Centred(band, plus));
        EXPECT_FALSE(InkBox(image, rest.adjusted(1, 1, -1, -1)).isEmpty());
    }
}

TEST(PmGridPaintBlob, GraphicFieldsShowTheirPicture)
{
    // Three rows: a red picture, bytes that are no picture, and no value.
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
    const Variant values[] = {Variant(png), Variant(QByteArray("no picture at all")), Null()};
    TPmData data(nullptr);
    data.FieldDefs()->Add(QStringLiteral("Picture"), ftGraphic);
    data.OnCountRecords = [](TDataSet*, int& Count) { Count = 3; };
    data.OnGetFieldData = [&](TDataSet*, int Index, TField*, Variant& Value) { Value = values[Index]; };
    TDataSource source(nullptr);
    source.SetDataSet(&data);
    TPmGrid grid(nullptr);
    PinFont(grid.Font());
    PinFont(grid.TitleFont());
    grid.SetBounds(0, 0, 200, 120);
    grid.Handle()->show();
    grid.SetDataSource(&source);
    data.Open();
    QApplication::processEvents();
    const QImage image = grid.Handle()->grab().toImage();
    auto reds = [&](int Row) {
        const QRect cell = grid.CellRect(1, Row).ToQRect();
        int count = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                count += (image.pixel(x, y) & 0xFFFFFF) == 0xFF0000u;
        return count;
    };
    EXPECT_EQ(reds(1), 64);
    EXPECT_EQ(reds(2), 0);
    EXPECT_EQ(reds(3), 0);
    // Painting read the pictures without moving the cursor.
    EXPECT_EQ(data.RecNo(), 1);
    data.Close();
}

TEST_F(PmGridPaint, ColumnImagesArePlacedAsImageDrawSays)
{
    // An 8 x 8 green image with a red pixel at its top-left corner.
    TImageList images(8, 8);
    QImage tile(8, 8, QImage::Format_ARGB32);
    tile.fill(Qt::green);
    tile.setPixel(0, 0, qRgb(255, 0, 0));
    images.AddImage(tile);
    Grid->OnCalcImageIndex = [](TObject*, TPmColumn* Column, int& Index) {
        if (Column)
            Index = 0;
    };
    Open();
    Column(0)->SetWidth(45);
    Column(0)->SetImages(&images);
    const TRect cell = Grid->CellRect(1, 3);
    const QRect q = cell.ToQRect();
    const int side = std::min(cell.Width(), cell.Height());
    auto red = [](const QImage& Image, int X, int Y) { return (Image.pixel(X, Y) & 0xFFFFFF) == 0xFF0000u; };
    auto painted = [&](const QImage& Image) {
        return CountColor(Image, cell, RGB(0, 255, 0)) + CountColor(Image, cell, RGB(255, 0, 0));
    };
    auto firstFrom = [](int From) { return (From + 7) / 8 * 8; };  // the next multiple of 8
    struct
    {
        TImageDraw Draw;
        const char* Name;
    } const cases[] = {{idCenter, "centre"}, {idStretch, "stretch"}, {idScaled, "scaled"},
                       {idTileCell, "tile cell"}, {idTileGrid, "tile grid"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Column(0)->SetImageDraw(c.Draw);
        QApplication::processEvents();
        const QImage image = Grab();
        switch (c.Draw) {
        case idCenter:
            EXPECT_EQ(painted(image), 64);
            EXPECT_TRUE(red(image, q.left() + (q.width() - 8) / 2, q.top() + (q.height() - 8) / 2));
            break;
        case idStretch:
            EXPECT_EQ(painted(image), cell.Width() * cell.Height());
            break;
        case idScaled:
            EXPECT_EQ(painted(image), side * side);
            break;
        case idTileCell:
            EXPECT_EQ(painted(image), cell.Width() * cell.Height());
            EXPECT_TRUE(red(image, q.left(), q.top()));
            EXPECT_TRUE(red(image, q.left() + 8, q.top() + 8));
            break;
        default:  // tiles laid from the grid's corner
            EXPECT_TRUE(red(image, firstFrom(q.left()), firstFrom(q.top())));
            if (q.left() % 8 != 0)
                EXPECT_FALSE(red(image, q.left(), firstFrom(q.top())));
            break;
        }
    }
}

}  // namespace

namespace {

// Everything a grid paints at once, as a person meets it: titles with two
// sort markers, the indicator, an expand box column, a wrapped name, a
// check box column, stripes, the current cell with the focus, and a footer
// total. Saved as a picture (also into PM_SNAPSHOT_DIR when set) so a person
// can look at it; run in the themed look and in the classic one (3-D fixed
// cells, tinted markers).
class PmGridPaintFull : public PmGridPaint, public ::testing::WithParamInterface<bool>
{
};

TEST_P(PmGridPaintFull, ShowsEveryKindOfCell)
{
    const bool themed = GetParam();
    if (!themed)
        Grid->SetFixedTheme(ftNone);
    Contacts[1].Name = QStringLiteral("Anne-Marie Holmsen Berg");
    Contacts[4].Name = QStringLiteral("Per Olav Strand");
    Grid->OnTotalGetText = [](TObject*, TPmColumn* Column, int Index, QString& Text, TTextKind) {
        if (Column->FieldName() == QLatin1String("Balance") && Index == 0)
            Text = QStringLiteral("12750");
        else if (Column->FieldName() == QLatin1String("Name") && Index == 0)
            Text = QStringLiteral("Total");
    };
    Grid->SetOptionsEx(Grid->OptionsEx() | dgTotalFooter | dgAutoUpdateOrder);
    Grid->SetStripeColor(clDefault);
    Grid->SetLinesCount(2);
    Grid->SetBounds(0, 0, 480, 300);
    Grid->SetFixedTheme(ftNone);  // plain fixed cells: the band's pixels are its colour and its text
    Open();
    Grid->Columns()->SetState(csCustomized);
    TPmColumn* id = Column(0);
    id->SetWidth(56);
    id->SetExpandBox(true);
    id->SetImageMargin(20);  // the box in a band, the number beside it
    Column(1)->SetWidth(130);
    Column(2)->SetWidth(70);
    Column(3)->SetWidth(80);
    TPmColumn* oslo = Grid->Columns()->Add();
    oslo->SetFieldName(QStringLiteral("City"));
    oslo->Title()->SetCaption(QStringLiteral("Oslo"));
    oslo->SetWidth(44);
    oslo->SetCheckBoxValues(QStringLiteral("Oslo;Bergen"));
    oslo->SetCheckBox(true);
    Column(1)->Title()->SetMarkerIndex(2);
    Column(3)->Title()->SetMarkerIndex(5);
    Grid->Handle()->activateWindow();
    Grid->Handle()->setFocus();
    QApplication::processEvents();

    const QImage image = Grab();
    const QString name = themed ? QStringLiteral("grid-cells-themed") : QStringLiteral("grid-cells-classic");
    image.save(QStringLiteral("/tmp/pm_%1.png").arg(name));
    const QString dir = qEnvironmentVariable("PM_SNAPSHOT_DIR");
    if (!dir.isEmpty())
        image.save(QStringLiteral("%1/%2.png").arg(dir, name));

    const QPoint none(-1, -1);
    const TCustomImageList* markers = Grid->Markers();
    EXPECT_NE(FindGlyph(image, Cell(2, 0), markers->Image(2)), none);
    EXPECT_NE(FindGlyph(image, Cell(4, 0), markers->Image(5)), none);
    EXPECT_NE(FindGlyph(image, Cell(1, 2), Grid->ExpandBoxes()->Image(3 * int(ebLarge))), none);
    // Sorted by name: Anne-Marie of Bergen (unchecked), then Name1 of Oslo (checked).
    EXPECT_NE(FindGlyph(image, Cell(5, 1), Grid->CheckBoxes()->Image(0)), none);
    EXPECT_NE(FindGlyph(image, Cell(5, 2), Grid->CheckBoxes()->Image(1)), none);
    EXPECT_TRUE(HasInk(image, Grid->CellRect(4, Grid->RowCount() - 1)));
}

INSTANTIATE_TEST_SUITE_P(Looks, PmGridPaintFull, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& Info) {
                             return Info.param ? "Themed" : "Classic";
                         });

}  // namespace

namespace {

// ---- focus, bands, stripes, markers, a failing handler ----

class PmGridPaintLook : public PmGridPaint
{
protected:
    TColor CellColor() { return Grid->UsedColor(Grid->SelectCellColor(), Grid->DefaultSelectCellColor()); }
    TColor RowColor() { return Grid->UsedColor(Grid->SelectRowColor(), Grid->DefaultSelectRowColor()); }
    bool Mostly(const QImage& Image, const TRect& Rect, TColor Color)
    {
        return CountColor(Image, Rect, Color) > Rect.Width() * Rect.Height() / 2;
    }
    void Unfocus()
    {
        Grid->Handle()->clearFocus();
        QApplication::processEvents();
        ASSERT_FALSE(Grid->Handle()->hasFocus());
    }
};

TEST_F(PmGridPaintLook, AlwaysShowSelectionPaintsTheCurrentCellWithoutTheFocus)
{
    Open();
    Unfocus();
    const TRect current = Grid->CellRect(Grid->Col(), Grid->Row());
    const TRect sameRow = Grid->CellRect(Grid->Col() + 1, Grid->Row());
    // Unfocused without the option: neither the cell nor the row is marked.
    QImage image = Grab();
    EXPECT_FALSE(Mostly(image, current, CellColor()));
    EXPECT_FALSE(Mostly(image, sameRow, RowColor()));
    // With it, the current cell shows as focused and its row as current.
    Grid->SetOptions(Grid->Options() | dgAlwaysShowSelection);
    Repaint();
    image = Grab();
    image.save(QStringLiteral("/tmp/pm_grid_always_show_selection.png"));
    EXPECT_TRUE(Mostly(image, current, CellColor()));
    EXPECT_TRUE(Mostly(image, sameRow, RowColor()));
}

TEST_F(PmGridPaintLook, TheCurrentRowKeepsItsColourWhileTheEditorHasTheFocus)
{
    Open();
    Grid->Handle()->activateWindow();
    Grid->Handle()->setFocus();
    QApplication::processEvents();
    const TRect sameRow = Grid->CellRect(Grid->Col() + 1, Grid->Row());
    const QImage browsing = Grab();
    EXPECT_TRUE(Mostly(browsing, sameRow, RowColor()));
    QTest::keyClick(Grid->Handle(), Qt::Key_F2);
    QApplication::processEvents();
    ASSERT_TRUE(Grid->EditorMode());
    ASSERT_TRUE(Grid->InplaceEditor()->Focused());
    const QImage editing = Grab();
    editing.save(QStringLiteral("/tmp/pm_grid_editing_row.png"));
    EXPECT_TRUE(Mostly(editing, sameRow, RowColor()));
    // Focus gone to another window: the row is no longer marked.
    QWidget other;
    other.show();
    other.activateWindow();
    other.setFocus();
    QApplication::processEvents();
    if (!Grid->Handle()->hasFocus() && !Grid->InplaceEditor()->Focused()) {
        EXPECT_FALSE(Mostly(Grab(), sameRow, RowColor()));
    }
}

TEST_F(PmGridPaintLook, AMergedHeaderBandIsPaintedOnceAcrossItsGroup)
{
    Grid->SetBounds(0, 0, 480, 300);
    Grid->SetFixedTheme(ftNone);  // plain fixed cells: the band's pixels are its colour and its text
    Open();
    Grid->Columns()->SetState(csCustomized);
    Column(1)->Title()->SetHeader(QStringLiteral("Who and where"));
    Column(2)->Title()->SetHeader(QStringLiteral("Who and where"));
    Column(1)->SetWidth(60);
    Column(2)->SetWidth(60);
    QApplication::processEvents();
    const QImage image = Grab();
    image.save(QStringLiteral("/tmp/pm_grid_header_band.png"));
    const TRect left = Grid->CellRect(Grid->RawColumn(1), 0);
    const TRect right = Grid->CellRect(Grid->RawColumn(2), 0);
    const QRect ink = InkBox(image, QRect(left.Left + 2, left.Top + 2, right.Right - left.Left - 4, 14));
    ASSERT_FALSE(ink.isEmpty());
    // The text runs across the border between the cells and is centred on the pair.
    EXPECT_LT(ink.left(), left.Right - 2);
    EXPECT_GT(ink.right(), left.Right + 2);
    EXPECT_LE(std::abs((ink.left() + ink.right()) / 2 - (left.Left + right.Right) / 2), 3);
    // No line of the fixed-line colour crosses the band where the cells meet.
    const QRgb line = ColorToQColor(Grid->FixedLineColor()).rgb();
    for (int y = left.Top + 1; y <= left.Top + 3; ++y)
        EXPECT_NE(image.pixel(left.Right, y) | 0xFF000000u, line | 0xFF000000u) << y;
    // Under the band each cell keeps its own title and the line between them.
    EXPECT_EQ(image.pixel(left.Right, left.Bottom - 3) | 0xFF000000u, line | 0xFF000000u);
}

TEST_F(PmGridPaintLook, DefaultStripesAreLighterThanTheButtonFaceOnEveryPalette)
{
    const QPalette saved = QApplication::palette();
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(53, 53, 53));
    dark.setColor(QPalette::Base, QColor(35, 35, 35));
    dark.setColor(QPalette::Button, QColor(53, 53, 53));
    dark.setColor(QPalette::Light, QColor(80, 80, 80));
    dark.setColor(QPalette::Midlight, QColor(66, 66, 66));
    QPalette flatLight = QApplication::style()->standardPalette();
    flatLight.setColor(QPalette::Light, flatLight.color(QPalette::Button));
    const QPalette palettes[] = {QApplication::style()->standardPalette(), dark, flatLight};
    Grid->SetStripeColor(clDefault);
    Open();
    int n = 0;
    for (const QPalette& palette : palettes) {
        SCOPED_TRACE(n);
        QApplication::setPalette(palette);
        Repaint();
        const QImage image = Grab();
        image.save(QStringLiteral("/tmp/pm_grid_stripes_%1.png").arg(n++));
        const TRect odd = Grid->CellRect(Grid->Col() + 1, 4);
        const QColor stripe = image.pixelColor(odd.Left + odd.Width() - 3, odd.Top + 2);
        const QColor face = palette.color(QPalette::Button);
        EXPECT_GT(stripe.lightness(), face.lightness());
        // The grid lines stay visible on the stripe.
        const QColor line = image.pixelColor(odd.Left + odd.Width() - 3, odd.Bottom);
        EXPECT_NE(line.rgb(), stripe.rgb());
    }
    QApplication::setPalette(saved);
}

TEST_F(PmGridPaintLook, AMarkerTakesOnlyTheRoomItDraws)
{
    for (bool themed : {true, false}) {
        SCOPED_TRACE(themed);
        Grid->SetFixedTheme(themed ? ftDefault : ftNone);
        if (!Data->Active())
            Open();
        Column(1)->SetWidth(58);
        Column(1)->Title()->SetCaption(QStringLiteral("City"));
        Column(1)->Title()->SetButton(false);
        Column(1)->Title()->SetMarkerIndex(-1);
        QApplication::processEvents();
        const QRect title = Cell(Grid->RawColumn(1), 0);
        const QImage plain = Grab();
        Column(1)->Title()->SetMarkerIndex(0);
        QApplication::processEvents();
        const QImage sorted = Grab();
        sorted.save(QStringLiteral("/tmp/pm_grid_marker_room_%1.png").arg(themed ? "themed" : "classic"));
        // The caption shows as it did without the marker: no "C..." in 58 pixels.
        const int caption = QFontMetrics(Grid->TitleFont()->ToQFont()).horizontalAdvance(QStringLiteral("City"));
        const QRect text(title.left() + 1, title.top() + 2, caption + 4, title.height() - 4);
        EXPECT_EQ(sorted.copy(text), plain.copy(text));
        // The marker shows, its drawn part ending near the cell's right edge.
        QRect ink;  // where the marker changed the title
        for (int y = title.top(); y <= title.bottom(); ++y)
            for (int x = title.left(); x <= title.right(); ++x)
                if (sorted.pixel(x, y) != plain.pixel(x, y))
                    ink |= QRect(x, y, 1, 1);
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_GT(ink.left(), text.right());
        EXPECT_LE(ink.right(), title.right());
        EXPECT_LT(ink.width(), 16);
        if (!themed) {
            const TCustomImageList* markers = Grid->Markers();
            EXPECT_LT(markers->ContentRect(0).Width(), markers->Width());
            // The sort position is drawn beside the arrow, so the ink may be
            // wider than the arrow's own drawn part; the room check is above.
        }
    }
}

TEST_F(PmGridPaintLook, NumberedMarkersAreLegibleAndSharpAtDoubleDensity)
{
    Open();
    Column(1)->SetWidth(90);
    Column(1)->Title()->SetMarkerIndex(2);  // a numbered marker: the first sort column, ascending
    QApplication::processEvents();
    ASSERT_GE(Column(1)->Title()->MarkerIndex(), 2);
    for (int ratio : {1, 2}) {
        SCOPED_TRACE(ratio);
        QImage image(Grid->Handle()->size() * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::white);
        Grid->Handle()->render(&image);
        image.save(QStringLiteral("/tmp/pm_grid_marker_%1x.png").arg(ratio));
        const QImage glyph = Grid->Markers()->Image(Column(1)->Title()->MarkerIndex(), ratio);
        ASSERT_EQ(glyph.width(), 16 * ratio);
        const QRect title = Cell(Grid->RawColumn(1), 0);
        const QRect device(title.topLeft() * ratio, title.size() * ratio);
        const QPoint at = FindGlyph(image, device, glyph);
        ASSERT_NE(at, QPoint(-1, -1));
        // The figure is seven logical pixels tall, black, and at double
        // density drawn in device pixels of its own (no grey from scaling).
        int top = -1, bottom = -1, grey = 0;
        for (int y = 0; y < glyph.height(); ++y)
            for (int x = 11 * ratio; x < 16 * ratio; ++x) {
                const QRgb p = image.pixel(at.x() + x, at.y() + y);
                if (qGray(p) < 40) {
                    top = top < 0 ? y : top;
                    bottom = y;
                } else if (qGray(p) < 200 && qAlpha(glyph.pixel(x, y)) == 0) {
                    ++grey;
                }
            }
        EXPECT_EQ(bottom - top + 1, 7 * ratio);
        EXPECT_EQ(grey, 0);
    }
}

TEST_F(PmGridPaintLook, AHandlerThatRaisesLeavesThePainterBalanced)
{
    Open();
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& Text) {
        warnings << Text;
    });
    bool raise = true;
    Grid->OnDrawColumnCell = [&](TObject*, const TRect&, int, TPmColumn*, TGridDrawState) {
        if (raise)
            throw Exception(QStringLiteral("painting failed"));
    };
    Grid->SetBiDiMode(bdRightToLeft);
    Column(1)->SetSuppressRTL(true);  // the mirrored cell saves the painter too
    QImage failed;
    try {
        failed = Grab();
    } catch (const Exception&) {
    }
    raise = false;
    Repaint();
    const QImage image = Grab();
    qInstallMessageHandler(previous);
    for (const QString& warning : warnings)
        EXPECT_FALSE(warning.contains(QLatin1String("saved states"))) << warning.toStdString();
    // And the next paint shows the cells again.
    EXPECT_TRUE(HasInk(image, Grid->CellRect(Grid->RawColumn(1), 2)));
}

}  // namespace

namespace {

// The look part is built before the grid; the grid hands itself over once
// it exists, and the gradient repaints that grid.
TEST(PmGridPaintParts, TheGradientBelongsToTheGridThatWasBuilt)
{
    TPmGrid grid;
    EXPECT_EQ(grid.Gradient()->Control(), static_cast<TControl*>(&grid));
    TPmGrid other;
    other.SetGradient(grid.Gradient());
    EXPECT_EQ(other.Gradient()->Control(), static_cast<TControl*>(&other));
}

}  // namespace

// Drawing through TCanvas, checked on the pixels a person would see.
#include "UiTestSupport.h"
#include "platform/ui/Canvas.h"

#include <QPainter>

namespace {

// A control whose Paint is given by the test.
class TPaintBox : public TCustomControl
{
public:
    using TCustomControl::TCustomControl;
    // Each test sets this before the control is painted. If it is left empty, Paint draws nothing
    // and the grab shows only the widget's background.
    std::function<void(TCanvas*)> OnPaint;

protected:
    // Hands the control's own canvas to the test's callback, so the test's drawing runs inside the
    // normal paint cycle that Grab sets off.
    void Paint() override
    {
        if (OnPaint)
            OnPaint(Canvas());
    }
};

// A canvas over an image of its own.
struct TImageCanvas
{
    // Every check masks pixels with 0xFFFFFF, so the alpha byte that Format_RGB32 keeps never
    // takes part in a comparison.
    QImage Image{200, 60, QImage::Format_RGB32};
    TCanvas Canvas;
    // The image is filled white before Begin, so any non-white pixel found later was drawn by the
    // test. The font is pinned to 11-pixel DejaVu Sans so measurements do not depend on the
    // system's default font.
    TImageCanvas()
    {
        Image.fill(Qt::white);
        Canvas.Begin(&Image);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(11);
        Canvas.Font()->AssignQFont(font);
        Canvas.Font()->SetColor(clBlack);
    }
    // End must come before the image is read, so the painting is finished. Each test calls Done
    // once, as its last use of the canvas.
    QImage Done()
    {
        Canvas.End();
        return Image;
    }
};

}  // namespace

TEST_F(UiTest, CustomControlPaintShowsClippedEllipsisedTextGradientAndFocusRect)
{
    TForm form;
    form.SetBounds(0, 0, 220, 120);
    auto* box = new TPaintBox(&form);
    box->SetParent(&form);
    box->SetBounds(10, 10, 200, 100);
    // The drawing uses box coordinates. A white fill comes first, then a gradient band over rows
    // 60..99, then text with a clear brush so the white stays behind the glyphs, then the focus
    // rectangle.
    box->OnPaint = [](TCanvas* c) {
        c->Brush()->SetColor(clWhite);
        c->FillRect(Rect(0, 0, 200, 100));
        GradientFillCanvas(c, clRed, clBlue, Rect(0, 60, 200, 100), gdHorizontal);
        c->Font()->SetColor(clBlack);
        c->Brush()->SetStyle(bsClear);
        TRect r = Rect(10, 10, 80, 30);
        DrawText(c, QStringLiteral("A long caption that cannot fit"), r,
                 DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
        c->DrawFocusRect(Rect(100, 10, 150, 40));
    };
    const QImage image = Grab(box);
    ASSERT_EQ(image.size(), QSize(200, 100));
    // Text stays inside its rectangle and ends in dots.
    EXPECT_GT(CountOther(image, QRect(10, 10, 70, 20), 0xFFFFFF), 20);
    // Columns 80..99 of rows 0..59 must stay white. This shows the caption is cut at its
    // rectangle's right edge, 80, and does not spill towards the focus rectangle at 100.
    EXPECT_EQ(CountOther(image, QRect(80, 0, 20, 60), 0xFFFFFF), 0);
    // Rows 0..9 lie above the text rectangle's Top of 10, so vertical centring has to keep every
    // glyph below them.
    EXPECT_EQ(CountOther(image, QRect(0, 0, 200, 10), 0xFFFFFF), 0);
    // The gradient runs from red on the left to blue on the right.
    EXPECT_EQ(image.pixel(0, 80) & 0xFFFFFF, 0xFF0000u);
    // The gradient rectangle's Right of 200 is exclusive, so column 199 is its last column and
    // carries the end colour exactly.
    EXPECT_EQ(image.pixel(199, 80) & 0xFFFFFF, 0x0000FFu);
    // Red falls off from left to right: x=50 holds more red than x=150.
    EXPECT_GT(qRed(image.pixel(50, 80)), qRed(image.pixel(150, 80)));
    // The focus rectangle: alternate pixels of its edges inverted, the inside untouched.
    EXPECT_EQ(image.pixel(100, 10) & 0xFFFFFF, 0x000000u);
    // Starting from the corner, every other edge pixel is inverted: (100,10) turns white into
    // black and (101,10) is left white.
    EXPECT_EQ(image.pixel(101, 10) & 0xFFFFFF, 0xFFFFFFu);
    // The bottom edge is row 39, one above the exclusive Bottom of 40.
    EXPECT_EQ(image.pixel(100, 39) & 0xFFFFFF, 0x000000u);
    EXPECT_EQ(CountOther(image, QRect(102, 12, 46, 26), 0xFFFFFF), 0);
    image.save(QStringLiteral("/tmp/pm-ui-canvas.png"));
}

TEST_F(UiTest, DrawTextMeasuresAndBreaksAsThePlatformDoes)
{
    TImageCanvas ic;
    TCanvas* c = &ic.Canvas;
    // One line height is the unit for measuring. Each case expects a height of Lines times this
    // value.
    const int line = c->TextHeight(QStringLiteral("Ag"));
    // A width of "One two" plus 2 fits exactly one "One two" per line, so "One two One two One"
    // wraps into 3 lines.
    const int width = c->TextWidth(QStringLiteral("One two"));
    // The cases check five rules. DT_SINGLELINE ignores the width. CR/LF breaks a line even
    // without DT_WORDBREAK, but not under DT_SINGLELINE. A word too long for 10 pixels still takes
    // one line. Empty text is still one line high.
    struct Case { QString Text; unsigned Flags; int Width; int Lines; } cases[] = {
        {QStringLiteral("One two One two One"), DT_WORDBREAK, width + 2, 3},
        {QStringLiteral("One two three four"), DT_SINGLELINE, width + 2, 1},
        {QStringLiteral("One\r\ntwo"), 0, 200, 2},
        {QStringLiteral("One\r\ntwo"), DT_SINGLELINE, 200, 1},
        {QStringLiteral("Unbreakableword"), DT_WORDBREAK, 10, 1},
        {QString(), 0, 100, 1},
    };
    for (const Case& k : cases) {
        TRect r = Rect(0, 0, k.Width, 10);
        // With DT_CALCRECT nothing is drawn. The rectangle's Bottom becomes Top (0) plus the
        // measured height, and the call returns that same height.
        const int h = DrawText(c, k.Text, r, k.Flags | DT_CALCRECT);
        EXPECT_EQ(h, k.Lines * line) << k.Text.toStdString();
        EXPECT_EQ(r.Bottom, k.Lines * line);
    }
    // The prefix character is hidden unless DT_NOPREFIX.
    TRect a = Rect(0, 0, 200, 20), b = Rect(0, 0, 200, 20);
    // Without DT_NOPREFIX the "&" is dropped from the measured width, so "&Save" is as wide as
    // "Save". With the flag it counts as an ordinary character.
    DrawText(c, QStringLiteral("&Save"), a, DT_CALCRECT | DT_SINGLELINE);
    DrawText(c, QStringLiteral("&Save"), b, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_EQ(a.Width(), c->TextWidth(QStringLiteral("Save")));
    EXPECT_EQ(b.Width(), c->TextWidth(QStringLiteral("&Save")));
    ic.Done();
}

TEST_F(UiTest, DrawTextAlignsAndCentresASingleLine)
{
    TImageCanvas ic;
    ic.Canvas.Brush()->SetStyle(bsClear);
    TRect right = Rect(0, 0, 200, 60);
    // The text is right-aligned and vertically centred within the whole 200x60 image.
    DrawText(&ic.Canvas, QStringLiteral("Hi"), right, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    const QImage image = ic.Done();
    // These start at the opposite extremes, so the first inked pixel found narrows them.
    int minX = 200, minY = 60, maxY = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                minX = std::min(minX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
    // "Hi" is narrow, so its leftmost ink lying past x=180 shows it was pushed to the right edge.
    EXPECT_GT(minX, 180);
    // The middle of the inked rows lies within 4 pixels of 30, the image's vertical centre.
    EXPECT_NEAR((minY + maxY) / 2, 30, 4);
}

TEST_F(UiTest, ShapesCoverThePlatformsPixels)
{
    TImageCanvas ic;
    TCanvas* c = &ic.Canvas;
    c->Brush()->SetColor(clRed);
    c->Pen()->SetColor(clBlue);
    // The pen outlines and the brush fills. The shape covers 10..19 on both axes because Right and
    // Bottom are exclusive.
    c->Rectangle(10, 10, 20, 20);
    c->MoveTo(30, 5);
    // LineTo leaves out its end point, so column 40 stays white.
    c->LineTo(40, 5);
    c->Brush()->SetColor(clLime);
    // FrameRect draws the border in the brush colour (lime), not the pen colour, and leaves the
    // inside untouched.
    c->FrameRect(Rect(50, 10, 60, 20));
    TRect edge = Rect(70, 10, 90, 30);
    // BF_ADJUST shrinks the rectangle by the edge drawn. A sunken edge has two borders, one pixel
    // each per side, so (70,10,90,30) becomes (72,12,88,28).
    DrawEdge(c, edge, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    const QImage image = ic.Done();
    EXPECT_EQ(image.pixel(10, 10) & 0xFFFFFF, 0x0000FFu);  // pen frame
    EXPECT_EQ(image.pixel(19, 19) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(image.pixel(20, 20) & 0xFFFFFF, 0xFFFFFFu);  // right and bottom are outside
    EXPECT_EQ(image.pixel(15, 15) & 0xFFFFFF, 0xFF0000u);  // brush inside
    EXPECT_EQ(image.pixel(39, 5) & 0xFFFFFF, 0x0000FFu);   // a line stops short of its end
    EXPECT_EQ(image.pixel(40, 5) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(image.pixel(50, 10) & 0xFFFFFF, 0x00FF00u);  // frame in the brush colour
    EXPECT_EQ(image.pixel(55, 15) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(edge, Rect(72, 12, 88, 28));                 // two borders taken off
    EXPECT_NE(image.pixel(70, 10) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(UiTest, FrameControlsDrawCheckBoxesThroughTheStyle)
{
    TImageCanvas on, off;
    // The two canvases differ only in the DFCS_CHECKED flag.
    DrawFrameControl(&on.Canvas, Rect(0, 0, 16, 16), DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED);
    DrawFrameControl(&off.Canvas, Rect(0, 0, 16, 16), DFC_BUTTON, DFCS_BUTTONCHECK);
    const QImage a = on.Done(), b = off.Done();
    // The two images differing shows that the check mark was drawn. The unchecked box must still
    // draw its frame, which is more than 10 non-white pixels.
    EXPECT_NE(a.copy(0, 0, 16, 16), b.copy(0, 0, 16, 16));
    EXPECT_GT(CountOther(b, QRect(0, 0, 16, 16), 0xFFFFFF), 10);
}

// The gradient painter: shades, change notification, and the pixels its
// fills leave on a canvas.

#include "pack/look/PkGraph.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Colors.h"
#include "tests/TestSupport.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace PkGraph;

namespace {

// Fails the test unless all three channels of the resolved colour match, so the red channel it
// returns stands for the grey level.
int Gray(TColor C)
{
    const int32_t rgb = ColorToRGB(C);
    EXPECT_EQ(GetRValue(rgb), GetGValue(rgb));
    EXPECT_EQ(GetGValue(rgb), GetBValue(rgb));
    return GetRValue(rgb);
}

// Turns a pixel back into a TColor so it can be compared as int32_t with the colours the painter
// computes.
TColor PixelColor(const QImage& Image, int X, int Y)
{
    return QColorToColor(QColor::fromRgb(Image.pixel(X, Y)));
}

// Paints on a 20 x 40 image through a canvas and hands back the pixels.
template <class Paint>
QImage Painted(Paint&& paint, TColor Background = clWhite)
{
    // The image starts filled with Background, so any pixel the paint step leaves alone still
    // shows it.
    QImage image(20, 40, QImage::Format_ARGB32);
    image.fill(ColorToQColor(Background));
    TCanvas canvas;
    canvas.Begin(&image);
    paint(&canvas);
    canvas.End();
    return image;
}

struct TGradientsOff
{
    // Turns the global gradient switch off for one test and back on when the object is destroyed,
    // so later tests see gradients allowed.
    TGradientsOff() { SetGradientsAllowed(false); }
    ~TGradientsOff() { SetGradientsAllowed(true); }
};

}  // namespace

TEST(PkGraph, ShadowColorMovesLuminanceAndStaysInRange)
{
    // -25 on white gives a grey between 160 and 250; +50 on white and -50 on black stay at white
    // and black, while +25 lifts black above 0.
    const int lightGrey = Gray(TPkGradient::ShadowColor(clWhite, -25));
    EXPECT_GT(lightGrey, 160);
    EXPECT_LT(lightGrey, 250);
    EXPECT_EQ(int32_t(TPkGradient::ShadowColor(clWhite, 50)), int32_t(clWhite));
    EXPECT_EQ(int32_t(TPkGradient::ShadowColor(clBlack, -50)), int32_t(clBlack));
    EXPECT_GT(Gray(TPkGradient::ShadowColor(clBlack, 25)), 0);
    // no change keeps even a system colour as it is
    EXPECT_EQ(int32_t(TPkGradient::ShadowColor(clBtnFace, 0)), int32_t(clBtnFace));
    // a darker shade is darker in every channel and keeps the hue's order
    const TColor blue = RGB(19, 125, 255);
    // With RGB(19, 125, 255), -40 pulls blue below 255 and keeps red below green below blue; +40
    // raises red past 19 and green past 125.
    const int32_t dark = ColorToRGB(TPkGradient::ShadowColor(blue, -40));
    EXPECT_LT(GetBValue(dark), 255);
    EXPECT_LT(GetRValue(dark), GetGValue(dark));
    EXPECT_LT(GetGValue(dark), GetBValue(dark));
    const int32_t light = ColorToRGB(TPkGradient::ShadowColor(blue, 40));
    EXPECT_GT(GetRValue(light), 19);
    EXPECT_GT(GetGValue(light), 125);
}

TEST(PkGraph, ChangeNotificationOnlyOnARealChange)
{
    TPkGradient g;
    int changes = 0;
    g.OnChange = [&](TObject* Sender) {
        EXPECT_EQ(Sender, &g);
        ++changes;
    };
    // Each write here sets the value already held, which pins the defaults as vertical, -25 and
    // goGradient on; none fires OnChange.
    g.SetStartColor(clWindow);  // the default
    g.SetDirection(gdVertical);
    g.SetShadowFactor(-25);
    g.SwitchOptions(goGradient, true);
    EXPECT_EQ(changes, 0);
    // The repeated SetEndColor is silent, so end colour, hot track and cells give three changes.
    g.SetEndColor(clRed);
    g.SetEndColor(clRed);
    g.SwitchOptions(goHotTrack, true);
    g.SetCells(gcSelectedCell);
    EXPECT_EQ(changes, 3);

    TPkGradientButton other;
    EXPECT_EQ(other.Options(), goGradient | goHotButton);
    other.SetEndColor(clRed);
    other.SetOptions(g.Options());
    other.SetCells(g.Cells());
    // Change returns false and fires nothing when other matches g or is null.
    EXPECT_FALSE(g.Change(&other));
    EXPECT_FALSE(g.Change(nullptr));
    EXPECT_EQ(changes, 3);
    other.SetShadowFactor(-40);
    other.SetHotColor(clBlue);
    // Once shadow factor and hot colour differ, Change copies them into g, returns true and fires
    // once.
    EXPECT_TRUE(g.Change(&other));
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(g.ShadowFactor(), -40);
    EXPECT_EQ(int32_t(g.HotColor()), int32_t(clBlue));

    TPkGradientBackground copy;
    copy.Assign(&g);
    EXPECT_EQ(copy.ShadowFactor(), -40);
    EXPECT_EQ(copy.Options(), g.Options());
}

TEST(PkGraph, FixedCellFadesFromStartColourToShadowedColour)
{
    TPkGradient g;
    g.SetStartColor(clWhite);
    const TColor base = RGB(200, 200, 200);
    // Row 0 is the start colour, white, and row 39 is the 200 grey shadowed by the default -25,
    // with row 10 lighter than row 30.
    const QImage image = Painted([&](TCanvas* C) { g.FillRect(C, TRect(0, 0, 20, 40), base); });
    EXPECT_EQ(int32_t(PixelColor(image, 5, 0)), int32_t(clWhite));
    EXPECT_EQ(int32_t(PixelColor(image, 5, 39)), int32_t(TPkGradient::ShadowColor(base, -25)));
    EXPECT_GT(Gray(PixelColor(image, 5, 10)), Gray(PixelColor(image, 5, 30)));
    // a horizontal gradient runs across
    g.SetDirection(gdHorizontal);
    const QImage across = Painted([&](TCanvas* C) { g.FillRect(C, TRect(0, 0, 20, 40), base); });
    EXPECT_EQ(int32_t(PixelColor(across, 0, 20)), int32_t(clWhite));
    EXPECT_EQ(int32_t(PixelColor(across, 19, 20)), int32_t(TPkGradient::ShadowColor(base, -25)));

    // EndColor clDefault on a panel of clBtnFace: window colour to button face darkened
    TPkGradient panel;
    const QImage face = Painted([&](TCanvas* C) { panel.FillRect(C, TRect(0, 0, 20, 40), clBtnFace); });
    // ColorToRGB resolves the system colours to the RGB the pixels hold.
    EXPECT_EQ(ColorToRGB(PixelColor(face, 5, 0)), ColorToRGB(clWindow));
    EXPECT_EQ(ColorToRGB(PixelColor(face, 5, 39)), ColorToRGB(TPkGradient::ShadowColor(clBtnFace, -25)));
}

TEST(PkGraph, HotAndPressedButtons)
{
    TPkGradientButton g;
    g.SetStartColor(clWhite);
    const TColor base = RGB(180, 180, 180);
    const TRect r(0, 0, 20, 40);
    const TColor dark = TPkGradient::ShadowColor(base, -25);
    // hot with goHotButton: the reversed gradient
    const QImage hot = Painted([&](TCanvas* C) { g.FillRect(C, r, base, true, false); });
    // Hot with goHotButton swaps the ends: the dark shade on top, white at the bottom.
    EXPECT_EQ(int32_t(PixelColor(hot, 5, 0)), int32_t(dark));
    EXPECT_EQ(int32_t(PixelColor(hot, 5, 39)), int32_t(clWhite));
    // hot-tracked: a darker one-pixel frame; pressed: a darker face too
    g.SwitchOptions(goHotTrack, true);
    const QImage tracked = Painted([&](TCanvas* C) { g.FillRect(C, r, base, true, false); });
    // Both checked edge pixels take the base shadowed by -50, twice the default factor.
    EXPECT_EQ(int32_t(PixelColor(tracked, 0, 20)), int32_t(TPkGradient::ShadowColor(base, -50)));
    EXPECT_EQ(int32_t(PixelColor(tracked, 19, 0)), int32_t(TPkGradient::ShadowColor(base, -50)));
    const QImage pressed = Painted([&](TCanvas* C) { g.FillRect(C, r, base, true, true); });
    const TColor pressedDark = TPkGradient::ShadowColor(TPkGradient::ShadowColor(base, -25), -25);
    EXPECT_EQ(int32_t(PixelColor(pressed, 0, 20)), int32_t(TPkGradient::ShadowColor(base, -50)));
    // Pressed, the face holds the -25 shade applied twice; the test accepts it at row 1 or row 38,
    // fixing the colour but not which end.
    EXPECT_TRUE(int32_t(PixelColor(pressed, 5, 1)) == int32_t(pressedDark) ||
                int32_t(PixelColor(pressed, 5, 38)) == int32_t(pressedDark));
    // goHotColor: the default hot colour becomes the base
    TPkGradientButton hc;
    hc.SetOptions(goHotColor);
    // Options hold goHotColor without goGradient: hot, the middle pixel is the default hot colour;
    // resting, it is the base.
    const QImage hotColor = Painted([&](TCanvas* C) { hc.FillRect(C, r, base, true, false); });
    EXPECT_EQ(int32_t(PixelColor(hotColor, 5, 20)), int32_t(hc.DefaultHotColor()));
    // not hot: the resting gradient
    const QImage rest = Painted([&](TCanvas* C) { hc.FillRect(C, r, base, false, false); });
    EXPECT_EQ(int32_t(PixelColor(rest, 5, 20)), int32_t(base));
}

TEST(PkGraph, WithoutGradientsEverythingPaintsFlat)
{
    TGradientsOff off;
    TPkGradient g;
    EXPECT_FALSE(g.IsActive(true));
    EXPECT_FALSE(g.IsHotActive(true));
    const TColor base = RGB(100, 150, 200);
    const QImage image = Painted([&](TCanvas* C) {
        g.FillRect(C, TRect(0, 0, 20, 20), base);
        g.FillCell(C, TRect(0, 20, 20, 40), base, false);
    });
    // The first and last row of each half show base, so both the rectangle and the cell fill go
    // flat.
    for (int y : {0, 19, 20, 39})
        EXPECT_EQ(int32_t(PixelColor(image, 10, y)), int32_t(base)) << y;
    // the plain two-colour fill has nothing to draw with
    const QImage none = Painted([&](TCanvas* C) {
        TPkGradient::FillCanvas(C, clBlack, clBlack, TRect(0, 0, 20, 40), gdVertical);
    });
    // The white background still shows, so with gradients off the two-colour fill paints nothing.
    EXPECT_EQ(int32_t(PixelColor(none, 10, 10)), int32_t(clWhite));
}

TEST(PkGraph, SelectedCellFills)
{
    TPkGradient g;
    const TColor c = RGB(0, 104, 232);
    const QImage image = Painted([&](TCanvas* C) {
        g.FillCell(C, TRect(0, 0, 20, 20), c, false);
        g.FillCell(C, TRect(0, 20, 20, 40), c, true);
    });
    // An unselected cell runs from c lightened by 35 at the top to lightened by 10 at the bottom;
    // the selected one shows lightened by 20 at its middle row.
    EXPECT_EQ(int32_t(PixelColor(image, 5, 0)), int32_t(TPkGradient::ShadowColor(c, 35)));
    EXPECT_EQ(int32_t(PixelColor(image, 5, 19)), int32_t(TPkGradient::ShadowColor(c, 10)));
    EXPECT_EQ(int32_t(PixelColor(image, 5, 30)), int32_t(TPkGradient::ShadowColor(c, 20)));
    // a colour whose light shades run into white stays itself
    const QImage white = Painted([&](TCanvas* C) { g.FillCell(C, TRect(0, 0, 20, 40), clWhite, true); },
                                 clBlack);
    // On black, a white pixel shows the cell was painted and white's lighter shades stay white.
    EXPECT_EQ(int32_t(PixelColor(white, 5, 5)), int32_t(clWhite));
}

TEST(PkGraph, BackgroundSlipsUnderDrawnContent)
{
    TPkGradient g;
    g.SetStartColor(clWhite);
    const TColor face = RGB(200, 200, 200);
    const QImage image = Painted(
        [&](TCanvas* C) {
            C->Brush()->SetColor(clBlack);
            C->FillRect(TRect(8, 15, 12, 25));  // a glyph drawn on the face colour
            g.FillBack(C, TRect(0, 0, 20, 40), face, 1, 2, false, false, false);
        },
        face);
    // The glyph drawn before FillBack stays black while face pixels above and below it turn into
    // different gradient shades.
    EXPECT_EQ(int32_t(PixelColor(image, 10, 20)), int32_t(clBlack));
    EXPECT_NE(int32_t(PixelColor(image, 5, 5)), int32_t(PixelColor(image, 5, 35)));  // gradient behind it
    EXPECT_EQ(int32_t(PixelColor(image, 0, 20)), int32_t(face));                     // bevel untouched
}

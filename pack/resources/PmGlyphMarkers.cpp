// The sort marker strip: pairs of an ascending and a descending triangle,
// plain and then numbered 1 to 9. The triangles are bevelled in the key
// colours so the grid can tint them to any marker look; the numbers are
// black and keep their colour under every tint.

#include "pack/resources/PmGlyphCanvas.h"
#include "pack/resources/PmGlyphs.h"

namespace PmGlyphs::Detail {

namespace {

constexpr QRgb Ink = 0xFF000000;

// Digits 1 to 9 in a 5 x 7 pixel font, one row of five bits per line: the
// size of a small caption's figures, so a number reads at a glance.
constexpr unsigned char Digits[9][7] = {
    {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}, {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F},
    {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}, {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02},
    {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}, {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E},
    {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}, {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E},
    {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C},
};

void Digit(TGlyphCanvas& C, int Number, qreal X, qreal Y)
{
    for (int row = 0; row < 7; ++row)
        for (int col = 0; col < 5; ++col)
            if (Digits[Number - 1][row] & (0x10 >> col))
                C.Rect(X + col, Y + row, 1, 1, Ink);
}

// Light falls from the top left: an ascending triangle is lit on its left
// slope, a descending one on its top edge and left slope. Each band takes
// one pixel off every row at scale 1.
void Ascending(TGlyphCanvas& C, qreal Centre, qreal Bottom, int Rows)
{
    const QPolygonF shapes[3] = {TriangleUp(Centre, Bottom, Rows), TriangleUp(Centre, Bottom - 1, Rows - 2),
                                 TriangleUp(Centre, Bottom - 2, Rows - 4)};
    const QRgb outer[3] = {KeyOuterShadow, KeyOuterShadow, KeyOuterLight};
    const QRgb inner[3] = {KeyInnerShadow, KeyInnerShadow, KeyInnerLight};
    C.Bevel(shapes, outer, inner, KeyFace);
}

void Descending(TGlyphCanvas& C, qreal Centre, qreal Top, int Rows)
{
    const QPolygonF shapes[3] = {TriangleDown(Centre, Top, Rows), TriangleDown(Centre, Top + 1, Rows - 2),
                                 TriangleDown(Centre, Top + 2, Rows - 4)};
    const QRgb outer[3] = {KeyOuterLight, KeyOuterShadow, KeyOuterLight};
    const QRgb inner[3] = {KeyInnerLight, KeyInnerShadow, KeyInnerLight};
    C.Bevel(shapes, outer, inner, KeyFace);
}

}  // namespace

void DrawMarkers(TGlyphCanvas& C)
{
    C.Cell(0);
    Ascending(C, 8.5, 12, 6);
    C.Cell(1);
    Descending(C, 8.5, 6, 6);
    // Numbered: the triangle at the left (pixels 1 to 9), the figure after
    // a one-pixel gap (11 to 15), both ending on the same bottom row.
    for (int number = 1; number <= 9; ++number) {
        C.Cell(2 * number);
        Ascending(C, 5.5, 11, 5);
        Digit(C, number, 11, 4);
        C.Cell(2 * number + 1);
        Descending(C, 5.5, 6, 5);
        Digit(C, number, 11, 4);
    }
}

}  // namespace PmGlyphs::Detail

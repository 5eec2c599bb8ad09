// The sort marker strip: pairs of an ascending and a descending triangle,
// plain and then numbered 1 to 9. The triangles are bevelled in the key
// colours so the grid can tint them to any marker look; the numbers are
// black and keep their colour under every tint.

#include "pack/resources/PmGlyphCanvas.h"
#include "pack/resources/PmGlyphs.h"

namespace PmGlyphs::Detail {

namespace {

constexpr QRgb Ink = 0xFF000000;

// Digits 1 to 9 in a 3 x 5 pixel font, one row of three bits per line.
constexpr unsigned char Digits[9][5] = {
    {2, 6, 2, 2, 7}, {6, 1, 2, 4, 7}, {6, 1, 2, 1, 6}, {5, 5, 7, 1, 1}, {7, 4, 6, 1, 6},
    {3, 4, 6, 5, 2}, {7, 1, 2, 2, 2}, {2, 5, 2, 5, 2}, {2, 5, 3, 1, 6},
};

void Digit(TGlyphCanvas& C, int Number, qreal X, qreal Y)
{
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 3; ++col)
            if (Digits[Number - 1][row] & (4 >> col))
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
    for (int number = 1; number <= 9; ++number) {
        C.Cell(2 * number);
        Ascending(C, 6.5, 11, 5);
        Digit(C, number, 12, 6);
        C.Cell(2 * number + 1);
        Descending(C, 6.5, 6, 5);
        Digit(C, number, 12, 6);
    }
}

}  // namespace PmGlyphs::Detail

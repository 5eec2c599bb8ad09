// The 13 x 13 box strips: check boxes (three kinds of mark in three states)
// and expand boxes (plus, minus and a leaf dot in three sizes).
//
// A check box is a sunken frame in the key colours around a white well, so
// the grid can tint the frame to its check box style; expand boxes are flat.

#include "pack/resources/PmGlyphCanvas.h"
#include "pack/resources/PmGlyphs.h"

namespace PmGlyphs::Detail {

namespace {

constexpr QRgb Ink = 0xFF000000;
constexpr QRgb Well = 0xFFFFFFFF;
constexpr QRgb Grayed = 0xFF808080;
constexpr QRgb BoxLine = 0xFF808080;

void SunkenBox(TGlyphCanvas& C)
{
    C.Rect(0, 0, 13, 13, KeyOuterLight);    // bottom and right, outside
    C.Rect(0, 0, 12, 12, KeyInnerShadow);   // top and left, outside
    C.Rect(1, 1, 11, 11, KeyInnerLight);    // bottom and right, inside
    C.Rect(1, 1, 10, 10, KeyOuterShadow);   // top and left, inside
    C.Rect(2, 2, 9, 9, Well);
}

void Mark(TGlyphCanvas& C, int Kind, QRgb Color)
{
    switch (Kind) {
    case 0:  // check mark
        C.Polyline({{3.5, 6.5}, {5.5, 8.5}, {9.5, 4.5}}, 2, Color);
        break;
    case 1:  // cross
        C.Line({3.5, 3.5}, {9.5, 9.5}, 1.5, Color);
        C.Line({3.5, 9.5}, {9.5, 3.5}, 1.5, Color);
        break;
    default:  // filled box
        C.Rect(4, 4, 5, 5, Color);
        break;
    }
}

}  // namespace

void DrawCheckBoxes(TGlyphCanvas& C)
{
    for (int kind = 0; kind < 3; ++kind) {
        C.Cell(3 * kind);  // unchecked
        SunkenBox(C);
        C.Cell(3 * kind + 1);  // checked
        SunkenBox(C);
        Mark(C, kind, Ink);
        C.Cell(3 * kind + 2);  // grayed
        SunkenBox(C);
        Mark(C, kind, Grayed);
    }
}

void DrawExpandBoxes(TGlyphCanvas& C)
{
    // Small, medium and large boxes share the centre pixel (6, 6).
    for (int size = 0; size < 3; ++size) {
        const int inset = 2 - size;
        const int side = 13 - 2 * inset;
        const int arm = 2 + size;  // pixels of the sign on each side of the centre
        for (int glyph = 0; glyph < 2; ++glyph) {
            C.Cell(3 * size + glyph);
            C.Rect(inset, inset, side, side, BoxLine);
            C.Rect(inset + 1, inset + 1, side - 2, side - 2, Well);
            C.Rect(6 - arm, 6, 2 * arm + 1, 1, Ink);
            if (glyph == 0)
                C.Rect(6, 6 - arm, 1, 2 * arm + 1, Ink);
        }
        C.Cell(3 * size + 2);  // a leaf: a dot where the box would be
        const qreal dot = 3 + size;
        C.Ellipse(6.5 - dot / 2, 6.5 - dot / 2, dot, dot, BoxLine);
    }
}

}  // namespace PmGlyphs::Detail

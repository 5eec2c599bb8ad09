// The indicator strip: 27 black shapes of 16 x 16 for the grid's indicator
// column, its title buttons and the search panel's buttons. Shapes are
// centred on the pixel centre 8.5 so that they sit in the middle of the cell.

#include "pack/resources/PmGlyphCanvas.h"
#include "pack/resources/PmGlyphs.h"

namespace PmGlyphs::Detail {

namespace {

constexpr QRgb Ink = 0xFF000000;
// Passed as Centre to the triangle helpers, so a shape of n rows spans Mid ± (n - 0.2), which
// stays symmetric about pixel 8.
constexpr qreal Mid = 8.5;

// Dx shifts the whole funnel sideways without changing its shape: a top edge from 3 to 14 narrows
// to a stem from 7 to 10 that runs down to y 14, with a slanted foot.
void Funnel(TGlyphCanvas& C, qreal Dx)
{
    C.Poly({{3 + Dx, 3}, {14 + Dx, 3}, {10 + Dx, 8}, {10 + Dx, 12}, {7 + Dx, 14}, {7 + Dx, 8}}, Ink);
}

void Asterisk(TGlyphCanvas& C)
{
    C.Rect(8, 5, 1, 7, Ink);
    C.Rect(5, 8, 7, 1, Ink);
    C.Line({6.5, 6.5}, {10.5, 10.5}, 1, Ink);
    C.Line({6.5, 10.5}, {10.5, 6.5}, 1, Ink);
}

}  // namespace

void DrawIndicators(TGlyphCanvas& C)
{
    C.Cell(igCurrent);
    // Traced through TriangleRight: the vertices are (6, 3.7), (6, 13.3) and (10.8, 8.5), so the
    // arrow fills columns 6 to 10.
    C.Poly(TriangleRight(6, Mid, 5), Ink);

    C.Cell(igEditing);  // a text cursor
    C.Rect(6, 3, 2, 1, Ink);
    C.Rect(9, 3, 2, 1, Ink);
    C.Rect(8, 4, 1, 9, Ink);
    C.Rect(6, 13, 2, 1, Ink);
    C.Rect(9, 13, 2, 1, Ink);

    C.Cell(igInserting);
    Asterisk(C);

    C.Cell(igSelected);
    C.Ellipse(6, 6, 5, 5, Ink);

    C.Cell(igCurrentSelected);
    // The dot is moved left to x 2..7 so that the triangle, starting at 9, fits beside it.
    C.Ellipse(2, 6, 5, 5, Ink);
    C.Poly(TriangleRight(9, Mid, 5), Ink);

    C.Cell(igFillerButton);
    C.Poly(TriangleDown(Mid, 6, 5), Ink);

    C.Cell(igAnchor);
    C.Frame(4, 4, 9, 9, Ink);

    C.Cell(igAnchorSelected);
    C.Frame(4, 4, 9, 9, Ink);
    C.Ellipse(6, 6, 5, 5, Ink);

    C.Cell(igSmallUp);
    C.Poly(TriangleUp(Mid, 11, 4), Ink);

    C.Cell(igSmallDown);
    C.Poly(TriangleDown(Mid, 7, 4), Ink);

    C.Cell(igArrowLeft);
    C.Poly(TriangleLeft(11, Mid, 4), Ink);

    C.Cell(igArrowRight);
    C.Poly(TriangleRight(7, Mid, 4), Ink);

    C.Cell(igCheck);
    C.Polyline({{4.5, 8.5}, {7, 11}, {12.5, 5.5}}, 2, Ink);

    C.Cell(igCross);
    // With square caps each stroke reaches one unit past its end points, so the cross covers 4 to
    // 13.
    C.Line({5, 5}, {12, 12}, 2, Ink);
    C.Line({5, 12}, {12, 5}, 2, Ink);

    C.Cell(igSquare);
    C.Rect(5, 5, 7, 7, Ink);

    C.Cell(igCircle);
    C.Ellipse(5, 5, 7, 7, Ink);

    C.Cell(igUp);
    C.Poly(TriangleUp(Mid, 12, 5), Ink);

    C.Cell(igPlus);
    C.Rect(4, 7, 9, 3, Ink);
    C.Rect(7, 4, 3, 9, Ink);

    C.Cell(igMinus);
    C.Rect(4, 7, 9, 3, Ink);

    C.Cell(igExclamation);
    C.Rect(7, 2, 3, 8, Ink);
    C.Rect(7, 11, 3, 3, Ink);

    C.Cell(igFilter);
    Funnel(C, 0);

    C.Cell(igFilterActive);
    // The funnel is shifted two units left (x 1..12) to make room for the dot at the lower right.
    Funnel(C, -2);
    C.Ellipse(11, 10, 4, 4, Ink);

    C.Cell(igMoveUp);
    // The triangle ends at y 9, where the stem starts, so the arrow is one solid shape.
    C.Poly(TriangleUp(Mid, 9, 5), Ink);
    C.Rect(7, 9, 3, 5, Ink);

    C.Cell(igMoveDown);
    C.Rect(7, 3, 3, 5, Ink);
    C.Poly(TriangleDown(Mid, 8, 5), Ink);

    C.Cell(igMoveTop);
    C.Rect(3, 2, 11, 2, Ink);
    C.Poly(TriangleUp(Mid, 10, 5), Ink);
    C.Rect(7, 10, 3, 4, Ink);

    C.Cell(igMoveBottom);
    C.Rect(7, 3, 3, 4, Ink);
    C.Poly(TriangleDown(Mid, 7, 5), Ink);
    C.Rect(3, 12, 11, 2, Ink);

    C.Cell(igClose);
    C.Line({5, 5}, {12, 12}, 1.2, Ink);
    C.Line({5, 12}, {12, 5}, 1.2, Ink);
}

}  // namespace PmGlyphs::Detail

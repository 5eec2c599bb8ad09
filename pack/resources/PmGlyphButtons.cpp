// The 16 x 16 glyphs of the calculator and calendar buttons.

#include "pack/resources/PmGlyphCanvas.h"

namespace PmGlyphs::Detail {

void DrawCalculator(TGlyphCanvas& C)
{
    C.Cell(0);
    C.Rect(2, 0, 12, 16, 0xFF404040);   // case
    C.Rect(3, 1, 10, 14, 0xFFA0A0A0);
    C.Rect(4, 2, 8, 3, 0xFFD8F0D0);     // display
    C.Rect(9, 3, 2, 1, 0xFF404040);     // a figure on it
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            C.Rect(4 + 3 * col, 7 + 3 * row, 2, 2, col == 2 && row == 2 ? 0xFFC02020 : 0xFFFFFFFF);
}

void DrawCalendar(TGlyphCanvas& C)
{
    C.Cell(0);
    C.Rect(1, 2, 15, 13, 0xFF606060);   // page edge
    C.Rect(2, 3, 13, 11, 0xFFFFFFFF);
    C.Rect(2, 3, 13, 3, 0xFFC02020);    // month band
    C.Rect(4, 1, 1, 3, 0xFF404040);     // rings
    C.Rect(11, 1, 1, 3, 0xFF404040);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col) {
            const bool today = row == 1 && col == 2;
            C.Rect(3 + 3 * col, 7 + 2 * row, 2, 1, today ? 0xFFC02020 : 0xFF404040);
        }
}

}  // namespace PmGlyphs::Detail

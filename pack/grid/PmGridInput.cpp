// Mouse input of the data-aware grid.
//
// The filler cell (the title cell above the indicator column) behaves as a
// button: a left press there is tracked, and the click happens only when the
// button is released over the same cell, so a press dragged away is no click.
// A title pressed and released without moving is a title click, which
// toggles its column's sort marker (Ctrl adds the column to the order).
// Every other press goes to the generic grid.

#include "pack/grid/PmGridColumns.h"
#include "pack/grid/PmGridOptions.h"
#include "pack/grid/PmGrids.h"

namespace PmGrids {

namespace {
// The funnel glyph of the indicator strip as the filler's image.
constexpr int FunnelFillerIndex = -22;
}  // namespace

bool TPmCustomDBGrid::IsFillerCell(int X, int Y) const
{
    if (FIndicatorOffset == 0 || FTitleOffset == 0)
        return false;
    const TGridCoord cell = MouseCoord(X, Y);
    return cell.X == 0 && cell.Y >= 0 && cell.Y < FTitleOffset;
}

void TPmCustomDBGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (Button == mbLeft && FOptions.testFlag(dgTitleButtons) && FillerButton()
        && IsFillerCell(X, Y)) {
        FFillerTracking = true;
        return;
    }
    TCustomGrid::MouseDown(Button, Shift, X, Y);
}

void TPmCustomDBGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    FLastShiftState = Shift;
    if (FFillerTracking) {
        FFillerTracking = false;
        if (Button == mbLeft && IsFillerCell(X, Y))
            DoFillerClick();
        return;
    }
    TCustomGrid::MouseUp(Button, Shift, X, Y);
}

void TPmCustomDBGrid::FixedCellClick(int ACol, int ARow)
{
    TCustomGrid::FixedCellClick(ACol, ARow);
    const int index = ACol - FIndicatorOffset;
    if (ARow >= FTitleOffset || index < 0 || index >= Columns()->Count())
        return;
    TPmColumn* column = Columns()->Columns(index);
    if (FOptions.testFlag(dgMarkerAutoToggle) && column->Title()->AutoToggle())
        column->Title()->ToggleMarker(!FLastShiftState.testFlag(ssCtrl));
}

void TPmCustomDBGrid::DoFillerClick()
{
    if (FillerIndex() == FunnelFillerIndex && !OnFillerClick) {
        FilterGrid()->SetAutoFilter(!FilterGrid()->AutoFilter());
        return;
    }
    if (OnFillerClick)
        OnFillerClick(this);
}

}  // namespace PmGrids

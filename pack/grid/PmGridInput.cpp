// Mouse input of the data-aware grid.
//
// A press is sorted by the area it hits:
// - a column or row border: the generic grid sizes (a double click on a
//   column border with roOptimalWidth fits the column to its texts);
// - the filler cell (the title cell above the indicator) behaves as a
//   button: the click happens only when released over the same cell;
// - a title: the generic grid tracks it as a button (dgTitleButtons) and
//   moves its column once the mouse travels; a release on the pressed
//   title without a move is a click: on a header band OnHeaderClick, on
//   the title button the expand click, elsewhere a title click, which
//   toggles its column's sort marker (Ctrl adds the column to the order)
//   and fires OnTitleClick;
// - a data row (indicator included): the dataset moves to the clicked
//   record, a scrollable column becomes current, and the multi-selection
//   follows the modifier keys; a check box cell is tracked and toggles only
//   when released on the cell it was pressed on;
// - a total row: OnTotalClick on release.
// Presses on the rows below the records (blank and total rows) never move
// the generic grid's current cell.

#include "pack/grid/PmGridColumns.h"
#include "pack/grid/PmGridOptions.h"
#include "pack/grid/PmGrids.h"
#include "platform/db/DataSet.h"
#include "platform/ui/InplaceEdit.h"

#include <QStyle>
#include <QWidget>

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

bool TPmCustomDBGrid::IsDataRow(int ARow) const
{
    return DataLink()->Active() && ARow >= FTitleOffset && ARow - FTitleOffset < DataLink()->RecordCount();
}

int TPmCustomDBGrid::TotalRowIndex(int ARow) const
{
    const int k = ARow - (RowCount() - TotalRowCount());
    return k >= 0 && k < TotalRowCount() ? k : -1;
}

bool TPmCustomDBGrid::MouseInMargin(int X, int Y) const
{
    const TGridCoord cell = MouseCoord(X, Y);
    TPmColumn* column = ColumnAt(cell.X);
    if (!column || column->ImageMargin() <= 0 || !IsDataRow(cell.Y))
        return false;
    const TRect rect = CellRect(cell.X, cell.Y);
    // A tree column's box sits one margin further right per level (PmGridTree.cpp).
    const int indent = column->ExpandBoxTree() ? column->ImageMargin() * TreeRowLevel(cell.Y - FTitleOffset) : 0;
    return X >= rect.Left + indent && X < rect.Left + indent + column->ImageMargin();
}

void TPmCustomDBGrid::DblClick()
{
    // OnDblClick or OnCellDblClick fire from the press that follows, which
    // knows where the mouse is.
}

void TPmCustomDBGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    FLastShiftState = Shift;
    FColumnMovedSincePress = false;
    const TGridCoord cell = MouseCoord(X, Y);
    FPressCoord = cell;
    FPressPoint = TPoint(X, Y);
    if (Button == mbLeft && Shift.testFlag(ssDouble)) {
        TGridState state = gsNormal;
        int index = -1, pos = 0, ofs = 0;
        TGridDrawInfo info;
        CalcSizingState(X, Y, state, index, pos, ofs, info);
        if (state == gsColSizing) {
            // The first press of the pair started sizing; the fit replaces it.
            if (FGridState != gsNormal)
                CMCancelMode(this);
            if (FResizeOptions.testFlag(roOptimalWidth))
                if (TPmColumn* column = ColumnAt(index))
                    column->SetWidthBase(column->OptimalWidth());
            return;
        }
        if (TPmColumn* column = ColumnAt(cell.X); column && IsDataRow(cell.Y)) {
            if (OnCellDblClick)
                OnCellDblClick(this, column);
        } else if (OnDblClick) {
            OnDblClick(this);
        }
    }
    if (Button == mbLeft && FOptions.testFlag(dgTitleButtons) && FillerButton() && IsFillerCell(X, Y)) {
        FFillerTracking = true;
        return;
    }
    if (Sizing(X, Y) || cell.X < 0 || cell.Y < FTitleOffset) {
        const bool titlePress = Button == mbLeft && cell.X >= FIndicatorOffset && cell.Y >= 0
                                && cell.Y < FTitleOffset && FOptions.testFlag(dgMultiSelect) && !Sizing(X, Y);
        // A title press also selects columns in a grid that selects them.
        if (titlePress && ColsSelection() && DataLink()->Active())
            ClickSelect(Shift, cell);
        if (titlePress && Shift.testFlag(ssShift)) {
            // Shift belongs to the multi-selection: the title is neither
            // tracked as a button (no sort) nor moved.
            if (CanFocus() && !Focused() && !(InplaceEditor() && InplaceEditor()->Focused()))
                SetFocus();
            return;
        }
        TCustomGrid::MouseDown(Button, Shift, X, Y);
        return;
    }
    if (CanFocus() && !Focused() && !(InplaceEditor() && InplaceEditor()->Focused()))
        SetFocus();
    if (!IsDataRow(cell.Y))
        return;
    TPmColumn* column = ColumnAt(cell.X);
    const bool hotCell = Button == mbLeft && column && column->HasHotCell();
    if (hotCell) {
        FTrackCell = column;
        FTrackCoord = cell;
    }
    DataRowPress(Button, Shift, cell, X, Y);
    if (Button == mbLeft && !hotCell)
        StartMouseTracking(Shift, X, Y);
}

void TPmCustomDBGrid::DataRowPress(TMouseButton Button, TShiftState Shift, const TGridCoord& Cell, int X, int Y)
{
    const bool modifiers = Shift & (ssShift | ssCtrl | ssAlt);
    const bool wasCurrent = Cell.X == Col() && Cell.Y == Row();
    HideEditor();
    BeginSelect();
    try {
        MoveDataSetBy(Cell.Y - Row());
        const bool scrollable = Cell.X >= FirstDataCol();
        if (scrollable && !(FOptions.testFlag(dgRowSelect) && FOptions.testFlag(dgRowScroll)))
            MoveCol(Cell.X, 0);
        if (FOptions.testFlag(dgMultiSelect) && Button == mbLeft && !FTrackCell)
            ClickSelect(Shift, Cell);
    } catch (...) {
        EndSelect();
        throw;
    }
    EndSelect();
    const bool chooses = FOptions.testFlag(dgExtendedSelect) || FOptions.testFlag(dgAutoUnselectOff);
    FSelectedCell = wasCurrent && !(chooses && modifiers);
    TPmColumn* column = ColumnAt(Cell.X);
    const bool onBox = column && (column->CheckBox() || (column->ExpandBox() && MouseInMargin(X, Y)));
    if (FSelectedCell && !onBox && Button == mbLeft)
        ShowEditor();
    else
        InvalidateEditor();
}

void TPmCustomDBGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    FLastShiftState = Shift;
    StopMouseTracking();
    if (FFillerTracking) {
        FFillerTracking = false;
        if (Button == mbLeft && IsFillerCell(X, Y))
            DoFillerClick();
        return;
    }
    const TGridState state = FGridState;
    TPmColumn* tracked = FTrackCell;
    const TGridCoord trackCoord = FTrackCoord;
    FTrackCell = nullptr;
    TCustomGrid::MouseUp(Button, Shift, X, Y);
    if (Button != mbLeft || state == gsColSizing || state == gsRowSizing || !DataLink()->Active())
        return;
    if (InplaceEditor() && InplaceEditor()->Visible()
        && CellRect(Col(), Row()).Contains(TPoint(X, Y)) && !tracked)
        return;
    const TGridCoord cell = MouseCoord(X, Y);
    if (cell.X < 0 || cell.Y < 0 || !(cell == FPressCoord))
        return;
    TPmColumn* column = ColumnAt(cell.X);
    if (const int total = TotalRowIndex(cell.Y); total >= 0) {
        if (column && OnTotalClick)
            OnTotalClick(this, column, total);
        else if (cell.X == 0 && FIndicatorOffset && OnIndicatorClick)
            OnIndicatorClick(this);
        return;
    }
    if (IsDataRow(cell.Y)) {
        if (cell.X == 0 && FIndicatorOffset) {
            if (OnIndicatorClick)
                OnIndicatorClick(this);
        } else if (tracked) {
            if (cell == trackCoord)
                CellClick(tracked);
        } else if (column) {
            CellClick(column);
        }
        return;
    }
    // Without title buttons the generic grid reports no title click.
    if (cell.Y < FTitleOffset && !FOptions.testFlag(dgTitleButtons) && !FColumnMovedSincePress)
        TitleClick(cell.X, !(FOptions.testFlag(dgMultiSelect) && Shift.testFlag(ssShift)));
}

int TPmCustomDBGrid::HeaderBandAt(int ACol, int ARow, int Y) const
{
    TPmColumn* column = ColumnAt(ACol);
    if (!column || ARow >= FTitleOffset || !FOptions.testFlag(dgTitleHeaders) || FHeaderRowHeight <= 0)
        return -1;
    const TRect rect = CellRect(ACol, ARow);
    const int band = (Y - rect.Top) / FHeaderRowHeight;
    return Y >= rect.Top && band < column->Title()->HeaderRowCount() ? band : -1;
}

bool TPmCustomDBGrid::InTitleButton(int ACol, int ARow, const TPoint& P) const
{
    TPmColumn* column = ColumnAt(ACol);
    if (!column || ARow >= FTitleOffset || ARow < column->Depth() || HeaderBandAt(ACol, ARow, P.Y) >= 0
        || !column->ShowsTitleButton())
        return false;
    const int arrow = TitleButtonWidth();
    const TRect rect = CellRect(ACol, ARow);
    return rect.Width() >= arrow && P.X >= rect.Right - arrow && P.X < rect.Right && P.Y >= rect.Top
           && P.Y < rect.Bottom;
}

void TPmCustomDBGrid::FixedCellClick(int ACol, int ARow)
{
    TCustomGrid::FixedCellClick(ACol, ARow);
    if (ARow >= FTitleOffset)
        return;
    TPmColumn* column = ColumnAt(ACol);
    if (const int band = HeaderBandAt(ACol, ARow, FPressPoint.Y); band >= 0) {
        if (OnHeaderClick)
            OnHeaderClick(this, column, band);
        return;
    }
    if (InTitleButton(ACol, ARow, FPressPoint)) {
        ExpandClick(column);
        return;
    }
    // Shift in a grid that selects columns extends the range instead of sorting.
    TitleClick(ACol, !(FOptions.testFlag(dgMultiSelect) && ColsSelection() && FLastShiftState.testFlag(ssShift)));
}

void TPmCustomDBGrid::ExpandClick(TPmColumn* Column)
{
    if (Column->ExpandStyle() == cesAuto && Column->Expandable())
        Column->SetExpanded(!Column->Expanded());
    // The filter button opens the column's filter drop-down list (PmGridFilter.cpp).
    if (Column->ExpandStyle() == cesFilterList
        || (Column->ExpandStyle() == cesAuto && Column->AutoFilterApplies()
            && (FilterGrid()->AutoFilters() & Column->Title()->AutoFilters()).testFlag(fsFilterList))) {
        DropDownFilterList(Column);
        return;
    }
    if (!OnExpandClick)
        return;
    HideEditor();
    try {
        OnExpandClick(this, Column);
    } catch (...) {
        if (FOptions.testFlag(dgAlwaysShowEditor))
            ShowEditor();
        throw;
    }
    if (FOptions.testFlag(dgAlwaysShowEditor))
        ShowEditor();
}

void TPmCustomDBGrid::TitleClick(int ACol, bool Sort)
{
    const int index = ACol - FIndicatorOffset;
    if (index < 0 || index >= Columns()->Count())
        return;
    TPmColumn* column = Columns()->Columns(index);
    if (Sort && FOptions.testFlag(dgMarkerAutoToggle) && column->Title()->AutoToggle())
        column->Title()->ToggleMarker(!FLastShiftState.testFlag(ssCtrl));
    if (OnTitleClick)
        OnTitleClick(this, column);
}

void TPmCustomDBGrid::CellClick(TPmColumn* Column)
{
    const bool onCurrent = FSelectedCell;
    if (Column->CheckBox() && CanToggleCheckBox(Column)
        && (Column->CheckBoxToggle() == ctOnCellClick || (Column->CheckBoxToggle() == ctSelectClick && onCurrent))) {
        Column->ToggleCheckBoxValue();
        return;
    }
    if (Column->ExpandBox() && (Column->ImageMargin() <= 0 || MouseInMargin(FPressPoint.X, FPressPoint.Y))
        && (Column->ExpandBoxToggle() == etOnCellClick || (Column->ExpandBoxToggle() == etSelectClick && onCurrent))) {
        Column->ToggleExpandBox();
        return;
    }
    if (OnCellClick)
        OnCellClick(this, Column);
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

// TCustomGrid input: selecting with the mouse, sizing and moving columns and
// rows, timed scrolling past an edge, the wheel, and keyboard navigation.
//
// A gesture is one FGridState from press to release: gsSelecting,
// gsColSizing / gsRowSizing (the line follows the mouse, the size is set on
// release), gsColMoving / gsRowMoving (a bar marks where the cells will land,
// they move on release). Every gesture ends in EndDrag, also when the mouse
// is released outside the grid.

#include "platform/ui/Grids.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/InplaceEdit.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace {

// How near a line the mouse must be to grab it, in pixels either side.
constexpr int SizingGrip = 3;
// How far the mouse must travel before a pressed title starts to move.
constexpr int MoveThreshold = 4;
// Milliseconds between scroll steps while a drag rests past an edge; QTimer::setInterval takes
// milliseconds.
constexpr int ScrollInterval = 60;

}  // namespace

// ---- sizing -----------------------------------------------------------------

void TCustomGrid::CalcSizingState(int X, int Y, TGridState& State, int& Index, int& SizingPos,
                                  int& SizingOfs, TGridDrawInfo& FixedInfo)
{
    // The outputs are reset first, so a point over no line leaves State at gsNormal and Index at
    // -1 for the caller to test.
    State = gsNormal;
    Index = -1;
    CalcDrawInfo(FixedInfo);
    // A line is grabbed in the fixed band across it: column lines in the
    // fixed rows, row lines in the fixed columns.
    auto find = [&](const TGridAxisDrawInfo& axis, int pos, int& index, int& line) {
        bool found = false;
        // The zone around a cell's far line runs from end - SizingGrip - EffectiveLineWidth to end
        // + SizingGrip. A later matching cell overwrites an earlier one, so where two zones
        // overlap, as with a very narrow cell, the later index wins. The lambda returns false once
        // a cell starts beyond pos + SizingGrip, since no later cell can be in reach.
        axis.ForEachShown([&](int i, int start, int extent) {
            const int end = start + extent;
            if (pos >= end - SizingGrip - axis.EffectiveLineWidth && pos <= end + SizingGrip) {
                index = i;
                // Example: start 0, extent 64, line width 1 gives end 64, a grab zone of 60..67,
                // and a drawn line at 63.
                line = end - (axis.EffectiveLineWidth + 1) / 2;
                found = true;
            }
            return start <= pos + SizingGrip;
        });
        return found;
    };
    int line = 0;
    // Column lines are tested first, so in the fixed corner, where both bands meet, column sizing
    // wins.
    if ((FOptions & goColSizing) && Y >= 0 && Y < FixedInfo.Vert.FixedBoundary &&
        find(FixedInfo.Horz, X, Index, line)) {
        State = gsColSizing;
    } else if ((FOptions & goRowSizing) && X >= 0 && X < FixedInfo.Horz.FixedBoundary &&
               find(FixedInfo.Vert, Y, Index, line)) {
        State = gsRowSizing;
    } else
        return;
    SizingPos = line;
    SizingOfs = (State == gsColSizing ? X : Y) - line;
}

// True while a sizing gesture runs, or when the point would start one. CalcSizingState writes only
// to locals here, so no grid state changes.
bool TCustomGrid::Sizing(int X, int Y)
{
    if (FGridState == gsColSizing || FGridState == gsRowSizing)
        return true;
    TGridState state = gsNormal;
    int index = 0, pos = 0, ofs = 0;
    TGridDrawInfo info;
    CalcSizingState(X, Y, state, index, pos, ofs, info);
    return state != gsNormal;
}

// ---- moving -----------------------------------------------------------------

bool TCustomGrid::BeginColumnDrag(int& Origin, int& Destination, const TPoint&)
{
    // Fixed columns never start a move by default. Origin and Destination are passed by reference:
    // MouseDown stores the Origin that comes back as FMoveIndex, so an override can redirect the
    // drag.
    return Origin >= FFixedCols;
}

bool TCustomGrid::CheckColumnDrag(int& Origin, int& Destination, const TPoint&)
{
    // Asked on every move with the column under the mouse. MouseMove uses the Destination that
    // comes back as the marked target, and a false result keeps the previous mark.
    return Destination >= FFixedCols;
}

bool TCustomGrid::EndColumnDrag(int& Origin, int& Destination, const TPoint&)
{
    // Last veto before MoveColumn, which receives the Origin and Destination as this call leaves
    // them.
    return Destination >= FFixedCols;
}

bool TCustomGrid::BeginRowDrag(int& Origin, int& Destination, const TPoint&)
{
    return Origin >= FFixedRows;
}

bool TCustomGrid::CheckRowDrag(int& Origin, int& Destination, const TPoint&)
{
    return Destination >= FFixedRows;
}

bool TCustomGrid::EndRowDrag(int& Origin, int& Destination, const TPoint&)
{
    return Destination >= FFixedRows;
}

// ---- mouse ------------------------------------------------------------------

void TCustomGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // The grid takes focus on a press unless the in-place editor already holds it, so a click does
    // not pull focus away from an open editor.
    if (CanFocus() && !Focused() && !(FInplaceEdit && FInplaceEdit->Focused()))
        SetFocus();
    TCustomControl::MouseDown(Button, Shift, X, Y);
    // Only the left button starts a gesture, and never while another gesture is running.
    if (Button != mbLeft || FGridState != gsNormal)
        return;
    FMousePos = TPoint(X, Y);

    TGridDrawInfo info;
    // Sizing is tested before the cell hit, so a press within the grip of a line sizes rather than
    // selects or moves.
    CalcSizingState(X, Y, FGridState, FSizingIndex, FSizingPos, FSizingOfs, info);
    if (FGridState != gsNormal) {
        // Pending editor text is written to its cell before the grid starts sizing.
        UpdateText();
        Invalidate();
        return;
    }

    const TGridCoord cell = MouseCoord(X, Y);
    if (cell.X < 0)
        return;
    const bool fixedRow = cell.Y < FFixedRows, fixedCol = cell.X < FFixedCols;
    if (fixedRow || fixedCol) {
        // A title press moves its column (or row) once the mouse travels.
        int origin = fixedRow ? cell.X : cell.Y, destination = origin;
        // Corner cells, both fixed row and fixed column, never start a move.
        if (fixedRow && !fixedCol && (FOptions & goColMoving) &&
            BeginColumnDrag(origin, destination, FMousePos)) {
            FGridState = gsColMoving;
            FMoveIndex = origin;
            // FMovePos -1 means no target is marked yet. MouseMove applies MoveThreshold only in
            // that case, and EndDrag moves nothing while it stays -1.
            FMovePos = -1;
        } else if (fixedCol && !fixedRow && (FOptions & goRowMoving) &&
                   BeginRowDrag(origin, destination, FMousePos)) {
            FGridState = gsRowMoving;
            FMoveIndex = origin;
            FMovePos = -1;
        }
        // The pressed look is drawn, and MouseUp fires FixedCellClick only if the release lands on
        // this same cell.
        if ((fixedRow && (FOptions & goFixedColClick)) || (fixedCol && (FOptions & goFixedRowClick))) {
            FPressedCell = cell;
            InvalidateCell(cell.X, cell.Y);
        }
        if (FGridState != gsNormal)
            UpdateText();
        return;
    }

    // A double click with editing on opens the editor and starts no selection gesture.
    if ((Shift & ssDouble) && (FOptions & goEditing) && !(FOptions & goRowSelect)) {
        ShowEditor();
        return;
    }
    const bool wasCurrent = cell == FCurrent;
    const bool extend = (Shift & ssShift) && (FOptions & goRangeSelect);
    // The third argument is false only for a shift-click under goRangeSelect.
    MoveCurrent(cell.X, cell.Y, !extend, true);
    // Checking FCurrent == cell confirms MoveCurrent actually landed there. A plain click on the
    // already current cell then opens the editor instead of starting a selection.
    if (FCurrent == cell && wasCurrent && !extend && (FOptions & goEditing) && !(FOptions & goRowSelect) &&
        !FEditorMode) {
        ShowEditor();
        return;
    }
    FGridState = gsSelecting;
    // The timer lets a selection keep scrolling while the mouse is held past an edge.
    StartScrollTimer();
}

void TCustomGrid::MouseMove(TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseMove(Shift, X, Y);
    const TPoint pos(X, Y);
    switch (FGridState) {
    case gsSelecting: {
        TGridDrawInfo info;
        CalcDrawInfo(info);
        // The point is clamped into the grid, so dragging outside still maps to the edge cell; X
        // -20 becomes 0. The std::max keeps the clamp's upper bound from dropping below 0 when
        // GridBoundary is 0.
        const TGridCoord cell = MouseCoord(std::clamp(X, 0, std::max(0, info.Horz.GridBoundary - 1)),
                                           std::clamp(Y, 0, std::max(0, info.Vert.GridBoundary - 1)));
        // Without goRangeSelect the third argument is true, so the selection follows the mouse as
        // a single cell.
        if (cell.X >= FFixedCols && cell.Y >= FFixedRows && !(cell == FCurrent))
            MoveCurrent(cell.X, cell.Y, !(FOptions & goRangeSelect), false);
        break;
    }
    case gsColSizing:
    case gsRowSizing:
        // Only the drawn line moves here; the size itself is set in EndDrag.
        FSizingPos = (FGridState == gsColSizing ? X : Y) - FSizingOfs;
        Invalidate();
        break;
    case gsColMoving:
    case gsRowMoving: {
        // Until a target is marked, a summed x and y distance from FMousePos below MoveThreshold
        // is ignored. Moving 2 right and 1 down (3) does nothing; 3 right and 1 down (4) proceeds.
        if (FMovePos < 0 && std::abs(pos.X - FMousePos.X) + std::abs(pos.Y - FMousePos.Y) < MoveThreshold)
            break;
        const bool cols = FGridState == gsColMoving;
        TGridDrawInfo info;
        CalcDrawInfo(info);
        const TGridAxisDrawInfo& axis = cols ? info.Horz : info.Vert;
        // The position is clamped to the scrolling area, so a fixed cell is never picked by
        // position and a mouse past the end maps to the last cell.
        const int at = std::clamp(cols ? X : Y, axis.FixedBoundary, std::max(axis.FixedBoundary, axis.GridBoundary - 1));
        int target = axis.CellAt(at);
        if (target < 0)
            break;
        int origin = FMoveIndex;
        // A copy of FMoveIndex is passed, so an override that changes Origin cannot alter the
        // stored origin.
        const bool accepted = cols ? CheckColumnDrag(origin, target, pos) : CheckRowDrag(origin, target, pos);
        if (accepted && target != FMovePos) {
            FMovePos = target;
            Invalidate();
        }
        // Once the title moves, its pressed look ends. Clearing FPressedCell also stops MouseUp
        // from firing FixedCellClick.
        if (FPressedCell.X >= 0) {
            InvalidateCell(FPressedCell.X, FPressedCell.Y);
            FPressedCell = {-1, -1};
        }
        StartScrollTimer();
        break;
    }
    default: {
        TGridState state = gsNormal;
        int index = 0, sizingPos = 0, ofs = 0;
        TGridDrawInfo info;
        // Hovering without a gesture only decides the cursor shape and the hot cell.
        CalcSizingState(X, Y, state, index, sizingPos, ofs, info);
        // The sizing shape only while over a line; the control's own cursor otherwise.
        if (FWidget)
            FWidget->setCursor(state == gsColSizing   ? CursorToQCursor(crHSplit)
                               : state == gsRowSizing ? CursorToQCursor(crVSplit)
                                                      : CursorToQCursor(Cursor()));
        const TGridCoord cell = MouseCoord(X, Y);
        // Only fixed cells become hot; any other position clears the hot cell.
        SetHotCell((cell.X >= 0 && (cell.X < FFixedCols || cell.Y < FFixedRows)) ? cell : TGridCoord{-1, -1});
        break;
    }
    }
    // The position is stored after every event, so ScrollTimerTick and CMCancelMode use the latest
    // mouse position.
    FMousePos = pos;
}

void TCustomGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (Button == mbLeft) {
        // A copy is needed because EndDrag clears FPressedCell.
        const TGridCoord pressed = FPressedCell;
        EndDrag(X, Y, true);
        if (pressed.X >= 0 && MouseCoord(X, Y) == pressed)
            FixedCellClick(pressed.X, pressed.Y);
    }
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TCustomGrid::EndDrag(int X, int Y, bool Apply)
{
    StopScrollTimer();
    const TGridState state = FGridState;
    // The state is reset before the switch, so SetColWidths, MoveColumn and Click run with the
    // grid already back in gsNormal.
    FGridState = gsNormal;
    if (FPressedCell.X >= 0) {
        InvalidateCell(FPressedCell.X, FPressedCell.Y);
        FPressedCell = {-1, -1};
    }
    switch (state) {
    case gsColSizing:
    case gsRowSizing: {
        Invalidate();
        // With Apply false, as when CMCancelMode ends the gesture, the drawn line is only erased.
        if (!Apply)
            break;
        // The new size reaches from the cell's start to the released line.
        TGridDrawInfo info;
        CalcDrawInfo(info);
        const bool cols = state == gsColSizing;
        const TGridAxisDrawInfo& axis = cols ? info.Horz : info.Vert;
        const int start = axis.CellStart(FSizingIndex);
        // A negative start from CellStart leaves the size unchanged.
        if (start < 0)
            break;
        const int line = (cols ? X : Y) - FSizingOfs;
        const int size = std::max(0, line - start - axis.EffectiveLineWidth / 2);
        if (cols)
            SetColWidths(FSizingIndex, size);
        else
            SetRowHeights(FSizingIndex, size);
        break;
    }
    case gsColMoving:
    case gsRowMoving: {
        Invalidate();
        int origin = FMoveIndex, destination = FMovePos;
        // The indices are cleared before MoveColumn or MoveRow runs, so the redraw shows no bar.
        FMoveIndex = FMovePos = -1;
        // Nothing moves if no target was ever marked, or if the target is the origin.
        if (!Apply || destination < 0 || destination == origin)
            break;
        const TPoint pos(X, Y);
        if (state == gsColMoving) {
            if (EndColumnDrag(origin, destination, pos))
                MoveColumn(origin, destination);
        } else if (EndRowDrag(origin, destination, pos))
            MoveRow(origin, destination);
        break;
    }
    case gsSelecting:
        // Click fires only when a selection gesture ends normally, not on cancel.
        if (Apply)
            Click();
        break;
    default:
        break;
    }
}

void TCustomGrid::CMCancelMode(TControl* Sender)
{
    TCustomControl::CMCancelMode(Sender);
    // An outside cancel ends the gesture at the last stored mouse position without applying it.
    if (FGridState != gsNormal)
        EndDrag(FMousePos.X, FMousePos.Y, false);
}

void TCustomGrid::SetHotCell(const TGridCoord& Cell)
{
    // FHotCell is tracked whatever the options; only the redraw of the old and new cells depends
    // on goFixedHotTrack.
    if (Cell == FHotCell)
        return;
    if ((FOptions & goFixedHotTrack) && FHotCell.X >= 0)
        InvalidateCell(FHotCell.X, FHotCell.Y);
    FHotCell = Cell;
    if ((FOptions & goFixedHotTrack) && FHotCell.X >= 0)
        InvalidateCell(FHotCell.X, FHotCell.Y);
}

void TCustomGrid::CMMouseLeave()
{
    TCustomControl::CMMouseLeave();
    // Leaving the control clears the hot cell, so no fixed cell stays highlighted.
    SetHotCell({-1, -1});
}

bool TCustomGrid::DoMouseWheelDown(TShiftState Shift, const TPoint& MousePos)
{
    // The base handler gets the wheel first. This one always returns true, so the wheel event
    // never passes on. Shift turns it into a horizontal line scroll.
    if (TCustomControl::DoMouseWheelDown(Shift, MousePos))
        return true;
    if (Shift & ssShift)
        WMHScroll(scLineDown, 0);
    else
        WMVScroll(scLineDown, 0);
    return true;
}

bool TCustomGrid::DoMouseWheelUp(TShiftState Shift, const TPoint& MousePos)
{
    if (TCustomControl::DoMouseWheelUp(Shift, MousePos))
        return true;
    if (Shift & ssShift)
        WMHScroll(scLineUp, 0);
    else
        WMVScroll(scLineUp, 0);
    return true;
}

// ---- timed scrolling --------------------------------------------------------

TGridScrollDirection TCustomGrid::DirectionOutside(int X, int Y) const
{
    TGridDrawInfo info;
    CalcDrawInfo(info);
    TGridScrollDirection direction;
    // A row move scrolls only vertically, and a column move only horizontally.
    if (FGridState != gsRowMoving) {
        if (X < info.Horz.FixedBoundary)
            direction |= sdLeft;
        else if (X >= info.Horz.GridExtent || X >= info.Horz.FullVisBoundary + 1)
            direction |= sdRight;
    }
    if (FGridState != gsColMoving) {
        if (Y < info.Vert.FixedBoundary)
            direction |= sdUp;
        else if (Y >= info.Vert.GridExtent || Y >= info.Vert.FullVisBoundary + 1)
            direction |= sdDown;
    }
    return direction;
}

void TCustomGrid::StartScrollTimer()
{
    if (!FScrollTimer) {
        FScrollTimer = std::make_unique<QTimer>();
        FScrollTimer->setInterval(ScrollInterval);
        // The timer is the connection's context, so the connection ends when FScrollTimer is
        // destroyed.
        QObject::connect(FScrollTimer.get(), &QTimer::timeout, FScrollTimer.get(),
                         GuardedSlot([this] { ScrollTimerTick(); }));
    }
    // QTimer::start restarts a running timer, so the check keeps repeated MouseMove calls from
    // delaying the next tick.
    if (!FScrollTimer->isActive())
        FScrollTimer->start();
}

void TCustomGrid::StopScrollTimer()
{
    if (FScrollTimer)
        FScrollTimer->stop();
}

void TCustomGrid::ScrollTimerTick()
{
    // The timer stops itself once no selection or move gesture is running.
    if (FGridState != gsSelecting && FGridState != gsColMoving && FGridState != gsRowMoving) {
        StopScrollTimer();
        return;
    }
    const TGridScrollDirection direction = DirectionOutside(FMousePos.X, FMousePos.Y);
    // An empty direction, with the mouse inside the scrolling area, scrolls nothing.
    if (direction)
        TimedScroll(direction);
}

void TCustomGrid::TimedScroll(TGridScrollDirection Direction)
{
    TGridDrawInfo info;
    CalcDrawInfo(info);
    // Each tick moves the top-left by one cell in each flagged direction, and MoveTopLeft receives
    // both coordinates at once.
    int left = FTopLeft.X, top = FTopLeft.Y;
    if (Direction & sdLeft)
        --left;
    if (Direction & sdRight)
        ++left;
    if (Direction & sdUp)
        --top;
    if (Direction & sdDown)
        ++top;
    MoveTopLeft(left, top);
    if (FGridState == gsSelecting) {
        // The selection follows to the cell now at the edge it scrolled to.
        CalcDrawInfo(info);
        TGridCoord cell = FCurrent;
        if (Direction & sdLeft)
            cell.X = FTopLeft.X;
        // std::max keeps the target at or right of the left column when LastFullVisibleCell is
        // smaller.
        if (Direction & sdRight)
            cell.X = std::max(FTopLeft.X, info.Horz.LastFullVisibleCell);
        if (Direction & sdUp)
            cell.Y = FTopLeft.Y;
        if (Direction & sdDown)
            cell.Y = std::max(FTopLeft.Y, info.Vert.LastFullVisibleCell);
        MoveCurrent(cell.X, cell.Y, !(FOptions & goRangeSelect), false);
    } else if (FGridState == gsColMoving || FGridState == gsRowMoving) {
        const bool cols = FGridState == gsColMoving;
        CalcDrawInfo(info);
        // The bar goes to the cell at the edge being scrolled toward: the first scrolling cell
        // when going left or up, otherwise the last fully visible one.
        int target = cols ? ((Direction & sdLeft) ? FTopLeft.X : info.Horz.LastFullVisibleCell)
                          : ((Direction & sdUp) ? FTopLeft.Y : info.Vert.LastFullVisibleCell);
        int origin = FMoveIndex;
        if (cols ? CheckColumnDrag(origin, target, FMousePos) : CheckRowDrag(origin, target, FMousePos))
            FMovePos = target;
        Invalidate();
    }
}

// ---- keys -------------------------------------------------------------------

bool TCustomGrid::CanGridAcceptKey(Word, TShiftState)
{
    return true;
}

int TCustomGrid::NextTabCol(int ACol, int Step, bool& Wrapped) const
{
    Wrapped = false;
    const int count = ColCount();
    // The loop is bounded by the column count, so it returns -1 instead of looping when no column
    // has a tab stop and nonzero extent.
    for (int tries = 0; tries < count; ++tries) {
        ACol += Step;
        // Example: 5 columns, 1 fixed, at column 4 stepping +1 gives 5, which wraps to column 1
        // and sets Wrapped; stepping -1 from column 1 wraps to column 4.
        if (ACol >= count) {
            ACol = FFixedCols;
            Wrapped = true;
        } else if (ACol < FFixedCols) {
            ACol = count - 1;
            Wrapped = true;
        }
        if (TabStops(ACol) && FCols.Extent(ACol, 1) > 0)
            return ACol;
    }
    return -1;
}

void TCustomGrid::KeyDown(Word& Key, TShiftState Shift)
{
    TCustomControl::KeyDown(Key, Shift);
    // A base handler that sets Key to 0 has handled the key, and the grid then ignores it.
    if (Key == 0 || !CanGridAcceptKey(Key, Shift))
        return;
    NavigateKey(Key, Shift);
}

void TCustomGrid::NavigateKey(Word& Key, TShiftState Shift)
{
    const bool ctrl = Shift & ssCtrl;
    const bool extend = (Shift & ssShift) && (FOptions & goRangeSelect);
    const bool rowSelect = FOptions & goRowSelect;
    // A page is at least one row, even when no row is visible.
    const int page = std::max(1, VisibleRowCount());
    TGridCoord target = FCurrent;
    int top = FTopLeft.Y;
    bool moves = true;

    switch (Key) {
    case VK_UP:
        // Ctrl with up or down scrolls the view one row and leaves the current cell where it is.
        if (ctrl)
            top -= 1, moves = false;
        else
            --target.Y;
        break;
    case VK_DOWN:
        if (ctrl)
            top += 1, moves = false;
        else
            ++target.Y;
        break;
    case VK_LEFT:
        // In row select the whole row is current, so left and right only scroll columns; Ctrl
        // scrolls by a visible page of columns.
        if (rowSelect || ctrl) {
            SetLeftCol(LeftCol() - (ctrl ? std::max(1, VisibleColCount()) : 1));
            moves = false;
        } else
            --target.X;
        break;
    case VK_RIGHT:
        if (rowSelect || ctrl) {
            SetLeftCol(LeftCol() + (ctrl ? std::max(1, VisibleColCount()) : 1));
            moves = false;
        } else
            ++target.X;
        break;
    case VK_PRIOR:
        // Ctrl+PgUp goes to the top visible row and Ctrl+PgDn to the last row of the page, both
        // without scrolling.
        if (ctrl)
            target.Y = FTopLeft.Y;
        else {
            // A page key moves the view and the current cell together.
            target.Y -= page;
            top -= page;
        }
        break;
    case VK_NEXT:
        if (ctrl)
            target.Y = std::max(FTopLeft.Y, FTopLeft.Y + page - 1);
        else {
            target.Y += page;
            top += page;
        }
        break;
    case VK_HOME:
        if (ctrl || rowSelect)
            target.Y = FFixedRows;
        if (!rowSelect)
            target.X = FFixedCols;
        break;
    case VK_END:
        if (ctrl || rowSelect)
            target.Y = RowCount() - 1;
        if (!rowSelect)
            target.X = ColCount() - 1;
        break;
    case VK_TAB:
        // Without goTabs, or with Alt, Tab is left unconsumed for other handlers.
        if (!(FOptions & goTabs) || (Shift & ssAlt))
            return;
        {
            bool wrapped = false;
            const int col = NextTabCol(FCurrent.X, (Shift & ssShift) ? -1 : 1, wrapped);
            if (col < 0)
                return;
            target.X = col;
            if (wrapped)
                target.Y += (Shift & ssShift) ? -1 : 1;
            // A wrap past the first or last row moves nothing, and Key stays nonzero.
            if (target.Y < FFixedRows || target.Y >= RowCount())
                return;  // Tab leaves the grid at its ends
        }
        break;
    case VK_F2:
        if ((FOptions & goEditing) && !rowSelect)
            SetEditorMode(true);
        // F2 is consumed even when it cannot open the editor.
        Key = 0;
        return;
    case VK_ESCAPE:
        if (FEditorMode) {
            // The text the editor opened with goes back to the cell.
            if (FInplaceEdit && FInplaceEdit->Modified() && FInplaceCol >= 0) {
                // The editor and the cell both get back FEditOriginal, the text read when the
                // editor was last filled for this cell.
                FInplaceEdit->Restore(FEditOriginal);
                SetEditText(FInplaceCol, FInplaceRow, FEditOriginal);
            }
            // An always-shown editor stays open and reads its cell again; otherwise Escape closes
            // it. Escape is consumed only while editing.
            if (FOptions & goAlwaysShowEditor)
                InvalidateEditor();
            else
                HideEditor();
            Key = 0;
        }
        return;
    default:
        return;
    }
    Key = 0;
    // A page moves the view and the current cell together.
    if (top != FTopLeft.Y)
        SetTopRow(top);
    if (!moves)
        return;
    // std::max keeps the clamp bounds ordered when there are no scrolling columns or rows.
    target.X = std::clamp(target.X, FFixedCols, std::max(FFixedCols, ColCount() - 1));
    target.Y = std::clamp(target.Y, FFixedRows, std::max(FFixedRows, RowCount() - 1));
    // Columns of extent 0 are passed over in the direction of travel.
    if (target.X != FCurrent.X && FCols.Extent(target.X, GridLineWidth()) == 0) {
        const int step = target.X > FCurrent.X ? 1 : -1;
        int x = target.X;
        // If only zero-extent columns remain in that direction, nothing moves at all, not even a
        // vertical part of the step.
        while (x >= FFixedCols && x < ColCount() && FCols.Extent(x, GridLineWidth()) == 0)
            x += step;
        if (x < FFixedCols || x >= ColCount())
            return;
        target.X = x;
    }
    if (!(target == FCurrent))
        MoveCurrent(target.X, target.Y, !extend, true);
}

void TCustomGrid::KeyPress(QChar& Key)
{
    TCustomControl::KeyPress(Key);
    if (Key.isNull())
        return;
    // With goAlwaysShowEditor, Enter is consumed but neither opens nor closes the editor.
    if (Key == QChar('\r') || Key == QChar('\n')) {
        // Enter opens the editor, and closes it with the text kept.
        if ((FOptions & goEditing) && !(FOptions & goRowSelect) && !(FOptions & goAlwaysShowEditor)) {
            if (FEditorMode)
                HideEditor();
            else
                ShowEditor();
        }
        Key = QChar();
        return;
    }
    // A printable key opens the editor, selects all its text, and types the key over it, so typing
    // replaces the cell's text.
    if ((FOptions & goEditing) && !(FOptions & goRowSelect) && !FEditorMode && Key.isPrint() &&
        CanEditAcceptKey(Key) && CanEditModify()) {
        ShowEditorChar(Key);
        Key = QChar();
    }
}

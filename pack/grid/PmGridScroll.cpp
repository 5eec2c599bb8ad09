// Vertical scrolling, record sequence numbers, position keeping and the
// delayed whole-dataset recalculations.
//
// Contract: vertical movement is movement of the dataset cursor; the generic
// grid's TopRow stays on the first data row. Every walk over the whole
// dataset (the sequence count) disables the dataset's controls, is guarded
// against re-entry and puts the cursor back on its record and screen row,
// also when the walk fails. Requests within 200 ms of each other are merged
// into one run on a one-shot timer.

#include "pack/grid/PmGridHelpers.h"
#include "pack/grid/PmGrids.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/ui/EventGuard.h"

#include <QApplication>
#include <QScrollBar>
#include <QTimer>

#include <climits>

namespace PmGrids {

namespace {

// Interval in milliseconds of every one-shot timer made by ScheduleDelayed, whether it serves the
// sequence count, the totals or the list items.
constexpr int DelayInterval = 200;

// Rounds the quotient up, e.g. 25 records on pages of 10 gives (25 + 9) / 10 = 3. A non-positive
// divisor yields 0, so an empty page size never divides.
int CeilDiv(int A, int B) { return B > 0 ? (A + B - 1) / B : 0; }

}  // namespace

// ---- record numbers ----

bool TPmCustomDBGrid::ForcedSequence() const { return FOptions.testFlag(dgForceSequence) && DataLink()->Active(); }

// With a forced sequence the count is the one stored by the last CountSequence walk; otherwise the
// dataset's own count, where a negative count reads as 0.
int TPmCustomDBGrid::RecCount() const
{
    if (ForcedSequence())
        return FRecCount;
    return DataLink()->Active() ? std::max(DataSet()->RecordCount(), 0) : 0;
}

int TPmCustomDBGrid::RecNumber() const
{
    if (!DataLink()->Active())
        return -1;
    if (!ForcedSequence())
        return DataSet()->RecNo();
    // In insert state Eof adds one, and a positive FRowNumber takes one off again: FRecNumber 10
    // with FRowNumber 2 gives 11, or 12 at Eof. FRowNumber 0 gives no number (-1).
    if (DataSet()->State() == dsInsert) {
        const int r = FRecNumber + FRowNumber + (DataSet()->Eof() ? 1 : 0);
        if (FRowNumber > 0)
            return r - 1;
        return FRowNumber == 0 ? -1 : r;
    }
    return FRecNumber + FRowNumber;
}

void TPmCustomDBGrid::SetRecNumber(int Value)
{
    if (!DataLink()->Active())
        return;
    // Forced mode moves relative to the counted number: FRecNumber 10 and Value 15 gives
    // MoveBy(5).
    if (ForcedSequence())
        MoveDataSetBy(Value - FRecNumber);
    else
        DataSet()->SetRecNo(Value);
}

// The buffer row of the active record, or 0 while the link is inactive.
int TPmCustomDBGrid::Position() const { return DataLink()->Active() ? DataLink()->ActiveRecord() : 0; }

void TPmCustomDBGrid::SetPosition(int Value)
{
    if (!DataLink()->Active())
        return;
    // Kept inside the filled buffer rows: with 5 rows, 9 becomes 4, and from active row 1 that is
    // a move of 3.
    Value = std::clamp(Value, 0, std::max(DataLink()->RecordCount() - 1, 0));
    MoveDataSetBy(Value - DataLink()->ActiveRecord());
}

void TPmCustomDBGrid::MoveDataSetBy(int Distance)
{
    if (Distance == 0 || !DataLink()->Active())
        return;
    DataSet()->MoveBy(Distance);
}

// ---- the vertical scroll bar ----

void TPmCustomDBGrid::SetVerticalBar(int Min, int Max, int Page, int Pos)
{
    SetScrollInfo(sbVertical, Min, Max, Page, Pos);
}

void TPmCustomDBGrid::UpdateScrollBar() { UpdateScrollRange(); }

// Picks one of three bar models: the grid's own counted sequence, the dataset's record numbers, or
// a coarse five-position bar when neither exists.
void TPmCustomDBGrid::UpdateVertScrollRange()
{
    if (!HandleAllocated() || !FDataLink)
        return;
    if (ScrollBars() == ssNone || ScrollBars() == ssHorizontal || !DataLink()->Active()) {
        SetVerticalBar(0, 0, 0, 0);
        return;
    }
    TDataSet* dataSet = DataSet();
    const int page = PageSize();
    const bool proportional = TPmScrollProp::Includes(ScrollProp()->ThumbBar(), ssVertical);
    const int active = DataLink()->ActiveRecord();
    int min = 0, max = 0, pagePart = 0, pos = 0;
    if (ForcedSequence()) {
        const TDataSetState state = dataSet->State();
        if (state == dsBrowse || state == dsEdit || state == dsInactive) {
            // At either end the counted number snaps to the true value, 1 (0 for an empty count)
            // at Bof and FRecCount at Eof, so drift from earlier moves cannot carry into the
            // thumb.
            if (dataSet->Bof())
                FRecNumber = std::min(FRecCount, 1);
            else if (dataSet->Eof())
                FRecNumber = FRecCount;
        }
        min = 1;
        if (ScrollPageMode()) {
            // Page mode: pos is the page holding the top row. With page 10, FRecNumber 13 and
            // active row 2: (13 + 20 - 2 - 2) / 10 = 2, and 3 pages give a non-proportional max of
            // 3.
            const int pages = CeilDiv(FRecCount, page);
            max = proportional ? page + pages - 1 : pages;
            pos = (FRecNumber + 2 * page - active - 2) / page;
        } else if (ScrollGridMode()) {
            // Grid mode: pos is the number of the top row, and the non-proportional max is the
            // last possible top, e.g. 25 - 10 + 1 = 16.
            max = proportional ? FRecCount : FRecCount - page + 1;
            pos = FRecNumber - active;
        } else {
            max = proportional ? FRecCount + page - 1 : FRecCount;
            pos = FRecNumber;
        }
        pagePart = proportional ? page : 0;
    } else if (dataSet->IsSequenced()) {
        const int count = std::max(dataSet->RecordCount(), 0);
        min = 1;
        max = proportional ? count + page - 1 : count;
        pagePart = proportional ? page : 0;
        pos = dataSet->RecNo();
    } else {
        // Without record numbers the bar only tells start, middle and end.
        min = 0;
        // Coarse positions 0 (Bof), 2 (somewhere inside) and max (Eof); WMVScroll maps 0 to 4 back
        // to moves.
        max = proportional ? 5 : 4;
        pagePart = proportional ? 2 : 0;
        pos = dataSet->Bof() ? 0 : dataSet->Eof() ? max : 2;
    }
    const int records = ForcedSequence() ? FRecCount : std::max(dataSet->RecordCount(), 0);
    // With auto-hide a sequenced dataset whose records all fit loses its bar; otherwise a
    // degenerate range is widened to one step so the bar stays usable.
    if (TPmScrollProp::Includes(ScrollProp()->AutoHidden(), ssVertical)) {
        // Hidden once every record fits in the page.
        if ((ForcedSequence() || dataSet->IsSequenced()) && records <= page) {
            SetVerticalBar(0, 0, 0, 0);
            return;
        }
    } else if (min >= max) {
        max = min + 1;
    }
    SetVerticalBar(min, max, pagePart, pos);
}

void TPmCustomDBGrid::WMVScroll(TScrollCode ScrollCode, int Pos)
{
    if (!DataLink()->Active() || !CanFocus())
        return;
    // The thumb follows the mouse alone until it is released, unless the
    // dataset is to follow it.
    if (ScrollCode == scTrack && !FOptions.testFlag(dgThumbTracking))
        return;
    TDataSet* dataSet = DataSet();
    const int page = PageSize();
    // The change lock is held while the dataset moves; on failure it is dropped and the bar
    // resynchronised before the error goes on.
    ++FChangeLock;
    try {
        if (ScrollGridMode()) {
            switch (ScrollCode) {
            case scLineUp: GridModeScroll(-1, true); break;
            case scLineDown: GridModeScroll(1, true); break;
            case scPageUp: GridModeScroll(-page, true); break;
            case scPageDown: GridModeScroll(page, true); break;
            case scTop: GridModeScroll(-INT_MAX, true); break;
            case scBottom: GridModeScroll(INT_MAX, true); break;
            case scTrack:
            case scPosition: {
                const int active = DataLink()->ActiveRecord();
                int distance;
                // The thumb position names a top row, or a page in page mode. Grid mode, active
                // row 3 and record 20 with Pos 30: 3 + 30 - 20 = 13, so record 33 stays on row 3
                // and row 0 shows 30. Page mode, page 10, Pos 3, active 2, record 5: 30 + 2 - 10 -
                // 5 + 1 = 18, so row 0 shows record 21.
                if (Pos <= 1)
                    distance = -INT_MAX;
                else if (Pos >= FRecCount - page + 1)
                    distance = INT_MAX;
                else if (ScrollPageMode())
                    distance = Pos * page + active - page - RecNumber() + 1;
                else
                    distance = active + Pos - RecNumber();
                GridModeScroll(distance, true);
                break;
            }
            default: break;
            }
        } else {
            switch (ScrollCode) {
            // A line up lands one record above buffer row 0 (active 3 gives MoveBy(-4)); a line
            // down lands one past the last filled row.
            case scLineUp: dataSet->MoveBy(-DataLink()->ActiveRecord() - 1); break;
            case scLineDown: dataSet->MoveBy(DataLink()->RecordCount() - DataLink()->ActiveRecord()); break;
            case scPageUp: dataSet->MoveBy(-page); break;
            case scPageDown: dataSet->MoveBy(page); break;
            case scTop: dataSet->First(); break;
            case scBottom: dataSet->Last(); break;
            case scTrack:
            case scPosition:
                if (ForcedSequence()) {
                    if (Pos <= 1)
                        dataSet->First();
                    else if (Pos < FRecCount)
                        SetRecNumber(Pos);
                    else
                        dataSet->Last();
                } else if (dataSet->IsSequenced()) {
                    const int count = dataSet->RecordCount();
                    if (Pos <= 1)
                        dataSet->First();
                    else if (Pos < count)
                        dataSet->SetRecNo(Pos);
                    else
                        dataSet->Last();
                } else {
                    // Matches the coarse bar: 0 and 4 jump to the ends, 1 and 3 move a page, and 2
                    // (the middle) does nothing.
                    switch (Pos) {
                    case 0: dataSet->First(); break;
                    case 1: dataSet->MoveBy(-page); break;
                    case 3: dataSet->MoveBy(page); break;
                    case 4: dataSet->Last(); break;
                    default: break;
                    }
                }
                break;
            default: break;
            }
        }
    } catch (...) {
        --FChangeLock;
        UpdateScrollBar();
        throw;
    }
    --FChangeLock;
    UpdateScrollBar();
}

void TPmCustomDBGrid::GridModeScroll(int Distance, bool KeepRow)
{
    if (!DataLink()->Active() || Distance == 0)
        return;
    TDataSet* dataSet = DataSet();
    // Outside grid mode, a move that need not keep the screen row is a plain dataset move.
    if (!ScrollGridMode()) {
        if (!KeepRow) {
            dataSet->MoveBy(Distance);
            return;
        }
    } else {
        if (RecNumber() < 0)
            dataSet->CheckBrowseMode();
        const int active = DataLink()->ActiveRecord();
        // Single steps at the first or last record go straight to the dataset, so the cursor can
        // still leave the top or bottom row.
        if ((Distance == -1 && RecNumber() <= 1) || (Distance == 1 && RecNumber() >= FRecCount)) {
            dataSet->MoveBy(Distance);
            return;
        }
        // Bounds on the move that keep the top row between record 1 and the last full page. With
        // 25 records, page 10, active row 2 and record 5: low -2 and high 13, so INT_MAX shrinks
        // to 13 and row 0 shows record 16. Wide arithmetic keeps ±INT_MAX from overflowing.
        const long long low = (long long)active + 1 - RecNumber();
        const long long high = (long long)FRecCount + active - PageSize() - RecNumber() + 1;
        long long clamped = Distance;
        // Bounds are clamped at 0 first, so clamping only shortens a move and never turns it
        // around.
        clamped = std::min(clamped, std::max(high, 0LL));
        clamped = std::max(clamped, std::min(low, 0LL));
        Distance = int(clamped);
        if (Distance == 0)
            return;
        KeepRow = true;
    }
    dataSet->CheckBrowseMode();
    HideEditor();
    ++FChangeLock;
    try {
        DisablePosition();
        try {
            // MoveBy returns how far it went, which keeps the counted record number in step
            // without a recount.
            const int moved = dataSet->MoveBy(Distance);
            if (ForcedSequence())
                FRecNumber += moved;
        } catch (...) {
            EnablePosition(true);
            throw;
        }
        // Restores the screen row saved by DisablePosition while keeping the record the move
        // reached.
        EnablePosition(true);
        // When the dataset reports Bof while the active record is not buffer row 0, one Next
        // follows; symmetrically, Eof away from the last filled row gives one Prior.
        if (dataSet->Bof() && DataLink()->ActiveRecord() > 0)
            dataSet->Next();
        else if (dataSet->Eof() && DataLink()->ActiveRecord() < DataLink()->RecordCount() - 1)
            dataSet->Prior();
    } catch (...) {
        --FChangeLock;
        throw;
    }
    --FChangeLock;
    if (FOptions.testFlag(dgAlwaysShowEditor))
        ShowEditor();
}

// ---- the mouse wheel ----

int TPmCustomDBGrid::MouseWheelScrollRows(TShiftState Shift) const
{
    // Ctrl scrolls one row; Shift or page mode a page; then the grid's own setting; 0 takes the
    // application's wheel lines, and a negative value takes the buffer count.
    if (Shift.testFlag(ssCtrl))
        return 1;
    if (Shift.testFlag(ssShift) || ScrollPageMode())
        return PageSize();
    if (FWheelScrollRows > 0)
        return FWheelScrollRows;
    if (FWheelScrollRows == 0)
        return std::max(1, QApplication::wheelScrollLines());
    return DataLink()->Active() ? DataLink()->BufferCount() : 1;
}

namespace {

// An insert the user has not typed into yet is dropped by the wheel.
bool CancelUntouchedInsert(TPmCustomDBGrid* Grid, bool Down)
{
    TDataSet* dataSet = Grid->DataSet();
    // Any typed change, in the dataset or in the link, keeps the insert and lets the wheel scroll.
    if (dataSet->State() != dsInsert || dataSet->Modified() || Grid->DataLink()->IsModified())
        return false;
    // Down at Eof keeps the insert but still swallows the notch; otherwise the insert is cancelled
    // and that cancel is the notch's whole effect.
    if (Down && dataSet->Eof())
        return true;
    dataSet->Cancel();
    return true;
}

}  // namespace

bool TPmCustomDBGrid::DoMouseWheelDown(TShiftState Shift, const TPoint& MousePos)
{
    bool handled = false;
    if (OnMouseWheelDown)
        OnMouseWheelDown(this, Shift, MousePos, handled);
    if (!handled && DataLink()->Active() && !CancelUntouchedInsert(this, true))
        GridModeScroll(MouseWheelScrollRows(Shift), ScrollRowsMode());
    // Always reports the wheel as handled, whether or not the grid moved.
    return true;
}

bool TPmCustomDBGrid::DoMouseWheelUp(TShiftState Shift, const TPoint& MousePos)
{
    bool handled = false;
    if (OnMouseWheelUp)
        OnMouseWheelUp(this, Shift, MousePos, handled);
    if (!handled && DataLink()->Active() && !CancelUntouchedInsert(this, false))
        GridModeScroll(-MouseWheelScrollRows(Shift), ScrollRowsMode());
    return true;
}

// ---- sequence numbers and the delayed updates ----

void TPmCustomDBGrid::ScheduleDelayed(std::unique_ptr<QTimer>& Timer, void (TPmCustomDBGrid::*Run)())
{
    if (!Timer) {
        Timer.reset(new QTimer);
        Timer->setSingleShot(true);
        Timer->setInterval(DelayInterval);
        QTimer* timer = Timer.get();
        // The slot captures the member unique_ptr by reference. It releases the timer and defers
        // deletion, since the timer is still sending this signal; the emptied pointer lets a
        // request made during Run create a fresh timer.
        QObject::connect(timer, &QTimer::timeout, timer, GuardedSlot([this, &Timer, Run]() {
            // The timer goes first: a request made while the run works
            // schedules a new one.
            Timer.release()->deleteLater();
            (this->*Run)();
        }));
    }
    // Every request restarts the wait, so a burst runs once at its end.
    Timer->start();
}

void TPmCustomDBGrid::UpdateSequence(bool CheckAutoUpdate)
{
    if (IsLoading() || UpdateInProgress() || !FDataLink)
        return;
    if (CheckAutoUpdate && !FOptionsEx.testFlag(dgAutoUpdateSequence))
        return;
    if (!ForcedSequence())
        return;
    // Deferred only while showing at run time with the delay option; otherwise counted at once,
    // but then without the scroll bar and repaint refresh that RunSequenceCount adds.
    if (FOptionsEx.testFlag(dgDelayUpdateSequence) && !IsDesigning() && Showing())
        ScheduleDelayed(FUpdateTimer, &TPmCustomDBGrid::RunSequenceCount);
    else
        CountSequence();
}

void TPmCustomDBGrid::RunSequenceCount()
{
    CountSequence();
    UpdateScrollBar();
    UpdateActive();
    InvalidateGrid();
}

void TPmCustomDBGrid::CountSequence()
{
    if (!ForcedSequence() || FInUpdateSequence)
        return;
    TDataSet* dataSet = DataSet();
    // The walk moves the cursor, so it runs only in browse state, where no pending edit or insert
    // can be disturbed.
    if (dataSet->State() != dsBrowse)
        return;
    // The flag guard prevents a re-entrant walk triggered by events fired during the moves.
    TFlagScope guard(FInUpdateSequence);
    DisablePosition();
    try {
        FRecCount = 0;
        FRecNumber = 0;
        if (!dataSet->IsEmpty()) {
            // MoveBy(-INT_MAX) returns minus the distance to the first record: from record 7 it
            // returns -6, giving 7. From the first record, MoveBy(INT_MAX) returns count - 1, so
            // 20 records give 19 + 1 = 20.
            FRecNumber = 1 - dataSet->MoveBy(-INT_MAX);
            FRecCount = dataSet->MoveBy(INT_MAX) + 1;
        }
    } catch (...) {
        EnablePosition();
        throw;
    }
    EnablePosition();
    SequenceUpdated();
}

void TPmCustomDBGrid::UpdateTotals(bool CheckAutoUpdate)
{
    if (IsLoading() || UpdateInProgress() || !FDataLink)
        return;
    if (CheckAutoUpdate && !FOptionsEx.testFlag(dgAutoUpdateTotals))
        return;
    // Nothing is calculated unless the totals compute values and are visible, or invisible rows
    // are to be calculated too.
    if (!Totals()->CalcValues() || (!Totals()->Visible() && !FOptionsEx.testFlag(dgCalcInvisibleRows)))
        return;
    if (FOptionsEx.testFlag(dgDelayUpdateTotals) && !IsDesigning() && Showing())
        ScheduleDelayed(FTotalsTimer, &TPmCustomDBGrid::RunTotals);
    else
        RunTotals();
}

void TPmCustomDBGrid::RunTotals()
{
    CalcTotals(false);
}

void TPmCustomDBGrid::UpdateListItems(bool CheckAutoUpdate)
{
    if (IsLoading() || UpdateInProgress() || !FDataLink)
        return;
    if (CheckAutoUpdate && !FOptionsExt.testFlag(dgAutoUpdateListItems))
        return;
    if (FOptionsExt.testFlag(dgDelayUpdateListItems) && !IsDesigning() && Showing())
        ScheduleDelayed(FLoaderTimer, &TPmCustomDBGrid::RunListItems);
    else
        RunListItems();
}

void TPmCustomDBGrid::RunListItems()
{
    // The flag guard stops a reload requested from inside LoadListItems.
    if (FInUpdateListItems)
        return;
    {
        TFlagScope guard(FInUpdateListItems);
        LoadListItems();
    }
    // The notification runs after the guard has closed, so its handler may start another load.
    ListItemsUpdated();
}

// Pending work runs now instead of on the timers. A pending edit is posted first, and each timer
// is destroyed before its run so it cannot fire again later.
void TPmCustomDBGrid::PerformDelayed()
{
    if (DataLink()->Active())
        DataSet()->CheckBrowseMode();
    if (FSelectTimer) {
        FSelectTimer.reset();
        SelectionTimerFired();
    }
    if (FLoaderTimer) {
        FLoaderTimer.reset();
        RunListItems();
    }
    if (FUpdateTimer) {
        FUpdateTimer.reset();
        RunSequenceCount();
    }
    if (FTotalsTimer) {
        FTotalsTimer.reset();
        RunTotals();
    }
}

void TPmCustomDBGrid::SequenceUpdated()
{
    if (OnSequenceUpdated)
        OnSequenceUpdated(this);
}

void TPmCustomDBGrid::ListItemsUpdated()
{
    if (OnListItemsUpdated)
        OnListItemsUpdated(this);
}

void TPmCustomDBGrid::TotalsUpdated()
{
    if (OnTotalsUpdated)
        OnTotalsUpdated(this);
}

// ---- position keeping ----

void TPmCustomDBGrid::DisablePosition()
{
    // Only the outermost call saves the cursor and disables the controls; nested calls just count.
    if (FPositionDisabled++ == 0 && DataLink()->Active()) {
        TDataSet* dataSet = DataSet();
        FLastBookmark = dataSet->Bookmark();
        FLastPosition = Position();
        // Bookmarks may be positions that a re-sort gives to other records;
        // key values find the record again.
        FLastKeyValues = KeepPosition() && !dataSet->IsEmpty() ? dataSet->FieldValues(FKeyFields) : Variant();
        dataSet->DisableControls();
    }
}

void TPmCustomDBGrid::EnablePosition(bool UseCurrentRec)
{
    // An unmatched call is ignored, and only the call that brings the count back to 0 restores
    // anything.
    if (FPositionDisabled == 0 || --FPositionDisabled > 0)
        return;
    if (!DataLink()->Active())
        return;
    TDataSet* dataSet = DataSet();
    try {
        // With UseCurrentRec the cursor stays on its current record, found again by key values if
        // kept, and only the screen row is restored.
        if (UseCurrentRec) {
            if (KeepPosition() && !FLastKeyValues.IsEmpty())
                dataSet->Locate(FKeyFields, FLastKeyValues, TLocateOptions());
            FLastBookmark = dataSet->Bookmark();
        }
        GotoPosition(FLastPosition, FLastBookmark);
    } catch (...) {
        dataSet->EnableControls();
        throw;
    }
    dataSet->EnableControls();
}

bool TPmCustomDBGrid::GotoPosition(int APosition, const QByteArray& Bookmark)
{
    if (!DataLink()->Active())
        return false;
    TDataSet* dataSet = DataSet();
    // An empty Bookmark stands for the current record; an invalid bookmark leaves the cursor where
    // it is and returns false.
    const QByteArray bookmark = Bookmark.isEmpty() ? QByteArray(dataSet->Bookmark()) : Bookmark;
    if (bookmark.isEmpty() || !dataSet->BookmarkValid(bookmark))
        return false;
    APosition = std::clamp(APosition, 0, std::max(DataLink()->BufferCount() - 1, 0));
    // The window is filled around the record so that it lands on row APosition.
    dataSet->GotoBookmark(bookmark);
    // The active row is kept within the rows actually filled after the jump.
    DataLink()->SetActiveRecord(std::min(APosition, std::max(DataLink()->RecordCount() - 1, 0)));
    dataSet->GotoBookmarkInPlace(bookmark);
    return true;
}

void TPmCustomDBGrid::DisableGrid()
{
    // The outermost disable also raises the change lock and saves the cursor; EnableGrid lowers
    // both.
    if (FGridDisabled++ == 0) {
        ++FChangeLock;
        FGridEnabled = false;
        if (DataLink()->Active()) {
            FGridBookmark = DataSet()->Bookmark();
            FGridPosition = Position();
            DataSet()->DisableControls();
        }
    }
}

void TPmCustomDBGrid::EnableGrid()
{
    if (FGridDisabled == 0 || --FGridDisabled > 0)
        return;
    FGridEnabled = true;
    --FChangeLock;
    if (DataLink()->Active()) {
        try {
            GotoPosition(FGridPosition, FGridBookmark);
        } catch (...) {
            DataSet()->EnableControls();
            throw;
        }
        DataSet()->EnableControls();
    }
    // The grid is redrawn whether or not the dataset is open.
    Invalidate();
}

void TPmCustomDBGrid::RefreshDataSet(const QString& AKeyFields)
{
    if (!DataLink()->Active())
        return;
    TDataSet* dataSet = DataSet();
    // A pending edit is written first; a post that fails stops the refresh
    // with its error instead of losing the edit.
    DataLink()->UpdateRecord();
    dataSet->CheckBrowseMode();
    // Empty AKeyFields falls back to the grid's key fields; with no keys at all the reopened
    // dataset stays where Open leaves it.
    const QString keys = AKeyFields.isEmpty() ? FKeyFields : AKeyFields;
    const bool customised = Columns()->State() == csCustomized;
    // With customised columns the screen row is kept across the reopen and the record is found
    // again by the Locate below.
    if (customised)
        DisablePosition();
    try {
        Variant values;
        if (!keys.isEmpty() && !dataSet->IsEmpty())
            values = dataSet->FieldValues(keys);
        dataSet->Close();
        UpdateTreeView(true);
        dataSet->Open();
        if (!keys.isEmpty() && !values.IsEmpty())
            dataSet->Locate(keys, values, TLocateOptions());
    } catch (...) {
        if (customised)
            EnablePosition(true);
        throw;
    }
    if (customised)
        EnablePosition(true);
}

}  // namespace PmGrids

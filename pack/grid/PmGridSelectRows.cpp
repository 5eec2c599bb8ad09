// The grid's side of the selection lists: it owns the selected rows and
// columns, answers for every painted cell whether it is multi-selected, and
// runs the selection commands.
//
// Every command runs inside the selection bracket, so the grid notifies a
// change once, when the outermost bracket closes (on the selection timer
// with dgDelaySelectedRows). Commands that walk the dataset do so inside a
// position bracket, which puts the cursor back on every exit path; a
// bracket is closed by a scope, never by hand.

#include "pack/grid/PmGridScopes.h"
#include "platform/db/DataSet.h"

#include <QTimer>

namespace PmGrids {

// ---- the lists ----

TPmBookmarkList* TPmCustomDBGrid::SelectedRows() const
{
    if (!FSelectedRows) {
        auto* self = const_cast<TPmCustomDBGrid*>(this);
        FSelectedRows = std::make_unique<TPmBookmarkList>(self);
        FSelectedRows->SetLinkActive(FDataLink && FDataLink->Active());
        FDataRows = std::make_unique<TPmGridDataRows>(self);
        FCurrentRow = std::make_unique<TPmGridCurrentRow>(self);
        FCurrentCol = std::make_unique<TPmGridCurrentCol>(self);
    }
    return FSelectedRows.get();
}

TPmColumnList* TPmCustomDBGrid::SelectedCols() const
{
    if (!FSelectedCols)
        FSelectedCols = std::make_unique<TPmColumnList>(const_cast<TPmCustomDBGrid*>(this));
    FSelectedCols->Build();
    return FSelectedCols.get();
}

TDataSet* TPmCustomDBGrid::SelectionDataSet() const { return FDataLink ? FDataLink->DataSet() : nullptr; }

bool TPmCustomDBGrid::HasSelection() const
{
    if (FSelectedRows && FSelectedRows->Count() > 0)
        return true;
    if (!ColsSelection())
        return false;
    return FSelectedCols && !FSelectedCols->NeedsRefresh() ? FSelectedCols->Count() > 0 : FSelectionMinCol >= 0;
}

void TPmCustomDBGrid::SetMultiSelect(TMultiSelect Value)
{
    if (Value == FMultiSelect)
        return;
    UnselectAll();
    FMultiSelect = Value;
    InvalidateGrid();
}

void TPmCustomDBGrid::SetSelectionColRange(int MinCol, int MaxCol)
{
    if (MinCol > MaxCol)
        std::swap(MinCol, MaxCol);
    if (MinCol < 0)
        MinCol = MaxCol = -1;
    if (MinCol == FSelectionMinCol && MaxCol == FSelectionMaxCol)
        return;
    TPmGridSelectScope select(this);
    FSelectionMinCol = MinCol;
    FSelectionMaxCol = MaxCol;
    if (FSelectedCols && FSelectedCols->AutoRefresh())
        FSelectedCols->Discard();
    FColsChanged = true;
    InvalidateGrid();
}

// ---- what painting and the check box column ask ----

bool TPmCustomDBGrid::IsCurrentRowSelected() const
{
    TPmBookmarkList* rows = SelectedRows();
    return rows->Count() > 0 && FDataLink->Active() && !DataSet()->IsEmpty() && rows->CurrentRowSelected();
}

void TPmCustomDBGrid::ToggleRowSelection()
{
    if (!FDataLink->Active() || DataSet()->IsEmpty())
        return;
    TPmBookmarkList* rows = SelectedRows();
    TPmGridSelectScope select(this);
    rows->SetCurrentRowSelected(!rows->CurrentRowSelected());
    FSelectionAnchor = DataSet()->Bookmark();
}

bool TPmCustomDBGrid::IsMultiSelected(int DataCol, int DataRow) const
{
    if (!FDataLink || !FDataLink->Active() || DataRow < 0 || DataRow >= FDataLink->RecordCount())
        return false;
    bool row = false;
    if (RowsSelection() && FSelectedRows && FSelectedRows->Count() > 0) {
        TPmLinkRecordScope scope(FDataLink.get(), DataRow);
        const TBookmark bookmark = DataSet()->Bookmark();
        int index = 0;
        row = !bookmark.isEmpty() && FSelectedRows->Find(bookmark, index);
    }
    if (!ColsSelection())
        return row;
    if (FMultiSelect == msCells && !row)
        return false;
    // The indicator belongs to no column: it shows the row's state.
    TPmColumn* column = DataCol >= 0 ? ColumnAt(DataCol + FIndicatorOffset) : nullptr;
    if (!column)
        return row;
    if (FSelectedCols && !FSelectedCols->NeedsRefresh())
        return FSelectedCols->Columns(column->Index());
    return FSelectionMinCol >= 0 && column->Index() >= FSelectionMinCol && column->Index() <= FSelectionMaxCol;
}

// ---- the selection bracket and its notifications ----

void TPmCustomDBGrid::BeginSelect() { ++FSelectLock; }

void TPmCustomDBGrid::EndSelect()
{
    if (FSelectLock == 0 || --FSelectLock > 0)
        return;
    if (!FRowsChanged && !FColsChanged)
        return;
    if (FOptionsEx.testFlag(dgDelaySelectedRows) && !IsDesigning() && Showing())
        ScheduleDelayed(FSelectTimer, &TPmCustomDBGrid::SelectionTimerFired);
    else
        SelectionTimerFired();
}

// A cancelled bracket made no change of its own; a change an inner bracket
// recorded is still notified, so listeners never miss one.
void TPmCustomDBGrid::CancelSelect() { EndSelect(); }

void TPmCustomDBGrid::RowSelectionChanged(TSelectAction Action)
{
    FRowsChanged = true;
    if (OnRowSelect)
        OnRowSelect(this, Action);
}

void TPmCustomDBGrid::ColumnSelectionChanged()
{
    FColsChanged = true;
    InvalidateGrid();
}

void TPmCustomDBGrid::InvalidateCurrentRow()
{
    if (FDataLink && FDataLink->Active())
        InvalidateRow(FTitleOffset + FDataLink->ActiveRecord());
}

void TPmCustomDBGrid::SelectedRowsDeleted()
{
    UpdateTreeView(true);
    UpdateListItems(true);
    UpdateSequence(true);
    UpdateTotals(true);
}

void TPmCustomDBGrid::SelectionTimerFired()
{
    FSelectTimer.reset();
    const bool rows = FRowsChanged, cols = FColsChanged;
    FRowsChanged = FColsChanged = false;
    SelectionSettled();
    if (rows && OnSelectedRowsChanged)
        OnSelectedRowsChanged(this);
    if (cols && OnSelectedColsChanged)
        OnSelectedColsChanged(this);
    if ((rows || cols) && OnSelectionChanged)
        OnSelectionChanged(this);
}

void TPmCustomDBGrid::SelectionLinkActive(bool Value)
{
    SelectedRows()->SetLinkActive(Value);
    UnselectAll();
}

// ---- commands ----

void TPmCustomDBGrid::SelectAll()
{
    if (!FDataLink->Active() || (!RowsSelection() && !ColsSelection()))
        return;
    TDataSet* dataSet = DataSet();
    dataSet->CheckBrowseMode();
    TPmGridSelectScope select(this);
    if (RowsSelection()) {
        TPmBookmarkList* rows = SelectedRows();
        {
            TPmGridPositionScope position(this);
            rows->Clear();
            for (dataSet->First(); !dataSet->Eof(); dataSet->Next())
                rows->SetCurrentRowSelected(true);
        }
        FSelectionAnchor = dataSet->Bookmark();
    }
    if (ColsSelection())
        for (int i = 0; i < Columns()->Count(); ++i)
            SelectedCols()->SetColumns(i, true);
}

void TPmCustomDBGrid::UnselectAll()
{
    TPmGridSelectScope select(this);
    SelectedRows()->Clear();
    FSelectionAnchor.clear();
    if (FSelectedCols) {
        // Forgotten rather than emptied, so the next range rebuilds it.
        if (FSelectedCols->Count() > 0) {
            FColsChanged = true;
            InvalidateGrid();
        }
        FSelectedCols->Discard();
    }
    SetSelectionColRange(-1, -1);
}

void TPmCustomDBGrid::InvertAll()
{
    if (!FDataLink->Active() || RowsSelection() == ColsSelection())
        return;
    TDataSet* dataSet = DataSet();
    dataSet->CheckBrowseMode();
    TPmGridSelectScope select(this);
    if (RowsSelection()) {
        TPmBookmarkList* rows = SelectedRows();
        TPmGridPositionScope position(this);
        for (dataSet->First(); !dataSet->Eof(); dataSet->Next())
            rows->SetCurrentRowSelected(!rows->CurrentRowSelected());
    } else {
        TPmColumnList* cols = SelectedCols();
        for (int i = 0; i < Columns()->Count(); ++i)
            cols->SetColumns(i, !cols->Columns(i));
    }
}

void TPmCustomDBGrid::SelectRows() { StepRows(rsSelect); }
void TPmCustomDBGrid::UnselectRows() { StepRows(rsUnselect); }
void TPmCustomDBGrid::InvertRows() { StepRows(rsInvert); }

void TPmCustomDBGrid::StepRows(TRowStep Step)
{
    if (!FDataLink->Active() || !RowsSelection())
        return;
    TDataSet* dataSet = DataSet();
    dataSet->CheckBrowseMode();
    if (dataSet->IsEmpty())
        return;
    TPmBookmarkList* rows = SelectedRows();
    TPmGridSelectScope select(this);
    TPmGridPositionScope position(this);
    const TBookmark start = dataSet->Bookmark();
    if (FSelectionAnchor.isEmpty() || !dataSet->BookmarkValid(FSelectionAnchor))
        FSelectionAnchor = start;
    auto apply = [&] {
        const bool selected = rows->CurrentRowSelected();
        if (Step == rsSelect || (Step == rsInvert && !selected))
            rows->SetCurrentRowSelected(true);
        else if (selected)
            rows->SetCurrentRowSelected(false);
    };
    // The walk goes one way only, towards the anchor, and ends on it, past
    // it or at the dataset's end; it changes nothing on the way out. Ending
    // anywhere but on the anchor means a filter hides the anchor: it is
    // dropped and the current record alone counts.
    const int side = dataSet->CompareBookmarks(start, FSelectionAnchor);
    if (side == 0) {
        apply();
        return;
    }
    const int step = side > 0 ? -1 : 1;
    int order = side;
    while (order != 0 && (order > 0) == (side > 0) && dataSet->MoveBy(step) != 0)
        order = dataSet->CompareBookmarks(dataSet->Bookmark(), FSelectionAnchor);
    if (order != 0) {
        FSelectionAnchor = start;
        dataSet->GotoBookmark(start);
        apply();
        return;
    }
    // Back from the anchor to the record the walk started on, both included.
    for (;;) {
        apply();
        if (dataSet->CompareBookmarks(dataSet->Bookmark(), start) == 0 || dataSet->MoveBy(-step) == 0)
            break;
    }
}

void TPmCustomDBGrid::SaveSelection(const QString& AKeyFields)
{
    SelectedRows()->Save(AKeyFields);
    if (ColsSelection())
        SelectedCols()->Save();
}

void TPmCustomDBGrid::RestoreSelection(const QString& AKeyFields)
{
    TPmGridSelectScope select(this);
    SelectedRows()->Restore(AKeyFields);
    if (ColsSelection())
        SelectedCols()->Restore();
}

}  // namespace PmGrids

// Multi-selection from the mouse and the keys.
//
// The selection lists and the commands over them belong to the selection
// code (PmGridSelectRows.cpp); this file decides, from the modifier keys,
// the options and the area clicked, which of them a click or key runs:
// a plain click selects the clicked row (and restarts the column range),
// Ctrl toggles, Shift extends from the anchor, Alt selects, inverts or
// clears everything. Shift with the vertical keys extends the row selection
// one record at a time: moving away from the anchor selects the record
// reached, moving back towards it unselects the record left.
//
// Each gesture runs inside one select bracket, so listeners hear of it once.

#include "pack/grid/PmGridColumns.h"
#include "pack/grid/PmGrids.h"
#include "platform/db/DataSet.h"
#include "platform/ui/Keys.h"

#include <limits>

namespace PmGrids {

namespace {

// Runs Work inside Grid's select bracket and closes it on every path.
template <class F>
void WithinSelect(TPmCustomDBGrid* Grid, F Work)
{
    Grid->BeginSelect();
    try {
        Work();
    } catch (...) {
        Grid->EndSelect();
        throw;
    }
    Grid->EndSelect();
}

}  // namespace

int TPmCustomDBGrid::SelectionOffset() const { return FMultiSelectOptions.Contains(msFixed) ? 0 : FFixedCols; }

bool TPmCustomDBGrid::HasColumnSelection() const { return FMultiSelect == msCols && HasSelection(); }

int TPmCustomDBGrid::SelectedRowsCount() const { return RowsSelection() ? SelectedRows()->Count() : 0; }

void TPmCustomDBGrid::DeleteSelectedRows() { SelectedRows()->Delete(); }

void TPmCustomDBGrid::ClearRowSelection()
{
    if (SelectedRowsCount() > 0)
        UnselectAll();
}

void TPmCustomDBGrid::ClearColumnSelection()
{
    if (HasColumnSelection())
        UnselectAll();
}

void TPmCustomDBGrid::ExtendRowSelection(Word Key, bool Ctrl)
{
    TDataSet* dataSet = DataSet();
    if (!RowsSelection() || dataSet->IsEmpty())
        return;
    dataSet->CheckBrowseMode();
    const int step = Key == VK_UP || Key == VK_PRIOR || Key == VK_HOME ? -1 : 1;
    int steps = 1;
    if (Key == VK_PRIOR || Key == VK_NEXT)
        steps = PageSize();
    else if (Key == VK_HOME || Key == VK_END)
        steps = std::numeric_limits<int>::max();
    TPmBookmarkList* rows = SelectedRows();
    WithinSelect(this, [&] {
        if (FSelectionAnchor.isEmpty() || !dataSet->BookmarkValid(FSelectionAnchor))
            FSelectionAnchor = dataSet->Bookmark();
        rows->SetCurrentRowSelected(true);
        for (int i = 0; i < steps; ++i) {
            const int side = dataSet->CompareBookmarks(dataSet->Bookmark(), FSelectionAnchor);
            const bool towardAnchor = side != 0 && (side < 0) != (step < 0);
            if (towardAnchor)
                rows->SetCurrentRowSelected(false);
            if (dataSet->MoveBy(step) == 0) {
                rows->SetCurrentRowSelected(true);
                break;
            }
            if (!towardAnchor || dataSet->CompareBookmarks(dataSet->Bookmark(), FSelectionAnchor) == 0)
                rows->SetCurrentRowSelected(true);
        }
    });
}

void TPmCustomDBGrid::StartColumnRange(int ColumnIndex)
{
    FSelectionBegCol = ColumnIndex;
    if (ColsSelection())
        SetSelectionColRange(ColumnIndex, ColumnIndex);
}

void TPmCustomDBGrid::ClickSelect(TShiftState Shift, const TGridCoord& Cell)
{
    const bool shift = Shift.testFlag(ssShift), ctrl = Shift.testFlag(ssCtrl), alt = Shift.testFlag(ssAlt);
    const bool dataRow = IsDataRow(Cell.Y);
    const bool extended = FOptions.testFlag(dgExtendedSelect);
    const bool autoUnselectOff = FOptions.testFlag(dgAutoUnselectOff);
    const int column = Cell.X - FIndicatorOffset >= SelectionOffset() ? Cell.X - FIndicatorOffset : -1;
    WithinSelect(this, [&] {
        if (dataRow && alt && (extended || autoUnselectOff)) {
            if (extended && shift)
                SelectAll();
            else if (extended && ctrl)
                InvertAll();
            else
                UnselectAll();
        } else if (shift || (!dataRow && !alt && !ctrl)) {
            // A range: of columns to the clicked one, of rows from the anchor.
            if (ColsSelection() && column >= 0) {
                if (FSelectionBegCol < 0)
                    FSelectionBegCol = column;
                SetSelectionColRange(FSelectionBegCol, column);
            }
            if (RowsSelection() && dataRow) {
                SelectedRows()->Clear();
                SelectRows();
            }
        } else if (dataRow && (ctrl || (FMultiSelect == msRows && autoUnselectOff && !FMultiSelectOptions.Contains(msCells)))) {
            if (FMultiSelect == msCols) {
                if (column >= 0)
                    SelectedCols()->SetColumns(column, !SelectedCols()->Columns(column));
            } else if (FMultiSelect == msRows) {
                ToggleRowSelection();
            } else {
                UnselectAll();
            }
        } else if (FOptionsEx.testFlag(dgClickSelectOff)) {
            UnselectAll();
            StartColumnRange(column);
            FSelectionAnchor = DataSet()->Bookmark();
            if (FMultiSelect == msCells && dataRow)
                SelectedRows()->SetCurrentRowSelected(true);
        } else {
            UnselectAll();
            StartColumnRange(column);
            if (dataRow) {
                FSelectionAnchor = DataSet()->Bookmark();
                if (RowsSelection())
                    SelectedRows()->SetCurrentRowSelected(true);
            }
        }
    });
}

// ---- what the clipboard copies ----

std::vector<TPmColumn*> TPmCustomDBGrid::CopiedColumns() const
{
    std::vector<TPmColumn*> columns;
    auto add = [&](TPmColumn* column) {
        if (column->Showing())
            columns.push_back(column);
    };
    if (HasSelection() && ColsSelection()) {
        for (TPmColumn* column : SelectedCols()->Cols())
            add(column);
    } else {
        const int first = HasSelection() ? SelectionOffset() : 0;
        for (int i = first; i < Columns()->Count(); ++i)
            add(Columns()->Columns(i));
    }
    return columns;
}

void TPmCustomDBGrid::ForEachCopiedRow(const std::function<void()>& Visit)
{
    TDataSet* dataSet = DataSet();
    if (HasSelection() && RowsSelection()) {
        TPmBookmarkList* rows = SelectedRows();
        for (int i = 0; i < rows->Count(); ++i) {
            // A selected record that a filter now hides (or that is gone) is
            // not there to copy: it is skipped, not an error for the user.
            if (!dataSet->BookmarkValid(rows->Items(i)))
                continue;
            try {
                dataSet->GotoBookmark(rows->Items(i));
            } catch (const EDatabaseError&) {
                continue;
            }
            Visit();
        }
        return;
    }
    for (dataSet->First(); !dataSet->Eof(); dataSet->Next())
        Visit();
}

}  // namespace PmGrids

// The selected rows of a grid. Every change of the list runs inside the
// grid's selection bracket, which one scope closes on every path: normally
// when the selection really changed (so the grid fires its selection
// events), cancelled when it did not or when an error left it unchanged.
// Passes that move the dataset suspend the grid's position tracking or
// disable the dataset's controls for their length, restored on every exit.

#include "pack/grid/PmGridSelection.h"
#include "pack/grid/PmDataSetScopes.h"

#include "platform/db/DbConsts.h"

#include <exception>

namespace PmGrids {

namespace {

// CheckActive raises EInvalidGridOperation with this text whenever the list's link flag is off or
// the host has no dataset.
const QString SDataSetClosed = QStringLiteral("Cannot perform this operation on a closed dataset");
const QString SKeyFieldsBlank = QStringLiteral("KeyFields property cannot be blank");

// The selection bracket: closed normally after Commit, cancelled otherwise.
class TSelectScope
{
public:
    // Each scope opens exactly one bracket and its destructor closes exactly that one, even when
    // the guarded code throws; copying is deleted so it can never close twice.
    explicit TSelectScope(TPmSelectionHost* Grid) : FGrid(Grid) { FGrid->BeginSelect(); }
    ~TSelectScope()
    {
        // Unless Commit was reached, the bracket is cancelled, so an exception thrown between
        // construction and Commit always ends in CancelSelect.
        if (FCommit)
            FGrid->EndSelect();
        else
            FGrid->CancelSelect();
    }
    void Commit() { FCommit = true; }
    TSelectScope(const TSelectScope&) = delete;
    TSelectScope& operator=(const TSelectScope&) = delete;

private:
    TPmSelectionHost* FGrid;
    bool FCommit = false;
};

// Position tracking suspended for a pass over the dataset.
class TPositionScope
{
public:
    // UseCurrentRec is kept until destruction and passed to ResumePosition: false puts the cursor
    // back where it was, true leaves it on the record the pass ended on.
    TPositionScope(TPmSelectionHost* Grid, bool UseCurrentRec) : FGrid(Grid), FUseCurrentRec(UseCurrentRec)
    {
        FGrid->SuspendPosition();
    }
    ~TPositionScope() { FGrid->ResumePosition(FUseCurrentRec); }
    TPositionScope(const TPositionScope&) = delete;
    TPositionScope& operator=(const TPositionScope&) = delete;

private:
    TPmSelectionHost* FGrid;
    bool FUseCurrentRec;
};


// False for a null, closed or empty dataset; the "or current" enumerators use it to yield nothing
// rather than an empty bookmark.
bool HasRecords(TDataSet* DataSet)
{
    return DataSet && DataSet->Active() && !DataSet->IsEmpty();
}

// One step of a walk over every record: the first record on the first step,
// the next one after that; false at the end.
bool StepRows(TDataSet* DataSet, bool First)
{
    // First is true only on a walk's first step, so a restarted walk goes back to the first record
    // instead of continuing.
    if (!DataSet || !DataSet->Active())
        return false;
    if (First)
        DataSet->First();
    else
        DataSet->Next();
    return !DataSet->Eof();
}

}  // namespace

// ---- enumerators ----

TBookmark TPmBookmarkListEnumerator::GetCurrent() const
{
    // Before the first MoveNext or past the end this yields an empty bookmark instead of raising.
    return FIndex >= 0 && FIndex < FList->Count() ? FList->Items(FIndex) : TBookmark();
}

bool TPmBookmarkListEnumerator::MoveNext()
{
    // With an empty list Count() - 1 is -1, so the fresh index -1 already ends the walk and the
    // dataset is never moved.
    if (FIndex >= FList->Count() - 1)
        return false;
    ++FIndex;
    // Every step moves the dataset onto the bookmark it reports; the walk raises through
    // GotoBookmark if the link has become inactive.
    FList->GotoBookmark(FList->Items(FIndex));
    return true;
}

TBookmark TPmBookmarkListOrAllRowsEnumerator::GetCurrent() const
{
    // With no selection the current record is the answer, since the all-rows walk has already
    // moved the dataset onto it.
    if (FList->Count() > 0)
        return TPmBookmarkListEnumerator::GetCurrent();
    return FList->CurrentBookmark();
}

bool TPmBookmarkListOrAllRowsEnumerator::MoveNext()
{
    if (FList->Count() > 0)
        return TPmBookmarkListEnumerator::MoveNext();
    if (!FList->LinkActive())
        return false;
    // FIndex serves only as a first-step flag here: below zero means First, afterwards Next;
    // Restart resets it to -1.
    const bool first = FIndex < 0;
    FIndex = 0;
    return StepRows(FList->DataSet(), first);
}

TBookmark TPmBookmarkListOrCurrentEnumerator::GetCurrent() const
{
    if (FList->Count() > 0)
        return TPmBookmarkListEnumerator::GetCurrent();
    return FList->CurrentBookmark();
}

bool TPmBookmarkListOrCurrentEnumerator::MoveNext()
{
    if (FList->Count() > 0)
        return TPmBookmarkListEnumerator::MoveNext();
    // With no selection the current record is reported once: the first call sets FIndex to 0 and
    // every later call returns false.
    if (FIndex >= 0 || !FList->LinkActive() || !HasRecords(FList->DataSet()))
        return false;
    FIndex = 0;
    return true;
}

TBookmark TPmGridDataRowsEnumerator::GetCurrent() const
{
    TDataSet* dataSet = FGrid->SelectionDataSet();
    return dataSet && dataSet->Active() ? dataSet->Bookmark() : TBookmark();
}

bool TPmGridDataRowsEnumerator::MoveNext()
{
    // FFirst is cleared before the step, so after one call the walk continues with Next until Eof.
    const bool first = FFirst;
    FFirst = false;
    return StepRows(FGrid->SelectionDataSet(), first);
}

bool TPmGridCurrentRowEnumerator::MoveNext()
{
    // Reports the current record once without moving, and nothing at all when the dataset is
    // missing, closed or empty.
    if (!FFirst || !HasRecords(FGrid->SelectionDataSet()))
        return false;
    FFirst = false;
    return true;
}

// ---- views ----

std::unique_ptr<TPmBookmarkEnumerator> TPmBookmarkListOrAllRows::GetEnumerator() const
{
    // Each call builds a fresh enumerator, so separate loops over the same view do not share a
    // position.
    return std::make_unique<TPmBookmarkListOrAllRowsEnumerator>(FList);
}

std::unique_ptr<TPmBookmarkEnumerator> TPmBookmarkListOrCurrent::GetEnumerator() const
{
    return std::make_unique<TPmBookmarkListOrCurrentEnumerator>(FList);
}

std::unique_ptr<TPmBookmarkEnumerator> TPmGridDataRows::GetEnumerator() const
{
    return std::make_unique<TPmGridDataRowsEnumerator>(FGrid);
}

std::unique_ptr<TPmBookmarkEnumerator> TPmGridCurrentRow::GetEnumerator() const
{
    return std::make_unique<TPmGridCurrentRowEnumerator>(FGrid);
}

// ---- the list ----

TPmBookmarkList::TPmBookmarkList(TPmSelectionHost* AGrid) : FGrid(AGrid) {}

TPmBookmarkList::~TPmBookmarkList() = default;

const TBookmark& TPmBookmarkList::Items(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return FList[size_t(Index)];
}

void TPmBookmarkList::CheckActive() const
{
    // Called before any cursor access, so operations on an inactive link fail with one message
    // rather than reaching a null dataset.
    if (!FLinkActive || !DataSet())
        throw EInvalidGridOperation(SDataSetClosed);
}

int TPmBookmarkList::CompareBookmarks(const TBookmark& A, const TBookmark& B) const
{
    return DataSet()->CompareBookmarks(A, B);
}

TBookmark TPmBookmarkList::CurrentBookmark() const
{
    CheckActive();
    return DataSet()->Bookmark();
}

void TPmBookmarkList::GotoBookmark(const TBookmark& Item) const
{
    CheckActive();
    DataSet()->GotoBookmark(Item);
}

bool TPmBookmarkList::Find(const TBookmark& Item, int& Index) const
{
    // The memo answers repeated lookups of the same bookmark, as painting does, without a search;
    // an index of -1 means no memo.
    if (FCacheIndex >= 0 && Item == FCache) {
        Index = FCacheIndex;
        return FCacheFind;
    }
    int low = 0;
    int high = Count() - 1;
    bool found = false;
    // Example over [A, C, E]: looking for D, mid 1 (C < D) sets low 2, mid 2 (E > D) sets high 1,
    // the loop ends and D's insertion index is 2.
    while (high >= low) {
        const int mid = (low + high) / 2;
        const int order = CompareBookmarks(FList[size_t(mid)], Item);
        if (order < 0) {
            low = mid + 1;
        } else {
            high = mid - 1;
            // On a match low becomes mid while high is mid - 1, so the loop ends at once with low
            // at the match; looking for C in [A, C, E] gives 1.
            if (order == 0) {
                found = true;
                low = mid;
            }
        }
    }
    // A miss is memoised too, with its insertion index, which SetCurrentRowSelected relies on to
    // insert in sorted order.
    Index = low;
    FCache = Item;
    FCacheIndex = low;
    FCacheFind = found;
    return found;
}

int TPmBookmarkList::IndexOf(const TBookmark& Item) const
{
    int index = -1;
    return Find(Item, index) ? index : -1;
}

void TPmBookmarkList::RemoveItem(int Index)
{
    if (Index < 0 || Index >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    // Any change shifts indexes, so the memo is dropped after each insertion or removal.
    FList.erase(FList.begin() + Index);
    DropMemo();
}

void TPmBookmarkList::InsertItem(int Index, const TBookmark& Item)
{
    if (Index < 0 || Index > Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    FList.insert(FList.begin() + Index, Item);
    DropMemo();
}

bool TPmBookmarkList::CurrentRowSelected() const
{
    const TBookmark current = CurrentBookmark();
    int index = 0;
    return !current.isEmpty() && Find(current, index);
}

void TPmBookmarkList::SetCurrentRowSelected(bool Value)
{
    const TBookmark current = CurrentBookmark();
    // No bracket is opened here, so a record without a bookmark changes and notifies nothing.
    if (current.isEmpty())
        return;  // a record without a bookmark (an empty dataset) cannot be selected
    int index = 0;
    // Already in the requested state: returns without a bracket, so no event fires; duplicates
    // never enter the list.
    if (Find(current, index) == Value)
        return;
    TSelectScope select(FGrid);
    // index is either the match to remove or the insertion point Find returned, keeping the list
    // sorted by CompareBookmarks.
    if (Value)
        InsertItem(index, current);
    else
        RemoveItem(index);
    FGrid->InvalidateCurrentRow();
    FGrid->RowSelectionChanged(Value ? saSelect : saUnselect);
    select.Commit();
}

void TPmBookmarkList::Clear()
{
    // An empty list returns before the bracket, so clearing nothing raises no OnRowSelect.
    if (FList.empty())
        return;
    TSelectScope select(FGrid);
    FList.clear();
    DropMemo();
    FGrid->InvalidateDataRows();
    FGrid->RowSelectionChanged(saClear);
    select.Commit();
}

void TPmBookmarkList::Delete()
{
    TDataSet* dataSet = DataSet();
    if (FList.empty() || !dataSet)
        return;
    // Errors are held until the bracket and the controls scope have closed, so the grid is
    // restored and notified before the exception leaves.
    int deleted = 0;
    std::exception_ptr error;
    {
        TSelectScope select(FGrid);
        {
            // Last to first: deleting a record never moves the records before
            // it, so the bookmarks still to be deleted stay valid.
            TControlsDisabled controls(dataSet);
            // Each bookmark is removed only after its record is really deleted, so on failure the
            // list holds exactly the records still present.
            try {
                for (int i = Count() - 1; i >= 0; --i) {
                    dataSet->GotoBookmark(FList[size_t(i)]);
                    dataSet->Delete();
                    RemoveItem(i);
                    ++deleted;
                }
            } catch (...) {
                error = std::current_exception();
            }
        }
        // Reported even when nothing was deleted; only Commit depends on the count, and an empty
        // pass cancels the bracket.
        FGrid->RowSelectionChanged(saDelete);
        if (deleted > 0)
            select.Commit();
    }
    // Runs outside the bracket, after its events, and before any pending error is rethrown.
    if (deleted > 0)
        FGrid->SelectedRowsDeleted();
    if (error)
        std::rethrow_exception(error);
}

bool TPmBookmarkList::Refresh()
{
    TDataSet* dataSet = DataSet();
    if (!dataSet || !dataSet->Active())
        return false;
    TSelectScope select(FGrid);
    dataSet->CheckBrowseMode();
    bool removed = false;
    // Walking from the end means removing item i never shifts the items still to be checked.
    for (int i = Count() - 1; i >= 0; --i)
        if (!dataSet->BookmarkValid(FList[size_t(i)])) {
            RemoveItem(i);
            removed = true;
        }
    dataSet->UpdateCursorPos();
    if (removed) {
        FGrid->InvalidateDataRows();
        FGrid->RowSelectionChanged(saRefresh);
        select.Commit();
    }
    return removed;
}

QString TPmBookmarkList::KeyFieldsFor(const QString& AKeyFields) const
{
    CheckActive();
    // An empty argument falls back to the grid's KeyFields; the closed-dataset check comes first,
    // so it wins over the blank-keys error.
    const QString keys = AKeyFields.isEmpty() ? FGrid->SelectionKeyFields() : AKeyFields;
    if (keys.isEmpty())
        throw EInvalidGridOperation(SKeyFieldsBlank);
    return keys;
}

void TPmBookmarkList::Save(const QString& AKeyFields)
{
    const QString keys = KeyFieldsFor(AKeyFields);
    TDataSet* dataSet = DataSet();
    dataSet->CheckBrowseMode();
    // Cleared first and filled only by the final move, so FSave is either the full set of keys or
    // empty.
    FSave.clear();
    try {
        std::vector<Variant> saved;
        saved.reserve(FList.size());
        TPositionScope position(FGrid, false);
        for (const TBookmark& item : FList) {
            dataSet->GotoBookmark(item);
            saved.push_back(dataSet->FieldValues(keys));
        }
        FSave = std::move(saved);
    } catch (...) {
        FSave.clear();
        throw;
    }
}

void TPmBookmarkList::Restore(const QString& AKeyFields)
{
    const QString keys = KeyFieldsFor(AKeyFields);
    TDataSet* dataSet = DataSet();
    dataSet->CheckBrowseMode();
    // One outer bracket spans the Clear and every reselection below, so their nested brackets
    // notify once when this one closes.
    TSelectScope select(FGrid);
    Clear();
    if (!FSave.empty()) {
        // Opened with true: the cursor stays on the last record Locate found instead of returning
        // to its start.
        TPositionScope position(FGrid, true);
        for (const Variant& key : FSave)
            if (dataSet->Locate(keys, key, {}))
                SetCurrentRowSelected(true);
    }
    // Committed even with nothing saved, so the Clear above still reaches listeners.
    select.Commit();
}

std::unique_ptr<TPmBookmarkEnumerator> TPmBookmarkList::GetEnumerator()
{
    // Raises while inactive, before any enumerator exists, since MoveNext moves the dataset.
    CheckActive();
    return std::make_unique<TPmBookmarkListEnumerator>(this);
}

TPmBookmarkListOrAllRows* TPmBookmarkList::OrAllRows()
{
    // Created on first use and owned by the list, so every call returns the same view.
    if (!FOrAllRows)
        FOrAllRows = std::make_unique<TPmBookmarkListOrAllRows>(this);
    return FOrAllRows.get();
}

TPmBookmarkListOrCurrent* TPmBookmarkList::OrCurrent()
{
    if (!FOrCurrent)
        FOrCurrent = std::make_unique<TPmBookmarkListOrCurrent>(this);
    return FOrCurrent.get();
}

}  // namespace PmGrids

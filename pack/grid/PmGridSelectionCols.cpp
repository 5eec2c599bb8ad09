// The selected columns of a grid. The list is built lazily: while the grid
// selects a range of columns it is only a mirror of that range, rebuilt from
// it on demand; the first change of a single column makes it the selection
// itself. Every change drops the memo of the last search.

#include "pack/grid/PmGridColumns.h"
#include "pack/grid/PmGridSelection.h"

#include <algorithm>

namespace PmGrids {

namespace {

// Returns 0 when the host has no column collection, so every range check built on it fails and
// each lookup yields nullptr.
int ColumnCount(const TPmSelectionHost* Grid)
{
    const TPmGridColumns* columns = Grid->SelectionColumns();
    return columns ? columns->Count() : 0;
}

// Any index outside 0..Count-1, including -1 for "no current column", gives nullptr instead of
// reaching Columns().
TPmColumn* ColumnAtIndex(const TPmSelectionHost* Grid, int Index)
{
    return Index >= 0 && Index < ColumnCount(Grid) ? Grid->SelectionColumns()->Columns(Index) : nullptr;
}

// The selection bracket of a change of the column selection; the grid's
// selection events fire when it closes.
class TColumnSelectScope
{
public:
    // The constructor opens the bracket and the destructor closes it, so EndSelect runs even when
    // the body throws. Restore opens one around its SetColumns calls, and each of those opens its
    // own inside it.
    explicit TColumnSelectScope(TPmSelectionHost* Grid) : FGrid(Grid) { FGrid->BeginSelect(); }
    ~TColumnSelectScope() { FGrid->EndSelect(); }
    TColumnSelectScope(const TColumnSelectScope&) = delete;
    TColumnSelectScope& operator=(const TColumnSelectScope&) = delete;

private:
    TPmSelectionHost* FGrid;
};

}  // namespace

// ---- enumerators ----

TPmColumn* TPmColumnListEnumerator::GetCurrent() const
{
    // An FIndex outside the list gives nullptr rather than the EListError that Items throws.
    return FIndex >= 0 && FIndex < FList->Count() ? FList->Items(FIndex) : nullptr;
}

bool TPmColumnListEnumerator::MoveNext()
{
    // Count()-1 is the last valid index: with 3 items FIndex steps to 0, 1, 2 and then stops. On
    // an empty list the limit is -1, so the walk ends at once.
    if (FIndex >= FList->Count() - 1)
        return false;
    ++FIndex;
    return true;
}

TPmColumn* TPmColumnListOrAllColsEnumerator::GetCurrent() const
{
    // An empty list means no explicit selection, so every grid column is walked by index instead.
    // Count is checked on each call, so the mode follows the list if it changes during the walk.
    if (FList->Count() > 0)
        return TPmColumnListEnumerator::GetCurrent();
    return ColumnAtIndex(FList->Grid(), FIndex);
}

bool TPmColumnListOrAllColsEnumerator::MoveNext()
{
    if (FList->Count() > 0)
        return TPmColumnListEnumerator::MoveNext();
    if (FIndex >= ColumnCount(FList->Grid()) - 1)
        return false;
    ++FIndex;
    return true;
}

TPmColumn* TPmColumnListOrCurrentEnumerator::GetCurrent() const
{
    if (FList->Count() > 0)
        return TPmColumnListEnumerator::GetCurrent();
    return ColumnAtIndex(FList->Grid(), FList->Grid()->SelectionCurrentCol());
}

bool TPmColumnListOrCurrentEnumerator::MoveNext()
{
    if (FList->Count() > 0)
        return TPmColumnListEnumerator::MoveNext();
    // Without a list this yields exactly one item, the current column, and only if it exists.
    // Setting FIndex to 0 marks it delivered, so the next call returns false.
    if (FIndex >= 0 || !ColumnAtIndex(FList->Grid(), FList->Grid()->SelectionCurrentCol()))
        return false;
    FIndex = 0;
    return true;
}

TPmColumn* TPmGridCurrentColEnumerator::GetCurrent() const
{
    return ColumnAtIndex(FGrid, FGrid->SelectionCurrentCol());
}

bool TPmGridCurrentColEnumerator::MoveNext()
{
    // FFirst makes this a one-shot walk, and a missing current column ends it before it starts.
    if (!FFirst || !GetCurrent())
        return false;
    FFirst = false;
    return true;
}

// ---- views ----

std::unique_ptr<TPmColumnEnumerator> TPmColumnListOrAllCols::GetEnumerator() const
{
    // Build runs first so an unbuilt list mirrors the grid's range before Count is read.
    FList->Build();
    return std::make_unique<TPmColumnListOrAllColsEnumerator>(FList);
}

std::unique_ptr<TPmColumnEnumerator> TPmColumnListOrCurrent::GetEnumerator() const
{
    FList->Build();
    return std::make_unique<TPmColumnListOrCurrentEnumerator>(FList);
}

std::unique_ptr<TPmColumnEnumerator> TPmGridCurrentCol::GetEnumerator() const
{
    return std::make_unique<TPmGridCurrentColEnumerator>(FGrid);
}

// ---- the list ----

TPmColumnList::TPmColumnList(TPmSelectionHost* AGrid) : FGrid(AGrid) {}

TPmColumnList::~TPmColumnList() = default;

TPmColumn* TPmColumnList::Items(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return FList[size_t(Index)];
}

// This is a no-op once built, so a list made explicit by SetColumns is never overwritten from the
// range.
void TPmColumnList::Build()
{
    if (FBuilt)
        return;
    FList.clear();
    if (FGrid->SelectsColumns()) {
        // The end is clipped to the column count and the start to 0. The loop also needs
        // SelectionMinCol >= 0, so a range without a start leaves the list empty. Example: Min 2,
        // Max 10 with 5 columns gives last 4 and the list 2, 3, 4.
        const int last = std::min(FGrid->SelectionMaxCol(), ColumnCount(FGrid) - 1);
        for (int i = std::max(FGrid->SelectionMinCol(), 0); i <= last && FGrid->SelectionMinCol() >= 0; ++i)
            FList.push_back(ColumnAtIndex(FGrid, i));
    }
    FBuilt = true;
    // FAutoRefresh marks the list as a mirror of the range; MarkChanged clears it.
    FAutoRefresh = true;
    DropMemo();
}

// The list goes back to unbuilt, so the next Build mirrors the grid's range again.
void TPmColumnList::Discard()
{
    FList.clear();
    FBuilt = false;
    FAutoRefresh = false;
    DropMemo();
}

// The memo is dropped first because positions have moved. The scope closes after
// ColumnSelectionChanged, so the selection events fire only after the change is reported.
void TPmColumnList::MarkChanged()
{
    DropMemo();
    FAutoRefresh = false;
    TColumnSelectScope select(FGrid);
    FGrid->ColumnSelectionChanged();
}

// This is a binary search on column Index and needs FList sorted by it, which SetColumns keeps by
// inserting at the position found here. Index receives the match, or else the insertion point.
bool TPmColumnList::Find(TPmColumn* Item, int& Index) const
{
    // The memo is keyed on the pointer; a negative FCacheIndex means there is none.
    if (FCacheIndex >= 0 && Item == FCache) {
        Index = FCacheIndex;
        return FCacheFind;
    }
    int low = 0;
    int high = Count() - 1;
    bool found = false;
    const int wanted = Item ? Item->Index() : -1;
    while (high >= low) {
        const int mid = (low + high) / 2;
        const int order = FList[size_t(mid)]->Index() - wanted;
        if (order < 0) {
            low = mid + 1;
        } else {
            high = mid - 1;
            // On a match, high drops below low and the loop ends with low on the match. Otherwise
            // low ends at the insertion point. Example: indexes [1,4,7] searching for 5: mid 1
            // gives low 2, mid 2 gives high 1, so the result is 2, before 7.
            if (order == 0) {
                found = true;
                low = mid;
            }
        }
    }
    Index = low;
    FCache = Item;
    FCacheIndex = low;
    FCacheFind = found;
    return found;
}

int TPmColumnList::IndexOf(TPmColumn* Item) const
{
    int index = -1;
    return Find(Item, index) ? index : -1;
}

bool TPmColumnList::Columns(int Index) const
{
    // An out-of-range Index gives no column, so the answer is false without searching.
    TPmColumn* column = ColumnAtIndex(FGrid, Index);
    int at = 0;
    return column && Find(column, at);
}

void TPmColumnList::SetColumns(int Index, bool Value)
{
    TPmColumn* column = ColumnAtIndex(FGrid, Index);
    if (!column)
        return;
    // Building first turns a range mirror into the explicit list holding the range's columns
    // before the single change is applied.
    Build();
    int at = 0;
    // The call does nothing when the column is already in the wanted state, so no selection event
    // fires.
    if (Find(column, at) == Value)
        return;
    // at is the insertion point on add and the match on remove, so the list stays ordered by
    // Index.
    if (Value)
        FList.insert(FList.begin() + at, column);
    else
        FList.erase(FList.begin() + at);
    MarkChanged();
}

bool TPmColumnList::CurrentColSelected() const { return Columns(FGrid->SelectionCurrentCol()); }

void TPmColumnList::SetCurrentColSelected(bool Value) { SetColumns(FGrid->SelectionCurrentCol(), Value); }

void TPmColumnList::Clear()
{
    // Build runs first so that clearing a range mirror still empties it and reports the change; an
    // already empty list fires nothing.
    Build();
    if (FList.empty())
        return;
    FList.clear();
    MarkChanged();
}

void TPmColumnList::Save()
{
    Build();
    FSave.clear();
    FSave.reserve(FList.size());
    for (TPmColumn* column : FList)
        FSave.push_back(column->ID());
}

void TPmColumnList::Restore()
{
    // One outer bracket covers the Clear and every SetColumns. An empty save only clears the
    // selection.
    TColumnSelectScope select(FGrid);
    Clear();
    TPmGridColumns* columns = FGrid->SelectionColumns();
    if (!columns)
        return;
    for (int id : FSave)
        if (TCollectionItem* item = columns->FindItemID(id))
            SetColumns(item->Index(), true);
}

std::unique_ptr<TPmColumnEnumerator> TPmColumnList::GetEnumerator()
{
    Build();
    return std::make_unique<TPmColumnListEnumerator>(this);
}

TPmColumnListOrAllCols* TPmColumnList::OrAllCols()
{
    // Each view is made on first use and owned by the list, so the returned pointer stays valid
    // while the list lives.
    if (!FOrAllCols)
        FOrAllCols = std::make_unique<TPmColumnListOrAllCols>(this);
    return FOrAllCols.get();
}

TPmColumnListOrCurrent* TPmColumnList::OrCurrent()
{
    if (!FOrCurrent)
        FOrCurrent = std::make_unique<TPmColumnListOrCurrent>(this);
    return FOrCurrent.get();
}

}  // namespace PmGrids

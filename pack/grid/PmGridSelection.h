#pragma once
// Unit PmGrids, the selection lists of a grid: TPmBookmarkList, a sorted
// list of dataset bookmarks (the selected rows), and TPmColumnList, the
// selected columns in collection order, each with its views and enumerators.
//
// The grid asks for every painted row whether it is selected, so lookups are
// binary searches over the sorted bookmarks (ordered by the dataset's
// CompareBookmarks) with a memo of the last search. The list keeps no
// duplicates, and every change drops the memo.
//
// Bookmarks do not survive a close, re-sort or re-filter of the dataset; Save
// and Restore carry the selection across those by key values instead.
//
// The list reaches its grid only through TPmSelectionHost, the few things it
// needs of it (its dataset, the selection bracket, position tracking, the
// notifications), so it can be built and tested over any dataset.

#include "pack/grid/PmGridTypes.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Variant.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

namespace PmGrids {

class TPmColumn;
class TPmGridColumns;

// What a change of the row selection was, as OnRowSelect reports it.
enum TSelectAction { saUnselect, saSelect, saClear, saDelete, saRefresh };
// What a grid selects: rows for msRows and msCells, columns for msCols and msCells.
enum TMultiSelect { msNone, msRows, msCols, msCells };

// What the selection lists need of their grid.
class TPmSelectionHost
{
public:
    virtual ~TPmSelectionHost() = default;
    // The grid's dataset (nullptr without one).
    virtual TDataSet* SelectionDataSet() const = 0;
    // The grid's KeyFields, used when Save or Restore are given none.
    virtual QString SelectionKeyFields() const = 0;
    // The selection bracket: the outermost EndSelect fires the grid's
    // selection events; CancelSelect closes it without them.
    virtual void BeginSelect() = 0;
    virtual void EndSelect() = 0;
    virtual void CancelSelect() = 0;
    // Position tracking: remember the cursor, and put it back (or keep the
    // current record with UseCurrentRec) at the outermost enable.
    virtual void SuspendPosition() = 0;
    virtual void ResumePosition(bool UseCurrentRec) = 0;
    virtual void InvalidateCurrentRow() = 0;
    virtual void InvalidateDataRows() = 0;
    // The row selection changed (fires OnRowSelect).
    virtual void RowSelectionChanged(TSelectAction Action) = 0;
    // Selected records were deleted: tree view, list items, sequence and
    // totals follow.
    virtual void SelectedRowsDeleted() = 0;

    // ---- what the column list needs (a host without columns has none) ----
    virtual TPmGridColumns* SelectionColumns() const { return nullptr; }
    // The grid selects columns (msCols or msCells).
    virtual bool SelectsColumns() const { return false; }
    // The collection indexes of the selected column range (-1: none).
    virtual int SelectionMinCol() const { return -1; }
    virtual int SelectionMaxCol() const { return -1; }
    // The collection index of the current column (-1: none).
    virtual int SelectionCurrentCol() const { return -1; }
    // The selected columns changed item by item (inside a selection bracket).
    virtual void ColumnSelectionChanged() {}
};

class TPmBookmarkList;

// ---- enumerators ----
// Every enumerator starts before its first item; Restart returns it there.
// Enumerators over rows move the dataset to the row they report; callers
// that need the old position restore it around the loop.

class TPmBookmarkEnumerator
{
public:
    virtual ~TPmBookmarkEnumerator() = default;
    virtual TBookmark GetCurrent() const = 0;
    virtual bool MoveNext() = 0;
    virtual void Restart() = 0;
};

// The selected rows, in bookmark order.
class TPmBookmarkListEnumerator : public TPmBookmarkEnumerator
{
public:
    explicit TPmBookmarkListEnumerator(TPmBookmarkList* AList) : FList(AList) {}
    TBookmark GetCurrent() const override;
    bool MoveNext() override;
    void Restart() override { FIndex = -1; }

protected:
    TPmBookmarkList* FList;
    int FIndex = -1;
};

// The selected rows, or every row from the first when none is selected.
class TPmBookmarkListOrAllRowsEnumerator : public TPmBookmarkListEnumerator
{
public:
    using TPmBookmarkListEnumerator::TPmBookmarkListEnumerator;
    TBookmark GetCurrent() const override;
    bool MoveNext() override;
};

// The selected rows, or the current row (without moving) when none is selected.
class TPmBookmarkListOrCurrentEnumerator : public TPmBookmarkListEnumerator
{
public:
    using TPmBookmarkListEnumerator::TPmBookmarkListEnumerator;
    TBookmark GetCurrent() const override;
    bool MoveNext() override;
};

// Every row of the host's dataset, from the first.
class TPmGridDataRowsEnumerator : public TPmBookmarkEnumerator
{
public:
    explicit TPmGridDataRowsEnumerator(TPmSelectionHost* AGrid) : FGrid(AGrid) {}
    TBookmark GetCurrent() const override;
    bool MoveNext() override;
    void Restart() override { FFirst = true; }

protected:
    TPmSelectionHost* FGrid;
    bool FFirst = true;
};

// The current row once, without moving.
class TPmGridCurrentRowEnumerator : public TPmGridDataRowsEnumerator
{
public:
    using TPmGridDataRowsEnumerator::TPmGridDataRowsEnumerator;
    bool MoveNext() override;
};

// Range-for over an enumerator: for (const TBookmark& b : List->OrAllRows()).
class TPmBookmarkRange
{
public:
    explicit TPmBookmarkRange(std::unique_ptr<TPmBookmarkEnumerator> E) : FEnum(std::move(E)) {}
    struct End {};
    class Iterator
    {
    public:
        explicit Iterator(TPmBookmarkEnumerator* E) : FEnum(E) { FValid = FEnum->MoveNext(); }
        TBookmark operator*() const { return FEnum->GetCurrent(); }
        Iterator& operator++() { FValid = FEnum->MoveNext(); return *this; }
        bool operator!=(End) const { return FValid; }

    private:
        TPmBookmarkEnumerator* FEnum;
        bool FValid;
    };
    Iterator begin() { return Iterator(FEnum.get()); }
    End end() { return {}; }

private:
    std::unique_ptr<TPmBookmarkEnumerator> FEnum;
};

// ---- views ----

class TPmBookmarkListOrAllRows
{
public:
    explicit TPmBookmarkListOrAllRows(TPmBookmarkList* AList) : FList(AList) {}
    virtual ~TPmBookmarkListOrAllRows() = default;
    virtual std::unique_ptr<TPmBookmarkEnumerator> GetEnumerator() const;
    TPmBookmarkRange Rows() const { return TPmBookmarkRange(GetEnumerator()); }

protected:
    TPmBookmarkList* FList;
};

class TPmBookmarkListOrCurrent : public TPmBookmarkListOrAllRows
{
public:
    using TPmBookmarkListOrAllRows::TPmBookmarkListOrAllRows;
    std::unique_ptr<TPmBookmarkEnumerator> GetEnumerator() const override;
};

// The grid's DataRows: every row of its dataset.
class TPmGridDataRows
{
public:
    explicit TPmGridDataRows(TPmSelectionHost* AGrid) : FGrid(AGrid) {}
    virtual ~TPmGridDataRows() = default;
    virtual std::unique_ptr<TPmBookmarkEnumerator> GetEnumerator() const;
    TPmBookmarkRange Rows() const { return TPmBookmarkRange(GetEnumerator()); }

protected:
    TPmSelectionHost* FGrid;
};

// The grid's CurrentRow: the current row only.
class TPmGridCurrentRow : public TPmGridDataRows
{
public:
    using TPmGridDataRows::TPmGridDataRows;
    std::unique_ptr<TPmBookmarkEnumerator> GetEnumerator() const override;
};

// ---- the list ----

class TPmBookmarkList
{
public:
    explicit TPmBookmarkList(TPmSelectionHost* AGrid);
    ~TPmBookmarkList();
    TPmBookmarkList(const TPmBookmarkList&) = delete;
    TPmBookmarkList& operator=(const TPmBookmarkList&) = delete;

    TPmSelectionHost* Grid() const { return FGrid; }
    TDataSet* DataSet() const { return FGrid->SelectionDataSet(); }
    int Count() const { return int(FList.size()); }
    const TBookmark& Items(int Index) const;
    const TBookmark& operator[](int Index) const { return Items(Index); }

    // Binary search: true with the item's index when present, else false
    // with the index where it would be inserted.
    bool Find(const TBookmark& Item, int& Index) const;
    int IndexOf(const TBookmark& Item) const;

    // Unselects everything (no notification when nothing was selected).
    void Clear();
    // Deletes every selected record from the dataset, last to first. An error
    // stops it and propagates; the records not deleted stay selected.
    void Delete();
    // Drops the bookmarks the dataset no longer knows; true when any was dropped.
    bool Refresh();
    // Remembers the key values of the selected rows (AKeyFields, or the
    // grid's KeyFields, ';'-separated); a failure leaves nothing saved.
    void Save(const QString& AKeyFields = QString());
    // Selects again the rows whose saved keys are still found; the dataset
    // is left on the last one found.
    void Restore(const QString& AKeyFields = QString());

    // Whether the dataset's current record is selected; writing selects or
    // unselects it. Raise while the grid's link is inactive.
    bool CurrentRowSelected() const;
    void SetCurrentRowSelected(bool Value);

    std::unique_ptr<TPmBookmarkEnumerator> GetEnumerator();
    TPmBookmarkRange Rows() { return TPmBookmarkRange(GetEnumerator()); }
    // The selected rows, or all rows when none is selected.
    TPmBookmarkListOrAllRows* OrAllRows();
    // The selected rows, or the current row when none is selected.
    TPmBookmarkListOrCurrent* OrCurrent();

    // ---- used by the grid's own selection code ----
    // Mirrors the grid's data link being active (the grid clears the
    // selection whenever it changes).
    bool LinkActive() const { return FLinkActive; }
    void SetLinkActive(bool Value) { FLinkActive = Value; }
    int CompareBookmarks(const TBookmark& A, const TBookmark& B) const;
    // The current record's bookmark (raises while the link is inactive).
    TBookmark CurrentBookmark() const;
    void GotoBookmark(const TBookmark& Item) const;
    // Raise EListError "List index out of bounds (%d)" outside the list.
    void RemoveItem(int Index);
    void InsertItem(int Index, const TBookmark& Item);
    void DropMemo() const { FCacheIndex = -1; }

private:
    void CheckActive() const;
    QString KeyFieldsFor(const QString& AKeyFields) const;

    std::vector<Variant> FSave;
    std::vector<TBookmark> FList;
    TPmSelectionHost* FGrid;
    mutable TBookmark FCache;
    mutable int FCacheIndex = -1;
    mutable bool FCacheFind = false;
    bool FLinkActive = false;
    std::unique_ptr<TPmBookmarkListOrAllRows> FOrAllRows;
    std::unique_ptr<TPmBookmarkListOrCurrent> FOrCurrent;
};

// ---- the selected columns ----

class TPmColumnList;

// Every column enumerator starts before its first column.
class TPmColumnEnumerator
{
public:
    virtual ~TPmColumnEnumerator() = default;
    virtual TPmColumn* GetCurrent() const = 0;
    virtual bool MoveNext() = 0;
    virtual void Restart() = 0;
};

// The selected columns, in collection order.
class TPmColumnListEnumerator : public TPmColumnEnumerator
{
public:
    explicit TPmColumnListEnumerator(TPmColumnList* AList) : FList(AList) {}
    TPmColumn* GetCurrent() const override;
    bool MoveNext() override;
    void Restart() override { FIndex = -1; }

protected:
    TPmColumnList* FList;
    int FIndex = -1;
};

// The selected columns, or every column of the grid when none is selected.
class TPmColumnListOrAllColsEnumerator : public TPmColumnListEnumerator
{
public:
    using TPmColumnListEnumerator::TPmColumnListEnumerator;
    TPmColumn* GetCurrent() const override;
    bool MoveNext() override;
};

// The selected columns, or the grid's current column when none is selected.
class TPmColumnListOrCurrentEnumerator : public TPmColumnListEnumerator
{
public:
    using TPmColumnListEnumerator::TPmColumnListEnumerator;
    TPmColumn* GetCurrent() const override;
    bool MoveNext() override;
};

// The grid's current column once, when there is one.
class TPmGridCurrentColEnumerator : public TPmColumnEnumerator
{
public:
    explicit TPmGridCurrentColEnumerator(TPmSelectionHost* AGrid) : FGrid(AGrid) {}
    TPmColumn* GetCurrent() const override;
    bool MoveNext() override;
    void Restart() override { FFirst = true; }

private:
    TPmSelectionHost* FGrid;
    bool FFirst = true;
};

// Range-for over a column enumerator.
class TPmColumnRange
{
public:
    explicit TPmColumnRange(std::unique_ptr<TPmColumnEnumerator> E) : FEnum(std::move(E)) {}
    struct End {};
    class Iterator
    {
    public:
        explicit Iterator(TPmColumnEnumerator* E) : FEnum(E) { FValid = FEnum->MoveNext(); }
        TPmColumn* operator*() const { return FEnum->GetCurrent(); }
        Iterator& operator++() { FValid = FEnum->MoveNext(); return *this; }
        bool operator!=(End) const { return FValid; }

    private:
        TPmColumnEnumerator* FEnum;
        bool FValid;
    };
    Iterator begin() { return Iterator(FEnum.get()); }
    End end() { return {}; }

private:
    std::unique_ptr<TPmColumnEnumerator> FEnum;
};

class TPmColumnListOrAllCols
{
public:
    explicit TPmColumnListOrAllCols(TPmColumnList* AList) : FList(AList) {}
    virtual ~TPmColumnListOrAllCols() = default;
    virtual std::unique_ptr<TPmColumnEnumerator> GetEnumerator() const;
    TPmColumnRange Cols() const { return TPmColumnRange(GetEnumerator()); }

protected:
    TPmColumnList* FList;
};

class TPmColumnListOrCurrent : public TPmColumnListOrAllCols
{
public:
    using TPmColumnListOrAllCols::TPmColumnListOrAllCols;
    std::unique_ptr<TPmColumnEnumerator> GetEnumerator() const override;
};

// The grid's CurrentCol: its current column only.
class TPmGridCurrentCol
{
public:
    explicit TPmGridCurrentCol(TPmSelectionHost* AGrid) : FGrid(AGrid) {}
    std::unique_ptr<TPmColumnEnumerator> GetEnumerator() const;
    TPmColumnRange Cols() const { return TPmColumnRange(GetEnumerator()); }

private:
    TPmSelectionHost* FGrid;
};

// The selected columns, sorted by collection index. While the grid selects
// a range of columns the list only mirrors it and may be rebuilt from it;
// once a column is switched on its own the list is the selection.
class TPmColumnList
{
public:
    explicit TPmColumnList(TPmSelectionHost* AGrid);
    ~TPmColumnList();
    TPmColumnList(const TPmColumnList&) = delete;
    TPmColumnList& operator=(const TPmColumnList&) = delete;

    TPmSelectionHost* Grid() const { return FGrid; }
    int Count() const { return int(FList.size()); }
    // The Index-th selected column (EListError outside the list).
    TPmColumn* Items(int Index) const;
    TPmColumn* operator[](int Index) const { return Items(Index); }
    // Whether the column at collection index Index is selected; writing
    // selects or unselects it (nothing for an index the grid has no column at).
    bool Columns(int Index) const;
    void SetColumns(int Index, bool Value);
    // The grid's current column.
    bool CurrentColSelected() const;
    void SetCurrentColSelected(bool Value);

    // Binary search by collection index (see TPmBookmarkList::Find).
    bool Find(TPmColumn* Item, int& Index) const;
    int IndexOf(TPmColumn* Item) const;
    // Unselects every column; the list no longer mirrors the range.
    void Clear();
    // Remembers the IDs of the selected columns; Restore selects the
    // columns that still carry them.
    void Save();
    void Restore();

    std::unique_ptr<TPmColumnEnumerator> GetEnumerator();
    TPmColumnRange Cols() { return TPmColumnRange(GetEnumerator()); }
    TPmColumnListOrAllCols* OrAllCols();
    TPmColumnListOrCurrent* OrCurrent();

    // ---- used by the grid ----
    // The list still mirrors the grid's column range (or was never built).
    bool NeedsRefresh() const { return !FBuilt || FAutoRefresh; }
    bool AutoRefresh() const { return FAutoRefresh; }
    // Builds the list from the grid's column range when absent.
    void Build();
    // Forgets the list, so that the next use rebuilds it from the range.
    void Discard();
    void DropMemo() const { FCacheIndex = -1; }

private:
    void MarkChanged();

    std::vector<int> FSave;
    std::vector<TPmColumn*> FList;
    bool FBuilt = false;
    TPmSelectionHost* FGrid;
    mutable TPmColumn* FCache = nullptr;
    mutable int FCacheIndex = -1;
    mutable bool FCacheFind = false;
    bool FAutoRefresh = false;
    std::unique_ptr<TPmColumnListOrAllCols> FOrAllCols;
    std::unique_ptr<TPmColumnListOrCurrent> FOrCurrent;
};

}  // namespace PmGrids

/*
 * Keeps the display order of a sorted dataset as a vector of stored record indexes; only the first
 * FCount entries are live and the rest is spare capacity. Update rebuilds the order from the
 * dataset's record count and then sorts it. It sorts through the dataset's record comparer or,
 * when index fields are set, on values fetched once per record and ranked per column. Insert,
 * Modify and Delete keep the order current after single-record edits, using a binary search that
 * places a record after its equals.
 */
#include "pack/data/PmIndexList.h"

#include "pack/data/PmData.h"
#include "pack/data/PmSortKeys.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <numeric>

namespace PmData {

namespace {

// Sets the dataset's IndexFieldState for the lifetime of the scope.
class TIndexFieldStateScope
{
public:
    // The flag's current value is saved before it is set, and the destructor restores it, so the
    // flag comes back even when fetching field data throws.
    explicit TIndexFieldStateScope(bool& State) : FState(State), FSaved(State) { FState = true; }
    ~TIndexFieldStateScope() { FState = FSaved; }

private:
    bool& FState;
    bool FSaved;
};

} // namespace

TPmIndexList::TPmIndexList(TDataSet* DataSet) : FDataSet(As<TPmCustomData>(DataSet)) {}

TPmIndexList::~TPmIndexList() = default;

int TPmIndexList::CompareItems(int Index1, int Index2)
{
    return Index1 == Index2 ? 0 : FDataSet->CompareRecords(Index1, Index2);
}

int TPmIndexList::CalcCapacity(int Count)
{
    if (Count <= 0)
        return 0;
    // Up to 32 entries round up to a multiple of 4; above that the granule is 1 <<
    // (bit_width(Count - 1) - 3), between an eighth and a quarter of Count. Example: Count 100
    // gives bit_width(99) = 7, granule 16, capacity 112; Count 33 gives granule 8, capacity 40.
    int granule = 4;
    if (Count > 32)
        granule = 1 << (std::bit_width(unsigned(Count - 1)) - 1 - 2);
    // Rounded in 64 bits so a count near INT_MAX cannot overflow, then clamped to INT_MAX.
    const int64_t rounded = (int64_t(Count) + granule - 1) / granule * granule;
    return int(std::min<int64_t>(rounded, INT_MAX));
}

void TPmIndexList::SetCount(int Count)
{
    Count = std::max(Count, 0);
    // A zero count reallocates to an empty buffer; a count above capacity reallocates, keeping the
    // first min(FCount, Count) entries and zeroing the new slots. Shrinking to a nonzero count
    // keeps the buffer.
    if (Count == 0 || Count > Capacity()) {
        std::vector<int32_t> list(size_t(CalcCapacity(Count)), 0);
        std::copy_n(FList.begin(), std::min(FCount, Count), list.begin());
        FList.swap(list);
    }
    FCount = Count;
}

int TPmIndexList::IndexOf(int Index) const
{
    // Spare slots past FCount can hold stale values or 0, which is a valid record index, so the
    // search stops at FCount.
    const auto end = FList.begin() + FCount;
    return int(std::find(FList.begin(), end, Index) - FList.begin());
}

int TPmIndexList::InsertPosition(int Index)
{
    int low = 0;
    int high = FCount - 1;
    // Upper-bound search: a result above 0 moves left, 0 or below moves right, so the position
    // lands after every equal entry. When a one-entry range holds the record itself, the loop
    // stops with low on that entry, which Modify reads as no move.
    while (low <= high) {
        int middle = (low + high) / 2;
        if (FList[middle] == Index) {
            // Never compare the record with itself: look at a neighbour.
            if (middle < high)
                ++middle;
            else if (middle > low)
                --middle;
            else
                break;
        }
        if (CompareItems(FList[middle], Index) > 0)
            high = middle - 1;
        else
            low = middle + 1;
    }
    return low;
}

void TPmIndexList::Insert(int Index)
{
    const int position = InsertPosition(Index);
    if (FCount == Capacity())
        FList.resize(size_t(CalcCapacity(FCount + 1)), 0);
    std::copy_backward(FList.begin() + position, FList.begin() + FCount, FList.begin() + FCount + 1);
    FList[position] = Index;
    ++FCount;
}

void TPmIndexList::Modify(int Index)
{
    const int oldPosition = IndexOf(Index);
    if (oldPosition >= FCount)
        return;
    const int newPosition = InsertPosition(Index);
    // InsertPosition counted the record's own entry, so a move right lands one past it. Example:
    // in [5, 2, 7, 9], record 2 now sorting between 7 and 9 gets newPosition 3; 7 shifts to 1 and
    // 2 goes to 2, giving [5, 7, 2, 9].
    if (oldPosition < newPosition) {
        std::copy(FList.begin() + oldPosition + 1, FList.begin() + newPosition, FList.begin() + oldPosition);
        FList[newPosition - 1] = Index;
    } else if (newPosition < oldPosition) {
        std::copy_backward(FList.begin() + newPosition, FList.begin() + oldPosition,
                           FList.begin() + oldPosition + 1);
        FList[newPosition] = Index;
    }
}

void TPmIndexList::Delete(int Index)
{
    // Compacts in one pass: the entry of Index is dropped and every larger index is lowered by
    // one, matching the stored records that moved down. Example: deleting 1 from [3, 1, 4, 2]
    // gives [2, 3, 1].
    int target = 0;
    for (int i = 0; i < FCount; ++i) {
        const int32_t item = FList[i];
        if (item == Index)
            continue;
        FList[target++] = item > Index ? item - 1 : item;
    }
    if (target < FCount) {
        FList[FCount - 1] = 0;
        --FCount;
    }
}

void TPmIndexList::Update()
{
    const int count = FDataSet->FRecordCount;
    // Only a changed record count restarts from stored order 0..count-1; otherwise the current
    // order is the starting point for the sort.
    if (count != FCount) {
        SetCount(count);
        std::iota(FList.begin(), FList.begin() + FCount, 0);
    }
    if (FCount > 1)
        Sort();
}

void TPmIndexList::Sort()
{
    if (FDataSet->FIndexFields.empty())
        SortByComparison();
    else
        SortByFields();
}

void TPmIndexList::SortByComparison()
{
    int32_t* items = FList.data();
    // Without a record comparer, any previous order is discarded.
    if (FDataSet->HasRecordComparer()) {
        PmMergeSort(items, FCount, [this](int32_t a, int32_t b) { return CompareItems(a, b) < 0; });
        return;
    }
    // Stored order, or its mirror image.
    std::iota(items, items + FCount, 0);
    if (FDataSet->FReversed)
        std::reverse(items, items + FCount);
}

void TPmIndexList::SortByFields()
{
    TPmCustomData& dataSet = *FDataSet;
    const std::vector<TField*>& fields = dataSet.FIndexFields;
    const int columnCount = int(fields.size());
    const int count = FCount;

    // Every record's sort values, fetched once.
    std::vector<TPmSortColumn> columns(static_cast<size_t>(columnCount));
    for (TPmSortColumn& column : columns)
        column.Reset(count);
    {
        TIndexFieldStateScope scope(dataSet.FIndexFieldState);
        for (int record = 0; record < count; ++record)
            for (int c = 0; c < columnCount; ++c)
                dataSet.DoGetFieldData(record, fields[c], columns[c].Values[record]);
    }

    dataSet.ResetCollator();
    const TPmTextCollator& collator = dataSet.Collator();
    bool ranked = true;
    std::vector<char> descending(static_cast<size_t>(columnCount));
    for (int c = 0; c < columnCount; ++c) {
        // A column that ranks drops its fetched values and is compared by rank from here on. A
        // single column that cannot rank sends the whole sort to the comparison path.
        if (columns[c].Rank(collator))
            TPmLargeVector<Variant>().swap(columns[c].Values);
        else
            ranked = false;
        // A descending field on a reversed dataset sorts ascending, because the two flags cancel.
        descending[c] = char(dataSet.FIndexDescFields[c] != dataSet.FReversed);
    }

    int32_t* items = FList.data();
    if (ranked) {
        std::vector<int32_t> maxRank(static_cast<size_t>(columnCount), 0);
        std::vector<int> widths(static_cast<size_t>(columnCount), 0);
        int bits = 0;
        for (int c = 0; c < columnCount; ++c) {
            for (int32_t rank : columns[c].Ranks)
                maxRank[c] = std::max(maxRank[c], rank);
            // A column whose ranks are all 0 needs 0 bits and adds nothing to the key.
            widths[c] = std::bit_width(uint32_t(maxRank[c]));
            bits += widths[c];
        }
        if (bits <= 64) {
            // Ranks of all columns packed into one integer; a stable radix
            // sort leaves equal keys in stored order.
            TPmLargeVector<uint64_t> keys(static_cast<size_t>(count), 0);
            for (int c = 0; c < columnCount; ++c) {
                if (widths[c] == 0)
                    continue;
                const TPmLargeVector<int32_t>& ranks = columns[c].Ranks;
                const int32_t top = maxRank[c];
                const bool desc = descending[c];
                for (int record = 0; record < count; ++record)
                    keys[record] = keys[record] << widths[c] | uint64_t(desc ? top - ranks[record] : ranks[record]);
            }
            PmSortRecordsByKey(keys, bits, items);
            return;
        }
    }

    // Ties end on the stored index, never negated, so equal records stay in ascending stored order
    // even when descending.
    auto compare = [&](int32_t a, int32_t b) {
        for (int c = 0; c < columnCount; ++c) {
            const TPmSortColumn& column = columns[c];
            int result;
            if (!column.Ranks.empty()) {
                const int32_t ra = column.Ranks[a], rb = column.Ranks[b];
                result = ra < rb ? -1 : (ra > rb ? 1 : 0);
            } else {
                result = dataSet.CompareValues(column.Values[a], column.Values[b]);
            }
            if (result != 0)
                return descending[c] ? -result : result;
        }
        return a < b ? -1 : (a > b ? 1 : 0);
    };
    if (ranked)
        std::sort(items, items + count, [&](int32_t a, int32_t b) { return compare(a, b) < 0; });
    else
        PmMergeSort(items, count, [&](int32_t a, int32_t b) { return compare(a, b) < 0; });
}

} // namespace PmData

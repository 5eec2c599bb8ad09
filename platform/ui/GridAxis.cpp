// The sparse size list of one grid axis and the walks that place its cells.

#include "platform/ui/GridAxis.h"

#include <algorithm>
#include <vector>

void TGridAxis::SetCount(int Value)
{
    // Negative counts become 0. Custom sizes at or past the new count are erased, so growing again
    // brings those cells back at the default: count 10 with sizes at 3 and 8, SetCount(5) keeps 3
    // and drops 8.
    Value = std::max(0, Value);
    FSizes.erase(FSizes.lower_bound(Value), FSizes.end());
    FCount = Value;
}

void TGridAxis::SetDefaultSize(int Value)
{
    FDefaultSize = Value;
    FSizes.clear();
}

int TGridAxis::Size(int Index) const
{
    const auto it = FSizes.find(Index);
    return it == FSizes.end() ? FDefaultSize : it->second;
}

void TGridAxis::SetSize(int Index, int Value)
{
    if (Index < 0 || Index >= FCount)
        return;
    // Storing a default-sized cell erases it instead, so the map only holds sizes that differ from
    // the default and HasCustomSizes stays exact.
    if (Value == FDefaultSize)
        FSizes.erase(Index);
    else
        FSizes[Index] = Value;
}

void TGridAxis::Move(int From, int To)
{
    if (From == To || From < 0 || To < 0 || From >= FCount || To >= FCount)
        return;
    // Read before the erase below, which may remove From's own entry.
    const int moved = Size(From);
    const int low = std::min(From, To), high = std::max(From, To);
    // Example: From 2, To 5, custom sizes 3:30 and 5:50; the block 2 to 5 is taken out, 3 and 5
    // shift down to 2:30 and 4:50, and 5 then gets From's default size, which stores nothing.
    const int shift = From < To ? -1 : 1;
    // Only the customised cells between the two move; the others keep the default.
    std::vector<std::pair<int, int>> between(FSizes.lower_bound(low), FSizes.upper_bound(high));
    // Erasing the whole block first keeps shifted entries from landing on ones not yet moved.
    FSizes.erase(FSizes.lower_bound(low), FSizes.upper_bound(high));
    for (const auto& [index, size] : between)
        if (index != From)
            FSizes[index + shift] = size;
    SetSize(To, moved);
}

int TGridAxis::Extent(int Index, int LineWidth) const
{
    return std::max(0, Size(Index) + LineWidth);
}

int TGridAxis::NextShown(int Index, int LineWidth) const
{
    Index = std::max(0, Index);
    // Default cells are visible here, so the loop stops at the first non-customised cell and only
    // walks runs of consecutive custom cells of extent 0.
    if (FDefaultSize + LineWidth > 0) {
        // Only customised cells can be empty: step over them.
        while (Index < FCount && Extent(Index, LineWidth) == 0)
            ++Index;
        // An Index already past Count comes back as Count.
        return std::min(Index, FCount);
    }
    // Every default cell is empty: only customised ones can be shown.
    for (auto it = FSizes.lower_bound(Index); it != FSizes.end(); ++it)
        if (it->second + LineWidth > 0)
            return it->first;
    return FCount;
}

int TGridAxis::PriorShown(int Index, int LineWidth) const
{
    Index = std::min(Index, FCount - 1);
    if (FDefaultSize + LineWidth > 0) {
        while (Index >= 0 && Extent(Index, LineWidth) == 0)
            --Index;
        return Index;
    }
    // upper_bound then stepping back visits the custom entries at or before Index from the highest
    // down.
    auto it = FSizes.upper_bound(Index);
    while (it != FSizes.begin()) {
        --it;
        if (it->second + LineWidth > 0)
            return it->first;
    }
    return -1;
}

void TGridAxisDrawInfo::Calc(const TGridAxis& AAxis, int LineWidth, int FixedCount, int FirstCell,
                             int Extent)
{
    Axis = &AAxis;
    EffectiveLineWidth = LineWidth;
    GridExtent = Extent;
    GridCellCount = AAxis.Count();
    FixedCellCount = std::clamp(FixedCount, 0, GridCellCount);
    // A first cell inside the fixed part is moved to the first scrollable one.
    FirstGridCell = std::max(FirstCell, FixedCellCount);

    int pos = 0;
    // The fixed walk stops once pos passes Extent, so FixedBoundary can lie past the client edge
    // but counts at most one cell beyond it.
    for (int i = AAxis.NextShown(0, LineWidth); i < FixedCellCount && pos <= Extent;
         i = AAxis.NextShown(i + 1, LineWidth))
        pos += GetExtent(i);
    FixedBoundary = pos;

    // Walk the scrollable cells to the client edge: the last one wholly
    // inside and the end of the last one that shows at all.
    LastFullVisibleCell = FirstGridCell - 1;
    FullVisBoundary = FixedBoundary;
    int i = FirstGridCell;
    while (i < GridCellCount && pos < Extent) {
        const int next = AAxis.NextShown(i, LineWidth);
        if (next >= GridCellCount) {
            // Only empty cells remain; they fit wherever the edge is.
            LastFullVisibleCell = GridCellCount - 1;
            FullVisBoundary = pos;
            i = GridCellCount;
            break;
        }
        pos += GetExtent(next);
        if (pos <= Extent) {
            LastFullVisibleCell = next;
            FullVisBoundary = pos;
        } else {
            // Cells skipped as empty before the partial one still fit.
            LastFullVisibleCell = next - 1;
        }
        i = next + 1;
    }
    GridBoundary = std::min(pos, Extent);
    // When the fixed cells already fill the client the walk does not run, and no scrollable cell
    // counts as wholly visible.
    if (LastFullVisibleCell < FirstGridCell - 1)
        LastFullVisibleCell = FirstGridCell - 1;
}

int TGridAxisDrawInfo::CellStart(int Index) const
{
    int result = -1;
    ForEachShown([&](int i, int pos, int) {
        if (i == Index)
            result = pos;
        // Keep going until the cell is found or the scrollable walk has passed it; a scrollable
        // Index below FirstGridCell stops at the first scrollable cell, so Index 3 with
        // FirstGridCell 5 gives -1.
        return i != Index && !(i >= FirstGridCell && i > Index);
    });
    return result;
}

bool TGridAxisDrawInfo::Span(int First, int Last, int& Start, int& End) const
{
    if (First > Last)
        std::swap(First, Last);
    Start = -1;
    // Start is the first shown cell of the block, End the end of the last one reached without its
    // trailing line, cut at the client edge.
    ForEachShown([&](int i, int pos, int extent) {
        if (i >= First && i <= Last) {
            if (Start < 0)
                Start = pos;
            End = std::min(pos + extent - EffectiveLineWidth, GridExtent);
        }
        // Fixed cells are all visited, since a block may start among them; the scrollable walk
        // ends at Last.
        return !(i >= FirstGridCell && i >= Last);
    });
    return Start >= 0 && End > Start;
}

int TGridAxisDrawInfo::CellAt(int Pos) const
{
    int result = -1;
    if (Pos < 0 || Pos >= GridBoundary)
        return -1;
    ForEachShown([&](int i, int pos, int extent) {
        if (Pos >= pos && Pos < pos + extent)
            result = i;
        return result < 0;
    });
    return result;
}

int TGridAxisDrawInfo::MaxFirstGridCell() const
{
    if (!Axis)
        return FixedCellCount;
    const int room = GridExtent - FixedBoundary;
    int used = 0;
    int result = GridCellCount;
    // Walk back from the last shown cell while the extents fit in the room after the fixed cells.
    // Example: room 100, cells of extent 40: the last uses 40, the one before 80, the next would
    // need 120, so the second-last is the result.
    for (int i = Axis->PriorShown(GridCellCount - 1, EffectiveLineWidth); i >= FixedCellCount;
         i = Axis->PriorShown(i - 1, EffectiveLineWidth)) {
        used += GetExtent(i);
        if (used > room)
            break;
        result = i;
    }
    // When even the last shown cell is wider than the room it is the farthest start; with no shown
    // cell PriorShown gives -1 and the fixed count is used.
    if (result >= GridCellCount)
        result = std::max(FixedCellCount, Axis->PriorShown(GridCellCount - 1, EffectiveLineWidth));
    // Empty cells just before the first one that fits cost nothing: start at them.
    return std::max(FixedCellCount, std::min(result, Axis->PriorShown(result - 1, EffectiveLineWidth) + 1));
}

int TGridAxisDrawInfo::FullVisibleFrom(int First) const
{
    // Works on a copy, so the current layout is left as it is.
    TGridAxisDrawInfo other = *this;
    if (!Axis)
        return 0;
    other.Calc(*Axis, EffectiveLineWidth, FixedCellCount, First, GridExtent);
    return std::max(0, other.LastFullVisibleCell - other.FirstGridCell + 1);
}

#pragma once
// One axis of the generic grid: how many cells it has, how large each is, and
// where they fall on the screen for a given scroll position.
//
// Sizes are kept sparsely: every cell has the default size unless it was
// given its own, so an axis of a hundred million rows costs what its
// customised cells cost. A size may be negative; the extent a cell takes on
// the screen is max(0, size + line width), and a cell of extent 0 is never
// painted and never hit. Every walk below starts at a known cell and stops at
// the edge of the client area, so nothing costs in proportion to the count.

#include <map>

class TGridAxis
{
public:
    int Count() const { return FCount; }
    // Cells that remain keep their sizes; those cut off forget theirs.
    void SetCount(int Value);

    int DefaultSize() const { return FDefaultSize; }
    // Every cell takes the new default; customised sizes are dropped.
    void SetDefaultSize(int Value);

    int Size(int Index) const;
    void SetSize(int Index, int Value);
    bool HasCustomSizes() const { return !FSizes.empty(); }

    // The size of From moves to To; the cells between shift by one.
    void Move(int From, int To);

    int Extent(int Index, int LineWidth) const;
    // The first cell at or after Index with a positive extent; Count when none.
    int NextShown(int Index, int LineWidth) const;
    // The last cell at or before Index with a positive extent; -1 when none.
    int PriorShown(int Index, int LineWidth) const;

private:
    int FCount = 0;
    int FDefaultSize = 0;
    std::map<int, int> FSizes;  // cells whose size is not the default
};

// Where one axis's cells fall for the current scroll position, in pixels of
// the client area (the platform's layout of the grid's draw information).
struct TGridAxisDrawInfo
{
    int EffectiveLineWidth = 0;   // line width after each cell, 0 without lines
    int FixedBoundary = 0;        // end of the fixed cells
    int GridBoundary = 0;         // end of the last cell shown, at most GridExtent
    int GridExtent = 0;           // extent of the client area
    int LastFullVisibleCell = 0;  // last cell wholly inside the client area
    int FullVisBoundary = 0;      // end of LastFullVisibleCell
    int FixedCellCount = 0;
    int FirstGridCell = 0;        // first scrollable cell shown (LeftCol / TopRow)
    int GridCellCount = 0;
    const TGridAxis* Axis = nullptr;

    // Extent of a cell: its size plus the line, never below 0.
    int GetExtent(int Index) const { return Axis ? Axis->Extent(Index, EffectiveLineWidth) : 0; }
    // Calls Visit(index, start, extent) for every cell that shows, fixed ones
    // first, in screen order, until the client edge or until Visit returns false.
    template <class F>
    void ForEachShown(F Visit) const;
    // Start of a shown cell; -1 for a cell that is scrolled away, past the
    // client edge or of extent 0.
    int CellStart(int Index) const;
    // Start and end (without the last line) of the shown cells of a block;
    // false when none of them shows.
    bool Span(int First, int Last, int& Start, int& End) const;
    // The cell under a client position; -1 where there is none.
    int CellAt(int Pos) const;
    // The last cell that can be FirstGridCell with the end of the axis
    // still filling the scrollable area.
    int MaxFirstGridCell() const;
    // Number of scrollable cells wholly visible from First on.
    int FullVisibleFrom(int First) const;

    // Fills the fields from an axis; FixedBoundary stops counting once it
    // passes the client edge.
    void Calc(const TGridAxis& AAxis, int LineWidth, int FixedCount, int FirstCell, int Extent);
};

template <class F>
void TGridAxisDrawInfo::ForEachShown(F Visit) const
{
    if (!Axis)
        return;
    int pos = 0;
    for (int i = Axis->NextShown(0, EffectiveLineWidth); i < FixedCellCount && pos < GridExtent;
         i = Axis->NextShown(i + 1, EffectiveLineWidth)) {
        const int extent = GetExtent(i);
        if (!Visit(i, pos, extent))
            return;
        pos += extent;
    }
    pos = FixedBoundary;
    for (int i = Axis->NextShown(FirstGridCell, EffectiveLineWidth); i < GridCellCount && pos < GridExtent;
         i = Axis->NextShown(i + 1, EffectiveLineWidth)) {
        const int extent = GetExtent(i);
        if (!Visit(i, pos, extent))
            return;
        pos += extent;
    }
}

struct TGridDrawInfo
{
    TGridAxisDrawInfo Horz;
    TGridAxisDrawInfo Vert;
};

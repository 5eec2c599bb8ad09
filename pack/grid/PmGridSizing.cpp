// Column sizing, moving, stretching and scaling of the data-aware grid.
//
// Sizing and moving are gestures of the generic grid; the grid only decides
// where they may start (ResizeOptions, title depth) and hands the result to
// the columns, which hold the widths and the order.
//
// Stretching fits the showing columns to the client width in proportion to
// their base widths. Columns whose share falls outside their limits are
// locked at the limit and leave the sharing; the rest share what remains.
// Every division is guarded: a pass ends as soon as no base width or no
// space is left, and the columns still unassigned then get the minimum
// stretch width, so no base of 0 divides and no column gets a negative width.

#include "pack/grid/PmGridColumns.h"
#include "pack/grid/PmGrids.h"
#include "platform/db/DataSet.h"

#include <cmath>

namespace PmGrids {

namespace {

// a * M / D rounded half away from zero, as the platform's multiply-divide.
int MulDiv(int A, int M, int D)
{
    if (D == 0)
        return -1;
    const long long p = (long long)A * M;
    const long long q = D;
    const long long r = (std::llabs(p) * 2 + std::llabs(q)) / (std::llabs(q) * 2);
    return int((p < 0) != (q < 0) ? -r : r);
}

// A width limit scales; "no limit" (-1) stays.
int ScaleLimit(int Value, int M, int D) { return Value < 0 ? Value : MulDiv(Value, M, D); }

void ScaleFont(TFont* Font, int M, int D)
{
    if (Font)
        Font->SetHeight(MulDiv(Font->Height(), M, D));
}

}  // namespace

// ---- options ----

void TPmCustomDBGrid::SwitchResizeOptions(TPmResizeOptions Part, bool State)
{
    SetResizeOptions(State ? FResizeOptions | Part : FResizeOptions & ~Part);
}

void TPmCustomDBGrid::SwitchMultiSelectOptions(TMultiSelectOptions Part, bool State)
{
    SetMultiSelectOptions(FMultiSelectOptions.Switched(Part, State));
}

void TPmCustomDBGrid::SetStretchWidthMin(int Value)
{
    Value = std::max(Value, -1);
    if (Value == FStretchWidthMin)
        return;
    FStretchWidthMin = Value;
    StretchGrid();
}

void TPmCustomDBGrid::SetStretchWidthMax(int Value)
{
    Value = std::max(Value, -1);
    if (Value == FStretchWidthMax)
        return;
    FStretchWidthMax = Value;
    StretchGrid();
}

void TPmCustomDBGrid::SetStretchMode(bool Value)
{
    if (Value == FStretchMode)
        return;
    if (Value) {
        // The widths set so far become the proportions to keep.
        for (int i = 0; i < Columns()->Count(); ++i) {
            TPmColumn* column = Columns()->Columns(i);
            column->FBaseWidth = column->TrueWidth();
        }
        FStretchMode = true;
        StretchGrid();
        return;
    }
    FStretchMode = false;
    TPmGridLayoutScope layout(this);
    for (int i = 0; i < Columns()->Count(); ++i) {
        TPmColumn* column = Columns()->Columns(i);
        if (column->AssignedValues().testFlag(cvWidth))
            column->SetWidth(column->FBaseWidth);
    }
}

// ---- sizing ----

void TPmCustomDBGrid::CalcSizingState(int X, int Y, TGridState& State, int& Index, int& SizingPos,
                                      int& SizingOfs, TGridDrawInfo& FixedInfo)
{
    TCustomGrid::CalcSizingState(X, Y, State, Index, SizingPos, SizingOfs, FixedInfo);
    if (State == gsColSizing) {
        // A border is grabbed only beside a column's own title, not beside a
        // header band it shares with its siblings.
        TPmColumn* column = ColumnAt(Index);
        const int row = MouseCoord(X, Y).Y;
        if (!FResizeOptions.testFlag(roColumnResize) || (column && row >= 0 && row < column->Depth()))
            State = gsNormal;
    } else if (State == gsRowSizing) {
        if (EditorMode() || TotalRowIndex(Index) >= 0)
            State = gsNormal;
    }
    FSizingCol = State == gsColSizing ? Index : -1;
}

// ---- moving ----

bool TPmCustomDBGrid::BeginColumnDrag(int& Origin, int& Destination, const TPoint& MousePt)
{
    // Header bands and title buttons are pressed, not dragged.
    const int row = MouseCoord(MousePt.X, MousePt.Y).Y;
    if (!FResizeOptions.testFlag(roColumnMoving) || Origin < FirstDataCol()
        || HeaderBandAt(Origin, row, MousePt.Y) >= 0 || InTitleButton(Origin, row, MousePt))
        return false;
    TPmColumn* column = ColumnAt(Origin);
    if (!column || (Columns()->State() != csCustomized && !column->Field()))
        return false;
    return TCustomGrid::BeginColumnDrag(Origin, Destination, MousePt);
}

bool TPmCustomDBGrid::CheckColumnDrag(int& Origin, int& Destination, const TPoint& MousePt)
{
    TPmColumn* moved = ColumnAt(Origin);
    TPmColumn* target = ColumnAt(Destination);
    // A column moves only among its siblings.
    if (!moved || !target || Destination < FirstDataCol() || moved->ParentColumn() != target->ParentColumn())
        return false;
    return TCustomGrid::CheckColumnDrag(Origin, Destination, MousePt);
}

void TPmCustomDBGrid::ColumnMoved(int FromIndex, int ToIndex)
{
    TCustomGrid::ColumnMoved(FromIndex, ToIndex);
    FColumnMovedSincePress = true;
    const int from = FromIndex - FIndicatorOffset;
    const int to = ToIndex - FIndicatorOffset;
    bool accept = from >= 0 && to >= 0 && from < Columns()->Count() && to < Columns()->Count();
    if (accept && OnColumnMoving)
        OnColumnMoving(this, from, to, accept);
    if (!accept) {
        // The cells moved already; laying out again puts them back.
        LayoutChanged();
        return;
    }
    Columns()->Columns(from)->SetIndex(to);
    ClearColumnSelection();
    LayoutChanged();
    if (OnColumnMoved)
        OnColumnMoved(this);
}

// ---- stretching ----

void TPmCustomDBGrid::StretchGrid()
{
    if (!StretchActive() || FStretching || FDestroying || FLayoutLock)
        return;
    std::vector<TPmColumn*> showing;
    for (int i = 0; i < Columns()->Count(); ++i)
        if (Columns()->Columns(i)->Showing())
            showing.push_back(Columns()->Columns(i));
    long long space = ClientWidth() - ColLineWidth() * (long long)showing.size();
    if (FIndicatorOffset)
        space -= FIndicatorWidth + ColLineWidth();
    long long bases = 0;
    for (TPmColumn* column : showing)
        bases += std::max(column->FBaseWidth, 0);
    FColsWidth = int(bases);
    if (bases <= 0 || showing.empty())
        return;

    struct Lock { int Width = -1; bool AtMin = false; };
    std::vector<Lock> locks(showing.size());
    auto base = [&](size_t i) { return (long long)std::max(showing[i]->FBaseWidth, 0); };
    bool firstPass = true;
    bool lockedAny = true;
    while (lockedAny && space > 0 && bases > 0) {
        lockedAny = false;
        for (size_t i = 0; i < showing.size() && space > 0 && bases > 0; ++i) {
            if (locks[i].Width >= 0)
                continue;
            const TPmColumn* column = showing[i];
            const long long w = base(i) * space / bases;
            Lock lock;
            if (column->WidthMin() > -1 && w < column->WidthMin())
                lock = {column->WidthMin(), true};
            else if (column->WidthMax() > -1 && w > column->WidthMax())
                lock = {column->WidthMax(), false};
            else if (FStretchWidthMin >= 0 && w < FStretchWidthMin)
                lock = {FStretchWidthMin, true};
            else if (FStretchWidthMax >= 0 && w > FStretchWidthMax)
                lock = {FStretchWidthMax, false};
            if (lock.Width < 0)
                continue;
            locks[i] = lock;
            bases -= base(i);
            space -= lock.Width;
            lockedAny = true;
        }
        const bool allLocked = std::all_of(locks.begin(), locks.end(), [](const Lock& l) { return l.Width >= 0; });
        if (firstPass && allLocked && space > 0) {
            // Everything hit a limit with room to spare: the columns held at
            // a minimum may grow into it after all.
            for (size_t i = 0; i < showing.size(); ++i)
                if (locks[i].AtMin) {
                    bases += base(i);
                    space += locks[i].Width;
                    locks[i] = Lock();
                }
        }
        firstPass = false;
    }

    FStretching = true;
    try {
        TPmGridLayoutScope layout(this);
        for (size_t i = 0; i < showing.size(); ++i) {
            int width;
            if (locks[i].Width >= 0) {
                width = locks[i].Width;
            } else if (space > 0 && bases > 0) {
                width = int(base(i) * space / bases);
                space -= width;
                bases -= base(i);
            } else {
                width = std::max(FStretchWidthMin, 0);
            }
            showing[i]->SetWidth(width);
        }
    } catch (...) {
        FStretching = false;
        throw;
    }
    FStretching = false;
    if (LeftCol() > FirstDataCol() && GridWidth() <= ClientWidth())
        SetLeftCol(FirstDataCol());
}

// ---- scaling and fitting ----

void TPmCustomDBGrid::ScaleColumnsBy(int M, int D)
{
    if (M == D || D == 0)
        return;
    TPmGridLayoutScope layout(this);
    SetIndicatorWidth(MulDiv(FIndicatorWidth, M, D));
    SetGridLineWidth(MulDiv(GridLineWidth(), M, D));
    FDefaultWidthMin = ScaleLimit(FDefaultWidthMin, M, D);
    FDefaultWidthMax = ScaleLimit(FDefaultWidthMax, M, D);
    FStretchWidthMin = ScaleLimit(FStretchWidthMin, M, D);
    FStretchWidthMax = ScaleLimit(FStretchWidthMax, M, D);
    ScaleFont(TitleFont(), M, D);
    ScaleFont(HeaderFont(), M, D);
    for (int i = 0; i < Columns()->Count(); ++i) {
        TPmColumn* column = Columns()->Columns(i);
        // The maximum first, so the minimum never passes it on the way.
        column->FWidthMax = ScaleLimit(column->FWidthMax, M, D);
        column->FWidthMin = ScaleLimit(column->FWidthMin, M, D);
        if (column->FDesignedWidth >= 0)
            column->FDesignedWidth = MulDiv(column->FDesignedWidth, M, D);
        column->FBaseWidth = MulDiv(column->FBaseWidth, M, D);
        if (column->AssignedValues().testFlag(cvWidth))
            column->SetWidth(StretchActive() ? column->FBaseWidth : MulDiv(column->FWidth, M, D));
        if (column->AssignedValues().testFlag(cvFont))
            ScaleFont(column->Font(), M, D);
        if (column->AssignedValues().testFlag(cvTitleFont))
            ScaleFont(column->Title()->Font(), M, D);
    }
    StretchGrid();
}

void TPmCustomDBGrid::AdjustColumnsWidth()
{
    if (!DataLink()->Active())
        return;
    {
        TPmGridLayoutScope layout(this);
        for (int i = 0; i < Columns()->Count(); ++i) {
            TPmColumn* column = Columns()->Columns(i);
            if (column->Showing())
                column->SetWidthBase(column->OptimalWidth());
        }
    }
    StretchGrid();
}

}  // namespace PmGrids

// TCustomGrid: counts, sizes, the scroll position, the current cell and the
// selection, the scroll bars.
//
// Invariants kept by every setter:
// - FixedCols < ColCount and FixedRows < RowCount while there are scrollable
//   cells; LeftCol >= FixedCols, TopRow >= FixedRows;
// - LeftCol / TopRow never pass the last position that still fills the client
//   area, so the view never scrolls past the end;
// - the current cell is never a fixed cell, and it stays inside the grid;
// - TopLeftChanged follows every change of LeftCol or TopRow, ColWidthsChanged
//   / RowHeightsChanged every change of a size.

#include "platform/ui/Grids.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/InplaceEdit.h"

#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QWidget>

#include <algorithm>

// Starts as a 5 by 5 grid with one fixed row and column, so the scroll position, the current cell
// and the anchor all start at (1,1), the first scrollable cell; FTabStops holds one flag per
// column.
TCustomGrid::TCustomGrid(TComponent* AOwner) : TCustomControl(AOwner)
{
    FCols.SetDefaultSize(64);
    FRows.SetDefaultSize(24);
    FCols.SetCount(5);
    FRows.SetCount(5);
    FTabStops.assign(5, true);
    FFixedCols = 1;
    FFixedRows = 1;
    FTopLeft = {1, 1};
    FCurrent = {1, 1};
    FAnchor = FCurrent;
    FOptions = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect;
    FFixedColor = clBtnFace;
    SetColor(clWindow);
    SetTabStop(true);
    SetBounds(Left(), Top(), 320, 120);
}

TCustomGrid::~TCustomGrid()
{
    StopScrollTimer();
}

void TCustomGrid::CreateWnd()
{
    TCustomControl::CreateWnd();
    QWidget* window = FWidget;
    window->setMouseTracking(true);
    // The scroll bars are children of the window, start hidden and take no focus; SetScrollInfo
    // decides when they show, and ClientWidth and ClientHeight leave their room out.
    FHorzBar = new QScrollBar(Qt::Horizontal, window);
    FVertBar = new QScrollBar(Qt::Vertical, window);
    for (QScrollBar* bar : {FHorzBar, FVertBar}) {
        bar->setFocusPolicy(Qt::NoFocus);
        bar->hide();
        const TScrollBarKind kind = bar == FHorzBar ? sbHorizontal : sbVertical;
        QObject::connect(bar, &QScrollBar::actionTriggered, window,
                         GuardedSlot([this, kind](int action) { ScrollBarAction(kind, action); }));
        // Releasing a dragged thumb is passed on as scPosition, so the final position is applied
        // even when goThumbTracking is off and the drag itself was ignored.
        QObject::connect(bar, &QScrollBar::sliderReleased, window, GuardedSlot([this, kind] {
            ScrollBarAction(kind, QAbstractSlider::SliderNoAction);
        }));
    }
    // UpdateScrollRange does nothing until the bars exist, so the ranges are first set here.
    UpdateScrollRange();
    PlaceScrollBars();
}

int TCustomGrid::ClientWidth() const
{
    const int width = TCustomControl::ClientWidth();
    // A shown vertical bar covers the right edge of the window, so its width is taken off what the
    // cells may use.
    return FVertBar && !FVertBar->isHidden() ? std::max(0, width - FVertBar->sizeHint().width()) : width;
}

int TCustomGrid::ClientHeight() const
{
    const int height = TCustomControl::ClientHeight();
    return FHorzBar && !FHorzBar->isHidden() ? std::max(0, height - FHorzBar->sizeHint().height()) : height;
}

unsigned TCustomGrid::DialogCode() const
{
    // Arrow keys always go to the grid; typed characters only when whole rows are not selected,
    // Tab only with goTabs.
    unsigned code = DLGC_WANTARROWS;
    if (!(FOptions & goRowSelect))
        code |= DLGC_WANTCHARS;
    if (FOptions & goTabs)
        code |= DLGC_WANTTAB;
    return code;
}

// ---- counts -----------------------------------------------------------------

void TCustomGrid::SetColCount(int Value)
{
    Value = std::max(0, Value);
    if (Value == ColCount())
        return;
    const int oldCols = ColCount();
    // Any change of column count hides the editor; rows hide it only when the current row is cut
    // off.
    HideEditor();
    FCols.SetCount(Value);
    FTabStops.resize(size_t(Value), true);
    // At least one scrollable column is kept: with 3 columns at most 2 are fixed; with none, 0.
    if (FFixedCols >= Value)
        FFixedCols = std::max(0, Value - 1);
    // SizeChanged receives the old counts after the new ones are in place.
    SizeChanged(oldCols, RowCount());
    // Current cell and anchor are pulled back inside; the upper bound never drops below the fixed
    // count, so an empty axis clamps to it.
    FCurrent.X = std::clamp(FCurrent.X, FFixedCols, std::max(FFixedCols, Value - 1));
    FAnchor.X = std::clamp(FAnchor.X, FFixedCols, std::max(FFixedCols, Value - 1));
    // The last possible left column may have moved closer; MoveTopLeft clamps to it.
    MoveTopLeft(FTopLeft.X, FTopLeft.Y);
    UpdateScrollRange();
    InvalidateGrid();
}

void TCustomGrid::SetRowCount(int Value)
{
    Value = std::max(0, Value);
    if (Value == RowCount())
        return;
    const int oldRows = RowCount();
    if (FCurrent.Y >= Value)
        HideEditor();
    FRows.SetCount(Value);
    if (FFixedRows >= Value)
        FFixedRows = std::max(0, Value - 1);
    SizeChanged(ColCount(), oldRows);
    FCurrent.Y = std::clamp(FCurrent.Y, FFixedRows, std::max(FFixedRows, Value - 1));
    FAnchor.Y = std::clamp(FAnchor.Y, FFixedRows, std::max(FFixedRows, Value - 1));
    MoveTopLeft(FTopLeft.X, FTopLeft.Y);
    UpdateScrollRange();
    InvalidateGrid();
}

void TCustomGrid::SetFixedCols(int Value)
{
    Value = std::clamp(Value, 0, std::max(0, ColCount() - 1));
    if (Value == FFixedCols)
        return;
    HideEditor();
    FFixedCols = Value;
    // Current cell, anchor and left column are pushed out of the newly fixed part.
    FCurrent.X = std::max(FCurrent.X, Value);
    FAnchor.X = std::max(FAnchor.X, Value);
    MoveTopLeft(std::max(FTopLeft.X, Value), FTopLeft.Y);
    UpdateScrollRange();
    InvalidateGrid();
}

void TCustomGrid::SetFixedRows(int Value)
{
    Value = std::clamp(Value, 0, std::max(0, RowCount() - 1));
    if (Value == FFixedRows)
        return;
    HideEditor();
    FFixedRows = Value;
    FCurrent.Y = std::max(FCurrent.Y, Value);
    FAnchor.Y = std::max(FAnchor.Y, Value);
    MoveTopLeft(FTopLeft.X, std::max(FTopLeft.Y, Value));
    UpdateScrollRange();
    InvalidateGrid();
}

// ---- sizes ------------------------------------------------------------------

void TCustomGrid::SetDefaultColWidth(int Value)
{
    // The same default is still applied when custom widths exist, because SetDefaultSize drops
    // them all.
    if (Value == FCols.DefaultSize() && !FCols.HasCustomSizes())
        return;
    FCols.SetDefaultSize(Value);
    ColWidthsChanged();
}

void TCustomGrid::SetDefaultRowHeight(int Value)
{
    if (Value == FRows.DefaultSize() && !FRows.HasCustomSizes())
        return;
    FRows.SetDefaultSize(Value);
    RowHeightsChanged();
}

void TCustomGrid::SetColWidths(int Index, int Value)
{
    // Out-of-range or unchanged widths do nothing, so ColWidthsChanged does not run needlessly.
    if (Index < 0 || Index >= ColCount() || FCols.Size(Index) == Value)
        return;
    FCols.SetSize(Index, Value);
    ColWidthsChanged();
}

void TCustomGrid::SetRowHeights(int Index, int Value)
{
    if (Index < 0 || Index >= RowCount() || FRows.Size(Index) == Value)
        return;
    FRows.SetSize(Index, Value);
    RowHeightsChanged();
}

void TCustomGrid::SetGridLineWidth(int Value)
{
    Value = std::max(0, Value);
    if (Value == FGridLineWidth)
        return;
    FGridLineWidth = Value;
    // The line width enters every cell's extent on both axes.
    ColWidthsChanged();
    RowHeightsChanged();
}

int TCustomGrid::GridWidth() const
{
    TGridDrawInfo info;
    CalcDrawInfo(info);
    long long sum = 0;
    for (int i = 0; i < ColCount(); ++i)
        sum += info.Horz.GetExtent(i);
    return int(std::min<long long>(sum, INT_MAX));
}

int TCustomGrid::GridHeight() const
{
    TGridDrawInfo info;
    CalcDrawInfo(info);
    long long sum = 0;
    for (int i = 0; i < RowCount(); ++i)
        sum += info.Vert.GetExtent(i);
    return int(std::min<long long>(sum, INT_MAX));
}

void TCustomGrid::ColWidthsChanged()
{
    // The view is first clamped to the new last position, then the scroll bars follow that
    // position, then the editor moves to its cell's new rectangle.
    MoveTopLeft(FTopLeft.X, FTopLeft.Y);
    UpdateScrollRange();
    UpdateEdit();
    InvalidateGrid();
}

void TCustomGrid::RowHeightsChanged()
{
    MoveTopLeft(FTopLeft.X, FTopLeft.Y);
    UpdateScrollRange();
    UpdateEdit();
    InvalidateGrid();
}

void TCustomGrid::SizeChanged(int, int) {}

// ---- draw information -------------------------------------------------------

void TCustomGrid::CalcDrawInfo(TGridDrawInfo& DrawInfo) const
{
    const TRect client = ClientRect();
    // Either line option turns on the line width for all cells of the axis; with neither it is 0
    // and cells touch.
    const int vertLine = FOptions & (goFixedVertLine | goVertLine) ? FGridLineWidth : 0;
    const int horzLine = FOptions & (goFixedHorzLine | goHorzLine) ? FGridLineWidth : 0;
    DrawInfo.Horz.Calc(FCols, vertLine, FFixedCols, FTopLeft.X, client.Width());
    DrawInfo.Vert.Calc(FRows, horzLine, FFixedRows, FTopLeft.Y, client.Height());
}

void TCustomGrid::CalcFixedInfo(TGridDrawInfo& DrawInfo) const
{
    const TRect client = ClientRect();
    const int vertLine = FOptions & (goFixedVertLine | goVertLine) ? FGridLineWidth : 0;
    const int horzLine = FOptions & (goFixedHorzLine | goHorzLine) ? FGridLineWidth : 0;
    // Laid out as if scrolled fully back: the first scrollable cell follows the fixed ones.
    DrawInfo.Horz.Calc(FCols, vertLine, FFixedCols, FFixedCols, client.Width());
    DrawInfo.Vert.Calc(FRows, horzLine, FFixedRows, FFixedRows, client.Height());
}

TRect TCustomGrid::CellRect(int ACol, int ARow) const
{
    return BoxRect(ACol, ARow, ACol, ARow);
}

TRect TCustomGrid::BoxRect(int ALeft, int ATop, int ARight, int ABottom) const
{
    TGridDrawInfo info;
    CalcDrawInfo(info);
    int left = 0, right = 0, top = 0, bottom = 0;
    // A block with no shown cell on either axis gives an empty rectangle; right and bottom end
    // before the last cell's line.
    if (!info.Horz.Span(ALeft, ARight, left, right) || !info.Vert.Span(ATop, ABottom, top, bottom))
        return TRect();
    return TRect(left, top, right, bottom);
}

TGridCoord TCustomGrid::MouseCoord(int X, int Y) const
{
    TGridDrawInfo info;
    CalcDrawInfo(info);
    TGridCoord result{info.Horz.CellAt(X), info.Vert.CellAt(Y)};
    // A miss on either axis makes the whole coordinate (-1, -1).
    if (result.X < 0)
        result.Y = -1;
    if (result.Y < 0)
        result.X = -1;
    return result;
}

int TCustomGrid::VisibleColCount() const
{
    TGridDrawInfo info;
    CalcDrawInfo(info);
    // Cells from the left column up to the last whole one; e.g. client 320, fixed column 65,
    // columns of 65: columns 1 to 3 end at 260, column 4 would end at 325, so 3.
    return std::max(0, info.Horz.LastFullVisibleCell - FTopLeft.X + 1);
}

int TCustomGrid::VisibleRowCount() const
{
    TGridDrawInfo info;
    CalcDrawInfo(info);
    return std::max(0, info.Vert.LastFullVisibleCell - FTopLeft.Y + 1);
}

// ---- scroll position --------------------------------------------------------

void TCustomGrid::SetLeftCol(int Value)
{
    MoveTopLeft(Value, FTopLeft.Y);
}

void TCustomGrid::SetTopRow(int Value)
{
    MoveTopLeft(FTopLeft.X, Value);
}

void TCustomGrid::MoveTopLeft(int ALeft, int ATop)
{
    TGridDrawInfo info;
    CalcDrawInfo(info);
    // The draw info still holds the old position, but MaxFirstGridCell depends only on extents,
    // the fixed boundary and the client extent, so its limit holds for any wanted position.
    const int maxLeft = std::max(FFixedCols, info.Horz.MaxFirstGridCell());
    const int maxTop = std::max(FFixedRows, info.Vert.MaxFirstGridCell());
    const TGridCoord wanted{std::clamp(ALeft, FFixedCols, maxLeft), std::clamp(ATop, FFixedRows, maxTop)};
    // An unchanged position fires no TopLeftChanged and repaints nothing.
    if (wanted == FTopLeft)
        return;
    FTopLeft = wanted;
    UpdateScrollRange();
    Invalidate();
    TopLeftChanged();
}

void TCustomGrid::TopLeftChanged()
{
    UpdateEdit();
}

void TCustomGrid::ClampInView(const TGridCoord& Coord)
{
    TGridDrawInfo info;
    CalcDrawInfo(info);
    int left = FTopLeft.X, top = FTopLeft.Y;
    // Fixed coordinates are always on screen and leave the scroll position alone.
    if (Coord.X >= FFixedCols) {
        if (Coord.X < left)
            left = Coord.X;
        else if (Coord.X > info.Horz.LastFullVisibleCell) {
            // The first column from which Coord.X is wholly visible.
            int room = info.Horz.GridExtent - info.Horz.FixedBoundary - info.Horz.GetExtent(Coord.X);
            // Start at Coord.X and take earlier columns while they still fit; a column wider than
            // the room becomes the left column itself. Example: room 255 after the fixed part,
            // columns of 65: 190 left after Coord.X, then 125 and 60, the next gives -5, so left
            // is Coord.X - 2.
            left = Coord.X;
            for (int i = Coord.X - 1; i >= FFixedCols; --i) {
                room -= info.Horz.GetExtent(i);
                if (room < 0)
                    break;
                left = i;
            }
        }
    }
    if (Coord.Y >= FFixedRows) {
        if (Coord.Y < top)
            top = Coord.Y;
        else if (Coord.Y > info.Vert.LastFullVisibleCell) {
            int room = info.Vert.GridExtent - info.Vert.FixedBoundary - info.Vert.GetExtent(Coord.Y);
            top = Coord.Y;
            for (int i = Coord.Y - 1; i >= FFixedRows; --i) {
                room -= info.Vert.GetExtent(i);
                if (room < 0)
                    break;
                top = i;
            }
        }
    }
    // MoveTopLeft still clamps the result to the last possible position.
    MoveTopLeft(left, top);
}

// ---- current cell and selection ---------------------------------------------

void TCustomGrid::SetCol(int Value)
{
    FocusCell(Value, FCurrent.Y, true);
}

void TCustomGrid::SetRow(int Value)
{
    FocusCell(FCurrent.X, Value, true);
}

void TCustomGrid::FocusCell(int ACol, int ARow, bool MoveAnchor)
{
    MoveCurrent(ACol, ARow, MoveAnchor, true);
}

void TCustomGrid::MoveColRow(int ACol, int ARow, bool MoveAnchor, bool Show)
{
    MoveCurrent(ACol, ARow, MoveAnchor, Show);
}

// Hook: returning false keeps MoveCurrent from moving to that cell.
bool TCustomGrid::SelectCell(int, int)
{
    return true;
}

TGridRect TCustomGrid::SelectionFor(const TGridCoord& Anchor, const TGridCoord& Current) const
{
    // Normalised so Left <= Right and Top <= Bottom; anchor (3,2) and current (1,5) give columns 1
    // to 3, rows 2 to 5.
    TGridRect rect{std::min(Anchor.X, Current.X), std::min(Anchor.Y, Current.Y),
                   std::max(Anchor.X, Current.X), std::max(Anchor.Y, Current.Y)};
    if (!(FOptions & goRangeSelect))
        rect = {Current.X, Current.Y, Current.X, Current.Y};
    // Row selection covers every scrollable column, whatever the anchor.
    if (FOptions & goRowSelect) {
        rect.Left = FFixedCols;
        rect.Right = std::max(FFixedCols, ColCount() - 1);
    }
    return rect;
}

TGridRect TCustomGrid::Selection() const
{
    return SelectionFor(FAnchor, FCurrent);
}

void TCustomGrid::SetSelection(const TGridRect& Value)
{
    const TGridRect old = Selection();
    // Left/Top become the anchor and Right/Bottom the current cell; unlike MoveCurrent there is no
    // range check and no SelectCell.
    FAnchor = {Value.Left, Value.Top};
    FCurrent = {Value.Right, Value.Bottom};
    ClampInView(FCurrent);
    InvalidateSelection(old, Selection());
}

void TCustomGrid::MoveCurrent(int ACol, int ARow, bool MoveAnchor, bool Show)
{
    // Fixed cells and cells outside the grid are never made current.
    if (ACol < FFixedCols || ACol >= ColCount() || ARow < FFixedRows || ARow >= RowCount())
        return;
    if (!SelectCell(ACol, ARow))
        return;
    const TGridRect old = Selection();
    const bool moved = ACol != FCurrent.X || ARow != FCurrent.Y;
    // UpdateText runs while FCurrent still names the old cell.
    if (moved)
        UpdateText();
    FCurrent = {ACol, ARow};
    // Without goRangeSelect the anchor always follows, so the selection is one cell.
    if (MoveAnchor || !(FOptions & goRangeSelect))
        FAnchor = FCurrent;
    if (moved && !(FOptions & goAlwaysShowEditor))
        HideEditor();
    if (Show)
        ClampInView(FCurrent);
    // The new cell is repainted even when the selection is unchanged and InvalidateSelection skips
    // it.
    InvalidateSelection(old, Selection());
    InvalidateCell(ACol, ARow);
    if (FOptions & goAlwaysShowEditor)
        ShowEditor();
    else
        UpdateEdit();
}

void TCustomGrid::InvalidateSelection(const TGridRect& Old, const TGridRect& New)
{
    // Equal selections repaint nothing.
    if (Old == New)
        return;
    InvalidateRect(Old);
    InvalidateRect(New);
}

bool TCustomGrid::TabStops(int Index) const
{
    // Indices outside the columns read as no tab stop.
    return Index >= 0 && size_t(Index) < FTabStops.size() ? FTabStops[size_t(Index)] : false;
}

void TCustomGrid::SetTabStops(int Index, bool Value)
{
    if (Index >= 0 && size_t(Index) < FTabStops.size())
        FTabStops[size_t(Index)] = Value;
}

// ---- moving columns and rows ------------------------------------------------

void TCustomGrid::MoveColumn(int FromIndex, int ToIndex)
{
    if (FromIndex == ToIndex || FromIndex < 0 || ToIndex < 0 || FromIndex >= ColCount() ||
        ToIndex >= ColCount())
        return;
    HideEditor();
    FCols.Move(FromIndex, ToIndex);
    // The tab stop moves with its column: erasing then inserting at ToIndex works in both
    // directions and keeps one flag per column.
    const bool stop = FTabStops[size_t(FromIndex)];
    FTabStops.erase(FTabStops.begin() + FromIndex);
    FTabStops.insert(FTabStops.begin() + ToIndex, stop);
    // The current column travels with its cells.
    auto follow = [&](int& x) {
        // Example: From 1, To 4: column 1 becomes 4, columns 2 to 4 become 1 to 3, the rest stay.
        if (x == FromIndex)
            x = ToIndex;
        else if (FromIndex < ToIndex && x > FromIndex && x <= ToIndex)
            --x;
        else if (FromIndex > ToIndex && x >= ToIndex && x < FromIndex)
            ++x;
    };
    follow(FCurrent.X);
    follow(FAnchor.X);
    // ColumnMoved runs before the layout is redone.
    ColumnMoved(FromIndex, ToIndex);
    ColWidthsChanged();
}

void TCustomGrid::MoveRow(int FromIndex, int ToIndex)
{
    if (FromIndex == ToIndex || FromIndex < 0 || ToIndex < 0 || FromIndex >= RowCount() ||
        ToIndex >= RowCount())
        return;
    HideEditor();
    FRows.Move(FromIndex, ToIndex);
    auto follow = [&](int& y) {
        if (y == FromIndex)
            y = ToIndex;
        else if (FromIndex < ToIndex && y > FromIndex && y <= ToIndex)
            --y;
        else if (FromIndex > ToIndex && y >= ToIndex && y < FromIndex)
            ++y;
    };
    follow(FCurrent.Y);
    follow(FAnchor.Y);
    RowMoved(FromIndex, ToIndex);
    RowHeightsChanged();
}

void TCustomGrid::DeleteColumn(int ACol)
{
    if (ACol < 0 || ACol >= ColCount())
        return;
    // The column is moved to the end, then SetColCount cuts it off with its custom width and tab
    // stop; when it is already last the move does nothing.
    MoveColumn(ACol, ColCount() - 1);
    SetColCount(ColCount() - 1);
}

void TCustomGrid::DeleteRow(int ARow)
{
    if (ARow < 0 || ARow >= RowCount())
        return;
    MoveRow(ARow, RowCount() - 1);
    SetRowCount(RowCount() - 1);
}

void TCustomGrid::ColumnMoved(int, int) {}
void TCustomGrid::RowMoved(int, int) {}
void TCustomGrid::FixedCellClick(int, int) {}

// ---- options ----------------------------------------------------------------

void TCustomGrid::SetOptions(TGridOptions Value)
{
    if (Value == FOptions)
        return;
    // Row selection and an always-shown editor exclude each other: the editor flag is dropped.
    if (Value & goRowSelect)
        Value &= ~goAlwaysShowEditor;
    const TGridOptions old = FOptions;
    FOptions = Value;
    // The editor goes when editing is off or rows are selected; it appears when goAlwaysShowEditor
    // has just been turned on.
    if ((Value & goRowSelect) || !(Value & goEditing))
        HideEditor();
    else if ((Value & goAlwaysShowEditor) && !(old & goAlwaysShowEditor))
        ShowEditor();
    // Without range selection the selection collapses to the current cell.
    if (!(Value & goRangeSelect))
        FAnchor = FCurrent;
    // Line options change the effective line width, so position, scroll ranges and editor are
    // redone.
    if ((old ^ Value) & (goFixedVertLine | goVertLine | goFixedHorzLine | goHorzLine)) {
        MoveTopLeft(FTopLeft.X, FTopLeft.Y);
        UpdateScrollRange();
        UpdateEdit();
    }
    InvalidateGrid();
}

void TCustomGrid::SetFixedColor(TColor Value)
{
    if (Value == FFixedColor)
        return;
    FFixedColor = Value;
    InvalidateGrid();
}

void TCustomGrid::SetDrawingStyle(TGridDrawingStyle Value)
{
    if (Value == FDrawingStyle)
        return;
    FDrawingStyle = Value;
    InvalidateGrid();
}

// ---- repainting -------------------------------------------------------------

void TCustomGrid::Invalidate()
{
    TCustomControl::Invalidate();
}

void TCustomGrid::InvalidateGrid()
{
    Invalidate();
}

void TCustomGrid::InvalidateCell(int ACol, int ARow)
{
    InvalidateRect({ACol, ARow, ACol, ARow});
}

void TCustomGrid::InvalidateCol(int ACol)
{
    InvalidateRect({ACol, 0, ACol, RowCount() - 1});
}

void TCustomGrid::InvalidateRow(int ARow)
{
    InvalidateRect({0, ARow, ColCount() - 1, ARow});
}

void TCustomGrid::InvalidateRect(const TGridRect& ARect)
{
    const TRect box = BoxRect(ARect.Left, ARect.Top, ARect.Right, ARect.Bottom);
    // Only the shown part of the block is repainted, and nothing before the window exists.
    if (!box.IsEmpty() && HandleAllocated())
        // The lines after the cells belong to them.
        Handle()->update(TRect(box.Left, box.Top, box.Right + FGridLineWidth, box.Bottom + FGridLineWidth).ToQRect());
}

void TCustomGrid::Resize()
{
    // The client extent changed: bars are placed first, then the view is clamped to the new last
    // position and the ranges follow.
    TCustomControl::Resize();
    PlaceScrollBars();
    MoveTopLeft(FTopLeft.X, FTopLeft.Y);
    UpdateScrollRange();
    UpdateEdit();
}

// ---- scroll bars ------------------------------------------------------------

QScrollBar* TCustomGrid::ScrollBar(TScrollBarKind Kind) const
{
    return Kind == sbHorizontal ? FHorzBar : FVertBar;
}

void TCustomGrid::SetScrollBars(TScrollStyle Value)
{
    if (Value == FScrollBars)
        return;
    FScrollBars = Value;
    ScrollBarsChanged();
}

void TCustomGrid::ScrollBarsChanged()
{
    UpdateScrollRange();
    MoveTopLeft(FTopLeft.X, FTopLeft.Y);
    InvalidateGrid();
}

void TCustomGrid::SetScrollInfo(TScrollBarKind Kind, int Min, int Max, int Page, int Pos)
{
    QScrollBar* bar = ScrollBar(Kind);
    if (!bar)
        return;
    // A bar may show only when ScrollBars allows its direction.
    const bool allowed = Kind == sbHorizontal ? (FScrollBars == ssHorizontal || FScrollBars == ssBoth)
                                              : (FScrollBars == ssVertical || FScrollBars == ssBoth);
    // QScrollBar's maximum is the last position of the thumb's start.
    const int last = std::max(Min, Max - std::max(Page, 1) + 1);
    // The bar shows only when there is somewhere to scroll to.
    const bool show = allowed && Max > Min && last > Min;
    bar->setRange(Min, last);
    bar->setPageStep(std::max(Page, 1));
    bar->setSingleStep(1);
    bar->setValue(std::clamp(Pos, Min, last));
    // show equal to isHidden means the visibility has to change.
    if (show == bar->isHidden()) {
        bar->setVisible(show);
        PlaceScrollBars();
        // The client area changed: the view may now reach further.
        MoveTopLeft(FTopLeft.X, FTopLeft.Y);
        UpdateEdit();
        InvalidateGrid();
    }
}

void TCustomGrid::UpdateScrollRange()
{
    if (!FHorzBar || FUpdatingScroll)
        return;
    // A bar that comes or goes changes the room of the other: settle both.
    ++FUpdatingScroll;
    // Showing the horizontal bar shrinks the height and may call for the vertical one, which
    // shrinks the width; up to three passes, stopping after one that changes no visibility.
    // FUpdatingScroll keeps the MoveTopLeft inside SetScrollInfo from starting this over.
    for (int pass = 0; pass < 3; ++pass) {
        const bool horz = !FHorzBar->isHidden(), vert = !FVertBar->isHidden();
        UpdateHorzScrollRange();
        UpdateVertScrollRange();
        if (horz == !FHorzBar->isHidden() && vert == !FVertBar->isHidden())
            break;
    }
    --FUpdatingScroll;
}

// Positions are cells: a bar runs from the first scrollable cell to the last
// one that can be first, and its page is what shows wholly from there.
void TCustomGrid::UpdateHorzScrollRange()
{
    TGridDrawInfo info;
    CalcDrawInfo(info);
    const int maxLeft = std::max(FFixedCols, info.Horz.MaxFirstGridCell());
    const int page = std::max(1, info.Horz.FullVisibleFrom(maxLeft));
    // Max is the last cell of the page that starts at maxLeft, so the thumb position equals
    // LeftCol. Example: one fixed column, maxLeft 7, three columns wholly visible from 7: range 1
    // to 9 with page 3.
    SetScrollInfo(sbHorizontal, FFixedCols, maxLeft + page - 1, page, FTopLeft.X);
}

void TCustomGrid::UpdateVertScrollRange()
{
    TGridDrawInfo info;
    CalcDrawInfo(info);
    const int maxTop = std::max(FFixedRows, info.Vert.MaxFirstGridCell());
    const int page = std::max(1, info.Vert.FullVisibleFrom(maxTop));
    SetScrollInfo(sbVertical, FFixedRows, maxTop + page - 1, page, FTopLeft.Y);
}

void TCustomGrid::PlaceScrollBars()
{
    const QWidget* window = FWidget;
    if (!window || !FHorzBar)
        return;
    const bool horz = !FHorzBar->isHidden(), vert = !FVertBar->isHidden();
    const int barWidth = FVertBar->sizeHint().width(), barHeight = FHorzBar->sizeHint().height();
    const int width = window->width(), height = window->height();
    // Each bar lies along its edge and is shortened by the other's thickness when both show,
    // leaving the corner free.
    if (vert)
        FVertBar->setGeometry(width - barWidth, 0, barWidth, height - (horz ? barHeight : 0));
    if (horz)
        FHorzBar->setGeometry(0, height - barHeight, width - (vert ? barWidth : 0), barHeight);
}

void TCustomGrid::ScrollBarAction(TScrollBarKind Kind, int Action)
{
    // Ignores actions raised while the grid itself is scrolling from an earlier one.
    if (FInScrollAction)
        return;
    QScrollBar* bar = ScrollBar(Kind);
    TScrollCode code = scEndScroll;
    switch (Action) {
    case QAbstractSlider::SliderSingleStepSub: code = scLineUp; break;
    case QAbstractSlider::SliderSingleStepAdd: code = scLineDown; break;
    case QAbstractSlider::SliderPageStepSub: code = scPageUp; break;
    case QAbstractSlider::SliderPageStepAdd: code = scPageDown; break;
    case QAbstractSlider::SliderToMinimum: code = scTop; break;
    case QAbstractSlider::SliderToMaximum: code = scBottom; break;
    case QAbstractSlider::SliderMove: code = scTrack; break;
    case QAbstractSlider::SliderNoAction: code = scPosition; break;  // released
    default: return;
    }
    // When an action is triggered Qt has already moved the slider position but not the value, so
    // pos is where the user asked to go.
    const int pos = bar->sliderPosition();
    FInScrollAction = true;
    if (Kind == sbHorizontal)
        WMHScroll(code, pos);
    else
        WMVScroll(code, pos);
    // Afterwards the thumb is set back to the value the grid chose through SetScrollInfo, so it
    // shows the real position; a drag in progress is left alone.
    FInScrollAction = false;
    // The grid decides where the thumb goes, except while it is dragged.
    if (code != scTrack)
        bar->setSliderPosition(bar->value());
}

void TCustomGrid::WMHScroll(TScrollCode ScrollCode, int Pos)
{
    // A page is the number of wholly visible columns, at least 1.
    const int page = std::max(1, VisibleColCount());
    switch (ScrollCode) {
    case scLineUp: SetLeftCol(LeftCol() - 1); break;
    case scLineDown: SetLeftCol(LeftCol() + 1); break;
    case scPageUp: SetLeftCol(LeftCol() - page); break;
    case scPageDown: SetLeftCol(LeftCol() + page); break;
    case scTop: SetLeftCol(FFixedCols); break;
    // ColCount is past every valid position; MoveTopLeft clamps it to the last one.
    case scBottom: SetLeftCol(ColCount()); break;
    case scTrack:
        // During a drag the grid scrolls only with goThumbTracking; the release, as scPosition,
        // always applies.
        if (FOptions & goThumbTracking)
            SetLeftCol(Pos);
        break;
    case scPosition: SetLeftCol(Pos); break;
    case scEndScroll: break;
    }
    // Brings the bar back in line with the clamped LeftCol.
    UpdateScrollRange();
}

void TCustomGrid::WMVScroll(TScrollCode ScrollCode, int Pos)
{
    // The same steps as WMHScroll, on rows.
    const int page = std::max(1, VisibleRowCount());
    switch (ScrollCode) {
    case scLineUp: SetTopRow(TopRow() - 1); break;
    case scLineDown: SetTopRow(TopRow() + 1); break;
    case scPageUp: SetTopRow(TopRow() - page); break;
    case scPageDown: SetTopRow(TopRow() + page); break;
    case scTop: SetTopRow(FFixedRows); break;
    case scBottom: SetTopRow(RowCount()); break;
    case scTrack:
        if (FOptions & goThumbTracking)
            SetTopRow(Pos);
        break;
    case scPosition: SetTopRow(Pos); break;
    case scEndScroll: break;
    }
    UpdateScrollRange();
}

void TCustomGrid::ChangeGridOrientation(bool RightToLeftOrientation)
{
    TCanvas* canvas = Canvas();
    if (QPainter* painter = canvas ? canvas->Painter() : nullptr) {
        // Reset first so repeated calls do not stack mirrors.
        painter->resetTransform();
        if (RightToLeftOrientation) {
            // Translating by the client width then scaling x by -1 maps x to ClientWidth - x.
            painter->translate(ClientWidth(), 0);
            painter->scale(-1, 1);
        }
    }
}

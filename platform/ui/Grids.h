#pragma once
// Unit Grids: TCustomGrid, the toolkit's generic grid, and its in-place edit.
//
// A grid of cells addressed by column and row from 0. The first FixedCols
// columns and FixedRows rows never scroll; LeftCol and TopRow are the first
// scrollable cell shown; Col and Row the current cell. The grid holds no data:
// Paint asks DrawCell once for every cell that shows, and the in-place edit
// reads and writes cell texts through GetEditText and SetEditText.
//
// Painting, scrolling and hit-testing cost only what is visible: sizes are
// kept sparsely (GridAxis.h) and every walk stops at the edge of the client
// area, so a grid of a hundred million rows behaves like one of a hundred.
//
// The bodies are split by role: GridCore.cpp (state, layout, scrolling,
// current cell), GridPaint.cpp, GridInput.cpp (mouse and keys),
// GridEditing.cpp (the editor bracket) and InplaceEdit.cpp.

#include "platform/ui/Controls.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/GridAxis.h"
#include "platform/ui/UiTypes.h"

#include <QFlags>

#include <memory>
#include <vector>

class QScrollBar;
class QTimer;
class TInplaceEdit;

namespace Grids {
Q_NAMESPACE

enum TGridOption
{
    goFixedVertLine = 0x1,      // lines between fixed columns
    goFixedHorzLine = 0x2,      // lines between fixed rows
    goVertLine = 0x4,           // lines between scrollable columns
    goHorzLine = 0x8,           // lines between scrollable rows
    goRangeSelect = 0x10,       // Shift and dragging select a range of cells
    goDrawFocusSelected = 0x20, // the focused cell is painted selected too
    goRowSizing = 0x40,         // rows are sized by dragging a line in the fixed columns
    goColSizing = 0x80,         // columns are sized by dragging a line in the fixed rows
    goRowMoving = 0x100,        // rows are moved by dragging a fixed-column cell
    goColMoving = 0x200,        // columns are moved by dragging a title
    goEditing = 0x400,          // cells may be edited in place
    goTabs = 0x800,             // Tab and Shift+Tab move between cells
    goRowSelect = 0x1000,       // the whole current row is selected; no editing
    goAlwaysShowEditor = 0x2000,// the editor shows whenever a cell is current
    goThumbTracking = 0x4000,   // the view follows the scroll thumb while dragged
    goFixedColClick = 0x8000,   // fixed columns press like buttons (FixedCellClick)
    goFixedRowClick = 0x10000,  // fixed rows press like buttons
    goFixedHotTrack = 0x20000,  // the fixed cell under the mouse is hot
};
Q_ENUM_NS(TGridOption)
Q_DECLARE_FLAGS(TGridOptions, TGridOption)
Q_FLAG_NS(TGridOptions)

// What DrawCell is told about a cell.
enum TGridDrawStateItem
{
    gdSelected = 0x1,
    gdFocused = 0x2,
    gdFixed = 0x4,
    gdRowSelected = 0x8,
    gdHotTrack = 0x10,
    gdPressed = 0x20,
};
Q_ENUM_NS(TGridDrawStateItem)
Q_DECLARE_FLAGS(TGridDrawState, TGridDrawStateItem)

// What the mouse is doing with the grid.
enum TGridState
{
    gsNormal,
    gsSelecting,
    gsRowSizing,
    gsColSizing,
    gsRowMoving,
    gsColMoving,
};
Q_ENUM_NS(TGridState)

enum TGridDrawingStyle
{
    gdsClassic,   // flat fixed cells with a raised edge
    gdsThemed,    // fixed cells as the platform's header sections
    gdsGradient,  // fixed cells filled with a vertical gradient
};
Q_ENUM_NS(TGridDrawingStyle)

enum TGridScrollDirectionItem
{
    sdLeft = 0x1,
    sdRight = 0x2,
    sdUp = 0x4,
    sdDown = 0x8,
};
Q_DECLARE_FLAGS(TGridScrollDirection, TGridScrollDirectionItem)

// A scroll-bar request, as the scroll bars report them.
enum TScrollCode
{
    scLineUp,
    scLineDown,
    scPageUp,
    scPageDown,
    scPosition,   // the thumb was released at Pos
    scTrack,      // the thumb is being dragged, now at Pos
    scTop,
    scBottom,
    scEndScroll,
};
Q_ENUM_NS(TScrollCode)

enum TScrollBarKind
{
    sbHorizontal,
    sbVertical,
};
Q_ENUM_NS(TScrollBarKind)

}  // namespace Grids

using namespace Grids;
Q_DECLARE_OPERATORS_FOR_FLAGS(Grids::TGridOptions)
Q_DECLARE_OPERATORS_FOR_FLAGS(Grids::TGridDrawState)
Q_DECLARE_OPERATORS_FOR_FLAGS(Grids::TGridScrollDirection)

// A cell: X the column, Y the row.
struct TGridCoord
{
    int X = 0;
    int Y = 0;
    friend bool operator==(const TGridCoord&, const TGridCoord&) = default;
};

// A block of cells, corners included.
struct TGridRect
{
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    friend bool operator==(const TGridRect&, const TGridRect&) = default;
    bool Contains(int ACol, int ARow) const
    {
        return ACol >= Left && ACol <= Right && ARow >= Top && ARow <= Bottom;
    }
};

class TCustomGrid : public TCustomControl
{
    Q_GADGET PM_OBJECT
public:
    explicit TCustomGrid(TComponent* AOwner = nullptr);
    ~TCustomGrid() override;

    // ---- cells ----
    int ColCount() const { return FCols.Count(); }
    void SetColCount(int Value);   // sizes of the columns that remain are kept
    int RowCount() const { return FRows.Count(); }
    void SetRowCount(int Value);   // likewise for rows
    int FixedCols() const { return FFixedCols; }
    void SetFixedCols(int Value);  // at most ColCount - 1 while there are columns
    int FixedRows() const { return FFixedRows; }
    void SetFixedRows(int Value);

    // ---- sizes ----
    int DefaultColWidth() const { return FCols.DefaultSize(); }
    void SetDefaultColWidth(int Value);   // every column takes it
    int DefaultRowHeight() const { return FRows.DefaultSize(); }
    void SetDefaultRowHeight(int Value);  // every row takes it
    // May be negative: a cell's extent is max(0, size + GridLineWidth).
    int ColWidths(int Index) const { return FCols.Size(Index); }
    void SetColWidths(int Index, int Value);
    int RowHeights(int Index) const { return FRows.Size(Index); }
    void SetRowHeights(int Index, int Value);
    int GridLineWidth() const { return FGridLineWidth; }
    void SetGridLineWidth(int Value);
    // Sum of the extents of all columns / rows (walks every cell: not for painting).
    int GridWidth() const;
    int GridHeight() const;

    // ---- position ----
    int Col() const { return FCurrent.X; }
    void SetCol(int Value);
    int Row() const { return FCurrent.Y; }
    void SetRow(int Value);
    int LeftCol() const { return FTopLeft.X; }
    void SetLeftCol(int Value);
    int TopRow() const { return FTopLeft.Y; }
    void SetTopRow(int Value);
    // Scrollable columns / rows wholly visible from LeftCol / TopRow on.
    int VisibleColCount() const;
    int VisibleRowCount() const;
    // The selected block; a single cell (or the current row) without goRangeSelect.
    TGridRect Selection() const;
    void SetSelection(const TGridRect& Value);

    // ---- look and behaviour ----
    TGridOptions Options() const { return FOptions; }
    void SetOptions(TGridOptions Value);
    TColor FixedColor() const { return FFixedColor; }
    void SetFixedColor(TColor Value);
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle Value);
    TGridDrawingStyle DrawingStyle() const { return FDrawingStyle; }
    void SetDrawingStyle(TGridDrawingStyle Value);
    // Whether Paint fills each cell with its background before DrawCell.
    bool DefaultDrawing() const { return FDefaultDrawing; }
    void SetDefaultDrawing(bool Value) { FDefaultDrawing = Value; }
    // Columns that Tab stops at (every column by default).
    bool TabStops(int Index) const;
    void SetTabStops(int Index, bool Value);
    bool EditorMode() const { return FEditorMode; }
    void SetEditorMode(bool Value);
    TInplaceEdit* InplaceEditor() const { return FInplaceEdit; }

    // ---- geometry ----
    // Client rectangle of a shown cell, without its lines; empty when the cell
    // is scrolled away, past the client edge or of extent 0.
    TRect CellRect(int ACol, int ARow) const;
    // Client rectangle covering the shown part of a block of cells.
    TRect BoxRect(int ALeft, int ATop, int ARight, int ABottom) const;
    // The cell under a client point; -1 for the coordinate without a cell.
    TGridCoord MouseCoord(int X, int Y) const;
    void CalcDrawInfo(TGridDrawInfo& DrawInfo) const;
    // Like CalcDrawInfo, but as if no scrollable cell were scrolled away.
    void CalcFixedInfo(TGridDrawInfo& DrawInfo) const;
    // Whether a press at X, Y would start sizing a column or row.
    bool Sizing(int X, int Y);

    // ---- repainting ----
    void InvalidateCell(int ACol, int ARow);
    void InvalidateCol(int ACol);
    void InvalidateRow(int ARow);
    void InvalidateGrid();
    void InvalidateRect(const TGridRect& ARect);
    // Re-reads the editor's text and place from the grid at the next chance.
    void InvalidateEditor();

    // ---- editor ----
    void ShowEditor();
    void HideEditor();
    // Opens the editor with the typed character replacing its text.
    void ShowEditorChar(QChar Ch);

    // ---- moving ----
    // Makes a cell current: MoveAnchor also moves the selection's anchor,
    // Show scrolls it into view. SelectCell may refuse.
    void MoveColRow(int ACol, int ARow, bool MoveAnchor, bool Show);
    void FocusCell(int ACol, int ARow, bool MoveAnchor);
    // Moves a column or row with its size and tab stop; ColumnMoved / RowMoved follow.
    void MoveColumn(int FromIndex, int ToIndex);
    void MoveRow(int FromIndex, int ToIndex);
    void DeleteColumn(int ACol);
    void DeleteRow(int ARow);
    // Mirrors the canvas of the running paint for right-to-left drawing of a
    // cell (true) and back (false).
    void ChangeGridOrientation(bool RightToLeftOrientation);

    // ---- scroll bars ----
    QScrollBar* ScrollBar(TScrollBarKind Kind) const;
    // Range, page and position of a bar; a bar whose range is empty hides.
    void SetScrollInfo(TScrollBarKind Kind, int Min, int Max, int Page, int Pos);

    // ---- control ----
    void Invalidate() override;
    // The client area without the scroll bars.
    int ClientWidth() const override;
    int ClientHeight() const override;
    unsigned DialogCode() const override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(QChar& Key) override;

protected:
    void Paint() override;
    void Resize() override;
    void CreateWnd() override;

    // ---- painting ----
    virtual void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) = 0;
    // Fills the part of the client area that no cell covers.
    virtual void PaintFiller(const TGridDrawInfo& DrawInfo);

    // ---- notifications ----
    virtual void TopLeftChanged();
    virtual void ColWidthsChanged();
    virtual void RowHeightsChanged();
    virtual void SizeChanged(int OldColCount, int OldRowCount);
    virtual void ColumnMoved(int FromIndex, int ToIndex);
    virtual void RowMoved(int FromIndex, int ToIndex);
    // Whether the cell may become current.
    virtual bool SelectCell(int ACol, int ARow);
    // A fixed cell pressed and released with goFixedColClick / goFixedRowClick.
    virtual void FixedCellClick(int ACol, int ARow);

    // ---- mouse ----
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    bool DoMouseWheelDown(TShiftState Shift, const TPoint& MousePos) override;
    bool DoMouseWheelUp(TShiftState Shift, const TPoint& MousePos) override;
    void CMMouseLeave() override;
    // A drag in progress is dropped without effect.
    void CMCancelMode(TControl* Sender) override;
    // Decides whether X, Y lies on a column or row border that may be
    // dragged: State becomes gsColSizing / gsRowSizing with the cell's Index,
    // the line's position SizingPos and the offset of X, Y from it.
    virtual void CalcSizingState(int X, int Y, TGridState& State, int& Index, int& SizingPos,
                                 int& SizingOfs, TGridDrawInfo& FixedInfo);
    virtual bool BeginColumnDrag(int& Origin, int& Destination, const TPoint& MousePt);
    virtual bool CheckColumnDrag(int& Origin, int& Destination, const TPoint& MousePt);
    virtual bool EndColumnDrag(int& Origin, int& Destination, const TPoint& MousePt);
    virtual bool BeginRowDrag(int& Origin, int& Destination, const TPoint& MousePt);
    virtual bool CheckRowDrag(int& Origin, int& Destination, const TPoint& MousePt);
    virtual bool EndRowDrag(int& Origin, int& Destination, const TPoint& MousePt);
    // Runs every 60 ms while a selection or move is dragged past an edge.
    virtual void TimedScroll(TGridScrollDirection Direction);

    // ---- keys ----
    // Whether the grid navigates with this key (the editor hands it back).
    virtual bool CanGridAcceptKey(Word Key, TShiftState Shift);
    // The grid's own reaction to a key, after OnKeyDown: a descendant that
    // handles some keys itself leaves the others to this.
    void NavigateKey(Word& Key, TShiftState Shift);

    // ---- scrolling ----
    // A request from a scroll bar. The vertical request moves TopRow here;
    // a descendant that scrolls something else handles it alone.
    virtual void WMHScroll(TScrollCode ScrollCode, int Pos);
    virtual void WMVScroll(TScrollCode ScrollCode, int Pos);
    // Sets both bars from the cells and the scroll position: range, page and
    // position count cells. A descendant that scrolls vertically by other
    // means overrides UpdateVertScrollRange (and WMVScroll).
    void UpdateScrollRange();
    virtual void UpdateHorzScrollRange();
    virtual void UpdateVertScrollRange();
    void ScrollBarsChanged();

    // ---- editing ----
    virtual TInplaceEdit* CreateEditor();
    virtual bool CanEditShow();
    virtual bool CanEditAcceptKey(QChar Key);
    // Whether the current cell's text may change, asked without side
    // effects: the editor opens read-only when not.
    virtual bool CanEditWrite();
    // Asked before a key or a paste changes the editor's text (false
    // refuses it quietly). A data-aware grid starts editing its record
    // here, so the change lands on a record already in edit.
    virtual bool CanEditModify();
    virtual QString GetEditText(int ACol, int ARow);
    virtual void SetEditText(int ACol, int ARow, const QString& Value);
    virtual int GetEditLimit();
    virtual QString GetEditMask(int ACol, int ARow);

    // ---- for descendants ----
    TGridState FGridState = gsNormal;
    bool FEditorMode = false;
    TInplaceEdit* FInplaceEdit = nullptr;
    int FInplaceCol = -1;  // the cell the editor was last filled for
    int FInplaceRow = -1;

private:
    friend class TInplaceEdit;

    void MoveTopLeft(int ALeft, int ATop);
    void ClampInView(const TGridCoord& Coord);
    void MoveCurrent(int ACol, int ARow, bool MoveAnchor, bool Show);
    void InvalidateSelection(const TGridRect& Old, const TGridRect& New);
    TGridRect SelectionFor(const TGridCoord& Anchor, const TGridCoord& Current) const;
    void PlaceScrollBars();
    void ScrollBarAction(TScrollBarKind Kind, int Action);
    void UpdateEdit();
    void HideEdit();
    void UpdateText();
    void EndDrag(int X, int Y, bool Apply);
    void StartScrollTimer();
    void StopScrollTimer();
    void ScrollTimerTick();
    TGridScrollDirection DirectionOutside(int X, int Y) const;
    int NextTabCol(int ACol, int Step, bool& Wrapped) const;
    void PaintFeedback();
    void PaintCellBackground(const TRect& ARect, TGridDrawState AState);
    void SetHotCell(const TGridCoord& Cell);

    TGridAxis FCols;
    TGridAxis FRows;
    int FFixedCols = 0;
    int FFixedRows = 0;
    int FGridLineWidth = 1;
    TGridCoord FTopLeft;
    TGridCoord FCurrent;
    TGridCoord FAnchor;
    TGridOptions FOptions;
    TColor FFixedColor;
    TScrollStyle FScrollBars = ssBoth;
    TGridDrawingStyle FDrawingStyle = gdsThemed;
    bool FDefaultDrawing = true;
    std::vector<bool> FTabStops;
    QString FEditOriginal;      // text the editor opened with, restored by Esc

    // mouse gestures
    int FSizingIndex = -1;
    int FSizingPos = 0;
    int FSizingOfs = 0;
    int FMoveIndex = -1;
    int FMovePos = -1;
    TPoint FMousePos;
    TGridCoord FHotCell{-1, -1};
    TGridCoord FPressedCell{-1, -1};
    std::unique_ptr<QTimer> FScrollTimer;

    QScrollBar* FHorzBar = nullptr;
    QScrollBar* FVertBar = nullptr;
    bool FInScrollAction = false;
    int FUpdatingScroll = 0;
};

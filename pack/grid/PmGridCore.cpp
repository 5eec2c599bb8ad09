// TPmCustomDBGrid: creation, the owned objects, the layout properties, the
// option sets and what the column model asks of its grid.
//
// Every setter that changes the set of grid columns or the row heights runs
// the layout-changed step: a layout now, or when the outermost update or
// layout bracket closes.

#include "pack/grid/PmGrids.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"

#include <QTimer>

namespace PmGrids {

namespace {

// The options a new grid starts with. The constructor hands them to SetOptions unchanged, so only
// the base grid flags are derived from them and none of the change reactions run.
constexpr TPmGridOptions DefaultOptions = TPmGridOptions(
    dgEditing | dgTitles | dgIndicator | dgColumnResize | dgColLines | dgRowLines | dgTabs | dgConfirmDelete
    | dgCancelOnExit | dgExtendedSelect | dgInternalSelect | dgRowResize | dgRowScroll | dgHotButtons
    | dgTitleButtons | dgTitleHeaders | dgTitleWidthOff | dgMarkerAutoAlign | dgMarkerAutoToggle);

constexpr TPmGridOptionsEx DefaultOptionsEx = TPmGridOptionsEx(
    dgTotalHeaderBox | dgTotalValuesBox | dgTotalFieldsBox | dgTotalFooterBox | dgAutoAscendOrder
    | dgAutoUpdateSequence | dgDelayUpdateSequence | dgAutoUpdateTotals | dgDelayUpdateTotals | dgCalcWholeDataSet
    | dgCalcSelectedRows | dgDelaySelectedRows | dgSelectedAutoHidden);

constexpr TPmGridOptionsExt DefaultOptionsExt =
    TPmGridOptionsExt(dgAutoUpdateListItems | dgDelayUpdateListItems | dgGridStyleLists | dgMouseScrolling
                      | dgForceSystemButton | dgForceSystemMarker);

// If any of these total rows is set, SetOptionsEx also sets dgBlankRow.
constexpr TPmGridOptionsEx TotalRowOptions =
    TPmGridOptionsEx(dgTotalHeader | dgTotalValues | dgTotalFields | dgTotalFooter);

}  // namespace

// ---- creation ----

TPmCustomDBGrid::TPmCustomDBGrid(TComponent* AOwner)
    : TCustomGrid(AOwner), FTitleFont(new TFont), FHeaderFont(new TFont), FOptions(DefaultOptions),
      FOptionsEx(DefaultOptionsEx), FOptionsExt(DefaultOptionsExt)
{
    AttachGrid(this);
    ++FLayoutLock;  // no layout while the grid is being built
    // The title and header fonts start as copies of the grid font. Their change hooks are attached
    // after the copy. While FLayoutLock is raised, AcquireLayoutLock refuses, so a font change
    // then lays nothing out.
    FTitleFont->Assign(Font());
    FHeaderFont->Assign(Font());
    FTitleFont->OnChange = [this](TObject*) { LayoutChanged(); };
    FHeaderFont->OnChange = [this](TObject*) { LayoutChanged(); };
    SetColor(clWindow);
    SetScrollBars(ssBoth);
    SetFixedColor(clBtnFace);
    SetColCount(2);
    SetRowCount(2);
    SetFixedCols(0);
    // FOptions already equals the value passed, so changed is empty. This call only maps the
    // options onto the base grid's flags.
    SetOptions(FOptions);
    // The lock is dropped directly rather than through EndLayout, so building the grid never runs
    // InternalLayout. The first layout waits for a later LayoutChanged.
    --FLayoutLock;
}

TPmCustomDBGrid::~TPmCustomDBGrid()
{
    // The timers are destroyed before the links, columns and filter they serve are taken down.
    FUpdateTimer.reset();
    FTotalsTimer.reset();
    FLoaderTimer.reset();
    FSelectTimer.reset();
    // Nothing may lay the grid out while it comes apart.
    FDestroying = true;
    // Both locks stay raised for good, so AcquireLayoutLock refuses from now on. FDestroying also
    // makes LayoutChanged and ColumnChanged return at once.
    ++FLayoutLock;
    ++FUpdateLock;
    ReleaseDataSetFilter();
    SetMasterGrid(nullptr);  // linked grids (PmGridTree.cpp)
    // The managed grid holds a plain pointer back to this one as its master. It is cleared so that
    // grid stops naming a grid that is going away.
    if (FManageGrid)
        FManageGrid->FMasterGrid = nullptr;
    if (FDataLink)
        FDataLink->SetDataSource(nullptr);
    FColumns.reset();
}

// Each factory allocates a new helper, passing this grid to its constructor.
TPmGridColumns* TPmCustomDBGrid::CreateColumns() { return new TPmGridColumns(this); }
TPmGridFilter* TPmCustomDBGrid::CreateFilterGrid() { return new TPmGridFilter(this); }
TPmGridSearch* TPmCustomDBGrid::CreateSearch() { return new TPmGridSearch(this); }
TPmGridTreeView* TPmCustomDBGrid::CreateTreeView() { return new TPmGridTreeView(this); }
TPmGridDataLink* TPmCustomDBGrid::CreateDataLink() { return new TPmGridDataLink(this); }
TPmGridStyle* TPmCustomDBGrid::CreateGridStyle() { return new TPmGridStyle(this); }
TPmScrollProp* TPmCustomDBGrid::CreateScrollProp() { return new TPmScrollProp(this); }
TPmGridSettings* TPmCustomDBGrid::CreateSettings() { return new TPmGridSettings(this); }

TPmGrid::TPmGrid(TComponent* AOwner) : TPmCustomDBGrid(AOwner) {}

// ---- data ----

TDataSource* TPmCustomDBGrid::DataSource() const { return DataLink()->DataSource(); }

void TPmCustomDBGrid::SetDataSource(TDataSource* Value)
{
    // Setting the same source again does nothing. A new, non-null source is asked to report its
    // removal, so that Notification can unlink it.
    if (Value == DataSource())
        return;
    DataLink()->SetDataSource(Value);
    if (Value)
        Value->FreeNotification(this);
    LayoutChanged();
}

TDataSet* TPmCustomDBGrid::DataSet() const { return DataLink()->DataSet(); }

void TPmCustomDBGrid::SetReadOnly(bool Value)
{
    if (Value == FReadOnly)
        return;
    // The new flag is passed on to the column attributes, and the editor is redrawn to match.
    FReadOnly = Value;
    UpdateColumnAttributes();
    InvalidateEditor();
}

void TPmCustomDBGrid::Notification(TComponent* AComponent, TOperation Operation)
{
    TCustomGrid::Notification(AComponent, Operation);
    // Only removals matter here. Each stored pointer that names the departing component is
    // cleared, so none is left pointing at it.
    if (Operation != opRemove)
        return;
    if (FDataLink && AComponent == FDataLink->DataSource())
        FDataLink->SetDataSource(nullptr);
    if (AComponent == FMasterGrid)  // linked grids (PmGridTree.cpp)
        FMasterGrid = nullptr;
    if (AComponent == FManageGrid)
        FManageGrid = nullptr;
    ForgetImages(AComponent);
    // FColumns can be empty here, for example after the destructor has reset it. The column loop
    // is then skipped.
    if (!FColumns)
        return;
    // Columns forget the fields, menus and datasets that go away.
    for (int i = 0; i < Columns()->Count(); ++i) {
        TPmColumn* column = Columns()->Columns(i);
        if (column->FField == AComponent)
            column->FField = nullptr;
        if (column->FPopupMenu == AComponent)
            column->FPopupMenu = nullptr;
        if (column->FDropDownMenu == AComponent)
            column->FDropDownMenu = nullptr;
        if (column->FLookupDataSet == AComponent)
            column->FLookupDataSet = nullptr;
        if (column->FImages == AComponent)
            column->FImages = nullptr;
        if (column->Title()->FPopupMenu == AComponent)
            column->Title()->FPopupMenu = nullptr;
        if (column->Title()->FDropDownMenu == AComponent)
            column->Title()->FDropDownMenu = nullptr;
    }
}

// ---- options ----

void TPmCustomDBGrid::SetOptions(TPmGridOptions Value)
{
    // The method starts from the current base options with every flag it manages removed. Flags
    // missing from Value therefore end up cleared, while base flags outside this list are kept.
    TGridOptions grid = TCustomGrid::Options()
                        & ~TGridOptions(goEditing | goAlwaysShowEditor | goColSizing | goColMoving | goVertLine
                                        | goHorzLine | goTabs | goRowSelect | goRowSizing | goThumbTracking
                                        | goFixedVertLine | goFixedHorzLine | goFixedColClick);
    // Titles press like buttons, and a click on one sorts by its column.
    if (Value.testFlag(dgTitleButtons))
        grid |= goFixedColClick;
    if (Value.testFlag(dgColumnResize))
        grid |= goColSizing | goColMoving;
    if (Value.testFlag(dgColLines))
        grid |= goVertLine | goFixedVertLine;
    if (Value.testFlag(dgRowLines))
        grid |= goHorzLine | goFixedHorzLine;
    if (Value.testFlag(dgTabs))
        grid |= goTabs;
    // Row selection shuts out editing. With dgRowSelect set, dgEditing and dgAlwaysShowEditor
    // never reach the base grid, though they stay in FOptions.
    if (Value.testFlag(dgRowSelect)) {
        grid |= goRowSelect;
    } else {
        if (Value.testFlag(dgEditing))
            grid |= goEditing;
        if (Value.testFlag(dgAlwaysShowEditor))
            grid |= goAlwaysShowEditor;
    }
    if (Value.testFlag(dgRowResize))
        grid |= goRowSizing;
    if (Value.testFlag(dgThumbTracking))
        grid |= goThumbTracking;
    TCustomGrid::SetOptions(grid);

    // The base grid flags are re-applied even when nothing changed. Example: clearing only
    // dgIndicator gives changed = dgIndicator, which runs LayoutChanged, InvalidateEditor and
    // StretchGrid, but not UpdateMarkers.
    const TPmGridOptions changed = Value ^ FOptions;
    FOptions = Value;
    if (!changed)
        return;
    // dgForceSequence is also in the layout set. Toggling it refreshes the sequence and then lays
    // the grid out.
    if (changed.testFlag(dgForceSequence))
        UpdateSequence(false);
    constexpr TPmGridOptions layout =
        TPmGridOptions(dgEditing | dgAlwaysShowEditor | dgTitles | dgIndicator | dgColLines | dgRowLines | dgRowSelect
                       | dgAlwaysShowSelection | dgMultiSelect | dgInternalSelect | dgTitleHeaders | dgTitleWidthOff
                       | dgIndicatorMarkOff | dgMarkerAutoAlign | dgForceSequence);
    if (changed & layout)
        LayoutChanged();
    if (changed & (dgTitles | dgIndicator | dgColLines | dgRowLines | dgTitleHeaders | dgTitleWidthOff))
        InvalidateEditor();
    if (changed & (dgIndicator | dgColLines | dgTitleWidthOff))
        StretchGrid();
    // Marker options touch no layout and only refresh the column markers.
    if (changed & (dgMarkerAutoSwitch | dgMarkerAutoToggle | dgMarkerAscendOnly))
        Columns()->UpdateMarkers();
}

void TPmCustomDBGrid::SetOptionsEx(TPmGridOptionsEx Value)
{
    // Rows that hold the totals of the selection show only while there is one.
    if (Value.testFlag(dgSelectedAutoHidden) && !IsDesigning()) {
        const bool selected = Totals()->Selected();
        const std::pair<TPmGridOptionEx, TPmGridOptionEx> followers[] = {
            {dgTotalHeaderSelected, dgTotalHeader},
            {dgTotalValuesSelected, dgTotalValues},
            {dgTotalFooterSelected, dgTotalFooter}};
        for (const auto& [follows, row] : followers)
            if (Value.testFlag(follows))
                Value.setFlag(row, selected);
    }
    // A total row always brings dgBlankRow with it. This step only adds that flag and never clears
    // it.
    if (Value & TotalRowOptions)
        Value |= dgBlankRow;
    // Rows driven by the selection rule out dgCalcSelectedRows, so that flag is dropped whenever
    // any of them is set.
    if (Value & (dgTotalHeaderSelected | dgTotalValuesSelected | dgTotalFooterSelected))
        Value &= ~TPmGridOptionsEx(dgCalcSelectedRows);
    const TPmGridOptionsEx changed = Value ^ FOptionsEx;
    // added holds only the flags that were just switched on. Showing a total row recalculates the
    // totals, but hiding one does not; the calculation options recalculate when switched either
    // way.
    const TPmGridOptionsEx added = Value & ~FOptionsEx;
    FOptionsEx = Value;
    if (!changed)
        return;
    if (changed & (dgLoadCurrentOrder | dgAutoUpdateOrder | dgAutoAscendOrder))
        UpdateOrder(true);
    if (changed.testFlag(dgAutoUpdateSequence))
        UpdateSequence(true);
    if ((added & (dgTotalHeader | dgTotalValues | dgTotalFooter | dgCalcInvisibleRows))
        || (changed & (dgAutoUpdateTotals | dgCalcWholeDataSet | dgCalcSelectedRows | dgTotalHeaderSelected
                       | dgTotalValuesSelected | dgTotalFooterSelected)))
        UpdateTotals(true);
    if (changed & TPmGridOptionsEx(0x7FF))
        LayoutChanged();
    if (changed & TPmGridOptionsEx(0x1F))
        InvalidateEditor();
}

void TPmCustomDBGrid::SetOptionsExt(TPmGridOptionsExt Value)
{
    // These options are stored as given, with no flags tied to one another. The changed bits alone
    // decide which refreshes run.
    const TPmGridOptionsExt changed = Value ^ FOptionsExt;
    FOptionsExt = Value;
    if (!changed)
        return;
    if (changed.testFlag(dgAutoUpdateListItems))
        UpdateListItems(true);
    if (changed & (dgAutoNumberColumn | dgAutoSelectColumn | dgAutoExpandColumn | dgForceSystemTheme
                   | dgForceSystemButton | dgForceSystemMarker))
        LayoutChanged();
    if (changed & (dgScrollGridMode | dgScrollPageMode))
        UpdateScrollBar();
}

void TPmCustomDBGrid::SwitchOptions(TPmGridOptions Part, bool State)
{
    // Only the bits in Part are set or cleared, and the setter's reactions still run. Example:
    // SwitchOptions(dgTitles, false) calls SetOptions(FOptions & ~dgTitles).
    SetOptions(State ? FOptions | Part : FOptions & ~Part);
}

void TPmCustomDBGrid::SwitchOptionsEx(TPmGridOptionsEx Part, bool State)
{
    SetOptionsEx(State ? FOptionsEx | Part : FOptionsEx & ~Part);
}

void TPmCustomDBGrid::SwitchOptionsExt(TPmGridOptionsExt Part, bool State)
{
    SetOptionsExt(State ? FOptionsExt | Part : FOptionsExt & ~Part);
}

// ---- layout properties ----

void TPmCustomDBGrid::SetLinesCount(int Value)
{
    // A negative value is ignored and 0 becomes 1. The value is then raised to the minimum and
    // capped by the maximum, where -1 means no cap. Example: min 2, max 4 turns 7 into 4 and 0
    // into 2.
    if (Value < 0)
        return;
    Value = std::max(Value, 1);
    Value = std::max(Value, FLinesCountMin);
    if (FLinesCountMax != -1)
        Value = std::min(Value, FLinesCountMax);
    if (Value == FLinesCount)
        return;
    FLinesCount = Value;
    LayoutChanged();
    InvalidateEditor();
}

void TPmCustomDBGrid::SetLinesCountMax(int Value)
{
    // -1 removes the cap and anything below -1 is ignored. A cap below the minimum is raised to
    // it, for example min 3 with a cap of 2 gives 3. A current count above the new cap is pulled
    // down to it.
    if (Value < -1)
        return;
    if (Value != -1)
        Value = std::max(Value, FLinesCountMin);
    FLinesCountMax = Value;
    if (Value != -1 && FLinesCount > Value)
        SetLinesCount(Value);
}

void TPmCustomDBGrid::SetLinesCountMin(int Value)
{
    // The minimum is at least 1 and never above a set maximum. A current count below it is raised
    // to it.
    if (Value < 0)
        return;
    Value = std::max(Value, 1);
    if (FLinesCountMax != -1)
        Value = std::min(Value, FLinesCountMax);
    FLinesCountMin = Value;
    if (FLinesCount < Value)
        SetLinesCount(Value);
}

void TPmCustomDBGrid::SetTitleLinesCount(int Value)
{
    // The count is stored even while titles are hidden, and it only forces a layout while dgTitles
    // is on.
    Value = std::max(Value, 1);
    if (Value == FTitleLinesCount)
        return;
    FTitleLinesCount = Value;
    if (FOptions.testFlag(dgTitles))
        LayoutChanged();
}

void TPmCustomDBGrid::SetHeaderLinesCount(int Value)
{
    Value = std::max(Value, 1);
    if (Value == FHeaderLinesCount)
        return;
    FHeaderLinesCount = Value;
    // Header lines occupy title rows, so a layout is needed only when both dgTitles and
    // dgTitleHeaders are set.
    if (FOptions.testFlag(dgTitles) && FOptions.testFlag(dgTitleHeaders))
        LayoutChanged();
}

void TPmCustomDBGrid::SetIndicatorWidth(int Value)
{
    // The indicator is never narrower than 11.
    Value = std::max(Value, 11);
    if (Value == FIndicatorWidth)
        return;
    FIndicatorWidth = Value;
    if (FOptions.testFlag(dgIndicator))
        LayoutChanged();
    Synchronize();  // linked grids (PmGridTree.cpp)
}

void TPmCustomDBGrid::SetFixedCols(int Value)
{
    // FFixedCols counts the columns after the indicator that MoveCol never lands on. Negative
    // values become 0.
    Value = std::max(Value, 0);
    if (Value == FFixedCols)
        return;
    FFixedCols = Value;
    LayoutChanged();
    InvalidateEditor();
    Synchronize();  // linked grids (PmGridTree.cpp)
}

// ---- derived sizes ----

int TPmCustomDBGrid::RowLineWidth() const { return FOptions.testFlag(dgRowLines) ? GridLineWidth() : 0; }
int TPmCustomDBGrid::ColLineWidth() const { return FOptions.testFlag(dgColLines) ? GridLineWidth() : 0; }

// The height adds each of the first FTitleOffset rows plus a row line, never past RowCount.
// Example: two 20-pixel title rows with 1-pixel lines give 42.
int TPmCustomDBGrid::TitleHeight() const
{
    int height = 0;
    for (int row = 0; row < FTitleOffset && row < RowCount(); ++row)
        height += RowHeights(row) + RowLineWidth();
    return height;
}

// The height covers the last FTotalOffset - 1 rows, counted from the bottom. Example: FTotalOffset
// 3 and RowCount 10 add rows 9 and 8. An offset of 0 or 1 gives 0.
int TPmCustomDBGrid::TotalHeight() const
{
    int height = 0;
    for (int k = 0; k < FTotalOffset - 1; ++k) {
        const int row = RowCount() - 1 - k;
        if (row >= 0)
            height += RowHeights(row) + RowLineWidth();
    }
    return height;
}

int TPmCustomDBGrid::DataRowCount() const { return DataLink()->Active() ? DataLink()->RecordCount() : 0; }

// The client height is left after titles, totals and data rows. It goes negative when the rows
// overflow the client area.
int TPmCustomDBGrid::BlankHeight() const
{
    return ClientHeight() - TitleHeight() - TotalHeight() - DataRowsHeight();
}

int TPmCustomDBGrid::TotalRowCount() const
{
    // When dgBlankRow is set, one of the total offset rows is the blank row and is not counted.
    // The result never drops below zero.
    return std::max(0, FTotalOffset - (FOptionsEx.testFlag(dgBlankRow) ? 1 : 0));
}

int TPmCustomDBGrid::TotalFieldsRowCount() const
{
    // The total rows left over after the header, values and footer rows hold the field totals.
    return std::max(0, TotalRowCount() - FTotalHeader - FTotalValues - FTotalFooter);
}

// The page is the visible rows minus the total offset, and is at least 1.
int TPmCustomDBGrid::PageSize() const { return std::max(1, VisibleRowCount() - FTotalOffset); }

// ---- columns ----

TPmColumn* TPmCustomDBGrid::ColumnAt(int ACol) const
{
    // A raw grid column is turned into a model column by skipping the indicator column. Anything
    // outside the collection gives nullptr.
    const int index = ACol - FIndicatorOffset;
    return index >= 0 && index < Columns()->Count() ? Columns()->Columns(index) : nullptr;
}

TPmColumn* TPmCustomDBGrid::SelectedColumn() const { return ColumnAt(Col()); }

void TPmCustomDBGrid::SetSelectedIndex(int Value) { MoveCol(Value + FIndicatorOffset, 0); }

void TPmCustomDBGrid::SetSelectedColumn(TPmColumn* Value)
{
    // A column from another collection, or null, leaves the selection as it is.
    if (Value && Value->Collection() == Columns())
        SetSelectedIndex(Value->Index());
}

TField* TPmCustomDBGrid::SelectedField() const
{
    TPmColumn* column = SelectedColumn();
    return column ? column->Field() : nullptr;
}

void TPmCustomDBGrid::SetSelectedField(TField* Value)
{
    // The first column bound to the field is chosen. A null field, or no matching column, changes
    // nothing.
    if (!Value)
        return;
    for (int i = 0; i < Columns()->Count(); ++i)
        if (Columns()->Columns(i)->Field() == Value) {
            SetSelectedIndex(i);
            return;
        }
}

void TPmCustomDBGrid::MoveCol(int RawCol, int Direction)
{
    DataLink()->UpdateRecord();
    const int first = FIndicatorOffset + FFixedCols;
    const int last = ColCount() - 1;
    if (RawCol < first)
        RawCol = Direction ? RawCol : first;
    if (RawCol > last)
        RawCol = Direction ? RawCol : last;
    while (Direction && RawCol >= first && RawCol <= last && ColWidths(RawCol) + GridLineWidth() <= 0)
        RawCol += Direction;
    if (RawCol < first || RawCol > last || RawCol == Col())
        return;
    // The flag stops an OnColExit handler that moves the column itself from firing OnColExit
    // again.
    if (!FInColumnMove) {
        FInColumnMove = true;
        if (OnColExit)
            OnColExit(this);
        FInColumnMove = false;
    }
    if (!FOptions.testFlag(dgAlwaysShowEditor))
        HideEditor();
    SetCol(RawCol);
    if (OnColEnter)
        OnColEnter(this);
}

bool TPmCustomDBGrid::SelectCell(int ACol, int ARow)
{
    // Vertical moves go through the dataset; the grid only follows it.
    if (!FSyncingRow && DataLink()->Active() && ARow >= FTitleOffset && ARow != Row() && ARow - FTitleOffset < DataLink()->RecordCount()) {
        // A click or key on another data row moves the dataset instead, and returning false keeps
        // the base grid where it is. Example: Row 3 to ARow 5 calls MoveDataSetBy(2). FSyncingRow
        // lets the grid's own following move through.
        MoveDataSetBy(ARow - Row());
        return false;
    }
    return TCustomGrid::SelectCell(ACol, ARow);
}

// ---- what the columns ask ----

void TPmCustomDBGrid::BeginUpdate()
{
    ++FUpdateLock;
}

void TPmCustomDBGrid::EndUpdate()
{
    // Extra EndUpdate calls never push the counter below zero.
    if (FUpdateLock > 0)
        --FUpdateLock;
}

void TPmCustomDBGrid::BeginLayout()
{
    // Every layout bracket also opens an update bracket. The column collection's updates are
    // suspended only by the outermost one.
    BeginUpdate();
    if (FLayoutLock == 0)
        Columns()->BeginUpdate();
    ++FLayoutLock;
}

void TPmCustomDBGrid::EndLayout()
{
    // Only the outermost bracket runs InternalLayout. If that throws, both brackets are closed
    // before the exception is passed on, so the grid is not left locked. Inner brackets only count
    // down and close their own update bracket.
    if (FLayoutLock == 0)
        return;
    if (FLayoutLock == 1) {
        try {
            InternalLayout();
        } catch (...) {
            FLayoutLock = 0;
            Columns()->EndUpdate();
            EndUpdate();
            throw;
        }
        FLayoutLock = 0;
        Columns()->EndUpdate();
        EndUpdate();
        // Columns added, shown or resized share the client width again.
        StretchGrid();
        return;
    } else {
        --FLayoutLock;
    }
    EndUpdate();
}

void TPmCustomDBGrid::CancelLayout()
{
    // Closes a bracket the same way EndLayout does, but never runs InternalLayout or StretchGrid.
    if (FLayoutLock == 0)
        return;
    if (--FLayoutLock == 0)
        Columns()->EndUpdate();
    EndUpdate();
}

bool TPmCustomDBGrid::AcquireLayoutLock()
{
    // The lock is taken only when no bracket of either kind is open. Inside a layout bracket, the
    // outermost EndLayout's InternalLayout serves the request. Inside a plain BeginUpdate bracket,
    // the request is not kept.
    if (FUpdateLock != 0 || FLayoutLock != 0)
        return false;
    BeginLayout();
    return true;
}

void TPmCustomDBGrid::LayoutChanged()
{
    if (FDestroying)
        return;
    if (AcquireLayoutLock())
        EndLayout();
}

void TPmCustomDBGrid::ColumnChanged(TPmColumn* Column)
{
    // During a layout the whole grid is rebuilt, so single columns are not updated. Otherwise only
    // the repaint and the width are carried over to the raw column.
    if (FLayoutLock || FDestroying)
        return;
    const int raw = RawColumn(Column->Index());
    if (raw < ColCount()) {
        InvalidateCol(raw);
        if (ColWidths(raw) != Column->Width())
            SetColWidths(raw, Column->Width());
    }
}

void TPmCustomDBGrid::ColumnExtracted(TPmColumn* Column)
{
    // Every reference to a column leaving the collection is dropped: the edit column, all its
    // entries in the visible list, and the tracked cell.
    if (Column == FEditColumn)
        FEditColumn = nullptr;
    FVisibleColumns.erase(std::remove(FVisibleColumns.begin(), FVisibleColumns.end(), Column),
                          FVisibleColumns.end());
    if (FTrackCell == Column)
        FTrackCell = nullptr;
    // The filter's column list and an open filter drop-down name it too.
    ColumnFilterExtracted(Column);
}

void TPmCustomDBGrid::ColumnResized(TPmColumn* Column) {}

void TPmCustomDBGrid::ExpandColumn(TPmColumn* Column, bool Value)
{
    // The current column is remembered before expanding. If it was showing and the change hides
    // it, the cursor moves off it: forward when expanding, back when collapsing.
    const int current = Col();
    TPmColumn* currentColumn = ColumnAt(current);
    const bool wasShowing = currentColumn && currentColumn->Showing();
    HideEditor();
    Column->FExpanded = Value;
    Column->Changed(true);
    if (wasShowing) {
        TPmColumn* now = ColumnAt(current);
        if (now && !now->Showing())
            MoveCol(current, Value ? 1 : -1);
    }
    // The event fires only for columns that can expand.
    if (Column->Expandable() && OnColExpand)
        OnColExpand(this, Column);
}

void TPmCustomDBGrid::ColGetText(TPmColumn* Column, QString& Text, TTextKind Kind)
{
    // With no handler, Text comes back unchanged.
    if (OnColGetText)
        OnColGetText(this, Column, Text, Kind);
}

void TPmCustomDBGrid::ColSetText(TPmColumn* Column, QString& Text)
{
    // Text set from the grid is always reported as tkEdit.
    if (OnColSetText)
        OnColSetText(this, Column, Text, tkEdit);
}

void TPmCustomDBGrid::ColTextChanged(TPmColumn* Column)
{
    if (OnColTextChanged)
        OnColTextChanged(this, Column);
}

bool TPmCustomDBGrid::CanEditCheckBox(TPmColumn* Column)
{
    if (!CanWriteColumn(Column))
        return false;
    // The link is not marked modified here: that would make the next field
    // change write the editor's text, possibly stale or empty, into the
    // current cell's field.
    DataLink()->Edit();
    // True only when Edit() left the dataset in edit or insert state.
    return DataSet()->State() == dsEdit || DataSet()->State() == dsInsert;
}

void TPmCustomDBGrid::InvalidateTitles()
{
    // Covers the same rows that TitleHeight measures.
    for (int row = 0; row < FTitleOffset && row < RowCount(); ++row)
        InvalidateRow(row);
}

void TPmCustomDBGrid::InvalidateColumn(TPmColumn* Column)
{
    const int raw = RawColumn(Column->Index());
    if (raw < ColCount())
        InvalidateCol(raw);
}

void TPmCustomDBGrid::FilterChanged()
{
    // The cache is dropped on every change. The filter is rebuilt only if search, tree view or
    // auto update is active; otherwise just the event is raised.
    FFilterCache.reset();
    if (Search()->FilterActive() || TreeView()->Active() || FilterGrid()->AutoUpdate())
        UpdateFilter();
    else if (OnFilterChanged)
        OnFilterChanged(this);
}

void TPmCustomDBGrid::Invalidate()
{
    // While FGridEnabled is false, repaint requests are dropped.
    if (!FGridEnabled)
        return;
    TCustomGrid::Invalidate();
}

}  // namespace PmGrids

#pragma once
// Unit PmGrids: TPmCustomDBGrid, the data-aware grid, with its data link
// TPmGridDataLink, and TPmGrid, which publishes its properties.
//
// The grid shows the records of a dataset reached through a data source: one
// record buffer per data row, one TPmColumn per grid column. It holds no data
// of its own; every value is read through the dataset's fields, and only the
// buffered rows are read, so painting and scrolling cost nothing in
// proportion to the record count. The vertical scroll bar and all vertical
// movement act on the dataset cursor, never on the generic grid's TopRow.
//
// From top to bottom the rows are: the title rows (fixed), one data row per
// record buffer, the blank row that absorbs the space left over (when there
// are total rows), then the total rows. Raw column 0 is the indicator when
// dgIndicator is set; data column i is raw column i + IndicatorOffset.
//
// The bodies are split by role: PmGridCore.cpp (creation, properties and
// options), PmGridLink.cpp (the data link, layout and dataset
// notifications), PmGridScroll.cpp (vertical scrolling, sequence numbers,
// position keeping and delayed updates), PmGridPaint.cpp (cell painting).

#include "pack/grid/PmGridColumns.h"
#include "pack/grid/PmGridHints.h"
#include "pack/grid/PmGridInputTypes.h"
#include "pack/grid/PmGridOptions.h"
#include "pack/grid/PmGridPaint.h"
#include "pack/grid/PmGridSelection.h"
#include "pack/grid/PmGridTotals.h"
#include "pack/grid/PmGridTypes.h"
#include "platform/db/DataLink.h"
#include "platform/db/DataSet.h"
#include "platform/ui/Grids.h"

#include <QByteArray>
#include <QDrag>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QTimer;
class TDataSource;

namespace PmGrids {

class TPmCustomDBGrid;


// ---- events ----

using TPmGridLayoutEvent = std::function<void(TObject* Sender, TStrings* Layout, bool Apply)>;
using TPmColumnNotifyEvent = std::function<void(TObject* Sender, TPmColumn* Column)>;
using TPmColumnTextEvent = std::function<void(TObject* Sender, TPmColumn* Column, QString& Text, TTextKind Kind)>;
using TPmColumnScrollEvent = std::function<void(TObject* Sender, int LeftIndex)>;
using TPmMouseWheelEvent = std::function<void(TObject* Sender, TShiftState Shift, const TPoint& MousePos, bool& Handled)>;

// ---- the data link ----

class TPmGridDataLink : public TDataLink
{
    Q_GADGET PM_OBJECT
public:
    explicit TPmGridDataLink(TPmCustomDBGrid* AGrid);

    TPmCustomDBGrid* Grid() const { return FGrid; }
    // Map entries in use; each holds the field index in the dataset's field
    // list of a data column, or -1 where the column has no field.
    int FieldCount() const { return FFieldCount; }
    // The mapped field of data column I; nullptr for an invalid or unmapped index.
    TField* Fields(int I) const;
    // Appends a map entry (see the grid's layout); false when the name was
    // not found in a sparse map.
    bool AddMapping(const QString& FieldName);
    void ClearMapping();
    // The fields are created automatically and, for a sparse map, every
    // entry found its field.
    bool DefaultFields() const;
    bool SparseMap() const { return FSparseMap; }
    void SetSparseMap(bool Value) { FSparseMap = Value; }
    // The current cell's editor text changed and is not yet written.
    void Modified() { FModified = true; }
    bool IsModified() const { return FModified; }
    // Re-reads the current record, or cancels the dataset's edit.
    void Reset();
    bool InUpdateData() const { return FInUpdateData; }
    // Aggregate rows: none here.
    virtual bool IsAggRow(int Value) const { return false; }

protected:
    void ActiveChanged() override;
    void DataSetChanged() override;
    void DataSetScrolled(int Distance) override;
    void FocusControl(TField** Field) override;
    void EditingChanged() override;
    void LayoutChanged() override;
    void RecordChanged(TField* Field) override;
    void UpdateData() override;

private:
    TPmCustomDBGrid* FGrid;
    int FFieldCount = 0;
    std::vector<int> FFieldMap;
    bool FModified = false;
    bool FInUpdateData = false;
    bool FSparseMap = false;
};

// ---- the grid ----

class TPmCustomDBGrid : public TCustomGrid, public TPmGridPainting, public TPmSelectionHost
{
    Q_GADGET PM_OBJECT
public:
    explicit TPmCustomDBGrid(TComponent* AOwner = nullptr);
    ~TPmCustomDBGrid() override;

    // ---- data ----
    TDataSource* DataSource() const;
    void SetDataSource(TDataSource* Value);
    TPmGridDataLink* DataLink() const { return Owned(FDataLink, &TPmCustomDBGrid::CreateDataLink); }
    TDataSet* DataSet() const;
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);

    // ---- owned objects ----
    TPmGridColumns* Columns() const { return Owned(FColumns, &TPmCustomDBGrid::CreateColumns); }
    void SetColumns(TPmGridColumns* Value) { Columns()->Assign(Value); }
    TPmGridFilter* FilterGrid() const { return Owned(FFilterGrid, &TPmCustomDBGrid::CreateFilterGrid); }
    TPmGridSearch* Search() const { return Owned(FSearch, &TPmCustomDBGrid::CreateSearch); }
    TPmGridSettings* Settings() const { return Owned(FSettings, &TPmCustomDBGrid::CreateSettings); }
    TPmGridTreeView* TreeView() const { return Owned(FTreeView, &TPmCustomDBGrid::CreateTreeView); }
    TPmGridStyle* GridStyle() const { return Owned(FGridStyle, &TPmCustomDBGrid::CreateGridStyle); }
    TPmScrollProp* ScrollProp() const { return Owned(FScrollProp, &TPmCustomDBGrid::CreateScrollProp); }
    TFont* TitleFont() const { return FTitleFont.get(); }
    void SetTitleFont(TFont* Value) { FTitleFont->Assign(Value); }
    TFont* HeaderFont() const { return FHeaderFont.get(); }
    void SetHeaderFont(TFont* Value) { FHeaderFont->Assign(Value); }

    // ---- options ----
    TPmGridOptions Options() const { return FOptions; }
    void SetOptions(TPmGridOptions Value);
    TPmGridOptionsEx OptionsEx() const { return FOptionsEx; }
    void SetOptionsEx(TPmGridOptionsEx Value);
    TPmGridOptionsExt OptionsExt() const { return FOptionsExt; }
    void SetOptionsExt(TPmGridOptionsExt Value);
    void SwitchOptions(TPmGridOptions Part, bool State);
    void SwitchOptionsEx(TPmGridOptionsEx Part, bool State);
    void SwitchOptionsExt(TPmGridOptionsExt Part, bool State);

    // ---- layout properties ----
    // Text lines per data row: 0 gives 1, negatives are ignored, clamped to
    // [LinesCountMin, LinesCountMax] (-1: no maximum).
    int LinesCount() const { return FLinesCount; }
    void SetLinesCount(int Value);
    int LinesCountMax() const { return FLinesCountMax; }
    void SetLinesCountMax(int Value);
    int LinesCountMin() const { return FLinesCountMin; }
    void SetLinesCountMin(int Value);
    int TitleLinesCount() const { return FTitleLinesCount; }
    void SetTitleLinesCount(int Value);
    int HeaderLinesCount() const { return FHeaderLinesCount; }
    void SetHeaderLinesCount(int Value);
    // At least 11.
    int IndicatorWidth() const { return FIndicatorWidth; }
    void SetIndicatorWidth(int Value);
    // Data columns (after the indicator) that do not scroll.
    int FixedCols() const { return FFixedCols; }
    void SetFixedCols(int Value);
    int DefaultWidthMin() const { return FDefaultWidthMin; }
    void SetDefaultWidthMin(int Value) { FDefaultWidthMin = Value; }
    int DefaultWidthMax() const { return FDefaultWidthMax; }
    void SetDefaultWidthMax(int Value) { FDefaultWidthMax = Value; }
    // Rows the wheel scrolls: 0 the system's line count, negative a page.
    int WheelScrollRows() const { return FWheelScrollRows; }
    void SetWheelScrollRows(int Value) { FWheelScrollRows = Value; }
    // Columns fitted to the client width (PmGridSizing.cpp).
    bool StretchMode() const { return FStretchMode; }
    void SetStretchMode(bool Value);
    bool StretchActive() const { return FStretchMode && FDataLink->Active(); }
    bool Stretching() const { return FStretching; }
    virtual void StretchGrid();
    // The sum of the showing columns' base widths at the last stretch.
    int StretchColumnsWidth() const { return FColsWidth; }

    // ---- the grid's own filter and keys (PmGridFilter.cpp) ----
    // While the grid's filter is in force (FilterGrid()->Active()) or the grid
    // is loading, these are the dataset's own settings the grid keeps aside
    // (a write re-applies the combined filter); otherwise the dataset's.
    QString Filter() const;
    void SetFilter(const QString& Value);
    bool Filtered() const;
    void SetFiltered(bool Value);
    TFilterRecordEvent OnFilterRecord() const;
    void SetOnFilterRecord(const TFilterRecordEvent& Value);
    // Puts a filter on the dataset, keeping the current record (by key
    // fields) and, with dgAutoKeepSelection, the selection.
    virtual void ChangeDataSetFilter(bool AFiltered, const QString& AFilter, const TFilterRecordEvent& AOnFilterRecord,
                                     const QString& AKeyFields = QString());
    // The grid's filter-record handler (installed while its filter is in force).
    virtual void FilterRecord(TDataSet* DataSet, bool& Accept);
    // Whether Handler is this grid's own filter-record handler.
    bool IsGridFilterHandler(const TFilterRecordEvent& Handler) const;
    virtual void FilterUpdated();
    // The title filter button of Column was pressed: opens its filter
    // drop-down list (pack/filter/PmFilterList.h) under the title.
    virtual void DropDownFilterList(TPmColumn* Column);
    // The open filter drop-down host (nullptr when none).
    TWinControl* FilterDropDown() const { return FFilterDropDown; }
    void SetFilterDropDown(TWinControl* Value) { FFilterDropDown = Value; }
    TNotifyEvent OnFilterUpdated;
    // Key fields that identify a record across a refresh (';'-list).
    const QString& KeyFields() const { return FKeyFields; }
    // Normalised to the field names; re-evaluates tree mode.
    void SetKeyFields(const QString& Value);

    // ---- derived sizes ----
    int RowLineWidth() const;
    int ColLineWidth() const;
    int RowHeight() const { return DefaultRowHeight() + RowLineWidth(); }
    int TitleHeight() const;
    int TotalHeight() const;
    int DataRowCount() const;
    int DataRowsHeight() const { return std::max(DataRowCount(), 1) * RowHeight(); }
    int DataHeight() const { return ClientHeight() - TitleHeight() - TotalHeight(); }
    // Client height left under the data rows; may be negative.
    int BlankHeight() const;
    int TitleRowCount() const { return FTitleOffset; }
    int TotalRowCount() const;
    int TotalHeaderRowCount() const { return FTotalHeader; }
    int TotalValuesRowCount() const { return FTotalValues; }
    int TotalFooterRowCount() const { return FTotalFooter; }
    int TotalFieldsRowCount() const;
    int IndicatorOffset() const { return FIndicatorOffset; }
    // Data rows a page holds (at least 1).
    int PageSize() const;
    int LineHeight() const { return FLineHeight; }
    bool ScrollGridMode() const { return FOptionsExt.testFlag(dgScrollGridMode) && ForcedSequence(); }
    bool ScrollPageMode() const { return FOptionsExt.testFlag(dgScrollPageMode) && ScrollGridMode(); }
    bool ScrollRowsMode() const { return FOptionsExt.testFlag(dgScrollRowsMode); }
    bool UpdateInProgress() const { return FInUpdateListItems || FInUpdateSequence || FInUpdateTotals; }

    // ---- columns and fields ----
    int FieldCount() const { return FDataLink->FieldCount(); }
    TField* Fields(int Index) const { return FDataLink->Fields(Index); }
    bool ValidFieldIndex(int FieldIndex) const { return Fields(FieldIndex) != nullptr; }
    // The data column of the current cell (-1 on the indicator).
    int SelectedIndex() const { return Col() - FIndicatorOffset; }
    void SetSelectedIndex(int Value);
    TPmColumn* SelectedColumn() const;
    void SetSelectedColumn(TPmColumn* Value);
    TField* SelectedField() const;
    void SetSelectedField(TField* Value);
    // The grid column of a collection index (-1 when it has none) and back.
    int RawColumn(int ColumnIndex) const { return ColumnIndex + FIndicatorOffset; }
    TPmColumn* ColumnAt(int ACol) const;
    TPmColumn* FindColumn(const QString& FieldName) const { return FColumns->FindColumn(FieldName); }
    // The raw row of the active record.
    int ActiveRow() const { return FSelRow; }
    // Makes data column c current (the column move step).
    void MoveCol(int RawCol, int Direction);

    // ---- vertical scrolling and the record sequence ----
    bool ForcedSequence() const;
    int RecCount() const;
    int RecNumber() const;
    void SetRecNumber(int Value);
    // The active record's row in the buffer window.
    int Position() const;
    void SetPosition(int Value);
    void UpdateSequence(bool CheckAutoUpdate);
    void UpdateTotals(bool CheckAutoUpdate);
    void UpdateListItems(bool CheckAutoUpdate);
    // Runs at once whatever is pending on the timers.
    virtual void PerformDelayed();
    int MouseWheelScrollRows(TShiftState Shift) const;
    // Remember the cursor and its screen row (nestable); the outermost
    // EnablePosition puts the record back on that row.
    void DisablePosition();
    void EnablePosition(bool UseCurrentRec = false);
    bool PositionDisabled() const { return FPositionDisabled > 0; }
    // Shows Bookmark (or the current record) on screen row Position; false
    // when the bookmark is no longer valid.
    bool GotoPosition(int Position, const QByteArray& Bookmark = QByteArray());
    void DisableGrid();
    void EnableGrid();
    bool GridDisabled() const { return FGridDisabled > 0; }
    bool KeepPosition() const { return !FKeyFields.isEmpty(); }
    // Writes a pending edit, then closes and reopens the dataset and locates
    // the current record again by its key fields.
    void RefreshDataSet(const QString& AKeyFields = QString());
    // Moves the cursor like the scroll bar; KeepRow keeps the current row on
    // its screen row.
    void GridModeScroll(int Distance, bool KeepRow);

    // ---- what the model asks of its grid ----
    bool IsLoading() const { return ComponentState().testFlag(csLoading); }
    bool IsDesigning() const { return ComponentState().testFlag(csDesigning); }
    bool IsReading() const { return ComponentState().testFlag(csReading); }
    bool IsStreaming() const { return ComponentState() & (csReading | csWriting); }
    bool ExpandHeaders() const { return FExpandHeaders; }
    bool LayoutFromDataSet() const { return FLayoutFromDataSet; }
    // Whether setting a default column's width updates its field's DisplayWidth.
    bool UpdateFieldWidths() const { return true; }
    // Whether the current record is in the selected rows; toggling selects
    // or unselects it (see "selection and totals").
    virtual bool IsCurrentRowSelected() const;
    virtual void ToggleRowSelection();
    // Whether a check box column may write its field now; puts the dataset in edit.
    virtual bool CanEditCheckBox(TPmColumn* Column);
    // Tree mode toggles the row of an expand box column (Ctrl focuses it).
    virtual void ToggleTreeRow(TPmColumn* Column);
    void BeginLayout();
    void EndLayout();
    void CancelLayout();
    void BeginUpdate();
    void EndUpdate();
    // Runs a layout now unless a lock is held (then the outer bracket runs it).
    virtual void LayoutChanged();
    void ColumnChanged(TPmColumn* Column);
    void ColumnExtracted(TPmColumn* Column);
    void ColumnResized(TPmColumn* Column);
    void ExpandColumn(TPmColumn* Column, bool Value);
    virtual void ColGetText(TPmColumn* Column, QString& Text, TTextKind Kind);
    virtual void ColSetText(TPmColumn* Column, QString& Text);
    void ColTextChanged(TPmColumn* Column);
    void InvalidateTitles();
    void InvalidateColumn(TPmColumn* Column);
    // Applies or removes the grid's filter by the auto-filter, search and
    // tree state (PmGridFilter.cpp).
    virtual void UpdateFilter();
    // A column or search filter changed: apply it or announce it.
    virtual void FilterChanged();
    virtual void UpdateTreeView(bool CheckAutoUpdate);
    virtual void ShowSearchPanel() {}
    virtual void CloseSearchPanel() {}
    virtual void UpdateSearchPanel() {}
    virtual bool SearchPanelVisible() const { return false; }
    // Refreshes the vertical scroll bar from the dataset.
    virtual void UpdateScrollBar();

    // ---- sort order (PmGridOrderGrid.cpp) ----
    // The sorted columns as order-fields text ("A,B DESC"); with default
    // columns and no open dataset, the text last written.
    QString OrderFields() const;
    // Accepts ";" between items and " DESC"/" ASC" in any case; marks the
    // columns of the named fields (names no column shows are skipped, at
    // most nine columns) and runs the order-changed step.
    void SetOrderFields(const QString& Value);
    // Marks the columns without carrying the order to the dataset.
    void SetupOrderFields(const QString& Value);
    // Marks the columns from the dataset's current order.
    void SetupCurrentOrder();
    // Brackets marker changes; the outermost end carries a changed order to
    // the dataset (dgAutoUpdateOrder) or fires OnOrderChanged.
    void BeginOrderUpdate();
    void EndOrderUpdate();
    // CheckAutoUpdate: read the dataset's order (dgLoadCurrentOrder) or apply
    // the grid's (dgAutoUpdateOrder); otherwise apply the grid's order.
    void UpdateOrder(bool CheckAutoUpdate);
    // Carries an order (empty: the grid's) to the dataset; false when no
    // registry entry applies. The current record (KeyFields) and the
    // selection (KeepSelection) survive the re-sort. When the dataset
    // refuses, it keeps its old order, the markers show that order again and
    // the error is raised.
    virtual bool ChangeDataSetOrder(const QString& AOrderFields = QString());
    // The dataset's order as order-fields text; empty when no entry applies.
    virtual QString CurrentDataSetOrder() const;
    void ChangeIndexFields(const QString& AOrderFields, const QString& PropName, const QString& Suffix);
    void ChangeOrderFields(const QString& AOrderFields, const QString& PropName);
    void ChangeSQLOrderFields(const QString& AOrderFields, const QString& PropName);
    QString CurrentIndexFields(const QString& PropName, const QString& Suffix) const;
    QString CurrentOrderFields(const QString& PropName) const;
    QString CurrentSQLOrderFields(const QString& PropName) const;
    // Called after the dataset's order was changed; fires OnOrderUpdated.
    virtual void OrderUpdated();
    // Master link fields of a detail dataset that stay its leading index fields.
    const QString& DetailFields() const { return FDetailFields; }
    void SetDetailFields(const QString& Value);
    bool KeepSelection() const { return KeepPosition() && FOptionsEx.testFlag(dgAutoKeepSelection); }

    // ---- tree mode and linked grids (PmGridTree.cpp) ----
    // The grid this grid follows: widths, fixed columns and horizontal
    // scrolling in step. A cycle fails with "Circular datalinks are not allowed".
    TPmCustomDBGrid* MasterGrid() const { return FMasterGrid; }
    void SetMasterGrid(TPmCustomDBGrid* Value);
    // The grid this grid drives (its MasterGrid is this grid).
    TPmCustomDBGrid* ManageGrid() const { return FManageGrid; }
    // Copies column widths, visibility and expanded flags, the indicator
    // width, fixed columns and the left column down the managed chain.
    void Synchronize();
    // The expand and collapse keys of tree mode; true when Key was one.
    bool TreeKeyDown(Word Key, TShiftState Shift);
    // The tree level of data row DataRow (0 outside tree mode).
    int TreeRowLevel(int DataRow) const;
    std::function<void(TObject* Sender, bool Expand, bool& Allow)> OnRowExpanding;
    std::function<void(TObject* Sender, bool Expand)> OnRowExpand;

    // ---- events ----
    TPmGridLayoutEvent OnLayout;
    TNotifyEvent OnRowResize;
    TPmColumnScrollEvent OnColumnScroll;
    TNotifyEvent OnColumnResize;
    TNotifyEvent OnSequenceUpdated;
    TNotifyEvent OnListItemsUpdated;
    TNotifyEvent OnTotalsUpdated;
    TNotifyEvent OnSelectedRowsChanged;
    TNotifyEvent OnSelectedColsChanged;
    TNotifyEvent OnSelectionChanged;
    TNotifyEvent OnFilterChanged;
    TNotifyEvent OnOrderChanged;
    TNotifyEvent OnOrderUpdated;
    TPmColumnTextEvent OnColGetText;
    TPmColumnTextEvent OnColSetText;
    TPmColumnNotifyEvent OnColTextChanged;
    TPmColumnNotifyEvent OnColExpand;
    TPmColumnNotifyEvent OnCellExpand;
    TNotifyEvent OnColEnter;
    TNotifyEvent OnColExit;
    TPmMouseWheelEvent OnMouseWheelDown;
    TPmMouseWheelEvent OnMouseWheelUp;
    // A click on the filler cell (the title cell above the indicator).
    TNotifyEvent OnFillerClick;

    // ---- mouse, keys, sizing, clipboard ----
    TPmResizeOptions ResizeOptions() const { return FResizeOptions; }
    void SetResizeOptions(TPmResizeOptions Value) { FResizeOptions = Value; }
    void SwitchResizeOptions(TPmResizeOptions Part, bool State);
    TMultiSelectOptions MultiSelectOptions() const { return FMultiSelectOptions; }
    void SetMultiSelectOptions(TMultiSelectOptions Value) { FMultiSelectOptions = Value; }
    void SwitchMultiSelectOptions(TMultiSelectOptions Part, bool State);
    // Limits of a stretched column's width (-1: none).
    int StretchWidthMin() const { return FStretchWidthMin; }
    void SetStretchWidthMin(int Value);
    int StretchWidthMax() const { return FStretchWidthMax; }
    void SetStretchWidthMax(int Value);
    // Multiplies every width, limit and explicitly set font height by M / D.
    void ScaleColumnsBy(int M, int D);
    // Each showing column takes its optimal width (or the stretch is redone).
    void AdjustColumnsWidth();
    // Whether X lies in the image margin of the data cell under it.
    bool MouseInMargin(int X, int Y) const;
    // The cells the selection covers (the current cell without one) as
    // tab-separated lines, captions first with AddCaptions. Tabs, CR and LF
    // inside a text become spaces, so every record stays one line.
    QString SelectionText(bool AddCaptions);
    void CopyToClipboard(bool AddCaptions = false);

    TPmColumnMovingEvent OnColumnMoving;
    TNotifyEvent OnColumnMoved;
    TPmColumnClickEvent OnCellClick;
    TPmColumnClickEvent OnCellDblClick;
    TPmColumnClickEvent OnExpandClick;
    TNotifyEvent OnIndicatorClick;
    TPmColumnClickEvent OnTitleClick;
    TPmColumnIndexEvent OnHeaderClick;

    void Invalidate() override;

protected:
    friend class TPmGridDataLink;
    friend class TPmColumn;

    // ---- factories ----
    // Each owned object is made by its factory on first use, so a descendant's
    // factory takes effect (the constructor cannot call a descendant's).
    virtual TPmGridColumns* CreateColumns();
    virtual TPmGridFilter* CreateFilterGrid();
    virtual TPmGridSearch* CreateSearch();
    virtual TPmGridTreeView* CreateTreeView();
    virtual TPmGridDataLink* CreateDataLink();
    virtual TPmGridStyle* CreateGridStyle();
    virtual TPmScrollProp* CreateScrollProp();
    virtual TPmGridSettings* CreateSettings();

    // ---- the generic grid ----
    void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) override;
    void PaintFiller(const TGridDrawInfo& DrawInfo) override;
    void RowHeightsChanged() override;
    void ColWidthsChanged() override;
    void TopLeftChanged() override;
    void Resize() override;
    void CreateWnd() override;
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void FixedCellClick(int ACol, int ARow) override;
    bool DoMouseWheelDown(TShiftState Shift, const TPoint& MousePos) override;
    bool DoMouseWheelUp(TShiftState Shift, const TPoint& MousePos) override;
    void WMVScroll(TScrollCode ScrollCode, int Pos) override;
    // The vertical bar tells the dataset cursor's place, not TopRow's.
    void UpdateVertScrollRange() override;
    bool SelectCell(int ACol, int ARow) override;
    QString GetEditText(int ACol, int ARow) override;
    void SetEditText(int ACol, int ARow, const QString& Value) override;
    // The current column's field may be written (dgEditing, nothing
    // read-only on the way: grid, link, column, field, dataset).
    bool CanEditWrite() override;
    // As CanEditWrite, and the record is put in edit first, so the key that
    // asks lands in an editor already showing the record being edited.
    bool CanEditModify() override;

    // ---- reactions to the data link ----
    virtual void LinkActive(bool Value);
    virtual void DataChanged();
    virtual void RecordChanged(TField* Field);
    virtual void Scroll(int Distance);
    virtual void EditingChanged();
    virtual void FocusField(TField** Field);
    virtual void UpdateData();

    // ---- mouse (PmGridInput.cpp) ----
    // Whether the point lies on the filler cell.
    bool IsFillerCell(int X, int Y) const;
    // The filler click: the funnel glyph switches the auto-filter row when no
    // handler is assigned; otherwise OnFillerClick runs.
    virtual void DoFillerClick();

    // ---- mouse, keys, sizing (PmGridInput/Keys/Sizing.cpp) ----
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(QChar& Key) override;
    void DblClick() override;
    void CalcSizingState(int X, int Y, TGridState& State, int& Index, int& SizingPos, int& SizingOfs,
                         TGridDrawInfo& FixedInfo) override;
    bool BeginColumnDrag(int& Origin, int& Destination, const TPoint& MousePt) override;
    bool CheckColumnDrag(int& Origin, int& Destination, const TPoint& MousePt) override;
    void ColumnMoved(int FromIndex, int ToIndex) override;
    // A click released on a data cell: toggles a check box or expand box
    // the column toggles on click, else fires OnCellClick.
    virtual void CellClick(TPmColumn* Column);
    // Ctrl+Delete: deletes the current record, or the selected ones, after
    // the confirmation dgConfirmDelete asks for.
    void DeleteRecords();

private:
    // ---- helpers of mouse and keys ----
    int FirstDataCol() const;
    bool IsDataRow(int ARow) const;
    // The total row index k of a raw row, or -1.
    int TotalRowIndex(int ARow) const;
    bool CanInsertRecords() const;
    bool CanToggleCheckBox(TPmColumn* Column) const;
    // Whether Column's field may be written through the grid now, asked
    // without side effects: neither the grid, its link, the column nor the
    // field is read-only, the dataset can modify, and the field holds text
    // (or has OnSetText).
    bool CanWriteColumn(TPmColumn* Column) const;
    // Puts the record in edit for a change the editor already holds: the
    // editor keeps its text instead of being filled again from the field.
    bool EditKeepingText();
    void MoveToRecordEdge(bool Last);
    bool TabToNextCell(bool Forward);
    void DataRowPress(TMouseButton Button, TShiftState Shift, const TGridCoord& Cell, int X, int Y);
    void TitleClick(int ACol, bool Sort);
    // The header band of a title cell at Y (-1: none) and whether P lies on
    // the cell's title button.
    int HeaderBandAt(int ACol, int ARow, int Y) const;
    bool InTitleButton(int ACol, int ARow, const TPoint& P) const;
    // The title button: toggles an expandable column, then OnExpandClick.
    void ExpandClick(TPmColumn* Column);
    // ---- helpers of the multi-selection ----
    bool HasColumnSelection() const;
    int SelectedRowsCount() const;
    void DeleteSelectedRows();
    void ClearRowSelection();
    void ClearColumnSelection();
    void ExtendRowSelection(Word Key, bool Ctrl);
    void ClickSelect(TShiftState Shift, const TGridCoord& Cell);
    // The first collection index a column selection may include.
    int SelectionOffset() const;
    void StartColumnRange(int ColumnIndex);
    // What CopyToClipboard copies: the columns of the selection (or all
    // showing ones), and each record of it, visited with the cursor on it.
    std::vector<TPmColumn*> CopiedColumns() const;
    void ForEachCopiedRow(const std::function<void()>& Visit);

protected:

    // ---- seams for the later parts (bodies there) ----
    virtual void LoadListItems() {}
    // The delayed or immediate computation of the totals.
    virtual void LoadTotals();
    // The selection settled: the totals learn it and the selection events fire.
    virtual void SelectionTimerFired();
    // The grid is going away: a filter in force gives the dataset back its
    // own settings and handler; otherwise the dataset is left alone.
    void ReleaseDataSetFilter();
    // A column left the collection (deleted, freed or moved out): it leaves
    // the filter's column list, an open filter drop-down on it closes, and a
    // filter it carried is taken off the dataset.
    void ColumnFilterExtracted(TPmColumn* Column);
    // Counts the records for the sequence numbers.
    virtual void CountSequence();
    // The notifiers fire the event of the same name.
    virtual void SequenceUpdated();
    virtual void ListItemsUpdated();
    virtual void TotalsUpdated();

    // ---- painting helpers (PmGridPaint.cpp) ----
    void DrawIndicatorCell(const TRect& ARect, int ARow, TGridDrawState AState);
    void DrawTitleCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState);
    void DrawDataCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState);

private:
    friend class TPmGridLayoutScope;
    template <class T>
    T* Owned(std::unique_ptr<T>& Object, T* (TPmCustomDBGrid::*Factory)()) const
    {
        if (!Object)
            Object.reset((const_cast<TPmCustomDBGrid*>(this)->*Factory)());
        return Object.get();
    }
    // ---- sort order (PmGridOrderGrid.cpp) ----
    class TOrderSelection;
    using TTextReader = std::function<QString()>;
    void InternalSetOrderFields(const QString& Value);
    // The link became active: markers from the dataset, or the kept order to it.
    void ActivateOrder();
    // Carries Order by Write inside the position bracket; Read (when the kind
    // can read an order back) skips an unchanged order and tells the order in
    // force after a failure.
    void RunOrderChange(const QString& Order, bool Reopens, const std::function<void()>& Write,
                        const TTextReader& Read);
    void InternalLayout();
    void BuildFieldMap();
    void BindColumns();
    void CalcRowHeights();
    void UpdateRowCount();
    void UpdateActive();
    void SizeTotalRows();
    int TitleLevelHeights(std::vector<int>& Levels);
    int FontLineHeight(const TFont* Font) const;
    bool AcquireLayoutLock();
    void UpdateColumnAttributes();
    void ScheduleDelayed(std::unique_ptr<QTimer>& Timer, void (TPmCustomDBGrid::*Run)());
    void RunSequenceCount();
    void RunTotals();
    void RunListItems();
    void MoveDataSetBy(int Distance);
    void SetVerticalBar(int Min, int Max, int Page, int Pos);

    mutable std::unique_ptr<TPmGridDataLink> FDataLink;
    mutable std::unique_ptr<TPmGridColumns> FColumns;
    mutable std::unique_ptr<TPmGridFilter> FFilterGrid;
    mutable std::unique_ptr<TPmGridSearch> FSearch;
    mutable std::unique_ptr<TPmGridTreeView> FTreeView;
    mutable std::unique_ptr<TPmGridStyle> FGridStyle;
    mutable std::unique_ptr<TPmScrollProp> FScrollProp;
    mutable std::unique_ptr<TPmGridSettings> FSettings;
    std::unique_ptr<TFont> FTitleFont;
    std::unique_ptr<TFont> FHeaderFont;

    TPmGridOptions FOptions;
    TPmGridOptionsEx FOptionsEx;
    TPmGridOptionsExt FOptionsExt;

    bool FFillerTracking = false;  // a press on the filler waits for its release
    TPmColumn* FTrackCell = nullptr;  // a pressed hot cell (check box) waits for its release
    TGridCoord FPressCoord{-1, -1};   // the cell of the last press
    TPoint FPressPoint;
    bool FColumnMovedSincePress = false;
    TGridCoord FTrackCoord;
    bool FSelectedCell = false;    // the pressed cell was already current
    int FSizingCol = -1;           // the raw column whose border the mouse is on
    TPmResizeOptions FResizeOptions = TPmResizeOptions(roColumnResize | roOptimalWidth | roDefaultWidth | roColumnMoving);
    TMultiSelectOptions FMultiSelectOptions{msRows};
    int FStretchWidthMin = -1;
    int FStretchWidthMax = -1;
    int FColsWidth = 0;
    int FSelectionBegCol = -1;     // where a column range started
    TShiftState FLastShiftState;   // of the last key or mouse event
    Byte FTitleOffset = 1;
    Byte FIndicatorOffset = 1;
    Byte FUpdateLock = 0;
    Byte FLayoutLock = 0;
    Byte FChangeLock = 0;
    Byte FSelectLock = 0;
    int FInvalidateLock = 0;
    int FOrderLock = 0;
    int FOrderChanging = 0;        // an order is being carried to the dataset
    int FOrderSetup = 0;           // markers change without reaching the dataset
    QString FLastOrderFields;      // kept while no dataset is open
    QString FLockOrderFields;      // the order when the outermost bracket opened
    QString FDetailFields;
    std::optional<QString> FOrderBefore;  // what the markers showed before the order being carried
    int FFixedCols = 0;
    int FHeaderRowCount = 0;
    int FHeaderRowHeight = 0;
    int FHeaderLinesCount = 1;
    int FTitleLinesCount = 1;
    int FLinesCount = 1;
    int FLinesCountMax = -1;
    int FLinesCountMin = 1;
    int FLineHeight = 0;
    int FTotalOffset = 0;
    int FTotalHeader = 0;
    int FTotalValues = 0;
    int FTotalFooter = 0;
    int FTotalRowHeight = 0;
    bool FRowCalculated = false;
    int FLastRowHeight = 0;
    int FSelRow = 0;
    int FRecCount = 0;
    int FRecNumber = 0;
    int FRowNumber = 0;
    int FPositionDisabled = 0;
    QByteArray FLastBookmark;
    Variant FLastKeyValues;
    int FLastPosition = 0;
    int FGridDisabled = 0;
    QByteArray FGridBookmark;
    int FGridPosition = 0;
    bool FGridEnabled = true;
    std::unique_ptr<QTimer> FLoaderTimer;
    std::unique_ptr<QTimer> FSelectTimer;
    std::unique_ptr<QTimer> FTotalsTimer;
    std::unique_ptr<QTimer> FUpdateTimer;
    bool FInUpdateListItems = false;
    bool FInUpdateSequence = false;
    bool FInUpdateTotals = false;
    bool FLayoutFromDataSet = false;
    bool FLayoutPending = false;
    bool FExpandHeaders = false;
    bool FReadOnly = false;
    bool FStretchMode = false;
    bool FStretching = false;
    bool FFiltered = false;
    bool FInColumnMove = false;
    bool FSyncingRow = false;
    int FKeepEditText = 0;  // the editor's text is the user's: no refill from the field
    TPmColumn* FEditColumn = nullptr;  // the column FEditText belongs to
    bool FInRowCountUpdate = false;
    bool FDestroying = false;  // setting the buffer count refetches and notifies  // the grid follows the dataset's active record
    int FLastLeftCol = 0;
    int FIndicatorWidth = 20;
    int FDefaultWidthMin = -1;
    int FDefaultWidthMax = -1;
    int FWheelScrollRows = 0;
    QString FFilter;
    TFilterRecordEvent FOnFilterRecord;  // the dataset's handler while the grid filters
    struct TFilterCache;
    std::shared_ptr<TFilterCache> FFilterCache;  // the list filters, read once per change
    TWinControl* FFilterDropDown = nullptr;
    QString FKeyFields;
    TPmCustomDBGrid* FMasterGrid = nullptr;  // tree mode and linked grids (PmGridTree.cpp)
    TPmCustomDBGrid* FManageGrid = nullptr;
    bool FManagement = false;
    QString FEditText;
    std::vector<TPmColumn*> FVisibleColumns;

    // =================================================================
    // ---- selection and totals (PmGridSelectRows.cpp, PmGridTotalRows.cpp) ----
    // =================================================================
public:
    // The selected rows: a sorted list of bookmarks of the grid's dataset.
    TPmBookmarkList* SelectedRows() const;
    // The selected columns, built from the column range on first use.
    TPmColumnList* SelectedCols() const;
    // The views over all rows, the current row and the current column.
    TPmGridDataRows* DataRows() const { return SelectedRows(), FDataRows.get(); }
    TPmGridCurrentRow* CurrentRow() const { return SelectedRows(), FCurrentRow.get(); }
    TPmGridCurrentCol* CurrentCol() const { return SelectedRows(), FCurrentCol.get(); }
    // What the grid selects; changing it clears the selection.
    TMultiSelect MultiSelect() const { return FMultiSelect; }
    void SetMultiSelect(TMultiSelect Value);
    bool RowsSelection() const { return FMultiSelect == msRows || FMultiSelect == msCells; }
    bool ColsSelection() const { return FMultiSelect == msCols || FMultiSelect == msCells; }
    // Whether rows or columns are selected.
    bool HasSelection() const;
    // The record range selections start from (empty: none).
    const TBookmark& SelectionAnchor() const { return FSelectionAnchor; }
    void SetSelectionAnchor(const TBookmark& Value) { FSelectionAnchor = Value; }
    // The collection indexes of a column or cell selection (-1: none); a
    // change discards a column list that merely mirrors the range.
    int SelectionMinCol() const override { return FSelectionMinCol; }
    int SelectionMaxCol() const override { return FSelectionMaxCol; }
    void SetSelectionColRange(int MinCol, int MaxCol);

    // The selection bracket: the outermost EndSelect notifies the change
    // (on the selection timer with dgDelaySelectedRows); CancelSelect
    // closes it without notifying.
    void BeginSelect() override;
    void EndSelect() override;
    void CancelSelect() override;
    // Selection commands; all but UnselectAll need an active link and put
    // the dataset in browse mode first.
    void SelectAll();
    void UnselectAll();
    void InvertAll();
    // Select, unselect or toggle every record from the anchor to the
    // current record, both included (the current record becomes the anchor
    // when there is none).
    void SelectRows();
    void UnselectRows();
    void InvertRows();
    void ClearSelection() { UnselectAll(); }
    void SaveSelection(const QString& AKeyFields = QString());
    void RestoreSelection(const QString& AKeyFields = QString());

    std::function<void(TObject* Sender, TSelectAction Action)> OnRowSelect;

    // The total rows' settings and their data link.
    TPmGridTotals* Totals() const;
    void SetTotals(TPmGridTotals* Value) { Totals()->Assign(Value); }
    // Computes the totals now: over the whole dataset, or (Selected) only
    // the row kinds that follow the selection. Re-entry is ignored, and so
    // is a request while the dataset is being edited.
    void CalcTotals(bool Selected = false);
    // Fires OnTotalCalcValue for one pass of Total.
    void DoTotalCalcValue(TPmColumnTotalValue* Total, TCalcPass Pass, Variant& Value);
    // Repaints the total rows.
    void InvalidateTotals();
    // The text of total row Index of Column (after OnTotalGetText).
    QString GetTotalText(TPmColumn* Column, int Index, TTextKind Kind) override;

    // Whether a visited row takes part in the totals (Accept starts true).
    std::function<void(TObject* Sender, TDataSet* DataSet, bool& Accept)> OnTotalCalcQuery;
    // Each pass of a computed total; may change the value.
    std::function<void(TObject* Sender, TPmColumnTotalValue* Total, TCalcPass Pass, Variant& Value)> OnTotalCalcValue;
    // A click released on total row Index of Column.
    std::function<void(TObject* Sender, TPmColumn* Column, int Index)> OnTotalClick;

protected:
    // ---- TPmSelectionHost ----
    TDataSet* SelectionDataSet() const override;
    QString SelectionKeyFields() const override { return FKeyFields; }
    void SuspendPosition() override { DisablePosition(); }
    void ResumePosition(bool UseCurrentRec) override { EnablePosition(UseCurrentRec); }
    void InvalidateCurrentRow() override;
    void InvalidateDataRows() override { InvalidateGrid(); }
    void RowSelectionChanged(TSelectAction Action) override;
    void SelectedRowsDeleted() override;
    TPmGridColumns* SelectionColumns() const override { return Columns(); }
    bool SelectsColumns() const override { return ColsSelection(); }
    int SelectionCurrentCol() const override { return SelectedIndex(); }
    void ColumnSelectionChanged() override;

    bool IsMultiSelected(int DataCol, int DataRow) const override;
    // The link went active or inactive: the selection starts empty.
    void SelectionLinkActive(bool Value);

private:
    enum TRowStep { rsSelect, rsUnselect, rsInvert };
    void StepRows(TRowStep Step);
    void SelectionSettled();
    // False when nothing was computed (an edit pending, CalcValues off).
    bool ComputeTotals(bool Selected);

    // Made on first use, like the owned objects above.
    mutable std::unique_ptr<TPmBookmarkList> FSelectedRows;
    mutable std::unique_ptr<TPmColumnList> FSelectedCols;
    mutable std::unique_ptr<TPmGridDataRows> FDataRows;
    mutable std::unique_ptr<TPmGridCurrentRow> FCurrentRow;
    mutable std::unique_ptr<TPmGridCurrentCol> FCurrentCol;
    mutable std::unique_ptr<TPmGridTotals> FTotals;
    TMultiSelect FMultiSelect = msRows;
    TBookmark FSelectionAnchor;
    int FSelectionMinCol = -1;
    int FSelectionMaxCol = -1;
    bool FRowsChanged = false;
    bool FColsChanged = false;

    // =================================================================
    // ---- hints, mouse scrolling, dragging rows and the grid's function
    //      keys (PmGridHints.cpp, PmGridMouseScroll.cpp) ----
    // =================================================================
public:
    TPmHintOptions HintOptions() const { return FHintOptions; }
    void SetHintOptions(TPmHintOptions Value) { FHintOptions = Value; }
    void SwitchHintOptions(TPmHintOptions Part, bool State);
    const QString& FillerHint() const { return FFillerHint; }
    void SetFillerHint(const QString& Value) { FFillerHint = Value; }
    const QString& IndicatorHint() const { return FIndicatorHint; }
    void SetIndicatorHint(const QString& Value) { FIndicatorHint = Value; }
    // The hint a point of the client area shows (empty: none), with the kind
    // of cell and the rectangle the hint belongs to.
    QString CellHint(const TPoint& P, THintCell& Kind, TRect& Area);
    // A press on a data row followed by a move of the mouse drags the
    // selected rows (or the current one) out of the grid as text.
    bool DragRows() const { return FDragRows; }
    void SetDragRows(bool Value) { FDragRows = Value; }
    // Whether the mouse scrolls the grid by the timer now.
    bool MouseScrolling() const { return FScrollTimer != nullptr; }

    TPmCellHintEvent OnCellHint;

protected:
    bool CMHintShow(THintInfo& HintInfo) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void CMCancelMode(TControl* Sender) override;
    // A left press on a data row: mouse scrolling or row dragging may start.
    void StartMouseTracking(TShiftState Shift, int X, int Y);
    // Mouse scrolling and row dragging end (release, cancel, lost focus).
    void StopMouseTracking();
    // F3, Ctrl+F3 and F4 as far as the grid itself answers them; true when
    // the key was taken.
    bool GridFunctionKey(Word Key, TShiftState Shift);

private:
    void MouseScrollStep();
    void StartRowDrag();

    TPmHintOptions FHintOptions = DefaultHintOptions;
    QString FFillerHint;
    QString FIndicatorHint;
    bool FDragRows = false;
    bool FScrollTracking = false;  // a left press on a data row is held
    bool FDragPending = false;     // that press may still become a row drag
    TPoint FScrollMousePos;        // where the mouse was last seen while held
    std::unique_ptr<QTimer> FScrollTimer;
    QPointer<QDrag> FRowDrag;      // the last rows dragged out, owned by the window
};

// The layout bracket as a scope: the outermost end lays the grid out once.
class TPmGridLayoutScope
{
public:
    explicit TPmGridLayoutScope(TPmCustomDBGrid* Grid) : FGrid(Grid)
    {
        if (FGrid)
            FGrid->BeginLayout();
    }
    ~TPmGridLayoutScope()
    {
        if (FGrid)
            FGrid->EndLayout();
    }
    TPmGridLayoutScope(const TPmGridLayoutScope&) = delete;
    TPmGridLayoutScope& operator=(const TPmGridLayoutScope&) = delete;

private:
    TPmCustomDBGrid* FGrid;
};

// ---- the published grid ----

class TPmGrid : public TPmCustomDBGrid
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(PmGrids::TPmGridColumns* Columns READ Columns)
    Q_PROPERTY(int FixedCols READ FixedCols WRITE SetFixedCols)
    Q_PROPERTY(int HeaderLinesCount READ HeaderLinesCount WRITE SetHeaderLinesCount)
    Q_PROPERTY(int IndicatorWidth READ IndicatorWidth WRITE SetIndicatorWidth)
    Q_PROPERTY(int LinesCount READ LinesCount WRITE SetLinesCount)
    Q_PROPERTY(int LinesCountMax READ LinesCountMax WRITE SetLinesCountMax)
    Q_PROPERTY(int LinesCountMin READ LinesCountMin WRITE SetLinesCountMin)
    Q_PROPERTY(PmGrids::TPmGridOptions Options READ Options WRITE SetOptions)
    Q_PROPERTY(PmGrids::TPmGridOptionsEx OptionsEx READ OptionsEx WRITE SetOptionsEx)
    Q_PROPERTY(PmGrids::TPmGridOptionsExt OptionsExt READ OptionsExt WRITE SetOptionsExt)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(int TitleLinesCount READ TitleLinesCount WRITE SetTitleLinesCount)
    Q_PROPERTY(int WheelScrollRows READ WheelScrollRows WRITE SetWheelScrollRows)
    Q_PROPERTY(int DefaultWidthMin READ DefaultWidthMin WRITE SetDefaultWidthMin)
    Q_PROPERTY(int DefaultWidthMax READ DefaultWidthMax WRITE SetDefaultWidthMax)
    Q_PROPERTY(QString KeyFields READ KeyFields WRITE SetKeyFields)
    Q_PROPERTY(QString DetailFields READ DetailFields WRITE SetDetailFields)
    Q_PROPERTY(QString OrderFields READ OrderFields WRITE SetOrderFields)
    Q_PROPERTY(PmGrids::TPmGridFilter* FilterGrid READ FilterGrid)
    Q_PROPERTY(PmGrids::TPmGridSearch* Search READ Search)
    Q_PROPERTY(PmGrids::TPmGridSettings* Settings READ Settings)
    Q_PROPERTY(PmGrids::TPmGridTreeView* TreeView READ TreeView)
    Q_PROPERTY(PmGrids::TPmGridStyle* GridStyle READ GridStyle)
    Q_PROPERTY(PmGrids::TPmScrollProp* ScrollProp READ ScrollProp)
    Q_PROPERTY(PmGrids::TPmGridTotals* Totals READ Totals WRITE SetTotals)
    Q_PROPERTY(PmGrids::Input::TPmResizeOptions ResizeOptions READ ResizeOptions WRITE SetResizeOptions)
    Q_PROPERTY(bool StretchMode READ StretchMode WRITE SetStretchMode)
    Q_PROPERTY(int StretchWidthMin READ StretchWidthMin WRITE SetStretchWidthMin)
    Q_PROPERTY(int StretchWidthMax READ StretchWidthMax WRITE SetStretchWidthMax)
    Q_PROPERTY(bool DragRows READ DragRows WRITE SetDragRows)
    Q_PROPERTY(QString FillerHint READ FillerHint WRITE SetFillerHint)
    Q_PROPERTY(PmGrids::Hints::TPmHintOptions HintOptions READ HintOptions WRITE SetHintOptions)
    Q_PROPERTY(QString IndicatorHint READ IndicatorHint WRITE SetIndicatorHint)
    PM_DEFAULT(FixedCols, 0)
    PM_DEFAULT(HeaderLinesCount, 1)
    PM_DEFAULT(IndicatorWidth, 20)
    PM_DEFAULT(LinesCount, 1)
    PM_DEFAULT(LinesCountMax, -1)
    PM_DEFAULT(LinesCountMin, 1)
    PM_DEFAULT(ReadOnly, 0)
    PM_DEFAULT(TitleLinesCount, 1)
    PM_DEFAULT(WheelScrollRows, 0)
    PM_DEFAULT(DefaultWidthMin, -1)
    PM_DEFAULT(DefaultWidthMax, -1)
    PM_DEFAULT(StretchMode, 0)
    PM_DEFAULT(StretchWidthMin, -1)
    PM_DEFAULT(StretchWidthMax, -1)
    PM_DEFAULT(DragRows, 0)
    PM_DEFAULT(HintOptions, [hoTitleHints, hoShowTitleHints, hoEditorHints, hoShowToolTips, hoShowTotalToolTips])
public:
    Q_INVOKABLE explicit TPmGrid(TComponent* AOwner = nullptr);
};

}  // namespace PmGrids

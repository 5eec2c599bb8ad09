// The grid's data link, its layout and its reactions to the dataset.
//
// Contract of the layout pass (run by the outermost end of a layout, never
// while the grid is loading or being destroyed): it rebuilds the field map
// and the columns, the grid's column and row structure and the row heights
// from the options, fonts and client height, and leaves the generic grid's
// current row on the dataset's active record. The number of record buffers
// follows the client height: one per data row that fits (the row-count
// update), at least one.

#include "pack/grid/PmGrids.h"
#include "pack/grid/PmGridHelpers.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/DbConsts.h"
#include "platform/db/Field.h"
#include "platform/db/FieldLists.h"
#include "platform/ui/InplaceEdit.h"

#include <QFontMetrics>

namespace PmGrids {

namespace {

// More entries than any grid can show.
constexpr int MaxMapSize = 268435455;

}  // namespace

// =====================================================================
// TPmGridDataLink
// =====================================================================

TPmGridDataLink::TPmGridDataLink(TPmCustomDBGrid* AGrid) : FGrid(AGrid) { SetVisualControl(true); }

// Maps a grid column slot to a dataset field through FFieldMap. It returns null for a slot out of
// range, for a slot whose name found no field (stored as -1), for an inactive link, or for an
// index past the current field list. For example, the map {2, -1} gives the third field for slot 0
// and null for slot 1.
TField* TPmGridDataLink::Fields(int I) const
{
    if (I < 0 || I >= FFieldCount || FFieldMap[size_t(I)] < 0 || !Active())
        return nullptr;
    TFieldList* fields = DataSet()->FieldList();
    const int index = FFieldMap[size_t(I)];
    // The stored index can outlast a change to the field list, so it is checked against the
    // current count before use.
    return index < fields->Count() ? fields->Fields(index) : nullptr;
}

// Appends exactly one entry per call, even when no field matches, so slot i stays aligned with
// column i. Returns whether a field was found.
bool TPmGridDataLink::AddMapping(const QString& FieldName)
{
    if (FFieldCount >= MaxMapSize)
        throw EInvalidGridOperation(QStringLiteral("Grid requested to display more than 256 columns"));
    int index = -1;
    TFieldList* fields = DataSet()->FieldList();
    // In sparse (customized) mode a name with no field is allowed and maps to -1. Otherwise the
    // field is looked up by name and its index is taken from its full name.
    if (FSparseMap) {
        index = fields->IndexOf(FieldName);
    } else {
        TField* field = fields->FieldByName(FieldName);
        index = fields->IndexOf(field->FullName());
    }
    // The buffer doubles, starting at 8: adding the 9th entry grows it from 8 to 16. Only the
    // first FFieldCount entries mean anything, since ClearMapping resets the count but keeps the
    // storage.
    if (size_t(FFieldCount) >= FFieldMap.size())
        FFieldMap.resize(std::max<size_t>(8, FFieldMap.size() * 2));
    FFieldMap[size_t(FFieldCount++)] = index;
    if (index >= 0)
        fields->Fields(index)->FreeNotification(FGrid);
    return index >= 0;
}

void TPmGridDataLink::ClearMapping() { FFieldCount = 0; }

// True only when the link is active, the dataset reports default fields and, in sparse mode, every
// mapped name resolved to a field.
bool TPmGridDataLink::DefaultFields() const
{
    if (!Active() || !DataSet()->DefaultFields())
        return false;
    if (FSparseMap)
        for (int i = 0; i < FFieldCount; ++i)
            if (FFieldMap[size_t(i)] < 0)
                return false;
    return true;
}

// With text typed but not yet written, RecordChanged repaints from the record and clears
// FModified, which drops the text. Otherwise the dataset's edit is cancelled under FChangeLock.
// That lock makes DataChanged skip the tree, list, sequence and totals refresh that the cancel
// would trigger.
void TPmGridDataLink::Reset()
{
    if (FModified)
        RecordChanged(nullptr);
    else if (Active()) {
        ++FGrid->FChangeLock;
        // The lock is released on both paths, so a Cancel that throws still leaves FChangeLock
        // balanced.
        try {
            DataSet()->Cancel();
        } catch (...) {
            --FGrid->FChangeLock;
            throw;
        }
        --FGrid->FChangeLock;
    }
}

void TPmGridDataLink::ActiveChanged()
{
    if (Active() && DataSet()->IsUniDirectional()) {
        // The grid moves back and forth; a one-way cursor cannot stand behind it.
        SetDataSource(nullptr);
        // The link is detached before the error is raised, so it no longer points at the one-way
        // dataset.
        DatabaseError(QString::fromLatin1(DbConsts::SDataSetUnidirectional));
    }
    // Every activation change clears FModified, so text typed against the old state is never
    // written.
    FGrid->LinkActive(Active());
    FModified = false;
}

void TPmGridDataLink::DataSetChanged()
{
    FGrid->DataChanged();
    FModified = false;
}

void TPmGridDataLink::DataSetScrolled(int Distance) { FGrid->Scroll(Distance); }

void TPmGridDataLink::FocusControl(TField** Field) { FGrid->FocusField(Field); }

void TPmGridDataLink::EditingChanged() { FGrid->EditingChanged(); }

void TPmGridDataLink::LayoutChanged()
{
    // The layout is flagged as coming from the dataset only for this pass. The earlier value is
    // restored even on a throw, so a nested call keeps the outer flag.
    const bool saved = FGrid->FLayoutFromDataSet;
    FGrid->FLayoutFromDataSet = true;
    try {
        FGrid->LayoutChanged();
    } catch (...) {
        FGrid->FLayoutFromDataSet = saved;
        throw;
    }
    FGrid->FLayoutFromDataSet = saved;
    TDataLink::LayoutChanged();
}

void TPmGridDataLink::RecordChanged(TField* Field)
{
    // A change to another data field while the grid holds unsaved text writes that text first,
    // unless the field's column is one of the fixed columns. When the changed field is the
    // selected one, the typed text is dropped and the new value shown.
    if (FModified && Field && Field->FieldKind() == fkData && Field != FGrid->SelectedField()
        && !FGrid->UpdateInProgress()) {
        TPmColumn* column = FGrid->Columns()->FindColumn(Field->FullName());
        if (!column || column->Index() >= FGrid->FFixedCols)
            UpdateRecord();
    }
    FGrid->RecordChanged(Field);
    FModified = false;
}

void TPmGridDataLink::UpdateData()
{
    // FInUpdateData is set only for the duration of the write and is cleared on both paths.
    // FModified is cleared only on success, so a failed write keeps the text pending.
    FInUpdateData = true;
    try {
        if (FModified)
            FGrid->UpdateData();
    } catch (...) {
        FInUpdateData = false;
        throw;
    }
    FModified = false;
    FInUpdateData = false;
}

// =====================================================================
// The layout pass
// =====================================================================

void TPmCustomDBGrid::BuildFieldMap()
{
    // The map is cleared first, so an inactive link ends with an empty map.
    DataLink()->ClearMapping();
    if (!DataLink()->Active())
        return;
    // Customized columns get one slot each, including names with no field. Default columns get one
    // slot for each visible field, in field-list order.
    if (Columns()->State() == csCustomized) {
        DataLink()->SetSparseMap(true);
        for (int i = 0; i < Columns()->Count(); ++i)
            DataLink()->AddMapping(Columns()->Columns(i)->FieldName());
    } else {
        DataLink()->SetSparseMap(false);
        TFieldList* fields = DataSet()->FieldList();
        for (int i = 0; i < fields->Count(); ++i)
            if (fields->Fields(i)->Visible())
                DataLink()->AddMapping(fields->Fields(i)->FullName());
    }
}

void TPmCustomDBGrid::BindColumns()
{
    if (Columns()->State() == csCustomized) {
        // Fields are found again by name when a column first asks.
        for (int i = 0; i < Columns()->Count(); ++i)
            Columns()->Columns(i)->FField = nullptr;
        return;
    }
    TDataSet* dataSet = DataSet();
    // With an active link or persistent fields, a column survives only if its field is still
    // visible and is still the same object the list holds under its name; otherwise every column
    // goes.
    if (DataLink()->Active() || (dataSet && !dataSet->DefaultFields())) {
        // The loop runs backwards because Free removes the column from the collection.
        for (int i = Columns()->Count() - 1; i >= 0; --i) {
            TPmColumn* column = Columns()->Columns(i);
            TField* field = column->FField;
            // Default columns follow the visible fields: a field hidden
            // since the last layout loses its column.
            if (!field || !field->Visible() || !dataSet || dataSet->FieldList()->IndexOf(field->FullName()) < 0
                || dataSet->FieldList()->Fields(dataSet->FieldList()->IndexOf(field->FullName())) != field)
                column->Free();
        }
    } else {
        Columns()->Clear();
    }
    // An empty grid still gets one column, without a field.
    const int count = DataLink()->FieldCount();
    // For example, 3 mapped fields give 3 passes. No fields and no columns give 1 pass, which adds
    // a column without a field. No fields but surviving columns give 0 passes.
    const int passes = count == 0 && Columns()->Count() == 0 ? 1 : count;
    for (int i = 0; i < passes; ++i) {
        TField* field = DataLink()->Fields(i);
        int found = -1;
        // The search starts at i because slots before i are already placed. A match is moved to
        // slot i, otherwise a new default column is put there, so the first count columns end up
        // in map order.
        for (int j = i; j < Columns()->Count(); ++j)
            if (Columns()->Columns(j)->FField == field) {
                found = j;
                break;
            }
        TPmColumn* column = found >= 0 ? Columns()->Columns(found) : Columns()->AddDefaultColumn();
        if (found < 0 && field)
            column->SetField(field);
        column->TCollectionItem::SetIndex(i);
    }
    // The automatic columns are marked not stored, so InternalLayout treats them as default
    // columns.
    auto markDefault = [](TPmColumn* column) { column->FStored = false; };
    if (FOptionsExt.testFlag(dgAutoExpandColumn))
        markDefault(Columns()->AddAutoExpand());
    if (FOptionsExt.testFlag(dgAutoSelectColumn))
        markDefault(Columns()->AddAutoSelect());
    if (FOptionsExt.testFlag(dgAutoNumberColumn))
        markDefault(Columns()->AddAutoNumber());
    // Total bindings on every column are dropped so they resolve again against the current fields.
    for (int i = 0; i < Columns()->Count(); ++i) {
        TPmColumn* column = Columns()->Columns(i);
        column->TotalHeader()->UnbindFields();
        column->TotalValues()->UnbindFields();
        column->TotalFields()->UnbindFields();
        column->TotalFooter()->UnbindFields();
    }
}

int TPmCustomDBGrid::FontLineHeight(const TFont* Font) const
{
    // Measuring "Wg" covers both a capital's ascent and a descender, so the height fits a full
    // line.
    return QFontMetrics(Font->ToQFont()).boundingRect(QStringLiteral("Wg")).height();
}

int TPmCustomDBGrid::TitleLevelHeights(std::vector<int>& Levels)
{
    // The result has one entry per title row (FTitleOffset of them).
    const int levels = FTitleOffset;
    Levels.assign(size_t(levels), 0);
    auto titleHeight = [this](TPmColumn* column) {
        return FTitleLinesCount * FontLineHeight(column->Title()->Font()) + GridStyle()->TitleRowSpace()
               + column->Title()->HeaderRowCount() * FHeaderRowHeight;
    };
    for (TPmColumn* column : FVisibleColumns)
        (void)column;
    for (int i = 0; i < Columns()->Count(); ++i) {
        TPmColumn* column = Columns()->Columns(i);
        if (!column->Visible())
            continue;
        const int depth = column->Depth();
        // Each visible expanded group column raises the height of its own depth level to fit its
        // title.
        if (column->Expanded() && depth < levels)
            Levels[size_t(depth)] = std::max(Levels[size_t(depth)], titleHeight(column));
    }
    for (TPmColumn* column : FVisibleColumns) {
        const int depth = column->Depth();
        int height = titleHeight(column);
        // A showing column spans from its depth down to the last level. The bottom level must hold
        // what the levels above it leave over. Example: 3 levels, a leaf at depth 1 with a title
        // height of 40 and Levels[1] = 15 makes the last level at least 25.
        for (int d = depth; d < levels - 1; ++d)
            height -= Levels[size_t(d)];
        Levels[size_t(levels - 1)] = std::max(Levels[size_t(levels - 1)], height);
    }
    // When nothing set the top level, it falls back to the grid's title font.
    if (levels > 0 && Levels[0] == 0)
        Levels[0] = FTitleLinesCount * FontLineHeight(FTitleFont.get()) + GridStyle()->TitleRowSpace();
    return levels;
}

void TPmCustomDBGrid::CalcRowHeights()
{
    // FInvalidateLock makes RowHeightsChanged return early, so the heights set here are not read
    // as user sizing. Example: 2 lines of 16, a row space of 4 and a line width of 1 give a
    // default row height of 37.
    ++FInvalidateLock;
    FLineHeight = FontLineHeight(Font());
    SetDefaultRowHeight(FLinesCount * FLineHeight + GridStyle()->DataRowSpace() + RowLineWidth());
    FHeaderRowHeight = 0;
    FHeaderRowCount = 0;
    if (FOptions.testFlag(dgTitles)) {
        if (FOptions.testFlag(dgTitleHeaders))
            FHeaderRowHeight = FontLineHeight(FHeaderFont.get()) * FHeaderLinesCount + GridStyle()->HeaderRowSpace()
                               + RowLineWidth();
        std::vector<int> levels;
        TitleLevelHeights(levels);
        // Only rows that already exist get a title height; levels past RowCount are skipped.
        for (int row = 0; row < int(levels.size()) && row < RowCount(); ++row)
            TCustomGrid::SetRowHeights(row, levels[size_t(row)]);
    }
    FTotalRowHeight = 0;
    if (FTotalOffset > 1)
        FTotalRowHeight = FontLineHeight(Totals()->Font()) * Totals()->LinesCount() + GridStyle()->TotalRowSpace();
    SizeTotalRows();
    FRowCalculated = true;
    --FInvalidateLock;
}

// The last FTotalOffset-1 rows get the total height, and the row above them gets the blank height
// (floored at zero) less the line width. For example, with 20 rows and an offset of 3, rows 19 and
// 18 are total rows and row 17 is the blank row.
void TPmCustomDBGrid::SizeTotalRows()
{
    if (FTotalOffset <= 0)
        return;
    const int rows = RowCount();
    for (int k = 0; k < FTotalOffset - 1; ++k)
        TCustomGrid::SetRowHeights(rows - 1 - k, FTotalRowHeight);
    const int blank = rows - FTotalOffset;
    // The blank row is sized only when it is not a fixed title row.
    if (blank >= TCustomGrid::FixedRows())
        TCustomGrid::SetRowHeights(blank, std::max(BlankHeight(), 0) - RowLineWidth());
}

void TPmCustomDBGrid::UpdateRowCount()
{
    // A re-entry guard: setting the row count or heights below can lead back here.
    if (FInRowCountUpdate)
        return;
    const int oldCount = RowCount();
    ++FInvalidateLock;
    FInRowCountUpdate = true;
    try {
        // The grid never has fewer rows than titles, totals and one data row.
        SetRowCount(std::max(RowCount(), FTitleOffset + FTotalOffset + 1));
        TCustomGrid::SetFixedRows(FTitleOffset);
        // Buffers are sized only with records to show and a window to measure.
        if (DataLink()->Active() && DataLink()->RecordCount() > 0 && HandleAllocated()) {
            if (FTotalOffset > 0) {
                // Only rows that can hold data count as visible while the page is measured.
                const int rows = RowCount();
                for (int k = 0; k < FTotalOffset; ++k)
                    TCustomGrid::SetRowHeights(rows - 1 - k, DefaultRowHeight());
            }
            // The row count is raised first, so the page size measured next is bounded by the
            // client height rather than by the current row count.
            SetRowCount(1000);
            DataLink()->SetBufferCount(PageSize());
            // Rows then match the buffered records. For example, 12 records, 2 title rows and 3
            // total rows give 17 rows.
            SetRowCount(DataLink()->RecordCount() + FTitleOffset + FTotalOffset);
            for (int row = FTitleOffset; row < RowCount() - FTotalOffset; ++row)
                TCustomGrid::SetRowHeights(row, DefaultRowHeight());
            SizeTotalRows();
            SetTopRow(TCustomGrid::FixedRows());
            UpdateActive();
        } else {
            // Without data, one empty data row stays between the titles and the totals.
            SetRowCount(FTitleOffset + FTotalOffset + 1);
            SizeTotalRows();
        }
    } catch (...) {
        FInRowCountUpdate = false;
        --FInvalidateLock;
        throw;
    }
    FInRowCountUpdate = false;
    --FInvalidateLock;
    // The grid is repainted only when the row count actually changed.
    if (RowCount() != oldCount)
        InvalidateGrid();
}

void TPmCustomDBGrid::UpdateActive()
{
    if (!DataLink()->Active() || !HandleAllocated() || IsLoading())
        return;
    // The active record maps to a grid row below the titles: 2 title rows and record 3 give row 5.
    const int row = FTitleOffset + DataLink()->ActiveRecord();
    FSelRow = row;
    if (row != Row() && row < RowCount()) {
        if (!FOptions.testFlag(dgAlwaysShowEditor))
            HideEditor();
        // FSyncingRow is set only while the move runs and is cleared on both paths.
        FSyncingRow = true;
        try {
            MoveColRow(Col(), row, false, false);
        } catch (...) {
            FSyncingRow = false;
            throw;
        }
        FSyncingRow = false;
        InvalidateEditor();
    }
    // With dgAllowInsertOff, cell editing is switched off on an empty dataset and back on
    // otherwise. The options are written only when they are out of step.
    if (FOptions.testFlag(dgEditing) && FOptions.testFlag(dgAllowInsertOff)) {
        const TGridOptions grid = TCustomGrid::Options();
        const bool empty = DataSet()->IsEmpty();
        if (empty == grid.testFlag(goEditing))
            TCustomGrid::SetOptions(empty ? grid & ~TGridOptions(goEditing) : grid | goEditing);
    }
}

void TPmCustomDBGrid::UpdateColumnAttributes()
{
    for (int i = 0; i < Columns()->Count(); ++i) {
        TPmColumn* column = Columns()->Columns(i);
        // RawColumn converts a column index to a grid column; the loop stops at the first one past
        // ColCount.
        const int raw = RawColumn(i);
        if (raw >= ColCount())
            break;
        TField* field = column->Field();
        // A tab stop is set only on a showing, writable, data-bound, non-calculated column.
        SetTabStops(raw, column->Showing() && !column->ReadOnly() && DataLink()->Active() && field
                             && field->FieldKind() != fkCalculated);
        SetColWidths(raw, column->Width());
    }
    if (FIndicatorOffset > 0 && ColCount() > 0) {
        SetColWidths(0, FIndicatorWidth);
        SetTabStops(0, false);
    }
}

void TPmCustomDBGrid::InternalLayout()
{
    if (IsLoading() || ComponentState().testFlag(csDestroying) || FDestroying)
        return;
    // A default column followed by a stored one: the defaults go.
    bool seenDefault = false;
    bool mixed = false;
    for (int i = 0; i < Columns()->Count(); ++i) {
        if (!Columns()->Columns(i)->Stored())
            seenDefault = true;
        else if (seenDefault)
            mixed = true;
    }
    if (mixed)
        for (int i = Columns()->Count() - 1; i >= 0; --i)
            if (!Columns()->Columns(i)->Stored())
                Columns()->Columns(i)->Free();

    FIndicatorOffset = FOptions.testFlag(dgIndicator) ? 1 : 0;
    // The order matters. BindColumns reads the field map, the column count follows the columns,
    // the title depth needs the visible list, and both offsets must be known before rows are
    // counted.
    BuildFieldMap();
    BindColumns();

    Columns()->UpdateParents();
    FVisibleColumns.clear();
    for (int i = 0; i < Columns()->Count(); ++i)
        if (Columns()->Columns(i)->Showing())
            FVisibleColumns.push_back(Columns()->Columns(i));

    SetColCount(std::max(1, Columns()->Count() + FIndicatorOffset));

    const int columnCount = Columns()->Count();
    if (DataLink()->Active() || Columns()->State() == csCustomized) {
        // At most all but the last column can be fixed. Example: FFixedCols 3 with 3 columns gives
        // 2.
        int fixed = std::min(FFixedCols, std::max(columnCount - 1, 0));
        if (fixed > 0) {
            // The last fixed column closes the top-level group it belongs to.
            TPmColumn* column = Columns()->Columns(fixed - 1);
            while (column->ParentColumn())
                column = column->ParentColumn();
            const int end = column->ExpandIndex() + 1;
            // A fixed count that ends inside a group is extended to the group's end. If that would
            // fix every column, it falls back to the group's start, leaving the whole group
            // scrollable.
            fixed = end >= columnCount ? column->Index() : end;
        }
        TCustomGrid::SetFixedCols(FIndicatorOffset + fixed);
    } else {
        TCustomGrid::SetFixedCols(FIndicatorOffset);
    }

    int depth = 0;
    for (TPmColumn* column : FVisibleColumns)
        depth = std::max(depth, column->Depth());
    // There is one title row per depth level. For example, a showing column at depth 2 gives 3
    // title rows.
    FTitleOffset = FOptions.testFlag(dgTitles) ? Byte(1 + depth) : 0;

    FTotalHeader = FOptionsEx.testFlag(dgTotalHeader) ? 1 : 0;
    FTotalValues = 0;
    if (FOptionsEx.testFlag(dgTotalValues))
        for (int i = 0; i < columnCount; ++i)
            FTotalValues = std::max(FTotalValues, Columns()->Columns(i)->TotalValues()->Count());
    FTotalFooter = FOptionsEx.testFlag(dgTotalFooter) ? 1 : 0;
    const int fields = FOptionsEx.testFlag(dgTotalFields) ? Totals()->FieldsRowCount() : 0;
    // Example: a blank row, a header, 2 value rows and a footer give 5 rows below the data.
    FTotalOffset = (FOptionsEx.testFlag(dgBlankRow) ? 1 : 0) + FTotalHeader + FTotalValues + fields + FTotalFooter;

    // The row count is taken both before and after the heights: heights need the rows to exist,
    // and the data rows that fit depend on the heights.
    UpdateRowCount();
    CalcRowHeights();
    UpdateRowCount();

    TPmColumn* current = ColumnAt(Col());
    // The current cell is moved off a column that no longer shows.
    if (current && !current->Showing())
        MoveCol(Col(), 1);

    UpdateScrollBar();
    UpdateColumnAttributes();
    UpdateActive();
    UpdateRowCount();
    InvalidateGrid();
}

// =====================================================================
// Reactions to the dataset
// =====================================================================

void TPmCustomDBGrid::LinkActive(bool Value)
{
    // Nothing is done while the grid is being destroyed.
    if (ComponentState().testFlag(csDestroying))
        return;
    SelectionLinkActive(Value);
    if (Value && !IsDesigning() && Columns()->State() == csDefault && FOptionsExt.testFlag(dgForceCustomized)) {
        Columns()->RebuildColumns();
        if (Settings()->Active())
            Settings()->LoadSettings();
    }
    if (!Value) {
        HideEditor();
        // On deactivation the row goes back to the first data row, limited to the last existing
        // row.
        if (RowCount() > FTitleOffset)
            SetRow(std::min(int(FTitleOffset), RowCount() - 1));
    }
    // Default-column settings are saved before the layout drops the old columns, and loaded only
    // after the layout has rebuilt them.
    if (!Value && Settings()->Active() && Columns()->State() == csDefault)
        Settings()->SaveSettings();
    LayoutChanged();
    if (Value && Settings()->Active() && Columns()->State() == csDefault)
        Settings()->LoadSettings();
    UpdateFilter();
    UpdateListItems(false);
    CountSequence();
    UpdateScrollBar();
    UpdateRowCount();
    if (Value)
        ActivateOrder();
    if (Value && FOptions.testFlag(dgAlwaysShowEditor))
        ShowEditor();
    UpdateTotals(true);
    // Tree mode (PmGridTree.cpp): switch it and follow the master.
    TreeView()->UpdateActivation();
    if (Value && FMasterGrid)
        FMasterGrid->Synchronize();
}

void TPmCustomDBGrid::DataChanged()
{
    // Nothing is done without a window or during an update.
    if (!HandleAllocated() || UpdateInProgress())
        return;
    // The tree, lists, sequence and totals are refreshed only in browse state and outside
    // FChangeLock, so they stay untouched during a cancel from Reset.
    if (DataSet() && DataSet()->State() == dsBrowse && FChangeLock == 0) {
        UpdateTreeView(false);
        UpdateListItems(true);
        UpdateSequence(true);
        UpdateTotals(true);
    }
    UpdateRowCount();
    UpdateScrollBar();
    UpdateActive();
    // A nonzero FKeepEditText keeps the editor's current text from being reloaded.
    if (FKeepEditText == 0)
        InvalidateEditor();
    InvalidateGrid();
}

void TPmCustomDBGrid::RecordChanged(TField* Field)
{
    if (!HandleAllocated())
        return;
    if (Field)
        TreeView()->FieldChanged(Field);  // tree mode AutoUpdate (PmGridTree.cpp)
    // A field change repaints the columns showing it, plus any lookup column whose key-field text
    // contains its name (ignoring case). Without a field, every data row is repainted.
    if (Field) {
        for (int i = 0; i < Columns()->Count(); ++i) {
            TPmColumn* column = Columns()->Columns(i);
            TField* columnField = column->Field();
            if (column->Showing()
                && (columnField == Field
                    || (columnField && columnField->FieldKind() == fkLookup
                        && columnField->KeyFields().contains(Field->FieldName(), Qt::CaseInsensitive))))
                InvalidateCol(RawColumn(i));
        }
    } else {
        for (int row = FTitleOffset; row < RowCount() - FTotalOffset; ++row)
            InvalidateRow(row);
    }
    TPmColumn* current = SelectedColumn();
    // The editor is reloaded only when the selected column's text differs from what it holds.
    if ((!Field || (current && current->Field() == Field)) && current && current->EditText() != FEditText
        && FKeepEditText == 0)
        InvalidateEditor();
}

void TPmCustomDBGrid::EditingChanged()
{
    // Only the indicator cell of the selected row is repainted, since that is where the editing
    // state is drawn.
    if (FOptions.testFlag(dgIndicator))
        InvalidateCell(0, FSelRow);
}

void TPmCustomDBGrid::FocusField(TField** Field)
{
    // A null pointer or a null field leaves the request untouched.
    if (!Field || !*Field)
        return;
    TField* wanted = *Field;
    SetSelectedField(wanted);
    if (SelectedField() == wanted && CanFocus()) {
        *Field = nullptr;
        ShowEditor();
    }
}

void TPmCustomDBGrid::UpdateData()
{
    // The text goes to the column it was typed in, which a column move
    // may have taken away from the current cell's place.
    TPmColumn* column = FEditColumn ? FEditColumn : SelectedColumn();
    if (column)
        column->SetEditText(FEditText);
    // The editor's text is in the field now: closing the editor later must
    // not write it a second time, into whatever record is current by then.
    if (InplaceEditor())
        InplaceEditor()->SetModified(false);
}

QString TPmCustomDBGrid::GetEditText(int ACol, int ARow)
{
    TPmColumn* column = ColumnAt(ACol);
    FEditText = column && DataLink()->Active() ? column->EditText() : QString();
    // The column is remembered with its text, so UpdateData writes to the column the text came
    // from.
    FEditColumn = column;
    return FEditText;
}

void TPmCustomDBGrid::SetEditText(int ACol, int ARow, const QString& Value)
{
    FEditText = Value;
    FEditColumn = ColumnAt(ACol);
    // A text the grid refuses to write is never marked for writing (the
    // editor is read-only then; this covers changes made around it).
    if (EditKeepingText())
        DataLink()->Modified();
}

void TPmCustomDBGrid::Scroll(int Distance)
{
    if (!HandleAllocated())
        return;
    const int oldRow = Row();
    // When the active record falls past the last data row, the buffers and rows are counted again
    // first.
    if (DataLink()->ActiveRecord() >= RowCount() - FTitleOffset - FTotalOffset)
        UpdateRowCount();
    UpdateActive();
    // The record number follows both the scroll and the row move. Example: a distance of 2 with
    // the row going from 5 to 4 adds 1.
    if (ForcedSequence())
        FRecNumber += Distance + Row() - oldRow;
    UpdateScrollBar();
    if (Distance != 0) {
        if (!FOptions.testFlag(dgAlwaysShowEditor))
            HideEditor();
        InvalidateGrid();
        if (FOptions.testFlag(dgAlwaysShowEditor))
            ShowEditor();
    } else {
        // With no scroll, only the rows left and entered are repainted.
        InvalidateRow(oldRow);
        InvalidateRow(Row());
    }
}

// ---- size and font changes ----

void TPmCustomDBGrid::CreateWnd()
{
    // The row count, active row and scroll bar are refreshed once the window exists, because
    // UpdateRowCount and UpdateActive do nothing without one.
    WithinUpdate(this, [this] {
        TCustomGrid::CreateWnd();
        if (!FDestroying) {
            UpdateRowCount();
            UpdateActive();
            UpdateScrollBar();
        }
    });
}

void TPmCustomDBGrid::Resize()
{
    TCustomGrid::Resize();
    if (FUpdateLock || FDestroying)
        return;
    // A new client height changes how many rows fit, so rows and buffers are counted again.
    UpdateRowCount();
    UpdateScrollBar();
    StretchGrid();
    InvalidateEditor();
}

void TPmCustomDBGrid::RowHeightsChanged()
{
    TCustomGrid::RowHeightsChanged();
    if (FInvalidateLock > 0 || FLineHeight <= 0)
        return;
    for (int row = FTitleOffset; row < RowCount() - FTotalOffset; ++row) {
        const int height = RowHeights(row);
        if (height != DefaultRowHeight()) {
            // A user-sized data row becomes a line count. Example: height 40, line width 1 and
            // line height 16 give (40-1-8-3)/16+1 = 2 lines.
            const int lines = std::max(height - RowLineWidth() - FLineHeight / 2 - 3, 0) / FLineHeight + 1;
            // The layout scope surrounds the line-count change, so the first row whose height
            // differs from the default drives the new line count.
            TPmGridLayoutScope layout(this);
            SetLinesCount(lines);
            break;
        }
    }
    InvalidateEditor();
    // OnRowResize fires only after a height calculation, and only when the default height moved by
    // more than a grid line since the last event.
    if (std::abs(DefaultRowHeight() - FLastRowHeight) > GridLineWidth() && FRowCalculated) {
        FLastRowHeight = DefaultRowHeight();
        FRowCalculated = false;
        if (OnRowResize)
            OnRowResize(this);
    }
}

void TPmCustomDBGrid::ColWidthsChanged()
{
    TCustomGrid::ColWidthsChanged();
    // This is skipped while FLayoutLock is held, so only width changes made outside a layout are
    // taken into the columns.
    if (FLayoutLock == 0 && FColumns && (DataLink()->Active() || Columns()->State() == csCustomized)) {
        // The user sized a column: the column keeps the new width.
        BeginLayout();
        try {
            for (int i = 0; i < Columns()->Count(); ++i) {
                const int raw = RawColumn(i);
                TPmColumn* column = Columns()->Columns(i);
                if (raw < ColCount() && column->Showing() && ColWidths(raw) != column->Width())
                    column->SetWidth(ColWidths(raw));
            }
        } catch (...) {
            // EndLayout runs on both paths, keeping BeginLayout and EndLayout paired.
            EndLayout();
            throw;
        }
        EndLayout();
        InvalidateEditor();
    }
    Synchronize();  // linked grids (PmGridTree.cpp)
    if (OnColumnResize)
        OnColumnResize(this);
}

void TPmCustomDBGrid::TopLeftChanged()
{
    const int oldLeft = FLastLeftCol;
    TCustomGrid::TopLeftChanged();
    FLastLeftCol = LeftCol();
    if (OnColumnScroll && oldLeft != FLastLeftCol)
        OnColumnScroll(this, FLastLeftCol - FIndicatorOffset);
    if (oldLeft != FLastLeftCol)
        Synchronize();  // linked grids (PmGridTree.cpp)
}

void TPmCustomDBGrid::Loaded()
{
    TCustomGrid::Loaded();
    // The stored columns' count is set on the grid before the first layout pass.
    if (Columns()->Count() > 0)
        SetColCount(Columns()->Count());
    LayoutChanged();
    // Settings for customized columns load here; default columns get theirs in LinkActive once the
    // dataset opens.
    if (Settings()->Active() && Columns()->State() == csCustomized)
        Settings()->LoadSettings();
    FilterGrid()->UpdateFilterText();
}

}  // namespace PmGrids

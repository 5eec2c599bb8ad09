// TPmGridColumns: the grid's columns, their expand hierarchy, the automatic
// columns, persistent columns rebuilt from the dataset, and the sort markers
// with the order list they keep.
//
// Invariants kept on every path:
// - a column is in the order list exactly while its title's marker index is
//   0 or more; the order list holds at most nine columns added by a toggle;
// - every marker change runs inside the grid's order bracket, so the grid
//   turns the list into its order once, when the outermost bracket closes.

#include "pack/grid/PmGridColumns.h"
#include "pack/grid/PmGridHelpers.h"
#include "pack/grid/PmGridOptions.h"
#include "pack/grid/PmGrids.h"
#include "pack/grid/PmGridScopes.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/db/FieldLists.h"
#include "platform/db/ObjectFields.h"

namespace PmGrids {

// =====================================================================
// The collection
// =====================================================================

TPmGridColumns::TPmGridColumns(TPmCustomDBGrid* AGrid, TClass ColumnClass, TComponent* AOwner)
    : TCollection(ColumnClass ? ColumnClass : ClassOf<TPmColumn>()), FGrid(AGrid),
      FOwner(AOwner ? AOwner : AGrid), FOrder(new TList)
{
}

// True only when there is an owner and that component's state carries csReading; with a null owner
// the collection never counts as reading.
bool TPmGridColumns::Reading() const { return FOwner && FOwner->ComponentState().testFlag(csReading); }

TPmGridColumns::~TPmGridColumns()
{
    // Columns leave the order list as they go; clear first so they find it whole.
    Clear();
}

// The grid, unless the constructor was given another component such as the wrapper, whose
// collection has no grid.
TPersistent* TPmGridColumns::GetOwner() const { return FOwner; }

TPmColumn* TPmGridColumns::Add() { return As<TPmColumn>(TCollection::Add()); }

TPmColumn* TPmGridColumns::AddDefaultColumn()
{
    TPmColumn* column = Add();
    // State() reads only the last column's stored flag, so a default column added last makes the
    // collection report csDefault.
    column->FStored = false;
    return column;
}

namespace {

// Adds the column at the end and then moves it to the front, so the automatic column that is added
// last ends up leftmost.
TPmColumn* AddAutoColumn(TPmGridColumns* Columns, const QString& Caption, TAlignment Alignment)
{
    TPmCustomDBGrid* grid = Columns->Grid();
    TPmColumn* column = Columns->Add();
    column->SetIndex(0);
    column->SetAlignment(Alignment);
    column->Title()->SetAlignment(Alignment);
    column->Title()->SetCaption(Caption);
    column->SetSuppressRTL(true);
    // With an active data link the width is 48; otherwise the column's derived width is used.
    column->SetWidth(grid && grid->DataLink()->Active() ? 48 : column->DefaultWidth());
    return column;
}

}  // namespace

TPmColumn* TPmGridColumns::AddAutoNumber()
{
    TPmColumn* column = nullptr;
    WithinUpdate(this, [&] {
        column = AddAutoColumn(this, TPmGridTexts::AutoNumberCaption, taRightJustify);
        column->SetAutoNumber(true);
    });
    return column;
}

TPmColumn* TPmGridColumns::AddAutoSelect()
{
    TPmColumn* column = nullptr;
    WithinUpdate(this, [&] {
        column = AddAutoColumn(this, TPmGridTexts::AutoSelectCaption, taCenter);
        column->SetCheckBox(true);
    });
    return column;
}

TPmColumn* TPmGridColumns::AddAutoExpand()
{
    TPmColumn* column = nullptr;
    WithinUpdate(this, [&] {
        column = AddAutoColumn(this, TPmGridTexts::AutoExpandCaption, taCenter);
        column->SetExpandBox(true);
        column->SetExpandBoxSize(ebLarge);
        column->SetTransparent(true);
    });
    return column;
}

// An empty collection counts as csDefault.
TDBGridColumnsState TPmGridColumns::State() const
{
    return Count() > 0 && Columns(Count() - 1)->Stored() ? csCustomized : csDefault;
}

// Switching to csCustomized rebuilds stored columns from the dataset; switching to csDefault
// removes every column.
void TPmGridColumns::SetState(TDBGridColumnsState Value)
{
    if (Value == State())
        return;
    if (Value == csCustomized)
        RebuildColumns();
    else
        Clear();
}

namespace {

// Depth first: an object field's column comes before its subfields' columns, so UpdateParents
// finds the parent among earlier columns.
void AddFieldColumns(TPmGridColumns* Columns, TField* Field)
{
    Columns->Add()->SetFieldName(Field->FullName());
    if (auto* object = DynamicAs<TObjectField>(Field))
        for (int i = 0; i < object->Fields()->Count(); ++i)
            AddFieldColumns(Columns, object->Fields()->Fields(i));
}

}  // namespace

void TPmGridColumns::RebuildColumns()
{
    TDataSet* dataSet = FGrid ? FGrid->DataLink()->DataSet() : nullptr;
    // With no grid or no dataset there is nothing to rebuild from, so the collection is only
    // emptied.
    if (!dataSet) {
        Clear();
        return;
    }
    TPmGridLayoutScope layout(FGrid);
    Clear();
    TFields* fields = dataSet->Fields();
    for (int i = 0; i < fields->Count(); ++i)
        AddFieldColumns(this, fields->Fields(i));
    // The automatic columns are added only when at least one field column exists. Each one goes to
    // index 0, so with all three options set the order is number, select, expand, then the fields.
    if (Count() > 0) {
        const TPmGridOptionsExt options = FGrid->OptionsExt();
        if (options.testFlag(dgAutoExpandColumn))
            AddAutoExpand();
        if (options.testFlag(dgAutoSelectColumn))
            AddAutoSelect();
        if (options.testFlag(dgAutoNumberColumn))
            AddAutoNumber();
    }
}

void TPmGridColumns::RestoreDefaults()
{
    WithinUpdate(this, [this] {
        for (int i = 0; i < Count(); ++i)
            Columns(i)->RestoreDefaults();
    });
}

// Stretch mode is off while the items are copied and is restored on the normal path and on the
// exception path.
void TPmGridColumns::Assign(TPersistent* Source)
{
    if (!FGrid) {
        TCollection::Assign(Source);
        return;
    }
    TPmGridLayoutScope layout(FGrid);
    const bool stretch = FGrid->StretchMode();
    FGrid->SetStretchMode(false);
    try {
        TCollection::Assign(Source);
    } catch (...) {
        FGrid->SetStretchMode(stretch);
        throw;
    }
    FGrid->SetStretchMode(stretch);
}

void TPmGridColumns::BeginDesignUpdate()
{
    ++FDesignUpdate;
    BeginUpdate();
}

void TPmGridColumns::EndDesignUpdate()
{
    // Calls beyond the matching BeginDesignUpdate count are ignored, so an unpaired call cannot
    // unbalance the collection's own update count.
    if (FDesignUpdate == 0)
        return;
    --FDesignUpdate;
    EndUpdate();
}

// Returns the first match in index order. An empty name matches the first column that has an empty
// FieldName.
TPmColumn* TPmGridColumns::FindColumn(const QString& FieldName) const
{
    for (int i = 0; i < Count(); ++i)
        if (Columns(i)->FieldName().compare(FieldName, Qt::CaseInsensitive) == 0)
            return Columns(i);
    return nullptr;
}

void TPmGridColumns::UpdateParents()
{
    for (int i = 0; i < Count(); ++i) {
        TPmColumn* column = Columns(i);
        TPmColumn* parent = nullptr;
        TField* field = column->FField;
        // A column bound to a subfield takes as its parent the nearest earlier column bound to
        // that field's parent field.
        if (field && field->ParentField()) {
            for (int j = i - 1; j >= 0; --j)
                if (Columns(j)->FField == field->ParentField()) {
                    parent = Columns(j);
                    break;
                }
        } else {
            // The nearest earlier column whose span reaches this one; columns
            // passed on the way must be children themselves.
            for (int j = i - 1; j >= 0; --j) {
                TPmColumn* candidate = Columns(j);
                // Parents of earlier columns are already set in this pass. Example: column 2 has
                // ExpandCols 3, and columns 3 and 4 have spans of 0. For i = 5, columns 4 and 3
                // are passed because they have parents, and column 2 is chosen because 3 >= 5 - 2.
                if (candidate->FExpandCols >= i - j) {
                    parent = candidate;
                    break;
                }
                // A top-level column that does not reach this one ends the search, so the column
                // gets no parent.
                if (!candidate->FParentColumn)
                    break;
            }
        }
        column->FParentColumn = parent;
    }
}

void TPmGridColumns::Update(TCollectionItem* Item)
{
    // A null item means the whole collection changed. Parents are recomputed even while loading or
    // without a grid, before the early return below.
    if (!Item)
        UpdateParents();
    if (!FGrid || FGrid->IsLoading())
        return;
    if (Item)
        FGrid->ColumnChanged(static_cast<TPmColumn*>(Item));
    else
        FGrid->LayoutChanged();
}

void TPmGridColumns::Notify(TCollectionItem* Item, TCollectionNotification Action)
{
    TCollection::Notify(Item, Action);
    // Every action other than cnAdded takes the column out of the sort order and tells the grid,
    // so deleted columns are never left in the order list.
    if (Action != cnAdded) {
        FOrder->Remove(Item);
        if (FGrid)
            FGrid->ColumnExtracted(static_cast<TPmColumn*>(Item));
    }
}

// ---- sort markers ----

void TPmGridColumns::RemoveMarkers()
{
    TPmGridOrderScope order(FGrid);
    for (int i = 0; i < Count(); ++i)
        Columns(i)->Title()->SetMarker(tmNone);
}

void TPmGridColumns::UpdateMarkers()
{
    if (!FGrid)
        return;
    TPmGridOrderScope order(FGrid);
    const TPmGridOptions options = FGrid->Options();
    const bool ascendOnly = options.testFlag(dgMarkerAscendOnly);
    // Under auto switch only the first sorted column keeps its marker. Its direction is read
    // before RemoveMarkers clears it, and then index 0 or 1 adds it back.
    if (options.testFlag(dgMarkerAutoSwitch)) {
        if (FOrder->Count() == 0)
            return;
        TPmColumn* first = OrderColumns(0);
        const bool descending = first->Title()->Marker() == tmDescend && !ascendOnly;
        RemoveMarkers();
        first->Title()->SetMarkerIndex(descending ? 1 : 0);
    } else if (options.testFlag(dgMarkerAutoToggle)) {
        for (int k = 0; k < FOrder->Count(); ++k) {
            TPmColumnTitle* title = OrderColumns(k)->Title();
            // Example: the order list holds A descending and B ascending. A gets 2*0+2+1 = 3 and B
            // gets 2*1+2 = 4. The marker then follows the low bit.
            title->FMarkerIndex = 2 * k + 2 + (title->FMarker == tmDescend && !ascendOnly ? 1 : 0);
            title->FMarker = (title->FMarkerIndex & 1) ? tmDescend : tmAscend;
        }
    } else if (ascendOnly) {
        // In ascend-only mode without toggle or switch, every sorted column is forced to ascending
        // with an even index.
        for (int k = 0; k < FOrder->Count(); ++k) {
            TPmColumnTitle* title = OrderColumns(k)->Title();
            title->FMarker = tmAscend;
            title->FMarkerIndex &= ~1;
        }
    }
}

// =====================================================================
// Markers of a title
// =====================================================================

void TPmColumnTitle::SetMarker(TMarker Value)
{
    if (Value == FMarker)
        return;
    TPmCustomDBGrid* grid = Grid();
    TPmGridColumns* columns = Columns();
    if (!grid || !columns)
        return;
    TPmGridOrderScope order(grid);
    const TPmGridOptions options = grid->Options();
    if (Value == tmDescend && options.testFlag(dgMarkerAscendOnly))
        Value = tmAscend;
    // Under auto switch the other columns are cleared first. Each of those calls takes its column
    // out of the order list.
    if (Value != tmNone && options.testFlag(dgMarkerAutoSwitch)) {
        for (int i = 0; i < columns->Count(); ++i)
            if (columns->Columns(i) != FColumn)
                columns->Columns(i)->Title()->SetMarker(tmNone);
    }
    TList* list = columns->Order();
    if (Value != tmNone) {
        if (list->IndexOf(FColumn) < 0)
            list->Add(FColumn);
    } else {
        list->Remove(FColumn);
    }
    FMarker = Value;
    if (Value != tmNone)
        FMarkerIndex = (FMarkerIndex >= 0 ? FMarkerIndex & ~1 : 0) + (Value == tmDescend ? 1 : 0);
    else
        FMarkerIndex = -1;
    // Without auto switch, removing a column renumbers the columns that remain.
    if (Value == tmNone && !options.testFlag(dgMarkerAutoSwitch))
        columns->UpdateMarkers();
    Changed(false);
}

void TPmColumnTitle::SetMarkerIndex(int Value)
{
    if (Value == FMarkerIndex)
        return;
    TPmCustomDBGrid* grid = Grid();
    TPmGridColumns* columns = Columns();
    if (!grid || !columns)
        return;
    TPmGridOrderScope order(grid);
    const TPmGridOptions options = grid->Options();
    if (Value >= 0 && options.testFlag(dgMarkerAscendOnly))
        Value &= ~1;
    TList* list = columns->Order();
    if (Value >= 0) {
        if (list->IndexOf(FColumn) < 0)
            list->Add(FColumn);
        // Auto switch keeps only the direction bit, so 5 becomes 1. Auto toggle recomputes the
        // index from the list position: third in the list with value 1 gives 2*2+1+2 = 7.
        if (options.testFlag(dgMarkerAutoSwitch))
            Value &= 1;
        else if (options.testFlag(dgMarkerAutoToggle))
            Value = 2 * list->IndexOf(FColumn) + (Value & 1) + 2;
    } else {
        list->Remove(FColumn);
    }
    FMarkerIndex = Value;
    FMarker = Value < 0 ? tmNone : (Value & 1) ? tmDescend : tmAscend;
    if (Value < 0 && !options.testFlag(dgMarkerAutoSwitch))
        columns->UpdateMarkers();
    Changed(false);
}

void TPmColumnTitle::SetOrderIndex(int Value)
{
    // OrderIndex is MarkerIndex / 2, so indices 0 and 1 read as 0, and 2 and 3 read as 1.
    if (Value == OrderIndex())
        return;
    TPmCustomDBGrid* grid = Grid();
    TPmGridColumns* columns = Columns();
    if (!grid || !columns)
        return;
    if (Value < 0) {
        SetMarkerIndex(Value);
        return;
    }
    const TPmGridOptions options = grid->Options();
    if (options.testFlag(dgMarkerAutoToggle) && !options.testFlag(dgMarkerAutoSwitch)) {
        TPmGridOrderScope order(grid);
        TList* list = columns->Order();
        const bool descending = FMarker == tmDescend;
        list->Remove(FColumn);
        // Order index 1 and below map to the front. Example: Value 20 with three other sorted
        // columns is clamped to position 3, the end.
        const int position = std::min(std::max(Value, 1) - 1, list->Count());
        list->Insert(position, FColumn);
        // The direction is kept here, and UpdateMarkers then writes the numbered index for the new
        // position.
        FMarker = descending ? tmDescend : tmAscend;
        columns->UpdateMarkers();
        Changed(false);
    } else {
        // Example: order 2 on a descending column gives marker index 5.
        SetMarkerIndex(2 * Value + (FMarker == tmDescend ? 1 : 0));
    }
}

void TPmColumnTitle::ToggleMarker(bool NewOrder)
{
    TPmCustomDBGrid* grid = Grid();
    TPmGridColumns* columns = Columns();
    if (!grid || !columns)
        return;
    TPmGridOrderScope order(grid);
    const TPmGridOptions options = grid->Options();
    const bool ascendOnly = options.testFlag(dgMarkerAscendOnly);
    TList* list = columns->Order();
    // The direction a column that is not sorted (any more) is given.
    bool giveDescending = false;
    // A new order or auto switch starts from an empty list. The direction to give and the old
    // position are taken before RemoveMarkers clears them.
    if (NewOrder || options.testFlag(dgMarkerAutoSwitch)) {
        giveDescending = FMarker == tmAscend && !ascendOnly;
        const int oldPosition = list->IndexOf(FColumn);
        columns->RemoveMarkers();
        // When clearing is allowed under auto switch, a click on the column that was first and is
        // not giving descending ends with no sort at all.
        if (grid->OptionsExt().testFlag(dgMarkerClearAllowed) && options.testFlag(dgMarkerAutoSwitch)
            && !giveDescending && oldPosition == 0)
            return;
    }
    // A column without a field name is never added to the order, although under auto switch the
    // markers were already cleared above.
    if (FColumn->FieldName().isEmpty())
        return;
    const int position = list->IndexOf(FColumn);
    if (position >= 0) {
        const bool last = position == list->Count() - 1;
        // The cycle runs ascending, then descending, then none. Clearing happens only for the last
        // column in the list, and for the sole first column only when clearing is allowed.
        if (FMarker == tmAscend && !ascendOnly)
            SetMarker(tmDescend);
        else if (last && (position != 0 || grid->OptionsExt().testFlag(dgMarkerClearAllowed)))
            SetMarker(tmNone);
        else
            SetMarker(tmAscend);
    } else if (list->Count() < TPmGridColumns::MaxOrderCount) {
        SetMarkerIndex(2 * list->Count() + 2 + (giveDescending ? 1 : 0));
    }
}

// =====================================================================
// The column file wrapper
// =====================================================================

TPmColumnsWrapper::TPmColumnsWrapper(TComponent* AOwner)
    : TComponent(AOwner), FColumns(new TPmGridColumns(nullptr, nullptr, this))
{
}

// FColumns, which has no grid and this wrapper as its owner, is freed by its unique_ptr.
TPmColumnsWrapper::~TPmColumnsWrapper() = default;

}  // namespace PmGrids

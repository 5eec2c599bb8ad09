// TPmColumn: assigned values over derived defaults, field binding, widths,
// the expand hierarchy, texts, check and expand boxes, storage rules and
// copying. Pick lists, lookup settings and the column filter are in
// PmGridColumnLists.cpp.
//
// Invariants kept on every path:
// - a value is stored only while its member of AssignedValues is set; every
//   getter of such a value answers the derived default otherwise;
// - an unassigned font is a private copy of its default, refreshed on read
//   without counting as an assignment (FFontLock);
// - a default column (not stored) changes its field where a stored column
//   records a value of its own: alignment, read-only, caption, width.

#include "pack/grid/PmGridColumns.h"
#include "pack/grid/PmGridHelpers.h"
#include "pack/grid/PmGridOptions.h"
#include "pack/grid/PmGrids.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbConsts.h"
#include "platform/db/Field.h"
#include "platform/db/FieldLists.h"
#include "platform/db/ObjectFields.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/TextUtils.h"

namespace PmGrids {

namespace {

// Joins the checked and unchecked texts with a ';'. CheckedText and UncheckedText split the value
// again at the first semicolon, and SetCheckBoxValues and RestoreDefaults fall back to this pair.
QString DefaultCheckBoxValues()
{
    return QString::fromLatin1(DbConsts::STextTrue) + u';' + QString::fromLatin1(DbConsts::STextFalse);
}

// Plain, formatted and wide memos count as memo types here. DisplayText, EditText and SetEditText
// use this test to decide whether the field's whole string is shown or edited when FShowBlob or
// FEditMemo is set.
bool IsMemoType(TFieldType Type) { return Type == ftMemo || Type == ftFmtMemo || Type == ftWideMemo; }

// The grid line width a hidden column is collapsed by.
int HiddenWidth(const TPmCustomDBGrid* Grid) { return Grid ? -Grid->GridLineWidth() : -1; }

}  // namespace

// ---- creation ----

TPmColumn::TPmColumn(TCollection* Collection)
    : TCollectionItem(Collection), FFont(new TFont), FCheckBoxValues(DefaultCheckBoxValues())
{
    // The grid's layout stays inside a BeginLayout/EndLayout bracket while the owned parts are
    // made. The catch closes the bracket before rethrowing, so a failed construction never leaves
    // the grid's layout held open.
    TPmCustomDBGrid* grid = Grid();
    if (grid)
        grid->BeginLayout();
    try {
        // Every change to FFont ends in FontChanged, including changes made through SetFont.
        // FontChanged marks the font as assigned unless FFontLock is set.
        FFont->OnChange = [this](TObject*) { FontChanged(); };
        FTitle.reset(CreateTitle());
        FReport.reset(CreateReport());
        FTotalHeader.reset(CreateTotalHeader());
        FTotalValues.reset(CreateTotalValues());
        FTotalFields.reset(CreateTotalFields());
        FTotalFooter.reset(CreateTotalFooter());
        // Runs last, after FTitle exists, so the column starts with a quiet copy of the grid's
        // font and cvFont still unset. Without a grid, DefaultFont returns FFont itself and
        // nothing is copied.
        RefreshDefaultFont();
    } catch (...) {
        if (grid)
            grid->EndLayout();
        throw;
    }
    if (grid)
        grid->EndLayout();
}

TPmColumn::~TPmColumn()
{
    // Takes the column out of the collection's order list and tells the grid's filter grid about
    // it, so neither keeps a pointer to this column.
    if (TPmGridColumns* columns = Columns()) {
        columns->FOrder->Remove(this);
        if (TPmCustomDBGrid* grid = columns->Grid())
            grid->FilterGrid()->ColumnDestroyed(this);
    }
}

// Gives null when the item is in no collection, or in one that is not a TPmGridColumns. Grid() and
// every default getter then fall back to their grid-less values.
TPmGridColumns* TPmColumn::Columns() const { return DynamicAs<TPmGridColumns>(Collection()); }

TPmCustomDBGrid* TPmColumn::Grid() const
{
    TPmGridColumns* columns = Columns();
    return columns ? columns->Grid() : nullptr;
}

bool TPmColumn::GridLinkActive() const
{
    TPmCustomDBGrid* grid = Grid();
    return grid && grid->DataLink()->Active();
}

// ---- field binding ----

TField* TPmColumn::Field() const
{
    // Resolves the field lazily by name. This happens only when no field is bound, a name exists,
    // and the dataset is open or does not use default fields. FindField is tried first, then the
    // dataset's field list.
    if (!FField && !FFieldName.isEmpty()) {
        TPmCustomDBGrid* grid = Grid();
        TDataSet* dataSet = grid ? grid->DataLink()->DataSet() : nullptr;
        if (dataSet && (dataSet->Active() || !dataSet->DefaultFields())) {
            TField* field = dataSet->FindField(FFieldName);
            if (!field && dataSet->FieldList())
                field = dataSet->FieldList()->Find(FFieldName);
            // const_cast lets this const getter cache the found field through SetField, which also
            // registers it with the grid.
            if (field)
                const_cast<TPmColumn*>(this)->SetField(field);
        }
    }
    return FField;
}

void TPmColumn::SetField(TField* Value)
{
    if (Value == FField)
        return;
    // A field that is being destroyed is treated as null, so the column never binds to it. The
    // second comparison catches the case where that leaves nothing to change.
    if (Value && Value->ComponentState().testFlag(csDestroying))
        Value = nullptr;
    if (Value == FField)
        return;
    TPmCustomDBGrid* grid = Grid();
    FField = Value;
    if (Value) {
        // The grid asks to hear when the field is freed, so it can drop this binding.
        if (grid)
            Value->FreeNotification(grid);
        // The name follows the bound field, so a later lookup by name finds the same field again.
        FFieldName = Value->FullName();
    }
    // A default column that loses its field forgets the name and every assigned value. A stored
    // column keeps both and can rebind by name later.
    if (!FStored && !Value) {
        FFieldName.clear();
        RestoreDefaults();
    }
    // The key-field and lookup-dataset setters are rerun with their current values, so they act
    // again against the new binding.
    SetKeyField(FKeyField);
    if (FLookupDataSet)
        SetLookupDataSet(FLookupDataSet);
    Changed(false);
}

void TPmColumn::SetFieldName(const QString& Value)
{
    TField* field = nullptr;
    TPmCustomDBGrid* grid = Grid();
    FFieldName = Value;
    // While the grid is loading, or when the name is empty, only the name is stored. Field()
    // resolves it later.
    if (grid && !grid->IsLoading() && !Value.isEmpty()) {
        if (TDataSet* dataSet = grid->DataLink()->DataSet()) {
            field = dataSet->FindField(Value);
            if (!field && dataSet->FieldList())
                field = dataSet->FieldList()->Find(Value);
        }
    }
    // When the name finds a different field or none, the old binding is dropped before the new one
    // is made.
    if (field != FField) {
        // Binding another field gives a default column that field's defaults.
        if (!FStored && field && FField)
            RestoreDefaults();
        // Cleared directly, not through SetField(nullptr). That way a default column whose name
        // finds nothing keeps the new name instead of having it wiped.
        FField = nullptr;
        if (field)
            SetField(field);
    }
    Changed(false);
}

TField* TPmColumn::TextField() const
{
    // A lookup-value column takes its text from the lookup dataset's result field when both exist.
    // In every other case, including a missing result field, it uses the column's own field.
    // DefaultAlignment and DefaultWidth measure this field.
    if (LookupColumn() == lcLookupValueField) {
        if (TDataSet* lookup = LookupDataSet())
            if (TField* result = lookup->FindField(LookupResultField()))
                return result;
    }
    return Field();
}

// ---- derived defaults ----

TAlignment TPmColumn::DefaultAlignment() const
{
    TField* field = TextField();
    return field ? field->Alignment() : taLeftJustify;
}

TColor TPmColumn::DefaultColor() const
{
    TPmCustomDBGrid* grid = Grid();
    return grid ? grid->Color() : TColor(clWindow);
}

TFont* TPmColumn::DefaultFont() const
{
    TPmCustomDBGrid* grid = Grid();
    // Without a grid this returns FFont itself. RefreshDefaultFont and IsFontStored check for that
    // case.
    return grid ? grid->Font() : FFont.get();
}

bool TPmColumn::DefaultReadOnly() const
{
    TPmCustomDBGrid* grid = Grid();
    // A read-only grid makes every column read-only by default, whatever its field says.
    if (grid && grid->ReadOnly())
        return true;
    TField* field = Field();
    return field && field->ReadOnly();
}

int TPmColumn::DefaultWidth() const
{
    TPmCustomDBGrid* grid = Grid();
    // Gives 64 without a grid, and the grid's default column width without a field. Otherwise the
    // width is the field's display width in '0' widths plus 4, widened to the title when titles
    // show, then clamped. The minimum is applied before the maximum, so the maximum wins. Example:
    // DisplayWidth 10 with a 7-pixel digit gives 74; a 90-pixel title lifts that to 90; a maximum
    // of 80 brings it to 80.
    if (!grid)
        return 64;
    TField* field = TextField();
    if (!field)
        return grid->DefaultColWidth();
    const QFontMetrics metrics(Font()->ToQFont());
    const int digit = metrics.horizontalAdvance(u'0');
    int result = field->DisplayWidth() * digit + 4;
    if (grid->Options().testFlag(dgTitles) && !grid->Options().testFlag(dgTitleWidthOff)) {
        const QFontMetrics titleMetrics(FTitle->Font()->ToQFont());
        const int title = WidestLine(titleMetrics, FTitle->Caption()) + 2 * grid->GridStyle()->TitleColMargin() + 4;
        result = std::max(result, title);
    }
    if (grid->DefaultWidthMin() >= 0)
        result = std::max(result, grid->DefaultWidthMin());
    if (grid->DefaultWidthMax() >= 0)
        result = std::min(result, grid->DefaultWidthMax());
    return result;
}

// ---- look ----

TAlignment TPmColumn::Alignment() const
{
    return FAssignedValues.testFlag(cvAlignment) ? FAlignment : DefaultAlignment();
}

void TPmColumn::SetAlignment(TAlignment Value)
{
    // A default column with an open link writes the alignment into its field and records nothing,
    // so DefaultAlignment reads it back from there. With no field the call changes nothing.
    if (!FStored && GridLinkActive()) {
        if (TField* field = Field())
            field->SetAlignment(Value);
        return;
    }
    // Repeating an assigned value is skipped. Setting a value equal to the default on an
    // unassigned alignment still marks it as assigned.
    if (FAssignedValues.testFlag(cvAlignment) && Value == FAlignment)
        return;
    FAlignment = Value;
    FAssignedValues |= cvAlignment;
    Changed(false);
}

TColor TPmColumn::Color() const { return FAssignedValues.testFlag(cvColor) ? FColor : DefaultColor(); }

void TPmColumn::SetColor(TColor Value)
{
    if (FAssignedValues.testFlag(cvColor) && Value == FColor)
        return;
    FColor = Value;
    FAssignedValues |= cvColor;
    Changed(false);
}

void TPmColumn::RefreshDefaultFont() const
{
    // Const because Font() calls it on every read. It copies only when the default really differs.
    // FFontLock is handed to CopyFontQuietly, and FontChanged returns early while that lock is
    // set, so this copy does not count as an assignment.
    if (FAssignedValues.testFlag(cvFont))
        return;
    TFont* source = DefaultFont();
    if (source && source != FFont.get() && !FFont->Equals(source))
        CopyFontQuietly(FFont.get(), source, const_cast<TPmColumn*>(this)->FFontLock);
}

TFont* TPmColumn::Font() const
{
    RefreshDefaultFont();
    return FFont.get();
}

// Goes through FFont's OnChange, so an assigned font is marked cvFont by FontChanged.
void TPmColumn::SetFont(TFont* Value) { FFont->Assign(Value); }

void TPmColumn::FontChanged()
{
    if (FFontLock)
        return;
    // Any change to the font made from outside the lock marks the font as assigned. The title then
    // refreshes its own default font from this one, and the grid repaints its editor.
    FAssignedValues |= cvFont;
    FTitle->RefreshDefaultFont();
    Changed(false);
    if (TPmCustomDBGrid* grid = Grid())
        grid->InvalidateEditor();
}

bool TPmColumn::ReadOnly() const
{
    return FAssignedValues.testFlag(cvReadOnly) ? FReadonly : DefaultReadOnly();
}

void TPmColumn::SetReadOnly(bool Value)
{
    // Same split as SetAlignment. A default column with an open link changes its field's read-only
    // flag, and a stored column records its own value.
    if (!FStored && GridLinkActive()) {
        if (TField* field = Field())
            field->SetReadOnly(Value);
        return;
    }
    if (FAssignedValues.testFlag(cvReadOnly) && Value == FReadonly)
        return;
    FReadonly = Value;
    FAssignedValues |= cvReadOnly;
    Changed(false);
}

// ---- widths ----

int TPmColumn::TrueWidth() const { return FAssignedValues.testFlag(cvWidth) ? FWidth : DefaultWidth(); }

int TPmColumn::WidthBase() const
{
    TPmCustomDBGrid* grid = Grid();
    // While the grid stretches, it sizes columns from FBaseWidth, so that is the width copied and
    // stored. Otherwise the true width is used.
    return grid && grid->StretchActive() ? FBaseWidth : TrueWidth();
}

int TPmColumn::Width() const
{
    TPmCustomDBGrid* grid = Grid();
    const bool streaming = grid && grid->IsStreaming();
    // A hidden or folded column reports minus the grid line width (-1 without a grid). While
    // streaming, the real width is written instead. Under stretching, the base width is written
    // rather than the stretched one.
    if (!Showing() && !streaming)
        return HiddenWidth(grid);
    if (!FAssignedValues.testFlag(cvWidth))
        return DefaultWidth();
    if (streaming && grid->StretchActive())
        return FBaseWidth;
    return FWidth;
}

void TPmColumn::UpdateDisplayWidth(int Value)
{
    TField* field = Field();
    if (!field)
        return;
    // Turns pixels back into characters, the inverse of DefaultWidth's DisplayWidth × digit + 4.
    // It rounds to the nearest value and never goes below 1. Example: 74 pixels with a 7-pixel
    // digit gives (74 + 3 - 4) / 7 = 10.
    const QFontMetrics metrics(Font()->ToQFont());
    int c = metrics.horizontalAdvance(u'0');
    if (c <= 0)
        c = metrics.averageCharWidth();
    // No usable measure: leave the field's width as it is.
    if (c <= 0)
        return;
    field->SetDisplayWidth(std::max(1, (Value + c / 2 - 4) / c));
}

void TPmColumn::SetWidth(int Value)
{
    TPmCustomDBGrid* grid = Grid();
    bool record = true;
    // For a default column in a grid whose handle exists and which keeps field widths in step, the
    // field's display width follows first. Under LayoutFromDataSet, a default column records a
    // width only if it already had one.
    if (!FStored && grid) {
        if (grid->HandleAllocated() && Field() && grid->UpdateFieldWidths())
            UpdateDisplayWidth(Value);
        record = !grid->LayoutFromDataSet() || FAssignedValues.testFlag(cvWidth);
    }
    // Only non-negative widths are clamped. SetWidthMin and SetWidthMax keep the minimum no larger
    // than the maximum.
    if (Value >= 0) {
        if (FWidthMin != -1)
            Value = std::max(Value, FWidthMin);
        if (FWidthMax != -1)
            Value = std::min(Value, FWidthMax);
    }
    if (record) {
        // A width equal to the default is recorded only when one is already assigned or the
        // collection is reading, so an untouched column keeps following its default. With column
        // lines, widths of 0 and up are accepted; without them, the lowest is 1.
        const bool streaming = Columns() && Columns()->Reading();
        const bool wanted = FAssignedValues.testFlag(cvWidth) || Value != DefaultWidth() || streaming;
        const int minimum = grid && grid->Options().testFlag(dgColLines) ? -1 : 0;
        if (wanted && Value > minimum)
            RecordWidth(Value);
    }
    Changed(false);
}

void TPmColumn::RecordWidth(int Value)
{
    TPmCustomDBGrid* grid = Grid();
    // The shown width is read before FWidth changes, so the grid's resize event fires only when
    // what is on screen really moved.
    const int oldShown = Width();
    // When the user sets a width while stretching is active, it is scaled back to the base scale:
    // base = width × StretchColumnsWidth / ClientWidth. Example: 150 px in a 600 px client with
    // 400 px of stretch columns gives a base of 100. A width that the stretch itself sets leaves
    // the base alone.
    if (grid && grid->StretchActive() && !grid->Stretching() && Value != FWidth && grid->StretchColumnsWidth() > 0
        && grid->ClientWidth() > 0)
        FBaseWidth = Value * grid->StretchColumnsWidth() / grid->ClientWidth();
    else if (!grid || !grid->StretchActive())
        FBaseWidth = Value;
    // The designed width is kept only while the grid loads.
    if (grid && grid->IsLoading())
        FDesignedWidth = Value;
    FWidth = Value;
    FAssignedValues |= cvWidth;
    if (grid) {
        if (Width() != oldShown)
            grid->ColumnResized(this);
        grid->StretchGrid();
    }
}

void TPmColumn::SetWidthBase(int Value)
{
    TPmCustomDBGrid* grid = Grid();
    // While stretching, only the base changes and the grid re-stretches. A negative base is
    // ignored.
    if (grid && grid->StretchActive()) {
        if (Value >= 0 && Value != FBaseWidth) {
            FBaseWidth = Value;
            grid->StretchGrid();
        }
        return;
    }
    SetWidth(Value);
}

void TPmColumn::SetWidthMax(int Value)
{
    // -1 means no limit, and lower values are ignored. A maximum below the minimum is raised to
    // the minimum, and a current width above the new maximum is cut down at once.
    if (Value < -1)
        return;
    if (Value != -1 && FWidthMin != -1 && Value < FWidthMin)
        Value = FWidthMin;
    FWidthMax = Value;
    if (Value != -1 && TrueWidth() > Value)
        SetWidth(Value);
    Changed(false);
}

void TPmColumn::SetWidthMin(int Value)
{
    // Mirrors SetWidthMax. A minimum above the maximum is lowered to it, and a narrower current
    // width is widened at once.
    if (Value < -1)
        return;
    if (Value != -1 && FWidthMax != -1 && Value > FWidthMax)
        Value = FWidthMax;
    FWidthMin = Value;
    if (Value != -1 && TrueWidth() < Value)
        SetWidth(Value);
    Changed(false);
}

// ---- visibility and the expand hierarchy ----

bool TPmColumn::Visible() const
{
    // A column counts as visible only when it and every ancestor have FVisible set.
    for (const TPmColumn* column = this; column; column = column->FParentColumn)
        if (!column->FVisible)
            return false;
    return true;
}

void TPmColumn::SetVisible(bool Value)
{
    if (Value == FVisible)
        return;
    FVisible = Value;
    Changed(true);
    if (TPmCustomDBGrid* grid = Grid())
        grid->StretchGrid();
}

bool TPmColumn::Expandable() const
{
    if (FExpandCols > 0)
        return true;
    TField* field = Field();
    // ADT and array fields can expand into their child columns even when ExpandCols is zero.
    return field && (field->DataType() == ftADT || field->DataType() == ftArray);
}

bool TPmColumn::Expanded() const { return FExpanded && Expandable(); }

bool TPmColumn::Showing() const
{
    // A column shows only when it and its ancestors are visible, it is not itself expanded, and
    // every ancestor is expanded. An expanded parent gives its place on screen to its children.
    if (!Visible() || Expanded())
        return false;
    for (const TPmColumn* parent = FParentColumn; parent; parent = parent->FParentColumn)
        if (!parent->Expanded())
            return false;
    return true;
}

void TPmColumn::SetExpanded(bool Value)
{
    if (Value == FExpanded)
        return;
    TPmCustomDBGrid* grid = Grid();
    // Without a grid, or while loading, only the flag is stored. Otherwise the grid's ExpandColumn
    // does the work and sets the state.
    if (!grid || grid->IsLoading()) {
        FExpanded = Value;
        Changed(true);
        return;
    }
    grid->ExpandColumn(this, Value);
}

void TPmColumn::SetExpandCols(int Value)
{
    // Negative counts are taken as 0.
    Value = std::max(Value, 0);
    if (Value == FExpandCols)
        return;
    FExpandCols = Value;
    Changed(true);
}

int TPmColumn::Depth() const
{
    int depth = 0;
    for (const TPmColumn* parent = FParentColumn; parent; parent = parent->FParentColumn)
        ++depth;
    return depth;
}

int TPmColumn::ExpandIndex() const
{
    // Gives the index of the last column in this column's group. Descendants are expected to
    // follow directly, so the scan stops at the first later column that is not one. Example: a
    // parent at 3 with children at 4 and 5 and an unrelated column at 6 gives 5.
    TPmGridColumns* columns = Columns();
    int last = Index();
    if (!columns || !Expandable())
        return last;
    for (int i = last + 1; i < columns->Count(); ++i) {
        bool descendant = false;
        for (TPmColumn* p = columns->Columns(i)->FParentColumn; p; p = p->FParentColumn)
            if (p == this) {
                descendant = true;
                break;
            }
        if (!descendant)
            break;
        last = i;
    }
    return last;
}

int TPmColumn::ExpandWidth() const
{
    if (!Visible())
        return 0;
    TPmCustomDBGrid* grid = Grid();
    // Gives the width taken on screen. A column that is not expanded gives its true width plus one
    // grid line (1 without a grid). An expanded one gives the sum over its direct children, each
    // of which recurses, and a hidden column adds nothing.
    if (!Expanded())
        return TrueWidth() + (grid ? grid->GridLineWidth() : 1);
    int sum = 0;
    TPmGridColumns* columns = Columns();
    for (int i = Index() + 1; columns && i <= ExpandIndex(); ++i)
        if (columns->Columns(i)->FParentColumn == this)
            sum += columns->Columns(i)->ExpandWidth();
    return sum;
}

// ---- moving ----

void TPmColumn::SetIndex(int Value)
{
    const int current = Index();
    if (Value < 0 || Value == current)
        return;
    TPmGridColumns* columns = Columns();
    TPmCustomDBGrid* grid = Grid();
    if (!columns || !grid) {
        TCollectionItem::SetIndex(Value);
        return;
    }
    // For a default column with an open link, the field and the item move inside one layout
    // bracket, so the grid never lays out with the two orders disagreeing.
    if (!FStored) {
        // A default column moves its field; the layout then follows the dataset.
        if (grid->DataLink()->Active() && Value < columns->Count()) {
            TPmColumn* target = columns->Columns(Value);
            TField* mine = Field();
            TField* theirs = target->Field();
            if (mine && theirs) {
                grid->BeginLayout();
                try {
                    mine->SetIndex(theirs->Index());
                    TCollectionItem::SetIndex(Value);
                } catch (...) {
                    grid->EndLayout();
                    throw;
                }
                grid->EndLayout();
                return;
            }
        }
        TCollectionItem::SetIndex(Value);
        return;
    }
    grid->BeginLayout();
    try {
        // A target past the end is taken as the last index.
        Value = std::min(Value, columns->Count() - 1);
        const int last = ExpandIndex();
        // A target inside the column's own group moves nothing.
        if (Value < current || Value > last) {
            // The group keeps its inner order: moving right, each member in
            // order goes to the target; moving left, each member from the
            // last one back, so the column ends first in its group.
            std::vector<TCollectionItem*> group;
            for (int i = current; i <= last; ++i)
                group.push_back(columns->Items(i));
            // Example: a group at 2..4 moved to 7. Each member in turn goes to 7 and pushes the
            // earlier ones down, so the group ends at 5..7 in its old order. Moved to 0 from the
            // back instead, it ends at 0..2.
            if (Value > last)
                for (TCollectionItem* item : group)
                    item->TCollectionItem::SetIndex(Value);
            else
                for (auto item = group.rbegin(); item != group.rend(); ++item)
                    (*item)->TCollectionItem::SetIndex(Value);
        }
    } catch (...) {
        grid->EndLayout();
        throw;
    }
    grid->EndLayout();
}

void TPmColumn::MoveTo(int ToIndex)
{
    if (ToIndex < 0 || ToIndex == Index())
        return;
    SetIndex(ToIndex);
}

// ---- texts ----

QString TPmColumn::DisplayText() const
{
    TField* field = Field();
    if (!field)
        return QString();
    // With FShowBlob, a memo field shows its whole string instead of its display text. The grid's
    // ColGetText gets the last word, and without a field the text is empty.
    QString text = FShowBlob && IsMemoType(field->DataType()) ? field->AsString() : field->DisplayText();
    if (TPmCustomDBGrid* grid = Grid())
        grid->ColGetText(const_cast<TPmColumn*>(this), text, tkDisplay);
    return text;
}

QString TPmColumn::EditText() const
{
    TField* field = Field();
    if (!field)
        return QString();
    // The raw memo string is used only when the field has no OnGetText handler, so a handler's
    // text is never bypassed.
    QString text = FEditMemo && IsMemoType(field->DataType()) && !field->OnGetText ? field->AsString()
                                                                                   : field->Text();
    if (TPmCustomDBGrid* grid = Grid())
        grid->ColGetText(const_cast<TPmColumn*>(this), text, tkEdit);
    return text;
}

void TPmColumn::SetEditText(const QString& Value)
{
    // An edit that leaves the text unchanged writes nothing and raises no change event. The grid
    // may rewrite the text in ColSetText before the field sees it, and ColTextChanged tells it
    // afterwards.
    if (Value == EditText())
        return;
    TField* field = Field();
    if (!field)
        return;
    TPmCustomDBGrid* grid = Grid();
    QString text = Value;
    if (grid)
        grid->ColSetText(this, text);
    // Mirrors the choice made in EditText, so a memo is read and written through the same path.
    if (FEditMemo && IsMemoType(field->DataType()) && !field->OnSetText)
        field->SetAsString(text);
    else
        field->SetText(text);
    if (grid)
        grid->ColTextChanged(this);
}

QString TPmColumn::GetDelimiter() const
{
    // The line delimiter takes precedence over the delimiter text. An empty delimiter text falls
    // back to the single character.
    if (FDelimiterLine)
        return QStringLiteral("\r\n");
    return FDelimiterText.isEmpty() ? QString(FDelimiterChar) : FDelimiterText;
}

QString TPmColumn::GetMultiSelectDisplayText(const QString& Text) const
{
    // Ellipsis mode applies only to multi-select list columns. It shows the first item followed by
    // " ...", or "..." alone when the text is empty. Example: "a,b,c" with ',' gives "a ..."; a
    // text without the delimiter is shown whole.
    if (!MultiSelectList() || FMultiSelectText != mstEllipsis)
        return Text;
    if (Text.isEmpty())
        return QStringLiteral("...");
    const int at = Text.indexOf(GetDelimiter());
    return at >= 0 ? Text.left(at) + QStringLiteral(" ...") : Text;
}

QString TPmColumn::GetDisplayName() const
{
    QString name;
    // A lookup-value column is named "result[field]". A nested field under a parent column uses
    // its short field name, because the parent's name is prefixed below, as in "Address.City".
    if (LookupColumn() == lcLookupValueField)
        name = QStringLiteral("%1[%2]").arg(LookupResultField(), FFieldName);
    else if (TField* field = FField; field && field->ParentField() && FParentColumn)
        name = field->FieldName();
    else
        name = FFieldName;
    if (name.isEmpty()) {
        const QString caption = FTitle->Caption();
        if (caption.isEmpty())
            return TCollectionItem::GetDisplayName();
        // With no name, the caption is shown in parentheses. A caption longer than 20 characters
        // is cut to its first 20 plus "...".
        name = u'(' + (caption.size() > 20 ? caption.left(20) + QStringLiteral("...") : caption) + u')';
    }
    if (FParentColumn)
        name = FParentColumn->DisplayName() + u'.' + name;
    return name;
}

// ---- check boxes and expand boxes ----

void TPmColumn::SetCheckBox(bool Value)
{
    if (Value == FCheckBox)
        return;
    FCheckBox = Value;
    // A check box and an expand box exclude each other, so turning the check box on turns both
    // expand-box modes off.
    if (Value) {
        FExpandBox = false;
        FExpandBoxTree = false;
    }
    ValidateImageDraw();
    Changed(true);
}

void TPmColumn::SetCheckBoxKind(TCheckBoxKind Value)
{
    if (Value == FCheckBoxKind)
        return;
    FCheckBoxKind = Value;
    Changed(false);
}

void TPmColumn::SetCheckBoxStyle(TCheckBoxStyle Value)
{
    if (Value == FCheckBoxStyle)
        return;
    FCheckBoxStyle = Value;
    Changed(false);
}

void TPmColumn::SetCheckBoxThemed(bool Value)
{
    if (Value == FCheckBoxThemed)
        return;
    FCheckBoxThemed = Value;
    Changed(false);
}

void TPmColumn::SetCheckBoxValues(const QString& Value)
{
    // An empty value restores the default pair, so the checked text never becomes empty this way.
    const QString value = Value.isEmpty() ? DefaultCheckBoxValues() : Value;
    if (value == FCheckBoxValues)
        return;
    FCheckBoxValues = value;
    Changed(false);
}

QString TPmColumn::CheckedText() const
{
    const int at = FCheckBoxValues.indexOf(u';');
    // Gives the text before the first ';'. Without a ';' it gives the whole value, capped at 255
    // characters. Example: "Yes;No" gives "Yes".
    return at < 0 ? FCheckBoxValues.left(255) : FCheckBoxValues.left(at);
}

QString TPmColumn::UncheckedText() const
{
    const int at = FCheckBoxValues.indexOf(u';');
    // Gives everything after the first ';'. Example: "Y;N;X" gives "N;X". Without a ';' the
    // unchecked text is empty.
    return at < 0 ? QString() : FCheckBoxValues.mid(at + 1);
}

bool TPmColumn::IsCheckBoxValue(bool Checked) const
{
    TField* field = Field();
    TPmCustomDBGrid* grid = Grid();
    // Without a field, the box shows row selection: it is checked when the link is active and the
    // current row is selected.
    if (!field)
        return (grid && grid->DataLink()->Active() && grid->IsCurrentRowSelected()) == Checked;
    QString text = field->AsString();
    if (grid)
        grid->ColGetText(const_cast<TPmColumn*>(this), text, tkEdit);
    // The field's string, after the grid's ColGetText, is compared to the checked or unchecked
    // text without regard to case.
    return text.compare(Checked ? CheckedText() : UncheckedText(), Qt::CaseInsensitive) == 0;
}

int TPmColumn::CheckBoxState() const
{
    // Gives 1 for checked and 0 for unchecked. A value matching neither, such as an empty field or
    // another text, gives 2.
    if (IsCheckBoxValue(true))
        return 1;
    return IsCheckBoxValue(false) ? 0 : 2;
}

namespace {

// Reduces a glyph index into the first family when the images cannot hold
// it, and gives -1 when it is still out of range.
int FitGlyphIndex(int Index, int ImageCount)
{
    // A negative count means no image list, so the index passes through. Example: index 4 with 3
    // images folds to 1. Index 5 with 2 images folds to 2, which is still out of range, so it
    // gives -1.
    if (ImageCount < 0)
        return Index;
    if (ImageCount <= Index)
        Index %= 3;
    return Index < ImageCount ? Index : -1;
}

}  // namespace

int TPmColumn::CheckBoxImageIndex(bool Themed, int ImageCount) const
{
    // The three states come in families of three, one family per check-box kind. Example: kind 1
    // in state 2 gives 5.
    const int index = CheckBoxState() + 3 * int(FCheckBoxKind);
    // Themed glyphs come in one family only.
    if (Themed && ImageCount < 0)
        return index % 3;
    return FitGlyphIndex(index, ImageCount);
}

bool TPmColumn::IsExpandableBox() const
{
    TPmCustomDBGrid* grid = Grid();
    // In tree mode, expandability comes from the tree view's row state for the current row.
    // Otherwise it comes from the FExpandBox flag alone.
    if (FExpandBoxTree)
        return grid && grid->TreeView()->Active() && (grid->TreeView()->RowState() & 4) != 0;
    return FExpandBox;
}

bool TPmColumn::IsExpandedBox() const
{
    TPmCustomDBGrid* grid = Grid();
    if (FExpandBoxTree)
        return grid && grid->TreeView()->Active() && (grid->TreeView()->RowState() & 2) != 0;
    // Outside tree mode, a row is expanded only while FExpandedRow holds its bookmark.
    // ToggleExpandBox sets that bookmark only for as long as the OnCellExpand handler runs.
    if (!FExpandBox || !grid || !grid->DataLink()->Active() || FExpandedRow.isEmpty())
        return false;
    TDataSet* dataSet = grid->DataLink()->DataSet();
    return dataSet->CompareBookmarks(dataSet->Bookmark(), FExpandedRow) == 0;
}

int TPmColumn::ExpandBoxImageIndex(bool Themed, int ImageCount) const
{
    // Gives 0 for expandable and closed, 1 for expanded and 2 for not expandable. The box size
    // picks the family of three.
    int index = !IsExpandableBox() ? 2 : IsExpandedBox() ? 1 : 0;
    const int index3 = index + 3 * int(FExpandBoxSize);
    if (Themed && ImageCount < 0)
        return index3 % 3;
    return FitGlyphIndex(index3, ImageCount);
}

void TPmColumn::SetExpandBox(bool Value)
{
    if (Value == FExpandBox)
        return;
    FExpandBox = Value;
    // Turning the box on turns the check box off and transparency on. Turning it off also leaves
    // tree mode, since tree mode needs the box.
    if (Value) {
        FCheckBox = false;
        FTransparent = true;
    } else {
        FExpandBoxTree = false;
    }
    ValidateImageDraw();
    Changed(true);
}

void TPmColumn::SetExpandBoxTree(bool Value)
{
    // Tree mode sets both flags together. It needs an image margin for its indent: 20 when none is
    // set, and back to 0 when the mode ends.
    if (Value == FExpandBoxTree && Value == FExpandBox)
        return;
    FExpandBoxTree = Value;
    FExpandBox = Value;
    if (!Value) {
        FImageMargin = 0;
    } else {
        if (FImageMargin == 0)
            FImageMargin = 20;
        FCheckBox = false;
        FTransparent = true;
    }
    ValidateImageDraw();
    Changed(true);
}

void TPmColumn::SetExpandBoxSize(TExpandBoxSize Value)
{
    if (Value == FExpandBoxSize)
        return;
    FExpandBoxSize = Value;
    Changed(false);
}

void TPmColumn::SetExpandBoxThemed(bool Value)
{
    if (Value == FExpandBoxThemed)
        return;
    FExpandBoxThemed = Value;
    Changed(false);
}

void TPmColumn::ValidateImageDraw()
{
    // Boxes may only use the alignment, opposite or center placement. Any other placement falls
    // back to center.
    if ((FCheckBox || FExpandBox) && FImageDraw != idAlignment && FImageDraw != idOpposite && FImageDraw != idCenter)
        FImageDraw = idCenter;
}

// ---- images ----

void TPmColumn::SetImageDraw(TImageDraw Value)
{
    FImageDraw = Value;
    ValidateImageDraw();
    Changed(false);
}

void TPmColumn::SetImageMargin(int Value)
{
    // Negative margins become 0. A zero margin ends tree mode, the same pairing SetExpandBoxTree
    // keeps.
    Value = std::max(Value, 0);
    FImageMargin = Value;
    if (Value == 0)
        FExpandBoxTree = false;
    Changed(false);
}

void TPmColumn::SetImageOffsetX(int Value)
{
    FImageOffsetX = Value;
    Changed(false);
}

void TPmColumn::SetImageOffsetY(int Value)
{
    FImageOffsetY = Value;
    Changed(false);
}

void TPmColumn::SetImages(TCustomImageList* Value)
{
    if (Value == FImages)
        return;
    FImages = Value;
    TPmCustomDBGrid* grid = Grid();
    if (Value && grid) {
        Value->FreeNotification(grid);
        // A list without a background colour chosen in the designer is
        // meant to be drawn see-through.
        const TComponentState state = grid->ComponentState();
        if (state.testFlag(csDesigning) && !state.testFlag(csLoading) && !FTransparent &&
            int32_t(Value->BkColor()) == clNone)
            FTransparent = true;
    }
    Changed(false);
}

void TPmColumn::SetTransparentColor(TColor Value)
{
    FTransparentColor = Value;
    Changed(false);
}

void TPmColumn::SetTransparent(bool Value)
{
    FTransparent = Value;
    Changed(false);
}

void TPmColumn::SetWallpaper(bool Value)
{
    FWallpaper = Value;
    Changed(false);
}

// ---- plain look settings ----

void TPmColumn::SetAutoNumber(bool Value)
{
    if (Value == FAutoNumber)
        return;
    FAutoNumber = Value;
    Changed(true);
}

void TPmColumn::SetButtonStyle(TPmColumnButtonStyle Value)
{
    if (Value == FButtonStyle)
        return;
    FButtonStyle = Value;
    Changed(false);
}

void TPmColumn::SetDelimiterChar(QChar Value)
{
    // A null character becomes ','. A change is reported only for multi-select list columns, whose
    // text is the only text using the delimiter.
    FDelimiterChar = Value.isNull() ? QChar(u',') : Value;
    if (MultiSelectList())
        Changed(false);
}

void TPmColumn::SetDelimiterLine(bool Value)
{
    FDelimiterLine = Value;
    if (MultiSelectList())
        Changed(false);
}

void TPmColumn::SetDelimiterText(const QString& Value)
{
    FDelimiterText = Value;
    if (MultiSelectList())
        Changed(false);
}

void TPmColumn::SetDropDownRows(int Value)
{
    // Negative counts are taken as 0.
    FDropDownRows = std::max(Value, 0);
    Changed(false);
}

void TPmColumn::SetDropDownWidth(int Value)
{
    FDropDownWidth = std::max(Value, 0);
    Changed(false);
}

void TPmColumn::SetEllipsis(bool Value)
{
    FEllipsis = Value;
    Changed(false);
}

void TPmColumn::SetExpandStyle(TPmColumnExpandStyle Value)
{
    if (Value == FExpandStyle)
        return;
    FExpandStyle = Value;
    Changed(true);
}

void TPmColumn::SetMultiSelectText(TMultiSelectText Value)
{
    FMultiSelectText = Value;
    if (MultiSelectList())
        Changed(false);
}

void TPmColumn::SetQuickDraw(bool Value)
{
    FQuickDraw = Value;
    Changed(false);
}

void TPmColumn::SetShowBlob(bool Value)
{
    FShowBlob = Value;
    Changed(false);
}

void TPmColumn::SetShowEdit(bool Value)
{
    if (Value == FShowEdit)
        return;
    FShowEdit = Value;
    Changed(true);
}

void TPmColumn::SetSuppressRTL(bool Value)
{
    FSuppressRTL = Value;
    Changed(false);
}

void TPmColumn::SetToolTips(bool Value)
{
    FToolTips = Value;
    Changed(false);
}

void TPmColumn::SetToolTipsWidth(TToolTipsWidth Value)
{
    FToolTipsWidth = Value;
    Changed(false);
}

void TPmColumn::SetVAlignment(TVAlignment Value)
{
    FVAlignment = Value;
    Changed(false);
}

void TPmColumn::SetWordWrap(bool Value)
{
    FWordWrap = Value;
    Changed(false);
}

void TPmColumn::SetPopupMenu(TPopupMenu* Value)
{
    FPopupMenu = Value;
    if (Value && Grid())
        Value->FreeNotification(Grid());
}

void TPmColumn::SetDropDownMenu(TPopupMenu* Value)
{
    if (Value == FDropDownMenu)
        return;
    FDropDownMenu = Value;
    if (Value && Grid())
        Value->FreeNotification(Grid());
    // The button style follows the menu only between auto and drop-down-menu. Any other chosen
    // style stays as it is.
    if (Value && FButtonStyle == cbsAuto)
        SetButtonStyle(cbsDropDownMenu);
    else if (!Value && FButtonStyle == cbsDropDownMenu)
        SetButtonStyle(cbsAuto);
}

bool TPmColumn::CanShowEditor() const
{
    // No inline editor is offered for check boxes, auto numbers or expand boxes without a margin.
    // An expand box with a margin keeps its editor.
    return FShowEdit && !FCheckBox && !(FExpandBox && FImageMargin <= 0) && !FAutoNumber;
}


// ---- toggling and images ----

void TPmColumn::ToggleCheckBoxValue()
{
    TPmCustomDBGrid* grid = Grid();
    // Nothing happens on a closed or empty dataset. Without a field, the click toggles the row's
    // selection, matching IsCheckBoxValue.
    if (!FCheckBox || !grid || !grid->DataLink()->Active() || grid->DataSet()->IsEmpty())
        return;
    TField* field = Field();
    if (!field) {
        grid->ToggleRowSelection();
        return;
    }
    if (!grid->CanEditCheckBox(this))
        return;
    QString current = field->AsString();
    grid->ColGetText(this, current, tkEdit);
    // Any text other than the checked text becomes checked, so an empty or third value goes to
    // checked, and checked goes to unchecked. The grid can refuse the change through
    // CanEditCheckBox and rewrite the text through ColSetText.
    QString text = current.compare(CheckedText(), Qt::CaseInsensitive) != 0 ? CheckedText() : UncheckedText();
    grid->ColSetText(this, text);
    field->SetAsString(text);
    grid->ColTextChanged(this);
}

void TPmColumn::ToggleExpandBox()
{
    TPmCustomDBGrid* grid = Grid();
    if (!IsExpandableBox() || !grid || !grid->DataLink()->Active() || grid->DataSet()->IsEmpty())
        return;
    if (FExpandBoxTree) {
        // The tree mode's expand box is handled by the grid's tree rows, not by this column's
        // bookmark.
        grid->ToggleTreeRow(this);
        return;
    }
    // The glyph shows "expanded" only while the handler runs.
    FExpandedRow = grid->DataSet()->Bookmark();
    grid->InvalidateColumn(this);
    // The bookmark is cleared and the column repainted even when the handler throws, so the glyph
    // never stays "expanded".
    try {
        if (grid->OnCellExpand)
            grid->OnCellExpand(grid, this);
    } catch (...) {
        FExpandedRow.clear();
        grid->InvalidateColumn(this);
        throw;
    }
    FExpandedRow.clear();
    grid->InvalidateColumn(this);
}

int TPmColumn::ImageLevel() const
{
    TPmCustomDBGrid* grid = Grid();
    // The tree level, which indents the image in tree mode; 0 otherwise.
    return FExpandBoxTree && grid && grid->TreeView()->Active() ? grid->TreeView()->Level() : 0;
}

int TPmColumn::ImageIndex() const
{
    // Box glyphs fold into the first family when the images hold fewer.
    const int count = FImages ? FImages->Count() : -1;
    if (FCheckBox)
        return CheckBoxImageIndex(false, count);
    if (FExpandBox)
        return ExpandBoxImageIndex(false, count);
    TField* field = Field();
    if (!field)
        return -1;
    // Otherwise a boolean field gives 1 or 0, and -1 when null. A text equal to the true or false
    // string gives 1 or 0, a whole-number text is used as the index itself, and anything else
    // gives -1.
    if (field->DataType() == ftBoolean)
        return field->IsNull() ? -1 : field->AsBoolean() ? 1 : 0;
    const QString text = field->Text();
    if (text == QLatin1String(DbConsts::STextFalse))
        return 0;
    if (text == QLatin1String(DbConsts::STextTrue))
        return 1;
    int value = -1;
    return TryStrToInt(text, value) ? value : -1;
}

int TPmColumn::OptimalWidth() const
{
    TPmCustomDBGrid* grid = Grid();
    if (!grid || !grid->DataLink()->Active())
        return WidthBase();
    TPmGridDataLink* link = grid->DataLink();
    const QFontMetrics metrics(Font()->ToQFont());
    int result = 0;
    // Measures only the records the data link buffers. The link's active record is moved over each
    // row and put back, even when a row throws.
    const int saved = link->ActiveRecord();
    try {
        for (int row = 0; row < link->RecordCount(); ++row) {
            link->SetActiveRecord(row);
            const QString text = DisplayText();
            // Each text gets 4 pixels. In tree mode it also gets the margin times (level + 1) plus
            // one; an empty box cell gets 16 pixels instead. Example: a 50-pixel text at level 1
            // with margin 20 gives 50 + 4 + 40 + 1 = 95.
            int width = WidestLine(metrics, text) + 4;
            if (FImageMargin > 0)
                width += (ImageLevel() + 1) * FImageMargin + 1;
            else if ((FCheckBox || FExpandBox) && text.isEmpty())
                width += 16;
            result = std::max(result, width);
        }
    } catch (...) {
        link->SetActiveRecord(saved);
        throw;
    }
    link->SetActiveRecord(saved);
    // With no buffered rows the result stays 0, and the title is not considered.
    if (result > 4 && grid->Options().testFlag(dgTitles) && !grid->Options().testFlag(dgTitleWidthOff)) {
        const QFontMetrics titleMetrics(FTitle->Font()->ToQFont());
        result = std::max(result,
                          WidestLine(titleMetrics, FTitle->Caption()) + 2 * grid->GridStyle()->TitleColMargin() + 4);
    }
    return result;
}

// ---- storage rules ----

bool TPmColumn::IsAlignmentStored() const
{
    // Stored only when assigned and different from the current default, so a value that has come
    // to equal the default is not written.
    return FAssignedValues.testFlag(cvAlignment) && FAlignment != DefaultAlignment();
}

bool TPmColumn::IsCheckBoxValuesStored() const { return FCheckBoxValues != DefaultCheckBoxValues(); }

bool TPmColumn::IsColorStored() const { return FAssignedValues.testFlag(cvColor) && FColor != DefaultColor(); }

bool TPmColumn::IsFilterListStored() const { return FFilterList && FFilterList->Count() > 0; }

bool TPmColumn::IsFontStored() const
{
    if (!FAssignedValues.testFlag(cvFont))
        return false;
    TFont* font = DefaultFont();
    // Without a grid, DefaultFont is FFont itself, so an assigned font is always stored in that
    // case.
    return !font || font == FFont.get() || !FFont->Equals(font);
}

bool TPmColumn::IsPickListStored() const { return FPickList && FPickList->Count() > 0; }
bool TPmColumn::IsPickTextStored() const { return FPickText && FPickText->Count() > 0; }

bool TPmColumn::IsReadOnlyStored() const
{
    return FAssignedValues.testFlag(cvReadOnly) && FReadonly != DefaultReadOnly();
}

bool TPmColumn::IsWidthStored() const
{
    if (!FAssignedValues.testFlag(cvWidth))
        return false;
    TPmCustomDBGrid* grid = Grid();
    // Compared in the scale that Width streams: the base width while stretching. A width of 64 is
    // stored even when it equals the default.
    const int width = grid && grid->StretchActive() ? FBaseWidth : FWidth;
    return width != DefaultWidth() || width == 64;
}

// ---- defaults and copying ----

void TPmColumn::RestoreDefaults()
{
    // The font flag is read before FAssignedValues is cleared, and is what gets passed to Changed
    // at the end.
    const bool fontAssigned = FAssignedValues.testFlag(cvFont);
    FTitle->RestoreDefaults();
    FTotalHeader->RestoreDefaults();
    FTotalValues->RestoreDefaults();
    FTotalFields->RestoreDefaults();
    FTotalFooter->RestoreDefaults();
    FAssignedValues = {};
    // With cvFont cleared, the font is quietly recopied from its default.
    RefreshDefaultFont();
    FPickList.reset();
    FPickText.reset();
    FPickData.reset();
    FFilterData.reset();
    FFilterList.reset();
    FFilterText.clear();
    FPickTextFormat.clear();
    FHint.clear();
    FEditorHint.clear();
    FDelimiterText.clear();
    FKeyField.clear();
    FLookupKeyField.clear();
    FLookupListFields.clear();
    FLookupListTitles.clear();
    FLookupListWidths.clear();
    FLookupResultField.clear();
    FLookupDataSet = nullptr;
    FPopupMenu = nullptr;
    FDropDownMenu = nullptr;
    // Goes through the setter, unlike the fields around it.
    SetButtonStyle(cbsAuto);
    FDropDownRows = 0;
    FDropDownWidth = 0;
    FEllipsis = true;
    FShowBlob = true;
    FShowEdit = true;
    FWordWrap = true;
    FVAlignment = tvCenter;
    FImageDraw = idCenter;
    FQuickDraw = true;
    FTransparent = false;
    FWallpaper = false;
    FWidthMax = -1;
    FWidthMin = -1;
    FImageMargin = 0;
    FImageOffsetX = 0;
    FImageOffsetY = 0;
    FCheckBox = false;
    FCheckBoxThemed = false;
    FCheckBoxKind = ckCheck;
    FCheckBoxStyle = cbAuto;
    FCheckBoxToggle = ctOnCellClick;
    FCheckBoxValues = DefaultCheckBoxValues();
    FToolTips = true;
    FToolTipsWidth = ttAutoWidth;
    FTransparentColor = clNone;
    FPickOptions = TPmPickOptions(poSelectPickText | poAcceptPickList);
    FListOptions = TPmListOptions(loAutoComplete | loAutoCloseEditor | loSelectNextValue | loAllowClearValue
                                  | loShowToday | loAllowChangeOrder | loAllowColumnResize);
    FSuppressRTL = false;
    FAutoNumber = false;
    FEditMemo = true;
    FExpandCols = 0;
    FExpandStyle = cesAuto;
    FDialogOptions = TDialogOptions(doShowColumn | doItemEnabled);
    FCharCase = ecNormal;
    FCalendarDepth = cdDecade;
    FExpandBox = false;
    FExpandBoxTree = false;
    FExpandBoxSize = ebLarge;
    FExpandBoxThemed = false;
    FExpandBoxToggle = etOnCellClick;
    FDelimiterChar = u',';
    FDelimiterLine = false;
    FMultiSelectText = mstEllipsis;
    FDesignedWidth = -1;
    FBaseWidth = 64;
    FReport->RestoreDefaults();
    Changed(fontAssigned);
}

void TPmColumn::Assign(TPersistent* Source)
{
    // Sources that are not columns go to the base class. The collection's update bracket is closed
    // even when a setter throws.
    auto* source = DynamicAs<TPmColumn>(Source);
    if (!source) {
        TCollectionItem::Assign(Source);
        return;
    }
    TCollection* collection = Collection();
    if (collection)
        collection->BeginUpdate();
    try {
        // The reset means that only the values the source had assigned become assigned here.
        RestoreDefaults();
        // The field name is bound first, so the setters that follow act on the new binding. A
        // default column with an open link then writes alignment and read-only into its field.
        SetFieldName(source->FFieldName);
        const TPmColumnValues values = source->FAssignedValues;
        if (values.testFlag(cvColor))
            SetColor(source->Color());
        if (values.testFlag(cvWidth)) {
            // The base width is copied, which is the stretched-scale value while the source's grid
            // stretches.
            SetWidth(source->WidthBase());
            // A copied width stays a set width even where it equals the default.
            if (!FAssignedValues.testFlag(cvWidth))
                RecordWidth(source->WidthBase());
        }
        if (values.testFlag(cvFont))
            SetFont(source->Font());
        if (values.testFlag(cvAlignment))
            SetAlignment(source->Alignment());
        if (values.testFlag(cvReadOnly))
            SetReadOnly(source->ReadOnly());
        FTitle->Assign(source->FTitle.get());
        SetButtonStyle(source->FButtonStyle);
        if (source->FPickList)
            SetPickList(source->FPickList.get());
        SetPopupMenu(source->FPopupMenu);
        FVisible = source->FVisible;
        FExpanded = source->FExpanded;
        FEllipsis = source->FEllipsis;
        FShowBlob = source->FShowBlob;
        FShowEdit = source->FShowEdit;
        FWordWrap = source->FWordWrap;
        FVAlignment = source->FVAlignment;
        FImageDraw = source->FImageDraw;
        FQuickDraw = source->FQuickDraw;
        FTransparent = source->FTransparent;
        FWallpaper = source->FWallpaper;
        // After the reset the minimum is -1, so the maximum is taken as is. The minimum is then
        // clamped against it, which keeps the source's pair intact.
        SetWidthMax(source->FWidthMax);
        SetWidthMin(source->FWidthMin);
        FImageMargin = source->FImageMargin;
        FImageOffsetX = source->FImageOffsetX;
        FImageOffsetY = source->FImageOffsetY;
        FCheckBox = source->FCheckBox;
        FCheckBoxThemed = source->FCheckBoxThemed;
        FCheckBoxKind = source->FCheckBoxKind;
        FCheckBoxStyle = source->FCheckBoxStyle;
        FCheckBoxToggle = source->FCheckBoxToggle;
        FCheckBoxValues = source->FCheckBoxValues;
        FHint = source->FHint;
        FEditorHint = source->FEditorHint;
        FToolTips = source->FToolTips;
        FToolTipsWidth = source->FToolTipsWidth;
        SetImages(source->FImages);
        FTransparentColor = source->FTransparentColor;
        if (source->FPickText)
            SetPickText(source->FPickText.get());
        FPickTextFormat = source->FPickTextFormat;
        FPickOptions = source->FPickOptions;
        FListOptions = source->FListOptions;
        FSuppressRTL = source->FSuppressRTL;
        FAutoNumber = source->FAutoNumber;
        SetDropDownMenu(source->FDropDownMenu);
        FDropDownRows = source->FDropDownRows;
        FDropDownWidth = source->FDropDownWidth;
        FExpandCols = source->FExpandCols;
        FExpandStyle = source->FExpandStyle;
        FDialogOptions = source->FDialogOptions;
        if (source->FLookupDataSet)
            SetLookupDataSet(source->FLookupDataSet);
        FKeyField = source->FKeyField;
        FLookupKeyField = source->FLookupKeyField;
        FLookupListFields = source->FLookupListFields;
        FLookupListTitles = source->FLookupListTitles;
        FLookupListWidths = source->FLookupListWidths;
        FLookupResultField = source->FLookupResultField;
        FTotalHeader->Assign(source->FTotalHeader.get());
        FTotalValues->Assign(source->FTotalValues.get());
        FTotalFields->Assign(source->FTotalFields.get());
        FTotalFooter->Assign(source->FTotalFooter.get());
        FEditMemo = source->FEditMemo;
        FCharCase = source->FCharCase;
        if (source->FFilterData)
            FilterData()->Assign(source->FFilterData.get());
        if (source->FFilterList)
            FilterList()->Assign(source->FFilterList.get());
        FFilterText = source->FFilterText;
        FCalendarDepth = source->FCalendarDepth;
        FExpandBox = source->FExpandBox;
        FExpandBoxTree = source->FExpandBoxTree;
        FExpandBoxSize = source->FExpandBoxSize;
        FExpandBoxThemed = source->FExpandBoxThemed;
        FExpandBoxToggle = source->FExpandBoxToggle;
        FDelimiterChar = source->FDelimiterChar;
        FDelimiterLine = source->FDelimiterLine;
        FDelimiterText = source->FDelimiterText;
        FMultiSelectText = source->FMultiSelectText;
        FReport->Assign(source->FReport.get());
    } catch (...) {
        if (collection)
            collection->EndUpdate();
        throw;
    }
    if (collection)
        collection->EndUpdate();
}

}  // namespace PmGrids

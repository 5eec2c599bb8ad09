// The total objects of a column and the grid's total settings.
//
// A total object stores only what was assigned to it; everything else is
// derived from its column and grid on every read, so a grid's font or
// colour change reaches every total that did not choose its own. A total
// never holds on to a field between reads: the datasets behind it may close
// and reopen at any time. Only a running computation keeps its field, for
// the length of the run.

#include "pack/grid/PmGridTotals.h"

#include "pack/grid/PmGridColumns.h"
#include "pack/grid/PmGridHelpers.h"
#include "pack/grid/PmGridScopes.h"
#include "pack/grid/PmGrids.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/DbConsts.h"
#include "platform/db/Field.h"
#include "platform/db/FieldTypes.h"

namespace PmGrids {

namespace {

// The owning column is found only through a values collection; for any other collection, or none,
// the total starts without a column and so without a grid.
TPmColumn* ColumnOf(TCollection* Collection)
{
    auto* values = DynamicAs<TPmColumnTotalValues>(Collection);
    return values ? values->Column() : nullptr;
}

}  // namespace

// =====================================================================
// TPmColumnTotal
// =====================================================================

TPmColumnTotal::TPmColumnTotal(TCollection* Collection)
    : TCollectionItem(nullptr), FColumn(ColumnOf(Collection)), FFont(new TFont)
{
    // A font change counts as the user's choice unless FFontLock is held; Font() holds the lock
    // while it copies the default in, so a derived copy never marks the font as assigned.
    FFont->OnChange = [this](TObject*) { FontChanged(); };
    // Joined only now, so the collection announces a fully built item.
    SetCollection(Collection);
}

// Used for totals a column owns directly, outside any collection; GetOwner then falls back to the
// column.
TPmColumnTotal::TPmColumnTotal(TPmColumn* AColumn) : TCollectionItem(nullptr), FColumn(AColumn), FFont(new TFont)
{
    FFont->OnChange = [this](TObject*) { FontChanged(); };
}

TPmColumnTotal::~TPmColumnTotal() = default;

// The grid is reached through the column on every call, so a total without a column reads every
// default from its own fallbacks.
TPmCustomDBGrid* TPmColumnTotal::Grid() const { return FColumn ? FColumn->Grid() : nullptr; }

TPersistent* TPmColumnTotal::GetOwner() const
{
    if (Collection())
        return Collection();
    return FColumn;
}

TAlignment TPmColumnTotal::DefaultAlignment() const { return FColumn ? FColumn->Alignment() : taLeftJustify; }

TColor TPmColumnTotal::DefaultColor() const
{
    TPmCustomDBGrid* grid = Grid();
    // Without a grid the colour falls back to clBtnFace.
    return grid ? grid->Totals()->Color() : TColor(clBtnFace);
}

// The default font is looked up in order: the grid's totals font, then the column's font. Only
// when neither exists is it null, and Font() then leaves FFont unchanged.
TFont* TPmColumnTotal::DefaultFont() const
{
    if (TPmCustomDBGrid* grid = Grid())
        return grid->Totals()->Font();
    return FColumn ? FColumn->Font() : nullptr;
}

TAlignment TPmColumnTotal::Alignment() const
{
    // The assigned flag decides, not the stored value. An alignment set explicitly stays put even
    // when the column's alignment later changes.
    return FAssignedValues.testFlag(cvTotalAlignment) ? FAlignment : DefaultAlignment();
}

void TPmColumnTotal::SetAlignment(TAlignment Value)
{
    // The early return needs both the flag and an equal value. Setting the same value as the
    // current default still marks it as assigned, which cuts the total off from later column
    // changes.
    if (FAssignedValues.testFlag(cvTotalAlignment) && Value == FAlignment)
        return;
    FAlignment = Value;
    FAssignedValues |= cvTotalAlignment;
    Repaint();
}

TColor TPmColumnTotal::Color() const { return FAssignedValues.testFlag(cvTotalColor) ? FColor : DefaultColor(); }

void TPmColumnTotal::SetColor(TColor Value)
{
    if (FAssignedValues.testFlag(cvTotalColor) && Value == FColor)
        return;
    FColor = Value;
    FAssignedValues |= cvTotalColor;
    Repaint();
}

// A font that was not assigned is refreshed from the default on each read. The source != FFont
// check keeps it from copying onto itself, and the Equals check skips copies that are not needed.
TFont* TPmColumnTotal::Font() const
{
    if (!FAssignedValues.testFlag(cvTotalFont)) {
        TFont* source = DefaultFont();
        if (source && source != FFont.get() && !FFont->Equals(source))
            CopyFontQuietly(FFont.get(), source, const_cast<TPmColumnTotal*>(this)->FFontLock);
    }
    return FFont.get();
}

void TPmColumnTotal::FontChanged()
{
    // Set only while Font() copies the default in; that copy must not flip the assigned flag.
    if (FFontLock)
        return;
    FAssignedValues |= cvTotalFont;
    // A null total makes TotalChanged call LayoutChanged and invalidate the editor, instead of
    // only repainting the total rows.
    if (FColumn)
        FColumn->TotalChanged(nullptr);
}

void TPmColumnTotal::SetCaption(const QString& Value)
{
    if (FAssignedValues.testFlag(cvTotalCaption) && Value == FCaption)
        return;
    FCaption = Value;
    FAssignedValues |= cvTotalCaption;
    Repaint();
}

// Changing what the total shows goes through Rebind, because the field it reads and the need for a
// computation both depend on it.
void TPmColumnTotal::SetTotalResult(TTotalResult Value)
{
    if (Value == FTotalResult)
        return;
    FTotalResult = Value;
    Rebind();
}

void TPmColumnTotal::SetFieldName(const QString& Value)
{
    if (Value == FFieldName)
        return;
    FFieldName = Value;
    Rebind();
}

// Drops any bound field first. A computed total asks the grid for a new computation; every other
// kind only repaints.
void TPmColumnTotal::Rebind()
{
    UnbindFields();
    TPmCustomDBGrid* grid = Grid();
    if (grid && FTotalResult == trCalcValue)
        grid->UpdateTotals(true);
    else
        Repaint();
}

void TPmColumnTotal::Repaint()
{
    if (FColumn)
        FColumn->TotalChanged(this);
}

TField* TPmColumnTotal::Field() const
{
    // FField is set only between the cpReset and cpFinal passes of a computation; at any other
    // time the field is looked up again by name.
    if (FField)
        return FField;
    TPmCustomDBGrid* grid = Grid();
    if (!grid)
        return nullptr;
    // When the total has no field name, data and computed totals use the column's field. FColumn
    // is not null here, because a grid was found through it.
    if (FTotalResult == trDataField || FTotalResult == trCalcValue) {
        TDataSet* dataSet = grid->DataLink()->Active() ? grid->DataSet() : nullptr;
        if (!dataSet)
            return nullptr;
        return dataSet->FindField(FFieldName.isEmpty() ? FColumn->FieldName() : FFieldName);
    }
    // A totals-dataset field needs its own name; there is no fallback to the column's field.
    if (FTotalResult == trTotalField && !FFieldName.isEmpty()) {
        TPmTotalDataLink* link = grid->Totals()->DataLink();
        return link->Active() ? link->DataSet()->FindField(FFieldName) : nullptr;
    }
    return nullptr;
}

QString TPmColumnTotal::GetDisplayText() const
{
    switch (FTotalResult) {
    case trNone:
        return QString();
    case trCaption: {
        TPmCustomDBGrid* grid = Grid();
        // SelectedVariant chooses the caption text according to whether the totals currently have
        // a selection.
        return SelectedVariant(FCaption, grid && grid->Totals()->Selected());
    }
    case trDataField:
        // A data total with no field name shows what the column itself shows.
        if (FFieldName.isEmpty())
            return FColumn ? FColumn->DisplayText() : QString();
        [[fallthrough]];
    case trTotalField: {
        // The fields object reads the record the grid chose for its row.
        TField* field = Field();
        return field ? field->DisplayText() : QString();
    }
    case trCalcValue:
        // For a computed total the caption holds the formatted result that SetValue wrote.
        return FCaption;
    }
    return QString();
}

void TPmColumnTotal::RestoreDefaults()
{
    // Read before the flags are cleared. If the font was assigned, its reset needs a relayout
    // (null total); otherwise a repaint of this total is enough.
    const bool font = FAssignedValues.testFlag(cvTotalFont);
    // The caption flag and the caption are kept; only colour, alignment and font go back to being
    // derived.
    FAssignedValues &= ~TPmColumnValues(cvTotalColor | cvTotalAlignment | cvTotalFont);
    FEllipsis = true;
    FWordWrap = true;
    FVAlignment = tvCenter;
    FHint.clear();
    FToolTips = true;
    FToolTipsWidth = ttAutoWidth;
    FImageIndex = -1;
    FPopupMenu = nullptr;
    FTotalBox = tbAuto;
    FVisible = true;
    if (FColumn)
        FColumn->TotalChanged(font ? nullptr : this);
}

// Appearance values are copied only where the source assigned them, and through the setters.
// Values the source left at default keep the target's own assignments.
void TPmColumnTotal::Assign(TPersistent* Source)
{
    auto* source = DynamicAs<TPmColumnTotal>(Source);
    if (!source) {
        TCollectionItem::Assign(Source);
        return;
    }
    // Field name and result kind are written directly, without Rebind. The single Repaint at the
    // end is the only notification this method sends.
    FFieldName = source->FFieldName;
    const TPmColumnValues assigned = source->FAssignedValues;
    if (assigned.testFlag(cvTotalAlignment))
        SetAlignment(source->FAlignment);
    if (assigned.testFlag(cvTotalColor))
        SetColor(source->FColor);
    if (assigned.testFlag(cvTotalCaption))
        SetCaption(source->FCaption);
    if (assigned.testFlag(cvTotalFont))
        SetFont(source->FFont.get());
    FEllipsis = source->FEllipsis;
    FWordWrap = source->FWordWrap;
    FVAlignment = source->FVAlignment;
    FHint = source->FHint;
    FToolTips = source->FToolTips;
    FToolTipsWidth = source->FToolTipsWidth;
    FImageIndex = source->FImageIndex;
    FPopupMenu = source->FPopupMenu;
    FTotalBox = source->FTotalBox;
    FTotalResult = source->FTotalResult;
    FVisible = source->FVisible;
    Repaint();
}

bool TPmColumnTotal::IsAlignmentStored() const
{
    // Stored only when assigned and different from the current default, so an assigned value that
    // equals the default is not written out.
    return FAssignedValues.testFlag(cvTotalAlignment) && FAlignment != DefaultAlignment();
}

bool TPmColumnTotal::IsColorStored() const
{
    return FAssignedValues.testFlag(cvTotalColor) && FColor != DefaultColor();
}

bool TPmColumnTotal::IsFontStored() const { return FAssignedValues.testFlag(cvTotalFont); }

// ---- the fields rows ----

TPmColumnTotalFields::TPmColumnTotalFields(TPmColumn* AColumn) : TPmColumnTotal(AColumn)
{
    // A fields row always starts out reading a field of the totals dataset.
    FTotalResult = trTotalField;
}

void TPmColumnTotalFields::RestoreDefaults() { TPmColumnTotal::RestoreDefaults(); }

// =====================================================================
// TPmColumnTotalValue
// =====================================================================

QString TPmColumnTotalValue::NullText;

void TPmColumnTotalValue::SetCaption(const QString& Value)
{
    // Clearing the value makes IsValueStored false and keeps later format changes from overwriting
    // a hand-set caption.
    FValue = Variant();
    TPmColumnTotal::SetCaption(Value);
}

void TPmColumnTotalValue::SetValue(const Variant& Value)
{
    FValue = Value;
    // A value makes the caption derived again: the caption flag is dropped and the text is rebuilt
    // from the value.
    FAssignedValues &= ~TPmColumnValues(cvTotalCaption);
    FCaption = FormatValue(Value);
    Repaint();
}

void TPmColumnTotalValue::SetFormat(const QString& Value)
{
    if (Value == FFormat)
        return;
    FFormat = Value;
    // Reformats only when there is a value and the caption was not set by hand; otherwise the
    // caption stands as it is.
    if (!FValue.IsEmpty() && !FAssignedValues.testFlag(cvTotalCaption)) {
        FCaption = FormatValue(FValue);
        Repaint();
    }
}

void TPmColumnTotalValue::SetFormatAsFloat(bool Value)
{
    if (Value == FFormatAsFloat)
        return;
    FFormatAsFloat = Value;
    TPmCustomDBGrid* grid = Grid();
    // Turning the float option on or off resets the format, except while the grid loads, so a
    // stored format read earlier is not lost.
    if (!grid || !grid->IsLoading())
        FFormat.clear();
    if (!FValue.IsEmpty() && !FAssignedValues.testFlag(cvTotalCaption)) {
        FCaption = FormatValue(FValue);
        Repaint();
    }
}

void TPmColumnTotalValue::Recalculate()
{
    // Only computed totals trigger a computation; for the other kinds these options are just
    // stored.
    if (FTotalResult != trCalcValue)
        return;
    if (TPmCustomDBGrid* grid = Grid())
        grid->UpdateTotals(true);
}

void TPmColumnTotalValue::SetCalcApply(TCalcApply Value)
{
    if (Value == FCalcApply)
        return;
    FCalcApply = Value;
    Recalculate();
}

void TPmColumnTotalValue::SetCalcValue(TCalcValue Value)
{
    if (Value == FAccumulator.Kind)
        return;
    FAccumulator.Kind = Value;
    Recalculate();
}

void TPmColumnTotalValue::SetNullValue(TNullValue Value)
{
    if (Value == FAccumulator.Nulls)
        return;
    FAccumulator.Nulls = Value;
    Recalculate();
}

QString TPmColumnTotalValue::FormatValue(const Variant& AValue) const
{
    TPmCustomDBGrid* grid = Grid();
    const bool selected = grid && grid->Totals()->Selected();
    // The format is picked by SelectedVariant according to the selection state, like the caption
    // in GetDisplayText.
    return FormatTotalValue(AValue, SelectedVariant(FFormat, selected), FFormatAsFloat, NullText);
}

QString TPmColumnTotalValue::GetDisplayText() const
{
    if (FTotalResult != trTotalField)
        return TPmColumnTotal::GetDisplayText();
    // A value row reads record TotalRecNo of the totals link, and only a
    // record the link holds: an empty totals dataset or a number past its
    // window has nothing to show.
    TPmCustomDBGrid* grid = Grid();
    if (!grid)
        return QString();
    TPmTotalDataLink* link = grid->Totals()->DataLink();
    // FTotalRecNo counts from 1. With 3 records held by the link, FTotalRecNo 2 reads buffer
    // record 1; a value of 0 or 4 shows nothing.
    if (!link->Active() || FTotalRecNo < 1 || FTotalRecNo > link->RecordCount())
        return QString();
    TPmLinkRecordScope record(link, FTotalRecNo - 1);
    return TPmColumnTotal::GetDisplayText();
}

bool TPmColumnTotalValue::CalcTotal(TCalcPass Pass, bool Selected)
{
    // Returning false keeps a total that is not computed out of the grid's list of participants.
    // The grid's pass code then checks whether it is a caption.
    if (FTotalResult != trCalcValue)
        return false;
    TPmCustomDBGrid* grid = Grid();
    switch (Pass) {
    case cpReset: {
        // Cleared first so that Field() looks the field up again instead of returning one kept
        // from an earlier run.
        FField = nullptr;
        FField = Field();
        auto* floatField = DynamicAs<TFloatField>(FField);
        // Currency float fields are remembered here, so each record's value can be converted in
        // the cpCalcRec pass.
        FCurrencyField = floatField && floatField->Currency();
        Variant start;
        if (grid)
            grid->DoTotalCalcValue(this, cpReset, start);
        FAccumulator.Reset(start);
        return true;
    }
    case cpCalcRec: {
        const bool selectedRows = grid && grid->Totals()->SelectedRows();
        // Filters by apply mode against whether the totals have selected rows. For example,
        // caSelectedRows with no selected rows skips every record, and caWholeDataSet skips every
        // record once rows are selected.
        if (!(FCalcApply == caBoth || (FCalcApply == caWholeDataSet && !selectedRows)
              || (FCalcApply == caSelectedRows && selectedRows)))
            return false;
        // After one failed record the rest of the run is skipped, and it still reports that it
        // took part.
        if (FAccumulator.Failed())
            return true;
        try {
            Variant value;
            if (FField) {
                value = FField->Value();
                // Null and empty values are passed on unconverted; only real currency values are
                // turned into a currency Variant.
                if (FCurrencyField && !value.IsNull() && !value.IsEmpty())
                    value = Variant(value.AsCurrency());
            }
            // Without a field the value reaches the handler empty, so a handler can supply every
            // figure itself.
            if (grid)
                grid->DoTotalCalcValue(this, cpCalcRec, value);
            FAccumulator.Add(value);
        } catch (const Exception&) {
            // The run shows nothing rather than a partial figure.
            FAccumulator.Fail();
        }
        return true;
    }
    case cpFinal: {
        // The field is released before the final value is produced, so Field() goes back to name
        // lookups even if the handler raises.
        FField = nullptr;
        Variant value = FAccumulator.Final();
        try {
            if (grid)
                grid->DoTotalCalcValue(this, cpFinal, value);
        } catch (const Exception&) {
            // A failing final handler leaves an empty value instead of propagating the exception.
            value = Variant();
        }
        // SetValue formats the result into the caption and repaints.
        SetValue(value);
        return true;
    }
    }
    return false;
}

void TPmColumnTotalValue::RestoreDefaults() { TPmColumnTotal::RestoreDefaults(); }

void TPmColumnTotalValue::Assign(TPersistent* Source)
{
    // The base part copies the shared settings. The options below are then written directly, so no
    // computation is triggered.
    TPmColumnTotal::Assign(Source);
    auto* source = DynamicAs<TPmColumnTotalValue>(Source);
    if (!source)
        return;
    FCalcApply = source->FCalcApply;
    FAccumulator.Kind = source->FAccumulator.Kind;
    FFormat = source->FFormat;
    FFormatAsFloat = source->FFormatAsFloat;
    FAccumulator.Nulls = source->FAccumulator.Nulls;
    FTotalRecNo = source->FTotalRecNo;
    // The value is copied only when the source would store it, which excludes hand-set captions
    // and computed results.
    if (source->IsValueStored())
        SetValue(source->FValue);
}

bool TPmColumnTotalValue::IsCaptionStored() const { return FAssignedValues.testFlag(cvTotalCaption); }

bool TPmColumnTotalValue::IsValueStored() const
{
    // Computed results are never stored, because every computation rebuilds them.
    return !FAssignedValues.testFlag(cvTotalCaption) && FTotalResult != trCalcValue && !FValue.IsEmpty();
}

QString TPmColumnTotalValue::GetDisplayName() const
{
    QString name;
    // The name source is chosen in order: bound or found field, own field name, column field name,
    // and for data totals the column title in brackets.
    if (TField* field = Field())
        name = field->FieldName();
    else if (!FFieldName.isEmpty())
        name = FFieldName;
    else if (FColumn && !FColumn->FieldName().isEmpty())
        name = FColumn->FieldName();
    else if (FTotalResult == trDataField && FColumn)
        name = QStringLiteral("(") + FColumn->Title()->Caption() + QStringLiteral(")");
    else
        name = QStringLiteral("<Unknown>");
    switch (FTotalResult) {
    case trNone:
        return QStringLiteral("<None>");
    case trCaption:
        if (!FCaption.isEmpty())
            return FCaption;
        return FValue.IsNull() ? QStringLiteral("<Null>") : QStringLiteral("<Empty>");
    case trDataField:
        return (FFieldName.isEmpty() ? QStringLiteral("ColumnData: ") : QStringLiteral("DataField: ")) + name;
    case trTotalField:
        if (FFieldName.isEmpty())
            return QStringLiteral("TotalField: <Unknown>");
        // Example: field name "Qty" with FTotalRecNo 2 gives "TotalField: Qty[2]".
        return QStringLiteral("TotalField: %1[%2]").arg(name).arg(FTotalRecNo);
    case trCalcValue: {
        static const char* const names[] = {"Sum(", "Avg(", "Count(", "Max(", "Min(",
                                            "First(", "Last(", "Unique(", "Custom("};
        // Example: a sum over field "Amount" gives "Sum(Amount)".
        return QLatin1String(names[FAccumulator.Kind]) + name + QStringLiteral(")");
    }
    }
    return name;
}

// =====================================================================
// TPmColumnTotalValues
// =====================================================================

TPmColumnTotalValues::TPmColumnTotalValues(TPmColumn* AColumn)
    : TCollection(ClassOf<TPmColumnTotalValue>()), FColumn(AColumn)
{
}

TPmColumnTotalValue* TPmColumnTotalValues::Add()
{
    TPmColumnTotalValue* item = nullptr;
    // The collection was built with TPmColumnTotalValue as its item class, which is what makes the
    // static_cast hold.
    WithinUpdate(this, [&] { item = static_cast<TPmColumnTotalValue*>(TCollection::Add()); });
    return item;
}

void TPmColumnTotalValues::RestoreDefaults()
{
    for (int i = 0; i < Count(); ++i)
        Values(i)->RestoreDefaults();
}

void TPmColumnTotalValues::UnbindFields()
{
    for (int i = 0; i < Count(); ++i)
        Values(i)->UnbindFields();
}

void TPmColumnTotalValues::Update(TCollectionItem* Item)
{
    // A null item means the whole collection changed; TotalChanged(nullptr) then relayouts the
    // grid instead of only repainting.
    if (FColumn)
        FColumn->TotalChanged(static_cast<TPmColumnTotal*>(Item));
}

TPersistent* TPmColumnTotalValues::GetOwner() const { return FColumn; }

// =====================================================================
// The column's side
// =====================================================================

TPmColumnTotal* TPmColumn::TotalRows(int Index) const
{
    TPmCustomDBGrid* grid = Grid();
    // Without a grid there is no row layout, so every index maps to the header.
    if (!grid)
        return TotalHeader();
    if (Index < 0)
        return nullptr;
    if (Index < grid->TotalHeaderRowCount())
        return TotalHeader();
    // Rows are laid out as blocks: header, values, fields, footer. With 1, 2, 3 and 1 rows, index
    // 0 is the header, 1–2 are values 0–1, 3–5 are fields, 6 is the footer and 7 is null.
    Index -= grid->TotalHeaderRowCount();
    if (Index < grid->TotalValuesRowCount())
        return Index < TotalValues()->Count() ? TotalValues()->Values(Index) : nullptr;
    Index -= grid->TotalValuesRowCount();
    if (Index < grid->TotalFieldsRowCount())
        return TotalFields();
    Index -= grid->TotalFieldsRowCount();
    if (Index < grid->TotalFooterRowCount())
        return TotalFooter();
    return nullptr;
}

TPmColumnTotalValue* TPmColumn::TotalValueRows(int Index) const
{
    return DynamicAs<TPmColumnTotalValue>(TotalRows(Index));
}

void TPmColumn::TotalChanged(TPmColumnTotal* Total)
{
    TPmCustomDBGrid* grid = Grid();
    // Changes while the grid loads are dropped; the grid lays itself out once loading ends.
    if (!grid || grid->IsLoading())
        return;
    if (!Total) {
        grid->LayoutChanged();
        grid->InvalidateEditor();
        return;
    }
    grid->InvalidateTotals();
}

bool TPmColumn::IsTotalValuesStored() const { return TotalValues()->Count() > 0; }

// =====================================================================
// TPmGridTotals and its link
// =====================================================================

TPmGridTotals::TPmGridTotals(TPmCustomDBGrid* AGrid)
    : FGrid(AGrid), FFont(new TFont), FDataLink(new TPmTotalDataLink(this))
{
    // The grid's font and fixed colour are the starting values. The change handler is attached
    // only afterwards, so this copy is not taken as an assignment.
    FFont->Assign(FGrid->Font());
    FFont->OnChange = [this](TObject*) { FontChanged(); };
    FColor = FGrid->FixedColor();
}

TPmGridTotals::~TPmGridTotals()
{
    // Detaches the link before it is destroyed, so the data source no longer refers to it.
    FDataLink->SetDataSource(nullptr);
}

TPersistent* TPmGridTotals::GetOwner() const { return FGrid; }

bool TPmGridTotals::Visible() const
{
    // The totals count as visible when any of the four row kinds is shown.
    return FGrid->OptionsEx() & (dgTotalHeader | dgTotalValues | dgTotalFields | dgTotalFooter);
}

bool TPmGridTotals::Active() const
{
    const TPmGridOptionsEx options = FGrid->OptionsEx();
    // Also active when selection rows are set to appear automatically, even though no row kind is
    // shown yet.
    return Visible()
           || (options.testFlag(dgSelectedAutoHidden)
               && (options & (dgTotalHeaderSelected | dgTotalValuesSelected | dgTotalFooterSelected)));
}

void TPmGridTotals::Relayout()
{
    if (Visible())
        FGrid->LayoutChanged();
}

void TPmGridTotals::SetBoxStyle(TCheckBoxStyle Value)
{
    if (Value == FBoxStyle)
        return;
    FBoxStyle = Value;
    FGrid->InvalidateTotals();
}

void TPmGridTotals::SetCalcValues(bool Value)
{
    if (Value == FCalcValues)
        return;
    FCalcValues = Value;
    if (Value)
        FGrid->UpdateTotals(false);
}

void TPmGridTotals::SetColor(TColor Value)
{
    // Recomputed on every call, even for an equal value: a colour equal to the grid's FixedColor
    // counts as not custom and is not stored.
    FCustomColor = Value != FGrid->FixedColor();
    if (Value == FColor)
        return;
    FColor = Value;
    Relayout();
}

bool TPmGridTotals::IsColorStored() const { return FCustomColor; }

void TPmGridTotals::SetDataMaxRow(int Value)
{
    // Negative values become 0, which ApplyBufferSize reads as "all records".
    Value = std::max(Value, 0);
    if (Value == FDataMaxRow)
        return;
    FDataMaxRow = Value;
    if (FDataLink->Active()) {
        FDataLink->ApplyBufferSize();
        Relayout();
    }
}

TDataSource* TPmGridTotals::DataSource() const { return FDataLink->DataSource(); }

void TPmGridTotals::SetDataSource(TDataSource* Value)
{
    if (Value == FDataLink->DataSource())
        return;
    // The grid's own data source is refused; while loading the assignment is silently skipped
    // instead of raising.
    if (Value && Value == FGrid->DataSource()) {
        if (FGrid->IsLoading())
            return;
        throw EInvalidGridOperation(QString::fromLatin1(DbConsts::SCircularDataLink));
    }
    if (Value && Value->DataSet() && Value->DataSet()->IsUniDirectional())
        throw EDatabaseError(QString::fromLatin1(DbConsts::SDataSetUnidirectional));
    FDataLink->SetDataSource(Value);
    Relayout();
}

TCustomImageList* TPmGridTotals::Images() const { return FGrid->TotalImages(); }

void TPmGridTotals::SetImages(TCustomImageList* Value)
{
    if (Value == FGrid->TotalImages())
        return;
    FGrid->SetTotalImages(Value);
    Relayout();
}

void TPmGridTotals::SetLinesCount(int Value)
{
    // At least one line per row.
    Value = std::max(Value, 1);
    if (Value == FLinesCount)
        return;
    FLinesCount = Value;
    Relayout();
    FGrid->InvalidateEditor();
}

TColor TPmGridTotals::SelectedColor() const { return FGrid->TotalsSelectedColor(); }

void TPmGridTotals::SetSelectedColor(TColor Value)
{
    FGrid->SetTotalsSelectedColor(Value);
    // clNone turns off the drawing of the selected totals colour.
    FGrid->SwitchDrawingOptions(gdoTotalSelected, int32_t(Value) != clNone);
    if (Selected())
        Relayout();
}

TColor TPmGridTotals::DefaultSelectedColor() const
{
    // Unthemed or transparent-themed grids use the row selection colour; other themed grids use
    // the cell selection colour.
    if (!FGrid->IsGridThemed() || FGrid->IsThemeTransparent())
        return FGrid->DefaultSelectRowColor();
    return FGrid->DefaultSelectCellColor();
}

TFont* TPmGridTotals::Font() const
{
    // Same pattern as a column total's font: while the font is not assigned, it follows the grid's
    // font on each read, copied under FFontLock.
    if (!FFontAssigned && !FFont->Equals(FGrid->Font()))
        CopyFontQuietly(FFont.get(), FGrid->Font(), const_cast<TPmGridTotals*>(this)->FFontLock);
    return FFont.get();
}

void TPmGridTotals::FontChanged()
{
    if (FFontLock)
        return;
    FFontAssigned = true;
    if (FGrid->IsLoading())
        return;
    // A totals font of its own makes the grid stop following its parent's font.
    FGrid->SetParentFont(false);
    Relayout();
}

bool TPmGridTotals::IsFontStored() const
{
    // Not stored when it matches the grid's font or the grid follows its parent, so an assignment
    // that changed nothing is not written out.
    return FFontAssigned && !FGrid->ParentFont() && !FFont->Equals(FGrid->Font());
}

// The number of fields rows follows the link's buffer, which ApplyBufferSize caps by DataMaxRow.
int TPmGridTotals::FieldsRowCount() const { return FDataLink->Active() ? FDataLink->RecordCount() : 0; }

std::unique_ptr<TPmBookmarkEnumerator> TPmGridTotals::GetEnumerator()
{
    return std::make_unique<TPmGridTotalsEnumerator>(this);
}

TBookmark TPmGridTotalsEnumerator::GetCurrent() const
{
    TPmTotalDataLink* link = FTotals->DataLink();
    return link->Active() ? link->DataSet()->Bookmark() : TBookmark();
}

// Walks the totals dataset itself, First and then Next, so enumerating moves that dataset's
// cursor.
bool TPmGridTotalsEnumerator::MoveNext()
{
    TPmTotalDataLink* link = FTotals->DataLink();
    if (!link->Active())
        return false;
    TDataSet* dataSet = link->DataSet();
    if (FFirst)
        dataSet->First();
    else
        dataSet->Next();
    FFirst = false;
    return !dataSet->Eof();
}

void TPmGridTotals::Assign(TPersistent* Source)
{
    auto* source = DynamicAs<TPmGridTotals>(Source);
    if (!source) {
        TPersistent::Assign(Source);
        return;
    }
    // Box style and the calculation switch are written directly, without the repaint or
    // recomputation their setters would start.
    FBoxStyle = source->FBoxStyle;
    FCalcValues = source->FCalcValues;
    SetColor(source->FColor);
    SetDataMaxRow(source->FDataMaxRow);
    if (source->FFontAssigned)
        SetFont(source->Font());
    SetLinesCount(source->FLinesCount);
    SetSelectedColor(source->SelectedColor());
}

void TPmTotalDataLink::ApplyBufferSize()
{
    TDataSet* dataSet = Active() ? DataSet() : nullptr;
    if (!dataSet)
        return;
    const int records = dataSet->RecordCount();
    // Example: with DataMaxRow 0 and 7 records, 7 buffers are used; with DataMaxRow 5, 5 are used.
    // An empty dataset still gets 1 buffer.
    const int wanted = FTotals->DataMaxRow() == 0 ? records : std::min(FTotals->DataMaxRow(), records);
    SetBufferCount(std::max(wanted, 1));
}

void TPmTotalDataLink::ActiveChanged()
{
    if (Active() && DataSet()->IsUniDirectional())
        throw EDatabaseError(QString::fromLatin1(DbConsts::SDataSetUnidirectional));
    // During the grid's destruction nothing is resized or laid out.
    if (FTotals->Grid()->ComponentState().testFlag(csDestroying))
        return;
    ApplyBufferSize();
    FTotals->Grid()->LayoutChanged();
}

void TPmTotalDataLink::DataSetChanged()
{
    TPmCustomDBGrid* grid = FTotals->Grid();
    // Skipped while the grid is in an update or being destroyed.
    if (grid->UpdateInProgress() || grid->ComponentState().testFlag(csDestroying))
        return;
    ApplyBufferSize();
    FTotals->Grid()->LayoutChanged();
}

void TPmTotalDataLink::LayoutChanged() { DataSetChanged(); }

// A changed record only needs the total rows repainted; the layout stays as it is.
void TPmTotalDataLink::RecordChanged(TField*) { FTotals->Grid()->InvalidateTotals(); }

}  // namespace PmGrids

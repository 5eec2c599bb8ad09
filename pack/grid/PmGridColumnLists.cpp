// TPmColumn: pick lists (stored values, their texts and the formatted
// cache), lookup settings with their computed role, and the column filter.
//
// Loading a pick list walks the whole dataset of its field; it puts back
// what it changed (the cursor, controls, an open state it forced) on every
// path, also when the walk fails.

#include "pack/grid/PmGridColumns.h"
#include "pack/grid/PmGridHelpers.h"
#include "pack/grid/PmGridOptions.h"
#include "pack/grid/PmGrids.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbConsts.h"
#include "platform/db/Field.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Format.h"

#include <QSet>
#include <algorithm>

namespace PmGrids {

// ---- pick lists ----

TStrings* TPmColumn::PickList() const
{
    if (!FPickList) {
        FPickList.reset(new TStringList);
        FPickList->OnChange = [this](TObject*) { const_cast<TPmColumn*>(this)->DropPickData(); };
    }
    return FPickList.get();
}

void TPmColumn::SetPickList(TStrings* Value)
{
    if (!Value) {
        FPickList.reset();
        FPickData.reset();
        return;
    }
    // Assign copies the entries into the column's own list, whose OnChange then drops the
    // formatted cache. Changed(false) fires only when an option makes the list's contents affect
    // editing.
    PickList()->Assign(Value);
    if (FPickOptions & (poListItemsOnly | poSelectPickText | poStoreItemIndex))
        Changed(false);
}

TStrings* TPmColumn::PickText() const
{
    if (!FPickText) {
        FPickText.reset(new TStringList);
        FPickText->OnChange = [this](TObject*) { const_cast<TPmColumn*>(this)->DropPickData(); };
    }
    return FPickText.get();
}

void TPmColumn::SetPickText(TStrings* Value)
{
    // A null value frees the texts together with the formatted cache. PickTextActive then reports
    // false, so PickDataList falls back to the stored values.
    if (!Value) {
        FPickText.reset();
        FPickData.reset();
        return;
    }
    PickText()->Assign(Value);
    if (FPickOptions & (poListItemsOnly | poSelectPickText | poStoreItemIndex))
        Changed(false);
}

void TPmColumn::SetPickTextFormat(const QString& Value)
{
    // The formatted cache depends on this format, so it is dropped at once. The column is marked
    // changed only when formatted texts are selected and the format is not limited to the list.
    FPickTextFormat = Value;
    DropPickData();
    if (FPickOptions.testFlag(poSelectPickText) && FPickOptions.testFlag(poFormatPickText)
        && !FPickOptions.testFlag(poFormatListOnly))
        Changed(false);
}

void TPmColumn::SetPickOptions(TPmPickOptions Value)
{
    // Selecting texts and auto-loading exclude each other, and auto-loading wins. For example,
    // poSelectPickText|poAutoLoadList becomes poAutoLoadList alone. poStoreItemIndex always brings
    // poAcceptItemIndex with it.
    if (Value.testFlag(poSelectPickText) && Value.testFlag(poAutoLoadList))
        Value &= ~TPmPickOptions(poSelectPickText);
    if (Value.testFlag(poStoreItemIndex))
        Value |= poAcceptItemIndex;
    if (Value == FPickOptions)
        return;
    // The flag is computed before FPickOptions is overwritten. This way the grid reloads its lists
    // only when auto-loading is switched from off to on, not each time other options change while
    // it is already on.
    const bool autoLoad = Value.testFlag(poAutoLoadList) && !FPickOptions.testFlag(poAutoLoadList);
    FPickOptions = Value;
    DropPickData();
    if (autoLoad)
        if (TPmCustomDBGrid* grid = Grid())
            grid->UpdateListItems(false);
    Changed(false);
}

void TPmColumn::SwitchPickOptions(TPmPickOptions Part, bool State)
{
    SetPickOptions(State ? FPickOptions | Part : FPickOptions & ~Part);
}

void TPmColumn::SetListOptions(TPmListOptions Value)
{
    // Only a flip of the computed multi-select state triggers Changed; other list option changes
    // are silent.
    const bool multi = MultiSelectList();
    FListOptions = Value;
    if (multi != MultiSelectList())
        Changed(false);
}

void TPmColumn::SwitchListOptions(TPmListOptions Part, bool State)
{
    SetListOptions(State ? FListOptions | Part : FListOptions & ~Part);
}

bool TPmColumn::MultiSelectList() const
{
    if (!FListOptions.testFlag(loMultiSelectList))
        return false;
    TField* field = Field();
    if (!field)
        return false;
    // Multi-select needs a field of text or memo type, since several picks are held in one string.
    switch (field->DataType()) {
    case ftString: case ftMemo: case ftFmtMemo: case ftWideString: case ftWideMemo: break;
    default: return false;
    }
    // When texts are selected and non-empty they count; otherwise the stored values decide. Either
    // way, an empty list allows multi-select only for a key-field lookup.
    const bool pickData = FPickOptions.testFlag(poSelectPickText) && FPickText && FPickText->Count() > 0
                              ? true
                              : FPickList && FPickList->Count() > 0;
    return LookupColumn() == lcLookupKeyField || pickData;
}

// ---- lookup settings ----

QString TPmColumn::NormalizeFieldNames(const QString& Value, TDataSet* DataSet, bool AllNames) const
{
    if (!DataSet)
        return Value;
    // Names are trimmed only for the search. A name the dataset knows is replaced by the field's
    // own FieldName; an unknown name is kept as written. For example, "id ; Name" gives the two
    // FieldNames joined by ';', or only the first one when AllNames is false.
    QStringList names = Value.split(u';');
    for (QString& name : names)
        if (TField* field = DataSet->FindField(name.trimmed()))
            name = field->FieldName();
    if (!AllNames && !names.isEmpty())
        return names.first();
    return names.join(u';');
}

TPmLookupColumn TPmColumn::LookupColumn() const
{
    TField* field = Field();
    if (!field)
        return lcNotDefined;
    // A lookup field carries its own lookup settings, so the column's settings are ignored for it.
    if (field->FieldKind() == fkLookup)
        return lcLookupField;
    if (FLookupDataSet && !FLookupKeyField.isEmpty()) {
        // If the key field differs from the column's field, the column shows a result of the
        // lookup. Otherwise it edits the key; it shows the key itself when the result field
        // resolves to the lookup key. For example, lookup key "ID" with an empty result field
        // falls back to "ID", which gives lcLookupKeyField.
        if (KeyField().compare(FFieldName, Qt::CaseInsensitive) != 0)
            return FLookupResultField.isEmpty() ? lcNotDefined : lcLookupResultField;
        return FLookupKeyField.compare(LookupResultField(), Qt::CaseInsensitive) != 0 ? lcLookupValueField
                                                                                       : lcLookupKeyField;
    }
    return lcNotDefined;
}

TDataSet* TPmColumn::LookupDataSet() const
{
    TField* field = Field();
    return field && field->FieldKind() == fkLookup ? field->LookupDataSet() : FLookupDataSet;
}

void TPmColumn::SetLookupDataSet(TDataSet* Value)
{
    TField* field = Field();
    // Lookup fields keep their own dataset, so a value set here is discarded.
    if (field && field->FieldKind() == fkLookup)
        Value = nullptr;
    TPmCustomDBGrid* grid = Grid();
    if (Value && grid && Value == grid->DataLink()->DataSet()) {
        // A column cannot look its values up in the dataset it shows.
        if (grid->IsLoading())
            return;
        throw EInvalidGridOperation(QString::fromLatin1(DbConsts::SCircularDataLink));
    }
    FLookupDataSet = Value;
    // FreeNotification lets the grid learn when the lookup dataset is destroyed.
    if (Value && grid)
        Value->FreeNotification(grid);
    // Re-running the setters normalizes the stored names against the new dataset and re-applies
    // their clearing rules.
    SetLookupKeyField(FLookupKeyField);
    SetLookupResultField(FLookupResultField);
}

QString TPmColumn::KeyField() const
{
    TField* field = Field();
    if (field && field->FieldKind() == fkLookup)
        return field->KeyFields();
    return FKeyField.isEmpty() ? FFieldName : FKeyField;
}

void TPmColumn::SetKeyField(const QString& Value)
{
    QString value = Value;
    TField* field = FField;
    // The column's own field name is the default key, so setting it explicitly stores an empty
    // string. Only the first name is kept.
    if (!value.isEmpty() && field
        && (field->FieldKind() == fkLookup || value.compare(FFieldName, Qt::CaseInsensitive) == 0))
        value.clear();
    TPmCustomDBGrid* grid = Grid();
    FKeyField = NormalizeFieldNames(value, grid ? grid->DataLink()->DataSet() : nullptr, false);
    // The result field's clearing rule depends on KeyField, so it is validated again.
    SetLookupResultField(FLookupResultField);
}

QString TPmColumn::LookupKeyField() const
{
    TField* field = Field();
    return field && field->FieldKind() == fkLookup ? field->LookupKeyFields() : FLookupKeyField;
}

void TPmColumn::SetLookupKeyField(const QString& Value)
{
    TField* field = FField;
    // Lookup fields store no key of their own; their key is read from the field.
    QString value = field && field->FieldKind() == fkLookup ? QString() : Value;
    FLookupKeyField = NormalizeFieldNames(value, FLookupDataSet, false);
    Changed(false);
}

QString TPmColumn::LookupResultField() const
{
    TField* field = Field();
    if (field && field->FieldKind() == fkLookup)
        return field->LookupResultField();
    // When the column edits its own field and has no result field, the result defaults to the
    // lookup key.
    if (FLookupResultField.isEmpty() && KeyField().compare(FFieldName, Qt::CaseInsensitive) == 0)
        return FLookupKeyField;
    return FLookupResultField;
}

void TPmColumn::SetLookupResultField(const QString& Value)
{
    QString value = Value;
    TField* field = FField;
    // A result equal to that default is stored empty, so the key and the result are never stored
    // twice. The list fields are then validated again, because their rule compares against the
    // result field.
    if (!value.isEmpty()
        && ((field && field->FieldKind() == fkLookup)
            || (KeyField().compare(FFieldName, Qt::CaseInsensitive) == 0
                && value.compare(FLookupKeyField, Qt::CaseInsensitive) == 0)))
        value.clear();
    FLookupResultField = NormalizeFieldNames(value, FLookupDataSet, false);
    SetLookupListFields(FLookupListFields);
    Changed(false);
}

QString TPmColumn::LookupListFields() const
{
    return FLookupListFields.isEmpty() ? LookupResultField() : FLookupListFields;
}

void TPmColumn::SetLookupListFields(const QString& Value)
{
    QString value = Value;
    // List fields equal to the result field are stored empty, since LookupListFields falls back to
    // the result. Unlike the other names, all list names are kept.
    if (value.compare(FLookupResultField, Qt::CaseInsensitive) == 0)
        value.clear();
    FLookupListFields = NormalizeFieldNames(value, FLookupDataSet, true);
}

void TPmColumn::SetLookupParentField(const QString& Value)
{
    FLookupParentField = NormalizeFieldNames(Value, FLookupDataSet, false);
    Changed(false);
}

void TPmColumn::SetLookupTreeViewField(const QString& Value)
{
    FLookupTreeViewField = NormalizeFieldNames(Value, FLookupDataSet, false);
    Changed(false);
}

// ---- filter ----

TStrings* TPmColumn::FilterList() const
{
    if (!FFilterList) {
        FFilterList.reset(new TStringList);
        FFilterList->OnChange = [this](TObject*) { const_cast<TPmColumn*>(this)->FilterListChanged(); };
    }
    return FFilterList.get();
}

void TPmColumn::SetFilterList(TStrings* Value)
{
    // A null value clears only a non-empty list, so an empty list is left untouched and its
    // OnChange does not fire.
    if (Value)
        FilterList()->Assign(Value);
    else if (FFilterList && FFilterList->Count() > 0)
        FFilterList->Clear();
}

TStrings* TPmColumn::FilterData() const
{
    // The filter data list has no OnChange handler, so filling it does not notify the grid.
    if (!FFilterData)
        FFilterData.reset(new TStringList);
    return FFilterData.get();
}

void TPmColumn::SetFilterText(const QString& Value)
{
    if (Value == FFilterText)
        return;
    FFilterText = Value;
    FilterListChanged();
}

bool TPmColumn::Filtered() const { return (FFilterList && FFilterList->Count() > 0) || !FFilterText.isEmpty(); }

void TPmColumn::FilterListChanged()
{
    TPmCustomDBGrid* grid = Grid();
    // Notifications are skipped while the grid loads, so the filter is not rebuilt for each column
    // as it is read.
    if (grid && !grid->IsLoading())
        grid->FilterGrid()->FilterChanged();
}


// ---- formatted pick texts and the walks that load the lists ----

QString TPmColumn::FormatPickText(int ListIndex) const
{
    if (ListIndex < 0)
        return QString();
    // Indices past the end of either list read as empty strings, so lists of unequal length still
    // format.
    const QString value = FPickList && ListIndex < FPickList->Count() ? FPickList->Strings(ListIndex) : QString();
    const QString text = FPickText && ListIndex < FPickText->Count() ? FPickText->Strings(ListIndex) : QString();
    // The default format puts the text before the value. For example, value "3" and text "Red"
    // give "Red - 3".
    const QString format = FPickTextFormat.isEmpty() ? QStringLiteral("%1:s - %0:s") : FPickTextFormat;
    return Format(format, {Variant(value), Variant(text)});
}

namespace {

bool PickTextActive(TPmPickOptions Options, const TStringList* Text)
{
    return Options.testFlag(poSelectPickText) && Text && Text->Count() > 0;
}

}  // namespace

TStrings* TPmColumn::PickDataList() const
{
    if (!PickTextActive(FPickOptions, FPickText.get()))
        return PickList();
    if (!FPickOptions.testFlag(poFormatPickText))
        return FPickText.get();
    // The formatted list is built once, one entry per text. It is discarded by DropPickData
    // whenever the values, the texts, the format or the options change.
    if (!FPickData) {
        FPickData.reset(new TStringList);
        for (int i = 0; i < FPickText->Count(); ++i)
            FPickData->Add(FormatPickText(i));
    }
    return FPickData.get();
}

TStrings* TPmColumn::PickData() const
{
    // With poFormatListOnly, formatting is limited to PickDataList, and this accessor returns the
    // raw texts.
    if (PickTextActive(FPickOptions, FPickText.get()) && FPickOptions.testFlag(poFormatListOnly))
        return FPickText.get();
    return PickDataList();
}

bool TPmColumn::PickDataActive() const
{
    if (PickTextActive(FPickOptions, FPickText.get()))
        return true;
    return FPickList && FPickList->Count() > 0;
}

int TPmColumn::PickIndex() const
{
    if (!PickDataActive())
        return -1;
    TStrings* list = PickDataList();
    // Here the field stores a position in the list rather than a value. For example, field text "
    // 2 " with five entries gives 2, while "7" or "x" gives -1.
    if (FPickOptions.testFlag(poStoreItemIndex)) {
        TField* field = Field();
        if (!field)
            return -1;
        int index = -1;
        if (TryStrToInt(field->Text().trimmed(), index) && index >= 0 && index < list->Count())
            return index;
        return -1;
    }
    // Otherwise the edit text is searched in the list that PickDataList returns, which may hold
    // formatted texts.
    return list->IndexOf(EditText());
}

bool TPmColumn::CalendarActive() const
{
    TField* field = Field();
    return field
           && (field->DataType() == ftDate || field->DataType() == ftDateTime || field->DataType() == ftTimeStamp);
}

namespace {

// Walks every record of a dataset and puts back what the walk changed: the
// current record, the controls (or the grid's position tracking when it is
// the grid's own dataset) and a closed state it had to open.
class TDataSetWalk
{
public:
    TDataSetWalk(TDataSet* DataSet, TPmCustomDBGrid* Grid)
        : FDataSet(DataSet), FGrid(Grid && Grid->DataSet() == DataSet ? Grid : nullptr)
    {
        // For the grid's own dataset only the grid's position tracking is suspended, and the
        // dataset's controls stay enabled.
        if (FGrid)
            FGrid->DisablePosition();
        else
            FDataSet->DisableControls();
        FWasActive = FDataSet->Active();
        // A closed dataset is opened and later closed again. For an open one, the current record
        // is saved to be restored later.
        if (!FWasActive)
            FDataSet->Open();
        else
            FBookmark = FDataSet->Bookmark();
    }
    ~TDataSetWalk()
    {
        // Errors while restoring are swallowed, so that re-enabling below always runs and the
        // destructor never throws.
        try {
            if (!FWasActive)
                FDataSet->Close();
            else if (!FBookmark.isEmpty() && FDataSet->BookmarkValid(FBookmark))
                FDataSet->GotoBookmark(FBookmark);
        } catch (...) {
        }
        if (FGrid)
            FGrid->EnablePosition();
        else
            FDataSet->EnableControls();
    }
    // Copies are forbidden so that the restore runs exactly once.
    TDataSetWalk(const TDataSetWalk&) = delete;
    TDataSetWalk& operator=(const TDataSetWalk&) = delete;

private:
    TDataSet* FDataSet;
    TPmCustomDBGrid* FGrid;
    QByteArray FBookmark;
    bool FWasActive = false;
};

}  // namespace

void TPmColumn::LoadPickList(TField* PickListField, bool Sorted)
{
    TField* field = PickListField ? PickListField : Field();
    // Without a field or a dataset, the values, the texts and the cache are all cleared.
    if (!field || !field->DataSet()) {
        FPickList.reset();
        FPickText.reset();
        FPickData.reset();
        return;
    }
    TDataSet* dataSet = field->DataSet();
    TStringList values;
    // With poAppendToList, the existing values come first and also seed the duplicate check.
    if (FPickOptions.testFlag(poAppendToList) && FPickList)
        values.Assign(FPickList.get());
    {
        // The walk is scoped to this block, so the dataset is restored before PickList's OnChange
        // fires.
        TDataSetWalk walk(dataSet, Grid());
        QSet<QString> seen;
        for (int i = 0; i < values.Count(); ++i)
            seen.insert(values.Strings(i));
        dataSet->First();
        while (!dataSet->Eof()) {
            const QString text = field->Text();
            // Empty texts and repeated texts are skipped. For example, existing ["A"] with records
            // A, B, "", B gives ["A","B"].
            if (!text.isEmpty() && !seen.contains(text)) {
                seen.insert(text);
                values.Add(text);
            }
            dataSet->Next();
        }
    }
    if (Sorted)
        values.Sort();
    PickList()->Assign(&values);
    // The texts no longer pair with the new values, so they are dropped.
    FPickText.reset();
    FPickData.reset();
}

void TPmColumn::LoadPickText(TField* PickListField, TField* PickTextField, bool Sorted)
{
    // Both fields must come from the same dataset, so each record yields a matching value and
    // text.
    if (!PickListField || !PickTextField || !PickListField->DataSet()
        || PickListField->DataSet() != PickTextField->DataSet()) {
        FPickList.reset();
        FPickText.reset();
        FPickData.reset();
        return;
    }
    TDataSet* dataSet = PickListField->DataSet();
    std::vector<std::pair<QString, QString>> pairs;
    QSet<QString> seen;
    if (FPickOptions.testFlag(poAppendToList) && FPickList && FPickText) {
        // Only the pairs present in both lists are kept when appending.
        const int count = std::min(FPickList->Count(), FPickText->Count());
        for (int i = 0; i < count; ++i) {
            pairs.emplace_back(FPickList->Strings(i), FPickText->Strings(i));
            seen.insert(FPickList->Strings(i));
        }
    }
    {
        TDataSetWalk walk(dataSet, Grid());
        dataSet->First();
        while (!dataSet->Eof()) {
            const QString value = PickListField->Text();
            const QString text = PickTextField->Text();
            // Duplicates are judged by value alone. A record is kept when its value or its text is
            // non-empty.
            if ((!value.isEmpty() || !text.isEmpty()) && !seen.contains(value)) {
                seen.insert(value);
                pairs.emplace_back(value, text);
            }
            dataSet->Next();
        }
    }
    if (Sorted) {
        const bool byText = FPickOptions.testFlag(poSortedByText);
        // The stable sort keeps the load order among equal keys. It compares the texts when
        // poSortedByText is set, otherwise the values.
        std::stable_sort(pairs.begin(), pairs.end(), [byText](const auto& A, const auto& B) {
            return QString::localeAwareCompare(byText ? A.second : A.first, byText ? B.second : B.first) < 0;
        });
    }
    TStringList values, texts;
    for (const auto& pair : pairs) {
        values.Add(pair.first);
        texts.Add(pair.second);
    }
    PickList()->Assign(&values);
    PickText()->Assign(&texts);
    FPickData.reset();
}

// ---- title buttons ----

bool TPmColumn::AutoFilterApplies() const
{
    TPmCustomDBGrid* grid = Grid();
    // An auto-expanding column uses its title button for expansion, so it never auto-filters.
    if (!grid || (Expandable() && FExpandStyle == cesAuto))
        return false;
    TPmGridFilter* filter = grid->FilterGrid();
    if (!filter->AutoFilter() || !FTitle->AutoFilter())
        return false;
    // The grid and the title must both enable auto filtering and share at least one filter style.
    const TFilterStyles shared = filter->AutoFilters() & FTitle->AutoFilters();
    if (!shared)
        return false;
    TField* field = Field();
    if (!field)
        return false;
    switch (field->DataType()) {
    // Binary, blob, memo and structured types cannot be auto-filtered.
    case ftBytes: case ftVarBytes: case ftBlob: case ftMemo: case ftGraphic: case ftFmtMemo: case ftParadoxOle:
    case ftDBaseOle: case ftTypedBinary: case ftCursor: case ftADT: case ftArray: case ftReference: case ftDataSet:
    case ftWideMemo:
        return false;
    default:
        break;
    }
    // When the filter form is the only shared style, only data, lookup and internal-calc fields
    // qualify.
    if (shared == TFilterStyles(fsFilterForm))
        return field->FieldKind() == fkData || field->FieldKind() == fkLookup || field->FieldKind() == fkInternalCalc;
    return true;
}

bool TPmColumn::ShowsTitleButton() const
{
    // Expansion styles show the button regardless of filtering. The filter styles and auto
    // filtering show it only while the grid's filter is active.
    if (Expandable() && FExpandStyle == cesAuto)
        return true;
    if (FExpandStyle == cesDropDown || FExpandStyle == cesDropDownMenu)
        return true;
    TPmCustomDBGrid* grid = Grid();
    if (!grid || !grid->FilterGrid()->Filtered())
        return false;
    return FExpandStyle == cesFilterList || FExpandStyle == cesFilterForm || AutoFilterApplies();
}

}  // namespace PmGrids

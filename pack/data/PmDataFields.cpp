// TPmCustomData: field definitions, automatic and added fields, and the
// display tuning of fields.

#include "pack/data/PmData.h"

#include "platform/db/Field.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/FieldTypes.h"
#include "platform/db/ObjectFields.h"

namespace PmData {

namespace {

// Splits the list at semicolons and trims each entry, so "RowLevel; rowOrder" contains "ROWORDER":
// matching ignores case and the spaces around entries.
bool ListContainsName(const QString& List, const QString& Name)
{
    const QStringList names = List.split(u';');
    for (const QString& entry : names)
        if (entry.trimmed().compare(Name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

// ---- definitions ----

QString TPmCustomData::GetDefaultInternalCalcFieldNames() const
{
    return QStringLiteral("RowLevel;RowOrder;RowState");
}

QString TPmCustomData::InternalCalcFieldNames() const
{
    // A field left empty stands for the default list.
    return FInternalCalcFieldNames.isEmpty() ? GetDefaultInternalCalcFieldNames() : FInternalCalcFieldNames;
}

void TPmCustomData::SetInternalCalcFieldNames(const QString& Value)
{
    // Setting the default text stores nothing, so the property keeps following
    // GetDefaultInternalCalcFieldNames instead of holding a copy of it.
    FInternalCalcFieldNames = Value == GetDefaultInternalCalcFieldNames() ? QString() : Value;
}

bool TPmCustomData::IsInternalCalcName(const QString& Name) const
{
    return ListContainsName(InternalCalcFieldNames(), Name);
}

bool TPmCustomData::IsHiddenDef(const TFieldDef* Def) const
{
    // Names are kept upper-cased, as AddDefsFromFields inserts them, so the lookup ignores case.
    return FHiddenDefs.contains(Def->Name().toUpper());
}

void TPmCustomData::DefChanged(TObject* Sender)
{
    FStoreDefs = true;
}

void TPmCustomData::UpdateInternalCalcDefs()
{
    // Walks child definitions recursively through a std::function, since a lambda cannot name
    // itself; it only sets the flag and never clears one already set.
    std::function<void(TFieldDefs*)> mark = [&](TFieldDefs* defs) {
        for (int i = 0; i < defs->Count(); ++i) {
            TFieldDef* def = defs->Items(i);
            if (IsInternalCalcName(def->Name()))
                def->SetInternalCalcField(true);
            if (def->HasChildDefs())
                mark(def->ChildDefs());
        }
    };
    mark(FieldDefs());
}

void TPmCustomData::CopyParentDefs()
{
    // The definition is looked up in the parent first by the field's full name in the flat
    // definition list, then by its plain name among the top-level definitions; its child
    // definitions become this dataset's definitions.
    TDataSet* parent = DataSetField()->DataSet();
    if (!parent)
        return;
    TFieldDef* def = parent->FieldDefList()->Find(DataSetField()->FullName());
    if (!def)
        def = parent->FieldDefs()->Find(DataSetField()->FieldName());
    if (def && def->HasChildDefs())
        FieldDefs()->Assign(def->ChildDefs());
}

void TPmCustomData::AddDefsFromFields(TFields* Fields, TFieldDefs* Defs)
{
    // Definitions are rebuilt from persistent fields, so only data and internal calculated fields
    // get one; any other kind is skipped.
    for (TField* field : *Fields) {
        const TFieldKind kind = field->FieldKind();
        if (kind != fkData && kind != fkInternalCalc)
            continue;
        TFieldDef* def = Defs->AddFieldDef();
        def->SetName(field->FieldName());
        def->SetDataType(field->DataType());
        def->SetSize(field->Size());
        if (TBCDField* bcd = DynamicAs<TBCDField>(field))
            def->SetPrecision(bcd->Precision());
        else if (TFloatField* flt = DynamicAs<TFloatField>(field))
            def->SetPrecision(flt->Precision());
        TFieldAttributes attributes;
        if (field->Required())
            attributes |= faRequired;
        if (field->ReadOnly())
            attributes |= faReadonly;
        def->SetAttributes(attributes);
        // A field made invisible is remembered by its upper-cased definition name, so
        // SetFieldProps hides the field created again from that definition.
        if (!field->Visible())
            FHiddenDefs.insert(def->Name().toUpper());
        if (kind == fkInternalCalc)
            def->SetInternalCalcField(true);
        if (TObjectField* object = DynamicAs<TObjectField>(field)) {
            AddDefsFromFields(object->Fields(), def->ChildDefs());
            // An array definition's size is its element count: an array field with three element
            // fields gets Size 3.
            if (field->DataType() == ftArray)
                def->SetSize(def->ChildDefs()->Count());
        }
    }
}

void TPmCustomData::InternalInitFieldDefs()
{
    // Parent definitions are copied first, so the checks below see them.
    if (DataSetField() && FieldDefs()->Count() == 0)
        CopyParentDefs();
    // Fewer definitions than fields means the definitions are out of date: with two definitions
    // and three persistent fields, both the definitions and the hidden names are cleared and
    // rebuilt from the three fields.
    if (FieldDefs()->Count() < FieldCount()) {
        FieldDefs()->Clear();
        FHiddenDefs.clear();
    }
    if (FieldDefs()->Count() == 0)
        AddDefsFromFields(Fields(), FieldDefs());
    UpdateInternalCalcDefs();
}

// ---- fields ----

void TPmCustomData::CreateFields()
{
    // True only when no persistent fields exist, so SetFieldProps hides hidden and internal
    // calculated fields only among fields created from definitions, or at design time; the flag is
    // reset on both paths.
    FInitCreateFields = FieldCount() == 0;
    try {
        TDataSet::CreateFields();
        if (FieldCount() > 0) {
            UpdateDataSetFields();
            UpdateFields();
        }
    } catch (...) {
        FInitCreateFields = false;
        throw;
    }
    FInitCreateFields = false;
}

void TPmCustomData::SetFieldProps(TField* Field, TFieldDef* FieldDef)
{
    TDataSet::SetFieldProps(Field, FieldDef);
    if ((FInitCreateFields || ComponentState().testFlag(csDesigning))
        && (IsHiddenDef(FieldDef) || FieldDef->InternalCalcField()))
        Field->SetVisible(false);
}

TClass TPmCustomData::GetFieldListClass() const
{
    return ClassOf<TPmFieldList>();
}

TField* TPmCustomData::AddField(const QString& FieldName, TFieldType DataType, int Size, TFieldKind Kind)
{
    // The definition exists only to build the field and is freed on both paths afterwards; fields
    // are added only while the dataset is closed.
    CheckInactive();
    TFieldDef* def = FieldDefs()->Add(FieldName, DataType, Size);
    // Any kind other than data gets a read-only definition before the field is created from it.
    if (Kind != fkData)
        def->SetAttributes(def->Attributes() | faReadonly);
    TField* field = nullptr;
    try {
        field = def->CreateField(this);
        if (Kind != fkData)
            field->SetFieldKind(Kind);
    } catch (...) {
        FreeObject(def);
        throw;
    }
    FreeObject(def);
    return field;
}

TField* TPmCustomData::AddDataField(const QString& FieldName, TFieldType DataType, int Size)
{
    return AddField(FieldName, DataType, Size, fkData);
}

TField* TPmCustomData::AddCalcField(const QString& FieldName, TFieldType DataType, int Size)
{
    return AddField(FieldName, DataType, Size, fkCalculated);
}

TField* TPmCustomData::AddLookupField(const QString& FieldName, TFieldType DataType, int Size,
                                      TDataSet* LookupDataSet, const QString& KeyFields,
                                      const QString& LookupKeyFields, const QString& LookupResultField)
{
    TField* field = AddField(FieldName, DataType, Size, fkLookup);
    field->SetLookupDataSet(LookupDataSet);
    field->SetKeyFields(KeyFields);
    field->SetLookupKeyFields(LookupKeyFields);
    field->SetLookupResultField(LookupResultField);
    return field;
}

void TPmCustomData::AddAllFields()
{
    CheckInactive();
    // Marking the definitions as not updated makes Update read them again, so the new fields
    // follow the current definitions.
    FieldDefs()->SetUpdated(false);
    FieldDefs()->Update();
    CreateFields();
}

void TPmCustomData::RemoveFields()
{
    CheckInactive();
    DestroyFields();
}

void TPmCustomData::UpdateDataSetFields()
{
    TFieldList* list = FieldList();
    for (int i = 0; i < list->Count(); ++i) {
        TDataSetField* field = DynamicAs<TDataSetField>(list->Fields(i));
        if (!field)
            continue;
        TDataSet* nested = field->NestedDataSetIfAny();
        // Only nested datasets that are closed and still have no definitions are touched; open
        // ones keep their fields.
        if (nested && nested->FieldDefs()->Count() == 0 && !nested->Active())
            nested->Fields()->Clear();
    }
}

// ---- display tuning ----

void TPmCustomData::SetDefaultWidth(int Value)
{
    // Negative widths become 0, which means no limit: UpdateFields caps a width only when
    // DefaultWidth is above 0.
    Value = std::max(Value, 0);
    if (Value == FDefaultWidth)
        return;
    FDefaultWidth = Value;
    UpdateFields();
}

void TPmCustomData::UpdateFields()
{
    // With an open cursor, persistent fields keep their labels and widths; only default fields are
    // tuned.
    if (IsCursorOpen() && !DefaultFields())
        return;
    DisableControls();
    try {
        TFieldList* list = FieldList();
        for (int i = 0; i < list->Count(); ++i) {
            TField* field = list->Fields(i);
            const QString label = field->DisplayName();
            // A leading underscore is dropped from the label: "_Total" shows as "Total".
            if (label.startsWith(u'_'))
                field->SetDisplayLabel(label.mid(1));
            switch (field->DataType()) {
            case ftString:
            case ftMemo:
            case ftFmtMemo:
            case ftWideString:
            case ftADT:
            case ftArray:
            case ftWideMemo:
                // The width is reset so the field reports its own width, which is then only
                // narrowed: with DefaultWidth 20, a field reporting 50 shows 20 and one reporting
                // 10 keeps 10.
                field->SetDisplayWidth(0);
                if (FDefaultWidth > 0 && FDefaultWidth < field->DisplayWidth())
                    field->SetDisplayWidth(FDefaultWidth);
                break;
            default: break;
            }
        }
    } catch (...) {
        // EnableControls runs on both paths to balance DisableControls.
        EnableControls();
        throw;
    }
    EnableControls();
}

} // namespace PmData

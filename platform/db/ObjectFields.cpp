/*
 * Holds fields that contain other fields. An object field owns a TFields list whose parent is
 * itself, and reads and writes its value as a variant array with one element per child, in list
 * order. A dataset field also ties a nested dataset to itself. NestedDataSet asks the owning
 * dataset to create it on first use, AssignNestedDataSet keeps the parent's list of nested
 * datasets in step, and Bind opens or closes it together with the field.
 */
#include "platform/db/ObjectFields.h"

#include "platform/db/DataSet.h"
#include "platform/db/DbConsts.h"
#include "platform/db/FieldLists.h"

// ---- TObjectField ----

TObjectField::TObjectField(TComponent* AOwner) : TObjectField(AOwner, ftADT) {}

TObjectField::TObjectField(TComponent* AOwner, TFieldType Type)
    : TField(AOwner), FFields(std::make_unique<TFields>(nullptr))
{
    SetDataType(Type);
    FFields->SetParentField(this);
}

TObjectField::~TObjectField()
{
    // The children remove themselves from the list as they go.
    FFields->Clear();
}

int TObjectField::FieldCount() const
{
    return FFields->Count();
}

Variant TObjectField::FieldValues(int Index) const
{
    return FFields->Fields(Index)->Value();
}

void TObjectField::SetFieldValues(int Index, const Variant& Value)
{
    FFields->Fields(Index)->SetValue(Value);
}

bool TObjectField::CanModify() const
{
    // A field with no children cannot be modified, whatever TField allows.
    return FFields->Count() > 0 && TField::CanModify();
}

int TObjectField::DefaultWidth() const
{
    int width = 0;
    for (TField* child : *FFields)
        if (child->Visible())
            width += child->DisplayWidth();
    // Sum of the visible children's widths, so widths 10 and 8 give 18. Hidden children add
    // nothing, and a total of zero falls back to TField's width.
    return width > 0 ? width : TField::DefaultWidth();
}

Variant TObjectField::GetAsVariant() const
{
    std::vector<Variant> values;
    values.reserve(FFields->Count());
    for (TField* child : *FFields)
        values.push_back(child->Value());
    return VarArrayOf(values);
}

void TObjectField::SetVarValue(const Variant& Value)
{
    if (!Value.IsArray())
        AccessError(VarTypeAsText(Value.VType()));
    const int low = Value.ArrayLowBound();
    // Surplus elements are ignored, and surplus children keep their values: a 3-element array set
    // into 2 children writes only 2. A non-array value goes to AccessError.
    const int count = std::min(Value.ArrayLength(), FFields->Count());
    for (int i = 0; i < count; ++i)
        FFields->Fields(i)->SetValue(Value.GetElement(low + i));
}

QString TObjectField::GetAsString() const
{
    return GetText(false);
}

QString TObjectField::GetText(bool DisplayText) const
{
    return u'(' + FieldTypeName(DataType()) + u')';
}

void TObjectField::Bind(bool Binding)
{
    TField::Bind(Binding);
}

TADTField::TADTField(TComponent* AOwner) : TObjectField(AOwner, ftADT) {}

TArrayField::TArrayField(TComponent* AOwner) : TObjectField(AOwner, ftArray) {}

// ---- TDataSetField ----

TDataSetField::TDataSetField(TComponent* AOwner) : TObjectField(AOwner, ftDataSet) {}

TDataSetField::~TDataSetField()
{
    if (TDataSet* nested = FDataSet)
    {
        nested->Close();
        if (FOwnsNested)
            FreeAndNil(nested);  // detaches itself through SetDataSetField(nullptr)
        else
            nested->SetDataSetField(nullptr);
        FDataSet = nullptr;
    }
}

TDataSet* TDataSetField::NestedDataSet()
{
    // The nested dataset is created only on first use, and only while the owning dataset exists
    // and is not being destroyed. FOwnsNested records that the destructor must free it.
    if (!FDataSet && DataSet() && !DataSet()->ComponentState().testFlag(csDestroying))
    {
        TDataSet* created = DataSet()->CreateNestedDataSet(this);
        if (created)
        {
            if (created->DataSetField() != this)
                created->SetDataSetField(this);
            FOwnsNested = true;
        }
    }
    return FDataSet;
}

void TDataSetField::SetIncludeObjectField(bool Value)
{
    CheckInactive();
    FIncludeObjectField = Value;
}

void TDataSetField::AssignNestedDataSet(TDataSet* Value)
{
    // Any previous dataset is closed and removed from the parent's nested list before the new one
    // is added. Setting null also drops ownership.
    if (FDataSet)
    {
        FDataSet->Close();
        if (TDataSet* parent = DataSet())
        {
            auto& list = parent->FNestedDataSets;
            list.erase(std::remove(list.begin(), list.end(), FDataSet), list.end());
        }
    }
    if (Value && DataSet())
        DataSet()->FNestedDataSets.push_back(Value);
    FDataSet = Value;
    if (!Value)
        FOwnsNested = false;
}

Variant TDataSetField::GetAsVariant() const
{
    Variant data;
    if (!GetData(&data))
        return Variant::Null();
    return data;
}

QString TDataSetField::GetText(bool DisplayText) const
{
    return QStringLiteral("(DataSet)");
}

void TDataSetField::Bind(bool Binding)
{
    TObjectField::Bind(Binding);
    if (!FDataSet)
        return;
    if (Binding)
    {
        // Binding opens the nested dataset only when it is inactive; unbinding always closes it.
        if (FDataSet->State() == dsInactive)
            FDataSet->Open();
    }
    else
        FDataSet->Close();
}

TReferenceField::TReferenceField(TComponent* AOwner) : TDataSetField(AOwner)
{
    SetDataType(ftReference);
}

/*
 * Implements the base column behaviour: membership in a dataset's or a parent object field's field
 * list, display and lookup settings, and value access. Structural setters require a closed dataset
 * (CheckInactive), while display setters report through PropertyChanged as a layout or data
 * change. Values pass through GetData and SetData to the dataset's GetFieldData and SetFieldData.
 * SetData and Validate point FValueBuffer at the incoming value, so that GetData inside OnValidate
 * returns the pending value. Every typed accessor here raises the access error except GetAsBytes,
 * so usable types come from overriding classes. Bind checks the lookup settings and
 * CalcLookupValue fills the value.
 */
#include "platform/db/Field.h"

#include "platform/db/DataSet.h"
#include "platform/db/DbConsts.h"
#include "platform/db/FieldLists.h"
#include "platform/db/ObjectFields.h"

using namespace DbConsts;

TField::TField(TComponent* AOwner) : TComponent(AOwner) {}

TField::~TField()
{
    // Closes the dataset, then leaves the parent field's list when there is one, otherwise the
    // dataset's list.
    if (FDataSet)
    {
        // A dataset cannot stay open with one of its fields gone.
        FDataSet->Close();
        if (FParentField)
            FParentField->Fields()->Remove(this);
        else if (FDataSet->Fields())
            FDataSet->Fields()->Remove(this);
    }
    else if (FParentField && FParentField->Fields())
        FParentField->Fields()->Remove(this);
}

// ---- identity ----

void TField::SetDataSet(TDataSet* ADataSet)
{
    if (ADataSet == FDataSet)
        return;
    // The old and new datasets are both checked before anything moves, so a failed check leaves
    // membership unchanged.
    if (FDataSet)
        FDataSet->CheckInactive();
    if (ADataSet)
    {
        ADataSet->CheckInactive();
        // An unnamed field skips the duplicate check.
        if (!FFieldName.isEmpty() && ADataSet->Fields()->FindField(FFieldName))
            DatabaseErrorFmt(SDuplicateFieldName, FFieldName, ADataSet);
        ADataSet->Fields()->CheckFieldKind(FFieldKind, this);
    }
    // Membership changes only through the lists' Remove and Add; this method never writes
    // FDataSet.
    if (FDataSet)
        FDataSet->Fields()->Remove(this);
    if (ADataSet)
        ADataSet->Fields()->Add(this);
}

void TField::SetParentField(TObjectField* AField)
{
    if (AField == FParentField)
        return;
    if (FDataSet)
        FDataSet->CheckInactive();
    if (AField)
    {
        if (AField->DataSet())
            AField->DataSet()->CheckInactive();
        AField->Fields()->CheckFieldKind(FFieldKind, this);
    }
    // A field is in its parent's list or its dataset's list, never both, so only one is left.
    if (FParentField)
        FParentField->Fields()->Remove(this);
    else if (FDataSet)
        FDataSet->Fields()->Remove(this);
    if (AField)
        AField->Fields()->Add(this);
}

void TField::SetFieldName(const QString& Value)
{
    if (Value == FFieldName)
        return;
    // A rename that changes only letter case skips the lookup, as do children of an object field.
    if (FDataSet && !FParentField && Value.compare(FFieldName, Qt::CaseInsensitive) != 0
        && FDataSet->Fields()->FindField(Value))
        DatabaseErrorFmt(SDuplicateFieldName, Value, FDataSet);
    FFieldName = Value;
    // A label equal to the new name is dropped, so DisplayName keeps following the name.
    if (FDisplayLabel == Value)
        FDisplayLabel.clear();
    if (FParentField)
        FParentField->Fields()->Changed();
    else if (FDataSet)
        FDataSet->Fields()->Changed();
}

QString TField::FullName() const
{
    if (!FParentField)
        return FFieldName;
    // Array elements carry the array's name in their own ("Items[0]").
    if (FParentField->DataType() == ftArray)
    {
        // Example: grandparent "Person" and own name "Phones[0]" give "Person.Phones[0]"; with no
        // grandparent the bare own name is returned.
        TObjectField* grand = FParentField->ParentField();
        return grand ? grand->FullName() + u'.' + FFieldName : FFieldName;
    }
    return FParentField->FullName() + u'.' + FFieldName;
}

QString TField::DisplayName() const
{
    return FDisplayLabel.isEmpty() ? FFieldName : FDisplayLabel;
}

QString TField::DisplayLabel() const
{
    return DisplayName();
}

void TField::SetDisplayLabel(const QString& Value)
{
    // A label equal to the name is stored empty: with name "Qty" and label "Qty", a later rename
    // to "Quantity" shows "Quantity".
    const QString label = Value == FFieldName ? QString() : Value;
    if (label != FDisplayLabel)
    {
        FDisplayLabel = label;
        PropertyChanged(true);
    }
}

int TField::DisplayWidth() const
{
    // Zero means no explicit width; the base class then gives 10.
    return FDisplayWidth > 0 ? FDisplayWidth : DefaultWidth();
}

void TField::SetDisplayWidth(int Value)
{
    // Negatives are stored as 0, which restores the default.
    if (Value < 0)
        Value = 0;
    if (Value != FDisplayWidth)
    {
        FDisplayWidth = Value;
        PropertyChanged(true);
    }
}

int TField::DefaultWidth() const
{
    return 10;
}

int TField::Index() const
{
    if (FParentField)
        return FParentField->Fields()->IndexOf(this);
    if (FDataSet)
        return FDataSet->Fields()->IndexOf(this);
    // -1 when the field is in neither list.
    return -1;
}

void TField::SetIndex(int Value)
{
    if (FParentField)
        FParentField->Fields()->SetFieldIndex(this, Value);
    else if (FDataSet)
        FDataSet->Fields()->SetFieldIndex(this, Value);
}

void TField::SetSize(int Value)
{
    // The base CheckTypeSize accepts only 0 for non-blob fields, so SetSize(20) on such a field
    // fails.
    CheckInactive();
    CheckTypeSize(Value);
    FSize = Value;
}

void TField::SetFieldKind(TFieldKind Value)
{
    if (Value == FFieldKind)
        return;
    CheckInactive();
    // The new kind is validated against the owning list before it is stored.
    if (FParentField)
        FParentField->Fields()->CheckFieldKind(Value, this);
    else if (FDataSet)
        FDataSet->Fields()->CheckFieldKind(Value, this);
    FFieldKind = Value;
}

void TField::SetCalculated(bool Value)
{
    // False reverts to fkData only from fkCalculated; a lookup field is left as it is.
    if (Value)
        SetFieldKind(fkCalculated);
    else if (FFieldKind == fkCalculated)
        SetFieldKind(fkData);
}

void TField::SetLookup(bool Value)
{
    if (Value)
        SetFieldKind(fkLookup);
    else if (FFieldKind == fkLookup)
        SetFieldKind(fkData);
}

bool TField::CanModify() const
{
    // FieldNo 0 (unbound) and -1 (calculated or lookup) both refuse.
    if (FFieldNo <= 0 || !FDataSet || !FDataSet->Active())
        return false;
    // In dsSetKey even a read-only field or dataset accepts values.
    if (FDataSet->State() == dsSetKey)
        return true;
    if (FReadOnly || !FDataSet->CanModify())
        return false;
    // A child field is writable only if its whole parent chain is.
    return !FParentField || FParentField->CanModify();
}

bool TField::IsValidChar(QChar Ch) const
{
    // The base class accepts every character.
    return true;
}

// ---- display settings ----

void TField::SetVisible(bool Value)
{
    if (Value != FVisible)
    {
        FVisible = Value;
        PropertyChanged(true);
    }
}

void TField::SetReadOnly(bool Value)
{
    if (Value != FReadOnly)
    {
        FReadOnly = Value;
        PropertyChanged(true);
    }
}

void TField::SetAlignment(TAlignment Value)
{
    if (Value != FAlignment)
    {
        FAlignment = Value;
        // Alignment and edit mask send deDataSetChange rather than deLayoutChange.
        PropertyChanged(false);
    }
}

void TField::SetEditMask(const QString& Value)
{
    // Notifies even when the mask is unchanged.
    FEditMask = Value;
    PropertyChanged(false);
}

// ---- lookup settings ----

void TField::SetKeyFields(const QString& Value)
{
    CheckInactive();
    FKeyFields = Value;
}

void TField::SetLookupDataSet(TDataSet* Value)
{
    if (Value == FLookupDataSet)
        return;
    CheckInactive();
    // Free notifications let Notification clear the pointer when the lookup dataset is destroyed.
    if (Value && Value == FDataSet)
        DatabaseError(QString::fromUtf8(SCircularReference), FDataSet);
    if (FLookupDataSet)
        FLookupDataSet->RemoveFreeNotification(this);
    FLookupDataSet = Value;
    if (FLookupDataSet)
        FLookupDataSet->FreeNotification(this);
}

void TField::SetLookupKeyFields(const QString& Value)
{
    CheckInactive();
    FLookupKeyFields = Value;
}

void TField::SetLookupResultField(const QString& Value)
{
    CheckInactive();
    FLookupResultField = Value;
}

// ---- value ----

bool TField::IsNull() const
{
    // A null buffer only tests for presence, without copying the value.
    return !GetData(nullptr);
}

void TField::SetValue(const Variant& Value)
{
    if (Value.IsNull())
        Clear();
    else
        SetVarValue(Value);
}

QString TField::DisplayText() const
{
    if (OnGetText)
    {
        QString text;
        // When OnGetText is set it decides the whole text, starting from an empty string.
        OnGetText(const_cast<TField*>(this), text, true);
        return text;
    }
    return GetText(true);
}

QString TField::Text() const
{
    if (OnGetText)
    {
        QString text;
        OnGetText(const_cast<TField*>(this), text, false);
        return text;
    }
    return GetText(false);
}

void TField::SetText(const QString& Value)
{
    if (OnSetText)
        OnSetText(this, Value);
    else
        SetTextValue(Value);
}

bool TField::GetData(Variant* Buffer, bool NativeFormat) const
{
    if (!FDataSet)
        DatabaseErrorFmt(SDataSetMissing, DisplayName());
    // Inside Validate the pending value answers reads, so OnValidate inspects what is about to be
    // stored.
    if (FValidating)
    {
        // While OnValidate runs the field reads as the value being stored.
        if (!FValueBuffer || FValueBuffer->IsNull())
            return false;
        if (Buffer)
            *Buffer = *FValueBuffer;
        return true;
    }
    return FDataSet->GetFieldData(const_cast<TField*>(this), Buffer, NativeFormat);
}

void TField::SetData(const Variant* Buffer, bool NativeFormat)
{
    if (!FDataSet)
        DatabaseErrorFmt(SDataSetMissing, DisplayName());
    // A null Variant becomes nullptr, so the dataset sees one form of null.
    if (Buffer && Buffer->IsNull())
        Buffer = nullptr;
    // The previous buffer is restored on success and on exception, which allows nested calls.
    const Variant* saved = FValueBuffer;
    FValueBuffer = Buffer;
    try
    {
        FDataSet->SetFieldData(this, Buffer, NativeFormat);
    }
    catch (...)
    {
        FValueBuffer = saved;
        throw;
    }
    FValueBuffer = saved;
}

void TField::Validate(const Variant* Buffer)
{
    if (!OnValidate)
        return;
    const Variant* saved = FValueBuffer;
    // FValidating is saved too, so a nested Validate restores the outer state.
    const bool wasValidating = FValidating;
    FValueBuffer = Buffer;
    FValidating = true;
    try
    {
        OnValidate(this);
    }
    catch (...)
    {
        FValidating = wasValidating;
        FValueBuffer = saved;
        throw;
    }
    FValidating = wasValidating;
    FValueBuffer = saved;
}

void TField::FocusControl()
{
    if (FDataSet && FDataSet->Active())
    {
        TField* field = this;
        // Info is the address of a local pointer and is valid only during this call.
        FDataSet->DataEvent(deFocusControl, reinterpret_cast<intptr_t>(&field));
    }
}

void TField::Assign(TPersistent* Source)
{
    // A null source clears the field.
    if (!Source)
    {
        Clear();
        return;
    }
    if (TField* other = DynamicAs<TField>(Source))
    {
        // Another field's value is copied through a Variant and converted by SetValue.
        SetValue(other->Value());
        return;
    }
    TComponent::Assign(Source);
}

// ---- typed access defaults ----

Variant TField::GetAsVariant() const
{
    // AccessError is [[noreturn]], so the base getters need no return value.
    AccessError(QStringLiteral("Variant"));
}

void TField::SetVarValue(const Variant& Value)
{
    AccessError(QStringLiteral("Variant"));
}

QString TField::GetAsString() const
{
    AccessError(QStringLiteral("String"));
}

void TField::SetAsString(const QString& Value)
{
    AccessError(QStringLiteral("String"));
}

int TField::GetAsInteger() const
{
    AccessError(QStringLiteral("Integer"));
}

void TField::SetAsInteger(int Value)
{
    AccessError(QStringLiteral("Integer"));
}

int64_t TField::GetAsLargeInt() const
{
    AccessError(QStringLiteral("LargeInt"));
}

void TField::SetAsLargeInt(int64_t Value)
{
    AccessError(QStringLiteral("LargeInt"));
}

double TField::GetAsFloat() const
{
    AccessError(QStringLiteral("Float"));
}

void TField::SetAsFloat(double Value)
{
    AccessError(QStringLiteral("Float"));
}

Currency TField::GetAsCurrency() const
{
    AccessError(QStringLiteral("Currency"));
}

void TField::SetAsCurrency(Currency Value)
{
    AccessError(QStringLiteral("Currency"));
}

bool TField::GetAsBoolean() const
{
    AccessError(QStringLiteral("Boolean"));
}

void TField::SetAsBoolean(bool Value)
{
    AccessError(QStringLiteral("Boolean"));
}

TDateTime TField::GetAsDateTime() const
{
    AccessError(QStringLiteral("DateTime"));
}

void TField::SetAsDateTime(TDateTime Value)
{
    AccessError(QStringLiteral("DateTime"));
}

QByteArray TField::GetAsBytes() const
{
    Variant v;
    if (!GetData(&v))
        return QByteArray();
    // Only a native byte-array value is returned; null gives an empty array, and any other type
    // raises the access error.
    if (v.VType() == (varArray | varByte))
        return v.AsBytes();
    AccessError(QStringLiteral("Bytes"));
}

void TField::SetAsBytes(const QByteArray& Value)
{
    AccessError(QStringLiteral("Bytes"));
}

QString TField::GetText(bool DisplayText) const
{
    // The base text ignores DisplayText and uses AsString.
    return GetAsString();
}

void TField::SetTextValue(const QString& Value)
{
    // Empty text stores null instead of an empty string.
    if (Value.isEmpty())
        Clear();
    else
        SetAsString(Value);
}

void TField::AccessError(const QString& TypeName) const
{
    DatabaseErrorFmt(SFieldAccessError, DisplayName(), TypeName);
}

void TField::CheckInactive() const
{
    if (FDataSet)
        FDataSet->CheckInactive();
}

void TField::CheckTypeSize(int Value) const
{
    if (Value != 0 && !IsBlob())
        DatabaseError(QString::fromUtf8(SInvalidFieldSize));
}

void TField::Bind(bool Binding)
{
    // Only binding a lookup field is checked.
    if (!Binding || FFieldKind != fkLookup)
        return;
    // Key fields, lookup dataset, lookup keys and result field are all required.
    if (!FLookupDataSet || FLookupKeyFields.isEmpty() || FLookupResultField.isEmpty() || FKeyFields.isEmpty())
        DatabaseErrorFmt(SLookupInfoError, DisplayName(), FDataSet);
    FDataSet->CheckFieldNames(FKeyFields);
    // Opens the lookup dataset, then checks the key names, and FieldByName checks that the result
    // field exists.
    FLookupDataSet->Open();
    FLookupDataSet->CheckFieldNames(FLookupKeyFields);
    FLookupDataSet->FieldByName(FLookupResultField);
}

void TField::CalcLookupValue()
{
    // Nothing happens while the lookup dataset is closed, and the value keeps what it had.
    if (FLookupDataSet && FLookupDataSet->Active())
        SetValue(FLookupDataSet->Lookup(FLookupKeyFields, FDataSet->FieldValues(FKeyFields), FLookupResultField));
}

void TField::Change()
{
    if (OnChange)
        OnChange(this);
}

void TField::PropertyChanged(bool LayoutAffected)
{
    // No event is sent while the dataset is closed.
    if (FDataSet && FDataSet->Active())
        FDataSet->DataEvent(LayoutAffected ? deLayoutChange : deDataSetChange, 0);
}

void TField::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    // Prevents a dangling pointer after the lookup dataset is destroyed.
    if (Operation == opRemove && AComponent == FLookupDataSet)
        FLookupDataSet = nullptr;
}

// TPmCustomData: the value cache of the record buffers, the native forms of
// field values, and the comparison of values and records for sorting.

#include "pack/data/PmData.h"

#include "pack/data/PmSortKeys.h"
#include "platform/db/Field.h"

#include <algorithm>

namespace PmData {

namespace {

// The variant kind a plain field type reads, or varEmpty when the type needs
// more than a kind check (texts have a size, blobs and bytes their own forms).
TVarType PlainNativeKind(TFieldType Type)
{
    switch (Type) {
    case ftSmallint: return varSmallint;
    case ftWord: return varWord;
    case ftInteger:
    case ftAutoInc: return varInteger;
    case ftLargeint: return varInt64;
    case ftBoolean: return varBoolean;
    case ftFloat:
    case ftCurrency:
    case ftExtended: return varDouble;
    case ftDate:
    case ftTime:
    case ftDateTime:
    case ftTimeStamp: return varDate;
    default: return varEmpty;
    }
}

// The value in the form the field's type reads (see TDataSet::GetFieldData).
Variant NativeValue(TField* Field, const Variant& Value)
{
    // Most sources hand values over in the field's own form already.
    const TVarType plain = PlainNativeKind(Field->DataType());
    if (plain != varEmpty && Value.VType() == plain)
        return Value;
    switch (Field->DataType()) {
    case ftString:
    case ftFixedChar:
    case ftGuid:
    case ftWideString:
    case ftFixedWideChar: {
        if (Value.IsString() && (Field->Size() <= 0 || Value.StringRef().size() <= Field->Size()))
            return Value;
        const QString text = VarToStr(Value);
        return Variant(Field->Size() > 0 ? text.left(Field->Size()) : text);
    }
    case ftSmallint: return Variant(short(Value.AsInteger()));
    case ftWord: return Variant((unsigned short)(Value.AsInteger()));
    case ftInteger:
    case ftAutoInc: return Variant(Value.AsInteger());
    case ftLongWord: return Variant(unsigned(Value.AsInt64()));
    case ftShortint: return Variant((signed char)(Value.AsInteger()));
    case ftByte: return Variant((unsigned char)(Value.AsInteger()));
    case ftLargeint: return Variant((long long)Value.AsInt64());
    case ftBoolean: return Variant(Value.AsBoolean());
    case ftFloat:
    case ftCurrency:
    case ftExtended: return Variant(Value.AsDouble());
    case ftSingle: return Variant(Value.AsSingle());
    case ftBCD: return Variant(Value.AsCurrency());
    case ftDate:
    case ftTime:
    case ftDateTime:
    case ftTimeStamp:
    case ftTimeStampOffset: return Variant(VarToDateTime(Value));
    case ftFMTBcd: return Variant(Value.AsCurrency());
    case ftBytes:
    case ftVarBytes:
        if (Value.VType() == (varArray | varByte))
            return Value;
        return Variant(Value.AsBytes());
    case ftBlob:
    case ftMemo:
    case ftGraphic:
    case ftVariant:
    case ftWideMemo:
    case ftInterface:
    case ftIDispatch: return Value;
    case ftUnknown: DatabaseErrorFmt(DbConsts::SUnknownFieldType, Field->DisplayName());
    default:
        DatabaseErrorFmt(DbConsts::SUnsupportedFieldType, FieldTypeName(Field->DataType()),
                         Field->DisplayName());
    }
}

bool IsDataField(const TField* Field)
{
    return Field->FieldNo() > 0;
}

} // namespace

Variant& TPmCustomData::FieldSlot(TRecordBuffer Buffer, TField* Field) const
{
    // Every field of this dataset is in the field list, and the list marks
    // itself out of date whenever fields come, go or move, so while it is up
    // to date the position the list left on the field is the slot. Anything
    // else is searched for; a field outside the list has no slot: never index
    // one at -1.
    TFieldList* list = FieldList();
    int index = Field->FieldListIndex();
    if (!list->Updated() || Field->DataSet() != this || index < 0)
        index = list->IndexOfObject(Field);
    if (index < 0 || index >= BufferHeader(Buffer)->SlotCount)
        DatabaseErrorFmt(DbConsts::SFieldNotFound, Field->FullName(), this);
    return BufferSlots(Buffer)[index];
}

TRecordBuffer TPmCustomData::GetActiveRecordBuffer() const
{
    switch (State()) {
    case dsBrowse:
    case dsBlockRead: return IsEmpty() ? nullptr : ActiveBuffer();
    case dsEdit:
    case dsInsert:
    case dsNewValue: return ActiveBuffer();
    case dsCalcFields:
    case dsInternalCalc: return CalcBuffer();
    case dsFilter: return FFilterBuffer;
    default: return nullptr;
    }
}

const Variant& TPmCustomData::BufferValue(TRecordBuffer Buffer, TField* Field)
{
    Variant& slot = FieldSlot(Buffer, Field);
    if (slot.IsEmpty() && IsDataField(Field)) {
        // A source that gives nothing gives null; a failing fetch leaves the
        // slot unassigned instead of caching a value that hides the error.
        slot = Variant::Null();
        try {
            DoGetFieldData(GetBufferRecordIndex(Buffer), Field, slot);
        } catch (...) {
            slot.Clear();
            throw;
        }
    }
    return slot;
}

bool TPmCustomData::GetFieldData(TField* Field, Variant* Buffer)
{
    TRecordBuffer recordBuffer = GetActiveRecordBuffer();
    if (!recordBuffer)
        return false;
    const Variant& value = BufferValue(recordBuffer, Field);
    if (value.IsNull() || value.IsEmpty())
        return false;
    if (Buffer)
        *Buffer = NativeValue(Field, value);
    return true;
}

void TPmCustomData::SetFieldData(TField* Field, const Variant* Buffer)
{
    const TDataSetState state = State();
    switch (state) {
    case dsEdit:
    case dsInsert:
    case dsSetKey:
    case dsCalcFields:
    case dsFilter:
    case dsNewValue:
    case dsInternalCalc: break;
    default: DatabaseError(QString::fromLatin1(DbConsts::SNotEditing), this);
    }
    const bool dataField = Field->FieldKind() == fkData;
    if (dataField) {
        if (Field->ReadOnly() && state != dsSetKey && state != dsFilter)
            DatabaseErrorFmt(DbConsts::SFieldReadOnly, Field->DisplayName(), this);
        Field->Validate(Buffer);
    }
    // Internally calculated fields (a grid's tree fields) are stored like
    // data fields: an edit posts them through DoSetFieldData.
    if ((dataField
         || (Field->FieldKind() == fkInternalCalc && IsDataField(Field) && (state == dsEdit || state == dsInsert)))
        && std::find(FModifiedFields.begin(), FModifiedFields.end(), Field) == FModifiedFields.end())
        FModifiedFields.push_back(Field);
    TRecordBuffer recordBuffer = GetActiveRecordBuffer();
    if (recordBuffer)
        FieldSlot(recordBuffer, Field) = Buffer ? *Buffer : Variant::Null();
    if (state != dsCalcFields && state != dsFilter && state != dsNewValue && state != dsInternalCalc) {
        DataEvent(deFieldChange, intptr_t(Field));
        if (dataField)
            FFieldChange = true;
    }
}

// ---- comparison ----

const TPmTextCollator& TPmCustomData::Collator()
{
    if (!FCollator)
        FCollator = std::make_unique<TPmTextCollator>();
    return *FCollator;
}

void TPmCustomData::ResetCollator()
{
    FCollator.reset();
}

int TPmCustomData::CompareValues(const Variant& Value1, const Variant& Value2)
{
    if (Value1.IsString() || Value2.IsString()) {
        const QString text1 = Value1.IsString() ? Value1.StringRef() : VarToStr(Value1);
        const QString text2 = Value2.IsString() ? Value2.StringRef() : VarToStr(Value2);
        return Collator().Compare(text1, text2);
    }
    return VarCompare(Value1, Value2);
}

int TPmCustomData::CompareRecords(int Index1, int Index2)
{
    int result = 0;
    if (!FIndexFields.empty()) {
        const bool saved = FIndexFieldState;
        FIndexFieldState = true;
        try {
            for (size_t i = 0; i < FIndexFields.size() && result == 0; ++i) {
                Variant value1 = Variant::Null();
                Variant value2 = Variant::Null();
                DoGetFieldData(Index1, FIndexFields[i], value1);
                DoGetFieldData(Index2, FIndexFields[i], value2);
                result = CompareValues(value1, value2);
                if (FIndexDescFields[i])
                    result = -result;
            }
        } catch (...) {
            FIndexFieldState = saved;
            throw;
        }
        FIndexFieldState = saved;
    } else {
        result = Index1 - Index2;
        DoCompareRecords(Index1, Index2, result);
    }
    return FReversed ? -result : result;
}

void TPmCustomData::DoCompareRecords(int Index1, int Index2, int& Result)
{
    if (OnCompareRecords)
        OnCompareRecords(this, Index1, Index2, Result);
}

} // namespace PmData

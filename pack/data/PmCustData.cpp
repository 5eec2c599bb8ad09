/*
 * Implements a dataset that holds no record data itself: it keeps a record count and a cursor
 * position, gets each value on demand through DoGetFieldData, and writes changes back through
 * DoSetFieldData, DoInsertRecord and DoDeleteRecord by record index. A record buffer holds its
 * position, which doubles as its four-byte bookmark, a bookmark flag and one lazy slot per field
 * list entry. Opening counts records and sizes the slots. Fetching moves FRecordNumber and empties
 * the slots, reading fills a slot once, and posting sends only the fields changed since edit or
 * insert. Filters and Locate share GetRecord's loop over FetchRecord.
 */
#include "pack/data/PmCustData.h"

#include "platform/db/DbConsts.h"
#include "platform/db/Field.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/FieldLists.h"
#include "platform/db/ObjectFields.h"

#include <QtEndian>
#include <algorithm>

namespace PmCustData {

// A record buffer: the position in the dataset's order (also the bookmark),
// the bookmark flag and one value slot per entry of the field list. A slot
// is unassigned until the value is fetched, then null or the value.
struct TPmCustomData::TRecord
{
    // Zero-based. A record shown as RecNo 3 has Position 2.
    qint32 Position = 0;
    TBookmarkFlag Flag = bfCurrent;
    std::vector<Variant> Slots;
};

namespace {

constexpr int HeaderSize = 8;

TBookmark MakeBookmark(qint32 Position)
{
    // Little-endian on any host, so position 1 is the bytes 01 00 00 00.
    TBookmark Bookmark(4, '\0');
    qToLittleEndian(Position, Bookmark.data());
    return Bookmark;
}

qint32 BookmarkPosition(const TBookmark& Bookmark)
{
    // Reads the first four bytes only.
    return qFromLittleEndian<qint32>(Bookmark.constData());
}

bool IsTextType(TFieldType Type)
{
    return Type == ftString || Type == ftFixedChar || Type == ftGuid || Type == ftWideString
           || Type == ftFixedWideChar;
}

bool IsIntegerType(TFieldType Type)
{
    return Type == ftInteger || Type == ftAutoInc;
}

// The value in the only native forms this dataset knows: text cut to the
// field size, or a 32-bit integer.
Variant NativeValue(TField* Field, const Variant& Value)
{
    const TFieldType Type = Field->DataType();
    if (IsTextType(Type)) {
        QString Text = VarToStr(Value);
        // A size of 0 means no limit. A size of 20 cuts a 22-character text to its first 20.
        if (Field->Size() > 0 && Text.size() > Field->Size())
            Text.truncate(Field->Size());
        return Text;
    }
    if (IsIntegerType(Type))
        return Value.AsInteger();
    if (Type == ftUnknown)
        DatabaseErrorFmt(DbConsts::SUnknownFieldType, Field->DisplayName());
    DatabaseErrorFmt(DbConsts::SUnsupportedFieldType, FieldTypeName(Type), Field->DisplayName());
}

void AddFieldSum(TFields* Fields, int& Index, int& Sum)
{
    for (TField* Field : *Fields) {
        // Each field's address is shifted by its running index modulo 16 and added. A different
        // set or order of field objects gives a different sum in most cases, which DataEvent uses
        // to notice a layout change.
        Sum += int(quint32(reinterpret_cast<quintptr>(Field)) >> (Index % 16));
        ++Index;
        // The index keeps counting through the children of ADT and array fields.
        if (Field->DataType() == ftADT || Field->DataType() == ftArray)
            AddFieldSum(static_cast<TObjectField*>(Field)->Fields(), Index, Sum);
    }
}

void SizeArrayDefs(TFieldDefs* Defs)
{
    for (int I = 0; I < Defs->Count(); ++I) {
        TFieldDef* Def = Defs->Items(I);
        if (!Def->HasChildDefs())
            continue;
        // An array definition's size becomes its child count, so three child definitions give size
        // 3.
        if (Def->DataType() == ftArray)
            Def->SetSize(Def->ChildDefs()->Count());
        SizeArrayDefs(Def->ChildDefs());
    }
}

void AddDefsFromFields(TFields* Fields, TFieldDefs* Defs)
{
    for (TField* Field : *Fields) {
        // Calculated and lookup fields make no definitions.
        if (Field->FieldKind() != fkData)
            continue;
        TFieldDef* Def = Defs->AddFieldDef();
        Def->SetName(Field->FieldName());
        Def->SetDataType(Field->DataType());
        if (Field->Size() > 0)
            Def->SetSize(Field->Size());
        Def->SetRequired(Field->Required());
        // The children of a nested dataset field do not become definitions.
        if (auto* Object = DynamicAs<TObjectField>(Field); Object && Field->DataType() != ftDataSet)
            AddDefsFromFields(Object->Fields(), Def->ChildDefs());
    }
}

void SplitValues(const Variant& Values, std::vector<Variant>& List)
{
    List.clear();
    // A variant array of variants splits into its elements. Anything else, including an array of
    // another element type, is a one-item list.
    if (Values.IsArray() && (Values.VType() & varTypeMask) == varVariant) {
        for (int I = Values.ArrayLowBound(); I <= Values.ArrayHighBound(); ++I)
            List.push_back(Values.GetElement(I));
    } else {
        List.push_back(Values);
    }
}

bool IsVariantArray(const Variant& Value)
{
    return Value.IsArray() && (Value.VType() & varTypeMask) == varVariant;
}

}  // namespace

bool PmLocateMatches(const Variant& RecordValues, const Variant& KeyValues, TLocateOptions Options)
{
    // With no options, arrays must agree in kind, in high bound and in every element by
    // VarSameValue. A single value against an array never matches.
    if (!Options) {
        const bool RecordArray = IsVariantArray(RecordValues);
        const bool KeyArray = IsVariantArray(KeyValues);
        if (RecordArray != KeyArray)
            return false;
        if (!RecordArray)
            return VarSameValue(RecordValues, KeyValues);
        if (RecordValues.ArrayHighBound() != KeyValues.ArrayHighBound())
            return false;
        for (int I = RecordValues.ArrayLowBound(); I <= RecordValues.ArrayHighBound(); ++I) {
            if (!VarSameValue(RecordValues.GetElement(I), KeyValues.GetElement(I)))
                return false;
        }
        return true;
    }
    std::vector<Variant> Record, Keys;
    SplitValues(RecordValues, Record);
    SplitValues(KeyValues, Keys);
    if (Record.size() != Keys.size())
        return false;
    const bool CaseInsensitive = Options.testFlag(loCaseInsensitive);
    for (size_t I = 0; I < Keys.size(); ++I) {
        // Partial applies only to the last key. Record "Anderson" with key "And" is cut to "And"
        // and matches, while earlier keys must match whole.
        const bool Partial = Options.testFlag(loPartialKey) && I + 1 == Keys.size();
        const Variant& Value = Record[I];
        const Variant& Key = Keys[I];
        // The case and partial rules apply only when both sides are strings. Other values compare
        // by VarSameValue whatever the options.
        if (Value.IsString() && Key.IsString() && (CaseInsensitive || Partial)) {
            QString Text = Value.AsString();
            const QString KeyText = Key.AsString();
            if (Partial)
                Text.truncate(KeyText.size());
            if (Text.compare(KeyText, CaseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive) != 0)
                return false;
        } else if (!VarSameValue(Value, Key)) {
            return false;
        }
    }
    return true;
}

// ---- construction ----

TPmCustomData::TPmCustomData(TComponent* AOwner) : TDataSet(AOwner)
{
    SetObjectView(true);
}

TPmCustomData::~TPmCustomData()
{
    // Closing runs the overrides of this class while they still exist.
    try {
        // An exception from Close goes to InternalHandleException and does not leave the
        // destructor.
        Close();
    } catch (...) {
        InternalHandleException();
    }
}

void TPmCustomData::SetRecordCount(int Value)
{
    CheckInactive();
    // A negative count becomes 0.
    FRecordCount = qMax(0, Value);
}

int TPmCustomData::CountRecords()
{
    int Count = 0;
    DoCountRecords(Count);
    // A negative count from the handler is read as no records.
    return qMax(0, Count);
}

// ---- record buffers ----

TRecordBuffer TPmCustomData::AllocRecordBuffer()
{
    auto* Record = new TRecord;
    // Slots follow the field list count of the last open or layout change and start unassigned.
    Record->Slots.resize(FSlotCount);
    return Record;
}

void TPmCustomData::FreeRecordBuffer(TRecordBuffer& Buffer)
{
    delete Rec(Buffer);
    Buffer = nullptr;
}

Variant* TPmCustomData::FieldSlot(TRecordBuffer Buffer, TField* Field) const
{
    if (!Buffer)
        return nullptr;
    // A slot's index is the field's place in FieldList. If the list grew after the buffer was
    // made, the slots grow, so a later field still gets an unassigned slot.
    const int Index = FieldList()->IndexOfObject(Field);
    if (Index < 0)
        DatabaseErrorFmt(DbConsts::SFieldNotFound, Field->DisplayName(), this);
    std::vector<Variant>& Slots = Rec(Buffer)->Slots;
    if (Index >= int(Slots.size()))
        Slots.resize(Index + 1);
    return &Slots[Index];
}

void TPmCustomData::InternalInitRecord(TRecordBuffer Buffer)
{
    std::vector<Variant>& Slots = Rec(Buffer)->Slots;
    // A new record starts all null, not unassigned, so GetFieldData fetches nothing for a record
    // not yet stored.
    Slots.assign(FSlotCount, Null());
}

void TPmCustomData::ClearCalcFields(TRecordBuffer Buffer)
{
    TFieldList* List = FieldList();
    for (int I = 0; I < List->Count(); ++I) {
        TField* Field = List->Fields(I);
        if (Field->FieldKind() == fkCalculated || Field->FieldKind() == fkLookup)
            *FieldSlot(Buffer, Field) = Null();
    }
}

TRecordBuffer TPmCustomData::GetActiveRecordBuffer() const
{
    switch (State()) {
    case dsBrowse:
    case dsBlockRead:
        // Browsing an empty dataset gives no buffer, so reads report no value.
        return IsEmpty() ? nullptr : ActiveBuffer();
    case dsEdit:
    case dsInsert:
    case dsNewValue:
        return ActiveBuffer();
    case dsCalcFields:
    case dsInternalCalc:
        // Lookup points FLookupBuffer at its temporary buffer while it calculates fields.
        return FLookupBuffer ? FLookupBuffer : CalcBuffer();
    case dsFilter:
        // GetRecord points FFilterBuffer at the buffer under test.
        return FFilterBuffer;
    default:
        return nullptr;
    }
}

// ---- fetching ----

TGetResult TPmCustomData::FetchRecord(TRecordBuffer Buffer, TGetMode GetMode, bool DoCheck)
{
    try {
        // gmNext adds one and gmPrior subtracts one; gmCurrent stays put. With 3 records and
        // FRecordNumber 2, gmNext gives 3 >= 3, so the result is grEOF and FRecordNumber stays 2.
        int Position = FRecordNumber;
        if (GetMode == gmNext)
            ++Position;
        else if (GetMode == gmPrior)
            --Position;
        if (Position < 0)
            return grBOF;
        if (Position >= FRecordCount)
            return grEOF;
        FRecordNumber = Position;
        TRecord* Record = Rec(Buffer);
        Record->Position = Position;
        Record->Flag = bfCurrent;
        // Slots become unassigned, so each value is fetched again when read. Calculated fields are
        // then filled.
        Record->Slots.assign(FSlotCount, Variant());
        GetCalcFields(Buffer);
        return grOK;
    } catch (...) {
        // With DoCheck the error goes on to the caller; otherwise it becomes grError.
        if (DoCheck)
            throw;
        return grError;
    }
}

TGetResult TPmCustomData::GetRecord(TRecordBuffer Buffer, TGetMode GetMode, bool DoCheck)
{
    // Records are tested when a filter handler is set and Filtered is on, or while Locate
    // searches.
    const bool Filtering = (Filtered() && OnFilterRecord) || FLocateFilter;
    if (!Filtering)
        return FetchRecord(Buffer, GetMode, DoCheck);

    TRecordBuffer SavedFilterBuffer = FFilterBuffer;
    FFilterBuffer = Buffer;
    // dsFilter makes GetActiveRecordBuffer return this buffer to field reads made by the filter.
    const TDataSetState SavedState = SetTempState(dsFilter);
    TGetResult Result = grError;
    try {
        while (true) {
            Result = FetchRecord(Buffer, GetMode, DoCheck);
            if (Result != grOK)
                break;
            bool Accept = true;
            DoLocateFilter(Accept);
            if (Accept && Filtered() && OnFilterRecord)
                OnFilterRecord(this, Accept);
            if (Accept)
                break;
            // gmCurrent cannot move on, so a rejected current record is grError. gmNext and
            // gmPrior keep moving until a record is accepted or an end is reached.
            if (GetMode == gmCurrent) {
                Result = grError;
                break;
            }
        }
    } catch (...) {
        // Errors become grError here, so the state and filter buffer below are restored in every
        // case.
        InternalHandleException();
        Result = grError;
    }
    RestoreState(SavedState);
    FFilterBuffer = SavedFilterBuffer;
    return Result;
}

// ---- values ----

bool TPmCustomData::GetFieldData(TField* Field, Variant* Buffer)
{
    TRecordBuffer RecordBuffer = GetActiveRecordBuffer();
    if (!RecordBuffer)
        return false;
    Variant* Slot = FieldSlot(RecordBuffer, Field);
    // An unassigned slot of a physical field is fetched once, by its buffer's record index. The
    // slot is set null first, so a read of the same field during DoGetFieldData finds null and
    // does not fetch again.
    if (Slot->IsEmpty() && Field->FieldNo() > 0) {
        *Slot = Null();
        Variant Data = Null();
        DoGetFieldData(GetBufferRecordIndex(RecordBuffer), Field, Data);
        *Slot = Data;
    }
    // A slot that is null or still unassigned, such as a calculated field never set, reports no
    // value.
    if (Slot->IsNull() || Slot->IsEmpty())
        return false;
    // A null Buffer only asks whether a value exists.
    if (Buffer)
        *Buffer = NativeValue(Field, *Slot);
    return true;
}

void TPmCustomData::SetFieldData(TField* Field, const Variant* Buffer)
{
    const TDataSetState St = State();
    if (St != dsEdit && St != dsInsert && St != dsSetKey && St != dsCalcFields && St != dsFilter
        && St != dsNewValue && St != dsInternalCalc)
        DatabaseError(QString::fromUtf8(DbConsts::SNotEditing));
    if (Field->FieldNo() > 0) {
        // The read-only check is skipped for key and filter values.
        if (Field->ReadOnly() && St != dsSetKey && St != dsFilter)
            DatabaseErrorFmt(DbConsts::SFieldReadOnly, Field->DisplayName());
        Field->Validate(Buffer);
        // Each physical field is listed once. InternalPost writes back only the listed fields.
        if (!FModifiedFields.contains(Field))
            FModifiedFields.append(Field);
    }
    // A null or unassigned value is stored as null. Any other value goes through NativeValue, so a
    // field type it does not support raises here.
    const Variant Value = Buffer && !Buffer->IsNull() && !Buffer->IsEmpty() ? NativeValue(Field, *Buffer)
                                                                          : Null();
    if (Variant* Slot = FieldSlot(GetActiveRecordBuffer(), Field))
        *Slot = Value;
    // Change events go out only for edits a user sees, not for calculation, filter or new-value
    // writes.
    if (St != dsCalcFields && St != dsFilter && St != dsNewValue && St != dsInternalCalc)
        DataEvent(deFieldChange, reinterpret_cast<intptr_t>(Field));
}

// ---- cursor ----

void TPmCustomData::InternalFirst()
{
    // -1 lies before the first record, so the next gmNext lands on 0. InternalLast uses
    // FRecordCount, so gmPrior lands on the last record.
    FRecordNumber = -1;
}

void TPmCustomData::InternalLast()
{
    FRecordNumber = FRecordCount;
}

void TPmCustomData::InternalSetToRecord(TRecordBuffer Buffer)
{
    FRecordNumber = Rec(Buffer)->Position;
}

void TPmCustomData::InternalGotoBookmark(const TBookmark& Bookmark)
{
    FRecordNumber = BookmarkPosition(Bookmark);
}

void TPmCustomData::GetBookmarkData(TRecordBuffer Buffer, TBookmark& Data) const
{
    Data = MakeBookmark(Rec(Buffer)->Position);
}

void TPmCustomData::SetBookmarkData(TRecordBuffer Buffer, const TBookmark& Data)
{
    Rec(Buffer)->Position = BookmarkPosition(Data);
}

TBookmarkFlag TPmCustomData::GetBookmarkFlag(TRecordBuffer Buffer) const
{
    return Rec(Buffer)->Flag;
}

void TPmCustomData::SetBookmarkFlag(TRecordBuffer Buffer, TBookmarkFlag Value)
{
    Rec(Buffer)->Flag = Value;
}

int TPmCustomData::GetBufferRecordIndex(TRecordBuffer Buffer) const
{
    // BOF reads as index 0. EOF reads as FRecordCount, where an appended record is inserted.
    switch (Rec(Buffer)->Flag) {
    case bfBOF:
        return 0;
    case bfEOF:
        return FRecordCount;
    default:
        return Rec(Buffer)->Position;
    }
}

int TPmCustomData::GetRecordIndex() const
{
    TRecordBuffer Buffer = State() == dsCalcFields ? CalcBuffer() : ActiveBuffer();
    return Buffer ? GetBufferRecordIndex(Buffer) : -1;
}

int TPmCustomData::GetRecNo() const
{
    TRecordBuffer Buffer = State() == dsCalcFields ? CalcBuffer() : ActiveBuffer();
    // RecNo is one-based. It is -1 with no buffer, no records, or a buffer flagged BOF or EOF.
    if (!Buffer || FRecordCount == 0 || IsEmpty() || Rec(Buffer)->Flag != bfCurrent)
        return -1;
    return Rec(Buffer)->Position + 1;
}

void TPmCustomData::SetRecNo(int Value)
{
    // A pending edit is posted first rather than lost by the resync.
    CheckBrowseMode();
    if (Value == RecNo())
        return;
    DoBeforeScroll();
    // Kept within the records, so the resync always finds one.
    FRecordNumber = std::clamp(Value - 1, 0, std::max(FRecordCount - 1, 0));
    // With 10 records, SetRecNo(99) clamps to position 9 and SetRecNo(0) to 0, and Resync rebuilds
    // the buffers around it.
    Resync(rmCenter);
    DoAfterScroll();
}

bool TPmCustomData::BookmarkValid(const TBookmark& Bookmark) const
{
    // A bookmark shorter than four bytes, or with a position outside 0 to FRecordCount-1, is
    // invalid.
    if (Bookmark.size() < 4)
        return false;
    const qint32 Position = BookmarkPosition(Bookmark);
    return Position >= 0 && Position < FRecordCount;
}

int TPmCustomData::CompareBookmarks(const TBookmark& Bookmark1, const TBookmark& Bookmark2) const
{
    const bool Has1 = Bookmark1.size() >= 4;
    const bool Has2 = Bookmark2.size() >= 4;
    // A missing bookmark sorts after a present one: empty against present gives 1, and two empty
    // bookmarks give 0.
    if (!Has1 || !Has2)
        return Has1 == Has2 ? 0 : (Has1 ? -1 : 1);
    const qint32 P1 = BookmarkPosition(Bookmark1);
    const qint32 P2 = BookmarkPosition(Bookmark2);
    return P1 < P2 ? -1 : (P1 > P2 ? 1 : 0);
}

bool TPmCustomData::FindRecord(bool Restart, bool GoForward)
{
    CheckBrowseMode();
    SetFound(false);
    UpdateCursorPos();
    CursorPosChanged();
    bool Result;
    if (Restart) {
        if (GoForward)
            First();
        else
            Last();
        Result = !IsEmpty();
    } else {
        // MoveBy returns how far it moved, so 0 at an end means nothing was found.
        Result = MoveBy(GoForward ? 1 : -1) != 0;
    }
    SetFound(Result);
    return Result;
}

void TPmCustomData::SetFiltered(bool Value)
{
    if (Value == Filtered())
        return;
    if (Active()) {
        // A pending edit is posted before the filter changes, and the cursor returns to the first
        // record that passes.
        CheckBrowseMode();
        TDataSet::SetFiltered(Value);
        First();
    } else {
        TDataSet::SetFiltered(Value);
    }
}

// ---- opening and closing ----

int TPmCustomData::FieldListSum() const
{
    int Index = 0;
    int Sum = 0;
    AddFieldSum(Fields(), Index, Sum);
    return Sum;
}

void TPmCustomData::InternalOpen()
{
    FCursorOpen = true;
    FRecordNumber = -1;
    SetBookmarkSize(4);
    FieldDefs()->SetUpdated(false);
    FieldDefList()->SetUpdated(false);
    FieldDefs()->Update();
    if (DefaultFields())
        CreateFields();
    // The sum at open is kept for DataEvent to compare.
    FFieldListSum = FieldListSum();
    BindFields(true);
    FSlotCount = FieldList()->Count();
    // With 3 fields this is 8 + 3 * sizeof(Variant).
    FRecordSize = HeaderSize + FSlotCount * int(sizeof(Variant));
    FRecordCount = CountRecords();
}

void TPmCustomData::InternalClose()
{
    FRecordCount = 0;
    BindFields(false);
    // Only the close that ends an open frees the fields that open made. The
    // field definitions are also read through a cursor opened for that alone
    // (InitFieldDefs), and closing it must not free the fields a program
    // added since: DefaultFields still tells of the last real open.
    if (FCursorOpen && DefaultFields())
        DestroyFields();
    FCursorOpen = false;
}

void TPmCustomData::InitFieldDefsFromFields()
{
    AddDefsFromFields(Fields(), FieldDefs());
}

void TPmCustomData::InternalInitFieldDefs()
{
    // Definitions come from the fields only when there are none yet and fields exist.
    if (FieldDefs()->Count() == 0 && FieldCount() > 0)
        InitFieldDefsFromFields();
    SizeArrayDefs(FieldDefs());
}

void TPmCustomData::DataEvent(TDataEvent Event, intptr_t Info)
{
    if (Event == deLayoutChange && Active()) {
        const int Sum = FieldListSum();
        // Only a changed sum posts pending edits, rereads the slot count and resyncs the buffers.
        if (Sum != FFieldListSum) {
            FFieldListSum = Sum;
            CheckBrowseMode();
            UpdateCursorPos();
            FieldList()->SetUpdated(false);
            FSlotCount = FieldList()->Count();
            Resync({});
        }
    }
    TDataSet::DataEvent(Event, Info);
}

// ---- editing ----

void TPmCustomData::InternalEdit()
{
    // Each edit starts with no modified fields.
    FModifiedFields.clear();
}

void TPmCustomData::DoOnNewRecord()
{
    FModifiedFields.clear();
    TDataSet::DoOnNewRecord();
}

void TPmCustomData::InternalAddRecord(TRecordBuffer Buffer, bool Append)
{
    // The EOF flag makes GetRecordIndex give FRecordCount, so the record is inserted after the
    // last one.
    if (Append)
        SetBookmarkFlag(Buffer, bfEOF);
    InternalPost();
}

void TPmCustomData::InternalPost()
{
    TDataSet::InternalPost();
    UpdateCursorPos();
    try {
        // The index comes from the active buffer. An insert at position 2 of 5 calls
        // DoInsertRecord(2), and the count becomes 6 only after every value is written.
        const int Index = GetRecordIndex();
        const bool Inserting = State() == dsInsert;
        if (Inserting)
            DoInsertRecord(Index);
        try {
            TRecordBuffer Buffer = ActiveBuffer();
            for (TField* Field : FModifiedFields) {
                const Variant* Slot = FieldSlot(Buffer, Field);
                // Unassigned slots are not written.
                if (!Slot->IsEmpty())
                    DoSetFieldData(Index, Field, *Slot);
            }
        } catch (...) {
            // A failed write deletes the record just inserted, so the store and FRecordCount still
            // agree, and the error goes on.
            if (Inserting)
                DoDeleteRecord(Index);
            throw;
        }
        if (Inserting)
            ++FRecordCount;
    } catch (...) {
        // The cursor is marked changed so that it is read again after a failed post.
        CursorPosChanged();
        throw;
    }
}

void TPmCustomData::InternalDelete()
{
    DoDeleteRecord(GetRecordIndex());
    // The count drops only after the handler returns without raising.
    --FRecordCount;
}

// ---- locate and lookup ----

void TPmCustomData::DoLocateFilter(bool& Accept)
{
    if (FLocateFilter)
        Accept = PmLocateMatches(FieldValues(FLocateFields), FLocateValues, FLocateOptions);
}

bool TPmCustomData::LocateRecord(const QString& KeyFields, const Variant& KeyValues,
                                 TLocateOptions Options)
{
    CheckBrowseMode();
    UpdateCursorPos();
    CursorPosChanged();
    FLocateFields = KeyFields;
    FLocateValues = KeyValues;
    FLocateOptions = Options;
    // The flag makes GetRecord test every record from the first. Errors are caught below, so it is
    // cleared on every path.
    FLocateFilter = true;
    bool Found = false;
    try {
        InternalFirst();
        // TempBuffer leaves the shown buffers alone. A match leaves FRecordNumber on the found
        // record for the caller's resync.
        Found = GetRecord(TempBuffer(), gmNext, false) == grOK;
    } catch (...) {
        Found = false;
    }
    FLocateFilter = false;
    return Found;
}

bool TPmCustomData::Locate(const QString& KeyFields, const Variant& KeyValues, TLocateOptions Options)
{
    DoBeforeScroll();
    const bool Found = LocateRecord(KeyFields, KeyValues, Options);
    if (Found) {
        // Resync centres the shown buffers on the exact record found.
        Resync(rmExact | rmCenter);
        DoAfterScroll();
    }
    return Found;
}

Variant TPmCustomData::Lookup(const QString& KeyFields, const Variant& KeyValues,
                              const QString& ResultFields)
{
    Variant Result = Null();
    // Lookup matches exactly, with no locate options.
    if (!LocateRecord(KeyFields, KeyValues, {}))
        return Result;
    TRecordBuffer Buffer = TempBuffer();
    const TDataSetState SavedState = SetTempState(dsCalcFields);
    // In dsCalcFields, FLookupBuffer routes field reads to the found record's buffer while its
    // calculated fields are filled.
    FLookupBuffer = Buffer;
    try {
        CalculateFields(Buffer);
        Result = FieldValues(ResultFields);
    } catch (...) {
        // The buffer and state are restored on both paths.
        FLookupBuffer = nullptr;
        RestoreState(SavedState);
        throw;
    }
    FLookupBuffer = nullptr;
    RestoreState(SavedState);
    return Result;
}

}  // namespace PmCustData

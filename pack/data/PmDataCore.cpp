// TPmCustomData: construction, record buffers, record fetching, positions and
// bookmarks, opening and closing.

#include "pack/data/PmData.h"

#include "pack/data/PmIndexList.h"
#include "pack/data/PmSortKeys.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/ObjectFields.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace PmData {

// ---------------------------------------------------------------------------
// TPmFieldList

TPmFieldList::TPmFieldList(TDataSet* ADataSet) : TFieldList(ADataSet) {}

// Rebuilds the base list first, because the copy below reads the refreshed count and objects. It
// then keeps each field object with its list position in FItems, sorted by pointer value, so that
// IndexOfObject can binary search instead of scanning.
void TPmFieldList::UpdateList()
{
    TFieldList::UpdateList();
    const int count = TStringList::GetCount();
    FItems.clear();
    FItems.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        FItems.push_back({TStringList::GetObject(i), i});
    std::sort(FItems.begin(), FItems.end(),
              [](const TPmFieldItem& a, const TPmFieldItem& b) { return a.Value < b.Value; });
}

int TPmFieldList::IndexOfObject(const TObject* AObject) const
{
    // An empty or Locked list goes to the base lookup. Otherwise lower_bound finds the pointer in
    // FItems and the stored original position is returned, or -1 when the pointer is not there.
    if (Count() == 0 || Locked())
        return TFieldList::IndexOfObject(AObject);
    const auto it = std::lower_bound(FItems.begin(), FItems.end(), static_cast<const void*>(AObject),
                                     [](const TPmFieldItem& item, const void* value) { return item.Value < value; });
    return it != FItems.end() && it->Value == AObject ? it->Index : -1;
}

// ---------------------------------------------------------------------------
// Construction

TPmCustomData::TPmCustomData(TComponent* AOwner)
    : TDataSet(AOwner), FMasterDataLink(std::make_unique<TMasterDataLink>(this))
{
    // Both callbacks capture this, so the destructor clears them before the link is released.
    FMasterDataLink->OnMasterChange = [this](TObject* Sender) { MasterChanged(Sender); };
    FMasterDataLink->OnMasterDisable = [this](TObject* Sender) { MasterDisabled(Sender); };
    FDataAssign = CreateDataAssign();
    FDataFormat = CreateDataFormat();
    FDataPacket = CreateDataPacket();
    FDataStorage = dsStrings;
    FOpeningFile = false;
    FAllowSaving = true;
    FFieldChange = false;
    FDataChanged = false;
    SetObjectView(true);
    FDefaultWidth = 30;
}

TPmCustomData::~TPmCustomData()
{
    // Close runs while the link and helpers still exist. An exception from it goes to
    // InternalHandleException, so the rest of the teardown still happens.
    try {
        Close();
    } catch (...) {
        InternalHandleException();
    }
    FMasterDataLink->OnMasterChange = nullptr;
    FMasterDataLink->OnMasterDisable = nullptr;
    FreeAndNil(FDataPacket);
    FreeAndNil(FDataFormat);
    FreeAndNil(FDataAssign);
    FMasterDataLink.reset();
    FIndexList.reset();
}

void TPmCustomData::Notification(TComponent* AComponent, TOperation Operation)
{
    TDataSet::Notification(AComponent, Operation);
}

// ---------------------------------------------------------------------------
// Record buffers

TRecordBuffer TPmCustomData::AllocRecordBuffer()
{
    // The buffer is one block: a TPmRecordHeader followed by one Variant per field in FieldList.
    // For 3 fields that is sizeof(TPmRecordHeader) + 3 * sizeof(Variant) bytes. SlotCount records
    // how many slots this buffer has, and the loops over slots use that number rather than the
    // current field count.
    const int slotCount = FieldList()->Count();
    void* memory = ::operator new(sizeof(TPmRecordHeader) + size_t(slotCount) * sizeof(Variant));
    auto* header = static_cast<TPmRecordHeader*>(memory);
    std::memset(header, 0, sizeof(TPmRecordHeader));
    header->SlotCount = slotCount;
    Variant* values = BufferSlots(header);
    // The memory is raw, so each Variant is constructed in place here and destroyed by hand in
    // FreeRecordBuffer.
    for (int i = 0; i < slotCount; ++i)
        new (values + i) Variant();
    return header;
}

void TPmCustomData::FreeRecordBuffer(TRecordBuffer& Buffer)
{
    // A null buffer is ignored. Because the caller's pointer is set to null below, a second call
    // on the same buffer does nothing.
    if (!Buffer)
        return;
    TPmRecordHeader* header = BufferHeader(Buffer);
    Variant* values = BufferSlots(Buffer);
    for (int i = 0; i < header->SlotCount; ++i)
        values[i].~Variant();
    ::operator delete(Buffer);
    Buffer = nullptr;
}

int TPmCustomData::GetRecordSize() const
{
    // 8 bytes plus one Variant per field. If a Variant took 16 bytes, 4 fields would give 8 + 64 =
    // 72. InternalOpen stores this value in FRecordSize.
    return 8 + int(sizeof(Variant)) * FieldList()->Count();
}

void TPmCustomData::InternalInitRecord(TRecordBuffer Buffer)
{
    // Every slot null: an inserted record never fetches stored values.
    TPmRecordHeader* header = BufferHeader(Buffer);
    Variant* values = BufferSlots(Buffer);
    for (int i = 0; i < header->SlotCount; ++i)
        values[i] = Variant::Null();
    // ClearFields on a stored record: every field it may write is now null and
    // must be stored as such when the record is posted.
    if (State() == dsEdit) {
        TFieldList* list = FieldList();
        // Each writable data field is added once, since the find skips fields already listed.
        // FFieldChange makes InternalPost mark the data as changed.
        for (int i = 0; i < list->Count(); ++i) {
            TField* field = list->Fields(i);
            if (field->FieldKind() == fkData && !field->ReadOnly()
                && std::find(FModifiedFields.begin(), FModifiedFields.end(), field) == FModifiedFields.end())
                FModifiedFields.push_back(field);
        }
        FFieldChange = true;
    }
}

void TPmCustomData::ClearCalcFields(TRecordBuffer Buffer)
{
    TFieldList* list = FieldList();
    // The count takes the smaller of the field count and this buffer's SlotCount, so a buffer made
    // for fewer fields is not overrun. Only calculated and lookup slots are nulled.
    const int count = std::min(list->Count(), BufferHeader(Buffer)->SlotCount);
    Variant* values = BufferSlots(Buffer);
    for (int i = 0; i < count; ++i) {
        const TFieldKind kind = list->Fields(i)->FieldKind();
        if (kind == fkCalculated || kind == fkLookup)
            values[i] = Variant::Null();
    }
}

// ---------------------------------------------------------------------------
// Fetching records

bool TPmCustomData::ParentOrMasterBlocks() const
{
    // Detail records are hidden while a nested parent, or an active master, has no records or is
    // inserting one not yet posted. InternalGetRecord then reports grEOF and CountRecords reports
    // 0.
    if (FParentDataSet && DataSetField()) {
        if (FParentDataSet->IsEmpty() || FParentDataSet->State() == dsInsert)
            return true;
    }
    if (FMasterDataLink && FMasterDataLink->Active()) {
        TDataSet* master = FMasterDataLink->DataSet();
        if (master && (master->IsEmpty() || master->State() == dsInsert))
            return true;
    }
    return false;
}

bool TPmCustomData::FilterActive() const
{
    // The Filtered flag gates only the event and the text predicate. Locate and detail filters
    // apply whether or not Filtered is set.
    return (Filtered() && (OnFilterRecord || FFilterPredicate)) || FLocateFilter || FDetailFilter;
}

TGetResult TPmCustomData::InternalGetRecord(TRecordBuffer Buffer, TGetMode GetMode, bool DoCheck)
{
    try {
        if (ParentOrMasterBlocks())
            return grEOF;
        // Positions run from 0 to FRecordCount-1, with -1 before the first record and FRecordCount
        // after the last. For example, with FRecordNumber -1, gmNext gives 0, which returns grOK
        // if there are records and grEOF if FRecordCount is 0. FRecordNumber moves only when the
        // result is grOK.
        int position = FRecordNumber;
        if (GetMode == gmNext)
            ++position;
        else if (GetMode == gmPrior)
            --position;
        if (position < 0)
            return grBOF;
        if (position >= FRecordCount)
            return grEOF;
        FRecordNumber = position;
        TPmRecordHeader* header = BufferHeader(Buffer);
        header->Position = position;
        header->Flag = uint8_t(bfCurrent);
        // Unfetched slots are unassigned already; most fetches read few fields.
        Variant* values = BufferSlots(Buffer);
        // Values left in this buffer from the record it held before are dropped here, so they
        // cannot show through for the new position.
        for (int i = 0; i < header->SlotCount; ++i)
            if (!values[i].IsEmpty())
                values[i].Clear();
        // Calculated fields are computed after the slots are reset, so they see this record.
        GetCalcFields(Buffer);
        return grOK;
    } catch (...) {
        // With DoCheck the error propagates; otherwise it becomes grError.
        if (DoCheck)
            throw;
        return grError;
    }
}

TGetResult TPmCustomData::GetRecord(TRecordBuffer Buffer, TGetMode GetMode, bool DoCheck)
{
    if (!FilterActive())
        return InternalGetRecord(Buffer, GetMode, DoCheck);

    TGetResult result = grError;
    TRecordBuffer savedFilterBuffer = FFilterBuffer;
    // FFilterBuffer points at the buffer under test, so field reads made while filtering
    // (GetRecordIndex in dsFilter) use it. The previous value is restored afterwards so nested
    // fetches still work.
    FFilterBuffer = Buffer;
    const TDataSetState savedState = SetTempState(dsFilter);
    try {
        bool accept = false;
        // Each fetch moves one record in the same direction until a record is accepted or the
        // range ends. The filters run in order: detail, text, locate, then the event. Each runs
        // only if the record is still accepted, so OnFilterRecord sees only records the others
        // passed.
        do {
            if (FFilterSkips && GetMode != gmCurrent && Filtered())
                SkipTextRejected(GetMode == gmNext ? 1 : -1);
            result = InternalGetRecord(Buffer, GetMode, DoCheck);
            if (result != grOK)
                break;
            accept = true;
            if (FDetailFilter)
                DoDetailFilter(accept);
            if (accept && FFilterPredicate && Filtered())
                DoTextFilter(accept);
            if (accept && FLocateFilter)
                DoLocateFilter(accept);
            if (accept && Filtered() && OnFilterRecord)
                OnFilterRecord(this, accept);
            // gmCurrent never moves, so a rejected current record ends the loop as grError.
            if (!accept && GetMode == gmCurrent)
                result = grError;
        } while (!accept && result == grOK);
    } catch (...) {
        // With a filter active, even an error that InternalGetRecord rethrew under DoCheck ends
        // here as grError after handling.
        InternalHandleException();
        result = grError;
    }
    RestoreState(savedState);
    FFilterBuffer = savedFilterBuffer;
    FFilterPassed = -1;
    return result;
}

// ---------------------------------------------------------------------------
// Positions and bookmarks

void TPmCustomData::InternalFirst()
{
    // Position -1 means before the first record, so the next gmNext lands on record 0.
    FRecordNumber = -1;
}

void TPmCustomData::InternalLast()
{
    // Position FRecordCount means after the last record, so the next gmPrior lands on
    // FRecordCount-1.
    FRecordNumber = FRecordCount;
}

void TPmCustomData::InternalSetToRecord(TRecordBuffer Buffer)
{
    FRecordNumber = BufferHeader(Buffer)->Position;
}

void TPmCustomData::InternalGotoBookmark(const TBookmark& Bookmark)
{
    // A bookmark is the record position as 4 bytes in native byte order. A shorter bookmark leaves
    // the position unchanged.
    if (Bookmark.size() >= int(sizeof(int32_t))) {
        int32_t position;
        std::memcpy(&position, Bookmark.constData(), sizeof position);
        FRecordNumber = position;
    }
}

void TPmCustomData::GetBookmarkData(TRecordBuffer Buffer, TBookmark& Data) const
{
    const int32_t position = BufferHeader(Buffer)->Position;
    Data = QByteArray(reinterpret_cast<const char*>(&position), sizeof position);
}

void TPmCustomData::SetBookmarkData(TRecordBuffer Buffer, const TBookmark& Data)
{
    if (Data.size() >= int(sizeof(int32_t)))
        std::memcpy(&BufferHeader(Buffer)->Position, Data.constData(), sizeof(int32_t));
}

TBookmarkFlag TPmCustomData::GetBookmarkFlag(TRecordBuffer Buffer) const
{
    return TBookmarkFlag(BufferHeader(Buffer)->Flag);
}

void TPmCustomData::SetBookmarkFlag(TRecordBuffer Buffer, TBookmarkFlag Value)
{
    BufferHeader(Buffer)->Flag = uint8_t(Value);
}

bool TPmCustomData::BookmarkValid(const TBookmark& Bookmark) const
{
    if (Bookmark.size() < int(sizeof(int32_t)))
        return false;
    int32_t position;
    std::memcpy(&position, Bookmark.constData(), sizeof position);
    // Valid only when the position lies within 0 to FRecordCount-1.
    return position >= 0 && position < FRecordCount;
}

int TPmCustomData::CompareBookmarks(const TBookmark& Bookmark1, const TBookmark& Bookmark2) const
{
    const bool present1 = Bookmark1.size() >= int(sizeof(int32_t));
    const bool present2 = Bookmark2.size() >= int(sizeof(int32_t));
    // A short, missing bookmark sorts after a present one, and two missing ones compare equal. For
    // example, present1 true and present2 false gives -1.
    if (!present1 || !present2)
        return present1 == present2 ? 0 : (present1 ? -1 : 1);
    int32_t position1, position2;
    std::memcpy(&position1, Bookmark1.constData(), sizeof position1);
    std::memcpy(&position2, Bookmark2.constData(), sizeof position2);
    return position1 < position2 ? -1 : (position1 > position2 ? 1 : 0);
}

int TPmCustomData::GetRecordCount() const
{
    return FRecordCount;
}

int TPmCustomData::GetRecNo() const
{
    // The record being calculated has its number even while the buffers are
    // still empty (the first record fetched after opening or jumping).
    const bool calculating = State() == dsCalcFields;
    TRecordBuffer buffer = calculating ? CalcBuffer() : ActiveBuffer();
    // Buffers flagged as BOF, EOF or inserted report -1.
    if (!buffer || (!calculating && IsEmpty()) || GetBookmarkFlag(buffer) != bfCurrent)
        return -1;
    // Record numbers are one-based: Position 0 gives RecNo 1.
    return BufferHeader(buffer)->Position + 1;
}

void TPmCustomData::SetRecNo(int Value)
{
    // A pending edit is posted first rather than lost by the resync.
    CheckBrowseMode();
    // Asking for the current number does not fire the scroll events.
    if (Value == RecNo())
        return;
    DoBeforeScroll();
    // Kept within the records: the resynchronisation then falls back to the
    // nearest record that exists, however far outside the number was.
    FRecordNumber = std::clamp(Value - 1, 0, std::max(FRecordCount - 1, 0));
    Resync(rmCenter);
    DoAfterScroll();
}

int TPmCustomData::GetRecordIndex() const
{
    // While a filter examines a record, that record is the one meant, as for
    // its field values.
    TRecordBuffer buffer = State() == dsCalcFields ? CalcBuffer()
                           : State() == dsFilter   ? FFilterBuffer
                                                   : ActiveBuffer();
    return buffer ? GetBufferRecordIndex(buffer) : -1;
}

int TPmCustomData::GetBufferRecordIndex(TRecordBuffer Buffer) const
{
    const TPmRecordHeader* header = BufferHeader(Buffer);
    // This maps a buffer to the record index handed to the data operations. A BOF buffer gives 0
    // and an EOF (appending) buffer gives FRecordCount. An inserted buffer gives FRecordCount only
    // when an index list exists; without one it falls through to its position.
    switch (TBookmarkFlag(header->Flag)) {
    case bfBOF: return 0;
    case bfEOF: return FRecordCount;
    case bfInserted:
        if (FIndexList)
            return FRecordCount;
        break;
    default: break;
    }
    // With an index list, an in-range position is translated through the list. A position outside
    // the list is returned as it is.
    if (FIndexList && header->Position >= 0 && header->Position < FRecordCount
        && header->Position < FIndexList->Count())
        return FIndexList->Item(header->Position);
    return header->Position;
}

bool TPmCustomData::FindRecord(bool Restart, bool GoForward)
{
    CheckBrowseMode();
    SetFound(false);
    UpdateCursorPos();
    CursorPosChanged();
    bool found;
    // Restart jumps to the first or last record and succeeds if there are any records. Otherwise
    // it steps one record, and succeeds only if MoveBy actually moved.
    if (Restart) {
        if (GoForward)
            First();
        else
            Last();
        found = !IsEmpty();
    } else {
        found = MoveBy(GoForward ? 1 : -1) != 0;
    }
    SetFound(found);
    return found;
}

// ---------------------------------------------------------------------------
// Counting

int TPmCustomData::CountRecords()
{
    // The count comes only from OnCountRecords. With no handler the count stays 0, and a negative
    // answer is raised to 0.
    if (ParentOrMasterBlocks())
        return 0;
    int count = 0;
    DoCountRecords(count);
    return std::max(count, 0);
}

void TPmCustomData::DoCountRecords(int& Count)
{
    if (OnCountRecords)
        OnCountRecords(this, Count);
}

void TPmCustomData::InternalSetRecordCount(int Value)
{
    // The index list is refreshed every time the count is set.
    FRecordCount = std::max(Value, 0);
    if (FIndexList)
        FIndexList->Update();
}

void TPmCustomData::SetRecordCount(int Value)
{
    // Allowed only while the dataset is closed.
    CheckInactive();
    InternalSetRecordCount(Value);
}

void TPmCustomData::UpdateRecordCount()
{
    if (!Active())
        return;
    // A pending edit is posted before recounting. The cursor then goes to the first record, since
    // old positions may lie beyond the new count.
    CheckBrowseMode();
    FMasterBlocked = ParentOrMasterBlocks();
    InternalSetRecordCount(CountRecords());
    First();
}

// ---------------------------------------------------------------------------
// Opening and closing

void TPmCustomData::OpenCursor(bool InfoQuery)
{
    // FParentDataSet must be set before the base open runs InternalOpen, because
    // ParentOrMasterBlocks reads it there.
    if (DataSetField())
        FParentDataSet = As<TPmCustomData>(DataSetField()->DataSet());
    TDataSet::OpenCursor(InfoQuery);
    // A cursor opened only for information stops after the base open.
    if (InfoQuery)
        return;
    // A dataset that is not nested needs field definitions. The cursor is closed before the error
    // is raised.
    if (!DataSetField() && FieldDefs()->Count() == 0) {
        CloseCursor();
        DatabaseError(QString::fromLatin1(DbConsts::SNoFieldsDefined), this);
    }
    if (NestedDataSetCount() > 0)
        DataEvent(deDataSetChange, 0);
}

void TPmCustomData::CloseCursor()
{
    TDataSet::CloseCursor();
    FParentDataSet = nullptr;
}

void TPmCustomData::InternalOpen()
{
    FCursorOpen = true;
    FRecordNumber = -1;
    // Bookmarks hold the int32 record position.
    SetBookmarkSize(int(sizeof(int32_t)));
    FieldDefs()->SetUpdated(false);
    FieldDefs()->Update();
    FieldDefList()->SetUpdated(false);
    FieldDefList()->Update();
    // The order matters. Fields exist before the signature is taken and before binding. The record
    // size depends on the field count. The count is taken last, because it depends on the blocked
    // state just computed.
    if (DefaultFields())
        CreateFields();
    FFieldListSum = LayoutSignature();
    BindFields(true);
    ResolveIndexFieldNames();
    if (Filtered())
        ReplaceFilterPredicate(CompileFilterText(Filter(), FFilterOptions), false);
    FRecordSize = GetRecordSize();
    if (FMasterDataLink->Active())
        SetDetailFilter(true);
    FMasterBlocked = ParentOrMasterBlocks();
    InternalSetRecordCount(CountRecords());
}

void TPmCustomData::InternalClose()
{
    // The count drops to 0 and the index list is refreshed to match it.
    FRecordCount = 0;
    if (FIndexList)
        FIndexList->Update();
    BindFields(false);
    // Only the close that ends an open frees the fields that open made. The
    // field definitions are also read through a cursor opened for that alone
    // (InitFieldDefs), and closing it must not free the fields a program
    // added since: DefaultFields still tells of the last real open.
    if (FCursorOpen && DefaultFields())
        DestroyFields();
    ClearIndexFields();
    // Detail, locate and text filter state is reset so the next open starts without it.
    FDetailValues = Variant();
    FDetailValueList.clear();
    FDetailFields.clear();
    FDetailFilter = false;
    FLocateFilter = false;
    ReplaceFilterPredicate(nullptr, false);
    FModifiedFields.clear();
    FCursorOpen = false;
}

void TPmCustomData::DoAfterOpen()
{
    try {
        // LoadFromFile is called with an empty name and false. A failure is handled rather than
        // raised, so AfterOpen still runs.
        LoadFromFile(QString(), false);
    } catch (...) {
        InternalHandleException();
    }
    TDataSet::DoAfterOpen();
}

void TPmCustomData::SetActive(bool Value)
{
    const TComponentState state = ComponentState();
    // Closing with a file name set, outside loading, reading and design, cancels any pending edit
    // or insert rather than posting it, then saves. A failed save is handled so the close still
    // goes ahead.
    if (!Value && Active() && !FFileName.isEmpty() && !(state & (csLoading | csReading | csDesigning))) {
        try {
            if (State() == dsEdit || State() == dsInsert)
                Cancel();
            SaveToFile(QString(), false);
        } catch (...) {
            InternalHandleException();
        }
    }
    // Taken before the base call, which changes Active.
    const bool closing = !Value && Active();
    TDataSet::SetActive(Value);
    if (closing) {
        FDataChanged = false;
        FAllowSaving = true;
    }
}

int TPmCustomData::LayoutSignature() const
{
    uintptr_t sum = 0;
    std::function<void(TFields*)> add = [&](TFields* fields) {
        for (TField* field : *fields) {
            // Each field's address is shifted right by its index mod 16 and summed; a field at
            // index 17, for example, is shifted by 1. ADT and array fields add their subfields
            // recursively. The sum is cut to 32 bits.
            sum += reinterpret_cast<uintptr_t>(field) >> (field->Index() % 16);
            if (field->DataType() == ftADT || field->DataType() == ftArray)
                add(static_cast<TObjectField*>(field)->Fields());
        }
    };
    add(Fields());
    return int(uint32_t(sum));
}

void TPmCustomData::DataEvent(TDataEvent Event, intptr_t Info)
{
    switch (Event) {
    case deLayoutChange:
        if (Active() && FCursorOpen) {
            const int signature = LayoutSignature();
            // Only an actual change in the field layout rebuilds the buffers; an equal signature
            // falls through to the plain base call.
            if (signature != FFieldListSum) {
                FFieldListSum = signature;
                // A pending edit is posted before the buffers are read again.
                CheckBrowseMode();
                UpdateCursorPos();
                FieldList()->SetUpdated(false);
                // The buffers' value slots follow the field list: read them
                // again in the new order before anyone reads a value.
                Resync(TResyncMode());
                TDataSet::DataEvent(Event, Info);
                // Returns here so the base handler does not run twice for this event.
                return;
            }
        }
        break;
    case deParentScroll:
        if (Active())
            ParentScrolled();
        break;
    default: break;
    }
    TDataSet::DataEvent(Event, Info);
}

} // namespace PmData

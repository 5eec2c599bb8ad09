/*
 * An in-memory TDataSet for the tests. Rows holds variant vectors in definition-column order,
 * FVisible lists the indexes of rows that pass the master-detail restriction, and FCursor is a
 * position in FVisible, not a row index. Each record buffer is a TBuffer holding a position, a
 * bookmark flag and one slot per FieldList entry. FillBuffer copies a row into the slots,
 * GetFieldData and SetFieldData use the slots of the buffer chosen by State, and InternalPost
 * copies the slots back into Rows. After any change to Rows or to the master, Refilter must run
 * before positions are used again. Counters such as Allocated, Fetches and ParentScrolls let tests
 * see what the framework called.
 */
#include "TestDataSet.h"

#include <cstring>

// Position indexes FVisible, and Slots follow the order of FieldList, not of the definitions.
struct TTestDataSet::TBuffer
{
    int Position = 0;
    TBookmarkFlag Flag = bfCurrent;
    std::vector<Variant> Slots;
};

TTestDataSet::TTestDataSet(TComponent* AOwner) : TDataSet(AOwner), FMasterLink(this)
{
    // On a master change the dataset leaves any edit through CheckBrowseMode, rebuilds the visible
    // rows for the new master value and moves to the first of them; the disable handler below does
    // the same.
    FMasterLink.OnMasterChange = [this](TObject*) {
        ++MasterChanges;
        if (Active())
        {
            CheckBrowseMode();
            Refilter();
            First();
        }
    };
    FMasterLink.OnMasterDisable = [this](TObject*) {
        ++MasterDisables;
        if (Active())
        {
            CheckBrowseMode();
            Refilter();
            First();
        }
    };
}

TTestDataSet::~TTestDataSet()
{
    Destroying();
    Close();
}

void TTestDataSet::Load(const std::vector<TTestColumn>& columns, const std::vector<TRow>& rows)
{
    // Closing first frees the old fields and buffers before Columns and Rows are replaced.
    Close();
    Columns = columns;
    Rows = rows;
    Open();
}

void TTestDataSet::SetMasterSource(TDataSource* Value)
{
    // A master source that already links back to this dataset is refused with an error.
    if (IsLinkedTo(Value))
        DatabaseError(QString::fromUtf8(DbConsts::SCircularDataLink), this);
    FMasterLink.SetDataSource(Value);
}

// ---- buffers ----

TRecordBuffer TTestDataSet::AllocRecordBuffer()
{
    // Slots are sized from FieldList when the buffer is made; FillBuffer resizes them again,
    // because the field list can change while the buffer lives.
    ++Allocated;
    auto* buffer = new TBuffer;
    buffer->Slots.assign(size_t(FieldList()->Count()), Variant::Null());
    return buffer;
}

void TTestDataSet::FreeRecordBuffer(TRecordBuffer& Buffer)
{
    ++Freed;
    delete static_cast<TBuffer*>(Buffer);
    // The caller's handle is set to null, so it cannot point at the freed buffer.
    Buffer = nullptr;
}

int TTestDataSet::BufferPosition(int Index) const
{
    return static_cast<TBuffer*>(Buffers(Index))->Position;
}

TBookmarkFlag TTestDataSet::BufferFlag(int Index) const
{
    return static_cast<TBuffer*>(Buffers(Index))->Flag;
}

TBookmark TTestDataSet::BufferBookmark(int Index) const
{
    TBookmark bookmark;
    GetBookmarkData(Buffers(Index), bookmark);
    return bookmark;
}

int TTestDataSet::VisibleCount() const
{
    return int(FVisible.size());
}

int TTestDataSet::RowOf(int Position) const
{
    return FVisible[size_t(Position)];
}

// The rows are restricted only when the master link is active, has at least one field and
// DetailField is set. Then only the first master field is compared, with the column named by
// DetailField. For example, with a master value of 2, only rows whose DetailField column holds 2
// stay visible. If DetailField names no definition, column stays -1 and no row is visible.
void TTestDataSet::Refilter()
{
    FVisible.clear();
    int column = -1;
    Variant masterValue;
    const bool restricted = FMasterLink.Active() && !FMasterLink.Fields().empty() && !DetailField.isEmpty();
    if (restricted)
    {
        masterValue = FMasterLink.Fields()[0]->Value();
        column = FieldDefList()->IndexOf(DetailField);
    }
    for (size_t r = 0; r < Rows.size(); ++r)
        if (!restricted || (column >= 0 && VarSameValue(Rows[r][size_t(column)], masterValue)))
            FVisible.push_back(int(r));
}

int TTestDataSet::ColumnOf(TField* Field) const
{
    return FieldDefList()->IndexOf(Field->FullName());
}

int TTestDataSet::SlotOf(TField* Field) const
{
    return FieldList()->IndexOfObject(Field);
}

void TTestDataSet::FillBuffer(TBuffer* Buffer, int Position)
{
    Buffer->Position = Position;
    Buffer->Flag = bfCurrent;
    TFieldList* list = FieldList();
    Buffer->Slots.resize(size_t(list->Count()));
    const TRow& row = Rows[size_t(RowOf(Position))];
    for (int i = 0; i < list->Count(); ++i)
    {
        TField* field = list->Fields(i);
        // Only fields with FieldNo above 0 have a column; the others, and columns past the row's
        // end, get Null here, and GetCalcFields fills the calculated ones.
        const int column = field->FieldNo() > 0 ? ColumnOf(field) : -1;
        Buffer->Slots[size_t(i)] = column >= 0 && size_t(column) < row.size() ? row[size_t(column)] : Variant::Null();
    }
    ++Fetches;
    GetCalcFields(Buffer);
}

TGetResult TTestDataSet::GetRecord(TRecordBuffer Buffer, TGetMode GetMode, bool DoCheck)
{
    auto* buffer = static_cast<TBuffer*>(Buffer);
    for (;;)
    {
        // gmNext looks one position past FCursor, gmPrior one before it, and gmCurrent at FCursor
        // itself.
        const int position = FCursor + (GetMode == gmNext ? 1 : GetMode == gmPrior ? -1 : 0);
        if (position < 0)
            return grBOF;
        if (position >= VisibleCount())
            return grEOF;
        // FCursor moves before the filter runs, so a rejected record under gmNext or gmPrior makes
        // the next loop step from it. For example, from cursor 2 with gmNext, a rejected position
        // 3 leads to trying 4.
        FCursor = position;
        FillBuffer(buffer, position);
        if (!Filtered() || !OnFilterRecord)
            return grOK;
        bool accept = true;
        // While the filter runs, GetFieldData reads from FFilterBuffer in dsFilter; the previous
        // value is kept and put back, so calls can nest.
        TBuffer* saved = FFilterBuffer;
        FFilterBuffer = buffer;
        const TDataSetState state = SetTempState(dsFilter);
        try
        {
            OnFilterRecord(this, accept);
        }
        catch (...)
        {
            // If the handler throws, the state and the filter buffer are restored before the
            // exception is handled, and the fetch reports grError.
            RestoreState(state);
            FFilterBuffer = saved;
            InternalHandleException();
            return grError;
        }
        RestoreState(state);
        FFilterBuffer = saved;
        if (accept)
            return grOK;
        // Under gmCurrent a rejected record is not skipped but reported as an error.
        if (GetMode == gmCurrent)
            return grError;
    }
}

void TTestDataSet::InternalInitRecord(TRecordBuffer Buffer)
{
    auto* buffer = static_cast<TBuffer*>(Buffer);
    buffer->Slots.assign(size_t(FieldList()->Count()), Variant::Null());
}

void TTestDataSet::ClearCalcFields(TRecordBuffer Buffer)
{
    auto* buffer = static_cast<TBuffer*>(Buffer);
    TFieldList* list = FieldList();
    // The loop stops at whichever is shorter, the field list or the slots.
    for (int i = 0; i < list->Count() && size_t(i) < buffer->Slots.size(); ++i)
        if (list->Fields(i)->FieldNo() <= 0)
            buffer->Slots[size_t(i)] = Variant::Null();
}

void TTestDataSet::InternalSetToRecord(TRecordBuffer Buffer)
{
    FCursor = static_cast<TBuffer*>(Buffer)->Position;
}

void TTestDataSet::InternalGotoBookmark(const TBookmark& Bookmark)
{
    int32_t position = 0;
    // Only the first four bytes are read, as the position written by GetBookmarkData.
    std::memcpy(&position, Bookmark.constData(), sizeof(position));
    FCursor = position;
}

void TTestDataSet::GetBookmarkData(TRecordBuffer Buffer, TBookmark& Data) const
{
    const int32_t position = static_cast<TBuffer*>(Buffer)->Position;
    Data = QByteArray(reinterpret_cast<const char*>(&position), sizeof(position));
}

void TTestDataSet::SetBookmarkData(TRecordBuffer Buffer, const TBookmark& Data)
{
    int32_t position = 0;
    // Data of any other size leaves the position at 0.
    if (Data.size() == sizeof(position))
        std::memcpy(&position, Data.constData(), sizeof(position));
    static_cast<TBuffer*>(Buffer)->Position = position;
}

TBookmarkFlag TTestDataSet::GetBookmarkFlag(TRecordBuffer Buffer) const
{
    return static_cast<TBuffer*>(Buffer)->Flag;
}

void TTestDataSet::SetBookmarkFlag(TRecordBuffer Buffer, TBookmarkFlag Value)
{
    static_cast<TBuffer*>(Buffer)->Flag = Value;
}

int TTestDataSet::GetRecNo() const
{
    // During a calculation the record number comes from the calc buffer. It is 1-based, and -1
    // when there is no buffer, the dataset is empty, or the buffer does not hold a current record.
    TBuffer* buffer = static_cast<TBuffer*>(State() == dsCalcFields ? CalcBuffer() : ActiveBuffer());
    if (!buffer || IsEmpty() || buffer->Flag != bfCurrent)
        return -1;
    return buffer->Position + 1;
}

void TTestDataSet::SetRecNo(int Value)
{
    CheckBrowseMode();
    if (Value == RecNo())
        return;
    DoBeforeScroll();
    // RecNo is 1-based and FCursor is a 0-based position, and Resync with rmCenter fetches the
    // records around the new cursor.
    FCursor = Value - 1;
    Resync(rmCenter);
    DoAfterScroll();
}

bool TTestDataSet::BookmarkValid(const TBookmark& Bookmark) const
{
    if (Bookmark.size() != 4)
        return false;
    int32_t position = 0;
    std::memcpy(&position, Bookmark.constData(), sizeof(position));
    return position >= 0 && position < VisibleCount();
}

int TTestDataSet::CompareBookmarks(const TBookmark& Bookmark1, const TBookmark& Bookmark2) const
{
    if (Bookmark1.isEmpty() || Bookmark2.isEmpty())
        return Bookmark1.isEmpty() == Bookmark2.isEmpty() ? 0 : (Bookmark1.isEmpty() ? 1 : -1);
    int32_t a = 0, b = 0;
    std::memcpy(&a, Bookmark1.constData(), 4);
    std::memcpy(&b, Bookmark2.constData(), 4);
    return a < b ? -1 : a > b ? 1 : 0;
}

// ---- values ----

TTestDataSet::TBuffer* TTestDataSet::BufferFor() const
{
    // Each state reads a different buffer: an empty dataset in browse mode gives none, so every
    // field reads as null, and dsFilter uses the record the filter is testing.
    switch (State())
    {
    case dsBrowse:
    case dsBlockRead:
        return IsEmpty() ? nullptr : static_cast<TBuffer*>(ActiveBuffer());
    case dsEdit:
    case dsInsert:
    case dsNewValue:
        return static_cast<TBuffer*>(ActiveBuffer());
    case dsCalcFields:
    case dsInternalCalc:
        return static_cast<TBuffer*>(CalcBuffer());
    case dsFilter:
        return FFilterBuffer;
    default:
        return nullptr;
    }
}

bool TTestDataSet::GetFieldData(TField* Field, Variant* Buffer)
{
    TBuffer* buffer = BufferFor();
    const int slot = SlotOf(Field);
    if (!buffer || slot < 0 || size_t(slot) >= buffer->Slots.size())
        return false;
    const Variant& value = buffer->Slots[size_t(slot)];
    // A Null or unassigned slot counts as no data, which makes the field IsNull.
    if (value.IsNull() || value.IsEmpty())
        return false;
    if (Buffer)
        *Buffer = value;
    return true;
}

void TTestDataSet::SetFieldData(TField* Field, const Variant* Buffer)
{
    const TDataSetState state = State();
    const bool writable = state == dsEdit || state == dsInsert || state == dsSetKey || state == dsCalcFields
                          || state == dsFilter || state == dsNewValue || state == dsInternalCalc;
    if (!writable)
        DatabaseError(QString::fromUtf8(DbConsts::SNotEditing), this);
    // The read-only check and Validate apply only to data fields; calculated fields are written
    // without them, and dsSetKey and dsFilter also skip the read-only check.
    if (Field->FieldNo() > 0)
    {
        if (Field->ReadOnly() && state != dsSetKey && state != dsFilter)
            DatabaseErrorFmt(DbConsts::SFieldReadOnly, Field->DisplayName(), this);
        Field->Validate(Buffer);
    }
    TBuffer* buffer = BufferFor();
    const int slot = SlotOf(Field);
    buffer->Slots[size_t(slot)] = Buffer ? *Buffer : Variant::Null();
    // deFieldChange is sent only for edits made by the user, not for writes made while
    // calculating, filtering or setting new values.
    if (state != dsCalcFields && state != dsFilter && state != dsNewValue && state != dsInternalCalc)
        DataEvent(deFieldChange, reinterpret_cast<intptr_t>(Field));
}

// ---- open and close ----

void TTestDataSet::InternalInitFieldDefs()
{
    FieldDefs()->Clear();
    // A nested dataset with no Columns copies its parent's child definitions and records them in
    // Columns, so later opens take the normal path below.
    if (Columns.empty() && DataSetField())
    {
        // A nested dataset takes the child definitions of its parent's definition.
        TDataSet* parent = DataSetField()->DataSet();
        if (TFieldDef* def = parent->FieldDefs()->Find(DataSetField()->FieldName()))
        {
            FieldDefs()->Assign(def->ChildDefs());
            for (int i = 0; i < FieldDefs()->Count(); ++i)
                Columns.push_back({FieldDefs()->Items(i)->Name(), FieldDefs()->Items(i)->DataType(),
                                   FieldDefs()->Items(i)->Size()});
        }
        return;
    }
    // A std::function is used because the lambda calls itself to add each column's children.
    std::function<void(TFieldDefs*, const std::vector<TTestColumn>&)> add = [&](TFieldDefs* defs,
                                                                             const std::vector<TTestColumn>& columns) {
        for (const TTestColumn& column : columns)
        {
            TFieldDef* def = defs->Add(column.Name, column.Type, column.Size, column.Required);
            add(def->ChildDefs(), column.Children);
        }
    };
    add(FieldDefs(), Columns);
}

void TTestDataSet::InternalOpen()
{
    // Marking the definitions as not updated makes Update run InternalInitFieldDefs again on every
    // open.
    FieldDefs()->SetUpdated(false);
    FieldDefs()->Update();
    if (DefaultFields())
        CreateFields();
    BindFields(true);
    // The four bytes match the int32 position that bookmarks hold.
    SetBookmarkSize(4);
    if (DataSetField())
    {
        auto* parent = static_cast<TTestDataSet*>(DataSetField()->DataSet());
        // A nested dataset loads the rows its parent gives for the parent's current record; an
        // empty parent, or one without NestedRows, gives no rows.
        Rows = parent->NestedRows && !parent->IsEmpty() ? parent->NestedRows(parent) : std::vector<TRow>();
    }
    Refilter();
    // With the cursor at -1, the first gmNext fetch lands on position 0.
    FCursor = -1;
    FOpen = true;
}

void TTestDataSet::InternalClose()
{
    BindFields(false);
    // Only fields the dataset created itself are destroyed; persistent fields stay.
    if (DefaultFields())
        DestroyFields();
    FOpen = false;
    FVisible.clear();
}

// ---- editing ----

void TTestDataSet::InternalPost()
{
    TDataSet::InternalPost();
    if (OnInternalPost)
        OnInternalPost();
    auto* buffer = static_cast<TBuffer*>(ActiveBuffer());
    int row;
    int position = buffer->Position;
    if (State() == dsInsert)
    {
        // An insert at bfBOF goes to position 0, one at bfEOF goes to the end, and any other goes
        // before the buffer's position. With visible rows [0, 2, 5], position 1 inserts before
        // Rows[2].
        position = buffer->Flag == bfBOF ? 0 : buffer->Flag == bfEOF ? VisibleCount() : buffer->Position;
        row = position < VisibleCount() ? RowOf(position) : int(Rows.size());
        // The new row gets one Null per definition, and the loop below fills in the data fields.
        Rows.insert(Rows.begin() + row, TRow(size_t(FieldDefList()->Count()), Variant::Null()));
    }
    else
        row = RowOf(position);
    TFieldList* list = FieldList();
    for (int i = 0; i < list->Count(); ++i)
    {
        TField* field = list->Fields(i);
        const int column = field->FieldNo() > 0 ? ColumnOf(field) : -1;
        if (column >= 0)
        {
            // A row shorter than the column is widened with Nulls before it is written.
            if (Rows[size_t(row)].size() <= size_t(column))
                Rows[size_t(row)].resize(size_t(column) + 1, Variant::Null());
            Rows[size_t(row)][size_t(column)] = buffer->Slots[size_t(i)];
        }
    }
    // Visible rows are rebuilt after the change, and the cursor goes to the written position.
    Refilter();
    FCursor = position;
}

void TTestDataSet::InternalDelete()
{
    if (OnInternalDelete)
        OnInternalDelete();
    auto* buffer = static_cast<TBuffer*>(ActiveBuffer());
    // The row removed is the one under the active buffer's position.
    Rows.erase(Rows.begin() + RowOf(buffer->Position));
    Refilter();
}

// ---- searching ----

bool TTestDataSet::Locate(const QString& KeyFields, const Variant& KeyValues, TLocateOptions Options)
{
    // The dataset leaves any edit first, then searches the visible rows in order by KeyFields as a
    // single field name; the first row whose value is the same under VarSameValue wins.
    CheckBrowseMode();
    TField* key = FieldByName(KeyFields);
    const int column = ColumnOf(key);
    for (int p = 0; p < VisibleCount(); ++p)
        if (VarSameValue(Rows[size_t(RowOf(p))][size_t(column)], KeyValues))
        {
            DoBeforeScroll();
            FCursor = p;
            Resync(rmExact | rmCenter);
            DoAfterScroll();
            return true;
        }
    return false;
}

Variant TTestDataSet::Lookup(const QString& KeyFields, const Variant& KeyValues, const QString& ResultFields)
{
    // Unlike Locate, Lookup does not move the cursor; with no match it returns Null.
    const int keyColumn = ColumnOf(FieldByName(KeyFields));
    const int resultColumn = ColumnOf(FieldByName(ResultFields));
    for (int p = 0; p < VisibleCount(); ++p)
    {
        const TRow& row = Rows[size_t(RowOf(p))];
        if (VarSameValue(row[size_t(keyColumn)], KeyValues))
            return row[size_t(resultColumn)];
    }
    return Variant::Null();
}

// ---- nesting ----

TDataSet* TTestDataSet::CreateNestedDataSet(TDataSetField* DataSetField)
{
    // The nested dataset is owned by this parent; if linking it to the field throws, it is freed
    // and the exception passes on, while NestedCreated still counts the try.
    auto* nested = new TTestDataSet(this);
    nested->SetObjectView(true);
    ++NestedCreated;
    try
    {
        nested->SetDataSetField(DataSetField);
    }
    catch (...)
    {
        nested->Free();
        throw;
    }
    return nested;
}

void TTestDataSet::DataEvent(TDataEvent Event, intptr_t Info)
{
    // When the parent scrolls, the nested dataset is reopened so InternalOpen loads the rows for
    // the parent's new record.
    if (Event == deParentScroll)
    {
        ++ParentScrolls;
        if (Active())
        {
            Close();
            Open();
        }
    }
    if (Event == deLayoutChange && Active() && State() == dsBrowse)
    {
        // Slots follow the field list, which a layout change reorders.
        FieldList()->SetUpdated(false);
        UpdateCursorPos();
        Resync(TResyncMode());
    }
    // The base class gets every event, including those handled above.
    TDataSet::DataEvent(Event, Info);
}

// TDataSet: editing (edit, insert, append, post, cancel, delete) and the
// calculated fields.

#include "platform/db/DataSet.h"

#include "platform/db/Field.h"
#include "platform/db/FieldLists.h"
#include "platform/db/FieldTypes.h"

using namespace DbConsts;

// ---- checks ----

void TDataSet::CheckBrowseMode()
{
    // CheckBrowseMode ends any pending edit before the caller moves or changes state. The links
    // are notified first, then an edit or insert is posted only if FModified is set and cancelled
    // otherwise, so an untouched inserted record disappears.
    CheckActive();
    DataEvent(deCheckBrowseMode, 0);
    switch (FState)
    {
    case dsEdit:
    case dsInsert:
        UpdateRecord();
        if (FModified)
            Post();
        else
            Cancel();
        break;
    // A dsSetKey state is always handed to Post rather than Cancel.
    case dsSetKey:
        Post();
        break;
    default:
        break;
    }
}

void TDataSet::CheckCanModify() const
{
    if (!CanModify())
        DatabaseError(QString::fromUtf8(SDataSetReadOnly), this);
}

// FPosting is a counter that Post's scope raises and lowers. Any nonzero value refuses a new Edit,
// Insert, Append, Delete or Post.
void TDataSet::CheckNotPosting() const
{
    if (FPosting > 0)
        DatabaseError(QString::fromUtf8(SDataSetPosting), this);
}

// Only fields that are required, writable, of kind fkData and null fail this check. The first one
// in field order gets focus and raises SFieldRequired, so later fields are not examined.
void TDataSet::CheckRequiredFields()
{
    for (TField* field : *FFields)
        if (field->Required() && !field->ReadOnly() && field->FieldKind() == fkData && field->IsNull())
        {
            field->FocusControl();
            DatabaseErrorFmt(SFieldRequired, field->DisplayName(), this);
        }
}

// The loop repeats only while the handler answers daRetry. Without a handler the action stays
// daFail and the original error is rethrown; daAbort replaces it with EAbort. Only EDatabaseError
// is caught, so other exceptions leave at once.
void TDataSet::CheckOperation(const std::function<void()>& Operation, const TDataSetErrorEvent& ErrorEvent)
{
    for (;;)
    {
        try
        {
            // This runs inside the loop, so every retry puts the cursor back on the active record
            // before the operation runs again.
            UpdateCursorPos();
            Operation();
            return;
        }
        catch (EDatabaseError& e)
        {
            TDataAction action = daFail;
            if (ErrorEvent)
                ErrorEvent(this, e, action);
            if (action == daFail)
                throw;
            if (action == daAbort)
                throw EAbort(QStringLiteral("Operation aborted"));
            // daRetry: run the operation again.
        }
    }
}

void TDataSet::UpdateRecord()
{
    if (!IsEditMode(FState))
        DatabaseError(QString::fromUtf8(SNotEditing), this);
    DataEvent(deUpdateRecord, 0);
}

// Only blob fields are touched here: their Modified flag is cleared after a post, cancel or
// delete, and before ClearFields reinitialises the record.
void TDataSet::FreeFieldBuffers()
{
    for (TField* field : *FFields)
        if (TBlobField* blob = DynamicAs<TBlobField>(field))
            blob->SetModified(false);
}

// ---- edit ----

void TDataSet::Edit()
{
    // Calling Edit again while editing or inserting does nothing and sends no events. On an empty
    // dataset Edit becomes an Insert.
    if (FState == dsEdit || FState == dsInsert)
        return;
    CheckNotPosting();
    if (FRecordCount == 0)
    {
        Insert();
        return;
    }
    CheckBrowseMode();
    CheckCanModify();
    DoBeforeEdit();
    // If InternalEdit fails and the handler does not retry, the state stays unchanged and no
    // after-edit event fires.
    CheckOperation([this] { InternalEdit(); }, OnEditError);
    // GetCalcFields saves and restores FState around the calculation, so it is still in browse
    // state here.
    GetCalcFields(ActiveBuffer());
    SetState(dsEdit);
    DataEvent(deRecordChange, 0);
    DoAfterEdit();
}

// ---- insert and append ----

void TDataSet::InitRecord(TRecordBuffer Buffer)
{
    // The bfInserted flag set here is kept by Insert when it stores a bookmark, and replaced by
    // bfBOF or bfEOF in the other cases.
    InternalInitRecord(Buffer);
    ClearCalcFields(Buffer);
    SetBookmarkFlag(Buffer, bfInserted);
}

void TDataSet::BeginInsertAppend()
{
    CheckNotPosting();
    CheckBrowseMode();
    CheckCanModify();
    DoBeforeInsert();
    // A new record replaces the active row, so it counts as a scroll.
    DoBeforeScroll();
}

void TDataSet::EndInsertAppend()
{
    // The state is switched before OnNewRecord runs, so the handler can assign field values.
    SetState(dsInsert);
    try
    {
        DoOnNewRecord();
    }
    catch (...)
    {
        // If the handler throws, the new buffer is discarded: the cursor is repositioned, the
        // dataset returns to browse state and the records are reloaded before the rethrow.
        UpdateCursorPos();
        FreeFieldBuffers();
        SetState(dsBrowse);
        Resync(TResyncMode());
        throw;
    }
    // Values set by OnNewRecord do not count as changes, so CheckBrowseMode cancels, rather than
    // posts, a record that only the handler filled in.
    FModified = false;
    DataEvent(deDataSetChange, 0);
    DoAfterInsert();
    DoAfterScroll();
}

void TDataSet::Insert()
{
    BeginInsertAppend();
    // The bookmark is taken before the buffers move, while the active row still holds the old
    // record. It is empty when no bookmark is available.
    const TBookmark oldCurrent = GetBookmark();
    // The new record takes the active row; the rows below move down and a
    // full ring drops its last record.
    MoveBuffer(FRecordCount, FActiveRecord);
    CursorPosChanged();
    // After the move the active buffer is the former free one; with 3 records and active row 1,
    // the buffers [A,B,C,T] become [A,T,B,C].
    TRecordBuffer buffer = ActiveBuffer();
    InitRecord(buffer);
    if (FRecordCount == 0)
        SetBookmarkFlag(buffer, bfBOF);
    else
        SetBookmarkData(buffer, oldCurrent);
    // When the ring is full, the last record has moved into the free slot, so the count stays the
    // same and that record drops out.
    if (FRecordCount < FBufferCount)
        ++FRecordCount;
    InternalInsert();
    EndInsertAppend();
}

void TDataSet::Append()
{
    BeginInsertAppend();
    // Append empties the ring and puts the new record alone in buffer 0, flagged bfEOF.
    ClearBuffers();
    TRecordBuffer buffer = FBuffers[0];
    InitRecord(buffer);
    SetBookmarkFlag(buffer, bfEOF);
    FRecordCount = 1;
    FBOF = false;
    // The first prior fetch positions on buffer 0, whose bfEOF flag leads to InternalLast. Each
    // prepend shifts the new record down one row and raises FActiveRecord, so it ends as the
    // active last row.
    GetPriorRecords();
    InternalInsert();
    EndInsertAppend();
}

void TDataSet::SetRecordValues(const std::vector<Variant>& Values)
{
    // Values pair with fields by position, and surplus values or fields are ignored. For example,
    // 5 values and 3 fields set only fields 0 to 2, and an empty variant leaves its field
    // unchanged.
    const int count = std::min(int(Values.size()), FFields->Count());
    for (int i = 0; i < count; ++i)
        if (!Values[size_t(i)].IsEmpty())
            FFields->Fields(i)->SetValue(Values[size_t(i)]);
}

void TDataSet::InsertRecord(const std::vector<Variant>& Values)
{
    Insert();
    SetRecordValues(Values);
    Post();
}

void TDataSet::AppendRecord(const std::vector<Variant>& Values)
{
    Append();
    SetRecordValues(Values);
    Post();
}

void TDataSet::ClearFields()
{
    if (!IsEditMode(FState))
        DatabaseError(QString::fromUtf8(SNotEditing), this);
    // The record buffer is reinitialised while the state and bookmark flag are kept. Calculated
    // fields are recomputed except in set-key state.
    DataEvent(deCheckBrowseMode, 0);
    FreeFieldBuffers();
    InternalInitRecord(ActiveBuffer());
    if (FState != dsSetKey)
        GetCalcFields(ActiveBuffer());
    DataEvent(deRecordChange, 0);
}

// ---- post, cancel, delete ----

void TDataSet::InternalPost()
{
    CheckRequiredFields();
}

void TDataSet::InternalDelete()
{
    DatabaseError(QString::fromUtf8(SDataSetReadOnly), this);
}

void TDataSet::Post()
{
    CheckNotPosting();
    // Everything the post notifies (the controls writing their text, the
    // state change, the buffers read again) runs inside the bracket; a
    // control that reacts by editing again is refused instead of writing
    // into whatever record is current by then.
    struct TPostingScope
    {
        int& Count;
        explicit TPostingScope(int& C) : Count(C) { ++Count; }
        ~TPostingScope() { --Count; }
    };
    {
        TPostingScope posting(FPosting);
        UpdateRecord();
        // In dsSetKey, Post stops here: the scope's destructor lowers FPosting and no after-post
        // event fires.
        if (FState != dsEdit && FState != dsInsert)
            return;
        DataEvent(deCheckBrowseMode, 0);
        DoBeforePost();
        // If InternalPost fails without a retry, the exception leaves the scope, which lowers
        // FPosting, and the dataset stays in edit or insert.
        CheckOperation([this] { InternalPost(); }, OnPostError);
        FreeFieldBuffers();
        SetState(dsBrowse);
        Resync(TResyncMode());
    }
    // DoAfterPost runs after FPosting is back to its old value, so its handler may start a new
    // edit.
    DoAfterPost();
}

void TDataSet::Cancel()
{
    if (FState != dsEdit && FState != dsInsert)
        return;
    DataEvent(deCheckBrowseMode, 0);
    DoBeforeCancel();
    // Cancelling an insert removes the inserted row, so that case also fires the scroll events.
    const bool scrolls = FState == dsInsert;
    if (scrolls)
        DoBeforeScroll();
    UpdateCursorPos();
    InternalCancel();
    FreeFieldBuffers();
    SetState(dsBrowse);
    Resync(TResyncMode());
    DoAfterCancel();
    if (scrolls)
        DoAfterScroll();
}

void TDataSet::Delete()
{
    CheckActive();
    CheckNotPosting();
    // Deleting an inserted record cancels it. In dsSetKey, Cancel returns without doing anything,
    // so nothing is deleted.
    if (FState == dsInsert || FState == dsSetKey)
    {
        Cancel();
        return;
    }
    // In dsEdit the pending changes are not posted: the record is deleted and the state set to
    // browse.
    CheckCanModify();
    if (FRecordCount == 0)
        DatabaseError(QString::fromUtf8(SDataSetEmpty), this);
    DataEvent(deCheckBrowseMode, 0);
    DoBeforeDelete();
    DoBeforeScroll();
    CheckOperation([this] { InternalDelete(); }, OnDeleteError);
    FreeFieldBuffers();
    SetState(dsBrowse);
    Resync(TResyncMode());
    DoAfterDelete();
    DoAfterScroll();
}

// ---- calculated fields ----

void TDataSet::GetCalcFields(TRecordBuffer Buffer)
{
    if (!HasCalcFields())
        return;
    const TDataSetState saved = FState;
    // FState is restored on both the normal and the exception path, so a failing OnCalcFields
    // cannot leave the dataset in dsCalcFields.
    FState = dsCalcFields;
    try
    {
        CalculateFields(Buffer);
    }
    catch (...)
    {
        FState = saved;
        throw;
    }
    FState = saved;
}

void TDataSet::CalculateFields(TRecordBuffer Buffer)
{
    // FCalcBuffer names the buffer being computed. The old value is restored afterwards, so a
    // nested calculation hands the outer buffer back.
    const TRecordBuffer saved = FCalcBuffer;
    FCalcBuffer = Buffer;
    try
    {
        // When called from GetCalcFields the state is dsCalcFields, so this branch always runs
        // there. Only a direct call in dsInternalCalc skips clearing and lookups and runs
        // OnCalcFields alone.
        if (FState != dsInternalCalc)
        {
            ClearCalcFields(Buffer);
            for (TField* field : *FFields)
                if (field->FieldKind() == fkLookup)
                    field->CalcLookupValue();
        }
        DoOnCalcFields();
    }
    catch (...)
    {
        FCalcBuffer = saved;
        throw;
    }
    FCalcBuffer = saved;
}

void TDataSet::UpdateCalcFields(TField* Field)
{
    // In set-key state neither the recalculation nor the field's Change notification happens.
    if (FState == dsSetKey)
        return;
    if (FAutoCalcFields && Field->FieldKind() == fkData && HasCalcFields())
        GetCalcFields(ActiveBuffer());
    Field->Change();
}

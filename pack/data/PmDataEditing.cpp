// TPmCustomData: editing, posting and deleting through the data operations.

#include "pack/data/PmData.h"

#include "pack/data/PmIndexList.h"
#include "platform/db/Field.h"

#include <algorithm>

namespace PmData {

namespace {

// Raises EAbort when a required handler is missing.
[[noreturn]] void Abort()
{
    throw EAbort(QStringLiteral("Operation aborted"));
}

} // namespace

// ---- data operations (the defaults answer the events) ----

void TPmCustomData::DoGetFieldData(int Index, TField* Field, Variant& Data)
{
    // Without a handler, Data is left as the caller passed it.
    if (OnGetFieldData)
        OnGetFieldData(this, Index, Field, Data);
}

void TPmCustomData::DoSetFieldData(int Index, TField* Field, const Variant& Data)
{
    if (OnSetFieldData)
        OnSetFieldData(this, Index, Field, Data);
}

void TPmCustomData::DoInsertRecord(int Index)
{
    // Nothing stores the record: a post must not report success.
    if (!OnInsertRecord)
        Abort();
    OnInsertRecord(this, Index);
}

void TPmCustomData::DoDeleteRecord(int Index)
{
    // As with inserting, a missing handler aborts before InternalDelete changes the count or the
    // index list.
    if (!OnDeleteRecord)
        Abort();
    OnDeleteRecord(this, Index);
}

void TPmCustomData::CheckDataReaded()
{
    if (!DataReaded())
        DatabaseError(QStringLiteral("Cannot perform this operation when dataset cannot being readed"), this);
}

void TPmCustomData::CheckDataStored()
{
    if (!DataStored())
        DatabaseError(QStringLiteral("Cannot perform this operation when dataset cannot being stored"), this);
}

// ---- editing ----

void TPmCustomData::InternalEdit()
{
    // Each edit starts an empty list, so the post writes only the fields changed during that edit.
    FModifiedFields.clear();
}

void TPmCustomData::DoBeforeInsert()
{
    TDataSet::DoBeforeInsert();
    // An inserting parent is posted first, so the nested record is added under a stored parent.
    if (FParentDataSet && DataSetField() && FParentDataSet->State() == dsInsert)
        FParentDataSet->Post();
}

void TPmCustomData::DoOnNewRecord()
{
    FModifiedFields.clear();
    if (FMasterDataLink->Active() && !MasterFields().isEmpty()) {
        const std::vector<TField*>& masterFields = FMasterDataLink->Fields();
        std::vector<TField*> detailFields;
        GetFieldList(detailFields, DetailFields());
        // Master and detail fields pair up by position, and any extra fields on either side are
        // ignored. For example, 2 master fields and 3 detail fields copy into the first 2 detail
        // fields.
        const size_t count = std::min(masterFields.size(), detailFields.size());
        for (size_t i = 0; i < count; ++i)
            detailFields[i]->SetValue(masterFields[i]->Value());
    }
    TDataSet::DoOnNewRecord();
}

bool TPmCustomData::ModifiedIndexField() const
{
    for (TField* field : FModifiedFields)
        if (std::find(FIndexFields.begin(), FIndexFields.end(), field) != FIndexFields.end())
            return true;
    return false;
}

void TPmCustomData::InternalPost()
{
    TDataSet::InternalPost();
    UpdateCursorPos();
    try {
        TRecordBuffer buffer = ActiveBuffer();
        const bool inserting = State() == dsInsert;
        // For an insert with an index list this is FRecordCount, so storage appends the record and
        // the list places it.
        const int index = GetBufferRecordIndex(buffer);
        if (inserting)
            DoInsertRecord(index);
        try {
            for (TField* field : FModifiedFields) {
                const Variant& value = FieldSlot(buffer, field);
                // Only fields touched in this edit are written, and slots still unassigned are
                // skipped.
                if (!value.IsEmpty())
                    DoSetFieldData(index, field, value);
            }
        } catch (...) {
            if (inserting) {
                // Undo the half-created record; the store error is the one reported.
                try {
                    DoDeleteRecord(index);
                } catch (...) {
                }
            }
            throw;
        }
        // The count grows only after every value has been stored.
        if (inserting) {
            ++FRecordCount;
            FDataChanged = true;
        }
        int position = index;
        // An insert always enters the list. An edit re-sorts only when an index field changed, or
        // when there are no index fields but a record comparer exists. position becomes the
        // record's place in the sorted order.
        if (FIndexList) {
            if (inserting)
                FIndexList->Insert(index);
            else if (ModifiedIndexField() || (FIndexFields.empty() && HasRecordComparer()))
                FIndexList->Modify(index);
            position = FIndexList->IndexOf(index);
        }
        // The posted record stays the current one.
        FRecordNumber = position;
    } catch (...) {
        // The cursor is marked as moved before the error propagates.
        CursorPosChanged();
        throw;
    }
    // FFieldChange is set by clearing the fields of a stored record in InternalInitRecord.
    if (FFieldChange)
        FDataChanged = true;
    FFieldChange = false;
}

void TPmCustomData::InternalAddRecord(TRecordBuffer Buffer, bool Append)
{
    // bfEOF makes GetBufferRecordIndex give FRecordCount, so the appended record goes at the end.
    if (Append)
        SetBookmarkFlag(Buffer, bfEOF);
    InternalPost();
}

void TPmCustomData::InternalDelete()
{
    const int index = RecordIndex();
    // The count and the index list change only if the delete handler returns without raising.
    DoDeleteRecord(index);
    FRecordCount = std::max(FRecordCount - 1, 0);
    if (FIndexList)
        FIndexList->Delete(index);
    FDataChanged = true;
    FFieldChange = false;
}

void TPmCustomData::ClearDataSet()
{
    CheckBrowseMode();
    if (IsEmpty())
        return;
    DisableControls();
    const QString indexFieldNames = IndexFieldNames();
    const bool filtered = Filtered();
    try {
        // Index order and filtering are turned off so every record is reached, and records are
        // deleted from the last one. Both settings and the controls are restored on success and on
        // error.
        SetIndexFieldNames(QString());
        SetFiltered(false);
        Last();
        while (!IsEmpty())
            Delete();
    } catch (...) {
        SetIndexFieldNames(indexFieldNames);
        SetFiltered(filtered);
        EnableControls();
        throw;
    }
    SetIndexFieldNames(indexFieldNames);
    SetFiltered(filtered);
    EnableControls();
}

} // namespace PmData

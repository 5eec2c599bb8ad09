/*
 * Turns the data events a data source passes on into calls to the virtual notifications, and keeps
 * the link's window of FBufferCount rows on the dataset's buffer ring. FFirstRecord is the dataset
 * buffer that is the link's row 0, so every row index here is a dataset index minus FFirstRecord.
 * DataEvent handles deUpdateState even while inactive, because UpdateState is what makes the link
 * active; it drops other events until then. TMasterDataLink turns record and field changes into
 * OnMasterChange or OnMasterDisable for its detail dataset. TFieldDataLink follows one named field
 * and uses FModified to decide whether UpdateData asks the control to write.
 */
#include "platform/db/DataLink.h"

#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/DbConsts.h"
#include "platform/db/Field.h"

#include <algorithm>

using namespace DbConsts;

// ---- TDataLink ----

TDataLink::TDataLink() = default;

// The flags are cleared first. With FDataSourceFixed false, SetDataSource cannot raise the change
// error inside the destructor, and with FActive and FEditing already false, a state update during
// removal has nothing left to switch.
TDataLink::~TDataLink()
{
    FActive = false;
    FEditing = false;
    FDataSourceFixed = false;
    SetDataSource(nullptr);
}

TDataSet* TDataLink::DataSet() const
{
    return FDataSource ? FDataSource->DataSet() : nullptr;
}

void TDataLink::SetDataSource(TDataSource* ADataSource)
{
    // Passing the current source is a no-op, so re-setting a fixed source does not raise.
    if (ADataSource == FDataSource)
        return;
    if (FDataSourceFixed)
        DatabaseError(QString::fromUtf8(SDataSourceChange), ADataSource);
    if (FDataSource)
        FDataSource->RemoveDataLink(this);
    if (ADataSource)
        ADataSource->AddDataLink(this);
}

void TDataLink::SetReadOnly(bool Value)
{
    if (Value != FReadOnly)
    {
        FReadOnly = Value;
        UpdateState();
    }
}

void TDataLink::SetBufferCount(int Value)
{
    if (Value < 1)
        Value = 1;
    if (Value == FBufferCount)
        return;
    FBufferCount = Value;
    // UpdateRange runs twice. The first fits the window to the new size so the dataset sizes its
    // ring from it, and the second re-fits it to the buffers the dataset then has.
    if (FActive)
    {
        UpdateRange();
        DataSet()->UpdateBufferCount();
        UpdateRange();
    }
}

int TDataLink::ActiveRecord() const
{
    if (!FDataSource || !DataSet())
        return 0;
    if (FDataSource->State() == dsSetKey)
        return 0;
    // In set-key state the only row is the key buffer. Otherwise, with dataset active record 7 and
    // FFirstRecord 3, the result is row 4.
    return DataSet()->FActiveRecord - FFirstRecord;
}

void TDataLink::SetActiveRecord(int Value)
{
    if (!FDataSource || !DataSet() || FDataSource->State() == dsSetKey)
        return;
    DataSet()->FActiveRecord = Value + FFirstRecord;
}

int TDataLink::RecordCount() const
{
    if (!FDataSource || !DataSet())
        return 0;
    if (FDataSource->State() == dsSetKey)
        return 1;
    // Counts the buffered records from the window's first row on and clamps the count into
    // 0..FBufferCount. With 10 records, first row 3 and 5 buffers, 7 becomes 5.
    const int count = DataSet()->FRecordCount - FFirstRecord;
    return std::clamp(count, 0, FBufferCount);
}

bool TDataLink::Bof() const
{
    return DataSet() ? DataSet()->Bof() : true;
}

bool TDataLink::Eof() const
{
    return DataSet() ? DataSet()->Eof() : true;
}

bool TDataLink::Edit()
{
    if (!FReadOnly && FDataSource)
        FDataSource->Edit();
    // FEditing changes only through deUpdateState, then UpdateState, then SetEditing. If the
    // dataset did not reach an edit state, this returns false.
    return FEditing;
}

void TDataLink::UpdateRecord()
{
    // The old value is restored instead of cleared, so a nested call keeps the outer guard; an
    // exception restores it and is rethrown.
    const bool saved = FUpdating;
    FUpdating = true;
    try
    {
        UpdateData();
    }
    catch (...)
    {
        FUpdating = saved;
        throw;
    }
    FUpdating = saved;
}

int TDataLink::MoveBy(int Distance)
{
    return DataSet() ? DataSet()->MoveBy(Distance) : 0;
}

void TDataLink::ActiveChanged() {}

void TDataLink::CheckBrowseMode() {}

void TDataLink::DataSetChanged()
{
    RecordChanged(nullptr);
}

void TDataLink::DataSetScrolled(int Distance)
{
    DataSetChanged();
}

void TDataLink::EditingChanged() {}

void TDataLink::FocusControl(TField** Field) {}

void TDataLink::LayoutChanged()
{
    DataSetChanged();
}

void TDataLink::RecordChanged(TField* Field) {}

void TDataLink::UpdateData() {}

void TDataLink::DataEvent(TDataEvent Event, intptr_t Info)
{
    if (Event == deUpdateState)
    {
        UpdateState();
        return;
    }
    if (!FActive)
        return;
    switch (Event)
    {
    case deFieldChange:
    case deRecordChange:
        // While UpdateRecord writes, the field change it causes is not reported back to the link.
        if (!FUpdating)
            RecordChanged(reinterpret_cast<TField*>(Info));
        break;
    case deDataSetChange:
    case deDataSetScroll:
    case deLayoutChange:
    {
        // Keep the link's window on the same records (Info is how far the
        // dataset moved its buffers), then slide it to include the active one.
        int count = 0;
        // Traced: FFirstRecord 2, 5 buffers, and a scroll with Info -1 give first 1 and last 5. An
        // active record 7 gives count 2, so FFirstRecord becomes 3 and DataSetScrolled(2) follows.
        if (FDataSource->State() != dsSetKey)
        {
            const int active = DataSet()->FActiveRecord;
            const int first = FFirstRecord + (Event == deDataSetScroll ? int(Info) : 0);
            const int last = first + FBufferCount - 1;
            if (active > last)
                count = active - last;
            else if (active < first)
                count = active - first;
            FFirstRecord = first + count;
        }
        if (Event == deDataSetChange)
            DataSetChanged();
        else if (Event == deDataSetScroll)
            DataSetScrolled(count);
        else
            LayoutChanged();
        break;
    }
    case deUpdateRecord:
        UpdateRecord();
        break;
    case deCheckBrowseMode:
        CheckBrowseMode();
        break;
    case deFocusControl:
        FocusControl(reinterpret_cast<TField**>(Info));
        break;
    default:
        break;
    }
}

void TDataLink::SetActive(bool Value)
{
    if (Value == FActive)
        return;
    FActive = Value;
    // The window is fitted before ActiveChanged runs, so an override already sees valid rows.
    if (Value)
        UpdateRange();
    else
        FFirstRecord = 0;
    ActiveChanged();
}

void TDataLink::SetEditing(bool Value)
{
    if (Value != FEditing)
    {
        FEditing = Value;
        EditingChanged();
    }
}

void TDataLink::UpdateRange()
{
    TDataSet* ds = DataSet();
    if (!ds)
        return;
    // min keeps the active record inside the window. max keeps the window inside the dataset's
    // buffers and not past the active record. Traced: active 6, 10 dataset buffers, 4 link buffers
    // give min 3 and max 6, and an FFirstRecord of 5 stays 5. Because 6 - 5 = 1 < 3, it then
    // becomes 4.
    int min = ds->FActiveRecord - FBufferCount + 1;
    if (min < 0)
        min = 0;
    int max = ds->FBufferCount - FBufferCount;
    if (max < 0)
        max = 0;
    if (max > ds->FActiveRecord)
        max = ds->FActiveRecord;
    if (FFirstRecord < min)
        FFirstRecord = min;
    if (FFirstRecord > max)
        FFirstRecord = max;
    if (FFirstRecord != 0 && ds->FActiveRecord - FFirstRecord < FBufferCount - 1)
        --FFirstRecord;
}

void TDataLink::UpdateState()
{
    // Active is set before Editing, so ActiveChanged runs before EditingChanged; read-only links
    // never count as editing.
    SetActive(FDataSource && FDataSource->State() != dsInactive);
    SetEditing(FDataSource && IsEditMode(FDataSource->State()) && !FReadOnly);
}

// ---- TMasterDataLink ----

TMasterDataLink::TMasterDataLink(TDataSet* ADataSet) : FDataSet(ADataSet) {}

TMasterDataLink::~TMasterDataLink() = default;

void TMasterDataLink::SetFieldNames(const QString& Value)
{
    if (Value != FFieldNames)
    {
        FFieldNames = Value;
        ActiveChanged();
    }
}

void TMasterDataLink::ActiveChanged()
{
    // The list is rebuilt from scratch. A lookup that fails partway leaves it empty before the
    // error propagates, never half filled.
    FFields.clear();
    if (Active())
    {
        try
        {
            DataSet()->GetFieldList(FFields, FFieldNames);
        }
        catch (...)
        {
            FFields.clear();
            throw;
        }
    }
    // Notifies only while the detail is open and not being destroyed. An active link with fields
    // reports a change; anything else disables the detail.
    if (FDataSet && FDataSet->Active() && !FDataSet->ComponentState().testFlag(csDestroying))
    {
        if (Active() && !FFields.empty())
        {
            if (OnMasterChange)
                OnMasterChange(this);
        }
        else if (OnMasterDisable)
            OnMasterDisable(this);
    }
}

void TMasterDataLink::CheckBrowseMode()
{
    // Lets the detail dataset settle its own pending changes before the master moves or closes.
    if (FDataSet && FDataSet->Active())
        FDataSet->CheckBrowseMode();
}

void TMasterDataLink::LayoutChanged()
{
    ActiveChanged();
}

void TMasterDataLink::RecordChanged(TField* Field)
{
    // Fires for a whole-record change (Field null) or for a change of one of the resolved master
    // fields; changes to other master fields and key-editing states are ignored.
    if (DataSource()->State() != dsSetKey && FDataSet && FDataSet->Active() && !FFields.empty()
        && (!Field || std::find(FFields.begin(), FFields.end(), Field) != FFields.end()) && OnMasterChange)
        OnMasterChange(this);
}

// ---- TFieldDataLink ----

TFieldDataLink::TFieldDataLink() = default;

void TFieldDataLink::SetFieldName(const QString& Value)
{
    if (Value != FFieldName)
    {
        FFieldName = Value;
        UpdateField();
    }
}

bool TFieldDataLink::CanModify() const
{
    return !ReadOnly() && FField && FField->CanModify();
}

bool TFieldDataLink::Edit()
{
    // The base Edit runs only when this field may be written. The result is the link's own
    // field-level editing flag.
    if (CanModify())
        TDataLink::Edit();
    return FEditing;
}

void TFieldDataLink::Reset()
{
    RecordChanged(nullptr);
}

void TFieldDataLink::SetEditingState(bool Value)
{
    if (Value != FEditing)
    {
        FEditing = Value;
        // Every switch in or out of editing drops any pending control change.
        FModified = false;
        if (OnEditingChange)
            OnEditingChange(this);
    }
}

void TFieldDataLink::SetField(TField* Value)
{
    if (Value != FField)
    {
        FField = Value;
        EditingChanged();
        RecordChanged(nullptr);
    }
}

void TFieldDataLink::UpdateField()
{
    if (Active() && !FFieldName.isEmpty())
    {
        // FField is cleared first, so SetField sees a change even when the same field comes back
        // and the control is refreshed. FieldByName raises on an unknown name, leaving FField
        // null.
        FField = nullptr;
        SetField(DataSet()->FieldByName(FFieldName));
    }
    else
        SetField(nullptr);
}

void TFieldDataLink::ActiveChanged()
{
    UpdateField();
    if (OnActiveChange)
        OnActiveChange(this);
}

void TFieldDataLink::EditingChanged()
{
    // The field is editing only while the dataset edits through this link and the field itself can
    // be modified.
    SetEditingState(TDataLink::Editing() && CanModify());
}

void TFieldDataLink::FocusControl(TField** Field)
{
    // Only a request for this link's own field is handled; clearing *Field marks it taken once the
    // control confirms it got the focus.
    if (Field && *Field && *Field == FField && OnFocusControl && OnFocusControl(this))
        *Field = nullptr;
}

void TFieldDataLink::LayoutChanged()
{
    UpdateField();
}

void TFieldDataLink::RecordChanged(TField* Field)
{
    if (!Field || Field == FField)
    {
        // The control re-reads the value first, then any pending change counts as dropped.
        if (OnDataChange)
            OnDataChange(this);
        FModified = false;
    }
}

void TFieldDataLink::UpdateData()
{
    // The modified flag is cleared even when there is no field or handler, so an unwritten change
    // is not retried.
    if (FModified)
    {
        if (FField && OnUpdateData)
            OnUpdateData(this);
        FModified = false;
    }
}

// TPmCustomData: Locate, Lookup and the master/detail restriction. Both work
// as filters inside the record fetch (see GetRecord), so they honour the
// current order and every other filter.

#include "pack/data/PmData.h"

#include "platform/db/DataSource.h"
#include "platform/db/Field.h"

namespace PmData {

// Flattens a key value into one entry per field: an array gives its elements from low to high
// bound, and anything else, null included, gives a single entry. For example, an array of two
// elements fills List with two values and the text 'Smith' fills it with one.
void TPmCustomData::SplitValues(const Variant& Values, std::vector<Variant>& List)
{
    List.clear();
    if (Values.IsArray()) {
        for (int i = Values.ArrayLowBound(); i <= Values.ArrayHighBound(); ++i)
            List.push_back(Values.GetElement(i));
    } else {
        List.push_back(Values);
    }
}

// ---- Locate and Lookup ----

void TPmCustomData::ResolveLocate(const QString& KeyFields, const Variant& KeyValues, TLocateOptions Options)
{
    // Resolved before the search, so a misspelt name is an error rather than "not found".
    std::vector<TField*> fields;
    // GetFieldList raises on an unknown name before any locate member is assigned, so a failed
    // call leaves the previous search state as it was.
    GetFieldList(fields, KeyFields);
    FLocateFieldList = std::move(fields);
    FLocateFields = KeyFields;
    FLocateValues = KeyValues;
    // Kept so that DoLocateFilter can require an array for several fields and a plain value for
    // one field.
    FLocateArray = KeyValues.IsArray();
    SplitValues(KeyValues, FLocateValueList);
    FLocateOptions = Options;
}

// Raising FLocateFilter makes the record fetch run DoLocateFilter. InternalFirst puts the cursor
// before the first record, so a gmNext fetch returns the first record the filter accepts. Any
// exception counts as not found, and the flag is lowered on every path.
bool TPmCustomData::SearchFirst(TRecordBuffer Buffer)
{
    bool found = false;
    FLocateFilter = true;
    try {
        InternalFirst();
        found = GetRecord(Buffer, gmNext, false) == grOK;
    } catch (...) {
        found = false;
    }
    FLocateFilter = false;
    return found;
}

bool TPmCustomData::Locate(const QString& KeyFields, const Variant& KeyValues, TLocateOptions Options)
{
    // The before-scroll event fires even when nothing is found, but the after-scroll event fires
    // only on a match.
    DoBeforeScroll();
    CheckBrowseMode();
    ResolveLocate(KeyFields, KeyValues, Options);
    // The cursor is synced to the active record and then marked as moved, because the search
    // repositions it.
    UpdateCursorPos();
    CursorPosChanged();
    const bool found = SearchFirst(TempBuffer());
    if (found) {
        // The buffers are rebuilt around the record now under the cursor, so that record becomes
        // the active one.
        Resync(rmExact | rmCenter);
        DoAfterScroll();
    }
    return found;
}

// Unlike Locate, this leaves the active record where it was: there are no scroll events and no
// Resync. It returns null when no record matches.
Variant TPmCustomData::Lookup(const QString& KeyFields, const Variant& KeyValues, const QString& ResultFields)
{
    Variant result = Variant::Null();
    CheckBrowseMode();
    // Empty options mean an exact match on every key field.
    ResolveLocate(KeyFields, KeyValues, TLocateOptions());
    UpdateCursorPos();
    CursorPosChanged();
    TRecordBuffer buffer = TempBuffer();
    if (!SearchFirst(buffer))
        return result;
    // The spare buffer already holds the record with its calculated fields;
    // read it as the buffer under examination.
    TRecordBuffer savedFilterBuffer = FFilterBuffer;
    FFilterBuffer = buffer;
    // In the dsFilter state, GetActiveRecordBuffer hands out FFilterBuffer, so the fields read the
    // spare buffer that holds the match.
    const TDataSetState savedState = SetTempState(dsFilter);
    try {
        result = FieldValues(ResultFields);
    } catch (...) {
        RestoreState(savedState);
        FFilterBuffer = savedFilterBuffer;
        throw;
    }
    RestoreState(savedState);
    FFilterBuffer = savedFilterBuffer;
    return result;
}

// With no options, the number of keys must equal the number of fields. In addition, several fields
// need an array and a single field needs a plain value. For example, "A;B" with the array [1,2]
// passes these checks, while one field with a one-element array is rejected.
void TPmCustomData::DoLocateFilter(bool& Accept)
{
    const size_t count = FLocateFieldList.size();
    if (!FLocateOptions) {
        // An array of keys matches several fields, a single key one field.
        if ((count > 1) != FLocateArray || FLocateValueList.size() != count) {
            Accept = false;
            return;
        }
        for (size_t i = 0; i < count; ++i) {
            if (!VarSameValue(BufferValue(FFilterBuffer, FLocateFieldList[i]), FLocateValueList[i])) {
                Accept = false;
                return;
            }
        }
        Accept = true;
        return;
    }

    if (FLocateValueList.size() != count) {
        Accept = false;
        return;
    }
    // loPartialKey applies only to the last field: the key 'Sm' matches 'Smith' because
    // text.left(2) gives 'Sm'.
    const bool caseInsensitive = FLocateOptions.testFlag(loCaseInsensitive);
    const bool partial = FLocateOptions.testFlag(loPartialKey);
    for (size_t i = 0; i < count; ++i) {
        const Variant& value = BufferValue(FFilterBuffer, FLocateFieldList[i]);
        const Variant& key = FLocateValueList[i];
        const bool partialHere = partial && i + 1 == count;
        bool match;
        // Values that are not text fall back to VarSameValue even when options are set.
        if (value.IsString() && key.IsString() && (caseInsensitive || partialHere)) {
            QStringView text = value.StringRef();
            const QString& keyText = key.StringRef();
            if (partialHere)
                text = text.left(keyText.size());
            match = text.compare(keyText, caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0;
        } else {
            match = VarSameValue(value, key);
        }
        if (!match) {
            Accept = false;
            return;
        }
    }
    Accept = true;
}

// ---- master/detail ----

TDataSource* TPmCustomData::MasterSource() const
{
    return FMasterDataLink ? FMasterDataLink->DataSource() : nullptr;
}

void TPmCustomData::SetMasterSource(TDataSource* Value)
{
    // DatabaseError raises, so a source that would form a cycle never reaches the link.
    if (Value && IsLinkedTo(Value))
        DatabaseError(QString::fromLatin1(DbConsts::SCircularDataLink), this);
    FMasterDataLink->SetDataSource(Value);
}

QString TPmCustomData::MasterFields() const
{
    return FMasterDataLink->FieldNames();
}

void TPmCustomData::SetMasterFields(const QString& Value)
{
    try {
        // When the master names are set equal to the detail override, the override is dropped and
        // DetailFields follows MasterFields again.
        if (Value == FDetailFieldNames)
            FDetailFieldNames.clear();
        FMasterDataLink->SetFieldNames(Value);
    } catch (...) {
        // Any failure removes the restriction. Errors raised by MasterDisabled itself are
        // swallowed so that the original exception is the one that propagates.
        try {
            MasterDisabled(this);
        } catch (...) {
        }
        throw;
    }
}

QString TPmCustomData::DetailFields() const
{
    return FDetailFieldNames.isEmpty() ? MasterFields() : FDetailFieldNames;
}

void TPmCustomData::SetDetailFields(const QString& Value)
{
    if (Value == FDetailFieldNames)
        return;
    FDetailFieldNames = Value;
    if (!Active())
        return;
    try {
        CheckBrowseMode();
        // Turning the restriction off first means the re-enable cannot see unchanged master values
        // as no change. First then refetches from the top.
        SetDetailFilter(false);
        if (FMasterDataLink->Active())
            SetDetailFilter(true);
        First();
    } catch (...) {
        try {
            MasterDisabled(this);
        } catch (...) {
        }
        throw;
    }
}

// Returns true only when the restriction was switched on, switched off or given new master values.
bool TPmCustomData::SetDetailFilter(bool Enable)
{
    if (!Enable) {
        if (!FDetailFilter)
            return false;
        FDetailValues = Variant();
        FDetailValueList.clear();
        FDetailFields.clear();
        FDetailFilter = false;
        return true;
    }
    TDataSet* master = FMasterDataLink->DataSet();
    if (MasterFields().isEmpty() || !master)
        return false;
    std::vector<TField*> fields;
    GetFieldList(fields, DetailFields());
    const Variant values = master->FieldValues(MasterFields());
    FDetailFields = std::move(fields);
    // The same master values mean no change, so callers skip the recount. The field list was still
    // refreshed above.
    if (FDetailFilter && VarSameValue(values, FDetailValues))
        return false;
    FDetailValues = values;
    SplitValues(values, FDetailValueList);
    FDetailFilter = true;
    return true;
}

void TPmCustomData::DoDetailFilter(bool& Accept)
{
    // A mismatch, such as two detail fields against one master value, rejects every record.
    if (FDetailFields.size() != FDetailValueList.size()) {
        Accept = false;
        return;
    }
    for (size_t i = 0; i < FDetailFields.size(); ++i) {
        if (!VarSameValue(BufferValue(FFilterBuffer, FDetailFields[i]), FDetailValueList[i])) {
            Accept = false;
            return;
        }
    }
}

void TPmCustomData::MasterChanged(TObject* Sender)
{
    if (!Active())
        return;
    CheckBrowseMode();
    const bool changed = SetDetailFilter(true);
    // While the master is empty or inserting the count is 0; it is read
    // again when that ends.
    if (changed || ParentOrMasterBlocks() != FMasterBlocked)
        UpdateRecordCount();
}

void TPmCustomData::MasterDisabled(TObject* Sender)
{
    if (!Active())
        return;
    CheckBrowseMode();
    const bool changed = SetDetailFilter(false);
    if (ParentOrMasterBlocks() != FMasterBlocked)
        UpdateRecordCount();
    else if (changed)
        Refresh();
}

// Re-reads the master's key values as if the master had changed.
void TPmCustomData::CheckDetails()
{
    MasterChanged(this);
}

} // namespace PmData

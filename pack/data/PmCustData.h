#pragma once
// Unit PmCustData: the light list dataset behind the pack's drop-down lists
// (pick lists, value lists, the calendar's months, filter values, tree lists).
//
// PmCustData::TPmCustomData keeps the virtual dataset's record model (a
// record is addressed by its stored index; values are fetched lazily into a
// per-buffer cache), its editing contract, filtering by OnFilterRecord, Locate
// and Lookup, but has no sorting, master link, nesting, data packet or files,
// and converts only text and 32-bit integer fields. Subclasses supply the
// data through the Do... operations, which do nothing here.

#include "platform/db/DataSet.h"

#include <QList>
#include <vector>

namespace PmCustData {

class TPmCustomData : public TDataSet
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(int RecordCount READ GetRecordCount WRITE SetRecordCount STORED false)
public:
    Q_INVOKABLE explicit TPmCustomData(TComponent* AOwner = nullptr);
    ~TPmCustomData() override;

    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { FReadOnly = Value; }
    // Field definitions are stored with the component once they changed.
    bool StoreDefs() const { return FStoreDefs; }
    void SetStoreDefs(bool Value) { FStoreDefs = Value; }
    // Stored index of the current record.
    int RecordIndex() const { return GetRecordIndex(); }

    // Only while closed; a negative count becomes 0.
    virtual void SetRecordCount(int Value);

    bool BookmarkValid(const TBookmark& Bookmark) const override;
    int CompareBookmarks(const TBookmark& Bookmark1, const TBookmark& Bookmark2) const override;
    void SetRecNo(int Value) override;
    void SetFiltered(bool Value) override;
    void DataEvent(TDataEvent Event, intptr_t Info) override;
    bool Locate(const QString& KeyFields, const Variant& KeyValues, TLocateOptions Options) override;
    Variant Lookup(const QString& KeyFields, const Variant& KeyValues, const QString& ResultFields) override;

    using TDataSet::GetFieldData;
    using TDataSet::SetFieldData;
    bool GetFieldData(TField* Field, Variant* Buffer) override;
    void SetFieldData(TField* Field, const Variant* Buffer) override;

protected:
    // ---- the data, supplied by subclasses ----
    // The record count at open (DoCountRecords, starting from 0).
    virtual int CountRecords();
    virtual void DoCountRecords(int& Count) {}
    virtual void DoDeleteRecord(int Index) {}
    // Data arrives null; leave it so for no value.
    virtual void DoGetFieldData(int Index, TField* Field, Variant& Data) {}
    virtual void DoInsertRecord(int Index) {}
    virtual void DoSetFieldData(int Index, TField* Field, const Variant& Data) {}
    // Stored index of a buffer: 0 before the first record, the record count
    // after the last, else the buffer's position.
    virtual int GetBufferRecordIndex(TRecordBuffer Buffer) const;
    virtual int GetRecordIndex() const;
    virtual int GetRecordNumber() const { return FRecordNumber; }
    // The locate check: whether the record under examination matches the
    // running Locate.
    virtual void DoLocateFilter(bool& Accept);
    virtual void SetRecordNumber(int Value) { FRecordNumber = Value; }

    // ---- the framework's hooks ----
    TRecordBuffer AllocRecordBuffer() override;
    void FreeRecordBuffer(TRecordBuffer& Buffer) override;
    TGetResult GetRecord(TRecordBuffer Buffer, TGetMode GetMode, bool DoCheck) override;
    int GetRecordSize() const override { return FRecordSize; }
    void InternalInitRecord(TRecordBuffer Buffer) override;
    void ClearCalcFields(TRecordBuffer Buffer) override;
    void InternalFirst() override;
    void InternalLast() override;
    void InternalSetToRecord(TRecordBuffer Buffer) override;
    void InternalGotoBookmark(const TBookmark& Bookmark) override;
    void GetBookmarkData(TRecordBuffer Buffer, TBookmark& Data) const override;
    void SetBookmarkData(TRecordBuffer Buffer, const TBookmark& Data) override;
    TBookmarkFlag GetBookmarkFlag(TRecordBuffer Buffer) const override;
    void SetBookmarkFlag(TRecordBuffer Buffer, TBookmarkFlag Value) override;
    int GetRecordCount() const override { return FRecordCount; }
    int GetRecNo() const override;
    bool GetCanModify() const override { return !FReadOnly; }
    bool FindRecord(bool Restart, bool GoForward) override;
    void InternalOpen() override;
    void InternalClose() override;
    bool IsCursorOpen() const override { return FCursorOpen; }
    void InternalInitFieldDefs() override;
    void DefChanged(TObject* Sender) override { FStoreDefs = true; }
    void InternalEdit() override;
    void DoOnNewRecord() override;
    void InternalAddRecord(TRecordBuffer Buffer, bool Append) override;
    void InternalPost() override;
    void InternalDelete() override;

    // The buffer whose values the current state reads and writes; nullptr
    // when the state has none.
    TRecordBuffer GetActiveRecordBuffer() const;

private:
    struct TRecord;
    static TRecord* Rec(TRecordBuffer Buffer) { return static_cast<TRecord*>(Buffer); }
    Variant* FieldSlot(TRecordBuffer Buffer, TField* Field) const;
    int FieldListSum() const;
    TGetResult FetchRecord(TRecordBuffer Buffer, TGetMode GetMode, bool DoCheck);
    bool LocateRecord(const QString& KeyFields, const Variant& KeyValues, TLocateOptions Options);
    void InitFieldDefsFromFields();

    bool FReadOnly = false;
    bool FStoreDefs = false;
    bool FCursorOpen = false;
    int FRecordSize = 0;
    int FRecordCount = 0;
    int FRecordNumber = -1;
    int FFieldListSum = 0;
    int FSlotCount = 0;
    QList<TField*> FModifiedFields;
    TRecordBuffer FFilterBuffer = nullptr;
    TRecordBuffer FLookupBuffer = nullptr;
    TLocateOptions FLocateOptions;
    bool FLocateFilter = false;
    QString FLocateFields;
    Variant FLocateValues;
};

// The locate comparison of the virtual datasets: the record's values of the
// key fields (one value, or an array for several) against the key values.
bool PmLocateMatches(const Variant& RecordValues, const Variant& KeyValues, TLocateOptions Options);

}  // namespace PmCustData

#pragma once
// Unit PmData: TPmCustomData, the engine of every virtual dataset of the pack.
//
// The dataset owns no rows. It knows a record count and reaches each value
// through five virtual data operations addressed by a zero-based stored
// record index: DoCountRecords, DoGetFieldData, DoSetFieldData,
// DoInsertRecord and DoDeleteRecord. On top of them it supplies record
// buffers with a value cache, navigation, bookmarks (the position in the
// current order), editing, sorting through TPmIndexList, filtering
// (OnFilterRecord, a running Locate, the master/detail restriction) and
// nested datasets.
//
// The text persistence (data packet, data format, data assignment, files and
// zip archives) is declared here and defined in PmDataPersist.cpp; blob
// streams come from unit PmFields.

#include "pack/data/PmDataPacket.h"
#include "pack/data/PmFilterText.h"
#include "platform/db/DataLink.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/FieldOptions.h"
#include "platform/db/FieldLists.h"
#include "platform/rtl/Variant.h"

#include <QSet>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TDataSource;

namespace PmData {

class TPmCustomData;
class TPmIndexList;
class TPmTextCollator;

// Handlers of the data operations (the dataset comes first).
using TCountRecordsEvent = std::function<void(TDataSet* DataSet, int& Count)>;
using TGetFieldDataEvent = std::function<void(TDataSet* DataSet, int Index, TField* Field, Variant& Data)>;
using TSetFieldDataEvent = std::function<void(TDataSet* DataSet, int Index, TField* Field, const Variant& Data)>;
using TInsertRecordEvent = std::function<void(TDataSet* DataSet, int Index)>;
using TDeleteRecordEvent = std::function<void(TDataSet* DataSet, int Index)>;
using TCreateNestedEvent =
    std::function<void(TDataSet* DataSet, TDataSet* NestedDataSet, TDataSetField* DataSetField)>;
using TCompareRecordsEvent = std::function<void(TDataSet* DataSet, int Index1, int Index2, int& Result)>;

// The fixed part of a record buffer; the value slots (one Variant per entry
// of the field list, in field-list order) follow it.
struct TPmRecordHeader
{
    int32_t Position;  // position in the current order; also the bookmark
    uint8_t Flag;      // TBookmarkFlag: 0 current, 1 BOF, 2 EOF, 3 inserted
    uint8_t Reserved[3];
    int32_t SlotCount;
    int32_t Padding;
};

// One (field identity, field-list position) pair of TPmFieldList.
struct TPmFieldItem
{
    const void* Value;
    int Index;
};

// The flat field list of a TPmCustomData: besides the names it keeps the
// fields sorted by identity, so finding a field's value slot is a bisection.
class TPmFieldList : public TFieldList
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TPmFieldList(TDataSet* ADataSet);

    // Position of the field in the list, -1 when it is not listed.
    int IndexOfObject(const TObject* AObject) const override;

protected:
    void UpdateList() override;

private:
    std::vector<TPmFieldItem> FItems;
};

class TPmCustomData : public TDataSet
{
    Q_GADGET PM_OBJECT
    // Storage rules of the persistence properties, inherited by every
    // dataset class that publishes them.
    PM_DEFAULT(DataStorage, dsStrings)
    PM_STORED(DataAssign, IsDataAssignStored)
    PM_STORED(DataPacket, IsDataPacketStored)
public:
    Q_INVOKABLE explicit TPmCustomData(TComponent* AOwner = nullptr);
    ~TPmCustomData() override;

    // ---- fields (all require the dataset to be closed) ----
    void AddAllFields();
    TField* AddDataField(const QString& FieldName, TFieldType DataType, int Size = 0);
    TField* AddCalcField(const QString& FieldName, TFieldType DataType, int Size = 0);
    TField* AddLookupField(const QString& FieldName, TFieldType DataType, int Size,
                           TDataSet* LookupDataSet, const QString& KeyFields,
                           const QString& LookupKeyFields, const QString& LookupResultField);
    void RemoveFields();
    void UpdateDataSetFields();

    // ---- properties ----
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { FReadOnly = Value; }
    int DefaultWidth() const { return FDefaultWidth; }
    void SetDefaultWidth(int Value);
    QString InternalCalcFieldNames() const;
    void SetInternalCalcFieldNames(const QString& Value);
    bool StoreDefs() const { return FStoreDefs; }
    void SetStoreDefs(bool Value) { FStoreDefs = Value; }
    // Only while closed; a negative count becomes 0.
    void SetRecordCount(int Value);
    // Stored record index of the current record.
    int RecordIndex() const { return GetRecordIndex(); }
    bool DataReaded() const { return GetDataReaded(); }
    bool DataStored() const { return GetDataStored(); }
    // The stored data changed since it was loaded (insert, delete, posted change).
    bool DataChanged() const { return FDataChanged; }
    TPmCustomData* ParentDataSet() const { return FParentDataSet; }
    TDataSource* MasterSource() const;
    // Fails with "Circular datalinks are not allowed" for a source fed by this dataset.
    virtual void SetMasterSource(TDataSource* Value);
    QString MasterFields() const;
    void SetMasterFields(const QString& Value);
    // Reads as MasterFields while empty.
    QString DetailFields() const;
    void SetDetailFields(const QString& Value);
    TMasterDataLink* MasterDataLink() const { return FMasterDataLink.get(); }

    // ---- sorting ----
    // Sort field names joined by ";", each optionally followed by " DESC" or " ASC".
    QString IndexFieldNames() const;
    void SetIndexFieldNames(const QString& Value);
    int IndexFieldCount() const { return int(FIndexFields.size()); }
    TField* IndexFields(int Index) const { return FIndexFields[Index]; }
    bool IndexFieldDescending(int Index) const { return FIndexDescFields[Index]; }
    bool Sorted() const { return FIndexList != nullptr; }
    void SetSorted(bool Value);
    bool Reversed() const { return FReversed; }
    void SetReversed(bool Value);
    // True while sort values are fetched, so a source can tell them from display reads.
    bool IndexFieldState() const { return FIndexFieldState; }
    TPmIndexList* IndexList() const { return FIndexList.get(); }

    // ---- filtering, searching, master/detail ----
    // Switching on compiles Filter first; a text that does not compile raises
    // and leaves the dataset unfiltered.
    void SetFiltered(bool Value) override;
    // foCaseInsensitive and foNoPartialCompare for the Filter text.
    TFilterOptions FilterOptions() const { return FFilterOptions; }
    void SetFilterOptions(TFilterOptions Value);
    bool Locate(const QString& KeyFields, const Variant& KeyValues, TLocateOptions Options) override;
    Variant Lookup(const QString& KeyFields, const Variant& KeyValues, const QString& ResultFields) override;
    // Re-applies the master/detail restriction.
    void CheckDetails();

    // ---- cursor ----
    void SetRecNo(int Value) override;
    bool BookmarkValid(const TBookmark& Bookmark) const override;
    int CompareBookmarks(const TBookmark& Bookmark1, const TBookmark& Bookmark2) const override;
    // Re-reads the record count and the order, then goes to the first record.
    virtual void UpdateRecordCount();

    // ---- values ----
    using TDataSet::GetFieldData;
    using TDataSet::SetFieldData;
    bool GetFieldData(TField* Field, Variant* Buffer) override;
    void SetFieldData(TField* Field, const Variant* Buffer) override;
    // Orders two values as sorting does: texts case-insensitively by the
    // user's locale (null as empty text), everything else by the variant
    // order (null lowest).
    virtual int CompareValues(const Variant& Value1, const Variant& Value2);
    // Orders two stored records by the sort fields (or OnCompareRecords).
    virtual int CompareRecords(int Index1, int Index2);

    // ---- blobs (PmFields.cpp) ----
    // A PmFields::TPmBlobStream over the value of Field (a TBlobField).
    TStream* CreateBlobStream(TField* Field, TBlobStreamMode Mode) override;

    // ---- text persistence (see PmDataPersist.cpp) ----
    TPmDataStorage DataStorage() const { return FDataStorage; }
    void SetDataStorage(TPmDataStorage Value) { FDataStorage = Value; }
    TPmDataAssign* DataAssign() const { return FDataAssign; }
    TPmDataFormat* DataFormat() const { return FDataFormat; }
    TPmDataPacket* DataPacket() const { return FDataPacket; }
    // Storage rules of the published DataPacket and DataAssign: stored only
    // when they hold lines.
    Q_INVOKABLE bool IsDataPacketStored() const { return FDataPacket && FDataPacket->Count() > 0; }
    Q_INVOKABLE bool IsDataAssignStored() const { return FDataAssign && FDataAssign->Count() > 0; }
    const QString& FileName() const { return FFileName; }
    virtual void SetFileName(const QString& Value);
    const QString& ZipFileName() const { return FZipFileName; }
    virtual void SetZipFileName(const QString& Value);
    void LoadFromFile(const QString& FileName = QString(), bool Append = false);
    void SaveToFile(const QString& FileName = QString(), bool Sorted = false);
    void SaveToDataPacket(TDataSet* DataSet);
    void LoadFromDataSet(TDataSet* DataSet, bool Append = false);
    void ClearDataPacket();
    // Deletes every record.
    void ClearDataSet();
    // The fields a packet stores, in field order.
    virtual void GetStoredFields(std::vector<TField*>& List);

    // ---- events ----
    TCountRecordsEvent OnCountRecords;
    TGetFieldDataEvent OnGetFieldData;
    TSetFieldDataEvent OnSetFieldData;
    TInsertRecordEvent OnInsertRecord;
    TDeleteRecordEvent OnDeleteRecord;
    TCreateNestedEvent OnCreateNested;
    TCompareRecordsEvent OnCompareRecords;

protected:
    friend class TPmIndexList;

    // ---- record buffers ----
    TRecordBuffer AllocRecordBuffer() override;
    void FreeRecordBuffer(TRecordBuffer& Buffer) override;
    TGetResult GetRecord(TRecordBuffer Buffer, TGetMode GetMode, bool DoCheck) override;
    int GetRecordSize() const override;
    void InternalInitRecord(TRecordBuffer Buffer) override;
    void ClearCalcFields(TRecordBuffer Buffer) override;
    static TPmRecordHeader* BufferHeader(TRecordBuffer Buffer) { return static_cast<TPmRecordHeader*>(Buffer); }
    static Variant* BufferSlots(TRecordBuffer Buffer)
    {
        return reinterpret_cast<Variant*>(static_cast<TPmRecordHeader*>(Buffer) + 1);
    }
    // The value slot of Field in Buffer; a field outside the field list is an error.
    Variant& FieldSlot(TRecordBuffer Buffer, TField* Field) const;
    // The buffer that values are read from and written to in the current state.
    TRecordBuffer GetActiveRecordBuffer() const;
    // The cached value of Field in Buffer, fetched first when unassigned.
    const Variant& BufferValue(TRecordBuffer Buffer, TField* Field);

    // ---- cursor ----
    void InternalFirst() override;
    void InternalLast() override;
    void InternalSetToRecord(TRecordBuffer Buffer) override;
    void InternalGotoBookmark(const TBookmark& Bookmark) override;
    void GetBookmarkData(TRecordBuffer Buffer, TBookmark& Data) const override;
    void SetBookmarkData(TRecordBuffer Buffer, const TBookmark& Data) override;
    TBookmarkFlag GetBookmarkFlag(TRecordBuffer Buffer) const override;
    void SetBookmarkFlag(TRecordBuffer Buffer, TBookmarkFlag Value) override;
    int GetRecordCount() const override;
    int GetRecNo() const override;
    bool GetCanModify() const override { return !FReadOnly; }
    // On an open filtered dataset the text is compiled first: a bad text
    // raises and the previous one stays in force.
    void SetFilterText(const QString& Value) override;
    bool FindRecord(bool Restart, bool GoForward) override;
    virtual int GetRecordNumber() const { return FRecordNumber; }
    virtual void SetRecordNumber(int Value) { FRecordNumber = Value; }
    virtual int GetRecordIndex() const;
    // Stored record index of a buffer: BOF 0, EOF the count, else its position
    // translated through the index list (an inserted buffer of a sorted
    // dataset: the count).
    virtual int GetBufferRecordIndex(TRecordBuffer Buffer) const;

    // ---- opening and closing ----
    void OpenCursor(bool InfoQuery = false) override;
    void CloseCursor() override;
    void InternalOpen() override;
    void InternalClose() override;
    bool IsCursorOpen() const override { return FCursorOpen; }
    void InternalInitFieldDefs() override;
    void CreateFields() override;
    void SetFieldProps(TField* Field, TFieldDef* FieldDef) override;
    TClass GetFieldListClass() const override;
    void DefChanged(TObject* Sender) override;
    void DoAfterOpen() override;
    void SetActive(bool Value) override;
    void DataEvent(TDataEvent Event, intptr_t Info) override;
    TDataSource* GetDataSource() const override { return MasterSource(); }
    void Notification(TComponent* AComponent, TOperation Operation) override;

    // ---- editing ----
    void InternalEdit() override;
    void InternalPost() override;
    void InternalDelete() override;
    void InternalAddRecord(TRecordBuffer Buffer, bool Append) override;
    void DoBeforeInsert() override;
    void DoOnNewRecord() override;

    // ---- nesting ----
    TDataSet* CreateNestedDataSet(TDataSetField* DataSetField) override;
    // The class of the nested datasets this dataset creates (its own by default).
    virtual TClass NestedDataSetClass() const { return ClassType(); }
    // A nested dataset's parent moved: the default closes and reopens it.
    virtual void ParentScrolled();

    // ---- own operations ----
    virtual void CheckDataReaded();
    virtual void CheckDataStored();
    // Number of records: 0 while the parent or the master is empty or inserting.
    virtual int CountRecords();
    virtual TPmIndexList* CreateIndexList();
    virtual QString GetDefaultInternalCalcFieldNames() const;
    virtual void DoDetailFilter(bool& Accept);
    virtual void DoLocateFilter(bool& Accept);
    virtual void DoCompareRecords(int Index1, int Index2, int& Result);
    virtual void DoCountRecords(int& Count);
    virtual void DoCreateNested(TDataSet* NestedDataSet, TDataSetField* DataSetField);
    // Without a handler nothing can be stored: both cancel silently (EAbort).
    virtual void DoDeleteRecord(int Index);
    virtual void DoInsertRecord(int Index);
    virtual void DoGetFieldData(int Index, TField* Field, Variant& Data);
    virtual void DoSetFieldData(int Index, TField* Field, const Variant& Data);
    virtual bool GetDataReaded() const { return false; }
    virtual bool GetDataStored() const { return false; }
    // Whether the order without sort fields comes from a comparison
    // (OnCompareRecords) rather than from stored order.
    virtual bool HasRecordComparer() const { return bool(OnCompareRecords); }
    virtual void UpdateInternalCalcDefs();
    virtual void MasterChanged(TObject* Sender);
    virtual void MasterDisabled(TObject* Sender);
    // Switches the master/detail restriction; true when it changed.
    virtual bool SetDetailFilter(bool Enable);
    // Display tuning of the fields: "_" label prefixes, text widths capped by DefaultWidth.
    virtual void UpdateFields();
    // Sets the count and rebuilds a sorted order.
    void InternalSetRecordCount(int Value);
    // Whether the parent or master rule hides every record.
    bool ParentOrMasterBlocks() const;
    // The collator of text comparisons (recreated at each order rebuild).
    const TPmTextCollator& Collator();
    void ResetCollator();

    // ---- text persistence (PmDataPersist.cpp) ----
    virtual TPmDataAssign* CreateDataAssign();
    virtual TPmDataFormat* CreateDataFormat();
    virtual TPmDataPacket* CreateDataPacket();
    virtual void InternalSaveDataSet(TDataSet* DataSet);
    virtual void InternalLoadFromDataSet(TDataSet* DataSet, bool Append);
    virtual void MatchAssignFields(TDataSet* DataSet, std::vector<TField*>& DestList,
                                   std::vector<TField*>& SourceList);
    virtual void GetPacketFields(std::vector<TField*>& List);
    virtual Variant ExtractPacketValue(QString& Line);
    virtual QString QuotePacketValue(const QString& Value);
    virtual void InternalLoadFromDataPacket(bool Append);
    virtual void InternalSaveToDataPacket(bool Sorted);
    bool OpeningFile() const { return FOpeningFile; }
    void SetOpeningFile(bool Value) { FOpeningFile = Value; }
    bool AllowSaving() const { return FAllowSaving; }
    void SetAllowSaving(bool Value) { FAllowSaving = Value; }
    void SetDataChanged(bool Value) { FDataChanged = Value; }

private:
    TGetResult InternalGetRecord(TRecordBuffer Buffer, TGetMode GetMode, bool DoCheck);
    bool FilterActive() const;
    // The predicate of Text, or none for a blank text.
    std::unique_ptr<TPmFilterPredicate> CompileFilterText(const QString& Text, TFilterOptions Options) const;
    // Puts a compiled filter in force; on an open dataset in browse mode
    // MoveFirst goes to the first record that passes.
    void ReplaceFilterPredicate(std::unique_ptr<TPmFilterPredicate> Predicate, bool MoveFirst);
    void DoTextFilter(bool& Accept);
    // Moves the record number over the records the filter text rejects, so
    // that the next step in Direction lands on a candidate.
    void SkipTextRejected(int Direction);
    void ResolveIndexFieldNames();
    void ClearIndexFields();
    bool ModifiedIndexField() const;
    int LayoutSignature() const;
    void ResolveLocate(const QString& KeyFields, const Variant& KeyValues, TLocateOptions Options);
    bool SearchFirst(TRecordBuffer Buffer);
    static void SplitValues(const Variant& Values, std::vector<Variant>& List);
    bool IsHiddenDef(const TFieldDef* Def) const;
    bool IsInternalCalcName(const QString& Name) const;
    void CopyParentDefs();
    void AddDefsFromFields(TFields* Fields, TFieldDefs* Defs);
    TField* AddField(const QString& FieldName, TFieldType DataType, int Size, TFieldKind Kind);

    bool FReadOnly = false;
    bool FReversed = false;
    bool FStoreDefs = false;
    bool FCursorOpen = false;
    int FRecordSize = 0;
    int FRecordCount = 0;
    int FRecordNumber = -1;
    int FFieldListSum = 0;
    std::vector<TField*> FModifiedFields;
    std::vector<TField*> FIndexFields;
    mutable QString FIndexFieldNames;
    bool FIndexFieldState = false;
    // A direction for every sort field, true for descending.
    std::vector<bool> FIndexDescFields;
    std::unique_ptr<TPmIndexList> FIndexList;
    std::unique_ptr<TPmTextCollator> FCollator;
    bool FInitCreateFields = false;
    QString FInternalCalcFieldNames;
    QSet<QString> FHiddenDefs;
    TRecordBuffer FFilterBuffer = nullptr;
    TPmCustomData* FParentDataSet = nullptr;
    std::unique_ptr<TMasterDataLink> FMasterDataLink;
    bool FMasterBlocked = false;

    TLocateOptions FLocateOptions;
    bool FLocateFilter = false;
    QString FLocateFields;
    Variant FLocateValues;
    std::vector<TField*> FLocateFieldList;
    std::vector<Variant> FLocateValueList;
    bool FLocateArray = false;

    TFilterOptions FFilterOptions;
    std::unique_ptr<TPmFilterPredicate> FFilterPredicate;
    std::vector<const Variant*> FFilterValues;
    // Values fetched by SkipTextRejected; used only when every field the
    // text reads is a data field.
    std::vector<Variant> FFilterScratch;
    bool FFilterSkips = false;
    // The record number SkipTextRejected found passing, -1 when none.
    int FFilterPassed = -1;

    bool FDetailFilter = false;
    std::vector<TField*> FDetailFields;
    Variant FDetailValues;
    std::vector<Variant> FDetailValueList;
    QString FDetailFieldNames;

    int FDefaultWidth = 30;
    TPmDataAssign* FDataAssign = nullptr;
    TPmDataFormat* FDataFormat = nullptr;
    TPmDataPacket* FDataPacket = nullptr;
    TPmDataStorage FDataStorage = dsStrings;
    QString FFileName;
    QString FZipFileName;
    bool FOpeningFile = false;
    bool FAllowSaving = true;
    bool FFieldChange = false;
    bool FDataChanged = false;
};

} // namespace PmData

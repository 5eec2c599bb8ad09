#pragma once
// TDataSet: the dataset framework's cursor over records.
//
// The framework owns a ring of record buffers (as many as the largest
// BufferCount of the data links, plus one spare), the state machine, the
// navigation, editing and notification logic, and the fields. A concrete
// dataset supplies the storage by overriding the protected hooks: it
// allocates and frees record buffers (AllocRecordBuffer / FreeRecordBuffer;
// buffers are opaque to the framework, which never copies or clears them),
// fills a buffer with a record (GetRecord), positions its cursor
// (InternalFirst, InternalLast, InternalSetToRecord, InternalGotoBookmark),
// keeps a bookmark and a bookmark flag in each buffer, reads and writes field
// values (GetFieldData / SetFieldData, values as Variants in the field's
// native form) and stores edits (InternalPost, InternalDelete ...).
//
// Buffer ring: Buffers 0 .. BufferedCount-1 hold consecutive records; the
// active record (ActiveRecord) is the current one; TempBuffer (the buffer
// after the filled ones) is the spare the framework fetches into; CalcBuffer
// is the buffer whose calculated fields are being computed in dsCalcFields.
// CurrentRecord tells which buffer the dataset's own cursor stands on (-1:
// unknown, the next fetch repositions it through SetCurrentRecord).
//
// Field values and the native form. GetFieldData(Field, Buffer) returns false
// for null; otherwise, when Buffer is not null, it stores the value as:
// text cut to the field size (ftString, ftFixedChar, ftGuid, ftWideString,
// ftFixedWideChar); a 16-bit integer (ftSmallint, ftWord); a 32-bit integer
// (ftInteger, ftAutoInc, ftLongWord); an 8-bit integer (ftShortint, ftByte);
// a 64-bit integer (ftLargeint); a boolean (ftBoolean); a double (ftFloat,
// ftCurrency, ftExtended); a single (ftSingle); a Currency (ftBCD); a
// TDateTime (ftDate, ftTime, ftDateTime, ftTimeStamp); a byte array (ftBytes,
// ftVarBytes); the variant itself (blobs, memos, graphics, ftVariant); an
// interface (ftInterface, ftIDispatch). Fields accept any convertible Variant,
// so a dataset may be lax, but values written by fields arrive in this form.
// The NativeFormat overloads exist for datasets that distinguish the
// framework's record forms from their own; here both forms are the same
// Variant, so the defaults forward to the two-argument hooks. A subclass that
// overrides one overload should add `using TDataSet::GetFieldData;` (and
// SetFieldData) so the others stay visible.
//
// The dataset also stores calculated and lookup values (the framework keeps
// no space in the opaque buffers): SetFieldData in dsCalcFields writes them,
// ClearCalcFields nulls them.

#include "platform/db/DataSetTypes.h"
#include "platform/db/DbConsts.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Variant.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class TDataLink;
class TDataSet;
class TDataSetField;
class TDataSource;
class TField;
class TFieldDef;
class TFieldDefList;
class TFieldDefs;
class TFieldList;
class TFieldOptions;
class TFields;
class TObjectField;
class TStream;
class TStringsBase;

using TDataSetNotifyEvent = std::function<void(TDataSet* DataSet)>;
using TDataSetErrorEvent = std::function<void(TDataSet* DataSet, EDatabaseError& E, TDataAction& Action)>;
using TFilterRecordEvent = std::function<void(TDataSet* DataSet, bool& Accept)>;

// Raises EDatabaseError with Message; a named Component prefixes its name
// ("Table1: Message").
[[noreturn]] void DatabaseError(const QString& Message, const TComponent* Component = nullptr);
[[noreturn]] void DatabaseErrorFmt(const char* Text, const QString& Arg1, const TComponent* Component = nullptr);
[[noreturn]] void DatabaseErrorFmt(const char* Text, const QString& Arg1, const QString& Arg2,
                                   const TComponent* Component = nullptr);

class TDataSet : public TComponent
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(bool Active READ Active WRITE SetActive)
    Q_PROPERTY(bool AutoCalcFields READ AutoCalcFields WRITE SetAutoCalcFields)
    Q_PROPERTY(QString Filter READ Filter WRITE SetFilter)
    Q_PROPERTY(bool Filtered READ Filtered WRITE SetFiltered)
    Q_PROPERTY(bool ObjectView READ ObjectView WRITE SetObjectView)
public:
    explicit TDataSet(TComponent* AOwner = nullptr);
    // Subclasses that may be deleted directly (not through Free or an owner)
    // must call Close() in their own destructor: closing needs their hooks.
    ~TDataSet() override;
    // Closes the dataset and detaches it from its nested field while the
    // subclass is still whole (Free and owners call it before deleting).
    void BeforeDestruction() override;

    // ---- opening and state ----
    bool Active() const;
    virtual void SetActive(bool Value);
    void Open() { SetActive(true); }
    void Close() { SetActive(false); }
    TDataSetState State() const { return FState; }
    // A field was assigned since the edit or insert began.
    bool Modified() const { return FModified; }
    // A Post runs (from UpdateRecord until the buffers are read again,
    // before AfterPost): Edit, Insert, Append, Delete and Post refuse then.
    bool Posting() const { return FPosting > 0; }
    // Fails with "Cannot perform this operation on a closed dataset".
    void CheckActive() const;
    // Fails with "Cannot perform this operation on an open dataset" (a dataset
    // being updated or designed is closed instead).
    void CheckInactive();
    // Posts a modified edit, cancels an unmodified one, after telling the
    // links (deCheckBrowseMode) to write their pending values.
    void CheckBrowseMode();
    bool CanModify() const { return GetCanModify(); }
    virtual bool IsSequenced() const { return true; }
    bool IsUniDirectional() const { return FIsUniDirectional; }
    // Whether the dataset's fields were created automatically at open.
    bool DefaultFields() const { return FDefaultFields; }
    // Fields made at open are made again at the next open; only the ones a
    // program made are stored with the dataset.
    bool IsChildStored(const TComponent* Child) const override;

    // ---- navigation ----
    void First();
    void Last();
    void Next() { MoveBy(1); }
    void Prior() { MoveBy(-1); }
    // Moves by Distance records; returns the distance actually moved.
    int MoveBy(int Distance);
    bool Bof() const { return FBOF; }
    bool Eof() const { return FEOF; }
    bool IsEmpty() const { return FBOF && FEOF; }
    // 1-based number of the current record (GetRecNo), -1 when unknown.
    int RecNo() const { return GetRecNo(); }
    // Makes record Value current (the dataset's hook; the default does nothing).
    virtual void SetRecNo(int Value) {}
    int RecordCount() const { return GetRecordCount(); }
    // Refills the buffers around the dataset's cursor. rmExact fails with
    // "Record not found" when the current record cannot be fetched; otherwise
    // a failing record makes the framework try the next, then the prior, and
    // finally shows the dataset empty. rmCenter centres the current record.
    virtual void Resync(TResyncMode Mode);
    // Puts the dataset's cursor on the active record.
    void UpdateCursorPos();
    // Forgets where the cursor stands (the next fetch repositions it).
    void CursorPosChanged() { FCurrentRecord = -1; }
    void Refresh();

    // ---- bookmarks ----
    TBookmark GetBookmark() const;
    TBookmark Bookmark() const { return GetBookmark(); }
    void SetBookmark(const TBookmark& Value) { GotoBookmark(Value); }
    // Makes the bookmarked record current, centred in the buffers.
    void GotoBookmark(const TBookmark& Value);
    // Makes the bookmarked record current and keeps it on the buffer row that
    // is active now (set a link's ActiveRecord first to choose the row); rows
    // above are filled as far as records exist. Scroll events fire.
    void GotoBookmarkInPlace(const TBookmark& Value);
    bool BookmarkAvailable() const;
    virtual bool BookmarkValid(const TBookmark& Bookmark) const;
    // -1, 0 or 1; an empty bookmark is greater than any other, two empty ones equal.
    virtual int CompareBookmarks(const TBookmark& Bookmark1, const TBookmark& Bookmark2) const;
    int BookmarkSize() const { return FBookmarkSize; }

    // ---- searching ----
    bool FindFirst() { return FindRecord(true, true); }
    bool FindLast() { return FindRecord(true, false); }
    bool FindNext() { return FindRecord(false, true); }
    bool FindPrior() { return FindRecord(false, false); }
    // Set by the Find... calls.
    bool Found() const { return FFound; }
    virtual bool Locate(const QString& KeyFields, const Variant& KeyValues, TLocateOptions Options);
    virtual Variant Lookup(const QString& KeyFields, const Variant& KeyValues, const QString& ResultFields);

    // ---- editing ----
    void Edit();
    void Insert();
    void Append();
    virtual void Post();
    virtual void Cancel();
    void Delete();
    // Asks the links to write their pending values (deUpdateRecord); fails
    // with "Dataset not in edit or insert mode" outside an edit state.
    void UpdateRecord();
    // Nulls every field of the record being edited.
    void ClearFields();
    // Inserts or appends a record with the given field values (in field order;
    // unassigned entries are skipped) and posts it.
    void InsertRecord(const std::vector<Variant>& Values);
    void AppendRecord(const std::vector<Variant>& Values);

    // ---- controls ----
    // Nested: while disabled no data event reaches the data sources; enabling
    // the last level sends deUpdateState if the state changed and the change
    // that was held back (deDataSetChange, or deLayoutChange after a layout
    // change).
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return FDisableCount != 0; }

    // ---- fields ----
    TFields* Fields() const { return FFields.get(); }
    int FieldCount() const;
    TFieldDefs* FieldDefs() const { return FFieldDefs.get(); }
    void SetFieldDefs(TFieldDefs* Value);
    // Every field definition by full name (children included).
    TFieldDefList* FieldDefList() const;
    // Every field by full name (children included); its class comes from GetFieldListClass.
    TFieldList* FieldList() const;
    // By name, case-insensitive: top-level fields, then (ObjectView) full names.
    TField* FindField(const QString& FieldName) const;
    // As FindField, failing with "Field '%s' not found".
    TField* FieldByName(const QString& FieldName) const;
    TField* FieldByNumber(int FieldNo) const;
    // The fields named in a ';'-list, in order (field-not-found error).
    void GetFieldList(std::vector<TField*>& List, const QString& FieldNames) const;
    // Fails with field-not-found unless every name in the ';'-list exists.
    void CheckFieldNames(const QString& FieldNames) const;
    void GetFieldNames(QStringList& List) const;
    void GetFieldNames(TStringsBase* List) const;
    // Values of a ';'-list of fields: one value, or a variant array for several.
    Variant FieldValues(const QString& FieldNames) const;
    void SetFieldValues(const QString& FieldNames, const Variant& Value);
    // Synchronises the field definitions with the storage (InitFieldDefs).
    void UpdateFieldDefs();
    bool ObjectView() const { return FObjectView; }
    void SetObjectView(bool Value);
    bool AutoCalcFields() const { return FAutoCalcFields; }
    void SetAutoCalcFields(bool Value) { FAutoCalcFields = Value; }
    // How created fields combine with persistent ones (see TFieldOptions).
    TFieldOptions* FieldOptions() const { return FFieldOptions.get(); }
    void SetFieldOptions(TFieldOptions* Value);

    // ---- nesting ----
    // The field of the parent dataset whose nested dataset this is.
    TDataSetField* DataSetField() const { return FDataSetField; }
    void SetDataSetField(TDataSetField* Value);
    int NestedDataSetCount() const { return int(FNestedDataSets.size()); }
    TDataSet* NestedDataSets(int Index) const { return FNestedDataSets[Index]; }

    // ---- filter settings (evaluating Filter is the dataset's business) ----
    const QString& Filter() const { return FFilterText; }
    void SetFilter(const QString& Value) { SetFilterText(Value); }
    bool Filtered() const { return FFiltered; }
    // The dataset's hook; overrides call the inherited one to store the flag.
    virtual void SetFiltered(bool Value);

    // ---- services for other components ----
    // A data event to every data source (unless controls are disabled).
    virtual void DataEvent(TDataEvent Event, intptr_t Info);
    // True when DataSource shows this dataset or, through the master sources
    // of the datasets it shows, depends on it: making DataSource this dataset's
    // master would be circular.
    bool IsLinkedTo(TDataSource* DataSource) const;
    virtual TStream* CreateBlobStream(TField* Field, TBlobStreamMode Mode);
    // Reports the exception being handled (ReportException) without raising;
    // call it only inside a catch block.
    virtual void InternalHandleException();
    int DataSourceCount() const { return int(FDataSources.size()); }
    TDataSource* DataSources(int Index) const { return FDataSources[Index]; }

    // Value hooks; see the header comment for the native form.
    virtual bool GetFieldData(TField* Field, Variant* Buffer) = 0;
    virtual bool GetFieldData(TField* Field, Variant* Buffer, bool NativeFormat);
    virtual void SetFieldData(TField* Field, const Variant* Buffer) = 0;
    virtual void SetFieldData(TField* Field, const Variant* Buffer, bool NativeFormat);

    // ---- events ----
    TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    TDataSetNotifyEvent BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
    TDataSetNotifyEvent BeforePost, AfterPost, BeforeCancel, AfterCancel;
    TDataSetNotifyEvent BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;
    TDataSetNotifyEvent BeforeRefresh, AfterRefresh;
    TDataSetNotifyEvent OnCalcFields, OnNewRecord;
    TFilterRecordEvent OnFilterRecord;
    TDataSetErrorEvent OnPostError, OnEditError, OnDeleteError;

protected:
    friend class TDataLink;
    friend class TDataSource;
    friend class TField;
    friend class TFields;
    friend class TFieldDef;
    friend class TFieldDefs;
    friend class TDataSetField;
    friend class TFlatList;

    // ---- record buffers (pure: the storage) ----
    virtual TRecordBuffer AllocRecordBuffer() = 0;
    virtual void FreeRecordBuffer(TRecordBuffer& Buffer) = 0;
    // Fills Buffer with the current, next or prior record relative to the
    // cursor and moves the cursor there. DoCheck asks for exceptions instead
    // of grError.
    virtual TGetResult GetRecord(TRecordBuffer Buffer, TGetMode GetMode, bool DoCheck) = 0;
    virtual int GetRecordSize() const { return 0; }
    virtual void InternalInitRecord(TRecordBuffer Buffer) = 0;
    // Clears the calculated and lookup values of Buffer (default: nothing).
    virtual void ClearCalcFields(TRecordBuffer Buffer) {}

    // ---- cursor ----
    virtual void InternalFirst() = 0;
    virtual void InternalLast() = 0;
    virtual void InternalSetToRecord(TRecordBuffer Buffer) = 0;
    virtual void InternalGotoBookmark(const TBookmark& Bookmark) = 0;
    virtual void GetBookmarkData(TRecordBuffer Buffer, TBookmark& Data) const = 0;
    virtual void SetBookmarkData(TRecordBuffer Buffer, const TBookmark& Data) = 0;
    virtual TBookmarkFlag GetBookmarkFlag(TRecordBuffer Buffer) const = 0;
    virtual void SetBookmarkFlag(TRecordBuffer Buffer, TBookmarkFlag Value) = 0;
    virtual int GetRecordCount() const { return -1; }
    virtual int GetRecNo() const { return -1; }
    virtual bool GetCanModify() const { return true; }
    // Search behind FindFirst/FindNext...; the default finds nothing.
    virtual bool FindRecord(bool Restart, bool GoForward);

    // ---- opening and closing ----
    virtual void InternalOpen() = 0;
    virtual void InternalClose() = 0;
    virtual bool IsCursorOpen() const = 0;
    virtual void InternalInitFieldDefs() = 0;
    // InfoQuery: only the field definitions are wanted (InternalInitFieldDefs);
    // otherwise InternalOpen runs.
    virtual void OpenCursor(bool InfoQuery = false);
    virtual void CloseCursor();
    virtual void InternalRefresh() {}
    // Fills the field definitions: from the open cursor, or by opening it for
    // the definitions only.
    virtual void InitFieldDefs();

    // ---- fields ----
    // Creates a field for each definition (ObjectView: top-level definitions
    // with their children; otherwise every flat definition except object
    // types) that has no field of its name yet, placed as FieldOptions say.
    virtual void CreateFields();
    // Frees the fields: all of them with acExclusive, otherwise only those
    // CreateFields made.
    virtual void DestroyFields();
    // Binds fields to their definitions (FieldNo) and validates lookup fields;
    // Binding false unbinds.
    virtual void BindFields(bool Binding);
    // Copies a definition's properties to a field being created from it.
    virtual void SetFieldProps(TField* Field, TFieldDef* FieldDef);
    // The class created for a data type; DefaultFieldClass by default.
    virtual TClass GetFieldClass(TFieldType FieldType) const;
    // The class of the flat field list (TFieldList or a descendant).
    virtual TClass GetFieldListClass() const;
    // The field definitions changed (not while the dataset fills them).
    virtual void DefChanged(TObject* Sender) {}
    void SetDefaultFields(bool Value) { FDefaultFields = Value; }

    // ---- calculated fields ----
    // Computes the calculated fields of Buffer in dsCalcFields (when there are
    // calculated, lookup or internally calculated fields).
    virtual void GetCalcFields(TRecordBuffer Buffer);
    // Clears the calculated fields, fills the lookup fields and fires
    // OnCalcFields, with Buffer as CalcBuffer (the previous one is restored).
    virtual void CalculateFields(TRecordBuffer Buffer);
    bool HasCalcFields() const { return FCalcFieldCount > 0 || FInternalCalcFields; }

    // ---- editing hooks ----
    // InternalInitRecord, ClearCalcFields, flag bfInserted.
    virtual void InitRecord(TRecordBuffer Buffer);
    virtual void InternalInsert() {}
    virtual void InternalEdit() {}
    virtual void InternalCancel() {}
    // The default checks required fields; overrides call it first.
    virtual void InternalPost();
    virtual void InternalDelete();
    // Stores Buffer as a new record (appended when Append); the default does nothing.
    virtual void InternalAddRecord(TRecordBuffer Buffer, bool Append) {}
    // Fails with "Field '%s' must have a value" for the first required,
    // writable data field that is null.
    void CheckRequiredFields();
    void CheckCanModify() const;
    // Refuses a change of records while a Post runs: one that would land on
    // whatever record the post's notifications left current.
    void CheckNotPosting() const;
    // Runs Operation after UpdateCursorPos; an EDatabaseError goes to
    // ErrorEvent, which may retry, abort (EAbort) or fail (re-raise).
    void CheckOperation(const std::function<void()>& Operation, const TDataSetErrorEvent& ErrorEvent);

    // ---- event hooks ----
    virtual void DoAfterOpen();
    virtual void DoBeforeOpen();
    virtual void DoAfterClose();
    virtual void DoBeforeClose();
    virtual void DoBeforeInsert();
    virtual void DoAfterInsert();
    virtual void DoBeforeEdit();
    virtual void DoAfterEdit();
    virtual void DoBeforePost();
    virtual void DoAfterPost();
    virtual void DoBeforeCancel();
    virtual void DoAfterCancel();
    virtual void DoBeforeDelete();
    virtual void DoAfterDelete();
    virtual void DoBeforeScroll();
    virtual void DoAfterScroll();
    virtual void DoBeforeRefresh();
    virtual void DoAfterRefresh();
    virtual void DoOnCalcFields();
    virtual void DoOnNewRecord();

    // ---- other hooks ----
    virtual void SetFilterText(const QString& Value);
    // The master source of a detail dataset (for the circular-link check).
    virtual TDataSource* GetDataSource() const { return nullptr; }
    // Creates the nested dataset of a TDataSetField; the default creates none.
    virtual TDataSet* CreateNestedDataSet(TDataSetField* DataSetField) { return nullptr; }
    void SetUniDirectional(bool Value) { FIsUniDirectional = Value; }
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Loaded() override;

    // ---- buffer ring access ----
    TRecordBuffer ActiveBuffer() const { return FBuffers.empty() ? nullptr : FBuffers[FActiveRecord]; }
    // The spare buffer after the filled ones.
    TRecordBuffer TempBuffer() const { return FBuffers.empty() ? nullptr : FBuffers[FRecordCount]; }
    TRecordBuffer CalcBuffer() const { return FCalcBuffer; }
    TRecordBuffer Buffers(int Index) const { return FBuffers[Index]; }
    int BufferCount() const { return FBufferCount; }
    // Number of filled buffers.
    int BufferedCount() const { return FRecordCount; }
    int ActiveRecord() const { return FActiveRecord; }
    int CurrentRecord() const { return FCurrentRecord; }
    virtual void SetBufferCount(int Value);
    // Buffer count = the largest BufferCount of the active links (at least 1).
    void UpdateBufferCount();
    // Puts the cursor on buffer Index (by its bookmark flag).
    void SetCurrentRecord(int Index);
    bool GetNextRecord();
    bool GetPriorRecord();
    int GetNextRecords();
    int GetPriorRecords();
    void ClearBuffers();
    void ActivateBuffers();
    void MoveBuffer(int CurIndex, int NewIndex);
    void SetBof(bool Value) { FBOF = Value; }
    void SetEof(bool Value) { FEOF = Value; }
    void SetBookmarkSize(int Value) { FBookmarkSize = Value; }
    void SetFound(bool Value) { FFound = Value; }

    // ---- state ----
    void SetState(TDataSetState Value);
    // Enters a temporary state (controls disabled meanwhile); returns the
    // state to restore. Nestable.
    TDataSetState SetTempState(TDataSetState Value);
    void RestoreState(TDataSetState Value);
    void SetModified(bool Value) { FModified = Value; }

private:
    friend class TObjectField;
    void AddDataSource(TDataSource* DataSource);
    void RemoveDataSource(TDataSource* DataSource);
    void BeginInsertAppend();
    void EndInsertAppend();
    void DoInternalOpen();
    void OpenCursorComplete();
    void FreeFieldBuffers();
    void BindFieldList(TFields* List, bool Binding);
    void CreateNestedFields(TFieldDefs* Defs);
    void UpdateCalcFields(TField* Field);
    void SetRecordValues(const std::vector<Variant>& Values);
    TFieldList* CreateFieldList() const;

    std::unique_ptr<TFields> FFields;
    std::unique_ptr<TFieldDefs> FFieldDefs;
    std::unique_ptr<TFieldOptions> FFieldOptions;
    mutable std::unique_ptr<TFieldDefList> FFieldDefList;
    mutable std::unique_ptr<TFieldList> FFieldList;
    std::vector<TDataSource*> FDataSources;
    std::vector<TDataSet*> FNestedDataSets;
    std::vector<TRecordBuffer> FBuffers;
    TDataSetField* FDataSetField = nullptr;
    TRecordBuffer FCalcBuffer = nullptr;
    QString FFilterText;
    int FBufferCount = 0;
    int FRecordCount = 0;
    int FActiveRecord = 0;
    int FCurrentRecord = -1;
    int FBookmarkSize = 0;
    int FDisableCount = 0;
    int FCalcFieldCount = 0;
    TDataSetState FState = dsInactive;
    TDataSetState FDisableState = dsInactive;
    TDataEvent FEnableEvent = deDataSetChange;
    bool FBOF = true;
    bool FEOF = true;
    bool FModified = false;
    int FPosting = 0;
    bool FFound = false;
    bool FFiltered = false;
    bool FAutoCalcFields = true;
    bool FObjectView = false;
    bool FDefaultFields = false;
    bool FInternalCalcFields = false;
    bool FInternalOpenComplete = false;
    bool FIsUniDirectional = false;
    bool FStreamedActive = false;
};

#pragma once
// A small in-memory dataset that drives the framework in the tests: rows are
// vectors of variants (one per field definition), the cursor is a position,
// bookmarks are the position as 4 bytes. It keeps counters and an event log
// so tests can see what the framework asked of it.

#include "platform/db/DataLink.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/FieldLists.h"
#include "platform/db/FieldOptions.h"
#include "platform/db/FieldTypes.h"
#include "platform/db/ObjectFields.h"

#include <QStringList>
#include <functional>
#include <vector>

struct TTestColumn
{
    QString Name;
    TFieldType Type;
    int Size = 0;
    bool Required = false;
    std::vector<TTestColumn> Children;
};

class TTestDataSet : public TDataSet
{
public:
    using TRow = std::vector<Variant>;

    explicit TTestDataSet(TComponent* AOwner = nullptr);
    ~TTestDataSet() override;

    // The definitions the storage offers and its rows: one value per entry of
    // the flat definition list (children of object columns included).
    std::vector<TTestColumn> Columns;
    std::vector<TRow> Rows;
    bool ReadOnly = false;

    // Failure injection: called at the start of InternalPost / InternalDelete.
    std::function<void()> OnInternalPost;
    std::function<void()> OnInternalDelete;
    // Rows of the nested dataset for the parent's current row (nested sets only).
    std::function<std::vector<TRow>(TTestDataSet* Parent)> NestedRows;

    // Master/detail: the detail shows only rows whose DetailField equals the
    // master's current value of the link's field.
    TDataSource* MasterSource() const { return FMasterLink.DataSource(); }
    void SetMasterSource(TDataSource* Value);
    TMasterDataLink& MasterLink() { return FMasterLink; }
    QString DetailField;
    int MasterChanges = 0;
    int MasterDisables = 0;

    // Counters.
    int Allocated = 0;
    int Freed = 0;
    int LiveBuffers() const { return Allocated - Freed; }
    int NestedCreated = 0;
    int ParentScrolls = 0;

    // Opens with the given columns and rows.
    void Load(const std::vector<TTestColumn>& columns, const std::vector<TRow>& rows);

    // Framework internals the tests look at.
    using TDataSet::ActiveBuffer;
    using TDataSet::ActiveRecord;
    using TDataSet::BufferCount;
    using TDataSet::BufferedCount;
    using TDataSet::CalcBuffer;
    using TDataSet::GetFieldData;
    using TDataSet::SetFieldData;
    int BufferPosition(int Index) const;
    TBookmarkFlag BufferFlag(int Index) const;
    TBookmark BufferBookmark(int Index) const;
    int Cursor() const { return FCursor; }
    // Each data value fetched into a buffer; counts calls of GetRecord that filled one.
    int Fetches = 0;

    bool GetFieldData(TField* Field, Variant* Buffer) override;
    void SetFieldData(TField* Field, const Variant* Buffer) override;
    bool Locate(const QString& KeyFields, const Variant& KeyValues, TLocateOptions Options) override;
    Variant Lookup(const QString& KeyFields, const Variant& KeyValues, const QString& ResultFields) override;
    bool BookmarkValid(const TBookmark& Bookmark) const override;
    int CompareBookmarks(const TBookmark& Bookmark1, const TBookmark& Bookmark2) const override;
    void SetRecNo(int Value) override;
    void DataEvent(TDataEvent Event, intptr_t Info) override;

protected:
    TRecordBuffer AllocRecordBuffer() override;
    void FreeRecordBuffer(TRecordBuffer& Buffer) override;
    TGetResult GetRecord(TRecordBuffer Buffer, TGetMode GetMode, bool DoCheck) override;
    void InternalInitRecord(TRecordBuffer Buffer) override;
    void ClearCalcFields(TRecordBuffer Buffer) override;
    void InternalFirst() override { FCursor = -1; }
    void InternalLast() override { FCursor = VisibleCount(); }
    void InternalSetToRecord(TRecordBuffer Buffer) override;
    void InternalGotoBookmark(const TBookmark& Bookmark) override;
    void GetBookmarkData(TRecordBuffer Buffer, TBookmark& Data) const override;
    void SetBookmarkData(TRecordBuffer Buffer, const TBookmark& Data) override;
    TBookmarkFlag GetBookmarkFlag(TRecordBuffer Buffer) const override;
    void SetBookmarkFlag(TRecordBuffer Buffer, TBookmarkFlag Value) override;
    int GetRecordCount() const override { return VisibleCount(); }
    int GetRecNo() const override;
    bool GetCanModify() const override { return !ReadOnly; }
    void InternalOpen() override;
    void InternalClose() override;
    bool IsCursorOpen() const override { return FOpen; }
    void InternalInitFieldDefs() override;
    void InternalPost() override;
    void InternalDelete() override;
    TDataSource* GetDataSource() const override { return FMasterLink.DataSource(); }
    TDataSet* CreateNestedDataSet(TDataSetField* DataSetField) override;

private:
    struct TBuffer;
    TBuffer* BufferFor() const;
    int SlotOf(TField* Field) const;
    int ColumnOf(TField* Field) const;
    // Stored row of a visible position (the master filter maps positions).
    int RowOf(int Position) const;
    int VisibleCount() const;
    void FillBuffer(TBuffer* Buffer, int Position);
    void Refilter();

    std::vector<int> FVisible;  // stored rows shown (all without master)
    TMasterDataLink FMasterLink;
    TBuffer* FFilterBuffer = nullptr;
    int FCursor = -1;
    bool FOpen = false;
};

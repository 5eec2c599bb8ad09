#pragma once
// Data links: how a control or a detail dataset follows a data source.
//
// A link has a window of BufferCount records on the dataset's buffer ring;
// the dataset keeps as many buffers as its largest link asks for. The link
// tracks which of the dataset's buffers is its first row (so ActiveRecord is
// the current record's row within the link's window) and turns the dataset's
// data events into the virtual notifications below, which subclasses override.

#include "platform/db/DataSetTypes.h"
#include "platform/rtl/Persistent.h"

#include <functional>
#include <vector>

class TDataSet;
class TDataSource;
class TField;

class TDataLink : public TPersistent
{
    Q_GADGET PM_OBJECT
public:
    TDataLink();
    ~TDataLink() override;

    TDataSource* DataSource() const { return FDataSource; }
    // Fails with "DataSource cannot be changed" while DataSourceFixed.
    void SetDataSource(TDataSource* ADataSource);
    bool DataSourceFixed() const { return FDataSourceFixed; }
    void SetDataSourceFixed(bool Value) { FDataSourceFixed = Value; }
    TDataSet* DataSet() const;

    // The data source has an open, enabled dataset.
    bool Active() const { return FActive; }
    // The dataset is in an edit state and the link is not read-only.
    bool Editing() const { return FEditing; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);
    // The link's window size; the dataset keeps at least this many buffers.
    int BufferCount() const { return FBufferCount; }
    void SetBufferCount(int Value);
    // Row of the dataset's current record within the link's window. Setting it
    // makes another buffered record the dataset's active record for the
    // moment (for painting or reading other rows); callers set it back.
    int ActiveRecord() const;
    void SetActiveRecord(int Value);
    // Records in the link's window (at most BufferCount).
    int RecordCount() const;
    bool Bof() const;
    bool Eof() const;
    // Whether the link is a control (notified after the non-visual links).
    bool VisualControl() const { return FVisualControl; }
    void SetVisualControl(bool Value) { FVisualControl = Value; }

    // Puts the dataset in edit state through the data source (unless read-only)
    // and returns Editing.
    bool Edit();
    // Asks the link to write its pending value (UpdateData), guarded so that
    // the write's own field change does not come back as RecordChanged.
    void UpdateRecord();
    // Data-aware actions; the defaults handle none.
    virtual bool ExecuteAction(TObject* Action) { return false; }
    virtual bool UpdateAction(TObject* Action) { return false; }

protected:
    friend class TDataSource;
    friend class TDataSet;

    // ---- notifications (defaults in brackets) ----
    // The data source became active or inactive [nothing].
    virtual void ActiveChanged();
    // The dataset asks for pending changes before it moves or closes [nothing].
    virtual void CheckBrowseMode();
    // The dataset's content changed [RecordChanged(nullptr)].
    virtual void DataSetChanged();
    // The window moved by Distance records [DataSetChanged].
    virtual void DataSetScrolled(int Distance);
    // Editing changed [nothing].
    virtual void EditingChanged();
    // A control showing *Field should take the focus; set *Field to nullptr
    // when it did [nothing].
    virtual void FocusControl(TField** Field);
    // Fields were added, removed or moved [DataSetChanged].
    virtual void LayoutChanged();
    // Field's value (or with nullptr the whole record) changed [nothing].
    virtual void RecordChanged(TField* Field);
    // Write the control's pending value to the field [nothing].
    virtual void UpdateData();
    // The data event dispatcher; overrides call the inherited one.
    virtual void DataEvent(TDataEvent Event, intptr_t Info);
    virtual int MoveBy(int Distance);

private:
    void SetActive(bool Value);
    void SetEditing(bool Value);
    void UpdateRange();
    void UpdateState();

    TDataSource* FDataSource = nullptr;
    int FBufferCount = 1;
    int FFirstRecord = 0;
    bool FReadOnly = false;
    bool FActive = false;
    bool FVisualControl = false;
    bool FEditing = false;
    bool FUpdating = false;
    bool FDataSourceFixed = false;
};

// A link owned by a dataset that follows its master (or the dataset's detail
// side of a master/detail pair).
class TDetailDataLink : public TDataLink
{
    Q_GADGET PM_OBJECT
public:
    TDetailDataLink() = default;
    TDataSet* DetailDataSet() const { return GetDetailDataSet(); }

protected:
    virtual TDataSet* GetDetailDataSet() const { return nullptr; }
};

// The master link of a detail dataset: resolves FieldNames (a ';'-list) in
// the master dataset and tells the detail when the master record or one of
// those fields changes (OnMasterChange) or the link goes inactive or loses
// its fields (OnMasterDisable).
class TMasterDataLink : public TDetailDataLink
{
    Q_GADGET PM_OBJECT
public:
    explicit TMasterDataLink(TDataSet* ADataSet);
    ~TMasterDataLink() override;

    const QString& FieldNames() const { return FFieldNames; }
    // Re-resolves the fields (the field-not-found error propagates).
    void SetFieldNames(const QString& Value);
    // The resolved master fields, in the order of FieldNames.
    const std::vector<TField*>& Fields() const { return FFields; }

    TNotifyEvent OnMasterChange;
    TNotifyEvent OnMasterDisable;

protected:
    void ActiveChanged() override;
    void CheckBrowseMode() override;
    TDataSet* GetDetailDataSet() const override { return FDataSet; }
    void LayoutChanged() override;
    void RecordChanged(TField* Field) override;

private:
    TDataSet* FDataSet;
    QString FFieldNames;
    std::vector<TField*> FFields;
};

// The link of a control bound to one field (FieldName) of the data source.
class TFieldDataLink : public TDataLink
{
    Q_GADGET PM_OBJECT
public:
    TFieldDataLink();

    // The control the link serves (for focus requests and field lookup).
    TComponent* Control() const { return FControl; }
    void SetControl(TComponent* Value) { FControl = Value; }
    TField* Field() const { return FField; }
    const QString& FieldName() const { return FFieldName; }
    // Looks the field up again (field-not-found error while active).
    void SetFieldName(const QString& Value);
    // The link may write: not read-only, a field that can be modified.
    bool CanModify() const;
    // The field is being edited through this link.
    bool Editing() const { return FEditing; }
    // Puts the dataset in edit state when the field can be modified.
    bool Edit();
    // The control changed the value; UpdateData will ask it to write.
    void Modified() { FModified = true; }
    bool IsModified() const { return FModified; }
    // Re-reads the field into the control, dropping the pending change.
    void Reset();

    TNotifyEvent OnDataChange;
    TNotifyEvent OnEditingChange;
    TNotifyEvent OnUpdateData;
    TNotifyEvent OnActiveChange;
    // Asked to focus the control for the field; returns true when the
    // control took the focus (the request is then handled).
    std::function<bool(TFieldDataLink* Sender)> OnFocusControl;

protected:
    void ActiveChanged() override;
    void EditingChanged() override;
    void FocusControl(TField** Field) override;
    void LayoutChanged() override;
    void RecordChanged(TField* Field) override;
    void UpdateData() override;

private:
    void SetEditingState(bool Value);
    void SetField(TField* Value);
    void UpdateField();

    TComponent* FControl = nullptr;
    TField* FField = nullptr;
    QString FFieldName;
    bool FEditing = false;
    bool FModified = false;
};

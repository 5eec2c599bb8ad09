#pragma once
// TDataSource: the connector between one dataset and the data links of the
// controls (and detail datasets) that show it. It follows the dataset's
// state, forwards the dataset's data events to its links (detail links
// first, visual controls after) and fires its own OnDataChange,
// OnStateChange and OnUpdateData.

#include "platform/db/DataSetTypes.h"
#include "platform/rtl/Component.h"

#include <functional>
#include <vector>

class TDataSet;
class TDataLink;
class TField;
class TDataSource;

using TDataChangeEvent = std::function<void(TObject* Sender, TField* Field)>;

class TDataSource : public TComponent
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(bool AutoEdit READ AutoEdit WRITE SetAutoEdit)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
public:
    Q_INVOKABLE explicit TDataSource(TComponent* AOwner = nullptr);
    ~TDataSource() override;

    TDataSet* DataSet() const { return FDataSet; }
    // Fails with "Circular datalinks are not allowed" when ADataSet is (through
    // its master sources) fed by this data source.
    void SetDataSet(TDataSet* ADataSet);
    // A disabled source shows its links an inactive dataset.
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    // Whether Edit puts a browsing dataset into edit state.
    bool AutoEdit() const { return FAutoEdit; }
    void SetAutoEdit(bool Value) { FAutoEdit = Value; }
    // The dataset's state as the links see it (dsInactive when disabled).
    TDataSetState State() const { return FState; }

    // Edits the dataset's current record when AutoEdit and browsing.
    void Edit();
    // True when DataSet (or a dataset it is linked to through master sources)
    // takes its data from this source.
    bool IsLinkedTo(TDataSet* DataSet) const;

    int DataLinkCount() const { return int(FDataLinks.size()); }
    TDataLink* DataLinks(int Index) const { return FDataLinks[Index]; }

    // ---- events ----
    TDataChangeEvent OnDataChange;  // Field nullptr: the record or dataset changed
    TNotifyEvent OnStateChange;
    TNotifyEvent OnUpdateData;

protected:
    friend class TDataSet;
    friend class TDataLink;
    // From the dataset: deUpdateState re-reads the state, every other event is
    // passed to the links while the source is active.
    virtual void DataEvent(TDataEvent Event, intptr_t Info);
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void AddDataLink(TDataLink* DataLink);
    void RemoveDataLink(TDataLink* DataLink);
    void NotifyLinkTypes(TDataEvent Event, intptr_t Info, bool LinkType);
    void NotifyDataLinks(TDataEvent Event, intptr_t Info);
    void SetState(TDataSetState Value);
    void UpdateState();

    TDataSet* FDataSet = nullptr;
    std::vector<TDataLink*> FDataLinks;
    TDataSetState FState = dsInactive;
    bool FEnabled = true;
    bool FAutoEdit = true;
};

/*
 * Connects one dataset to a list of data links and relays the dataset's traffic to them.
 * SetDataSet registers the source with a dataset through AddDataSource and RemoveDataSource after
 * a cycle check, and AddDataLink and RemoveDataLink keep each link's back pointer and the
 * dataset's buffer count current. Events from the dataset enter at DataEvent: deUpdateState
 * recomputes FState via UpdateState and SetState, which broadcasts the prior state. Every other
 * event reaches the non-visual links, then the visual ones, then OnDataChange or OnUpdateData.
 */
#include "platform/db/DataSource.h"

#include "platform/db/DataLink.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbConsts.h"

#include <QVarLengthArray>
#include <algorithm>

using namespace DbConsts;

TDataSource::TDataSource(TComponent* AOwner) : TComponent(AOwner) {}

TDataSource::~TDataSource()
{
    // Handlers are cleared first so that no event fires while the dataset and links are detached
    // below.
    OnStateChange = nullptr;
    OnDataChange = nullptr;
    OnUpdateData = nullptr;
    SetDataSet(nullptr);
    // RemoveDataLink erases the link it is given, so taking the back each time shrinks the list
    // until the loop ends.
    while (!FDataLinks.empty())
        RemoveDataLink(FDataLinks.back());
}

void TDataSource::SetDataSet(TDataSet* ADataSet)
{
    if (ADataSet == FDataSet)
        return;
    // Checked before leaving the old dataset, so a refused cycle leaves the current connection in
    // place.
    if (IsLinkedTo(ADataSet))
        DatabaseError(QString::fromUtf8(SCircularDataLink), this);
    // FDataSet is never written in this method.
    if (FDataSet)
        FDataSet->RemoveDataSource(this);
    if (ADataSet)
        ADataSet->AddDataSource(this);
}

void TDataSource::SetEnabled(bool Value)
{
    // No equality check is needed: SetState ignores an unchanged state.
    FEnabled = Value;
    UpdateState();
}

void TDataSource::Edit()
{
    if (FAutoEdit && FState == dsBrowse)
        FDataSet->Edit();
}

// Follows master sources upward: for a dataset D2 fed by source S1, where S1's dataset D1 is fed
// by this source, it returns true. The walk ends at a dataset with no source, or a source with no
// dataset, and null input gives false.
bool TDataSource::IsLinkedTo(TDataSet* DataSet) const
{
    while (DataSet)
    {
        TDataSource* source = DataSet->GetDataSource();
        if (!source)
            break;
        if (source == this)
            return true;
        DataSet = source->DataSet();
    }
    return false;
}

void TDataSource::AddDataLink(TDataLink* DataLink)
{
    // There is no duplicate check; RemoveDataLink's erase-remove drops every copy.
    FDataLinks.push_back(DataLink);
    DataLink->FDataSource = this;
    if (FDataSet)
        FDataSet->UpdateBufferCount();
    DataLink->UpdateState();
}

void TDataSource::RemoveDataLink(TDataLink* DataLink)
{
    // Cleared before UpdateState so the link sees that it is detached.
    DataLink->FDataSource = nullptr;
    FDataLinks.erase(std::remove(FDataLinks.begin(), FDataLinks.end(), DataLink), FDataLinks.end());
    DataLink->UpdateState();
    if (FDataSet)
        FDataSet->UpdateBufferCount();
}

void TDataSource::NotifyLinkTypes(TDataEvent Event, intptr_t Info, bool LinkType)
{
    // A link may leave the source while being notified; walk a copy and skip
    // links that are gone.
    const QVarLengthArray<TDataLink*, 16> links(FDataLinks.begin(), FDataLinks.end());
    for (TDataLink* link : links)
    {
        // LinkType false selects detail (non-visual) links, true visual controls.
        if (link->VisualControl() != LinkType)
            continue;
        if (std::find(FDataLinks.begin(), FDataLinks.end(), link) == FDataLinks.end())
            continue;
        link->DataEvent(Event, Info);
    }
}

void TDataSource::NotifyDataLinks(TDataEvent Event, intptr_t Info)
{
    // Detail links first, so that detail datasets are up to date when the
    // controls repaint.
    NotifyLinkTypes(Event, Info, false);
    NotifyLinkTypes(Event, Info, true);
}

void TDataSource::DataEvent(TDataEvent Event, intptr_t Info)
{
    // Handled even while inactive, because this is the only way the source leaves dsInactive.
    if (Event == deUpdateState)
    {
        UpdateState();
        return;
    }
    // While disabled or without a dataset, all other events are dropped, including the handlers
    // below.
    if (FState == dsInactive)
        return;
    NotifyDataLinks(Event, Info);
    switch (Event)
    {
    case deFieldChange:
        // For deFieldChange, Info carries the changed field's pointer.
        if (OnDataChange)
            OnDataChange(this, reinterpret_cast<TField*>(Info));
        break;
    case deRecordChange:
    case deDataSetChange:
    case deDataSetScroll:
    case deLayoutChange:
        if (OnDataChange)
            OnDataChange(this, nullptr);
        break;
    case deUpdateRecord:
        if (OnUpdateData)
            OnUpdateData(this);
        break;
    default:
        break;
    }
}

void TDataSource::SetState(TDataSetState Value)
{
    if (Value == FState)
        return;
    const TDataSetState prior = FState;
    // FState is updated before notifying, so links that read State() see the new value while Info
    // holds the old one.
    FState = Value;
    NotifyDataLinks(deUpdateState, intptr_t(prior));
    if (OnStateChange)
        OnStateChange(this);
}

void TDataSource::UpdateState()
{
    if (FEnabled && FDataSet)
        SetState(FDataSet->State());
    else
        SetState(dsInactive);
}

void TDataSource::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
}

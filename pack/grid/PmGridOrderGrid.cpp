// The grid's side of the sort order: the markers as order-fields text, the
// order bracket, and carrying the order to the dataset and back.
//
// Invariants kept on every path:
// - the markers show the order the dataset is in: when carrying an order to
//   the dataset fails, the dataset keeps its old order (the registry's
//   changers write the old value back and reopen it), the markers are set
//   up from that order again, and the error reaches the caller;
// - a re-sort keeps the current record when the grid has key fields (the
//   position bracket finds it again by key, on the same screen row), and the
//   selected rows when it keeps its selection by key;
// - only the outermost order bracket carries an order, and never while an
//   order is already being carried, so a changer that moves markers (the
//   ascend-only switch, a reopened dataset's fresh columns) cannot recurse.

#include "pack/grid/PmGridOrder.h"
#include "pack/grid/PmGrids.h"
#include "pack/grid/PmGridScopes.h"
#include "platform/db/DataSet.h"

namespace PmGrids {

namespace {

// A counter raised for the life of a scope.
class TCountScope
{
public:
    explicit TCountScope(int& Count) : FCount(Count) { ++FCount; }
    ~TCountScope() { --FCount; }
    TCountScope(const TCountScope&) = delete;
    TCountScope& operator=(const TCountScope&) = delete;

private:
    int& FCount;
};

// Runs a restoring step after a failure; the first failure is the one the
// caller hears of.
template <class F>
void Quietly(F&& Step)
{
    try {
        Step();
    } catch (...) {
    }
}

}  // namespace

// ---- the selection across a re-sort ----

// Bookmarks name positions that a new order gives to other records, so a
// re-sort carries the selected rows by their key values: saved first, the
// selection cleared, and the saved rows selected again by Restore.
class TPmCustomDBGrid::TOrderSelection
{
public:
    TOrderSelection(TPmCustomDBGrid* Grid, bool Save, bool Clear) : FGrid(Grid), FSaved(Save)
    {
        if (Save)
            FGrid->SaveSelection();
        if (Clear)
            FGrid->ClearSelection();
    }
    void Restore()
    {
        if (FSaved)
            FGrid->RestoreSelection();
    }

private:
    TPmCustomDBGrid* FGrid;
    bool FSaved;
};

// ---- order-fields text ----

QString TPmCustomDBGrid::OrderFields() const
{
    if (Columns()->State() == csDefault && !DataLink()->Active())
        return FLastOrderFields;
    TOrderItems items;
    for (int i = 0; i < Columns()->OrderCount(); ++i) {
        const TPmColumn* column = Columns()->OrderColumns(i);
        items.push_back({column->FieldName(), column->Title()->Marker() == tmDescend});
    }
    return FormatOrderFields(items);
}

void TPmCustomDBGrid::SetOrderFields(const QString& Value)
{
    TPmGridOrderScope order(this);
    InternalSetOrderFields(Value);
}

void TPmCustomDBGrid::SetupOrderFields(const QString& Value)
{
    TCountScope setup(FOrderSetup);
    SetOrderFields(Value);
}

void TPmCustomDBGrid::SetupCurrentOrder()
{
    if (DataSet())
        SetupOrderFields(CurrentDataSetOrder());
}

void TPmCustomDBGrid::InternalSetOrderFields(const QString& Value)
{
    TOrderItems items = ParseOrderFields(Value);
    if (Columns()->State() == csDefault && !DataLink()->Active()) {
        FLastOrderFields = FormatOrderFields(items);
        return;
    }
    // A grid read from a stream keeps the marker numbers it was stored with;
    // the order text only puts the columns in sequence.
    const bool restoring = IsLoading() && !(FOptions & (dgMarkerAutoSwitch | dgMarkerAutoToggle));
    if (!restoring)
        Columns()->RemoveMarkers();
    if (FOptions.testFlag(dgMarkerAutoSwitch) && items.size() > 1)
        items.resize(1);
    TList* order = Columns()->Order();
    for (int i = 0; i < int(items.size()); ++i) {
        TPmColumn* column = FindColumn(items[size_t(i)].FieldName);
        if (!column)
            continue;
        const int at = order->IndexOf(column);
        if (restoring && at >= i)
            order->Move(at, i);
        else if (at < 0 && order->Count() < TPmGridColumns::MaxOrderCount)
            column->Title()->SetMarkerIndex(2 * order->Count() + 2 + (items[size_t(i)].Descending ? 1 : 0));
    }
    FLastOrderFields = OrderFields();
}

// ---- the order bracket ----

void TPmCustomDBGrid::BeginOrderUpdate()
{
    if (FOrderLock++ == 0) {
        BeginUpdate();
        FLockOrderFields = OrderFields();
    }
}

void TPmCustomDBGrid::EndOrderUpdate()
{
    if (FOrderLock == 0 || --FOrderLock > 0)
        return;
    EndUpdate();
    if (FDestroying)
        return;
    // Marker numbers may change while the text stays the same.
    InvalidateTitles();
    const QString order = OrderFields();
    const QString previous = FLockOrderFields;
    if (order == previous)
        return;
    FLastOrderFields = order;
    if (IsLoading() || FOrderSetup > 0 || FOrderChanging > 0)
        return;
    // A record being edited is written before the rows move; when it cannot
    // be written the order stays as it was.
    if (DataLink()->Active()) {
        try {
            DataSet()->CheckBrowseMode();
        } catch (...) {
            Quietly([&] { SetupOrderFields(previous); });
            throw;
        }
    }
    bool applied = false;
    if (FOptionsEx.testFlag(dgAutoUpdateOrder)) {
        FOrderBefore = previous;
        struct TForget
        {
            std::optional<QString>& Before;
            ~TForget() { Before.reset(); }
        } forget{FOrderBefore};
        applied = ChangeDataSetOrder(order);
    }
    if (!applied && OnOrderChanged)
        OnOrderChanged(this);
}

void TPmCustomDBGrid::UpdateOrder(bool CheckAutoUpdate)
{
    if (IsLoading())
        return;
    if (CheckAutoUpdate && FOptionsEx.testFlag(dgLoadCurrentOrder))
        SetupCurrentOrder();
    else if (!CheckAutoUpdate || FOptionsEx.testFlag(dgAutoUpdateOrder))
        ChangeDataSetOrder(OrderFields());
}

// The link became active: the markers follow the dataset, or the dataset
// follows the order the grid kept while it was closed. The dataset is open
// by now, so an order it refuses is reported rather than raised into the
// notification that opened it.
void TPmCustomDBGrid::ActivateOrder()
{
    if (IsLoading() || FDestroying || FOrderChanging > 0)
        return;
    try {
        if (FOptionsEx.testFlag(dgLoadCurrentOrder)) {
            SetupCurrentOrder();
            return;
        }
        const QString last = FLastOrderFields;
        if (Columns()->State() == csDefault)
            SetupOrderFields(last);
        if (FOptionsEx.testFlag(dgAutoUpdateOrder))
            ChangeDataSetOrder(OrderFields());
    } catch (const Exception& E) {
        ReportException(E);
    }
}

void TPmCustomDBGrid::SetDetailFields(const QString& Value)
{
    if (Value == FDetailFields)
        return;
    FDetailFields = Value;
    UpdateOrder(true);
}

// ---- carrying the order to the dataset ----

bool TPmCustomDBGrid::ChangeDataSetOrder(const QString& AOrderFields)
{
    TDataSet* data = DataSet();
    const TChangeOrderItem* item = ChangeOrderList().Find(data, true);
    if (!item)
        return false;
    QString order = AOrderFields.isEmpty() ? OrderFields() : AOrderFields;
    if (FOptionsEx.testFlag(dgAutoAscendOrder)) {
        {
            TCountScope changing(FOrderChanging);
            SwitchOptions(dgMarkerAscendOnly, item->AscendOnly);
        }
        // The markers lost their directions; so does the order they give.
        if (item->AscendOnly) {
            TOrderItems items = ParseOrderFields(order);
            for (TOrderItem& i : items)
                i.Descending = false;
            order = FormatOrderFields(items);
        }
    }
    switch (item->ChangeOrder) {
    case coChangeIndexFields: ChangeIndexFields(order, item->PropName, item->Suffix); break;
    case coChangeOrderFields: ChangeOrderFields(order, item->PropName); break;
    case coChangeSQLOrderFields: ChangeSQLOrderFields(order, item->PropName); break;
    case coCustomChangeOrder: {
        TTextReader read;
        if (item->CustomCurrentOrder)
            read = [item, data] { return item->CustomCurrentOrder(data); };
        RunOrderChange(order, false, [item, data, &order] { item->CustomChangeOrder(data, order); }, read);
        break;
    }
    }
    return true;
}

QString TPmCustomDBGrid::CurrentDataSetOrder() const
{
    return DataSet() ? PmGrids::CurrentDataSetOrder(DataSet(), FDetailFields) : QString();
}

void TPmCustomDBGrid::ChangeIndexFields(const QString& AOrderFields, const QString& PropName, const QString& Suffix)
{
    const QString order = AOrderFields.isEmpty() ? OrderFields() : AOrderFields;
    RunOrderChange(
        order, false, [&] { PmGrids::ChangeIndexFields(DataSet(), order, PropName, Suffix, FDetailFields); },
        [&] { return CurrentIndexFields(PropName, Suffix); });
}

void TPmCustomDBGrid::ChangeOrderFields(const QString& AOrderFields, const QString& PropName)
{
    RunOrderChange(
        AOrderFields, true, [&] { PmGrids::ChangeOrderFields(DataSet(), AOrderFields, PropName); },
        [&] { return CurrentOrderFields(PropName); });
}

void TPmCustomDBGrid::ChangeSQLOrderFields(const QString& AOrderFields, const QString& PropName)
{
    RunOrderChange(
        AOrderFields, true, [&] { PmGrids::ChangeSQLOrderFields(DataSet(), AOrderFields, PropName); },
        [&] { return CurrentSQLOrderFields(PropName); });
}

QString TPmCustomDBGrid::CurrentIndexFields(const QString& PropName, const QString& Suffix) const
{
    return DataSet() ? PmGrids::CurrentIndexFields(DataSet(), PropName, Suffix, FDetailFields) : QString();
}

QString TPmCustomDBGrid::CurrentOrderFields(const QString& PropName) const
{
    return DataSet() ? PmGrids::CurrentOrderFields(DataSet(), PropName) : QString();
}

QString TPmCustomDBGrid::CurrentSQLOrderFields(const QString& PropName) const
{
    return DataSet() ? PmGrids::CurrentSQLOrderFields(DataSet(), PropName) : QString();
}

// The frame every changer runs in. Write carries Order to the dataset (SQL
// kinds close and reopen it); Read, when the kind can read an order back,
// tells the order in force.
void TPmCustomDBGrid::RunOrderChange(const QString& Order, bool Reopens, const std::function<void()>& Write,
                                     const TTextReader& Read)
{
    TDataSet* data = DataSet();
    if (!data)
        return;
    // The markers must end up showing what the dataset was given, also when
    // the call did not come from them.
    auto followOrder = [this](const QString& Text) {
        if (!CompareOrderFields(OrderFields(), Text))
            SetupOrderFields(Text);
    };
    if (Read && CompareOrderFields(Read(), Order)) {
        followOrder(Order);
        return;
    }
    const QString before = FOrderBefore ? *FOrderBefore : OrderFields();
    const bool wasOpen = data->Active();
    TCountScope changing(FOrderChanging);
    DisablePosition();
    try {
        TOrderSelection selection(this, wasOpen && KeepSelection(), wasOpen || !Reopens);
        try {
            BeginUpdate();
            try {
                Write();
            } catch (...) {
                EndUpdate();
                throw;
            }
            EndUpdate();
        } catch (...) {
            Quietly([&] {
                if (wasOpen && !data->Active())
                    data->Open();
            });
            Quietly([&] { selection.Restore(); });
            throw;
        }
        selection.Restore();
    } catch (...) {
        // Whatever failed, the markers show the order in force.
        Quietly([&] { SetupOrderFields(Read ? Read() : before); });
        Quietly([&] { EnablePosition(true); });
        throw;
    }
    EnablePosition(true);
    followOrder(Order);
    OrderUpdated();
}

void TPmCustomDBGrid::OrderUpdated()
{
    // Tree mode re-sorts by its order paths (PmGridTree.cpp).
    if (TreeView()->Active() && !TreeView()->Updating())
        TreeView()->Rebuild(false);
    if (OnOrderUpdated)
        OnOrderUpdated(this);
}

}  // namespace PmGrids

// The grid filters its dataset.
//
// While the grid's filter is in force (FilterGrid()->Active()), the
// dataset's own Filter, Filtered and OnFilterRecord are kept aside in the
// grid and shown through the grid's properties of the same names; the
// dataset gets the combined filter text ("(own) AND auto") and the grid's
// handler FilterRecord, which tests the columns' value lists, the search
// filter and the tree rows, then asks the kept handler. When the grid stops
// filtering (UpdateFilter), or is destroyed while filtering, the kept
// settings go back to the dataset unchanged; a dataset the grid never
// filtered is never touched.
//
// The value lists are read once per filter change into hash sets
// (TFilterCache), so a record costs one field text and one lookup per
// filtered column.
#include "pack/grid/PmGrids.h"
#include "pack/filter/PmFilterList.h"
#include "pack/grid/PmGridScopes.h"
#include "platform/db/DbConsts.h"
#include "platform/db/Field.h"
#include "platform/ui/Forms.h"

#include <QSet>
#include <QTimer>
#include <QWidget>

namespace PmGrids {

namespace {

// The grid's filter-record handler as a typed callable, so that the grid can
// recognise its own handler in a dataset's OnFilterRecord.
struct TGridFilterHandler
{
    TPmCustomDBGrid* Grid;
    void operator()(TDataSet* DataSet, bool& Accept) const { Grid->FilterRecord(DataSet, Accept); }
};

bool SameHandler(const TFilterRecordEvent& A, const TFilterRecordEvent& B)
{
    if (!A || !B)
        return !A && !B;
    const auto* a = A.target<TGridFilterHandler>();
    const auto* b = B.target<TGridFilterHandler>();
    return a && b && a->Grid == b->Grid;
}

}  // namespace

struct TPmCustomDBGrid::TFilterCache
{
    struct TEntry
    {
        TField* Field;
        QSet<QString> Values;
    };
    std::vector<TEntry> Lists;
};

bool TPmCustomDBGrid::IsGridFilterHandler(const TFilterRecordEvent& Handler) const
{
    const auto* handler = Handler ? Handler.target<TGridFilterHandler>() : nullptr;
    return handler && handler->Grid == this;
}

// ---- the three properties ----

QString TPmCustomDBGrid::Filter() const
{
    if (FFilterGrid && (FFilterGrid->Active() || IsLoading()))
        return FFilter;
    TDataSet* dataSet = DataSet();
    return dataSet ? dataSet->Filter() : QString();
}

void TPmCustomDBGrid::SetFilter(const QString& Value)
{
    if (FilterGrid()->Active() || IsLoading()) {
        if (FFilter == Value)
            return;
        FFilter = Value;
        UpdateFilter();
        return;
    }
    ChangeDataSetFilter(Filtered(), Value, OnFilterRecord());
}

bool TPmCustomDBGrid::Filtered() const
{
    if (FFilterGrid && (FFilterGrid->Active() || IsLoading()))
        return FFiltered;
    TDataSet* dataSet = DataSet();
    return dataSet && dataSet->Filtered();
}

void TPmCustomDBGrid::SetFiltered(bool Value)
{
    if (FilterGrid()->Active() || IsLoading()) {
        if (FFiltered == Value)
            return;
        FFiltered = Value;
        UpdateFilter();
        return;
    }
    ChangeDataSetFilter(Value, Filter(), OnFilterRecord());
}

TFilterRecordEvent TPmCustomDBGrid::OnFilterRecord() const
{
    if (FFilterGrid && (FFilterGrid->Active() || IsLoading()))
        return FOnFilterRecord;
    TDataSet* dataSet = DataSet();
    return dataSet ? dataSet->OnFilterRecord : TFilterRecordEvent();
}

void TPmCustomDBGrid::SetOnFilterRecord(const TFilterRecordEvent& Value)
{
    if (FilterGrid()->Active() || IsLoading()) {
        FOnFilterRecord = Value;
        UpdateFilter();
        return;
    }
    ChangeDataSetFilter(Filtered(), Filter(), Value);
}

// ---- applying ----

void TPmCustomDBGrid::UpdateFilter()
{
    if (IsLoading() || FDestroying)
        return;
    FFilterCache.reset();
    TPmGridFilter* filter = FilterGrid();
    const bool searchFilter = Search()->FilterActive();
    const bool treeMode = TreeView()->Active();
    if (!searchFilter && !treeMode
        && (!filter->AutoUpdate() || !DataLink()->Active() || filter->Columns()->Count() == 0)) {
        if (filter->Active()) {
            filter->SetActive(false);
            const bool filtered = FFiltered;
            const QString text = FFilter;
            const TFilterRecordEvent handler = FOnFilterRecord;
            FFiltered = false;
            FFilter.clear();
            FOnFilterRecord = nullptr;
            ChangeDataSetFilter(filtered, text, handler);
        }
        return;
    }
    if (!filter->Active()) {
        filter->SetActive(true);
        TDataSet* dataSet = DataSet();
        if (dataSet && !FFiltered && FFilter.isEmpty() && !FOnFilterRecord
            && !IsGridFilterHandler(dataSet->OnFilterRecord)) {
            FFilter = dataSet->Filter();
            FOnFilterRecord = dataSet->OnFilterRecord;
            FFiltered = dataSet->Filtered() && (!FFilter.isEmpty() || FOnFilterRecord);
        }
    }
    ChangeDataSetFilter(true, filter->FullFilter(), TGridFilterHandler{this});
}

void TPmCustomDBGrid::ChangeDataSetFilter(bool AFiltered, const QString& AFilter,
                                          const TFilterRecordEvent& AOnFilterRecord, const QString& AKeyFields)
{
    TDataSet* dataSet = DataSet();
    if (!dataSet)
        return;
    if (!dataSet->Active()) {
        dataSet->OnFilterRecord = AOnFilterRecord;
        dataSet->SetFilter(AFilter);
        dataSet->SetFiltered(AFiltered);
        return;
    }
    if (!dataSet->Filtered() && !AFiltered && dataSet->Filter() == AFilter
        && SameHandler(dataSet->OnFilterRecord, AOnFilterRecord))
        return;
    const QString keyFields = AKeyFields.isEmpty() ? FKeyFields : AKeyFields;
    DisablePosition();
    try {
        Variant keyValues;
        const bool keepSelection = !keyFields.isEmpty() && FOptionsEx.testFlag(dgAutoKeepSelection);
        if (!keyFields.isEmpty() && !dataSet->IsEmpty())
            keyValues = dataSet->FieldValues(keyFields);
        if (keepSelection)
            SaveSelection(keyFields);
        {
            TPmGridSelectScope select(this);
            SelectedRows()->Clear();
        }
        // The dataset refilters when Filtered goes from false to true; a
        // filter already on is switched off first so the new one applies afresh.
        if (dataSet->Filtered() && AFiltered)
            dataSet->SetFiltered(false);
        if (!SameHandler(dataSet->OnFilterRecord, AOnFilterRecord))
            dataSet->OnFilterRecord = AOnFilterRecord;
        if (dataSet->Filter() != AFilter)
            dataSet->SetFilter(AFilter);
        dataSet->SetFiltered(AFiltered);
        if (keepSelection)
            RestoreSelection(keyFields);
        if (!keyFields.isEmpty() && !keyValues.IsEmpty() && !dataSet->IsEmpty()) {
            try {
                if (!dataSet->Locate(keyFields, keyValues, TLocateOptions()))
                    dataSet->First();
            } catch (const EDatabaseError&) {
                dataSet->First();
            }
        }
    } catch (...) {
        EnablePosition(true);
        throw;
    }
    EnablePosition(true);
    FilterUpdated();
}

void TPmCustomDBGrid::FilterRecord(TDataSet* DataSet, bool& Accept)
{
    Accept = false;
    if (!TreeView()->AcceptRecord())  // a row inside a collapsed branch
        return;
    if (!FFilterCache) {
        auto cache = std::make_shared<TFilterCache>();
        TList* columns = FilterGrid()->Columns();
        for (int i = 0; i < columns->Count(); ++i) {
            auto* column = static_cast<TPmColumn*>(columns->Items(i));
            if (!column->Filtered() || column->FilterList()->Count() == 0)
                continue;
            TField* field = column->Field();
            if (!field)
                continue;
            if (column->LookupActive() && field->DataSet()) {
                if (TField* key = field->DataSet()->FindField(column->KeyField()))
                    field = key;
            }
            TFilterCache::TEntry entry{field, {}};
            TStrings* list = column->FilterList();
            entry.Values.reserve(list->Count());
            for (int j = 0; j < list->Count(); ++j)
                entry.Values.insert(list->Strings(j));
            cache->Lists.push_back(std::move(entry));
        }
        FFilterCache = cache;
    }
    // The cache stays alive through the walk even when a handler below
    // changes the filter.
    const std::shared_ptr<TFilterCache> cache = FFilterCache;
    for (const TFilterCache::TEntry& entry : cache->Lists)
        if (!entry.Values.contains(entry.Field->Text()))
            return;
    if (Search()->FilterActive()) {
        const QString& find = Search()->Text();
        const TPmSearchOptions options = Search()->Options();
        auto matches = [&](TPmColumn* column) {
            if (!column || !column->Field())
                return false;
            const QString text = column->DisplayText();
            if (text.size() < find.size())
                return false;
            int length = 0;
            return SearchComparison()(text, find, options, length) >= 0;
        };
        bool found = false;
        if (options.testFlag(soCurrentCol)) {
            found = matches(SelectedColumn());
        } else {
            for (int i = 0; i < Columns()->Count() && !found; ++i)
                found = Columns()->Columns(i)->Showing() && matches(Columns()->Columns(i));
        }
        if (!found)
            return;
    }
    Accept = true;
    if (FilterGrid()->Active() && FFiltered && FOnFilterRecord)
        FOnFilterRecord(DataSet, Accept);
}

void TPmCustomDBGrid::FilterUpdated()
{
    if (OnFilterUpdated)
        OnFilterUpdated(this);
}

void TPmCustomDBGrid::ReleaseDataSetFilter()
{
    if (FFilterDropDown) {
        TWinControl* host = FFilterDropDown;
        FFilterDropDown = nullptr;
        PmFilter::GridFilterListGone(host);
    }
    if (!FFilterGrid || !FFilterGrid->Active())
        return;
    FFilterGrid->SetActive(false);
    TDataSet* dataSet = FDataLink ? FDataLink->DataSet() : nullptr;
    const bool filtered = FFiltered;
    const QString text = FFilter;
    const TFilterRecordEvent handler = FOnFilterRecord;
    FFiltered = false;
    FFilter.clear();
    FOnFilterRecord = nullptr;
    FFilterCache.reset();
    if (!dataSet)
        return;
    // The dataset outlives the grid: it filters as it did before the grid
    // took its filter over. No grid work (repositioning, selection) here.
    if (IsGridFilterHandler(dataSet->OnFilterRecord))
        dataSet->OnFilterRecord = handler;
    if (dataSet->Active() && dataSet->Filtered())
        dataSet->SetFiltered(false);
    dataSet->SetFilter(text);
    dataSet->SetFiltered(filtered);
}

void TPmCustomDBGrid::ColumnFilterExtracted(TPmColumn* Column)
{
    if (FFilterDropDown)
        PmFilter::GridFilterListColumnGone(FFilterDropDown, Column);
    if (!FFilterGrid)
        return;
    const bool listed = FFilterGrid->Columns()->IndexOf(Column) >= 0;
    FFilterGrid->ColumnDestroyed(Column);
    FFilterCache.reset();
    if (!listed || FDestroying || FilterGrid()->FilterChangeLock())
        return;
    // The column's filter leaves with it; the others stay in force. The
    // column is still in the collection while it is being extracted, so the
    // list is rebuilt without it; an expression text it carried is joined
    // into FilterText, which is rebuilt once it has left.
    FFilterGrid->UpdateFilterText();
    FFilterGrid->Columns()->Remove(Column);
    FilterChanged();
    if (!Column->FilterText().isEmpty() && HandleAllocated())
        QTimer::singleShot(0, FWidget, [this] { CallHandler([this] { FilterGrid()->FilterChanged(); }); });
}

void TPmCustomDBGrid::DropDownFilterList(TPmColumn* Column)
{
    if (!Column || Column->Grid() != this)
        return;
    PmFilter::OpenGridFilterList(this, Column);
}

}  // namespace PmGrids

// The item model's reactions to its data link: the dataset's data events
// become the model's signals.
//
// Contract: the model's row count changes only between a begin and an end
// signal, and while a one-row delete is announced the rows the views still
// count are read where the dataset now holds them, so what a view reads
// before and after the change agrees. A posted insert is announced as a row
// added at the end followed by a change of every row: where the dataset
// files the new record is its own business. A change the events do not
// describe (a filter, a refresh, a walk by another control) keeps every row
// that remains, announces the rows gained or lost at the end and then tells
// the views that all data changed; nothing is ever announced as a reset.

#include "pack/models/PmItemModel.h"
#include "pack/models/PmItemRows.h"

#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/db/FieldLists.h"

namespace PmModels {

namespace {

// Holds the row shift for the length of one announcement.
class TShiftScope
{
public:
    TShiftScope(int& Row, int& Delta, int ShiftRow, int ShiftDelta) : FRow(Row), FDelta(Delta)
    {
        FRow = ShiftRow;
        FDelta = ShiftDelta;
    }
    ~TShiftScope()
    {
        FRow = -1;
        FDelta = 0;
    }
    TShiftScope(const TShiftScope&) = delete;
    TShiftScope& operator=(const TShiftScope&) = delete;

private:
    int& FRow;
    int& FDelta;
};

} // namespace

void TPmItemModel::BuildColumns(std::vector<TColumn>& Columns) const
{
    Columns.clear();
    if (!FLink->Active())
        return;
    TFieldList* fields = DataSet()->FieldList();
    for (int i = 0; i < fields->Count(); ++i) {
        TField* field = fields->Fields(i);
        if (field->Visible())
            Columns.push_back({field->DisplayLabel(), field, field->DataType() == ftBoolean});
    }
}

void TPmItemModel::UseColumns(const std::vector<TColumn>& Columns)
{
    FColumns = Columns;
    std::vector<TField*> fields;
    std::vector<bool> booleans;
    for (const TColumn& column : FColumns) {
        fields.push_back(column.Field);
        booleans.push_back(column.Boolean);
    }
    FRows->SetColumns(std::move(fields), std::move(booleans));
}

int TPmItemModel::CountRecords() const
{
    const int count = FRows->CountRecords();
    return count < 0 ? FRowCount : count;
}

int TPmItemModel::CurrentRow() const
{
    if (!FLink->Active())
        return -1;
    const TDataSetState state = DataSet()->State();
    if ((state != dsBrowse && state != dsEdit) || !FRows->Numbered())
        return -1;
    return DataSet()->RecNo() - 1;
}

void TPmItemModel::ChangedRows(int First, int Last)
{
    FRows->Clear();
    if (Last >= First && !FColumns.empty())
        Q_EMIT dataChanged(index(First, 0), index(Last, int(FColumns.size()) - 1));
}

void TPmItemModel::RemoveAll()
{
    if (FRowCount > 0) {
        beginRemoveRows(QModelIndex(), 0, FRowCount - 1);
        FRowCount = 0;
        FRows->Clear();
        endRemoveRows();
    }
    if (!FColumns.empty()) {
        beginRemoveColumns(QModelIndex(), 0, int(FColumns.size()) - 1);
        UseColumns({});
        endRemoveColumns();
    }
    FCurrentRow = -1;
}

void TPmItemModel::InsertAll()
{
    std::vector<TColumn> columns;
    BuildColumns(columns);
    if (!columns.empty()) {
        beginInsertColumns(QModelIndex(), 0, int(columns.size()) - 1);
        UseColumns(columns);
        endInsertColumns();
    }
    const int count = CountRecords();
    if (count > 0) {
        beginInsertRows(QModelIndex(), 0, count - 1);
        FRowCount = count;
        endInsertRows();
    }
    FCurrentRow = CurrentRow();
}

void TPmItemModel::LinkActiveChanged(bool Active)
{
    if (Active)
        InsertAll();
    else
        RemoveAll();
}

void TPmItemModel::LinkCheckBrowseMode()
{
    if (FLink->Active() && DataSet()->State() == dsBrowse)
        FCurrentRow = CurrentRow();
}

void TPmItemModel::LinkDataSetChanged()
{
    // A record being inserted is not stored yet: the rows are as they were.
    if (FSorting || DataSet()->State() == dsInsert) {
        if (FSorting)
            FRows->Clear();
        return;
    }
    FRows->Clear();
    FRows->SetInPlace(true);
    const int count = CountRecords();
    const int old = FRowCount;
    if (count == old - 1) {
        // A delete: the record the cursor stood on before it.
        int row = FCurrentRow;
        if (row < 0 || row >= old)
            row = old - 1;
        TShiftScope shift(FShiftRow, FShiftDelta, row + 1, -1);
        beginRemoveRows(QModelIndex(), row, row);
        FRowCount = count;
        endRemoveRows();
    } else if (count < old) {
        beginRemoveRows(QModelIndex(), count, old - 1);
        FRowCount = count;
        endRemoveRows();
    } else if (count > old) {
        beginInsertRows(QModelIndex(), old, count - 1);
        FRowCount = count;
        endInsertRows();
    }
    FRows->SetInPlace(false);
    FRows->Clear();
    // The events do not say which other records changed (a post may move its
    // record in a sorted dataset, a refresh changes any): every row is told.
    ChangedRows(0, FRowCount - 1);
    FCurrentRow = CurrentRow();
}

void TPmItemModel::LinkRecordChanged(TField* Field)
{
    const int row = CurrentRow();
    if (row < 0 || row >= FRowCount || FColumns.empty())
        return;
    FRows->Clear();
    int first = 0;
    int last = int(FColumns.size()) - 1;
    if (Field)
        for (int c = 0; c < int(FColumns.size()); ++c)
            if (FColumns[size_t(c)].Field == Field)
                first = last = c;
    Q_EMIT dataChanged(index(row, first), index(row, last));
}

void TPmItemModel::LinkLayoutChanged()
{
    std::vector<TColumn> columns;
    BuildColumns(columns);
    const int old = int(FColumns.size());
    const int count = int(columns.size());
    if (count < old) {
        beginRemoveColumns(QModelIndex(), count, old - 1);
        UseColumns(columns);
        endRemoveColumns();
    } else if (count > old) {
        beginInsertColumns(QModelIndex(), old, count - 1);
        UseColumns(columns);
        endInsertColumns();
    } else {
        UseColumns(columns);
    }
    if (count > 0)
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, count - 1);
    LinkDataSetChanged();
}

} // namespace PmModels

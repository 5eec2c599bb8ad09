/*
 * Presents the shared row vector as a flat six-column Qt table, with two proxies over it. The
 * model keeps a reference, so the vector must outlive the model and any proxy attached to it. The
 * sort proxy orders rows by name and breaks ties on amount. The filter proxy keeps the rows whose
 * amount is below a fixed threshold.
 */
#include "bench/BenchQtModel.h"

namespace Bench {

RowTableModel::RowTableModel(const std::vector<Row>& rows, QObject* parent)
    : QAbstractTableModel(parent), FRows(rows)
{
}

int RowTableModel::rowCount(const QModelIndex& parent) const
{
    // Flat table: only the invalid root index has rows; any valid parent has none.
    return parent.isValid() ? 0 : int(FRows.size());
}

int RowTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 6;
}

QVariant RowTableModel::data(const QModelIndex& index, int role) const
{
    // Only the display and edit roles return a value, and both give the raw field value.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    const Row& row = FRows[std::size_t(index.row())];
    switch (index.column()) {
    case IdColumn:
        return row.Id;
    case NameColumn:
        return row.Name;
    case AmountColumn:
        return row.Amount;
    case DateColumn:
        return row.Date;
    case QuantityColumn:
        return row.Quantity;
    case CodeColumn:
        return row.Code;
    }
    return QVariant();
}

NameAmountSortProxy::NameAmountSortProxy(QObject* parent) : QSortFilterProxyModel(parent)
{
    setSortCaseSensitivity(Qt::CaseInsensitive);
    setSortLocaleAware(true);
    // Ignoring case makes names that differ only in case compare equal, so those rows fall through
    // to the Amount comparison.
    FCollator.setCaseSensitivity(Qt::CaseInsensitive);
}

// The proxy sorts on the Name column, so left and right carry the names. Ties read the Amount
// column of the same source rows, and l > r puts the larger amount first: "oak Fern" at 12.5 comes
// before "OAK fern" at 3.0.
bool NameAmountSortProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const QAbstractItemModel* model = sourceModel();
    const int byName = FCollator.compare(model->data(left).toString(), model->data(right).toString());
    if (byName != 0)
        return byName < 0;
    const double l = model->data(model->index(left.row(), RowTableModel::AmountColumn)).toDouble();
    const double r = model->data(model->index(right.row(), RowTableModel::AmountColumn)).toDouble();
    return l > r;
}

AmountFilterProxy::AmountFilterProxy(double threshold, QObject* parent)
    : QSortFilterProxyModel(parent), FThreshold(threshold)
{
}

bool AmountFilterProxy::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const QModelIndex amount = sourceModel()->index(sourceRow, RowTableModel::AmountColumn, sourceParent);
    // The comparison is strict, so a row whose amount equals the threshold is dropped.
    return sourceModel()->data(amount).toDouble() < FThreshold;
}

} // namespace Bench

/*
 * Shows the rows as a grid does, with ten columns, through two sources that must produce the same
 * texts. MakeGridDataSet builds a TPmData whose fields are answered on demand from the vector by
 * record index. GridRowModel formats display texts directly. Both sources compute Total with
 * GridTotalOf and take Year, Month and Day from the row's date. Both keep a reference to the
 * vector, which must outlive them. CollatingSortProxy orders a column's display texts with
 * Context's shared collator.
 */
#include "bench/BenchGridRows.h"
#include "bench/BenchContext.h"
#include "bench/BenchOursData.h"

#include "pack/data/PmDataEvents.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/FieldTypes.h"

#include <cmath>

namespace Bench {

const QStringList& GridColumnNames()
{
    // The order must match the GridColumn enum, since both sources index columns by that number.
    static const QStringList names{"Id",    "Name",  "Amount", "Date",  "Quantity",
                                   "Code",  "Total", "Year",   "Month", "Day"};
    return names;
}

double GridTotalOf(const Row& row)
{
    // Traced: Amount 12.34 and Quantity 3 give llround(1234.0) = 1234, times 3 is 3702, divided by
    // 100 is 37.02.
    return double(std::llround(row.Amount * 100) * row.Quantity) / 100.0;
}

std::unique_ptr<PmData::TPmData> MakeGridDataSet(const std::vector<Row>& rows)
{
    auto dataSet = std::make_unique<PmData::TPmData>();
    TFieldDefs* defs = dataSet->FieldDefs();
    const QStringList& names = GridColumnNames();
    // Indexed by GridColumn, parallel to the names; string fields get a size of 40 and all others
    // 0.
    const TFieldType types[GridColumnCount] = {ftInteger, ftWideString, ftFloat,   ftDate,    ftInteger,
                                               ftWideString, ftFloat,   ftInteger, ftInteger, ftInteger};
    // Fields made before the dataset opens stay across a close, with their display
    // formats: the money fields show two decimals, the date its ISO form.
    for (int c = 0; c < GridColumnCount; ++c) {
        // Fields are added in enum order, which is why the handler below maps FieldNo() - 1 back
        // to a GridColumn.
        TField* field = defs->Add(names[c], types[c], types[c] == ftWideString ? 40 : 0)->CreateField(dataSet.get());
        if (c == GridAmount || c == GridTotal)
            static_cast<TFloatField*>(field)->SetDisplayFormat(QStringLiteral("0.00"));
        else if (c == GridDate)
            static_cast<TDateTimeField*>(field)->SetDisplayFormat(QStringLiteral("yyyy-mm-dd"));
    }

    // Both handlers capture rows by reference: the record count and every value come from the live
    // vector.
    dataSet->OnCountRecords = [&rows](TDataSet*, int& count) { count = int(rows.size()); };
    dataSet->OnGetFieldData = [&rows](TDataSet*, int index, TField* field, Variant& data) {
        // index is the record's stored index into the vector.
        const Row& row = rows[std::size_t(index)];
        switch (field->FieldNo() - 1) {
        case GridId: data = row.Id; break;
        case GridName: data = row.Name; break;
        case GridAmount: data = row.Amount; break;
        case GridDate: data = ToDateValue(row.Date); break;
        case GridQuantity: data = row.Quantity; break;
        case GridCode: data = row.Code; break;
        case GridTotal: data = GridTotalOf(row); break;
        case GridYear: data = row.Date.year(); break;
        case GridMonth: data = row.Date.month(); break;
        case GridDay: data = row.Date.day(); break;
        }
    };
    return dataSet;
}

GridRowModel::GridRowModel(const std::vector<Row>& rows, QObject* parent) : QAbstractTableModel(parent), FRows(rows)
{
}

int GridRowModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent gets no children, which keeps the model a flat table.
    return parent.isValid() ? 0 : int(FRows.size());
}

int GridRowModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : GridColumnCount;
}

QVariant GridRowModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole)
        return QVariant();
    const Row& row = FRows[std::size_t(index.row())];
    switch (index.column()) {
    case GridId: return QString::number(row.Id);
    case GridName: return row.Name;
    // Fixed notation with two decimals, the same text the dataset's "0.00" display format gives.
    case GridAmount: return QString::number(row.Amount, 'f', 2);
    // Qt::ISODate gives yyyy-MM-dd, matching the field's date format.
    case GridDate: return row.Date.toString(Qt::ISODate);
    case GridQuantity: return QString::number(row.Quantity);
    case GridCode: return row.Code;
    case GridTotal: return QString::number(GridTotalOf(row), 'f', 2);
    case GridYear: return QString::number(row.Date.year());
    case GridMonth: return QString::number(row.Date.month());
    case GridDay: return QString::number(row.Date.day());
    }
    return QVariant();
}

QVariant GridRowModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Other sections and roles, such as vertical row numbers, fall back to the base class.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < GridColumnCount)
        return GridColumnNames()[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

CollatingSortProxy::CollatingSortProxy(QObject* parent)
    : QSortFilterProxyModel(parent), FCollator(Context::NameCollator())
{
}

bool CollatingSortProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    // Display texts are compared even in numeric columns, so "10" sorts before "9".
    return FCollator.compare(left.data().toString(), right.data().toString()) < 0;
}

} // namespace Bench

#pragma once
// The bench rows as a grid shows them: ten columns, the six values of a row and
// four derived from them, behind each grid's own kind of source. Both sources
// must make the same texts; the grid comparisons check that they do.

#include "bench/BenchRows.h"

#include <QAbstractTableModel>
#include <QCollator>
#include <QSortFilterProxyModel>
#include <memory>

namespace PmData {
class TPmData;
}

namespace Bench {

// Id, Name, Amount, Date, Quantity, Code, Total (Amount * Quantity), Year, Month, Day.
enum GridColumn { GridId, GridName, GridAmount, GridDate, GridQuantity, GridCode, GridTotal, GridYear,
                  GridMonth, GridDay, GridColumnCount };
const QStringList& GridColumnNames();

// Amount times Quantity in whole cents, so both sides compute the same double.
double GridTotalOf(const Row& row);

// Ours: a TPmData with ten fields answered from the vector by stored index. The
// money fields show two decimals and the date shows as yyyy-mm-dd, by the fields'
// display formats.
std::unique_ptr<PmData::TPmData> MakeGridDataSet(const std::vector<Row>& rows);

// The peer: a table model whose display texts are formatted the same way.
class GridRowModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit GridRowModel(const std::vector<Row>& rows, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const std::vector<Row>& FRows;
};

// Sorts the texts of a column case-insensitively by the locale's collation, equal
// texts in source order: what a Qt programmer writes for a name column.
class CollatingSortProxy : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit CollatingSortProxy(QObject* parent = nullptr);

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    QCollator FCollator;
};

} // namespace Bench

#pragma once
// The peer a Qt programmer would pick: a table model over the row vector, and
// QSortFilterProxyModel subclasses that sort and filter it.

#include "bench/BenchRows.h"

#include <QAbstractTableModel>
#include <QCollator>
#include <QSortFilterProxyModel>

namespace Bench {

class RowTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { IdColumn, NameColumn, AmountColumn, DateColumn, QuantityColumn, CodeColumn };

    explicit RowTableModel(const std::vector<Row>& rows, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    const std::vector<Row>& FRows;
};

// Name case-insensitively by the locale's collation, then Amount descending: a
// second sort key needs lessThan, which a proxy programmer writes like this.
class NameAmountSortProxy : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit NameAmountSortProxy(QObject* parent = nullptr);

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    QCollator FCollator;
};

// Keeps the rows whose Amount is below a threshold.
class AmountFilterProxy : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit AmountFilterProxy(double threshold, QObject* parent = nullptr);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    double FThreshold;
};

} // namespace Bench

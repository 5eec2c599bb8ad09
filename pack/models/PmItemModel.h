#pragma once
// Unit PmItemModel: TPmItemModel, any dataset of the framework in Qt's item
// views (QTableView, QTreeView, QListView, QDataWidgetMapper, QCompleter).
//
// The model follows a TDataSource like any data-aware control: rows are the
// dataset's records in its current order, columns its visible fields, and
// the dataset's data events become the model's signals (rows inserted and
// removed, data changed, layout changed for a sort), never a reset where a
// row change says it. Values are read in windows of records, as the grid
// reads its page: one positioning of the dataset fills the model's record
// buffers, every buffered row is read from them, and the dataset goes back
// to its record and buffer row; the texts read are kept until the dataset
// changes. A view over ten million records reads only the windows it shows.
//
// Editing goes through the dataset: setData moves to the record, edits,
// assigns the field's text and posts. A value the field or the dataset
// refuses returns false, cancels the edit so the record stays as it was and
// leaves the message in LastError() (and in the editFailed signal).

#include <QAbstractTableModel>
#include <QString>

#include <memory>
#include <vector>

class TDataSet;
class TDataSource;
class TField;

namespace PmModels {

class TPmItemModelLink;
class TPmItemRows;

class TPmItemModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit TPmItemModel(QObject* parent = nullptr);
    ~TPmItemModel() override;

    // ---- the data source ----
    TDataSource* DataSource() const;
    // The model shows the source's dataset while it is open; the source is
    // not owned (freeing it empties the model).
    void SetDataSource(TDataSource* Value);
    TDataSet* DataSet() const;
    // The field shown in column Column; nullptr outside the columns.
    TField* Field(int Column) const;

    // ---- reading ----
    // Records read per positioning of the dataset (at least 16; 128 by default).
    int WindowSize() const { return FWindowSize; }
    void SetWindowSize(int Value);

    // ---- editing ----
    // The message of the last refused setData or removeRows; empty after one
    // that succeeded.
    const QString& LastError() const { return FLastError; }

    // ---- QAbstractItemModel ----
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    // Display: the field's display text; edit: its edit text; alignment from
    // the field; check state for boolean fields (with the display text too).
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Horizontal: the field's display label; vertical: the record number.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Editable where the dataset and the field can be modified; boolean
    // fields are user-checkable.
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Edit role: the field's text; check-state role on a boolean field: its value.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    // Deletes the records one by one; stops at the first refusal (LastError).
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    // Orders the dataset by the column's field (column -1: the dataset's own
    // order), through the same registry the grid uses for its title clicks.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

Q_SIGNALS:
    // setData or removeRows was refused with Message.
    void editFailed(const QModelIndex& index, const QString& Message);

private:
    friend class TPmItemModelLink;

    struct TColumn
    {
        QString Label;
        TField* Field = nullptr;
        bool Boolean = false;
    };

    // ---- reactions to the data link (PmItemModelLink.cpp) ----
    void LinkActiveChanged(bool Active);
    void LinkDataSetChanged();
    void LinkRecordChanged(TField* Field);
    void LinkLayoutChanged();
    void LinkCheckBrowseMode();
    void RemoveAll();
    void InsertAll();
    void BuildColumns(std::vector<TColumn>& Columns) const;
    void UseColumns(const std::vector<TColumn>& Columns);
    int CountRecords() const;
    int CurrentRow() const;
    void ChangedRows(int First, int Last);

    // ---- editing (PmItemModel.cpp) ----
    bool MoveToRow(int Row);
    bool Refuse(const QModelIndex& Index, const QString& Message);

    std::unique_ptr<TPmItemModelLink> FLink;
    std::unique_ptr<TPmItemRows> FRows;
    std::vector<TColumn> FColumns;
    QString FLastError;
    int FRowCount = 0;
    // Row of the dataset's current record as last seen browsing (-1: unknown).
    int FCurrentRow = -1;
    // While a row change is announced, rows the views still count are read
    // where the dataset holds them now: at and after FShiftRow, Delta further.
    int FShiftRow = -1;
    int FShiftDelta = 0;
    int FWindowSize;
    // A sort of the model's own is announced as a layout change.
    bool FSorting = false;
};

} // namespace PmModels

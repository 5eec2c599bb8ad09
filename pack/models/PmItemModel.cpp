// TPmItemModel: what the views ask for, and edits.
//
// Contract: no exception leaves a call from Qt. A failing read shows an
// empty value and goes to Application->HandleException; a refused edit or
// delete returns false, keeps the message in LastError() and emits
// editFailed, and the record stays as it was: an edit the model began is
// cancelled, an edit already under way gets its field's old value back.

#include "pack/models/PmItemModel.h"
#include "pack/models/PmItemRows.h"

#include "pack/grid/PmGridOrder.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/ui/Forms.h"

#include <algorithm>

namespace PmModels {

namespace {

// SetWindowSize raises any smaller value to MinWindowSize. The model starts at DefaultWindowSize.
constexpr int MinWindowSize = 16;
constexpr int DefaultWindowSize = 128;

Qt::Alignment ToQtAlignment(TAlignment Alignment)
{
    switch (Alignment) {
    case taRightJustify: return Qt::AlignRight | Qt::AlignVCenter;
    case taCenter: return Qt::AlignHCenter | Qt::AlignVCenter;
    // taLeftJustify and any other value align left, all vertically centred.
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// Runs Work for a call from Qt; an exception goes to the application.
template <typename T>
T Guarded(T Fallback, const std::function<T()>& Work)
{
    try {
        // EAbort is dropped without a message. Any other exception goes to the application's
        // handler, and the caller gets Fallback.
        return Work();
    } catch (const EAbort&) {
    } catch (const Exception& E) {
        Application->HandleException(E);
    } catch (const std::exception& E) {
        Application->HandleException(Exception(QString::fromLocal8Bit(E.what())));
    }
    return Fallback;
}

} // namespace

// FWindowSize starts equal to the size the rows were built with, so SetWindowSize can compare
// against it.
TPmItemModel::TPmItemModel(QObject* parent)
    : QAbstractTableModel(parent), FLink(std::make_unique<TPmItemModelLink>(this)),
      FRows(std::make_unique<TPmItemRows>(FLink.get(), DefaultWindowSize)), FWindowSize(DefaultWindowSize)
{
}

TPmItemModel::~TPmItemModel()
{
    // Leaving the source must not call back into a model half destroyed.
    FLink.reset();
}

TDataSource* TPmItemModel::DataSource() const { return FLink->DataSource(); }

void TPmItemModel::SetDataSource(TDataSource* Value)
{
    Guarded<bool>(false, [&] {
        // A source that fails to attach is reported through the application, not to the caller.
        FLink->SetDataSource(Value);
        return true;
    });
}

TDataSet* TPmItemModel::DataSet() const { return FLink->DataSet(); }

TField* TPmItemModel::Field(int Column) const
{
    // While the link is inactive no column has a field.
    if (!FLink->Active() || Column < 0 || Column >= int(FColumns.size()))
        return nullptr;
    return FColumns[size_t(Column)].Field;
}

void TPmItemModel::SetWindowSize(int Value)
{
    // For example, 10 becomes 16; a value equal to the current size then returns without touching
    // the rows.
    Value = std::max(Value, MinWindowSize);
    if (Value == FWindowSize)
        return;
    FWindowSize = Value;
    Guarded<bool>(false, [&] {
        FRows->SetWindowSize(Value);
        return true;
    });
}

// ---- QAbstractItemModel ----

int TPmItemModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : FRowCount; }

int TPmItemModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(FColumns.size());
}

QVariant TPmItemModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= FRowCount || index.column() >= int(FColumns.size()) || !FLink->Active())
        return QVariant();
    const TColumn& column = FColumns[size_t(index.column())];
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(ToQtAlignment(column.Field->Alignment()));
    // Only boolean columns answer the check-state role; other roles return an empty value.
    if (role != Qt::DisplayRole && role != Qt::EditRole && !(role == Qt::CheckStateRole && column.Boolean))
        return QVariant();
    // During an announced insert or delete the views' rows lie shifted.
    int row = index.row();
    // For example, deleting row 5 of 10 sets FShiftRow 6 and FShiftDelta −1, so a view asking for
    // row 7 reads the record now at row 6.
    if (FShiftRow >= 0 && row >= FShiftRow)
        row += FShiftDelta;
    // Rows are read only below this bound. With a negative delta it equals FRowCount.
    const int reachable = FRowCount + std::max(FShiftDelta, 0);
    return Guarded<QVariant>(QVariant(), [&]() -> QVariant {
        if (role == Qt::EditRole) {
            QString text;
            // Edit text is read from the field while the dataset stands on that row, not from the
            // buffered cell.
            FRows->Visit(row, reachable, [&] { text = column.Field->Text(); });
            return text;
        }
        const TPmItemCell* cell = FRows->Cell(row, index.column(), reachable);
        if (!cell)
            return QVariant();
        if (role == Qt::CheckStateRole)
            return cell->Check < 0 ? Qt::PartiallyChecked : cell->Check ? Qt::Checked : Qt::Unchecked;
        return cell->Text;
    });
}

QVariant TPmItemModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < int(FColumns.size()) ? QVariant(FColumns[size_t(section)].Label) : QVariant();
    // Record numbers in the vertical header start at 1.
    return section >= 0 && section < FRowCount ? QVariant(section + 1) : QVariant();
}

Qt::ItemFlags TPmItemModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    TField* field = Field(index.column());
    // An exception while asking counts as not editable.
    const bool editable = Guarded<bool>(false, [&] { return field && !FLink->ReadOnly() && field->CanModify(); });
    if (editable) {
        result |= Qt::ItemIsEditable;
        if (FColumns[size_t(index.column())].Boolean)
            result |= Qt::ItemIsUserCheckable;
    }
    return result;
}

// ---- editing ----

bool TPmItemModel::MoveToRow(int Row)
{
    TDataSet* dataSet = DataSet();
    if (CurrentRow() == Row)
        return true;
    // When the dataset numbers its records, the move is done by number and succeeds only if RecNo
    // lands on Row + 1. Otherwise the dataset walks from the first record: for Row 3, MoveBy must
    // report 3 steps.
    if (FRows->Numbered() && dataSet->RecNo() > 0) {
        dataSet->SetRecNo(Row + 1);
        return dataSet->RecNo() == Row + 1;
    }
    dataSet->First();
    return dataSet->MoveBy(Row) == Row;
}

bool TPmItemModel::Refuse(const QModelIndex& Index, const QString& Message)
{
    FLastError = Message;
    Q_EMIT editFailed(Index, Message);
    return false;
}

bool TPmItemModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.row() >= FRowCount || !FLink->Active())
        return false;
    TField* field = Field(index.column());
    const bool checking = role == Qt::CheckStateRole && FColumns[size_t(index.column())].Boolean;
    if (!field || (role != Qt::EditRole && !checking))
        return false;
    TDataSet* dataSet = DataSet();
    bool began = false;
    Variant old;
    try {
        if (!MoveToRow(index.row()))
            return Refuse(index, QString::fromUtf8(DbConsts::SRecordNotFound));
        // began is true only when this call starts the edit. An edit already under way is instead
        // restored field by field.
        began = dataSet->State() == dsBrowse;
        // The field's value is kept before editing so it can be put back on failure.
        old = field->Value();
        if (!FLink->Edit())
            return Refuse(index, QString::fromUtf8(DbConsts::SDataSetReadOnly));
        if (checking) {
            const auto state = Qt::CheckState(value.toInt());
            // Partially checked stores a null in the field.
            if (state == Qt::PartiallyChecked)
                field->Clear();
            else
                field->SetAsBoolean(state == Qt::Checked);
        } else {
            field->SetText(value.toString());
        }
        dataSet->Post();
    } catch (const Exception& E) {
        const QString message = E.Message();
        // A failure while restoring goes to the application. The edit is still refused with the
        // first message.
        try {
            if (began)
                dataSet->Cancel();
            else if (IsEditMode(dataSet->State()))
                field->SetValue(old);
        } catch (const Exception& Restore) {
            Application->HandleException(Restore);
        }
        return Refuse(index, message);
    }
    FLastError.clear();
    return true;
}

bool TPmItemModel::removeRows(int row, int count, const QModelIndex& parent)
{
    // The range must lie entirely within the current rows.
    if (parent.isValid() || row < 0 || count < 1 || row + count > FRowCount || !FLink->Active())
        return false;
    for (int i = 0; i < count; ++i) {
        try {
            // Each pass moves to the same row again, because the following records move up into
            // it. Records deleted before a refusal stay deleted.
            if (!MoveToRow(row))
                return Refuse(index(row, 0), QString::fromUtf8(DbConsts::SRecordNotFound));
            DataSet()->Delete();
        } catch (const Exception& E) {
            return Refuse(index(row, 0), E.Message());
        }
    }
    FLastError.clear();
    return true;
}

void TPmItemModel::sort(int column, Qt::SortOrder order)
{
    if (!FLink->Active() || column >= int(FColumns.size()))
        return;
    QString orderFields;
    // Column −1 leaves the order text empty, which asks for the dataset's own order.
    if (column >= 0) {
        // For example, a descending sort on a field named NAME gives "NAME DESC".
        orderFields = FColumns[size_t(column)].Field->FullName();
        if (order == Qt::DescendingOrder)
            orderFields += QStringLiteral(" DESC");
    }
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // While FSorting is set, the data events only clear the buffers, so the sort is announced as a
    // layout change and not as row changes.
    FSorting = true;
    Guarded<bool>(false, [&] { return PmGrids::ChangeDataSetOrder(DataSet(), orderFields); });
    FSorting = false;
    FRows->Clear();
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    // An order the dataset could not take may have reopened it.
    if (FLink->Active() && CountRecords() != FRowCount)
        LinkDataSetChanged();
    // The dataset may stand on a different row after reordering.
    FCurrentRow = CurrentRow();
}

} // namespace PmModels

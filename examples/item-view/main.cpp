// item_view: ten million orders of a std::vector in Qt's own QTableView,
// through a TPmData and TPmItemModel.
//
// A Qt program keeps its views, delegates and selection models and gets the
// pack's datasets behind them: the model reads only the records the view
// shows, so ten million rows open and scroll like ten. Edits typed into the
// view go through the dataset into the vector; a value the field refuses is
// reported in the status line and the record stays as it was. Copy this file
// and replace TOrder by your struct.

#include "pack/data/PmDataEvents.h"
#include "pack/models/PmItemModel.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/FieldDefs.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>
#include <QWidget>
#include <vector>

using namespace PmData;
using namespace PmModels;

// The application's own data: nothing here knows about datasets or models.
struct TOrder
{
    int Number = 0;
    int Customer = 0;
    double Amount = 0;
    bool Shipped = false;
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);

    // Ten million orders (24 bytes each).
    std::vector<TOrder> orders(10000000);
    for (size_t i = 0; i < orders.size(); ++i)
        orders[i] = {int(i + 1), int(i % 997) + 1, double(i % 1000) * 1.25, i % 3 == 0};

    // 1. The dataset: the fields (numbered from 1), the row count, and how to
    //    read and write a value of row Index.
    TPmData data;
    data.FieldDefs()->Add(QStringLiteral("Number"), ftInteger);
    data.FieldDefs()->Add(QStringLiteral("Customer"), ftInteger);
    data.FieldDefs()->Add(QStringLiteral("Amount"), ftFloat);
    data.FieldDefs()->Add(QStringLiteral("Shipped"), ftBoolean);
    data.OnCountRecords = [&orders](TDataSet*, int& Count) { Count = int(orders.size()); };
    data.OnGetFieldData = [&orders](TDataSet*, int Index, TField* Field, Variant& Value) {
        const TOrder& order = orders[size_t(Index)];
        switch (Field->FieldNo()) {
        case 1: Value = order.Number; break;
        case 2: Value = order.Customer; break;
        case 3: Value = order.Amount; break;
        case 4: Value = order.Shipped; break;
        }
    };
    data.OnSetFieldData = [&orders](TDataSet*, int Index, TField* Field, const Variant& Value) {
        TOrder& order = orders[size_t(Index)];
        switch (Field->FieldNo()) {
        case 1: order.Number = Value.IsNull() ? 0 : Value.AsInteger(); break;
        case 2: order.Customer = Value.IsNull() ? 0 : Value.AsInteger(); break;
        case 3: order.Amount = Value.IsNull() ? 0 : Value.AsDouble(); break;
        case 4: order.Shipped = !Value.IsNull() && Value.AsBoolean(); break;
        }
    };

    // 2. The data source: the model follows it as any data-aware control does.
    TDataSource source;
    source.SetDataSet(&data);

    // 3. The model: records become rows, visible fields columns, display
    //    labels the titles. Fields decide the rest: the amount is right
    //    aligned, Shipped shows a check box, a read-only field cannot be edited.
    data.Open();
    data.FieldByName(QStringLiteral("Number"))->SetReadOnly(true);
    data.FieldByName(QStringLiteral("Amount"))->SetDisplayLabel(QStringLiteral("Amount (EUR)"));
    TPmItemModel model;
    model.SetDataSource(&source);

    // 4. Qt's own view. Rows have one height, so the view never measures ten
    //    million of them; a click on a title sorts the dataset by that field.
    QWidget window;
    window.setWindowTitle(QStringLiteral("Ten million orders in a QTableView"));
    auto* view = new QTableView(&window);
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->setSortingEnabled(true);
    view->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    view->setModel(&model);

    // 5. A refused edit (letters in the amount) leaves the order as it was
    //    and says why.
    auto* status = new QLabel(QStringLiteral("Double-click a cell to edit it."), &window);
    QObject::connect(&model, &TPmItemModel::editFailed, status,
                     [status](const QModelIndex&, const QString& Message) { status->setText(Message); });
    QObject::connect(&model, &QAbstractItemModel::dataChanged, status, [status] { status->clear(); });

    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(view);
    layout->addWidget(status);
    window.resize(720, 480);
    window.show();
    const int result = app.exec();

    // The model lets go of the source before the dataset goes.
    model.SetDataSource(nullptr);
    return result;
}

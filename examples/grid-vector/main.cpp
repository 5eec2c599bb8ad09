// grid_vector: a TPmGrid showing a million structs of a std::vector.
//
// The grid asks the dataset only for the rows it shows, and the dataset asks
// the vector only for the values of those rows, so a million rows open,
// scroll and edit as fast as ten. Copy this file to start a program of your
// own: replace TOrder by your struct and the three handlers by its members.

#include "pack/data/PmDataEvents.h"
#include "pack/grid/PmGrids.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/FieldDefs.h"
#include "platform/ui/Forms.h"

#include <QApplication>
#include <vector>

using namespace PmData;
using namespace PmGrids;

// The application's own data: nothing here knows about datasets.
struct TOrder
{
    int Number = 0;
    QString Customer;
    double Amount = 0;
};

int main(int argc, char** argv)
{
    QApplication qtApp(argc, argv);
    Application->Initialize();

    // A million orders.
    std::vector<TOrder> orders(1000000);
    for (size_t i = 0; i < orders.size(); ++i)
        orders[i] = {int(i + 1), QStringLiteral("Customer %1").arg(i % 997), double(i % 1000) * 1.25};

    // The form owns everything below and frees it when it closes.
    TForm* form = nullptr;
    Application->CreateForm(form);
    form->SetCaption(QStringLiteral("A million orders"));
    form->SetBounds(100, 100, 640, 480);

    // 1. The dataset: declare the fields (numbered from 1), then tell it how
    //    many rows there are and how to read and write a value of row Index.
    auto* data = new TPmData(form);
    data->FieldDefs()->Add(QStringLiteral("Number"), ftInteger);
    data->FieldDefs()->Add(QStringLiteral("Customer"), ftString, 40);
    data->FieldDefs()->Add(QStringLiteral("Amount"), ftFloat);
    data->OnCountRecords = [&orders](TDataSet*, int& Count) { Count = int(orders.size()); };
    data->OnGetFieldData = [&orders](TDataSet*, int Index, TField* Field, Variant& Value) {
        const TOrder& order = orders[size_t(Index)];
        switch (Field->FieldNo()) {
        case 1: Value = order.Number; break;
        case 2: Value = order.Customer; break;
        case 3: Value = order.Amount; break;
        }
    };
    data->OnSetFieldData = [&orders](TDataSet*, int Index, TField* Field, const Variant& Value) {
        TOrder& order = orders[size_t(Index)];
        switch (Field->FieldNo()) {
        case 1: order.Number = Value.IsNull() ? 0 : Value.AsInteger(); break;
        case 2: order.Customer = VarToStr(Value); break;
        case 3: order.Amount = Value.IsNull() ? 0 : Value.AsDouble(); break;
        }
    };

    // 2. The data source connects the dataset to any number of controls.
    auto* source = new TDataSource(form);
    source->SetDataSet(data);

    // 3. The grid fills the form and shows the dataset through the source.
    auto* grid = new TPmGrid(form);
    grid->SetParent(form);
    grid->SetAlign(alClient);
    grid->SetDataSource(source);
    // A click on a title sorts by that column (Ctrl+click adds it to the
    // order); the grid hands its order to the dataset as index field names.
    grid->SwitchOptionsEx(dgAutoUpdateOrder, true);

    data->Open();
    Application->Run();
    return 0;
}

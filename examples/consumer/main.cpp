// consumer: the smallest program built against an installed PmData. It shows
// a vector of fruit in a TPmGrid and in a QTableView through TPmItemModel,
// and prints what the model holds, so a script can check the install works.

#include "pack/data/PmDataEvents.h"
#include "pack/grid/PmGrids.h"
#include "pack/models/PmItemModel.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/FieldDefs.h"

#include <QApplication>
#include <QTableView>
#include <cstdio>
#include <vector>

struct TFruit
{
    QString Name;
    int Stock = 0;
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);

    std::vector<TFruit> fruit{{QStringLiteral("Apples"), 12}, {QStringLiteral("Pears"), 7},
                              {QStringLiteral("Plums"), 30}};

    // The dataset reads the vector through two handlers.
    PmData::TPmData data;
    data.FieldDefs()->Add(QStringLiteral("Name"), ftString, 20);
    data.FieldDefs()->Add(QStringLiteral("Stock"), ftInteger);
    data.OnCountRecords = [&fruit](TDataSet*, int& Count) { Count = int(fruit.size()); };
    data.OnGetFieldData = [&fruit](TDataSet*, int Index, TField* Field, Variant& Value) {
        if (Field->FieldNo() == 1)
            Value = fruit[size_t(Index)].Name;
        else
            Value = fruit[size_t(Index)].Stock;
    };
    TDataSource source;
    source.SetDataSet(&data);

    // The pack's grid and Qt's own view over the same records.
    PmGrids::TPmGrid grid(nullptr);
    grid.SetDataSource(&source);
    PmModels::TPmItemModel model;
    model.SetDataSource(&source);
    QTableView view;
    view.setModel(&model);

    data.Open();
    std::printf("consumer: %d rows, %d columns, first %s, grid %s\n", model.rowCount(), model.columnCount(),
                qPrintable(model.index(0, 0).data().toString()), grid.DataLink()->Active() ? "active" : "inactive");
    const bool ok = model.rowCount() == 3 && grid.DataLink()->Active();
    model.SetDataSource(nullptr);
    grid.SetDataSource(nullptr);
    return ok ? 0 : 1;
}

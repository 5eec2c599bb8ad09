// The sort order as a person meets it: real clicks on the titles of a grid
// over a small table, read back as the markers the titles paint, the
// grid's order text and the order the dataset's rows are in.

#include "GridFixture.h"
#include "pack/grid/PmGridOrder.h"
#include "tests/pack/grid/PmGridOrderFixtures.h"

#include "platform/db/Field.h"
#include "platform/db/FieldDefs.h"
#include "platform/ui/Forms.h"

#include <QTest>

namespace {

using namespace PmGridTest;
using PmGridOrderTest::TSqlTestData;

// Eleven fields "A" to "K": A is a unique key, B a name, the others small
// numbers, so that every column can be sorted by.
struct TTable
{
    static constexpr int FieldCount = 11;
    QStringList Names{"d", "b", "f", "a", "e", "c"};

    void Wire(TPmData* Data)
    {
        for (int i = 0; i < FieldCount; ++i)
            Data->FieldDefs()->Add(QString(QChar('A' + i)), i == 1 ? ftString : ftInteger, i == 1 ? 10 : 0);
        Data->OnCountRecords = [this](TDataSet*, int& Count) { Count = int(Names.size()); };
        Data->OnGetFieldData = [this](TDataSet*, int Index, TField* Field, Variant& Value) {
            const int field = Field->FieldName().at(0).unicode() - 'A';
            if (field == 0)
                Value = Index + 1;
            else if (field == 1)
                Value = Names.at(Index);
            else
                Value = (Index * field) % 4;
        };
        Data->OnSetFieldData = [this](TDataSet*, int Index, TField* Field, const Variant& Value) {
            if (Field->FieldName() == QLatin1String("B"))
                Names[Index] = VarToStr(Value);
        };
    }
};

template <class TData>
class OrderGridFixture : public ::testing::Test
{
protected:
    TTable Table;
    TData* Data = nullptr;
    TDataSource* Source = nullptr;
    TPmGrid* Grid = nullptr;
    QStringList Errors;
    TExceptionEvent SavedHandler;

    void SetUp() override
    {
        Data = new TData(nullptr);
        Table.Wire(Data);
        Source = new TDataSource(nullptr);
        Source->SetDataSet(Data);
        Grid = new TPmGrid(nullptr);
        PinFont(Grid->Font());
        PinFont(Grid->TitleFont());
        Grid->SetBounds(0, 0, 700, 200);
        Grid->Handle()->show();
        Grid->SetDataSource(Source);
        Grid->SwitchOptionsEx(dgAutoUpdateOrder, true);
        // An error a click raises reaches the application, as on screen.
        SavedHandler = Application->OnException;
        Application->OnException = [this](TObject*, const Exception& E) { Errors << E.Message(); };
    }

    void TearDown() override
    {
        Application->OnException = SavedHandler;
        Grid->Free();
        Source->Free();
        Data->Free();
    }

    void Open()
    {
        Data->Open();
        for (int i = 0; i < Grid->Columns()->Count(); ++i)
            Grid->Columns()->Columns(i)->SetWidth(50);
        QApplication::processEvents();
    }

    TPmColumn* Column(const char* FieldName) { return Grid->FindColumn(QString::fromLatin1(FieldName)); }
    TMarker Marker(const char* FieldName) { return Column(FieldName)->Title()->Marker(); }

    TRect TitleRect(const char* FieldName) { return Grid->CellRect(Grid->RawColumn(Column(FieldName)->Index()), 0); }

    void ClickTitle(const char* FieldName, Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
    {
        const TRect r = TitleRect(FieldName);
        QTest::mouseClick(Grid->Handle(), Qt::LeftButton, Modifiers, QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
        QApplication::processEvents();
    }

    QImage Title(const char* FieldName) { return Grid->Handle()->grab().toImage().copy(TitleRect(FieldName).ToQRect()); }

    // The values of one field in the dataset's row order; the cursor comes back.
    QStringList Rows(const char* FieldName)
    {
        QStringList values;
        const QByteArray here = Data->Bookmark();
        Data->DisableControls();
        for (Data->First(); !Data->Eof(); Data->Next())
            values << Data->FieldByName(QString::fromLatin1(FieldName))->AsString();
        Data->GotoBookmark(here);
        Data->EnableControls();
        return values;
    }
};

using PmGridOrderClick = OrderGridFixture<TPmData>;

TEST_F(PmGridOrderClick, TitleClicksSortAscendingThenDescendingAndTheMarkerFollows)
{
    Open();
    const QImage unsorted = Title("B");
    const QStringList ascending{"a", "b", "c", "d", "e", "f"};

    ClickTitle("B");
    EXPECT_EQ(Marker("B"), tmAscend);
    EXPECT_EQ(Data->IndexFieldNames(), QStringLiteral("B"));
    EXPECT_EQ(Rows("B"), ascending);
    const QImage up = Title("B");
    EXPECT_NE(up, unsorted);

    ClickTitle("B");
    EXPECT_EQ(Marker("B"), tmDescend);
    EXPECT_EQ(Data->IndexFieldNames(), QStringLiteral("B DESC"));
    EXPECT_EQ(Rows("B"), QStringList({"f", "e", "d", "c", "b", "a"}));
    EXPECT_NE(Title("B"), up);
    EXPECT_NE(Title("B"), unsorted);

    // A plain third click starts over, ascending.
    ClickTitle("B");
    EXPECT_EQ(Marker("B"), tmAscend);
    EXPECT_EQ(Rows("B"), ascending);

    // With the marker switching one column and clearing allowed, the third
    // click of the next cycle leaves the column and the rows unsorted.
    Grid->SwitchOptions(dgMarkerAutoSwitch, true);
    Grid->SwitchOptionsExt(dgMarkerClearAllowed, true);
    ClickTitle("B");
    EXPECT_EQ(Marker("B"), tmDescend);
    ClickTitle("B");
    EXPECT_EQ(Marker("B"), tmNone);
    EXPECT_EQ(Data->IndexFieldNames(), QString());
    EXPECT_EQ(Rows("B"), QStringList({"d", "b", "f", "a", "e", "c"}));
    EXPECT_EQ(Title("B"), unsorted);
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(PmGridOrderClick, CtrlClicksBuildAnOrderOfUpToNineColumns)
{
    Open();
    ClickTitle("A");
    ClickTitle("B", Qt::ControlModifier);
    ClickTitle("B", Qt::ControlModifier);
    EXPECT_EQ(Grid->OrderFields(), QStringLiteral("A,B DESC"));
    EXPECT_EQ(Data->IndexFieldNames(), QStringLiteral("A;B DESC"));
    EXPECT_EQ(Column("A")->Title()->MarkerIndex(), 2);
    EXPECT_EQ(Column("B")->Title()->MarkerIndex(), 5);

    // A plain click starts a new order with that column alone.
    ClickTitle("C");
    EXPECT_EQ(Grid->OrderFields(), QStringLiteral("C"));
    ClickTitle("B");
    for (const char* name : {"C", "D", "E", "F", "G", "H", "I", "J"})
        ClickTitle(name, Qt::ControlModifier);
    const QString nine = QStringLiteral("B,C,D,E,F,G,H,I,J");
    EXPECT_EQ(Grid->OrderFields(), nine);

    // The tenth column is ignored: no marker, no change of the rows' order.
    const QImage tenth = Title("K");
    ClickTitle("K", Qt::ControlModifier);
    EXPECT_EQ(Marker("K"), tmNone);
    EXPECT_EQ(Title("K"), tenth);
    EXPECT_EQ(Grid->OrderFields(), nine);
    EXPECT_EQ(Data->IndexFieldNames(), QStringLiteral("B;C;D;E;F;G;H;I;J"));
}

TEST_F(PmGridOrderClick, OrderFieldsAcceptSemicolonsAndAnyCaseAndReadBackAsTheColumnsSpellThem)
{
    Open();
    int changed = 0;
    Grid->OnOrderChanged = [&](TObject*) { ++changed; };
    Grid->SwitchOptionsEx(dgAutoUpdateOrder, false);

    Grid->SetOrderFields(QStringLiteral(" b ; nosuchfield;a desc "));
    EXPECT_EQ(Grid->OrderFields(), QStringLiteral("B,A DESC"));
    EXPECT_EQ(Marker("B"), tmAscend);
    EXPECT_EQ(Marker("A"), tmDescend);
    // Without dgAutoUpdateOrder the change is announced and waits.
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(Data->IndexFieldNames(), QString());
    Grid->UpdateOrder(false);
    EXPECT_EQ(Data->IndexFieldNames(), QStringLiteral("B;A DESC"));
    EXPECT_EQ(Grid->CurrentDataSetOrder(), QStringLiteral("B,A DESC"));

    // Writing the same order again changes nothing.
    Grid->SetOrderFields(QStringLiteral("B,A DESC"));
    EXPECT_EQ(changed, 1);

    // With one marker at a time only the first item is taken.
    Grid->SwitchOptions(dgMarkerAutoSwitch, true);
    Grid->SetOrderFields(QStringLiteral("c desc,b"));
    EXPECT_EQ(Grid->OrderFields(), QStringLiteral("C DESC"));
}

TEST_F(PmGridOrderClick, TheOrderOutlivesTheDataSetBeingClosedAndFollowsItWhenLoaded)
{
    Open();
    ClickTitle("C");
    ClickTitle("C");
    Data->Close();
    // Closed, the grid keeps the text; open again, the markers and the
    // dataset take it.
    EXPECT_EQ(Grid->OrderFields(), QStringLiteral("C DESC"));
    Grid->SetOrderFields(QStringLiteral("b desc;a"));
    EXPECT_EQ(Grid->OrderFields(), QStringLiteral("b DESC,a"));
    Open();
    EXPECT_EQ(Marker("B"), tmDescend);
    EXPECT_EQ(Marker("A"), tmAscend);
    EXPECT_EQ(Data->IndexFieldNames(), QStringLiteral("B DESC;A"));

    // With dgLoadCurrentOrder the markers come from the dataset instead,
    // from the moment the option is switched on.
    Grid->SwitchOptionsEx(dgAutoUpdateOrder, false);
    Grid->SetOrderFields(QStringLiteral("C"));
    Grid->SwitchOptionsEx(dgLoadCurrentOrder, true);
    EXPECT_EQ(Grid->OrderFields(), QStringLiteral("B DESC,A"));
    EXPECT_EQ(Data->IndexFieldNames(), QStringLiteral("B DESC;A"));
    Data->Close();
    Data->SetIndexFieldNames(QStringLiteral("D DESC"));
    Open();
    EXPECT_EQ(Grid->OrderFields(), QStringLiteral("D DESC"));
    EXPECT_EQ(Marker("B"), tmNone);
    EXPECT_EQ(Data->IndexFieldNames(), QStringLiteral("D DESC"));
}

TEST_F(PmGridOrderClick, WithKeyFieldsTheCurrentRecordAndTheSelectionSurviveAReSort)
{
    Open();
    Grid->SetKeyFields(QStringLiteral("A"));
    Grid->SwitchOptionsEx(dgAutoKeepSelection, true);
    Grid->SwitchOptionsEx(dgDelaySelectedRows, false);
    auto goTo = [this](int Key) { ASSERT_TRUE(Data->Locate(QStringLiteral("A"), Variant(Key), TLocateOptions())); };
    goTo(3);  // "f"
    Grid->ToggleRowSelection();
    goTo(5);  // "e"
    Grid->ToggleRowSelection();
    goTo(4);  // "a", fourth in table order
    QApplication::processEvents();

    for (int click = 0; click < 2; ++click) {
        ClickTitle("B");
        EXPECT_EQ(Data->FieldByName(QStringLiteral("A"))->AsInteger(), 4) << click;
        // The grid's current row is the record's row.
        EXPECT_EQ(Grid->Row() - Grid->TitleRowCount(), Grid->DataLink()->ActiveRecord());
    }
    EXPECT_EQ(Marker("B"), tmDescend);
    const QStringList rows = Rows("B");  // f e d c b a
    EXPECT_EQ(rows.indexOf(QStringLiteral("a")), Grid->DataLink()->ActiveRecord());

    // The same two records are selected, and painted so, in their new rows.
    ASSERT_EQ(Grid->SelectedRows()->Count(), 2);
    const QImage image = Grid->Handle()->grab().toImage();
    const int x = Grid->CellRect(Grid->RawColumn(2), 0).Left + 3;
    auto rowPixel = [&](const char* Name) {
        return image.pixel(x, Grid->CellRect(0, Grid->TitleRowCount() + int(rows.indexOf(QLatin1String(Name)))).Top + 3);
    };
    EXPECT_EQ(rowPixel("f"), rowPixel("e"));
    EXPECT_NE(rowPixel("f"), rowPixel("c"));
    EXPECT_EQ(rowPixel("c"), rowPixel("d"));
    EXPECT_EQ(rowPixel("c"), rowPixel("b"));
}

TEST_F(PmGridOrderClick, ADetailDataSetKeepsItsMasterFieldsLeading)
{
    TTable masterTable;
    TPmData master(nullptr);
    masterTable.Wire(&master);
    TDataSource masterSource(nullptr);
    masterSource.SetDataSet(&master);
    master.Open();
    Data->SetMasterSource(&masterSource);
    Data->SetMasterFields(QStringLiteral("C"));
    Grid->SetDetailFields(QStringLiteral("C"));
    Open();

    ClickTitle("B");
    EXPECT_EQ(Data->IndexFieldNames(), QStringLiteral("C;B"));
    EXPECT_EQ(Grid->CurrentDataSetOrder(), QStringLiteral("B"));
    EXPECT_EQ(Marker("C"), tmNone);
    ClickTitle("B");
    EXPECT_EQ(Data->IndexFieldNames(), QStringLiteral("C;B DESC"));
    Data->Close();
    Data->SetMasterSource(nullptr);
}

// A registry entry for the life of a test.
class TRegistryEntry
{
public:
    TRegistryEntry(const char* ClassName, TChangeOrder Kind)
        : FItem(ChangeOrderList().Add(QString::fromLatin1(ClassName), Kind))
    {
    }
    ~TRegistryEntry() { ChangeOrderList().Remove(FItem); }
    TRegistryEntry(const TRegistryEntry&) = delete;
    TRegistryEntry& operator=(const TRegistryEntry&) = delete;

protected:
    TChangeOrderItem* FItem;
};

// A custom entry that the test can make refuse.
class TRefusingOrder : public TRegistryEntry
{
public:
    TRefusingOrder() : TRegistryEntry("TPmData", coCustomChangeOrder)
    {
        FItem->CustomChangeOrder = [this](TDataSet*, const QString& Order) {
            if (Refuse)
                throw Exception(QStringLiteral("order refused"));
            Applied = Order;
        };
        FItem->CustomCurrentOrder = [this](TDataSet*) { return Applied; };
    }

    QString Applied;
    bool Refuse = false;
};

// However the dataset takes its order, an edited record is written first.
TEST_F(PmGridOrderClick, ARecordBeingEditedIsWrittenBeforeTheOrderChanges)
{
    TRefusingOrder handler;
    Open();
    Data->Locate(QStringLiteral("A"), Variant(2), TLocateOptions());
    Data->Edit();
    Data->FieldByName(QStringLiteral("B"))->SetAsString(QStringLiteral("z"));
    ClickTitle("B");
    EXPECT_EQ(handler.Applied, QStringLiteral("B"));
    EXPECT_EQ(Data->State(), dsBrowse);
    EXPECT_EQ(Table.Names.at(1), QStringLiteral("z"));
}

TEST_F(PmGridOrderClick, ARefusedOrderLeavesTheOldOrderAndMarkersAndRaises)
{
    TRefusingOrder handler;
    Open();
    ClickTitle("A");
    ClickTitle("B", Qt::ControlModifier);
    EXPECT_EQ(handler.Applied, QStringLiteral("A,B"));
    const QImage sortedB = Title("B");
    const QImage unsortedC = Title("C");

    handler.Refuse = true;
    ClickTitle("C", Qt::ControlModifier);
    EXPECT_EQ(Errors, QStringList({"order refused"}));
    EXPECT_EQ(handler.Applied, QStringLiteral("A,B"));
    EXPECT_EQ(Grid->OrderFields(), QStringLiteral("A,B"));
    EXPECT_EQ(Marker("C"), tmNone);
    EXPECT_EQ(Title("C"), unsortedC);

    // A plain click first clears the markers; they come back all the same.
    ClickTitle("B");
    EXPECT_EQ(Errors.size(), 2);
    EXPECT_EQ(Grid->OrderFields(), QStringLiteral("A,B"));
    EXPECT_EQ(Title("B"), sortedB);

    // Called directly, the error reaches the caller.
    EXPECT_THROW(Grid->SetOrderFields(QStringLiteral("C DESC")), Exception);
    EXPECT_EQ(Grid->OrderFields(), QStringLiteral("A,B"));

    handler.Refuse = false;
    ClickTitle("C");
    EXPECT_EQ(handler.Applied, QStringLiteral("C"));
}

// A dataset that keeps its order in SQL text closes and reopens for every
// new order; its default columns are built anew.
using PmGridOrderSqlClick = OrderGridFixture<TSqlTestData>;

TEST_F(PmGridOrderSqlClick, AReopenedDataSetKeepsTheMarkersAndAFailedOneTheOldStatement)
{
    TRegistryEntry entry("TSqlTestData", coChangeOrderFields);
    Data->SetCommandText(QStringLiteral("SELECT * FROM t;"));
    Open();

    ClickTitle("B");
    ClickTitle("B");
    EXPECT_EQ(Data->CommandText(), QStringLiteral("SELECT * FROM t\nORDER BY B DESC;"));
    EXPECT_TRUE(Data->Active());
    EXPECT_EQ(Marker("B"), tmDescend);
    const QImage descending = Title("B");

    Data->FailNextWrite = true;
    ClickTitle("C");
    EXPECT_EQ(Errors, QStringList({"statement refused"}));
    EXPECT_TRUE(Data->Active());
    EXPECT_EQ(Data->CommandText(), QStringLiteral("SELECT * FROM t\nORDER BY B DESC;"));
    EXPECT_EQ(Grid->OrderFields(), QStringLiteral("B DESC"));
    EXPECT_EQ(Title("B"), descending);

    // Opened again with another statement, the dataset takes the grid's order.
    Data->Close();
    Data->SetCommandText(QStringLiteral("SELECT * FROM u"));
    Open();
    EXPECT_TRUE(Data->Active());
    EXPECT_EQ(Data->CommandText(), QStringLiteral("SELECT * FROM u\nORDER BY B DESC"));
    EXPECT_EQ(Marker("B"), tmDescend);
    EXPECT_EQ(Rows("B").size(), 6);
}

}  // namespace

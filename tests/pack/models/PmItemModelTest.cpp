// TPmItemModel: what it shows, how the dataset's changes reach views, and
// edits through setData, all under QAbstractItemModelTester in fatal mode.

#include "tests/pack/models/ItemModelFixture.h"

#include "platform/db/DataLink.h"

#include <algorithm>
#include <functional>

namespace PmModelsTest {

namespace {

// A control's link with a window of five rows, to see whether reading the
// model moves what other controls show.
class WatchLink : public TDataLink
{
public:
    // Counts DataSetScrolled calls; the distance is ignored, and any scroll caused by the model's
    // reads would show here.
    int Scrolls = 0;

protected:
    void DataSetScrolled(int Distance) override { ++Scrolls; }
};

} // namespace

// Hiding Id leaves three of the four fields as columns, with Name first and Fee headed by its
// display label; vertical headers are record numbers, so row 39 shows "40".
TEST_F(ItemModelFixture, ShowsRecordsAsRowsAndVisibleFieldsAsColumns)
{
    Data->FieldByName(QStringLiteral("Fee"))->SetDisplayLabel(QStringLiteral("Yearly fee"));
    Data->FieldByName(QStringLiteral("Id"))->SetVisible(false);
    ASSERT_EQ(Model->rowCount(), 40);
    ASSERT_EQ(Model->columnCount(), 3);
    EXPECT_EQ(Model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Name"));
    EXPECT_EQ(Model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Yearly fee"));
    EXPECT_EQ(Model->headerData(39, Qt::Vertical).toString(), QStringLiteral("40"));
    EXPECT_EQ(Text(0, 0), QStringLiteral("Member001"));
    EXPECT_EQ(Text(39, 0), QStringLiteral("Member040"));
    EXPECT_EQ(Text(2, 1), QStringLiteral("7.5"));
    EXPECT_EQ(Model->index(2, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(Model->index(0, 0).data(Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignLeft | Qt::AlignVCenter);
    // Boolean fields carry a check state beside their text.
    EXPECT_EQ(Model->index(2, 2).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    // Row 2 is member 3, which is paid (3 % 3 == 0), and row 3 is member 4, which is not; a
    // non-boolean column gives no check state at all.
    EXPECT_EQ(Model->index(3, 2).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_EQ(Text(2, 2), QStringLiteral("True"));
    EXPECT_FALSE(Model->index(0, 0).data(Qt::CheckStateRole).isValid());
    EXPECT_EQ(Model->index(4, 0).data(Qt::EditRole).toString(), QStringLiteral("Member005"));
}

// With the cursor on record 7 and a five-row window on another link, the model reads rows far
// apart through a 16-row window. The cursor, the link's active record, its scroll count and the
// browse state must all stay as they were.
TEST_F(ItemModelFixture, ReadingRowsLeavesTheCursorAndOtherControlsWhereTheyWere)
{
    WatchLink watch;
    watch.SetBufferCount(5);
    watch.SetDataSource(Source);
    Data->SetRecNo(7);
    const int active = watch.ActiveRecord();
    const int scrolls = watch.Scrolls;
    Model->SetWindowSize(16);
    for (int row : {39, 0, 20, 33, 6})
        EXPECT_EQ(Text(row, 1), QStringLiteral("Member%1").arg(row + 1, 3, 10, QLatin1Char('0')));
    EXPECT_EQ(Data->RecNo(), 7);
    EXPECT_EQ(watch.ActiveRecord(), active);
    EXPECT_EQ(watch.Scrolls, scrolls);
    EXPECT_EQ(Data->State(), dsBrowse);
}

TEST_F(ItemModelFixture, PostedInsertArrivesAsOneInsertedRow)
{
    QSignalSpy inserted(Model.get(), &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(Model.get(), &QAbstractItemModel::modelReset);
    Data->SetRecNo(10);
    Data->Insert();
    Data->FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("Newcomer"));
    Data->Post();
    ASSERT_EQ(inserted.count(), 1);
    // rowsInserted carries (parent, first, last), so equal values at 1 and 2 mean exactly one row
    // arrived; no reset is allowed in its place.
    EXPECT_EQ(inserted[0][2].toInt(), inserted[0][1].toInt());
    EXPECT_EQ(Model->rowCount(), 41);
    EXPECT_TRUE(ColumnTexts(1).contains(QStringLiteral("Newcomer")));
    EXPECT_EQ(reset.count(), 0);

    Data->Append();
    Data->FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("Last"));
    Data->Post();
    EXPECT_EQ(Model->rowCount(), 42);
    // Append puts the new record at the end, row 41 of 42.
    EXPECT_EQ(Text(41, 1), QStringLiteral("Last"));
}

TEST_F(ItemModelFixture, DeleteArrivesAsTheRemovalOfItsRow)
{
    QSignalSpy removed(Model.get(), &QAbstractItemModel::rowsRemoved);
    // The count shrinks as records go: 12 deletes row 11 of 40; then 40 is clamped to 39 and
    // deletes row 38; then 1 deletes row 0.
    for (int recNo : {12, 40, 1}) {
        removed.clear();
        const int count = Model->rowCount();
        const QString gone = Text(std::min(recNo, count) - 1, 1);
        Data->SetRecNo(std::min(recNo, count));
        Data->Delete();
        ASSERT_EQ(removed.count(), 1) << recNo;
        // Argument 1 of rowsRemoved is the first removed row, which must be the deleted record's
        // row.
        EXPECT_EQ(removed[0][1].toInt(), std::min(recNo, count) - 1);
        EXPECT_EQ(Model->rowCount(), count - 1);
        EXPECT_FALSE(ColumnTexts(1).contains(gone));
    }
}

TEST_F(ItemModelFixture, EditsFilteringSortingAndCloseOpenReachTheView)
{
    QSignalSpy changed(Model.get(), &QAbstractItemModel::dataChanged);
    QSignalSpy reset(Model.get(), &QAbstractItemModel::modelReset);
    // An edit of another control.
    Data->SetRecNo(5);
    Data->Edit();
    Data->FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("Renamed"));
    EXPECT_EQ(Text(4, 1), QStringLiteral("Renamed"));  // the edited buffer shows at once
    Data->Post();
    // Posting another control's edit must reach the model as a dataChanged signal.
    EXPECT_GT(changed.count(), 0);
    EXPECT_EQ(Text(4, 1), QStringLiteral("Renamed"));

    // Filtering: only paid members.
    Data->OnFilterRecord = [](TDataSet* DataSet, bool& Accept) {
        Accept = DataSet->FieldByName(QStringLiteral("Paid"))->AsBoolean();
    };
    Data->SetFiltered(true);
    // The filter keeps the paid members, Ids 3, 6 and so on up to 39, which makes 13 rows.
    ASSERT_EQ(Model->rowCount(), 13);
    for (int r = 0; r < 13; ++r)
        EXPECT_EQ(Model->index(r, 3).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    Data->SetFiltered(false);
    EXPECT_EQ(Model->rowCount(), 40);

    // Sorting through the model sets the dataset's order.
    Model->sort(1, Qt::DescendingOrder);
    EXPECT_EQ(Data->IndexFieldNames(), QStringLiteral("Name DESC"));
    QStringList names = ColumnTexts(1);
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end(), std::greater<QString>());
    EXPECT_EQ(names, sorted);
    Model->sort(-1);
    EXPECT_EQ(Text(0, 1), QStringLiteral("Member001"));

    // Close and open.
    Data->Close();
    // Closing gives zero rows and zero columns, and opening restores 40 rows and 4 columns; no
    // modelReset is sent for either.
    EXPECT_EQ(Model->rowCount(), 0);
    EXPECT_EQ(Model->columnCount(), 0);
    Data->Open();
    EXPECT_EQ(Model->rowCount(), 40);
    EXPECT_EQ(Model->columnCount(), 4);
    EXPECT_EQ(Text(39, 1), QStringLiteral("Member040"));
    EXPECT_EQ(reset.count(), 0);
}

TEST_F(ItemModelFixture, SetDataEditsAndPosts)
{
    // A write through setData edits and posts in one call: the vector changes and the dataset is
    // back to browsing.
    ASSERT_TRUE(Model->setData(Model->index(7, 1), QStringLiteral("Edited")));
    EXPECT_EQ(Members[7].Name, QStringLiteral("Edited"));
    EXPECT_EQ(Text(7, 1), QStringLiteral("Edited"));
    EXPECT_EQ(Data->State(), dsBrowse);
    // Text is converted to the field's type, so "12.25" is stored as a double fee.
    ASSERT_TRUE(Model->setData(Model->index(8, 2), QStringLiteral("12.25")));
    EXPECT_DOUBLE_EQ(Members[8].Fee, 12.25);
    // A check box toggles the boolean.
    ASSERT_TRUE(Model->setData(Model->index(0, 3), Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(Members[0].Paid);
    EXPECT_TRUE(Model->LastError().isEmpty());
}

TEST_F(ItemModelFixture, RefusedValueReturnsFalseAndLeavesTheRecordAsItWas)
{
    QSignalSpy failed(Model.get(), &TPmItemModel::editFailed);
    const std::vector<TMember> before = Members;
    // Text that is not a number for the integer Id column is refused: the call returns false,
    // LastError is set, and editFailed carries the same message as argument 1.
    EXPECT_FALSE(Model->setData(Model->index(3, 0), QStringLiteral("not a number")));
    EXPECT_FALSE(Model->LastError().isEmpty());
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(failed[0][1].toString(), Model->LastError());
    EXPECT_EQ(Data->State(), dsBrowse);
    EXPECT_EQ(Members[3].Id, before[3].Id);
    EXPECT_EQ(Text(3, 0), QStringLiteral("4"));

    // A post the dataset refuses: the edit is cancelled, nothing changes.
    Data->BeforePost = [](TDataSet*) { DatabaseError(QStringLiteral("Fees are frozen")); };
    EXPECT_FALSE(Model->setData(Model->index(3, 2), QStringLiteral("99")));
    EXPECT_EQ(Model->LastError(), QStringLiteral("Fees are frozen"));
    EXPECT_EQ(Data->State(), dsBrowse);
    EXPECT_DOUBLE_EQ(Members[3].Fee, before[3].Fee);
    // After the cancel, the display text and the edit text of the cell agree again.
    EXPECT_EQ(Text(3, 2), Model->index(3, 2).data(Qt::EditRole).toString());
    EXPECT_TRUE(Reported.empty());
}

TEST_F(ItemModelFixture, FlagsFollowReadOnlyFieldsAndDatasets)
{
    EXPECT_TRUE(Model->flags(Model->index(0, 1)).testFlag(Qt::ItemIsEditable));
    EXPECT_TRUE(Model->flags(Model->index(0, 3)).testFlag(Qt::ItemIsUserCheckable));
    Data->FieldByName(QStringLiteral("Name"))->SetReadOnly(true);
    EXPECT_FALSE(Model->flags(Model->index(0, 1)).testFlag(Qt::ItemIsEditable));
    EXPECT_FALSE(Model->setData(Model->index(0, 1), QStringLiteral("x")));
    EXPECT_EQ(Members[0].Name, QStringLiteral("Member001"));
    // Once the whole dataset is read-only, no column is editable or checkable, and removeRows is
    // refused with an error set.
    Data->SetReadOnly(true);
    EXPECT_FALSE(Model->flags(Model->index(0, 2)).testFlag(Qt::ItemIsEditable));
    EXPECT_FALSE(Model->flags(Model->index(0, 3)).testFlag(Qt::ItemIsUserCheckable));
    EXPECT_FALSE(Model->setData(Model->index(0, 2), QStringLiteral("1")));
    EXPECT_FALSE(Model->removeRows(0, 1));
    EXPECT_EQ(Members.size(), 40u);
    EXPECT_FALSE(Model->LastError().isEmpty());
}

TEST_F(ItemModelFixture, RemoveRowsDeletesRecords)
{
    // Removing rows 5 to 7 deletes Member006 to Member008, so row 5 now shows Member009.
    ASSERT_TRUE(Model->removeRows(5, 3));
    EXPECT_EQ(Members.size(), 37u);
    EXPECT_EQ(Model->rowCount(), 37);
    EXPECT_EQ(Text(5, 1), QStringLiteral("Member009"));
}

TEST_F(ItemModelFixture, FailingValueShowsEmptyAndIsReportedOnce)
{
    // The throw happens at RecNo 3, which is row 2; every other record's text comes through
    // AsString.
    Data->FieldByName(QStringLiteral("Name"))->OnGetText = [](TField* Sender, QString& Text, bool) {
        if (Sender->DataSet()->RecNo() == 3)
            throw Exception(QStringLiteral("unreadable"));
        Text = Sender->AsString();
    };
    // The texts already read are read again after a refresh.
    Data->Refresh();
    // The failing cell reads empty each time, yet Reported holds one message, so a repeated read
    // does not report again.
    EXPECT_EQ(Text(2, 1), QString());
    EXPECT_EQ(Text(2, 1), QString());
    EXPECT_EQ(Text(3, 1), QStringLiteral("Member004"));
    EXPECT_EQ(Reported, std::vector<QString>{QStringLiteral("unreadable")});
    EXPECT_EQ(Data->State(), dsBrowse);
}

TEST_F(ItemModelFixture, FreeingTheSourceEmptiesTheModel)
{
    // Freeing the source empties the model and clears its DataSource; a fresh source is stored so
    // TearDown still has something to free.
    Source->Free();
    Source = new TDataSource(nullptr);
    EXPECT_EQ(Model->rowCount(), 0);
    EXPECT_EQ(Model->columnCount(), 0);
    EXPECT_EQ(Model->DataSource(), nullptr);
}

// A million records computed on demand: the model answers the last row
// without reading the rows before it.
TEST(ItemModelLarge, MillionRecordsOpenAndReadAtTheEnd)
{
    TPmData data;
    data.FieldDefs()->Add(QStringLiteral("N"), ftInteger);
    data.OnCountRecords = [](TDataSet*, int& Count) { Count = 1000000; };
    int reads = 0;
    // Each value is Index * 3, so row 999999 reads 2999997; fewer than 2000 reads show that the
    // rows before it were not fetched.
    data.OnGetFieldData = [&reads](TDataSet*, int Index, TField*, Variant& Value) {
        ++reads;
        Value = Index * 3;
    };
    TDataSource source;
    source.SetDataSet(&data);
    TPmItemModel model;
    model.SetDataSource(&source);
    data.Open();
    ASSERT_EQ(model.rowCount(), 1000000);
    EXPECT_EQ(model.index(999999, 0).data().toString(), QStringLiteral("2999997"));
    EXPECT_EQ(model.index(500000, 0).data().toString(), QStringLiteral("1500000"));
    EXPECT_LT(reads, 2000);
    // Detaches the model from the source before the locals go out of scope.
    model.SetDataSource(nullptr);
}

} // namespace PmModelsTest

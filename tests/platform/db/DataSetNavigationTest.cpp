// Buffer ring, navigation, resynchronisation and bookmarks.

#include "DbTestSupport.h"

namespace {

TEST_F(DbFixture, BufferRingFollowsTheLargestLinkAndIsFreedOnClose)
{
    Open(20, 5);
    EXPECT_EQ(DataSet->BufferCount(), 5);
    EXPECT_EQ(DataSet->LiveBuffers(), 6);  // plus the spare
    EXPECT_EQ(Link.RecordCount(), 5);

    TRecordingLink wide;
    // A second link asking for eight rows grows the ring to the largest request: 8 buffers plus
    // the spare, 9 in all.
    wide.SetBufferCount(8);
    wide.SetDataSource(Source);
    EXPECT_EQ(DataSet->BufferCount(), 8);
    EXPECT_EQ(DataSet->LiveBuffers(), 9);
    EXPECT_EQ(wide.RecordCount(), 8);
    // Detaching the wide link shrinks the ring back to 5 plus the spare.
    wide.SetDataSource(nullptr);
    EXPECT_EQ(DataSet->BufferCount(), 5);
    EXPECT_EQ(DataSet->LiveBuffers(), 6);

    DataSet->Close();
    EXPECT_EQ(DataSet->LiveBuffers(), 0);
    // Every buffer allocated while the dataset was open has been freed by Close.
    EXPECT_EQ(DataSet->Allocated, DataSet->Freed);
}

TEST_F(DbFixture, ShrinkingTheRingKeepsTheActiveRecord)
{
    Open(20, 8);
    // MoveBy(6) from ID 1 lands on ID 7 in an eight-row window.
    DataSet->MoveBy(6);
    ASSERT_EQ(CurrentId(), 7);
    // Shrinking the window to three rows keeps ID 7 current, puts its row inside 0 to 2, and
    // leaves 4 live buffers.
    Link.SetBufferCount(3);
    EXPECT_EQ(CurrentId(), 7);
    EXPECT_LT(Link.ActiveRecord(), 3);
    EXPECT_EQ(DataSet->LiveBuffers(), 4);
}

struct TMoveStep
{
    const char* Op;
    int Arg;
    int Result;  // MoveBy result (moves only)
    int Id;      // current ID afterwards
    int Row;     // link's active record
    bool Bof, Eof;
    const char* Logged;  // what the link was told
};

// With 10 rows and a three-row window, the first two moves only shift the row. From then on each
// move past row 2 scrolls by the overshoot. A move of 100 stops at ID 10 after 3 and sets Eof, and
// another move returns 0 and logs nothing. Going back, -2 reaches ID 8 at row 0 without scrolling,
// and -100 returns -6 at ID 1 with Bof. Last and First log a plain "changed".
TEST_F(DbFixture, NavigationMovesTheWindowAndReportsDistances)
{
    Open(10, 3);
    const TMoveStep steps[] = {
        {"move", 1, 1, 2, 1, false, false, "scrolled 0"},
        {"move", 1, 1, 3, 2, false, false, "scrolled 0"},
        {"move", 1, 1, 4, 2, false, false, "scrolled 1"},
        {"move", 3, 3, 7, 2, false, false, "scrolled 3"},
        {"move", 100, 3, 10, 2, false, true, "scrolled 3"},
        {"move", 1, 0, 10, 2, false, true, ""},
        {"move", -2, -2, 8, 0, false, false, "scrolled 0"},
        {"move", -1, -1, 7, 0, false, false, "scrolled -1"},
        {"move", -100, -6, 1, 0, true, false, "scrolled -6"},
        {"last", 0, 0, 10, 2, false, true, "changed"},
        {"first", 0, 0, 1, 0, true, false, "changed"},
    };
    for (const TMoveStep& step : steps)
    {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(step.Op).arg(step.Arg).toStdString());
        Link.Clear();
        int result = 0;
        if (QString::fromLatin1(step.Op) == QLatin1String("move"))
            result = DataSet->MoveBy(step.Arg);
        else if (QString::fromLatin1(step.Op) == QLatin1String("last"))
            DataSet->Last();
        else
            DataSet->First();
        EXPECT_EQ(result, step.Result);
        EXPECT_EQ(CurrentId(), step.Id);
        // IDs run 1 to 10 in storage order, so the record number equals the ID.
        EXPECT_EQ(DataSet->RecNo(), step.Id);
        EXPECT_EQ(Link.ActiveRecord(), step.Row);
        EXPECT_EQ(DataSet->Bof(), step.Bof);
        EXPECT_EQ(DataSet->Eof(), step.Eof);
        EXPECT_EQ(Link.Log.join(u','), QString::fromLatin1(step.Logged));
    }
}

TEST_F(DbFixture, EmptyDatasetIsBofAndEofAndHasNoRecordNumber)
{
    Open(0, 4);
    EXPECT_TRUE(DataSet->IsEmpty());
    EXPECT_TRUE(DataSet->Bof());
    EXPECT_TRUE(DataSet->Eof());
    EXPECT_EQ(DataSet->RecNo(), -1);
    // MoveBy on an empty dataset returns 0, and both Bof and Eof stay true.
    EXPECT_EQ(DataSet->MoveBy(1), 0);
    EXPECT_TRUE(DataSet->FieldByName(QStringLiteral("ID"))->IsNull());
    EXPECT_EQ(Link.RecordCount(), 0);
    EXPECT_TRUE(DataSet->GetBookmark().isEmpty());
}

TEST_F(DbFixture, SetRecNoMovesOnlyWhenTheNumberChanges)
{
    Open(20, 5);
    int scrolls = 0;
    DataSet->AfterScroll = [&](TDataSet*) { ++scrolls; };
    // The first SetRecNo moves and fires AfterScroll once; repeating the same number fires
    // nothing.
    DataSet->SetRecNo(15);
    EXPECT_EQ(CurrentId(), 15);
    EXPECT_EQ(scrolls, 1);
    DataSet->SetRecNo(15);
    EXPECT_EQ(scrolls, 1);
}

// Records rejected by the filter after they were fetched: a non-exact resync
// tries the current record, then the next, then the prior, and finally shows
// the dataset empty.
struct TResyncCase
{
    int Current;
    std::vector<int> Rejected;
    // Each case sets the current ID, the IDs the filter later rejects, and the ID expected after
    // Refresh.
    int Expected;  // ID shown afterwards, 0 for an empty dataset
};

// Current 3 stays if it is still accepted, moves to 4 when 3 is rejected, and to 5 when 4 is
// rejected too. The last record, 5, falls back to the prior 4, or to 3 when 4 is also rejected.
// When all five are rejected the dataset shows empty.
TEST_F(DbFixture, ResyncFallsBackToNextThenPriorThenEmpty)
{
    const TResyncCase cases[] = {
        {3, {}, 3},
        {3, {3}, 4},
        {3, {3, 4}, 5},
        {5, {5}, 4},
        {5, {4, 5}, 3},
        {1, {1, 2, 3, 4, 5}, 0},
    };
    std::vector<int> rejected;
    for (const TResyncCase& c : cases)
    {
        SCOPED_TRACE(c.Current);
        rejected.clear();
        // The filter reads the rejected vector by reference, so changing it later affects only the
        // Refresh below.
        DataSet->OnFilterRecord = [&](TDataSet* ds, bool& accept) {
            const int id = ds->FieldByName(QStringLiteral("ID"))->AsInteger();
            accept = std::find(rejected.begin(), rejected.end(), id) == rejected.end();
        };
        DataSet->SetFiltered(true);
        Open(5, 3);
        DataSet->SetRecNo(c.Current);
        ASSERT_EQ(CurrentId(), c.Current);
        // Rejections start only after positioning, so the chosen record can be reached first.
        rejected = c.Rejected;
        DataSet->Refresh();
        if (c.Expected == 0)
            EXPECT_TRUE(DataSet->IsEmpty());
        else
            EXPECT_EQ(CurrentId(), c.Expected);
    }
}

TEST_F(DbFixture, ExactResyncOfAGoneRecordFails)
{
    Open(5, 3);
    DataSet->SetRecNo(3);
    bool reject = false;
    DataSet->OnFilterRecord = [&](TDataSet* ds, bool& accept) { accept = !(reject && ds->FieldByName(QStringLiteral("ID"))->AsInteger() == 3); };
    DataSet->SetFiltered(true);
    DataSet->Refresh();
    reject = true;
    DataSet->UpdateCursorPos();
    // An exact resync needs record 3 itself. With it filtered out, the resync fails instead of
    // falling back to a neighbour as in the test above.
    EXPECT_EQ(ErrorOf([&] { DataSet->Resync(rmExact); }), QStringLiteral("Record not found"));
}

TEST_F(DbFixture, BookmarksReturnToTheRecordCentredOrOnAChosenRow)
{
    Open(20, 5);
    DataSet->SetRecNo(10);
    const TBookmark ten = DataSet->GetBookmark();
    // A bookmark here is four bytes long.
    ASSERT_EQ(ten.size(), 4);
    DataSet->First();
    DataSet->GotoBookmark(ten);
    EXPECT_EQ(CurrentId(), 10);
    EXPECT_EQ(Link.ActiveRecord(), 2);  // centred in five rows

    DataSet->First();
    Link.SetActiveRecord(4);
    // GotoBookmarkInPlace keeps the active row at 4, so the window shows IDs 6 to 10.
    DataSet->GotoBookmarkInPlace(ten);
    EXPECT_EQ(CurrentId(), 10);
    EXPECT_EQ(Link.ActiveRecord(), 4);

    // Near the start there are not enough records above the chosen row.
    DataSet->SetRecNo(2);
    const TBookmark two = DataSet->GetBookmark();
    DataSet->Last();
    Link.SetActiveRecord(4);
    // Only ID 1 lies above ID 2, so the record lands on row 1 instead of the chosen row 4.
    DataSet->GotoBookmarkInPlace(two);
    EXPECT_EQ(CurrentId(), 2);
    EXPECT_EQ(Link.ActiveRecord(), 1);
}

TEST_F(DbFixture, BookmarkComparisonAndValidity)
{
    Open(5);
    const TBookmark first = DataSet->GetBookmark();
    DataSet->Next();
    const TBookmark second = DataSet->GetBookmark();
    struct
    {
        TBookmark A, B;
        int Expected;
    } cases[] = {
        {first, second, -1}, {second, first, 1}, {first, first, 0}, {TBookmark(), first, 1}, {first, TBookmark(), -1},
        {TBookmark(), TBookmark(), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DataSet->CompareBookmarks(c.A, c.B), c.Expected);
    EXPECT_TRUE(DataSet->BookmarkValid(second));
    EXPECT_FALSE(DataSet->BookmarkValid(TBookmark()));
}

TEST_F(DbFixture, OpenCloseEventsAndFieldsFromDefinitions)
{
    QStringList events;
    DataSet->BeforeOpen = [&](TDataSet*) { events << "BeforeOpen"; };
    DataSet->AfterOpen = [&](TDataSet*) { events << "AfterOpen"; };
    DataSet->AfterScroll = [&](TDataSet*) { events << "AfterScroll"; };
    DataSet->BeforeClose = [&](TDataSet*) { events << "BeforeClose"; };
    DataSet->AfterClose = [&](TDataSet*) { events << "AfterClose"; };
    Link.Clear();
    DataSet->Load(NumberColumns(), NumberRows(3));
    // Load opens the dataset, and opening fires BeforeOpen, AfterOpen, then AfterScroll; the
    // link's first entry is "active".
    EXPECT_EQ(events.join(u','), QStringLiteral("BeforeOpen,AfterOpen,AfterScroll"));
    EXPECT_EQ(Link.Log.front(), QStringLiteral("active"));
    // Without persistent fields, fields are made from the column definitions: an integer field and
    // a string field.
    EXPECT_TRUE(DataSet->DefaultFields());
    ASSERT_EQ(DataSet->FieldCount(), 2);
    EXPECT_TRUE(Is<TIntegerField>(DataSet->Fields()->Fields(0)));
    EXPECT_TRUE(Is<TStringField>(DataSet->Fields()->Fields(1)));
    // The lookup ignores case, and field numbers start at 1, so Name is 2.
    EXPECT_EQ(DataSet->FieldByName(QStringLiteral("name"))->FieldNo(), 2);
    EXPECT_EQ(ErrorOf([&] { DataSet->FieldByName(QStringLiteral("Missing")); }),
              QStringLiteral("Field 'Missing' not found"));
    events.clear();
    DataSet->Close();
    EXPECT_EQ(events.join(u','), QStringLiteral("BeforeClose,AfterClose"));
    EXPECT_EQ(DataSet->FieldCount(), 0);  // automatic fields go with the cursor
    EXPECT_EQ(Link.Log.back(), QStringLiteral("inactive"));
}

TEST_F(DbFixture, PersistentFieldsStayAndUnknownOnesFailToBind)
{
    DataSet->Columns = NumberColumns();
    DataSet->Rows = NumberRows(2);
    // A persistent field bound before Open restricts the dataset to that one field. It reads "N1"
    // and stays after Close.
    auto* name = new TStringField(DataSet);
    name->SetFieldName(QStringLiteral("Name"));
    name->SetDataSet(DataSet);
    DataSet->Open();
    EXPECT_FALSE(DataSet->DefaultFields());
    EXPECT_EQ(DataSet->FieldCount(), 1);
    EXPECT_EQ(name->AsString(), QStringLiteral("N1"));
    DataSet->Close();
    EXPECT_EQ(DataSet->FieldCount(), 1);

    auto* ghost = new TIntegerField(DataSet);
    ghost->SetFieldName(QStringLiteral("Ghost"));
    ghost->SetDataSet(DataSet);
    // A persistent field with no matching column makes Open fail, and the dataset is left closed
    // with no buffers.
    EXPECT_EQ(ErrorOf([&] { DataSet->Open(); }), QStringLiteral("Field 'Ghost' not found"));
    EXPECT_FALSE(DataSet->Active());
    EXPECT_EQ(DataSet->LiveBuffers(), 0);
}

}  // namespace

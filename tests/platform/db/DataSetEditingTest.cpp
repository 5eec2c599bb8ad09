// Editing: insert and append placement, post and delete errors, silent
// aborts, browse-mode checks and the errors of forbidden operations.

#include "DbTestSupport.h"

namespace {

// Joins the first column of each stored row in storage order. For example, inserting 99 before
// record 2 of 3 gives "1,99,2,3".
QString StoredIds(const TTestDataSet* ds)
{
    QStringList ids;
    for (const auto& row : ds->Rows)
        ids << VarToStr(row[0]);
    return ids.join(u',');
}

struct TPlacementCase
{
    int Rows;
    int Current;  // record number before the insert (ignored when empty)
    bool Append;
    // The expected buffer flag of the new record right after Insert or Append.
    TBookmarkFlag Flag;
    int BookmarkPosition;  // -1: not checked
    const char* Stored;    // IDs after posting ID 99
};

// Inserting at record 2, 1 or 3 of three rows stores 99 before that record, at bookmark positions
// 1, 0 and 2. Append always goes last with bfEOF. On an empty dataset, Insert is flagged bfBOF and
// Append bfEOF, and both store just "99".
TEST_F(DbFixture, InsertAndAppendPlaceTheNewRecord)
{
    const TPlacementCase cases[] = {
        {3, 2, false, bfInserted, 1, "1,99,2,3"},
        {3, 1, false, bfInserted, 0, "99,1,2,3"},
        {3, 3, false, bfInserted, 2, "1,2,99,3"},
        {3, 2, true, bfEOF, -1, "1,2,3,99"},
        {0, 0, false, bfBOF, -1, "99"},
        {0, 0, true, bfEOF, -1, "99"},
    };
    for (const TPlacementCase& c : cases)
    {
        SCOPED_TRACE(QStringLiteral("rows %1 current %2 append %3").arg(c.Rows).arg(c.Current).arg(c.Append).toStdString());
        Open(c.Rows, 4);
        // An empty dataset has no record to move to, so positioning is skipped.
        if (c.Rows > 0)
            DataSet->SetRecNo(c.Current);
        if (c.Append)
            DataSet->Append();
        else
            DataSet->Insert();
        // ASSERT stops this case if neither call entered insert mode, since the checks after it
        // need dsInsert.
        ASSERT_EQ(DataSet->State(), dsInsert);
        const int row = DataSet->ActiveRecord();
        EXPECT_EQ(DataSet->BufferFlag(row), c.Flag);
        if (c.BookmarkPosition >= 0)
            EXPECT_EQ(DataSet->BufferPosition(row), c.BookmarkPosition);
        // An inserted record is empty and shows no record number.
        EXPECT_TRUE(DataSet->FieldByName(QStringLiteral("ID"))->IsNull());
        // While inserting, the record number is -1 even though the window has a current row.
        EXPECT_EQ(DataSet->RecNo(), -1);
        DataSet->FieldByName(QStringLiteral("ID"))->SetAsInteger(99);
        DataSet->Post();
        EXPECT_EQ(DataSet->State(), dsBrowse);
        EXPECT_EQ(StoredIds(DataSet), QString::fromLatin1(c.Stored));
        // After posting, the new record is the current one wherever it was stored.
        EXPECT_EQ(CurrentId(), 99);
    }
}

TEST_F(DbFixture, InsertKeepsTheRowsAroundTheNewRecordAndCancelRestoresThem)
{
    Open(10, 4);
    DataSet->SetRecNo(3);
    const int rowBefore = Link.ActiveRecord();
    DataSet->Insert();
    // The new record takes the window row held by the record that was current before.
    EXPECT_EQ(Link.ActiveRecord(), rowBefore);
    // The record that was current is now shown just below the new one.
    Link.SetActiveRecord(rowBefore + 1);
    EXPECT_EQ(CurrentId(), 3);
    // The row pointer goes back to the inserted record before Cancel is called.
    Link.SetActiveRecord(rowBefore);
    DataSet->Cancel();
    EXPECT_EQ(DataSet->State(), dsBrowse);
    // Cancel drops the new record, ID 3 is current again and all ten rows remain.
    EXPECT_EQ(CurrentId(), 3);
    EXPECT_EQ(DataSet->Rows.size(), 10u);
}

TEST_F(DbFixture, InsertAndPostFireTheirEventsInOrder)
{
    Open(2);
    QStringList events;
    DataSet->BeforeInsert = [&](TDataSet*) { events << "BeforeInsert"; };
    DataSet->BeforeScroll = [&](TDataSet*) { events << "BeforeScroll"; };
    DataSet->OnNewRecord = [&](TDataSet* ds) {
        events << "OnNewRecord";
        // OnNewRecord runs between BeforeScroll and AfterInsert and may fill in default values.
        ds->FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("fresh"));
    };
    DataSet->AfterInsert = [&](TDataSet*) { events << "AfterInsert"; };
    DataSet->AfterScroll = [&](TDataSet*) { events << "AfterScroll"; };
    DataSet->BeforePost = [&](TDataSet*) { events << "BeforePost"; };
    DataSet->AfterPost = [&](TDataSet*) { events << "AfterPost"; };
    DataSet->Insert();
    // Values set by OnNewRecord do not count as a modification.
    EXPECT_FALSE(DataSet->Modified());
    DataSet->FieldByName(QStringLiteral("ID"))->SetAsInteger(7);
    EXPECT_TRUE(DataSet->Modified());
    DataSet->Post();
    // Insert fires five events in this order; Post then adds BeforePost and AfterPost.
    EXPECT_EQ(events.join(u','),
              QStringLiteral("BeforeInsert,BeforeScroll,OnNewRecord,AfterInsert,AfterScroll,BeforePost,AfterPost"));
    // The default from OnNewRecord survives the post.
    EXPECT_EQ(DataSet->FieldByName(QStringLiteral("Name"))->AsString(), QStringLiteral("fresh"));
}

struct TPostErrorCase
{
    TDataAction Action;
    const char* Outcome;  // "raised", "aborted" or "posted"
};

// For each action, the first internal post fails with "disk full" and OnPostError picks the
// action. daFail rethrows the error, daAbort ends in EAbort, and daRetry posts again.
TEST_F(DbFixture, PostErrorEventRetriesAbortsOrFails)
{
    const TPostErrorCase cases[] = {{daFail, "raised"}, {daAbort, "aborted"}, {daRetry, "posted"}};
    for (const TPostErrorCase& c : cases)
    {
        SCOPED_TRACE(c.Outcome);
        Open(3);
        int attempts = 0;
        // Throws only on the first attempt, so a retried post succeeds on the second.
        DataSet->OnInternalPost = [&] {
            if (++attempts == 1)
                throw EDatabaseError(QStringLiteral("disk full"));
        };
        QString seen;
        DataSet->OnPostError = [&](TDataSet*, EDatabaseError& e, TDataAction& action) {
            seen = e.Message();
            action = c.Action;
        };
        DataSet->Edit();
        DataSet->FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("changed"));
        QString outcome = QStringLiteral("posted");
        try
        {
            DataSet->Post();
        }
        catch (const EAbort&)
        {
            outcome = QStringLiteral("aborted");
        }
        catch (const EDatabaseError& e)
        {
            outcome = QStringLiteral("raised");
            EXPECT_EQ(e.Message(), QStringLiteral("disk full"));
        }
        EXPECT_EQ(seen, QStringLiteral("disk full"));
        EXPECT_EQ(outcome, QString::fromLatin1(c.Outcome));
        if (outcome == QLatin1String("posted"))
        {
            // A retry means exactly two attempts, and row index 0 now holds "changed".
            EXPECT_EQ(attempts, 2);
            EXPECT_EQ(DataSet->State(), dsBrowse);
            EXPECT_EQ(VarToStr(DataSet->Rows[0][1]), QStringLiteral("changed"));
        }
        else
        {
            // A failed or aborted post leaves the dataset in dsEdit, with the stored row still
            // "N1".
            EXPECT_EQ(DataSet->State(), dsEdit);
            EXPECT_EQ(VarToStr(DataSet->Rows[0][1]), QStringLiteral("N1"));
            DataSet->Cancel();
        }
        // The handlers are cleared so they do not run in the next case, which posts after a new
        // Open.
        DataSet->OnInternalPost = nullptr;
        DataSet->OnPostError = nullptr;
    }
}

TEST_F(DbFixture, SilentAbortFromPostOrDeleteChangesNothingAndReportsNothing)
{
    int reported = 0;
    // Failures are counted through a replacement reporter; the previous reporter is put back at
    // the end.
    const TExceptionReporter previous = SetExceptionReporter([&](const Exception&) { ++reported; });
    Open(3);
    DataSet->OnInternalPost = [] { throw EAbort(QString()); };
    DataSet->OnInternalDelete = [] { throw EAbort(QString()); };
    bool errorEvent = false;
    DataSet->OnPostError = [&](TDataSet*, EDatabaseError&, TDataAction&) { errorEvent = true; };
    // Delete errors share the post-error handler, so a single flag would catch either event.
    DataSet->OnDeleteError = DataSet->OnPostError;

    DataSet->Edit();
    DataSet->FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("x"));
    // The EAbort from the internal post passes straight out of Post; the dataset stays in dsEdit
    // and keeps the typed "x".
    EXPECT_THROW(DataSet->Post(), EAbort);
    EXPECT_EQ(DataSet->State(), dsEdit);
    EXPECT_EQ(DataSet->FieldByName(QStringLiteral("Name"))->AsString(), QStringLiteral("x"));
    DataSet->Cancel();

    // An aborted delete keeps all three rows, and ID 1 stays current.
    EXPECT_THROW(DataSet->Delete(), EAbort);
    EXPECT_EQ(DataSet->State(), dsBrowse);
    EXPECT_EQ(DataSet->Rows.size(), 3u);
    EXPECT_EQ(CurrentId(), 1);
    // EAbort neither raises the error events nor reaches the reporter.
    EXPECT_FALSE(errorEvent);
    EXPECT_EQ(reported, 0);
    SetExceptionReporter(previous);
}

TEST_F(DbFixture, DeleteResyncsToTheNextOrPriorRecord)
{
    Open(3, 3);
    DataSet->SetRecNo(2);
    // Deleting ID 2 of 1, 2, 3 leaves "1,3" and moves to the next record, 3.
    DataSet->Delete();
    EXPECT_EQ(StoredIds(DataSet), QStringLiteral("1,3"));
    EXPECT_EQ(CurrentId(), 3);
    // ID 3 is now last, so deleting it falls back to the prior record, 1.
    DataSet->Delete();
    EXPECT_EQ(CurrentId(), 1);
    DataSet->Delete();
    EXPECT_TRUE(DataSet->IsEmpty());
    // Delete on an empty dataset fails with a fixed message instead of doing nothing.
    EXPECT_EQ(ErrorOf([&] { DataSet->Delete(); }),
              QStringLiteral("Cannot perform this operation on an empty dataset"));
}

TEST_F(DbFixture, CheckBrowseModePostsModifiedEditsAndCancelsOthers)
{
    Open(3);
    DataSet->Edit();
    DataSet->FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("kept"));
    DataSet->Next();  // leaving the record checks browse mode
    EXPECT_EQ(DataSet->State(), dsBrowse);
    // Leaving a modified edit posts it, so row index 0 stores "kept".
    EXPECT_EQ(VarToStr(DataSet->Rows[0][1]), QStringLiteral("kept"));

    int posts = 0;
    DataSet->BeforePost = [&](TDataSet*) { ++posts; };
    DataSet->Edit();
    // The edit is unmodified, so CheckBrowseMode cancels it: BeforePost is not called and the
    // state returns to browse.
    DataSet->CheckBrowseMode();
    EXPECT_EQ(posts, 0);
    EXPECT_EQ(DataSet->State(), dsBrowse);

    // A link writes its pending value when asked, which makes the edit modified.
    Link.OnUpdate = [&] { DataSet->FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("typed")); };
    // The dataset is on ID 2 after the Next above. CheckBrowseMode asks the link to update,
    // OnUpdate writes Name, the edit becomes modified and is posted once into row index 1.
    DataSet->Edit();
    DataSet->CheckBrowseMode();
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(VarToStr(DataSet->Rows[1][1]), QStringLiteral("typed"));
}

TEST_F(DbFixture, RequiredFieldsAreCheckedBeforeStoring)
{
    DataSet->SetName(QStringLiteral("Table1"));
    Link.SetBufferCount(1);
    // The true in the ID definition makes ID required, as the error below shows.
    DataSet->Load({{QStringLiteral("ID"), ftInteger, 0, true}, {QStringLiteral("Name"), ftString, 10}}, NumberRows(1));
    DataSet->Append();
    DataSet->FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("no id"));
    // The message starts with the dataset name set above.
    EXPECT_EQ(ErrorOf([&] { DataSet->Post(); }), QStringLiteral("Table1: Field 'ID' must have a value"));
    EXPECT_EQ(DataSet->State(), dsInsert);
    // The failed post stores nothing and leaves the new record in dsInsert.
    EXPECT_EQ(DataSet->Rows.size(), 1u);
}

// Each case opens two rows, runs one forbidden call and compares the error text.
TEST_F(DbFixture, ForbiddenOperationsFailWithFixedMessages)
{
    struct
    {
        const char* What;
        std::function<void()> Call;
        const char* Message;
    } cases[] = {
        {"write in browse", [&] { DataSet->FieldByName(QStringLiteral("ID"))->SetAsInteger(5); },
         "Dataset not in edit or insert mode"},
        {"post in browse", [&] { DataSet->Post(); }, "Dataset not in edit or insert mode"},
        {"size while open", [&] { DataSet->FieldByName(QStringLiteral("Name"))->SetSize(5); },
         "Cannot perform this operation on an open dataset"},
        {"edit read-only", [&] { DataSet->ReadOnly = true; DataSet->Edit(); }, "Cannot modify a read-only dataset"},
        {"insert read-only", [&] { DataSet->ReadOnly = true; DataSet->Insert(); }, "Cannot modify a read-only dataset"},
        {"move closed", [&] { DataSet->Close(); DataSet->Next(); }, "Cannot perform this operation on a closed dataset"},
        {"read-only field", [&] {
             // A read-only field still lets the dataset enter edit; only the write to that field
             // fails.
             DataSet->FieldByName(QStringLiteral("ID"))->SetReadOnly(true);
             DataSet->Edit();
             DataSet->FieldByName(QStringLiteral("ID"))->SetAsInteger(5);
         },
         "Field 'ID' cannot be modified"},
    };
    // ReadOnly is reset on each pass because some cases set it. Cancel runs only when the dataset
    // is still open, since the "move closed" case closes it.
    for (auto& c : cases)
    {
        SCOPED_TRACE(c.What);
        DataSet->ReadOnly = false;
        Open(2);
        EXPECT_EQ(ErrorOf(c.Call), QString::fromLatin1(c.Message));
        if (DataSet->Active())
            DataSet->Cancel();
    }
}

TEST_F(DbFixture, EditOfAnEmptyDatasetInsertsAndValidateSeesTheNewValue)
{
    Open(0);
    // Edit on an empty dataset enters dsInsert instead of dsEdit.
    DataSet->Edit();
    EXPECT_EQ(DataSet->State(), dsInsert);
    TField* id = DataSet->FieldByName(QStringLiteral("ID"));
    Variant seen;
    // OnValidate sees the new value through Value() before it is stored. Throwing refuses the
    // write.
    id->OnValidate = [&](TField* f) {
        seen = f->Value();
        if (f->AsInteger() < 0)
            throw EDatabaseError(QStringLiteral("negative"));
    };
    id->SetAsInteger(4);
    EXPECT_EQ(seen.AsInteger(), 4);
    EXPECT_EQ(ErrorOf([&] { id->SetAsInteger(-1); }), QStringLiteral("negative"));
    EXPECT_EQ(id->AsInteger(), 4);  // the refused value was not stored
}

TEST_F(DbFixture, AppendRecordStoresValuesInFieldOrder)
{
    Open(1);
    // Values go to fields by position: ID 5 and Name "five", appended after ID 1.
    DataSet->AppendRecord({Variant(5), Variant(QStringLiteral("five"))});
    // The append left the new record current at index 1, so InsertRecord stores before it: rows
    // become 1, null, 5. A default Variant leaves ID null.
    DataSet->InsertRecord({Variant(), Variant(QStringLiteral("no id"))});
    EXPECT_EQ(DataSet->Rows.size(), 3u);
    EXPECT_EQ(VarToStr(DataSet->Rows[1][1]), QStringLiteral("no id"));
    EXPECT_TRUE(DataSet->Rows[1][0].IsNull());
    EXPECT_EQ(VarToStr(DataSet->Rows[2][1]), QStringLiteral("five"));
}

}  // namespace

// A control that reacts to a post by editing again (here: the data change
// the post announces) would write into whatever record is current by then.
// Inside a post, Edit, Insert, Append, Delete and Post are refused; after
// it (AfterPost) they work as usual.
TEST_F(DbFixture, RecordsCannotChangeWhileARecordIsBeingPosted)
{
    Open(5, 5);
    QStringList refused;
    bool reacting = false;
    // Data changes also fire outside the post under test. The reacting flag and Posting() limit
    // the attempts to the change announced inside Post.
    Source->OnDataChange = [&](TObject*, TField*) {
        if (!reacting || !DataSet->Posting())
            return;
        // Each of the five calls is tried in turn, and its error text is collected through
        // ErrorOf.
        for (const auto& change : std::vector<std::function<void()>>{
                 [&] { DataSet->Edit(); }, [&] { DataSet->Insert(); }, [&] { DataSet->Append(); },
                 [&] { DataSet->Delete(); }, [&] { DataSet->Post(); }})
            refused << ErrorOf(change);
    };
    // The record being posted is ID 2, at row index 1.
    DataSet->Next();
    DataSet->Edit();
    DataSet->FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("posted"));
    reacting = true;
    DataSet->Post();
    reacting = false;
    ASSERT_EQ(refused.size(), 5);
    for (const QString& message : refused)
        EXPECT_EQ(message, QStringLiteral("Cannot change records while a record is being posted"));
    EXPECT_EQ(DataSet->State(), dsBrowse);
    EXPECT_FALSE(DataSet->Posting());
    EXPECT_EQ(DataSet->Rows.size(), 5u);
    // The refused calls left the other records alone: only row index 1 changed, and row index 0
    // still holds "N1".
    EXPECT_EQ(DataSet->Rows[1][1].AsString(), QStringLiteral("posted"));
    EXPECT_EQ(DataSet->Rows[0][1].AsString(), QStringLiteral("N1"));

    // AfterPost may edit again.
    DataSet->AfterPost = [](TDataSet* D) {
        if (D->FieldByName(QStringLiteral("ID"))->AsInteger() == 2)
            D->Edit();
    };
    DataSet->Edit();
    DataSet->FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("again"));
    DataSet->Post();
    EXPECT_EQ(DataSet->State(), dsEdit);
}

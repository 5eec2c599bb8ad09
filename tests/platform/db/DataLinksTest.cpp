// Data sources, data links, disabled controls, master links and field links.

#include "DbTestSupport.h"

namespace {

// Two nested DisableControls calls need two EnableControls before anything reaches the link. The
// two Next calls from record 1 in a three-row window are merged into one "changed" entry, and the
// link's active row ends at 2.
TEST_F(DbFixture, DisabledControlsHoldBackEventsUntilTheLastEnable)
{
    Open(10, 3);
    DataSet->DisableControls();
    DataSet->DisableControls();
    DataSet->Next();
    DataSet->Next();
    DataSet->EnableControls();
    // Only one of the two EnableControls calls has run, so controls are still disabled and nothing
    // has been sent yet.
    EXPECT_TRUE(Link.Log.isEmpty());
    EXPECT_TRUE(DataSet->ControlsDisabled());
    DataSet->EnableControls();
    EXPECT_EQ(Link.Log.join(u','), QStringLiteral("changed"));
    EXPECT_EQ(Link.ActiveRecord(), 2);

    // A layout change or a state change made meanwhile is what enabling sends.
    Link.Clear();
    DataSet->DisableControls();
    // Hiding a field changes the layout; while controls are disabled the link hears nothing of it.
    DataSet->FieldByName(QStringLiteral("Name"))->SetVisible(false);
    EXPECT_TRUE(Link.Log.isEmpty());
    DataSet->EnableControls();
    ASSERT_FALSE(Link.Log.isEmpty());
    // Only the last entry is pinned to "layout"; entries sent before it are not checked.
    EXPECT_EQ(Link.Log.back(), QStringLiteral("layout"));

    Link.Clear();
    DataSet->DisableControls();
    // Edit switches the dataset to dsEdit, but the link's Editing flag stays false until controls
    // are enabled again.
    DataSet->Edit();
    EXPECT_FALSE(Link.Editing());
    DataSet->EnableControls();
    EXPECT_TRUE(Link.Editing());
    // Enabling sends the held state change first and then a data change.
    EXPECT_EQ(Link.Log.join(u','), QStringLiteral("editing,changed"));
    DataSet->Cancel();
}

TEST_F(DbFixture, DataSourceFollowsStateAndReportsChanges)
{
    QStringList events;
    // The handler reads the state from the source, so each entry shows the state after the change.
    // Browse logs as 1 and edit as 2 here.
    Source->OnStateChange = [&](TObject*) { events << QStringLiteral("state %1").arg(int(Source->State())); };
    // A null field marks a whole-record change; a non-null field names the single field that was
    // set.
    Source->OnDataChange = [&](TObject*, TField* f) { events << (f ? QStringLiteral("data ") + f->FieldName() : QStringLiteral("data")); };
    Open(3);
    EXPECT_EQ(events.join(u','), QStringLiteral("state 1"));
    events.clear();
    DataSet->Edit();
    DataSet->FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("x"));
    DataSet->Cancel();
    // Edit gives "state 2" and a record "data", setting Name gives "data Name", and Cancel gives
    // "state 1" plus "data" for the restored values.
    EXPECT_EQ(events.join(u','), QStringLiteral("state 2,data,data Name,state 1,data"));

    // A disabled source shows its links an inactive dataset.
    Source->SetEnabled(false);
    // Only the source was switched off, yet the link reports inactive and the source reports
    // dsInactive.
    EXPECT_FALSE(Link.Active());
    EXPECT_EQ(Source->State(), dsInactive);
    Source->SetEnabled(true);
    EXPECT_TRUE(Link.Active());

    // Edit through a link works only with AutoEdit.
    Source->SetAutoEdit(false);
    // With AutoEdit off, Link.Edit returns false and leaves the dataset in dsBrowse.
    EXPECT_FALSE(Link.Edit());
    EXPECT_EQ(DataSet->State(), dsBrowse);
    Source->SetAutoEdit(true);
    EXPECT_TRUE(Link.Edit());
    EXPECT_EQ(DataSet->State(), dsEdit);
    DataSet->Cancel();
    // A read-only link refuses Edit even though AutoEdit is on.
    Link.SetReadOnly(true);
    EXPECT_FALSE(Link.Edit());
}

TEST_F(DbFixture, FieldChangeRecomputesAndNotifiesTheRecordOnce)
{
    Open(3);
    DataSet->Edit();
    Link.Clear();
    // One field write in edit mode reaches the link as a single "record Name" entry.
    DataSet->FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("y"));
    EXPECT_EQ(Link.Log.join(u','), QStringLiteral("record Name"));
    // While the link writes its own value, it is not told about it.
    Link.Clear();
    // OnUpdate runs inside UpdateRecord, so this write comes from the link itself.
    Link.OnUpdate = [&] { DataSet->FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("z")); };
    Link.UpdateRecord();
    // The write made during UpdateRecord is not echoed back to the same link.
    EXPECT_TRUE(Link.Log.isEmpty());
    DataSet->Cancel();
}

TEST_F(DbFixture, CircularDataLinksAreRefused)
{
    auto* other = new TTestDataSet(Root.get());
    auto* otherSource = new TDataSource(Root.get());
    otherSource->SetDataSet(other);
    // After this, DataSet follows otherSource, which is fed by other.
    DataSet->SetMasterSource(otherSource);  // DataSet follows other
    // If other followed Source, which feeds DataSet, the chain would loop other to DataSet to
    // other.
    EXPECT_EQ(ErrorOf([&] { other->SetMasterSource(Source); }), QStringLiteral("Circular datalinks are not allowed"));
    // A dataset following its own source is the shortest loop.
    EXPECT_EQ(ErrorOf([&] { other->SetMasterSource(otherSource); }),
              QStringLiteral("Circular datalinks are not allowed"));
    // A data source cannot be given a dataset that it feeds.
    auto* third = new TDataSource(Root.get());
    // A second source on the same dataset creates no loop, so this is accepted.
    third->SetDataSet(other);
    // DataSet already follows otherSource, so feeding DataSet into otherSource would make it
    // follow itself.
    EXPECT_EQ(ErrorOf([&] { otherSource->SetDataSet(DataSet); }), QStringLiteral("Circular datalinks are not allowed"));
}

// The master is the fixture's three-row dataset with IDs 1 to 3. Detail rows group by MasterID: 1
// has a and b, 2 has c, and 3 has d, e and f.
class MasterDetail : public DbFixture
{
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        Open(3);
        Detail = new TTestDataSet(Root.get());
        Detail->Columns = {{QStringLiteral("MasterID"), ftInteger}, {QStringLiteral("Item"), ftString, 10}};
        Detail->Rows = {{1, "a"}, {1, "b"}, {2, "c"}, {3, "d"}, {3, "e"}, {3, "f"}};
        // DetailField names the detail column that is matched against the master field ID set just
        // below.
        Detail->DetailField = QStringLiteral("MasterID");
        Detail->MasterLink().SetFieldNames(QStringLiteral("ID"));
        Detail->SetMasterSource(Source);
        Detail->Open();
    }

    // Walks the detail from First to Eof and joins the Item values. It leaves the detail cursor at
    // Eof.
    QString Items()
    {
        QStringList items;
        Detail->First();
        while (!Detail->Eof())
        {
            items << Detail->FieldByName(QStringLiteral("Item"))->AsString();
            Detail->Next();
        }
        return items.join(u',');
    }

    TTestDataSet* Detail = nullptr;
};

TEST_F(MasterDetail, DetailFollowsTheMasterRecordAndItsKeyField)
{
    // The name list "ID" resolves to exactly one master field.
    ASSERT_EQ(Detail->MasterLink().Fields().size(), 1u);
    EXPECT_EQ(Items(), QStringLiteral("a,b"));
    // MasterChanges counts master notices to the detail. A single Next adds exactly one.
    const int changes = Detail->MasterChanges;
    DataSet->Next();
    EXPECT_EQ(Detail->MasterChanges, changes + 1);
    EXPECT_EQ(Items(), QStringLiteral("c"));
    DataSet->Last();
    EXPECT_EQ(Items(), QStringLiteral("d,e,f"));

    // Changing the key field tells the detail at once; other fields do not.
    DataSet->Edit();
    const int before = Detail->MasterChanges;
    // Name is not a link field, so changing it sends no notice.
    DataSet->FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("other"));
    EXPECT_EQ(Detail->MasterChanges, before);
    // Writing the key field notifies the detail immediately, before any post, and the detail
    // switches to ID 1's rows.
    DataSet->FieldByName(QStringLiteral("ID"))->SetAsInteger(1);
    EXPECT_EQ(Detail->MasterChanges, before + 1);
    EXPECT_EQ(Items(), QStringLiteral("a,b"));
    DataSet->Cancel();

    // Losing the master link disables the restriction.
    const int disables = Detail->MasterDisables;
    // Closing the master raises MasterDisables by one and lifts the filter, so all six items show.
    DataSet->Close();
    EXPECT_EQ(Detail->MasterDisables, disables + 1);
    EXPECT_EQ(Items(), QStringLiteral("a,b,c,d,e,f"));
}

TEST_F(MasterDetail, UnknownMasterFieldFails)
{
    // The list fails on its second name, and the field list ends empty rather than keeping ID.
    EXPECT_EQ(ErrorOf([&] { Detail->MasterLink().SetFieldNames(QStringLiteral("ID;Nope")); }),
              QStringLiteral("Field 'Nope' not found"));
    EXPECT_TRUE(Detail->MasterLink().Fields().empty());
}

TEST_F(DbFixture, FieldDataLinkFollowsItsFieldAndWritesOnUpdate)
{
    Open(3);
    TFieldDataLink fieldLink;
    QStringList events;
    fieldLink.OnDataChange = [&](TObject*) { events << QStringLiteral("data"); };
    fieldLink.OnEditingChange = [&](TObject*) { events << QStringLiteral("editing"); };
    QString typed = QStringLiteral("typed");
    // When the link is asked to write its value, OnUpdateData stores the text "typed" in the bound
    // field.
    fieldLink.OnUpdateData = [&](TObject*) { fieldLink.Field()->SetAsString(typed); };
    fieldLink.SetFieldName(QStringLiteral("Name"));
    fieldLink.SetDataSource(Source);
    // The field is resolved once both the name and the source are set.
    ASSERT_NE(fieldLink.Field(), nullptr);
    EXPECT_EQ(fieldLink.Field()->FieldName(), QStringLiteral("Name"));
    EXPECT_TRUE(fieldLink.CanModify());
    events.clear();

    DataSet->Next();
    EXPECT_EQ(events.join(u','), QStringLiteral("data"));
    events.clear();
    EXPECT_TRUE(fieldLink.Edit());
    EXPECT_TRUE(fieldLink.Editing());
    // Modified marks a pending value, so Post calls OnUpdateData first and row index 1 (ID 2)
    // stores "typed".
    fieldLink.Modified();
    DataSet->Post();
    EXPECT_EQ(VarToStr(DataSet->Rows[1][1]), QStringLiteral("typed"));
    EXPECT_FALSE(fieldLink.Editing());

    // Reset drops a pending change.
    fieldLink.Edit();
    fieldLink.Modified();
    // Reset discards the pending mark without writing anything.
    fieldLink.Reset();
    EXPECT_FALSE(fieldLink.IsModified());
    DataSet->Cancel();

    // A focus request reaches the link of the field's control.
    int focusRequests = 0;
    fieldLink.OnFocusControl = [&](TFieldDataLink*) { ++focusRequests; return true; };
    // A focus request on ID does not reach a link bound to Name; the request on Name calls
    // OnFocusControl once.
    DataSet->FieldByName(QStringLiteral("ID"))->FocusControl();
    EXPECT_EQ(focusRequests, 0);
    DataSet->FieldByName(QStringLiteral("Name"))->FocusControl();
    EXPECT_EQ(focusRequests, 1);

    EXPECT_EQ(ErrorOf([&] { fieldLink.SetFieldName(QStringLiteral("Nope")); }), QStringLiteral("Field 'Nope' not found"));
    // Detaches the local link from Source before it goes out of scope.
    fieldLink.SetDataSource(nullptr);
}

}  // namespace

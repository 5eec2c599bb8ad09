// TPmData: what the handlers see, and what the dataset can do with the
// handlers it has.

#include "PmDataTestTable.h"

#include "platform/db/ObjectFields.h"

namespace PmDataTest {
namespace {

// Fixture with two stored rows, ids 1 and 2, named one and two.
class PmDataEvents : public PmDataTable
{
protected:
    void SetUp() override
    {
        PmDataTable::SetUp();
        Add(1, "one", 1);
        Add(2, "two", 2);
    }
};

// DataReaded needs both a count handler and a value handler. Removing OnGetFieldData turns it off,
// and adding both to a bare dataset turns it on. DataStored turns off once OnDeleteRecord is
// removed, and it is off for a dataset that has only those two reading handlers.
TEST_F(PmDataEvents, CapabilitiesFollowTheAssignedHandlers)
{
    EXPECT_TRUE(Data->DataReaded());
    EXPECT_TRUE(Data->DataStored());
    Data->OnDeleteRecord = nullptr;
    EXPECT_TRUE(Data->DataReaded());
    EXPECT_FALSE(Data->DataStored());
    Data->OnGetFieldData = nullptr;
    EXPECT_FALSE(Data->DataReaded());

    TPmData bare(nullptr);
    EXPECT_FALSE(bare.DataReaded());
    EXPECT_FALSE(bare.DataStored());
    bare.OnCountRecords = [](TDataSet*, int&) {};
    bare.OnGetFieldData = [](TDataSet*, int, TField*, Variant&) {};
    EXPECT_TRUE(bare.DataReaded());
    EXPECT_FALSE(bare.DataStored());
}

// With no insert or delete handler, Post raises EAbort before any set call and the dataset stays
// in dsInsert. Delete raises EAbort as well. The record count, the names and DataChanged all stay
// as they were.
TEST_F(PmDataEvents, WithoutInsertOrDeleteHandlersNothingIsPretendedStored)
{
    Data->OnInsertRecord = nullptr;
    Data->OnDeleteRecord = nullptr;
    Data->Open();
    Data->Append();
    F("Name")->SetAsString(QStringLiteral("lost?"));
    EXPECT_THROW(Data->Post(), EAbort);
    EXPECT_EQ(Data->RecordCount(), 2);
    EXPECT_EQ(Data->State(), dsInsert);
    EXPECT_FALSE(Log.contains(QStringLiteral("set 2 Name=lost?")));
    Data->Cancel();
    EXPECT_THROW(Data->Delete(), EAbort);
    EXPECT_EQ(Data->RecordCount(), 2);
    EXPECT_EQ(Names(), QStringLiteral("one,two"));
    EXPECT_FALSE(Data->DataChanged());
}

// CanModify needs an OnSetFieldData handler and ReadOnly off. Without them Edit and Append raise
// EDatabaseError.
TEST_F(PmDataEvents, WithoutSetFieldDataTheDatasetCannotModify)
{
    Data->OnSetFieldData = nullptr;
    Data->Open();
    EXPECT_FALSE(Data->CanModify());
    try {
        Data->Edit();
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot modify a read-only dataset"));
    }
    EXPECT_THROW(Data->Append(), EDatabaseError);
    Data->OnSetFieldData = [](TDataSet*, int, TField*, const Variant&) {};
    EXPECT_TRUE(Data->CanModify());
    Data->SetReadOnly(true);
    EXPECT_FALSE(Data->CanModify());
}

// Delete checks CanModify just as Edit does. It is tried once with ReadOnly on and once with the
// set handler removed, and both raise the read-only message and leave both rows.
TEST_F(PmDataEvents, DeleteIsRefusedLikeEditWhenTheDatasetCannotModify)
{
    for (const bool ReadOnly : {true, false}) {
        SCOPED_TRACE(ReadOnly ? "ReadOnly" : "without OnSetFieldData");
        Data->Close();
        Data->SetReadOnly(ReadOnly);
        if (!ReadOnly)
            Data->OnSetFieldData = nullptr;
        Data->Open();
        try {
            Data->Delete();
            FAIL();
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Cannot modify a read-only dataset"));
        }
        EXPECT_EQ(Data->RecordCount(), 2);
        EXPECT_EQ(Names(), QStringLiteral("one,two"));
    }
}

// Probe only brings the protected checks into reach. On a dataset with no handlers each check
// raises its own message.
TEST_F(PmDataEvents, CapabilityChecksRaiseTheirMessages)
{
    struct Probe : TPmData
    {
        using TPmData::CheckDataReaded;
        using TPmData::CheckDataStored;
        using TPmData::TPmData;
    };
    Probe probe(nullptr);
    try {
        probe.CheckDataReaded();
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot perform this operation when dataset cannot being readed"));
    }
    try {
        probe.CheckDataStored();
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot perform this operation when dataset cannot being stored"));
    }
}

// Sorted by Id DESC, the order is 3, 2, 1, so Next reaches "two". Every handler call (get, set and
// delete) gets the stored index 1, not the position in the sorted order.
TEST_F(PmDataEvents, HandlersSeeStoredIndexesWhateverTheOrder)
{
    Add(3, "three", 3);
    LogFetches = true;
    Data->SetIndexFieldNames(QStringLiteral("Id DESC"));
    Data->Open();
    Log.clear();
    Data->Next();
    EXPECT_EQ(F("Name")->AsString(), QStringLiteral("two"));
    EXPECT_EQ(Data->RecordIndex(), 1);
    EXPECT_EQ(Log, QStringList{QStringLiteral("get 1 Name")});
    Data->Edit();
    F("Amount")->SetAsFloat(5);
    Data->Post();
    EXPECT_EQ(Log.last(), QStringLiteral("set 1 Amount=5"));
    Data->Delete();
    EXPECT_EQ(Log.last(), QStringLiteral("delete 1"));
    EXPECT_EQ(Ids(), QStringLiteral("3,1"));
}

// One record whose only value is kept in a local variable: the count is fixed at 1, and get and
// set read and write the variable directly.
TEST_F(PmDataEvents, AOneRecordDatasetOverAVariable)
{
    QString variable = QStringLiteral("start");
    TPmData single(nullptr);
    single.FieldDefs()->Add(QStringLiteral("Value"), ftString, 20);
    single.OnCountRecords = [](TDataSet*, int& Count) { Count = 1; };
    single.OnGetFieldData = [&](TDataSet*, int, TField*, Variant& Value) { Value = variable; };
    single.OnSetFieldData = [&](TDataSet*, int, TField*, const Variant& Value) { variable = VarToStr(Value); };
    single.Open();
    TField* field = single.FieldByName(QStringLiteral("Value"));
    EXPECT_EQ(field->AsString(), QStringLiteral("start"));
    single.Edit();
    field->SetAsString(QStringLiteral("changed"));
    single.Post();
    EXPECT_EQ(variable, QStringLiteral("changed"));
}

// OnCreateNested runs once, when the parent opens, and sets up the nested dataset's handlers.
// Those handlers pick the row's children by the parent's current RecordIndex, so moving the parent
// changes what the nested dataset shows.
TEST_F(PmDataEvents, NestedDatasetsAreMadeByOnCreateNested)
{
    // Each row owns a list of children; the nested dataset shows the current row's.
    std::vector<QStringList> children = {{"a", "b"}, {"c"}};
    TFieldDef* def = Data->FieldDefs()->Add(QStringLiteral("Children"), ftDataSet);
    def->ChildDefs()->Add(QStringLiteral("Child"), ftString, 10);
    int created = 0;
    Data->OnCreateNested = [&](TDataSet*, TDataSet* Nested, TDataSetField* Field) {
        ++created;
        auto* nested = static_cast<TPmData*>(Nested);
        EXPECT_EQ(Field->FieldName(), QStringLiteral("Children"));
        nested->OnCountRecords = [&, nested](TDataSet*, int& Count) {
            Count = int(children[size_t(nested->ParentDataSet()->RecordIndex())].size());
        };
        nested->OnGetFieldData = [&, nested](TDataSet*, int Index, TField*, Variant& Value) {
            Value = children[size_t(nested->ParentDataSet()->RecordIndex())][Index];
        };
    };
    Data->Open();
    auto* field = static_cast<TDataSetField*>(F("Children"));
    TDataSet* nested = field->NestedDataSet();
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(created, 1);
    EXPECT_TRUE(Is<TPmData>(nested));
    nested->Open();
    EXPECT_EQ(nested->RecordCount(), 2);
    EXPECT_EQ(nested->FieldByName(QStringLiteral("Child"))->AsString(), QStringLiteral("a"));
    Data->Next();
    EXPECT_EQ(nested->RecordCount(), 1);
    EXPECT_EQ(nested->FieldByName(QStringLiteral("Child"))->AsString(), QStringLiteral("c"));
    // While the parent inserts, the nested dataset shows nothing.
    Data->Insert();
    EXPECT_TRUE(nested->IsEmpty());
    Data->Cancel();
}

} // namespace
} // namespace PmDataTest

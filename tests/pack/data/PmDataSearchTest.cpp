// Filtering, Locate, Lookup and the master/detail restriction.

#include "PmDataTestTable.h"

namespace PmDataTest {
namespace {

class PmDataSearch : public PmDataTable
{
protected:
    // The base SetUp runs first so that Data exists and is wired to Rows before any Add. The names
    // are chosen so that case and prefixes matter: "Anna" and "anton" differ in case, and "Bert"
    // is a prefix of "Berta". Amounts rise by ten with each id.
    void SetUp() override
    {
        PmDataTable::SetUp();
        Add(1, "Anna", 10);
        Add(2, "Bert", 20);
        Add(3, "anton", 30);
        Add(4, "Berta", 40);
        Add(5, "Carl", 50);
    }
};

TEST_F(PmDataSearch, OnFilterRecordNarrowsWhileFiltered)
{
    // The handler reads the record under test through F. Only id 1 (amount 10) fails the test of
    // more than 15.
    Data->OnFilterRecord = [this](TDataSet*, bool& Accept) { Accept = F("Amount")->AsFloat() > 15; };
    Data->Open();
    // Filtered is still false, so the handler is not consulted yet.
    EXPECT_EQ(Ids(), QStringLiteral("1,2,3,4,5"));
    Data->SetFiltered(true);
    EXPECT_EQ(Ids(), QStringLiteral("2,3,4,5"));
    Data->Last();
    // Last lands on 5. Prior reaches 4 because no rejected record lies between them.
    Data->Prior();
    EXPECT_EQ(F("Id")->AsInteger(), 4);
    // Counts and positions keep referring to the unfiltered order.
    EXPECT_EQ(Data->RecordCount(), 5);
    EXPECT_EQ(Data->RecNo(), 4);
    Data->SetFiltered(false);
    // Turning the filter off puts the cursor back on the first record.
    EXPECT_EQ(Data->RecNo(), 1);
}

TEST_F(PmDataSearch, AFailingFilterIsReportedAndShowsNoRecord)
{
    // The handler throws for every record it is asked about.
    Data->OnFilterRecord = [](TDataSet*, bool&) { throw EConvertError(QStringLiteral("filter broke")); };
    QStringList reported;
    // The exception reporter is swapped for one that collects messages. The previous one is
    // restored right after Open, so only what Open reports is captured.
    const TExceptionReporter previous = SetExceptionReporter([&](const Exception& e) { reported << e.Message(); });
    // The filter is on before Open, so the failure happens during Open's first fetch. Open itself
    // does not throw here: the error reaches the reporter and the dataset shows no record.
    Data->SetFiltered(true);
    Data->Open();
    SetExceptionReporter(previous);
    EXPECT_TRUE(Data->IsEmpty());
    EXPECT_FALSE(reported.isEmpty());
    EXPECT_EQ(reported.first(), QStringLiteral("filter broke"));
}

TEST_F(PmDataSearch, LocateFindsInTheCurrentOrderAndHonoursOptions)
{
    Data->Open();
    // Each case is one Locate call and the id it should land on. A miss must leave the cursor
    // where First put it, on id 1.
    struct Case
    {
        const char* Fields;
        Variant Key;
        TLocateOptions Options;
        int Id;  // 0: not found
    };
    // Worked cases: "Ber" as a partial key stops at Bert (id 2) before Berta. "Ant" is case
    // sensitive, so it matches neither "Anna" nor "anton". The string "4" matches the integer Id
    // 4. Two fields need an array of two keys, so a lone value fails, and a one-element array for
    // one field also fails.
    const Case cases[] = {
        {"Name", Variant("Bert"), {}, 2},
        {"Name", Variant("bert"), {}, 0},
        {"Name", Variant("bert"), loCaseInsensitive, 2},
        {"Name", Variant("Ber"), loPartialKey, 2},
        {"Name", Variant("ant"), loPartialKey, 3},
        {"Name", Variant("Ant"), loPartialKey, 0},
        {"Name", Variant("ANT"), loPartialKey | loCaseInsensitive, 3},
        {"Id", Variant("4"), {}, 4},
        {"Amount", Variant(30), {}, 3},
        {"Name;Id", VarArrayOf({Variant("Berta"), Variant(4)}), {}, 4},
        {"Name;Id", Variant("Berta"), {}, 0},
        {"Name", VarArrayOf({Variant("Berta")}), {}, 0},
        // Partial matching applies to the last key only.
        {"Name;Id", VarArrayOf({Variant("Ber"), Variant(4)}), loPartialKey, 0},
        {"Id;Name", VarArrayOf({Variant(4), Variant("Ber")}), loPartialKey, 4},
    };
    for (const Case& c : cases) {
        Data->First();
        const bool found = Data->Locate(QString::fromLatin1(c.Fields), c.Key, c.Options);
        // Streaming the fields and the key names the failing case in the test output.
        EXPECT_EQ(found, c.Id != 0) << c.Fields << " " << c.Key;
        // On a miss the expected id is 1, the record First left the cursor on.
        EXPECT_EQ(F("Id")->AsInteger(), c.Id != 0 ? c.Id : 1) << c.Fields << " " << c.Key;
    }

    // In a sorted dataset the first match in display order wins.
    Data->SetIndexFieldNames(QStringLiteral("Amount DESC"));
    // By Amount DESC the order is Carl, Berta, anton, Bert, Anna. So "b" (case-insensitive,
    // partial) hits Berta (id 4) before Bert.
    ASSERT_TRUE(Data->Locate(QStringLiteral("Name"), "b", loPartialKey | loCaseInsensitive));
    EXPECT_EQ(F("Id")->AsInteger(), 4);
}

TEST_F(PmDataSearch, LocateSkipsFilteredRecordsAndFiresScrollEventsOnlyWhenFound)
{
    // Id 4 (Berta) is hidden, so a Locate for it cannot succeed.
    Data->OnFilterRecord = [this](TDataSet*, bool& Accept) { Accept = F("Id")->AsInteger() != 4; };
    Data->SetFiltered(true);
    Data->Open();
    // The cursor moves from id 1 to id 2.
    Data->Next();
    QStringList events;
    Data->BeforeScroll = [&](TDataSet*) { events << QStringLiteral("before"); };
    Data->AfterScroll = [&](TDataSet*) { events << QStringLiteral("after"); };
    // On a miss, BeforeScroll still fires, but AfterScroll does not, and the cursor stays on id 2.
    EXPECT_FALSE(Data->Locate(QStringLiteral("Name"), "Berta", TLocateOptions()));
    EXPECT_EQ(F("Id")->AsInteger(), 2);
    EXPECT_EQ(events, QStringList{QStringLiteral("before")});
    // A hit fires BeforeScroll and then AfterScroll.
    EXPECT_TRUE(Data->Locate(QStringLiteral("Name"), "Carl", TLocateOptions()));
    EXPECT_EQ(F("Id")->AsInteger(), 5);
    EXPECT_EQ(events, (QStringList{"before", "before", "after"}));
    // Navigation continues from where the cursor was left.
    Data->Prior();
    // Prior from id 5 skips the hidden id 4 and lands on id 3.
    EXPECT_EQ(F("Id")->AsInteger(), 3);
}

TEST_F(PmDataSearch, FilterChainAsksDetailThenLocateThenTheHandler)
{
    int asked = 0;
    // The handler accepts everything and only counts how often it is asked.
    Data->OnFilterRecord = [&](TDataSet*, bool& Accept) {
        ++asked;
        Accept = true;
    };
    Data->SetFiltered(true);
    Data->Open();
    // The counter is reset so that only the calls made by Locate are counted. Starting from id 1,
    // ids 1 and 2 fail the Id check before the handler would be asked.
    asked = 0;
    // The handler is asked only for records the locate check accepted.
    ASSERT_TRUE(Data->Locate(QStringLiteral("Id"), 3, TLocateOptions()));
    EXPECT_EQ(asked, 2);  // the match, then again when the buffers are refilled
}

TEST_F(PmDataSearch, AMisspeltLocateFieldIsAnErrorNotAMiss)
{
    Data->Open();
    Data->Next();
    try {
        Data->Locate(QStringLiteral("Nmae"), "Bert", TLocateOptions());
        // Reached only if Locate returned instead of throwing.
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Field 'Nmae' not found"));
    }
    // The error leaves the cursor on id 2, where Next put it.
    EXPECT_EQ(F("Id")->AsInteger(), 2);
    // Lookup checks its key field names the same way.
    EXPECT_THROW(Data->Lookup(QStringLiteral("Nmae"), "Bert", QStringLiteral("Id")), EDatabaseError);
}

TEST_F(PmDataSearch, LookupReadsAnotherRecordWithoutMoving)
{
    Data->Open();
    Data->Next();
    int scrolls = 0;
    Data->BeforeScroll = [&](TDataSet*) { ++scrolls; };
    // Lookup returns the result field of the first match. Carl's Amount, 50, reads back as an
    // integer.
    EXPECT_EQ(Data->Lookup(QStringLiteral("Name"), "Carl", QStringLiteral("Amount")).AsInteger(), 50);
    // With two result fields, the result is a variant array in the order the fields were listed.
    const Variant both = Data->Lookup(QStringLiteral("Id"), 3, QStringLiteral("Name;Amount"));
    ASSERT_TRUE(both.IsArray());
    EXPECT_EQ(both.GetElement(0).AsString(), QStringLiteral("anton"));
    // A missing key yields Null, not an error.
    EXPECT_TRUE(Data->Lookup(QStringLiteral("Id"), 99, QStringLiteral("Name")).IsNull());
    EXPECT_EQ(scrolls, 0);
    EXPECT_EQ(F("Id")->AsInteger(), 2);
    Data->Next();
    // Next continues from id 2, so the Lookups left the cursor and its buffers as they were.
    EXPECT_EQ(F("Id")->AsInteger(), 3);
}

// ---- master/detail ----

class PmDataMasterDetail : public PmDataSearch
{
protected:
    // Owner holds the Id of the master record that a detail row belongs to.
    struct TItem
    {
        int Owner;
        QString Text;
    };
    // With owners 1, 2, 1, 3, 2, master 1 shows a1,a2, master 2 shows b1,b2, master 3 shows c1,
    // and masters 4 and 5 show nothing.
    std::vector<TItem> Items;
    TPmData* Detail = nullptr;
    TDataSource* MasterSource = nullptr;
    // Counts detail OnCountRecords calls, to check when the detail recounts.
    int DetailCounts = 0;

    void SetUp() override
    {
        PmDataSearch::SetUp();
        Items = {{1, "a1"}, {2, "b1"}, {1, "a2"}, {3, "c1"}, {2, "b2"}};
        Detail = new TPmData(nullptr);
        Detail->FieldDefs()->Add(QStringLiteral("Owner"), ftInteger);
        Detail->FieldDefs()->Add(QStringLiteral("Text"), ftString, 10);
        Detail->OnCountRecords = [this](TDataSet*, int& Count) {
            ++DetailCounts;
            Count = int(Items.size());
        };
        Detail->OnGetFieldData = [this](TDataSet*, int Index, TField* Field, Variant& Value) {
            // Index addresses the whole Items vector, not the subset visible for the current
            // master. FieldNo 1 is Owner and anything else is Text.
            const TItem& item = Items[size_t(Index)];
            Value = Field->FieldNo() == 1 ? Variant(item.Owner) : Variant(item.Text);
        };
        Detail->OnSetFieldData = [this](TDataSet*, int Index, TField* Field, const Variant& Value) {
            TItem& item = Items[size_t(Index)];
            if (Field->FieldNo() == 1)
                item.Owner = Value.AsInteger();
            else
                item.Text = VarToStr(Value);
        };
        // A new row starts with a default TItem; its Owner is filled in when the record is posted.
        Detail->OnInsertRecord = [this](TDataSet*, int Index) { Items.insert(Items.begin() + Index, TItem{}); };
        Detail->OnDeleteRecord = [this](TDataSet*, int Index) { Items.erase(Items.begin() + Index); };
        MasterSource = new TDataSource(nullptr);
        MasterSource->SetDataSet(Data);
        Detail->SetMasterSource(MasterSource);
        // The master's Id is matched against the detail's Owner.
        Detail->SetMasterFields(QStringLiteral("Id"));
        Detail->SetDetailFields(QStringLiteral("Owner"));
    }

    void TearDown() override
    {
        // Objects are freed in reverse order of wiring: the detail, then its source, then the
        // master in the base TearDown.
        Detail->Free();
        MasterSource->Free();
        PmDataSearch::TearDown();
    }

    // Walks the detail from First to Eof and joins the Text values with commas.
    QString Texts()
    {
        QStringList texts;
        Detail->First();
        while (!Detail->Eof()) {
            texts << Detail->FieldByName(QStringLiteral("Text"))->AsString();
            Detail->Next();
        }
        return texts.join(u',');
    }
};

TEST_F(PmDataMasterDetail, DetailFollowsTheMasterRecord)
{
    Data->Open();
    Detail->Open();
    EXPECT_EQ(Detail->DetailFields(), QStringLiteral("Owner"));
    EXPECT_EQ(Texts(), QStringLiteral("a1,a2"));
    Data->Next();
    EXPECT_EQ(Texts(), QStringLiteral("b1,b2"));
    Data->Last();
    // Master id 5 owns no items.
    EXPECT_EQ(Texts(), QString());
    EXPECT_TRUE(Detail->IsEmpty());

    // A new detail record takes the master's key.
    Data->First();
    // Only Text is set. Post fills Owner from the current master key, 1, and the row ends up last
    // in Items.
    Detail->Append();
    Detail->FieldByName(QStringLiteral("Text"))->SetAsString(QStringLiteral("a3"));
    Detail->Post();
    EXPECT_EQ(Items.back().Owner, 1);
    EXPECT_EQ(Texts(), QStringLiteral("a1,a2,a3"));
}

TEST_F(PmDataMasterDetail, EmptyOrInsertingMasterShowsNoDetailAndDoesNotCount)
{
    Data->Open();
    Detail->Open();
    // Opening the detail counted once.
    EXPECT_EQ(DetailCounts, 1);
    // A master record being inserted has no key yet, so the detail shows nothing and does not ask
    // for a count.
    Data->Insert();
    EXPECT_TRUE(Detail->IsEmpty());
    EXPECT_EQ(Detail->RecordCount(), 0);
    EXPECT_EQ(DetailCounts, 1);
    // Cancel returns the master to id 1, and the detail recounts once.
    Data->Cancel();
    EXPECT_EQ(Texts(), QStringLiteral("a1,a2"));
    EXPECT_EQ(DetailCounts, 2);

    // The master reopens with no rows, so the detail has no master record. It opens empty without
    // ever calling the count handler.
    Rows.clear();
    Data->Close();
    Data->Open();
    Detail->Close();
    DetailCounts = 0;
    Detail->Open();
    EXPECT_TRUE(Detail->IsEmpty());
    EXPECT_EQ(DetailCounts, 0);
}

TEST_F(PmDataMasterDetail, ALinkBackToTheDetailIsRefused)
{
    // The source lives on the stack, and its dataset is cleared before it goes out of scope.
    TDataSource detailSource(nullptr);
    detailSource.SetDataSet(Detail);
    try {
        // Data is already the master of Detail, so making Detail the master of Data would close a
        // loop.
        Data->SetMasterSource(&detailSource);
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Circular datalinks are not allowed"));
    }
    detailSource.SetDataSet(nullptr);
}

TEST_F(PmDataMasterDetail, DetailFieldsDefaultToMasterFields)
{
    // DetailFields still holds "Owner" from SetUp. Once it is cleared, setting MasterFields to
    // "Id" makes DetailFields report "Id".
    Detail->SetMasterFields(QStringLiteral("Owner"));
    EXPECT_EQ(Detail->DetailFields(), QStringLiteral("Owner"));
    Detail->SetDetailFields(QString());
    Detail->SetMasterFields(QStringLiteral("Id"));
    EXPECT_EQ(Detail->DetailFields(), QStringLiteral("Id"));
    // The master is opened first, so the failure comes from the detail's own field lookup.
    Data->Open();
    // The detail has no field "Id": opening fails with the lookup error.
    EXPECT_THROW(Detail->Open(), EDatabaseError);
}

} // namespace
} // namespace PmDataTest

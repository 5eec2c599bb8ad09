// The light list dataset over a small in-memory table.

#include "pack/data/PmCustData.h"
#include "platform/db/Field.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/FieldTypes.h"
#include "tests/TestSupport.h"

#include <gtest/gtest.h>

using PmCustData::TPmCustomData;

namespace {

// Two columns, Name (text) and Qty (integer); counts every call so tests can
// see what the dataset asked for.
class TTestList : public TPmCustomData
{
public:
    // One backing row. Either value may be Null.
    struct TRow { Variant Name, Qty; };

    // Name is a 10-character string field, so longer texts are cut to 10 characters when read; Qty
    // is an integer.
    explicit TTestList(std::vector<TRow> Rows) : FRows(std::move(Rows))
    {
        FieldDefs()->Add("Name", ftString, 10);
        FieldDefs()->Add("Qty", ftInteger);
    }

    // Public so that tests can change the rows behind the dataset's back and inspect what was
    // stored.
    std::vector<TRow> FRows;
    int FCounts = 0;
    int FGets = 0;
    int FSets = 0;
    // When false, DoSetFieldData still counts the call but stores nothing.
    bool FStore = true;

protected:
    // The dataset asks for the count when it opens; the tests expect one call per Open.
    void DoCountRecords(int& Count) override
    {
        ++FCounts;
        Count = int(FRows.size());
    }
    // Index is the zero-based row. A field not named "Name" is read from Qty.
    void DoGetFieldData(int Index, TField* Field, Variant& Data) override
    {
        ++FGets;
        Data = Field->FieldName() == "Name" ? FRows[Index].Name : FRows[Index].Qty;
    }
    // Called at Post once for each field that was assigned; the test with one assigned field sees
    // a single call.
    void DoSetFieldData(int Index, TField* Field, const Variant& Data) override
    {
        ++FSets;
        if (!FStore)
            return;
        (Field->FieldName() == "Name" ? FRows[Index].Name : FRows[Index].Qty) = Data;
    }
    // A new row of two Nulls goes in at Index and shifts later rows down; Append adds it after the
    // last row.
    void DoInsertRecord(int Index) override
    {
        FRows.insert(FRows.begin() + Index, TRow{Null(), Null()});
    }
    void DoDeleteRecord(int Index) override
    {
        FRows.erase(FRows.begin() + Index);
    }
};

// Lowercase "banana" and the Null Qty of Cherry are there for the case-sensitive and null checks.
std::vector<TTestList::TRow> Fruit()
{
    return {{"Apple", 3}, {"banana", 5}, {"Cherry", Null()}, {"Date", 7}};
}

// Leaves the cursor past the last record. Callers that go on reading call First.
QStringList Names(TDataSet* DataSet)
{
    QStringList List;
    DataSet->First();
    while (!DataSet->Eof()) {
        List += DataSet->FieldByName("Name")->AsString();
        DataSet->Next();
    }
    return List;
}

}  // namespace

// Qty is read twice but fetched once, so values of the current record are cached. RecNo is
// one-based (3) and RecordIndex zero-based (2) for Cherry.
TEST(PmCustData, BrowsesFetchingEachValueOnce)
{
    TTestList List(Fruit());
    List.Open();
    EXPECT_EQ(List.RecordCount(), 4);
    EXPECT_EQ(List.FCounts, 1);
    EXPECT_EQ(Names(&List), (QStringList{"Apple", "banana", "Cherry", "Date"}));
    List.First();
    const int Gets = List.FGets;
    EXPECT_EQ(List.FieldByName("Qty")->AsInteger(), 3);
    EXPECT_EQ(List.FieldByName("Qty")->AsInteger(), 3);
    EXPECT_EQ(List.FGets, Gets + 1);
    List.Next();
    List.Next();
    EXPECT_TRUE(List.FieldByName("Qty")->IsNull());
    EXPECT_EQ(List.RecNo(), 3);
    EXPECT_EQ(List.RecordIndex(), 2);

    // Closing and reopening asks for the count again.
    List.FRows.pop_back();
    // Row count is asked again on reopen: with one row dropped the count is 2 calls and 3 records.
    List.Close();
    List.Open();
    EXPECT_EQ(List.FCounts, 2);
    EXPECT_EQ(List.RecordCount(), 3);
}

TEST(PmCustData, TextIsCutToTheFieldSize)
{
    // "A name longer than ten" cut to 10 characters is "A name lon".
    TTestList List({{"A name longer than ten", 1}});
    List.Open();
    EXPECT_EQ(List.FieldByName("Name")->AsString(), "A name lon");
}

TEST(PmCustData, EditingPostsOnlyAssignedFields)
{
    TTestList List(Fruit());
    List.Open();
    List.Next();
    // Only Qty is assigned, so Post writes one field and the row holds 50.
    List.Edit();
    List.FieldByName("Qty")->SetAsInteger(50);
    List.Post();
    EXPECT_EQ(List.FSets, 1);
    EXPECT_EQ(List.FRows[1].Qty.AsInteger(), 50);
    EXPECT_EQ(List.FieldByName("Qty")->AsInteger(), 50);

    // A subclass that stores nothing still posts without failing.
    List.FStore = false;
    // With storing off, Post still calls DoSetFieldData, the count rises to 2, and the row keeps
    // "banana".
    List.Edit();
    List.FieldByName("Name")->SetAsString("ignored");
    List.Post();
    EXPECT_EQ(List.FSets, 2);
    EXPECT_EQ(List.FRows[1].Name.AsString(), "banana");

    // After Post the dataset is back in browse mode, so assigning a field raises EDatabaseError
    // with the message checked below.
    EXPECT_THROW(List.FieldByName("Name")->SetAsString("x"), EDatabaseError);
    try {
        List.FieldByName("Name")->SetAsString("x");
    } catch (const EDatabaseError& E) {
        EXPECT_EQ(E.Message(), "Dataset not in edit or insert mode");
    }
}

TEST(PmCustData, InsertAppendAndDelete)
{
    TTestList List(Fruit());
    List.Open();
    List.Next();  // on banana
    // Insert on banana, row 1, puts a Null row before it and leaves the cursor on the new record.
    List.Insert();
    EXPECT_TRUE(List.FieldByName("Name")->IsNull());
    List.FieldByName("Name")->SetAsString("Apricot");
    List.Post();
    EXPECT_EQ(List.RecordCount(), 5);
    EXPECT_EQ(List.FieldByName("Name")->AsString(), "Apricot");
    // Append puts Fig after Date, giving six names.
    List.Append();
    List.FieldByName("Name")->SetAsString("Fig");
    List.Post();
    EXPECT_EQ(Names(&List), (QStringList{"Apple", "Apricot", "banana", "Cherry", "Date", "Fig"}));
    List.First();
    // Deleting Apple leaves five rows with the cursor on the next one, Apricot.
    List.Delete();
    EXPECT_EQ(List.RecordCount(), 5);
    EXPECT_EQ(List.FieldByName("Name")->AsString(), "Apricot");
    EXPECT_EQ(List.FRows.size(), 5u);
}

TEST(PmCustData, ReadOnlyRefusesEditing)
{
    TTestList List(Fruit());
    // Read-only is set before Open; CanModify is false and Edit raises.
    List.SetReadOnly(true);
    List.Open();
    EXPECT_FALSE(List.CanModify());
    EXPECT_THROW(List.Edit(), EDatabaseError);
}

TEST(PmCustData, UnsupportedTypesFailWhenRead)
{
    // The field is declared ftDate and the override supplies a date value, yet reading fails with
    // a message naming the type and the field.
    class TDates : public TPmCustomData
    {
    public:
        TDates() { FieldDefs()->Add("When", ftDate); }

    protected:
        void DoCountRecords(int& Count) override { Count = 1; }
        void DoGetFieldData(int, TField*, Variant& Data) override { Data = TDateTime(45000.0); }
    };
    TDates Dates;
    Dates.Open();
    try {
        Dates.FieldByName("When")->AsString();
        FAIL() << "a date field was read";
    } catch (const EDatabaseError& E) {
        EXPECT_EQ(E.Message(), "Unsupported field type (Date) in field When");
    }
}

TEST(PmCustData, FiltersLocatesAndLooksUp)
{
    TTestList List(Fruit());
    List.Open();
    // Accepts every row except "banana".
    List.OnFilterRecord = [](TDataSet* DataSet, bool& Accept) {
        Accept = DataSet->FieldByName("Name")->AsString() != "banana";
    };
    List.SetFiltered(true);
    EXPECT_EQ(Names(&List), (QStringList{"Apple", "Cherry", "Date"}));
    // RecordCount stays 4 under the filter because it counts unfiltered records.
    EXPECT_EQ(List.RecordCount(), 4);  // counts refer to the unfiltered records

    List.First();
    // Locate does not find filtered-out rows, and a failed Locate leaves the cursor where it was.
    EXPECT_FALSE(List.Locate("Name", "banana", {}));  // filtered out
    EXPECT_EQ(List.FieldByName("Name")->AsString(), "Apple");
    EXPECT_TRUE(List.Locate("Name", "ch", loPartialKey | loCaseInsensitive));
    EXPECT_EQ(List.FieldByName("Name")->AsString(), "Cherry");
    // Without loCaseInsensitive, "ch" does not match "Cherry" because of the capital C.
    EXPECT_FALSE(List.Locate("Name", "ch", loPartialKey));
    EXPECT_TRUE(List.Locate("Name;Qty", VarArrayOf({"Date", 7}), {}));
    // RecNo counts unfiltered records: Date is 4 although it is the third visible row.
    EXPECT_EQ(List.RecNo(), 4);

    List.SetFiltered(false);
    List.First();
    // Lookup returns the value from the matching row, or Null when no row matches, and leaves the
    // cursor on Apple.
    EXPECT_EQ(List.Lookup("Name", "banana", "Qty").AsInteger(), 5);
    EXPECT_TRUE(List.Lookup("Name", "Kiwi", "Qty").IsNull());
    EXPECT_EQ(List.FieldByName("Name")->AsString(), "Apple");  // the cursor stays
    List.Next();
    EXPECT_EQ(List.FieldByName("Name")->AsString(), "banana");
}

TEST(PmCustData, RecNoBookmarksAndCounts)
{
    TTestList Empty({});
    Empty.Open();
    // An empty open dataset reports RecNo -1.
    EXPECT_EQ(Empty.RecNo(), -1);
    EXPECT_TRUE(Empty.IsEmpty());

    TTestList List(Fruit());
    List.Open();
    int Scrolls = 0;
    List.AfterScroll = [&](TDataSet*) { ++Scrolls; };
    // Moving to record 3 fires AfterScroll once; moving to the record already current does not
    // fire it again.
    List.SetRecNo(3);
    EXPECT_EQ(List.FieldByName("Name")->AsString(), "Cherry");
    EXPECT_EQ(Scrolls, 1);
    List.SetRecNo(3);
    EXPECT_EQ(Scrolls, 1);
    // Numbers outside the records land on the nearest one.
    for (const auto& [Asked, Landed] : {std::pair{100, 4}, {-5, 1}, {0, 1}, {4, 4}}) {
        // Out-of-range numbers are clamped: 100 lands on 4, and -5 and 0 land on 1.
        List.SetRecNo(Asked);
        EXPECT_FALSE(List.IsEmpty()) << Asked;
        EXPECT_EQ(List.RecNo(), Landed) << Asked;
    }
    // A pending edit is posted before moving, as Next would.
    List.Edit();
    List.FieldByName("Qty")->SetAsInteger(70);
    List.SetRecNo(2);
    EXPECT_EQ(List.State(), dsBrowse);
    EXPECT_EQ(List.RecNo(), 2);
    EXPECT_EQ(List.FRows[3].Qty.AsInteger(), 70);
    List.SetRecNo(3);
    const TBookmark Mark = List.GetBookmark();
    EXPECT_TRUE(List.BookmarkValid(Mark));
    List.First();
    List.GotoBookmark(Mark);
    EXPECT_EQ(List.RecNo(), 3);
    // A valid bookmark compares as -1 against an empty one, and two empty bookmarks compare equal.
    EXPECT_EQ(List.CompareBookmarks(Mark, TBookmark()), -1);
    EXPECT_EQ(List.CompareBookmarks(TBookmark(), TBookmark()), 0);

    List.Close();
    // Set on a closed dataset, a negative count reads back as 0.
    List.SetRecordCount(-3);
    EXPECT_EQ(List.RecordCount(), 0);
}

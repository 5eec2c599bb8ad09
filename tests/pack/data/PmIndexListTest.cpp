// Sorting: the sort text, the order of values, placing inserted, edited and
// deleted records, and the index list's own rules.

#include "PmDataTestTable.h"

#include <QCollator>
#include <QRandomGenerator>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace PmDataTest {
namespace {

// Adds nothing to PmDataTable; it gives these tests their own suite name.
class PmDataSort : public PmDataTable
{
};

TEST_F(PmDataSort, SortTextIsResolvedAndReadBackWithDeclaredNames)
{
    Add(1, "b", 1);
    Add(2, "a", 2);
    Add(3, "b", 3);
    Add(4, "a", 1);
    Data->Open();
    // Names match regardless of case and spaces around ';' are ignored. Name DESC puts b (1, 3)
    // before a (2, 4), and Amount ascending breaks the ties: 1 (1) before 3 (3), and 4 (1) before
    // 2 (2).
    Data->SetIndexFieldNames(QStringLiteral("name desc; amount ASC"));
    EXPECT_TRUE(Data->Sorted());
    // Read back with the declared names, and an ascending field is written without ASC.
    EXPECT_EQ(Data->IndexFieldNames(), QStringLiteral("Name DESC;Amount"));
    EXPECT_EQ(Data->IndexFieldCount(), 2);
    EXPECT_EQ(Ids(), QStringLiteral("1,3,4,2"));

    // Closed, the text is kept and resolved at the next open.
    Data->Close();
    // While closed, the text is stored as given and not checked.
    Data->SetIndexFieldNames(QStringLiteral("Amount DESC;Id"));
    EXPECT_EQ(Data->IndexFieldNames(), QStringLiteral("Amount DESC;Id"));
    Data->Open();
    // Amounts 3, 2, 1, 1 in the order 3, 2, 1, 4, with the tie between 1 and 4 broken by Id.
    EXPECT_EQ(Ids(), QStringLiteral("3,2,1,4"));

    // An empty text switches sorting off.
    Data->SetIndexFieldNames(QString());
    EXPECT_FALSE(Data->Sorted());
    EXPECT_EQ(Ids(), QStringLiteral("1,2,3,4"));
}

TEST_F(PmDataSort, DirectionIsOnlyATrailingWord)
{
    // A field name containing a space. It becomes FieldNo 4, after Id, Name and Amount.
    Data->FieldDefs()->Add(QStringLiteral("Item Description"), ftString, 20);
    Rows = {{1, "x", 0}, {2, "y", 0}};
    // Field 4 gives "b" for the first record and "a" for the second. Every other field is read
    // through Cell as before.
    Data->OnGetFieldData = [this](TDataSet*, int Index, TField* Field, Variant& Value) {
        Value = Field->FieldNo() == 4 ? Variant(Index == 0 ? "b" : "a") : Cell(Rows[size_t(Index)], Field);
    };
    Data->Open();
    Data->SetIndexFieldNames(QStringLiteral("Item Description"));
    EXPECT_EQ(Data->IndexFieldNames(), QStringLiteral("Item Description"));
    EXPECT_FALSE(Data->IndexFieldDescending(0));
    EXPECT_EQ(Ids(), QStringLiteral("2,1"));
    // Only a trailing DESC is taken as the direction; the rest is still the two-word field name.
    Data->SetIndexFieldNames(QStringLiteral("Item Description DESC"));
    EXPECT_TRUE(Data->IndexFieldDescending(0));
    EXPECT_EQ(Ids(), QStringLiteral("1,2"));
}

TEST_F(PmDataSort, AMisspeltSortFieldClearsTheSortAndFails)
{
    Add(2, "b");
    Add(1, "a");
    Data->Open();
    Data->SetIndexFieldNames(QStringLiteral("Id"));
    EXPECT_EQ(Ids(), QStringLiteral("1,2"));
    try {
        // An unknown field throws. It also clears the sort text and returns the records to stored
        // order instead of keeping the earlier Id sort.
        Data->SetIndexFieldNames(QStringLiteral("Nmae"));
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Field 'Nmae' not found"));
    }
    EXPECT_EQ(Data->IndexFieldNames(), QString());
    EXPECT_EQ(Ids(), QStringLiteral("2,1"));
}

TEST_F(PmDataSort, EveryOneOfManySortFieldsKeepsItsDirection)
{
    // 34 sort fields: only the last one tells the records apart.
    QStringList names;
    // Fields F4 to F37 take FieldNo 4 to 37, which is 34 sort fields. Only F37, at index 33, is
    // descending.
    for (int i = 4; i <= 37; ++i) {
        Data->FieldDefs()->Add(QStringLiteral("F%1").arg(i), ftInteger);
        names << QStringLiteral("F%1%2").arg(i).arg(i == 37 ? QStringLiteral(" DESC") : QString());
    }
    Add(1, "a");
    Add(2, "b");
    Add(3, "c");
    Data->OnGetFieldData = [this](TDataSet*, int Index, TField* Field, Variant& Value) {
        // Every added field reads 0 except F37, which reads the record index 0, 1, 2. Descending
        // on F37 alone therefore gives 3, 2, 1.
        Value = Field->FieldNo() < 4 ? Cell(Rows[size_t(Index)], Field) : Variant(Field->FieldNo() == 37 ? Index : 0);
    };
    Data->Open();
    Data->SetIndexFieldNames(names.join(u';'));
    EXPECT_TRUE(Data->IndexFieldDescending(33));
    EXPECT_EQ(Ids(), QStringLiteral("3,2,1"));
    EXPECT_EQ(Data->IndexFieldNames(), names.join(u';'));
}

TEST_F(PmDataSort, TextsOrderCaseInsensitivelyWithNullsAsEmptyText)
{
    Add(1, "beta");
    Add(2, "Alpha");
    Add(3, Variant::Null());
    Add(4, "alpha");
    Add(5, "");
    Add(6, "Gamma");
    Data->Open();
    Data->SetIndexFieldNames(QStringLiteral("Name"));
    // Equal texts keep stored order.
    EXPECT_EQ(Ids(), QStringLiteral("3,5,2,4,1,6"));
    Data->SetReversed(true);
    // Reversed flips the comparison, not the list, so the equal groups 2, 4 and 3, 5 still keep
    // stored order.
    EXPECT_EQ(Ids(), QStringLiteral("6,1,2,4,3,5"));
}

TEST_F(PmDataSort, NumbersOrderByValueWithNullsFirst)
{
    Add(1, "a", 2.5);
    Add(2, "b", Variant::Null());
    Add(3, "c", -1);
    Add(4, "d", Variant(10LL));
    Add(5, "e", Variant(Currency(3)));
    Add(6, "f", Variant(false));
    Data->Open();
    Data->SetIndexFieldNames(QStringLiteral("Amount"));
    // Mixed number types compare by value, with false as 0: null, -1, false, 2.5, currency 3, 10.
    // DESC puts null last.
    EXPECT_EQ(Ids(), QStringLiteral("2,3,6,1,5,4"));
    Data->SetIndexFieldNames(QStringLiteral("Amount DESC"));
    EXPECT_EQ(Ids(), QStringLiteral("4,5,1,6,3,2"));
}

TEST_F(PmDataSort, ManyNumbersOrderByValueWithNullsThenNaNFirst)
{
    // Enough records for the bulk path; equal values, -0 and 0 among them,
    // keep stored order in both directions.
    const double inf = std::numeric_limits<double>::infinity();
    const double floats[] = {0.0, -0.0, -1e300, 1e300, inf, -inf, std::nan(""), 2.5, -2.5};
    const long long integers[] = {0, INT64_MIN, INT64_MAX, -1, 1};
    QRandomGenerator random(5);
    for (const bool useFloats : {true, false}) {
        Rows.clear();
        for (int i = 0; i < 2000; ++i) {
            // Pick 0 leaves the Amount null. Picks 1 to 9 take a fixed float, including NaN and
            // the infinities, and 10 to 11 a random double. For integers, picks 1 to 5 take a
            // fixed value and 6 to 11 a random multiple of 1000003.
            const int pick = random.bounded(12);
            Variant amount = Variant::Null();
            if (pick > 0 && useFloats)
                amount = pick <= 9 ? Variant(floats[pick - 1]) : Variant(random.generateDouble() * 2e6 - 1e6);
            else if (pick > 0)
                amount = pick <= 5 ? Variant(integers[pick - 1]) : Variant(random.bounded(-1000, 1000) * 1000003LL);
            Add(i, "x", amount);
        }
        // Ranks null as 0, NaN as 1 and any other value as 2. Two nulls or two NaNs compare equal,
        // and -0.0 and 0.0 compare equal because neither is less, so stable_sort keeps their
        // stored order.
        auto kind = [&](int i) {
            const Variant& v = Rows[size_t(i)].Amount;
            return v.IsNull() ? 0 : (useFloats && std::isnan(v.AsDouble()) ? 1 : 2);
        };
        auto less = [&](int a, int b) {
            if (kind(a) != kind(b) || kind(a) < 2)
                return kind(a) < kind(b);
            const Variant &x = Rows[size_t(a)].Amount, &y = Rows[size_t(b)].Amount;
            return useFloats ? x.AsDouble() < y.AsDouble() : x.AsInt64() < y.AsInt64();
        };
        for (const bool descending : {false, true}) {
            std::vector<int> expected(Rows.size());
            std::iota(expected.begin(), expected.end(), 0);
            std::stable_sort(expected.begin(), expected.end(),
                             [&](int a, int b) { return descending ? less(b, a) : less(a, b); });
            // Reopening rebuilds the dataset over the new Rows.
            Data->Close();
            Data->Open();
            Data->SetIndexFieldNames(descending ? QStringLiteral("Amount DESC") : QStringLiteral("Amount"));
            // Item(i) is the stored index of the record shown at sorted position i.
            TPmIndexList* list = Data->IndexList();
            ASSERT_EQ(list->Count(), int(Rows.size()));
            for (int i = 0; i < list->Count(); ++i)
                ASSERT_EQ(list->Item(i), expected[size_t(i)]) << useFloats << descending << " at " << i;
            Data->SetIndexFieldNames(QString());
        }
    }
}

TEST_F(PmDataSort, MixedTextAndNumbersCompareAsText)
{
    Add(1, Variant(10));
    Add(2, "9");
    Add(3, Variant(2));
    Add(4, "abc");
    Data->Open();
    Data->SetIndexFieldNames(QStringLiteral("Name"));
    // A text against a number compares as text; two numbers by value.
    const QString ids = Ids();
    EXPECT_TRUE(ids.endsWith(QStringLiteral("4"))) << ids.toStdString();
    EXPECT_EQ(Data->RecordCount(), 4);
}

TEST_F(PmDataSort, SortValuesAreFetchedOncePerRecordAndRebuild)
{
    for (int i = 0; i < 50; ++i)
        Add(i, QStringLiteral("n%1").arg(49 - i), i % 7);
    Data->Open();
    Data->SetIndexFieldNames(QStringLiteral("Amount;Name"));
    // Two sort fields over 50 records give 100 sort fetches, one per value per record. Fetches
    // stays 0, so the ordinary field path is not used while sorting.
    EXPECT_EQ(SortFetches, 100);
    EXPECT_EQ(Fetches, 0);
    Data->SetReversed(true);
    // Reversing rebuilds the order and fetches every sort value again.
    EXPECT_EQ(SortFetches, 200);
}

TEST_F(PmDataSort, LargeRandomOrderMatchesAStableSort)
{
    QRandomGenerator random(7);
    static const char* const words[] = {"pear", "Apple", "apple", "fig", "Fig", "kiwi", "", "banana"};
    for (int i = 0; i < 3000; ++i) {
        const int w = random.bounded(9);
        // bounded(9) yields 0 to 8, so 8 stands for a null Name.
        Add(i, w == 8 ? Variant::Null() : Variant(words[w]), random.bounded(5));
    }
    Data->Open();
    Data->SetIndexFieldNames(QStringLiteral("Name;Amount DESC"));

    auto word = [&](int i) {
        return Rows[size_t(i)].Name.IsNull() ? QString() : Rows[size_t(i)].Name.AsString();
    };
    std::vector<int> expected(Rows.size());
    std::iota(expected.begin(), expected.end(), 0);
    // The reference sort treats null as an empty string and ignores case, then puts the higher
    // Amount first among equal names.
    std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
        const int byName = QString::compare(word(a), word(b), Qt::CaseInsensitive);
        if (byName != 0)
            return byName < 0;
        return Rows[size_t(a)].Amount.AsInteger() > Rows[size_t(b)].Amount.AsInteger();
    });
    TPmIndexList* list = Data->IndexList();
    ASSERT_EQ(list->Count(), 3000);
    for (int i = 0; i < 3000; ++i)
        ASSERT_EQ(list->Item(i), expected[size_t(i)]) << "at " << i;
}

TEST_F(PmDataSort, CaseVariantsAmongManyRepeatsFollowTheLocale)
{
    // Danish tells "aa" from "aA", Turkish "I" from "i"; elsewhere texts that
    // differ in case alone share a rank, so equal names order by amount.
    static const char* const words[] = {
        "aa", "aA", "AA", "Aa", "I", "i", "ab", "AB", "Äpfel", "äPFEL", "ÄPFEL", "apfel", "Ilik", "ılık", "İLİK", "",
        "ÿ", "Ÿ", "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghijklmnop",
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOP", "null"};
    const int wordCount = int(std::size(words));
    QRandomGenerator random(11);
    for (int i = 0; i < 4000; ++i) {
        const int w = random.bounded(wordCount);
        Add(i, w == wordCount - 1 ? Variant::Null() : Variant(QString::fromUtf8(words[w])), random.bounded(6));
    }
    auto word = [&](int i) {
        return Rows[size_t(i)].Name.IsNull() ? QString() : Rows[size_t(i)].Name.AsString();
    };
    // Restores the default locale when the test leaves, even when an ASSERT returns early.
    struct TLocaleRestorer
    {
        QLocale Saved;
        ~TLocaleRestorer() { QLocale::setDefault(Saved); }
    } restorer;
    for (const char* name : {"C", "en_US", "da_DK", "tr_TR"}) {
        const QLocale locale{QString::fromLatin1(name)};
        // The default locale is set before the reopen, so the dataset sorts under it.
        QLocale::setDefault(locale);
        QCollator collator(locale);
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        auto compareNames = [&](const QString& a, const QString& b) {
            // The C locale is modelled by comparing case-folded text; the other locales by a
            // case-insensitive QCollator.
            return locale.language() == QLocale::C ? a.toCaseFolded().compare(b.toCaseFolded())
                                                   : collator.compare(a, b);
        };
        std::vector<int> expected(Rows.size());
        std::iota(expected.begin(), expected.end(), 0);
        std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
            const int byName = compareNames(word(a), word(b));
            if (byName != 0)
                return byName < 0;
            return Rows[size_t(a)].Amount.AsInteger() > Rows[size_t(b)].Amount.AsInteger();
        });

        Data->Close();
        Data->Open();
        Data->SetIndexFieldNames(QStringLiteral("Name;Amount DESC"));
        TPmIndexList* list = Data->IndexList();
        ASSERT_EQ(list->Count(), int(Rows.size()));
        for (int i = 0; i < list->Count(); ++i)
            ASSERT_EQ(list->Item(i), expected[size_t(i)]) << name << " at " << i;
        Data->SetIndexFieldNames(QString());
    }
}

TEST_F(PmDataSort, WithoutSortFieldsStoredOrderOrTheCompareEvent)
{
    Add(1, "a", 3);
    Add(2, "b", 1);
    Add(3, "c", 2);
    Data->Open();
    // Sorted with no fields and no compare event keeps stored order, and Reversed simply reverses
    // it.
    Data->SetSorted(true);
    EXPECT_EQ(Ids(), QStringLiteral("1,2,3"));
    Data->SetReversed(true);
    EXPECT_EQ(Ids(), QStringLiteral("3,2,1"));
    Data->SetReversed(false);

    int calls = 0;
    Data->OnCompareRecords = [&](TDataSet*, int Index1, int Index2, int& Result) {
        ++calls;
        // Result arrives preset to the difference of the stored indexes, which is the stored
        // order.
        EXPECT_EQ(Result, Index1 - Index2);
        const double a = Rows[size_t(Index1)].Amount.AsDouble(), b = Rows[size_t(Index2)].Amount.AsDouble();
        Result = a < b ? -1 : (a > b ? 1 : 0);
    };
    // Switching sorting off and on again rebuilds with the event. Amounts 3, 1, 2 give 2, 3, 1.
    Data->SetSorted(false);
    Data->SetSorted(true);
    EXPECT_GT(calls, 0);
    EXPECT_EQ(Ids(), QStringLiteral("2,3,1"));

    // Every edit re-places the record when the event orders them.
    Data->First();
    Data->Edit();
    F("Name")->SetAsString(QStringLiteral("moved"));
    // The first record is Id 2 (Rows[1]). The event reads Rows, not the field, so the new Amount
    // of 9 goes straight into Rows. Post then places the record last.
    Rows[1].Amount = 9;
    Data->Post();
    EXPECT_EQ(Ids(), QStringLiteral("3,1,2"));

    // An inconsistent comparison gives some order, never a crash.
    Data->OnCompareRecords = [](TDataSet*, int, int, int& Result) { Result = QRandomGenerator::global()->bounded(3) - 1; };
    for (int i = 0; i < 200; ++i)
        Add(10 + i, "x");
    Data->UpdateRecordCount();
    EXPECT_EQ(Data->RecordCount(), 203);
}

TEST_F(PmDataSort, InsertsLandAfterEqualRecordsAndEditsMove)
{
    Add(1, "b");
    Add(2, "a");
    Add(3, "b");
    Add(4, "c");
    Data->Open();
    Data->SetIndexFieldNames(QStringLiteral("Name"));
    EXPECT_EQ(Ids(), QStringLiteral("2,1,3,4"));
    Data->First();
    Data->Insert();
    F("Id")->SetAsInteger(5);
    F("Name")->SetAsString(QStringLiteral("B"));
    Data->Post();
    // Stored at the end, shown after the equal ones, and current.
    EXPECT_EQ(Log.mid(1), (QStringList{"insert 4", "set 4 Id=5", "set 4 Name=B"}));
    EXPECT_EQ(F("Id")->AsInteger(), 5);
    // "B" equals "b" ignoring case, so it follows 1 and 3 and becomes the fourth record, ahead of
    // 4.
    EXPECT_EQ(Data->RecNo(), 4);
    EXPECT_EQ(Ids(), QStringLiteral("2,1,3,5,4"));

    // Editing a sort field re-places the record; editing another does not.
    Data->First();
    // The first record is Id 2 ("a"). Renaming it to "z" moves it to the end, where it stays
    // current at RecNo 5.
    Data->Edit();
    F("Name")->SetAsString(QStringLiteral("z"));
    Data->Post();
    EXPECT_EQ(F("Id")->AsInteger(), 2);
    EXPECT_EQ(Data->RecNo(), 5);
    EXPECT_EQ(Ids(), QStringLiteral("1,3,5,4,2"));
    Data->First();
    // Now the first record is Id 1. Amount is not a sort field, so the order stays.
    Data->Edit();
    F("Amount")->SetAsFloat(1);
    Data->Post();
    EXPECT_EQ(Ids(), QStringLiteral("1,3,5,4,2"));
}

TEST_F(PmDataSort, DeletingRenumbersTheLaterStoredRecords)
{
    for (int i = 0; i < 7; ++i)
        Add(i, QString(QChar(u'g' - i)));
    Data->Open();
    Data->SetIndexFieldNames(QStringLiteral("Name"));
    TPmIndexList* list = Data->IndexList();
    EXPECT_EQ(Ids(), QStringLiteral("6,5,4,3,2,1,0"));
    ASSERT_TRUE(Data->Locate(QStringLiteral("Id"), 3, TLocateOptions()));
    Data->Delete();
    EXPECT_EQ(Log.last(), QStringLiteral("delete 3"));
    ASSERT_EQ(list->Count(), 6);
    std::vector<int> items;
    for (int i = 0; i < list->Count(); ++i)
        items.push_back(list->Item(i));
    // Stored index 3 is removed, and the higher indexes 6, 5 and 4 each drop by one to 5, 4 and 3.
    EXPECT_EQ(items, (std::vector<int>{5, 4, 3, 2, 1, 0}));
    EXPECT_EQ(Ids(), QStringLiteral("6,5,4,2,1,0"));
}

TEST(PmIndexListRules, CapacityGrowsInGranules)
{
    TPmData data(nullptr);
    TPmIndexList list(&data);
    // Counts of zero or less need no room. Other counts round up to a step that widens with size:
    // 5 to 8, 33 to 40, 65 to 80, 129 to 160, 257 to 320.
    const std::pair<int, int> cases[] = {{0, 0}, {-3, 0}, {1, 4}, {4, 4}, {5, 8}, {32, 32}, {33, 40},
                                         {64, 64}, {65, 80}, {129, 160}, {257, 320}, {1000, 1024}};
    for (auto [count, capacity] : cases)
        EXPECT_EQ(list.CalcCapacity(count), capacity) << count;
}

} // namespace
} // namespace PmDataTest

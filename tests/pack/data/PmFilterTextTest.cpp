// Filter text on the pack's datasets: the language, three-valued nulls, the
// options, errors that name their position and keep the previous filter, and
// the chain with OnFilterRecord.

#include "pack/data/PmDataEvents.h"
#include "platform/db/Field.h"
#include "platform/db/FieldDefs.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"
#include "tests/TestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

using namespace PmData;

// Id, Name, Amount, Day, Active, Notes (memo), Unit-Price.
class PmFilterText : public ::testing::Test
{
protected:
    // Each inner vector is one record in field order. OnGetFieldData reads Rows[Index][FieldNo -
    // 1], so the columns must follow the FieldDefs order, starting with Id.
    std::vector<std::vector<Variant>> Rows;
    // Raw pointer owned by the fixture. Create frees any earlier dataset before making a new one,
    // and TearDown frees the last one.
    TPmData* Data = nullptr;

    void SetUp() override
    {
        // The rows are added before Open, so OnCountRecords already reports all six records when
        // the dataset opens.
        Create(false);
        const Variant null = Variant::Null();
        Add({1, "Anna", 10.5, Day(2023, 2, 1), true, "first", 1.25});
        Add({2, "Bert", 20.0, Day(2023, 2, 2), false, "O'Brien said", 2.5});
        // Rows 3 to 5 carry the nulls the three-valued tests rely on: row 3 has no Day, Notes or
        // Unit-Price, row 4 no Amount or Active, and row 5 no Name.
        Add({3, "anton", 30.0, null, true, null, null});
        Add({4, "Berta", null, Day(2024, 2, 29), null, "50% off", 4.0});
        Add({5, null, 50.0, Day(2022, 12, 31), false, "a_b", 5.0});
        Add({6, "O'Brien", -5.0, Day(2023, 1, 1), true, "x", 0.5});
        Data->Open();
    }

    // The dataset, with a calculated field "Twice" (Amount * 2) when asked.
    void Create(bool Calculated)
    {
        // Create is called a second time by the calculated-field test, so the old dataset is freed
        // first and only one is alive at a time.
        if (Data)
            Data->Free();
        Data = new TPmData(nullptr);
        TFieldDefs* defs = Data->FieldDefs();
        defs->Add(QStringLiteral("Id"), ftInteger);
        defs->Add(QStringLiteral("Name"), ftWideString, 30);
        defs->Add(QStringLiteral("Amount"), ftFloat);
        defs->Add(QStringLiteral("Day"), ftDate);
        defs->Add(QStringLiteral("Active"), ftBoolean);
        defs->Add(QStringLiteral("Notes"), ftWideMemo);
        defs->Add(QStringLiteral("Unit-Price"), ftCurrency);
        // Both handlers capture this and read Rows when they are called, so the record count and
        // the values always follow the current contents of Rows.
        Data->OnCountRecords = [this](TDataSet*, int& Count) { Count = int(Rows.size()); };
        Data->OnGetFieldData = [this](TDataSet*, int Index, TField* Field, Variant& Value) {
            // Field numbers start at 1, so Id (FieldNo 1) reads column 0. Rows.at throws rather
            // than reading past the end of a record.
            Value = Rows.at(size_t(Index)).at(size_t(Field->FieldNo() - 1));
        };
        if (!Calculated)
            return;
        // Twice is set only when Amount is not null. Row 4, whose Amount is null, is therefore
        // left with a null Twice, and a filter test relies on that.
        Data->AddCalcField(QStringLiteral("Twice"), ftFloat);
        Data->AddAllFields();
        Data->OnCalcFields = [this](TDataSet*) {
            TField* amount = Data->FieldByName(QStringLiteral("Amount"));
            if (!amount->IsNull())
                Data->FieldByName(QStringLiteral("Twice"))->SetAsFloat(amount->AsFloat() * 2);
        };
    }

    void TearDown() override { Data->Free(); }

    static Variant Day(int Y, int M, int D) { return Variant(TDate(EncodeDate(Y, M, D))); }
    void Add(std::vector<Variant> Row) { Rows.push_back(std::move(Row)); }

    // Walks the visible records from First to Eof, so it moves the cursor. It returns an empty
    // string when no record passes the filter.
    QString Ids()
    {
        QStringList ids;
        Data->First();
        while (!Data->Eof()) {
            ids << Data->FieldByName(QStringLiteral("Id"))->AsString();
            Data->Next();
        }
        return ids.join(u',');
    }

    // Filtering is switched off first, so setting the options and then the text does not refilter
    // at each step. A bad text then throws from SetFiltered(true), which leaves the dataset
    // unfiltered, as the error test shows. When no options are given, an empty option set is used.
    QString Filtered(const QString& Text, TFilterOptions Options = TFilterOptions())
    {
        Data->SetFiltered(false);
        Data->SetFilterOptions(Options);
        Data->SetFilter(Text);
        Data->SetFiltered(true);
        return Ids();
    }
};

TEST_F(PmFilterText, TheLanguageSelectsByTheFieldsTypes)
{
    struct Case
    {
        const char* Text;
        const char* Ids;
    };
    // Examples traced through the six rows. "Amount > 20" gives 3 (30) and 5 (50); row 4's null
    // Amount never passes. "Name = 'bert'" is empty because comparison is case-sensitive by
    // default. "Name = 'Ber*'" matches the prefix Ber in 2 and 4. "Name = NULL" acts as IS NULL.
    // "id = 2" shows that field names ignore case. The last case gives only 5 because LIKE 'b%' is
    // case-sensitive.
    const Case cases[] = {
        {"Amount > 20", "3,5"},
        {"Amount >= 20 AND Amount < 50", "2,3"},
        {"20 < Amount", "3,5"},
        {"Amount <= 20", "1,2,6"},
        {"Amount >= 30", "3,5"},
        {"Amount < 20", "1,6"},
        {"Id >= 5", "5,6"},
        {"Amount = -5", "6"},
        {"Amount <> 10.5", "2,3,5,6"},
        {"Id IN (1, 3,5)", "1,3,5"},
        {"NOT Id IN (1,3,5)", "2,4,6"},
        {"Id NOT IN (1,3,5)", "2,4,6"},
        {"Name = 'Bert'", "2"},
        {"Name = 'bert'", ""},
        {"Name < 'B'", "1"},
        {"Name = 'O''Brien'", "6"},
        {"Name LIKE 'B%'", "2,4"},
        {"Name LIKE '%t%'", "2,3,4"},
        {"Name LIKE '%a'", "1,4"},
        {"Name LIKE 'B_rt'", "2"},
        {"Name LIKE 'A%n%'", "1"},
        {"NOT Name LIKE 'B%'", "1,3,6"},
        {"Name IS NULL", "5"},
        {"Name IS NOT NULL", "1,2,3,4,6"},
        {"Name = NULL", "5"},
        {"Name <> NULL", "1,2,3,4,6"},
        {"Amount IS NULL OR Name IS NULL", "4,5"},
        {"(Id = 1 OR Id = 2) AND NOT (Active = FALSE)", "1"},
        {"Active = TRUE", "1,3,6"},
        {"[Unit-Price] > 2", "2,4,5"},
        {"Notes LIKE '%''%'", "2"},
        {"Notes = 'x'", "6"},
        {"Day = '2/1/2023'", "1"},
        {"Day >= '1/1/2023' AND Day < '1/1/2024'", "1,2,6"},
        {"Day > '2/28/2024'", "4"},
        {"Name = 'Ber*'", "2,4"},
        {"Name <> 'Ber*'", "1,3,6"},
        {"'Ber*' = Name", "2,4"},
        {"'Ber*' <> Name", "1,3,6"},
        {"'Bert' = Name", "2"},
        {"id = 2", "2"},
        {"Name like 'b%' or name is null", "5"},
    };
    // The case text is streamed into the failure message, so a failing entry names itself.
    for (const Case& c : cases)
        EXPECT_EQ(Filtered(QString::fromUtf8(c.Text)), QString::fromUtf8(c.Ids)) << c.Text;
}

TEST_F(PmFilterText, NullsPassOnlyIsNullEvenUnderNot)
{
    // A comparison with a null value is unknown, and NOT keeps it unknown.
    EXPECT_EQ(Filtered(QStringLiteral("Amount < 100")), QStringLiteral("1,2,3,5,6"));
    // Rows 1, 2, 3, 5 and 6 make the comparison true, and NOT turns it false. Row 4's null Amount
    // makes it unknown, and NOT keeps it unknown, so no record passes.
    EXPECT_EQ(Filtered(QStringLiteral("NOT Amount < 100")), QString());
    EXPECT_EQ(Filtered(QStringLiteral("NOT (Amount < 0 OR Amount > 25)")), QStringLiteral("1,2"));
    // Row 4's null Active makes the comparison unknown, so only the false rows 2 and 5 pass.
    EXPECT_EQ(Filtered(QStringLiteral("Active <> TRUE")), QStringLiteral("2,5"));
    // Chains of three or more terms: OR is true at a true term, AND false at
    // a false one, and otherwise an unknown term leaves the chain unknown.
    EXPECT_EQ(Filtered(QStringLiteral("Amount < 0 OR Amount > 25 OR Id = 1")), QStringLiteral("1,3,5,6"));
    EXPECT_EQ(Filtered(QStringLiteral("NOT (Amount < 0 OR Amount > 25 OR Id = 99)")), QStringLiteral("1,2"));
    // Row 6 has Amount -5, so the AND is false and NOT makes it true. In row 4 the other terms are
    // true and the null Amount is unknown, so the chain stays unknown and the row is rejected.
    EXPECT_EQ(Filtered(QStringLiteral("NOT (Id > 0 AND Amount > 0 AND Id < 6)")), QStringLiteral("6"));
    // AND binds tighter than OR: Id = 1 OR (Id = 2 AND Amount > 15) OR (Id = 6 AND Active = TRUE).
    // The double NOT cancels, so row 6 passes on its true Active.
    EXPECT_EQ(Filtered(QStringLiteral("Id = 1 OR Id = 2 AND Amount > 15 OR Id = 6 AND NOT NOT Active = TRUE")),
              QStringLiteral("1,2,6"));
}

TEST_F(PmFilterText, OptionsChooseCaseAndPartialCompare)
{
    EXPECT_EQ(Filtered(QStringLiteral("Name = 'bert'"), foCaseInsensitive), QStringLiteral("2"));
    EXPECT_EQ(Filtered(QStringLiteral("Name LIKE 'a%'"), foCaseInsensitive), QStringLiteral("1,3"));
    // Without foCaseInsensitive, 'a%' matches only 'anton'; 'Anna' is left out.
    EXPECT_EQ(Filtered(QStringLiteral("Name LIKE 'a%'")), QStringLiteral("3"));
    // Case-insensitively, 'Bert' and 'Berta' fall between 'b' and 'c'.
    EXPECT_EQ(Filtered(QStringLiteral("Name >= 'b' AND Name < 'c'"), foCaseInsensitive), QStringLiteral("2,4"));
    EXPECT_EQ(Filtered(QStringLiteral("Name = 'ber*'"), foCaseInsensitive), QStringLiteral("2,4"));
    // Without partial compare the star is an ordinary character.
    EXPECT_EQ(Filtered(QStringLiteral("Name = 'Ber*'"), foNoPartialCompare), QString());
    EXPECT_EQ(Filtered(QStringLiteral("'Ber*' = Name"), foNoPartialCompare), QString());
    // Changing the options of an open filtered dataset applies them at once.
    Data->SetFilter(QStringLiteral("Name = 'anna'"));
    EXPECT_EQ(Ids(), QString());
    Data->SetFilterOptions(foCaseInsensitive);
    EXPECT_EQ(Ids(), QStringLiteral("1"));
}

TEST_F(PmFilterText, ErrorsNameThePositionAndKeepThePreviousFilter)
{
    // The previous filter that each bad text below must leave in place.
    EXPECT_EQ(Filtered(QStringLiteral("Id < 3")), QStringLiteral("1,2"));
    struct Case
    {
        const char* Text;
        const char* Message;
    };
    // Positions are 1-based character indexes. For example, the '(' in the second text is
    // character 12, and "Id <" reports position 5, one past the end. Messages are matched with
    // contains, so any prefix before "position" is allowed.
    const Case cases[] = {
        {"Idx < 3", "position 1: field 'Idx' not found"},
        {"Id < 3 AND (Amount > 1", "position 12: missing ')' for this '('"},
        {"Id < 3)", "position 7: ')' without '('"},
        {"Name = 'abc", "position 8: unterminated quoted text"},
        {"Amount > 'many'", "position 10: 'many' is not a valid value for field 'Amount'"},
        {"Day = '31/31/2023'", "position 7: '31/31/2023' is not a valid value for field 'Day'"},
        {"Active = 3x", "position 11: AND or OR expected"},
        {"Id <", "position 5: a value expected"},
        {"Id < 3 AND", "position 11: a field name expected"},
        {"Active", "position 7: a comparison expected"},
        {"Name LIKE 5", "position 11: a quoted pattern expected"},
        {"[Unit-Price > 3", "position 1: missing ']'"},
        {"NOT NOT", "position 8: a field name expected"},
    };
    for (const Case& c : cases) {
        try {
            // On an open, filtered dataset SetFilter parses the text at once and throws
            // EDatabaseError. Both the stored text and the visible records must stay those of "Id
            // < 3".
            Data->SetFilter(QString::fromUtf8(c.Text));
            ADD_FAILURE() << "accepted: " << c.Text;
        } catch (const EDatabaseError& e) {
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.Message))) << e.Message().toStdString();
        }
        EXPECT_EQ(Data->Filter(), QStringLiteral("Id < 3")) << c.Text;
        EXPECT_EQ(Ids(), QStringLiteral("1,2")) << c.Text;
    }

    // Switching the filter on with a bad text leaves the dataset unfiltered.
    Data->SetFiltered(false);
    // With filtering off, SetFilter accepts an unknown field name. Parsing is put off until
    // SetFiltered(true).
    Data->SetFilter(QStringLiteral("Nope = 1"));
    EXPECT_THROW(Data->SetFiltered(true), EDatabaseError);
    EXPECT_FALSE(Data->Filtered());
    EXPECT_EQ(Ids(), QStringLiteral("1,2,3,4,5,6"));

    // Opening filtered with a bad text fails and leaves the dataset closed.
    Data->Close();
    // Setting Filtered on a closed dataset does not parse. Open does, and it fails.
    Data->SetFiltered(true);
    EXPECT_THROW(Data->Open(), EDatabaseError);
    EXPECT_FALSE(Data->Active());
    // After the failed open, Filtered is still true, so a valid text is enough for Open to succeed
    // with filtering on.
    Data->SetFilter(QStringLiteral("Id = 4"));
    Data->Open();
    EXPECT_EQ(Ids(), QStringLiteral("4"));
}

TEST_F(PmFilterText, ARecordMustPassTheTextAndTheHandler)
{
    Data->OnFilterRecord = [this](TDataSet*, bool& Accept) {
        Accept = Data->FieldByName(QStringLiteral("Id"))->AsInteger() % 2 == 0;
    };
    // Both the text and the handler must accept. "Amount > 0" passes 1, 2, 3 and 5, and the
    // handler keeps only even Ids, which leaves 2.
    EXPECT_EQ(Filtered(QStringLiteral("Amount > 0")), QStringLiteral("2"));
    // A blank text leaves the handler alone in charge.
    EXPECT_EQ(Filtered(QStringLiteral("  ")), QStringLiteral("2,4,6"));
    // Turning Filtered off disables the handler as well as the text.
    Data->SetFiltered(false);
    EXPECT_EQ(Ids(), QStringLiteral("1,2,3,4,5,6"));
}

TEST_F(PmFilterText, SortedDatasetsFilterInTheirOrderAndLocateHonoursTheText)
{
    Data->SetIndexFieldNames(QStringLiteral("Amount DESC"));
    // Amount DESC orders 5 (50), 3 (30), 2 (20), 1 (10.5), 6 (-5), and the filter then drops 6 and
    // the null row 4.
    EXPECT_EQ(Filtered(QStringLiteral("Amount > 0")), QStringLiteral("5,3,2,1"));
    // Row 6 is filtered out, so Locate cannot reach it.
    EXPECT_FALSE(Data->Locate(QStringLiteral("Id"), Variant(6), TLocateOptions()));
    EXPECT_TRUE(Data->Locate(QStringLiteral("Id"), Variant(2), TLocateOptions()));
    // RecNo counts only visible records in sort order, so Id 2 is third.
    EXPECT_EQ(Data->RecNo(), 3);
}

} // namespace

namespace {

TEST_F(PmFilterText, WalksBackwardAndFiltersCalculatedFields)
{
    EXPECT_EQ(Filtered(QStringLiteral("Amount > 0")), QStringLiteral("1,2,3,5"));
    QStringList backward;
    // Last and Prior walk the same filtered set backwards, skipping rows 4 and 6.
    Data->Last();
    while (!Data->Bof()) {
        backward << Data->FieldByName(QStringLiteral("Id"))->AsString();
        Data->Prior();
    }
    EXPECT_EQ(backward.join(u','), QStringLiteral("5,3,2,1"));

    // A calculated value is read from the record's buffer once it is computed.
    Create(true);
    Data->Open();
    // Twice is 21, 40, 60, null, 100 and -10 for rows 1 to 6. That gives 2, 3 and 5 at 40 or more,
    // plus row 1 through Id = 1.
    EXPECT_EQ(Filtered(QStringLiteral("Twice >= 40 OR Id = 1")), QStringLiteral("1,2,3,5"));
    EXPECT_EQ(Filtered(QStringLiteral("Twice IS NULL")), QStringLiteral("4"));
}

} // namespace

namespace {

// Returns Count copies of Part joined together, or an empty string when Count is zero or less. The
// reserve avoids regrowth for the 200,000-part texts.
QString Repeated(const QString& Part, int Count)
{
    QString text;
    text.reserve(Part.size() * Count);
    for (int i = 0; i < Count; ++i)
        text += Part;
    return text;
}

// Texts far deeper or longer than anyone writes neither crash nor refuse
// without need: parentheses are refused past a depth, a run of NOTs and a
// chain of any length are answered.
TEST_F(PmFilterText, DeepAndLongTextsAreAnsweredOrRefused)
{
    // Each '(' is one character and one level, so the first parenthesis past the limit sits at
    // position MaxFilterDepth + 1, which the message must name.
    const QString deep = Repeated(QStringLiteral("("), 50000) + QStringLiteral("Id = 1")
                         + Repeated(QStringLiteral(")"), 50000);
    try {
        Filtered(deep);
        ADD_FAILURE() << "50,000 parentheses accepted";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message().startsWith(
            QStringLiteral("Invalid filter at position %1: parentheses nested more than %2 deep")
                .arg(MaxFilterDepth + 1)
                .arg(MaxFilterDepth)))
            << e.Message().toStdString();
    }
    // Each "(NOT " opens exactly one level, so this text reaches MaxFilterDepth and no further,
    // while one more pair of parentheses is refused.
    const QString deepest = Repeated(QStringLiteral("(NOT "), MaxFilterDepth) + QStringLiteral("Id = 1")
                            + Repeated(QStringLiteral(")"), MaxFilterDepth);
    EXPECT_EQ(Filtered(deepest), QStringLiteral("1"));
    EXPECT_THROW(Filtered(QStringLiteral("(") + deepest + QStringLiteral(")")), EDatabaseError);

    // A run of 200,000 NOTs is not bound by the parenthesis limit, and an even count cancels. The
    // odd count of 2001 inverts the test and leaves every row except 1, since no Id is null.
    EXPECT_EQ(Filtered(Repeated(QStringLiteral("NOT "), 200000) + QStringLiteral("Id = 1")), QStringLiteral("1"));
    EXPECT_EQ(Filtered(Repeated(QStringLiteral("NOT "), 2001) + QStringLiteral("Id = 1")), QStringLiteral("2,3,4,5,6"));
    // 200,000 false OR terms ahead of the one true term must still give row 3.
    EXPECT_EQ(Filtered(Repeated(QStringLiteral("Id = 0 OR "), 200000) + QStringLiteral("Id = 3")), QStringLiteral("3"));
    // Id > 1 AND ... AND Amount > 25 gives 3 (30) and 5 (50); row 4's null Amount leaves it
    // unknown.
    EXPECT_EQ(Filtered(Repeated(QStringLiteral("Id > 1 AND "), 2000) + QStringLiteral("Amount > 25")),
              QStringLiteral("3,5"));
}

// 64-bit integers compare exactly, where a double takes 2^53 + 1 for 2^53.
class PmFilterTextIntegers : public ::testing::Test
{
protected:
    // 2^53 = 9007199254740992, the last point from which every integer still has an exact double.
    // 2^53 + 1 has none.
    static constexpr qint64 Two53 = qint64(1) << 53;
    std::vector<std::vector<Variant>> Rows;
    // Held by value, so it is destroyed with the fixture and no TearDown is needed.
    TPmData Data{nullptr};

    void SetUp() override
    {
        Data.FieldDefs()->Add(QStringLiteral("Id"), ftInteger);
        Data.FieldDefs()->Add(QStringLiteral("Big"), ftLargeint);
        Data.FieldDefs()->Add(QStringLiteral("Real"), ftFloat);
        const Variant null = Variant::Null();
        Rows = {{1, Two53, double(Two53)},
                {2, Two53 + 1, null},
                {3, Two53 + 2, null},
                {4, Two53 + 3, null},
                {5, std::numeric_limits<qint64>::min(), null},
                {6, std::numeric_limits<qint64>::max(), null}};
        Data.OnCountRecords = [this](TDataSet*, int& Count) { Count = int(Rows.size()); };
        Data.OnGetFieldData = [this](TDataSet*, int Index, TField* Field, Variant& Value) {
            Value = Rows.at(size_t(Index)).at(size_t(Field->FieldNo() - 1));
        };
        Data.Open();
        // Filtering is switched on once here. Each later SetFilter then re-applies at once, so
        // Filtered below only sets the text and walks the records.
        Data.SetFiltered(true);
    }

    QString Filtered(const QString& Text)
    {
        Data.SetFilter(Text);
        QStringList ids;
        for (Data.First(); !Data.Eof(); Data.Next())
            ids << Data.FieldByName(QStringLiteral("Id"))->AsString();
        return ids.join(u',');
    }
};

TEST_F(PmFilterTextIntegers, CompareExactly)
{
    struct Case
    {
        const char* Text;
        const char* Ids;
    };
    // Examples: "Big > 9007199254740993" gives rows 3, 4 and 6 but not 5, the minimum. The quoted
    // '9007199254740994' is converted to the field's integer. 2^53 in row 1 is not greater than
    // 9007199254740992.5. A literal above the qint64 maximum matches nothing without an error.
    // "Real = 9007199254740993" does not match Real's 2^53, so the literal is not rounded to that
    // double.
    const Case cases[] = {
        {"Big = 9007199254740993", "2"},
        {"Big <> 9007199254740993", "1,3,4,5,6"},
        {"Big > 9007199254740993", "3,4,6"},
        {"Big >= 9007199254740993", "2,3,4,6"},
        {"Big < 9007199254740993", "1,5"},
        {"Big <= 9007199254740992", "1,5"},
        {"Big IN (9007199254740993, 9007199254740995)", "2,4"},
        {"Big NOT IN (9007199254740993, 9007199254740995)", "1,3,5,6"},
        {"9007199254740993 < Big", "3,4,6"},
        {"9007199254740994 = Big", "3"},
        {"Big = '9007199254740994'", "3"},
        {"Big = -9223372036854775808", "5"},
        {"Big = 9223372036854775807", "6"},
        {"Big > 9007199254740992.5", "2,3,4,6"},
        {"Big < 9007199254740993.5 AND Big > 0", "1,2"},
        {"Big >= 9223372036854775808", ""},
        {"Real = 9007199254740993", ""},
        {"Real < 9007199254740993", "1"},
        {"Real = 9007199254740992", "1"},
        {"Real IN (9007199254740993)", ""},
        {"Id > 4", "5,6"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Filtered(QString::fromUtf8(c.Text)), QString::fromUtf8(c.Ids)) << c.Text;
}

} // namespace

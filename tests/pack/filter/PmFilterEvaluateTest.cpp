// The texts the builder writes for a pack dataset, set as the Filter of a
// TPmData, keep exactly the rows a reference evaluation in this test keeps:
// every offered clause of every field type group, alone, joined and negated,
// with hostile values among the typical ones.

#include "PmFilterTestColumn.h"

#include "platform/rtl/Conversions.h"
#include "platform/rtl/DateTimeFormat.h"

#include <vector>

namespace PmFilterTest {
namespace {

// Runs the builder's expressions as the Filter of a TPmData whose seven rows come from Rows
// through event callbacks. The record numbers it keeps are compared with ReferenceIds, a
// three-valued evaluation of the same choice written in this file. The tests go through every
// allowed clause of each field with its sample values, then joined and negated choices, then
// periods under a pinned clock. kFalse, kTrue and kUnknown are the reference truth values, and
// only kTrue rows count as kept, so the filter is expected to drop unknown rows too.
constexpr int kFalse = 0, kTrue = 1, kUnknown = 2;

class PmFilterEvaluate : public ::testing::Test
{
protected:
    // Rows holds one inner vector per record, in FieldDefs order. FieldNo is 1-based, which is why
    // the getter subtracts one.
    std::vector<std::vector<Variant>> Rows;
    PmData::TPmData* Data = nullptr;

    void SetUp() override
    {
        Data = new PmData::TPmData(nullptr);
        TFieldDefs* defs = Data->FieldDefs();
        defs->Add(QStringLiteral("Name"), ftWideString, 30);
        defs->Add(QStringLiteral("Qty"), ftInteger);
        defs->Add(QStringLiteral("Price"), ftFloat);
        defs->Add(QStringLiteral("D"), ftDate);
        defs->Add(QStringLiteral("Active"), ftBoolean);
        defs->Add(QStringLiteral("Notes"), ftWideMemo);
        defs->Add(QStringLiteral("Unit Price"), ftCurrency);
        // The record count is read from Rows, so Rows must be filled before Open.
        Data->OnCountRecords = [this](TDataSet*, int& Count) { Count = int(Rows.size()); };
        Data->OnGetFieldData = [this](TDataSet*, int Index, TField* Field, Variant& Value) {
            Value = Rows.at(size_t(Index)).at(size_t(Field->FieldNo() - 1));
        };
        const Variant null = Variant::Null();
        auto day = [](int Y, int M, int D) { return Variant(TDate(EncodeDate(Y, M, D))); };
        // Each column has a null somewhere. The data also mixes case (Ann, ann), quotes, a leap
        // day, a percent sign, an empty memo and a negative price, so every clause meets its edge
        // cases.
        Rows = {
            {"Ann", 1, 2.5, day(2023, 3, 1), true, "it's", 1.5},
            {"ann", 5, 10.0, day(2023, 2, 28), false, "plain", 2.0},
            {"O'Brien", 7, -1.25, day(2024, 2, 29), true, "O'Brien's note", null},
            {"x' OR 'a'='a", null, 2.5, null, null, null, 0.25},
            {null, 5, null, day(2023, 3, 1), false, "50% off", 3.0},
            {"b", 0, 0.0, day(2022, 12, 31), true, "", 2.0},
            {"Banana", 12, 100.0, day(2023, 3, 2), false, "it's not", 1.5},
        };
        // The dataset is opened and filtering is switched on once, so each SetFilter below changes
        // only the filter text.
        Data->Open();
        Data->SetFiltered(true);
    }
    void TearDown() override { Data->Free(); }

    // RecNo is 1-based, matching the r + 1 numbering in ReferenceIds. With one comma and no spaces
    // between ids, the two strings compare directly.
    QString FilteredIds(const QString& Text)
    {
        Data->SetFilter(Text);
        QStringList ids;
        Data->First();
        while (!Data->Eof()) {
            ids << QString::number(Data->RecNo());
            Data->Next();
        }
        return ids.join(u',');
    }

    // What a clause means, three-valued: a null value satisfies nothing but
    // "is empty", and negation keeps an unknown unknown.
    static int Reference(TFieldType Type, const Variant& Value, TPmGridFilterClause Clause, const QString& Typed)
    {
        const bool null = Value.IsNull();
        if (Clause == fcIsEmpty)
            return null ? kTrue : kFalse;
        if (Clause == fcIsNotEmpty)
            return null ? kFalse : kTrue;
        if (null)
            return kUnknown;
        // The typed text is trimmed. Numbers, dates and booleans are compared after parsing the
        // typed item, and other types are compared as case-sensitive strings.
        const QString text = Typed.trimmed();
        auto truth = [](bool b) { return b ? kTrue : kFalse; };
        auto order = [&](const QString& item) -> int {
            switch (Type) {
            case ftInteger:
            case ftFloat:
            case ftCurrency: {
                const double a = Value.AsDouble(), b = StrToFloat(item.trimmed());
                return a < b ? -1 : (a > b ? 1 : 0);
            }
            case ftDate: {
                const double a = Value.AsDateTime(), b = StrToDate(item.trimmed());
                return a < b ? -1 : (a > b ? 1 : 0);
            }
            // A boolean compares as the difference of 0 and 1. For example, true against "false"
            // gives 1, which means greater.
            case ftBoolean: return int(Value.AsBoolean()) - int(StrToBool(item.trimmed()));
            default: {
                const int c = Value.AsString().compare(item);
                return c < 0 ? -1 : (c > 0 ? 1 : 0);
            }
            }
        };
        const QString s = Value.AsString();
        switch (Clause) {
        // The substring tests are case-sensitive. For example, "an" matches ann and Banana but not
        // Ann.
        case fcContains: return truth(s.contains(text));
        case fcDoesNotContain: return truth(!s.contains(text));
        case fcStartsFrom: return truth(s.startsWith(text));
        case fcDoesNotStartFrom: return truth(!s.startsWith(text));
        case fcEndsWith: return truth(s.endsWith(text));
        case fcDoesNotEndWith: return truth(!s.endsWith(text));
        case fcIsEqual: return truth(order(text) == 0);
        case fcIsNotEqual: return truth(order(text) != 0);
        case fcIsGreaterThen: return truth(order(text) > 0);
        case fcIsGreaterThenOrEqual: return truth(order(text) >= 0);
        case fcIsLessThen: return truth(order(text) < 0);
        case fcIsLessThenOrEqual: return truth(order(text) <= 0);
        case fcIsOnTheList:
        // Each list item is trimmed and compared. For example, Qty 5 against "7,12" finds no
        // match, so fcIsOnTheList is false and fcIsNotOnTheList is true.
        case fcIsNotOnTheList: {
            bool found = false;
            for (const QString& item : text.split(u','))
                found = found || order(item.trimmed()) == 0;
            return truth(found == (Clause == fcIsOnTheList));
        }
        // Any other clause counts as true.
        default: return kTrue;
        }
    }

    QString ReferenceIds(TFieldType Type, int FieldIndex, const TPmFilterChoice& Choice)
    {
        // The evaluation works on the normalized choice; an absent clause counts as true so that
        // the other clause decides alone.
        const TPmFilterChoice choice = NormalizeChoice(Choice);
        QStringList ids;
        for (size_t r = 0; r < Rows.size(); ++r) {
            const Variant& value = Rows[r][size_t(FieldIndex)];
            int result = kTrue;
            const bool first = choice.Clause1 != fcNoFilter, second = choice.Clause2 != fcNoFilter;
            const int a = first ? Reference(Type, value, choice.Clause1, choice.Values1) : kTrue;
            const int b = second ? Reference(Type, value, choice.Clause2, choice.Values2) : kTrue;
            if (first && second) {
                // The three-valued join: false wins in AND and true wins in OR, and otherwise the
                // result is unknown. For example, a null Name with fcIsEqual "Ann" OR fcIsEmpty
                // gives unknown OR true, which is true.
                if (choice.AndJoin)
                    result = a == kFalse || b == kFalse ? kFalse : (a == kTrue && b == kTrue ? kTrue : kUnknown);
                else
                    result = a == kTrue || b == kTrue ? kTrue : (a == kFalse && b == kFalse ? kFalse : kUnknown);
            } else {
                result = first ? a : b;
            }
            // Negation flips only known results, so an unknown row stays dropped. With no clause
            // at all, Negate changes nothing.
            if (choice.Negate && (first || second) && result != kUnknown)
                result = 1 - result;
            if (result == kTrue)
                ids << QString::number(r + 1);
        }
        return ids.join(u',');
    }
};

TEST_F(PmFilterEvaluate, EveryOfferedClauseKeepsTheReferenceRows)
{
    struct FieldValues
    {
        const char* Field;
        int Index;
        std::vector<const char*> Values;
    };
    // The index is the column's position within a row. The values with commas are the ones used
    // for the list clauses.
    const FieldValues fields[] = {
        {"Name", 0, {"Ann", "an", "O'Brien", "x' OR 'a'='a", "b", "Ann, O'Brien", "ann,b , Banana"}},
        {"Qty", 1, {"5", "0", "-3", "1, 5", "7,12"}},
        {"Price", 2, {"2.5", "-1.25", "0", "2.5, 100"}},
        {"D", 3, {"3/1/2023", "2/29/2024", "3/1/2023, 12/31/2022"}},
        {"Active", 4, {"True", "false"}},
        {"Notes", 5, {"it's", "O'Brien", "plain", "50"}},
        {"Unit Price", 6, {"1.5", "0.25", "2, 3"}},
    };
    int checked = 0;
    for (const FieldValues& f : fields) {
        TTestColumn column(Data->FieldByName(QString::fromLatin1(f.Field)));
        const TPmGridFilterClauses allowed = AllowedClauses(column);
        // The loop starts after fcNoFilter and runs up to ClauseCount, skipping clauses the column
        // does not offer.
        for (int c = fcContains; c < ClauseCount; ++c) {
            const auto clause = TPmGridFilterClause(c);
            if (!allowed.Contains(clause))
                continue;
            for (const char* value : f.Values) {
                const QString typed = QString::fromUtf8(value);
                // A list is typed only for the list clauses.
                if (typed.contains(u',') != IsListClause(clause) && !IsValuelessClause(clause))
                    continue;
                TPmFilterChoice choice;
                choice.Clause1 = clause;
                choice.Values1 = typed;
                const QString expression = BuildExpression(column, choice);
                EXPECT_EQ(FilteredIds(expression), ReferenceIds(column.Field->DataType(), f.Index, choice))
                    << expression.toStdString();
                ++checked;
            }
        }
    }
    // The lower bound guards against the skip rules quietly passing over almost every combination.
    EXPECT_GT(checked, 100);
}

TEST_F(PmFilterEvaluate, JoinedAndNegatedChoices)
{
    struct Case
    {
        const char* Field;
        int Index;
        TPmGridFilterClause Clause1;
        const char* Values1;
        TPmGridFilterClause Clause2;
        const char* Values2;
        bool AndJoin;
        bool Negate;
    };
    const Case cases[] = {
        {"Name", 0, fcIsEqual, "Ann", fcIsEmpty, "", false, false},
        {"Name", 0, fcIsEqual, "Ann", fcIsEmpty, "", false, true},
        {"Name", 0, fcStartsFrom, "B", fcDoesNotContain, "an", true, true},
        {"Qty", 1, fcIsGreaterThenOrEqual, "1", fcIsLessThen, "7", true, false},
        {"Qty", 1, fcIsGreaterThenOrEqual, "1", fcIsLessThen, "7", true, true},
        {"Price", 2, fcIsLessThen, "0", fcIsGreaterThen, "50", false, true},
        {"D", 3, fcIsGreaterThenOrEqual, "3/1/2023", fcIsNotEmpty, "", true, false},
        {"Notes", 5, fcContains, "'", fcIsNotEqual, "it's", true, false},
    };
    for (const Case& c : cases) {
        TTestColumn column(Data->FieldByName(QString::fromLatin1(c.Field)));
        TPmFilterChoice choice;
        choice.Clause1 = c.Clause1;
        choice.Values1 = QString::fromUtf8(c.Values1);
        choice.Clause2 = c.Clause2;
        choice.Values2 = QString::fromUtf8(c.Values2);
        choice.AndJoin = c.AndJoin;
        choice.Negate = c.Negate;
        const QString expression = BuildExpression(column, choice);
        EXPECT_EQ(FilteredIds(expression), ReferenceIds(column.Field->DataType(), c.Index, choice))
            << expression.toStdString();
    }
}

TEST_F(PmFilterEvaluate, PeriodsSelectTheirDays)
{
    // The pinned moment is Wednesday 2023-03-01 at 15:20. The clock stays pinned until it is reset
    // at the end of the test.
    const TDateTime moment = EncodeDateTime(2023, 3, 1, 15, 20, 0, 0);
    SetFilterClock([moment] { return moment; });
    TTestColumn column(Data->FieldByName(QStringLiteral("D")));
    const struct
    {
        int ID;
        const char* Ids;
    } cases[] = {{33, "1,5"}, {31, "2"}, {35, "7"}, {53, "1,5,7"}, {51, "2"}, {83, "1,2,5,7"}, {8607, "3"}, {93, "1,2,3,5,6,7"}};
    for (const auto& c : cases) {
        TPmFilterChoice choice;
        ChoosePeriod(choice, c.ID, ftDate);
        const QString expression = BuildExpression(column, choice);
        EXPECT_EQ(FilteredIds(expression), QString::fromLatin1(c.Ids)) << expression.toStdString();
    }
    SetFilterClock(nullptr);
}

} // namespace
} // namespace PmFilterTest

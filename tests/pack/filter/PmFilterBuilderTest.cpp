// The builder: vocabulary, allowed clauses, value formatting and the exact
// expression text for typical and hostile values, and applying it to a column.

#include "PmFilterTestColumn.h"

#include "platform/db/DataSet.h"
#include "platform/rtl/FormatSettings.h"

namespace PmFilterTest {
namespace {

// Checks the filter builder through its free functions: the clause captions and expression
// templates, recognition of dataset kinds by class name, the field type groups, which clauses a
// column allows, the value and decimal separators, and the exact text BuildExpression writes for
// typical and hostile values. It ends with ApplyExpression writing text, list and saved state onto
// a column. Each check builds a TTestColumn on a field of TTypedData and sets ClassName,
// Delimiter, Clauses or DecimalSeparator before calling the function under test.
TEST(PmFilterVocabulary, CaptionsTemplatesAndKinds)
{
    // fcNoFilter has no caption. In the templates, %0:s takes the field name and the higher
    // placeholders take the value parts.
    EXPECT_EQ(ClauseCaption(fcNoFilter), QString());
    EXPECT_EQ(ClauseCaption(fcIsGreaterThenOrEqual), QStringLiteral("is greater then or equal"));
    EXPECT_EQ(ClauseCaption(fcIsNotOnTheList), QStringLiteral("is not on the list"));
    EXPECT_EQ(ClauseTemplate(fcDoesNotStartFrom), QStringLiteral("NOT %0:s LIKE '%1:s%2:s'"));
    EXPECT_EQ(ClauseTemplate(fcIsEmpty), QStringLiteral("%0:s IS NULL"));
    // The true flag selects the second template set, where emptiness is a comparison with NULL
    // rather than IS NULL; the TADOQuery expression cases below come out in this form.
    EXPECT_EQ(ClauseTemplate(fcIsEmpty, true), QStringLiteral("%0:s = NULL"));
    EXPECT_EQ(ClauseTemplate(fcIsNotEmpty, true), QStringLiteral("%0:s <> NULL"));
    EXPECT_EQ(ClauseTemplate(fcIsEqual, true), QStringLiteral("%0:s = %1:s"));

    // The kind is judged from the class name string alone. An empty name matches no kind, and
    // TPmData is not of the BDE kind.
    EXPECT_TRUE(IsDataSetKind(QStringLiteral("TADOQuery"), dkADO));
    EXPECT_TRUE(IsDataSetKind(QStringLiteral("TQuery"), dkBDE));
    EXPECT_FALSE(IsDataSetKind(QStringLiteral("TQuery"), dkADO));
    EXPECT_TRUE(IsDataSetKind(QStringLiteral("TSimpleDataSet"), dkClientDataSet));
    EXPECT_TRUE(IsDataSetKind(QStringLiteral("TFDMemTable"), dkFireDAC));
    EXPECT_FALSE(IsDataSetKind(QStringLiteral("TPmData"), dkBDE));
    EXPECT_FALSE(IsDataSetKind(QString(), dkADO));

    // These are type-group predicates only: Notes, a memo, is not a quoted type, yet its values
    // still appear quoted in the expressions below.
    EXPECT_TRUE(IsQuotedType(ftGuid));
    EXPECT_TRUE(IsQuotedType(ftTimeStampOffset));
    EXPECT_FALSE(IsQuotedType(ftWideMemo));
    EXPECT_TRUE(IsFloatType(ftFMTBcd));
    EXPECT_FALSE(IsPeriodType(ftString));
}

TEST(PmFilterAllowedClauses, ByTypeOptionAndDatasetKind)
{
    // bits returns the allowed-clause mask for one field, where bit n stands for the clause with
    // ordinal n. By default the column is a TPmData column offered every clause.
    TTypedData data;
    auto bits = [&](const char* field, const char* className = "TPmData",
                    TPmGridFilterClauses option = TPmGridFilterClauses::All()) {
        TTestColumn column(data.Field(field));
        column.ClassName = QString::fromLatin1(className);
        column.Clauses = option;
        return AllowedClauses(column).Bits();
    };
    EXPECT_EQ(bits("Name"), 0x1FFFFu);
    EXPECT_EQ(bits("Qty"), 0x1FF81u);                // 0, 7 to 16
    EXPECT_EQ(bits("Stamp"), 0x1FF81u);
    EXPECT_EQ(bits("Active"), 0x18181u);             // 0, 7, 8, 15, 16
    EXPECT_EQ(bits("Notes"), 0x19FFFu);              // 0 to 12, 15, 16
    EXPECT_EQ(bits("Picture"), 0x18001u);            // 0, 15, 16
    EXPECT_EQ(bits("Name", "TADOTable"), 0x19F8Bu);  // without 2, 4, 5, 6, 13, 14
    EXPECT_EQ(bits("Name", "TTable"), 0x19F81u);     // without 1 to 6, 13, 14
    // The option list narrows the mask. fcNoFilter, fcContains and fcIsEmpty give 0x8003, which is
    // bits 0, 1 and 15, so fcContains is clause 1 and fcIsEmpty is clause 15.
    EXPECT_EQ(bits("Name", "TPmData", {fcNoFilter, fcContains, fcIsEmpty}), 0x8003u);
    // A column with no field allows only bit 0, fcNoFilter.
    EXPECT_EQ(AllowedClauses(TTestColumn(nullptr)).Bits(), 0x1u);
}

TEST(PmFilterSeparators, ValueAndDecimalSeparators)
{
    // The saver lives for the whole test, which changes the global decimal separator below.
    TFormatSettingsSaver saver;
    TTypedData data;
    TTestColumn name(data.Field("Name"));
    // An explicit column delimiter is used as the value separator whatever the field type.
    name.Delimiter = u';';
    EXPECT_EQ(ValueSeparator(name), QChar(u';'));
    TTestColumn price(data.Field("Price"));
    EXPECT_EQ(ValueSeparator(price), QChar(u','));
    FormatSettings.DecimalSeparator = u',';
    // Once the locale writes decimals with a comma, a float field separates list values with a
    // space, so "1,5 2,5" can still be read as two numbers. The integer Qty keeps the comma.
    EXPECT_EQ(ValueSeparator(price), QChar(u' '));
    EXPECT_EQ(ValueSeparator(TTestColumn(data.Field("Qty"))), QChar(u','));

    struct Case
    {
        const char* ClassName;
        bool Option;
        QChar Expected;
    };
    // The locale decimal separator is a comma at this point. TPmData uses a dot unless the column
    // option is set. FireDAC and ADO datasets use a dot even with the option set, and
    // TClientDataSet and TTable use a comma even without it.
    for (const Case& c : {Case{"TPmData", false, u'.'}, Case{"TPmData", true, u','}, Case{"TFDQuery", true, u'.'},
                          Case{"TADODataSet", true, u'.'}, Case{"TClientDataSet", false, u','},
                          Case{"TTable", false, u','}}) {
        price.ClassName = QString::fromLatin1(c.ClassName);
        price.DecimalSeparator = c.Option;
        EXPECT_EQ(ExpressionDecimalSeparator(price), c.Expected) << c.ClassName;
    }
}

// One builder case: the field, the dataset class name, the two clauses with their typed values,
// the join and the negation. A null Expected means the build must throw.
struct ExpressionCase
{
    const char* Field;
    const char* ClassName;
    TPmGridFilterClause Clause1;
    const char* Values1;
    TPmGridFilterClause Clause2;
    const char* Values2;
    bool AndJoin;
    bool Negate;
    const char* Expected;  // nullptr: refused with EDatabaseError
};

// Each case gets a fresh column on the named field, so settings made for one case do not carry
// over to the next.
void CheckExpressions(std::initializer_list<ExpressionCase> Cases, QChar Delimiter = u',')
{
    TTypedData data;
    for (const ExpressionCase& c : Cases) {
        TTestColumn column(data.Field(c.Field));
        column.ClassName = QString::fromLatin1(c.ClassName);
        column.Delimiter = Delimiter;
        TPmFilterChoice choice;
        choice.Clause1 = c.Clause1;
        choice.Values1 = QString::fromUtf8(c.Values1);
        choice.Clause2 = c.Clause2;
        choice.Values2 = QString::fromUtf8(c.Values2);
        choice.AndJoin = c.AndJoin;
        choice.Negate = c.Negate;
        // The label names the failing case in the assertion output, because the cases share one
        // test.
        const std::string label = std::string(c.Field) + " " + c.Values1 + " / " + c.Values2;
        if (c.Expected)
            EXPECT_EQ(BuildExpression(column, choice), QString::fromUtf8(c.Expected)) << label;
        else
            EXPECT_THROW(BuildExpression(column, choice), EDatabaseError) << label;
    }
}

TEST(PmFilterExpression, TextsAndQuotedTypes)
{
    // Texts are quoted and list items are trimmed. Values2 is ignored for the valueless fcIsEmpty.
    // Negate wraps a joined pair in parentheses. A blank first value drops that clause and leaves
    // only the second. Two fcNoFilter clauses give an empty text even when negated.
    CheckExpressions({
        {"Name", "TPmData", fcContains, "abc", fcNoFilter, "", true, false, "Name LIKE '%abc%'"},
        {"Name", "TPmData", fcDoesNotContain, "abc", fcNoFilter, "", true, false, "NOT Name LIKE '%abc%'"},
        {"Name", "TPmData", fcStartsFrom, "ab", fcNoFilter, "", true, false, "Name LIKE 'ab%'"},
        {"Name", "TPmData", fcDoesNotEndWith, "yz", fcNoFilter, "", true, false, "NOT Name LIKE '%yz'"},
        {"Name", "TPmData", fcIsOnTheList, "  a, b ,c  ", fcNoFilter, "", true, false, "Name IN ('a','b','c')"},
        {"Name", "TPmData", fcIsNotOnTheList, "a,  b", fcNoFilter, "", true, false, "NOT Name IN ('a','b')"},
        {"Name", "TPmData", fcIsEqual, "x", fcIsEmpty, "ignored", false, false, "Name = 'x' OR Name IS NULL"},
        {"Name", "TPmData", fcIsEqual, "x", fcIsEmpty, "", false, true, "NOT (Name = 'x' OR Name IS NULL)"},
        {"Name", "TADOQuery", fcIsEqual, "x", fcIsEmpty, "", false, false, "Name = 'x' OR Name = NULL"},
        {"Name", "TADOQuery", fcIsNotEmpty, "", fcNoFilter, "", true, false, "Name <> NULL"},
        {"Name", "TPmData", fcContains, "   ", fcIsEqual, "5", true, false, "Name = '5'"},
        {"Name", "TPmData", fcNoFilter, "x", fcNoFilter, "y", true, true, ""},
        {"Name", "TPmData", fcIsGreaterThen, "b", fcIsLessThenOrEqual, "d", true, false, "Name > 'b' AND Name <= 'd'"},
        // Hostile values stay values.
        {"Name", "TPmData", fcContains, "O'Brien", fcNoFilter, "", true, false, "Name LIKE '%O''Brien%'"},
        {"Name", "TPmData", fcIsEqual, "x' OR 'a'='a", fcNoFilter, "", true, false, "Name = 'x'' OR ''a''=''a'"},
        {"Name", "TPmData", fcIsOnTheList, "a'b, ') OR (1=1", fcNoFilter, "", true, false,
         "Name IN ('a''b',''') OR (1=1')"},
        {"Name", "TPmData", fcIsEqual, "%1:s and %0:s", fcNoFilter, "", true, false, "Name = '%1:s and %0:s'"},
        {"Name", "TPmData", fcContains, "50%_", fcNoFilter, "", true, false, "Name LIKE '%50%_%'"},
        {"D", "TPmData", fcIsEqual, "01.02.2023", fcNoFilter, "", true, false, "D = '01.02.2023'"},
        {"Stamp", "TPmData", fcIsOnTheList, "1/2/2023, 1/3/2023", fcNoFilter, "", true, false,
         "Stamp IN ('1/2/2023','1/3/2023')"},
        {"Notes", "TPmData", fcIsEqual, "hello", fcNoFilter, "", true, false, "Notes = 'hello'"},
        {"Notes", "TPmData", fcIsLessThen, "it's", fcNoFilter, "", true, false, "Notes < 'it''s'"},
        {"Notes", "TPmData", fcContains, "it's", fcNoFilter, "", true, false, "Notes LIKE '%it''s%'"},
    });
    // With a semicolon delimiter, commas in the typed text no longer split values.
    CheckExpressions({{"Name", "TPmData", fcIsOnTheList, "x;y ; z", fcNoFilter, "", true, false,
                       "Name IN ('x','y','z')"}},
                     u';');
}

TEST(PmFilterExpression, NumbersBooleansAndNames)
{
    // Numbers are written unquoted. Text that is not a number of the field's kind, such as "1.5"
    // for an integer field or a trailing ")", makes the build throw rather than reach the
    // expression. Booleans are written as TRUE and FALSE, and names with spaces or hyphens are
    // bracketed.
    CheckExpressions({
        {"Qty", "TPmData", fcIsOnTheList, "1, 2 ,3", fcNoFilter, "", true, false, "Qty IN (1,2,3)"},
        {"Qty", "TPmData", fcIsOnTheList, "1,2,3", fcNoFilter, "", true, false, "Qty IN (1,2,3)"},
        {"Qty", "TPmData", fcIsGreaterThen, "-5", fcNoFilter, "", true, false, "Qty > -5"},
        {"Qty", "TPmData", fcIsEqual, "5 OR 1=1", fcNoFilter, "", true, false, nullptr},
        {"Qty", "TPmData", fcIsEqual, "1.5", fcNoFilter, "", true, false, nullptr},
        {"Qty", "TPmData", fcIsOnTheList, "1, x", fcNoFilter, "", true, false, nullptr},
        {"Price", "TPmData", fcIsEqual, "1.5", fcNoFilter, "", true, false, "Price = 1.5"},
        {"Price", "TPmData", fcIsOnTheList, "1.5, 2", fcNoFilter, "", true, false, "Price IN (1.5,2)"},
        {"Price", "TPmData", fcIsEqual, "1.5)", fcNoFilter, "", true, false, nullptr},
        {"Active", "TPmData", fcIsEqual, "true", fcNoFilter, "", true, false, "Active = TRUE"},
        {"Active", "TPmData", fcIsNotEqual, "False", fcNoFilter, "", true, false, "Active <> FALSE"},
        {"Active", "TPmData", fcIsEqual, "maybe", fcNoFilter, "", true, false, nullptr},
        {"Order Date", "TPmData", fcIsGreaterThen, "5", fcNoFilter, "", true, false, "[Order Date] > 5"},
        {"Unit-Price", "TPmData", fcIsLessThen, "2", fcNoFilter, "", true, false, "[Unit-Price] < 2"},
    });
    // A plain identifier stays bare. A name is bracketed when it contains other characters, is a
    // keyword such as Or, or starts with a digit. A closing bracket inside the name is doubled:
    // a]b becomes [a]]b].
    EXPECT_EQ(ExpressionFieldName(QStringLiteral("Amount_2")), QStringLiteral("Amount_2"));
    EXPECT_EQ(ExpressionFieldName(QStringLiteral("a]b")), QStringLiteral("[a]]b]"));
    EXPECT_EQ(ExpressionFieldName(QStringLiteral("Or")), QStringLiteral("[Or]"));
    EXPECT_EQ(ExpressionFieldName(QStringLiteral("2nd")), QStringLiteral("[2nd]"));
}

TEST(PmFilterExpression, DecimalCommaLocale)
{
    TFormatSettingsSaver saver;
    // Under a decimal-comma locale, FireDAC and TPmData expressions get dot decimals.
    // TClientDataSet keeps the comma text and joins list items with ", ". A value with trailing
    // words is still refused.
    FormatSettings.DecimalSeparator = u',';
    CheckExpressions({
        {"Price", "TFDQuery", fcIsOnTheList, "1,5 2,5", fcNoFilter, "", true, false, "Price IN (1.5,2.5)"},
        {"Price", "TFDQuery", fcIsEqual, "1,5", fcNoFilter, "", true, false, "Price = 1.5"},
        {"Price", "TClientDataSet", fcIsOnTheList, "1,5 2,5", fcNoFilter, "", true, false, "Price IN (1,5, 2,5)"},
        {"Price", "TClientDataSet", fcIsEqual, "1,5", fcNoFilter, "", true, false, "Price = 1,5"},
        {"Price", "TPmData", fcIsOnTheList, "1,5 ,  2,5 , 3", fcNoFilter, "", true, false, "Price IN (1.5,2.5,3)"},
        {"Price", "TPmData", fcIsEqual, "1,5 OR Price > 0", fcNoFilter, "", true, false, nullptr},
    });
}

TEST(PmFilterApply, SetsTextListAndStateOrRestoresOnRejection)
{
    TTypedData data;
    TTestColumn column(data.Field("Name"));
    column.List.Add(QStringLiteral("ticked"));
    TPmFilterChoice choice;
    choice.Clause1 = fcIsEqual;
    choice.Values1 = QStringLiteral(" x ");
    choice.Clause2 = fcIsEmpty;
    choice.Values2 = QStringLiteral("left over");
    choice.AndJoin = false;
    choice.PeriodID = 0;
    // PeriodID 0 records that no period was chosen, and it is saved as PeriodListText=0.
    const QString expression = BuildExpression(column, choice);
    // ApplyExpression sets the column's Text, empties the ticked List and saves the choice into
    // State.
    ApplyExpression(column, expression, choice);
    EXPECT_EQ(column.Text, QStringLiteral("Name = 'x' OR Name IS NULL"));
    EXPECT_EQ(column.List.Count(), 0);
    QStringList state;
    for (int i = 0; i < column.State.Count(); ++i)
        state << column.State.Strings(i);
    // The clause lists store ordinals: 7 for fcIsEqual and 15 for fcIsEmpty. ValuesList1Text keeps
    // the untrimmed " x ", while the text uses x. The value typed for the valueless second clause
    // is not saved. AndJoin false shows as RadioButton2Checked=1.
    EXPECT_EQ(state.join(u'|'),
              QStringLiteral("ClauseList1Text=7|ClauseList2Text=15|NOTCheckBoxChecked=0|PeriodListText=0|"
                             "RadioButton1Checked=0|RadioButton2Checked=1|ValuesList1Text= x |ValuesList2Text="));

    // The dataset refuses the next text: the previous one comes back.
    column.Rejects = [](const QString& text) { return text.contains(u'y'); };
    choice.Values1 = QStringLiteral("y");
    try {
        ApplyExpression(column, BuildExpression(column, choice), choice);
        ADD_FAILURE() << "accepted";
    } catch (const EDatabaseError& e) {
        // The thrown message names the refused text after a fixed prefix.
        EXPECT_EQ(e.Message(), QStringLiteral("Invalid filter expression: Name = 'y' OR Name IS NULL"));
    }
    // After a refusal, both the previous text and the previous saved state are back on the column.
    EXPECT_EQ(column.Text, QStringLiteral("Name = 'x' OR Name IS NULL"));
    EXPECT_EQ(column.State.Values(QStringLiteral("ValuesList1Text")), QStringLiteral(" x "));

    // An empty expression clears the text and the state but keeps a ticked list.
    column.List.Add(QStringLiteral("ticked"));
    // An empty text clears Text and State but leaves the List untouched.
    ApplyExpression(column, QString(), TPmFilterChoice());
    EXPECT_EQ(column.Text, QString());
    EXPECT_EQ(column.State.Count(), 0);
    EXPECT_EQ(column.List.Count(), 1);
}

} // namespace
} // namespace PmFilterTest

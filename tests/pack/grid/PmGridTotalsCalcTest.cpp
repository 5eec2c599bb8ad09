// The arithmetic of totals: aggregates over value lists with each null rule,
// failed runs, and the texts values become.

#include "pack/grid/PmGridTotalsCalc.h"
#include "platform/rtl/FormatSettings.h"
#include "tests/TestSupport.h"

#include <gtest/gtest.h>

using namespace PmGrids;

namespace {

// Kind and Nulls are set before Reset, which starts the run. Counter is read before Final.
Variant Aggregate(TCalcValue Kind, TNullValue Nulls, std::initializer_list<Variant> Values, int* Counter = nullptr)
{
    TPmTotalAccumulator total;
    total.Kind = Kind;
    total.Nulls = Nulls;
    total.Reset();
    for (const Variant& value : Values)
        total.Add(value);
    if (Counter)
        *Counter = total.Counter();
    return total.Final();
}

}  // namespace

TEST(PmGridTotalsCalc, AverageOfTwoFourAndNullFollowsTheNullRule)
{
    int counter = 0;
    // Under nvExclude the null is skipped: (2+4)/2 = 3 over a count of 2. Under nvAsZero and under
    // nvInclude it is counted: 6/3 = 2 over a count of 3.
    EXPECT_EQ(Aggregate(cvAvg, nvExclude, {2, 4, Null()}, &counter), Variant(3.0));
    EXPECT_EQ(counter, 2);
    EXPECT_EQ(Aggregate(cvAvg, nvAsZero, {2, 4, Null()}, &counter), Variant(2.0));
    EXPECT_EQ(counter, 3);
    EXPECT_EQ(Aggregate(cvAvg, nvInclude, {2, 4, Null()}, &counter), Variant(2.0));
    EXPECT_EQ(counter, 3);
    EXPECT_TRUE(Aggregate(cvAvg, nvExclude, {Null()}).IsEmpty()) << "nothing counted: no average";
}

TEST(PmGridTotalsCalc, AggregatesOverMixedValues)
{
    struct Case
    {
        const char* Name;
        TCalcValue Kind;
        TNullValue Nulls;
        std::initializer_list<Variant> Values;
        Variant Expected;
    };
    // 2000000000 twice passes the 32-bit range, so that sum comes back as 64-bit.
    const Case cases[] = {
        {"sum of integers stays integer", cvSum, nvExclude, {1, 2, 3}, Variant(6)},
        {"sum grows to 64 bits", cvSum, nvExclude, {2000000000, 2000000000}, Variant(4000000000LL)},
        {"sum with a real is real", cvSum, nvExclude, {1, 2.5}, Variant(3.5)},
        {"sum of currency stays currency", cvSum, nvExclude, {Currency(1.25), Currency(2.5)}, Variant(Currency(3.75))},
        {"text is counted but not added", cvSum, nvExclude, {1, QStringLiteral("x"), 2}, Variant(3)},
        {"count skips excluded nulls", cvCount, nvExclude, {1, Null(), 5}, Variant(2)},
        {"count includes nulls", cvCount, nvInclude, {1, Null(), 5}, Variant(3)},
        {"max", cvMax, nvExclude, {3, 9, 1}, Variant(9)},
        {"min", cvMin, nvExclude, {3, 9, 1}, Variant(1)},
        {"min with an included null is null", cvMin, nvInclude, {3, Null(), 1}, Null()},
        {"min of texts", cvMin, nvExclude, {QStringLiteral("b"), QStringLiteral("a")}, Variant(QStringLiteral("a"))},
        {"first", cvFirst, nvExclude, {Null(), 7, 8}, Variant(7)},
        {"last", cvLast, nvExclude, {7, 8, Null()}, Variant(8)},
        {"unique of equal values", cvUnique, nvExclude, {5, 5.0, 5}, Variant(5)},
        {"unique of different values is null", cvUnique, nvExclude, {5, 6, 5}, Null()},
        {"nothing to sum is empty", cvSum, nvExclude, {}, Variant()},
    };
    for (const Case& c : cases) {
        const Variant result = Aggregate(c.Kind, c.Nulls, c.Values);
        // Both type and value must match, so an integer 6 where 6.0 is expected counts as a
        // failure.
        EXPECT_TRUE(VarType(result) == VarType(c.Expected) && VarSameValue(result, c.Expected))
            << c.Name << ": " << result;
    }
}

TEST(PmGridTotalsCalc, FailedRunGathersNothingMoreAndShowsEmpty)
{
    // A currency sum past the currency range cannot be represented: the run
    // fails instead of restarting at the next record as if nothing happened.
    TPmTotalAccumulator total;
    total.Kind = cvSum;
    total.Reset();
    total.Add(Currency::FromRaw(std::numeric_limits<int64_t>::max() - 10));
    total.Add(Currency(1));
    EXPECT_TRUE(total.Failed());
    // Once a run has failed, Add refuses further values and returns false, and Final gives an
    // empty Variant.
    EXPECT_FALSE(total.Add(Currency(2)));
    EXPECT_TRUE(total.Final().IsEmpty());

    total.Reset();
    total.Add(Currency(2));
    total.Fail();  // a field that could not be read
    total.Add(Currency(3));
    EXPECT_TRUE(total.Final().IsEmpty());
    total.Reset();
    EXPECT_FALSE(total.Failed()) << "every run starts clean";
}

TEST(PmGridTotalsCalc, SelectedVariantOfBarTexts)
{
    // The text before the first bar is used for all rows and the rest for selected rows; a text
    // with no bar serves both.
    EXPECT_EQ(SelectedVariant(QStringLiteral("All|Selected"), false), QStringLiteral("All"));
    EXPECT_EQ(SelectedVariant(QStringLiteral("All|Selected"), true), QStringLiteral("Selected"));
    EXPECT_EQ(SelectedVariant(QStringLiteral("Total"), true), QStringLiteral("Total"));
    EXPECT_EQ(SelectedVariant(QStringLiteral("a|b|c"), true), QStringLiteral("b|c"));
}

class PmGridTotalsFormat : public ::testing::Test
{
protected:
    // Format settings are reset before and after each test, so money and date texts come out in
    // the defaults these cases expect.
    void SetUp() override { ResetFormatSettings(); }
    void TearDown() override { ResetFormatSettings(); }
};

TEST_F(PmGridTotalsFormat, TextsByTypeAndPattern)
{
    const TDateTime day = EncodeDate(2024, 3, 9);
    struct Case
    {
        const char* Name;
        Variant Value;
        const char* Pattern;
        bool AsFloat;
        const char* Expected;
    };
    const Case cases[] = {
        {"empty", Variant(), "%d", false, ""},
        {"integer", Variant(42), "Total: %d", false, "Total: 42"},
        {"unsigned past 2^31 stays positive", Variant(3000000000u), "%d", false, "3000000000"},
        {"unsigned plain text", Variant(4294967295u), "", false, "4294967295"},
        {"64-bit", Variant(5000000000LL), "%d rows", false, "5000000000 rows"},
        {"real", Variant(2.5), "%.3f", false, "2.500"},
        {"integer as float", Variant(7), "%.1f", true, "7.0"},
        {"currency without pattern is money", Variant(Currency(12.5)), "", false, "$12.50"},
        {"date pattern", Variant(day), "Due %yyyy-mm-dd%!", false, "Due 2024-03-09!"},
        {"date without closing %", Variant(day), "Due %yyyy-mm-dd", false, "3/9/2024"},
        {"boolean true", Variant(true), "[%Yes;No%]", false, "[Yes]"},
        {"boolean false", Variant(false), "[%Yes;No%]", false, "[No]"},
        {"boolean false, one word", Variant(false), "%Yes%", false, ""},
        {"mismatched pattern falls back", Variant(QStringLiteral("abc")), "%d", false, "abc"},
        {"text that is no number as float", Variant(QStringLiteral("abc")), "%.2f", true, "abc"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatTotalValue(c.Value, QString::fromUtf8(c.Pattern), c.AsFloat), QString::fromUtf8(c.Expected))
            << c.Name;
    // A fourth argument gives the text shown for a null value.
    EXPECT_EQ(FormatTotalValue(Null(), QStringLiteral("%d"), false, QStringLiteral("n/a")), QStringLiteral("n/a"));
}

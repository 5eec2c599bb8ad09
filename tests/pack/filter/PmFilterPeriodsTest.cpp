// The period tree and the exact ranges of the periods for a pinned clock.

#include "PmFilterTestColumn.h"

#include "platform/rtl/FormatSettings.h"

#include <set>

namespace PmFilterTest {
namespace {

// Checks the period table, which periods FillPeriodTree offers for a period set and a field type,
// the computed captions, and the exact ranges PeriodRange gives while the clock is pinned. SetUp
// fixes the short date and time formats and pins the clock to 2023-03-15 10:07:59.500, so captions
// and range bounds compare as plain text. TearDown unpins the clock, and FSaver, built before
// SetUp runs, holds the format settings the test started with. Range joins a period's bounds with
// " .. ", Shown collects the IDs of the offered nodes, and Caption finds one node's caption among
// every period.
class PmFilterPeriods : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // In these format strings, mm is the month and nn the minutes.
        FormatSettings.ShortDateFormat = QStringLiteral("yyyy-mm-dd");
        FormatSettings.ShortTimeFormat = QStringLiteral("hh:nn");
        Pin(2023, 3, 15, 10, 7, 59);
    }
    void TearDown() override { SetFilterClock(nullptr); }

    void Pin(int Y, int M, int D, int H, int N, int S = 0)
    {
        // Half a second is added to each pinned moment, so the tests also show that seconds never
        // move a bound.
        const TDateTime moment = EncodeDateTime(Y, M, D, H, N, S, 500);
        SetFilterClock([moment] { return moment; });
    }

    static QString Range(int ID, TFieldType Type = ftDate)
    {
        const TPmFilterPeriodRange range = PeriodRange(ID, Type);
        return range.Start + QStringLiteral(" .. ") + range.End;
    }

    static std::set<int> Shown(TFieldType Type, TPmGridFilterPeriods Periods)
    {
        std::set<int> ids;
        for (const TPmFilterPeriodNode& node : FillPeriodTree(Type, Periods))
            ids.insert(node.ID);
        return ids;
    }

    static QString Caption(int ID, TFieldType Type = ftDateTime)
    {
        for (const TPmFilterPeriodNode& node : FillPeriodTree(Type, TPmGridFilterPeriods::All()))
            if (node.ID == ID)
                return node.Caption;
        // Caption returns this marker when the tree holds no node with that ID.
        return QStringLiteral("(absent)");
    }

    TFormatSettingsSaver FSaver;
};

TEST_F(PmFilterPeriods, TheTableHoldsEveryEntryOnce)
{
    const std::vector<TPmFilterPeriodEntry>& entries = PeriodEntries();
    // Each ID must be unique, and each parent must appear before its children.
    ASSERT_EQ(entries.size(), 172u);
    std::set<int> seen;
    for (const TPmFilterPeriodEntry& entry : entries) {
        EXPECT_TRUE(seen.insert(entry.ID).second) << entry.ID;
        // Parents come first, children share their root's applicability.
        if (entry.ParentID >= 0)
            EXPECT_TRUE(seen.count(entry.ParentID)) << entry.ID;
        const bool others = entry.Caption.startsWith(QLatin1String("From start of this"))
                            || entry.Caption.startsWith(QLatin1String("To the end of this"));
        // NeedsOthers is set exactly on the "From start of this" and "To the end of this" entries.
        EXPECT_EQ(entry.NeedsOthers, others) << entry.ID;
    }
    auto find = [&](int id) {
        for (const TPmFilterPeriodEntry& entry : entries)
            if (entry.ID == id)
                return entry;
        // find falls back to the first entry when the ID is missing.
        return entries.front();
    };
    EXPECT_EQ(find(124).Caption, QStringLiteral("To the end of this 15 mins"));
    EXPECT_EQ(find(124).Period, fp15Mins);
    EXPECT_EQ(find(124).Kind, 2);
    EXPECT_EQ(find(2617).Period, fpHours);
    EXPECT_EQ(find(33).Caption, QStringLiteral("Today"));
    EXPECT_EQ(find(3615).Kind, 3);
    EXPECT_EQ(find(663).Caption, QStringLiteral("Third quarter"));
    EXPECT_EQ(find(762).ParentID, 76);
    EXPECT_EQ(find(95).Caption, QStringLiteral("Next decade"));
    EXPECT_EQ(find(96).Period, fpDecades);
    EXPECT_EQ(find(0).Caption, QStringLiteral("Select period"));
}

TEST_F(PmFilterPeriods, FillingFollowsPeriodsAndFieldType)
{
    const std::set<int> byDefault = Shown(ftDateTime, DefaultFilterPeriods());
    EXPECT_TRUE(byDefault.count(41) && byDefault.count(2600) && byDefault.count(0));
    EXPECT_FALSE(byDefault.count(42) || byDefault.count(44) || byDefault.count(112) || byDefault.count(94));
    // The default periods leave out 24 entries. Including fpOthers brings back all 172.
    EXPECT_EQ(byDefault.size(), 172u - 24);

    const std::set<int> withOthers = Shown(ftDateTime, DefaultFilterPeriods().Include(fpOthers));
    EXPECT_EQ(withOthers.size(), 172u);

    // Removing the week removes its whole group, the list of weeks included.
    const std::set<int> noWeek = Shown(ftDateTime, DefaultFilterPeriods().Exclude(fpWeek));
    for (int id : {4, 41, 45, 46, 4601, 4611})
        EXPECT_FALSE(noWeek.count(id)) << id;
    EXPECT_TRUE(noWeek.count(5));
    // Removing a list's own member removes just the list.
    const std::set<int> noHours = Shown(ftDateTime, DefaultFilterPeriods().Exclude(fpHours));
    EXPECT_FALSE(noHours.count(26) || noHours.count(2605));
    EXPECT_TRUE(noHours.count(21));

    const std::set<int> dates = Shown(ftDate, DefaultFilterPeriods());
    // For a date field, IDs 1, 11, 2, 26, 3, 33 and 3608 are not offered, while 0, 4 and 9611 are.
    for (int id : {1, 11, 2, 26, 3, 33, 3608})
        EXPECT_FALSE(dates.count(id)) << id;
    EXPECT_TRUE(dates.count(0) && dates.count(4) && dates.count(9611));

    const std::set<int> times = Shown(ftTime, DefaultFilterPeriods());
    // A time field is offered only the root, the minute and hour groups, and the list of hours.
    for (int id : times)
        EXPECT_TRUE(id == 0 || id == 1 || id == 2 || (id >= 11 && id <= 26) || (id >= 111 && id <= 145)
                    || (id >= 2600 && id <= 2623))
            << id;
    EXPECT_TRUE(times.count(1) && times.count(2) && times.count(2623));
}

TEST_F(PmFilterPeriods, ComputedCaptions)
{
    // Wednesday 15 March 2023.
    EXPECT_EQ(Caption(2600), QStringLiteral("00:00"));
    EXPECT_EQ(Caption(2623), QStringLiteral("23:00"));
    // On the pinned Wednesday, 3601 to 3608 run from seven days ago to today. Weeks 46xx show the
    // Monday date ÷ the Sunday's day of month: 4606 is this week and 4601 and 4611 are five weeks
    // before and after. 8601 is 2018, so 8606 is this year. 9607 is the 2030s, so 9606 is this
    // decade.
    EXPECT_EQ(Caption(3601), QStringLiteral("2023-03-08"));
    EXPECT_EQ(Caption(3608), QStringLiteral("2023-03-15"));
    EXPECT_EQ(Caption(4606), QStringLiteral("2023-03-13 \u00F7 19"));
    EXPECT_EQ(Caption(4611), QStringLiteral("2023-04-17 \u00F7 23"));
    EXPECT_EQ(Caption(4601), QStringLiteral("2023-02-06 \u00F7 12"));
    EXPECT_EQ(Caption(5609), QStringLiteral("September"));
    EXPECT_EQ(Caption(8601), QStringLiteral("2018"));
    EXPECT_EQ(Caption(9607), QStringLiteral("2030 \u00F7 2039"));
    EXPECT_EQ(Caption(9601), QStringLiteral("1970 \u00F7 1979"));
    FormatSettings.LongMonthNames[0] = QStringLiteral("janvier");
    // The month caption comes from the locale's month names, with its first letter capitalized.
    EXPECT_EQ(Caption(5601), QStringLiteral("Janvier"));
    // A week that crosses a month ends on a day of the next month.
    Pin(2023, 1, 31, 12, 0);
    // From 2023-01-31 the week runs from Monday 30 January to Sunday 5 February, so the caption
    // ends in 05.
    EXPECT_EQ(Caption(4606), QStringLiteral("2023-01-30 \u00F7 05"));
}

TEST_F(PmFilterPeriods, RangesOfMinutesAndHours)
{
    // 10:07:59 on 2023-03-15; seconds never count.
    EXPECT_EQ(Range(121, ftTime), QStringLiteral("09:45 .. 10:00"));
    EXPECT_EQ(Range(122, ftTime), QStringLiteral("10:00 .. 10:08"));
    EXPECT_EQ(Range(123, ftTime), QStringLiteral("10:00 .. 10:15"));
    EXPECT_EQ(Range(124, ftTime), QStringLiteral("10:07 .. 10:15"));
    EXPECT_EQ(Range(125, ftTime), QStringLiteral("10:15 .. 10:30"));
    EXPECT_EQ(Range(111, ftTime), QStringLiteral("09:50 .. 10:00"));
    EXPECT_EQ(Range(133, ftTime), QStringLiteral("10:00 .. 10:20"));
    EXPECT_EQ(Range(145, ftTime), QStringLiteral("10:30 .. 11:00"));
    EXPECT_EQ(Range(21, ftDateTime), QStringLiteral("2023-03-15 09:00 .. 2023-03-15 10:00"));
    EXPECT_EQ(Range(25, ftDateTime), QStringLiteral("2023-03-15 11:00 .. 2023-03-15 12:00"));
    EXPECT_EQ(Range(2613, ftDateTime), QStringLiteral("2023-03-15 13:00 .. 2023-03-15 14:00"));
    EXPECT_EQ(Range(2623, ftDateTime), QStringLiteral("2023-03-15 23:00 .. 2023-03-16 00:00"));
    // The root 0 and the list header 26 have no range, so both bounds are empty.
    EXPECT_EQ(Range(0), QStringLiteral(" .. "));
    EXPECT_EQ(Range(26), QStringLiteral(" .. "));

    // Slots that run past midnight end on the next day, on the year's last day too.
    Pin(2023, 12, 31, 23, 55, 59);
    // At 23:55:59 on the last day of the year, the next 10-minute slot falls entirely in 2024, and
    // "up to now" ends at the following minute, 23:56.
    EXPECT_EQ(Range(115, ftDateTime), QStringLiteral("2024-01-01 00:00 .. 2024-01-01 00:10"));
    EXPECT_EQ(Range(22, ftDateTime), QStringLiteral("2023-12-31 23:00 .. 2023-12-31 23:56"));
    EXPECT_EQ(Range(32, ftDateTime), QStringLiteral("2023-12-31 .. 2023-12-31 23:56"));
    Pin(2023, 12, 31, 23, 59, 30);
    // At 23:59:30 the minute after now is midnight, so the end moves to the next day and the next
    // year.
    EXPECT_EQ(Range(32, ftDateTime), QStringLiteral("2023-12-31 .. 2024-01-01 00:00"));
    EXPECT_EQ(Range(34, ftDateTime), QStringLiteral("2023-12-31 23:59 .. 2024-01-01"));
    // At midnight the day has just begun.
    Pin(2024, 1, 1, 0, 0, 0);
    EXPECT_EQ(Range(21, ftDateTime), QStringLiteral("2023-12-31 23:00 .. 2024-01-01 00:00"));
    EXPECT_EQ(Range(34, ftDateTime), QStringLiteral("2024-01-01 00:00 .. 2024-01-02"));
    // At exactly midnight, the previous hour and yesterday both fall in the old year.
    EXPECT_EQ(Range(31), QStringLiteral("2023-12-31 .. 2024-01-01"));
}

TEST_F(PmFilterPeriods, RangesOfDaysWeeksAndLongerPeriods)
{
    struct Case
    {
        int Y, M, D;
        int ID;
        const char* Expected;
    };
    // 41 is the previous week and 45 the next. 42 runs from this week's start to tomorrow and 44
    // from today to next Monday. 52 and 54 do the same for the month. 664 is the fourth quarter,
    // and 762 the second half of the year under parent 76.
    const Case cases[] = {
        // Wednesday 2023-03-15.
        {2023, 3, 15, 33, "2023-03-15 .. 2023-03-16"},
        {2023, 3, 15, 35, "2023-03-16 .. 2023-03-17"},
        {2023, 3, 15, 3601, "2023-03-08 .. 2023-03-09"},
        {2023, 3, 15, 41, "2023-03-06 .. 2023-03-13"},
        {2023, 3, 15, 42, "2023-03-13 .. 2023-03-16"},
        {2023, 3, 15, 43, "2023-03-13 .. 2023-03-20"},
        {2023, 3, 15, 44, "2023-03-15 .. 2023-03-20"},
        {2023, 3, 15, 45, "2023-03-20 .. 2023-03-27"},
        {2023, 3, 15, 4605, "2023-03-06 .. 2023-03-13"},
        {2023, 3, 15, 51, "2023-02-01 .. 2023-03-01"},
        {2023, 3, 15, 52, "2023-03-01 .. 2023-03-16"},
        {2023, 3, 15, 54, "2023-03-15 .. 2023-04-01"},
        {2023, 3, 15, 5602, "2023-02-01 .. 2023-03-01"},
        {2023, 3, 15, 5612, "2023-12-01 .. 2024-01-01"},
        {2023, 3, 15, 664, "2023-10-01 .. 2024-01-01"},
        {2023, 3, 15, 762, "2023-07-01 .. 2024-01-01"},
        {2023, 3, 15, 8605, "2022-01-01 .. 2023-01-01"},
        {2023, 3, 15, 9605, "2010-01-01 .. 2020-01-01"},
        {2023, 3, 15, 91, "2010-01-01 .. 2020-01-01"},
        {2023, 3, 15, 93, "2020-01-01 .. 2030-01-01"},
        {2023, 3, 15, 95, "2030-01-01 .. 2040-01-01"},
        // Weeks start on Monday: a Sunday belongs to the week before it, a Monday starts one.
        {2023, 1, 1, 43, "2022-12-26 .. 2023-01-02"},
        {2023, 1, 2, 43, "2023-01-02 .. 2023-01-09"},
        {2023, 1, 1, 41, "2022-12-19 .. 2022-12-26"},
        // The last day of a quarter and of a semester.
        {2023, 3, 31, 63, "2023-01-01 .. 2023-04-01"},
        {2023, 3, 31, 61, "2022-10-01 .. 2023-01-01"},
        {2023, 3, 31, 65, "2023-04-01 .. 2023-07-01"},
        {2023, 12, 31, 73, "2023-07-01 .. 2024-01-01"},
        {2023, 12, 31, 75, "2024-01-01 .. 2024-07-01"},
        {2023, 6, 30, 71, "2022-07-01 .. 2023-01-01"},
        {2023, 12, 31, 85, "2024-01-01 .. 2025-01-01"},
        // Leap years and the last day of a month.
        {2024, 2, 29, 35, "2024-03-01 .. 2024-03-02"},
        {2024, 2, 29, 53, "2024-02-01 .. 2024-03-01"},
        {2024, 2, 28, 33, "2024-02-28 .. 2024-02-29"},
        {2023, 2, 28, 33, "2023-02-28 .. 2023-03-01"},
        {2023, 1, 31, 55, "2023-02-01 .. 2023-03-01"},
        {2024, 2, 29, 81, "2023-01-01 .. 2024-01-01"},
        {2029, 12, 31, 93, "2020-01-01 .. 2030-01-01"},
    };
    for (const Case& c : cases) {
        // Each case pins the clock to 13:30 on its day, so the time of day plays no part in these
        // ranges.
        Pin(c.Y, c.M, c.D, 13, 30);
        EXPECT_EQ(Range(c.ID), QString::fromLatin1(c.Expected)) << c.Y << "-" << c.M << "-" << c.D << " " << c.ID;
    }
}

TEST_F(PmFilterPeriods, ChoosingAPeriodFillsTheClauses)
{
    TPmFilterChoice choice;
    choice.Clause1 = fcIsEqual;
    choice.AndJoin = false;
    // ChoosePeriod replaces the clauses with >= start and < end, forces AndJoin, records the ID,
    // and writes the bounds as values in the pinned formats.
    ChoosePeriod(choice, 23, ftDateTime);
    EXPECT_EQ(choice.Clause1, fcIsGreaterThenOrEqual);
    EXPECT_EQ(choice.Clause2, fcIsLessThen);
    EXPECT_TRUE(choice.AndJoin);
    EXPECT_EQ(choice.PeriodID, 23);
    EXPECT_EQ(choice.Values1, QStringLiteral("2023-03-15 10:00"));
    EXPECT_EQ(choice.Values2, QStringLiteral("2023-03-15 11:00"));

    // "This hour" on a time field at 23:40 has no upper bound.
    Pin(2023, 3, 15, 23, 40);
    // With the clock at 23:40, the time field gets only the lower bound: Clause2 becomes
    // fcNoFilter with no value, and the expression has one comparison.
    ChoosePeriod(choice, 23, ftTime);
    EXPECT_EQ(choice.Values1, QStringLiteral("23:00"));
    EXPECT_EQ(choice.Clause2, fcNoFilter);
    EXPECT_EQ(choice.Values2, QString());
    TTypedData data;
    TTestColumn column(data.Field("T"));
    EXPECT_EQ(BuildExpression(column, choice), QStringLiteral("T >= '23:00'"));
}

} // namespace
} // namespace PmFilterTest

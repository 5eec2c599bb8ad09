// The period tree of the filter form and the exact range of every period.
//
// All arithmetic on moments is done in whole days and whole minutes, never by
// adding fractions of a day, so a boundary is always exactly on its minute
// and a formatted end never shows the minute before it.

#include "pack/filter/PmFilter.h"

#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/FormatSettings.h"

#include <cmath>

namespace PmFilter {

namespace {

// Function-local static holding the injected clock, created on first use. SetFilterClock swaps it
// and FilterNow calls it whenever it is set.
TPmFilterClock& Clock()
{
    static TPmFilterClock clock;
    return clock;
}

// Separator placed between the two ends of the week and decade captions built in FillPeriodTree.
const QString kRangeSign = QStringLiteral(" \u00F7 ");

// The standard five children of a root or sub-root: past, from start, this,
// to the end, next. The second and fourth need fpOthers.
void AddStandard(std::vector<TPmFilterPeriodEntry>& List, uint8_t Kind, TPmGridFilterPeriod Period, int Parent,
                 const QString (&Captions)[5])
{
    // Children get IDs Parent * 10 + 1 .. + 5. For example, parent 4 gives 41..45 and parent 11
    // gives 111..115. PeriodRange decodes the last digit back into past, from start, this, to the
    // end or next, so this numbering must not change.
    for (int k = 0; k < 5; ++k)
        List.push_back({Kind, Period, int16_t(Parent * 10 + k + 1), int16_t(Parent), Captions[k], k == 1 || k == 3});
}

void AddStandard(std::vector<TPmFilterPeriodEntry>& List, uint8_t Kind, TPmGridFilterPeriod Period, int Parent,
                 const QString& Unit)
{
    // Unit "week" gives "Past week", "From start of this week", "This week", "To the end of this
    // week" and "Next week".
    const QString captions[5] = {QStringLiteral("Past ") + Unit, QStringLiteral("From start of this ") + Unit,
                                 QStringLiteral("This ") + Unit, QStringLiteral("To the end of this ") + Unit,
                                 QStringLiteral("Next ") + Unit};
    AddStandard(List, Kind, Period, Parent, captions);
}

// A list node and its children, IDs First .. First + Count - 1.
void AddList(std::vector<TPmFilterPeriodEntry>& List, uint8_t Kind, TPmGridFilterPeriod Period, int Node, int Parent,
             const QString& Caption, int First, int Count, const QStringList& Captions = {})
{
    // The node goes in first, then its Count children. Captions.value(i) yields an empty text for
    // any missing caption, which leaves the hour, day, week, year and decade children blank until
    // FillPeriodTree writes them.
    List.push_back({Kind, Period, int16_t(Node), int16_t(Parent), Caption, false});
    for (int i = 0; i < Count; ++i)
        List.push_back({Kind, Period, int16_t(First + i), int16_t(Node), Captions.value(i), false});
}

// Every parent is pushed before its children, because FillPeriodTree finds a parent by searching
// backwards from the child. Kind 0 fits every field type. A date field takes only Kind 1, a time
// field only Kind 2, and any other type takes every kind.
std::vector<TPmFilterPeriodEntry> MakeEntries()
{
    std::vector<TPmFilterPeriodEntry> list;
    list.push_back({0, fpNoPeriod, 0, -1, QStringLiteral("Select period"), false});

    list.push_back({2, fpMinute, 1, -1, QStringLiteral("Minute"), false});
    const struct
    {
        int ID, Minutes;
        TPmGridFilterPeriod Period;
    } minuteSlots[] = {{11, 10, fp10Mins}, {12, 15, fp15Mins}, {13, 20, fp20Mins}, {14, 30, fp30Mins}};
    for (const auto& slot : minuteSlots) {
        list.push_back({2, slot.Period, int16_t(slot.ID), 1, QStringLiteral("%1 minutes").arg(slot.Minutes), false});
        AddStandard(list, 2, slot.Period, slot.ID, QStringLiteral("%1 mins").arg(slot.Minutes));
    }

    list.push_back({2, fpHour, 2, -1, QStringLiteral("Hour"), false});
    AddStandard(list, 2, fpHour, 2, QStringLiteral("hour"));
    // Node 26 holds 2600..2623, one per hour of today. ID minus 2600 is the hour.
    AddList(list, 2, fpHours, 26, 2, QStringLiteral("Hours"), 2600, 24);

    list.push_back({3, fpDay, 3, -1, QStringLiteral("Day"), false});
    const QString days[5] = {QStringLiteral("Yesterday"), QStringLiteral("From start of this day"),
                             QStringLiteral("Today"), QStringLiteral("To the end of this day"),
                             QStringLiteral("Tomorrow")};
    AddStandard(list, 3, fpDay, 3, days);
    // Days 3601..3615 are centred on 3608, which is today, so they run from 7 days back to 7 days
    // ahead.
    AddList(list, 3, fpDays, 36, 3, QStringLiteral("Days"), 3601, 15);

    list.push_back({1, fpWeek, 4, -1, QStringLiteral("Week"), false});
    AddStandard(list, 1, fpWeek, 4, QStringLiteral("week"));
    // Weeks 4601..4611 are centred on 4606, the current week, five weeks each way.
    AddList(list, 1, fpWeeks, 46, 4, QStringLiteral("Weeks"), 4601, 11);

    list.push_back({1, fpMonth, 5, -1, QStringLiteral("Month"), false});
    AddStandard(list, 1, fpMonth, 5, QStringLiteral("month"));
    AddList(list, 1, fpMonths, 56, 5, QStringLiteral("Months"), 5601, 12);

    const QStringList ordinals{QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("Third"),
                               QStringLiteral("Fourth")};
    list.push_back({1, fpQuarter, 6, -1, QStringLiteral("Quarter"), false});
    AddStandard(list, 1, fpQuarter, 6, QStringLiteral("quarter"));
    QStringList quarters;
    for (const QString& ordinal : ordinals)
        quarters << ordinal + QStringLiteral(" quarter");
    // Quarter IDs are three digits (661..664), which keeps them outside the 51..95 test in
    // PeriodRange.
    AddList(list, 1, fpQuarters, 66, 6, QStringLiteral("Quarters"), 661, 4, quarters);

    list.push_back({1, fpSemester, 7, -1, QStringLiteral("Semester"), false});
    AddStandard(list, 1, fpSemester, 7, QStringLiteral("semester"));
    AddList(list, 1, fpSemesters, 76, 7, QStringLiteral("Semesters"), 761, 2,
            {QStringLiteral("First semester"), QStringLiteral("Second semester")});

    list.push_back({1, fpYear, 8, -1, QStringLiteral("Year"), false});
    AddStandard(list, 1, fpYear, 8, QStringLiteral("year"));
    // Years 8601..8611 are centred on 8606, the current year. Decades below follow the same scheme
    // around 9606.
    AddList(list, 1, fpYears, 86, 8, QStringLiteral("Years"), 8601, 11);

    list.push_back({1, fpDecade, 9, -1, QStringLiteral("Decade"), false});
    AddStandard(list, 1, fpDecade, 9, QStringLiteral("decade"));
    AddList(list, 1, fpDecades, 96, 9, QStringLiteral("Decades"), 9601, 11);
    return list;
}

// ---- moments ----

// The current moment as a day and a minute of that day (seconds dropped).
struct TMoment
{
    int Day;     // days since day 0
    int Minute;  // 0 .. 1439
};

// Seconds and milliseconds are dropped, so every range boundary derived from this lands exactly on
// a minute.
TMoment CurrentMoment()
{
    const TDateTime now = FilterNow();
    int hour, minute, second, msec;
    DecodeTime(now, hour, minute, second, msec);
    return {int(std::floor(DateOf(now).Value)), hour * 60 + minute};
}

// Day plus Minutes, carried into whole days.
TDateTime At(int Day, int Minutes)
{
    // Floor division, so negative minutes borrow whole days. -10 gives days -1 and minute 1430,
    // i.e. 23:50 of the day before. 1440 gives days 1 and minute 0.
    const int days = Minutes >= 0 ? Minutes / 1440 : -((-Minutes + 1439) / 1440);
    const int minute = Minutes - days * 1440;
    return TDateTime(double(Day + days)) + TDateTime(EncodeTime(minute / 60, minute % 60, 0, 0).Value);
}

QString ShortDate(TDateTime Value)
{
    return FormatDateTime(QStringLiteral("ddddd"), Value);
}

QString ShortTime(TDateTime Value)
{
    return FormatDateTime(QStringLiteral("t"), Value);
}

// A moment written as the field's type shows it.
QString MomentText(TDateTime Value, TFieldType FieldType)
{
    // A date field shows only the date and a time field only the time. Every other type shows
    // both, separated by a space.
    if (FieldType == ftDate)
        return ShortDate(Value);
    if (FieldType == ftTime)
        return ShortTime(Value);
    return ShortDate(Value) + u' ' + ShortTime(Value);
}

int MondayOf(int Day)
{
    // Relies on DayOfTheWeek counting Monday as 1. A Wednesday (3) steps back 2 days.
    return Day - (DayOfTheWeek(TDateTime(double(Day))) - 1);
}

// The first day of the period of Months months that holds Day, moved by
// Offset periods.
TDateTime PeriodStart(int Day, int Months, int Offset)
{
    int year, month, day;
    DecodeDate(TDateTime(double(Day)), year, month, day);
    // Counts months from year 0, rounds down to a multiple of Months, then moves by whole periods.
    // Month 5 with Months 3 rounds to month index 3, giving 1 April. Offset -1 can carry into the
    // previous year through index / 12.
    const int index = (year * 12 + month - 1) / Months * Months + Offset * Months;
    return EncodeDate(index / 12, index % 12 + 1, 1);
}

} // namespace

const std::vector<TPmFilterPeriodEntry>& PeriodEntries()
{
    static const std::vector<TPmFilterPeriodEntry> entries = MakeEntries();
    return entries;
}

// Returns the clock it replaces so the caller can put it back. An empty clock makes FilterNow fall
// back to Now().
TPmFilterClock SetFilterClock(TPmFilterClock Value)
{
    TPmFilterClock previous = std::move(Clock());
    Clock() = std::move(Value);
    return previous;
}

TDateTime FilterNow()
{
    return Clock() ? Clock()() : Now();
}

std::vector<TPmFilterPeriodNode> FillPeriodTree(TFieldType FieldType, TPmGridFilterPeriods Periods)
{
    const std::vector<TPmFilterPeriodEntry>& entries = PeriodEntries();
    const TMoment now = CurrentMoment();
    const int year = YearOf(TDateTime(double(now.Day)));
    const int monday = MondayOf(now.Day);
    std::vector<TPmFilterPeriodNode> nodes;
    for (size_t i = 0; i < entries.size(); ++i) {
        const TPmFilterPeriodEntry& entry = entries[i];
        // The from-start and to-the-end children are dropped unless Periods holds fpOthers.
        if (entry.NeedsOthers && !Periods.Contains(fpOthers))
            continue;
        bool shown = Periods.Contains(entry.Period);
        int parent = entry.ParentID;
        size_t j = i;
        // An entry shows only when its own period and every ancestor's period are in Periods. If
        // the backward search never meets the parent ID, it stops at entry 0 and the entry is
        // hidden. Root entries carry parent -1, which ends the walk.
        while (shown && parent >= 1) {
            while (j > 0 && entries[j].ID != parent)
                --j;
            shown = entries[j].ID == parent && Periods.Contains(entries[j].Period);
            parent = entries[j].ParentID;
        }
        const bool kindFits =
            entry.Kind == 0 || ((FieldType != ftDate || entry.Kind == 1) && (FieldType != ftTime || entry.Kind == 2));
        if (!shown || !kindFits)
            continue;

        const int id = entry.ID;
        QString caption = entry.Caption;
        // Captions of list children are computed against the current moment: hours as start times
        // and days as today -7..+7. Weeks show their Monday and the two-digit day of the following
        // Sunday. Years run current ±5, and decades start at the current year rounded down to ten.
        if (id >= 2600 && id <= 2623) {
            caption = ShortTime(EncodeTime(id - 2600, 0, 0, 0));
        } else if (id >= 3601 && id <= 3615) {
            caption = ShortDate(TDateTime(double(now.Day + id - 3608)));
        } else if (id >= 4601 && id <= 4611) {
            const int first = monday + 7 * (id - 4606);
            caption = ShortDate(TDateTime(double(first))) + kRangeSign
                      + QString::asprintf("%.2d", DayOf(TDateTime(double(first + 6))));
        } else if (id >= 5601 && id <= 5612) {
            // Month names come from the format settings, with the first letter raised to upper
            // case.
            caption = FormatSettings.LongMonthNames[size_t(id - 5601)];
            if (!caption.isEmpty())
                caption[0] = caption[0].toUpper();
        } else if (id >= 8601 && id <= 8611) {
            caption = QString::number(year + id - 8606);
        } else if (id >= 9601 && id <= 9611) {
            const int first = year / 10 * 10 + 10 * (id - 9606);
            caption = QString::number(first) + kRangeSign + QString::number(first + 9);
        }
        nodes.push_back({id, entry.ParentID, caption});
    }
    return nodes;
}

// Start and End are formatted texts. End is exclusive, matching the greater-or-equal / less-than
// pair set by ChoosePeriod.
TPmFilterPeriodRange PeriodRange(int PeriodID, TFieldType FieldType)
{
    const TMoment now = CurrentMoment();
    const int today = now.Day;
    // T goes through At, so minute counts below 0 or past 1439 land on the neighbouring day. D
    // writes a date only, i.e. midnight.
    auto T = [&](int Day, int Minutes) { return MomentText(At(Day, Minutes), FieldType); };
    auto D = [](TDateTime Day) { return ShortDate(Day); };
    auto Day = [](int Value) { return TDateTime(double(Value)); };
    const int id = PeriodID;

    // Minute slots: 111..115, 121..125, 131..135, 141..145.
    if (id >= 111 && id <= 145 && id % 10 >= 1 && id % 10 <= 5) {
        static const int minutes[] = {10, 15, 20, 30};
        // The tens digit picks the slot length: 11 gives 10 minutes and 14 gives 30.
        const int n = minutes[id / 10 - 11];
        // With n = 15 at 10:37 (minute 637), slot is 630. The results are past 10:15–10:30, from
        // start 10:30–10:38, this 10:30–10:45, to the end 10:37–10:45, and next 10:45–11:00.
        const int slot = now.Minute - now.Minute % n;
        switch (id % 10) {
        case 1: return {T(today, slot - n), T(today, slot)};
        // End at the next minute so the current minute is included.
        case 2: return {T(today, slot), T(today, now.Minute + 1)};
        case 3: return {T(today, slot), T(today, slot + n)};
        case 4: return {T(today, now.Minute), T(today, slot + n)};
        default: return {T(today, slot + n), T(today, slot + 2 * n)};
        }
    }
    const int hour0 = now.Minute - now.Minute % 60;
    switch (id) {
    case 21: return {T(today, hour0 - 60), T(today, hour0)};
    case 22: return {T(today, hour0), T(today, now.Minute + 1)};
    case 23: return {T(today, hour0), T(today, hour0 + 60)};
    case 24: return {T(today, now.Minute), T(today, hour0 + 60)};
    case 25: return {T(today, hour0 + 60), T(today, hour0 + 120)};
    case 31: return {D(Day(today - 1)), D(Day(today))};
    case 32: return {D(Day(today)), T(today, now.Minute + 1)};
    case 33: return {D(Day(today)), D(Day(today + 1))};
    case 34: return {T(today, now.Minute), D(Day(today + 1))};
    case 35: return {D(Day(today + 1)), D(Day(today + 2))};
    // Week ranges run Monday to the following Monday.
    case 41: return {D(Day(MondayOf(today - 7))), D(Day(MondayOf(today)))};
    case 42: return {D(Day(MondayOf(today))), D(Day(today + 1))};
    case 43: return {D(Day(MondayOf(today))), D(Day(MondayOf(today + 7)))};
    case 44: return {D(Day(today)), D(Day(MondayOf(today + 7)))};
    case 45: return {D(Day(MondayOf(today + 7))), D(Day(MondayOf(today + 14)))};
    default: break;
    }
    // Hours of today only.
    if (id >= 2600 && id <= 2623)
        return {T(today, (id - 2600) * 60), T(today, (id - 2600) * 60 + 60)};
    if (id >= 3601 && id <= 3615)
        return {D(Day(today + id - 3608)), D(Day(today + id - 3608 + 1))};
    if (id >= 4601 && id <= 4611) {
        const int first = MondayOf(today) + 7 * (id - 4606);
        return {D(Day(first)), D(Day(first + 7))};
    }
    // Month, quarter, semester, year and decade: 51..55 … 91..95.
    if (id >= 51 && id <= 95 && id % 10 >= 1 && id % 10 <= 5) {
        static const int months[] = {1, 3, 6, 12, 120};
        const int length = months[id / 10 - 5];
        auto start = [&](int Offset) { return D(PeriodStart(today, length, Offset)); };
        switch (id % 10) {
        case 1: return {start(-1), start(0)};
        // Ends at tomorrow so that today is included.
        case 2: return {start(0), D(Day(today + 1))};
        case 3: return {start(0), start(1)};
        case 4: return {D(Day(today)), start(1)};
        default: return {start(1), start(2)};
        }
    }
    const int year = YearOf(Day(today));
    auto months = [&](int FirstMonth, int Length) {
        const TDateTime first = EncodeDate(year, FirstMonth, 1);
        return TPmFilterPeriodRange{D(first), D(IncMonth(first, Length))};
    };
    if (id >= 5601 && id <= 5612)
        return months(id - 5600, 1);
    // Quarter q starts in month 3q - 2, so 661 gives January and 664 gives October. Semesters
    // below start in month 1 or 7.
    if (id >= 661 && id <= 664)
        return months(3 * (id - 660) - 2, 3);
    if (id == 761 || id == 762)
        return months(6 * (id - 760) - 5, 6);
    if (id >= 8601 && id <= 8611)
        return {D(EncodeDate(year + id - 8606, 1, 1)), D(EncodeDate(year + id - 8606 + 1, 1, 1))};
    if (id >= 9601 && id <= 9611) {
        const int first = year / 10 * 10 + 10 * (id - 9606);
        return {D(EncodeDate(first, 1, 1)), D(EncodeDate(first + 10, 1, 1))};
    }
    // IDs that are not periods, such as root 0 or list nodes like 26, give an empty range.
    return {};
}

void ChoosePeriod(TPmFilterChoice& Choice, int PeriodID, TFieldType FieldType)
{
    const TPmFilterPeriodRange range = PeriodRange(PeriodID, FieldType);
    Choice.PeriodID = PeriodID;
    Choice.Clause1 = fcIsGreaterThenOrEqual;
    Choice.Clause2 = fcIsLessThen;
    Choice.AndJoin = true;
    Choice.Values1 = range.Start;
    Choice.Values2 = range.End;
    // A time range that runs to midnight has no upper bound on a time field.
    if (FieldType == ftTime && range.End == ShortTime(EncodeTime(0, 0, 0, 0))) {
        Choice.Clause2 = fcNoFilter;
        Choice.Values2.clear();
    }
}

} // namespace PmFilter

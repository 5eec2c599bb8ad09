#pragma once
// Unit PmFilter: the filter expression builder of the auto-filter.
//
// A column is filtered either by a ticked-value list (FilterList) or by an
// expression (FilterText) in the dataset filter language, built here from the
// choices of the filter form: up to two clauses on the column's field, joined
// by AND or OR, optionally negated, with an optional date/time period that
// fills both clauses. The text differs by the kind of dataset behind the grid,
// recognised by its class name.
//
// Typed values never change the structure of an expression: quoted values
// have their quotes doubled (every item of a list on its own), memo values
// compared with = < > … are quoted like texts, a value that is not a number
// for a numeric field is refused, field names other than plain identifiers
// are bracketed, and templates are filled in one pass.
//
// The builder reads a column through IPmFilterColumn, which the grid's column
// implements. Periods depend on "now", taken from one replaceable clock.

#include "platform/db/DataSetTypes.h"
#include "platform/rtl/DateTime.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class TDataSet;
class TField;
class TStrings;
class TStringList;

namespace PmFilter {

// A set of the members of an enumeration with ordinals below 32: bit n is the
// member with ordinal n.
template <class TEnum, int Count>
class TPmEnumSet
{
public:
    constexpr TPmEnumSet() = default;
    constexpr TPmEnumSet(std::initializer_list<TEnum> Members)
    {
        for (TEnum member : Members)
            FBits |= Bit(member);
    }
    static constexpr TPmEnumSet All()
    {
        TPmEnumSet set;
        set.FBits = Count >= 32 ? ~0u : (1u << Count) - 1;
        return set;
    }
    static constexpr TPmEnumSet FromBits(uint32_t Bits)
    {
        TPmEnumSet set;
        set.FBits = Bits & All().FBits;
        return set;
    }
    constexpr uint32_t Bits() const { return FBits; }
    constexpr bool Contains(TEnum Member) const { return (FBits & Bit(Member)) != 0; }
    constexpr TPmEnumSet& Include(TEnum Member) { FBits |= Bit(Member); return *this; }
    constexpr TPmEnumSet& Exclude(TEnum Member) { FBits &= ~Bit(Member); return *this; }
    constexpr TPmEnumSet operator&(TPmEnumSet Other) const { return FromBits(FBits & Other.FBits); }
    constexpr TPmEnumSet operator-(TPmEnumSet Other) const { return FromBits(FBits & ~Other.FBits); }
    constexpr bool operator==(const TPmEnumSet&) const = default;

private:
    static constexpr uint32_t Bit(TEnum Member) { return 1u << int(Member); }
    uint32_t FBits = 0;
};

// ---- clauses ----

enum TPmGridFilterClause {
    fcNoFilter, fcContains, fcDoesNotContain, fcStartsFrom, fcDoesNotStartFrom, fcEndsWith,
    fcDoesNotEndWith, fcIsEqual, fcIsNotEqual, fcIsGreaterThen, fcIsGreaterThenOrEqual, fcIsLessThen,
    fcIsLessThenOrEqual, fcIsOnTheList, fcIsNotOnTheList, fcIsEmpty, fcIsNotEmpty
};
inline constexpr int ClauseCount = 17;
using TPmGridFilterClauses = TPmEnumSet<TPmGridFilterClause, ClauseCount>;

// The caption shown in the clause boxes ("contains", …; empty for fcNoFilter).
QString ClauseCaption(TPmGridFilterClause Clause);
// The text template: %0:s the field name, %1:s the formatted values, %2:s the
// wildcard %. ADO datasets test for null with "= NULL" and "<> NULL".
QString ClauseTemplate(TPmGridFilterClause Clause, bool Ado = false);
bool IsLikeClause(TPmGridFilterClause Clause);        // 1 to 6
bool IsComparisonClause(TPmGridFilterClause Clause);  // 7 to 12
bool IsListClause(TPmGridFilterClause Clause);        // 13, 14
bool IsValuelessClause(TPmGridFilterClause Clause);   // 0, 15, 16

// The wildcards of the filter language; only the text one is written.
inline constexpr QChar AnyCharWildcard = u'_';
inline constexpr QChar AnyTextWildcard = u'%';
extern const char* const AndJoin;       // " AND "
extern const char* const OrJoin;        // " OR "
extern const char* const NotTemplate;   // "NOT (%s)"

// ---- dataset kinds and field type groups ----

enum TPmFilterDataSetKind { dkADO, dkBDE, dkClientDataSet, dkFireDAC };
// The list text a kind is recognised by ("TADOTable.TADOQuery.TADODataSet.", …).
QString DataSetKindList(TPmFilterDataSetKind Kind);
// A dataset is of a kind when its class name occurs in the kind's list text.
bool IsDataSetKind(const QString& ClassName, TPmFilterDataSetKind Kind);

bool IsStringType(TFieldType Type);
bool IsFloatType(TFieldType Type);
bool IsQuotedType(TFieldType Type);  // the string types and the period types
bool IsPeriodType(TFieldType Type);  // dates, times, date-times, time stamps
bool IsMemoType(TFieldType Type);
bool IsIntegerType(TFieldType Type);

// ---- periods ----

enum TPmGridFilterPeriod {
    fpNoPeriod, fpMinute, fpHour, fpDay, fpWeek, fpMonth, fpQuarter, fpSemester, fpYear, fpDecade,
    fpOther, fp10Mins, fp15Mins, fp20Mins, fp30Mins, fpHours, fpDays, fpWeeks, fpMonths, fpQuarters,
    fpSemesters, fpYears, fpDecades, fpOthers
};
using TPmGridFilterPeriods = TPmEnumSet<TPmGridFilterPeriod, 24>;
// The grid option's default: every period but fpOthers.
inline TPmGridFilterPeriods DefaultFilterPeriods() { return TPmGridFilterPeriods::All().Exclude(fpOthers); }

// Who may see an entry: 0 any field, 1 dates (week and longer), 2 times
// (minutes and hours), 3 day periods.
struct TPmFilterPeriodEntry
{
    uint8_t Kind;
    TPmGridFilterPeriod Period;
    int16_t ID;
    int16_t ParentID;  // -1 for a root
    QString Caption;  // empty for the entries whose caption is computed
    bool NeedsOthers;  // "From start of this …" and "To the end of this …"
};
// The fixed tree of 172 entries, each parent before its children.
const std::vector<TPmFilterPeriodEntry>& PeriodEntries();

// One entry of the period box.
struct TPmFilterPeriodNode
{
    int ID;
    int ParentID;
    QString Caption;
};
// The entries a field of FieldType shows with the grid's Periods, captions
// computed for the current clock and format settings.
std::vector<TPmFilterPeriodNode> FillPeriodTree(TFieldType FieldType, TPmGridFilterPeriods Periods);

// The texts a period puts in the two values boxes; both empty for an ID that
// is not a period (0, the roots, sub-roots and list nodes).
struct TPmFilterPeriodRange
{
    QString Start;
    QString End;
};
TPmFilterPeriodRange PeriodRange(int PeriodID, TFieldType FieldType);

// The clock of every period; tests pin it. Returns the previous clock; an
// empty clock restores the system's.
using TPmFilterClock = std::function<TDateTime()>;
TPmFilterClock SetFilterClock(TPmFilterClock Clock);
TDateTime FilterNow();

// ---- the column ----

// What the builder needs of a grid column; the column implements it.
class IPmFilterColumn
{
public:
    virtual ~IPmFilterColumn() = default;
    // The field the column filters: for a lookup field its key field, else
    // the one named by KeyField, else by FieldName; nullptr when absent.
    virtual TField* FilterField() const = 0;
    // The class name of the dataset behind the grid.
    virtual QString FilterDataSetClassName() const = 0;
    // The column's value delimiter for texts (default ',').
    virtual QChar DelimiterChar() const = 0;
    // The grid's filter options: the clauses offered (default all), whether
    // expressions use the locale decimal separator (default false).
    virtual TPmGridFilterClauses FilterClauses() const = 0;
    virtual bool FilterDecimalSeparator() const = 0;

    // The column's filter state. Setting FilterText makes the grid re-apply
    // its filter and may fail when the dataset rejects the text.
    virtual QString FilterText() const = 0;
    virtual void SetFilterText(const QString& Value) = 0;
    virtual TStrings* FilterList() const = 0;
    virtual TStrings* FilterData() const = 0;
    virtual void SetFilterData(TStrings* Value) = 0;
};

// Makes a column's two lists behave as the filter state requires: FilterList
// sorted, duplicates ignored, strict delimiter; FilterData sorted, duplicates
// ignored.
void InitFilterLists(TStringList* FilterList, TStringList* FilterData);

// The choices of the filter form.
struct TPmFilterChoice
{
    TPmGridFilterClause Clause1 = fcNoFilter;
    QString Values1;  // as typed
    TPmGridFilterClause Clause2 = fcNoFilter;
    QString Values2;
    bool AndJoin = true;  // else OR
    bool Negate = false;
    int PeriodID = 0;
};

// The names of the filter state list.
namespace FilterDataNames {
extern const char* const ClauseList1Text;
extern const char* const ClauseList2Text;
extern const char* const ValuesList1Text;
extern const char* const ValuesList2Text;
extern const char* const PeriodListText;
extern const char* const RadioButton1Checked;
extern const char* const RadioButton2Checked;
extern const char* const NOTCheckBoxChecked;
}

// ---- the builder's operations ----

// The clauses the form offers for the column: by field type, the grid's
// Clauses and the dataset kind.
TPmGridFilterClauses AllowedClauses(const IPmFilterColumn& Column);
// The character between several values typed into one box.
QChar ValueSeparator(const IPmFilterColumn& Column);
// The decimal separator numbers are written with.
QChar ExpressionDecimalSeparator(const IPmFilterColumn& Column);
// The text that replaces %1:s for Values (trimmed first). Raises
// EDatabaseError when a value does not suit a numeric or boolean field.
QString FormatValues(const IPmFilterColumn& Column, TPmGridFilterClause Clause, const QString& Values);
// The field name as an expression writes it: bracketed unless a plain identifier.
QString ExpressionFieldName(const QString& FieldName);
// Turns off a clause whose values box is empty and clears the box of a
// value-less clause, as the form does before building.
TPmFilterChoice NormalizeChoice(const TPmFilterChoice& Choice);
// The expression of the choice; empty when both clauses are off.
QString BuildExpression(const IPmFilterColumn& Column, const TPmFilterChoice& Choice);
// Sets the column's FilterText to Expression (clearing FilterList when it is
// not empty) and its FilterData to the choice. When the dataset rejects the
// text, the previous FilterText is restored and EDatabaseError "Invalid filter
// expression: %s" is raised; FilterData is then left alone.
void ApplyExpression(IPmFilterColumn& Column, const QString& Expression, const TPmFilterChoice& Choice);
// Chooses a period: clause 1 "is greater then or equal" with the start, clause
// 2 "is less then" with the end, joined by AND (a time range that runs to
// midnight has no upper clause).
void ChoosePeriod(TPmFilterChoice& Choice, int PeriodID, TFieldType FieldType);

} // namespace PmFilter

#pragma once
// Unit PmGrids, the arithmetic of the totals: how one computed total gathers
// the values of the records it visits, and how a total value becomes text.
//
// Both halves know nothing of grids or datasets, so the grid's computation
// pass, the column's total objects and the benchmarks share one definition
// of "the sum of these values".
//
// Invariants kept on every path:
// - a value that cannot be gathered (an overflow, a failing conversion, an
//   error the caller reports with Fail) marks the run failed; a failed run
//   gathers nothing more and its result is empty, never a partial figure;
// - formatting never raises: a format that does not fit the value falls back
//   to the value's plain text.

#include "pack/grid/PmGridTypes.h"
#include "platform/rtl/Variant.h"

#include <QObject>
#include <QString>

namespace PmGrids {

namespace TotalTypes {

Q_NAMESPACE

// What a total cell shows.
enum TTotalResult { trNone, trCaption, trDataField, trTotalField, trCalcValue };
// The aggregate of a computed total.
enum TCalcValue { cvSum, cvAvg, cvCount, cvMax, cvMin, cvFirst, cvLast, cvUnique, cvCustom };
// In which computation mode a total gathers values.
enum TCalcApply { caWholeDataSet, caSelectedRows, caBoth };
// How a null field value counts.
enum TNullValue { nvExclude, nvInclude, nvAsZero };
// Whether a total cell is drawn as a raised box (tbAuto: as the grid's options say).
enum TTotalBox { tbFalse, tbTrue, tbAuto };
// The pass of a computation, as handed to OnTotalCalcValue.
enum TCalcPass { cpReset, cpCalcRec, cpFinal };

Q_ENUM_NS(TTotalResult)
Q_ENUM_NS(TCalcValue)
Q_ENUM_NS(TCalcApply)
Q_ENUM_NS(TNullValue)
Q_ENUM_NS(TTotalBox)
Q_ENUM_NS(TCalcPass)

}  // namespace TotalTypes

using namespace TotalTypes;

// The running aggregate of one computed total over one run.
class TPmTotalAccumulator
{
public:
    TCalcValue Kind = cvSum;
    TNullValue Nulls = nvExclude;

    // Starts a run: nothing counted, the running value Start (usually empty).
    void Reset(const Variant& Start = Variant());
    // Gathers one record's value by the null rule and the aggregate; false
    // when the value was skipped (an excluded null, or the run has failed).
    bool Add(const Variant& Value);
    // Marks the run failed: nothing more is gathered and the result is empty.
    void Fail();
    // The result of the run: the running value, for cvAvg divided by the
    // number of records counted; empty for a failed run.
    Variant Final() const;

    // The running value; an OnTotalCalcValue handler of a custom total keeps
    // its own aggregate here.
    Variant& Value() { return FValue; }
    const Variant& Value() const { return FValue; }
    // Records counted so far (excluded nulls are not counted).
    int Counter() const { return FCounter; }
    bool Failed() const { return FFailed; }

private:
    void Gather(const Variant& Value);

    Variant FValue;
    int FCounter = 0;
    bool FFailed = false;
};

// Adds two numbers the way totals do: integers stay integers (a 64-bit
// integer once a 32-bit one would overflow, a real number past that),
// currency stays currency, anything with a real number gives a real number.
// Raises EConvertError when a currency sum leaves the currency range.
Variant AddTotalNumbers(const Variant& A, const Variant& B);

// The part of a "|"-text that applies: before the first "|" while nothing is
// selected, after it while rows or columns are selected; the whole text
// without "|".
QString SelectedVariant(const QString& Text, bool Selected);

// The text of a total value (see the header). Format is applied by the
// value's type: integers with "%d"-style patterns (unsigned values as
// unsigned), reals and currency with real patterns, a date as
// "prefix%date pattern%suffix", a Boolean as "prefix%true text;false text%suffix".
// Without a format currency is shown as money and everything else as plain
// text; a null value shows NullText, an empty value nothing.
QString FormatTotalValue(const Variant& Value, const QString& Format, bool FormatAsFloat,
                         const QString& NullText = QString());

}  // namespace PmGrids

// The arithmetic of the totals: gathering record values into one aggregate
// and turning a total value into text. See PmGridTotalsCalc.h for the
// invariants (a failed run shows nothing; formatting never raises).

#include "pack/grid/PmGridTotalsCalc.h"

#include "platform/rtl/Format.h"

#include <limits>

namespace PmGrids {

namespace {

// A Boolean counts as an integer kind here, so summing Boolean values stays integral instead of
// becoming a real number.
bool IsIntegerKind(TVarType Type)
{
    switch (Type) {
    case varSmallint: case varInteger: case varShortInt: case varByte:
    case varWord: case varLongWord: case varInt64: case varUInt64: case varBoolean:
        return true;
    default:
        return false;
    }
}

// Integers of 32 bits or fewer whose sum may stay a 32-bit integer.
bool IsNarrowInteger(TVarType Type)
{
    // An unsigned 32-bit value can exceed the int range, so it is kept out and its sums always
    // come back as 64-bit integers.
    return IsIntegerKind(Type) && Type != varInt64 && Type != varUInt64 && Type != varLongWord;
}

}  // namespace

// Cases are tried in order, so an integer pair never reaches the currency rule. Example: two
// varInteger values 2147483647 and 1 sum to 2147483648, which is past the int range, so the result
// is a 64-bit integer; adding 1 to the 64-bit maximum overflows and gives a double.
Variant AddTotalNumbers(const Variant& A, const Variant& B)
{
    const TVarType ta = A.VType();
    const TVarType tb = B.VType();
    if (ta == varDouble && tb == varDouble)
        return A.AsDouble() + B.AsDouble();
    if (IsIntegerKind(ta) && IsIntegerKind(tb)) {
        // A varUInt64 value may lie beyond the int64 range that AsInt64 reads, so any pair with
        // one is added as doubles.
        if (ta != varUInt64 && tb != varUInt64) {
            int64_t sum = 0;
            if (!__builtin_add_overflow(A.AsInt64(), B.AsInt64(), &sum)) {
                if (IsNarrowInteger(ta) && IsNarrowInteger(tb) && sum >= std::numeric_limits<int>::min()
                    && sum <= std::numeric_limits<int>::max())
                    return int(sum);
                return (long long)sum;
            }
        }
        return A.AsDouble() + B.AsDouble();
    }
    // Currency mixed with an integer stays currency, while currency mixed with a double falls
    // through to the double sum below.
    if ((ta == varCurrency || IsIntegerKind(ta)) && (tb == varCurrency || IsIntegerKind(tb)))
        return A.AsCurrency() + B.AsCurrency();
    return A.AsDouble() + B.AsDouble();
}

// ---- the accumulator ----

void TPmTotalAccumulator::Reset(const Variant& Start)
{
    FValue = Start;
    FCounter = 0;
    FFailed = false;
}

void TPmTotalAccumulator::Fail()
{
    FFailed = true;
    FValue.Clear();
}

// Under nvInclude a null reaches Gather as a null and is counted without being summed. For cvAvg
// over 4, null and 2, nvInclude gives 6/3 = 2, while nvExclude gives 6/2 = 3.
bool TPmTotalAccumulator::Add(const Variant& Value)
{
    if (FFailed)
        return false;
    if (Value.IsNull()) {
        if (Nulls == nvExclude)
            return false;
        if (Nulls == nvAsZero) {
            Gather(Variant(0));
            return true;
        }
    }
    Gather(Value);
    return true;
}

void TPmTotalAccumulator::Gather(const Variant& Value)
{
    // The first-value test is read before the counter moves, and a non-numeric value under cvSum
    // is still counted.
    const bool first = FCounter == 0;
    ++FCounter;
    try {
        switch (Kind) {
        case cvSum:
        case cvAvg:
            if (Value.IsNumeric())
                FValue = FValue.IsEmpty() ? Value : AddTotalNumbers(FValue, Value);
            break;
        case cvCount:
            // Every gathered value is counted, including nulls admitted by nvInclude or nvAsZero.
            FValue = FValue.IsEmpty() ? Variant(1) : AddTotalNumbers(FValue, Variant(1));
            break;
        case cvMax:
            if (FValue.IsEmpty() || VarCompare(Value, FValue) > 0)
                FValue = Value;
            break;
        case cvMin:
            if (FValue.IsEmpty() || VarCompare(Value, FValue) < 0)
                FValue = Value;
            break;
        case cvFirst:
            if (first)
                FValue = Value;
            break;
        case cvLast:
            FValue = Value;
            break;
        case cvUnique:
            // Once the value has become null, later values never reset it. For example, 5, 5, 7, 5
            // ends as null.
            if (first)
                FValue = Value;
            else if (!FValue.IsNull() && !VarSameValue(Value, FValue))
                FValue = Variant::Null();
            break;
        // Only the counter moves here; the custom handler keeps its own aggregate through Value().
        case cvCustom:
            break;
        }
    } catch (const Exception&) {
        // A partial sum shown as the whole would be a wrong figure: the run
        // stops gathering and shows nothing.
        Fail();
    }
}

Variant TPmTotalAccumulator::Final() const
{
    if (FFailed)
        return Variant();
    if (Kind != cvAvg)
        return FValue;
    // An average with nothing counted, or with a non-numeric running value, such as only nulls
    // under nvInclude, is empty rather than zero.
    if (FCounter <= 0 || !FValue.IsNumeric())
        return Variant();
    try {
        return FValue.AsDouble() / FCounter;
    } catch (const Exception&) {
        return Variant();
    }
}

// ---- formatting ----

QString SelectedVariant(const QString& Text, bool Selected)
{
    // Only the first "|" splits the text. For "Sum|Sel" the result is "Sum" while nothing is
    // selected and "Sel" while something is.
    const qsizetype bar = Text.indexOf(u'|');
    if (bar < 0)
        return Text;
    return Selected ? Text.mid(bar + 1) : Text.left(bar);
}

namespace {

// Splits "prefix%middle%suffix"; false without two "%".
bool SplitDelimited(const QString& Format, QString& Prefix, QString& Middle, QString& Suffix)
{
    // Any "%" after the second one stays in Suffix. For example, "A%x%B%" splits into "A", "x" and
    // "B%".
    const qsizetype open = Format.indexOf(u'%');
    if (open < 0)
        return false;
    const qsizetype close = Format.indexOf(u'%', open + 1);
    if (close < 0)
        return false;
    Prefix = Format.left(open);
    Middle = Format.mid(open + 1, close - open - 1);
    Suffix = Format.mid(close + 1);
    return true;
}

QString FormatWithPattern(const Variant& Value, const QString& Pattern)
{
    QString prefix, middle, suffix;
    switch (Value.VType()) {
    case varDate:
        if (!SplitDelimited(Pattern, prefix, middle, suffix))
            return VarToStr(Value);
        return prefix + FormatDateTime(middle, Value.AsDateTime()) + suffix;
    case varBoolean: {
        if (!SplitDelimited(Pattern, prefix, middle, suffix))
            return VarToStr(Value);
        // With "Yes;No" the result is "Yes" or "No"; without a ";" the whole middle text is the
        // true text and false shows only the prefix and suffix.
        const qsizetype semi = middle.indexOf(u';');
        const QString yes = semi < 0 ? middle : middle.left(semi);
        const QString no = semi < 0 ? QString() : middle.mid(semi + 1);
        return prefix + (Value.AsBoolean() ? yes : no) + suffix;
    }
    default:
        // Format takes every integer kind by its own width, so an unsigned
        // 32-bit value past 2^31 prints as the positive number it is.
        return Format(Pattern, {Value});
    }
}

}  // namespace

QString FormatTotalValue(const Variant& Value, const QString& Pattern, bool FormatAsFloat, const QString& NullText)
{
    // Empty is tested before null, so an unset or failed total shows nothing, while a null shows
    // NullText.
    if (Value.IsEmpty())
        return QString();
    if (Value.IsNull())
        return NullText;
    Variant value = Value;
    if (FormatAsFloat) {
        try {
            value = Value.AsDouble();
        } catch (const Exception&) {
            return VarToStr(Value);
        }
    }
    try {
        if (!Pattern.isEmpty())
            return FormatWithPattern(value, Pattern);
        // Without a pattern only currency gets the money format; every other kind is shown as its
        // plain text.
        if (value.VType() == varCurrency)
            return Format(QStringLiteral("%m"), {value});
        return VarToStr(value);
    } catch (const Exception&) {
        return VarToStr(value);
    }
}

}  // namespace PmGrids

// Ordering and the same-value test of variants. Sorting a million records
// compares values of one kind again and again, so that case is decided first
// without any conversion.

#include "platform/rtl/Conversions.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/VariantData.h"

#include <cmath>

using namespace PmVariant;
using A = TVariantAccess;

namespace {

// Broad classes, in the order used when values of unrelated classes meet.
enum TClass { clEmpty, clNull, clNumber, clString, clArray, clInterface, clObject, clOther };

// Arrays are tested before text, so an array of strings counts as an array, and dates and booleans
// join the numbers. The enum order is the cross-class order VarCompare uses: unassigned, null,
// numbers, text, arrays, interfaces, objects, then anything else.
TClass ClassOf(TVarType t)
{
    if (t == varEmpty) return clEmpty;
    if (t == varNull) return clNull;
    if (t & varArray) return clArray;
    if (IsStringKind(t)) return clString;
    if (IsIntegerKind(t) || t == varSingle || t == varDouble || t == varCurrency || t == varDate
        || t == varBoolean)
        return clNumber;
    if (t == varUnknown) return clInterface;
    if (t == varObject) return clObject;
    return clOther;
}

// Needs only operator<, so it serves bools, pointers and __int128 alike, and always gives exactly
// -1, 0 or 1.
template <class T>
int Sign(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Doubles with NaN ordered below every number and equal to itself.
int CompareDouble(double a, double b)
{
    if (a < b) return -1;
    if (a > b) return 1;
    if (a == b) return 0;
    // Reached only when a NaN is involved: NaN against 5 gives Sign(false, true) = -1, and NaN
    // against NaN gives 0.
    return Sign(!std::isnan(a), !std::isnan(b));
}

// Number view of a number-class variant: exact integers where possible.
struct TNumber
{
    bool IsInteger;
    // 128 bits hold every signed and unsigned 64-bit value exactly, so Int64 -1 against UInt64
    // 18446744073709551615 orders correctly.
    __int128 I;
    double D;
};

TNumber NumberOf(const Variant& v)
{
    const TVarType t = v.VType();
    if (IsSignedKind(t)) return {true, A::I64(v), 0};
    if (IsUnsignedKind(t)) return {true, __int128(A::U64(v)), 0};
    // Ordering treats true as 1, unlike the conversions, where true is -1.
    if (t == varBoolean) return {true, A::B(v) ? 1 : 0, 0};  // false before true
    if (t == varSingle) return {false, 0, A::S(v)};
    if (t == varCurrency) return {false, 0, Currency::FromRaw(A::I64(v)).ToDouble()};
    return {false, 0, A::D(v)};  // double, date
}

int CompareNumbers(const Variant& a, const Variant& b)
{
    // Two currencies compare by their raw scaled integers, with no rounding through double.
    if (a.VType() == varCurrency && b.VType() == varCurrency)
        return Sign(A::I64(a), A::I64(b));
    const TNumber x = NumberOf(a), y = NumberOf(b);
    if (x.IsInteger && y.IsInteger)
        return Sign(x.I, y.I);
    // When either side is a float, both become doubles, e.g. Integer 3 against Double 2.5 compares
    // 3.0 with 2.5 and gives 1.
    return CompareDouble(x.IsInteger ? double(x.I) : x.D, y.IsInteger ? double(y.I) : y.D);
}

int CompareText(const QString& a, const QString& b)
{
    const int r = QString::compare(a, b, Qt::CaseSensitive);
    // QString::compare may return any negative or positive value; this folds it to -1, 0 or 1.
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// Text read as a number (or, against a date, as a date-time) with the
// process-wide settings; false when it does not read.
bool TextAsNumber(const QString& text, TVarType other, double& value)
{
    // A number reading is tried first; a date-time reading is accepted only when the other side is
    // a date.
    if (TryStrToFloat(text, value))
        return true;
    TDateTime d;
    if (other == varDate && TryStrToDateTime(text, d)) {
        value = d;
        return true;
    }
    return false;
}

int CompareArrays(const Variant& a, const Variant& b)
{
    const int na = a.ArrayLength(), nb = b.ArrayLength();
    const int la = a.ArrayLowBound(), lb = b.ArrayLowBound();
    // Elements are paired by position from each array's own low bound, so arrays with bounds 1..2
    // and 0..1 holding the same values compare equal; a tie then goes to the shorter array.
    for (int i = 0; i < na && i < nb; ++i)
        if (const int r = VarCompare(a.GetElement(la + i), b.GetElement(lb + i)))
            return r;
    return Sign(na, nb);
}

} // namespace

int VarCompare(const Variant& a, const Variant& b)
{
    const TVarType ta = a.VType(), tb = b.VType();
    // Fast path for two values of one kind; arrays and kinds not listed break out to the class
    // comparison below.
    if (ta == tb) {
        switch (ta) {
        case varEmpty:
        case varNull: return 0;
        case varInteger:
        case varSmallint:
        case varShortInt:
        case varInt64: return Sign(A::I64(a), A::I64(b));
        case varByte:
        case varWord:
        case varLongWord:
        case varUInt64: return Sign(A::U64(a), A::U64(b));
        case varDouble:
        case varDate: return CompareDouble(A::D(a), A::D(b));
        case varSingle: return CompareDouble(A::S(a), A::S(b));
        case varCurrency: return Sign(A::I64(a), A::I64(b));
        case varBoolean: return Sign(A::B(a), A::B(b));
        case varUString:
        case varOleStr:
        case varString: return CompareText(A::Str(a), A::Str(b));
        case varUnknown: return Sign(A::Intf(a).get(), A::Intf(b).get());
        case varObject: return Sign(A::Obj(a), A::Obj(b));
        default: break;
        }
    }
    const TClass ca = ClassOf(ta), cb = ClassOf(tb);
    if (ca == clNumber && cb == clNumber)
        return CompareNumbers(a, b);
    if (ca == clString && cb == clString)
        return CompareText(A::Str(a), A::Str(b));
    if (ca == clArray && cb == clArray)
        return CompareArrays(a, b);
    // Unrelated classes order by the enum, so Integer 9 sorts below both "10" and "1a", whatever
    // the text reads as.
    if (ca != cb)
        return Sign(int(ca), int(cb));
    // Classes that hold a single kind were settled by the fast path, so only clOther reaches here,
    // ordered by type code.
    return Sign(ta, tb);
}

TVariantRelationship VarCompareValue(const Variant& a, const Variant& b)
{
    const int r = VarCompare(a, b);
    return r < 0 ? vrLessThan : (r > 0 ? vrGreaterThan : vrEqual);
}

bool VarSameValue(const Variant& a, const Variant& b)
{
    const TVarType ta = a.VType(), tb = b.VType();
    const TClass ca = ClassOf(ta), cb = ClassOf(tb);
    // Null equals only null and unassigned only unassigned; null against unassigned is false.
    if (ca == clEmpty || ca == clNull || cb == clEmpty || cb == clNull)
        return ca == cb;
    if (ca == clArray || cb == clArray) {
        if (ca != cb || a.ArrayLowBound() != b.ArrayLowBound()
            || a.ArrayHighBound() != b.ArrayHighBound())
            return false;
        // The bounds already match, so elements are compared index by index, recursing for nested
        // arrays.
        for (int i = a.ArrayLowBound(); i <= a.ArrayHighBound(); ++i)
            if (!VarSameValue(a.GetElement(i), b.GetElement(i)))
                return false;
        return true;
    }
    // A boolean against text needs the text to read as a boolean; against a number or date both
    // sides compare by truth, so true equals 5 but not 0; against anything else it is false.
    if (ta == varBoolean || tb == varBoolean) {
        if (ca == clString || cb == clString) {
            const Variant& text = ca == clString ? a : b;
            bool value;
            return TryStrToBool(A::Str(text), value) && value == (ca == clString ? b : a).AsBoolean();
        }
        return ca == clNumber && cb == clNumber && a.AsBoolean() == b.AsBoolean();
    }
    if (ca == clString && cb == clNumber) {
        double value;
        // The text is read according to the other side's kind, so "10" equals Integer 10, "1a"
        // equals no number, and against a date a date-time text is also accepted.
        return TextAsNumber(A::Str(a), tb, value) && CompareDouble(value, b.AsDouble()) == 0;
    }
    if (ca == clNumber && cb == clString) {
        double value;
        return TextAsNumber(A::Str(b), ta, value) && CompareDouble(a.AsDouble(), value) == 0;
    }
    if (ca != cb)
        return false;
    // Same class now: two texts compare exactly, and two numbers compare by value across kinds, so
    // Currency 1.5 equals Double 1.5.
    return VarCompare(a, b) == 0;
}

bool operator==(const Variant& a, const Variant& b)
{
    // Equality converts while VarCompare does not: Variant("10") == Variant(10) is true, yet
    // VarCompare orders them apart.
    return VarSameValue(a, b);
}

// Conversions of a variant's value to the simple types.

#include "platform/rtl/Conversions.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/VariantData.h"

#include <cmath>
#include <limits>

using namespace PmVariant;
using A = TVariantAccess;

namespace {

// Null converts only when the rule allows it; unassigned always converts.
void CheckNull(const Variant& v, TVarType to)
{
    // Unassigned passes untouched; callers return their zero value after this check.
    if (v.IsNull() && NullStrictConvert)
        RaiseCast(varNull, to);
}

// Rounds half to even, as the platform does when a float becomes an integer.
bool RoundToInt64(double value, int64_t& result)
{
    if (!std::isfinite(value))
        return false;
    // nearbyint follows the current rounding mode; under the default it rounds half to even, so
    // 2.5 gives 2 and 3.5 gives 4.
    const double r = std::nearbyint(value);
    // The check runs on the rounded value; the nearest double to INT64_MAX is 2^63 itself, which
    // is refused, while -2^63 still fits.
    if (r >= 9223372036854775808.0 || r < -9223372036854775808.0)
        return false;
    result = int64_t(r);
    return true;
}

// The value as a signed 64-bit integer, or false for an unsigned one above
// the signed range (reported by the caller as an overflow).
int64_t ToInt64(const Variant& v, TVarType to)
{
    const TVarType t = v.VType();
    if (t == varEmpty || t == varNull) {
        CheckNull(v, to);
        return 0;
    }
    if (IsSignedKind(t))
        return A::I64(v);
    // Unsigned values above INT64_MAX, e.g. UInt64 2^63, raise an overflow rather than wrapping.
    if (IsUnsignedKind(t)) {
        if (A::U64(v) > uint64_t(std::numeric_limits<int64_t>::max()))
            RaiseOverflow(t, to);
        return int64_t(A::U64(v));
    }
    int64_t result = 0;
    switch (t) {
    case varBoolean:
        // True is all bits set, so it converts to -1.
        return A::B(v) ? -1 : 0;
    case varSingle:
    case varDouble:
    case varDate:
        // Dates round too: day 45000.75 gives 45001.
        if (!RoundToInt64(t == varSingle ? A::S(v) : A::D(v), result))
            RaiseOverflow(t, to);
        return result;
    case varCurrency:
        return Currency::FromRaw(A::I64(v)).Round();
    case varUString:
    case varOleStr:
    case varString: {
        const QString& s = A::Str(v);
        // The integer reading comes first, so long digit strings stay exact; only then is the text
        // read as a float and rounded, so "2.5" gives 2.
        if (TryStrToInt64(s, result))
            return result;
        double d;
        if (TryStrToFloat(s, d)) {
            if (!RoundToInt64(d, result))
                RaiseOverflow(t, to);
            return result;
        }
        RaiseCast(t, to);
    }
    default:
        RaiseCast(t, to);
    }
}

template <class T>
T Narrow(int64_t value, TVarType from, TVarType to)
{
    // The range is checked in 64 bits before the cast, so Narrow<unsigned char> raises for both
    // 300 and -1.
    if (value < int64_t(std::numeric_limits<T>::min()) || value > int64_t(std::numeric_limits<T>::max()))
        RaiseOverflow(from, to);
    return T(value);
}

} // namespace

int Variant::ConvertToInteger() const
{
    // Only reached when the value is not already varInteger; a boolean true gives -1, and an Int64
    // of 3000000000 overflows.
    return Narrow<int>(ToInt64(*this, varInteger), FType, varInteger);
}

int64_t Variant::ConvertToInt64() const
{
    return ToInt64(*this, varInt64);
}

// Unsigned kinds return directly; text first tries an unsigned reading so values above INT64_MAX
// parse; everything else goes through ToInt64, so true (-1) or -5 raise an overflow.
uint64_t Variant::AsUInt64() const
{
    if (IsUnsignedKind(FType))
        return A::U64(*this);
    if (IsString()) {
        uint64_t value;
        if (TryStrToUInt64(A::Str(*this), value))
            return value;
    }
    const int64_t value = ToInt64(*this, varUInt64);
    if (value < 0)
        RaiseOverflow(FType, varUInt64);
    return uint64_t(value);
}

double Variant::ConvertToDouble() const
{
    switch (FType) {
    case varEmpty:
    case varNull:
        CheckNull(*this, varDouble);
        return 0;
    case varSingle: return A::S(*this);
    case varDouble:
    case varDate: return A::D(*this);
    case varCurrency: return Currency::FromRaw(A::I64(*this)).ToDouble();
    // As with the integer conversions, true is -1.0.
    case varBoolean: return A::B(*this) ? -1 : 0;
    case varUString:
    case varOleStr:
    case varString: {
        double d;
        if (!TryStrToFloat(A::Str(*this), d))
            RaiseCast(FType, varDouble);
        return d;
    }
    default:
        if (IsSignedKind(FType))
            return double(A::I64(*this));
        if (IsUnsignedKind(FType))
            return double(A::U64(*this));
        RaiseCast(FType, varDouble);
    }
}

float Variant::AsSingle() const
{
    const double d = AsDouble();
    // Only finite values beyond the float range raise, e.g. 1e39; infinities and NaN pass through.
    if (std::isfinite(d) && std::fabs(d) > double(std::numeric_limits<float>::max()))
        RaiseOverflow(FType, varSingle);
    return float(d);
}

Currency Variant::AsCurrency() const
{
    switch (FType) {
    case varEmpty:
    case varNull:
        CheckNull(*this, varCurrency);
        return Currency();
    case varCurrency:
        return Currency::FromRaw(A::I64(*this));
    case varUString:
    case varOleStr:
    case varString: {
        Currency c;
        if (!TryStrToCurr(A::Str(*this), c))
            RaiseCast(FType, varCurrency);
        return c;
    }
    default:
        if (IsSignedKind(FType) || IsUnsignedKind(FType) || FType == varBoolean) {
            const int64_t i = AsInt64();
            // The bound is checked before multiplying by Scale, so the product cannot overflow;
            // booleans arrive here as 0 or -1.
            if (i > INT64_MAX / Currency::Scale || i < INT64_MIN / Currency::Scale)
                RaiseOverflow(FType, varCurrency);
            return Currency::FromRaw(i * Currency::Scale);
        }
        // Floats and dates go through the double constructor, and a conversion error from it is
        // reported as an overflow.
        try {
            return Currency(AsDouble());
        } catch (const EConvertError&) {
            RaiseOverflow(FType, varCurrency);
        }
    }
}

TDateTime Variant::AsDateTime() const
{
    switch (FType) {
    case varEmpty:
    case varNull:
        CheckNull(*this, varDate);
        return 0.0;
    case varDate:
        return A::D(*this);
    case varUString:
    case varOleStr:
    case varString: {
        TDateTime d;
        // A date-time reading is tried before a plain number, so numeric text becomes a day count
        // only when it does not read as a date-time.
        if (TryStrToDateTime(A::Str(*this), d))
            return d;
        double number;
        if (TryStrToFloat(A::Str(*this), number))
            return number;
        RaiseCast(FType, varDate);
    }
    default:
        // Numbers, currency included, become day counts via AsDouble, and true becomes day -1.
        if (IsSignedKind(FType) || IsUnsignedKind(FType) || IsFloat() || FType == varBoolean)
            return AsDouble();
        RaiseCast(FType, varDate);
    }
}

bool Variant::AsBoolean() const
{
    switch (FType) {
    case varEmpty:
    case varNull:
        CheckNull(*this, varBoolean);
        return false;
    case varBoolean:
        return A::B(*this);
    case varUString:
    case varOleStr:
    case varString: {
        bool b;
        if (!TryStrToBool(A::Str(*this), b))
            RaiseCast(FType, varBoolean);
        return b;
    }
    case varCurrency:
        // Currency is tested on its raw scaled value, so any non-zero amount is true.
        return A::I64(*this) != 0;
    default:
        if (IsSignedKind(FType) || IsUnsignedKind(FType))
            return A::I64(*this) != 0;
        if (FType == varSingle)
            return A::S(*this) != 0;
        // Day 0 is false; any other day, and NaN, is true.
        if (FType == varDouble || FType == varDate)
            return A::D(*this) != 0;
        RaiseCast(FType, varBoolean);
    }
}

QString Variant::AsString() const
{
    switch (FType) {
    case varEmpty:
        // Unassigned always gives empty text, whatever NullStrictConvert says; only null is
        // checked.
        return QString();
    case varNull:
        CheckNull(*this, varUString);
        return QString();
    case varUString:
    case varOleStr:
    case varString:
        return A::Str(*this);
    case varBoolean:
        return BoolToStr(A::B(*this), true);
    case varSingle:
        // Formats with seven significant digits in general format, the precision a single carries.
        return FloatToStrF(A::S(*this), ffGeneral, 7, 0);
    case varDouble:
        return FloatToStr(A::D(*this));
    case varCurrency:
        return CurrToStr(Currency::FromRaw(A::I64(*this)));
    case varDate:
        return DateTimeToStr(A::D(*this));
    default:
        if (IsSignedKind(FType))
            return QString::number(A::I64(*this));
        if (IsUnsignedKind(FType))
            return QString::number(A::U64(*this));
        RaiseCast(FType, varUString);
    }
}

QByteArray Variant::AsBytes() const
{
    // Only byte arrays give bytes; arrays of any other element type raise a cast error.
    if (FType == (varArray | varByte))
        return A::Arr(*this).Bytes;
    if (IsString())
        return A::Str(*this).toUtf8();
    if (FType == varEmpty || FType == varNull) {
        CheckNull(*this, varArray | varByte);
        return QByteArray();
    }
    RaiseCast(FType, varArray | varByte);
}

TInterface Variant::AsInterface() const
{
    if (FType == varUnknown)
        return A::Intf(*this);
    // Null gives an empty reference here regardless of NullStrictConvert, and AsObject below
    // treats null the same way.
    if (FType == varEmpty || FType == varNull)
        return TInterface();
    RaiseCast(FType, varUnknown);
}

TObject* Variant::AsObject() const
{
    if (FType == varObject)
        return A::Obj(*this);
    if (FType == varEmpty || FType == varNull)
        return nullptr;
    RaiseCast(FType, varObject);
}

// ---- free conversion functions ----

QString VarToStr(const Variant& v)
{
    // The test comes before AsString, so null gives empty text even when NullStrictConvert would
    // make AsString raise.
    return VarIsNullOrEmpty(v) ? QString() : v.AsString();
}

QString VarToStrDef(const Variant& v, const QString& defaultValue)
{
    return VarIsNullOrEmpty(v) ? defaultValue : v.AsString();
}

QString VarToWideStr(const Variant& v)
{
    return VarToStr(v);
}

TDateTime VarToDateTime(const Variant& v)
{
    return v.AsDateTime();
}

Variant VarFromDateTime(TDateTime value)
{
    return Variant(value);
}

Variant VarAsType(const Variant& v, TVarType type)
{
    // A value already of the target kind is returned as a copy, arrays included.
    if (v.VType() == type)
        return v;
    const TVarType from = v.VType();
    switch (type) {
    // Any value converts to unassigned or null without being examined.
    case varEmpty: return Variant();
    case varNull: return Variant::Null();
    // Integer targets go through ToInt64, then Narrow: Double 2.5 to varInteger gives 2, and "300"
    // to varByte raises an overflow.
    case varShortInt: return Variant(Narrow<signed char>(ToInt64(v, type), from, type));
    case varSmallint: return Variant(Narrow<short>(ToInt64(v, type), from, type));
    case varInteger: return Variant(Narrow<int>(ToInt64(v, type), from, type));
    case varInt64: return Variant(int64_t(ToInt64(v, type)));
    case varByte: return Variant(Narrow<unsigned char>(ToInt64(v, type), from, type));
    case varWord: return Variant(Narrow<unsigned short>(ToInt64(v, type), from, type));
    case varLongWord: return Variant(Narrow<unsigned>(ToInt64(v, type), from, type));
    // AsUInt64 is used so that text above the signed range still converts.
    case varUInt64: return Variant(uint64_t(v.AsUInt64()));
    case varSingle: return Variant(v.AsSingle());
    case varDouble: return Variant(v.AsDouble());
    case varCurrency: return Variant(v.AsCurrency());
    case varDate: return Variant(v.AsDateTime());
    case varBoolean: return Variant(v.AsBoolean());
    case varUString:
    case varOleStr:
    case varString: return Variant::FromString(v.AsString(), type);
    case varUnknown: return Variant(v.AsInterface());
    case varObject: return Variant(v.AsObject());
    // varVariant is the element type of variant arrays, so the value is returned unchanged.
    case varVariant: return v;
    default:
        // Byte arrays are the only array target; any other type code raises a cast error.
        if (type == (varArray | varByte))
            return Variant(v.AsBytes());
        RaiseCast(from, type);
    }
}

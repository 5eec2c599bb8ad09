// The numeric field classes: integers of every width, floats, BCD.

#include "platform/db/DataSet.h"
#include "platform/db/DbConsts.h"
#include "platform/db/FieldTypes.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/FormatSettings.h"

#include <cmath>
#include <cstdint>
#include <limits>

using namespace DbConsts;

namespace {

// General format with 15 significant digits; used for float text and for the numbers quoted in
// range errors.
QString FloatText(double value)
{
    return FloatToStrF(value, ffGeneral, 15, 0);
}

// Raises the dataset error with the rejected value, the field's display name and the allowed
// bounds; being noreturn, callers go straight on to storing the value without an else branch.
[[noreturn]] void RangeError(const TField* field, const QString& value, const QString& lo, const QString& hi)
{
    DatabaseError(DbFmt(SFieldRangeError, value, field->DisplayName(), lo, hi), field->DataSet());
}

// Decimal digit count, never less than 1: 0 and 9 give 1, 10 gives 2, 255 gives 3.
int DigitsOf(uint64_t value)
{
    int digits = 1;
    while (value >= 10)
    {
        value /= 10;
        ++digits;
    }
    return digits;
}

}  // namespace

// ---- TNumericField ----

TNumericField::TNumericField(TComponent* AOwner) : TField(AOwner)
{
    SetAlignment(taRightJustify);
}

void TNumericField::SetDisplayFormat(const QString& Value)
{
    if (Value != FDisplayFormat)
    {
        FDisplayFormat = Value;
        PropertyChanged(false);
    }
}

void TNumericField::SetEditFormat(const QString& Value)
{
    if (Value != FEditFormat)
    {
        FEditFormat = Value;
        PropertyChanged(false);
    }
}

// Digits and signs suit every numeric type; the integer types stop there, while float, BCD and any
// other type also accept an exponent letter and the current decimal separator.
bool TNumericField::IsValidChar(QChar Ch) const
{
    if (Ch.isDigit() || Ch == u'+' || Ch == u'-')
        return true;
    switch (DataType())
    {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
    case ftLargeint:
    case ftLongWord:
    case ftShortint:
    case ftByte:
        return false;
    default:
        return Ch == u'E' || Ch == u'e' || Ch == FormatSettings.DecimalSeparator;
    }
}

// ---- TIntegerField family ----

TIntegerField::TIntegerField(TComponent* AOwner)
    : TIntegerField(AOwner, ftInteger, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max())
{
}

TIntegerField::TIntegerField(TComponent* AOwner, TFieldType Type, int64_t MinRange, int64_t MaxRange)
    : TNumericField(AOwner), FMinRange(MinRange), FMaxRange(MaxRange)
{
    SetDataType(Type);
}

void TIntegerField::SetMinValue(int Value)
{
    FMinValue = Value;
}

void TIntegerField::SetMaxValue(int Value)
{
    FMaxValue = Value;
}

// The negative bound's magnitude is computed as -(min+1)+1 so that negating INT64_MIN cannot
// overflow. Smallint -32768..32767: magnitude 32768, 5 digits, plus 1 for the sign gives 6. Byte
// 0..255: 3 digits and no sign gives 3.
int TIntegerField::DefaultWidth() const
{
    const uint64_t magnitude = FMinRange < 0 ? uint64_t(-(FMinRange + 1)) + 1 : uint64_t(FMaxRange);
    const uint64_t largest = std::max<uint64_t>(magnitude, uint64_t(FMaxRange));
    return DigitsOf(largest) + (FMinRange < 0 ? 1 : 0);
}

// The base native form is a 32-bit int; subclasses override this to store their own width, always
// after StoreInteger has checked the value.
Variant TIntegerField::NativeValue(int64_t Value) const
{
    return Variant(int(Value));
}

// Returns false for a null value and leaves Value untouched; each getter below relies on this and
// supplies its own null result.
bool TIntegerField::GetValue(int64_t& Value) const
{
    Variant data;
    if (!GetData(&data))
        return false;
    Value = data.AsInt64();
    return true;
}

// When either user bound is non-zero, the user bounds are checked instead of the type's range;
// with both at 0 only the type range applies, e.g. -32768..32767 for a smallint field.
void TIntegerField::StoreInteger(int64_t Value)
{
    if (FMinValue != 0 || FMaxValue != 0)
    {
        if (Value < FMinValue || Value > FMaxValue)
            RangeError(this, IntToStr(Value), IntToStr(FMinValue), IntToStr(FMaxValue));
    }
    else if (Value < FMinRange || Value > FMaxRange)
        RangeError(this, IntToStr(Value), IntToStr(FMinRange), IntToStr(FMaxRange));
    const Variant native = NativeValue(Value);
    SetData(&native);
}

Variant TIntegerField::GetAsVariant() const
{
    int64_t value;
    return GetValue(value) ? NativeValue(value) : Variant::Null();
}

// Text goes through the string parser, a non-ordinal float is rounded by SetAsFloat, and every
// other Variant is read as a 64-bit integer.
void TIntegerField::SetVarValue(const Variant& Value)
{
    if (Value.IsString())
        SetAsString(Value.StringRef());
    else if (Value.IsFloat() && !Value.IsOrdinal())
        SetAsFloat(Value.AsDouble());
    else
        StoreInteger(Value.AsInt64());
}

QString TIntegerField::GetAsString() const
{
    int64_t value;
    return GetValue(value) ? IntToStr(value) : QString();
}

int TIntegerField::GetAsInteger() const
{
    int64_t value;
    return GetValue(value) ? int(value) : 0;
}

int64_t TIntegerField::GetAsLargeInt() const
{
    int64_t value;
    return GetValue(value) ? value : 0;
}

double TIntegerField::GetAsFloat() const
{
    int64_t value;
    return GetValue(value) ? double(value) : 0.0;
}

Currency TIntegerField::GetAsCurrency() const
{
    int64_t value;
    return GetValue(value) ? Currency(static_cast<long long>(value)) : Currency();
}

bool TIntegerField::GetAsBoolean() const
{
    int64_t value;
    return GetValue(value) && value != 0;
}

// Display text always uses DisplayFormat; edit text uses EditFormat, or DisplayFormat when
// EditFormat is empty. With no format the value is plain decimal, otherwise FormatFloat formats it
// as a double.
QString TIntegerField::GetText(bool DisplayText) const
{
    int64_t value;
    if (!GetValue(value))
        return QString();
    const QString& format = DisplayText || EditFormat().isEmpty() ? DisplayFormat() : EditFormat();
    return format.isEmpty() ? IntToStr(value) : FormatFloat(format, double(value));
}

// Empty text nulls the field; otherwise the trimmed text is parsed as 64-bit, so " 42 " stores 42,
// and unparsable text fails before anything is stored.
void TIntegerField::SetAsString(const QString& Value)
{
    if (Value.isEmpty())
    {
        Clear();
        return;
    }
    int64_t value;
    if (!TryStrToInt64(Value.trimmed(), value))
        DatabaseError(DbFmt(SInvalidIntegerValue, Value, DisplayName()), DataSet());
    StoreInteger(value);
}

void TIntegerField::SetAsInteger(int Value)
{
    StoreInteger(Value);
}

void TIntegerField::SetAsLargeInt(int64_t Value)
{
    StoreInteger(Value);
}

void TIntegerField::SetAsFloat(double Value)
{
    const double rounded = std::nearbyint(Value);
    if (!(rounded >= -9.2233720368547758e18 && rounded < 9.2233720368547758e18))
        RangeError(this, FloatText(Value), IntToStr(FMinRange), IntToStr(FMaxRange));
    StoreInteger(int64_t(rounded));
}

void TIntegerField::SetAsCurrency(Currency Value)
{
    StoreInteger(Value.Round());
}

// Booleans store 1 or 0 and still pass the range checks, so a user range of 5..10 rejects both.
void TIntegerField::SetAsBoolean(bool Value)
{
    StoreInteger(Value ? 1 : 0);
}

// Each subclass passes its type's limits, which StoreInteger and DefaultWidth use, and narrows
// NativeValue to the matching width.
TSmallintField::TSmallintField(TComponent* AOwner) : TIntegerField(AOwner, ftSmallint, INT16_MIN, INT16_MAX) {}

Variant TSmallintField::NativeValue(int64_t Value) const
{
    return Variant(short(Value));
}

TShortintField::TShortintField(TComponent* AOwner) : TIntegerField(AOwner, ftShortint, INT8_MIN, INT8_MAX) {}

Variant TShortintField::NativeValue(int64_t Value) const
{
    return Variant(static_cast<signed char>(Value));
}

TByteField::TByteField(TComponent* AOwner) : TIntegerField(AOwner, ftByte, 0, UINT8_MAX) {}

Variant TByteField::NativeValue(int64_t Value) const
{
    return Variant(static_cast<unsigned char>(Value));
}

TWordField::TWordField(TComponent* AOwner) : TIntegerField(AOwner, ftWord, 0, UINT16_MAX) {}

Variant TWordField::NativeValue(int64_t Value) const
{
    return Variant(static_cast<unsigned short>(Value));
}

// Auto-increment fields keep the base int form and the 32-bit range.
TAutoIncField::TAutoIncField(TComponent* AOwner) : TIntegerField(AOwner, ftAutoInc, INT32_MIN, INT32_MAX) {}

TLongWordField::TLongWordField(TComponent* AOwner) : TIntegerField(AOwner, ftLongWord, 0, UINT32_MAX) {}

Variant TLongWordField::NativeValue(int64_t Value) const
{
    return Variant(unsigned(Value));
}

// DefaultWidth is overridden to 15 in the class, so the digit count of the 64-bit range is not
// used.
TLargeintField::TLargeintField(TComponent* AOwner) : TIntegerField(AOwner, ftLargeint, INT64_MIN, INT64_MAX) {}

Variant TLargeintField::NativeValue(int64_t Value) const
{
    return Variant(static_cast<long long>(Value));
}

// ---- TFloatField family ----

TFloatField::TFloatField(TComponent* AOwner) : TFloatField(AOwner, ftFloat, 15) {}

// Precision is the count of significant digits in general-format text: 15 for doubles, 7 for
// singles.
TFloatField::TFloatField(TComponent* AOwner, TFieldType Type, int Precision)
    : TNumericField(AOwner), FPrecision(Precision)
{
    SetDataType(Type);
}

void TFloatField::SetCurrency(bool Value)
{
    if (Value != FCurrency)
    {
        FCurrency = Value;
        PropertyChanged(false);
    }
}

// Values outside 2..15 become 15, so 1 or 20 both give 15; a change is reported only when the
// stored value differs.
void TFloatField::SetPrecision(int Value)
{
    if (Value < 2 || Value > 15)
        Value = 15;
    if (Value != FPrecision)
    {
        FPrecision = Value;
        PropertyChanged(false);
    }
}

void TFloatField::SetMinValue(double Value)
{
    FMinValue = Value;
}

void TFloatField::SetMaxValue(double Value)
{
    FMaxValue = Value;
}

Variant TFloatField::NativeValue(double Value) const
{
    return Variant(Value);
}

bool TFloatField::GetValue(double& Value) const
{
    Variant data;
    if (!GetData(&data))
        return false;
    Value = data.AsDouble();
    return true;
}

Variant TFloatField::GetAsVariant() const
{
    double value;
    return GetValue(value) ? NativeValue(value) : Variant::Null();
}

// Non-string Variants are read through AsDouble, so integers and currency go through the float
// range check.
void TFloatField::SetVarValue(const Variant& Value)
{
    if (Value.IsString())
        SetAsString(Value.StringRef());
    else
        SetAsFloat(Value.AsDouble());
}

QString TFloatField::GetAsString() const
{
    double value;
    return GetValue(value) ? FloatText(value) : QString();
}

// Rounded with nearbyint before narrowing, so 2.5 reads as 2 under the default rounding mode.
int TFloatField::GetAsInteger() const
{
    double value;
    return GetValue(value) ? int(std::nearbyint(value)) : 0;
}

int64_t TFloatField::GetAsLargeInt() const
{
    double value;
    return GetValue(value) ? int64_t(std::nearbyint(value)) : 0;
}

double TFloatField::GetAsFloat() const
{
    double value;
    return GetValue(value) ? value : 0.0;
}

::Currency TFloatField::GetAsCurrency() const
{
    double value;
    return GetValue(value) ? ::Currency(value) : ::Currency();
}

// An explicit format wins. A currency field then shows the currency format for display and fixed
// notation with CurrencyDecimals for editing, so edit text carries no currency symbol. Otherwise
// the general format with Precision digits applies.
QString TFloatField::GetText(bool DisplayText) const
{
    double value;
    if (!GetValue(value))
        return QString();
    const QString& format = DisplayText || EditFormat().isEmpty() ? DisplayFormat() : EditFormat();
    if (!format.isEmpty())
        return FormatFloat(format, value);
    if (FCurrency)
        return FloatToStrF(value, DisplayText ? ffCurrency : ffFixed, FPrecision, FormatSettings.CurrencyDecimals);
    return FloatToStrF(value, ffGeneral, FPrecision, 0);
}

void TFloatField::SetAsString(const QString& Value)
{
    if (Value.isEmpty())
    {
        Clear();
        return;
    }
    double value;
    if (!TryStrToFloat(Value.trimmed(), value))
        DatabaseError(DbFmt(SInvalidFloatValue, Value, DisplayName()), DataSet());
    SetAsFloat(value);
}

// The check applies only when a bound is non-zero; MinValue 0 with MaxValue 100 rejects -1 and
// 100.5.
void TFloatField::SetAsFloat(double Value)
{
    if ((FMinValue != 0 || FMaxValue != 0) && (Value < FMinValue || Value > FMaxValue))
        RangeError(this, FloatText(Value), FloatText(FMinValue), FloatText(FMaxValue));
    const Variant native = NativeValue(Value);
    SetData(&native);
}

TCurrencyField::TCurrencyField(TComponent* AOwner) : TFloatField(AOwner, ftCurrency, 15)
{
    SetCurrency(true);
}

TExtendedField::TExtendedField(TComponent* AOwner) : TFloatField(AOwner, ftExtended, 15) {}

// Singles are range checked as doubles, then narrowed to float in NativeValue.
TSingleField::TSingleField(TComponent* AOwner) : TFloatField(AOwner, ftSingle, 7) {}

Variant TSingleField::NativeValue(double Value) const
{
    return Variant(float(Value));
}

// ---- TBCDField ----

TBCDField::TBCDField(TComponent* AOwner) : TNumericField(AOwner)
{
    // Size 4 matches the four decimals that Currency holds.
    SetDataType(ftBCD);
    TField::SetSize(4);
}

void TBCDField::SetCurrency(bool Value)
{
    if (Value != FCurrency)
    {
        FCurrency = Value;
        PropertyChanged(false);
    }
}

// A negative precision becomes 0, which means no digit limit.
void TBCDField::SetPrecision(int Value)
{
    if (Value < 0)
        Value = 0;
    if (Value != FPrecision)
    {
        FPrecision = Value;
        PropertyChanged(false);
    }
}

// Two extra characters on top of the digits; precision 10 gives a width of 12.
int TBCDField::DefaultWidth() const
{
    return FPrecision > 0 ? FPrecision + 2 : TField::DefaultWidth();
}

bool TBCDField::GetValue(::Currency& Value) const
{
    Variant data;
    if (!GetData(&data))
        return false;
    Value = data.AsCurrency();
    return true;
}

Variant TBCDField::GetAsVariant() const
{
    ::Currency value;
    return GetValue(value) ? Variant(value) : Variant::Null();
}

void TBCDField::SetVarValue(const Variant& Value)
{
    if (Value.IsString())
        SetAsString(Value.StringRef());
    else
        SetAsCurrency(Value.AsCurrency());
}

QString TBCDField::GetAsString() const
{
    ::Currency value;
    return GetValue(value) ? CurrToStr(value) : QString();
}

int TBCDField::GetAsInteger() const
{
    ::Currency value;
    return GetValue(value) ? int(value.Round()) : 0;
}

int64_t TBCDField::GetAsLargeInt() const
{
    ::Currency value;
    return GetValue(value) ? value.Round() : 0;
}

double TBCDField::GetAsFloat() const
{
    ::Currency value;
    return GetValue(value) ? value.ToDouble() : 0.0;
}

::Currency TBCDField::GetAsCurrency() const
{
    ::Currency value;
    return GetValue(value) ? value : ::Currency();
}

// Follows the same format order as float fields, but formats through the Currency routines, and
// general text has no precision limit.
QString TBCDField::GetText(bool DisplayText) const
{
    ::Currency value;
    if (!GetValue(value))
        return QString();
    const QString& format = DisplayText || EditFormat().isEmpty() ? DisplayFormat() : EditFormat();
    if (!format.isEmpty())
        return FormatCurr(format, value);
    if (FCurrency)
        return CurrToStrF(value, DisplayText ? ffCurrency : ffFixed, FormatSettings.CurrencyDecimals);
    return CurrToStrF(value, ffGeneral, 0);
}

void TBCDField::SetAsString(const QString& Value)
{
    if (Value.isEmpty())
    {
        Clear();
        return;
    }
    ::Currency value;
    if (!TryStrToCurr(Value.trimmed(), value))
        DatabaseError(DbFmt(SInvalidFloatValue, Value, DisplayName()), DataSet());
    SetAsCurrency(value);
}

// Any Exception raised while converting to Currency is reported as the field's out-of-range error.
void TBCDField::SetAsFloat(double Value)
{
    ::Currency value;
    try
    {
        value = ::Currency(Value);
    }
    catch (const Exception&)
    {
        DatabaseError(DbFmt(SFieldOutOfRange, DisplayName()), DataSet());
    }
    SetAsCurrency(value);
}

// Allowed integer digits are Precision minus Size. With Precision 6 and Size 2, 1234.5 passes (4
// digits) and 12345 fails (5). A whole part of 0 counts as no digits, so 0.99 passes even when
// Precision equals Size.
void TBCDField::SetAsCurrency(::Currency Value)
{
    if (FPrecision > 0)
    {
        // Precision counts all digits, Size of them after the point.
        const int64_t whole = Value.Trunc();
        const int intDigits = whole == 0 ? 0 : DigitsOf(uint64_t(whole < 0 ? -whole : whole));
        if (intDigits > FPrecision - Size())
            DatabaseError(DbFmt(SFieldOutOfRange, DisplayName()), DataSet());
    }
    const Variant native(Value);
    SetData(&native);
}

// Sizes 0..4 pass, the decimal places that Currency can hold.
void TBCDField::CheckTypeSize(int Value) const
{
    if (Value < 0 || Value > 4)
        DatabaseError(QString::fromUtf8(SInvalidFieldSize));
}

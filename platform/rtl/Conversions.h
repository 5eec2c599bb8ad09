#pragma once
// Conversions between numbers and text with the platform's rules.
//
// Every function exists in two forms: one reading the process-wide
// FormatSettings, one taking explicit settings. Text that does not read
// raises EConvertError with the platform's messages
// ("'%s' is not a valid integer value", "'%s' is not a valid floating point
// value", "'%s' is not a valid boolean value").

#include "platform/rtl/Currency.h"
#include "platform/rtl/FormatSettings.h"

#include <QString>
#include <cstdint>

// ---- integers ----
QString IntToStr(int64_t value);
QString UIntToStr(uint64_t value);
// Upper-case hexadecimal with at least `digits` digits.
QString IntToHex(uint64_t value, int digits);
// Decimal with an optional sign, or hexadecimal written "$FF", "0xFF" or
// "xFF"; blanks before and after are ignored; out of range fails.
int StrToInt(const QString& text);
int64_t StrToInt64(const QString& text);
uint64_t StrToUInt64(const QString& text);
bool TryStrToInt(const QString& text, int& value);
bool TryStrToInt64(const QString& text, int64_t& value);
bool TryStrToUInt64(const QString& text, uint64_t& value);
int StrToIntDef(const QString& text, int defaultValue);
int64_t StrToInt64Def(const QString& text, int64_t defaultValue);

// ---- booleans ----
// "True" / "False" with useBoolStrs, else "-1" / "0".
QString BoolToStr(bool value, bool useBoolStrs = false);
// "True"/"False" (any case) or a number (non-zero is true).
bool StrToBool(const QString& text);
bool TryStrToBool(const QString& text, bool& value);
bool StrToBoolDef(const QString& text, bool defaultValue);

// ---- floating point ----
enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

// ffGeneral: the shortest text of at most `precision` significant digits;
//   fixed notation unless the value needs more integer digits than the
//   precision or is below 0.00001, then scientific ("1.5E20", "1E-10").
// ffExponent: "-d.dddE+ddd": precision digits, at least `digits` exponent digits.
// ffFixed: `digits` decimals (scientific when the integer part needs more
//   than `precision` digits).
// ffNumber: as ffFixed with thousands separators.
// ffCurrency: as ffNumber, placed by CurrencyFormat / NegCurrFormat with
//   CurrencyString; `digits` decimals.
// NaN and infinities give "NAN", "INF" and "-INF".
QString FloatToStrF(double value, TFloatFormat format, int precision, int digits);
QString FloatToStrF(double value, TFloatFormat format, int precision, int digits,
                    const TFormatSettings& settings);
// ffGeneral with 15 significant digits.
QString FloatToStr(double value);
QString FloatToStr(double value, const TFormatSettings& settings);

// The platform's picture formats: "0" digit, "#" optional digit, "." decimal
// separator, "," thousands separator, "E+", "E-", "e+", "e-" scientific,
// quoted text, up to three sections separated by ";" (positive; negative;
// zero). "," and "." in the picture stand for the settings' separators.
QString FormatFloat(const QString& format, double value);
QString FormatFloat(const QString& format, double value, const TFormatSettings& settings);

// Reads a number written with the settings' decimal separator (and no other):
// optional blanks, a sign, digits, the separator and decimals, an exponent
// "E[+|-]n"; also "INF", "-INF" and "NAN".
double StrToFloat(const QString& text);
double StrToFloat(const QString& text, const TFormatSettings& settings);
bool TryStrToFloat(const QString& text, double& value);
bool TryStrToFloat(const QString& text, double& value, const TFormatSettings& settings);
double StrToFloatDef(const QString& text, double defaultValue);

// ---- currency ----
// Exact decimal text of up to four decimals: "1234.5" (no thousands separators).
QString CurrToStr(Currency value);
QString CurrToStr(Currency value, const TFormatSettings& settings);
QString CurrToStrF(Currency value, TFloatFormat format, int digits);
QString CurrToStrF(Currency value, TFloatFormat format, int digits, const TFormatSettings& settings);
QString FormatCurr(const QString& format, Currency value);
QString FormatCurr(const QString& format, Currency value, const TFormatSettings& settings);
// Reads like StrToFloat (no exponent needed), exactly to four decimals
// (further digits round half to even); out of range fails.
Currency StrToCurr(const QString& text);
Currency StrToCurr(const QString& text, const TFormatSettings& settings);
bool TryStrToCurr(const QString& text, Currency& value);
bool TryStrToCurr(const QString& text, Currency& value, const TFormatSettings& settings);
Currency StrToCurrDef(const QString& text, Currency defaultValue);

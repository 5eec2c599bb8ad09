#pragma once
// Format(): the platform's formatted text, plus the number and date
// conversions it builds on.
//
// A specifier is  "%" [index ":"] ["-"] [width] ["." precision] type, with
// "*" allowed for index, width and precision (the next argument, an integer).
// Types (case-insensitive):
//   d  integer in decimal; precision = minimum digits
//   u  integer as unsigned; precision = minimum digits
//   x  integer in upper-case hexadecimal; precision = minimum digits
//   e  scientific, precision significant digits (default 15), "E+ddd"
//   f  fixed, precision decimals (default 2)
//   g  general, precision significant digits (default 15)
//   n  fixed with thousands separators, precision decimals (default 2)
//   m  money: currency format of the settings, precision decimals
//      (default CurrencyDecimals)
//   s  text; precision = maximum characters
// "%%" is a percent sign. The width pads with blanks on the left ("-": on the
// right). An index specifier selects the argument; later specifiers continue
// after it.
//
// The format is parsed here, never handed to printf: a specifier whose
// argument is missing raises EConvertError "No argument for format '%s'", and
// one whose argument has the wrong kind (d/u/x: integer kinds; e/f/g/n/m:
// single, double, currency or date; s: text) or that is malformed raises
// EConvertError "Format '%s' invalid or incompatible with argument".

#include "platform/rtl/Conversions.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/Variant.h"

#include <QString>
#include <initializer_list>
#include <vector>

QString Format(const QString& format, std::initializer_list<Variant> args);
QString Format(const QString& format, std::initializer_list<Variant> args,
               const TFormatSettings& settings);
QString Format(const QString& format, const std::vector<Variant>& args);
QString Format(const QString& format, const std::vector<Variant>& args,
               const TFormatSettings& settings);

// The formatted constructor of every exception class:
//   throw CreateFmt<EDatabaseError>("Field '%s' not found", {name});
// A format that does not match its arguments raises EConvertError instead.
template <class E>
    requires std::derived_from<E, Exception>
E CreateFmt(const QString& format, std::initializer_list<Variant> args)
{
    return E(Format(format, args));
}

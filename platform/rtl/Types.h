#pragma once
// The platform's named value types.
//
// Reflection tells published properties apart by their exact C++ type, so
// every type name that changes how a property becomes a field is a type of
// its own here. The integer names are the fixed-width integers (each already
// a distinct type to Qt's meta-type system); the others are thin structs that
// convert implicitly to and from the value they wrap, so they compute and
// compare like it. TDate, TTime, TDateTime and Currency live in DateTime.h
// and Currency.h.

#include "platform/rtl/Interfaces.h"

#include <QMetaType>
#include <QString>
#include <cstdint>
#include <memory>

using Boolean = bool;
using ShortInt = int8_t;    // signed char
using Byte = uint8_t;       // unsigned char
using SmallInt = int16_t;   // short
using Word = uint16_t;      // unsigned short
using Integer = int32_t;    // int
using Cardinal = uint32_t;  // unsigned int
using Int64 = int64_t;
using UInt64 = uint64_t;
using Single = float;
using Double = double;
using NativeInt = intptr_t;
using AnsiChar = char;      // the char kind; QChar is the wide char kind

// A float of the platform's widest precision. Stored as a double: nothing
// here computes beyond double precision, the type exists so that a property
// declared Extended is recognised as such.
struct Extended
{
    double Value = 0;
    constexpr Extended() = default;
    constexpr Extended(double value) : Value(value) {}
    constexpr operator double() const { return Value; }
};

// A colour: 0x00BBGGRR for an RGB colour; with the high byte 0xFF a system
// colour index; clNone and clDefault are sentinels.
struct TColor
{
    int32_t Value = 0;
    constexpr TColor() = default;
    constexpr TColor(int32_t value) : Value(value) {}
    constexpr operator int32_t() const { return Value; }
};

// A font character set identifier (0..255).
struct TFontCharset
{
    uint8_t Value = 0;
    constexpr TFontCharset() = default;
    constexpr TFontCharset(uint8_t value) : Value(value) {}
    constexpr operator uint8_t() const { return Value; }
};

// Text types. QString is the platform's string; WideString is the wide string
// kind (a field made from it is a wide string field); Memo and WideMemo mark a
// text property as a memo. All of them are QStrings and convert both ways.
struct WideString : QString
{
    WideString() = default;
    WideString(const QString& s) : QString(s) {}
    WideString(QString&& s) : QString(std::move(s)) {}
    WideString(const char* s) : QString(QString::fromUtf8(s)) {}
};

struct Memo : QString
{
    Memo() = default;
    Memo(const QString& s) : QString(s) {}
    Memo(QString&& s) : QString(std::move(s)) {}
    Memo(const char* s) : QString(QString::fromUtf8(s)) {}
};

struct WideMemo : QString
{
    WideMemo() = default;
    WideMemo(const QString& s) : QString(s) {}
    WideMemo(QString&& s) : QString(std::move(s)) {}
    WideMemo(const char* s) : QString(QString::fromUtf8(s)) {}
};

// The automation interface: an interface property of this type is an
// IDispatch property (its field is ftIDispatch rather than ftInterface).
class IDispatch : public IInterface
{
};
using TDispatch = std::shared_ptr<IDispatch>;

// Colour sentinels shared by the whole pack.
inline constexpr int32_t clNone = 0x1FFFFFFF;
inline constexpr int32_t clDefault = 0x20000000;

Q_DECLARE_METATYPE(Extended)
Q_DECLARE_METATYPE(TColor)
Q_DECLARE_METATYPE(TFontCharset)
Q_DECLARE_METATYPE(WideString)
Q_DECLARE_METATYPE(Memo)
Q_DECLARE_METATYPE(WideMemo)
Q_DECLARE_METATYPE(TInterface)
Q_DECLARE_METATYPE(TDispatch)

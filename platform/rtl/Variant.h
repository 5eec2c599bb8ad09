#pragma once
// Variant: the platform's dynamically typed value.
//
// Besides typed values a variant has two special states: unassigned
// (varEmpty, "not given / not fetched yet") and null (varNull, "no value").
// It is the value slot of every record buffer and the sort key of large sorts,
// so it is kept to 32 bytes (a type tag and a union): numbers, dates and
// booleans are stored inline, text is a QString held in place (no allocation
// beyond the string's own shared data), arrays, byte arrays and interfaces
// are shared, reference-counted payloads that are copied when written while
// shared (a copied variant array behaves as an independent value).
//
// Conversions (As... members, VarAsType) follow the platform's rules:
// - unassigned converts to 0, empty text, false, day 0;
// - null converts the same way when NullStrictConvert is false, and raises
//   EVariantError when it is true (the default); VarToStr always gives "" for null;
// - text converts to numbers, dates and booleans with the process-wide format
//   settings; text that does not read raises EVariantError (a conversion error);
// - a boolean converts to the numbers 0 and -1 (all bits set), and a number
//   to a boolean by being non-zero;
// - a value outside the target's range raises EVariantError.
// The errors are EVariantTypeCastError (cannot convert), EVariantOverflowError
// (out of range) and EVariantBadIndexError (array index), all EVariantError.

#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Interfaces.h"

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <iosfwd>
#include <memory>
#include <vector>

class TObject;

PM_DECLARE_EXCEPTION(EVariantTypeCastError, EVariantError)
PM_DECLARE_EXCEPTION(EVariantOverflowError, EVariantError)
PM_DECLARE_EXCEPTION(EVariantBadIndexError, EVariantError)

using TVarType = uint16_t;

// Type codes of the platform. varObject is this platform's own kind for an
// object reference (a TObject*, not owned).
inline constexpr TVarType varEmpty = 0x0000;
inline constexpr TVarType varNull = 0x0001;
inline constexpr TVarType varSmallint = 0x0002;  // 16-bit signed
inline constexpr TVarType varInteger = 0x0003;   // 32-bit signed
inline constexpr TVarType varSingle = 0x0004;
inline constexpr TVarType varDouble = 0x0005;
inline constexpr TVarType varCurrency = 0x0006;
inline constexpr TVarType varDate = 0x0007;
inline constexpr TVarType varOleStr = 0x0008;  // wide text
inline constexpr TVarType varDispatch = 0x0009;
inline constexpr TVarType varError = 0x000A;
inline constexpr TVarType varBoolean = 0x000B;
inline constexpr TVarType varVariant = 0x000C;  // element type of a variant array
inline constexpr TVarType varUnknown = 0x000D;  // interface reference
inline constexpr TVarType varShortInt = 0x0010;  // 8-bit signed
inline constexpr TVarType varByte = 0x0011;      // 8-bit unsigned
inline constexpr TVarType varWord = 0x0012;      // 16-bit unsigned
inline constexpr TVarType varLongWord = 0x0013;  // 32-bit unsigned
inline constexpr TVarType varInt64 = 0x0014;
inline constexpr TVarType varUInt64 = 0x0015;
inline constexpr TVarType varObject = 0x0048;
inline constexpr TVarType varString = 0x0100;  // single-byte text
inline constexpr TVarType varUString = 0x0102;  // text
inline constexpr TVarType varTypeMask = 0x0FFF;
inline constexpr TVarType varArray = 0x2000;
inline constexpr TVarType varByRef = 0x4000;

// Whether converting null to another type raises (true, the default) or gives
// 0, empty text or false. Process-wide; callers that change it save and
// restore it (TNullStrictConvertSaver, or TFormatSettingsSaver).
extern bool NullStrictConvert;

class TNullStrictConvertSaver
{
public:
    TNullStrictConvertSaver() : FSaved(NullStrictConvert) {}
    explicit TNullStrictConvertSaver(bool value) : FSaved(NullStrictConvert) { NullStrictConvert = value; }
    ~TNullStrictConvertSaver() { NullStrictConvert = FSaved; }
    TNullStrictConvertSaver(const TNullStrictConvertSaver&) = delete;
    TNullStrictConvertSaver& operator=(const TNullStrictConvertSaver&) = delete;

private:
    bool FSaved;
};

struct TVarArrayData;

class Variant
{
public:
    Variant() noexcept : FType(varEmpty) { FData.I64 = 0; }
    Variant(bool value) noexcept : FType(varBoolean) { FData.B = value; }
    Variant(signed char value) noexcept : FType(varShortInt) { FData.I64 = value; }
    Variant(unsigned char value) noexcept : FType(varByte) { FData.U64 = value; }
    Variant(short value) noexcept : FType(varSmallint) { FData.I64 = value; }
    Variant(unsigned short value) noexcept : FType(varWord) { FData.U64 = value; }
    Variant(int value) noexcept : FType(varInteger) { FData.I64 = value; }
    Variant(unsigned value) noexcept : FType(varLongWord) { FData.U64 = value; }
    Variant(long value) noexcept : FType(varInt64) { FData.I64 = value; }
    Variant(long long value) noexcept : FType(varInt64) { FData.I64 = value; }
    Variant(unsigned long value) noexcept : FType(varUInt64) { FData.U64 = value; }
    Variant(unsigned long long value) noexcept : FType(varUInt64) { FData.U64 = value; }
    Variant(float value) noexcept : FType(varSingle) { FData.S = value; }
    Variant(double value) noexcept : FType(varDouble) { FData.D = value; }
    Variant(Currency value) noexcept : FType(varCurrency) { FData.I64 = value.Raw(); }
    Variant(TDateTime value) noexcept : FType(varDate) { FData.D = value.Value; }
    Variant(TDate value) noexcept : FType(varDate) { FData.D = value.Value; }
    Variant(TTime value) noexcept : FType(varDate) { FData.D = value.Value; }
    Variant(const QString& value) : FType(varUString) { new (&FData.Str) QString(value); }
    Variant(QString&& value) noexcept : FType(varUString) { new (&FData.Str) QString(std::move(value)); }
    Variant(const char* value) : Variant(QString::fromUtf8(value)) {}
    Variant(const char16_t* value) : Variant(QString::fromUtf16(value)) {}
    Variant(QChar value) : Variant(QString(value)) {}
    // A byte array: a variant array of varByte with low bound 0.
    Variant(const QByteArray& bytes);
    Variant(const TInterface& value);
    Variant(TObject* value) noexcept : FType(varObject) { FData.Obj = value; }
    // Pointers to classes derived from TObject are object references; any
    // other pointer is refused rather than silently turned into a boolean.
    template <class T>
        requires(std::derived_from<T, TObject> && !std::same_as<T, TObject>)
    Variant(T* value) noexcept : Variant(static_cast<TObject*>(value)) {}
    template <class T>
        requires(!std::derived_from<T, TObject>)
    Variant(T* value) = delete;

    // Plain kinds (numbers, dates, booleans, object references) are copied
    // and moved inline: record buffers do this for every value they cache.
    Variant(const Variant& other) : FType(other.FType)
    {
        if (OwnsPayload(FType))
            CopyPayload(other);
        else
            FData.U64 = other.FData.U64;
    }
    Variant(Variant&& other) noexcept : FType(other.FType)
    {
        if (OwnsPayload(FType))
            MovePayload(other);
        else
            FData.U64 = other.FData.U64;
        other.FType = varEmpty;
        other.FData.I64 = 0;
    }
    Variant& operator=(const Variant& other)
    {
        if (!OwnsPayload(FType) && !OwnsPayload(other.FType)) {
            FType = other.FType;
            FData.U64 = other.FData.U64;
        } else if (this != &other) {
            CopyAssignPayload(other);
        }
        return *this;
    }
    Variant& operator=(Variant&& other) noexcept
    {
        if (!OwnsPayload(FType) && !OwnsPayload(other.FType)) {
            FType = other.FType;
            FData.U64 = other.FData.U64;
            other.FType = varEmpty;
            other.FData.I64 = 0;
        } else if (this != &other) {
            MoveAssignPayload(other);
        }
        return *this;
    }
    ~Variant() { if (OwnsPayload(FType)) Release(); }

    static Variant Null() { Variant v; v.FType = varNull; return v; }
    static Variant Unassigned() { return Variant(); }
    // A string variant of the single-byte (varString) or wide (varOleStr) kind.
    static Variant FromString(const QString& value, TVarType kind);

    // The type code, with varArray set for arrays (byte arrays are varArray | varByte).
    TVarType VType() const { return FType; }
    bool IsEmpty() const { return FType == varEmpty; }
    bool IsNull() const { return FType == varNull; }
    bool IsClear() const { return FType == varEmpty; }
    bool IsArray() const { return (FType & varArray) != 0; }
    bool IsString() const { return FType == varUString || FType == varOleStr || FType == varString; }
    bool IsOrdinal() const;  // integer kinds and boolean
    bool IsFloat() const;    // single, double, currency
    bool IsNumeric() const;  // ordinal or float (as the platform: booleans count, dates do not)

    // Conversions; see the header comment for the rules. AsString of null
    // follows NullStrictConvert; use VarToStr for "null is empty text".
    int AsInteger() const { return FType == varInteger ? int(FData.I64) : ConvertToInteger(); }
    int64_t AsInt64() const
    {
        return FType == varInteger || FType == varInt64 ? FData.I64 : ConvertToInt64();
    }
    uint64_t AsUInt64() const;
    double AsDouble() const { return FType == varDouble ? FData.D : ConvertToDouble(); }
    float AsSingle() const;
    Currency AsCurrency() const;
    TDateTime AsDateTime() const;
    bool AsBoolean() const;
    QString AsString() const;
    // Byte arrays give their bytes, text its UTF-8 form; anything else raises.
    QByteArray AsBytes() const;
    TInterface AsInterface() const;  // unassigned or null give an empty reference
    TObject* AsObject() const;       // unassigned or null give nullptr

    // Direct access without conversion, only valid for the matching kind.
    const QString& StringRef() const { return FData.Str; }

    // Variant arrays (one dimension). Indexing out of bounds raises EVariantError.
    int ArrayLowBound() const;
    int ArrayHighBound() const;
    int ArrayLength() const;
    Variant GetElement(int index) const;
    void PutElement(int index, const Variant& value);

    // The same-value test (VarSameValue).
    friend bool operator==(const Variant& a, const Variant& b);

    void Clear() noexcept
    {
        if (OwnsPayload(FType))
            Release();
        FType = varEmpty;
        FData.I64 = 0;
    }
    void Swap(Variant& other) noexcept;

private:
    friend struct TVariantAccess;
    union Data
    {
        Data() : I64(0) {}
        ~Data() {}
        int64_t I64;
        uint64_t U64;
        double D;
        float S;
        bool B;
        TObject* Obj;
        QString Str;
        std::shared_ptr<TVarArrayData> Arr;
        TInterface Intf;
    };
    // Whether the kind holds a string, a shared array or an interface, all of
    // which need more than copying the bits.
    static bool OwnsPayload(TVarType type) noexcept
    {
        return type == varOleStr || type == varUnknown || type == varString || type == varUString
               || (type & varArray) != 0;
    }
    void Release() noexcept;
    int ConvertToInteger() const;
    int64_t ConvertToInt64() const;
    double ConvertToDouble() const;
    // The payload halves of copying and moving; FType is already set.
    void CopyPayload(const Variant& other);
    void MovePayload(Variant& other) noexcept;
    void CopyAssignPayload(const Variant& other);
    void MoveAssignPayload(Variant& other) noexcept;
    void DetachArray();
    static Variant MakeArray(std::shared_ptr<TVarArrayData> data);

    Data FData;
    TVarType FType;
};

static_assert(sizeof(Variant) <= 32, "Variant must stay a small value slot");

Q_DECLARE_METATYPE(Variant)

// The platform's Null and Unassigned values.
inline Variant Null() { return Variant::Null(); }
inline Variant Unassigned() { return Variant(); }

// Printing for diagnostics and test output: the type name and the text.
std::ostream& operator<<(std::ostream& out, const Variant& value);

// ---- type tests ----
inline TVarType VarType(const Variant& v) { return v.VType(); }
inline bool VarIsEmpty(const Variant& v) { return v.IsEmpty(); }
inline bool VarIsNull(const Variant& v) { return v.IsNull(); }
inline bool VarIsClear(const Variant& v) { return v.IsClear(); }
inline bool VarIsArray(const Variant& v) { return v.IsArray(); }
inline bool VarIsStr(const Variant& v) { return v.IsString(); }
inline bool VarIsNumeric(const Variant& v) { return v.IsNumeric(); }
inline bool VarIsOrdinal(const Variant& v) { return v.IsOrdinal(); }
inline bool VarIsFloat(const Variant& v) { return v.IsFloat(); }
// Null or unassigned.
inline bool VarIsNullOrEmpty(const Variant& v) { return v.IsNull() || v.IsEmpty(); }
bool VarIsType(const Variant& v, TVarType type);
// The platform's type names: "Empty", "Null", "Integer", "String", "UnicodeString",
// "Array Variant", ...
QString VarTypeAsText(TVarType type);

// ---- conversions ----
// Text of a value; null and unassigned give empty text.
QString VarToStr(const Variant& v);
QString VarToStrDef(const Variant& v, const QString& defaultValue);  // default for null/unassigned
QString VarToWideStr(const Variant& v);
TDateTime VarToDateTime(const Variant& v);
Variant VarFromDateTime(TDateTime value);
// The value converted to the given simple type (varNull and varEmpty allowed).
Variant VarAsType(const Variant& v, TVarType type);

// ---- arrays ----
// Creates a one-dimensional array of `type` elements with bounds {low, high};
// elements start unassigned (numbers 0 for typed arrays). Several dimensions
// are refused with EVariantError.
Variant VarArrayCreate(std::initializer_list<int> bounds, TVarType type);
// An array of varVariant with low bound 0 holding the values.
Variant VarArrayOf(std::initializer_list<Variant> values);
Variant VarArrayOf(const std::vector<Variant>& values);
int VarArrayDimCount(const Variant& v);  // 0 for a non-array
int VarArrayLowBound(const Variant& v, int dim = 1);
int VarArrayHighBound(const Variant& v, int dim = 1);
// Changes the high bound, keeping the elements that still fit.
void VarArrayRedim(Variant& v, int highBound);
Variant VarArrayGet(const Variant& v, int index);
void VarArrayPut(Variant& v, const Variant& value, int index);

// ---- comparison ----
enum TVariantRelationship { vrEqual, vrLessThan, vrGreaterThan, vrNotEqual };

// The same-value test with type coercion: null equals only null and
// unassigned only unassigned; numbers, currency and dates compare by value
// across kinds; text compares exactly (case-sensitive); text against a number
// or date compares by the number the text reads as (not equal when it does not
// read; against a date, text may also read as a date-time); booleans compare
// with booleans and with numbers by truth; arrays are
// the same when bounds and every element are. Never raises.
bool VarSameValue(const Variant& a, const Variant& b);

// Ordering for sorting, a strict weak order across kinds: unassigned below
// null, null below every value; numbers, currency, dates and booleans by value
// (a boolean as 0/1, so false before true); two texts by their UTF-16 code
// units (case-sensitive); every number, date or boolean before every text,
// whatever the text reads as (comparing "10" with 9 by value and "1a" with 9
// as text would make sorting mixed values inconsistent; VarSameValue is the
// test that converts); arrays element by element, then by length; interfaces
// and objects by address. Returns -1, 0 or 1. Never raises.
int VarCompare(const Variant& a, const Variant& b);

// VarCompare as a relationship: vrLessThan, vrEqual or vrGreaterThan (so null
// equals null and is less than every value). vrNotEqual is never returned here;
// it belongs to callers that only test for equality.
TVariantRelationship VarCompareValue(const Variant& a, const Variant& b);

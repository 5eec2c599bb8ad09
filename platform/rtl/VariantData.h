#pragma once
// Internals shared by the variant's source files: the array payload and raw
// access to a variant's slot. Not for use outside the variant code.

#include "platform/rtl/Variant.h"

#include <QByteArray>
#include <vector>

// One-dimensional variant array. Byte arrays keep their bytes in a
// QByteArray; every other element type keeps variants of that type.
struct TVarArrayData
{
    TVarType ElementType = varVariant;
    int LowBound = 0;
    QByteArray Bytes;
    std::vector<Variant> Items;

    int Length() const { return ElementType == varByte ? int(Bytes.size()) : int(Items.size()); }
};

struct TVariantAccess
{
    static int64_t I64(const Variant& v) { return v.FData.I64; }
    static uint64_t U64(const Variant& v) { return v.FData.U64; }
    static double D(const Variant& v) { return v.FData.D; }
    static float S(const Variant& v) { return v.FData.S; }
    static bool B(const Variant& v) { return v.FData.B; }
    static TObject* Obj(const Variant& v) { return v.FData.Obj; }
    static const QString& Str(const Variant& v) { return v.FData.Str; }
    static const TVarArrayData& Arr(const Variant& v) { return *v.FData.Arr; }
    static const TInterface& Intf(const Variant& v) { return v.FData.Intf; }
    static Variant MakeArray(TVarArrayData data)
    {
        return Variant::MakeArray(std::make_shared<TVarArrayData>(std::move(data)));
    }
    // The array payload, unshared first so that writing it changes only v.
    static TVarArrayData& MutableArr(Variant& v)
    {
        v.DetachArray();
        return *v.FData.Arr;
    }
};

namespace PmVariant {

bool IsSignedKind(TVarType t);    // 8- to 64-bit signed integers
bool IsUnsignedKind(TVarType t);  // 8- to 64-bit unsigned integers
inline bool IsIntegerKind(TVarType t) { return IsSignedKind(t) || IsUnsignedKind(t); }
inline bool IsStringKind(TVarType t) { return t == varUString || t == varOleStr || t == varString; }

[[noreturn]] void RaiseCast(TVarType from, TVarType to);
[[noreturn]] void RaiseOverflow(TVarType from, TVarType to);

} // namespace PmVariant

/*
 * Implements the Variant's storage, its type tests and its one-dimensional arrays. A Variant keeps
 * a type code in FType and a union FData. SlotOf picks which union member is live: plain bits, a
 * QString, a shared pointer to array data, or an interface. That member is constructed with
 * placement new and destroyed by Release. Copies of an array share one TVarArrayData until one of
 * them is written to, and DetachArray then gives it its own copy. Byte arrays keep their elements
 * in a QByteArray; every other element type uses a vector of Variants.
 */
#include "platform/rtl/Variant.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/VariantData.h"

#include <ostream>

using namespace PmVariant;

bool NullStrictConvert = true;

namespace {

// The kinds whose slot holds a C++ object rather than plain bits.
enum class TSlot { Plain, Text, Array, Interface };

// The array flag is tested first, so an array of strings counts as Array, not Text.
TSlot SlotOf(TVarType type)
{
    if (type & varArray)
        return TSlot::Array;
    if (IsStringKind(type))
        return TSlot::Text;
    if (type == varUnknown)
        return TSlot::Interface;
    return TSlot::Plain;
}

[[noreturn]] void RaiseNotArray()
{
    throw EVariantError(QStringLiteral("Variant is not an array"));
}

[[noreturn]] void RaiseBounds()
{
    throw EVariantBadIndexError(QStringLiteral("Variant or safe array index out of bounds"));
}

// Runs at static initialization and registers these types with Qt's meta-type system by name.
const int RegisteredTypes = [] {
    qRegisterMetaType<Variant>("Variant");
    qRegisterMetaType<Currency>("Currency");
    qRegisterMetaType<TDateTime>("TDateTime");
    qRegisterMetaType<TDate>("TDate");
    qRegisterMetaType<TTime>("TTime");
    return 0;
}();

} // namespace

namespace PmVariant {

bool IsSignedKind(TVarType t)
{
    // Byte, Word, LongWord and UInt64 are the unsigned counterparts tested below.
    return t == varShortInt || t == varSmallint || t == varInteger || t == varInt64;
}

bool IsUnsignedKind(TVarType t)
{
    return t == varByte || t == varWord || t == varLongWord || t == varUInt64;
}

void RaiseCast(TVarType from, TVarType to)
{
    throw EVariantTypeCastError(QStringLiteral("Could not convert variant of type (%1) into type (%2)")
                            .arg(VarTypeAsText(from), VarTypeAsText(to)));
}

void RaiseOverflow(TVarType from, TVarType to)
{
    throw EVariantOverflowError(QStringLiteral("Overflow while converting variant of type (%1) into type (%2)")
                            .arg(VarTypeAsText(from), VarTypeAsText(to)));
}

} // namespace PmVariant

// ---- lifetime ----

Variant::Variant(const QByteArray& bytes) : FType(varArray | varByte)
{
    auto data = std::make_shared<TVarArrayData>();
    data->ElementType = varByte;
    data->Bytes = bytes;
    // Placement new is needed because the union member has no constructed object until this point.
    new (&FData.Arr) std::shared_ptr<TVarArrayData>(std::move(data));
}

Variant::Variant(const TInterface& value) : FType(varUnknown)
{
    new (&FData.Intf) TInterface(value);
}

Variant Variant::FromString(const QString& value, TVarType kind)
{
    // A kind that is not a string kind raises a cast error that names varUString as the source
    // type.
    if (!IsStringKind(kind))
        RaiseCast(varUString, kind);
    Variant v(value);
    // The text stays in the QString slot, and only the type code is relabelled with the requested
    // string kind.
    v.FType = kind;
    return v;
}

void Variant::Release() noexcept
{
    // Only the live member is destroyed, based on the current type code. The variant is then left
    // as varEmpty with zeroed bits.
    switch (SlotOf(FType)) {
    case TSlot::Text: FData.Str.~QString(); break;
    case TSlot::Array: FData.Arr.~shared_ptr(); break;
    case TSlot::Interface: FData.Intf.~TInterface(); break;
    case TSlot::Plain: break;
    }
    FType = varEmpty;
    FData.I64 = 0;
}

void Variant::CopyPayload(const Variant& other)
{
    switch (SlotOf(other.FType)) {
    case TSlot::Text: new (&FData.Str) QString(other.FData.Str); break;
    case TSlot::Array: new (&FData.Arr) std::shared_ptr<TVarArrayData>(other.FData.Arr); break;
    case TSlot::Interface: new (&FData.Intf) TInterface(other.FData.Intf); break;
    // A plain payload is copied as its 64 raw bits, which covers every non-object member of the
    // union.
    case TSlot::Plain: FData.U64 = other.FData.U64; break;
    }
}

void Variant::MovePayload(Variant& other) noexcept
{
    switch (SlotOf(other.FType)) {
    case TSlot::Text:
        new (&FData.Str) QString(std::move(other.FData.Str));
        other.FData.Str.~QString();
        break;
    case TSlot::Array:
        new (&FData.Arr) std::shared_ptr<TVarArrayData>(std::move(other.FData.Arr));
        other.FData.Arr.~shared_ptr();
        break;
    case TSlot::Interface:
        new (&FData.Intf) TInterface(std::move(other.FData.Intf));
        other.FData.Intf.~TInterface();
        break;
    case TSlot::Plain:
        FData.U64 = other.FData.U64;
        break;
    }
}

void Variant::CopyAssignPayload(const Variant& other)
{
    // The copy is made before *this is touched, so if copying throws, this variant keeps its old
    // value.
    Variant copy(other);
    *this = std::move(copy);
}

void Variant::MoveAssignPayload(Variant& other) noexcept
{
    // Same-kind text assignment reuses the string in place, the common
    // case when record buffers are refilled.
    if (FType == other.FType && SlotOf(FType) == TSlot::Text) {
        FData.Str = std::move(other.FData.Str);
        other.Release();
        return;
    }
    // For any other combination, the old payload is destroyed and the variant is rebuilt in place
    // with the move constructor.
    Release();
    new (this) Variant(std::move(other));
}

void Variant::Swap(Variant& other) noexcept
{
    Variant t(std::move(other));
    other = std::move(*this);
    *this = std::move(t);
}

// ---- type tests ----

bool Variant::IsOrdinal() const
{
    // Booleans count as ordinal along with the integer kinds.
    return IsIntegerKind(FType) || FType == varBoolean;
}

bool Variant::IsFloat() const
{
    // Currency counts as a float kind here, next to Single and Double.
    return FType == varSingle || FType == varDouble || FType == varCurrency;
}

bool Variant::IsNumeric() const
{
    return IsOrdinal() || IsFloat();
}

bool VarIsType(const Variant& v, TVarType type)
{
    return v.VType() == type;
}

QString VarTypeAsText(TVarType type)
{
    // Example: varArray | varInteger reads as "Array Integer".
    if (type & varArray)
        return QStringLiteral("Array ") + VarTypeAsText(type & varTypeMask);
    switch (type & varTypeMask) {
    case varEmpty: return QStringLiteral("Empty");
    case varNull: return QStringLiteral("Null");
    case varSmallint: return QStringLiteral("Smallint");
    case varInteger: return QStringLiteral("Integer");
    case varSingle: return QStringLiteral("Single");
    case varDouble: return QStringLiteral("Double");
    case varCurrency: return QStringLiteral("Currency");
    case varDate: return QStringLiteral("Date");
    case varOleStr: return QStringLiteral("OleStr");
    case varDispatch: return QStringLiteral("Dispatch");
    case varError: return QStringLiteral("Error");
    case varBoolean: return QStringLiteral("Boolean");
    case varVariant: return QStringLiteral("Variant");
    case varUnknown: return QStringLiteral("Unknown");
    case varShortInt: return QStringLiteral("ShortInt");
    case varByte: return QStringLiteral("Byte");
    case varWord: return QStringLiteral("Word");
    case varLongWord: return QStringLiteral("Cardinal");
    case varInt64: return QStringLiteral("Int64");
    case varUInt64: return QStringLiteral("UInt64");
    case varObject: return QStringLiteral("Object");
    case varString: return QStringLiteral("String");
    case varUString: return QStringLiteral("UnicodeString");
    // An unknown code prints as "$" followed by four hex digits.
    default: return QStringLiteral("$%1").arg(type, 4, 16, QLatin1Char('0'));
    }
}

std::ostream& operator<<(std::ostream& out, const Variant& value)
{
    QString text;
    if (value.IsArray()) {
        QStringList items;
        for (int i = value.ArrayLowBound(); i <= value.ArrayHighBound(); ++i)
            items << VarToStr(value.GetElement(i));
        text = QLatin1Char('[') + items.join(QLatin1Char(',')) + QLatin1Char(']');
    } else if (value.VType() == varUnknown || value.VType() == varObject) {
        text = QStringLiteral("@%1").arg(quintptr(value.VType() == varObject
                                                      ? static_cast<void*>(value.AsObject())
                                                      : static_cast<void*>(value.AsInterface().get())),
                                         0, 16);
    } else {
        text = VarToStr(value);
    }
    // Prints the type name and the text, as in "Integer(5)"; arrays print their elements, as in
    // "Array Variant([1,2])", and objects and interfaces print their address in hex.
    return out << VarTypeAsText(value.VType()).toStdString() << '(' << text.toStdString() << ')';
}

// ---- arrays ----

void Variant::DetachArray()
{
    if (!IsArray())
        RaiseNotArray();
    // Copy on write: the array data is copied only while another Variant shares it.
    if (FData.Arr.use_count() > 1)
        FData.Arr = std::make_shared<TVarArrayData>(*FData.Arr);
}

int Variant::ArrayLowBound() const
{
    if (!IsArray())
        RaiseNotArray();
    return FData.Arr->LowBound;
}

int Variant::ArrayHighBound() const
{
    if (!IsArray())
        RaiseNotArray();
    // Example: low bound 1 with 3 elements gives 3; an empty array with low bound 0 gives -1.
    return FData.Arr->LowBound + FData.Arr->Length() - 1;
}

int Variant::ArrayLength() const
{
    if (!IsArray())
        RaiseNotArray();
    return FData.Arr->Length();
}

Variant Variant::GetElement(int index) const
{
    if (!IsArray())
        RaiseNotArray();
    const TVarArrayData& a = *FData.Arr;
    // The offset from the low bound is computed in 64 bits, so extreme indexes and bounds cannot
    // overflow int.
    const int64_t i = int64_t(index) - a.LowBound;
    if (i < 0 || i >= a.Length())
        RaiseBounds();
    if (a.ElementType == varByte)
        return Variant(static_cast<unsigned char>(a.Bytes[qsizetype(i)]));
    return a.Items[size_t(i)];
}

void Variant::PutElement(int index, const Variant& value)
{
    if (!IsArray())
        RaiseNotArray();
    const int64_t i = int64_t(index) - FData.Arr->LowBound;
    if (i < 0 || i >= FData.Arr->Length())
        RaiseBounds();
    // Convert before detaching, so that a failed conversion leaves the array untouched.
    const TVarType element = FData.Arr->ElementType;
    // In a varVariant array the value is stored as it is; in any other array it is converted to
    // the element type.
    Variant converted = element == varVariant ? value : VarAsType(value, element);
    DetachArray();
    if (element == varByte)
        FData.Arr->Bytes[qsizetype(i)] = char(converted.AsInteger());
    else
        FData.Arr->Items[size_t(i)] = std::move(converted);
}

namespace {

bool IsArrayElementType(TVarType t)
{
    // The element types a typed array may be created with; all other types are rejected by
    // VarArrayCreate.
    return t == varVariant || t == varSmallint || t == varInteger || t == varSingle
        || t == varDouble || t == varCurrency || t == varDate || t == varOleStr
        || t == varBoolean || t == varShortInt || t == varByte || t == varWord
        || t == varLongWord || t == varInt64 || t == varUInt64 || t == varUString
        || t == varString || t == varUnknown || t == varObject;
}

// The initial element of a typed array: zero of the type, empty text, or unassigned.
Variant InitialElement(TVarType type)
{
    // Object and interface elements start as null references; a varVariant element starts
    // unassigned.
    if (type == varVariant || type == varUnknown || type == varObject)
        return type == varObject ? Variant(static_cast<TObject*>(nullptr))
               : type == varUnknown ? Variant(TInterface())
                                    : Variant();
    if (IsStringKind(type))
        return Variant::FromString(QString(), type);
    // Numeric, date and boolean elements start as the integer 0 converted to the element type.
    return VarAsType(Variant(0), type);
}

} // namespace

Variant VarArrayCreate(std::initializer_list<int> bounds, TVarType type)
{
    // Exactly two numbers, the low and high bound, are expected; more than two would mean further
    // dimensions.
    if (bounds.size() != 2)
        throw EVariantError(bounds.size() > 2
                                ? QStringLiteral("Multi-dimensional variant arrays are not supported")
                                : QStringLiteral("Invalid argument: array bounds expected"));
    const int low = bounds.begin()[0];
    const int high = bounds.begin()[1];
    if (!IsArrayElementType(type))
        throw EVariantError(QStringLiteral("Invalid variant array element type (%1)").arg(VarTypeAsText(type)));
    // The length is checked in 64 bits. Bounds {1,0} give an empty array, while {5,3} give -1 and
    // raise the bounds error.
    if (int64_t(high) - low + 1 < 0 || int64_t(high) - low + 1 > INT32_MAX)
        RaiseBounds();
    const int length = high - low + 1;
    TVarArrayData data;
    data.ElementType = type;
    data.LowBound = low;
    // A byte array is filled with zero bytes; any other array gets one InitialElement copied into
    // every slot.
    if (type == varByte)
        data.Bytes = QByteArray(length, '\0');
    else
        data.Items.assign(size_t(length), InitialElement(type));
    return TVariantAccess::MakeArray(std::move(data));
}

Variant Variant::MakeArray(std::shared_ptr<TVarArrayData> data)
{
    Variant v;
    // The type code combines the array flag with the element type stored in the data.
    v.FType = varArray | data->ElementType;
    new (&v.FData.Arr) std::shared_ptr<TVarArrayData>(std::move(data));
    return v;
}

Variant VarArrayOf(const std::vector<Variant>& values)
{
    TVarArrayData data;
    data.Items = values;
    return TVariantAccess::MakeArray(std::move(data));
}

Variant VarArrayOf(std::initializer_list<Variant> values)
{
    return VarArrayOf(std::vector<Variant>(values));
}

int VarArrayDimCount(const Variant& v)
{
    // Arrays here always have one dimension, so the count is 1 for an array and 0 for anything
    // else.
    return v.IsArray() ? 1 : 0;
}

int VarArrayLowBound(const Variant& v, int dim)
{
    // The dimension is checked only for arrays; for a non-array, ArrayLowBound raises the
    // not-an-array error.
    if (v.IsArray() && dim != 1)
        throw EVariantError(QStringLiteral("Invalid argument: dimension %1").arg(dim));
    return v.ArrayLowBound();
}

int VarArrayHighBound(const Variant& v, int dim)
{
    if (v.IsArray() && dim != 1)
        throw EVariantError(QStringLiteral("Invalid argument: dimension %1").arg(dim));
    return v.ArrayHighBound();
}

void VarArrayRedim(Variant& v, int highBound)
{
    if (!v.IsArray())
        RaiseNotArray();
    // The low bound is kept and only the high bound moves. Example: low 1 with new high 0 gives
    // length 0; new high -1 gives -1 and raises.
    const int64_t length = int64_t(highBound) - v.ArrayLowBound() + 1;
    if (length < 0 || length > INT32_MAX)
        RaiseBounds();
    TVarArrayData& a = TVariantAccess::MutableArr(v);
    // Elements added by growing the array start at their initial value; shrinking drops elements
    // from the high end.
    if (a.ElementType == varByte)
        a.Bytes.resize(qsizetype(length), '\0');
    else
        a.Items.resize(size_t(length), InitialElement(a.ElementType));
}

Variant VarArrayGet(const Variant& v, int index)
{
    return v.GetElement(index);
}

void VarArrayPut(Variant& v, const Variant& value, int index)
{
    v.PutElement(index, value);
}

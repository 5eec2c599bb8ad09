#pragma once
// Run-time type information of published properties.
//
// A published property is a Q_PROPERTY of a class of the TObject tree. For
// each class, GetPropList gives its property descriptors in declaration
// order with inherited ones first; a property declared again in a descendant
// (republished) keeps its ancestor's position and takes the new declaration's
// type, setter and attributes. Names are found case-insensitively.
//
// The type of a property is described three ways: its kind (TTypeKind, the
// platform's coarse classes), its exact type (TExactType, for the names that
// change how a property becomes a field: Boolean, Byte, Word, ShortInt,
// SmallInt, Cardinal, Single, Extended, Currency, TDate, TTime, TDateTime,
// TColor, TFontCharset, Memo, WideMemo, IDispatch...) and its QMetaType.
//
// Attributes are class info entries written with PM_ATTRIBUTE next to the
// Q_PROPERTY they belong to; FieldSizeAttribute and FieldInvisibleAttribute
// are registered, others can be added with RegisterAttribute.
//
// A class that publishes properties, with the types the type kinds know:
//
//     class TPerson : public TPersistent
//     {
//         Q_GADGET PM_OBJECT
//         Q_PROPERTY(QString Name READ Name WRITE SetName)
//         Q_PROPERTY(Byte Age READ Age WRITE SetAge)
//         Q_PROPERTY(TGender Gender READ Gender WRITE SetGender)
//         Q_PROPERTY(TDate Birthday READ Birthday WRITE SetBirthday)
//         Q_PROPERTY(Memo Notes READ Notes WRITE SetNotes)
//         Q_PROPERTY(TStrings* Phones READ Phones)          // read-only, class kind
//         PM_FIELD_SIZE(Name, 40)
//         PM_FIELD_INVISIBLE(Notes)
//     public:
//         enum TGender { gnUnknown, gnFemale, gnMale };
//         Q_ENUM(TGender)
//         ...
//
// Enumerations are Q_ENUMs (values 0, 1, 2...), sets are Q_FLAGs (one bit per
// member). The enumeration or flag must be declared with Q_ENUM/Q_FLAG in the
// class that declares the property or be named with its class
// (TOther::TKind), so that moc can describe it.

#include "platform/rtl/Object.h"
#include "platform/rtl/Types.h"
#include "platform/rtl/Variant.h"

#include <QMetaProperty>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

PM_DECLARE_EXCEPTION(EPropertyConvertError, Exception)

enum TTypeKind {
    tkUnknown, tkInteger, tkChar, tkEnumeration, tkFloat, tkString, tkSet, tkClass, tkMethod,
    tkWChar, tkLString, tkWString, tkVariant, tkArray, tkRecord, tkInterface, tkInt64,
    tkDynArray, tkUString, tkClassRef, tkPointer, tkProcedure
};

// The exact types reflection tells apart; etOther for every other type (a
// user enumeration, a class, a record...), whose QMetaType says the rest.
enum TExactType {
    etOther,
    etBoolean, etShortInt, etByte, etSmallInt, etWord, etInteger, etCardinal, etInt64, etUInt64,
    etChar, etWideChar,
    etSingle, etDouble, etExtended, etCurrency, etDate, etTime, etDateTime,
    etColor, etFontCharset,
    etString, etMemo, etWideString, etWideMemo,
    etVariant, etInterface, etDispatch, etBytes,
};

// ---- attributes ----

class TCustomAttribute : public TObject
{
    Q_GADGET PM_OBJECT
public:
    TCustomAttribute() = default;
};

// The size of the string field made from the property.
class FieldSizeAttribute : public TCustomAttribute
{
    Q_GADGET PM_OBJECT
public:
    explicit FieldSizeAttribute(int AValue) : FValue(AValue) {}
    int Value() const { return FValue; }

private:
    int FValue;
};

// The field made from the property is created invisible.
class FieldInvisibleAttribute : public TCustomAttribute
{
    Q_GADGET PM_OBJECT
public:
    FieldInvisibleAttribute() = default;
};

// Class info key of an attribute: "pm.attr:<Property>:<Attribute>", the
// value its argument text. Attribute is the attribute class name without
// the "Attribute" suffix.
#define PM_ATTRIBUTE(Property, Attribute, Args) \
    Q_CLASSINFO("pm.attr:" #Property ":" #Attribute, #Args)
#define PM_FIELD_SIZE(Property, Size) PM_ATTRIBUTE(Property, FieldSize, Size)
#define PM_FIELD_INVISIBLE(Property) PM_ATTRIBUTE(Property, FieldInvisible, )

// Storage rules of a property, for component streaming. PM_DEFAULT gives an
// ordinal property (integer, char, enumeration, set, Boolean) its default:
// a number ("$FF" and "-1" too), a member name, or a set ("[a, b]"); a value
// equal to its default is not stored. PM_STORED names a Q_INVOKABLE
// `bool Function() const` of the class that decides whether the property is
// stored; Qt's own `STORED false` marks a property never stored.
#define PM_DEFAULT(Property, ...) Q_CLASSINFO("pm.default:" #Property, #__VA_ARGS__)
#define PM_STORED(Property, Function) Q_CLASSINFO("pm.stored:" #Property, #Function)

// Makes an attribute object from the argument text of its class info entry.
using TAttributeFactory = std::function<TCustomAttribute*(const QString& Args)>;
// Registers an attribute by its short name ("FieldSize"); attributes of
// unknown names are ignored.
void RegisterAttribute(const QString& Name, TAttributeFactory Factory);

// ---- property descriptors ----

class TPropInfo
{
public:
    const QString& Name() const { return FName; }
    TTypeKind Kind() const { return FKind; }
    TExactType ExactType() const { return FExactType; }
    QMetaType MetaType() const { return FProperty.metaType(); }
    QString TypeName() const { return QString::fromLatin1(FProperty.metaType().name()); }
    template <class T>
    bool IsType() const { return FProperty.metaType() == QMetaType::fromType<T>(); }
    // Position in the class's property list.
    int Index() const { return FIndex; }
    // The class whose declaration this descriptor reflects.
    TClass DeclaringClass() const { return FDeclaringClass; }
    bool HasSetter() const { return FProperty.isWritable(); }
    bool IsReadOnly() const { return !HasSetter(); }
    // The declared class of a class-kind property, nullptr for other kinds.
    TClass PropClass() const { return FPropClass; }
    // Member names of an enumeration ("False", "True" for Boolean) or a set,
    // in declaration order; empty for other kinds.
    const QStringList& EnumNames() const { return FEnumNames; }
    // Value of an enumeration member, or bit of a set member, by name
    // (case-insensitive); -1 when unknown.
    Int64 EnumValue(const QString& MemberName) const;
    // Member name of an enumeration value; "" when unknown.
    QString EnumName(Int64 Value) const;

    const std::vector<std::unique_ptr<TCustomAttribute>>& Attributes() const { return FAttributes; }
    template <class A>
    const A* Attribute() const
    {
        for (const auto& a : FAttributes)
            if (auto* found = DynamicAs<A>(a.get()))
                return found;
        return nullptr;
    }
    template <class A>
    bool HasAttribute() const { return Attribute<A>() != nullptr; }

    const QMetaProperty& MetaProperty() const { return FProperty; }

    // Storage rules (PM_DEFAULT, PM_STORED): whether an ordinal default was
    // declared, and its value.
    bool HasDefault() const { return FHasDefault; }
    Int64 DefaultValue() const { return FDefault; }
    // False for STORED false, or when the PM_STORED function says so.
    bool IsStored(const TObject* Instance) const;
    // Whether the value equals what need not be stored: the declared default
    // of an ordinal property (never, without one), 0 for floats and 64-bit
    // integers, empty text, an unassigned variant, a nil object or interface.
    bool IsDefaultValue(const TObject* Instance) const;

    // Raw access in the property's own type.
    QVariant ReadQVariant(const TObject* Instance) const;
    // Converts Value to the property's type as Qt does; false when it cannot
    // or the property has no setter.
    bool WriteQVariant(TObject* Instance, const QVariant& Value) const;

private:
    friend struct TPropListBuilder;
    QString FName;
    QMetaProperty FProperty;
    TClass FDeclaringClass = nullptr;
    TClass FPropClass = nullptr;
    TTypeKind FKind = tkUnknown;
    TExactType FExactType = etOther;
    int FIndex = 0;
    QStringList FEnumNames;
    std::vector<Int64> FEnumValues;
    std::vector<std::unique_ptr<TCustomAttribute>> FAttributes;
    QByteArray FStoredFunction;
    bool FHasDefault = false;
    Int64 FDefault = 0;
};

using PPropInfo = const TPropInfo*;
using TPropList = std::vector<PPropInfo>;

// The published properties of a class (cached; lives until the program ends).
const TPropList& GetPropList(TClass AClass);
inline const TPropList& GetPropList(const TObject* Instance) { return GetPropList(Instance->ClassType()); }
// nullptr when the class has no such published property.
PPropInfo GetPropInfo(TClass AClass, const QString& PropName);
inline PPropInfo GetPropInfo(const TObject* Instance, const QString& PropName)
{
    return GetPropInfo(Instance->ClassType(), PropName);
}
bool IsPublishedProp(const TObject* Instance, const QString& PropName);
// The kind of a published property (EPropertyError when there is none).
TTypeKind PropType(const TObject* Instance, const QString& PropName);

// Kind and exact type of a QMetaType, as properties of that type report them.
TTypeKind TypeKindOf(QMetaType Type);
TExactType ExactTypeOf(QMetaType Type);

// Makes shared_ptr<I> properties interface properties (TInterface and
// TDispatch are known already).
template <class I>
void RegisterInterfaceType();

// ---- property values ----
//
// By name, the property must exist (EPropertyError "Property %s does not
// exist"); writing needs a setter (EPropertyError "Property %s is read-only").
// Enumerations and sets read as their member names when PreferStrings ("a,b"
// for sets) and as numbers otherwise; an enumeration or set is written from
// its text (EPropertyConvertError "Invalid property element: %s" for an
// unknown name) or its number; Boolean reads as a boolean. Object properties
// read as object references (varObject), interface properties as interfaces.
// Other values convert by the variant's rules (EVariantError when they cannot).

Variant GetPropValue(const TObject* Instance, PPropInfo PropInfo, bool PreferStrings = true);
Variant GetPropValue(const TObject* Instance, const QString& PropName, bool PreferStrings = true);
void SetPropValue(TObject* Instance, PPropInfo PropInfo, const Variant& Value);
void SetPropValue(TObject* Instance, const QString& PropName, const Variant& Value);

// Typed access. Ordinal: integers, chars, enumerations, sets, colours, Boolean.
Int64 GetOrdProp(const TObject* Instance, PPropInfo PropInfo);
void SetOrdProp(TObject* Instance, PPropInfo PropInfo, Int64 Value);
QString GetStrProp(const TObject* Instance, PPropInfo PropInfo);
void SetStrProp(TObject* Instance, PPropInfo PropInfo, const QString& Value);
double GetFloatProp(const TObject* Instance, PPropInfo PropInfo);
void SetFloatProp(TObject* Instance, PPropInfo PropInfo, double Value);
QString GetEnumProp(const TObject* Instance, PPropInfo PropInfo);
void SetEnumProp(TObject* Instance, PPropInfo PropInfo, const QString& Value);
QString GetSetProp(const TObject* Instance, PPropInfo PropInfo, bool Brackets = false);
void SetSetProp(TObject* Instance, PPropInfo PropInfo, const QString& Value);
TObject* GetObjectProp(const TObject* Instance, PPropInfo PropInfo);
// The object must be nullptr or of the property's class (EInvalidCast otherwise).
void SetObjectProp(TObject* Instance, PPropInfo PropInfo, TObject* Value);
TInterface GetInterfaceProp(const TObject* Instance, PPropInfo PropInfo);
void SetInterfaceProp(TObject* Instance, PPropInfo PropInfo, const TInterface& Value);
Variant GetVariantProp(const TObject* Instance, PPropInfo PropInfo);
void SetVariantProp(TObject* Instance, PPropInfo PropInfo, const Variant& Value);

// By name, for the common cases.
TObject* GetObjectProp(const TObject* Instance, const QString& PropName);
QString GetStrProp(const TObject* Instance, const QString& PropName);
void SetStrProp(TObject* Instance, const QString& PropName, const QString& Value);

// Set text from bits and back, by the member names of a set property.
QString SetToString(PPropInfo PropInfo, Int64 Value, bool Brackets = false);
Int64 StringToSet(PPropInfo PropInfo, const QString& Value);

// ---- implementation details of RegisterInterfaceType ----
namespace ReflectionDetail {
struct TInterfaceAccess
{
    std::function<TInterface(const void*)> Get;
    std::function<QVariant(const TInterface&)> Make;
};
void RegisterInterfaceAccess(QMetaType Type, TInterfaceAccess Access);
}

template <class I>
void RegisterInterfaceType()
{
    using P = std::shared_ptr<I>;
    ReflectionDetail::RegisterInterfaceAccess(
        QMetaType::fromType<P>(),
        {[](const void* p) { return TInterface(*static_cast<const P*>(p)); },
         [](const TInterface& i) { return QVariant::fromValue(P(std::dynamic_pointer_cast<I>(i))); }});
}

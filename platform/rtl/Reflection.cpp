/*
 * Describes the published properties of TObject-tree classes and reads and writes them as platform
 * Variants. Each Qt property type gets two labels: an exact type that fixes its storage layout and
 * a coarser kind. Per-class descriptor lists are built once under a mutex from the meta-object,
 * take defaults, stored-functions and attributes from class info entries, and live until the
 * program ends. Reads go through ReadQVariant and GetPropValue, which turns raw storage into a
 * Variant; writes go through MakeRaw, which converts and range-checks a Variant into the
 * property's own storage, then WriteQVariant. The typed Get/Set helpers are thin layers over these
 * two paths.
 */
#include "platform/rtl/Reflection.h"

#include <QHash>
#include <QMetaEnum>
#include <QMutex>
#include <QSequentialIterable>
#include <cstring>
#include <limits>
#include <unordered_map>

// ---- registries ----

namespace {

// Built on first use with the two built-in attributes; keys are lower-case names, matched against
// the attribute part of a "pm.attr:<property>:<attribute>" class info key.
QHash<QString, TAttributeFactory>& AttributeFactories()
{
    static QHash<QString, TAttributeFactory> factories = [] {
        QHash<QString, TAttributeFactory> f;
        // toInt gives 0 when the argument text is not a number.
        f.insert(QStringLiteral("fieldsize"), [](const QString& args) -> TCustomAttribute* {
            return new FieldSizeAttribute(args.trimmed().toInt());
        });
        f.insert(QStringLiteral("fieldinvisible"), [](const QString&) -> TCustomAttribute* {
            return new FieldInvisibleAttribute();
        });
        return f;
    }();
    return factories;
}

// Meta-type id to the converters of an interface type; a registered type is classified etInterface
// and read and written through these converters.
QHash<int, ReflectionDetail::TInterfaceAccess>& InterfaceTypes()
{
    static QHash<int, ReflectionDetail::TInterfaceAccess> types;
    return types;
}

const ReflectionDetail::TInterfaceAccess* InterfaceAccessOf(QMetaType type)
{
    auto& types = InterfaceTypes();
    auto it = types.constFind(type.id());
    return it == types.constEnd() ? nullptr : &it.value();
}

QString AttributeKeyPrefix() { return QStringLiteral("pm.attr:"); }

} // namespace

void RegisterAttribute(const QString& Name, TAttributeFactory Factory)
{
    // Lower-cased so attribute names in class info match whatever their case; registering a name
    // again replaces its factory.
    AttributeFactories().insert(Name.toLower(), std::move(Factory));
}

void ReflectionDetail::RegisterInterfaceAccess(QMetaType Type, TInterfaceAccess Access)
{
    // Registering the same meta-type again replaces its converters.
    InterfaceTypes().insert(Type.id(), std::move(Access));
}

// ---- type classification ----

TExactType ExactTypeOf(QMetaType Type)
{
    // Built-in types are matched by id. Long shares etInt64 and ULong shares etUInt64 whatever the
    // platform size of long, since writes store through the type's own size.
    switch (Type.id()) {
    case QMetaType::Bool: return etBoolean;
    case QMetaType::SChar: return etShortInt;
    case QMetaType::UChar: return etByte;
    case QMetaType::Short: return etSmallInt;
    case QMetaType::UShort: return etWord;
    case QMetaType::Int: return etInteger;
    case QMetaType::UInt: return etCardinal;
    case QMetaType::Long:
    case QMetaType::LongLong: return etInt64;
    case QMetaType::ULong:
    case QMetaType::ULongLong: return etUInt64;
    case QMetaType::Char: return etChar;
    case QMetaType::QChar: return etWideChar;
    case QMetaType::Float: return etSingle;
    case QMetaType::Double: return etDouble;
    case QMetaType::QString: return etString;
    case QMetaType::QByteArray: return etBytes;
    default: break;
    }
    // These types have no fixed id, so each is compared as a meta-type; a Qt QVariant is labelled
    // etVariant too, though GetPropValue reads only a platform Variant.
    static const std::pair<QMetaType, TExactType> named[] = {
        {QMetaType::fromType<Extended>(), etExtended},
        {QMetaType::fromType<Currency>(), etCurrency},
        {QMetaType::fromType<TDate>(), etDate},
        {QMetaType::fromType<TTime>(), etTime},
        {QMetaType::fromType<TDateTime>(), etDateTime},
        {QMetaType::fromType<TColor>(), etColor},
        {QMetaType::fromType<TFontCharset>(), etFontCharset},
        {QMetaType::fromType<Memo>(), etMemo},
        {QMetaType::fromType<WideString>(), etWideString},
        {QMetaType::fromType<WideMemo>(), etWideMemo},
        {QMetaType::fromType<Variant>(), etVariant},
        {QMetaType::fromType<QVariant>(), etVariant},
        {QMetaType::fromType<TInterface>(), etInterface},
        {QMetaType::fromType<TDispatch>(), etDispatch},
    };
    for (const auto& [type, exact] : named)
        if (type == Type)
            return exact;
    // Any type registered through RegisterInterfaceAccess counts as an interface.
    if (InterfaceAccessOf(Type))
        return etInterface;
    return etOther;
}

TTypeKind TypeKindOf(QMetaType Type)
{
    // Known exact types map straight to a kind; only etOther reaches the structural tests below,
    // where a class reference is tested before pointers in general and pointers before gadgets.
    switch (ExactTypeOf(Type)) {
    case etBoolean: return tkEnumeration;
    case etShortInt: case etByte: case etSmallInt: case etWord: case etInteger: case etCardinal:
    case etColor: case etFontCharset: return tkInteger;
    case etInt64: case etUInt64: return tkInt64;
    case etChar: return tkChar;
    case etWideChar: return tkWChar;
    case etSingle: case etDouble: case etExtended: case etCurrency:
    case etDate: case etTime: case etDateTime: return tkFloat;
    case etString: case etMemo: return tkUString;
    case etWideString: case etWideMemo: return tkWString;
    case etVariant: return tkVariant;
    case etInterface: case etDispatch: return tkInterface;
    case etBytes: return tkDynArray;
    case etOther: break;
    }
    const auto flags = Type.flags();
    if (flags & QMetaType::IsEnumeration)
        return tkEnumeration;
    if (Type == QMetaType::fromType<const QMetaObject*>())
        return tkClassRef;
    if (flags & QMetaType::IsPointer) {
        const QMetaObject* mo = Type.metaObject();
        // A pointer becomes an object property only when its meta-object lies in the TObject tree;
        // a pointer to any other type is tkPointer.
        return mo && InheritsFrom(mo, ClassOf<TObject>()) ? tkClass : tkPointer;
    }
    if (flags & QMetaType::IsGadget)
        return tkRecord;
    // Any type Qt can view as a sequence becomes a dynamic array; QByteArray was already mapped as
    // etBytes.
    if (QMetaType::canView(Type, QMetaType::fromType<QSequentialIterable>()))
        return tkDynArray;
    // Matched by the normalized type name, since no meta-type flag marks a std::function.
    if (QByteArray(Type.name()).startsWith("std::function"))
        return tkMethod;
    return tkUnknown;
}

// ---- property lists ----

struct TPropListBuilder
{
    // Owned keeps every descriptor ever built for the class; List holds the current one per name,
    // and ByName maps a name to its position in List.
    struct TClassProps
    {
        std::vector<std::unique_ptr<TPropInfo>> Owned;
        TPropList List;
        QHash<QString, int> ByName;  // lower-case name -> position
    };

    static TClassProps* Props(TClass cls)
    {
        static QMutex mutex;
        // Descriptors live until the program ends: callers keep PPropInfo.
        static std::unordered_map<TClass, std::unique_ptr<TClassProps>> cache;
        // The lock is held across Build, so concurrent requests for one class build it once;
        // cache[cls] inserts an empty slot that Build then fills.
        QMutexLocker lock(&mutex);
        std::unique_ptr<TClassProps>& props = cache[cls];
        if (!props)
            props.reset(Build(cls));
        return props.get();
    }

    static TClassProps* Build(TClass cls)
    {
        auto* props = new TClassProps;
        // Qt numbers properties from the root ancestor's first, so the list holds inherited
        // properties before the class's own.
        for (int i = 0; i < cls->propertyCount(); ++i) {
            auto info = std::make_unique<TPropInfo>();
            Fill(*info, cls, i);
            QString key = info->FName.toLower();
            auto existing = props->ByName.constFind(key);
            if (existing != props->ByName.constEnd()) {
                // Republished: the new declaration takes the ancestor's place.
                info->FIndex = existing.value();
                props->List[size_t(info->FIndex)] = info.get();
            } else {
                // A new name takes the next position; e.g. if the base publishes Caption at 0 and
                // a descendant declares Caption again, the branch above points slot 0 at the
                // descendant's descriptor and ByName is unchanged.
                info->FIndex = int(props->List.size());
                props->ByName.insert(key, info->FIndex);
                props->List.push_back(info.get());
            }
            // The descriptor displaced by a republished name stays owned here too, so a PPropInfo
            // taken from an ancestor's list still points at live memory.
            props->Owned.push_back(std::move(info));
        }
        return props;
    }

    static void ApplyStorageRule(TPropInfo& info, const QString& key, const QString& value);

    static void Fill(TPropInfo& info, TClass cls, int index)
    {
        info.FProperty = cls->property(index);
        info.FName = QString::fromLatin1(info.FProperty.name());
        TClass declaring = cls;
        // propertyOffset is the number of properties inherited from above, so the loop climbs
        // while index falls among them; e.g. index 2 in a class with offset 3 moves to the parent,
        // and a parent with offset 0 is where it stops.
        while (declaring->superClass() && index < declaring->propertyOffset())
            declaring = declaring->superClass();
        info.FDeclaringClass = declaring;

        QMetaType type = info.FProperty.metaType();
        info.FExactType = ExactTypeOf(type);
        info.FKind = TypeKindOf(type);
        // The property's own flag or enum marking overrides the kind its type gave, so a flags
        // property always becomes tkSet.
        if (info.FProperty.isFlagType())
            info.FKind = tkSet;
        else if (info.FProperty.isEnumType())
            info.FKind = tkEnumeration;
        if (info.FKind == tkClass)
            info.FPropClass = type.metaObject();

        if (info.FExactType == etBoolean) {
            info.FEnumNames = {QStringLiteral("False"), QStringLiteral("True")};
            info.FEnumValues = {0, 1};
        } else if (info.FKind == tkEnumeration || info.FKind == tkSet) {
            QMetaEnum me = info.FProperty.enumerator();
            for (int k = 0; me.isValid() && k < me.keyCount(); ++k) {
                // value & (value - 1) is 0 only for a power of two: 4 & 3 = 0 keeps a member of
                // value 4, 6 & 5 = 4 skips a combination of value 6, and 0 is skipped by its own
                // test.
                Int64 value = me.value(k);
                // A set lists its members, one bit each, not named combinations.
                if (info.FKind == tkSet && (value == 0 || (value & (value - 1)) != 0))
                    continue;
                info.FEnumNames.append(QString::fromLatin1(me.key(k)));
                info.FEnumValues.push_back(value);
            }
        }

        // Attributes and storage rules of this property from the whole class
        // chain; a descendant's entry comes later and wins.
        const QString prefix = AttributeKeyPrefix();
        // Qt counts inherited class info entries first; the stored and default rules overwrite one
        // another, while every matching attribute entry is appended, so attributes from all levels
        // accumulate.
        for (int c = 0; c < cls->classInfoCount(); ++c) {
            QMetaClassInfo ci = cls->classInfo(c);
            QString key = QString::fromLatin1(ci.name());
            // Called for every entry before the attribute test; it acts only on its own two
            // prefixes.
            ApplyStorageRule(info, key, QString::fromUtf8(ci.value()));
            if (!key.startsWith(prefix))
                continue;
            // A key "pm.attr:Width:FieldSize" splits into property Width and attribute fieldsize,
            // and the entry's value becomes the factory's argument text.
            QStringList parts = key.mid(prefix.size()).split(u':');
            if (parts.size() != 2 || parts[0].compare(info.FName, Qt::CaseInsensitive) != 0)
                continue;
            auto factory = AttributeFactories().constFind(parts[1].toLower());
            if (factory == AttributeFactories().constEnd())
                continue;
            // A factory that returns nullptr adds nothing.
            if (TCustomAttribute* attribute = factory.value()(QString::fromUtf8(ci.value())))
                info.FAttributes.emplace_back(attribute);
        }
    }
};

// Acts on "pm.stored:<property>" and "pm.default:<property>" keys naming this descriptor's
// property, case-insensitively; every other key is ignored.
void TPropListBuilder::ApplyStorageRule(TPropInfo& info, const QString& key, const QString& value)
{
    static const QString defaultPrefix = QStringLiteral("pm.default:");
    static const QString storedPrefix = QStringLiteral("pm.stored:");
    if (key.startsWith(storedPrefix)) {
        if (key.mid(storedPrefix.size()).compare(info.FName, Qt::CaseInsensitive) == 0)
            info.FStoredFunction = value.trimmed().toLatin1() + "()";
        return;
    }
    if (!key.startsWith(defaultPrefix) || key.mid(defaultPrefix.size()).compare(info.FName, Qt::CaseInsensitive) != 0)
        return;
    QString text = value.trimmed();
    bool ok = false;
    Int64 result = 0;
    // A set default lists member names, with or without brackets; an unknown member makes
    // StringToSet raise, which is caught here as a failed default.
    if (info.FKind == tkSet) {
        try {
            result = StringToSet(&info, text);
            ok = true;
        } catch (const Exception&) {
        }
    } else {
        // A qualified member such as "TAlign::alClient" is looked up by the part after the last
        // "::".
        QString name = text.mid(text.lastIndexOf(QLatin1String("::")) + (text.contains(QLatin1String("::")) ? 2 : 0));
        // A property without member names skips the lookup, and -1 from EnumValue marks no match.
        result = info.EnumNames().isEmpty() ? -1 : info.EnumValue(name);
        ok = result >= 0;
        // A quoted single character gives its code: 'A' makes the default 65.
        if (!ok && name.size() == 3 && name.startsWith(u'\'') && name.endsWith(u'\'')) {
            result = name[1].unicode();
            ok = true;
        }
        if (!ok) {
            // What is left must be an integer: a leading '$' means hexadecimal, so "-$10" gives
            // -16; otherwise base 0 lets toLongLong read a 0x prefix as hexadecimal and a leading
            // 0 as octal.
            bool negative = text.startsWith(u'-');
            QString digits = negative ? text.mid(1) : text;
            if (digits.startsWith(u'$'))
                result = digits.mid(1).toLongLong(&ok, 16);
            else
                result = digits.toLongLong(&ok, 0);
            if (negative)
                result = -result;
        }
    }
    // On failure FHasDefault stays false, so IsDefaultValue treats the property as having no
    // declared default.
    if (ok) {
        info.FHasDefault = true;
        info.FDefault = result;
    } else {
        qWarning("PM_DEFAULT(%s, %s): not a value of the property's type", qPrintable(info.FName), qPrintable(text));
    }
}

const TPropList& GetPropList(TClass AClass)
{
    // A null class gets a shared empty list and no cache entry.
    static const TPropList empty;
    if (!AClass)
        return empty;
    // The reference stays valid for the life of the program, like the descriptors it lists.
    return TPropListBuilder::Props(AClass)->List;
}

PPropInfo GetPropInfo(TClass AClass, const QString& PropName)
{
    if (!AClass)
        return nullptr;
    auto* props = TPropListBuilder::Props(AClass);
    // Lookup ignores case through the lower-cased keys, and a republished name yields the
    // descendant's descriptor.
    auto it = props->ByName.constFind(PropName.toLower());
    return it == props->ByName.constEnd() ? nullptr : props->List[size_t(it.value())];
}

bool IsPublishedProp(const TObject* Instance, const QString& PropName)
{
    // False for a null instance as well as for an unknown name.
    return Instance && GetPropInfo(Instance, PropName);
}

namespace {

PPropInfo RequireProp(const TObject* Instance, const QString& PropName)
{
    // A null instance raises the same "does not exist" error as an unknown name.
    PPropInfo info = Instance ? GetPropInfo(Instance, PropName) : nullptr;
    if (!info)
        throw EPropertyError(QStringLiteral("Property %1 does not exist").arg(PropName));
    return info;
}

[[noreturn]] void InvalidElement(const QString& element)
{
    throw EPropertyConvertError(QStringLiteral("Invalid property element: %1").arg(element));
}

[[noreturn]] void CannotConvert(PPropInfo info)
{
    throw EPropertyConvertError(
        QStringLiteral("Property %1 of type %2 cannot take this value").arg(info->Name(), info->TypeName()));
}

// The integer held by an enumeration or flags value of any size.
Int64 ReadOrdinal(const QVariant& value)
{
    // Reads as many bytes as the type stores and sign-extends, so a one-byte value with all bits
    // set reads as -1; sizes other than 1, 2, 4 and 8 read as 0.
    const void* data = value.constData();
    switch (value.metaType().sizeOf()) {
    case 1: return *static_cast<const int8_t*>(data);
    case 2: return *static_cast<const int16_t*>(data);
    case 4: return *static_cast<const int32_t*>(data);
    case 8: return *static_cast<const int64_t*>(data);
    default: return 0;
    }
}

QVariant MakeOrdinal(QMetaType type, Int64 value)
{
    // The value is cut to the type's size by keeping its low bytes, so 300 written to a one-byte
    // type stores 44; eight-byte types take the Int64 as it is.
    int8_t i8 = int8_t(value);
    int16_t i16 = int16_t(value);
    int32_t i32 = int32_t(value);
    const void* data = &value;
    switch (type.sizeOf()) {
    case 1: data = &i8; break;
    case 2: data = &i16; break;
    case 4: data = &i32; break;
    default: break;
    }
    return QVariant(type, data);
}

template <class T>
T CheckedOrdinal(PPropInfo info, Int64 value)
{
    // Values the target cannot hold raise instead of wrapping: 256 into uint8_t raises, 255
    // passes.
    if (value < Int64(std::numeric_limits<T>::min()) || value > Int64(std::numeric_limits<T>::max()))
        throw EPropertyConvertError(QStringLiteral("%1 is out of the range of property %2 (%3)")
                                        .arg(value).arg(info->Name(), info->TypeName()));
    return T(value);
}

// The ordinal a variant stands for when written to an ordinal property.
Int64 OrdinalOf(const Variant& value)
{
    // Lets a one-character string set a char or small-integer property by its code, so "A" gives
    // 65; a Boolean gives 1 or 0.
    if (value.IsString() && value.StringRef().size() == 1)
        return value.StringRef()[0].unicode();
    if (value.VType() == varBoolean)
        return value.AsBoolean() ? 1 : 0;
    return value.AsInt64();
}

} // namespace

TTypeKind PropType(const TObject* Instance, const QString& PropName)
{
    return RequireProp(Instance, PropName)->Kind();
}

// ---- descriptor members ----

Int64 TPropInfo::EnumValue(const QString& MemberName) const
{
    // The name is trimmed and compared ignoring case; -1 means no member has that name.
    QString name = MemberName.trimmed();
    for (int i = 0; i < FEnumNames.size(); ++i)
        if (FEnumNames[i].compare(name, Qt::CaseInsensitive) == 0)
            return FEnumValues[size_t(i)];
    return -1;
}

QString TPropInfo::EnumName(Int64 Value) const
{
    // An empty string means no member has that value.
    for (size_t i = 0; i < FEnumValues.size(); ++i)
        if (FEnumValues[i] == Value)
            return FEnumNames[int(i)];
    return QString();
}

QVariant TPropInfo::ReadQVariant(const TObject* Instance) const
{
    return FProperty.readOnGadget(static_cast<const void*>(Instance));
}

bool TPropInfo::IsStored(const TObject* Instance) const
{
    // A false stored flag on the declaration wins; the stored-function is consulted only when the
    // flag is true.
    if (!FProperty.isStored())
        return false;
    if (FStoredFunction.isEmpty() || !Instance)
        return true;
    // Looked up on the instance's dynamic class, so a descendant's method of that signature is
    // found as well.
    const QMetaObject* cls = Instance->ClassType();
    int index = cls->indexOfMethod(FStoredFunction.constData());
    if (index < 0) {
        qWarning("PM_STORED(%s): %s is not an invokable method of %s", qPrintable(FName),
                 FStoredFunction.constData(), cls->className());
        // A method that cannot be found counts as stored, after the warning.
        return true;
    }
    // Stays true if the call does not set it.
    bool stored = true;
    cls->method(index).invokeOnGadget(const_cast<TObject*>(Instance), Q_RETURN_ARG(bool, stored));
    return stored;
}

bool TPropInfo::IsDefaultValue(const TObject* Instance) const
{
    switch (FKind) {
    // Ordinal kinds match only a value declared through PM_DEFAULT, while tkInt64 compares with 0
    // when none was declared. Floats compare with 0, strings with empty, variants with Empty,
    // objects and interfaces with null, and any other kind never counts as default.
    case tkInteger: case tkChar: case tkWChar: case tkEnumeration: case tkSet:
        return FHasDefault && GetOrdProp(Instance, this) == FDefault;
    case tkInt64:
        return GetOrdProp(Instance, this) == (FHasDefault ? FDefault : 0);
    case tkFloat:
        return GetFloatProp(Instance, this) == 0;
    case tkString: case tkLString: case tkWString: case tkUString:
        return GetStrProp(Instance, this).isEmpty();
    case tkVariant:
        return GetPropValue(Instance, this).IsEmpty();
    case tkClass:
        return GetObjectProp(Instance, this) == nullptr;
    case tkInterface:
        return GetInterfaceProp(Instance, this) == nullptr;
    default:
        return false;
    }
}

bool TPropInfo::WriteQVariant(TObject* Instance, const QVariant& Value) const
{
    // A property without setter reports failure without calling into Qt.
    if (!HasSetter())
        return false;
    return FProperty.writeOnGadget(static_cast<void*>(Instance), Value);
}

// ---- sets ----

QString SetToString(PPropInfo PropInfo, Int64 Value, bool Brackets)
{
    QStringList names;
    const QStringList& all = PropInfo->EnumNames();
    // Each listed member whose bit is set in Value is named, in declaration order, and bits
    // without a member are dropped; with members A=1, B=2, C=4, the value 5 gives "[A,C]", or
    // "A,C" without brackets.
    for (int i = 0; i < all.size(); ++i)
        if (Value & PropInfo->EnumValue(all[i]))
            names.append(all[i]);
    QString result = names.join(u',');
    return Brackets ? u'[' + result + u']' : result;
}

Int64 StringToSet(PPropInfo PropInfo, const QString& Value)
{
    QString text = Value.trimmed();
    // Brackets are optional and empty parts are skipped, so "[]" gives 0; with the members above
    // "[ a , C ]" gives 5, since EnumValue trims each part and ignores case.
    if (text.startsWith(u'[') && text.endsWith(u']'))
        text = text.mid(1, text.size() - 2);
    Int64 result = 0;
    for (const QString& part : text.split(u',', Qt::SkipEmptyParts)) {
        if (part.trimmed().isEmpty())
            continue;
        Int64 bit = PropInfo->EnumValue(part);
        if (bit < 0)
            InvalidElement(part.trimmed());
        result |= bit;
    }
    return result;
}

// ---- reading ----

Variant GetPropValue(const TObject* Instance, PPropInfo PropInfo, bool PreferStrings)
{
    // The raw storage is reinterpreted according to ExactType, which Fill took from this same
    // property's meta-type.
    QVariant raw = PropInfo->ReadQVariant(Instance);
    const void* data = raw.constData();
    switch (PropInfo->ExactType()) {
    case etBoolean: return Variant(*static_cast<const bool*>(data));
    case etShortInt: return Variant(*static_cast<const signed char*>(data));
    case etByte: return Variant(*static_cast<const unsigned char*>(data));
    case etSmallInt: return Variant(*static_cast<const short*>(data));
    case etWord: return Variant(*static_cast<const unsigned short*>(data));
    case etInteger: return Variant(*static_cast<const int*>(data));
    case etCardinal: return Variant(*static_cast<const unsigned*>(data));
    case etInt64: return Variant(raw.toLongLong());
    case etUInt64: return Variant(raw.toULongLong());
    // A char is widened through unsigned char, so the byte 0xE9 reads as 233 rather than -23.
    case etChar: return Variant(static_cast<unsigned short>(static_cast<unsigned char>(*static_cast<const char*>(data))));
    case etWideChar: return Variant(static_cast<unsigned short>(static_cast<const QChar*>(data)->unicode()));
    case etSingle: return Variant(*static_cast<const float*>(data));
    case etDouble: return Variant(*static_cast<const double*>(data));
    case etExtended: return Variant(static_cast<const Extended*>(data)->Value);
    case etCurrency: return Variant(*static_cast<const Currency*>(data));
    case etDate: return Variant(*static_cast<const TDate*>(data));
    case etTime: return Variant(*static_cast<const TTime*>(data));
    case etDateTime: return Variant(*static_cast<const TDateTime*>(data));
    case etColor: return Variant(static_cast<const TColor*>(data)->Value);
    case etFontCharset: return Variant(static_cast<const TFontCharset*>(data)->Value);
    case etString:
    case etMemo: return Variant(*static_cast<const QString*>(data));
    case etWideString:
    case etWideMemo: return Variant::FromString(*static_cast<const QString*>(data), varOleStr);
    case etVariant:
        // Only a platform Variant property can be read; a Qt QVariant property is also labelled
        // etVariant but raises here.
        if (raw.metaType() == QMetaType::fromType<Variant>())
            return *static_cast<const Variant*>(data);
        throw EPropertyConvertError(
            QStringLiteral("Property %1 holds a Qt variant, not a platform variant").arg(PropInfo->Name()));
    case etInterface:
    case etDispatch:
        // A registered interface type converts through its access; otherwise a dispatch reference
        // is widened to a plain interface reference.
        if (auto* access = InterfaceAccessOf(raw.metaType()))
            return Variant(access->Get(data));
        if (PropInfo->ExactType() == etDispatch)
            return Variant(TInterface(*static_cast<const TDispatch*>(data)));
        return Variant(*static_cast<const TInterface*>(data));
    case etBytes: return Variant(*static_cast<const QByteArray*>(data));
    case etOther: break;
    }
    // For enumerations and sets, PreferStrings returns the member name (empty for a value with no
    // member) or the SetToString text; otherwise the ordinal is returned as an int.
    switch (PropInfo->Kind()) {
    case tkEnumeration: {
        Int64 value = ReadOrdinal(raw);
        if (PreferStrings)
            return Variant(PropInfo->EnumName(value));
        return Variant(int(value));
    }
    case tkSet: {
        Int64 value = ReadOrdinal(raw);
        if (PreferStrings)
            return Variant(SetToString(PropInfo, value));
        return Variant(int(value));
    }
    // The stored pointer is copied out as it is.
    case tkClass: return Variant(*static_cast<TObject* const*>(data));
    default: break;
    }
    // Records, plain pointers, arrays, methods and other kinds have no Variant form.
    throw EPropertyConvertError(
        QStringLiteral("Property %1 of type %2 has no variant form").arg(PropInfo->Name(), PropInfo->TypeName()));
}

Variant GetPropValue(const TObject* Instance, const QString& PropName, bool PreferStrings)
{
    return GetPropValue(Instance, RequireProp(Instance, PropName), PreferStrings);
}

// ---- writing ----

namespace {

QVariant MakeRaw(PPropInfo info, const Variant& value)
{
    // Mirrors GetPropValue: ExactType picks the target storage, and every integer type narrower
    // than 64 bits is range-checked before it is stored.
    switch (info->ExactType()) {
    case etBoolean: return QVariant(value.AsBoolean());
    case etShortInt: return QVariant::fromValue(CheckedOrdinal<int8_t>(info, OrdinalOf(value)));
    case etByte: return QVariant::fromValue(CheckedOrdinal<uint8_t>(info, OrdinalOf(value)));
    case etSmallInt: return QVariant::fromValue(CheckedOrdinal<int16_t>(info, OrdinalOf(value)));
    case etWord: return QVariant::fromValue(CheckedOrdinal<uint16_t>(info, OrdinalOf(value)));
    // Integer, Cardinal and Color take AsInt64 directly, not OrdinalOf, so a one-character string
    // goes through the variant's own conversion there instead of giving its code.
    case etInteger: return QVariant::fromValue(CheckedOrdinal<int32_t>(info, value.AsInt64()));
    case etCardinal: return QVariant::fromValue(CheckedOrdinal<uint32_t>(info, value.AsInt64()));
    // MakeOrdinal writes as many bytes as the property's type holds, which covers a long of either
    // size.
    case etInt64: return MakeOrdinal(info->MetaType(), value.AsInt64());
    case etUInt64: {
        // The unsigned 64 bits are copied into the type's storage unchanged.
        uint64_t u = value.AsUInt64();
        return QVariant(info->MetaType(), &u);
    }
    case etChar: return QVariant::fromValue(char(CheckedOrdinal<uint8_t>(info, OrdinalOf(value))));
    case etWideChar: return QVariant::fromValue(QChar(CheckedOrdinal<uint16_t>(info, OrdinalOf(value))));
    case etSingle: return QVariant::fromValue(value.AsSingle());
    case etDouble: return QVariant::fromValue(value.AsDouble());
    case etExtended: return QVariant::fromValue(Extended(value.AsDouble()));
    case etCurrency: return QVariant::fromValue(value.AsCurrency());
    case etDate: return QVariant::fromValue(TDate(value.AsDateTime()));
    case etTime: return QVariant::fromValue(TTime(value.AsDateTime()));
    case etDateTime: return QVariant::fromValue(value.AsDateTime());
    case etColor: return QVariant::fromValue(TColor(CheckedOrdinal<int32_t>(info, value.AsInt64())));
    case etFontCharset:
        return QVariant::fromValue(TFontCharset(CheckedOrdinal<uint8_t>(info, OrdinalOf(value))));
    case etString: return QVariant::fromValue(value.AsString());
    case etMemo: return QVariant::fromValue(Memo(value.AsString()));
    case etWideString: return QVariant::fromValue(WideString(value.AsString()));
    case etWideMemo: return QVariant::fromValue(WideMemo(value.AsString()));
    case etVariant:
        if (info->MetaType() == QMetaType::fromType<Variant>())
            return QVariant::fromValue(value);
        // CannotConvert does not return, so this case never runs into the interface case below.
        CannotConvert(info);
    case etInterface:
    case etDispatch: {
        TInterface intf = value.AsInterface();
        if (auto* access = InterfaceAccessOf(info->MetaType()))
            return access->Make(intf);
        if (info->ExactType() == etDispatch) {
            // A non-null interface that is not an IDispatch cannot be stored in a dispatch
            // property; null stays null.
            TDispatch dispatch = std::dynamic_pointer_cast<IDispatch>(intf);
            if (intf && !dispatch)
                CannotConvert(info);
            return QVariant::fromValue(dispatch);
        }
        return QVariant::fromValue(intf);
    }
    case etBytes: return QVariant::fromValue(value.AsBytes());
    case etOther: break;
    }
    switch (info->Kind()) {
    case tkEnumeration: {
        Int64 ordinal;
        // A string is looked up by member name; a number must be the value of some member whenever
        // the type lists members, so 7 raises for an enumeration of 0 to 2.
        if (value.IsString()) {
            ordinal = info->EnumValue(value.StringRef());
            if (ordinal < 0)
                InvalidElement(value.StringRef());
        } else {
            ordinal = value.AsInt64();
            if (!info->EnumNames().isEmpty() && info->EnumName(ordinal).isEmpty())
                InvalidElement(QString::number(ordinal));
        }
        return MakeOrdinal(info->MetaType(), ordinal);
    }
    case tkSet: {
        // Text is parsed as member names; a number is stored as bits without checking them against
        // the members.
        Int64 bits = value.IsString() ? StringToSet(info, value.StringRef()) : value.AsInt64();
        return MakeOrdinal(info->MetaType(), bits);
    }
    case tkClass: {
        TObject* object = value.AsObject();
        // Null is accepted; any other object must be of the property's class or a descendant, or
        // EInvalidCast is raised.
        if (object && !object->InheritsFrom(info->PropClass()))
            RaiseInvalidCast();
        return QVariant(info->MetaType(), &object);
    }
    default: break;
    }
    CannotConvert(info);
}

} // namespace

void SetPropValue(TObject* Instance, PPropInfo PropInfo, const Variant& Value)
{
    // Checked before conversion, so a read-only property raises EPropertyError even for a value it
    // could not take.
    if (!PropInfo->HasSetter())
        throw EPropertyError(QStringLiteral("Property %1 is read-only").arg(PropInfo->Name()));
    // Qt refusing the write is reported as the conversion error.
    if (!PropInfo->WriteQVariant(Instance, MakeRaw(PropInfo, Value)))
        CannotConvert(PropInfo);
}

void SetPropValue(TObject* Instance, const QString& PropName, const Variant& Value)
{
    SetPropValue(Instance, RequireProp(Instance, PropName), Value);
}

// ---- typed access ----

Int64 GetOrdProp(const TObject* Instance, PPropInfo PropInfo)
{
    switch (PropInfo->Kind()) {
    case tkInteger: case tkInt64: case tkChar: case tkWChar:
    case tkEnumeration: case tkSet: {
        // Read without strings so that enumerations and sets come back as numbers.
        Variant value = GetPropValue(Instance, PropInfo, false);
        // Boolean's ordinals are 0 and 1 (a variant's true converts to -1).
        if (value.VType() == varBoolean)
            return value.AsBoolean() ? 1 : 0;
        return value.AsInt64();
    }
    default: break;
    }
    throw EPropertyConvertError(QStringLiteral("Property %1 is not ordinal").arg(PropInfo->Name()));
}

void SetOrdProp(TObject* Instance, PPropInfo PropInfo, Int64 Value)
{
    // A Boolean property is given a Boolean variant, so any nonzero Value writes true.
    SetPropValue(Instance, PropInfo, PropInfo->ExactType() == etBoolean ? Variant(Value != 0) : Variant(Value));
}

QString GetStrProp(const TObject* Instance, PPropInfo PropInfo)
{
    // PreferStrings makes enumerations and sets come back as names before the text conversion.
    return VarToStr(GetPropValue(Instance, PropInfo, true));
}

void SetStrProp(TObject* Instance, PPropInfo PropInfo, const QString& Value)
{
    SetPropValue(Instance, PropInfo, Variant(Value));
}

double GetFloatProp(const TObject* Instance, PPropInfo PropInfo)
{
    return GetPropValue(Instance, PropInfo, false).AsDouble();
}

void SetFloatProp(TObject* Instance, PPropInfo PropInfo, double Value)
{
    SetPropValue(Instance, PropInfo, Variant(Value));
}

QString GetEnumProp(const TObject* Instance, PPropInfo PropInfo)
{
    return PropInfo->EnumName(GetOrdProp(Instance, PropInfo));
}

void SetEnumProp(TObject* Instance, PPropInfo PropInfo, const QString& Value)
{
    // An unknown name raises here, before anything is written.
    Int64 ordinal = PropInfo->EnumValue(Value);
    if (ordinal < 0)
        InvalidElement(Value);
    SetOrdProp(Instance, PropInfo, ordinal);
}

QString GetSetProp(const TObject* Instance, PPropInfo PropInfo, bool Brackets)
{
    return SetToString(PropInfo, GetOrdProp(Instance, PropInfo), Brackets);
}

void SetSetProp(TObject* Instance, PPropInfo PropInfo, const QString& Value)
{
    SetOrdProp(Instance, PropInfo, StringToSet(PropInfo, Value));
}

TObject* GetObjectProp(const TObject* Instance, PPropInfo PropInfo)
{
    // Returns nullptr for a property that is not of class kind, instead of raising as the other
    // typed readers do.
    if (PropInfo->Kind() != tkClass)
        return nullptr;
    QVariant raw = PropInfo->ReadQVariant(Instance);
    return *static_cast<TObject* const*>(raw.constData());
}

void SetObjectProp(TObject* Instance, PPropInfo PropInfo, TObject* Value)
{
    SetPropValue(Instance, PropInfo, Variant(Value));
}

TInterface GetInterfaceProp(const TObject* Instance, PPropInfo PropInfo)
{
    // Goes through GetPropValue, so a registered interface type is read through its access.
    return GetPropValue(Instance, PropInfo).AsInterface();
}

void SetInterfaceProp(TObject* Instance, PPropInfo PropInfo, const TInterface& Value)
{
    SetPropValue(Instance, PropInfo, Variant(Value));
}

Variant GetVariantProp(const TObject* Instance, PPropInfo PropInfo)
{
    return GetPropValue(Instance, PropInfo);
}

void SetVariantProp(TObject* Instance, PPropInfo PropInfo, const Variant& Value)
{
    SetPropValue(Instance, PropInfo, Value);
}

TObject* GetObjectProp(const TObject* Instance, const QString& PropName)
{
    return GetObjectProp(Instance, RequireProp(Instance, PropName));
}

QString GetStrProp(const TObject* Instance, const QString& PropName)
{
    return GetStrProp(Instance, RequireProp(Instance, PropName));
}

void SetStrProp(TObject* Instance, const QString& PropName, const QString& Value)
{
    SetStrProp(Instance, RequireProp(Instance, PropName), Value);
}

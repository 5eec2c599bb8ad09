// Property discovery: the registries, the property-to-field mapping and the
// dotted property paths.

#include "pack/data/PmProp.h"

#include "pack/data/PmList.h"
#include "platform/db/DataSet.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/FieldLists.h"
#include "platform/rtl/Collection.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/WideStrings.h"
#include "platform/ui/ControlContainer.h"

#include <algorithm>
#include <limits>

namespace PmProp {

namespace {

bool SameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// For non-negative values this rounds up to a multiple of 5: 0 gives 0, 1 gives 5, 12 gives 15, 15
// gives 15.
int RoundUpTo5(int Value)
{
    return (Value + 4) / 5 * 5;
}

[[noreturn]] void PropertyNotFound(const QString& Name)
{
    // The message's %s receives the unresolved rest of the path.
    throw EPropertyError(QString::fromLatin1(SPropertyNotFound).replace(QLatin1String("%s"), Name));
}

// Fills the first two %s in order; the second search starts after the inserted A1, so a %s inside
// A1 is not replaced. For example, "a %s b %s" with "x%s" and "y" gives "a x%s b y".
QString Fmt2(const char* Text, const QString& A1, const QString& A2)
{
    QString result = QString::fromLatin1(Text);
    int at = result.indexOf(QLatin1String("%s"));
    if (at >= 0)
        result.replace(at, 2, A1);
    at = result.indexOf(QLatin1String("%s"), at < 0 ? 0 : at + int(A1.size()));
    if (at >= 0)
        result.replace(at, 2, A2);
    return result;
}

}  // namespace

// ---- virtual property registry ----

TPropertyItem* TPropertyList::Add(TClass OwnerClass, const QString& PropName, TClass PropClass,
                                  TPmPropertyGetter PropertyGetter)
{
    // Entries are appended and every lookup walks from the end, so a later registration overrides
    // an earlier one without removing it. Each entry is held by its own unique_ptr, so the
    // returned pointer stays valid while others are added.
    auto item = std::make_unique<TPropertyItem>();
    item->OwnerClass = OwnerClass;
    item->PropClass = PropClass;
    item->PropName = PropName;
    item->PropertyGetter = std::move(PropertyGetter);
    FItems.push_back(std::move(item));
    return FItems.back().get();
}

// A match needs the instance's class to inherit from the entry's owner class and the name to match
// without case. The newest such entry wins, so a subclass entry added after a base-class one hides
// it. A null class finds nothing.
TPropertyItem* TPropertyList::Find(TClass OwnerClass, const QString& PropName) const
{
    if (!OwnerClass)
        return nullptr;
    for (auto it = FItems.rbegin(); it != FItems.rend(); ++it)
        if (InheritsFrom(OwnerClass, (*it)->OwnerClass) && SameName((*it)->PropName, PropName))
            return it->get();
    return nullptr;
}

// Only the newest entry registered for exactly this owner class is removed, not one inherited; an
// older duplicate becomes visible again.
void TPropertyList::Remove(TClass OwnerClass, const QString& PropName)
{
    for (auto it = FItems.rbegin(); it != FItems.rend(); ++it)
        if ((*it)->OwnerClass == OwnerClass && SameName((*it)->PropName, PropName)) {
            // std::next(it).base() is the forward iterator to the element that it points at.
            FItems.erase(std::next(it).base());
            return;
        }
}

// Returns null when there is no instance, no entry or no getter, or when the fetched object is not
// of RequiredClass; a null RequiredClass accepts any object.
TObject* TPropertyList::GetPropertyObject(TObject* Instance, const QString& PropName,
                                          TClass RequiredClass) const
{
    if (!Instance)
        return nullptr;
    TPropertyItem* item = Find(Instance->ClassType(), PropName);
    if (!item || !item->PropertyGetter)
        return nullptr;
    TObject* result = item->PropertyGetter(Instance);
    if (result && RequiredClass && !result->InheritsFrom(RequiredClass))
        return nullptr;
    return result;
}

// Appends to List without clearing it, newest entry first, and skips names List already holds
// (case-insensitive). A null OwnerClass skips the owner test; RequiredClass filters on the
// declared property class, not on a fetched object.
void TPropertyList::GetRegisteredPropNames(QStringList& List, TClass OwnerClass,
                                           TClass RequiredClass) const
{
    for (auto it = FItems.rbegin(); it != FItems.rend(); ++it) {
        const TPropertyItem& item = **it;
        if (OwnerClass && !InheritsFrom(OwnerClass, item.OwnerClass))
            continue;
        if (RequiredClass && !InheritsFrom(item.PropClass, RequiredClass))
            continue;
        if (!List.contains(item.PropName, Qt::CaseInsensitive))
            List.append(item.PropName);
    }
}

namespace {

// The control framework registers its classes when it starts, which may be
// after the registry was first used; its entry is added then.
void AddControlParentEntry(TPropertyList& List, bool& Added)
{
    // Until the control classes are known each call returns without effect; the first call after
    // that adds the entry, and Added stops any repeat.
    const TControlClasses& classes = ControlClasses();
    if (Added || !classes.Control)
        return;
    Added = true;
    // The declared property class falls back to TComponent when no windowed-control class is
    // known.
    List.Add(classes.Control, QStringLiteral("Parent"), classes.WinControl ? classes.WinControl : ClassOf<TComponent>(),
             [](TObject* Instance) -> TObject* {
                 // An instance that does not implement IControlParent yields null.
                 auto* control = dynamic_cast<IControlParent*>(Instance);
                 return control ? control->Parent() : nullptr;
             });
}

}  // namespace

// Filled on the first call. GetRegisteredPropNames lists these entries in reverse of the order
// added here.
TPropertyList& PropertyList()
{
    static TPropertyList list;
    static bool filled = false;
    static bool controlEntry = false;
    if (!filled) {
        filled = true;
        const TClass dataSet = ClassOf<TDataSet>();
        list.Add(dataSet, QStringLiteral("FieldDefList"), ClassOf<TFieldDefList>(),
                 [](TObject* o) -> TObject* { return static_cast<TDataSet*>(o)->FieldDefList(); });
        list.Add(dataSet, QStringLiteral("FieldDefs"), ClassOf<TFieldDefs>(),
                 [](TObject* o) -> TObject* { return static_cast<TDataSet*>(o)->FieldDefs(); });
        list.Add(dataSet, QStringLiteral("FieldList"), ClassOf<TFieldList>(),
                 [](TObject* o) -> TObject* { return static_cast<TDataSet*>(o)->FieldList(); });
        list.Add(dataSet, QStringLiteral("Fields"), ClassOf<TFields>(),
                 [](TObject* o) -> TObject* { return static_cast<TDataSet*>(o)->Fields(); });
        AddControlParentEntry(list, controlEntry);
        list.Add(ClassOf<TComponent>(), QStringLiteral("Owner"), ClassOf<TComponent>(),
                 [](TObject* o) -> TObject* { return static_cast<TComponent*>(o)->Owner(); });
    }
    // Tried again on every access, so the Parent entry appears once the control framework has
    // registered, even after the first use.
    AddControlParentEntry(list, controlEntry);
    return list;
}

// ---- nested provider registry ----

TProviderItem* TProviderList::Add(TClass OwnerClass, const QString& PropName, TClass PropClass,
                                  TPmProviderClass ProviderClass, TClass ProviderItemClass)
{
    auto item = std::make_unique<TProviderItem>();
    item->OwnerClass = OwnerClass;
    item->PropName = PropName;
    item->PropClass = PropClass;
    item->ProviderClass = ProviderClass;
    item->ProviderItemClass = ProviderItemClass;
    FItems.push_back(std::move(item));
    return FItems.back().get();
}

// A null owner class, a null property class or an empty name in an entry acts as a wildcard for
// that part, but a named entry never matches an empty PropName. The newest fitting entry wins, so
// providers registered later are found before the three built-in ones. For example, an entry
// (null, "", TStrings) fits any owner and name whose class inherits TStrings.
TProviderItem* TProviderList::Find(TClass OwnerClass, const QString& PropName, TClass PropClass) const
{
    for (auto it = FItems.rbegin(); it != FItems.rend(); ++it) {
        const TProviderItem& item = **it;
        if (item.OwnerClass && !InheritsFrom(OwnerClass, item.OwnerClass))
            continue;
        if (item.PropClass && !InheritsFrom(PropClass, item.PropClass))
            continue;
        if (!item.PropName.isEmpty() && (PropName.isEmpty() || !SameName(item.PropName, PropName)))
            continue;
        return it->get();
    }
    return nullptr;
}

// Unlike Find, all three keys must match exactly, with only the name compared without case.
void TProviderList::Remove(TClass OwnerClass, const QString& PropName, TClass PropClass)
{
    for (auto it = FItems.rbegin(); it != FItems.rend(); ++it)
        if ((*it)->OwnerClass == OwnerClass && (*it)->PropClass == PropClass
            && SameName((*it)->PropName, PropName)) {
            FItems.erase(std::next(it).base());
            return;
        }
}

TProviderList& ProviderList()
{
    static TProviderList list;
    static bool filled = false;
    if (!filled) {
        filled = true;
        // Catch-all entries matched by property class alone, for any owner and any property name.
        list.Add(nullptr, QString(), ClassOf<TWideStrings>(), ClassOf<PmList::TPmWideStringListProvider>(), nullptr);
        list.Add(nullptr, QString(), ClassOf<TCollection>(), ClassOf<PmList::TPmCollectionProvider>(), nullptr);
        list.Add(nullptr, QString(), ClassOf<TStrings>(), ClassOf<PmList::TPmStringListProvider>(), nullptr);
    }
    return list;
}

void RegisterDataProvider(TClass OwnerClass, const QString& PropName, TClass PropClass,
                          TPmProviderClass ProviderClass, TClass ProviderItemClass)
{
    // An entry must name a property class, or both an owner class and a property name; a looser
    // one would match far too widely and is dropped without error.
    if (!ProviderClass)
        return;
    if (!PropClass && !(OwnerClass && !PropName.isEmpty()))
        return;
    ProviderList().Add(OwnerClass, PropName, PropClass, ProviderClass, ProviderItemClass);
}

TPmProviderClass FindProviderClass(TClass OwnerClass, const QString& PropName, TClass PropClass)
{
    TProviderItem* item = ProviderList().Find(OwnerClass, PropName, PropClass);
    // Null when no entry matches.
    return item ? item->ProviderClass : nullptr;
}

TClass FindProviderItemClass(TClass OwnerClass, const QString& PropName, TClass PropClass)
{
    TProviderItem* item = ProviderList().Find(OwnerClass, PropName, PropClass);
    return item ? item->ProviderItemClass : nullptr;
}

// ---- graphics ----

namespace {
std::vector<TGraphicAccess>& GraphicClasses()
{
    // A function-local static, so the list exists as soon as any registration uses it.
    static std::vector<TGraphicAccess> classes;
    return classes;
}
}  // namespace

void RegisterGraphicClass(const TGraphicAccess& Access)
{
    if (!Access.GraphicClass)
        return;
    // Registering a class again replaces its entry and moves it to the end, where the reverse
    // search in FindGraphicAccess finds it first.
    UnRegisterGraphicClass(Access.GraphicClass);
    GraphicClasses().push_back(Access);
}

void UnRegisterGraphicClass(TClass GraphicClass)
{
    auto& classes = GraphicClasses();
    classes.erase(std::remove_if(classes.begin(), classes.end(),
                                 [&](const TGraphicAccess& a) { return a.GraphicClass == GraphicClass; }),
                  classes.end());
}

// Returns the newest entry whose class AClass inherits from. A subclass registered after its base
// takes precedence; one registered before it is hidden by the base.
const TGraphicAccess* FindGraphicAccess(TClass AClass)
{
    if (!AClass)
        return nullptr;
    const auto& classes = GraphicClasses();
    for (auto it = classes.rbegin(); it != classes.rend(); ++it)
        if (InheritsFrom(AClass, it->GraphicClass))
            return &*it;
    return nullptr;
}

// ---- the mapping ----

TFieldType PropertyFieldType(TClass OwnerClass, PPropInfo PropInfo, bool ExactMatch)
{
    // Without ExactMatch, narrower types map to broader field types: ShortInt gives ftSmallint,
    // Byte and Char give ftWord, Cardinal gives ftInteger, and Single and Extended give ftFloat.
    // Colors and charsets become strings because ReadPropertyValue turns them into text.
    const TExactType exact = PropInfo->ExactType();
    switch (PropInfo->Kind()) {
    case tkInteger:
        switch (exact) {
        case etShortInt: return ExactMatch ? ftShortint : ftSmallint;
        case etSmallInt: return ftSmallint;
        case etByte: return ExactMatch ? ftByte : ftWord;
        case etWord: return ftWord;
        case etColor:
        case etFontCharset: return ftString;
        case etCardinal: return ExactMatch ? ftLongWord : ftInteger;
        default: return ftInteger;
        }
    case tkChar: return ExactMatch ? ftByte : ftWord;
    case tkWChar: return ftWord;
    case tkEnumeration: return exact == etBoolean ? ftBoolean : ftString;
    case tkSet: return ftString;
    case tkFloat:
        switch (exact) {
        case etCurrency: return ftCurrency;
        case etDate: return ftDate;
        case etTime: return ftTime;
        case etDateTime: return ftDateTime;
        case etSingle: return ExactMatch ? ftSingle : ftFloat;
        case etExtended: return ExactMatch ? ftExtended : ftFloat;
        default: return ftFloat;
        }
    case tkString:
    case tkLString:
    case tkUString: return exact == etMemo ? ftMemo : ftString;
    case tkWString: return exact == etWideMemo ? ftWideMemo : ftWideString;
    case tkVariant: return ftVariant;
    case tkInt64: return ftLargeint;
    case tkInterface: return exact == etDispatch ? ftIDispatch : ftInterface;
    // Order matters: a registered data provider makes a nested dataset, before the persistent test
    // could make it an ADT; a registered graphic makes a blob; any other persistent non-component
    // class makes nested fields; everything else is unknown and skipped.
    case tkClass: {
        const TClass propClass = PropInfo->PropClass();
        if (FindProviderClass(OwnerClass, PropInfo->Name(), propClass))
            return ftDataSet;
        if (FindGraphicAccess(propClass))
            return ftGraphic;
        if (InheritsFrom(propClass, ClassOf<TPersistent>()) && !InheritsFrom(propClass, ClassOf<TComponent>()))
            return ftADT;
        return ftUnknown;
    }
    default: return ftUnknown;
    }
}

int PropertyFieldSize(PPropInfo PropInfo, TFieldType FieldType, int StringFieldSize)
{
    // Only string field types get a size; every other type returns 0.
    if (FieldType != ftString && FieldType != ftWideString)
        return 0;
    switch (PropInfo->ExactType()) {
    case etColor: return 25;
    case etFontCharset: return 20;
    default: break;
    }
    // For enumerations, the longest name is rounded up: names of 6 and 8 characters give 8, then
    // 10.
    if (PropInfo->Kind() == tkEnumeration) {
        int longest = 0;
        for (const QString& name : PropInfo->EnumNames())
            longest = std::max(longest, int(name.size()));
        return RoundUpTo5(longest);
    }
    // For sets, each name plus one is summed and rounded: names of 4 and 6 characters give 5 + 7 =
    // 12, then 15.
    if (PropInfo->Kind() == tkSet) {
        int sum = 0;
        for (const QString& name : PropInfo->EnumNames())
            sum += int(name.size()) + 1;
        return RoundUpTo5(sum);
    }
    // A FieldSizeAttribute takes precedence over StringFieldSize for other string properties.
    if (const auto* size = PropInfo->Attribute<FieldSizeAttribute>())
        return size->Value();
    return StringFieldSize;
}

namespace {

// Classes whose properties are being turned into definitions; an object
// property of one of them again would recurse without end, so it is skipped.
using TClassPath = std::vector<TClass>;

bool OnPath(const TClassPath& Path, TClass AClass)
{
    return std::find(Path.begin(), Path.end(), AClass) != Path.end();
}

void AddDefs(TFieldDefs* FieldDefs, TClass AClass, const TPropDefOptions& Options, TClassPath& Path);

// Returns null and adds nothing for an unmappable type, or for an object property whose class is
// already being expanded higher up, such as a class with a property of its own type.
TFieldDef* AddDef(TFieldDefs* FieldDefs, TClass OwnerClass, PPropInfo PropInfo, const TPropDefOptions& Options,
                  TClassPath& Path)
{
    const TFieldType type = PropertyFieldType(OwnerClass, PropInfo, Options.ExactMatch);
    if (type == ftUnknown)
        return nullptr;
    if (type == ftADT && OnPath(Path, PropInfo->PropClass()))
        return nullptr;
    const int size = PropertyFieldSize(PropInfo, type, Options.StringFieldSize);
    // A negative size is clamped to 0.
    TFieldDef* def = FieldDefs->Add(PropInfo->Name(), type, size > 0 ? size : 0);
    TFieldAttributes attributes = def->Attributes();
    // A property without a setter is marked read-only; the attributes are written back only if
    // they changed.
    if (!PropInfo->HasSetter())
        attributes |= faReadonly;
    if (PropInfo->HasAttribute<FieldInvisibleAttribute>())
        attributes |= faHiddenCol;
    if (attributes != def->Attributes())
        def->SetAttributes(attributes);
    // Nested definitions are filled recursively with the same Path, which now holds every
    // enclosing class.
    if (type == ftADT)
        AddDefs(def->ChildDefs(), PropInfo->PropClass(), Options, Path);
    return def;
}

void AddDefs(TFieldDefs* FieldDefs, TClass AClass, const TPropDefOptions& Options, TClassPath& Path)
{
    if (!AClass)
        return;
    // The class is on the path only while its own properties are added, so sibling properties may
    // use the same class again; only true nesting is cut.
    Path.push_back(AClass);
    for (PPropInfo info : GetPropList(AClass))
        AddDef(FieldDefs, AClass, info, Options, Path);
    Path.pop_back();
}

// Lists dotted names of scalar properties and descends into ADT object properties with an extended
// prefix, so property B of object property A yields "A.B". Interface, dataset and graphic
// properties are left out.
void CollectNames(QStringList& List, TClass AClass, const QString& Prefix, TClassPath& Path)
{
    if (!AClass)
        return;
    Path.push_back(AClass);
    for (PPropInfo info : GetPropList(AClass)) {
        switch (info->Kind()) {
        case tkInteger: case tkChar: case tkEnumeration: case tkFloat:
        case tkString: case tkLString: case tkWString: case tkUString:
        case tkSet: case tkWChar: case tkVariant: case tkInt64:
            List.append(Prefix + info->Name());
            break;
        case tkClass:
            if (PropertyFieldType(AClass, info, false) == ftADT && !OnPath(Path, info->PropClass()))
                CollectNames(List, info->PropClass(), Prefix + info->Name() + u'.', Path);
            break;
        default:
            break;
        }
    }
    Path.pop_back();
}

}  // namespace

TFieldDef* AddPropertyDef(TFieldDefs* FieldDefs, TClass OwnerClass, PPropInfo PropInfo,
                          const TPropDefOptions& Options)
{
    // The owner class starts the path, so an object property of the owner's own class is not
    // expanded.
    TClassPath path{OwnerClass};
    return AddDef(FieldDefs, OwnerClass, PropInfo, Options, path);
}

void AddPropertyDefs(TFieldDefs* FieldDefs, TClass AClass, const TPropDefOptions& Options)
{
    // The path starts empty because AddDefs pushes AClass itself.
    TClassPath path;
    AddDefs(FieldDefs, AClass, Options, path);
}

void CollectPropNames(QStringList& List, TClass AClass, const QString& Prefix)
{
    TClassPath path;
    CollectNames(List, AClass, Prefix, path);
}

// ---- values ----

namespace {

// Reads (ReadProperty) or writes (WriteProperty) a property of exactly type T
// through the code its class declares for it, as Qt's own property access
// does, without the QVariant that carries the value on the general path: an
// object table reads or writes a property for every value it shows or
// loads. False when the property is not of type T, and nothing was done.
template <class T>
bool AccessPlainProperty(const TObject* Instance, PPropInfo PropInfo, QMetaObject::Call Call, T& Value)
{
    const QMetaProperty& Property = PropInfo->MetaProperty();
    const QMetaObject* Class = Property.enclosingMetaObject();
    // Refuses, doing nothing, when the class has no static meta-call or the property's type is not
    // exactly T; an int property asked for as double is refused here.
    if (!Class || !Class->d.static_metacall || Property.metaType() != QMetaType::fromType<T>())
        return false;
    int Status = -1;
    int Flags = 0;
    // Slot 0 carries the address of the value; the status and flags slots are the ones Qt's own
    // property access passes.
    void* Args[] = {&Value, nullptr, &Status, &Flags};
    Class->d.static_metacall(reinterpret_cast<QObject*>(const_cast<TObject*>(Instance)), Call,
                             Property.relativePropertyIndex(), Args);
    return true;
}

template <class T>
bool ReadPlain(Variant& Value, const TObject* Instance, PPropInfo PropInfo)
{
    // Value-initialised, so the variable holds a defined value before the read fills it.
    T Plain{};
    if (!AccessPlainProperty(Instance, PropInfo, QMetaObject::ReadProperty, Plain))
        return false;
    Value = Variant(std::move(Plain));
    return true;
}

template <class T>
bool WritePlain(TObject* Instance, PPropInfo PropInfo, T Plain)
{
    // Plain is taken by value because the meta-call needs a writable address.
    return AccessPlainProperty(Instance, PropInfo, QMetaObject::WriteProperty, Plain);
}

// The common property types read and written without the general path; the
// values are those GetPropValue reads and SetPropValue writes. False for
// every other type, and for a value the general path must check (an integer
// out of range raises its error there).
bool ReadPlainValue(Variant& Value, const TObject* Instance, PPropInfo PropInfo)
{
    // Only these exact types take the direct path; any other type, or a property whose stored type
    // differs from T, falls back to the general path.
    switch (PropInfo->ExactType()) {
    case etBoolean: return ReadPlain<bool>(Value, Instance, PropInfo);
    case etInteger: return ReadPlain<int>(Value, Instance, PropInfo);
    case etDouble: return ReadPlain<double>(Value, Instance, PropInfo);
    case etDate: return ReadPlain<TDate>(Value, Instance, PropInfo);
    case etDateTime: return ReadPlain<TDateTime>(Value, Instance, PropInfo);
    case etString: return ReadPlain<QString>(Value, Instance, PropInfo);
    default: return false;
    }
}

bool WritePlainValue(TObject* Instance, PPropInfo PropInfo, const Variant& Value, bool Empty)
{
    // A read-only property gets its error from the general path, before any
    // conversion of the value.
    if (!PropInfo->HasSetter())
        return false;
    switch (PropInfo->ExactType()) {
    // An empty value writes the type's zero: false, 0, 0.0, a default date or an empty string.
    case etBoolean: return WritePlain<bool>(Instance, PropInfo, !Empty && Value.AsBoolean());
    case etInteger: {
        // Widened to 64 bits first so an out-of-range number can be seen: 3000000000 exceeds int,
        // so the direct write is declined.
        const Int64 Number = Empty ? 0 : Value.AsInt64();
        if (Number < std::numeric_limits<int>::min() || Number > std::numeric_limits<int>::max())
            return false;
        return WritePlain<int>(Instance, PropInfo, int(Number));
    }
    case etDouble: return WritePlain<double>(Instance, PropInfo, Empty ? 0.0 : Value.AsDouble());
    case etDate: return WritePlain<TDate>(Instance, PropInfo, Empty ? TDate() : TDate(Value.AsDateTime()));
    case etDateTime: return WritePlain<TDateTime>(Instance, PropInfo, Empty ? TDateTime() : Value.AsDateTime());
    case etString: return WritePlain<QString>(Instance, PropInfo, Empty ? QString() : Value.AsString());
    default: return false;
    }
}

}  // namespace

// Tries the direct path, then colors and charsets as text, then goes by kind. A graphic property
// gives its bytes, or null when the object is missing, empty or has no save function; any other
// object is returned as itself, and an interface is null when unassigned.
void ReadPropertyValue(Variant& Value, const TObject* Instance, PPropInfo PropInfo)
{
    if (ReadPlainValue(Value, Instance, PropInfo))
        return;
    switch (PropInfo->ExactType()) {
    case etColor:
        Value = ColorToString(int32_t(GetOrdProp(Instance, PropInfo)));
        return;
    case etFontCharset:
        Value = CharsetToString(int(GetOrdProp(Instance, PropInfo)));
        return;
    default:
        break;
    }
    switch (PropInfo->Kind()) {
    case tkClass: {
        TObject* object = GetObjectProp(Instance, PropInfo);
        if (const TGraphicAccess* graphic = FindGraphicAccess(PropInfo->PropClass())) {
            if (!object || (graphic->IsEmpty && graphic->IsEmpty(object)) || !graphic->SaveToBytes)
                Value = Null();
            else
                Value = Variant(graphic->SaveToBytes(object));
            return;
        }
        Value = object ? Variant(object) : Null();
        return;
    }
    case tkInterface: {
        Variant v = GetPropValue(Instance, PropInfo, true);
        Value = v.AsInterface() ? std::move(v) : Null();
        return;
    }
    default:
        Value = GetPropValue(Instance, PropInfo, true);
        return;
    }
}

namespace {

// The value a null writes: the type's empty value.
Variant EmptyValueOf(PPropInfo PropInfo)
{
    // An enumeration empties to its first name, or to 0 when it has no names; a boolean empties to
    // false.
    switch (PropInfo->Kind()) {
    case tkEnumeration:
        if (PropInfo->ExactType() == etBoolean)
            return Variant(false);
        return PropInfo->EnumNames().isEmpty() ? Variant(0) : Variant(PropInfo->EnumNames().first());
    case tkInteger: case tkInt64: case tkChar: case tkWChar: case tkSet:
        return Variant(0);
    case tkFloat:
        return Variant(0.0);
    case tkString: case tkLString: case tkWString: case tkUString:
        return Variant(QString());
    case tkVariant:
        return Null();
    case tkInterface:
        return Variant(TInterface());
    case tkClass:
        return Variant(static_cast<TObject*>(nullptr));
    default:
        return Null();
    }
}

}  // namespace

void WritePropertyValue(TObject* Instance, PPropInfo PropInfo, const Variant& Value)
{
    // Both null and empty count as empty, and then the type's empty value is written instead of
    // converting the value.
    const bool empty = VarIsNullOrEmpty(Value);
    if (WritePlainValue(Instance, PropInfo, Value, empty))
        return;
    // Colors and charsets accept either a name or a number.
    switch (PropInfo->ExactType()) {
    case etColor:
        SetOrdProp(Instance, PropInfo,
                   empty ? 0 : Value.IsString() ? StringToColor(Value.StringRef()) : Value.AsInt64());
        return;
    case etFontCharset:
        SetOrdProp(Instance, PropInfo,
                   empty ? 0 : Value.IsString() ? StringToCharset(Value.StringRef()) : Value.AsInt64());
        return;
    // Reached when the direct path declined; the value is still reduced to a plain bool, with
    // empty as false.
    case etBoolean:
        SetPropValue(Instance, PropInfo, Variant(!empty && Value.AsBoolean()));
        return;
    default:
        break;
    }
    if (PropInfo->Kind() == tkClass) {
        if (const TGraphicAccess* graphic = FindGraphicAccess(PropInfo->PropClass())) {
            TObject* object = GetObjectProp(Instance, PropInfo);
            const QByteArray bytes = empty ? QByteArray() : Value.AsBytes();
            // A graphic property holding no object accepts only empty bytes, which change nothing;
            // non-empty bytes raise EPropertyError naming the property.
            if (!object) {
                if (bytes.isEmpty())
                    return;
                throw EPropertyError(QString::fromLatin1(SGraphicUnassigned).replace(QLatin1String("%s"),
                                                                                    PropInfo->Name()));
            }
            // Without a load function the bytes are dropped without error.
            if (graphic->LoadFromBytes)
                graphic->LoadFromBytes(object, bytes);
            return;
        }
    }
    SetPropValue(Instance, PropInfo, empty ? EmptyValueOf(PropInfo) : Value);
}

// ---- property paths ----

TPropertyPath::TPropertyPath(const QString& Path)
{
    SetPath(Path);
}

// Each dot-separated part becomes a step with no class cached: "A.B" gives steps A and B, and an
// empty path gives one step with an empty name.
void TPropertyPath::SetPath(const QString& Path)
{
    FPath = Path;
    FSteps.clear();
    for (const QString& part : Path.split(u'.'))
        FSteps.push_back(TStep{part, nullptr, nullptr});
}

// The property info is cached per step against the class it was looked up on. Repeated use on
// objects of one class does one lookup, and a different class triggers a new one. The info is null
// when the class has no such property.
PPropInfo TPropertyPath::Resolve(int StepIndex, const TObject* Instance)
{
    TStep& step = FSteps[size_t(StepIndex)];
    const TClass cls = Instance->ClassType();
    if (step.Class != cls) {
        step.Info = GetPropInfo(cls, step.Name);
        step.Class = cls;
    }
    return step.Info;
}

// Joins the names from StepIndex to the end for error messages: steps A, B, C from index 1 give
// "B.C".
QString TPropertyPath::RemainingPath(int StepIndex) const
{
    QStringList parts;
    for (size_t i = size_t(StepIndex); i < FSteps.size(); ++i)
        parts.append(FSteps[i].Name);
    return parts.join(u'.');
}

// An unassigned object anywhere along the path reads as null rather than failing, but a missing or
// non-object property raises PropertyNotFound with the unresolved rest of the path.
void TPropertyPath::GetValue(Variant& Value, const TObject* Instance)
{
    const int last = int(FSteps.size()) - 1;
    for (int i = 0; i < last; ++i) {
        if (!Instance) {
            Value = Null();
            return;
        }
        PPropInfo info = Resolve(i, Instance);
        if (!info || info->Kind() != tkClass)
            PropertyNotFound(RemainingPath(i));
        Instance = GetObjectProp(Instance, info);
    }
    if (!Instance || last < 0) {
        Value = Null();
        return;
    }
    PPropInfo info = Resolve(last, Instance);
    if (!info)
        PropertyNotFound(RemainingPath(last));
    ReadPropertyValue(Value, Instance, info);
}

// Unlike reading, a null instance or an unassigned intermediate object raises an error. The
// message gets the whole path and the part walked up to the null object: for "A.B.C" with A
// unassigned, that part is "A".
void TPropertyPath::SetValue(TObject* Instance, const Variant& Value)
{
    const int last = int(FSteps.size()) - 1;
    if (!Instance || last < 0)
        throw EPropertyError(Fmt2(SPropertyPathUnassigned, FPath, FPath));
    QString walked;
    for (int i = 0; i < last; ++i) {
        PPropInfo info = Resolve(i, Instance);
        if (!info || info->Kind() != tkClass)
            PropertyNotFound(RemainingPath(i));
        walked += (i ? QStringLiteral(".") : QString()) + FSteps[size_t(i)].Name;
        Instance = GetObjectProp(Instance, info);
        if (!Instance)
            throw EPropertyError(Fmt2(SPropertyPathUnassigned, FPath, walked));
    }
    PPropInfo info = Resolve(last, Instance);
    if (!info)
        PropertyNotFound(RemainingPath(last));
    WritePropertyValue(Instance, info, Value);
}

// Builds a fresh path on each call, so no lookup is cached between calls; keep a TPropertyPath to
// reuse its lookups.
void GetPropertyValue(Variant& Value, const TObject* Instance, const QString& Path)
{
    TPropertyPath(Path).GetValue(Value, Instance);
}

// Same as GetPropertyValue: a fresh path on each call, with nothing cached.
void SetPropertyValue(TObject* Instance, const QString& Path, const Variant& Value)
{
    TPropertyPath(Path).SetValue(Instance, Value);
}

}  // namespace PmProp

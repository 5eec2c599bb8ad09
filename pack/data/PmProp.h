#pragma once
// Published properties as fields.
//
// The object datasets show the objects of a container as records; their
// columns come from the published properties of the item class. This unit
// owns that mapping: which property becomes which field definition (type,
// size, read-only and hidden marks, object properties as ADT children,
// list-valued properties as nested datasets), how a value is read and written
// through a dotted property path, and the two process-wide registries that
// extend the mapping: virtual properties (named sub-objects that are not
// published properties, such as a dataset's Fields) and nested providers
// (which provider class shows a class-typed property as a nested dataset).
//
// Both registries search from the last entry to the first, so a later
// registration overrides an earlier one.

#include "platform/db/DataSetTypes.h"
#include "platform/rtl/Reflection.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class TFieldDef;
class TFieldDefs;

namespace PmProp {

// ---- messages ----

inline const char* const SPropertyNotFound = "Property '%s' not found";
inline const char* const SPropertyPathUnassigned =
    "Cannot set property '%s': object property '%s' is not assigned";
inline const char* const SGraphicUnassigned = "Cannot set property '%s': the graphic is not assigned";

// ---- virtual property registry ----

// Returns the sub-object that a virtual property names on Instance.
using TPmPropertyGetter = std::function<TObject*(TObject* Instance)>;

class TPropertyItem
{
public:
    TClass OwnerClass = nullptr;
    TClass PropClass = nullptr;
    QString PropName;
    TPmPropertyGetter PropertyGetter;
};

class TPropertyList
{
public:
    TPropertyList() = default;
    TPropertyList(const TPropertyList&) = delete;
    TPropertyList& operator=(const TPropertyList&) = delete;

    int Count() const { return int(FItems.size()); }
    TPropertyItem* Items(int Index) const { return FItems.at(size_t(Index)).get(); }

    TPropertyItem* Add(TClass OwnerClass, const QString& PropName, TClass PropClass,
                       TPmPropertyGetter PropertyGetter);
    // The last item whose owner class is OwnerClass or one of its ancestors and
    // whose name equals PropName (case-insensitive); nullptr for a missing
    // OwnerClass or when nothing matches.
    TPropertyItem* Find(TClass OwnerClass, const QString& PropName) const;
    // Deletes the last item with exactly that owner class and name.
    void Remove(TClass OwnerClass, const QString& PropName);

    // The sub-object PropName names on Instance, when RequiredClass is missing
    // or the sub-object is of that class; nullptr otherwise.
    TObject* GetPropertyObject(TObject* Instance, const QString& PropName,
                               TClass RequiredClass = nullptr) const;
    // Adds to List, last registration first, every name whose owner class is
    // OwnerClass or an ancestor (when OwnerClass is given) and whose value
    // class descends from RequiredClass (when given), unless List holds it.
    void GetRegisteredPropNames(QStringList& List, TClass OwnerClass, TClass RequiredClass) const;

private:
    std::vector<std::unique_ptr<TPropertyItem>> FItems;
};

// The process-wide registry, created on first use with the built-in entries
// (a dataset's FieldDefList, FieldDefs, FieldList and Fields, a control's
// Parent once the control framework has registered its classes, and a
// component's Owner).
TPropertyList& PropertyList();

// ---- nested provider registry ----

// A provider class (a TPmCustomDataProvider descendant of unit PmList).
using TPmProviderClass = TClass;

class TProviderItem
{
public:
    TClass OwnerClass = nullptr;
    QString PropName;
    TClass PropClass = nullptr;
    TPmProviderClass ProviderClass = nullptr;
    TClass ProviderItemClass = nullptr;
};

class TProviderList
{
public:
    TProviderList() = default;
    TProviderList(const TProviderList&) = delete;
    TProviderList& operator=(const TProviderList&) = delete;

    int Count() const { return int(FItems.size()); }
    TProviderItem* Items(int Index) const { return FItems.at(size_t(Index)).get(); }

    TProviderItem* Add(TClass OwnerClass, const QString& PropName, TClass PropClass,
                       TPmProviderClass ProviderClass, TClass ProviderItemClass);
    // The last item each of whose keys is empty or matches: its owner class is
    // an ancestor of OwnerClass, its property class an ancestor of PropClass,
    // its name equals PropName (case-insensitive). An empty key given here
    // never matches a non-empty item key.
    TProviderItem* Find(TClass OwnerClass, const QString& PropName, TClass PropClass) const;
    // Deletes the last item with exactly those keys.
    void Remove(TClass OwnerClass, const QString& PropName, TClass PropClass);

private:
    std::vector<std::unique_ptr<TProviderItem>> FItems;
};

// The process-wide registry, created on first use with the string list, wide
// string list and collection providers for any owner and property name.
TProviderList& ProviderList();

// Adds a registry item when a provider class is given and either a property
// class or both an owner class and a property name are given.
void RegisterDataProvider(TClass OwnerClass, const QString& PropName, TClass PropClass,
                          TPmProviderClass ProviderClass, TClass ProviderItemClass = nullptr);
TPmProviderClass FindProviderClass(TClass OwnerClass, const QString& PropName, TClass PropClass);
TClass FindProviderItemClass(TClass OwnerClass, const QString& PropName, TClass PropClass);

// ---- graphics ----

// How property values reach a graphic class. The graphics library registers
// its base graphic class; a class-typed property of that class (or a
// descendant) becomes an ftGraphic field whose value is the graphic saved to
// bytes.
struct TGraphicAccess
{
    TClass GraphicClass = nullptr;
    std::function<bool(const TObject* Graphic)> IsEmpty;
    std::function<QByteArray(const TObject* Graphic)> SaveToBytes;
    // Empty bytes clear the graphic.
    std::function<void(TObject* Graphic, const QByteArray& Bytes)> LoadFromBytes;
};

void RegisterGraphicClass(const TGraphicAccess& Access);
void UnRegisterGraphicClass(TClass GraphicClass);
// The access for AClass (a registered graphic class or a descendant); nullptr when none.
const TGraphicAccess* FindGraphicAccess(TClass AClass);

// ---- the mapping ----

// Settings a provider passes to the mapping.
struct TPropDefOptions
{
    bool ExactMatch = false;
    int StringFieldSize = 80;
};

// The field type a published property of OwnerClass becomes; ftUnknown when
// the property is not turned into a field.
TFieldType PropertyFieldType(TClass OwnerClass, PPropInfo PropInfo, bool ExactMatch);
// The size of the definition made from the property (0: leave the type's own).
int PropertyFieldSize(PPropInfo PropInfo, TFieldType FieldType, int StringFieldSize);

// Adds the definition for one property (nullptr when the property is skipped);
// ftADT definitions receive their children. A property without setter gives a
// read-only definition; FieldInvisibleAttribute a hidden one (faHiddenCol:
// the provider datasets still create its field, invisible).
TFieldDef* AddPropertyDef(TFieldDefs* FieldDefs, TClass OwnerClass, PPropInfo PropInfo,
                          const TPropDefOptions& Options);
// Adds a definition for every published property of AClass that maps to a field.
void AddPropertyDefs(TFieldDefs* FieldDefs, TClass AClass, const TPropDefOptions& Options);

// The property paths of the pivot layout: every simple property of AClass,
// and the simple properties of ADT-mapped object properties as "Obj.Prop".
void CollectPropNames(QStringList& List, TClass AClass, const QString& Prefix = QString());

// ---- values ----

// One property value, as a field of the mapping carries it (enumerations and
// sets as text, colours and charsets as identifiers, graphics as bytes,
// objects as references).
void ReadPropertyValue(Variant& Value, const TObject* Instance, PPropInfo PropInfo);
// The reverse; null writes the type's empty value.
void WritePropertyValue(TObject* Instance, PPropInfo PropInfo, const Variant& Value);

// A dotted property path ("Font.Name") resolved step by step and remembered
// per class, so that reading it for many objects costs no name lookups.
class TPropertyPath
{
public:
    TPropertyPath() = default;
    explicit TPropertyPath(const QString& Path);

    const QString& Path() const { return FPath; }
    void SetPath(const QString& Path);

    // A path through an unassigned object reads as null; a name that is not a
    // property fails with "Property '%s' not found" (the remaining name).
    void GetValue(Variant& Value, const TObject* Instance);
    // Writing through an unassigned object fails with a clear error.
    void SetValue(TObject* Instance, const Variant& Value);

private:
    struct TStep
    {
        QString Name;
        TClass Class = nullptr;
        PPropInfo Info = nullptr;
    };
    PPropInfo Resolve(int StepIndex, const TObject* Instance);
    QString RemainingPath(int StepIndex) const;

    QString FPath;
    std::vector<TStep> FSteps;
};

void GetPropertyValue(Variant& Value, const TObject* Instance, const QString& Path);
void SetPropertyValue(TObject* Instance, const QString& Path, const Variant& Value);

// ---- identifiers of colours and font charsets ----

// "clRed", a system colour name, or "$00BBGGRR" for colours without a name.
QString ColorToString(int32_t Color);
// A colour name or a number ("$FF", "255"); EConvertError otherwise.
int32_t StringToColor(const QString& Text);
// "ANSI_CHARSET" ..., or the number for charsets without a name.
QString CharsetToString(int Charset);
// A charset identifier or a number 0..255; EConvertError otherwise.
int StringToCharset(const QString& Text);

}  // namespace PmProp

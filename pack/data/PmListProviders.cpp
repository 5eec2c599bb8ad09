// The provider base classes: binding to a container, the item class, the
// layout settings, and the normal and pivot layouts over item properties.

#include "pack/data/PmList.h"

#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/ObjectFields.h"

#include <algorithm>

namespace PmList {

namespace {

// Field names are matched without regard to case, so a field called "_index" still binds as the
// index column.
bool SameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Replaces the first "%s" with A1 and the next one after the inserted text with A2; searching past
// A1 keeps a "%s" inside A1 from being replaced. Example: SInvalidClassType with "TFoo" and
// "TList" gives "'TFoo' is not a valid class type - expected 'TList'". A text without "%s" comes
// back unchanged.
QString Fmt(const char* Text, const QString& A1, const QString& A2 = QString())
{
    QString result = QString::fromLatin1(Text);
    int at = result.indexOf(QLatin1String("%s"));
    if (at < 0)
        return result;
    result.replace(at, 2, A1);
    at = result.indexOf(QLatin1String("%s"), at + int(A1.size()));
    if (at >= 0)
        result.replace(at, 2, A2);
    return result;
}

// Technical columns are added with the faReadonly attribute when ReadOnly is set; the pivot value
// columns pass false so they stay writable.
TFieldDef* AddTechnicalDef(TFieldDefs* FieldDefs, const QString& Name, TFieldType Type, int Size, bool ReadOnly)
{
    TFieldDef* def = FieldDefs->Add(Name, Type, Size);
    if (ReadOnly)
        def->SetAttributes(def->Attributes() | faReadonly);
    return def;
}

}  // namespace

void CancelOperation()
{
    throw EAbort(QStringLiteral("Operation aborted"));
}

// ---- TPmCustomDataProvider ----

TPmCustomDataProvider::TPmCustomDataProvider(TComponent* AOwner) : TComponent(AOwner)
{
}

TPmCustomDataProvider::~TPmCustomDataProvider()
{
    // Datasets normally leave through their free notification; any that are
    // still attached (a provider deleted without Free) forget it here.
    std::vector<TPmCustomDataSet*> dataSets;
    // Swapping first empties FDataSets, so a DataProviderFreed that calls DetachDataSet works on
    // the empty member vector and not on the one being iterated.
    dataSets.swap(FDataSets);
    for (TPmCustomDataSet* dataSet : dataSets)
        dataSet->DataProviderFreed(this);
}

void TPmCustomDataProvider::AttachDataSet(TPmCustomDataSet* DataSet)
{
    // Null and repeated attaches are ignored, so each dataset appears at most once and is notified
    // once.
    if (DataSet && std::find(FDataSets.begin(), FDataSets.end(), DataSet) == FDataSets.end())
        FDataSets.push_back(DataSet);
}

void TPmCustomDataProvider::DetachDataSet(TPmCustomDataSet* DataSet)
{
    // Detaching a dataset that is not listed changes nothing.
    FDataSets.erase(std::remove(FDataSets.begin(), FDataSets.end(), DataSet), FDataSets.end());
}

TObject* TPmCustomDataProvider::InstanceObject() const
{
    // For the array provider the instance is the address of a vector, so there is no object to
    // return.
    return InstanceIsObject() ? static_cast<TObject*>(FInstance) : nullptr;
}

void TPmCustomDataProvider::SetInstance(void* Value)
{
    if (Value == FInstance)
        return;
    // Null unbinds without a check; CheckInstance throws before any state changes, so a rejected
    // container leaves the old binding in place.
    if (Value)
        CheckInstance(Value);
    // Captured before FInstance changes, because the effective class may come from detection on
    // the old container.
    const TClass oldClass = ItemClass();
    FInstance = Value;
    // Detection runs after FInstance is assigned, since DetectItemClass reads the new container.
    FDetectedClass = Value ? DetectItemClass() : nullptr;
    // The pivot names and field bindings depend on the item class only; a
    // provider shared by datasets over different containers keeps them.
    if (ItemClass() != oldClass)
        ItemClassChanged();
}

TClass TPmCustomDataProvider::ItemClass() const
{
    // Order of precedence: explicit class, then default, then detected. A collection provider with
    // nothing set returns the collection's item class; a list provider returns TObject.
    if (FItemClass)
        return FItemClass;
    if (const TClass defaultClass = GetDefaultItemClass())
        return defaultClass;
    return FDetectedClass;
}

void TPmCustomDataProvider::SetItemClass(TClass Value)
{
    if (Value == FItemClass)
        return;
    const TClass oldClass = ItemClass();
    FItemClass = Value;
    // Setting FItemClass to the class already in effect (for example the default) changes the
    // stored value but reports no layout change.
    if (ItemClass() == oldClass)
        return;
    // LayoutChanged closes datasets and drops names and bindings before ItemClassChanged runs the
    // overridable clean-up.
    LayoutChanged();
    ItemClassChanged();
}

const QStringList& TPmCustomDataProvider::PropNames()
{
    // Filled once; later calls return the cached list until ClearPropNames resets the flag.
    if (!FPropNamesFilled) {
        FPropNamesFilled = true;
        FPropNames.clear();
        FillPropNames(FPropNames);
    }
    return FPropNames;
}

int TPmCustomDataProvider::GetRecordCount()
{
    // In the pivot layout each row is one property, so the row count is the property count, not
    // the item count.
    return FPivotTable ? GetPropCount() : GetItemCount();
}

void TPmCustomDataProvider::InitFieldDefs(TFieldDefs* FieldDefs)
{
    // The base has no data, so field access and definition fail with a database error.
    throw EDatabaseError(QString::fromLatin1(SNoDataAccess));
}

void TPmCustomDataProvider::GetFieldValue(int Index, TField* Field, Variant& Value)
{
    throw EDatabaseError(QString::fromLatin1(SNoDataAccess));
}

void TPmCustomDataProvider::SetFieldValue(int Index, TField* Field, const Variant& Value)
{
    throw EDatabaseError(QString::fromLatin1(SNoDataAccess));
}

void TPmCustomDataProvider::InsertItem(int Index)
{
    CancelOperation();
}

void TPmCustomDataProvider::DeleteItem(int Index)
{
    CancelOperation();
}

void TPmCustomDataProvider::ClearPropNames()
{
    FPropNames.clear();
    FPropNamesFilled = false;
}

void TPmCustomDataProvider::ItemClassChanged()
{
    ClearPropNames();
}

void TPmCustomDataProvider::FillPropNames(QStringList& List)
{
    PmProp::CollectPropNames(List, ItemClass());
}

bool TPmCustomDataProvider::GetAutoDetect() const
{
    // True only when ItemClass would fall through to the detected class.
    return !FItemClass && !GetDefaultItemClass();
}

QString TPmCustomDataProvider::GetMinDataClass() const
{
    const TClass cls = GetDataClass();
    return cls ? ClassNameOf(cls) : QString::fromLatin1(SNoneClass);
}

QString TPmCustomDataProvider::GetMinItemClass() const
{
    if (const TClass cls = ItemClass())
        return ClassNameOf(cls);
    // "<Auto>" when a class may still come from the container, "<None>" when nothing can supply
    // one.
    return QString::fromLatin1(AutoDetect() ? SAutoClass : SNoneClass);
}

int TPmCustomDataProvider::GetPropCount()
{
    return int(PropNames().size());
}

void TPmCustomDataProvider::CheckInstance(void* Value) const
{
    // A container that is not an object (the array provider's vector address) cannot be
    // class-checked.
    if (!InstanceIsObject())
        return;
    const TClass cls = GetDataClass();
    auto* object = static_cast<TObject*>(Value);
    // A null data class accepts any object.
    if (cls && !object->InheritsFrom(cls))
        InvalidClassType(object->ClassName(), ClassNameOf(cls));
}

void TPmCustomDataProvider::InvalidClassType(const QString& ValueClass, const QString& Expected) const
{
    throw EDatabaseError(Fmt(SInvalidClassType, ValueClass, Expected));
}

void TPmCustomDataProvider::LayoutChanged()
{
    // ResetFieldDefs may make a dataset leave the provider; walk a copy.
    const std::vector<TPmCustomDataSet*> dataSets = FDataSets;
    for (TPmCustomDataSet* dataSet : dataSets)
        dataSet->ResetFieldDefs();
    ClearPropNames();
    ResetFieldBindings();
}

// ---- TPmCommonDataProvider ----

TPmCommonDataProvider::TPmCommonDataProvider(TComponent* AOwner) : TPmCustomDataProvider(AOwner)
{
}

TPmCommonDataProvider::~TPmCommonDataProvider() = default;

void TPmCommonDataProvider::SetExactMatch(bool Value)
{
    // Each setter reports a layout change only when the value actually changes.
    if (Value != FExactMatch) {
        FExactMatch = Value;
        LayoutChanged();
    }
}

void TPmCommonDataProvider::SetPivotTable(bool Value)
{
    if (Value != PivotTable()) {
        SetPivotTableFlag(Value);
        LayoutChanged();
    }
}

void TPmCommonDataProvider::SetAddIndexField(bool Value)
{
    if (Value != FAddIndexField) {
        FAddIndexField = Value;
        LayoutChanged();
    }
}

void TPmCommonDataProvider::SetAddRecNoField(bool Value)
{
    if (Value != FAddRecNoField) {
        FAddRecNoField = Value;
        LayoutChanged();
    }
}

void TPmCommonDataProvider::SetAddClassField(bool Value)
{
    if (Value != FAddClassField) {
        FAddClassField = Value;
        LayoutChanged();
    }
}

void TPmCommonDataProvider::SetLayoutName(QString& Field, const QString& Value, const QString& Default)
{
    // A value equal to the default is stored as empty, so it is neither a change nor stored.
    // Example: SetIndexFieldName("_Index") with nothing set keeps FIndexFieldName empty and no
    // layout change follows. The comparison with the default is case-sensitive.
    const QString stored = (Value.isEmpty() || Value == Default) ? QString() : Value;
    if (stored != Field) {
        Field = stored;
        LayoutChanged();
    }
}

void TPmCommonDataProvider::SetLayoutSize(int& Field, int Value, int Default)
{
    // Sizes below 1 and the default both store 0. Example: SetClassFieldSize(20) or
    // SetClassFieldSize(-5) stores 0 and ClassFieldSize returns 20.
    const int stored = (Value < 1 || Value == Default) ? 0 : Value;
    if (stored != Field) {
        Field = stored;
        LayoutChanged();
    }
}

bool TPmCommonDataProvider::GetOwnsObjects() const
{
    bool owns = false;
    // The container's flag wins over the provider's own setting whenever the container has one.
    if (ContainerOwnership(&owns))
        return owns;
    return FOwnsObjects;
}

int TPmCommonDataProvider::TechnicalFieldCount() const
{
    // Between 0 and 3 columns, one for each enabled technical field.
    return int(FAddIndexField) + int(FAddRecNoField) + int(FAddClassField);
}

void TPmCommonDataProvider::CheckNotPivot() const
{
    if (PivotTable())
        CancelOperation();
}

TObject* TPmCommonDataProvider::CreateItem() const
{
    const TClass cls = ItemClass();
    // Descendants of TComponent go through the component constructor with no owner; every other
    // class uses CreateObject.
    if (::InheritsFrom(cls, ClassOf<TComponent>()))
        return CreateComponent(cls, nullptr);
    return CreateObject(cls);
}

bool TPmCommonDataProvider::IsItem(const TObject* Item) const
{
    if (!Item)
        return false;
    const TClass cls = ItemClass();
    // A null item, a null item class, or an object of another class (for example in a mixed list)
    // gives false, which callers turn into a null value or a skipped write.
    return cls && (Item->ClassType() == cls || Item->InheritsFrom(cls));
}

// ---- property operations ----

TFieldType TPmCommonDataProvider::GetPropFieldType(TClass OwnerClass, PPropInfo PropInfo)
{
    // The property operations forward the provider's ExactMatch setting and the effective string
    // size to PmProp.
    return PmProp::PropertyFieldType(OwnerClass, PropInfo, FExactMatch);
}

TFieldDef* TPmCommonDataProvider::AddPropertyDef(TFieldDefs* FieldDefs, TClass OwnerClass, PPropInfo PropInfo)
{
    return PmProp::AddPropertyDef(FieldDefs, OwnerClass, PropInfo, {FExactMatch, StringFieldSize()});
}

void TPmCommonDataProvider::AddPropertyDefs(TFieldDefs* FieldDefs, TClass AClass)
{
    PmProp::AddPropertyDefs(FieldDefs, AClass, {FExactMatch, StringFieldSize()});
}

void TPmCommonDataProvider::CollectPropNames(QStringList& List, TClass AClass)
{
    PmProp::CollectPropNames(List, AClass);
}

void TPmCommonDataProvider::GetPropertyValue(Variant& Value, TObject* Instance, const QString& Path)
{
    PmProp::GetPropertyValue(Value, Instance, Path);
}

void TPmCommonDataProvider::SetPropertyValue(TObject* Instance, const QString& Path, const Variant& Value)
{
    PmProp::SetPropertyValue(Instance, Path, Value);
}

void TPmCommonDataProvider::FillPropNames(QStringList& List)
{
    CollectPropNames(List, ItemClass());
}

// ---- field bindings ----

void TPmCommonDataProvider::ResetFieldBindings()
{
    FBindings.clear();
}

void TPmCommonDataProvider::ClearPropNames()
{
    TPmCustomDataProvider::ClearPropNames();
    // Pivot paths are indexed like the property names, so they are discarded together.
    FPivotPaths.clear();
}

void TPmCommonDataProvider::ItemClassChanged()
{
    TPmCustomDataProvider::ItemClassChanged();
    // Property paths resolve against the item class, so bindings made for the old class are
    // discarded.
    FBindings.clear();
}

TPmCommonDataProvider::TFieldBinding& TPmCommonDataProvider::FieldBinding(TField* Field)
{
    const TField* parent = Field->ParentField();
    auto it = FBindings.find(Field);
    if (it != FBindings.end()) {
        TFieldBinding& binding = *it->second;
        // The field may have been freed and another one made at its address.
        if (binding.ParentField == parent
            && (parent ? binding.Name == Field->FullName() : binding.Name == Field->FieldName()))
            return binding;
    }
    // A new binding replaces any stale entry for this address. The binding is held by unique_ptr,
    // so the returned reference stays valid when the map rehashes.
    auto binding = std::make_unique<TFieldBinding>();
    binding->Field = Field;
    binding->ParentField = parent;
    binding->Name = Field->FullName();
    BindField(*binding);
    TFieldBinding& result = *binding;
    FBindings[Field] = std::move(binding);
    return result;
}

void TPmCommonDataProvider::BindField(TFieldBinding& Binding)
{
    const QString& name = Binding.Name;
    // Technical names are tested first: with AddClassField on, a property whose name matches the
    // class field name cannot be bound as a property.
    if (FAddIndexField && SameName(name, IndexFieldName()))
        Binding.Role = frIndex;
    else if (FAddRecNoField && SameName(name, RecNoFieldName()))
        Binding.Role = frRecNo;
    else if (FAddClassField && SameName(name, ClassFieldName()))
        Binding.Role = frClass;
    else if (PivotTable()) {
        const QString values = ValuesFieldName();
        if (SameName(name, NamesFieldName()))
            Binding.Role = frNames;
        else if (name.startsWith(values, Qt::CaseInsensitive)) {
            const QString rest = name.mid(values.size());
            bool ok = rest.isEmpty();
            int itemNo = 0;
            if (!ok && rest.startsWith(u'_')) {
                itemNo = rest.mid(1).toInt(&ok);
                ok = ok && itemNo > 0;
            }
            if (ok) {
                Binding.Role = frValues;
                Binding.ItemNo = itemNo;
            }
        }
    } else {
        // In the normal layout every field that is not technical is read as a property path taken
        // from its full name.
        Binding.Role = frProperty;
        Binding.Path.SetPath(name);
    }
}

PmProp::TPropertyPath& TPmCommonDataProvider::PivotPath(int Index)
{
    const QStringList& names = PropNames();
    // The path vector tracks the name count; entries already built survive a resize, and each
    // missing path is built on first use. Index must be in range.
    if (FPivotPaths.size() != size_t(names.size()))
        FPivotPaths.resize(size_t(names.size()));
    auto& path = FPivotPaths[size_t(Index)];
    if (!path)
        path = std::make_unique<PmProp::TPropertyPath>(names[Index]);
    return *path;
}

// ---- data operations ----

int TPmCommonDataProvider::GetRecordCount()
{
    return TPmCustomDataProvider::GetRecordCount();
}

void TPmCommonDataProvider::InitFieldDefs(TFieldDefs* FieldDefs)
{
    // Technical definitions come first, in the order index, record number, class.
    if (FAddIndexField)
        AddTechnicalDef(FieldDefs, IndexFieldName(), ftInteger, 0, true);
    if (FAddRecNoField)
        AddTechnicalDef(FieldDefs, RecNoFieldName(), ftInteger, 0, true);
    if (FAddClassField)
        AddTechnicalDef(FieldDefs, ClassFieldName(), ftString, ClassFieldSize(), true);
    const TClass cls = ItemClass();
    // Without an item class only the technical columns exist.
    if (!cls)
        return;
    if (PivotTable()) {
        AddTechnicalDef(FieldDefs, NamesFieldName(), ftString, NamesFieldSize(), true);
        const QString values = ValuesFieldName();
        // Item 0's column has no suffix; the loop adds _1 up to count-1. Example: 3 items give
        // "_Values", "_Values_1" and "_Values_2". An empty container still gets one value column.
        AddTechnicalDef(FieldDefs, values, ftVariant, 0, false);
        const int count = GetItemCount();
        for (int i = 1; i < count; ++i)
            AddTechnicalDef(FieldDefs, values + u'_' + QString::number(i), ftVariant, 0, false);
    } else {
        AddPropertyDefs(FieldDefs, cls);
    }
}

void TPmCommonDataProvider::GetFieldValue(int Index, TField* Field, Variant& Value)
{
    TFieldBinding& binding = FieldBinding(Field);
    // Index and record number need no item class or item, so they are answered first.
    switch (binding.Role) {
    case frIndex:
        Value = Index;
        return;
    case frRecNo:
        Value = Index + 1;
        return;
    default:
        break;
    }
    const TClass cls = ItemClass();
    // Without an item class every other column reads null.
    if (!cls) {
        Value = Null();
        return;
    }
    switch (binding.Role) {
    case frClass:
        // Pivot rows are properties, so each row shows the name of the item class rather than an
        // item's class.
        if (PivotTable()) {
            Value = ClassNameOf(cls);
        } else {
            const TObject* item = GetItem(Index);
            Value = item ? Variant(item->ClassName()) : Null();
        }
        return;
    case frNames: {
        const QStringList& names = PropNames();
        Value = Index >= 0 && Index < names.size() ? Variant(names[Index]) : Null();
        return;
    }
    case frValues:
        GetPivotValue(Index, binding, Value);
        return;
    case frProperty: {
        TObject* item = GetItem(Index);
        // An item that is not of the item class reads null instead of resolving the path against
        // the wrong class.
        if (IsItem(item))
            binding.Path.GetValue(Value, item);
        else
            Value = Null();
        return;
    }
    default:
        Value = Null();
        return;
    }
}

void TPmCommonDataProvider::GetPivotValue(int Index, const TFieldBinding& Binding, Variant& Value)
{
    Value = Null();
    // The item may have been removed after the value columns were defined, in which case the
    // column reads null.
    if (Binding.ItemNo >= GetItemCount() || Index < 0 || Index >= PropNames().size())
        return;
    TObject* item = GetItem(Binding.ItemNo);
    if (IsItem(item))
        PivotPath(Index).GetValue(Value, item);
}

void TPmCommonDataProvider::SetFieldValue(int Index, TField* Field, const Variant& Value)
{
    TFieldBinding& binding = FieldBinding(Field);
    switch (binding.Role) {
    case frProperty: {
        TObject* item = GetItem(Index);
        // An item that is not of the item class is skipped without an error.
        if (IsItem(item))
            binding.Path.SetValue(item, Value);
        return;
    }
    case frValues: {
        // A value column whose item is gone must not swallow the write.
        TObject* item = binding.ItemNo < GetItemCount() ? GetItem(binding.ItemNo) : nullptr;
        if (!IsItem(item) || Index < 0 || Index >= PropNames().size())
            throw EDatabaseError(Fmt(SPivotItemMissing, Field->FieldName()));
        PivotPath(Index).SetValue(item, Value);
        return;
    }
    default:
        // Technical columns are read-only and never written.
        return;
    }
}

}  // namespace PmList

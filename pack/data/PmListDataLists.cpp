// Data lists: datasets whose instance is found on another component by a
// property path.

#include "pack/data/PmList.h"

#include "platform/db/FieldDefs.h"
#include "platform/rtl/Collection.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/WideStrings.h"

#include <QSet>

namespace PmList {

TPmCustomDataList::TPmCustomDataList(TComponent* AOwner) : TPmCustomDataSet(AOwner)
{
}

TPmCustomDataList::~TPmCustomDataList()
{
    FListComponent = nullptr;
}

// Only a list provider is accepted. The two %s placeholders of SInvalidClassType are filled in
// order: first the rejected provider's class name, then the required class name.
void TPmCustomDataList::SetDataProvider(TPmCustomDataProvider* Value)
{
    if (Value && !Is<TPmCustomListProvider>(Value)) {
        QString message = QString::fromLatin1(SInvalidClassType);
        message.replace(message.indexOf(QLatin1String("%s")), 2, Value->ClassName());
        message.replace(message.indexOf(QLatin1String("%s")), 2, QStringLiteral("TPmCustomListProvider"));
        throw EDatabaseError(message);
    }
    TPmCustomDataSet::SetDataProvider(Value);
}

bool TPmCustomDataList::RefersTo(const TComponent* AComponent) const
{
    // The list component also counts as referenced, so ReleaseComponent keeps its free
    // notification while FListComponent still points to it.
    return TPmCustomDataSet::RefersTo(AComponent) || (AComponent && AComponent == FListComponent);
}

void TPmCustomDataList::SetListComponent(TComponent* Value)
{
    if (Value == FListComponent)
        return;
    // Setting a component requires an inactive dataset, while clearing one closes the dataset
    // first. SetListPropName follows the same rule for the path.
    if (Value)
        CheckInactive();
    else
        Close();
    TComponent* old = FListComponent;
    FListComponent = Value;
    // The old component is released only after FListComponent is replaced, because RefersTo would
    // otherwise still report it and its notification would be kept.
    ReleaseComponent(old);
    if (Value)
        Value->FreeNotification(this);
    // The field definitions and the instance both depend on the component, so both are rebuilt. At
    // design time ResetDataInstance may also choose a path.
    ResetFieldDefs();
    ResetDataInstance();
}

void TPmCustomDataList::SetListPropName(const QString& Value)
{
    if (Value == FListPropName)
        return;
    if (!Value.isEmpty())
        CheckInactive();
    else
        Close();
    FListPropName = Value;
    ResetFieldDefs();
    ResetDataInstance();
}

void TPmCustomDataList::SetDataSetField(TDataSetField* Value)
{
    // Becoming nested drops the component and the path, because the instance then comes from the
    // parent's current record instead.
    if (Value && Value != DataSetField()) {
        Close();
        TComponent* old = FListComponent;
        FListComponent = nullptr;
        FListPropName.clear();
        ReleaseComponent(old);
    }
    TPmCustomDataSet::SetDataSetField(Value);
}

bool TPmCustomDataList::IsOfDataClass(const TObject* Object) const
{
    if (!Object)
        return false;
    const TClass dataClass = DataProvider() ? DataProvider()->DataClass() : nullptr;
    // Without a provider data class, every non-null object qualifies.
    return !dataClass || Object->InheritsFrom(dataClass);
}

TObject* TPmCustomDataList::GetListInstance()
{
    if (!FListComponent || !DataProvider())
        return nullptr;
    // An empty path means the component itself is the instance, provided it is of the data class.
    if (FListPropName.isEmpty())
        return IsOfDataClass(FListComponent) ? FListComponent : nullptr;
    // Every segment except the last must be a non-null object property. For example, "Owner.Items"
    // reads Owner from the component in the loop, then reads Items from Owner below.
    const QStringList parts = FListPropName.split(u'.');
    TObject* current = FListComponent;
    for (int i = 0; i + 1 < parts.size(); ++i) {
        PPropInfo info = GetPropInfo(current, parts[i]);
        if (!info || info->Kind() != tkClass)
            return nullptr;
        current = GetObjectProp(current, info);
        if (!current)
            return nullptr;
    }
    const QString& last = parts.last();
    // The last segment is tried first as an object property and then as a property registered in
    // PmProp's property list. Either result must pass IsOfDataClass.
    if (PPropInfo info = GetPropInfo(current, last); info && info->Kind() == tkClass) {
        TObject* value = GetObjectProp(current, info);
        return IsOfDataClass(value) ? value : nullptr;
    }
    TObject* value = PmProp::PropertyList().GetPropertyObject(current, last);
    return IsOfDataClass(value) ? value : nullptr;
}

QString TPmCustomDataList::GetListClassName()
{
    // The base DataInstance also rebinds a shared provider. Nothing bound gives an empty name.
    auto* instance = static_cast<TObject*>(TPmCustomDataSet::DataInstance());
    return instance ? instance->ClassName() : QString();
}

namespace {

// The object properties of Object whose value is of DataClass, as paths;
// descends into persistent sub-objects that are not containers themselves.
void CollectListPaths(QStringList& List, TObject* Object, TClass DataClass, const QString& Prefix,
                      QSet<const TObject*>& Visited)
{
    // Visited stops sub-objects that refer to each other from recursing forever and from being
    // listed twice.
    if (!Object || Visited.contains(Object))
        return;
    Visited.insert(Object);
    for (PPropInfo info : GetPropList(Object)) {
        if (info->Kind() != tkClass)
            continue;
        TObject* value = GetObjectProp(Object, info);
        if (!value)
            continue;
        const QString path = Prefix + info->Name();
        if (!DataClass || value->InheritsFrom(DataClass))
            List.append(path);
        // Components, string lists and collections are never descended into, so their own object
        // properties are never offered as paths.
        if (value->InheritsFrom(ClassOf<TPersistent>()) && !value->InheritsFrom(ClassOf<TComponent>())
            && !value->InheritsFrom(ClassOf<TStrings>()) && !value->InheritsFrom(ClassOf<TWideStrings>())
            && !value->InheritsFrom(ClassOf<TCollection>()))
            CollectListPaths(List, value, DataClass, path + u'.', Visited);
    }
}

}  // namespace

void TPmCustomDataList::DoGetListPropNames(QStringList& List)
{
    if (!FListComponent)
        return;
    // Object-property paths come first. Names registered for the component's class are appended
    // after them, filtered by the same data class.
    const TClass dataClass = DataProvider() ? DataProvider()->DataClass() : nullptr;
    QSet<const TObject*> visited;
    CollectListPaths(List, FListComponent, dataClass, QString(), visited);
    PmProp::PropertyList().GetRegisteredPropNames(List, FListComponent->ClassType(), dataClass);
}

void TPmCustomDataList::ResetDataInstance()
{
    TPmCustomDataSet::ResetDataInstance();
    const bool designing = ComponentState() & csDesigning;
    // At design time a missing provider or component also clears a path that can no longer apply.
    if (!DataProvider() || !FListComponent) {
        if (designing)
            FListPropName.clear();
        return;
    }
    // A path is guessed only at design time, and only when exactly one candidate exists. For
    // example, two matching properties leave the path empty, and no instance is bound.
    if (FListPropName.isEmpty() && !IsOfDataClass(FListComponent)) {
        if (!designing)
            return;
        QStringList names;
        DoGetListPropNames(names);
        if (names.size() != 1)
            return;
        FListPropName = names.first();
    }
    // A path that does not resolve to an instance of the data class is cleared rather than kept.
    if (TObject* instance = GetListInstance())
        SetDataInstance(instance);
    else
        FListPropName.clear();
}

void TPmCustomDataList::DoInitInstance(void*& DataInstance, TClass& ItemClass)
{
    if (!OnInitInstance)
        return;
    // The handler may replace the instance through the reference, and whatever it leaves is
    // written back for the caller.
    auto* instance = static_cast<TObject*>(DataInstance);
    OnInitInstance(this, instance, ItemClass);
    DataInstance = instance;
}

void TPmCustomDataList::Notification(TComponent* AComponent, TOperation Operation)
{
    if (Operation == opRemove && AComponent && AComponent == FListComponent) {
        // The instance may be part of the component: close while both are whole.
        try {
            Close();
        } catch (...) {
        }
        // The definitions and the instance are dropped directly. An error from the close is
        // swallowed so that the removal always completes.
        FListComponent = nullptr;
        FieldDefs()->Clear();
        BindDataInstance(nullptr);
    }
    TPmCustomDataSet::Notification(AComponent, Operation);
}

// ---- TPmDataList ----

TPmDataList::TPmDataList(TComponent* AOwner) : TPmCustomDataList(AOwner)
{
}

}  // namespace PmList

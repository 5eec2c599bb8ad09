// Providers over containers that cannot take new items: a dataset's fields,
// a component's owned components, a windowed control's child controls and
// the screen's open forms.

#include "pack/data/PmList.h"

#include "platform/db/Field.h"
#include "platform/db/FieldLists.h"
#include "platform/ui/ControlContainer.h"

namespace PmList {

namespace {

// When the control framework gives no class, TComponent is used instead.
TClass OrComponent(TClass AClass)
{
    return AClass ? AClass : ClassOf<TComponent>();
}

}  // namespace

// Every insert through these providers ends in CancelOperation; nothing is added here.
void TPmReadOnlyListProvider::InsertItem(int Index)
{
    CancelOperation();
}

// Deletes are cancelled the same way; nothing is removed here.
void TPmReadOnlyListProvider::DeleteItem(int Index)
{
    CancelOperation();
}

// ---- TPmFieldsProvider ----

TPmFieldsProvider::TPmFieldsProvider(TComponent* AOwner) : TPmReadOnlyListProvider(AOwner)
{
}

TClass TPmFieldsProvider::GetDataClass() const
{
    return ClassOf<TFields>();
}

TClass TPmFieldsProvider::GetDefaultItemClass() const
{
    return ClassOf<TField>();
}

int TPmFieldsProvider::GetItemCount() const
{
    // Without a bound instance the count is 0.
    const auto* fields = static_cast<const TFields*>(InstanceObject());
    return fields ? fields->Count() : 0;
}

TObject* TPmFieldsProvider::GetItem(int Index) const
{
    return static_cast<const TFields*>(InstanceObject())->Fields(Index);
}

// ---- TPmComponentsProvider ----

TPmComponentsProvider::TPmComponentsProvider(TComponent* AOwner) : TPmReadOnlyListProvider(AOwner)
{
}

TClass TPmComponentsProvider::GetDataClass() const
{
    // Any component serves as the container: its owned components are the items, so data class and
    // item class are both TComponent.
    return ClassOf<TComponent>();
}

TClass TPmComponentsProvider::GetDefaultItemClass() const
{
    return ClassOf<TComponent>();
}

int TPmComponentsProvider::GetItemCount() const
{
    const auto* component = static_cast<const TComponent*>(InstanceObject());
    return component ? component->ComponentCount() : 0;
}

TObject* TPmComponentsProvider::GetItem(int Index) const
{
    return static_cast<const TComponent*>(InstanceObject())->Components(Index);
}

// ---- TPmControlsProvider ----

TPmControlsProvider::TPmControlsProvider(TComponent* AOwner) : TPmReadOnlyListProvider(AOwner)
{
}

TClass TPmControlsProvider::GetDataClass() const
{
    // The data class names the windowed control class, but CheckInstance tests for
    // IControlContainer.
    return ControlClasses().WinControl;
}

TClass TPmControlsProvider::GetDefaultItemClass() const
{
    return OrComponent(ControlClasses().Control);
}

void TPmControlsProvider::CheckInstance(void* Value) const
{
    // The base check runs first; then an object without IControlContainer raises InvalidClassType
    // with its class name and TWinControl as the expected class.
    TPmReadOnlyListProvider::CheckInstance(Value);
    auto* object = static_cast<TObject*>(Value);
    if (!dynamic_cast<IControlContainer*>(object))
        InvalidClassType(object->ClassName(), QStringLiteral("TWinControl"));
}

int TPmControlsProvider::GetItemCount() const
{
    // Unlike the fields and components providers, this casts dynamically, so an instance that is
    // not a container gives 0 items, and GetItem gives nullptr.
    const auto* container = dynamic_cast<const IControlContainer*>(InstanceObject());
    return container ? container->ControlCount() : 0;
}

TObject* TPmControlsProvider::GetItem(int Index) const
{
    const auto* container = dynamic_cast<const IControlContainer*>(InstanceObject());
    return container ? container->Controls(Index) : nullptr;
}

// ---- TPmScreenFormsProvider ----

TPmScreenFormsProvider::TPmScreenFormsProvider(TComponent* AOwner) : TPmReadOnlyListProvider(AOwner)
{
}

TClass TPmScreenFormsProvider::GetDataClass() const
{
    return ControlClasses().Screen;
}

TClass TPmScreenFormsProvider::GetDefaultItemClass() const
{
    return OrComponent(ControlClasses().Form);
}

void TPmScreenFormsProvider::CheckInstance(void* Value) const
{
    // This is the same two-step check as for controls, with IFormContainer and TScreen as the
    // expected class.
    TPmReadOnlyListProvider::CheckInstance(Value);
    auto* object = static_cast<TObject*>(Value);
    if (!dynamic_cast<IFormContainer*>(object))
        InvalidClassType(object->ClassName(), QStringLiteral("TScreen"));
}

int TPmScreenFormsProvider::GetItemCount() const
{
    // The screen's open forms are the items; an instance without IFormContainer counts as empty.
    const auto* screen = dynamic_cast<const IFormContainer*>(InstanceObject());
    return screen ? screen->FormCount() : 0;
}

TObject* TPmScreenFormsProvider::GetItem(int Index) const
{
    const auto* screen = dynamic_cast<const IFormContainer*>(InstanceObject());
    return screen ? screen->Forms(Index) : nullptr;
}

}  // namespace PmList

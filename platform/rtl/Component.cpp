#include "platform/rtl/Component.h"

#include <algorithm>
#include <memory>

// ---- loading brackets ----
//
// Open brackets are few (usually one, around building a form), so a plain
// list is searched; each knows its root and the components that joined it.

namespace {

struct TLoadBracket
{
    TComponent* Root;
    int Depth = 1;
    bool Closing = false;
    std::vector<TComponent*> Members;
};

std::vector<std::unique_ptr<TLoadBracket>>& Brackets()
{
    static std::vector<std::unique_ptr<TLoadBracket>> brackets;
    return brackets;
}

TLoadBracket* BracketOfRoot(const TComponent* root)
{
    for (auto& b : Brackets())
        if (b->Root == root && !b->Closing)
            return b.get();
    return nullptr;
}

// The open bracket whose root owns `owner` (or is it).
TLoadBracket* BracketFor(const TComponent* owner)
{
    for (const TComponent* c = owner; c; c = c->Owner())
        if (TLoadBracket* b = BracketOfRoot(c))
            return b;
    return nullptr;
}

void ForgetLoading(const TComponent* component)
{
    for (auto& b : Brackets()) {
        auto& m = b->Members;
        m.erase(std::remove(m.begin(), m.end(), component), m.end());
        if (b->Root == component)
            b->Root = nullptr;
    }
}

QString IndexError(int index)
{
    return QStringLiteral("List index out of bounds (%1)").arg(index);
}

} // namespace

bool IsValidIdent(const QString& Ident)
{
    if (Ident.isEmpty())
        return false;
    if (!(Ident[0].isLetter() || Ident[0] == u'_'))
        return false;
    return std::all_of(Ident.begin() + 1, Ident.end(),
                       [](QChar c) { return c.isLetterOrNumber() || c == u'_'; });
}

// ---- construction and destruction ----

TComponent::TComponent(TComponent* AOwner)
{
    if (AOwner) {
        if (AOwner->FComponentState.testFlag(csLoading))
            if (TLoadBracket* bracket = BracketFor(AOwner)) {
                FComponentState |= csLoading | csReading;
                bracket->Members.push_back(this);
            }
        AOwner->InsertComponent(this);
    }
}

TComponent::~TComponent()
{
    // A component deleted directly still sends its notifications; its
    // descendants' parts are gone by now, so receivers see a TComponent.
    TComponent::BeforeDestruction();
    if (FComponentState.testFlag(csLoading))
        ForgetLoading(this);
}

void TComponent::BeforeDestruction()
{
    if (FDestroyStarted)
        return;
    FDestroyStarted = true;
    Destroying();
    RemoveFreeNotifications();
    DestroyComponents();
    if (FOwner)
        FOwner->RemoveComponent(this);
}

void TComponent::Destroying()
{
    if (FComponentState.testFlag(csDestroying))
        return;
    FComponentState |= csDestroying;
    for (TComponent* c : FComponents)
        c->Destroying();
}

void TComponent::DestroyComponents()
{
    // Each component leaves the list itself (through RemoveComponent, which
    // tells this component and the remaining ones), the last created first.
    while (!FComponents.empty()) {
        TComponent* instance = FComponents.back();
        instance->Free();
        // A component whose BeforeDestruction was already run by someone
        // else but is still listed must not stop the loop.
        if (!FComponents.empty() && FComponents.back() == instance)
            Remove(instance);
    }
}

// ---- ownership ----

TComponent* TComponent::Components(int Index) const
{
    if (Index < 0 || Index >= ComponentCount())
        throw EListError(IndexError(Index));
    return FComponents[size_t(Index)];
}

int TComponent::ComponentIndex() const
{
    if (!FOwner)
        return -1;
    auto& list = FOwner->FComponents;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : int(it - list.begin());
}

void TComponent::SetComponentIndex(int Value)
{
    int current = ComponentIndex();
    if (current < 0)
        return;
    auto& list = FOwner->FComponents;
    Value = std::clamp(Value, 0, int(list.size()) - 1);
    if (Value == current)
        return;
    list.erase(list.begin() + current);
    list.insert(list.begin() + Value, this);
}

TComponent* TComponent::FindComponent(const QString& AName) const
{
    if (AName.isEmpty())
        return nullptr;
    for (TComponent* c : FComponents)
        if (c->FName.compare(AName, Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

void TComponent::InsertComponent(TComponent* AComponent)
{
    if (!AComponent || AComponent->FOwner == this)
        return;
    ValidateRename(AComponent, QString(), AComponent->FName);
    if (AComponent->FOwner)
        AComponent->FOwner->RemoveComponent(AComponent);
    Insert(AComponent);
    if (FComponentState.testFlag(csDesigning))
        AComponent->SetDesigning(true);
    Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent)
{
    if (!AComponent || AComponent->FOwner != this)
        return;
    Notification(AComponent, opRemove);
    Remove(AComponent);
}

void TComponent::Insert(TComponent* AComponent)
{
    FComponents.push_back(AComponent);
    AComponent->FOwner = this;
}

void TComponent::Remove(TComponent* AComponent)
{
    auto it = std::find(FComponents.begin(), FComponents.end(), AComponent);
    if (it != FComponents.end())
        FComponents.erase(it);
    AComponent->FOwner = nullptr;
}

// ---- names ----

void TComponent::SetName(const QString& NewName)
{
    if (FName == NewName)
        return;
    if (!NewName.isEmpty() && !IsValidIdent(NewName))
        throw EComponentError(QStringLiteral("'%1' is not a valid component name").arg(NewName));
    if (FOwner)
        FOwner->ValidateRename(this, FName, NewName);
    else
        ValidateRename(nullptr, FName, NewName);
    ChangeName(NewName);
}

void TComponent::ValidateRename(TComponent* AComponent, const QString& CurName,
                                const QString& NewName) const
{
    if (AComponent && CurName.compare(NewName, Qt::CaseInsensitive) != 0) {
        TComponent* existing = FindComponent(NewName);
        if (existing && existing != AComponent)
            throw EComponentError(QStringLiteral("A component named %1 already exists").arg(NewName));
    }
}

// ---- state ----

void TComponent::IncludeState(TComponentState Flags)
{
    FComponentState |= (Flags & ~TComponentState(csDestroying));
}

void TComponent::ExcludeState(TComponentState Flags)
{
    FComponentState &= ~(Flags & ~TComponentState(csDestroying));
}

void TComponent::SetSubComponent(bool IsSubComponent)
{
    FComponentStyle.setFlag(csSubComponent, IsSubComponent);
}

void TComponent::SetDesigning(bool Value, bool SetChildren)
{
    FComponentState.setFlag(csDesigning, Value);
    if (SetChildren)
        for (TComponent* c : FComponents)
            c->SetDesigning(Value, true);
}

// ---- notification ----

TComponent::TFreeLink* TComponent::FindLink(const TComponent* AComponent)
{
    for (TFreeLink& link : FFreeNotifies)
        if (link.Other == AComponent)
            return &link;
    return nullptr;
}

void TComponent::DropLink(const TComponent* AComponent)
{
    FFreeNotifies.erase(std::remove_if(FFreeNotifies.begin(), FFreeNotifies.end(),
                                       [AComponent](const TFreeLink& l) { return l.Other == AComponent; }),
                        FFreeNotifies.end());
    if (FFreeNotifies.empty())
        FComponentState &= ~TComponentState(csFreeNotification);
}

void TComponent::FreeNotification(TComponent* AComponent)
{
    if (!AComponent || AComponent == this)
        return;
    // Kept on both sides whatever the owners (also among siblings of one
    // owner), so that each side can forget the other whichever goes first.
    if (TFreeLink* link = FindLink(AComponent))
        link->Watches = true;
    else
        FFreeNotifies.push_back({AComponent, true});
    if (!AComponent->FindLink(this))
        AComponent->FFreeNotifies.push_back({this, false});
    FComponentState |= csFreeNotification;
    AComponent->FComponentState |= csFreeNotification;
}

void TComponent::RemoveFreeNotification(TComponent* AComponent)
{
    if (!AComponent)
        return;
    TFreeLink* mine = FindLink(AComponent);
    if (!mine)
        return;
    mine->Watches = false;
    TFreeLink* theirs = AComponent->FindLink(this);
    if (!theirs || !theirs->Watches) {
        DropLink(AComponent);
        AComponent->DropLink(this);
    }
}

void TComponent::RemoveFreeNotifications()
{
    // The link is dropped on both sides before the message goes out, so an
    // override that forgets the inherited call cannot make this loop forever.
    while (!FFreeNotifies.empty()) {
        TComponent* other = FFreeNotifies.back().Other;
        DropLink(other);
        other->DropLink(this);
        other->Notification(this, opRemove);
    }
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation)
{
    if (Operation == opRemove && AComponent) {
        // AComponent is going: forget the link from both sides.
        DropLink(AComponent);
        AComponent->DropLink(this);
    }
    // Receivers may free components of this one: walk from the end and
    // re-clamp the index to the list as it is after each call.
    int i = int(FComponents.size()) - 1;
    while (i >= 0) {
        FComponents[size_t(i)]->Notification(AComponent, Operation);
        --i;
        if (i >= int(FComponents.size()))
            i = int(FComponents.size()) - 1;
    }
}

// ---- loading ----

void TComponent::Loaded()
{
    FComponentState &= ~TComponentState(csLoading);
}

namespace {

void CollectForLoading(TComponent* component, std::vector<TComponent*>& members)
{
    component->IncludeState(csLoading | csReading);
    members.push_back(component);
    for (int i = 0; i < component->ComponentCount(); ++i)
        CollectForLoading(component->Components(i), members);
}

} // namespace

void TComponent::BeginLoading()
{
    if (TLoadBracket* bracket = BracketOfRoot(this)) {
        ++bracket->Depth;
        return;
    }
    auto bracket = std::make_unique<TLoadBracket>();
    bracket->Root = this;
    CollectForLoading(this, bracket->Members);
    Brackets().push_back(std::move(bracket));
}

void TComponent::EndLoading()
{
    TLoadBracket* bracket = BracketOfRoot(this);
    if (!bracket || --bracket->Depth > 0)
        return;
    bracket->Closing = true;
    for (TComponent* c : bracket->Members)
        c->ExcludeState(csReading);
    // Members freed by an earlier Loaded leave the list (ForgetLoading), so
    // walk by index and look again after every call.
    for (size_t i = 0; i < bracket->Members.size(); ++i) {
        TComponent* c = bracket->Members[i];
        try {
            c->Loaded();
        } catch (const Exception& e) {
            c->FComponentState &= ~TComponentState(csLoading);
            ReportException(e);
        }
        if (i < bracket->Members.size() && bracket->Members[i] != c)
            --i;  // c was freed and removed: the next member moved into slot i
    }
    auto& all = Brackets();
    all.erase(std::remove_if(all.begin(), all.end(),
                             [bracket](const auto& b) { return b.get() == bracket; }),
              all.end());
}

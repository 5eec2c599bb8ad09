#pragma once
// TComponent: named objects in an ownership tree.
//
// A component created with an owner is kept in the owner's Components in
// creation order and destroyed with it. Free notification tells every
// component that asked (FreeNotification) and, through the owner, every
// sibling, that a component is going away; the message (Notification with
// opRemove) arrives while the freed component is still whole when it is freed
// with Free/FreeAndNil or by its owner, and before its memory is gone in any
// case. A link, once asked for by either side, tells each side when the
// other goes (as the platform does); it lasts until both sides have removed
// their request, so two components that watch each other may be freed in
// either order, also when a destructor drops its own request first.
//
// A loading bracket (BeginLoading/EndLoading, or TComponentLoading) marks a
// root component and everything it owns as loading; components created with a
// loading owner inside the bracket join it; closing the bracket calls Loaded
// on each of them in creation order, the root first. An exception raised by
// one Loaded is reported (ReportException) and the others still run.

#include "platform/rtl/Persistent.h"
#include "platform/rtl/Reflection.h"
#include "platform/rtl/Types.h"

#include <QFlags>
#include <vector>

enum TOperation { opInsert, opRemove };

enum TComponentStateFlag {
    csLoading = 0x0001,
    csReading = 0x0002,
    csWriting = 0x0004,
    csDestroying = 0x0008,
    csDesigning = 0x0010,
    csAncestor = 0x0020,
    csUpdating = 0x0040,
    csFixups = 0x0080,
    csFreeNotification = 0x0100,
    csInline = 0x0200,
    csDesignInstance = 0x0400,
};
using TComponentState = QFlags<TComponentStateFlag>;
Q_DECLARE_OPERATORS_FOR_FLAGS(TComponentState)

enum TComponentStyleFlag {
    csInheritable = 0x01,
    csCheckPropAvail = 0x02,
    csSubComponent = 0x04,
    csTransient = 0x08,
};
using TComponentStyle = QFlags<TComponentStyleFlag>;
Q_DECLARE_OPERATORS_FOR_FLAGS(TComponentStyle)

using TComponentClass = TClass;

class TComponent : public TPersistent
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(QString Name READ Name WRITE SetName STORED false)  // streamed with the component itself
    Q_PROPERTY(NativeInt Tag READ Tag WRITE SetTag)
    PM_DEFAULT(Tag, 0)
public:
    Q_INVOKABLE explicit TComponent(TComponent* AOwner = nullptr);
    ~TComponent() override;

    // ---- ownership ----
    TComponent* Owner() const { return FOwner; }
    int ComponentCount() const { return int(FComponents.size()); }
    TComponent* Components(int Index) const;  // EListError when out of range
    // Position in the owner's Components, -1 without owner.
    int ComponentIndex() const;
    void SetComponentIndex(int Value);
    // The owned component with that name (case-insensitive), nullptr when none.
    TComponent* FindComponent(const QString& AName) const;
    // Takes AComponent over from its current owner (if any); its name must be
    // free among this component's components.
    void InsertComponent(TComponent* AComponent);
    // Releases AComponent without freeing it; it then has no owner.
    void RemoveComponent(TComponent* AComponent);
    // Frees every owned component, the last created first.
    void DestroyComponents();
    // Marks this component and, recursively, its components as being destroyed.
    void Destroying();

    // ---- name and tag ----
    const QString& Name() const { return FName; }
    // A name must be empty or a valid identifier ("'%s' is not a valid component
    // name") and unique among the owner's components ("A component named %s
    // already exists"); both EComponentError.
    virtual void SetName(const QString& NewName);
    NativeInt Tag() const { return FTag; }
    void SetTag(NativeInt Value) { FTag = Value; }

    // ---- state ----
    TComponentState ComponentState() const { return FComponentState; }
    TComponentStyle ComponentStyle() const { return FComponentStyle; }
    // For brackets that stream or load components (csReading, csWriting,
    // csUpdating...); csDestroying is set only by destruction.
    void IncludeState(TComponentState Flags);
    void ExcludeState(TComponentState Flags);
    // Marks an owned component as a published part of its owner.
    void SetSubComponent(bool IsSubComponent);
    bool IsSubComponent() const { return FComponentStyle.testFlag(csSubComponent); }
    // Design mode for this component and, when SetChildren, its components.
    void SetDesigning(bool Value, bool SetChildren = true);

    // ---- free notification ----
    // Asks that AComponent be told (Notification opRemove) when this component
    // is freed, and this one when AComponent is freed.
    void FreeNotification(TComponent* AComponent);
    void RemoveFreeNotification(TComponent* AComponent);

    // ---- loading bracket ----
    void BeginLoading();
    void EndLoading();

    // ---- streaming ----
    // Whether a writer stores the owned component Child with this one. The
    // default stores every one that is not a sub-component (those are written
    // as properties); a class leaves out what it makes again at run time.
    virtual bool IsChildStored(const TComponent* Child) const { return !Child->IsSubComponent(); }

    // ---- parents (controls override) ----
    virtual TComponent* GetParentComponent() const { return nullptr; }
    virtual bool HasParent() const { return false; }

    TPersistent* GetOwner() const override { return FOwner; }
    QString GetNamePath() const override { return FName; }
    void BeforeDestruction() override;

protected:
    // AComponent was inserted into or is being removed from this component or
    // one that it watches. The default forgets the free-notification link on
    // opRemove and passes the message to every owned component; overrides
    // clear their references and call the inherited method.
    virtual void Notification(TComponent* AComponent, TOperation Operation);
    // Called when the loading bracket closes; the default clears csLoading.
    virtual void Loaded();
    // Checks a rename of AComponent among this component's components.
    virtual void ValidateRename(TComponent* AComponent, const QString& CurName,
                                const QString& NewName) const;
    void SetComponentStyle(TComponentStyle Value) { FComponentStyle = Value; }

private:
    friend class TComponentLoading;
    void Insert(TComponent* AComponent);
    void Remove(TComponent* AComponent);
    // One free-notification link as seen from this side: Watches is true
    // while Other asked to be told when this component goes.
    struct TFreeLink
    {
        TComponent* Other;
        bool Watches;
    };
    TFreeLink* FindLink(const TComponent* AComponent);
    void DropLink(const TComponent* AComponent);
    void RemoveFreeNotifications();
    void ChangeName(const QString& NewName) { FName = NewName; }

    TComponent* FOwner = nullptr;
    std::vector<TComponent*> FComponents;
    std::vector<TFreeLink> FFreeNotifies;
    QString FName;
    NativeInt FTag = 0;
    TComponentState FComponentState;
    TComponentStyle FComponentStyle = csInheritable;
    bool FDestroyStarted = false;
};

// The loading bracket as a scope: BeginLoading on construction, EndLoading on
// destruction (also when the scope is left by an exception).
class TComponentLoading
{
public:
    explicit TComponentLoading(TComponent* Root) : FRoot(Root) { FRoot->BeginLoading(); }
    ~TComponentLoading() { FRoot->EndLoading(); }
    TComponentLoading(const TComponentLoading&) = delete;
    TComponentLoading& operator=(const TComponentLoading&) = delete;

private:
    TComponent* FRoot;
};

// A valid identifier: a letter or "_" first, then letters, digits or "_".
bool IsValidIdent(const QString& Ident);

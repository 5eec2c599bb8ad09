/*
 * Tests TComponent ownership, naming, free notification, destruction and loading, using a TWatcher
 * fixture that holds a link to another component and writes "X forgot Y" and "X loaded" lines to a
 * shared log. Owners keep their components in order and find them by name without regard to case.
 * A freed component tells the components linked to it while it is still whole, and an owner's
 * destruction tells siblings and outside watchers. A loading bracket delays every Loaded call
 * until it closes, then calls them in creation order and reports errors without stopping. Assign
 * errors name both classes, or "nil" for a null source.
 */
#include "platform/rtl/Component.h"

#include "RtlFixtures.h"
#include "tests/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// The watcher writes to the caller's log; when an owner is given, the owner holds it.
TWatcher* MakeWatcher(TComponent* owner, const QString& name, QStringList* log)
{
    auto* w = new TWatcher(owner);
    w->SetName(name);
    w->Log = log;
    return w;
}

} // namespace

// FindComponent ignores case ("beta" finds Beta), and an empty name finds nothing.
// SetComponentIndex reorders the owner's list. RemoveComponent clears Owner, and InsertComponent
// sets it to the new owner.
TEST(ComponentTest, OwnerKeepsComponentsInCreationOrderAndFindsThemByName)
{
    TComponent owner(nullptr);
    auto* a = new TComponent(&owner);
    auto* b = new TComponent(&owner);
    a->SetName("Alpha");
    b->SetName("Beta");
    EXPECT_EQ(owner.ComponentCount(), 2);
    EXPECT_EQ(owner.Components(0), a);
    EXPECT_EQ(b->ComponentIndex(), 1);
    EXPECT_EQ(owner.FindComponent("beta"), b);
    EXPECT_EQ(owner.FindComponent(""), nullptr);
    EXPECT_THROW(owner.Components(2), EListError);

    b->SetComponentIndex(0);
    EXPECT_EQ(owner.Components(0), b);

    owner.RemoveComponent(a);
    EXPECT_EQ(a->Owner(), nullptr);
    EXPECT_EQ(owner.ComponentCount(), 1);
    TComponent other(nullptr);
    other.InsertComponent(a);
    EXPECT_EQ(a->Owner(), &other);

    b->SetTag(42);
    EXPECT_EQ(b->Tag(), 42);
    EXPECT_EQ(b->GetNamePath(), "Beta");
}

// Uniqueness under an owner ignores case, so GRID1 clashes with Grid1, and a leading digit is
// invalid. A component may change the case of its own name, and any number of components may have
// an empty name.
TEST(ComponentTest, NamesMustBeIdentifiersAndUniqueUnderTheOwner)
{
    TComponent owner(nullptr);
    auto* a = new TComponent(&owner);
    auto* b = new TComponent(&owner);
    a->SetName("Grid1");
    try {
        b->SetName("GRID1");
        FAIL();
    } catch (const EComponentError& e) {
        EXPECT_EQ(e.Message(), "A component named GRID1 already exists");
    }
    try {
        b->SetName("1Grid");
        FAIL();
    } catch (const EComponentError& e) {
        EXPECT_EQ(e.Message(), "'1Grid' is not a valid component name");
    }
    a->SetName("grid1");  // a rename of its own name's case is allowed
    EXPECT_EQ(a->Name(), "grid1");
    b->SetName("");       // empty names may repeat
    EXPECT_EQ(b->Name(), "");
    EXPECT_TRUE(IsValidIdent("_x9"));
    EXPECT_FALSE(IsValidIdent("a-b"));
}

// The watcher's link is cleared and logged exactly once. The log shows the target's name and
// class, which were read during the notification.
TEST(ComponentTest, FreeNotificationArrivesWhileTheFreedComponentIsWhole)
{
    QStringList log;
    auto* watcher = MakeWatcher(nullptr, "Watcher", &log);
    auto* target = MakeWatcher(nullptr, "Target", &log);
    watcher->SetLink(target);
    target->Free();
    EXPECT_EQ(watcher->Link(), nullptr);
    EXPECT_EQ(log, QStringList({"Watcher forgot Target (TWatcher)"}));
    watcher->Free();
}

TEST(ComponentTest, MutualLinksSurviveEitherOrderOfDestruction)
{
    // Both destruction orders are run. After the first delete the survivor's link is already
    // cleared, which is why the second delete adds no log line.
    for (bool firstGoesFirst : {true, false}) {
        QStringList log;
        auto* a = MakeWatcher(nullptr, "A", &log);
        auto* b = MakeWatcher(nullptr, "B", &log);
        a->SetLink(b);
        b->SetLink(a);
        TWatcher* first = firstGoesFirst ? a : b;
        TWatcher* second = firstGoesFirst ? b : a;
        delete first;  // a plain delete notifies too
        EXPECT_EQ(second->Link(), nullptr);
        EXPECT_EQ(log.size(), 1);
        delete second;  // its destructor must not touch the freed one
        EXPECT_EQ(log.size(), 1);
    }
}

// peer has no free notification on source and learns of it only through the owner. The last check
// accepts either direction, because the test does not fix the order in which the owner frees its
// components.
TEST(ComponentTest, OwnerDestructionTellsSiblingsAndWatchersOfEachComponent)
{
    QStringList log;
    auto* outside = MakeWatcher(nullptr, "Outside", &log);
    {
        auto* form = new TComponent(nullptr);
        auto* source = MakeWatcher(form, "Source", &log);
        auto* grid = MakeWatcher(form, "Grid", &log);
        auto* peer = MakeWatcher(form, "Peer", &log);
        grid->SetLink(source);   // linked both ways among siblings
        source->SetLink(grid);
        peer->FSibling = source; // no free notification: told through the owner
        outside->SetLink(grid);
        form->Free();
        // The outside watcher forgot the grid; the others were told in time
        // (a dangling reference would have been read by their destructors).
    }
    EXPECT_EQ(outside->Link(), nullptr);
    EXPECT_TRUE(log.contains("Outside forgot Grid (TWatcher)"));
    EXPECT_TRUE(log.contains("Grid forgot Source (TWatcher)") || log.contains("Source forgot Grid (TWatcher)"));
    delete outside;
}

// The probe records its own destroying flag and its owner's, for removals of other components
// only.
TEST(ComponentTest, DestroyingMarksOwnedComponentsBeforeTheyGo)
{
    // A component told that a sibling goes can see that the whole owner is
    // being destroyed (and skip work that would be thrown away).
    struct TProbe : TComponent
    {
        using TComponent::TComponent;
        QStringList* Seen = nullptr;
        void Notification(TComponent* AComponent, TOperation Operation) override
        {
            TComponent::Notification(AComponent, Operation);
            if (Operation == opRemove && AComponent != this && Owner())
                Seen->append(QStringLiteral("%1/%2")
                                 .arg(ComponentState().testFlag(csDestroying))
                                 .arg(Owner()->ComponentState().testFlag(csDestroying)));
        }
    };
    QStringList seen;
    auto* owner = new TComponent(nullptr);
    auto* probe = new TProbe(owner);
    probe->Seen = &seen;
    // Creates and deletes a component at once, to give the probe an ordinary removal; that gives
    // "0/0", and the removal during owner->Free gives "1/1".
    delete new TComponent(owner);  // an ordinary removal first
    new TComponent(owner);
    EXPECT_FALSE(probe->ComponentState().testFlag(csDestroying));
    owner->Free();
    EXPECT_EQ(seen, QStringList({"0/0", "1/1"}));
}

// While the bracket is open, the owner has csLoading, components that already existed get
// csReading, and new ones, including Button, which is owned by Panel, get csLoading. Loaded runs
// only when the outer bracket closes, in creation order. Dropped, freed inside the bracket, is
// skipped. Afterwards the flags are cleared, and a later component is not loading.
TEST(ComponentTest, LoadingBracketCallsLoadedInCreationOrder)
{
    QStringList log;
    auto* form = MakeWatcher(nullptr, "Form", &log);
    auto* early = MakeWatcher(form, "Early", &log);  // existed before the bracket
    {
        TComponentLoading loading(form);
        EXPECT_TRUE(form->ComponentState().testFlag(csLoading));
        EXPECT_TRUE(early->ComponentState().testFlag(csReading));
        auto* panel = MakeWatcher(form, "Panel", &log);
        auto* button = MakeWatcher(panel, "Button", &log);
        auto* dropped = MakeWatcher(form, "Dropped", &log);
        EXPECT_TRUE(button->ComponentState().testFlag(csLoading));
        delete dropped;  // freed inside the bracket: never loaded
        form->BeginLoading();  // nested brackets close once
        form->EndLoading();
        EXPECT_TRUE(log.isEmpty());
    }
    EXPECT_EQ(log, QStringList({"Form loaded", "Early loaded", "Panel loaded", "Button loaded"}));
    EXPECT_FALSE(form->ComponentState().testFlag(csLoading));
    EXPECT_FALSE(early->ComponentState().testFlag(csReading));
    auto* later = MakeWatcher(form, "Later", &log);
    EXPECT_FALSE(later->ComponentState().testFlag(csLoading));
    delete form;
}

// The reporter is swapped for one that collects messages and is then restored. The exception from
// TFailing is reported, and "After" is still loaded.
TEST(ComponentTest, AnErrorInLoadedIsReportedAndTheRestStillLoad)
{
    struct TFailing : TComponent
    {
        using TComponent::TComponent;
        void Loaded() override
        {
            TComponent::Loaded();
            throw EDatabaseError("cannot open");
        }
    };
    QStringList reported;
    TExceptionReporter previous = SetExceptionReporter([&](const Exception& e) { reported.append(e.Message()); });
    QStringList log;
    auto* form = new TComponent(nullptr);
    form->BeginLoading();
    new TFailing(form);
    MakeWatcher(form, "After", &log);
    form->EndLoading();
    SetExceptionReporter(previous);
    EXPECT_EQ(reported, QStringList({"cannot open"}));
    EXPECT_EQ(log, QStringList({"After loaded"}));
    delete form;
}

// Design mode set on the owner reaches existing and later components. IncludeState sets csWriting
// but not csDestroying, and ExcludeState clears csWriting.
TEST(ComponentTest, StateFlagsAndDesignMode)
{
    TComponent owner(nullptr);
    auto* child = new TComponent(&owner);
    owner.SetDesigning(true);
    EXPECT_TRUE(child->ComponentState().testFlag(csDesigning));
    auto* later = new TComponent(&owner);
    EXPECT_TRUE(later->ComponentState().testFlag(csDesigning));
    child->SetSubComponent(true);
    EXPECT_TRUE(child->ComponentStyle().testFlag(csSubComponent));
    owner.IncludeState(csWriting | csDestroying);
    EXPECT_TRUE(owner.ComponentState().testFlag(csWriting));
    EXPECT_FALSE(owner.ComponentState().testFlag(csDestroying));
    owner.ExcludeState(csWriting);
    EXPECT_FALSE(owner.ComponentState().testFlag(csWriting));
}

// Assign with no supported pair throws EConvertError naming both class names, and names "nil" when
// the source is null.
TEST(PersistentTest, AssignWithoutAKnownPairRaisesTheAssignError)
{
    TComponent a(nullptr), b(nullptr);
    try {
        a.Assign(&b);
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "Cannot assign a TComponent to a TComponent");
    }
    try {
        a.Assign(nullptr);
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "Cannot assign a nil to a TComponent");
    }
}

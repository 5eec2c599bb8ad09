/*
 * Tests the runtime class model built on TObject: class identity and ancestry walked through class
 * references, and checked casts that raise on a wrong class. It also covers construction from a
 * class reference for plain objects, components and collection items, plus a process-wide registry
 * looked up by name. TPlainNoCtor is a local gadget class used to show that virtual construction
 * refuses a class without a usable default constructor. The generated moc file included at the end
 * serves the Q_GADGET declared here.
 */
#include "platform/rtl/Object.h"

#include "RtlFixtures.h"
#include "tests/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Serves only to check that HasDefaultConstructor reports false for it and that CreateObject then
// raises EClassError.
class TPlainNoCtor : public TObject
{
    Q_GADGET PM_OBJECT
};

} // namespace

TEST(ObjectTest, ClassIdentityFollowsTheDynamicClass)
{
    TFixtureItem item;
    TObject* obj = &item;
    EXPECT_EQ(obj->ClassName(), "TFixtureItem");
    EXPECT_EQ(obj->ClassType(), ClassOf<TFixtureItem>());
    // ClassParent gives the direct ancestor. ClassParentOf returns nullptr for TObject, which ends
    // any walk up the chain.
    EXPECT_EQ(obj->ClassParent(), ClassOf<TFixtureBase>());
    EXPECT_EQ(ClassParentOf(ClassOf<TPersistent>()), ClassOf<TObject>());
    EXPECT_EQ(ClassParentOf(ClassOf<TObject>()), nullptr);
    EXPECT_TRUE(obj->InheritsFrom(ClassOf<TPersistent>()));
    EXPECT_TRUE(obj->InheritsFrom<TFixtureItem>());
    EXPECT_FALSE(obj->InheritsFrom<TComponent>());
    // The arguments run (class, ancestor): a TPersistent is not a TFixtureItem, and a null class
    // inherits from nothing.
    EXPECT_FALSE(InheritsFrom(ClassOf<TPersistent>(), ClassOf<TFixtureItem>()));
    EXPECT_FALSE(InheritsFrom(nullptr, ClassOf<TObject>()));
    EXPECT_EQ(ClassNameOf(nullptr), "");
}

TEST(ObjectTest, CheckedCastsRaiseInvalidClassTypecast)
{
    TFixtureItem item;
    TObject* obj = &item;
    // As returns the same pointer on success and passes nullptr through unchanged. DynamicAs
    // returns nullptr for a wrong class where As raises.
    EXPECT_EQ(As<TFixtureBase>(obj), &item);
    EXPECT_EQ(As<TComponent>(static_cast<TObject*>(nullptr)), nullptr);
    EXPECT_TRUE(Is<TPersistent>(obj));
    EXPECT_FALSE(Is<TPersistent>(nullptr));
    EXPECT_EQ(DynamicAs<TComponent>(obj), nullptr);
    try {
        As<TComponent>(obj);
        FAIL() << "cast should fail";
    } catch (const EInvalidCast& e) {
        EXPECT_EQ(e.Message(), "Invalid class typecast");
    }
}

TEST(ObjectTest, VirtualConstructionRunsTheMostDerivedConstructor)
{
    std::unique_ptr<TObject> plain(CreateObject(ClassOf<TFixtureItem>()));
    EXPECT_EQ(plain->ClassType(), ClassOf<TFixtureItem>());
    // A Count of 7 shows that the TFixtureItem constructor ran, and not just the TObject one.
    EXPECT_EQ(static_cast<TFixtureItem*>(plain.get())->Count(), 7);

    TComponent owner(nullptr);
    // The owner given to CreateComponent takes in the new component, so its ComponentCount becomes
    // 1.
    TComponent* created = CreateComponent(ClassOf<TWatcher>(), &owner);
    EXPECT_EQ(created->ClassName(), "TWatcher");
    EXPECT_EQ(created->Owner(), &owner);
    EXPECT_EQ(owner.ComponentCount(), 1);

    TCollection collection(ClassOf<TFixtureCollectionItem>());
    TCollectionItem* item = CreateCollectionItem(ClassOf<TFixtureCollectionItem>(), &collection);
    EXPECT_EQ(item->ClassName(), "TFixtureCollectionItem");
    EXPECT_EQ(item->Collection(), &collection);
}

TEST(ObjectTest, VirtualConstructionRefusesUnsuitableClasses)
{
    EXPECT_FALSE(HasDefaultConstructor(ClassOf<TPlainNoCtor>()));
    EXPECT_THROW(CreateObject(ClassOf<TPlainNoCtor>()), EClassError);
    // TFixtureItem is no TComponent, so component construction refuses it even though plain
    // construction accepts it.
    EXPECT_THROW(CreateComponent(ClassOf<TFixtureItem>(), nullptr), EClassError);
    EXPECT_THROW(CreateObject(nullptr), EClassError);
}

TEST(ObjectTest, ClassRegistryFindsByNameIgnoringCase)
{
    // The registry is process-wide, so the test unregisters at the end to leave it as it was.
    // GetClass returns nullptr for an unknown name, while FindClass raises EClassNotFound.
    RegisterClass(ClassOf<TWatcher>());
    EXPECT_EQ(GetClass("twatcher"), ClassOf<TWatcher>());
    EXPECT_EQ(GetClass("TNoSuchClass"), nullptr);
    try {
        FindClass("TNoSuchClass");
        FAIL();
    } catch (const EClassNotFound& e) {
        EXPECT_EQ(e.Message(), "Class TNoSuchClass not found");
    }
    UnRegisterClass(ClassOf<TWatcher>());
    EXPECT_EQ(GetClass("TWatcher"), nullptr);
}

TEST(ObjectTest, AnItemCostsOneVtablePointer)
{
    class TBare : public TObject {};
    // Both sizes equal one pointer, so TObject and TPersistent add no data member beyond the
    // vtable pointer.
    EXPECT_EQ(sizeof(TBare), sizeof(void*));
    EXPECT_EQ(sizeof(TPersistent), sizeof(void*));
}

#include "ObjectTest.moc"

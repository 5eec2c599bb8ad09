/*
 * Tests the pointer list TList, the owning TObjectList and the typed templates TListOf and
 * TObjectListOf. TCounted bumps a shared counter in its destructor, so each test can tell exactly
 * when a list frees an item and that it frees it only once. The tests cover edits and index
 * errors, ownership on Delete, Extract, SetItems and list destruction, borrowing lists that free
 * nothing, and class lookup by exact class or descendant.
 */
#include "platform/rtl/Lists.h"

#include "RtlFixtures.h"
#include "tests/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Counts its destructions, to prove ownership frees exactly once.
class TCounted : public TObject
{
public:
    // Value serves as a sort key in the typed-list test. The counter must outlive the object,
    // since the destructor writes through it.
    explicit TCounted(int* counter, int value = 0) : Value(value), FCounter(counter) {}
    ~TCounted() override { ++*FCounter; }
    int Value;

private:
    int* FCounter;
};

} // namespace

TEST(ListsTest, PointerListEditsAndIndexErrors)
{
    TList list;
    int a = 1, b = 2, c = 3;
    list.Add(&a);
    list.Add(&c);
    list.Insert(1, &b);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.IndexOf(&b), 1);
    // Move(0, 2) on [a, b, c] takes a out and puts it at the end, giving [b, c, a]. Exchange(0, 1)
    // then gives [c, b, a].
    list.Move(0, 2);
    EXPECT_EQ(list.First(), &b);
    EXPECT_EQ(list.Last(), &a);
    list.Exchange(0, 1);
    EXPECT_EQ(list[0], &c);
    EXPECT_EQ(list.Remove(&c), 0);
    EXPECT_EQ(list.Remove(&c), -1);
    // After removing c the list is [b, a]. SetCount(4) pads it with two null entries, and Pack
    // removes them, bringing the count back to 2.
    list.SetCount(4);
    list.Pack();
    EXPECT_EQ(list.Count(), 2);
    try {
        // Only indices 0 and 1 are valid here, so 2 raises EListError with the bad index in the
        // message.
        list.Items(2);
        FAIL();
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), "List index out of bounds (2)");
    }
    // The comparer returns negative, zero or positive like a subtraction, so sorting [b, a] by
    // value gives [a, b].
    list.Sort([](void* x, void* y) { return *static_cast<int*>(x) - *static_cast<int*>(y); });
    EXPECT_EQ(list[0], &a);
    TList empty;
    EXPECT_THROW(empty.First(), EListError);
}

TEST(ListsTest, ObjectListFreesOwnedObjectsExactlyOnce)
{
    int freed = 0;
    {
        TObjectList list;
        EXPECT_TRUE(list.OwnsObjects());
        auto* kept = new TCounted(&freed);
        list.Add(new TCounted(&freed));
        list.Add(kept);
        list.Add(new TCounted(&freed));
        // The list owns its objects, so Delete frees the removed one and freed becomes 1.
        list.Delete(0);
        EXPECT_EQ(freed, 1);
        // Extract hands the object back without freeing it, so the test owns kept from here on and
        // deletes it itself below.
        EXPECT_EQ(list.Extract(kept), kept);
        EXPECT_EQ(freed, 1);
        // After the Delete and the Extract only the third object is left, at index 0, and
        // replacing it frees it.
        list.SetItems(0, new TCounted(&freed));  // the replaced one is freed
        EXPECT_EQ(freed, 2);
        list.Add(new TCounted(&freed));
        delete kept;
        EXPECT_EQ(freed, 3);
    }
    // Leaving the scope destroys the list, which frees its two remaining items: 3 + 2 = 5.
    EXPECT_EQ(freed, 5);

    // With false the list does not own its items, so Clear leaves the stack object alive and freed
    // stays at 5.
    TObjectList borrowed(false);
    TCounted stays(&freed);
    borrowed.Add(&stays);
    borrowed.Clear();
    EXPECT_EQ(freed, 5);
}

TEST(ListsTest, TypedListsAreClassesOfTheirOwn)
{
    int freed = 0;
    auto* owning = new TObjectListOf<TFixtureItem>;
    owning->Add(new TFixtureItem);
    owning->Add(new TFixtureItem);
    owning->Items(1)->SetCaption("second");
    int seen = 0;
    for (TFixtureItem* item : *owning)
        seen += item->Caption() == "second";
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(TObjectListOf<TFixtureItem>::ItemClass(), ClassOf<TFixtureItem>());

    TObject* asObject = owning;
    EXPECT_TRUE(Is<TObjectList>(asObject));
    EXPECT_TRUE(dynamic_cast<TObjectListOf<TFixtureItem>*>(asObject));
    EXPECT_FALSE(dynamic_cast<TListOf<TFixtureItem>*>(asObject));
    EXPECT_FALSE(dynamic_cast<TObjectListOf<TFixtureBase>*>(asObject));
    delete owning;

    TListOf<TCounted> plain;
    TCounted x(&freed, 2), y(&freed, 1);
    plain.Add(&x);
    plain.Add(&y);
    plain.Sort([](TCounted* a, TCounted* b) { return a->Value - b->Value; });
    EXPECT_EQ(plain.First(), &y);
    plain.Clear();
    EXPECT_EQ(freed, 0);
}

TEST(ListsTest, FindInstanceOfExactOrDescendant)
{
    TObjectList list;
    list.Add(new TFixtureBase);
    list.Add(new TFixtureItem);
    EXPECT_EQ(list.FindInstanceOf(ClassOf<TFixtureItem>()), 1);
    EXPECT_EQ(list.FindInstanceOf(ClassOf<TFixtureBase>(), false, 1), 1);
    EXPECT_EQ(list.FindInstanceOf(ClassOf<TComponent>(), false), -1);
}

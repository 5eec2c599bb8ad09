/*
 * Tests TCollection behaviour through a fixture item class with a caption and TLoggingCollection,
 * which records each notification as a string in Log. They cover creation through the item class,
 * IDs that survive moves and are not reused, batching of changes inside nested
 * BeginUpdate/EndUpdate, the order of delete and clear notices, and Assign and moving items
 * between collections. Captions and AddCaption let a test compare item order as a string list.
 */
#include "platform/rtl/Collection.h"

#include "RtlFixtures.h"
#include "tests/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Reads the items in index order, so a comparison also checks their order after moves.
QStringList Captions(const TCollection& c)
{
    QStringList result;
    for (int i = 0; i < c.Count(); ++i)
        result.append(c.ItemAs<TFixtureCollectionItem>(i)->Caption());
    return result;
}

TFixtureCollectionItem* AddCaption(TCollection& c, const QString& caption)
{
    auto* item = c.AddItem<TFixtureCollectionItem>();
    item->SetCaption(caption);
    return item;
}

} // namespace

// Add builds an instance of ItemClass, places it at index 0, and logs "added" before one "update
// all". A class that is not a collection item is refused with EClassError.
TEST(CollectionTest, AddCreatesTheItemClassAndAnnouncesTheWholeItem)
{
    TLoggingCollection c;
    EXPECT_EQ(c.ItemClass(), ClassOf<TFixtureCollectionItem>());
    TCollectionItem* item = c.Add();
    EXPECT_EQ(item->ClassName(), "TFixtureCollectionItem");
    EXPECT_EQ(item->Collection(), &c);
    EXPECT_EQ(item->Index(), 0);
    EXPECT_EQ(c.Log, QStringList({"added TFixtureCollectionItem #0", "update all"}));
    EXPECT_THROW(TCollection(ClassOf<TComponent>()), EClassError);
}

// IDs follow creation, not position. a, b and d get 0, 1 and 2, and x, inserted at index 2, gets
// 3. After the exchange the order is d, c, b, a, so Delete(1) removes x (ID 3), and the next item
// gets 4 rather than reusing 3.
TEST(CollectionTest, MovesKeepIdsAndIdsAreNeverReused)
{
    TCollection c(ClassOf<TFixtureCollectionItem>());
    auto* a = AddCaption(c, "a");
    auto* b = AddCaption(c, "b");
    auto* d = AddCaption(c, "d");
    auto* x = static_cast<TFixtureCollectionItem*>(c.Insert(2));
    x->SetCaption("c");
    EXPECT_EQ(Captions(c), QStringList({"a", "b", "c", "d"}));
    EXPECT_EQ(x->ID(), 3);

    a->SetIndex(3);
    EXPECT_EQ(Captions(c), QStringList({"b", "c", "d", "a"}));
    EXPECT_EQ(a->ID(), 0);
    EXPECT_EQ(c.FindItemID(0), a);
    EXPECT_EQ(c.FindItemID(1), b);
    // Valid indices for four items are 0 to 3.
    EXPECT_THROW(a->SetIndex(4), EListError);

    c.Exchange(0, 2);
    EXPECT_EQ(Captions(c), QStringList({"d", "c", "b", "a"}));
    EXPECT_EQ(d->ID(), 2);

    c.Delete(1);
    EXPECT_EQ(c.FindItemID(3), nullptr);
    EXPECT_EQ(AddCaption(c, "e")->ID(), 4);
    EXPECT_THROW(c.Items(9), EListError);
    EXPECT_THROW(c.Insert(-1), EListError);
}

// Inside the update, the add is logged but the caption change is not. Only the outer EndUpdate
// sends the single "update all". An extra EndUpdate leaves the count at 0. Outside an update,
// changing one item logs "update #1".
TEST(CollectionTest, NestedUpdatesReportOneWholeChange)
{
    TLoggingCollection c;
    AddCaption(c, "a");
    c.Log.clear();
    c.BeginUpdate();
    c.BeginUpdate();
    AddCaption(c, "b");
    c.ItemAs<TFixtureCollectionItem>(0)->SetCaption("A");
    c.EndUpdate();
    EXPECT_EQ(c.Log, QStringList({"added TFixtureCollectionItem #1"}));
    c.EndUpdate();
    EXPECT_EQ(c.Log.last(), "update all");
    EXPECT_EQ(c.Log.size(), 2);
    c.EndUpdate();  // never below zero
    EXPECT_EQ(c.UpdateCount(), 0);

    c.Log.clear();
    c.ItemAs<TFixtureCollectionItem>(1)->SetCaption("B");
    EXPECT_EQ(c.Log, QStringList({"update #1"}));
}

// Delete logs "deleting" and then "extracting". Clear extracts from the last item to the first
// with no "deleting" entries, followed by one "update all". The numbers 2 and 1 are b's and c's
// IDs, not their indices 0 and 1.
TEST(CollectionTest, DeleteAndClearNotifyWhileItemsAreWhole)
{
    TLoggingCollection c;
    AddCaption(c, "a");
    AddCaption(c, "b");
    AddCaption(c, "c");
    c.Log.clear();
    c.Delete(0);
    EXPECT_EQ(c.Log, QStringList({"deleting TFixtureCollectionItem #0", "extracting TFixtureCollectionItem #0",
                                  "update all"}));
    c.Log.clear();
    c.Clear();
    EXPECT_EQ(c.Count(), 0);
    EXPECT_EQ(c.Log, QStringList({"extracting TFixtureCollectionItem #2", "extracting TFixtureCollectionItem #1",
                                  "update all"}));

    // An item freed on its own leaves its collection.
    auto* item = AddCaption(c, "z");
    item->Free();
    EXPECT_EQ(c.Count(), 0);
}

// Assign replaces "old" with copies of x and y and sends one "update all". SetCollection moves an
// item to the end of the target, index 2. Assigning from a string list throws EConvertError.
TEST(CollectionTest, AssignCopiesItemsAndItemsMoveBetweenCollections)
{
    TCollection source(ClassOf<TFixtureCollectionItem>());
    AddCaption(source, "x");
    AddCaption(source, "y");
    TLoggingCollection target;
    AddCaption(target, "old");
    target.Log.clear();
    target.Assign(&source);
    EXPECT_EQ(Captions(target), QStringList({"x", "y"}));
    EXPECT_EQ(target.Log.count("update all"), 1);

    TCollectionItem* moved = source.Items(0);
    moved->SetCollection(&target);
    EXPECT_EQ(source.Count(), 1);
    EXPECT_EQ(target.Count(), 3);
    EXPECT_EQ(moved->Index(), 2);

    TStringList notACollection;
    EXPECT_THROW(target.Assign(&notACollection), EConvertError);
}

// With an empty caption, DisplayName falls back to the class name. With no owner, the name path is
// the collection's class name followed by the item's index.
TEST(CollectionTest, DisplayNameAndNamePath)
{
    TOwnedCollection c(nullptr, ClassOf<TFixtureCollectionItem>());
    auto* item = c.AddItem<TFixtureCollectionItem>();
    EXPECT_EQ(item->DisplayName(), "TFixtureCollectionItem");
    item->SetCaption("Name");
    EXPECT_EQ(item->DisplayName(), "Name");
    EXPECT_EQ(item->GetOwner(), &c);
    EXPECT_EQ(item->GetNamePath(), "TOwnedCollection[0]");
}

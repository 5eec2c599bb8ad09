// Provider-fed datasets: tables that own their items, lists, collections,
// the generic forms, data lists following a property path, nested datasets
// following their parent, and the lifetime rules between datasets,
// providers and instances.

#include "PmListFixtures.h"

#include "pack/data/PmList.h"
#include "pack/data/PmListGenerics.h"
#include "platform/db/Field.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/ObjectFields.h"
#include "platform/rtl/Filer.h"
#include "tests/TestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace PmList;

namespace {

// Fixture shared by the dataset tests. It snapshots the live TPvPerson count in SetUp, so
// LivePersons reports only the persons made during one test, whatever earlier tests left behind.
class PmListDataSetsTest : public ::testing::Test
{
protected:
    void SetUp() override { FLiveAtStart = TPvLiveCount::Of("TPvPerson"); }
    // Returns the difference from the snapshot. For example, with 3 persons alive at SetUp and 5
    // now, it returns 2; a test ends at 0 when every person it created was freed.
    int LivePersons() const { return TPvLiveCount::Of("TPvPerson") - FLiveAtStart; }

    // Reads one field from the first record to Eof as text, so Age 31 comes back as "31". It
    // leaves the cursor at Eof, and an empty dataset gives an empty list.
    static QStringList Column(TDataSet* DataSet, const QString& FieldName)
    {
        QStringList values;
        DataSet->First();
        while (!DataSet->Eof()) {
            values.append(DataSet->FieldByName(FieldName)->AsString());
            DataSet->Next();
        }
        return values;
    }

    // Append, fill Name and Age, then Post. If Post throws, the dataset stays in insert state and
    // the caller must Cancel.
    static void AppendPerson(TDataSet* DataSet, const QString& Name, int Age)
    {
        DataSet->Append();
        DataSet->FieldByName(QStringLiteral("Name"))->SetAsString(Name);
        DataSet->FieldByName(QStringLiteral("Age"))->SetAsInteger(Age);
        DataSet->Post();
    }

    int FLiveAtStart = 0;
};

// ---- tables ----

TEST_F(PmListDataSetsTest, TableOpensEmptyCreatesItemsOnInsertAndFreesThemWithItself)
{
    {
        // A table built with only an item class makes its own instance and provider, and owns the
        // items it creates.
        TPmTable table(nullptr, ClassOf<TPvPerson>());
        EXPECT_TRUE(table.InternalDataInstance());
        EXPECT_TRUE(table.InternalDataProvider());
        EXPECT_EQ(table.DataProvider()->Name(), QStringLiteral("InternalDataProvider"));
        table.Open();
        EXPECT_EQ(table.RecordCount(), 0);
        // Each Append/Post creates a new TPvPerson in the table's own list, so two appends give
        // two live persons.
        AppendPerson(&table, QStringLiteral("Ann"), 31);
        AppendPerson(&table, QStringLiteral("Bob"), 45);
        EXPECT_EQ(table.DataInstance()->Count(), 2);
        EXPECT_EQ(LivePersons(), 2);
        // Deleting the first record, Ann, frees her at once and leaves only Bob.
        table.First();
        table.Delete();
        EXPECT_EQ(LivePersons(), 1);
        EXPECT_EQ(Column(&table, "Name"), QStringList({"Bob"}));
        // The table owns its list and can insert into it, so its rows can be stored.
        EXPECT_TRUE(table.DataStored());
    }
    // Leaving the scope destroys the table, which must free Bob as well, so the count returns to
    // 0.
    EXPECT_EQ(LivePersons(), 0);
}

TEST_F(PmListDataSetsTest, TableKeepsItsPacketWhenStreamed)
{
    QTemporaryDir dir;
    TMemoryStream stream;
    {
        TPmTable table(nullptr, ClassOf<TPvPerson>());
        // The delimiter is set before saving, and it must survive the round trip through the
        // stream.
        table.DataFormat()->SetDelimiter(u';');
        table.Open();
        AppendPerson(&table, QStringLiteral("Ann"), 31);
        AppendPerson(&table, QStringLiteral("Bob"), 45);
        table.SaveToFile(dir.filePath(QStringLiteral("people.txt")));  // fills the packet kept with the table
        // The table is closed before it is streamed. The copy, built after the original is gone,
        // can only get its rows from the packet written into the stream.
        table.Close();
        WriteComponent(&stream, &table);
    }
    TPmTable copy(nullptr, ClassOf<TPvPerson>());
    // The stream is rewound so that ReadComponent starts at the written component.
    stream.SetPosition(0);
    ReadComponent(&stream, &copy);
    EXPECT_EQ(copy.DataFormat()->Delimiter(), u';');
    copy.Open();
    EXPECT_EQ(Column(&copy, "Name"), QStringList({"Ann", "Bob"}));
    // Integer ages come back as their text, "31" and "45", in insertion order.
    EXPECT_EQ(Column(&copy, "Age"), QStringList({"31", "45"}));
}

TEST_F(PmListDataSetsTest, TableKeepsItsListWhenSettingsChange)
{
    TPmTable table(nullptr, ClassOf<TPvPerson>());
    table.Open();
    AppendPerson(&table, QStringLiteral("Ann"), 31);
    table.SetItemClass(ClassOf<TPvEmployee>());  // a layout change closes the table
    EXPECT_FALSE(table.Active());
    // After reopening, the record appended as a person is still there, and the layout now comes
    // from TPvEmployee, which adds a Title field.
    table.Open();
    EXPECT_EQ(table.RecordCount(), 1);
    EXPECT_NE(table.FindField("Title"), nullptr);
    // A table accepts no provider other than the internal one it made for itself.
    EXPECT_THROW(table.SetDataProvider(new TPmListProvider(&table)), EDatabaseError);
}

TEST_F(PmListDataSetsTest, GenericTableAndListOverTypedLists)
{
    {
        // The generic table takes its item class from the template argument and needs no
        // constructor arguments.
        Generics::TPmTable<TPvPerson> table;
        table.Open();
        AppendPerson(&table, QStringLiteral("Ann"), 31);
        TObjectListOf<TPvPerson>* list = table.DataInstance();
        ASSERT_EQ(list->Count(), 1);
        EXPECT_EQ(list->Items(0)->FName, QStringLiteral("Ann"));
        // The generic provider names its smallest accepted container with the template argument.
        EXPECT_EQ(table.DataProvider()->MinDataClass(), QStringLiteral("TList<TPvPerson>"));
    }
    // The generic table frees its items when it leaves the scope, just like the plain table.
    EXPECT_EQ(LivePersons(), 0);

    TPvPerson ann(QStringLiteral("Ann"), 31);
    TListOf<TPvPerson> people;
    people.Add(&ann);
    // The generic list borrows a typed list that does not own Ann, so it can show her but cannot
    // create new items.
    Generics::TPmList<TPvPerson> list(nullptr, &people);
    list.Open();
    EXPECT_EQ(Column(&list, "Name"), QStringList({"Ann"}));
    list.Append();
    // Post is refused with EAbort because the list does not own its items. Cancel then leaves
    // insert state before Close.
    EXPECT_THROW(list.Post(), EAbort);
    list.Cancel();
    list.Close();

    // A list of another item type is refused.
    TListOf<TPvAddress> addresses;
    // The cast reaches the untyped SetDataInstance. A list whose item type differs from TPvPerson
    // is rejected there.
    EXPECT_THROW(static_cast<TPmCustomList&>(list).SetDataInstance(&addresses), EDatabaseError);
}

TEST_F(PmListDataSetsTest, ListRefusesInsertsIntoAListItDoesNotOwn)
{
    TPvPerson ann(QStringLiteral("Ann"), 31);
    TList people;
    people.Add(&ann);
    // A plain TList of borrowed items, with TPvPerson given as the item class.
    TPmList list(nullptr, &people, ClassOf<TPvPerson>());
    list.Open();
    list.Append();
    // Post aborts quietly, and neither the list nor the record count grows.
    EXPECT_THROW(list.Post(), EAbort);
    list.Cancel();
    EXPECT_EQ(people.Count(), 1);
    EXPECT_EQ(list.RecordCount(), 1);
}

TEST_F(PmListDataSetsTest, AssigningAnInstanceToAnOpenDatasetFails)
{
    TList first, second;
    TPmList list(nullptr, &first, ClassOf<TPvPerson>());
    list.Open();
    // FAIL runs only if SetDataInstance returns, so the catch checks both that it threw and what
    // the message says.
    try {
        list.SetDataInstance(&second);
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Cannot perform this operation on an open dataset")));
    }
    // The failed assignment leaves the original instance in place.
    EXPECT_EQ(list.DataInstance(), &first);
    list.SetDataInstance(&first);  // no change: allowed while open
    EXPECT_TRUE(list.Active());
}

TEST_F(PmListDataSetsTest, CollectionDataset)
{
    TCollection items(ClassOf<TPvItem>());
    // The collection knows its item class, so the dataset needs only the collection.
    TPmCollection dataSet(nullptr, &items);
    dataSet.Open();
    dataSet.Append();
    // Caption and Qty are the published properties of TPvItem, the collection's item class.
    dataSet.FieldByName("Caption")->SetAsString(QStringLiteral("bolt"));
    dataSet.FieldByName("Qty")->SetAsInteger(4);
    dataSet.Post();
    ASSERT_EQ(items.Count(), 1);
    // The posted Qty is written into the new collection item, so a record becomes an item.
    EXPECT_EQ(static_cast<TPvItem*>(items.Items(0))->FQty, 4);
    // The dataset reports the item class it took from the collection.
    EXPECT_EQ(dataSet.ItemClass(), ClassOf<TPvItem>());
}

TEST_F(PmListDataSetsTest, GenericArrayGrowsAndShrinksTheVariable)
{
    // The vector is the variable the array dataset edits in place. It holds one heap person, Ann.
    std::vector<TPvPerson*> people{new TPvPerson(QStringLiteral("Ann"), 31)};
    {
        Generics::TPmArray<TPvPerson> array(nullptr, &people);
        // The provider is kept so that ownership can be turned on later.
        auto* provider = array.ArrayProvider();
        EXPECT_EQ(provider->MinDataClass(), QStringLiteral("TArray<TPvPerson>"));
        array.Open();
        array.Append();
        EXPECT_THROW(array.Post(), EAbort);  // not owning
        array.Cancel();

        // Ownership is changed while the dataset is closed, then the dataset is reopened with the
        // new setting.
        array.Close();
        provider->SetOwnsObjects(true);
        array.Open();
        array.First();
        // Insert at the first record places Zoe before Ann, at index 0 of the vector.
        array.Insert();
        array.FieldByName("Name")->SetAsString(QStringLiteral("Zoe"));
        array.Post();
        ASSERT_EQ(people.size(), 2u);
        EXPECT_EQ(people[0]->FName, QStringLiteral("Zoe"));
        EXPECT_EQ(people[1]->FName, QStringLiteral("Ann"));
        // After the insert the order is Zoe, Ann, so Last is Ann. The owning provider erases her
        // from the vector and frees her, leaving Zoe alone.
        array.Last();
        array.Delete();
        EXPECT_EQ(people.size(), 1u);
        EXPECT_EQ(LivePersons(), 1);
    }
    // Destroying the array left Zoe alive in the vector, so she is freed here to bring the count
    // to 0.
    delete people[0];
    EXPECT_EQ(LivePersons(), 0);
}

TEST_F(PmListDataSetsTest, GenericObjectShowsOneObject)
{
    TPvEmployee boss;
    boss.FName = QStringLiteral("Eve");
    // The object is an employee, but the dataset is typed for TPvPerson.
    Generics::TPmObject<TPvPerson> object(nullptr, &boss);
    object.Open();
    EXPECT_EQ(object.RecordCount(), 1);
    EXPECT_EQ(object.FieldByName("Name")->AsString(), QStringLiteral("Eve"));
    EXPECT_EQ(object.FindField("Title"), nullptr);  // the item class is T, not the object's class
    // A single object cannot be removed from the dataset.
    EXPECT_THROW(object.Delete(), EAbort);
}

// ---- data lists ----

TEST_F(PmListDataSetsTest, DataListOverADatasetsFieldsShowsOneRowPerField)
{
    // The owner frees the source dataset and the data list at the end of the test.
    TComponent owner;
    auto* source = new TPmDataSet(&owner);
    source->FieldDefs()->Add(QStringLiteral("Id"), ftInteger);
    source->FieldDefs()->Add(QStringLiteral("Title"), ftString, 30);
    // AddAllFields turns the two definitions into field objects, and these are the items the data
    // list shows.
    source->AddAllFields();

    auto* dataList = new TPmDataList(&owner);
    dataList->SetDataProvider(new TPmFieldsProvider(&owner));
    // The instance is resolved from a component and a property name, here source->Fields().
    dataList->SetListComponent(source);
    dataList->SetListPropName(QStringLiteral("Fields"));
    EXPECT_EQ(dataList->DataInstance(), source->Fields());
    EXPECT_EQ(dataList->ListClassName(), QStringLiteral("TFields"));
    dataList->Open();
    EXPECT_EQ(Column(dataList, "FieldName"), QStringList({"Id", "Title"}));

    // The candidates for a fields provider on the source dataset.
    QStringList names;
    // Lists the source's properties whose container suits the fields provider, and only Fields
    // does.
    dataList->GetListPropNames(names);
    EXPECT_EQ(names, QStringList({"Fields"}));

    // A path that finds nothing is forgotten.
    dataList->Close();
    // The dataset is closed first, since an open dataset refuses a new instance. An unknown name
    // then clears both the path and the instance.
    dataList->SetListPropName(QStringLiteral("NoSuchThing"));
    EXPECT_TRUE(dataList->ListPropName().isEmpty());
    EXPECT_EQ(dataList->DataInstance(), nullptr);

    // Only list providers are accepted.
    EXPECT_THROW(dataList->SetDataProvider(new Generics::TPmArrayProvider<TPvPerson>(&owner)), EDatabaseError);
}

TEST_F(PmListDataSetsTest, DataListFollowsAPathOfObjectProperties)
{
    TComponent owner;
    // The order is owned by the owner but is deleted by hand later, so the data lists can see it
    // go.
    auto* order = new TPvOrder(&owner);
    // Add returns a TCollectionItem, which is cast to reach the item's caption.
    static_cast<TPvItem*>(order->Items()->Add())->FCaption = QStringLiteral("nut");
    order->Notes()->Add(QStringLiteral("fragile"));

    auto* items = new TPmDataList(&owner);
    items->SetDataProvider(new TPmCollectionProvider(&owner));
    items->SetListComponent(order);
    // The Items property gives the order's collection, and the collection provider shows its
    // items.
    items->SetListPropName(QStringLiteral("Items"));
    items->Open();
    EXPECT_EQ(Column(items, "Caption"), QStringList({"nut"}));

    auto* notes = new TPmDataList(&owner);
    notes->SetDataProvider(new TPmStringListProvider(&owner));
    notes->SetListComponent(order);
    QStringList candidates;
    // For a string-list provider only Notes qualifies. Items is a collection and is not offered.
    notes->GetListPropNames(candidates);
    EXPECT_EQ(candidates, QStringList({"Notes"}));
    notes->SetListPropName(QStringLiteral("Notes"));
    notes->Open();
    // String-list rows expose each line in the _Item field.
    EXPECT_EQ(Column(notes, "_Item"), QStringList({"fragile"}));

    // The list component going away closes and empties the data lists.
    delete order;
    // The freed order leaves its data lists closed, with no component and no instance.
    EXPECT_FALSE(items->Active());
    EXPECT_EQ(items->ListComponent(), nullptr);
    EXPECT_EQ(items->DataInstance(), nullptr);
}

// ---- nested datasets ----

class PmListNestedTest : public PmListDataSetsTest
{
protected:
    // The base SetUp runs first, so the live count is taken before the two persons below exist.
    void SetUp() override
    {
        PmListDataSetsTest::SetUp();
        // The table is default-constructed as a member, so its item class is set here before Open.
        FTable.SetItemClass(ClassOf<TPvPerson>());
        FTable.Open();
        AppendPerson(&FTable, QStringLiteral("Ann"), 31);
        AppendPerson(&FTable, QStringLiteral("Bob"), 45);
        // Ann gets two phone lines and Bob gets one, so the nested dataset can tell which parent
        // it follows.
        Person(0)->Phones()->SetText(QStringLiteral("111\n222\n"));
        Person(1)->Phones()->SetText(QStringLiteral("333\n"));
        // The cursor returns to Ann, so the nested dataset starts on her list.
        FTable.First();
    }

    TPvPerson* Person(int Index) { return static_cast<TPvPerson*>(FTable.DataInstance()->Items(Index)); }
    // Gets the dataset nested under the Phones field of the current table. The tests check the
    // result for null before they use it.
    TPmCustomDataSet* Phones()
    {
        auto* field = static_cast<TDataSetField*>(FTable.FieldByName(QStringLiteral("Phones")));
        return DynamicAs<TPmCustomDataSet>(field->NestedDataSet());
    }

    // A member table that owns the persons and frees them after each test.
    TPmTable FTable;
};

TEST_F(PmListNestedTest, NestedDatasetShowsTheCurrentParentsList)
{
    TPmCustomDataSet* phones = Phones();
    ASSERT_NE(phones, nullptr);
    EXPECT_TRUE(Is<TPmStringListProvider>(phones->DataProvider()));
    phones->Open();
    EXPECT_EQ(Column(phones, "_Item"), QStringList({"111", "222"}));
    // The field pointer is kept to show that a parent move rebinds the data without rebuilding the
    // fields.
    TField* item = phones->FieldByName("_Item");

    FTable.Next();
    EXPECT_EQ(Column(phones, "_Item"), QStringList({"333"}));
    EXPECT_EQ(phones->FieldByName("_Item"), item);  // re-bound, fields kept

    // A record appended in the nested dataset goes into the current parent's list, which is Bob's
    // here.
    phones->Append();
    phones->FieldByName("_Item")->SetAsString(QStringLiteral("444"));
    phones->Post();
    EXPECT_EQ(Person(1)->Phones()->ToStringList(), QStringList({"333", "444"}));
}

TEST_F(PmListNestedTest, NestedDatasetRecountsOnEveryParentMoveEvenForTheSameObject)
{
    // Two rows share one list object: a move between them keeps the instance
    // pointer, and the count must still be read again.
    TStrings* own = Person(1)->FPhones;
    Person(1)->FPhones = Person(0)->FPhones;
    TPmCustomDataSet* phones = Phones();
    phones->Open();
    EXPECT_EQ(phones->RecordCount(), 2);
    // The shared list grows to three lines. Moving to Bob keeps the same list pointer, and the
    // count must still show 3.
    Person(0)->Phones()->Add(QStringLiteral("999"));
    FTable.Next();
    EXPECT_EQ(phones->RecordCount(), 3);
    Person(1)->FPhones = own;
}

TEST_F(PmListNestedTest, NestedDatasetWithoutDefinitionsIsRebuiltWhenTheParentMoves)
{
    // The first row has no list at all: the nested dataset opens without fields.
    TStrings* first = Person(0)->FPhones;
    Person(0)->FPhones = nullptr;
    TPmCustomDataSet* phones = Phones();
    phones->Open();
    EXPECT_EQ(phones->RecordCount(), 0);
    EXPECT_EQ(phones->FieldCount(), 0);
    // Moving to Bob, who has a list, must rebuild the fields while the dataset stays open.
    FTable.Next();
    EXPECT_TRUE(phones->Active());
    EXPECT_EQ(Column(phones, "_Item"), QStringList({"333"}));
    Person(0)->FPhones = first;
}

TEST_F(PmListNestedTest, ObjectChildrenReadAndWriteThroughTheirPath)
{
    // Ann's address is set and Bob's is dropped, so Address.City is readable for one and a dead
    // path for the other.
    Person(0)->Address()->FCity = QStringLiteral("Oslo");
    Person(1)->DropAddress();
    // The cursor is repositioned after the objects were changed directly, so the fields read the
    // new values.
    FTable.First();
    // A dotted field name reads a property of an object property.
    EXPECT_EQ(FTable.FieldByName("Address.City")->AsString(), QStringLiteral("Oslo"));
    FTable.Edit();
    FTable.FieldByName("Address.City")->SetAsString(QStringLiteral("Bergen"));
    FTable.Post();
    EXPECT_EQ(Person(0)->Address()->FCity, QStringLiteral("Bergen"));

    // With no address, the path reads null.
    FTable.Next();
    EXPECT_TRUE(FTable.FieldByName("Address.City")->IsNull());
    FTable.Edit();
    FTable.FieldByName("Address.City")->SetAsString(QStringLiteral("Nowhere"));
    // Writing through a missing object fails on Post with EPropertyError, and Cancel clears the
    // edit.
    EXPECT_THROW(FTable.Post(), EPropertyError);
    FTable.Cancel();
}

TEST_F(PmListNestedTest, RegisteredNestedProviderWithItemClass)
{
    // Registers a values-list provider for TPvPerson's Phones, so nested datasets for that
    // property split name=value lines.
    PmProp::RegisterDataProvider(ClassOf<TPvPerson>(), "Phones", nullptr, ClassOf<TPmValuesListProvider>());
    TPmTable table(nullptr, ClassOf<TPvPerson>());
    table.Open();
    AppendPerson(&table, QStringLiteral("Cy"), 20);
    static_cast<TPvPerson*>(table.DataInstance()->Items(0))->Phones()->Add(QStringLiteral("home=555"));
    auto* field = static_cast<TDataSetField*>(table.FieldByName(QStringLiteral("Phones")));
    auto* nested = DynamicAs<TPmCustomDataSet>(field->NestedDataSet());
    // The registration is removed before the ASSERT, so an early return cannot leave it behind for
    // later tests. The nested dataset keeps the provider it was given.
    PmProp::ProviderList().Remove(ClassOf<TPvPerson>(), "Phones", nullptr);
    ASSERT_NE(nested, nullptr);
    EXPECT_TRUE(Is<TPmValuesListProvider>(nested->DataProvider()));
    nested->Open();
    // The line home=555 shows only its value part in _Value.
    EXPECT_EQ(Column(nested, "_Value"), QStringList({"555"}));
}

// ---- lifetimes ----

TEST_F(PmListDataSetsTest, LoadingAsksOnInitInstanceForTheInstanceAndItemClass)
{
    TComponent form;
    // An owning list, so Ann is freed with it.
    TObjectList people(true);
    people.Add(new TPvPerson(QStringLiteral("Ann"), 31));
    TPmList* list = nullptr;
    TPmTable* table = nullptr;
    {
        // Components made inside this scope are loading, and the handlers assigned below take
        // effect when the scope ends.
        TComponentLoading loading(&form);
        list = new TPmList(&form);
        // The handler receives no instance and TObject as the item class, and it supplies both.
        list->OnInitInstance = [&](TDataSet*, TList*& Instance, TClass& ItemClass) {
            EXPECT_EQ(Instance, nullptr);
            EXPECT_EQ(ItemClass, ClassOf<TObject>());
            Instance = &people;
            ItemClass = ClassOf<TPvPerson>();
        };
        table = new TPmTable(&form);
        // A table has no external instance, so its handler chooses only the item class.
        table->OnInitInstance = [](TDataSet*, TClass& ItemClass) { ItemClass = ClassOf<TPvEmployee>(); };
    }
    EXPECT_EQ(list->DataInstance(), &people);
    EXPECT_EQ(list->ItemClass(), ClassOf<TPvPerson>());
    EXPECT_EQ(table->ItemClass(), ClassOf<TPvEmployee>());
    list->Open();
    EXPECT_EQ(Column(list, "Name"), QStringList({"Ann"}));
    list->Close();
}

TEST_F(PmListDataSetsTest, DestroyingTheProviderClosesTheDatasetFirst)
{
    TComponent owner;
    TObjectList people(true);
    people.Add(new TPvPerson(QStringLiteral("Ann"), 31));
    auto* provider = new TPmListProvider(&owner);
    provider->SetItemClass(ClassOf<TPvPerson>());
    auto* dataSet = new TPmDataSet(&owner);
    dataSet->SetDataProvider(provider);
    dataSet->SetDataInstance(&people);
    // -1 means BeforeClose never ran.
    int closedWithRows = -1;
    dataSet->BeforeClose = [&](TDataSet* DataSet) { closedWithRows = DataSet->RecordCount(); };
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("people.txt"));
    // The file name makes the dataset open from this file and, as checked below, write its rows to
    // it when it closes.
    dataSet->SetFileName(file);
    QStringList reported;
    // Exceptions reported during the test are collected instead of shown. The previous reporter is
    // put back once the provider is gone.
    const TExceptionReporter previous =
        SetExceptionReporter([&](const Exception& e) { reported.append(e.Message()); });
    dataSet->Open();  // no file yet
    dataSet->Edit();
    dataSet->FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("Anna"));
    dataSet->Post();
    // Freeing the provider must first close the dataset, which saves the edited row, and only then
    // detach the provider and the instance.
    provider->Free();
    SetExceptionReporter(previous);
    EXPECT_EQ(closedWithRows, 1);  // closed while the provider could still read
    TStringList saved;
    saved.LoadFromFile(file);
    // On failure, the saved text is printed.
    EXPECT_TRUE(saved.Text().contains(QStringLiteral("Anna"))) << saved.Text().toStdString();
    EXPECT_FALSE(dataSet->Active());
    EXPECT_EQ(dataSet->DataProvider(), nullptr);
    EXPECT_EQ(dataSet->DataInstance(), nullptr);
}

TEST_F(PmListDataSetsTest, DestroyingAComponentInstanceClosesTheDatasetFirst)
{
    TComponent owner;
    // The form is owned by the owner but is freed by hand in the middle of the test.
    auto* form = new TComponent(&owner);
    (new TComponent(form))->SetName(QStringLiteral("Button1"));
    auto* dataSet = new TPmDataSet(&owner);
    dataSet->SetDataProvider(new TPmComponentsProvider(&owner));
    dataSet->SetDataInstance(form);
    QStringList seen;
    // Reading the names in BeforeClose proves that the form was still alive when the dataset
    // closed.
    dataSet->BeforeClose = [&](TDataSet* DataSet) { seen = Column(DataSet, QStringLiteral("Name")); };
    dataSet->Open();
    form->Free();
    EXPECT_EQ(seen, QStringList({"Button1"}));
    EXPECT_FALSE(dataSet->Active());
    EXPECT_EQ(dataSet->DataInstance(), nullptr);
}

TEST_F(PmListDataSetsTest, LoadingIntoAContainerThatCannotInsertFailsBeforeClearing)
{
    TPvPerson ann(QStringLiteral("Ann"), 31), bob(QStringLiteral("Bob"), 45);
    TList people;
    people.Add(&ann);
    people.Add(&bob);
    TPmList list(nullptr, &people, ClassOf<TPvPerson>());
    list.Open();

    TPmTable source(nullptr, ClassOf<TPvPerson>());
    source.Open();
    AppendPerson(&source, QStringLiteral("Cy"), 20);

    // The list borrows its persons and cannot insert, so its rows cannot be stored or loaded.
    EXPECT_FALSE(list.DataStored());
    // The load is refused before anything is cleared, so both borrowed persons remain.
    EXPECT_THROW(list.LoadFromDataSet(&source), EDatabaseError);
    EXPECT_EQ(people.Count(), 2);
    EXPECT_EQ(list.RecordCount(), 2);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("people.txt"));
    // Loading from a file is refused the same way and leaves the list untouched.
    source.SaveToFile(file);
    EXPECT_THROW(list.LoadFromFile(file), EDatabaseError);
    EXPECT_EQ(people.Count(), 2);
    EXPECT_EQ(list.RecordCount(), 2);
}

}  // namespace

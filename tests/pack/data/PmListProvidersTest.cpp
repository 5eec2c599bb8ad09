// Data providers seen through a TPmDataSet: count, values, inserts and
// deletes of every container kind, technical columns, the pivot layout and
// item ownership.

#include "PmListFixtures.h"

#include "pack/data/PmList.h"
#include "platform/db/Field.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/FieldLists.h"
#include "platform/rtl/Filer.h"
#include "tests/TestSupport.h"

#include <gtest/gtest.h>

using namespace PmList;

namespace {

// Fixture for the provider tests. Providers and datasets are owned by FOwner, and the live count
// is taken at SetUp.
class PmListProvidersTest : public ::testing::Test
{
protected:
    void SetUp() override { FLiveAtStart = TPvLiveCount::Of("TPvPerson"); }

    // Persons created since SetUp. For example, 2 after two appends and 0 once both are freed.
    int LivePersons() const { return TPvLiveCount::Of("TPvPerson") - FLiveAtStart; }

    // Makes a provider owned by FOwner. A null item class leaves the choice to the provider.
    template <class P>
    P* NewProvider(TClass ItemClass = nullptr)
    {
        return TPmCustomDataProvider::CreateFor<P>(&FOwner, ItemClass);
    }

    // The provider is set before the instance because the instance is checked against the
    // provider's accepted container. The instance is set before Open because an open dataset
    // refuses a new one.
    TPmDataSet* Open(TPmCustomDataProvider* Provider, TObject* Instance)
    {
        auto* dataSet = new TPmDataSet(&FOwner);
        dataSet->SetDataProvider(Provider);
        dataSet->SetDataInstance(Instance);
        dataSet->Open();
        return dataSet;
    }

    static QStringList FieldNames(TDataSet* DataSet)
    {
        QStringList names;
        DataSet->GetFieldNames(names);
        return names;
    }

    // Values of one field from first record to Eof as text. The cursor is left at Eof.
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

    // Appends and posts one person. If Post throws, the dataset stays in insert state.
    static void AppendPerson(TDataSet* DataSet, const QString& Name, int Age)
    {
        DataSet->Append();
        DataSet->FieldByName(QStringLiteral("Name"))->SetAsString(Name);
        DataSet->FieldByName(QStringLiteral("Age"))->SetAsInteger(Age);
        DataSet->Post();
    }

    // Data first, owner last: the owner's datasets go before the data they show.
    TList FList;
    // Owns its persons and frees them when the fixture is destroyed.
    TObjectList FPeople{true};
    TComponent FOwner;
    int FLiveAtStart = 0;
};

// ---- lists ----

TEST_F(PmListProvidersTest, ListProviderShowsThePropertiesOfTheItems)
{
    FPeople.Add(new TPvPerson(QStringLiteral("Ann"), 31));
    FPeople.Add(new TPvPerson(QStringLiteral("Bob"), 45));
    TPmDataSet* dataSet = Open(NewProvider<TPmListProvider>(ClassOf<TPvPerson>()), &FPeople);

    // Fields follow the property declarations, including the object property Address and the
    // string-list property Phones.
    EXPECT_EQ(FieldNames(dataSet), QStringList({"Name", "Age", "Code", "Secret", "Address", "Phones"}));
    EXPECT_EQ(dataSet->RecordCount(), 2);
    EXPECT_EQ(Column(dataSet, "Name"), QStringList({"Ann", "Bob"}));
    EXPECT_EQ(Column(dataSet, "Code"), QStringList({"P-Ann", "P-Bob"}));
    // Code has only a reader, so its field is read-only.
    EXPECT_TRUE(dataSet->FieldByName("Code")->ReadOnly());
    EXPECT_FALSE(dataSet->FieldByName("Secret")->Visible());

    dataSet->Last();
    dataSet->Edit();
    dataSet->FieldByName("Age")->SetAsInteger(46);
    dataSet->Post();
    // Editing the last record writes into Bob's object.
    EXPECT_EQ(static_cast<TPvPerson*>(FPeople[1])->FAge, 46);
}

TEST_F(PmListProvidersTest, ListWithoutOwnershipRefusesInsertsSilently)
{
    TPvPerson ann(QStringLiteral("Ann"), 31);
    FList.Add(&ann);
    TPmDataSet* dataSet = Open(NewProvider<TPmListProvider>(ClassOf<TPvPerson>()), &FList);
    // Taken after Ann, a stack object, exists, so only new persons would change it.
    const int live = LivePersons();

    dataSet->Append();
    dataSet->FieldByName("Name")->SetAsString(QStringLiteral("Zed"));
    EXPECT_THROW(dataSet->Post(), EAbort);
    dataSet->Cancel();
    EXPECT_EQ(dataSet->RecordCount(), 1);
    EXPECT_EQ(FList.Count(), 1);
    EXPECT_EQ(LivePersons(), live);
    // Rows cannot be stored into a borrowing list, but they can be read from it.
    EXPECT_FALSE(dataSet->DataStored());
    EXPECT_TRUE(dataSet->DataReaded());
}

TEST_F(PmListProvidersTest, OwningProviderCreatesAndFreesItemsExactlyOnce)
{
    // A plain list: the provider owns the items.
    auto* provider = NewProvider<TPmListProvider>(ClassOf<TPvPerson>());
    // A plain TList has no ownership flag of its own, so the provider's setting decides.
    provider->SetOwnsObjects(true);
    TPmDataSet* dataSet = Open(provider, &FList);
    AppendPerson(dataSet, QStringLiteral("Ann"), 31);
    AppendPerson(dataSet, QStringLiteral("Bob"), 45);
    EXPECT_EQ(FList.Count(), 2);
    EXPECT_EQ(LivePersons(), 2);
    dataSet->First();
    // Deleting Ann frees her, bringing the count from 2 to 1.
    dataSet->Delete();
    EXPECT_EQ(LivePersons(), 1);
    EXPECT_EQ(Column(dataSet, "Name"), QStringList({"Bob"}));
    dataSet->Delete();
    EXPECT_EQ(LivePersons(), 0);

    // An owning object list frees the item itself; the provider reads its flag.
    auto* owning = NewProvider<TPmListProvider>(ClassOf<TPvPerson>());
    // Off before binding. Bound to an owning object list, the provider reports the list's flag,
    // which is not stored with the provider.
    EXPECT_FALSE(owning->OwnsObjects());
    TPmDataSet* table = Open(owning, &FPeople);
    EXPECT_TRUE(owning->OwnsObjects());
    EXPECT_FALSE(owning->IsOwnsObjectsStored());
    AppendPerson(table, QStringLiteral("Cy"), 20);
    EXPECT_EQ(LivePersons(), 1);
    // The object list frees the deleted person itself, once.
    table->Delete();
    EXPECT_EQ(LivePersons(), 0);
    EXPECT_EQ(FPeople.Count(), 0);

    // A non-owning object list: its flag says no, whatever the provider's setting.
    TObjectList borrowed(false);
    auto* borrowing = NewProvider<TPmListProvider>(ClassOf<TPvPerson>());
    borrowing->SetOwnsObjects(true);
    // The instance is set directly on the provider, with no dataset involved.
    borrowing->SetInstance(&borrowed);
    EXPECT_FALSE(borrowing->OwnsObjects());
    EXPECT_FALSE(borrowing->CanInsertItems());
}

TEST_F(PmListProvidersTest, OwnershipTakenFromAnOwningListIsNotStoredWithTheProvider)
{
    auto* owning = NewProvider<TPmListProvider>(ClassOf<TPvPerson>());
    FPeople.Add(new TPvPerson(QStringLiteral("Ann"), 31));
    Open(owning, &FPeople);
    ASSERT_TRUE(owning->OwnsObjects());
    TMemoryStream stream;
    WriteComponent(&stream, owning);
    // The derived ownership leaves no OwnsObjects entry in the streamed bytes.
    EXPECT_FALSE(stream.Data().contains("OwnsObjects"));

    // Read back and bound to a plain list of borrowed items, it frees none of them.
    auto* copy = NewProvider<TPmListProvider>(ClassOf<TPvPerson>());
    stream.SetPosition(0);
    ReadComponent(&stream, copy);
    TPvPerson bob(QStringLiteral("Bob"), 45);
    FList.Add(&bob);
    TPmDataSet* dataSet = Open(copy, &FList);
    // Nothing was stored, so the copy falls back to not owning when it is bound to a plain list.
    EXPECT_FALSE(copy->OwnsObjects());
    const int live = LivePersons();
    // Delete removes Bob from the list without freeing him.
    dataSet->Delete();
    EXPECT_EQ(FList.Count(), 0);
    EXPECT_EQ(LivePersons(), live);
}

TEST_F(PmListProvidersTest, SettingsAreStoredOnlyWhenTheyDifferFromTheirDefaults)
{
    // Names of the streamable settings, none of which may appear while at their defaults.
    const char* settings[] = {"ExactMatch", "OwnsObjects", "PivotTable", "AddIndexField", "AddRecNoField",
                              "AddClassField", "IndexFieldName", "RecNoFieldName", "ClassFieldName",
                              "ClassFieldSize", "NamesFieldName", "NamesFieldSize", "ValuesFieldName",
                              "StringFieldSize", "ItemFieldName", "ItemFieldSize", "ValueFieldName",
                              "ValueFieldSize"};
    // Streams one provider and returns its bytes.
    auto stored = [](TComponent* Provider) {
        TMemoryStream stream;
        WriteComponent(&stream, Provider);
        return stream.Data();
    };
    const std::vector<TPmCommonDataProvider*> providers = {
        NewProvider<TPmListProvider>(ClassOf<TPvPerson>()), NewProvider<TPmObjectProvider>(),
        NewProvider<TPmCollectionProvider>(),               NewProvider<TPmStringListProvider>(),
        NewProvider<TPmValuesListProvider>(),               NewProvider<TPmFieldListProvider>(),
    };
    for (TPmCommonDataProvider* provider : providers) {
        const QByteArray bytes = stored(provider);
        for (const char* setting : settings)
            EXPECT_FALSE(bytes.contains(setting)) << provider->ClassName() << "." << setting;
    }

    // Changed settings are stored and read back.
    auto* values = NewProvider<TPmValuesListProvider>();
    // Six settings are changed away from their defaults, and each must come back from the stream.
    values->SetExactMatch(true);
    values->SetAddRecNoField(true);
    values->SetClassFieldSize(33);
    values->SetItemFieldName(QStringLiteral("Key"));
    values->SetValueFieldSize(12);
    values->SetOwnsObjects(true);
    TMemoryStream stream;
    WriteComponent(&stream, values);
    auto* copy = NewProvider<TPmValuesListProvider>();
    stream.SetPosition(0);
    ReadComponent(&stream, copy);
    EXPECT_TRUE(copy->ExactMatch());
    EXPECT_TRUE(copy->AddRecNoField());
    // Settings that were left alone keep their defaults in the copy.
    EXPECT_FALSE(copy->AddIndexField());
    EXPECT_EQ(copy->ClassFieldSize(), 33);
    EXPECT_EQ(copy->ItemFieldName(), QStringLiteral("Key"));
    EXPECT_EQ(copy->ValueFieldSize(), 12);
    EXPECT_EQ(copy->ValueFieldName(), QStringLiteral("_Value"));
    EXPECT_TRUE(copy->OwnsObjects());
}

TEST_F(PmListProvidersTest, DatasetsSharingAProviderEachReadTheirOwnContainer)
{
    FPeople.Add(new TPvPerson(QStringLiteral("Ann"), 31));
    TObjectList others(true);
    others.Add(new TPvPerson(QStringLiteral("Bob"), 45));
    others.Add(new TPvPerson(QStringLiteral("Cy"), 20));
    auto* provider = NewProvider<TPmListProvider>(ClassOf<TPvPerson>());
    // One provider serves two datasets, and each keeps its own container.
    TPmDataSet* first = Open(provider, &FPeople);
    TPmDataSet* second = Open(provider, &others);
    EXPECT_EQ(first->RecordCount(), 1);
    EXPECT_EQ(second->RecordCount(), 2);
    EXPECT_EQ(Column(first, "Name"), QStringList({"Ann"}));
    EXPECT_EQ(Column(second, "Name"), QStringList({"Bob", "Cy"}));
    // A refresh of the first dataset re-reads its own list, not the one bound last.
    first->Refresh();
    EXPECT_EQ(first->FieldByName("Name")->AsString(), QStringLiteral("Ann"));
    // Both datasets are closed before the local list goes away, since the owner frees them later.
    second->Close();
    first->Close();
}

TEST_F(PmListProvidersTest, AContainerOfTheWrongClassIsRefused)
{
    auto* provider = NewProvider<TPmListProvider>();
    TStringList strings;
    try {
        // A string list is not a TList, and the message names both classes.
        provider->SetInstance(&strings);
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("'TStringList' is not a valid class type - expected 'TList'"));
    }
    TPmDataSet dataSet;
    dataSet.SetDataProvider(provider);
    EXPECT_THROW(dataSet.SetDataInstance(&strings), EDatabaseError);
    // The refused instance is not kept by the dataset.
    EXPECT_EQ(dataSet.DataInstance(), nullptr);
}

TEST_F(PmListProvidersTest, ItemsOfAnotherClassReadNull)
{
    TPvPerson ann(QStringLiteral("Ann"), 31);
    TPvAddress stranger;
    FList.Add(&ann);
    FList.Add(&stranger);
    auto* provider = NewProvider<TPmListProvider>(ClassOf<TPvPerson>());
    // The class field shows which class each row actually holds.
    provider->SetAddClassField(true);
    TPmDataSet* dataSet = Open(provider, &FList);
    // The address object has no Name property, so its row reads empty.
    EXPECT_EQ(Column(dataSet, "Name"), QStringList({"Ann", ""}));
    EXPECT_EQ(Column(dataSet, "_Class"), QStringList({"TPvPerson", "TPvAddress"}));
}

// ---- technical columns and settings ----

TEST_F(PmListProvidersTest, TechnicalColumnsComeFirstAndAreReadOnly)
{
    FPeople.Add(new TPvPerson(QStringLiteral("Ann"), 31));
    // A default employee has an empty name and a different class than its list's item class.
    FPeople.Add(new TPvEmployee);
    auto* provider = NewProvider<TPmListProvider>(ClassOf<TPvPerson>());
    provider->SetAddIndexField(true);
    provider->SetAddRecNoField(true);
    provider->SetAddClassField(true);
    TPmDataSet* dataSet = Open(provider, &FPeople);
    // The technical columns come first in the order index, record number, class, and are followed
    // by the properties.
    EXPECT_EQ(FieldNames(dataSet).mid(0, 4), QStringList({"_Index", "_RecNo", "_Class", "Name"}));
    EXPECT_EQ(Column(dataSet, "_Index"), QStringList({"0", "1"}));
    // _Index counts from 0 and _RecNo from 1.
    EXPECT_EQ(Column(dataSet, "_RecNo"), QStringList({"1", "2"}));
    EXPECT_EQ(Column(dataSet, "_Class"), QStringList({"TPvPerson", "TPvEmployee"}));
    // Default size of the class field.
    EXPECT_EQ(dataSet->FieldByName("_Class")->Size(), 20);
    for (const char* name : {"_Index", "_RecNo", "_Class"})
        EXPECT_TRUE(dataSet->FieldByName(name)->ReadOnly()) << name;
}

TEST_F(PmListProvidersTest, LayoutSettingsCloseTheDatasetsAndRestoreDefaults)
{
    auto* provider = NewProvider<TPmListProvider>(ClassOf<TPvPerson>());
    TPmDataSet* first = Open(provider, &FPeople);
    TPmDataSet* second = Open(provider, &FPeople);
    // A layout setting closes every dataset on the provider and clears their field definitions.
    provider->SetClassFieldName(QStringLiteral("Kind"));
    EXPECT_FALSE(first->Active());
    EXPECT_FALSE(second->Active());
    EXPECT_EQ(first->FieldDefs()->Count(), 0);

    EXPECT_TRUE(provider->IsClassFieldNameStored());
    // An empty name restores the default, and the default is not stored.
    provider->SetClassFieldName(QString());
    EXPECT_EQ(provider->ClassFieldName(), QStringLiteral("_Class"));
    EXPECT_FALSE(provider->IsClassFieldNameStored());
    provider->SetClassFieldSize(33);
    EXPECT_EQ(provider->ClassFieldSize(), 33);
    // Zero brings back the default class size of 20, and a negative size brings back the string
    // default of 80.
    provider->SetClassFieldSize(0);
    EXPECT_EQ(provider->ClassFieldSize(), 20);
    provider->SetStringFieldSize(-4);
    EXPECT_EQ(provider->StringFieldSize(), 80);

    // A setting that does not change the layout leaves the datasets open.
    first->Open();
    // Ownership does not change the layout, and neither does setting the class field name to its
    // current value.
    provider->SetOwnsObjects(true);
    provider->SetClassFieldName(QStringLiteral("_Class"));
    EXPECT_TRUE(first->Active());
    // ExactMatch counts as a layout change and closes the dataset.
    provider->SetExactMatch(true);
    EXPECT_FALSE(first->Active());
}

TEST_F(PmListProvidersTest, ItemClassAndMinTexts)
{
    auto* list = NewProvider<TPmListProvider>();
    // Without a class the provider falls back to TObject, and null resets it the same way.
    EXPECT_EQ(list->ItemClass(), ClassOf<TObject>());
    EXPECT_FALSE(list->AutoDetect());
    EXPECT_EQ(list->MinDataClass(), QStringLiteral("TList"));
    EXPECT_EQ(list->MinItemClass(), QStringLiteral("TObject"));
    list->SetItemClass(ClassOf<TPvPerson>());
    EXPECT_EQ(list->MinItemClass(), QStringLiteral("TPvPerson"));
    list->SetItemClass(nullptr);
    EXPECT_EQ(list->ItemClass(), ClassOf<TObject>());

    auto* object = NewProvider<TPmObjectProvider>();
    EXPECT_TRUE(object->AutoDetect());
    EXPECT_EQ(object->MinItemClass(), QStringLiteral("<Auto>"));
    EXPECT_EQ(NewProvider<TPmStringListProvider>()->MinItemClass(), QStringLiteral("<Auto>"));
    // The controls provider shows <None> until control classes are registered.
    EXPECT_EQ(NewProvider<TPmControlsProvider>()->MinDataClass(), QStringLiteral("<None>"));
}

// ---- pivot layout ----

TEST_F(PmListProvidersTest, PivotTableTurnsPropertiesIntoRowsAndItemsIntoColumns)
{
    FPeople.Add(new TPvPerson(QStringLiteral("Ann"), 31));
    FPeople.Add(new TPvPerson(QStringLiteral("Bob"), 45));
    FPeople.Add(new TPvPerson(QStringLiteral("Cy"), 20));
    auto* provider = NewProvider<TPmListProvider>(ClassOf<TPvPerson>());
    provider->SetPivotTable(true);
    TPmDataSet* dataSet = Open(provider, &FPeople);

    // One _Names column and one values column for each item. Three persons give _Values, _Values_1
    // and _Values_2.
    EXPECT_EQ(FieldNames(dataSet), QStringList({"_Names", "_Values", "_Values_1", "_Values_2"}));
    EXPECT_EQ(dataSet->FieldByName("_Names")->Size(), 40);
    // Each property becomes a row. The object property Address is split into its own properties,
    // and Phones does not appear.
    EXPECT_EQ(Column(dataSet, "_Names"),
              QStringList({"Name", "Age", "Code", "Secret", "Address.City", "Address.Street"}));
    // Bob's column. He has no Secret and an empty address.
    EXPECT_EQ(Column(dataSet, "_Values_1"), QStringList({"Bob", "45", "P-Bob", "", "", ""}));

    // Locate finds the Age row, and _Values_2 is the third person, Cy.
    ASSERT_TRUE(dataSet->Locate("_Names", "Age", {}));
    dataSet->Edit();
    dataSet->FieldByName("_Values_2")->SetAsInteger(21);
    dataSet->Post();
    EXPECT_EQ(static_cast<TPvPerson*>(FPeople[2])->FAge, 21);

    // Inserting a row of a pivot table would be inserting a property.
    dataSet->Append();
    // Appending a row would add a property, so Post aborts and no person is added.
    EXPECT_THROW(dataSet->Post(), EAbort);
    dataSet->Cancel();
    EXPECT_EQ(FPeople.Count(), 3);
}

TEST_F(PmListProvidersTest, PivotColumnOfAVanishedItemReadsNullAndRefusesWrites)
{
    FPeople.Add(new TPvPerson(QStringLiteral("Ann"), 31));
    FPeople.Add(new TPvPerson(QStringLiteral("Bob"), 45));
    auto* provider = NewProvider<TPmListProvider>(ClassOf<TPvPerson>());
    provider->SetPivotTable(true);
    TPmDataSet* dataSet = Open(provider, &FPeople);
    // Bob is removed behind the dataset, but the refreshed layout keeps his column.
    FPeople.Delete(1);
    dataSet->Refresh();
    dataSet->First();
    EXPECT_TRUE(dataSet->FieldByName("_Values_1")->IsNull());
    dataSet->Edit();
    dataSet->FieldByName("_Values_1")->SetAsString(QStringLiteral("Ghost"));
    // Writing to the vanished item's column fails on Post.
    EXPECT_THROW(dataSet->Post(), EDatabaseError);
    dataSet->Cancel();
}

// ---- single objects, collections, field definitions ----

TEST_F(PmListProvidersTest, ObjectProviderShowsTheObjectsOwnClassAndRefusesInsertsAndDeletes)
{
    TPvEmployee employee;
    employee.FTitle = QStringLiteral("Chief");
    // The object provider detects the employee's own class, so Title is available.
    TPmDataSet* dataSet = Open(NewProvider<TPmObjectProvider>(), &employee);
    EXPECT_EQ(dataSet->RecordCount(), 1);
    EXPECT_EQ(dataSet->FieldByName("Title")->AsString(), QStringLiteral("Chief"));
    EXPECT_THROW(dataSet->Delete(), EAbort);
    dataSet->Append();
    EXPECT_THROW(dataSet->Post(), EAbort);
    dataSet->Cancel();
    // The refused append and delete leave the single record in place.
    EXPECT_EQ(dataSet->RecordCount(), 1);
    EXPECT_FALSE(dataSet->DataStored());
}

TEST_F(PmListProvidersTest, CollectionProviderInsertsAtThePositionAndDeletes)
{
    TCollection items(ClassOf<TPvItem>());
    static_cast<TPvItem*>(items.Add())->FCaption = QStringLiteral("a");
    static_cast<TPvItem*>(items.Add())->FCaption = QStringLiteral("c");
    TPmDataSet* dataSet = Open(NewProvider<TPmCollectionProvider>(), &items);
    EXPECT_EQ(FieldNames(dataSet), QStringList({"Caption", "Qty"}));
    // Inserting at the last record puts b before c, at collection index 1.
    dataSet->Last();
    dataSet->Insert();
    dataSet->FieldByName("Caption")->SetAsString(QStringLiteral("b"));
    dataSet->Post();
    EXPECT_EQ(Column(dataSet, "Caption"), QStringList({"a", "b", "c"}));
    EXPECT_EQ(static_cast<TPvItem*>(items.Items(1))->FCaption, QStringLiteral("b"));
    dataSet->First();
    // Delete removes the first collection item, a.
    dataSet->Delete();
    EXPECT_EQ(items.Count(), 2);
    EXPECT_TRUE(dataSet->DataStored());
}

TEST_F(PmListProvidersTest, FieldDefsProviderShowsADatasetsDefinitions)
{
    TPmDataSet source;
    source.FieldDefs()->Add(QStringLiteral("Id"), ftInteger);
    source.FieldDefs()->Add(QStringLiteral("Title"), ftString, 30);
    TPmDataSet* dataSet = Open(NewProvider<TPmFieldDefsProvider>(), source.FieldDefs());
    EXPECT_EQ(Column(dataSet, "Name"), QStringList({"Id", "Title"}));
    // An integer definition has size 0.
    EXPECT_EQ(Column(dataSet, "Size"), QStringList({"0", "30"}));
    // DataType reads as the enum name.
    EXPECT_EQ(Column(dataSet, "DataType"), QStringList({"ftInteger", "ftString"}));
}

// ---- string lists ----

TEST_F(PmListProvidersTest, StringListProviderShowsLinesAndInsertsEmptyOnes)
{
    TStringList lines;
    lines.Add(QStringLiteral("one"));
    lines.Add(QStringLiteral("two"));
    auto* provider = NewProvider<TPmStringListProvider>();
    provider->SetAddRecNoField(true);
    TPmDataSet* dataSet = Open(provider, &lines);
    EXPECT_EQ(FieldNames(dataSet), QStringList({"_RecNo", "_Item"}));
    // Default size of the item field.
    EXPECT_EQ(dataSet->FieldByName("_Item")->Size(), 20);
    EXPECT_EQ(Column(dataSet, "_Item"), QStringList({"one", "two"}));
    dataSet->Last();
    // Inserting at the last line puts an empty line before two.
    dataSet->Insert();
    dataSet->Post();
    EXPECT_EQ(lines.ToStringList(), QStringList({"one", "", "two"}));
    // The cursor stays on the new line, so the edit fills it in.
    dataSet->Edit();
    dataSet->FieldByName("_Item")->SetAsString(QStringLiteral("one and a half"));
    dataSet->Post();
    EXPECT_EQ(lines[1], QStringLiteral("one and a half"));
    // The edited line is deleted, leaving one and two.
    dataSet->Delete();
    EXPECT_EQ(lines.Count(), 2);
}

TEST_F(PmListProvidersTest, StringListWithItemClassReadsTheAttachedObjects)
{
    TStringList lines;
    auto* provider = NewProvider<TPmStringListProvider>(ClassOf<TPvPerson>());
    TPmDataSet* dataSet = Open(provider, &lines);
    // The line text comes first, followed by the properties of the attached TPvPerson.
    EXPECT_EQ(FieldNames(dataSet).mid(0, 2), QStringList({"_Item", "Name"}));
    dataSet->Append();
    EXPECT_THROW(dataSet->Post(), EAbort);  // not owning: no item to attach
    dataSet->Cancel();

    // The provider's flag is ignored for a string list. Only the list's own flag decides.
    provider->SetOwnsObjects(true);
    EXPECT_FALSE(provider->OwnsObjects());  // a string list's own flag decides
    lines.SetOwnsObjects(true);
    dataSet->Open();
    AppendPerson(dataSet, QStringLiteral("Ann"), 31);
    ASSERT_EQ(lines.Count(), 1);
    // The appended person is attached as the object of the new line, and Delete frees it.
    EXPECT_EQ(static_cast<TPvPerson*>(lines.Objects(0))->FName, QStringLiteral("Ann"));
    EXPECT_EQ(LivePersons(), 1);
    dataSet->Delete();
    EXPECT_EQ(LivePersons(), 0);
}

TEST_F(PmListProvidersTest, ValuesListSplitsNamesAndValues)
{
    TStringList lines;
    lines.Add(QStringLiteral("colour=red"));
    lines.Add(QStringLiteral("bare"));
    TPmDataSet* dataSet = Open(NewProvider<TPmValuesListProvider>(), &lines);
    EXPECT_EQ(FieldNames(dataSet), QStringList({"_Name", "_Value"}));
    // Default size of the value field.
    EXPECT_EQ(dataSet->FieldByName("_Value")->Size(), 40);
    // A line without = reads as a name with an empty value.
    EXPECT_EQ(Column(dataSet, "_Name"), QStringList({"colour", "bare"}));
    EXPECT_EQ(Column(dataSet, "_Value"), QStringList({"red", ""}));

    dataSet->First();
    dataSet->Edit();
    dataSet->FieldByName("_Name")->SetAsString(QStringLiteral("color"));
    dataSet->Post();
    dataSet->Next();
    dataSet->Edit();
    dataSet->FieldByName("_Value")->SetAsString(QStringLiteral("x=y"));
    dataSet->Post();
    // The line is split at the first =, so a value containing = stays whole.
    EXPECT_EQ(lines.ToStringList(), QStringList({"color=red", "bare=x=y"}));

    // A name with the separator would split the line elsewhere.
    dataSet->First();
    dataSet->Edit();
    dataSet->FieldByName("_Name")->SetAsString(QStringLiteral("a=b"));
    // A name containing = is refused on Post, and the line keeps its old text.
    EXPECT_THROW(dataSet->Post(), EDatabaseError);
    dataSet->Cancel();
    EXPECT_EQ(lines[0], QStringLiteral("color=red"));
}

TEST_F(PmListProvidersTest, WideStringListAndSortedLists)
{
    TWideStringList wide;
    wide.Add(QStringLiteral("\u00e9t\u00e9"));
    TPmDataSet* dataSet = Open(NewProvider<TPmWideStringListProvider>(), &wide);
    // A wide string list gives a wide string field.
    EXPECT_EQ(dataSet->FieldByName("_Item")->DataType(), ftWideString);
    EXPECT_EQ(Column(dataSet, "_Item"), QStringList({"\u00e9t\u00e9"}));

    // A sorted list cannot insert at a position, so it cannot take loaded rows.
    TStringList sorted;
    sorted.SetSorted(true);
    TPmDataSet* sortedSet = Open(NewProvider<TPmStringListProvider>(), &sorted);
    // A sorted list cannot insert at a position, so rows loaded into it cannot be stored.
    EXPECT_FALSE(sortedSet->DataStored());
}

TEST_F(PmListProvidersTest, FieldListProvidersShowADatasetsFlatLists)
{
    TPmDataSet source;
    source.FieldDefs()->Add(QStringLiteral("Id"), ftInteger);
    source.FieldDefs()->Add(QStringLiteral("Title"), ftString, 30);
    source.AddAllFields();

    // Each field shows its name as _Item, together with its own properties.
    TPmDataSet* fields = Open(NewProvider<TPmFieldListProvider>(), source.FieldList());
    EXPECT_EQ(Column(fields, "_Item"), QStringList({"Id", "Title"}));
    EXPECT_EQ(Column(fields, "FieldName"), QStringList({"Id", "Title"}));
    EXPECT_FALSE(fields->DataStored());

    TPmDataSet* defs = Open(NewProvider<TPmFieldDefListProvider>(), source.FieldDefList());
    EXPECT_EQ(Column(defs, "Size"), QStringList({"0", "30"}));
}

// ---- fields, components, controls, forms ----

TEST_F(PmListProvidersTest, ReadOnlyContainersShowTheirItemsAndCancelChanges)
{
    TPmDataSet source;
    source.FieldDefs()->Add(QStringLiteral("Id"), ftInteger);
    source.AddAllFields();
    // The fields of the source are shown but cannot be deleted from here.
    TPmDataSet* fields = Open(NewProvider<TPmFieldsProvider>(), source.Fields());
    EXPECT_EQ(Column(fields, "FieldName"), QStringList({"Id"}));
    EXPECT_THROW(fields->Delete(), EAbort);
    EXPECT_EQ(source.FieldCount(), 1);

    TComponent form;
    (new TComponent(&form))->SetName(QStringLiteral("First"));
    (new TComponent(&form))->SetName(QStringLiteral("Second"));
    TPmDataSet* components = Open(NewProvider<TPmComponentsProvider>(), &form);
    EXPECT_EQ(Column(components, "Name"), QStringList({"First", "Second"}));
    EXPECT_THROW(components->Delete(), EAbort);
    EXPECT_EQ(form.ComponentCount(), 2);
    // Closed before the local form is destroyed, since the owner frees the dataset later.
    components->Close();
}

TEST_F(PmListProvidersTest, ControlsAndFormsComeThroughTheContainerInterfaces)
{
    TPvControlClasses classes;
    TPvForm form;
    TPvControl label, edit;
    label.FCaption = QStringLiteral("Label1");
    edit.FCaption = QStringLiteral("Edit1");
    // The order of the SetParent calls sets the control order in the form.
    label.SetParent(&form);
    edit.SetParent(&form);

    auto* controls = NewProvider<TPmControlsProvider>();
    EXPECT_EQ(controls->ItemClass(), ClassOf<TPvControl>());
    // The smallest container comes from the registered control classes.
    EXPECT_EQ(controls->MinDataClass(), QStringLiteral("TPvWinControl"));
    TPmDataSet* dataSet = Open(controls, &form);
    EXPECT_EQ(Column(dataSet, "Caption"), QStringList({"Label1", "Edit1"}));
    dataSet->Append();
    EXPECT_THROW(dataSet->Post(), EAbort);
    dataSet->Cancel();
    // A plain control is not a container and is refused.
    EXPECT_THROW(controls->SetInstance(&label), EDatabaseError);

    TPvScreen screen;
    TPvForm other;
    other.FCaption = QStringLiteral("Other");
    form.FCaption = QStringLiteral("Main");
    // The forms are shown in the order of this vector.
    screen.Forms_ = {&form, &other};
    TPmDataSet* forms = Open(NewProvider<TPmScreenFormsProvider>(), &screen);
    EXPECT_EQ(Column(forms, "Caption"), QStringList({"Main", "Other"}));
    EXPECT_FALSE(forms->DataStored());
    // Both datasets are closed before the local screen and forms are destroyed.
    forms->Close();
    dataSet->Close();
}

}  // namespace

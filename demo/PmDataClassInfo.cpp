// The rows of page 0: every dataset class and every provider class of the
// pack and of the demo's sample units, as packet text (header row of field
// names, "," between values, values holding a "," in double quotes).
//
// "Available" says whether a class is placed on forms ("design-time") or
// only made in code, as bases and generic classes are ("run-time"); "<None>"
// and "<Auto>" read as a provider's own class texts do: no class, or the
// class taken from the container.

#include "demo/PmDataClassInfo.h"

#include "pack/data/PmDataPacket.h"

namespace {

// The header row names the seven fields in the same order as the properties of TDataSetInfo. The
// form also looks up Component, _UnitName, Available, DataInstance and Notes by these names, so a
// renamed column must be renamed in all three places. Each row ends with a newline, the last one
// included. Only Notes values that hold a comma are quoted, as in the first row. With the filter
// on, rows such as TPmCustomData and TPmCommonDataSet drop out, while TPmCustomerList and the
// other sample classes stay.
const char* const DataSetInfoText = R"(_UnitName,Component,Ancestor,Available,DataInstance,DataProvider,Notes
PmData,TPmCustomData,TDataSet,run-time,<None>,<None>,"Engine of every virtual dataset: buffers, sorting, filtering, locating, packets"
PmData,TPmData,TPmCustomData,design-time,<None>,<None>,"Rows answered by events: count, read, write, insert and delete by index"
PmList,TPmCustomDataSet,TPmCustomData,run-time,Pointer,TPmCustomDataProvider,Base of the provider-fed datasets: a provider reads values from an instance
PmList,TPmCommonDataSet,TPmCustomDataSet,run-time,Pointer,TPmCustomDataProvider,Base of the datasets that create and free their own internal provider
PmList,TPmDataSet,TPmCustomDataSet,design-time,Pointer,TPmCustomDataProvider,Any provider over any instance handed over in code or by OnInitInstance
PmList,TPmCustomDataList,TPmCustomDataSet,run-time,TObject,TPmCustomListProvider,Base that finds its instance on another component by a property path
PmList,TPmDataList,TPmCustomDataList,design-time,TObject,TPmCustomListProvider,Shows the container held by ListComponent in the property ListPropName
PmList,TPmCustomArray,TPmCommonDataSet,run-time,TObjectArray,TPmArrayProvider,Base over a dynamic array of objects kept in a variable of the program
PmList,TPmArray,TPmCustomArray,design-time,TObjectArray,TPmArrayProvider,Shows the elements of an object array; inserts need OwnsObjects
PmList,TPmCustomList,TPmCommonDataSet,run-time,TList,TPmListProvider,Base over a list of objects that the program owns
PmList,TPmList,TPmCustomList,design-time,TList,TPmListProvider,Shows the objects of a program's list; inserts need OwnsObjects
PmList,TPmCustomTable,TPmCustomList,run-time,TObjectList,TPmListProvider,Base that creates its own object list and frees the items with itself
PmList,TPmTable,TPmCustomTable,design-time,TObjectList,TPmListProvider,"Self-contained table of one item class, filled from its packet or a file"
PmList,TPmCustomObject,TPmCommonDataSet,run-time,TObject,TPmObjectProvider,Base over one single object
PmList,TPmObject,TPmCustomObject,design-time,TObject,TPmObjectProvider,Shows the published properties of one object as a single record
PmList,TPmCustomCollection,TPmCommonDataSet,run-time,TCollection,TPmCollectionProvider,Base over a collection; the item class comes from the collection
PmList,TPmCollection,TPmCustomCollection,design-time,TCollection,TPmCollectionProvider,Shows and edits the items of a collection such as a grid's columns
PmList.Generics,TPmCustomArray<T: class>,TPmCommonDataSet,run-time,TArray<T>,TPmArrayProvider<T: class>,Typed base over a dynamic array of T
PmList.Generics,TPmArray<T: class>,TPmCustomArray<T: class>,run-time,TArray<T>,TPmArrayProvider<T: class>,Shows a typed dynamic array of T created in code
PmList.Generics,TPmCustomList<T: class>,TPmCommonDataSet,run-time,TList<T>,TPmListProvider<T: class>,Typed base over a list of T
PmList.Generics,TPmList<T: class>,TPmCustomList<T: class>,run-time,TList<T>,TPmListProvider<T: class>,Shows a typed list of T that the program owns
PmList.Generics,TPmCustomTable<T: class>,TPmCustomList<T: class>,run-time,TObjectList<T>,TPmListProvider<T: class>,Typed base that creates its own owning list of T
PmList.Generics,TPmTable<T: class>,TPmCustomTable<T: class>,run-time,TObjectList<T>,TPmListProvider<T: class>,Self-contained typed table of T objects
PmList.Generics,TPmCustomObject<T: class>,TPmCommonDataSet,run-time,T,TPmObjectProvider<T: class>,Typed base over one object of class T
PmList.Generics,TPmObject<T: class>,TPmCustomObject<T: class>,run-time,T,TPmObjectProvider<T: class>,Shows one object of class T as a single record
PmPick,TPmPickList,TPmCustomData,design-time,TStrings,<None>,"One-column lookup table over a string list, usually kept in its packet"
PmPick,TPmPickText,TPmPickList,design-time,TStrings,<None>,Item and text columns split from each line at the list's delimiter
PmDemo,TPmChildList,TPmList,design-time,TChildList,TPmChildListProvider,The sample children from the program's list; each names its parent's EmpNo
PmDemo,TPmChildArray,TPmArray<TChild>,design-time,TArray<TChild>,TPmChildArrayProvider,The sample children from a dynamic array
PmDemo,TPmChildTable,TPmTable,design-time,TObjectList,TPmChildListProvider,The sample children kept in the table's own packet
PmDemo,TPmEmployeeList,TPmList,design-time,TEmployeeList,TPmEmployeeListProvider,The sample employees from the program's list; ChildList is a nested dataset
PmDemo,TPmEmployeeArray,TPmArray<TEmployee>,design-time,TArray<TEmployee>,TPmEmployeeArrayProvider,The sample employees from a dynamic array
PmDemo,TPmEmployeeTable,TPmTable,design-time,TObjectList,TPmEmployeeListProvider,The sample employees kept in the table's own packet
PmDemoCountry,TPmCountryList,TPmList,design-time,TList,TPmCountryListProvider,Countries from a program's list
PmDemoCountry,TPmCountryArray,TPmArray<TCountry>,design-time,TArray<TCountry>,TPmCountryArrayProvider,Countries from a dynamic array
PmDemoCountry,TPmCountryTable,TPmTable,design-time,TObjectList,TPmCountryListProvider,"Countries with capital, continent, area and population in the table's packet"
PmDemoCustomer,TPmCustomerList,TPmList,design-time,TList,TPmCustomerListProvider,Customers from a program's list
PmDemoCustomer,TPmCustomerArray,TPmArray<TCustomer>,design-time,TArray<TCustomer>,TPmCustomerArrayProvider,Customers from a dynamic array
PmDemoCustomer,TPmCustomerTable,TPmTable,design-time,TObjectList,TPmCustomerListProvider,Customers with addresses and contacts; ready for the tree view
PmDemoItems,TPmItemsList,TPmList,design-time,TList,TPmItemsListProvider,Order items from a program's list
PmDemoItems,TPmItemsArray,TPmArray<TItems>,design-time,TArray<TItems>,TPmItemsArrayProvider,Order items from a dynamic array
PmDemoItems,TPmItemsTable,TPmTable,design-time,TObjectList,TPmItemsListProvider,"Order items: part, quantity and discount of each order line"
PmDemoOrders,TPmOrdersList,TPmList,design-time,TList,TPmOrdersListProvider,Orders from a program's list
PmDemoOrders,TPmOrdersArray,TPmArray<TOrders>,design-time,TArray<TOrders>,TPmOrdersArrayProvider,Orders from a dynamic array
PmDemoOrders,TPmOrdersTable,TPmTable,design-time,TObjectList,TPmOrdersListProvider,"Orders with sale and ship dates, shipping address and amounts"
PmDemoParts,TPmPartsList,TPmList,design-time,TList,TPmPartsListProvider,Parts from a program's list
PmDemoParts,TPmPartsArray,TPmArray<TParts>,design-time,TArray<TParts>,TPmPartsArrayProvider,Parts from a dynamic array
PmDemoParts,TPmPartsTable,TPmTable,design-time,TObjectList,TPmPartsListProvider,"Parts with vendor, stock, cost and list price"
PmDemoVendors,TPmVendorsList,TPmList,design-time,TList,TPmVendorsListProvider,Vendors from a program's list
PmDemoVendors,TPmVendorsArray,TPmArray<TVendors>,design-time,TArray<TVendors>,TPmVendorsArrayProvider,Vendors from a dynamic array
PmDemoVendors,TPmVendorsTable,TPmTable,design-time,TObjectList,TPmVendorsListProvider,Vendors with addresses and a preferred flag
PmDemoTreeItem,TPmTreeItemList,TPmList,design-time,TList,TPmTreeItemListProvider,Tree items from a program's list
PmDemoTreeItem,TPmTreeItemArray,TPmArray<TTreeItem>,design-time,TArray<TTreeItem>,TPmTreeItemArrayProvider,Tree items from a dynamic array
PmDemoTreeItem,TPmTreeItemTable,TPmTable,design-time,TObjectList,TPmTreeItemListProvider,Self-referencing items (ID and ParentID) shown as a tree of up to three levels
)";

// These rows are built like the dataset rows, but the fifth and sixth columns are DataClass and
// ItemClass, matching TDataProviderInfo. The form widens DataClass here where it widens
// DataInstance in the other table. DataClass is "<None>" only on the four base providers.
// ItemClass is "<Auto>" only on TPmObjectProvider and TPmCollectionProvider, and "<None>" on the
// bases and the four string list providers. With the filter on, TPmCustomDataProvider,
// TPmCommonDataProvider, TPmCustomListProvider and TPmCommonListProvider are the rows that drop
// out.
const char* const DataProviderInfoText = R"(_UnitName,Component,Ancestor,Available,DataClass,ItemClass,Notes
PmList,TPmCustomDataProvider,TComponent,run-time,<None>,<None>,"Base of every provider: count, field definitions, values, inserts, deletes"
PmList,TPmCommonDataProvider,TPmCustomDataProvider,run-time,<None>,<None>,"Adds the published settings: technical columns, pivot layout and field sizes"
PmList,TPmCustomListProvider,TPmCommonDataProvider,run-time,<None>,<None>,Base of the providers over a container of items
PmList,TPmCommonListProvider,TPmCustomListProvider,run-time,<None>,<None>,Base of the string list providers: the line text is a column of its own
PmList,TPmArrayProvider,TPmCommonDataProvider,design-time,TObjectArray,TObject,The elements of a dynamic array of objects; inserts need OwnsObjects
PmList,TPmListProvider,TPmCustomListProvider,design-time,TList,TObject,The items of a list; inserts need OwnsObjects or an owning list
PmList,TPmObjectProvider,TPmCustomListProvider,design-time,TObject,<Auto>,One object as one record; inserts and deletes are refused
PmList,TPmCollectionProvider,TPmCustomListProvider,design-time,TCollection,<Auto>,The items of a collection; inserts add items in place
PmList,TPmStringListProvider,TPmCommonListProvider,design-time,TStrings,<None>,The lines of a string list with the objects attached to them
PmList,TPmValuesListProvider,TPmStringListProvider,design-time,TStrings,<None>,Name=value lines split into a name column and a value column
PmList,TPmWideStringListProvider,TPmCommonListProvider,design-time,TWideStrings,<None>,The lines of a wide string list
PmList,TPmWideValuesListProvider,TPmWideStringListProvider,design-time,TWideStrings,<None>,Name=value wide lines split into a name column and a value column
PmList,TPmFieldsProvider,TPmCustomListProvider,design-time,TFields,TField,"The fields of a dataset, read-only as a list"
PmList,TPmFieldListProvider,TPmStringListProvider,design-time,TFieldList,TField,"The flat field list of a dataset, nested fields included"
PmList,TPmFieldDefsProvider,TPmCollectionProvider,design-time,TFieldDefs,TFieldDef,The field definitions of a dataset as an editable collection
PmList,TPmFieldDefListProvider,TPmStringListProvider,design-time,TFieldDefList,TFieldDef,The flat list of field definitions of a dataset
PmList,TPmComponentsProvider,TPmCustomListProvider,design-time,TComponent,TComponent,The components a component owns
PmList,TPmControlsProvider,TPmCustomListProvider,design-time,TWinControl,TControl,The child controls of a windowed control
PmList,TPmScreenFormsProvider,TPmCustomListProvider,design-time,TScreen,TForm,The forms open on the screen
PmList.Generics,TPmArrayProvider<T: class>,TPmCommonDataProvider,run-time,TArray<T>,T,Typed elements of a dynamic array of T
PmList.Generics,TPmListProvider<T: class>,TPmCustomListProvider,run-time,TList<T>,T,Typed items of a list of T
PmList.Generics,TPmObjectProvider<T: class>,TPmCustomListProvider,run-time,T,T,One typed object of class T as one record
PmDemo,TPmChildListProvider,TPmListProvider,design-time,TList,TChild,Sample children in a list
PmDemo,TPmChildArrayProvider,TPmArrayProvider<TChild>,design-time,TArray<TChild>,TChild,Sample children in a dynamic array
PmDemo,TPmEmployeeListProvider,TPmListProvider,design-time,TList,TEmployee,Sample employees in a list; ChildList becomes a nested dataset
PmDemo,TPmEmployeeArrayProvider,TPmArrayProvider<TEmployee>,design-time,TArray<TEmployee>,TEmployee,Sample employees in a dynamic array
PmDemoCountry,TPmCountryListProvider,TPmListProvider,design-time,TList,TCountry,Countries in a list
PmDemoCountry,TPmCountryArrayProvider,TPmArrayProvider<TCountry>,design-time,TArray<TCountry>,TCountry,Countries in a dynamic array
PmDemoCustomer,TPmCustomerListProvider,TPmListProvider,design-time,TList,TCustomer,Customers in a list
PmDemoCustomer,TPmCustomerArrayProvider,TPmArrayProvider<TCustomer>,design-time,TArray<TCustomer>,TCustomer,Customers in a dynamic array
PmDemoItems,TPmItemsListProvider,TPmListProvider,design-time,TList,TItems,Order items in a list
PmDemoItems,TPmItemsArrayProvider,TPmArrayProvider<TItems>,design-time,TArray<TItems>,TItems,Order items in a dynamic array
PmDemoOrders,TPmOrdersListProvider,TPmListProvider,design-time,TList,TOrders,Orders in a list
PmDemoOrders,TPmOrdersArrayProvider,TPmArrayProvider<TOrders>,design-time,TArray<TOrders>,TOrders,Orders in a dynamic array
PmDemoParts,TPmPartsListProvider,TPmListProvider,design-time,TList,TParts,Parts in a list
PmDemoParts,TPmPartsArrayProvider,TPmArrayProvider<TParts>,design-time,TArray<TParts>,TParts,Parts in a dynamic array
PmDemoVendors,TPmVendorsListProvider,TPmListProvider,design-time,TList,TVendors,Vendors in a list
PmDemoVendors,TPmVendorsArrayProvider,TPmArrayProvider<TVendors>,design-time,TArray<TVendors>,TVendors,Vendors in a dynamic array
PmDemoTreeItem,TPmTreeItemListProvider,TPmListProvider,design-time,TList,TTreeItem,Tree items in a list
PmDemoTreeItem,TPmTreeItemArrayProvider,TPmArrayProvider<TTreeItem>,design-time,TArray<TTreeItem>,TTreeItem,Tree items in a dynamic array
)";

// The packet's own format: its rows hold only texts, but a packet always
// carries the settings it was written with, and these are the program's.
void LoadPacket(PmData::TPmDataPacket* Packet, const char* Text)
{
    // With the header row on, the first line of the text names the fields instead of holding a
    // record. The flag is set before SetText hands the text over.
    Packet->SetHeaderRow(true);
    Packet->SetDecimalSeparator(u',');
    Packet->SetDateSeparator(u'-');
    Packet->SetTimeSeparator(u':');
    Packet->SetDateFormat(QStringLiteral("yyyy/MM/dd"));
    Packet->SetTimeFormat(QStringLiteral("hh:mm:ss"));
    // SetText comes after every setting. The raw literals are plain ASCII, so reading them as
    // UTF-8 yields the same characters.
    Packet->SetText(QString::fromUtf8(Text));
}

} // namespace

// Packet is dereferenced without a null check, so the caller must pass a live packet. The form
// passes PmTable1->DataPacket() in its constructor, well before the table is opened in FormCreate.
void LoadDataSetInfoPacket(PmData::TPmDataPacket* Packet)
{
    // The shared loader sets the format first and the text last.
    LoadPacket(Packet, DataSetInfoText);
}

// This is the provider counterpart of the function above. The form loads these rows into the
// packet of PmTable2.
void LoadDataProviderInfoPacket(PmData::TPmDataPacket* Packet)
{
    // The same loader and settings are used, so both packets carry identical formats.
    LoadPacket(Packet, DataProviderInfoText);
}

// Each of the two words is searched for in turn. The function returns true at the first occurrence
// that either ends the name or is followed by a character that is not a lowercase letter, so an
// uppercase letter, a digit or "<" after the word all count. For TPmCustomerTable, Custom is found
// at index 3 and the character at 9 is "e"; no later Custom exists and Common is absent, so the
// result is false.
bool IsCustomClassName(const QString& ClassName)
{
    // QString::indexOf is case-sensitive by default, so "custom" or "COMMON" inside a name is
    // never a match. The order of the two words cannot change the result.
    for (const QLatin1String word : {QLatin1String("Custom"), QLatin1String("Common")}) {
        // Resuming one character past each hit keeps searching after a rejected occurrence. In a
        // name like TPmCustomerCustomList, the first Custom fails on "e" and the second succeeds
        // on "L".
        for (qsizetype at = ClassName.indexOf(word); at >= 0; at = ClassName.indexOf(word, at + 1)) {
            // next is the index just past the word; for TPmCustomList it is 3 + 6 = 9, which holds
            // the "L".
            const qsizetype next = at + word.size();
            // A word at the very end of the name counts as whole. isLower is false for anything
            // but a lowercase letter, so TPmCustomArray<T: class> is hidden because of its "A".
            if (next == ClassName.size() || !ClassName.at(next).isLower())
                return true;
        }
    }
    // This is reached for an empty name, and for any name in which both words are missing or only
    // begin longer lowercase words.
    return false;
}

// Property discovery: the property-to-field mapping, sizes and marks, the two
// registries, and reading and writing values through property paths.

#include "PmListFixtures.h"

#include "pack/data/PmList.h"
#include "pack/data/PmProp.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/FieldLists.h"
#include "tests/TestSupport.h"

#include <gtest/gtest.h>

using namespace PmProp;

namespace {

// Covers PmProp's property discovery on fixture classes: how each property kind maps to a field
// type, with and without ExactMatch; how AddPropertyDefs fills a dataset's definition collection;
// and how CollectPropNames lists simple properties and dotted child paths. Two registries are also
// checked: data providers chosen by owner class, property name and property class, and virtual
// properties served by PropertyList for sub-objects that are not published. GetPropertyValue and
// SetPropertyValue are tested on dotted paths, including text conversions, Null writes and error
// messages. Tests that register entries remove them again, so each later test sees the built-in
// registrations.
class PmPropTest : public ::testing::Test
{
protected:
    // Runs before every test, and the Picture expectations below depend on this graphic
    // registration.
    void SetUp() override { RegisterPvGraphic(); }

    // Looks a property up on TPvTypes. A failed lookup is recorded by EXPECT_NE, and the helper
    // then returns ftUnknown instead of passing a null info on.
    static TFieldType TypeOf(const char* Prop, bool ExactMatch)
    {
        PPropInfo info = GetPropInfo(ClassOf<TPvTypes>(), QString::fromLatin1(Prop));
        EXPECT_NE(info, nullptr) << Prop;
        return info ? PropertyFieldType(ClassOf<TPvTypes>(), info, ExactMatch) : ftUnknown;
    }

    // Definitions of AClass in a dataset's definition collection.
    TFieldDefs* DefsOf(TClass AClass, TPropDefOptions Options = {})
    {
        // Clearing first means each call describes only AClass; without it, a second call would
        // add to the first call's definitions.
        FDataSet.FieldDefs()->Clear();
        AddPropertyDefs(FDataSet.FieldDefs(), AClass, Options);
        return FDataSet.FieldDefs();
    }

    // Supplies only the definition collection; the tests never open this dataset.
    PmList::TPmDataSet FDataSet;
};

// Type is the expected result of the loose mapping, and ExactType the result with ExactMatch,
// where narrower integer and float kinds keep their own type.
struct TMappingRow
{
    const char* Prop;
    TFieldType Type;
    TFieldType ExactType;
};

TEST_F(PmPropTest, EveryKindMapsToItsFieldType)
{
    // For example, SI maps to ftSmallint loosely but to ftShortint exactly, Card to ftInteger or
    // ftLongWord, and Sgl to ftFloat or ftSingle. Link and Bytes map to ftUnknown either way.
    const TMappingRow rows[] = {
        {"SI", ftSmallint, ftShortint},     {"SmI", ftSmallint, ftSmallint},
        {"B", ftWord, ftByte},              {"W", ftWord, ftWord},
        {"Color", ftString, ftString},      {"Charset", ftString, ftString},
        {"Int", ftInteger, ftInteger},      {"Card", ftInteger, ftLongWord},
        {"Ansi", ftWord, ftByte},           {"Letter", ftWord, ftWord},
        {"Active", ftBoolean, ftBoolean},   {"Shape", ftString, ftString},
        {"Styles", ftString, ftString},     {"Cur", ftCurrency, ftCurrency},
        {"Day", ftDate, ftDate},            {"Hour", ftTime, ftTime},
        {"Stamp", ftDateTime, ftDateTime},  {"Dbl", ftFloat, ftFloat},
        {"Sgl", ftFloat, ftSingle},         {"Ext", ftFloat, ftExtended},
        {"Text", ftString, ftString},       {"Notes", ftMemo, ftMemo},
        {"Wide", ftWideString, ftWideString}, {"WideNotes", ftWideMemo, ftWideMemo},
        {"Value", ftVariant, ftVariant},    {"Big", ftLargeint, ftLargeint},
        {"Intf", ftInterface, ftInterface}, {"Disp", ftIDispatch, ftIDispatch},
        {"Lines", ftDataSet, ftDataSet},    {"Picture", ftGraphic, ftGraphic},
        {"Font", ftADT, ftADT},             {"Link", ftUnknown, ftUnknown},
        {"Bytes", ftUnknown, ftUnknown},
    };
    for (const TMappingRow& row : rows) {
        EXPECT_EQ(TypeOf(row.Prop, false), row.Type) << row.Prop;
        EXPECT_EQ(TypeOf(row.Prop, true), row.ExactType) << row.Prop << " with ExactMatch";
    }
}

TEST_F(PmPropTest, DefinitionsFollowDeclarationOrderAndSkipUnmappedProperties)
{
    TFieldDefs* defs = DefsOf(ClassOf<TPvTypes>());
    QStringList names;
    defs->GetItemNames(names);
    // Definitions follow declaration order from SI to Font, and the two ftUnknown properties get
    // no definition.
    EXPECT_EQ(names.first(), QStringLiteral("SI"));
    EXPECT_EQ(names.last(), QStringLiteral("Font"));
    EXPECT_FALSE(names.contains(QStringLiteral("Link")));   // a component
    EXPECT_FALSE(names.contains(QStringLiteral("Bytes")));  // a dynamic array
    EXPECT_EQ(defs->Find(QStringLiteral("Lines"))->DataType(), ftDataSet);
}

TEST_F(PmPropTest, StringSizesComeFromEnumerationsSetsColoursAttributesAndTheDefault)
{
    // The 50 in the options becomes the size of unsized strings such as Text and Wide.
    // Enumerations, sets, colours and charsets get sizes of their own.
    TFieldDefs* defs = DefsOf(ClassOf<TPvTypes>(), {false, 50});
    EXPECT_EQ(defs->Find(QStringLiteral("Shape"))->Size(), 15);   // longest name 12
    // The set needs room for all its member names together, which the existing comment puts at 28,
    // so its size exceeds that of the single-name enumeration.
    EXPECT_EQ(defs->Find(QStringLiteral("Styles"))->Size(), 30);  // 7 + 9 + 12 = 28
    EXPECT_EQ(defs->Find(QStringLiteral("Color"))->Size(), 25);
    EXPECT_EQ(defs->Find(QStringLiteral("Charset"))->Size(), 20);
    EXPECT_EQ(defs->Find(QStringLiteral("Text"))->Size(), 50);
    EXPECT_EQ(defs->Find(QStringLiteral("Wide"))->Size(), 50);

    // With the default options an unsized string such as Secret gets 80, while Name's attribute
    // gives 30.
    defs = DefsOf(ClassOf<TPvPerson>());
    EXPECT_EQ(defs->Find(QStringLiteral("Name"))->Size(), 30);  // FieldSizeAttribute
    EXPECT_EQ(defs->Find(QStringLiteral("Secret"))->Size(), 80);
}

TEST_F(PmPropTest, ReadOnlyAndInvisiblePropertiesMarkTheirDefinitions)
{
    TFieldDefs* defs = DefsOf(ClassOf<TPvPerson>());
    // A read-only property yields a read-only definition, and an invisible one a hidden
    // definition.
    EXPECT_TRUE(defs->Find(QStringLiteral("Code"))->ReadOnly());
    EXPECT_FALSE(defs->Find(QStringLiteral("Name"))->ReadOnly());
    EXPECT_TRUE(defs->Find(QStringLiteral("Secret"))->Hidden());
    EXPECT_FALSE(defs->Find(QStringLiteral("Name"))->Hidden());
}

TEST_F(PmPropTest, ObjectPropertiesBecomeObjectFieldsWithTheirOwnProperties)
{
    TFieldDefs* defs = DefsOf(ClassOf<TPvTypes>());
    TFieldDef* font = defs->Find(QStringLiteral("Font"));
    ASSERT_EQ(font->DataType(), ftADT);
    QStringList children;
    font->ChildDefs()->GetItemNames(children);
    EXPECT_EQ(children, QStringList({"Name", "Size", "Color", "Charset"}));
    // Child definitions are sized by the same rules as top-level ones, so the font's Color also
    // gets 25.
    EXPECT_EQ(font->ChildDefs()->Find(QStringLiteral("Color"))->Size(), 25);
}

TEST_F(PmPropTest, AClassThatContainsItselfIsNotDescendedForever)
{
    QStringList names;
    // TPvNode contains a TPvNode, yet both the definitions and the path list stop after Caption
    // instead of recursing.
    DefsOf(ClassOf<TPvNode>())->GetItemNames(names);
    EXPECT_EQ(names, QStringList({"Caption"}));
    QStringList paths;
    CollectPropNames(paths, ClassOf<TPvNode>());
    EXPECT_EQ(paths, QStringList({"Caption"}));
}

TEST_F(PmPropTest, PivotNamesAreTheSimplePropertiesWithObjectChildrenAsPaths)
{
    QStringList names;
    CollectPropNames(names, ClassOf<TPvTypes>());
    EXPECT_TRUE(names.contains(QStringLiteral("Styles")));
    // Object properties contribute their children as dotted paths rather than their own name.
    EXPECT_TRUE(names.contains(QStringLiteral("Font.Charset")));
    for (const char* skipped : {"Lines", "Picture", "Font", "Link", "Intf", "Disp", "Bytes"})
        EXPECT_FALSE(names.contains(QString::fromLatin1(skipped))) << skipped;
    // The mapping table has 33 rows; without the 7 skipped names that leaves 26 simple properties,
    // and the font's four children add 4.
    EXPECT_EQ(names.size(), 26 + 4);
}

// ---- registries ----

TEST_F(PmPropTest, NestedProviderRegistryOverridesByOwnerAndName)
{
    const TClass strings = ClassOf<TStrings>();
    // The built-in entries answer by property class alone, whatever the owner and name.
    EXPECT_EQ(FindProviderClass(ClassOf<TPvPerson>(), "Phones", strings), ClassOf<PmList::TPmStringListProvider>());
    EXPECT_EQ(FindProviderClass(nullptr, QString(), ClassOf<TWideStringList>()),
              ClassOf<PmList::TPmWideStringListProvider>());
    EXPECT_EQ(FindProviderClass(nullptr, QString(), ClassOf<TCollection>()), ClassOf<PmList::TPmCollectionProvider>());

    // An entry for owner TPvPerson and property Phones, with TPvAddress as its item class.
    RegisterDataProvider(ClassOf<TPvPerson>(), "Phones", nullptr, ClassOf<PmList::TPmValuesListProvider>(),
                         ClassOf<TPvAddress>());
    // The lowercase name and the descendant TPvEmployee still hit the new entry, so name matching
    // ignores case and owners match through inheritance.
    EXPECT_EQ(FindProviderClass(ClassOf<TPvEmployee>(), "phones", strings), ClassOf<PmList::TPmValuesListProvider>());
    EXPECT_EQ(FindProviderItemClass(ClassOf<TPvPerson>(), "Phones", strings), ClassOf<TPvAddress>());
    // Another property, another owner, or a query without a name still finds the general entry.
    EXPECT_EQ(FindProviderClass(ClassOf<TPvPerson>(), "Notes", strings), ClassOf<PmList::TPmStringListProvider>());
    EXPECT_EQ(FindProviderClass(ClassOf<TPvTypes>(), "Phones", strings), ClassOf<PmList::TPmStringListProvider>());
    EXPECT_EQ(FindProviderClass(ClassOf<TPvPerson>(), QString(), strings), ClassOf<PmList::TPmStringListProvider>());
    // Removing the entry brings back the general TStrings provider for Phones.
    ProviderList().Remove(ClassOf<TPvPerson>(), "Phones", nullptr);
    EXPECT_EQ(FindProviderClass(ClassOf<TPvPerson>(), "Phones", strings), ClassOf<PmList::TPmStringListProvider>());

    // Registering for an object class turns its properties into a nested dataset.
    RegisterDataProvider(nullptr, QString(), ClassOf<TPvFont>(), ClassOf<PmList::TPmObjectProvider>());
    // With an object provider registered for TPvFont, Font maps to ftDataSet instead of ftADT, and
    // removing the entry restores ftADT.
    EXPECT_EQ(TypeOf("Font", false), ftDataSet);
    ProviderList().Remove(nullptr, QString(), ClassOf<TPvFont>());
    EXPECT_EQ(TypeOf("Font", false), ftADT);
}

TEST_F(PmPropTest, RegisterDataProviderNeedsAProviderAndAPropertyClassOrOwnerAndName)
{
    // Each call lacks a required part: the first has no provider, the second no name, the third no
    // owner. None of them throws, and the unchanged count shows none was added.
    const int count = ProviderList().Count();
    RegisterDataProvider(ClassOf<TPvPerson>(), "Phones", nullptr, nullptr);
    RegisterDataProvider(ClassOf<TPvPerson>(), QString(), nullptr, ClassOf<PmList::TPmStringListProvider>());
    RegisterDataProvider(nullptr, "Phones", nullptr, ClassOf<PmList::TPmStringListProvider>());
    EXPECT_EQ(ProviderList().Count(), count);
}

TEST_F(PmPropTest, VirtualPropertiesReachSubObjectsThatAreNotPublished)
{
    TComponent owner;
    PmList::TPmDataSet* dataSet = new PmList::TPmDataSet(&owner);
    TPropertyList& list = PropertyList();
    // The lowercase name still finds Fields.
    EXPECT_EQ(list.GetPropertyObject(dataSet, "fields"), dataSet->Fields());
    EXPECT_EQ(list.GetPropertyObject(dataSet, "FieldDefs"), dataSet->FieldDefs());
    EXPECT_EQ(list.GetPropertyObject(dataSet, "FieldList", ClassOf<TFieldList>()), dataSet->FieldList());
    EXPECT_EQ(list.GetPropertyObject(dataSet, "Owner"), &owner);
    // A class filter that the object does not match gives nullptr instead of the wrong object.
    EXPECT_EQ(list.GetPropertyObject(dataSet, "Fields", ClassOf<TFieldDefs>()), nullptr);
    // Registrations belong to a class, and a plain TComponent has no Fields entry.
    EXPECT_EQ(list.GetPropertyObject(&owner, "Fields"), nullptr);
    EXPECT_EQ(list.Find(nullptr, "Owner"), nullptr);

    QStringList names;
    // Asking for properties of class TStrings lists the two string-list entries in this order.
    list.GetRegisteredPropNames(names, dataSet->ClassType(), ClassOf<TStrings>());
    EXPECT_EQ(names, QStringList({"FieldList", "FieldDefList"}));
    names = {QStringLiteral("Owner")};
    // The names list starts with Owner and still holds a single Owner entry after the call.
    list.GetRegisteredPropNames(names, ClassOf<TComponent>(), nullptr);
    EXPECT_EQ(names, QStringList({"Owner"}));

    // A later registration wins; removing it uncovers the earlier one.
    TObject* other = dataSet->FieldDefs();
    // A later registration on the dataset class itself, returning the definitions object
    // regardless of the argument.
    list.Add(ClassOf<PmList::TPmDataSet>(), "Owner", ClassOf<TFieldDefs>(), [other](TObject*) { return other; });
    EXPECT_EQ(list.GetPropertyObject(dataSet, "Owner"), other);
    EXPECT_EQ(list.GetPropertyObject(&owner, "Owner"), nullptr);
    // After removal the earlier general Owner entry answers again with the real owner.
    list.Remove(ClassOf<PmList::TPmDataSet>(), "Owner");
    EXPECT_EQ(list.GetPropertyObject(dataSet, "Owner"), &owner);
}

TEST_F(PmPropTest, AControlsParentIsAVirtualPropertyOnceTheFrameworkRegistered)
{
    // Constructing this object registers the Parent virtual property that the lookups below depend
    // on.
    TPvControlClasses classes;
    TPvForm form;
    TPvControl button;
    button.SetParent(&form);
    EXPECT_EQ(PropertyList().GetPropertyObject(&button, "Parent"), &form);
    EXPECT_EQ(PropertyList().GetPropertyObject(&button, "Parent", ClassOf<TPvWinControl>()), &form);
    // The form has no parent, so the lookup returns nullptr.
    EXPECT_EQ(PropertyList().GetPropertyObject(&form, "Parent"), nullptr);
}

// ---- values ----

TEST_F(PmPropTest, ValuesReadAsTheirFieldsCarryThem)
{
    TPvTypes item;
    item.FColor = TColor(0x0000FF);
    item.FCharset = TFontCharset(204);
    item.FActive = true;
    item.FShape = TPvTypes::shTriangleBig;
    item.FStyles = TPvTypes::TStyles(TPvTypes::stBold | TPvTypes::stUnderline);
    item.FFont->FName = QStringLiteral("Courier");
    item.FInt = 42;

    auto read = [&](const char* Path) {
        Variant value;
        GetPropertyValue(value, &item, QString::fromLatin1(Path));
        return value;
    };
    // Colours and charsets read as identifiers, enumerations as their names and sets as
    // comma-separated names.
    EXPECT_EQ(read("Color"), Variant("clRed"));
    EXPECT_EQ(read("Charset"), Variant("RUSSIAN_CHARSET"));
    EXPECT_EQ(read("Active").VType(), varBoolean);
    EXPECT_EQ(read("Shape"), Variant("shTriangleBig"));
    EXPECT_EQ(read("Styles"), Variant("stBold,stUnderline"));
    EXPECT_EQ(read("Font.Name"), Variant("Courier"));
    EXPECT_EQ(read("Int"), Variant(42));
    EXPECT_EQ(read("Lines").AsObject(), item.Lines());
    // An empty graphic reads as Null, and one with data reads as its bytes.
    EXPECT_TRUE(read("Picture").IsNull());  // an empty graphic
    item.FPicture->Data = QByteArray("PNG");
    EXPECT_EQ(read("Picture").AsBytes(), QByteArray("PNG"));

    item.FColor = TColor(0x123456);
    item.FCharset = TFontCharset(99);
    // Values with no identifier fall back to text: the colour as dollar-prefixed hex with eight
    // digits, and the charset as its decimal number.
    EXPECT_EQ(read("Color"), Variant("$00123456"));
    EXPECT_EQ(read("Charset"), Variant("99"));
}

TEST_F(PmPropTest, ValuesWriteFromTextNumbersAndNull)
{
    TPvTypes item;
    SetPropertyValue(&item, "Color", "clBlue");
    // The colour layout keeps red in the low byte, so clBlue is 0xFF0000 and 255 * 256 gives
    // 0x00FF00.
    EXPECT_EQ(int32_t(item.FColor), 0xFF0000);
    SetPropertyValue(&item, "Color", "$0000FF");
    EXPECT_EQ(int32_t(item.FColor), 0x0000FF);
    SetPropertyValue(&item, "Color", 255 * 256);
    EXPECT_EQ(int32_t(item.FColor), 0x00FF00);
    SetPropertyValue(&item, "Charset", "GREEK_CHARSET");
    EXPECT_EQ(int(item.FCharset), 161);
    SetPropertyValue(&item, "Active", "True");
    EXPECT_TRUE(item.FActive);
    SetPropertyValue(&item, "Shape", "shCircle2");
    EXPECT_EQ(item.FShape, TPvTypes::shCircle2);
    SetPropertyValue(&item, "Styles", "stItalic");
    EXPECT_EQ(item.FStyles, TPvTypes::TStyles(TPvTypes::stItalic));
    SetPropertyValue(&item, "Font.Size", 14);
    EXPECT_EQ(item.FFont->FSize, 14);
    SetPropertyValue(&item, "Picture", Variant(QByteArray("GIF")));
    EXPECT_EQ(item.FPicture->Data, QByteArray("GIF"));

    // Null writes the type's empty value instead of failing.
    item.FInt = 5;
    item.FText = QStringLiteral("x");
    item.FValue = 3;
    // Each Null write is expected to succeed and reset the property, as checked below: Shape
    // becomes shBox, Styles an empty set, and Value becomes Null again.
    for (const char* path : {"Int", "Text", "Shape", "Styles", "Active", "Value", "Dbl", "Color", "Picture"})
        EXPECT_NO_THROW(SetPropertyValue(&item, QString::fromLatin1(path), Null())) << path;
    EXPECT_EQ(item.FInt, 0);
    EXPECT_TRUE(item.FText.isEmpty());
    EXPECT_EQ(item.FShape, TPvTypes::shBox);
    EXPECT_EQ(int(item.FStyles), 0);
    EXPECT_FALSE(item.FActive);
    EXPECT_TRUE(item.FValue.IsNull());
    EXPECT_TRUE(item.FPicture->Data.isEmpty());

    // Text that does not parse as a number raises, and so does an unknown colour identifier.
    EXPECT_THROW(SetPropertyValue(&item, "Int", "abc"), Exception);
    EXPECT_THROW(SetPropertyValue(&item, "Color", "clNoSuchColour"), EConvertError);
}

TEST_F(PmPropTest, PlainValuesRoundTripAlsoThroughInheritedProperties)
{
    TPvTypes item;
    SetPropertyValue(&item, "Int", "-17");
    SetPropertyValue(&item, "Dbl", 2.5);
    // Values convert across kinds: the text -17 becomes an integer, the number 12 becomes the text
    // 12, and 1 becomes true.
    SetPropertyValue(&item, "Text", 12);
    SetPropertyValue(&item, "Day", Variant(TDate(45000)));
    SetPropertyValue(&item, "Stamp", Variant(TDateTime(45000.25)));
    SetPropertyValue(&item, "Active", 1);
    EXPECT_EQ(item.FInt, -17);
    EXPECT_EQ(item.FDbl, 2.5);
    EXPECT_EQ(item.FText, QStringLiteral("12"));
    EXPECT_EQ(item.FDay.Value, 45000);
    EXPECT_EQ(item.FStamp.Value, 45000.25);
    EXPECT_TRUE(item.FActive);
    Variant value;
    GetPropertyValue(value, &item, QStringLiteral("Day"));
    // A date property reads back as a varDate whose number is the stored 45000.
    EXPECT_EQ(value.VType(), varDate);
    EXPECT_EQ(value.AsDouble(), 45000);
    GetPropertyValue(value, &item, QStringLiteral("Dbl"));
    EXPECT_EQ(value, Variant(2.5));

    // Properties a descendant inherits land in the ancestor's members, next to its own.
    TPvEmployee employee;
    // Age and Name are inherited from the ancestor, and Title belongs to the employee class
    // itself.
    SetPropertyValue(&employee, "Age", 41);
    SetPropertyValue(&employee, "Name", "Eve");
    SetPropertyValue(&employee, "Title", "Chief");
    EXPECT_EQ(employee.FAge, 41);
    EXPECT_EQ(employee.FName, QStringLiteral("Eve"));
    EXPECT_EQ(employee.FTitle, QStringLiteral("Chief"));
    GetPropertyValue(value, &employee, QStringLiteral("Age"));
    EXPECT_EQ(value, Variant(41));

    // An integer out of range and a read-only property fail and change nothing.
    EXPECT_THROW(SetPropertyValue(&item, "Int", Variant(qint64(1) << 40)), EPropertyConvertError);
    EXPECT_EQ(item.FInt, -17);
    EXPECT_THROW(SetPropertyValue(&employee, "Code", "X"), EPropertyError);
    GetPropertyValue(value, &employee, QStringLiteral("Code"));
    // The refused write leaves Code reading P-Eve.
    EXPECT_EQ(value, Variant("P-Eve"));
}

TEST_F(PmPropTest, APathThatDoesNotResolveNamesWhatIsMissing)
{
    TPvTypes item;
    Variant value;
    // Returns the EPropertyError message, or an empty string when the read does not throw.
    auto messageOf = [&](const char* Path) {
        try {
            GetPropertyValue(value, &item, QString::fromLatin1(Path));
        } catch (const EPropertyError& e) {
            return e.Message();
        }
        return QString();
    };
    EXPECT_EQ(messageOf("Nope"), QStringLiteral("Property 'Nope' not found"));
    // A missing last segment is reported by its own name, while a missing first segment, or a step
    // past a non-object such as Int, is reported with the whole path.
    EXPECT_EQ(messageOf("Font.Nope"), QStringLiteral("Property 'Nope' not found"));
    EXPECT_EQ(messageOf("Nope.Name"), QStringLiteral("Property 'Nope.Name' not found"));
    EXPECT_EQ(messageOf("Int.Name"), QStringLiteral("Property 'Int.Name' not found"));
    EXPECT_THROW(SetPropertyValue(&item, "Font.Nope", 1), EPropertyError);
}

TEST_F(PmPropTest, APathThroughAnUnassignedObjectReadsNullAndRefusesWrites)
{
    TPvPerson person;
    // Leaves Address unassigned. Reading through it replaces the preset 1 with Null, while writing
    // raises an error that names Address.
    person.DropAddress();
    Variant value = 1;
    GetPropertyValue(value, &person, "Address.City");
    EXPECT_TRUE(value.IsNull());
    try {
        SetPropertyValue(&person, "Address.City", "Paris");
        FAIL() << "a write through an unassigned object must fail";
    } catch (const EPropertyError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Address"))) << e.Message().toStdString();
    }
}

TEST_F(PmPropTest, AMissingGraphicReadsNullAndOnlyRefusesRealContent)
{
    TPvTypes item;
    delete item.FPicture;
    item.FPicture = nullptr;
    Variant value = 1;
    GetPropertyValue(value, &item, "Picture");
    EXPECT_TRUE(value.IsNull());
    EXPECT_NO_THROW(SetPropertyValue(&item, "Picture", Null()));
    // Without a graphic object a Null write is accepted, but bytes to store are refused.
    EXPECT_THROW(SetPropertyValue(&item, "Picture", Variant(QByteArray("PNG"))), EPropertyError);
}

TEST_F(PmPropTest, ColourAndCharsetIdentifiersRoundTrip)
{
    for (int32_t color : {0x000000, 0xFFFFFF, int32_t(0xFF00000F), clNone, clDefault, 0x00ABCDEF})
        EXPECT_EQ(StringToColor(ColorToString(color)), color) << ColorToString(color).toStdString();
    EXPECT_EQ(ColorToString(int32_t(0xFF00000F)), QStringLiteral("clBtnFace"));
    for (int charset : {0, 1, 2, 77, 128, 204, 238, 255, 42})
        EXPECT_EQ(StringToCharset(CharsetToString(charset)), charset);
    // 300 is above 255, the largest charset in the loop above, and is refused with EConvertError.
    EXPECT_THROW(StringToCharset("300"), EConvertError);
}

}  // namespace

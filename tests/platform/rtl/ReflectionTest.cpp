/*
 * Tests published-property reflection on the fixture classes. It checks list order and indices,
 * republished properties, and the kind and exact type of each property. It also covers enumeration
 * and set names, attributes, reading and writing values by name with type conversion, error
 * messages, and the default and stored rules used for streaming. Names flattens a property list
 * for comparison, and TDispatchStub supplies an interface object for the interface properties.
 */
#include "platform/rtl/Reflection.h"

#include "RtlFixtures.h"
#include "tests/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Keeps list order, so comparing the result also checks declaration order.
QStringList Names(const TPropList& list)
{
    QStringList names;
    for (PPropInfo info : list)
        names.append(info->Name());
    return names;
}

// An empty IDispatch: only its identity matters when stored into and read back from the Disp and
// Intf properties.
class TDispatchStub : public IDispatch
{
};

} // namespace

TEST(ReflectionTest, PropertiesComeInDeclarationOrderInheritedFirst)
{
    QStringList base = Names(GetPropList(ClassOf<TFixtureBase>()));
    EXPECT_EQ(base, QStringList({"Caption", "Count", "Level"}));
    QStringList item = Names(GetPropList(ClassOf<TFixtureItem>()));
    // Stops the test before mid(0, 6) would be compared on a shorter list.
    ASSERT_GE(item.size(), 6);
    // Count is republished by TFixtureItem and keeps its ancestor's place.
    EXPECT_EQ(item.mid(0, 6), QStringList({"Caption", "Count", "Level", "W", "SI", "SmI"}));
    EXPECT_EQ(item.count("Count"), 1);
    EXPECT_EQ(item.last(), "Value");
    // Each property's Index equals its position in the full list, inherited properties included.
    for (int i = 0; i < item.size(); ++i)
        EXPECT_EQ(GetPropList(ClassOf<TFixtureItem>())[size_t(i)]->Index(), i);
}

TEST(ReflectionTest, RepublishedPropertyTakesTheNewTypeAndSetter)
{
    // Lookup by name ignores case, so "count" finds Count.
    PPropInfo inBase = GetPropInfo(ClassOf<TFixtureBase>(), "Count");
    PPropInfo inItem = GetPropInfo(ClassOf<TFixtureItem>(), "count");
    ASSERT_TRUE(inBase && inItem);
    // In TFixtureBase, Count is a read-only Integer. TFixtureItem republishes it as a writable
    // Int64, so the declaring class changes while the index stays 1, its place in the base.
    EXPECT_EQ(inBase->ExactType(), etInteger);
    EXPECT_TRUE(inBase->IsReadOnly());
    EXPECT_EQ(inItem->ExactType(), etInt64);
    EXPECT_EQ(inItem->Kind(), tkInt64);
    EXPECT_TRUE(inItem->HasSetter());
    EXPECT_EQ(inItem->DeclaringClass(), ClassOf<TFixtureItem>());
    EXPECT_EQ(inItem->Index(), 1);
}

TEST(ReflectionTest, KindsAndExactTypesAreTold)
{
    struct Row { const char* name; TTypeKind kind; TExactType exact; };
    // Kind gives the broad family, and ExactType separates types of the same kind. Level, W, SI,
    // SmI, Card and Int are all tkInteger but differ in exact type. Cur, Day, Hour and Stamp are
    // tkFloat told apart as currency and date or time. Enumerations other than Boolean, sets and
    // classes report etOther.
    const Row rows[] = {
        {"Caption", tkUString, etString},     {"Level", tkInteger, etByte},
        {"W", tkInteger, etWord},             {"SI", tkInteger, etShortInt},
        {"SmI", tkInteger, etSmallInt},       {"Card", tkInteger, etCardinal},
        {"Int", tkInteger, etInteger},        {"Sgl", tkFloat, etSingle},
        {"Dbl", tkFloat, etDouble},           {"Ext", tkFloat, etExtended},
        {"Cur", tkFloat, etCurrency},         {"Day", tkFloat, etDate},
        {"Hour", tkFloat, etTime},            {"Stamp", tkFloat, etDateTime},
        {"Color", tkInteger, etColor},        {"Charset", tkInteger, etFontCharset},
        {"Notes", tkUString, etMemo},         {"WideNotes", tkWString, etWideMemo},
        {"Wide", tkWString, etWideString},    {"Active", tkEnumeration, etBoolean},
        {"Letter", tkWChar, etWideChar},      {"Ansi", tkChar, etChar},
        {"Shape", tkEnumeration, etOther},    {"Styles", tkSet, etOther},
        {"Lines", tkClass, etOther},          {"Link", tkClass, etOther},
        {"Intf", tkInterface, etInterface},   {"Disp", tkInterface, etDispatch},
        {"Value", tkVariant, etVariant},
    };
    for (const Row& row : rows) {
        PPropInfo info = GetPropInfo(ClassOf<TFixtureItem>(), row.name);
        ASSERT_TRUE(info) << row.name;
        EXPECT_EQ(info->Kind(), row.kind) << row.name;
        EXPECT_EQ(info->ExactType(), row.exact) << row.name;
    }
    // IsType compares against the declared C++ type, here TDateTime.
    EXPECT_TRUE(GetPropInfo(ClassOf<TFixtureItem>(), "Stamp")->IsType<TDateTime>());
}

TEST(ReflectionTest, EnumerationSetClassAndAttributeDetails)
{
    PPropInfo shape = GetPropInfo(ClassOf<TFixtureItem>(), "Shape");
    // Names come in declaration order, so ordinal 1 is shSquareBox. The Boolean property reports
    // "False" and "True".
    EXPECT_EQ(shape->EnumNames(), QStringList({"shCircle", "shSquareBox", "shTriangleWide"}));
    PPropInfo styles = GetPropInfo(ClassOf<TFixtureItem>(), "Styles");
    EXPECT_EQ(styles->EnumNames(), QStringList({"stBold", "stItalic", "stUnderline"}));
    EXPECT_EQ(GetPropInfo(ClassOf<TFixtureItem>(), "Active")->EnumNames(), QStringList({"False", "True"}));

    // Lines is a read-only TStrings, while Link accepts any TComponent.
    EXPECT_EQ(GetPropInfo(ClassOf<TFixtureItem>(), "Lines")->PropClass(), ClassOf<TStrings>());
    EXPECT_TRUE(GetPropInfo(ClassOf<TFixtureItem>(), "Lines")->IsReadOnly());
    EXPECT_EQ(GetPropInfo(ClassOf<TFixtureItem>(), "Link")->PropClass(), ClassOf<TComponent>());

    // Attributes: declared on the ancestor and on the class itself.
    auto* size = GetPropInfo(ClassOf<TFixtureItem>(), "Caption")->Attribute<FieldSizeAttribute>();
    ASSERT_TRUE(size);
    EXPECT_EQ(size->Value(), 30);
    EXPECT_EQ(GetPropInfo(ClassOf<TFixtureItem>(), "Wide")->Attribute<FieldSizeAttribute>()->Value(), 12);
    EXPECT_TRUE(GetPropInfo(ClassOf<TFixtureItem>(), "Notes")->HasAttribute<FieldInvisibleAttribute>());
    // Attributes belong to each property on its own: Notes carries the invisible attribute but no
    // size, and WideNotes carries neither.
    EXPECT_FALSE(GetPropInfo(ClassOf<TFixtureItem>(), "Notes")->HasAttribute<FieldSizeAttribute>());
    EXPECT_FALSE(GetPropInfo(ClassOf<TFixtureItem>(), "WideNotes")->HasAttribute<FieldInvisibleAttribute>());
    // An unknown name gives nullptr here, whereas GetPropValue raises EPropertyError for it.
    EXPECT_EQ(GetPropInfo(ClassOf<TFixtureItem>(), "NoSuchProperty"), nullptr);
}

TEST(ReflectionTest, ValuesReadAndWriteByName)
{
    TFixtureItem item;
    item.SetCaption("first");
    // The property name matches in any case. SetPropValue converts the variant to the property's
    // type.
    SetPropValue(&item, "caption", Variant("second"));
    EXPECT_EQ(item.Caption(), "second");

    // 200 fits the Byte-typed Level and reads back as varByte.
    SetPropValue(&item, "Level", Variant(200));
    EXPECT_EQ(item.Level(), 200);
    EXPECT_EQ(GetPropValue(&item, "Level").VType(), varByte);

    // 1 << 40 needs the Int64 type that TFixtureItem gives Count.
    SetPropValue(&item, "Count", Variant(int64_t(1) << 40));
    EXPECT_EQ(item.Count(), int64_t(1) << 40);

    SetPropValue(&item, "Cur", Variant(Currency::FromRaw(12345)));
    EXPECT_EQ(item.FCur, Currency::FromRaw(12345));
    // Currency and TDateTime read back with their own variant types rather than as plain doubles.
    EXPECT_EQ(GetPropValue(&item, "Cur").VType(), varCurrency);

    SetPropValue(&item, "Stamp", Variant(TDateTime(45000.5)));
    EXPECT_EQ(GetPropValue(&item, "Stamp").VType(), varDate);
    EXPECT_DOUBLE_EQ(GetPropValue(&item, "Stamp").AsDouble(), 45000.5);

    SetPropValue(&item, "Notes", Variant("memo text"));
    EXPECT_EQ(QString(item.FNotes), "memo text");
    // A WideString property reads back as varOleStr.
    EXPECT_EQ(GetPropValue(&item, "Wide").VType(), varOleStr);

    SetPropValue(&item, "Active", Variant(true));
    EXPECT_TRUE(item.FActive);
    EXPECT_EQ(GetPropValue(&item, "Active").VType(), varBoolean);

    // A one-character string sets a WideChar property.
    SetPropValue(&item, "Letter", Variant("Z"));
    EXPECT_EQ(item.FLetter, QChar(u'Z'));

    SetPropValue(&item, "Color", Variant(0x00FF00));
    EXPECT_EQ(int32_t(item.FColor), 0x00FF00);

    // A variant array round-trips through the Variant property, compared with VarSameValue.
    Variant value = VarArrayOf({1, "two"});
    SetPropValue(&item, "Value", value);
    EXPECT_TRUE(VarSameValue(GetPropValue(&item, "Value"), value));
}

TEST(ReflectionTest, EnumerationsAndSetsGoThroughTheirNames)
{
    TFixtureItem item;
    PPropInfo shape = GetPropInfo(&item, "Shape");
    // Element names match in any case. GetPropValue returns the element name by default and the
    // ordinal 1 when its third argument is false.
    SetPropValue(&item, "Shape", Variant("shsquarebox"));
    EXPECT_EQ(item.FShape, TFixtureItem::shSquareBox);
    EXPECT_EQ(VarToStr(GetPropValue(&item, "Shape")), "shSquareBox");
    EXPECT_EQ(GetPropValue(&item, shape, false).AsInteger(), 1);
    // A plain ordinal is accepted as well: 2 selects shTriangleWide.
    SetPropValue(&item, "Shape", Variant(2));
    EXPECT_EQ(GetEnumProp(&item, shape), "shTriangleWide");

    // Set text may carry brackets and blanks. It reads back comma-separated without brackets, and
    // with brackets only when GetSetProp's third argument is true.
    SetPropValue(&item, "Styles", Variant("[stBold, stUnderline]"));
    EXPECT_EQ(int(item.FStyles), TFixtureItem::stBold | TFixtureItem::stUnderline);
    EXPECT_EQ(VarToStr(GetPropValue(&item, "Styles")), "stBold,stUnderline");
    EXPECT_EQ(GetSetProp(&item, GetPropInfo(&item, "Styles"), true), "[stBold,stUnderline]");
    // An empty string clears every element.
    SetPropValue(&item, "Styles", Variant(""));
    EXPECT_EQ(int(item.FStyles), 0);

    try {
        SetPropValue(&item, "Shape", Variant("shHexagon"));
        FAIL();
    } catch (const EPropertyConvertError& e) {
        EXPECT_EQ(e.Message(), "Invalid property element: shHexagon");
    }
    // One unknown element fails the whole set even next to a valid one, and ordinal 9 lies past
    // the three Shape values.
    EXPECT_THROW(SetPropValue(&item, "Styles", Variant("stBold,stStrike")), EPropertyConvertError);
    EXPECT_THROW(SetPropValue(&item, "Shape", Variant(9)), EPropertyConvertError);
}

TEST(ReflectionTest, ObjectAndInterfaceProperties)
{
    TFixtureItem item;
    // The read-only Lines property can still be read as an object.
    EXPECT_EQ(GetObjectProp(&item, "Lines"), item.Lines());
    EXPECT_EQ(GetPropValue(&item, "Lines").AsObject(), item.Lines());

    TComponent component(nullptr);
    PPropInfo link = GetPropInfo(&item, "Link");
    SetObjectProp(&item, link, &component);
    EXPECT_EQ(item.FLink, &component);
    TStringList wrongClass;
    // Link's class is TComponent, so a TStringList raises EInvalidCast while nullptr clears the
    // link.
    EXPECT_THROW(SetObjectProp(&item, link, &wrongClass), EInvalidCast);
    SetObjectProp(&item, link, nullptr);
    EXPECT_EQ(item.FLink, nullptr);

    auto dispatch = std::make_shared<TDispatchStub>();
    SetInterfaceProp(&item, GetPropInfo(&item, "Disp"), dispatch);
    EXPECT_EQ(item.FDisp, dispatch);
    EXPECT_EQ(GetInterfaceProp(&item, GetPropInfo(&item, "Disp")), TInterface(dispatch));
    // An interface property can also be set through a Variant that holds a TInterface.
    SetPropValue(&item, "Intf", Variant(TInterface(dispatch)));
    EXPECT_EQ(item.FIntf, TInterface(dispatch));
}

TEST(ReflectionTest, AccessErrorsAreClear)
{
    TFixtureItem item;
    try {
        GetPropValue(&item, "Missing");
        FAIL();
    } catch (const EPropertyError& e) {
        EXPECT_EQ(e.Message(), "Property Missing does not exist");
    }
    try {
        SetPropValue(&item, "Lines", Variant(static_cast<TObject*>(nullptr)));
        FAIL();
    } catch (const EPropertyError& e) {
        EXPECT_EQ(e.Message(), "Property Lines is read-only");
    }
    // Out of the property's range: refused, the value stays.
    item.SetLevel(5);
    // Level is a Byte, so 300 lies past 255 and raises; Level keeps 5.
    EXPECT_THROW(SetPropValue(&item, "Level", Variant(300)), EPropertyConvertError);
    EXPECT_EQ(item.Level(), 5);
    // Text that is no number: the variant's conversion error.
    EXPECT_THROW(SetPropValue(&item, "Int", Variant("abc")), EVariantError);
}

TEST(ReflectionTest, StorageRulesFromDefaultsAndStoredFunctions)
{
    TStreamedComponent c(nullptr);
    struct Row { const char* name; bool hasDefault; Int64 value; };
    // Width, Visible, Shape and Styles declare defaults, Styles being the set of stBold and
    // stItalic. Ratio has none and reports 0. A fresh component holds each default.
    const Row rows[] = {
        {"Width", true, 64}, {"Visible", true, 1}, {"Shape", true, TFixtureItem::shCircle},
        {"Styles", true, TFixtureItem::stBold | TFixtureItem::stItalic}, {"Ratio", false, 0},
    };
    for (const Row& row : rows) {
        PPropInfo info = GetPropInfo(&c, row.name);
        EXPECT_EQ(info->HasDefault(), row.hasDefault) << row.name;
        EXPECT_EQ(info->DefaultValue(), row.value) << row.name;
        EXPECT_TRUE(info->IsDefaultValue(&c)) << row.name;
    }
    // Boolean true reads as ordinal 1, matching Visible's default. Clearing FVisible makes the
    // value differ from the default.
    EXPECT_EQ(GetOrdProp(&c, GetPropInfo(&c, "Visible")), 1);
    c.FVisible = false;
    EXPECT_FALSE(GetPropInfo(&c, "Visible")->IsDefaultValue(&c));

    PPropInfo caption = GetPropInfo(&c, "Caption");
    EXPECT_FALSE(caption->IsStored(&c));  // the stored function says no for the default caption
    c.FCaption = "mine";
    EXPECT_TRUE(caption->IsStored(&c));
    EXPECT_FALSE(GetPropInfo(&c, "Hidden")->IsStored(&c));  // STORED false
    // Width has no stored rule against it, so it is stored even though it holds its default.
    EXPECT_TRUE(GetPropInfo(&c, "Width")->IsStored(&c));
}

// The packets of page 0 load whole into tables of their item classes: every
// row, in order, every column a text field, and written back they give the
// very same text (so every value that needs quoting is quoted).

#include "demo/PmDataClassInfo.h"

#include "pack/data/PmList.h"
#include "platform/db/Field.h"
#include "tests/TestSupport.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace PmList;

namespace {

// Expected "Component" values of the data-set packet, in row order. The test compares the whole
// list, so both order and count matter. There are 54 names; 13 of them contain Custom or Common
// without Customer, which leaves the 41 rows the main form shows when filtered.
const QStringList DataSetClasses = {
    "TPmCustomData", "TPmData", "TPmCustomDataSet", "TPmCommonDataSet", "TPmDataSet",
    "TPmCustomDataList", "TPmDataList", "TPmCustomArray", "TPmArray", "TPmCustomList", "TPmList",
    "TPmCustomTable", "TPmTable", "TPmCustomObject", "TPmObject", "TPmCustomCollection",
    "TPmCollection", "TPmCustomArray<T: class>", "TPmArray<T: class>", "TPmCustomList<T: class>",
    "TPmList<T: class>", "TPmCustomTable<T: class>", "TPmTable<T: class>",
    "TPmCustomObject<T: class>", "TPmObject<T: class>", "TPmPickList", "TPmPickText",
    "TPmChildList", "TPmChildArray", "TPmChildTable", "TPmEmployeeList", "TPmEmployeeArray",
    "TPmEmployeeTable", "TPmCountryList", "TPmCountryArray", "TPmCountryTable", "TPmCustomerList",
    "TPmCustomerArray", "TPmCustomerTable", "TPmItemsList", "TPmItemsArray", "TPmItemsTable",
    "TPmOrdersList", "TPmOrdersArray", "TPmOrdersTable", "TPmPartsList", "TPmPartsArray",
    "TPmPartsTable", "TPmVendorsList", "TPmVendorsArray", "TPmVendorsTable", "TPmTreeItemList",
    "TPmTreeItemArray", "TPmTreeItemTable"};

// Expected "Component" values of the provider packet, in row order: 40 names. Four of them start
// with TPmCustom or TPmCommon, which leaves the 36 rows shown when filtered.
const QStringList ProviderClasses = {
    "TPmCustomDataProvider", "TPmCommonDataProvider", "TPmCustomListProvider",
    "TPmCommonListProvider", "TPmArrayProvider", "TPmListProvider", "TPmObjectProvider",
    "TPmCollectionProvider", "TPmStringListProvider", "TPmValuesListProvider",
    "TPmWideStringListProvider", "TPmWideValuesListProvider", "TPmFieldsProvider",
    "TPmFieldListProvider", "TPmFieldDefsProvider", "TPmFieldDefListProvider",
    "TPmComponentsProvider", "TPmControlsProvider", "TPmScreenFormsProvider",
    "TPmArrayProvider<T: class>", "TPmListProvider<T: class>", "TPmObjectProvider<T: class>",
    "TPmChildListProvider", "TPmChildArrayProvider", "TPmEmployeeListProvider",
    "TPmEmployeeArrayProvider", "TPmCountryListProvider", "TPmCountryArrayProvider",
    "TPmCustomerListProvider", "TPmCustomerArrayProvider", "TPmItemsListProvider",
    "TPmItemsArrayProvider", "TPmOrdersListProvider", "TPmOrdersArrayProvider",
    "TPmPartsListProvider", "TPmPartsArrayProvider", "TPmVendorsListProvider",
    "TPmVendorsArrayProvider", "TPmTreeItemListProvider", "TPmTreeItemArrayProvider"};

// Every "_UnitName" value a row may carry; a row naming any other unit fails the test.
const QStringList Units = {"PmData", "PmList", "PmList.Generics", "PmPick", "PmDemo",
                           "PmDemoCountry", "PmDemoCustomer", "PmDemoItems", "PmDemoOrders",
                           "PmDemoParts", "PmDemoVendors", "PmDemoTreeItem"};

// One packet to check: how to load it, the item class of the table that reads it, its column names
// in field order, and its rows.
struct TPacketCase
{
    // Becomes the test-name suffix through the naming lambda of the instantiation, e.g.
    // ".../DataSets".
    const char* Name;
    TClass ItemClass;
    void (*Load)(PmData::TPmDataPacket*);
    // Field names in the exact order Open must create them; every one must come out as ftString.
    QStringList Columns;
    // Points at one of the namespace-level lists above, which live for the whole run.
    const QStringList* Classes;
};

class PmDataClassInfoTest : public ::testing::TestWithParam<TPacketCase>
{
};

TEST_P(PmDataClassInfoTest, EveryRowLoadsAsTextsAndWritesBackTheSamePacket)
{
    // Each step below runs on a fresh table built around this case's item class.
    const TPacketCase& c = GetParam();
    TPmTable table(nullptr, c.ItemClass);
    c.Load(table.DataPacket());
    // The text is taken right after loading and before Open, so the final comparison measures the
    // save round trip against what was loaded.
    const QString original = table.DataPacket()->Text();
    // Format settings the packet carries, checked here because every value is stored as text in
    // these formats.
    EXPECT_EQ(table.DataPacket()->DecimalSeparator(), QChar(u','));
    EXPECT_EQ(table.DataPacket()->DateSeparator(), QChar(u'-'));
    EXPECT_EQ(table.DataPacket()->TimeSeparator(), QChar(u':'));
    EXPECT_EQ(table.DataPacket()->DateFormat(), QStringLiteral("yyyy/MM/dd"));
    EXPECT_EQ(table.DataPacket()->TimeFormat(), QStringLiteral("hh:mm:ss"));

    table.Open();
    ASSERT_EQ(table.FieldCount(), c.Columns.size());
    for (int i = 0; i < c.Columns.size(); ++i) {
        EXPECT_EQ(table.Fields()->Fields(i)->FieldName(), c.Columns[i]);
        EXPECT_EQ(table.Fields()->Fields(i)->DataType(), ftString) << c.Columns[i].toStdString();
    }
    // One record per expected class. Together with the duplicate check below, this pins the row
    // set exactly.
    ASSERT_EQ(table.RecordCount(), c.Classes->size());

    QStringList classes;
    QSet<QString> seen;
    // Walks every record from the first; nothing here sets a filter, so base classes are included.
    for (table.First(); !table.Eof(); table.Next()) {
        const QString component = table.FieldByName("Component")->AsString();
        classes.append(component);
        // A name seen before means the packet lists a class twice.
        EXPECT_FALSE(seen.contains(component)) << "listed twice: " << component.toStdString();
        seen.insert(component);
        for (int i = 0; i < table.FieldCount(); ++i)
            EXPECT_FALSE(table.Fields()->Fields(i)->IsNull())
                << component.toStdString() << " has no " << c.Columns[i].toStdString();
        // The unit must be one of Units; an unknown unit fails even when every other column is
        // filled.
        EXPECT_TRUE(Units.contains(table.FieldByName("_UnitName")->AsString())) << component.toStdString();
        const QString available = table.FieldByName("Available")->AsString();
        // Only these two availability words are accepted.
        EXPECT_TRUE(available == "design-time" || available == "run-time") << component.toStdString();
        // Bases and generic classes are made in code only.
        if (IsCustomClassName(component) || component.contains("<T"))
            EXPECT_EQ(available, "run-time") << component.toStdString();
        // Notes are one line of documentation.
        EXPECT_FALSE(table.FieldByName("Notes")->AsString().contains('\n'));
    }
    // The same names in the same order as the expected list, so a reordered packet fails even when
    // the rows themselves are right.
    EXPECT_EQ(classes, *c.Classes);

    // The file goes into a temporary directory that is removed with `dir` at the end of the test.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString name = dir.filePath("packet.txt");
    table.SaveToFile(name);
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Both texts are normalised to LF before comparing, so only the line-ending style may differ
    // between the saved file and the loaded packet.
    EXPECT_EQ(QString::fromUtf8(file.readAll()).replace("\r\n", "\n"), QString(original).replace("\r\n", "\n"));
}

// Two instances, DataSets and Providers. They share the first four columns and differ in the fifth
// and sixth.
INSTANTIATE_TEST_SUITE_P(
    Packets, PmDataClassInfoTest,
    ::testing::Values(
        TPacketCase{"DataSets", ClassOf<TDataSetInfo>(), LoadDataSetInfoPacket,
                    {"_UnitName", "Component", "Ancestor", "Available", "DataInstance", "DataProvider", "Notes"},
                    &DataSetClasses},
        TPacketCase{"Providers", ClassOf<TDataProviderInfo>(), LoadDataProviderInfoPacket,
                    {"_UnitName", "Component", "Ancestor", "Available", "DataClass", "ItemClass", "Notes"},
                    &ProviderClasses}),
    [](const ::testing::TestParamInfo<TPacketCase>& Info) { return std::string(Info.param.Name); });

// The match is on whole words inside the name: "Customer" does not count as Custom and
// "Commonwealth" does not count as Common. "TPmCustomerCustomList" is custom because a separate
// Custom word follows. A bare "TPmCustom" counts too.
TEST(PmDataClassInfo, CustomAndCommonAreWordsOfTheClassName)
{
    struct TCase
    {
        const char* Name;
        bool Custom;
    } cases[] = {
        {"TPmCustomData", true},           {"TPmCommonDataSet", true},
        {"TPmCustomArray<T: class>", true}, {"TPmCustom", true},
        {"TPmCommonListProvider", true},   {"TPmCustomerTable", false},
        {"TPmCustomerListProvider", false}, {"TPmTable", false},
        {"TPmCommonwealth", false},        {"TPmCustomerCustomList", true},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(IsCustomClassName(c.Name), c.Custom) << c.Name;
}

} // namespace

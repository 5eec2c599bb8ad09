// The option objects: defaults, clamps, one notification per change, the
// visual style presets and the combined column filter.

#include "GridFixture.h"

#include "platform/db/Field.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Streams.h"

#include <QRegularExpression>

namespace PmGridTest {

// A grid style that counts the layouts it asks for.
class TCountingStyle : public TPmGridStyle
{
public:
    using TPmGridStyle::TPmGridStyle;
    // Number of StyleChanged calls; the grid reads it through Layouts().
    int Changes = 0;

protected:
    // Counts and then forwards to the base, so the counting changes nothing else the base does on
    // a style change.
    void StyleChanged(bool Custom) override
    {
        ++Changes;
        TPmGridStyle::StyleChanged(Custom);
    }
};

// A grid that counts what its option objects tell it.
class TCountingGrid : public TPmGrid
{
public:
    int FilterUpdates = 0;
    // The static_cast is valid only because CreateGridStyle below builds the style object as a
    // TCountingStyle.
    int Layouts() const { return static_cast<TCountingStyle*>(GridStyle())->Changes; }
    // Replaces the refilter with a counter, so the tests can check how many updates a setter asks
    // for without any filtering taking place.
    void UpdateFilter() override { ++FilterUpdates; }

protected:
    // The grid builds its style object through this hook; returning the counting style is what the
    // cast in Layouts relies on.
    TPmGridStyle* CreateGridStyle() override { return new TCountingStyle(this); }
};

// Pins the starting value of every option object on a grid that has no data source.
TEST(PmGridOptionObjects, Defaults)
{
    TPmGrid grid;
    EXPECT_FALSE(grid.FilterGrid()->AutoFilter());
    EXPECT_TRUE(grid.FilterGrid()->AutoUpdate());
    EXPECT_TRUE(grid.FilterGrid()->Filtered());
    EXPECT_EQ(grid.FilterGrid()->AutoFilters(), TFilterStyles(fsFilterList | fsFilterForm));
    EXPECT_TRUE(grid.Search()->Active());
    EXPECT_EQ(grid.Search()->ListWidth(), 104);
    EXPECT_EQ(grid.Search()->Color(), TColor(clDefault));
    EXPECT_EQ(grid.Search()->DefaultColor(), TColor(0x00AAFF));
    EXPECT_FALSE(grid.Settings()->Active());
    EXPECT_EQ(grid.Settings()->Options(), TPmSettingsOptions(soLoadLayout | soSaveLayout));
    EXPECT_EQ(grid.TreeView()->OpenToLevel(), -1);
    EXPECT_EQ(grid.TreeView()->RowOrderFieldSize(), 80);
    EXPECT_EQ(grid.TreeView()->RowLevelFieldName(), QStringLiteral("RowLevel"));
    EXPECT_EQ(grid.GridStyle()->VisualStyle(), vsXPStyle);
    EXPECT_EQ(grid.GridStyle()->DataRowSpace(), 4);
    EXPECT_EQ(grid.GridStyle()->TitleRowSpace(), 8);
    EXPECT_EQ(grid.ScrollProp()->AutoHidden(), ssHorizontal);
    EXPECT_EQ(grid.ScrollProp()->ThumbBar(), ssBoth);
    EXPECT_TRUE(grid.ScrollProp()->ParentColor());
}

// The expectations fix the clamps: a list width under 80 rises to 80 and zero gives back 104,
// soSkipMessage is dropped from the visible options, empty clause and period sets fall back to
// fcNoFilter and fpNoPeriod, a row order size under 20 rises to 20 and zero gives 80, and a
// negative level reads as -1.
TEST(PmGridOptionObjects, ClampsAndAlwaysOfferedMembers)
{
    TPmGrid grid;
    grid.Search()->SetListWidth(50);
    EXPECT_EQ(grid.Search()->ListWidth(), 80);
    grid.Search()->SetListWidth(0);
    EXPECT_EQ(grid.Search()->ListWidth(), 104);
    grid.Search()->SetVisibleOptions(TPmSearchOptions(soSkipMessage | soWrapAround));
    EXPECT_EQ(grid.Search()->VisibleOptions(), TPmSearchOptions(soWrapAround));
    grid.FilterGrid()->SetClauses({});
    EXPECT_EQ(grid.FilterGrid()->Clauses(), TPmGridFilterClauses(fcNoFilter));
    grid.FilterGrid()->SetPeriods({});
    EXPECT_EQ(grid.FilterGrid()->Periods(), TPmGridFilterPeriods(fpNoPeriod));
    grid.TreeView()->SetRowOrderFieldSize(5);
    EXPECT_EQ(grid.TreeView()->RowOrderFieldSize(), 20);
    grid.TreeView()->SetRowOrderFieldSize(0);
    EXPECT_EQ(grid.TreeView()->RowOrderFieldSize(), 80);
    grid.TreeView()->SetOpenToLevel(-9);
    EXPECT_EQ(grid.TreeView()->OpenToLevel(), -1);
    // A name that differs from the default only in case counts as the default: it is not stored
    // and reads back spelled "RowLevel".
    grid.TreeView()->SetRowLevelFieldName(QStringLiteral("rowlevel"));
    EXPECT_FALSE(grid.TreeView()->IsRowLevelStored());
    EXPECT_EQ(grid.TreeView()->RowLevelFieldName(), QStringLiteral("RowLevel"));
    // Giving a color turns ParentColor off; turning ParentColor back on replaces the color with
    // clBtnHighlight.
    grid.ScrollProp()->SetColor(clRed);
    EXPECT_FALSE(grid.ScrollProp()->ParentColor());
    grid.ScrollProp()->SetParentColor(true);
    EXPECT_EQ(grid.ScrollProp()->Color(), TColor(clBtnHighlight));
}

// A layout is asked for only when a setter really changes something.
TEST(PmGridOptionObjects, VisualStylePresetsAndTheSwitchToCustom)
{
    TCountingGrid grid;
    TPmGridStyle* style = grid.GridStyle();
    // Moving from the default vsXPStyle to vsStandard is one change, so one layout; the six
    // spacings then take the standard preset.
    style->SetVisualStyle(vsStandard);
    EXPECT_EQ(grid.Layouts(), 1);
    EXPECT_EQ(style->DataRowSpace(), 3);
    EXPECT_EQ(style->HeaderRowSpace(), 4);
    EXPECT_EQ(style->TitleColMargin(), 0);
    EXPECT_EQ(style->TitleRowSpace(), 4);
    EXPECT_EQ(style->TotalColMargin(), 0);
    EXPECT_EQ(style->TotalRowSpace(), 4);
    EXPECT_FALSE(style->IsCustom());
    style->SetVisualStyle(vsStandard);
    EXPECT_EQ(grid.Layouts(), 1);  // no change, no layout
    // Changing any single spacing turns the style into vsCustom with one layout, and from then on
    // the spacings count as stored.
    style->SetTitleRowSpace(6);
    EXPECT_EQ(style->VisualStyle(), vsCustom);
    EXPECT_EQ(grid.Layouts(), 2);
    EXPECT_TRUE(style->IsCustom());  // the numbers are now stored
    style->SetTitleRowSpace(6);
    EXPECT_EQ(grid.Layouts(), 2);
    // The default style follows theming: the themed preset spaces rows wider.
    style->SetVisualStyle(vsDefault);
    EXPECT_EQ(style->VisualStyle(), vsDefault);
    // The expected value follows the theming of the machine running the test: 4 when themed, 3
    // otherwise.
    EXPECT_EQ(style->DataRowSpace(), grid.IsGridThemed() ? 4 : 3);
}

TEST(PmGridOptionObjects, OneNotificationPerChange)
{
    TCountingGrid grid;
    // Zeroed so that only the updates from the setters below are counted.
    grid.FilterUpdates = 0;
    grid.FilterGrid()->SetAutoUpdate(false);
    grid.FilterGrid()->SetAutoUpdate(false);
    EXPECT_EQ(grid.FilterUpdates, 1);
    // Filtered starts true, so false is a real change and adds exactly one update; repeating it
    // adds none.
    grid.FilterGrid()->SetFiltered(false);
    grid.FilterGrid()->SetFiltered(false);
    EXPECT_EQ(grid.FilterUpdates, 2);
}

class PmGridFilterText : public GridFixture
{
};

// The fixture's columns 1 and 2 hold Name and City. Each column filter text is wrapped in
// parentheses and joined with AND in column order; FullFilter puts the dataset's own Filter first,
// but only while Filtered is true.
TEST_F(PmGridFilterText, CombinesColumnFiltersWithTheDataSetFilter)
{
    Open();
    TPmGridColumns* columns = Grid->Columns();
    int announced = 0;
    Grid->FilterGrid()->SetAutoUpdate(false);
    // Counts OnFilterChanged calls; the first filter text is expected to raise exactly one.
    Grid->OnFilterChanged = [&announced](TObject*) { ++announced; };
    columns->Columns(1)->SetFilterText(QStringLiteral("Name = 'A'"));
    EXPECT_EQ(announced, 1);
    columns->Columns(2)->SetFilterText(QStringLiteral("City = 'B'"));
    TPmGridFilter* filter = Grid->FilterGrid();
    EXPECT_EQ(filter->FilterText(), QStringLiteral("(Name = 'A') AND (City = 'B')"));
    // Only columns that have a filter text are listed, here 2.
    EXPECT_EQ(filter->Columns()->Count(), 2);
    Grid->SetFilter(QStringLiteral("Id > 3"));
    Grid->SetFiltered(true);
    EXPECT_EQ(filter->FullFilter(), QStringLiteral("(Id > 3) AND (Name = 'A') AND (City = 'B')"));
    Grid->SetFiltered(false);
    EXPECT_EQ(filter->FullFilter(), QStringLiteral("(Name = 'A') AND (City = 'B')"));
    // Clearing the lists leaves the texts, and tells nothing when none was cleared.
    announced = 0;
    // No column has list entries yet, so clearing the lists clears nothing and raises no event.
    filter->ClearAutoFilter(TFilterStyles(fsFilterList));
    EXPECT_EQ(announced, 0);
    EXPECT_EQ(filter->FilterText(), QStringLiteral("(Name = 'A') AND (City = 'B')"));
    // One list entry on column 3 gives the next clear something to remove, so it raises exactly
    // one event.
    columns->Columns(3)->FilterList()->Add(QStringLiteral("10"));
    announced = 0;
    filter->ClearAutoFilter(TFilterStyles(fsFilterList));
    EXPECT_EQ(announced, 1);
    // Clearing fsFilterForm is what removes the filter texts.
    filter->ClearAutoFilter(TFilterStyles(fsFilterForm));
    EXPECT_TRUE(filter->FilterText().isEmpty());
}

// Names are matched without regard to case. UpdateExpandBoxes matches whole names only:
// "FirstName" and "CityId" contain Name and City but set no box, "Id" sets column 0, and the
// unknown "x" is ignored.
TEST_F(PmGridFilterText, TreeColumnNamesMatchWholeNamesOnly)
{
    Open();
    TPmGridTreeView* tree = Grid->TreeView();
    tree->SetColumnNames(QStringLiteral("name,city"));
    // Spelled as the dataset spells them, joined by ";".
    EXPECT_EQ(tree->ColumnNames(), QStringLiteral("Name;City"));
    tree->UpdateExpandBoxes(QStringLiteral("FirstName;CityId"), true);
    EXPECT_FALSE(Grid->Columns()->Columns(1)->ExpandBoxTree());
    EXPECT_FALSE(Grid->Columns()->Columns(2)->ExpandBoxTree());
    tree->UpdateExpandBoxes(QStringLiteral("Id;x"), true);
    EXPECT_TRUE(Grid->Columns()->Columns(0)->ExpandBoxTree());
    EXPECT_FALSE(Grid->Columns()->Columns(1)->ExpandBoxTree());
}

}  // namespace PmGridTest

namespace PmGridTest {

// Writing a fresh grid stores none of its option objects' properties: each
// default is declared in a form the storage rule reads.
TEST(PmGridOptionObjects, AFreshGridStoresNoneOfItsOptionObjects)
{
    // Streams a fresh grid and scans the text for "Object.Property" names of the option objects;
    // only GridStyle.VisualStyle may appear.
    TPmGrid grid;
    grid.SetName(QStringLiteral("Grid1"));
    TMemoryStream stream;
    WriteComponent(&stream, &grid);
    const QString written = QString::fromLatin1(QByteArray(stream.Memory(), int(stream.Size())));
    // The visual style is the one property the format always stores: it
    // tells a reader which preset the six spacings come from.
    QStringList stored;
    // Each match is one qualified property name of an option object found in the stream.
    static const QRegularExpression name(
        QStringLiteral("(FilterGrid|Search|Settings|TreeView|GridStyle|ScrollProp|Totals)\\.[A-Za-z]+"));
    for (auto it = name.globalMatch(written); it.hasNext();)
        stored << it.next().captured(0);
    EXPECT_EQ(stored, QStringList{QStringLiteral("GridStyle.VisualStyle")});
    // The set defaults read as what the objects start with.
    const PPropInfo clauses = GetPropInfo(grid.FilterGrid(), QStringLiteral("Clauses"));
    ASSERT_TRUE(clauses);
    EXPECT_TRUE(clauses->HasDefault());
    EXPECT_EQ(clauses->DefaultValue(), Int64(grid.FilterGrid()->Clauses().toInt()));
    const PPropInfo periods = GetPropInfo(grid.FilterGrid(), QStringLiteral("Periods"));
    ASSERT_TRUE(periods);
    EXPECT_EQ(periods->DefaultValue(), Int64(grid.FilterGrid()->Periods().toInt()));
    // A changed member is stored again.
    grid.FilterGrid()->SwitchClauses(fcLike, false);
    TMemoryStream changed;
    WriteComponent(&changed, &grid);
    EXPECT_TRUE(QByteArray(static_cast<const char*>(changed.Memory()), int(changed.Size())).contains("FilterGrid.Clauses"));
}

// With ParentStyle the scroll bars take the look the fixed style calls for;
// setting a style of their own ends that.
TEST(PmGridOptionObjects, ScrollBarStyleFollowsTheFixedStyle)
{
    TPmGrid grid;
    TPmScrollProp* bars = grid.ScrollProp();
    ASSERT_TRUE(bars->ParentStyle());
    // The scroll bar style expected for each fixed style while ParentStyle holds; for example
    // fsNice gives ssFlat and fsFlat gives ssHotTrack.
    const std::pair<TFixedStyle, TScrollBarStyle> table[] = {
        {fsDefault, ssRegular}, {fsSoft, ssRegular}, {fsNice, ssFlat},      {fsGreat, ssFlat},
        {fsFine, ssFlat},       {fsFlat, ssHotTrack}, {fsGray, ssHotTrack}, {fsMild, ssHotTrack},
    };
    for (const auto& [fixed, style] : table) {
        grid.SetFixedStyle(fixed);
        EXPECT_EQ(bars->Style(), style) << int(fixed);
    }
    // A style set directly clears ParentStyle, so fsFlat then leaves ssFlat in place; turning
    // ParentStyle back on applies the table again, giving ssHotTrack.
    bars->SetStyle(ssFlat);
    EXPECT_FALSE(bars->ParentStyle());
    grid.SetFixedStyle(fsFlat);
    EXPECT_EQ(bars->Style(), ssFlat);
    bars->SetParentStyle(true);
    EXPECT_EQ(bars->Style(), ssHotTrack);
}

}  // namespace PmGridTest

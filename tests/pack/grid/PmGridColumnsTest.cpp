// The column model: values over derived defaults, widths and their limits,
// the expand hierarchy, markers, the automatic columns and streaming.

#include "GridFixture.h"

#include "platform/db/Field.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Streams.h"

namespace PmGridTest {

// ---- a column on its own ----

TEST(PmColumnAlone, DefaultsWithoutAGrid)
{
    // With no grid there are no fields to derive values from, so the results below are the fixed
    // defaults.
    TPmGridColumns columns(nullptr);
    TPmColumn* column = columns.Add();
    EXPECT_EQ(column->DefaultWidth(), 64);
    EXPECT_EQ(column->Width(), 64);
    EXPECT_TRUE(column->Stored());
    EXPECT_EQ(column->CheckBoxValues(), QStringLiteral("True;False"));
    EXPECT_EQ(column->Title()->Color(), TColor(clBtnFace));
    EXPECT_EQ(column->Color(), TColor(clWindow));
    // Nothing has been set yet, so no value is flagged as assigned.
    EXPECT_EQ(column->AssignedValues(), TPmColumnValues());
}

TEST(PmColumnAlone, CorrectsOutOfRangeValues)
{
    TPmGridColumns columns(nullptr);
    TPmColumn* column = columns.Add();
    // An empty value string falls back to the default pair, and a NUL delimiter falls back to a
    // comma.
    column->SetCheckBoxValues(QString());
    EXPECT_EQ(column->CheckBoxValues(), QStringLiteral("True;False"));
    column->SetDelimiterChar(QChar(0));
    EXPECT_EQ(column->DelimiterChar(), QChar(u','));
    // Negative counts and margins are clamped to zero.
    column->SetDropDownRows(-3);
    column->SetExpandCols(-1);
    column->SetImageMargin(-5);
    EXPECT_EQ(column->DropDownRows(), 0);
    EXPECT_EQ(column->ExpandCols(), 0);
    EXPECT_EQ(column->ImageMargin(), 0);
    // A negative maximum becomes -1, not 0 like the values above.
    column->SetWidthMax(-7);
    EXPECT_EQ(column->WidthMax(), -1);
}

TEST(PmColumnAlone, WidthLimitsClampEachOther)
{
    TPmGridColumns columns(nullptr);
    TPmColumn* column = columns.Add();
    column->SetWidth(80);
    // Lowering the maximum below the current width pulls the width down: 80 becomes 50.
    column->SetWidthMax(50);
    EXPECT_EQ(column->Width(), 50);
    // A minimum above the maximum is cut to the maximum: 60 becomes 50.
    column->SetWidthMin(60);
    EXPECT_EQ(column->WidthMin(), 50);
    // With minimum and maximum both 50, a width of 10 is raised to 50.
    column->SetWidth(10);
    EXPECT_EQ(column->Width(), 50);
}

TEST(PmColumnAlone, ExpandBoxTreeAndImageMargin)
{
    TPmGridColumns columns(nullptr);
    TPmColumn* column = columns.Add();
    column->SetCheckBox(true);
    // The tree style turns the expand box on and the check box off, and sets an image margin of
    // 20.
    column->SetExpandBoxTree(true);
    EXPECT_TRUE(column->ExpandBox());
    EXPECT_FALSE(column->CheckBox());
    EXPECT_EQ(column->ImageMargin(), 20);
    // Clearing the margin also turns the tree style off, so the two settings are tied.
    column->SetImageMargin(0);
    EXPECT_FALSE(column->ExpandBoxTree());
}

TEST(PmColumnAlone, DisplayNameFromALongCaption)
{
    TPmGridColumns columns(nullptr);
    TPmColumn* column = columns.Add();
    // The caption is 25 letters long. The display name keeps the first 20, adds "..." and wraps
    // the result in parentheses.
    column->Title()->SetCaption(QStringLiteral("abcdefghijklmnopqrstuvwxy"));
    EXPECT_EQ(column->DisplayName(), QStringLiteral("(abcdefghijklmnopqrst...)"));
}

TEST(PmColumnAlone, CheckBoxGlyphIndexStaysInRange)
{
    TPmGridColumns columns(nullptr);
    TPmColumn* column = columns.Add();
    column->SetCheckBox(true);
    column->SetCheckBoxKind(cbBox);  // index 6 + state
    // Without a field the state is "unchecked" (no selection): index 6.
    EXPECT_EQ(column->CheckBoxImageIndex(false), 6);
    // Six images hold indexes 0..5: an index equal to the count is reduced.
    EXPECT_EQ(column->CheckBoxImageIndex(false, 6), 0);
    // Seven images hold indexes 0 to 6, so index 6 fits and is kept.
    EXPECT_EQ(column->CheckBoxImageIndex(false, 7), 6);
    // Too few images even for the first family: nothing to draw.
    column->SetCheckBoxKind(ckCheck);
    EXPECT_EQ(column->CheckBoxImageIndex(false, 0), -1);
}

TEST(PmColumnAlone, RestoreDefaultsClearsWhatWasSet)
{
    TPmGridColumns columns(nullptr);
    TPmColumn* column = columns.Add();
    column->SetColor(0x123456);
    column->SetWidth(99);
    column->Title()->SetCaption(QStringLiteral("Caption"));
    column->PickList()->Add(QStringLiteral("a"));
    column->SetHint(QStringLiteral("hint"));
    column->SetFieldName(QStringLiteral("Name"));
    // Everything set above is cleared except the field name. With no grid, the caption then falls
    // back to that field name.
    column->RestoreDefaults();
    EXPECT_EQ(column->AssignedValues(), TPmColumnValues());
    EXPECT_EQ(column->Width(), 64);
    EXPECT_EQ(column->Title()->Caption(), QStringLiteral("Name"));
    EXPECT_EQ(column->PickList()->Count(), 0);
    EXPECT_TRUE(column->Hint().isEmpty());
    EXPECT_EQ(column->FieldName(), QStringLiteral("Name"));
}

// ---- streaming ----

TEST(PmColumnStreaming, AssignedCollectionReadsBackEqual)
{
    TPmColumnsWrapper source;
    TPmGridColumns* columns = source.Columns();
    TPmColumn* a = columns->Add();
    a->SetFieldName(QStringLiteral("Name"));
    a->SetWidth(70);
    a->SetWidth(64);  // a set width equal to 64 is still stored
    a->Title()->SetCaption(QStringLiteral("Full name"));
    a->Title()->SetHeader(QStringLiteral("Person"));
    a->SetCheckBoxValues(QStringLiteral("Yes;No"));
    a->SetWidthMax(200);
    a->PickList()->Add(QStringLiteral("x"));
    TPmColumn* b = columns->Add();
    b->SetFieldName(QStringLiteral("City"));
    b->SetColor(0x00FF00);
    b->SetVisible(false);
    b->SetAlignment(taRightJustify);
    b->Report()->SetTotalType(ttSum);

    TPmColumnsWrapper copy;
    // The written wrapper gets its columns through Assign, so this checks that Assign carries both
    // the values and their assigned flags.
    copy.Columns()->Assign(columns);

    TMemoryStream stream;
    // Written, rewound to position 0, then read into a third wrapper.
    WriteComponent(&stream, &copy);
    stream.SetPosition(0);
    TPmColumnsWrapper read;
    ReadComponent(&stream, &read);

    ASSERT_EQ(read.Columns()->Count(), 2);
    TPmColumn* ra = read.Columns()->Columns(0);
    TPmColumn* rb = read.Columns()->Columns(1);
    EXPECT_EQ(ra->FieldName(), QStringLiteral("Name"));
    EXPECT_EQ(ra->Width(), 64);
    // The width equals the default 64 but is still flagged as assigned, because the flag survived
    // Assign and the stream.
    EXPECT_TRUE(ra->AssignedValues().testFlag(cvWidth));
    EXPECT_EQ(ra->Title()->Caption(), QStringLiteral("Full name"));
    EXPECT_EQ(ra->Title()->Header(), QStringLiteral("Person"));
    EXPECT_EQ(ra->CheckBoxValues(), QStringLiteral("Yes;No"));
    EXPECT_EQ(ra->WidthMax(), 200);
    EXPECT_EQ(ra->PickList()->Text(), a->PickList()->Text());
    EXPECT_EQ(rb->Color(), TColor(0x00FF00));
    EXPECT_FALSE(rb->Visibility());
    EXPECT_EQ(rb->Alignment(), taRightJustify);
    EXPECT_EQ(rb->Report()->TotalType(), ttSum);
    // Column b never had a width set, so its flag stays clear after the round trip.
    EXPECT_FALSE(rb->AssignedValues().testFlag(cvWidth));
}

// ---- columns in a grid ----

class PmGridColumns : public GridFixture
{
};

TEST_F(PmGridColumns, DefaultColumnsFollowTheFields)
{
    Data->FieldDefs()->Find(QStringLiteral("Name"));
    Open();
    TPmGridColumns* columns = Grid->Columns();
    ASSERT_EQ(columns->Count(), 4);
    // Without SetState the collection holds one default column per field, four for the contacts.
    EXPECT_EQ(columns->State(), csDefault);
    TPmColumn* name = columns->Columns(1);
    EXPECT_EQ(name->FieldName(), QStringLiteral("Name"));
    EXPECT_EQ(name->Title()->Caption(), QStringLiteral("Name"));
    Data->FieldByName(QStringLiteral("Name"))->SetDisplayLabel(QStringLiteral("Who"));
    // A default column reads its caption from the field, so relabelling the field shows at once.
    EXPECT_EQ(name->Title()->Caption(), QStringLiteral("Who"));
    // A default column's caption is its field's label.
    name->Title()->SetCaption(QStringLiteral("Person"));
    EXPECT_EQ(Data->FieldByName(QStringLiteral("Name"))->DisplayLabel(), QStringLiteral("Person"));
    // The width follows the field's display width.
    const int narrow = name->Width();
    Data->FieldByName(QStringLiteral("Name"))->SetDisplayWidth(60);
    // A display width of 60 gives a wider column than the narrow width saved before.
    EXPECT_GT(columns->Columns(1)->Width(), narrow);
}

TEST_F(PmGridColumns, AFieldHiddenAtRunTimeLosesItsDefaultColumn)
{
    Open();
    TPmGridColumns* columns = Grid->Columns();
    ASSERT_EQ(columns->Count(), 4);
    const QString last = columns->Columns(3)->FieldName();
    const QString hidden = columns->Columns(2)->FieldName();
    // Hides the third field; the grid drops its column instead of keeping a hidden one.
    Data->FieldByName(hidden)->SetVisible(false);
    QApplication::processEvents();
    ASSERT_EQ(Grid->FieldCount(), 3);
    ASSERT_EQ(columns->Count(), 3);
    for (int i = 0; i < columns->Count(); ++i)
        EXPECT_NE(columns->Columns(i)->FieldName(), hidden) << i;
    // The column of the last field moves up from index 3 to index 2.
    EXPECT_EQ(columns->Columns(2)->FieldName(), last);
    // Shown again, it comes back in its place among the fields.
    Data->FieldByName(hidden)->SetVisible(true);
    QApplication::processEvents();
    ASSERT_EQ(columns->Count(), 4);
    // The column returns to index 2, pushing the last field's column back to 3.
    EXPECT_EQ(columns->Columns(2)->FieldName(), hidden);
    EXPECT_EQ(columns->Columns(3)->FieldName(), last);
}

TEST_F(PmGridColumns, CustomisedColumnsKeepWhatWasSet)
{
    Open();
    Grid->Columns()->SetState(csCustomized);
    TPmGridColumns* columns = Grid->Columns();
    ASSERT_EQ(columns->Count(), 4);
    EXPECT_EQ(columns->State(), csCustomized);
    TPmColumn* name = columns->Columns(1);
    name->Title()->SetCaption(QStringLiteral("Person"));
    name->SetWidth(123);
    // In the customised state the caption is stored on the column, so the field label stays
    // "Name", unlike in the default state.
    EXPECT_EQ(Data->FieldByName(QStringLiteral("Name"))->DisplayLabel(), QStringLiteral("Name"));
    Data->FieldByName(QStringLiteral("Name"))->SetDisplayLabel(QStringLiteral("Who"));
    EXPECT_EQ(name->Title()->Caption(), QStringLiteral("Person"));
    EXPECT_EQ(name->Width(), 123);
    // The grid's raw column takes the column's width.
    EXPECT_EQ(Grid->ColWidths(Grid->RawColumn(1)), 123);
    // RestoreDefaults makes it follow its field again.
    name->RestoreDefaults();
    EXPECT_EQ(name->Title()->Caption(), QStringLiteral("Who"));
    // After RestoreDefaults the caption follows the field label again, and the width returns to
    // the default.
    EXPECT_EQ(name->Width(), name->DefaultWidth());
    // Back to default columns.
    columns->SetState(csDefault);
    EXPECT_EQ(columns->State(), csDefault);
    // Returning to default columns rebuilds one column per field: still four.
    EXPECT_EQ(columns->Count(), 4);
}

TEST_F(PmGridColumns, AutomaticColumnsComeFirst)
{
    Grid->SetOptionsExt(Grid->OptionsExt() | dgAutoNumberColumn | dgAutoSelectColumn | dgAutoExpandColumn);
    Open();
    TPmGridColumns* columns = Grid->Columns();
    // The three automatic options add three columns ahead of the four field columns: 3 + 4 = 7.
    ASSERT_EQ(columns->Count(), 7);
    EXPECT_EQ(columns->Columns(0)->Title()->Caption(), QStringLiteral("No."));
    EXPECT_TRUE(columns->Columns(0)->AutoNumber());
    EXPECT_EQ(columns->Columns(1)->Title()->Caption(), QStringLiteral("Select"));
    EXPECT_TRUE(columns->Columns(1)->CheckBox());
    EXPECT_EQ(columns->Columns(2)->Title()->Caption(), QStringLiteral("Expand"));
    EXPECT_TRUE(columns->Columns(2)->ExpandBox());
    EXPECT_EQ(columns->Columns(3)->FieldName(), QStringLiteral("Id"));
    // The number column has no field, and its display text for data row 0 is empty.
    EXPECT_EQ(CellText(0, 0), QString());
}

TEST_F(PmGridColumns, CollapsedGroupHidesItsChildrenAndMovesAsOne)
{
    Open();
    TPmGridColumns* columns = Grid->Columns();
    columns->SetState(csCustomized);
    TPmColumn* a = columns->Columns(0);
    TPmColumn* b = columns->Columns(1);
    TPmColumn* c = columns->Columns(2);
    TPmColumn* d = columns->Columns(3);
    // ExpandCols(2) makes the next two columns children of a, while d stays at the top level.
    a->SetExpandCols(2);
    EXPECT_EQ(b->ParentColumn(), a);
    EXPECT_EQ(c->ParentColumn(), a);
    EXPECT_EQ(d->ParentColumn(), nullptr);
    // Expanded: the children show, the parent heads them in the titles.
    EXPECT_FALSE(a->Showing());
    EXPECT_TRUE(b->Showing());
    EXPECT_TRUE(c->Showing());
    EXPECT_TRUE(d->Showing());
    // Two title rows: one for the parent heading, one for its children.
    EXPECT_EQ(Grid->TitleRowCount(), 2);
    a->SetExpanded(false);
    EXPECT_TRUE(a->Showing());
    EXPECT_FALSE(b->Showing());
    EXPECT_FALSE(c->Showing());
    EXPECT_TRUE(d->Showing());
    // With the group collapsed, only one title row remains.
    EXPECT_EQ(Grid->TitleRowCount(), 1);
    // A hidden column is collapsed in the grid, not removed.
    EXPECT_LE(Grid->ColWidths(Grid->RawColumn(1)) + Grid->GridLineWidth(), 0);
    // Moving the collapsed parent to index 3 takes both children with it, so d moves to the front:
    // d, a, b, c.
    a->SetIndex(3);
    EXPECT_EQ(columns->Columns(0), d);
    EXPECT_EQ(columns->Columns(1), a);
    EXPECT_EQ(columns->Columns(2), b);
    EXPECT_EQ(columns->Columns(3), c);
}

TEST_F(PmGridColumns, SortedListKeepsOrderAndAtMostNine)
{
    // Ten columns bound to fields, so each may take a marker.
    Open();
    TPmGridColumns* columns = Grid->Columns();
    columns->SetState(csCustomized);
    // Six more columns bound to Name bring the count from 4 to 10.
    for (int i = 0; i < 6; ++i)
        columns->Add()->SetFieldName(QStringLiteral("Name"));
    ASSERT_EQ(columns->Count(), 10);
    // dgMarkerAutoToggle (a default): each title click adds the next number.
    for (int i = 0; i < 10; ++i)
        columns->Columns(i)->Title()->ToggleMarker(false);
    // Ten clicks, but the list stops at nine.
    ASSERT_EQ(columns->OrderCount(), 9);
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(columns->OrderColumns(k), columns->Columns(k));
        // Marker indexes go in steps of two, 2 for k = 0 up to 18 for k = 8, while order numbers
        // run from 1 to 9.
        EXPECT_EQ(columns->Columns(k)->Title()->MarkerIndex(), 2 * k + 2);
        EXPECT_EQ(columns->Columns(k)->Title()->OrderIndex(), k + 1);
    }
    // The tenth click found the list full, so that column got no marker.
    EXPECT_EQ(columns->Columns(9)->Title()->Marker(), tmNone);
    // Removing one renumbers the rest.
    columns->Columns(0)->Title()->SetMarker(tmNone);
    EXPECT_EQ(columns->OrderCount(), 8);
    // The former second column moves to first place, so its marker index drops from 4 to 2.
    EXPECT_EQ(columns->Columns(1)->Title()->MarkerIndex(), 2);
}

TEST_F(PmGridColumns, AutoSwitchClicksCycleAscendingDescendingUnsorted)
{
    Open();
    // Auto-switch cycles the marker on each click, and clear-allowed lets the third click remove
    // it.
    Grid->SetOptions(Grid->Options() | dgMarkerAutoSwitch);
    Grid->SetOptionsExt(Grid->OptionsExt() | dgMarkerClearAllowed);
    TPmColumnTitle* title = Grid->Columns()->Columns(1)->Title();
    title->ToggleMarker(false);
    EXPECT_EQ(title->Marker(), tmAscend);
    title->ToggleMarker(false);
    EXPECT_EQ(title->Marker(), tmDescend);
    title->ToggleMarker(false);
    EXPECT_EQ(title->Marker(), tmNone);
    // Clearing the only marker empties the sorted list.
    EXPECT_EQ(Grid->Columns()->OrderCount(), 0);
}


TEST_F(PmGridColumns, CheckBoxValuesOfOneWord)
{
    // Row 1 gets the same city in upper case and row 2 an empty city, to test case and emptiness.
    Contacts[1].City = QStringLiteral("OSLO");
    Contacts[2].City = QString();
    Open();
    TPmColumn* city = Grid->Columns()->Columns(2);
    city->SetCheckBox(true);
    // With a single word, that word is the checked text and the unchecked text is empty.
    city->SetCheckBoxValues(QStringLiteral("oslo"));
    EXPECT_EQ(city->CheckedText(), QStringLiteral("oslo"));
    EXPECT_TRUE(city->UncheckedText().isEmpty());
    auto stateOf = [&](int row) {
        Data->First();
        Data->MoveBy(row);
        return city->CheckBoxState();
    };
    // A case-insensitive match gives 1, an empty value matches the empty unchecked text and gives
    // 0, and any other value gives 2.
    EXPECT_EQ(stateOf(0), 1);  // "Oslo"
    EXPECT_EQ(stateOf(1), 1);  // "OSLO"
    EXPECT_EQ(stateOf(2), 0);  // empty
    EXPECT_EQ(stateOf(3), 2);  // "Bergen": grayed
    // Toggling writes the checked text, then the unchecked one.
    Data->First();
    Data->MoveBy(3);
    city->ToggleCheckBoxValue();
    Data->Post();
    // Row 3 held "Bergen", a grayed value; the first toggle writes the checked text exactly as
    // given.
    EXPECT_EQ(Contacts[3].City, QStringLiteral("oslo"));
    city->ToggleCheckBoxValue();
    Data->Post();
    EXPECT_EQ(Contacts[3].City, QString());
}

TEST_F(PmGridColumns, PickTextsAndMultiSelectDisplay)
{
    Open();
    TPmColumn* city = Grid->Columns()->Columns(2);
    // Fills the list with the column's two distinct cities. Bergen comes first, although row 1
    // holds Oslo.
    city->LoadPickList(nullptr, true);
    EXPECT_EQ(city->PickList()->Count(), 2);
    EXPECT_EQ(city->PickList()->Strings(0), QStringLiteral("Bergen"));
    EXPECT_EQ(Data->FieldByName(QStringLiteral("Id"))->AsInteger(), 1);  // the cursor came back
    city->PickText()->Add(QStringLiteral("West"));
    city->PickText()->Add(QStringLiteral("East"));
    // Formatting joins the pick text at that index and the list value with " - ".
    EXPECT_EQ(city->FormatPickText(0), QStringLiteral("West - Bergen"));
    city->SetPickOptions(city->PickOptions() | poFormatPickText);
    // With poFormatPickText, PickData holds the formatted strings.
    EXPECT_EQ(city->PickData()->Strings(1), QStringLiteral("East - Oslo"));
    city->SetListOptions(city->ListOptions() | loMultiSelectList);
    ASSERT_TRUE(city->MultiSelectList());
    // Empty text shows "...", several values show the first followed by " ...", and a single value
    // is shown as it is.
    EXPECT_EQ(city->GetMultiSelectDisplayText(QString()), QStringLiteral("..."));
    EXPECT_EQ(city->GetMultiSelectDisplayText(QStringLiteral("Oslo,Bergen")), QStringLiteral("Oslo ..."));
    EXPECT_EQ(city->GetMultiSelectDisplayText(QStringLiteral("Oslo")), QStringLiteral("Oslo"));
}

TEST_F(PmGridColumns, LookupDataSetCannotBeTheGridsOwn)
{
    Open();
    TPmColumn* city = Grid->Columns()->Columns(2);
    // The assignment throws and leaves the lookup dataset unset.
    EXPECT_THROW(city->SetLookupDataSet(Data), EInvalidGridOperation);
    EXPECT_EQ(city->LookupDataSet(), nullptr);
}

}  // namespace PmGridTest

// The selected-rows list over a TPmData of contacts, through a host that
// records what the list asks of its grid; then the selection lists as a
// grid owns them: its commands, its events and what it paints.

#include "examples/vector-dataset/Contacts.h"
#include "pack/grid/PmGridSelection.h"
#include "tests/TestSupport.h"
#include "tests/pack/grid/GridFixture.h"

#include <gtest/gtest.h>

using namespace PmData;
using namespace PmGrids;
using namespace VectorDataSet;

namespace {

// Stands in for the grid that owns a selection list: it hands out the dataset and key fields from
// its public fields and counts every bracket call. Tests can then check that each BeginSelect was
// closed by an EndSelect or a CancelSelect, and which actions were reported to the grid.
class TRecordingHost : public TPmSelectionHost
{
public:
    TDataSet* Data = nullptr;
    QString Keys;
    // Rises on BeginSelect and falls on EndSelect or CancelSelect, so 0 after a call means the
    // list closed every bracket it opened.
    int Depth = 0;
    int Ended = 0;
    int Cancelled = 0;
    int Deletions = 0;
    std::vector<TSelectAction> Actions;
    // Bookmark saved by the outermost SuspendPosition, so the dataset can return to it after a
    // walk.
    TBookmark SavedPosition;
    int PositionDepth = 0;

    TDataSet* SelectionDataSet() const override { return Data; }
    QString SelectionKeyFields() const override { return Keys; }
    void BeginSelect() override { ++Depth; }
    void EndSelect() override { --Depth; ++Ended; }
    void CancelSelect() override { --Depth; ++Cancelled; }
    void SuspendPosition() override
    {
        // Nested suspends only count. Only the outermost one reads the bookmark, so an inner walk
        // cannot overwrite the position saved by an outer one.
        if (PositionDepth++ == 0)
            SavedPosition = Data->Bookmark();
    }
    void ResumePosition(bool UseCurrentRec) override
    {
        // The saved position is restored only when the outermost resume arrives and the caller did
        // not ask to stay on the record the walk left current.
        if (--PositionDepth == 0 && !UseCurrentRec)
            Data->GotoBookmark(SavedPosition);
    }
    void InvalidateCurrentRow() override {}
    void InvalidateDataRows() override {}
    void RowSelectionChanged(TSelectAction Action) override { Actions.push_back(Action); }
    void SelectedRowsDeleted() override { ++Deletions; }
};

// Ten contacts with Ids 1 to 10 and a balance of ten times the Id, in that row order, bound to an
// open TPmData with an active selection list.
class PmGridSelection : public ::testing::Test
{
protected:
    std::vector<TContact> Contacts;
    TPmData* Data = nullptr;
    TRecordingHost Host;
    std::unique_ptr<TPmBookmarkList> List;

    void SetUp() override
    {
        for (int i = 1; i <= 10; ++i)
            Contacts.push_back({i, QStringLiteral("Name%1").arg(i), QStringLiteral("Oslo"), i * 10.0});
        Data = new TPmData(nullptr);
        BindContacts(Data, Contacts);
        Data->Open();
        Host.Data = Data;
        // The list is built only after Data is open and Host.Data is set, because the host's
        // position calls read Data.
        List = std::make_unique<TPmBookmarkList>(&Host);
        List->SetLinkActive(true);
    }
    void TearDown() override
    {
        // The list goes before the dataset, since it reaches the dataset through the host.
        List.reset();
        Data->Free();
    }

    int CurrentId() const { return Data->FieldByName(QStringLiteral("Id"))->AsInteger(); }

    void SelectIds(std::initializer_list<int> Ids)
    {
        for (int id : Ids) {
            // ASSERT_TRUE in a void helper returns from the helper only. The test itself carries
            // on after a failed Locate.
            ASSERT_TRUE(Data->Locate(QStringLiteral("Id"), id, {}));
            List->SetCurrentRowSelected(true);
        }
    }

    // Walks a range and collects Ids in visit order. Every step must leave the dataset on the
    // bookmark just yielded, checked by CompareBookmarks returning 0.
    std::vector<int> Visit(TPmBookmarkRange Rows)
    {
        std::vector<int> ids;
        for (const TBookmark& bookmark : Rows) {
            EXPECT_EQ(Data->CompareBookmarks(bookmark, Data->Bookmark()), 0);
            ids.push_back(CurrentId());
        }
        return ids;
    }

    std::vector<int> SelectedIds()
    {
        return Visit(List->Rows());
    }
};

}  // namespace

// Ids 7, 2 and 5 are selected in that order but come back as 2, 5, 7, because the list keeps its
// bookmarks sorted. SelectIds leaves the cursor on 5, so the next call selects an already selected
// row.
TEST_F(PmGridSelection, SelectingTwiceKeepsOneSortedEntry)
{
    SelectIds({7, 2, 5});
    Host.Actions.clear();
    List->SetCurrentRowSelected(true);  // row 5 again
    EXPECT_EQ(List->Count(), 3);
    EXPECT_TRUE(Host.Actions.empty()) << "no change, no notification";
    EXPECT_EQ(SelectedIds(), (std::vector<int>{2, 5, 7})) << "kept in bookmark order";

    ASSERT_TRUE(Data->Locate(QStringLiteral("Id"), 3, {}));
    EXPECT_FALSE(List->CurrentRowSelected());
    List->SetCurrentRowSelected(false);
    EXPECT_TRUE(Host.Actions.empty()) << "unselecting an unselected row changes nothing";

    ASSERT_TRUE(Data->Locate(QStringLiteral("Id"), 5, {}));
    EXPECT_TRUE(List->CurrentRowSelected());
    List->SetCurrentRowSelected(false);
    EXPECT_EQ(List->Count(), 2);
    EXPECT_EQ(Host.Actions, (std::vector<TSelectAction>{saUnselect}));
    EXPECT_EQ(Host.Depth, 0);
}

// With 2 and 6 selected, Find for 4 fails and reports 1, the slot between them. Once 4 is selected
// it is found at that same slot.
TEST_F(PmGridSelection, FindAnswersPositionsAndTheMemoFollowsChanges)
{
    SelectIds({2, 6});
    ASSERT_TRUE(Data->Locate(QStringLiteral("Id"), 4, {}));
    const TBookmark four = Data->Bookmark();
    int index = -1;
    EXPECT_FALSE(List->Find(four, index));
    EXPECT_EQ(index, 1) << "where it would be inserted";
    List->SetCurrentRowSelected(true);
    EXPECT_TRUE(List->Find(four, index)) << "the memo was dropped by the change";
    EXPECT_EQ(index, 1);
    EXPECT_EQ(List->IndexOf(four), 1);
    // With three entries, index 3 names no entry, so RemoveItem is refused; InsertItem at 4 is
    // refused as well.
    EXPECT_THROW(List->RemoveItem(3), EListError);
    EXPECT_THROW(List->InsertItem(4, four), EListError);
}

// Every call that needs the link throws while it is inactive.
TEST_F(PmGridSelection, ClosedLinkAndEmptyDataSetRefuseOrSelectNothing)
{
    List->SetLinkActive(false);
    EXPECT_THROW(List->CurrentRowSelected(), EInvalidGridOperation);
    EXPECT_THROW(List->SetCurrentRowSelected(true), EInvalidGridOperation);
    EXPECT_THROW(List->Save(QStringLiteral("Id")), EInvalidGridOperation);

    List->SetLinkActive(true);
    // Reopening makes the dataset read the now empty Contacts vector. The current record then has
    // no bookmark, so selecting it adds nothing and both fallback views yield no rows.
    Contacts.clear();
    Data->Close();
    Data->Open();
    List->SetCurrentRowSelected(true);
    EXPECT_EQ(List->Count(), 0) << "a record without a bookmark cannot be selected";
    EXPECT_TRUE(Visit(List->OrCurrent()->Rows()).empty());
    EXPECT_TRUE(Visit(List->OrAllRows()->Rows()).empty());
}

// With nothing selected, OrCurrent yields the current row alone and OrAllRows yields every row in
// dataset order. Once rows are selected, both views yield only the selection, in bookmark order.
TEST_F(PmGridSelection, OrAllRowsAndOrCurrentViews)
{
    ASSERT_TRUE(Data->Locate(QStringLiteral("Id"), 4, {}));
    EXPECT_EQ(Visit(List->OrCurrent()->Rows()), (std::vector<int>{4})) << "the current row, not moved";
    EXPECT_EQ(Visit(List->OrAllRows()->Rows()), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(Visit(TPmGridDataRows(&Host).Rows()).size(), 10u);
    ASSERT_TRUE(Data->Locate(QStringLiteral("Id"), 6, {}));
    EXPECT_EQ(Visit(TPmGridCurrentRow(&Host).Rows()), (std::vector<int>{6}));

    SelectIds({9, 3, 6});
    EXPECT_EQ(Visit(List->OrAllRows()->Rows()), (std::vector<int>{3, 6, 9}));
    EXPECT_EQ(Visit(List->OrCurrent()->Rows()), (std::vector<int>{3, 6, 9}));

    // The enumerator positions the dataset on each MoveNext. After Restart, the next MoveNext
    // lands on the first selected row, Id 3, and not the third.
    auto enumerator = List->GetEnumerator();
    ASSERT_TRUE(enumerator->MoveNext());
    ASSERT_TRUE(enumerator->MoveNext());
    enumerator->Restart();
    ASSERT_TRUE(enumerator->MoveNext());
    EXPECT_EQ(CurrentId(), 3) << "Restart returns before the first";
}

// Delete removes the records from the bound vector itself and clears the list. It reports one
// SelectedRowsDeleted for the whole batch and ends with saDelete.
TEST_F(PmGridSelection, DeleteRemovesExactlyTheSelectedRecords)
{
    SelectIds({2, 5, 9});
    List->Delete();
    EXPECT_EQ(List->Count(), 0);
    std::vector<int> left;
    for (const TContact& c : Contacts)
        left.push_back(c.Id);
    EXPECT_EQ(left, (std::vector<int>{1, 3, 4, 6, 7, 8, 10}));
    EXPECT_EQ(Host.Deletions, 1);
    EXPECT_EQ(Host.Actions.back(), saDelete);
    EXPECT_EQ(Host.Depth, 0);
}

TEST_F(PmGridSelection, DeleteStoppedByAnErrorKeepsTheRestSelected)
{
    SelectIds({2, 5, 9});
    // The record with id 5 refuses to go; 9 was deleted before it.
    auto erase = Data->OnDeleteRecord;
    // Wraps the dataset's own handler, captured by value, so records other than Id 5 are still
    // erased by the original code.
    Data->OnDeleteRecord = [this, erase](TDataSet* DataSet, int Index) {
        if (Contacts[size_t(Index)].Id == 5)
            throw EDatabaseError(QStringLiteral("record is locked"));
        erase(DataSet, Index);
    };
    EXPECT_THROW(List->Delete(), EDatabaseError);
    EXPECT_EQ(Contacts.size(), 9u);
    EXPECT_EQ(SelectedIds(), (std::vector<int>{2, 5}));
    // SelectIds opened and closed one bracket per row (3), and the delete closed a fourth normally
    // because one record, Id 9, did go. So Deletions is 1 and Ids 2 and 5 stay selected.
    EXPECT_EQ(Host.Ended, 4) << "three selections and the partial delete closed normally";
    EXPECT_EQ(Host.Deletions, 1);
    EXPECT_EQ(Host.Depth, 0);

    // Nothing deleted at all: the bracket is cancelled and nothing follows.
    Data->OnDeleteRecord = [](TDataSet*, int) { throw EDatabaseError(QStringLiteral("read-only")); };
    EXPECT_THROW(List->Delete(), EDatabaseError);
    EXPECT_EQ(List->Count(), 2);
    EXPECT_EQ(Host.Cancelled, 1);
    EXPECT_EQ(Host.Deletions, 1);
}

// When every bookmark still points at a record, Refresh returns false and reports nothing.
TEST_F(PmGridSelection, RefreshDropsOnlyStaleBookmarks)
{
    SelectIds({3, 9, 10});
    Host.Actions.clear();
    EXPECT_FALSE(List->Refresh());
    EXPECT_TRUE(Host.Actions.empty());

    // Records deleted elsewhere: the last two positions no longer exist.
    Contacts.erase(Contacts.begin() + 4, Contacts.begin() + 6);
    Data->Close();
    Data->Open();
    EXPECT_TRUE(List->Refresh());
    EXPECT_EQ(List->Count(), 1);
    EXPECT_EQ(Host.Actions, (std::vector<TSelectAction>{saRefresh}));
}

// Save with no argument takes its key fields from the host, so it throws while Host.Keys is empty.
TEST_F(PmGridSelection, SaveReopenRestoreSelectsTheSameRecordsByKey)
{
    EXPECT_THROW(List->Save(), EInvalidGridOperation) << "no key fields anywhere";
    Host.Keys = QStringLiteral("Id");
    SelectIds({4, 8});
    ASSERT_TRUE(Data->Locate(QStringLiteral("Id"), 1, {}));
    List->Save();
    EXPECT_EQ(CurrentId(), 1) << "saving keeps the position";

    Data->Close();
    // The rows move and one selected record disappears while closed.
    std::reverse(Contacts.begin(), Contacts.end());
    Contacts.erase(std::find_if(Contacts.begin(), Contacts.end(), [](const TContact& c) { return c.Id == 8; }));
    Data->Open();
    List->Restore();
    EXPECT_EQ(SelectedIds(), (std::vector<int>{4})) << "the missing key is skipped";
}

// Several key fields are given as one semicolon-separated string. Clear reports saClear, and
// Restore with the same fields gets both rows back.
TEST_F(PmGridSelection, SaveOfSeveralKeyFields)
{
    SelectIds({2, 3});
    List->Save(QStringLiteral("Id;Name"));
    List->Clear();
    EXPECT_EQ(Host.Actions.back(), saClear);
    List->Restore(QStringLiteral("Id;Name"));
    EXPECT_EQ(SelectedIds(), (std::vector<int>{2, 3}));
}

// ---- the lists as the grid owns them ----

namespace {

// Grid-owned selection lists, with the OnRowSelect actions and OnSelectedRowsChanged counts
// recorded. dgDelaySelectedRows is cleared, and each test reads those records right after issuing
// a command.
class PmGridSelectionGrid : public PmGridTest::GridFixture
{
protected:
    std::vector<TSelectAction> Actions;
    int RowsChanged = 0;

    void SetUp() override
    {
        GridFixture::SetUp();
        Grid->SetOptionsEx(Grid->OptionsEx() & ~TPmGridOptionsEx(dgDelaySelectedRows));
        Grid->OnRowSelect = [this](TObject*, TSelectAction Action) { Actions.push_back(Action); };
        Grid->OnSelectedRowsChanged = [this](TObject*) { ++RowsChanged; };
        Open();
    }

    void GoTo(int Id) { ASSERT_TRUE(Data->Locate(QStringLiteral("Id"), Id, {})); }
    int CurrentId() const { return Data->FieldByName(QStringLiteral("Id"))->AsInteger(); }

    // The walk moves the dataset to each selected record and CurrentId reads it there; the
    // bookmark itself is unused. DisablePosition comes before the walk and EnablePosition after
    // it.
    std::vector<int> SelectedIds()
    {
        std::vector<int> ids;
        Grid->DisablePosition();
        for (const TBookmark& bookmark : Grid->SelectedRows()->Rows()) {
            (void)bookmark;
            ids.push_back(CurrentId());
        }
        Grid->EnablePosition();
        return ids;
    }
};

}  // namespace

// Selecting an already selected row keeps one entry. The paint check samples column 2 just inside
// its left edge. Row TitleRowCount()+2 is the third data row, holding Id 3, which is selected; row
// TitleRowCount()+3 holds Id 4, which is not.
TEST_F(PmGridSelectionGrid, ToggleTwiceKeepsNoEntryAndRepaintsTheRow)
{
    GoTo(3);
    Grid->ToggleRowSelection();
    EXPECT_TRUE(Grid->IsCurrentRowSelected());
    Grid->SelectedRows()->SetCurrentRowSelected(true);
    EXPECT_EQ(Grid->SelectedRows()->Count(), 1) << "selecting a selected row keeps one entry";
    GoTo(1);  // the selected row is no longer the current one
    QApplication::processEvents();
    const QImage image = Grab();
    const int x = Grid->CellRect(2, 0).Left + 3;
    const QRgb selected = image.pixel(x, Grid->CellRect(2, Grid->TitleRowCount() + 2).Top + 2);
    const QRgb plain = image.pixel(x, Grid->CellRect(2, Grid->TitleRowCount() + 3).Top + 2);
    EXPECT_NE(selected, plain) << "the selected row is painted in the selection colour";

    GoTo(3);
    Grid->ToggleRowSelection();
    EXPECT_EQ(Grid->SelectedRows()->Count(), 0);
    EXPECT_EQ(Actions, (std::vector<TSelectAction>{saSelect, saUnselect}));
    EXPECT_EQ(RowsChanged, 2) << "one notification per command";
}

// ToggleRowSelection sets the anchor, and the range commands work from the anchor to the current
// row in either direction. From 3 to 6, SelectRows gives 3, 4, 5, 6. From 3 up to 1, UnselectRows
// clears 1 to 3. From 3 to 5, InvertRows selects 3 and unselects 4 and 5, which leaves 3 and 6.
TEST_F(PmGridSelectionGrid, SelectRowsFromTheAnchorEitherWay)
{
    GoTo(3);
    Grid->ToggleRowSelection();  // the toggled row becomes the anchor
    GoTo(6);
    RowsChanged = 0;
    Grid->SelectRows();
    EXPECT_EQ(SelectedIds(), (std::vector<int>{3, 4, 5, 6}));
    EXPECT_EQ(CurrentId(), 6) << "the walk puts the cursor back";
    EXPECT_EQ(RowsChanged, 1);

    GoTo(1);
    Grid->UnselectRows();  // from the anchor upwards
    EXPECT_EQ(SelectedIds(), (std::vector<int>{4, 5, 6}));
    GoTo(5);
    Grid->InvertRows();
    EXPECT_EQ(SelectedIds(), (std::vector<int>{3, 6}));
}

// SelectAll covers all 50 fixture rows and leaves the cursor where it was. Toggling Id 2 off and
// inverting everything leaves Id 2 alone. UnselectAll also clears the anchor, and InvertAll is a
// no-op in msCells mode.
TEST_F(PmGridSelectionGrid, SelectAllInvertAllAndUnselectAll)
{
    GoTo(2);
    Grid->ToggleRowSelection();
    Grid->SelectAll();
    EXPECT_EQ(Grid->SelectedRows()->Count(), 50);
    EXPECT_EQ(CurrentId(), 2);
    GoTo(2);
    Grid->ToggleRowSelection();
    Grid->InvertAll();
    EXPECT_EQ(SelectedIds(), (std::vector<int>{2}));
    Grid->UnselectAll();
    EXPECT_EQ(Grid->SelectedRows()->Count(), 0);
    EXPECT_TRUE(Grid->SelectionAnchor().isEmpty());

    Grid->SetMultiSelect(msCells);
    Grid->InvertAll();
    EXPECT_EQ(Grid->SelectedRows()->Count(), 0) << "inverting does nothing in cell mode";
}

// Ids 4, 7 and 9 are selected, and Id 7 refuses to go. Id 9 is deleted first (50 to 49 contacts),
// while 4 and 7 stay selected. With the original handler back, the second Delete removes both,
// leaving 47.
TEST_F(PmGridSelectionGrid, DeletingSelectedRowsRemovesExactlyThoseOrKeepsTheRest)
{
    for (int id : {4, 7, 9}) {
        GoTo(id);
        Grid->ToggleRowSelection();
    }
    auto erase = Data->OnDeleteRecord;
    Data->OnDeleteRecord = [this, erase](TDataSet* DataSet, int Index) {
        if (Contacts[size_t(Index)].Id == 7)
            throw EDatabaseError(QStringLiteral("record is locked"));
        erase(DataSet, Index);
    };
    EXPECT_THROW(Grid->SelectedRows()->Delete(), EDatabaseError);
    EXPECT_EQ(SelectedIds(), (std::vector<int>{4, 7})) << "the rest stay selected";
    EXPECT_EQ(Contacts.size(), 49u);

    Data->OnDeleteRecord = erase;
    Grid->SelectedRows()->Delete();
    EXPECT_EQ(Grid->SelectedRows()->Count(), 0);
    EXPECT_EQ(Contacts.size(), 47u);
    for (const TContact& c : Contacts)
        EXPECT_TRUE(c.Id != 4 && c.Id != 7 && c.Id != 9);
    EXPECT_EQ(Actions.back(), saDelete);
}

TEST_F(PmGridSelectionGrid, SaveReopenRestoreSelectsTheSameRecordsByKey)
{
    for (int id : {5, 12, 30}) {
        GoTo(id);
        Grid->ToggleRowSelection();
    }
    Grid->SaveSelection(QStringLiteral("Id"));
    Data->Close();
    EXPECT_EQ(Grid->SelectedRows()->Count(), 0) << "closing the dataset clears the selection";
    // After the reverse, the walk follows the new bookmark order, so the Ids are sorted before
    // they are compared.
    std::reverse(Contacts.begin(), Contacts.end());
    Open();
    Grid->RestoreSelection(QStringLiteral("Id"));
    std::vector<int> ids = SelectedIds();
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int>{5, 12, 30}));
}

// In msCols mode, an empty column list falls back to the current column (OrCurrent) or to all
// columns (OrAllCols). A list set from a range starts with AutoRefresh on. Any item-by-item change
// turns it off, and an index such as 99, past the columns, adds nothing. RestoreSelection also
// brings back the columns saved by cols->Save.
TEST_F(PmGridSelectionGrid, ColumnListMirrorsTheRangeUntilChangedItemByItem)
{
    Grid->SetMultiSelect(msCols);
    TPmGridColumns* columns = Grid->Columns();
    ASSERT_GE(columns->Count(), 4);
    auto names = [](TPmColumnRange Cols) {
        QStringList list;
        for (TPmColumn* column : Cols)
            list << column->FieldName();
        return list;
    };
    Grid->SetCol(Grid->RawColumn(1));
    EXPECT_EQ(names(Grid->SelectedCols()->OrCurrent()->Cols()), QStringList{columns->Columns(1)->FieldName()});
    EXPECT_EQ(names(Grid->SelectedCols()->OrAllCols()->Cols()).size(), columns->Count());

    Grid->SetSelectionColRange(1, 2);
    TPmColumnList* cols = Grid->SelectedCols();
    EXPECT_EQ(cols->Count(), 2);
    EXPECT_TRUE(cols->AutoRefresh());
    cols->SetColumns(3, true);
    cols->SetColumns(1, false);
    cols->SetColumns(99, true);
    EXPECT_FALSE(cols->AutoRefresh());
    EXPECT_EQ(names(cols->Cols()), (QStringList{columns->Columns(2)->FieldName(), columns->Columns(3)->FieldName()}));

    cols->Save();
    Grid->UnselectAll();
    EXPECT_EQ(Grid->SelectedCols()->Count(), 0);
    Grid->RestoreSelection(QStringLiteral("Id"));
    EXPECT_EQ(Grid->SelectedCols()->Count(), 2);
    EXPECT_TRUE(Grid->SelectedCols()->Columns(3));
}

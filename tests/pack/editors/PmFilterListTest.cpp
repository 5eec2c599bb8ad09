// The auto-filter a user clicks: the title's filter button opens the filter
// drop-down (a real Qt popup window), ticks filter the grid's dataset, and
// the dataset's own filter comes back unchanged. Real clicks and keys.

#include "pack/filter/PmFilterList.h"
#include "tests/pack/grid/GridFixture.h"

#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/db/FieldTypes.h"
#include "platform/rtl/TextUtils.h"
#include "platform/ui/StdCtrls.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QWindow>

using namespace PmGridTest;
using namespace PmFilter;
using namespace PmDropDown;

namespace {

// Tests the grid's auto-filter drop-down by driving it with real mouse clicks and key presses,
// then checking the column's filter list, the dataset's visible rows and the popup window. The
// FilterList fixture builds a shown grid over 40 contacts, cycling through the four Cities. Its
// helpers find the drop-down through the grid, locate a value's popup row by splitting the host's
// lines into display and key, and count or list visible records by walking the dataset. Each
// helper that sends input calls ProcessAll, so every check sees the state left after the events
// and deferred deletions have run.
const QString Cities[4] = {QStringLiteral("Oslo"), QStringLiteral("Bergen"), QStringLiteral("Tromso"),
                           QStringLiteral("Bodo")};

void ProcessAll()
{
    // Three passes let events posted by handlers in one pass be handled in the next. The explicit
    // DeferredDelete send destroys objects queued for later deletion before the caller checks, for
    // example, that FilterDropDown is back to null.
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

class FilterList : public ::testing::Test
{
protected:
    // Row i (1..40) gets city Cities[i % 4], so there are ten records per city, and balance (i % 5
    // - 2) * 2.5, so there are five distinct balances from -5 to 5.
    std::vector<TContact> Contacts;
    TPmData* Data = nullptr;
    TDataSource* Source = nullptr;
    TPmGrid* Grid = nullptr;
    // DropDownAnimationDelay is a global, so SetUp saves it and TearDown restores it. Tests that
    // set it to 8 to watch the slide then leave nothing behind.
    int SavedDelay = 0;

    void SetUp() override
    {
        SavedDelay = DropDownAnimationDelay;
        // A delay of 0 makes the popup reach its full height at once, so the click helpers can hit
        // any row straight after opening.
        DropDownAnimationDelay = 0;
        for (int i = 1; i <= 40; ++i)
            Contacts.push_back({i, QStringLiteral("Name%1").arg(i), Cities[i % 4], (i % 5 - 2) * 2.5});
        Data = new TPmData(nullptr);
        BindContacts(Data, Contacts);
        Source = new TDataSource(nullptr);
        Source->SetDataSet(Data);
        Grid = new TPmGrid(nullptr);
        // The fonts are pinned so row heights and cell rectangles, which every click position is
        // computed from, do not vary with the machine's fonts.
        PinFont(Grid->Font());
        PinFont(Grid->TitleFont());
        PinFont(Grid->HeaderFont());
        Grid->SetBounds(20, 20, 420, 300);
        Grid->Handle()->show();
        Grid->SetDataSource(Source);
        Grid->SetKeyFields(QStringLiteral("Id"));
        // The dataset is opened before RebuildColumns so the columns are built from the open
        // fields. All four then get width 90, giving fixed click targets.
        Data->Open();
        Grid->Columns()->RebuildColumns();
        for (int i = 0; i < Grid->Columns()->Count(); ++i)
            Grid->Columns()->Columns(i)->SetWidth(90);
        // Auto-filter mode puts the filter button into each title cell that ClickFilterButton
        // presses.
        Grid->FilterGrid()->SetAutoFilter(true);
        ProcessAll();
    }

    void TearDown() override
    {
        // Some tests free the grid themselves and set Grid to null, so only a grid still alive is
        // freed here. The grid goes first, with its deferred deletions flushed, before the source
        // and dataset it points to are freed.
        if (Grid)
            Grid->Free();
        ProcessAll();
        Source->Free();
        Data->Free();
        DropDownAnimationDelay = SavedDelay;
    }

    TPmColumn* CityColumn() const { return Grid->FindColumn(QStringLiteral("City")); }
    // Turns a column's index into the grid's raw column number, which CellRect and RawColumn-based
    // lookups take.
    int Raw(TPmColumn* Column) const { return Grid->RawColumn(Column->Index()); }

    // A press on the filter button at the right end of the column's title.
    void ClickFilterButton(TPmColumn* Column)
    {
        // The button sits in the last title row. With a cell spanning Right 200, Top 0, Bottom 20,
        // the press lands at (196, 10): four pixels in from the right edge, halfway down.
        const TRect cell = Grid->CellRect(Raw(Column), Grid->TitleRowCount() - 1);
        QTest::mouseClick(Grid->Handle(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(cell.Right - 4, (cell.Top + cell.Bottom) / 2));
        ProcessAll();
    }

    // Null when no drop-down is open or it is not a filter list, so Popup is then null too.
    TPmGridFilterList* Host() const { return DynamicAs<TPmGridFilterList>(Grid->FilterDropDown()); }
    TPmPopupFilterList* Popup() const { return Host() ? Host()->PopupList() : nullptr; }

    // The popup's row of the value Text (data row index, from 0).
    int PopupRow(const QString& Text)
    {
        // Walks the host's lines, not the popup's dataset. Each line is split into its display
        // text and key, and the first line whose display equals Text wins. The result is -1 when
        // none matches.
        for (int i = 0; i < Host()->Lines()->Count(); ++i) {
            QString display, key;
            TPmFilterData::SplitLine(Host()->Lines()->Strings(i), display, key);
            if (display == Text)
                return i;
        }
        return -1;
    }

    // A click on the value of Text in the popup.
    void ClickValue(const QString& Text)
    {
        TPmPopupFilterList* popup = Popup();
        const int row = PopupRow(Text);
        ASSERT_GE(row, 0) << Text.toStdString();
        // Raw column 4 is the value column, and data rows start after the popup's title rows, so
        // the Oslo row 2 under one title row is grid row 3.
        const TRect cell = popup->CellRect(popup->RawColumn(4), popup->TitleRowCount() + row);
        QTest::mouseClick(popup->Handle(), Qt::LeftButton, Qt::NoModifier, cell.ToQRect().center());
        ProcessAll();
    }

    void ClickValueTitle()
    {
        TPmPopupFilterList* popup = Popup();
        // The last title row of the value column is the header that toggles between selecting and
        // clearing all values.
        const TRect cell = popup->CellRect(popup->RawColumn(4), popup->TitleRowCount() - 1);
        QTest::mouseClick(popup->Handle(), Qt::LeftButton, Qt::NoModifier, cell.ToQRect().center());
        ProcessAll();
    }

    void Key(QWidget* Widget, Qt::Key K, Qt::KeyboardModifiers Mods = Qt::NoModifier)
    {
        QTest::keyClick(Widget, K, Mods);
        ProcessAll();
    }

    // A press through the window system, as a user's click outside a popup arrives.
    void SystemClick(QWidget* Widget, const QPoint& At)
    {
        // The press goes to the top-level QWindow rather than the widget, so it travels the
        // window-system path that an open popup watches for clicks outside itself. The point is
        // mapped into that window's coordinates.
        QWindow* window = Widget->window()->windowHandle();
        const QPoint local = Widget->mapTo(Widget->window(), At);
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, local);
        ProcessAll();
    }

    // The records the filtered dataset shows (its RecordCount counts all).
    int CountRows()
    {
        int count = 0;
        // The current record is saved and restored only when the bookmark is non-empty and still
        // valid, because the record may be hidden by the filter. Controls are disabled so the walk
        // does not move the grid.
        const QByteArray here = Data->Bookmark();
        Data->DisableControls();
        for (Data->First(); !Data->Eof(); Data->Next())
            ++count;
        if (!here.isEmpty() && Data->BookmarkValid(here))
            Data->SetBookmark(here);
        Data->EnableControls();
        return count;
    }

    QStringList VisibleCities()
    {
        // Returns the distinct visible cities, sorted, so a test compares them regardless of
        // record order and count.
        QStringList cities;
        const QByteArray here = Data->Bookmark();
        Data->DisableControls();
        for (Data->First(); !Data->Eof(); Data->Next())
            cities << Data->FieldByName(QStringLiteral("City"))->AsString();
        Data->SetBookmark(here);
        Data->EnableControls();
        cities.removeDuplicates();
        cities.sort();
        return cities;
    }
};

}  // namespace

TEST_F(FilterList, TheFilterButtonOpensTheListUnderTheTitle)
{
    ClickFilterButton(CityColumn());
    ASSERT_NE(Popup(), nullptr);
    QWidget* window = Popup()->Handle();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isWindow());
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::Popup));
    // The popup must have taken the popup grab, since the outside-click and Escape tests depend on
    // it.
    EXPECT_EQ(QApplication::activePopupWidget(), window);
    const TRect title = Grid->CellRect(Raw(CityColumn()), 0);
    const QPoint titleBottomLeft = Grid->Handle()->mapToGlobal(QPoint(title.Left, title.Bottom));
    // The list's top-left corner meets the bottom-left corner of the column's title cell in global
    // coordinates.
    EXPECT_EQ(window->geometry().top(), titleBottomLeft.y());
    EXPECT_EQ(window->geometry().left(), titleBottomLeft.x());
    // The 40 records reduce to the four distinct cities, listed alphabetically: Bergen 0, Bodo 1,
    // Oslo 2, Tromso 3.
    EXPECT_EQ(Popup()->DataSet()->RecordCount(), 4);
    EXPECT_EQ(PopupRow(QStringLiteral("Bergen")), 0);
    EXPECT_EQ(PopupRow(QStringLiteral("Tromso")), 3);
}

TEST_F(FilterList, NearTheBottomOfTheScreenTheListOpensAboveTheTitle)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The grid is placed so its 50-pixel height ends 10 pixels above the bottom of the available
    // screen, leaving no room below the title for the list.
    Grid->SetBounds(20, screen.bottom() - 60, 420, 50);
    ProcessAll();
    ClickFilterButton(CityColumn());
    ASSERT_NE(Popup(), nullptr);
    QWidget* window = Popup()->Handle();
    const QPoint titleTop = Grid->Handle()->mapToGlobal(QPoint(0, Grid->CellRect(Raw(CityColumn()), 0).Top));
    // QRect::bottom is top + height - 1, so the list sits flush above the title when bottom + 1
    // equals the title's top.
    EXPECT_EQ(window->geometry().bottom() + 1, titleTop.y());
}

TEST_F(FilterList, TickingTwoValuesLeavesOnlyTheirRowsAndUntickingAllRemovesTheFilter)
{
    ClickFilterButton(CityColumn());
    // With auto-apply each tick changes the filter at once, with no OK press.
    ASSERT_TRUE(Popup()->AutoApplyList());
    ClickValue(QStringLiteral("Oslo"));
    ClickValue(QStringLiteral("Bodo"));
    EXPECT_EQ(CityColumn()->FilterList()->Count(), 2);
    EXPECT_EQ(VisibleCities(), QStringList({QStringLiteral("Bodo"), QStringLiteral("Oslo")}));
    // Oslo and Bodo have ten records each, giving 20 rows.
    EXPECT_EQ(CountRows(), 20);
    EXPECT_TRUE(Grid->FilterGrid()->Active());
    ClickValue(QStringLiteral("Oslo"));
    ClickValue(QStringLiteral("Bodo"));
    EXPECT_EQ(CityColumn()->FilterList()->Count(), 0);
    EXPECT_FALSE(Grid->FilterGrid()->Active());
    // Clearing the last tick deactivates the filter grid and switches the dataset's Filtered flag
    // off, leaving all 40 records.
    EXPECT_EQ(CountRows(), 40);
    EXPECT_FALSE(Data->Filtered());
}

TEST_F(FilterList, SelectAllAndClearAllOnTheValueTitle)
{
    ClickFilterButton(CityColumn());
    EXPECT_EQ(Popup()->ValueColumn()->Title()->Caption(), QStringLiteral("Select All"));
    ClickValueTitle();
    // The title click ticks all four values, and the caption flips to the opposite action. With
    // auto-apply, the column's filter list follows the ticks each time.
    EXPECT_EQ(Popup()->TickCount(), 4);
    EXPECT_EQ(Popup()->ValueColumn()->Title()->Caption(), QStringLiteral("Clear All"));
    EXPECT_EQ(CityColumn()->FilterList()->Count(), 4);
    ClickValueTitle();
    EXPECT_EQ(Popup()->TickCount(), 0);
    EXPECT_EQ(Popup()->ValueColumn()->Title()->Caption(), QStringLiteral("Select All"));
    EXPECT_EQ(CityColumn()->FilterList()->Count(), 0);
}

TEST_F(FilterList, WithoutAutoApplyOkStoresTheTicksAndCancelDropsThem)
{
    Grid->FilterGrid()->SwitchOptions(foAutoApplyList, false);
    ClickFilterButton(CityColumn());
    ASSERT_FALSE(Popup()->AutoApplyList());
    ASSERT_TRUE(Popup()->OKButton()->Visible());
    ClickValue(QStringLiteral("Bergen"));
    // Without auto-apply the tick stays in the popup, and the column's filter list is still empty
    // until OK.
    EXPECT_EQ(CityColumn()->FilterList()->Count(), 0);
    TButton* cancel = Popup()->CancelButton();
    // The point (5, 5) lies inside the button. Cancel closes and frees the drop-down and throws
    // the tick away.
    QTest::mouseClick(cancel->Handle(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    ProcessAll();
    EXPECT_EQ(Grid->FilterDropDown(), nullptr);
    EXPECT_EQ(CityColumn()->FilterList()->Count(), 0);
    EXPECT_EQ(CountRows(), 40);

    ClickFilterButton(CityColumn());
    ClickValue(QStringLiteral("Bergen"));
    // The reopened list starts with no ticks, and OK copies the single Bergen tick into the
    // column's filter list, which filters the rows.
    QTest::mouseClick(Popup()->OKButton()->Handle(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    ProcessAll();
    EXPECT_EQ(CityColumn()->FilterList()->Count(), 1);
    EXPECT_EQ(VisibleCities(), QStringList({QStringLiteral("Bergen")}));
}

TEST_F(FilterList, SpaceTogglesAndTypingSearches)
{
    ClickFilterButton(CityColumn());
    QWidget* window = Popup()->Handle();
    qint64 now = 100000;
    // The popup reads time through DropDownTickCount, so the test moves the clock by hand to land
    // inside or outside the two-second typing window. The real clock is put back at the end.
    DropDownTickCount = [&now] { return now; };
    Key(window, Qt::Key_T);
    EXPECT_EQ(Popup()->SearchText(), QStringLiteral("t"));
    // Typing moves the popup's current record to the first item matching the search text, here
    // Tromso.
    EXPECT_EQ(Popup()->DataSet()->FieldByName(QStringLiteral("Item"))->AsString(), QStringLiteral("Tromso"));
    // Space within two seconds of typing is a search character.
    Key(window, Qt::Key_Space);
    EXPECT_EQ(Popup()->TickCount(), 0);
    now += 2500;
    // After 2500 ms the space no longer extends a search, so it ticks the current item, Tromso.
    // Auto-apply then filters the grid to it.
    Key(window, Qt::Key_Space);
    EXPECT_EQ(Popup()->TickCount(), 1);
    EXPECT_EQ(VisibleCities(), QStringList({QStringLiteral("Tromso")}));
    // "b" then "e" (within two seconds) finds Bergen; after a pause "o" searches "o" alone.
    Key(window, Qt::Key_B);
    now += 100;
    Key(window, Qt::Key_E);
    EXPECT_EQ(Popup()->SearchText(), QStringLiteral("be"));
    EXPECT_EQ(Popup()->DataSet()->FieldByName(QStringLiteral("Item"))->AsString(), QStringLiteral("Bergen"));
    now += 2500;
    Key(window, Qt::Key_O);
    // The pause of 2500 ms exceeds two seconds, so "o" starts a fresh search instead of making
    // "beo".
    EXPECT_EQ(Popup()->SearchText(), QStringLiteral("o"));
    EXPECT_EQ(Popup()->DataSet()->FieldByName(QStringLiteral("Item"))->AsString(), QStringLiteral("Oslo"));
    DropDownTickCount = [] { return QDateTime::currentMSecsSinceEpoch(); };
}

TEST_F(FilterList, EscapeAndAClickOutsideCloseWithoutAccepting)
{
    // Closing without accepting is only visible when ticks wait for OK, so auto-apply is switched
    // off here.
    Grid->FilterGrid()->SwitchOptions(foAutoApplyList, false);
    ClickFilterButton(CityColumn());
    ClickValue(QStringLiteral("Oslo"));
    Key(Popup()->Handle(), Qt::Key_Escape);
    EXPECT_EQ(Grid->FilterDropDown(), nullptr);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(CityColumn()->FilterList()->Count(), 0);

    ClickFilterButton(CityColumn());
    ClickValue(QStringLiteral("Oslo"));
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    // The point (5, 200) is inside the grid but outside the list, which hangs below the City
    // title. The click is sent through the window system, as a real one arrives.
    SystemClick(Grid->Handle(), QPoint(5, 200));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(Grid->FilterDropDown(), nullptr);
    EXPECT_EQ(CityColumn()->FilterList()->Count(), 0);

    // Enter accepts.
    ClickFilterButton(CityColumn());
    ClickValue(QStringLiteral("Oslo"));
    // In the same mode Return accepts the pending tick, so the column's filter list gets Oslo.
    Key(Popup()->Handle(), Qt::Key_Return);
    EXPECT_EQ(Grid->FilterDropDown(), nullptr);
    EXPECT_EQ(CityColumn()->FilterList()->Count(), 1);
}

TEST_F(FilterList, TheApplicationLosingTheFocusClosesTheList)
{
    ClickFilterButton(CityColumn());
    ASSERT_NE(Popup(), nullptr);
    // The application's state change is emitted directly, the signal a switch to another
    // application produces.
    emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    ProcessAll();
    EXPECT_EQ(Grid->FilterDropDown(), nullptr);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(FilterList, TheDatasetsOwnFilterCombinesAndComesBackUnchanged)
{
    bool ownCalled = false;
    Data->OnFilterRecord = [&ownCalled](TDataSet* DataSet, bool& Accept) {
        ownCalled = true;
        // The dataset's own event handler keeps Ids up to 20 and its Filter text keeps Ids above
        // 4. Together they leave Ids 5 to 20, which is 16 rows.
        Accept = DataSet->FieldByName(QStringLiteral("Id"))->AsInteger() <= 20;
    };
    Data->SetFilter(QStringLiteral("Id > 4"));
    Data->SetFiltered(true);
    EXPECT_EQ(CountRows(), 16);
    CityColumn()->SetFilterText(QStringLiteral("City <> 'Oslo'"));
    // The dataset's Filter holds both expressions ANDed together, while the grid's Filter reports
    // only the dataset's own part.
    EXPECT_EQ(Data->Filter(), QStringLiteral("(Id > 4) AND (City <> 'Oslo')"));
    EXPECT_EQ(Grid->Filter(), QStringLiteral("Id > 4"));
    EXPECT_TRUE(Grid->Filtered());
    ownCalled = false;
    ClickFilterButton(CityColumn());
    ClickValue(QStringLiteral("Bergen"));
    // The Bergen tick was already applied by auto-apply, so Escape only closes the list here.
    Key(Popup()->Handle(), Qt::Key_Escape);
    EXPECT_TRUE(ownCalled);
    // Only Bergen records between Ids 5 and 20 remain (5, 9, 13, 17), showing that the expression,
    // the dataset's own event handler and the column filters apply together.
    EXPECT_EQ(VisibleCities(), QStringList({QStringLiteral("Bergen")}));
    for (Data->First(); !Data->Eof(); Data->Next()) {
        EXPECT_GT(Data->FieldByName(QStringLiteral("Id"))->AsInteger(), 4);
        EXPECT_LE(Data->FieldByName(QStringLiteral("Id"))->AsInteger(), 20);
    }
    Grid->FilterGrid()->ClearAutoFilter(TFilterStyles(fsFilterList | fsFilterForm));
    EXPECT_FALSE(Grid->FilterGrid()->Active());
    // Clearing both list and form filters returns the dataset's Filter, Filtered flag and event
    // handler to the application's own, so 16 rows show again.
    EXPECT_EQ(Data->Filter(), QStringLiteral("Id > 4"));
    EXPECT_TRUE(Data->Filtered());
    ASSERT_TRUE(bool(Data->OnFilterRecord));
    EXPECT_FALSE(Grid->IsGridFilterHandler(Data->OnFilterRecord));
    EXPECT_EQ(CountRows(), 16);
}

TEST_F(FilterList, TheCurrentRecordAndTheSelectionSurviveAFilterChange)
{
    // Auto-keep-selection together with multi-select keeps selected rows across the filter change.
    Grid->SetOptionsEx(Grid->OptionsEx() | dgAutoKeepSelection);
    Grid->SetOptions(Grid->Options() | dgMultiSelect);
    // Records 1, 5, 9... are in Bergen (i % 4 == 1); select 5 and stand on 9.
    Data->Locate(QStringLiteral("Id"), Variant(5), TLocateOptions());
    Grid->SelectedRows()->SetCurrentRowSelected(true);
    Data->Locate(QStringLiteral("Id"), Variant(9), TLocateOptions());
    // Adding a value to the column's filter list applies the filter with no popup involved.
    CityColumn()->FilterList()->Add(QStringLiteral("Bergen"));
    EXPECT_EQ(VisibleCities(), QStringList({QStringLiteral("Bergen")}));
    EXPECT_EQ(Data->FieldByName(QStringLiteral("Id"))->AsInteger(), 9);
    ASSERT_EQ(Grid->SelectedRows()->Count(), 1);
    // The one kept selection is a bookmark that still leads to record 5.
    Data->SetBookmark(Grid->SelectedRows()->Items(0));
    EXPECT_EQ(Data->FieldByName(QStringLiteral("Id"))->AsInteger(), 5);
}

// ---- sound behaviour ----

TEST_F(FilterList, QuickDoubleAltDownAndEscapeDuringTheSlideDoNotFreeARunningAnimation)
{
    // A delay of 8 makes the popup slide open on a timer, so the key presses below arrive while it
    // is still growing.
    DropDownAnimationDelay = 8;
    ClickFilterButton(CityColumn());
    ASSERT_NE(Popup(), nullptr);
    ASSERT_TRUE(Popup()->ListShowing());
    QWidget* window = Popup()->Handle();
    QTest::keyClick(window, Qt::Key_Down, Qt::AltModifier);
    // The first Alt+Down may move the focus, so the second goes to whichever widget now has it,
    // falling back to the grid.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : Grid->Handle(), Qt::Key_Down,
                    Qt::AltModifier);
    ProcessAll();
    QTest::qWait(50);
    ProcessAll();
    EXPECT_EQ(Grid->FilterDropDown(), nullptr);

    ClickFilterButton(CityColumn());
    ASSERT_NE(Popup(), nullptr);
    TPmGridFilterList* host = Host();
    ASSERT_TRUE(Popup()->ListShowing());
    QTest::keyClick(Popup()->Handle(), Qt::Key_Escape);
    // Escape during the slide only marks the release as pending. The host is freed once the slide
    // stops, which the 50 ms wait allows.
    EXPECT_TRUE(host->ReleasePending());
    QTest::qWait(50);
    ProcessAll();
    EXPECT_EQ(Grid->FilterDropDown(), nullptr);
}

TEST_F(FilterList, AReleaseWaitsUntilTheSlideStopped)
{
    // The host is built by hand instead of through a click. Free-on-close and registration as the
    // grid's filter drop-down let the grid's pointer be checked after the release.
    auto* host = new TPmGridFilterList(Grid);
    host->CreateList(Grid, CityColumn());
    host->SetBounds(0, 0, 90, 20);
    host->SetFreeOnClose(true);
    Grid->SetFilterDropDown(host);
    DropDownAnimationDelay = 8;
    host->DropDown();
    ASSERT_TRUE(host->PopupList()->ListShowing());
    host->Release();
    EXPECT_TRUE(host->ReleasePending());
    ProcessAll();
    // Still sliding: nothing was freed.
    if (host->PopupList() && host->PopupList()->ListShowing())
        EXPECT_EQ(Grid->FilterDropDown(), host);
    QTest::qWait(300);
    ProcessAll();
    EXPECT_EQ(Grid->FilterDropDown(), nullptr);
}

TEST_F(FilterList, TheSlideGrowsTheListRowByRowOnATimer)
{
    DropDownAnimationDelay = 8;
    ClickFilterButton(CityColumn());
    TPmPopupFilterList* popup = Popup();
    ASSERT_TRUE(popup->ListShowing());
    const int start = popup->Handle()->height();
    // The list starts shorter than its target height and grows toward it as the timer fires.
    EXPECT_LT(start, popup->TargetHeight());
    QTest::qWait(200);
    EXPECT_FALSE(popup->ListShowing());
    EXPECT_EQ(popup->Handle()->height(), popup->TargetHeight());
}

TEST_F(FilterList, TheScrollAllowanceIsReservedWheneverRowsAreHidden)
{
    // Id has 40 distinct values, more than the default number of shown rows.
    ClickFilterButton(Grid->FindColumn(QStringLiteral("Id")));
    TPmPopupFilterList* popup = Popup();
    ASSERT_EQ(popup->DataSet()->RecordCount(), 40);
    popup->SetDropDownRows(0);
    popup->CalcSize();
    // DropDownRows 0 shows 20 rows, and 10 shows 10. Either way rows are hidden, so the scroll
    // allowance is reserved. -1 shows all 40 and reserves none.
    EXPECT_EQ(popup->ShownRows(), 20);
    EXPECT_TRUE(popup->ScrollAllowance());
    popup->SetDropDownRows(10);
    popup->CalcSize();
    EXPECT_EQ(popup->ShownRows(), 10);
    EXPECT_TRUE(popup->ScrollAllowance());
    popup->SetDropDownRows(-1);
    popup->CalcSize();
    EXPECT_EQ(popup->ShownRows(), 40);
    EXPECT_FALSE(popup->ScrollAllowance());
    Key(popup->Handle(), Qt::Key_Escape);

    ClickFilterButton(CityColumn());
    Popup()->CalcSize();
    // The four cities fit, so no scroll allowance is reserved.
    EXPECT_EQ(Popup()->ShownRows(), 4);
    EXPECT_FALSE(Popup()->ScrollAllowance());
}

TEST(FilterSortKeys, NumbersOrderAsTheirValues)
{
    const double values[] = {-10, -2, -1, 0, 2.5, 10};
    for (size_t i = 0; i + 1 < std::size(values); ++i) {
        // Each value is checked both as a double and as a Currency. Unary + turns each
        // capture-less lambda into the plain function pointer the loop variable takes.
        for (Variant (*make)(double) : {+[](double v) { return Variant(v); },
                                        +[](double v) { return Variant(Currency(v)); }}) {
            const QString a = FilterSortKey(make(values[i])), b = FilterSortKey(make(values[i + 1]));
            // The keys must sort in numeric order under AnsiCompareText and under QString's own
            // operator<. For example, -2 must come before -1.
            EXPECT_LT(AnsiCompareText(a, b), 0) << values[i] << " " << values[i + 1];
            EXPECT_LT(a, b);
        }
    }
    const int ints[] = {-10, -2, -1, 0, 2, 10};
    for (size_t i = 0; i + 1 < std::size(ints); ++i)
        EXPECT_LT(AnsiCompareText(FilterSortKey(Variant(ints[i])), FilterSortKey(Variant(ints[i + 1]))), 0);
    EXPECT_EQ(FilterSortKey(Variant(0)), QStringLiteral("80000000"));
    // Null and text values produce an empty sort key.
    EXPECT_TRUE(FilterSortKey(Null()).isEmpty());
    EXPECT_TRUE(FilterSortKey(Variant(QStringLiteral("x"))).isEmpty());
}

TEST_F(FilterList, NumbersListInValueOrderWithTheEmptyValueFirst)
{
    TPmColumn* balance = Grid->FindColumn(QStringLiteral("Balance"));
    ClickFilterButton(balance);
    QStringList shown;
    for (int i = 0; i < Host()->Lines()->Count(); ++i) {
        QString display, key;
        TPmFilterData::SplitLine(Host()->Lines()->Strings(i), display, key);
        // The keys, not the display texts, are collected and read back as numbers to check the
        // order.
        shown << key;
    }
    // The five lines are the five distinct balances, from -5 through 5.
    EXPECT_EQ(shown.size(), 5);
    QList<double> numbers;
    for (const QString& s : shown)
        numbers << Variant(s).AsDouble();
    EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end())) << shown.join(' ').toStdString();
    EXPECT_LT(numbers.first(), 0);
}

TEST_F(FilterList, LoadingAllItemsPutsTheFilteredSwitchBackAsItWas)
{
    // Adding Oslo turns the grid filter on before the popup opens.
    CityColumn()->FilterList()->Add(QStringLiteral("Oslo"));
    Grid->FilterGrid()->SwitchOptions(foLoadAllItems, true);
    ASSERT_TRUE(Grid->FilterGrid()->Filtered());
    ClickFilterButton(CityColumn());
    // With all items loaded, the list still offers all four cities even though only Oslo rows are
    // visible, and the grid's filter stays on.
    EXPECT_EQ(Popup()->DataSet()->RecordCount(), 4);
    EXPECT_TRUE(Grid->FilterGrid()->Filtered());
    Key(Popup()->Handle(), Qt::Key_Escape);
    EXPECT_EQ(VisibleCities(), QStringList({QStringLiteral("Oslo")}));

    // Off before: off after (it used to be forced on).
    Grid->FilterGrid()->SetFiltered(false);
    // This host is never registered with the grid, so the test frees it itself.
    auto* host = new TPmGridFilterList(Grid);
    host->CreateList(Grid, CityColumn());
    host->PopupList()->SetLoadAllItems(true);
    host->LoadFilterData();
    // LoadFilterData puts the filtered switch back as it found it, off here, and still loads all
    // four cities.
    EXPECT_FALSE(Grid->FilterGrid()->Filtered());
    EXPECT_EQ(host->Lines()->Count(), 4);
    host->Free();
}

TEST_F(FilterList, DestroyingTheGridGivesTheDatasetBackItsHandler)
{
    int ownCalls = 0;
    // The application's event handler keeps even Ids, 20 of the 40 records.
    Data->OnFilterRecord = [&ownCalls](TDataSet* DataSet, bool& Accept) {
        ++ownCalls;
        Accept = DataSet->FieldByName(QStringLiteral("Id"))->AsInteger() % 2 == 0;
    };
    Data->SetFiltered(true);
    CityColumn()->FilterList()->Add(QStringLiteral("Oslo"));
    // Once a column filter is active, the grid's own event handler sits in the dataset's
    // OnFilterRecord.
    EXPECT_TRUE(Grid->IsGridFilterHandler(Data->OnFilterRecord));
    Grid->Free();
    // Grid is nulled so TearDown does not free it a second time.
    Grid = nullptr;
    ASSERT_TRUE(bool(Data->OnFilterRecord));
    ownCalls = 0;
    Data->First();
    EXPECT_TRUE(Data->Filtered());
    // After the grid is destroyed, the application's event handler is back in place and is the one
    // filtering: 20 even Ids, with the counter showing it was called.
    EXPECT_EQ(CountRows(), 20);
    EXPECT_GT(ownCalls, 0);
}

TEST_F(FilterList, AGridThatNeverFilteredLeavesTheApplicationsHandlerAlone)
{
    bool called = false;
    TFilterRecordEvent own = [&called](TDataSet*, bool& Accept) {
        called = true;
        Accept = true;
    };
    // The grid never filters here, so its destruction must leave this event handler in place, and
    // Refresh must still go through it.
    Data->OnFilterRecord = own;
    Data->SetFiltered(true);
    Grid->Free();
    Grid = nullptr;
    ASSERT_TRUE(bool(Data->OnFilterRecord));
    Data->Refresh();
    Data->First();
    EXPECT_TRUE(called);
    EXPECT_TRUE(Data->Filtered());
}

// ---- issue 27, item 6 ----

TEST_F(FilterList, ADeletedColumnLeavesTheFilterColumnList)
{
    // Columns 0 and 1 each get a filter expression, so the filter grid tracks two columns.
    Grid->Columns()->Columns(0)->SetFilterText(QStringLiteral("Id > 2"));
    Grid->Columns()->Columns(1)->SetFilterText(QStringLiteral("Name <> ''"));
    ASSERT_EQ(Grid->FilterGrid()->Columns()->Count(), 2);
    Grid->Columns()->Delete(0);
    EXPECT_EQ(Grid->FilterGrid()->Columns()->Count(), 1);
    ProcessAll();
    // After deleting column 0, only the Name expression remains in the combined filter text.
    EXPECT_EQ(Grid->FilterGrid()->FilterText(), QStringLiteral("(Name <> '')"));

    // Moved out of the collection rather than deleted.
    TPmColumn* city = CityColumn();
    city->FilterList()->Add(QStringLiteral("Oslo"));
    ASSERT_EQ(Grid->FilterGrid()->Columns()->Count(), 2);
    // Detaching the column from its collection removes it from the filter grid's list and lifts
    // its Oslo filter, so all 40 rows show. Freeing it afterwards leaves the count at 1.
    city->SetCollection(nullptr);
    EXPECT_EQ(Grid->FilterGrid()->Columns()->Count(), 1);
    EXPECT_EQ(CountRows(), 40);
    city->Free();
    EXPECT_EQ(Grid->FilterGrid()->Columns()->Count(), 1);
}

TEST_F(FilterList, AColumnFreedWhileItsListIsOpenClosesTheList)
{
    ClickFilterButton(CityColumn());
    ASSERT_NE(Popup(), nullptr);
    // The open list belongs to City, so freeing that column must close and free the drop-down.
    CityColumn()->Free();
    ProcessAll();
    EXPECT_EQ(Grid->FilterDropDown(), nullptr);
}

// ---- a lookup column lists display texts and filters by keys ----

TEST(FilterListLookup, ALookupColumnListsDisplayTextsAndFiltersByKeys)
{
    DropDownAnimationDelay = 0;
    std::vector<TContact> contacts;
    for (int i = 1; i <= 12; ++i)
        contacts.push_back({i, QStringLiteral("Name%1").arg(i), Cities[i % 4], 1.0});
    const QStringList codes{QStringLiteral("Oslo"), QStringLiteral("Bergen"), QStringLiteral("Tromso"),
                            QStringLiteral("Bodo")};
    auto* towns = new TPmData(nullptr);
    towns->FieldDefs()->Add(QStringLiteral("Code"), ftString, 20);
    towns->FieldDefs()->Add(QStringLiteral("Title"), ftString, 30);
    // The lookup dataset is filled through events. The record count comes from the code list,
    // field 1 (Code) returns the code, and the other field returns "Town of " plus the code.
    towns->OnCountRecords = [&codes](TDataSet*, int& Count) { Count = int(codes.size()); };
    towns->OnGetFieldData = [&codes](TDataSet*, int Index, TField* Field, Variant& Data) {
        Data = Field->FieldNo() == 1 ? codes[Index] : QStringLiteral("Town of ") + codes[Index];
    };
    towns->Open();
    auto* data = new TPmData(nullptr);
    BindContacts(data, contacts);
    data->FieldOptions()->SetAutoCreateMode(acCombineComputed);
    // Town is a lookup field whose key is City, matched to Code, with Title as its result. With
    // the combine-computed auto-create mode it appears as a grid column next to the stored fields.
    auto* town = new TStringField(data);
    town->SetFieldName(QStringLiteral("Town"));
    town->SetFieldKind(fkLookup);
    town->SetLookupDataSet(towns);
    town->SetKeyFields(QStringLiteral("City"));
    town->SetLookupKeyFields(QStringLiteral("Code"));
    town->SetLookupResultField(QStringLiteral("Title"));
    town->SetDataSet(data);
    auto* source = new TDataSource(nullptr);
    source->SetDataSet(data);
    auto* grid = new TPmGrid(nullptr);
    PinFont(grid->Font());
    grid->SetBounds(10, 10, 500, 300);
    grid->Handle()->show();
    grid->SetDataSource(source);
    data->Open();
    grid->Columns()->RebuildColumns();
    grid->FilterGrid()->SetAutoFilter(true);
    ProcessAll();
    TPmColumn* column = grid->FindColumn(QStringLiteral("Town"));
    ASSERT_NE(column, nullptr);
    ASSERT_EQ(column->LookupColumn(), lcLookupField);
    // The list is opened directly instead of through a click on the title's button.
    grid->DropDownFilterList(column);
    auto* host = DynamicAs<TPmGridFilterList>(grid->FilterDropDown());
    ASSERT_NE(host, nullptr);
    ASSERT_EQ(host->Lines()->Count(), 4);
    QString display, key;
    TPmFilterData::SplitLine(host->Lines()->Strings(0), display, key);
    // Lines are ordered by display text, so "Town of Bergen" comes first, and its key is the City
    // value.
    EXPECT_EQ(display, QStringLiteral("Town of Bergen"));
    EXPECT_EQ(key, QStringLiteral("Bergen"));
    TPmPopupFilterList* popup = host->PopupList();
    EXPECT_TRUE(popup->CopyKeyField());
    // Tick "Town of Oslo" (the third line) with the keyboard.
    QTest::keyClick(popup->Handle(), Qt::Key_Down);
    QTest::keyClick(popup->Handle(), Qt::Key_Down);
    QTest::keyClick(popup->Handle(), Qt::Key_Space);
    ProcessAll();
    // The column's filter list stores the key "Oslo", not the display text, and the copy text
    // joins key and display with a tab.
    ASSERT_EQ(column->FilterList()->Count(), 1);
    EXPECT_EQ(column->FilterList()->Strings(0), QStringLiteral("Oslo"));
    EXPECT_EQ(popup->CopyText(), QStringLiteral("Oslo\tTown of Oslo"));
    int rows = 0;
    for (data->First(); !data->Eof(); data->Next()) {
        EXPECT_EQ(data->FieldByName(QStringLiteral("City"))->AsString(), QStringLiteral("Oslo"));
        ++rows;
    }
    // Only the three Oslo records remain.
    EXPECT_EQ(rows, 3);
    QTest::keyClick(popup->Handle(), Qt::Key_Escape);
    ProcessAll();
    grid->Free();
    ProcessAll();
    source->Free();
    data->Free();
    towns->Free();
    DropDownAnimationDelay = 8;
}

// ---- the picture of an open filter list over the grid ----

TEST_F(FilterList, APictureOfTheOpenList)
{
    Grid->FilterGrid()->SwitchOptions(foAutoApplyList, false);
    ClickFilterButton(CityColumn());
    ClickValue(QStringLiteral("Bergen"));
    ClickValue(QStringLiteral("Oslo"));
    QWidget* window = Popup()->Handle();
    // The grid and the popup window are grabbed separately, because the popup is its own top-level
    // window.
    QImage picture = Grid->Handle()->grab().toImage();
    const QImage list = window->grab().toImage();
    const QPoint at = Grid->Handle()->mapFromGlobal(window->geometry().topLeft());
    // The canvas grows below the grid when the list hangs past it. The extra 4 pixels leave room
    // for the shadow, offset by 3.
    const int height = std::max(picture.height(), at.y() + list.height() + 4);
    QImage canvas(picture.width(), height, QImage::Format_ARGB32);
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        painter.drawImage(0, 0, picture);
        painter.fillRect(QRect(at + QPoint(3, 3), list.size()), QColor(0, 0, 0, 60));
        painter.drawImage(at, list);
    }
    EXPECT_FALSE(list.isNull());
    // The composed picture is only saved when PM_SHOTS_DIR is set. Otherwise only the grab itself
    // is checked.
    if (const QByteArray dir = qgetenv("PM_SHOTS_DIR"); !dir.isEmpty())
        EXPECT_TRUE(canvas.save(QString::fromLocal8Bit(dir) + QStringLiteral("/filterlist.png")));
}

TEST_F(FilterList, AClickOnATickBoxTicksItOnce)
{
    ClickFilterButton(CityColumn());
    TPmPopupFilterList* popup = Popup();
    const int row = PopupRow(QStringLiteral("Oslo"));
    // Raw column 3 is the tick box, one column left of the value column the other click helpers
    // use.
    const TRect box = popup->CellRect(popup->RawColumn(3), popup->TitleRowCount() + row);
    QTest::mouseClick(popup->Handle(), Qt::LeftButton, Qt::NoModifier, box.ToQRect().center());
    ProcessAll();
    // A single click on the box must toggle it exactly once, leaving one tick and only Oslo rows.
    EXPECT_EQ(popup->TickCount(), 1);
    EXPECT_EQ(VisibleCities(), QStringList({QStringLiteral("Oslo")}));
}

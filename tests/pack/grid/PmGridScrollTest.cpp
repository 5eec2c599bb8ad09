// Vertical scrolling on the dataset cursor, the mouse wheel, sequence
// numbers, delayed recounts and position keeping.

#include "GridFixture.h"

#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/ui/Forms.h"

#include <QScrollBar>
#include <QTest>

namespace PmGridTest {

// Adds helpers to the grid fixture that read the vertical bar and the current record's Id, and
// send wheel events to the grid's window.
class PmGridScroll : public GridFixture
{
protected:
    QScrollBar* Bar() { return Grid->ScrollBar(sbVertical); }
    // The tests compare this Id with record numbers, so they take the fixture's Ids to run 1, 2,
    // 3… in record order.
    int Current() { return Data->FieldByName(QStringLiteral("Id"))->AsInteger(); }

    // A wheel event carries 120 units of angle delta per step. Here a negative Steps moves toward
    // later records, so Wheel(-1) moves down.
    void Wheel(int Steps, Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
    {
        QWidget* window = Grid->Handle();
        const QPointF at(window->width() / 2, window->height() / 2);
        QWheelEvent event(at, window->mapToGlobal(at), QPoint(), QPoint(0, 120 * Steps), Qt::NoButton, Modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(window, &event);
    }
};

// The bar's range starts at 1, and its value is the current record number: MoveBy(20) from record
// 1 gives 21. With 50 records, Last() puts the bar at its maximum of 50.
TEST_F(PmGridScroll, BarFollowsTheCurrentRecord)
{
    Open();
    EXPECT_EQ(Bar()->minimum(), 1);
    EXPECT_EQ(Bar()->value(), 1);
    Data->MoveBy(20);
    EXPECT_EQ(Bar()->value(), 21);
    Data->Last();
    EXPECT_EQ(Bar()->value(), Bar()->maximum());
    EXPECT_EQ(Bar()->maximum(), 50);
}

// The bar's maximum is the full record count even at a million. The slider is held down while it
// moves and then released. processEvents lets the grid act on the release, so the cursor, RecNo
// and the bar's value must all land on 500000.
TEST_F(PmGridScroll, ThumbInTheMiddleOfAMillionRecords)
{
    Contacts.clear();
    Contacts.resize(1000000);
    for (int i = 0; i < 1000000; ++i)
        Contacts[size_t(i)].Id = i + 1;
    Open();
    QScrollBar* bar = Bar();
    EXPECT_EQ(bar->maximum(), 1000000);
    bar->setSliderDown(true);
    bar->setSliderPosition(500000);
    bar->setSliderDown(false);
    QApplication::processEvents();
    EXPECT_EQ(Current(), 500000);
    EXPECT_EQ(Data->RecNo(), 500000);
    EXPECT_EQ(bar->value(), 500000);
}

// With wheelScrollLines of 3, the Ids visited are 4, then 5 (Ctrl moves one row), then 5 +
// PageSize (Shift moves a page), then 4 + PageSize (Ctrl with a positive step moves one row back).
TEST_F(PmGridScroll, WheelMovesByLinesOneOrAPage)
{
    Open();
    const int lines = QApplication::wheelScrollLines();
    Wheel(-1);
    EXPECT_EQ(Current(), 1 + lines);
    Wheel(-1, Qt::ControlModifier);
    EXPECT_EQ(Current(), 2 + lines);
    Wheel(-1, Qt::ShiftModifier);
    EXPECT_EQ(Current(), 2 + lines + Grid->PageSize());
    Wheel(1, Qt::ControlModifier);
    EXPECT_EQ(Current(), 1 + lines + Grid->PageSize());
    // A negative row count makes a plain wheel step scroll by the data link's whole buffer.
    Grid->SetWheelScrollRows(-1);
    EXPECT_EQ(Grid->MouseWheelScrollRows(TShiftState()), Grid->DataLink()->BufferCount());
}

// Turning on dgForceSequence queues a recount, and PerformDelayed runs it exactly once. The five
// appends must not recount on their own; they share one delayed recount. Afterwards the count is
// 55 and the cursor is on the last appended record.
TEST_F(PmGridScroll, SequenceNumbersAndOneDelayedRecount)
{
    Open();
    int recounts = 0;
    Grid->OnSequenceUpdated = [&recounts](TObject*) { ++recounts; };
    Grid->SetOptions(Grid->Options() | dgForceSequence);
    Grid->PerformDelayed();
    EXPECT_EQ(recounts, 1);
    EXPECT_EQ(Grid->RecCount(), 50);
    EXPECT_EQ(Grid->RecNumber(), 1);
    Data->MoveBy(4);
    EXPECT_EQ(Grid->RecNumber(), 5);
    recounts = 0;
    for (int i = 0; i < 5; ++i) {
        Data->Append();
        Data->FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("More%1").arg(i));
        Data->Post();
    }
    EXPECT_EQ(recounts, 0);
    // Spinning the event loop lets the delay's timer fire; the test takes 400 ms to be longer than
    // that delay.
    QTest::qWait(400);
    EXPECT_EQ(recounts, 1);
    EXPECT_EQ(Grid->RecCount(), 55);
    EXPECT_EQ(Grid->RecNumber(), 55);
}

TEST_F(PmGridScroll, ResortKeepsTheRecordOnItsScreenRow)
{
    Open();
    // Key fields let the grid find the record again after the index changes or the data is
    // refreshed.
    Grid->SetKeyFields(QStringLiteral("Id"));
    Data->MoveBy(5);
    ASSERT_EQ(Grid->Position(), 5);
    const int id = Current();
    // Between DisablePosition and EnablePosition the grid keeps the current record on its screen
    // row. With one title row, Row becomes 1 + 5 = 6.
    Grid->DisablePosition();
    Data->SetIndexFieldNames(QStringLiteral("City;Name"));
    Grid->EnablePosition(true);
    EXPECT_EQ(Current(), id);
    EXPECT_EQ(Grid->Position(), 5);
    EXPECT_EQ(Grid->Row(), Grid->TitleRowCount() + 5);
    // A refresh finds the record again by its key.
    Grid->RefreshDataSet();
    EXPECT_EQ(Current(), id);
}

// A refresh by key first posts the pending edit, so the new Name reaches the stored contact and
// survives the reload.
TEST_F(PmGridScroll, RefreshWritesAPendingEditFirst)
{
    Open();
    Data->Edit();
    Data->FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("Kept"));
    Grid->RefreshDataSet(QStringLiteral("Id"));
    EXPECT_EQ(Contacts[0].Name, QStringLiteral("Kept"));
    EXPECT_EQ(Data->FieldByName(QStringLiteral("Name"))->AsString(), QStringLiteral("Kept"));
}

TEST_F(PmGridScroll, GotoPositionClampsToTheLastRow)
{
    Open();
    Data->MoveBy(20);
    const QByteArray bookmark = Data->Bookmark();
    // A position past the buffer is clamped to its last row, BufferCount - 1, and the bookmarked
    // record 21 stays current.
    EXPECT_TRUE(Grid->GotoPosition(1000, bookmark));
    EXPECT_EQ(Grid->Position(), Grid->DataLink()->BufferCount() - 1);
    EXPECT_EQ(Current(), 21);
}


// An error raised while the scroll bar or a delayed update works (here: a
// text that does not convert, posted by the bar's move; a handler of the
// delayed totals that fails) goes to the application's handler and the
// program goes on; nothing unwinds through Qt's event loop.
TEST_F(PmGridScroll, ErrorsFromTheBarAndTheDelayedUpdatesGoToTheApplication)
{
    QStringList reported;
    // The application's handler is replaced for this test and restored at the end.
    const auto saved = Application->OnException;
    Application->OnException = [&](TObject*, const Exception& E) { reported << E.Message(); };
    Open();
    Grid->SetFocus();
    Grid->SetSelectedIndex(3);  // Balance, a float
    QTest::keyClick(Grid->Handle(), 'x');
    QApplication::processEvents();
    ASSERT_EQ(Data->State(), dsEdit);
    QScrollBar* bar = Bar();
    ASSERT_TRUE(bar->isVisible());
    // The arrow at the bar's lower end: one line down.
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(bar->width() / 2, bar->height() - 3));
    QApplication::processEvents();
    ASSERT_EQ(reported.size(), 1);
    EXPECT_TRUE(reported[0].contains(QStringLiteral("is not a valid"))) << reported[0].toStdString();
    // The move fails on the bad text, so the dataset stays in edit mode.
    EXPECT_EQ(Data->State(), dsEdit);
    Data->Cancel();

    // With delayed automatic totals, UpdateTotals(true) defers the work to a timer, so the handler
    // throws from inside the event loop.
    Grid->SetOptionsEx(Grid->OptionsEx() | dgTotalFooter | dgDelayUpdateTotals | dgAutoUpdateTotals);
    TPmColumnTotalValue* footer = Grid->FindColumn(QStringLiteral("Balance"))->TotalFooter();
    footer->SetCalcValue(cvSum);
    footer->SetTotalResult(trCalcValue);
    Grid->OnTotalsUpdated = [](TObject*) { throw Exception(QStringLiteral("totals handler failed")); };
    reported.clear();
    Grid->UpdateTotals(true);
    QTest::qWait(400);
    EXPECT_EQ(reported, QStringList{QStringLiteral("totals handler failed")});
    Grid->OnTotalsUpdated = nullptr;
    Application->OnException = saved;
}

}  // namespace PmGridTest

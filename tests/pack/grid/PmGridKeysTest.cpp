// The grid driven by real key presses: where the cursor goes, what gets
// inserted, appended, deleted and toggled.

#include "tests/pack/grid/GridFixture.h"
#include "tests/platform/ui/UiTestSupport.h"

#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/ui/InplaceEdit.h"

#include <QTest>

using namespace PmGridTest;

namespace {

class GridKeys : public GridFixture
{
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        Open();
    }
    // Key always targets the grid's own handle, not the in-place editor, and processes events
    // afterwards so the effects of the key are handled before the next assertion.
    void Key(Qt::Key K, Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
    {
        QTest::keyClick(Grid->Handle(), K, Modifiers);
        QApplication::processEvents();
    }
    // Counts the backing Contacts vector, so a pending insert is not counted until it is posted;
    // after Escape the count is still 50.
    int Records() const { return int(Contacts.size()); }
    // Reads by field name from the data set's current record, so it follows the cursor rather than
    // any grid column.
    QString Current(const char* Field) const { return Data->FieldByName(QString::fromLatin1(Field))->AsString(); }
};

TEST_F(GridKeys, ArrowsPagesAndEndsMoveTheRecordAndColumn)
{
    struct Step { Qt::Key K; Qt::KeyboardModifiers Mods; int RecNo; int Column; };
    // Read once before moving: PageDown from record 1 must land on 1 + page, e.g. record 11 when
    // ten rows fit.
    const int page = Grid->PageSize();
    // The steps run in order, each starting where the last one left off. A plain End first goes to
    // the last column (3), and a second End goes to record 50; Home works the same way back.
    // Ctrl+Right and Ctrl+Left change only the column.
    const Step Steps[] = {
        {Qt::Key_Down, Qt::NoModifier, 2, 0},
        {Qt::Key_Down, Qt::NoModifier, 3, 0},
        {Qt::Key_Up, Qt::NoModifier, 2, 0},
        {Qt::Key_Right, Qt::NoModifier, 2, 1},
        {Qt::Key_End, Qt::NoModifier, 2, 3},        // last column first
        {Qt::Key_End, Qt::NoModifier, 50, 3},       // then the last record
        {Qt::Key_Home, Qt::NoModifier, 50, 0},
        {Qt::Key_Home, Qt::NoModifier, 1, 0},
        {Qt::Key_PageDown, Qt::NoModifier, 1 + page, 0},
        {Qt::Key_PageUp, Qt::NoModifier, 1, 0},
        {Qt::Key_End, Qt::ControlModifier, 50, 0},
        {Qt::Key_Home, Qt::ControlModifier, 1, 0},
        {Qt::Key_Right, Qt::ControlModifier, 1, 3},
        {Qt::Key_Left, Qt::ControlModifier, 1, 0},
        {Qt::Key_Left, Qt::NoModifier, 1, 0},        // stays at the first column
    };
    for (const Step& S : Steps) {
        Key(S.K, S.Mods);
        // The key sequence is named in the message so a failing step can be found in the table.
        EXPECT_EQ(Data->RecNo(), S.RecNo) << QTest::toString(QKeySequence(S.K | S.Mods));
        EXPECT_EQ(Grid->SelectedIndex(), S.Column) << QTest::toString(QKeySequence(S.K | S.Mods));
    }
    // The grid's current row is the record's row.
    Key(Qt::Key_Down);
    // The grid row is the title rows plus the active record's index in the link, e.g. one title
    // row and active record 1 give row 2.
    EXPECT_EQ(Grid->Row(), Grid->TitleRowCount() + Grid->DataLink()->ActiveRecord());
}

TEST_F(GridKeys, TabWrapsToTheNextRecordAndBackAndLeavesAtTheEnd)
{
    Key(Qt::Key_End);
    ASSERT_EQ(Grid->SelectedIndex(), 3);
    // From the last column, Tab wraps to column 0 of the next record, and Backtab wraps back to
    // the last column of the previous record.
    Key(Qt::Key_Tab);
    EXPECT_EQ(Data->RecNo(), 2);
    EXPECT_EQ(Grid->SelectedIndex(), 0);
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Data->RecNo(), 1);
    EXPECT_EQ(Grid->SelectedIndex(), 3);

    // At the last cell of the last record Tab stays where it is.
    Key(Qt::Key_End, Qt::ControlModifier);
    Key(Qt::Key_End);
    // At the last cell of record 50, Tab neither wraps nor appends: the record stays 50 and no
    // insert starts.
    Key(Qt::Key_Tab);
    EXPECT_EQ(Data->RecNo(), 50);
    EXPECT_EQ(Data->State(), dsBrowse);
}

TEST_F(GridKeys, DownOnTheLastRecordAppendsOnceAndUpCancelsTheEmptyRecord)
{
    Key(Qt::Key_End, Qt::ControlModifier);
    Key(Qt::Key_Down);
    EXPECT_EQ(Data->State(), dsInsert);
    // A second Down on an untouched new record keeps that insert instead of appending another one.
    Key(Qt::Key_Down);  // an empty new record is not followed by another
    EXPECT_EQ(Data->State(), dsInsert);
    // Leaving the empty new record cancels it, so the store keeps 50 records and the cursor
    // returns to record 50.
    Key(Qt::Key_Up);
    EXPECT_EQ(Data->State(), dsBrowse);
    EXPECT_EQ(Records(), 50);
    EXPECT_EQ(Data->RecNo(), 50);
}

TEST_F(GridKeys, InsertAndAppendFollowTheOptions)
{
    struct Case { const char* Name; std::function<void(TPmGrid*)> Setup; bool Inserts; };
    const Case Cases[] = {
        {"editable", [](TPmGrid*) {}, true},
        {"dgAllowInsertOff", [](TPmGrid* G) { G->SwitchOptions(dgAllowInsertOff, true); }, false},
        {"ReadOnly", [](TPmGrid* G) { G->SetReadOnly(true); }, false},
        {"no dgEditing", [](TPmGrid* G) { G->SwitchOptions(dgEditing, false); }, false},
    };
    // Each case first restores the editable baseline, then its Setup takes away one permission.
    for (const Case& C : Cases) {
        Grid->SetOptions(Grid->Options() | dgEditing);
        Grid->SwitchOptions(dgAllowInsertOff, false);
        Grid->SetReadOnly(false);
        C.Setup(Grid);
        // The Insert key is tried at record 2, and appending is tried with Down past record 50.
        // Escape must leave the count at 50 in every case.
        Key(Qt::Key_Home, Qt::ControlModifier);
        Key(Qt::Key_Down);
        Key(Qt::Key_Insert);
        EXPECT_EQ(Data->State() == dsInsert, C.Inserts) << C.Name;
        Key(Qt::Key_Escape);
        EXPECT_EQ(Data->State(), dsBrowse) << C.Name;
        Key(Qt::Key_End, Qt::ControlModifier);
        Key(Qt::Key_Down);
        EXPECT_EQ(Data->State() == dsInsert, C.Inserts) << C.Name;
        Key(Qt::Key_Escape);
        EXPECT_EQ(Records(), 50) << C.Name;
    }
}

TEST_F(GridKeys, TypedValueInAnAppendedRecordIsPosted)
{
    Key(Qt::Key_End, Qt::ControlModifier);
    Key(Qt::Key_Down);
    Grid->SetSelectedIndex(1);
    // The first letter both opens the editor and becomes its text, so typing "ed" afterwards makes
    // "Zed".
    QTest::keyClick(Grid->Handle(), 'Z');  // the first letter opens the editor
    ASSERT_TRUE(Grid->InplaceEditor() && Grid->InplaceEditor()->Visible());
    QTest::keyClicks(Grid->InplaceEditor()->Handle(), QStringLiteral("ed"));
    // Moving up off the appended record posts it, which adds it as the 51st contact.
    Key(Qt::Key_Up);
    ASSERT_EQ(Records(), 51);
    EXPECT_EQ(Contacts.back().Name, QStringLiteral("Zed"));
}

TEST_F(GridKeys, CtrlDeleteAsksFirstAndCancelKeepsTheRecord)
{
    TScriptedDialogs dialogs;
    Key(Qt::Key_Down);
    const QString name = Current("Name");
    dialogs.Answer = mrCancel;
    Key(Qt::Key_Delete, Qt::ControlModifier);
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_EQ(dialogs.Messages[0].Text, QStringLiteral("Delete record?"));
    EXPECT_EQ(dialogs.Messages[0].DlgType, mtConfirmation);
    EXPECT_EQ(Records(), 50);

    dialogs.Answer = mrOk;
    Key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Records(), 49);
    EXPECT_NE(Current("Name"), name);

    // Without dgConfirmDelete nothing is asked; with dgAllowDeleteOff nothing is deleted.
    Grid->SwitchOptions(dgConfirmDelete, false);
    Key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Records(), 48);
    Grid->SwitchOptions(dgAllowDeleteOff, true);
    Key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Records(), 48);
    // Only the two confirmed deletes asked a question. The delete without dgConfirmDelete and the
    // refused delete asked nothing.
    EXPECT_EQ(dialogs.Messages.size(), 2u);
}

TEST_F(GridKeys, SpaceTogglesACheckBoxAndWritesTheCheckedText)
{
    Grid->Columns()->RebuildColumns();
    TPmColumn* city = Grid->Columns()->Columns(2);
    city->SetCheckBox(true);
    // With "Oslo;Bergen", Space turns Oslo into Bergen and Bergen into Oslo. Three presses end on
    // Bergen, and Down then posts that value into the first contact.
    city->SetCheckBoxValues(QStringLiteral("Oslo;Bergen"));
    Grid->SetSelectedIndex(2);
    ASSERT_EQ(Current("City"), QStringLiteral("Oslo"));
    Key(Qt::Key_Space);
    EXPECT_EQ(Current("City"), QStringLiteral("Bergen"));
    Key(Qt::Key_Space);
    EXPECT_EQ(Current("City"), QStringLiteral("Oslo"));
    Key(Qt::Key_Space);
    Key(Qt::Key_Down);
    EXPECT_EQ(Contacts[0].City, QStringLiteral("Bergen"));
    EXPECT_EQ(Data->State(), dsBrowse);
}

}  // namespace

// Input that must keep the data as it is: moving default columns (which
// moves their fields) while totals are computed, and posting a new record
// from the editor, driven by real mouse and key events.

#include "tests/pack/grid/CaughtExceptions.h"
#include "tests/pack/grid/GridFixture.h"
#include "tests/platform/ui/UiTestSupport.h"

#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/ui/InplaceEdit.h"

#include <QTest>

using namespace PmGridTest;

namespace {

class GridInputData : public GridFixture
{
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        Grid->SetOptionsEx((Grid->OptionsEx() | dgTotalFooter)
                           & ~TPmGridOptionsEx(dgDelayUpdateTotals | dgDelaySelectedRows));
        Grid->SetBounds(0, 0, 600, 300);
        Open();
        SumBalance();
        Grid->SetFocus();
        QApplication::processEvents();
    }
    void SumBalance()
    {
        // Default columns follow the fields: the total goes on whichever
        // column shows Balance now.
        TPmColumnTotalValue* footer = Grid->FindColumn(QStringLiteral("Balance"))->TotalFooter();
        footer->SetCalcValue(cvSum);
        footer->SetTotalResult(trCalcValue);
    }
    QPoint Title(int DataCol) const { return Grid->CellRect(Grid->RawColumn(DataCol), 0).ToQRect().center(); }
    void Drag(const QPoint& From, const QPoint& To, Qt::KeyboardModifiers Mods = Qt::NoModifier)
    {
        QTest::mousePress(Grid->Handle(), Qt::LeftButton, Mods, From);
        for (int i = 1; i <= 4; ++i)
            QTest::mouseMove(Grid->Handle(), From + (To - From) * i / 4);
        QTest::mouseRelease(Grid->Handle(), Qt::LeftButton, Mods, To);
        QApplication::processEvents();
    }
    void Key(Qt::Key K, Qt::KeyboardModifiers Mods = Qt::NoModifier)
    {
        TInplaceEdit* editor = Grid->InplaceEditor();
        QTest::keyClick(editor && editor->Visible() ? editor->Handle() : Grid->Handle(), K, Mods);
        QApplication::processEvents();
    }
};

// Moving a column moves its field in the dataset's field list; every field
// goes on reading its own value, in the grid, in the totals and from code.
TEST_F(GridInputData, MovedFieldsKeepReadingTheirOwnValues)
{
    TCaughtExceptions errors;
    ASSERT_EQ(Grid->Columns()->State(), csDefault);
    Drag(Title(0), Title(1), Qt::ControlModifier);
    Drag(Title(2), QPoint(-40, Grid->Height() + 40));
    Drag(Title(3), Title(0));
    EXPECT_TRUE(errors.Messages.isEmpty()) << errors.Messages.join(" | ").toStdString();

    QStringList order;
    for (int i = 0; i < Data->FieldCount(); ++i)
        order << Data->Fields()->Fields(i)->FieldName();
    ASSERT_NE(order, (QStringList{"Id", "Name", "City", "Balance"})) << "the drags moved fields";

    for (int record = 0; record < 5; ++record) {
        Data->SetRecNo(record + 1);
        EXPECT_EQ(Data->FieldValues(QStringLiteral("Id")).AsInteger(), record + 1);
        EXPECT_EQ(Data->FieldByName(QStringLiteral("Name"))->AsString(), QStringLiteral("Name%1").arg(record + 1));
        EXPECT_EQ(Data->FieldByName(QStringLiteral("Balance"))->AsFloat(), (record + 1) * 10.0);
        for (int c = 0; c < Grid->Columns()->Count(); ++c) {
            TField* field = Data->FieldByName(Grid->Columns()->Columns(c)->FieldName());
            EXPECT_EQ(CellText(c, Grid->DataLink()->ActiveRecord()), field->DisplayText()) << order.join(',').toStdString();
        }
    }
    SumBalance();
    Grid->CalcTotals();
    EXPECT_EQ(Grid->FindColumn(QStringLiteral("Balance"))->TotalFooter()->Value().AsDouble(), 12750.0);

    // A field moved while a record is edited: the edit is posted first and
    // lands in its own field.
    Data->First();
    Data->Edit();
    Data->FieldByName(QStringLiteral("City"))->SetAsString(QStringLiteral("Tromsø"));
    Data->FieldByName(QStringLiteral("City"))->SetIndex(0);
    EXPECT_EQ(Data->State(), dsBrowse);
    EXPECT_EQ(Contacts[0].City, QStringLiteral("Tromsø"));
    EXPECT_EQ(Contacts[0].Name, QStringLiteral("Name1"));
    EXPECT_EQ(Data->FieldValues(QStringLiteral("Id")).AsInteger(), 1);
}

// A new record typed in the editor and posted by Page Down: its text goes
// to it alone. Leaving the editor afterwards (Ctrl+Delete, another page)
// writes nothing anywhere else.
TEST_F(GridInputData, PostingANewRecordWritesNothingIntoAnother)
{
    TCaughtExceptions errors;
    TScriptedDialogs dialogs;
    dialogs.Answer = mrCancel;
    const std::vector<TContact> before = Contacts;
    Drag(Title(0), Title(1), Qt::ControlModifier);
    Drag(Title(2), QPoint(-40, Grid->Height() + 40));
    const TRect border = Grid->CellRect(Grid->RawColumn(1), 0);
    QTest::mouseDClick(Grid->Handle(), Qt::LeftButton, Qt::NoModifier, QPoint(border.Right, (border.Top + border.Bottom) / 2));
    QApplication::processEvents();
    Grid->SetSelectedIndex(Grid->FindColumn(QStringLiteral("City"))->Index());
    Key(Qt::Key_End, Qt::ControlModifier);
    Key(Qt::Key_Insert);
    ASSERT_EQ(Data->State(), dsInsert);
    QTest::keyClick(Grid->Handle(), 'b');
    QApplication::processEvents();
    Key(Qt::Key_PageDown);
    Key(Qt::Key_Delete, Qt::ControlModifier);
    Key(Qt::Key_PageUp);
    Key(Qt::Key_Down);
    EXPECT_TRUE(errors.Messages.isEmpty()) << errors.Messages.join(" | ").toStdString();
    EXPECT_EQ(Data->State(), dsBrowse);
    ASSERT_EQ(Contacts.size(), before.size() + 1);
    int inserted = 0;
    for (size_t i = 0, j = 0; i < Contacts.size(); ++i) {
        if (Contacts[i].City == QStringLiteral("b") && Contacts[i].Id == 0) {
            ++inserted;
            continue;
        }
        ASSERT_LT(j, before.size());
        EXPECT_EQ(Contacts[i].Id, before[j].Id);
        EXPECT_EQ(Contacts[i].City, before[j].City) << "record " << before[j].Id;
        EXPECT_EQ(Contacts[i].Name, before[j].Name) << "record " << before[j].Id;
        ++j;
    }
    EXPECT_EQ(inserted, 1);
}

}  // namespace

// Typing into the grid with real keys: the first key lands in the editor as
// typed in every record state, and whatever may not be written (a read-only
// column, field, grid or dataset) refuses the key quietly.

#include "tests/pack/grid/CaughtExceptions.h"
#include "tests/pack/grid/GridFixture.h"

#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/ui/InplaceEdit.h"

#include <QTest>

using namespace PmGridTest;

namespace {

class GridTyping : public GridFixture
{
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        Open();
        Grid->Columns()->RebuildColumns();
        for (int i = 0; i < Grid->Columns()->Count(); ++i)
            Grid->Columns()->Columns(i)->SetWidth(80);
        QApplication::setActiveWindow(Grid->Handle());
        Grid->SetFocus();
        QApplication::processEvents();
    }
    // Keys go where a person's would: to the editor while it is open (it
    // has the focus then), else to the grid.
    QWidget* Target() const
    {
        TInplaceEdit* editor = Grid->InplaceEditor();
        return editor && editor->Visible() ? editor->Handle() : Grid->Handle();
    }
    void Key(Qt::Key K, Qt::KeyboardModifiers Mods = Qt::NoModifier)
    {
        QTest::keyClick(Target(), K, Mods);
        QApplication::processEvents();
    }
    void Type(const QString& Text)
    {
        for (QChar c : Text) {
            QTest::keyClick(Target(), c.toLatin1());
            QApplication::processEvents();
        }
    }
    void ClickCell(int DataCol, int Record)
    {
        const QPoint at = Grid->CellRect(Grid->RawColumn(DataCol), Grid->TitleRowCount() + Record).ToQRect().center();
        QTest::mouseClick(Grid->Handle(), Qt::LeftButton, Qt::NoModifier, at);
        QApplication::processEvents();
    }
    QString EditorText() const
    {
        TInplaceEdit* editor = Grid->InplaceEditor();
        return editor && editor->Visible() ? editor->Text() : QStringLiteral("<no editor>");
    }
};

// The first key typed reaches the editor as typed, replacing the selected
// text, whatever state the record was in and however the editor opened.
TEST_F(GridTyping, TheFirstKeyLandsInTheEditorInEveryRecordState)
{
    struct Case { const char* Name; std::function<void()> Open; QString Typed; QString Stored; };
    const Case Cases[] = {
        {"browse, click on the current cell, type", [this] { ClickCell(1, 2); ClickCell(1, 2); }, "Xy", "Xy"},
        {"browse, type at once", [this] { ClickCell(1, 2); }, "Xy", "Xy"},
        {"browse, F2, End, type", [this] { ClickCell(1, 2); Key(Qt::Key_F2); Key(Qt::Key_End); }, "Z",
         "Name3Z"},
        {"edit, type", [this] { ClickCell(1, 2); Data->Edit(); }, "Qa", "Qa"},
        {"edit, F2, End, type", [this] { ClickCell(1, 2); Data->Edit(); Key(Qt::Key_F2); Key(Qt::Key_End); },
         "Q", "Name3Q"},
    };
    for (const Case& C : Cases) {
        C.Open();
        Type(C.Typed);
        EXPECT_EQ(EditorText(), C.Stored) << C.Name;
        Key(Qt::Key_Down);  // moving off posts
        EXPECT_EQ(Data->State(), dsBrowse) << C.Name;
        EXPECT_EQ(Contacts[2].Name, C.Stored) << C.Name;
        Contacts[2].Name = QStringLiteral("Name3");
        Data->Refresh();
    }

    // A new record: Insert, then the first key.
    ClickCell(1, 2);
    Key(Qt::Key_Insert);
    ASSERT_EQ(Data->State(), dsInsert);
    Type(QStringLiteral("New"));
    EXPECT_EQ(EditorText(), QStringLiteral("New"));
    Key(Qt::Key_Up);
    EXPECT_EQ(Contacts[2].Name, QStringLiteral("New"));
}

// Whatever may not be written refuses a typed key without a word: the
// record stays in browse, nothing is stored, no error is reported, and the
// keys that follow (Enter, F2, arrows, Escape) report nothing either.
TEST_F(GridTyping, WhatMayNotBeWrittenRefusesTypingQuietly)
{
    struct Case { const char* Name; int Column; std::function<void()> Setup; };
    const Case Cases[] = {
        {"read-only column", 1, [this] { Grid->Columns()->Columns(1)->SetReadOnly(true); }},
        {"read-only field", 0, [this] {
             Grid->Columns()->Columns(0)->SetReadOnly(false);  // the column alone would let it through
             Data->FieldByName(QStringLiteral("Id"))->SetReadOnly(true);
         }},
        {"read-only grid", 1, [this] { Grid->SetReadOnly(true); }},
        {"read-only dataset", 1, [this] { Data->SetReadOnly(true); }},
        {"no dgEditing", 1, [this] { Grid->SwitchOptions(dgEditing, false); }},
    };
    for (const Case& C : Cases) {
        TCaughtExceptions errors;
        C.Setup();
        const QString before = CellText(C.Column, 1);
        ClickCell(C.Column, 1);
        Type(QStringLiteral("Hack"));
        EXPECT_EQ(Data->State(), dsBrowse) << C.Name;
        Key(Qt::Key_Return);
        Type(QStringLiteral("9"));
        Key(Qt::Key_Return);
        Key(Qt::Key_F2);
        Type(QStringLiteral("9"));
        Key(Qt::Key_Delete);
        Key(Qt::Key_Down);
        Key(Qt::Key_Up);
        Key(Qt::Key_Escape);
        EXPECT_EQ(Data->State(), dsBrowse) << C.Name;
        EXPECT_EQ(CellText(C.Column, 1), before) << C.Name;
        EXPECT_EQ(Contacts[1].Id, 2) << C.Name;
        EXPECT_EQ(Contacts[1].Name, QStringLiteral("Name2")) << C.Name;
        EXPECT_TRUE(errors.Messages.isEmpty()) << C.Name << ": " << errors.Messages.join(" | ").toStdString();

        Grid->Columns()->RebuildColumns();
        for (int i = 0; i < Grid->Columns()->Count(); ++i)
            Grid->Columns()->Columns(i)->SetWidth(80);
        Data->FieldByName(QStringLiteral("Id"))->SetReadOnly(false);
        Grid->SetReadOnly(false);
        Data->SetReadOnly(false);
        Grid->SwitchOptions(dgEditing, true);
    }
}

}  // namespace

// Multi-selection by real clicks and keys, and what Ctrl+C puts on the
// clipboard, read back by Python's csv module as a spreadsheet would.

#include "tests/pack/grid/GridFixture.h"
#include "tests/platform/ui/UiTestSupport.h"

#include "platform/db/DataSet.h"
#include "platform/ui/Clipbrd.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTest>

using namespace PmGridTest;

namespace {

class GridSelect : public GridFixture
{
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        Open();
        Grid->Columns()->RebuildColumns();
        for (int i = 0; i < Grid->Columns()->Count(); ++i)
            Grid->Columns()->Columns(i)->SetWidth(80);
        Grid->SetOptions(Grid->Options() | dgMultiSelect | dgExtendedSelect);
    }
    void Click(int DataCol, int Record, Qt::KeyboardModifiers Mods = Qt::NoModifier)
    {
        const int col = DataCol < 0 ? 0 : Grid->RawColumn(DataCol);
        const QPoint at = Grid->CellRect(col, Grid->TitleRowCount() + Record).ToQRect().center();
        QTest::mouseClick(Grid->Handle(), Qt::LeftButton, Mods, at);
        QApplication::processEvents();
    }
    void Key(Qt::Key K, Qt::KeyboardModifiers Mods = Qt::NoModifier)
    {
        QTest::keyClick(Grid->Handle(), K, Mods);
        QApplication::processEvents();
    }
    // The Ids of the selected records, in order.
    std::vector<int> SelectedIds()
    {
        std::vector<int> ids;
        TPmBookmarkList* rows = Grid->SelectedRows();
        Grid->DisablePosition();  // the record stays on its screen row
        for (int i = 0; i < rows->Count(); ++i) {
            Data->GotoBookmark(rows->Items(i));
            ids.push_back(Data->FieldByName(QStringLiteral("Id"))->AsInteger());
        }
        Grid->EnablePosition();
        return ids;
    }
};

TEST_F(GridSelect, ClicksWithShiftAndCtrlSelectRows)
{
    Click(1, 1);  // a plain click selects its row
    EXPECT_EQ(SelectedIds(), (std::vector<int>{2}));
    Click(1, 4, Qt::ShiftModifier);
    EXPECT_EQ(SelectedIds(), (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(Data->RecNo(), 5);
    Click(-1, 2, Qt::ControlModifier);  // the indicator, with Ctrl: toggles
    EXPECT_EQ(SelectedIds(), (std::vector<int>{2, 4, 5}));
    Click(1, 7, Qt::ControlModifier);
    EXPECT_EQ(SelectedIds(), (std::vector<int>{2, 4, 5, 8}));
    Click(1, 0);
    EXPECT_EQ(SelectedIds(), (std::vector<int>{1}));
    Click(1, 0, Qt::AltModifier);
    EXPECT_TRUE(SelectedIds().empty());
}

TEST_F(GridSelect, ShiftArrowsExtendAndShrinkAndCtrlASelectsAll)
{
    Key(Qt::Key_Down);
    Key(Qt::Key_Down, Qt::ShiftModifier);
    Key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(SelectedIds(), (std::vector<int>{2, 3, 4}));
    Key(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(SelectedIds(), (std::vector<int>{2, 3}));
    Key(Qt::Key_Up, Qt::ShiftModifier);
    Key(Qt::Key_Up, Qt::ShiftModifier);  // past the anchor the other way
    EXPECT_EQ(SelectedIds(), (std::vector<int>{1, 2}));
    EXPECT_EQ(Data->RecNo(), 1);

    Key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(Grid->SelectedRows()->Count(), 50);
    EXPECT_EQ(Data->RecNo(), 1);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Grid->SelectedRows()->Count(), 0);
}

TEST_F(GridSelect, CtrlDeleteWithSelectedRowsAsksForAllAndDeletesExactlyThem)
{
    TScriptedDialogs dialogs;
    Click(1, 1);
    Click(1, 3, Qt::ShiftModifier);
    dialogs.Answer = mrCancel;
    Key(Qt::Key_Delete, Qt::ControlModifier);
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_EQ(dialogs.Messages[0].Text, QStringLiteral("Delete all selected records?"));
    EXPECT_EQ(Contacts.size(), 50u);
    dialogs.Answer = mrOk;
    Key(Qt::Key_Delete, Qt::ControlModifier);
    ASSERT_EQ(Contacts.size(), 47u);
    EXPECT_EQ(Contacts[0].Id, 1);
    EXPECT_EQ(Contacts[1].Id, 5);
    EXPECT_EQ(Grid->SelectedRows()->Count(), 0);
}

TEST_F(GridSelect, ColumnModeSelectsColumnsByTitleClicks)
{
    Grid->SetMultiSelect(msCols);
    const int titleRow = 0;
    auto clickTitle = [&](int DataCol, Qt::KeyboardModifiers Mods) {
        const QPoint at = Grid->CellRect(Grid->RawColumn(DataCol), titleRow).ToQRect().center();
        QTest::mouseClick(Grid->Handle(), Qt::LeftButton, Mods, at);
        QApplication::processEvents();
    };
    clickTitle(1, Qt::NoModifier);
    clickTitle(2, Qt::ShiftModifier);
    EXPECT_EQ(Grid->SelectionMinCol(), 1);
    EXPECT_EQ(Grid->SelectionMaxCol(), 2);
    // Shift extended the range and did not sort.
    EXPECT_EQ(Grid->Columns()->Columns(2)->Title()->Marker(), tmNone);
    Click(3, 2, Qt::ControlModifier);
    EXPECT_TRUE(Grid->SelectedCols()->Columns(3));
    EXPECT_TRUE(Grid->SelectedCols()->Columns(1));
}

// A filter that hides the anchor record must not make Shift+click walk for
// ever: the walk stops at the dataset's end, and the hidden anchor gives way
// to the clicked record.
TEST_F(GridSelect, ShiftClickEndsWhenAFilterHidesTheAnchor)
{
    Click(1, 4);  // record 5 is the anchor
    ASSERT_EQ(SelectedIds(), (std::vector<int>{5}));
    Data->SetFilter(QStringLiteral("Id <> 5"));
    Data->SetFiltered(true);
    Data->First();
    QApplication::processEvents();
    Grid->SelectedRows()->Clear();
    Click(1, 1, Qt::ShiftModifier);  // record 2
    EXPECT_EQ(SelectedIds(), (std::vector<int>{2}));
    EXPECT_EQ(Data->RecNo(), 2);
    // Record 2 is the anchor now: the next Shift+click selects from it.
    Click(1, 4, Qt::ShiftModifier);  // the fifth row shows record 6
    EXPECT_EQ(SelectedIds(), (std::vector<int>{2, 3, 4, 6}));

    // Backwards too: from a record after the hidden one.
    Data->SetFilter(QString());
    Data->SetFiltered(false);
    Data->First();
    QApplication::processEvents();
    Click(1, 4);  // record 5 again
    Data->SetFilter(QStringLiteral("Id <> 5"));
    Data->SetFiltered(true);
    Data->First();
    QApplication::processEvents();
    Click(1, 5, Qt::ShiftModifier);  // record 7
    EXPECT_EQ(SelectedIds(), (std::vector<int>{7}));
}

// In a grid that selects rows, Shift on a title belongs to the selection:
// the title is not pressed as a button, so nothing sorts.
TEST_F(GridSelect, ShiftClickOnATitleDoesNotSort)
{
    ASSERT_TRUE(Grid->Options().testFlag(dgTitleButtons));
    ASSERT_EQ(Grid->MultiSelect(), msRows);
    const QPoint title = Grid->CellRect(Grid->RawColumn(1), 0).ToQRect().center();
    QTest::mouseClick(Grid->Handle(), Qt::LeftButton, Qt::ShiftModifier, title);
    QApplication::processEvents();
    EXPECT_EQ(Grid->Columns()->Columns(1)->Title()->Marker(), tmNone);
    EXPECT_TRUE(Grid->OrderFields().isEmpty());
    EXPECT_EQ(Data->RecNo(), 1);

    // A plain click still sorts.
    QTest::mouseClick(Grid->Handle(), Qt::LeftButton, Qt::NoModifier, title);
    QApplication::processEvents();
    EXPECT_NE(Grid->Columns()->Columns(1)->Title()->Marker(), tmNone);
}

// ---- the clipboard ----

// The cells of tab-separated Text as Python's csv module reads them.
QList<QStringList> ReadWithPython(const QString& Text)
{
    QProcess python;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PYTHONIOENCODING"), QStringLiteral("utf-8"));
    python.setProcessEnvironment(env);
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import csv, io, json, sys\n"
                                 "text = io.TextIOWrapper(sys.stdin.buffer, encoding='utf-8', newline='')\n"
                                 "print(json.dumps(list(csv.reader(text, dialect='excel-tab'))))")});
    python.write(Text.toUtf8());
    python.closeWriteChannel();
    EXPECT_TRUE(python.waitForFinished(10000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    QList<QStringList> rows;
    for (const QJsonValue& row : QJsonDocument::fromJson(python.readAllStandardOutput()).array()) {
        QStringList cells;
        for (const QJsonValue& cell : row.toArray())
            cells << cell.toString();
        rows << cells;
    }
    return rows;
}

TEST_F(GridSelect, CtrlShiftCCopiesTheSelectedRowsWithCaptionsAsCsvReadsThem)
{
    Contacts[1].Name = QStringLiteral("Tab\there");
    Contacts[2].Name = QStringLiteral("Two\r\nlines");
    Contacts[3].Name = QStringLiteral("\"Quoted\" first");
    Contacts[4].Name = QStringLiteral("say \"hi\"");
    Data->Refresh();
    Clipboard()->SetAsText(QStringLiteral("old"));
    Click(1, 1);
    Click(1, 4, Qt::ShiftModifier);
    Key(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);

    const QList<QStringList> rows = ReadWithPython(Clipboard()->AsText());
    const QList<QStringList> expected = {
        {"Id", "Name", "City", "Balance"},
        {"2", "Tab here", "Bergen", "20"},
        {"3", "Two  lines", "Oslo", "30"},
        {"4", "\"Quoted\" first", "Bergen", "40"},
        {"5", "say \"hi\"", "Oslo", "50"},
    };
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(Data->RecNo(), 5);  // the cursor stays where it was
}

TEST_F(GridSelect, CtrlCWithoutSelectionCopiesEveryRecordAndNeedsExtendedSelect)
{
    Key(Qt::Key_Down);
    Key(Qt::Key_Z, Qt::ControlModifier);  // nothing selected
    Key(Qt::Key_C, Qt::ControlModifier);
    const QList<QStringList> rows = ReadWithPython(Clipboard()->AsText());
    ASSERT_EQ(rows.size(), 50);
    EXPECT_EQ(rows[49], (QStringList{"50", "Name50", "Bergen", "500"}));

    Grid->SwitchOptions(dgExtendedSelect, false);
    Clipboard()->SetAsText(QStringLiteral("old"));
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard()->AsText(), QStringLiteral("old"));
}

}  // namespace

// TPmItemModel behind a real QTableView: edits typed into the view's
// delegate, check boxes clicked, and a random sequence of changes from both
// sides checked against a plain walk over the dataset.

#include "tests/pack/models/ItemModelFixture.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>

namespace PmModelsTest {

namespace {

// Shows the fixture's model in a real QTableView with a fixed 12-pixel font and a fixed size, so
// cell rectangles and grabbed images are the same from run to run.
class ItemModelViewTest : public ItemModelFixture
{
protected:
    std::unique_ptr<QTableView> View;

    void SetUp() override
    {
        ItemModelFixture::SetUp();
        View = std::make_unique<QTableView>();
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(12);
        View->setFont(font);
        View->resize(520, 320);
        View->setModel(Model.get());
        View->show();
        QApplication::processEvents();
    }

    void TearDown() override
    {
        // The view is destroyed first, while the model it shows still exists.
        View.reset();
        ItemModelFixture::TearDown();
    }

    // Clicks a cell: it becomes the view's current, selected cell.
    void Select(int Row, int Column)
    {
        const QRect cell = View->visualRect(Model->index(Row, Column));
        QTest::mouseClick(View->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QApplication::processEvents();
    }

    // Double-clicks a cell, types Text over its editor's contents and presses Enter.
    void TypeInto(int Row, int Column, const QString& Text)
    {
        const QRect cell = View->visualRect(Model->index(Row, Column));
        QTest::mouseDClick(View->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        // The double click opens the delegate's editor as a QLineEdit inside the viewport; without
        // one the typing below would have no target.
        auto* editor = View->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        // Selecting all first makes the typed text replace the old value instead of being added to
        // it.
        editor->selectAll();
        QTest::keyClicks(editor, Text);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    }

    QImage CellImage(int Row, int Column)
    {
        return View->viewport()->grab(View->visualRect(Model->index(Row, Column))).toImage();
    }
};

// The texts of every record by walking the dataset with its cursor: the
// plain way, against which the model's windows are checked.
QList<QStringList> WalkTexts(TDataSet* DataSet)
{
    // An inactive dataset gives no rows, which matches the model's empty state.
    QList<QStringList> rows;
    if (!DataSet->Active())
        return rows;
    // The cursor is bookmarked unless the dataset is empty, and controls are disabled around the
    // walk.
    const TBookmark mark = DataSet->IsEmpty() ? TBookmark() : DataSet->GetBookmark();
    DataSet->DisableControls();
    for (DataSet->First(); !DataSet->Eof(); DataSet->Next()) {
        QStringList row;
        // Only visible fields, through DisplayText, so each row lines up with the model's columns.
        for (int f = 0; f < DataSet->FieldCount(); ++f)
            if (DataSet->Fields()->Fields(f)->Visible())
                row << DataSet->Fields()->Fields(f)->DisplayText();
        rows << row;
    }
    // Puts the cursor back where it was, so the walk changes nothing that a later step relies on.
    if (!mark.isEmpty())
        DataSet->GotoBookmark(mark);
    DataSet->EnableControls();
    return rows;
}

// Reads the display role of every cell, row by row, in the same shape as WalkTexts.
QList<QStringList> ModelTexts(const QAbstractItemModel& Model)
{
    QList<QStringList> rows;
    for (int r = 0; r < Model.rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < Model.columnCount(); ++c)
            row << Model.index(r, c).data().toString();
        rows << row;
    }
    return rows;
}

} // namespace

TEST_F(ItemModelViewTest, TypedValueIsPostedAndShown)
{
    Select(2, 1);
    // The grab before typing lets the test show that the posted value was repainted.
    const QImage before = CellImage(2, 1);
    TypeInto(2, 1, QStringLiteral("Carol"));
    EXPECT_EQ(Members[2].Name, QStringLiteral("Carol"));
    EXPECT_EQ(Text(2, 1), QStringLiteral("Carol"));
    auto* editor = View->viewport()->findChild<QLineEdit*>();
    // After Enter the editor is gone or hidden.
    EXPECT_TRUE(!editor || !editor->isVisible());
    EXPECT_NE(CellImage(2, 1), before);
    EXPECT_EQ(Data->State(), dsBrowse);
}

TEST_F(ItemModelViewTest, RefusedTypedValueKeepsTheRecord)
{
    Select(4, 0);
    const QImage before = CellImage(4, 0);
    // "five" is refused for the integer Id: the member keeps Id 5, and after pending paints the
    // cell looks exactly as before.
    TypeInto(4, 0, QStringLiteral("five"));
    EXPECT_EQ(Members[4].Id, 5);
    EXPECT_FALSE(Model->LastError().isEmpty());
    EXPECT_EQ(Text(4, 0), QStringLiteral("5"));
    QApplication::processEvents();
    EXPECT_EQ(CellImage(4, 0), before);
    EXPECT_EQ(Data->State(), dsBrowse);
}

TEST_F(ItemModelViewTest, ClickOnACheckBoxTogglesTheBoolean)
{
    ASSERT_FALSE(Members[0].Paid);
    // The check indicator's rectangle comes from the view's style for that cell, so the click
    // lands on the box and not on the text.
    QStyleOptionViewItem option;
    option.initFrom(View->viewport());
    option.rect = View->visualRect(Model->index(0, 3));
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QRect check = View->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, View.get());
    QTest::mouseClick(View->viewport(), Qt::LeftButton, Qt::NoModifier, check.center());
    QApplication::processEvents();
    EXPECT_TRUE(Members[0].Paid);
    EXPECT_EQ(Model->index(0, 3).data(Qt::CheckStateRole).toInt(), Qt::Checked);
}

TEST_F(ItemModelViewTest, LastRowsOfTheViewShowTheLastRecords)
{
    View->scrollToBottom();
    QApplication::processEvents();
    // Two pixels above the viewport's bottom gives the last visible row, which must show the
    // member for that row.
    const int last = View->rowAt(View->viewport()->height() - 2);
    ASSERT_GE(last, 0);
    EXPECT_EQ(Text(last, 1), QStringLiteral("Member%1").arg(last + 1, 3, 10, QLatin1Char('0')));
    // When PM_TEST_SHOTS names a folder, the view is saved there as an image.
    const QString shots = qEnvironmentVariable("PM_TEST_SHOTS");
    if (!shots.isEmpty())
        View->grab().save(shots + QStringLiteral("/item-model-view.png"));
}

// Random changes from the view's side and the dataset's side; after each the
// model must show exactly what a walk over the dataset reads.
TEST_F(ItemModelViewTest, RandomChangesKeepTheModelEqualToTheDataset)
{
    // A fixed seed makes the 300 steps repeat exactly, so a failure at a given step and op can be
    // reproduced.
    QRandomGenerator random(37);
    Model->SetWindowSize(16);
    for (int step = 0; step < 300; ++step) {
        const int rows = Model->rowCount();
        // With no rows, row is 0; the row-based ops skip, except scrollTo, which gets an index on
        // an empty model.
        const int row = rows > 0 ? int(random.bounded(rows)) : 0;
        const int op = int(random.bounded(11));
        switch (op) {
        case 0:
            if (rows > 0)
                Model->setData(Model->index(row, 1), QStringLiteral("R%1").arg(random.bounded(1000)));
            break;
        case 1:
            if (rows > 0)
                Model->setData(Model->index(row, 0), random.bounded(2) ? QStringLiteral("x") : QStringLiteral("7"));
            break;
        case 2:
            if (rows > 0)
                Model->removeRows(row, 1);
            break;
        case 3:
            if (Data->Active()) {
                random.bounded(2) ? Data->Append() : Data->Insert();
                Data->FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("N%1").arg(step));
                Data->FieldByName(QStringLiteral("Paid"))->SetAsBoolean(random.bounded(2));
                Data->Post();
            }
            break;
        case 4:
            if (Data->Active() && !Data->IsEmpty()) {
                // RecNo counts from 1, so row r is record r + 1.
                Data->SetRecNo(row + 1);
                Data->Delete();
            }
            break;
        case 5:
            // Columns -1 to 3, where -1 returns to the natural order.
            Model->sort(int(random.bounded(5)) - 1, random.bounded(2) ? Qt::AscendingOrder : Qt::DescendingOrder);
            break;
        case 6:
            if (Data->Active()) {
                Data->OnFilterRecord = [](TDataSet* DataSet, bool& Accept) {
                    Accept = DataSet->FieldByName(QStringLiteral("Paid"))->AsBoolean();
                };
                Data->SetFiltered(!Data->Filtered());
            }
            break;
        case 7:
            // Toggles the dataset between open and closed, so the other ops also run against a
            // closed dataset.
            Data->Active() ? Data->Close() : Data->Open();
            break;
        case 8:
            if (Data->Active() && !Data->IsEmpty())
                Data->SetRecNo(int(random.bounded(Data->RecordCount())) + 1);
            break;
        case 9:
            if (rows > 0)
                Model->setData(Model->index(row, 3), random.bounded(2) ? Qt::Checked : Qt::Unchecked,
                               Qt::CheckStateRole);
            break;
        case 10:
            View->scrollTo(Model->index(row, 0));
            QApplication::processEvents();
            break;
        }
        // After every step, refused or not, no edit or insert may be left pending.
        ASSERT_EQ(Data->State(), Data->Active() ? dsBrowse : dsInactive) << "step " << step;
        // The model must equal a plain walk over the dataset, including when both are empty
        // because the dataset is closed.
        ASSERT_EQ(ModelTexts(*Model), WalkTexts(Data)) << "step " << step << " op " << op;
    }
}

} // namespace PmModelsTest

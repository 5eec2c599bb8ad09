// The main window as a person meets it: its caption and size, and page 0's
// two tables open and filtered, with the widths their grids show.

#include "demo/PmDataUnit.h"

#include "pack/data/PmList.h"
#include "platform/db/Field.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "tests/TestSupport.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QStringList Components(TDataSet* DataSet)
{
    QStringList names;
    for (DataSet->First(); !DataSet->Eof(); DataSet->Next())
        names.append(DataSet->FieldByName("Component")->AsString());
    DataSet->First();
    return names;
}

class PmDataMainFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FForm = new TPmDataMainForm(nullptr);
        FForm->AfterConstruction();
        FForm->Show();
        QApplication::processEvents();
    }
    void TearDown() override { delete FForm; }

    TPmDataMainForm* FForm = nullptr;
};

TEST_F(PmDataMainFormTest, TheProgramStartNamesTheApplication)
{
    InitDemoApplication();
    EXPECT_EQ(Application->Title(), QStringLiteral("PmDataDemo"));
    EXPECT_TRUE(Application->MainFormOnTaskBar());
}

TEST_F(PmDataMainFormTest, BuildsTheWindowWithBothTablesOpenAndFiltered)
{
    EXPECT_EQ(FForm->Caption(), QStringLiteral("PmData Demo"));
    EXPECT_EQ(FForm->Widget()->windowTitle(), QStringLiteral("PmData Demo"));
    EXPECT_EQ(FForm->ClientWidth(), 1020);
    EXPECT_EQ(FForm->ClientHeight(), 538);
    EXPECT_EQ(FForm->Constraints()->MinWidth(), 1000);
    EXPECT_EQ(FForm->Constraints()->MinHeight(), 500);
    EXPECT_EQ(FForm->Color(), clBtnFace);
    EXPECT_EQ(FForm->Position(), poScreenCenter);

    // The page control fills the window but for an 8-pixel margin and holds
    // page 0 only: the demonstration pages are moved in from their windows.
    TPageControl* pages = FForm->MainPageControl;
    EXPECT_EQ(pages->BoundsRect(), TRect(8, 8, 1012, 530));
    EXPECT_EQ(pages->TabWidth(), 210);
    ASSERT_EQ(pages->PageCount(), 1);
    EXPECT_EQ(pages->Pages(0), FForm->MainTabSheet);
    EXPECT_EQ(FForm->MainTabSheet->Caption(), QStringLiteral("0. TPmTable class hierarchy example"));
    EXPECT_EQ(FForm->CheckBox1->Caption(), QStringLiteral("Hide Custom DataSets"));
    EXPECT_EQ(FForm->CheckBox2->Caption(), QStringLiteral("Hide Custom DataProviders"));
    EXPECT_TRUE(FForm->CheckBox1->Checked());
    EXPECT_TRUE(FForm->CheckBox2->Checked());

    for (PmList::TPmTable* table : {FForm->PmTable1, FForm->PmTable2}) {
        EXPECT_TRUE(table->Active());
        EXPECT_TRUE(table->Filtered());
        EXPECT_EQ(table->DefaultWidth(), 25);
        EXPECT_EQ(table->FieldByName("_UnitName")->DisplayWidth(), 16);
        EXPECT_EQ(table->FieldByName("Component")->DisplayWidth(), 25);
        EXPECT_EQ(table->FieldByName("Available")->DisplayWidth(), 12);
        EXPECT_EQ(table->FieldByName("Notes")->DisplayWidth(), 36);
    }
    EXPECT_EQ(FForm->PmTable1->FieldByName("DataInstance")->DisplayWidth(), 20);
    EXPECT_EQ(FForm->PmTable2->FieldByName("DataClass")->DisplayWidth(), 20);
}

TEST_F(PmDataMainFormTest, TheFilterHidesTheBaseClassesOfBothTables)
{
    for (PmList::TPmTable* table : {FForm->PmTable1, FForm->PmTable2}) {
        const QStringList shown = Components(table);
        table->SetFiltered(false);
        const QStringList all = Components(table);
        table->SetFiltered(true);
        EXPECT_EQ(Components(table), shown);

        QStringList expected;
        for (const QString& name : all)
            if (!name.contains("Custom") && !name.contains("Common") || name.contains("Customer"))
                expected.append(name);
        EXPECT_EQ(shown, expected);
    }
    EXPECT_EQ(Components(FForm->PmTable1).size(), 41);
    EXPECT_EQ(Components(FForm->PmTable2).size(), 36);
    EXPECT_TRUE(Components(FForm->PmTable1).contains("TPmCustomerTable"));
}

TEST_F(PmDataMainFormTest, ClickingACheckBoxSwitchesItsTablesFilter)
{
    struct TCase
    {
        TCheckBox* Box;
        PmList::TPmTable* Table;
        int Shown, All;
    } cases[] = {{FForm->CheckBox1, FForm->PmTable1, 41, 54}, {FForm->CheckBox2, FForm->PmTable2, 36, 40}};
    for (const TCase& c : cases) {
        QWidget* box = c.Box->Widget();
        const QPoint onBox(8, box->height() / 2);
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, onBox);
        EXPECT_FALSE(c.Box->Checked());
        EXPECT_FALSE(c.Table->Filtered());
        EXPECT_EQ(Components(c.Table).size(), c.All);
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, onBox);
        EXPECT_TRUE(c.Table->Filtered());
        EXPECT_EQ(Components(c.Table).size(), c.Shown);
    }
    // Each box drives its own table only.
    QTest::mouseClick(FForm->CheckBox1->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(8, 8));
    EXPECT_FALSE(FForm->PmTable1->Filtered());
    EXPECT_TRUE(FForm->PmTable2->Filtered());
}

} // namespace

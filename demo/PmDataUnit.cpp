// The main window and page 0.
//
// Page 0 shows two TPmTable datasets whose items are TDataSetInfo and
// TDataProviderInfo objects, filled from the packets kept with the program
// (PmDataClassInfo.cpp). Both tables share one filter handler that hides the
// base classes and one AfterOpen handler that sets the display widths.

#include "demo/PmDataUnit.h"

#include "demo/PmDataClassInfo.h"
#include "pack/data/PmList.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/StdCtrls.h"

using namespace PmList;

namespace {

// Page 0: each table's check box sits above its half of the sheet.
constexpr int PageMargin = 8;
constexpr int CheckBoxHeight = 17;
constexpr int CheckBoxWidth = 240;

} // namespace

TPmDataMainForm::TPmDataMainForm(TComponent* AOwner)
    : TForm(AOwner)
{
    SetName(QStringLiteral("MainForm"));
    SetCaption(QStringLiteral("PmData Demo"));
    SetColor(clBtnFace);
    SetPosition(poScreenCenter);
    Constraints()->SetMinWidth(1000);
    Constraints()->SetMinHeight(500);
    SetClientSize(1020, 538);
    OnCreate = [this](TObject* Sender) { FormCreate(Sender); };

    MainPageControl = new TPageControl(this);
    MainPageControl->SetName(QStringLiteral("MainPageControl"));
    MainPageControl->SetParent(this);
    MainPageControl->SetBounds(PageMargin, PageMargin, ClientWidth() - 2 * PageMargin,
                               ClientHeight() - 2 * PageMargin);
    MainPageControl->SetAnchors(TAnchors(akLeft) | akTop | akRight | akBottom);
    MainPageControl->SetTabWidth(210);

    MainTabSheet = new TTabSheet(this);
    MainTabSheet->SetName(QStringLiteral("MainTabSheet"));
    MainTabSheet->SetPageControl(MainPageControl);
    MainTabSheet->SetCaption(QStringLiteral("0. TPmTable class hierarchy example"));

    PmTable1 = new TPmTable(this);
    PmTable1->SetName(QStringLiteral("PmTable1"));
    LoadDataSetInfoPacket(PmTable1->DataPacket());
    PmTable2 = new TPmTable(this);
    PmTable2->SetName(QStringLiteral("PmTable2"));
    LoadDataProviderInfoPacket(PmTable2->DataPacket());
    for (TPmTable* table : {PmTable1, PmTable2}) {
        table->SetFiltered(true);
        table->AfterOpen = [this](TDataSet* DataSet) { PmTableAfterOpen(DataSet); };
        table->OnFilterRecord = [this](TDataSet* DataSet, bool& Accept) { PmTableFilterRecord(DataSet, Accept); };
    }

    DataSource1 = new TDataSource(this);
    DataSource1->SetName(QStringLiteral("DataSource1"));
    DataSource1->SetDataSet(PmTable1);
    DataSource2 = new TDataSource(this);
    DataSource2->SetName(QStringLiteral("DataSource2"));
    DataSource2->SetDataSet(PmTable2);

    CheckBox1 = new TCheckBox(this);
    CheckBox1->SetName(QStringLiteral("CheckBox1"));
    CheckBox1->SetParent(MainTabSheet);
    CheckBox1->SetCaption(QStringLiteral("Hide Custom DataSets"));
    CheckBox1->SetChecked(true);
    CheckBox1->OnClick = [this](TObject*) { PmTable1->SetFiltered(CheckBox1->Checked()); };
    CheckBox2 = new TCheckBox(this);
    CheckBox2->SetName(QStringLiteral("CheckBox2"));
    CheckBox2->SetParent(MainTabSheet);
    CheckBox2->SetCaption(QStringLiteral("Hide Custom DataProviders"));
    CheckBox2->SetChecked(true);
    CheckBox2->OnClick = [this](TObject*) { PmTable2->SetFiltered(CheckBox2->Checked()); };

    MainTabSheet->OnResize = [this](TObject*) { LayoutPage0(); };
    LayoutPage0();
}

void TPmDataMainForm::AdoptPage(TTabSheet* Sheet)
{
    Sheet->SetPageControl(MainPageControl);
}

void TPmDataMainForm::LayoutPage0()
{
    const int half = MainTabSheet->ClientHeight() / 2;
    CheckBox1->SetBounds(PageMargin, PageMargin / 2, CheckBoxWidth, CheckBoxHeight);
    CheckBox2->SetBounds(PageMargin, half + PageMargin / 2, CheckBoxWidth, CheckBoxHeight);
}

void TPmDataMainForm::FormCreate(TObject* Sender)
{
    PmTable1->SetItemClass(ClassOf<TDataSetInfo>());
    PmTable2->SetItemClass(ClassOf<TDataProviderInfo>());
    PmTable1->Open();
    PmTable2->Open();
}

void TPmDataMainForm::PmTableAfterOpen(TDataSet* DataSet)
{
    auto* table = static_cast<TPmTable*>(DataSet);
    table->SetDefaultWidth(25);
    table->FieldByName(QStringLiteral("_UnitName"))->SetDisplayWidth(16);
    table->FieldByName(QStringLiteral("Available"))->SetDisplayWidth(12);
    table->FieldByName(table == PmTable1 ? QStringLiteral("DataInstance") : QStringLiteral("DataClass"))
        ->SetDisplayWidth(20);
    table->FieldByName(QStringLiteral("Notes"))->SetDisplayWidth(36);
}

// Shared by both tables: the base classes are hidden while a table is filtered.
void TPmDataMainForm::PmTableFilterRecord(TDataSet* DataSet, bool& Accept)
{
    Accept = !IsCustomClassName(DataSet->FieldByName(QStringLiteral("Component"))->AsString());
}

void InitDemoApplication()
{
    Application->Initialize();
    Application->SetMainFormOnTaskBar(true);
    Application->SetTitle(QStringLiteral("PmDataDemo"));
}

// The main window and page 0.
//
// Page 0 shows two TPmTable datasets whose items are TDataSetInfo and
// TDataProviderInfo objects, filled from the packets kept with the program
// (PmDataClassInfo.cpp). Both tables share one filter handler that hides the
// base classes and one AfterOpen handler that sets the display widths.

#include "demo/PmDataUnit.h"

#include "demo/PmDataClassInfo.h"
#include "pack/data/PmList.h"
#include "pack/grid/PmGridOptions.h"
#include "pack/grid/PmGridPaint.h"
#include "pack/grid/PmGrids.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/StdCtrls.h"

#include <algorithm>

using namespace PmGrids;
using namespace PmList;

namespace {

// Page 0: the sheet is split in two halves, each a check box over its grid.
constexpr int PageMargin = 8;
// These sizes define the check box row above each grid. LayoutPage0 adds CheckBoxGap below the box
// before the grid starts.
constexpr int CheckBoxHeight = 17;
constexpr int CheckBoxWidth = 240;
constexpr int CheckBoxGap = 4;

// Both page 0 grids get the same setup: an auto filter row, one fixed column, title-click sorting,
// hot tracking, and an open/close toggle on filler clicks.
TPmGrid* CreatePage0Grid(TComponent* Owner, TWinControl* Parent, const QString& Name, TDataSource* Source)
{
    auto* grid = new TPmGrid(Owner);
    grid->SetName(Name);
    grid->SetParent(Parent);
    grid->SetDataSource(Source);
    grid->FilterGrid()->SetAutoFilter(true);
    grid->SetFixedCols(1);
    grid->SetFixedStyle(fsMild);
    // A click on a title sorts the table at once.
    grid->SwitchOptionsEx(dgAutoUpdateOrder, true);
    grid->Gradient()->SetOptions(PkGraph::TPkGradientOptions(PkGraph::goGradient) | PkGraph::goHotButton |
                                 PkGraph::goHotTrack | PkGraph::goHotColor);
    // Every grid of the demo closes or reopens its dataset on a filler click.
    grid->OnFillerClick = [grid](TObject*) {
        // The guard covers a grid without a source and a source without a dataset. Reopening a
        // table runs PmTableAfterOpen again, which restores the display widths.
        if (TDataSet* data = grid->DataSource() ? grid->DataSource()->DataSet() : nullptr)
            data->SetActive(!data->Active());
    };
    return grid;
}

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
    // The page control fills the client area less PageMargin on each side, which is 1004 by 522
    // for the 1020 by 538 client size set above. The anchors then keep it following the form's
    // size.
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
    // Each packet is loaded here, before any item class is set. The tables are only opened later,
    // in FormCreate.
    LoadDataSetInfoPacket(PmTable1->DataPacket());
    PmTable2 = new TPmTable(this);
    PmTable2->SetName(QStringLiteral("PmTable2"));
    LoadDataProviderInfoPacket(PmTable2->DataPacket());
    for (TPmTable* table : {PmTable1, PmTable2}) {
        // Filtering starts on to match the check boxes, which start checked. Both tables share one
        // AfterOpen handler and one filter handler.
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
    // Each box switches only its own table's filter, showing or hiding that table's base classes.
    CheckBox1->OnClick = [this](TObject*) { PmTable1->SetFiltered(CheckBox1->Checked()); };
    CheckBox2 = new TCheckBox(this);
    CheckBox2->SetName(QStringLiteral("CheckBox2"));
    CheckBox2->SetParent(MainTabSheet);
    CheckBox2->SetCaption(QStringLiteral("Hide Custom DataProviders"));
    CheckBox2->SetChecked(true);
    CheckBox2->OnClick = [this](TObject*) { PmTable2->SetFiltered(CheckBox2->Checked()); };

    PmGrid1 = CreatePage0Grid(this, MainTabSheet, QStringLiteral("PmGrid1"), DataSource1);
    PmGrid2 = CreatePage0Grid(this, MainTabSheet, QStringLiteral("PmGrid2"), DataSource2);

    MainTabSheet->OnResize = [this](TObject*) { LayoutPage0(); };
    // This direct call gives the controls bounds before the sheet's first resize.
    LayoutPage0();
}

void TPmDataMainForm::AdoptPage(TTabSheet* Sheet)
{
    Sheet->SetPageControl(MainPageControl);
}

void TPmDataMainForm::LayoutPage0()
{
    // For a sheet whose client area is 600 by 500: width is 584 and half is 250. gridTop is 4 + 17
    // + 4 = 25, and gridHeight is 250 - 25 - 4 = 221. The second box therefore sits at 254 and the
    // second grid at 275. std::max keeps a very small sheet from producing negative sizes.
    const int width = std::max(0, MainTabSheet->ClientWidth() - 2 * PageMargin);
    const int half = MainTabSheet->ClientHeight() / 2;
    const int gridTop = PageMargin / 2 + CheckBoxHeight + CheckBoxGap;
    const int gridHeight = std::max(0, half - gridTop - PageMargin / 2);
    CheckBox1->SetBounds(PageMargin, PageMargin / 2, CheckBoxWidth, CheckBoxHeight);
    PmGrid1->SetBounds(PageMargin, gridTop, width, gridHeight);
    CheckBox2->SetBounds(PageMargin, half + PageMargin / 2, CheckBoxWidth, CheckBoxHeight);
    PmGrid2->SetBounds(PageMargin, half + gridTop, width, gridHeight);
}

void TPmDataMainForm::FormCreate(TObject* Sender)
{
    // The item class must be set before Open, because the tables' fields come from its published
    // properties. TDataSetInfo goes with PmTable1 and TDataProviderInfo with PmTable2, matching
    // the packets loaded in the constructor.
    PmTable1->SetItemClass(ClassOf<TDataSetInfo>());
    PmTable2->SetItemClass(ClassOf<TDataProviderInfo>());
    PmTable1->Open();
    PmTable2->Open();
    PmGrid1->UpdateSequence(false);
    PmGrid2->UpdateSequence(false);
}

void TPmDataMainForm::PmTableAfterOpen(TDataSet* DataSet)
{
    // The cast holds because only PmTable1 and PmTable2 are given this handler.
    auto* table = static_cast<TPmTable*>(DataSet);
    table->SetDefaultWidth(25);
    table->FieldByName(QStringLiteral("_UnitName"))->SetDisplayWidth(16);
    table->FieldByName(QStringLiteral("Available"))->SetDisplayWidth(12);
    // The fifth column is DataInstance in the dataset table and DataClass in the provider table.
    table->FieldByName(table == PmTable1 ? QStringLiteral("DataInstance") : QStringLiteral("DataClass"))
        ->SetDisplayWidth(20);
    table->FieldByName(QStringLiteral("Notes"))->SetDisplayWidth(36);
}

// Shared by both tables: the base classes are hidden while a table is filtered.
void TPmDataMainForm::PmTableFilterRecord(TDataSet* DataSet, bool& Accept)
{
    // Only the Component column is tested, so a base class named in Ancestor leaves the row
    // visible.
    Accept = !IsCustomClassName(DataSet->FieldByName(QStringLiteral("Component"))->AsString());
}

void InitDemoApplication()
{
    // Both mains call this before CreateForm, so the title and settings are in place when the main
    // window is made.
    Application->Initialize();
    Application->SetMainFormOnTaskBar(true);
    Application->SetTitle(QStringLiteral("PmDataDemo"));
}

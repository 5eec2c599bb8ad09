#pragma once
// The demonstration program's main window. Page 0 is the window's own: two
// tables that list the pack's dataset classes and provider classes, each
// hiding the base classes while its filter is on.

#include "platform/ui/Forms.h"

class TCheckBox;
class TDataSet;
class TDataSource;
class TPageControl;
class TTabSheet;

namespace PmList {
class TPmTable;
}
namespace PmGrids {
class TPmGrid;
}

class TPmDataMainForm : public TForm
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TPmDataMainForm(TComponent* AOwner = nullptr);

    // Moves the page of a demonstration window into the page control, after
    // the pages already there.
    void AdoptPage(TTabSheet* Sheet);

    TPageControl* MainPageControl;
    TTabSheet* MainTabSheet;
    PmGrids::TPmGrid* PmGrid1;
    PmGrids::TPmGrid* PmGrid2;
    TCheckBox* CheckBox1;
    TCheckBox* CheckBox2;
    TDataSource* DataSource1;
    TDataSource* DataSource2;
    PmList::TPmTable* PmTable1;
    PmList::TPmTable* PmTable2;

private:
    void FormCreate(TObject* Sender);
    // Places page 0's controls for the sheet's current size.
    void LayoutPage0();
    void PmTableAfterOpen(TDataSet* DataSet);
    void PmTableFilterRecord(TDataSet* DataSet, bool& Accept);
};

// The program start: the application's title and settings. The caller then
// creates the main window and runs the application.
void InitDemoApplication();

#pragma once
// Unit PmFilter, the filter drop-down list.
//
// The title's filter button opens a TPmGridFilterList under the title: a
// check list of every distinct value of the column, sorted by value. The
// ticked key texts become the column's FilterList, which the grid applies to
// its dataset (pack/grid/PmGridFilter.cpp). TPmFilterData presents the value
// lines as a light list dataset with two fields, Item (the display text) and
// Key (the key text); TPmPopupFilterList is the check-list popup;
// TPmGridFilterList the host bound to the column.

#include "pack/data/PmCustData.h"
#include "pack/editors/PmDropDown.h"
#include "platform/rtl/StringList.h"

class TButton;

namespace PmFilter {

using namespace PmGrids;
using namespace PmDropDown;

// Unit-level texts.
extern QString FilterEmptyText;        // "(Empty)"
extern QString FilterSelectAllText;    // "Select All"
extern QString FilterClearAllText;     // "Clear All"
extern QString FilterRemoveText;       // "Remove filter"
extern QString FilterSelectText;       // "Select filter..."
extern QString FilterAddSelectedText;  // "Add selected"
extern QString FilterOKText;           // "OK"
extern QString FilterCancelText;       // "Cancel"

// The sort key of a value in the value list: numbers, dates and
// Booleans get keys that order as their values do (negatives first, larger
// magnitudes first among negatives); text and empty values get none.
QString FilterSortKey(const Variant& Value);

// ---- the value lines as a dataset ----

class TPmFilterData : public PmCustData::TPmCustomData
{
    Q_GADGET PM_OBJECT
public:
    explicit TPmFilterData(TComponent* AOwner = nullptr);
    TPmFilterData(TComponent* AOwner, TStrings* AListInstance);

    TStrings* ListInstance() const { return FListInstance; }
    void SetListInstance(TStrings* Value);
    const QString& ListFieldName() const { return FListFieldName; }
    void SetListFieldName(const QString& Value);
    int ListFieldSize() const { return FListFieldSize; }
    void SetListFieldSize(int Value);
    const QString& KeyFieldName() const { return FKeyFieldName; }
    void SetKeyFieldName(const QString& Value);
    int KeyFieldSize() const { return FKeyFieldSize; }
    void SetKeyFieldSize(int Value);

    // The display and key parts of a value line.
    static void SplitLine(const QString& Line, QString& Display, QString& Key);

protected:
    void DoCountRecords(int& Count) override;
    void DoGetFieldData(int Index, TField* Field, Variant& Data) override;
    void InternalInitFieldDefs() override;

private:
    void CheckClosed();
    TStrings* FListInstance = nullptr;
    QString FListFieldName = QStringLiteral("Item");
    int FListFieldSize = 20;
    QString FKeyFieldName = QStringLiteral("Key");
    int FKeyFieldSize = 20;
};

// ---- the popup ----

class TPmPopupFilterList : public TPmPopupListEx
{
    Q_GADGET PM_OBJECT
public:
    explicit TPmPopupFilterList(TComponent* AOwner = nullptr);
    void CreateControls(TPmDropDownList* AHost) override;

    bool LoadAllItems() const { return FLoadAllItems; }
    void SetLoadAllItems(bool Value) { FLoadAllItems = Value; }
    bool CheckedFirst() const { return FCheckedFirst; }
    void SetCheckedFirst(bool Value) { FCheckedFirst = Value; }
    bool CopyKeyField() const { return FCopyKeyField; }
    void SetCopyKeyField(bool Value) { FCopyKeyField = Value; }
    void SetAutoApplyList(bool Value) override;
    bool AddSelected() const;
    void SetAddSelected(bool Value);
    bool RemoveFilter() const;
    void SetRemoveFilter(bool Value);
    bool SelectFilter() const;
    void SetSelectFilter(bool Value);
    TButton* OKButton() const { return FOKButton; }
    TButton* CancelButton() const { return FCancelButton; }
    TPmColumn* ValueColumn() const;
    TPmColumn* TickColumn() const;

    // Ticks: the popup grid's selected rows.
    int TickCount() const;
    bool RowTicked() const;
    void SetAllTicks(bool Value);
    // The set of ticks changed: the value title follows, and with
    // AutoApplyList the popup applies.
    void TicksChanged();
    // Ticks every row whose key is on one of Lines (the text before a tab).
    void PasteKeys(const QStringList& Lines);
    // The rows as the grid's copy command writes them.
    QString CopyText();

    void CalcSize() override;
    void KeyDown(Word& Key, TShiftState Shift) override;

    TNotifyEvent OnAddSelected;
    TNotifyEvent OnRemoveFilter;
    TNotifyEvent OnSelectFilter;

protected:
    void FixedCellClick(int ACol, int ARow) override;
    void RowSelectionChanged(TSelectAction Action) override;
    int ButtonsHeight() const override;

private:
    void UpdateCommandColumns();
    bool FLoadAllItems = false;
    bool FCheckedFirst = false;
    bool FCopyKeyField = false;
    bool FCommands[3] = {false, false, false};
    int FTickLock = 0;
    TButton* FOKButton = nullptr;
    TButton* FCancelButton = nullptr;
};

// ---- the host ----

class TPmGridFilterList : public TPmGridDropDownList
{
    Q_GADGET PM_OBJECT
public:
    explicit TPmGridFilterList(TComponent* AOwner = nullptr);
    ~TPmGridFilterList() override;
    void CreateList(TWinControl* AParent, TPmColumn* AColumn);

    TPmPopupFilterList* PopupList() const { return static_cast<TPmPopupFilterList*>(TPmDropDownList::PopupList()); }
    TStringList* Lines() const { return FLines.get(); }
    TPmFilterData* Data() const { return FData; }

    // The sort key of a row's value (FilterSortKey; overridable).
    virtual QString GetSortKey(const Variant& Value);
    void LoadFilterData();
    void LoadChecks();
    void StoreChecks();
    void ApplyList();
    void RemoveColumnFilter();
    void SelectColumnFilter();
    void AddSelectedRows();

protected:
    void PrepareList(bool Value) override;
    void ActivateList(bool Value) override;
    void CloseUpNotify(bool& Accept) override;
    void DropDownNotify() override;

private:
    std::unique_ptr<TStringList> FLines;
    TPmFilterData* FData = nullptr;
};

// ---- what the grid calls (pack/grid/PmGridFilter.cpp) ----

// Opens the filter list of Column under its title; returns the host.
TWinControl* OpenGridFilterList(TPmCustomDBGrid* Grid, TPmColumn* Column);
// The grid is going away: its open filter list closes and is freed.
void GridFilterListGone(TWinControl* Host);
// Column left its grid: a list open on it closes.
void GridFilterListColumnGone(TWinControl* Host, TPmColumn* Column);

}  // namespace PmFilter

#pragma once
// Unit PmGrids, the grid's option objects: FilterGrid (TPmGridFilter), Search
// (TPmGridSearch), Settings (TPmGridSettings), TreeView (TPmGridTreeView),
// GridStyle (TPmGridStyle) and ScrollProp (TPmScrollProp).
//
// Each is created by its grid, points back to it and tells it when a setting
// changed; a setter that leaves the value as it was tells nothing. What the
// grid does with the values (filtering, the search panel, settings files, the
// tree display) is the grid's business.

#include "pack/grid/PmGridTypes.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/Persistent.h"
#include "platform/rtl/Reflection.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Types.h"
#include "platform/rtl/Variant.h"
#include "platform/ui/Graphics.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TCustomIniFile;
class TDataSet;
class TField;

namespace PmGrids {

class TPmColumn;
class TPmCustomDBGrid;

// What every option object shares: its grid, and the grid as its owner.
class TPmGridPersistent : public TPersistent
{
    Q_GADGET PM_OBJECT
public:
    explicit TPmGridPersistent(TPmCustomDBGrid* AGrid) : FGrid(AGrid) {}
    TPmCustomDBGrid* Grid() const { return FGrid; }
    TPersistent* GetOwner() const override;

protected:
    TPmCustomDBGrid* FGrid;
};

// ---- auto-filter and the combined column filter ----

class TPmGridFilter : public TPmGridPersistent
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(bool AutoFilter READ AutoFilter WRITE SetAutoFilter)
    Q_PROPERTY(PmGrids::TFilterStyles AutoFilters READ AutoFilters WRITE SetAutoFilters)
    Q_PROPERTY(bool AutoUpdate READ AutoUpdate WRITE SetAutoUpdate)
    Q_PROPERTY(PmGrids::TPmGridFilterClauses Clauses READ Clauses WRITE SetClauses)
    Q_PROPERTY(bool DecimalSeparator READ DecimalSeparator WRITE SetDecimalSeparator)
    Q_PROPERTY(int DropDownRows READ DropDownRows WRITE SetDropDownRows)
    Q_PROPERTY(int DropDownWidth READ DropDownWidth WRITE SetDropDownWidth)
    Q_PROPERTY(bool Filtered READ Filtered WRITE SetFiltered)
    Q_PROPERTY(QString FilterText READ FilterText)
    Q_PROPERTY(PmGrids::TPmGridFilterOptions Options READ Options WRITE SetOptions)
    Q_PROPERTY(PmGrids::TPmGridFilterPeriods Periods READ Periods WRITE SetPeriods)
    PM_DEFAULT(AutoFilter, 0)
    PM_DEFAULT(AutoFilters, [fsFilterList, fsFilterForm])
    PM_DEFAULT(AutoUpdate, 1)
    PM_DEFAULT(Clauses, [fcNoFilter, fcEqual, fcNotEqual, fcLess, fcLessEqual, fcGreater, fcGreaterEqual,
                         fcBeginsWith, fcNotBeginsWith, fcEndsWith, fcNotEndsWith, fcContains, fcNotContains,
                         fcLike, fcNotLike, fcBlank, fcNotBlank])
    PM_DEFAULT(DecimalSeparator, 0)
    PM_DEFAULT(DropDownRows, 0)
    PM_DEFAULT(DropDownWidth, 0)
    PM_DEFAULT(Filtered, 1)
    PM_DEFAULT(Options, [foAutoApplyList, foListAnimation, foListAlignment, foOverlayedList])
    PM_DEFAULT(Periods, [fpNoPeriod, fpToday, fpYesterday, fpTomorrow, fpThisWeek, fpLastWeek, fpNextWeek,
                         fpThisMonth, fpLastMonth, fpNextMonth, fpThisQuarter, fpLastQuarter, fpNextQuarter,
                         fpThisYear, fpLastYear, fpNextYear, fpPastWeek, fpPastMonth, fpPastQuarter, fpPastYear,
                         fpYearToDate, fpLast7Days, fpLast30Days])
public:
    explicit TPmGridFilter(TPmCustomDBGrid* AGrid);
    ~TPmGridFilter() override;
    void Assign(TPersistent* Source) override;

    // True while the grid has applied the combined filter to its dataset.
    bool Active() const { return FActive; }
    void SetActive(bool Value) { FActive = Value; }
    bool AutoFilter() const { return FAutoFilter; }
    void SetAutoFilter(bool Value);
    TFilterStyles AutoFilters() const { return FAutoFilters; }
    void SetAutoFilters(TFilterStyles Value);
    bool AutoUpdate() const { return FAutoUpdate; }
    void SetAutoUpdate(bool Value);
    // fcNoFilter is always offered.
    TPmGridFilterClauses Clauses() const { return FClauses; }
    void SetClauses(TPmGridFilterClauses Value);
    bool DecimalSeparator() const { return FDecimalSeparator; }
    void SetDecimalSeparator(bool Value) { FDecimalSeparator = Value; }
    int DropDownRows() const { return FDropDownRows; }
    void SetDropDownRows(int Value) { FDropDownRows = std::max(Value, 0); }
    int DropDownWidth() const { return FDropDownWidth; }
    void SetDropDownWidth(int Value) { FDropDownWidth = std::max(Value, 0); }
    // The master switch of the column filters.
    bool Filtered() const { return FFiltered; }
    void SetFiltered(bool Value);
    TPmGridFilterOptions Options() const { return FOptions; }
    void SetOptions(TPmGridFilterOptions Value) { FOptions = Value; }
    // fpNoPeriod is always offered.
    TPmGridFilterPeriods Periods() const { return FPeriods; }
    void SetPeriods(TPmGridFilterPeriods Value);
    // AutoFilter and Filtered.
    bool Visible() const { return FAutoFilter && FFiltered; }

    // The columns that carry a filter, in collection order.
    TList* Columns() const { return FColumns.get(); }
    // "(A) AND (B)" over the listed columns' filter texts.
    const QString& FilterText() const { return FFilterText; }
    // FilterText joined with Filter: "(Filter) AND FilterText" when both.
    QString JoinFilter(bool AFiltered, const QString& Filter) const;
    // JoinFilter with the grid's own Filtered and Filter.
    QString FullFilter() const;

    // Empties the column filter lists (fsFilterList) or texts (fsFilterForm),
    // notifying once when anything was cleared.
    void ClearAutoFilter(TFilterStyles Part);
    void SwitchAutoFilters(TFilterStyles Part, bool State);
    void SwitchClauses(TPmGridFilterClauses Part, bool State);
    void SwitchOptions(TPmGridFilterOptions Part, bool State);
    void SwitchPeriods(TPmGridFilterPeriods Part, bool State);

    // A column's filter changed: rebuild the list and text, then apply or
    // announce the filter. Nothing while the change lock is held.
    virtual void FilterChanged();
    // Rebuilds the column list and FilterText without notifying.
    void UpdateFilterText();
    // A column is going away.
    void ColumnDestroyed(TPmColumn* Column);
    // Batches filter changes.
    void BeginFilterChange() { ++FFilterChangeLock; }
    void EndFilterChange()
    {
        if (FFilterChangeLock > 0)
            --FFilterChangeLock;
    }
    int FilterChangeLock() const { return FFilterChangeLock; }

    // The settings text of the filters; its format belongs to the settings files.
    TStrings* Settings() const;
    void SetSettings(TStrings* Value);
    void ApplySettings();

private:
    bool FActive = false;
    bool FFiltered = true;
    bool FAutoFilter = false;
    bool FAutoUpdate = true;
    std::unique_ptr<TList> FColumns;
    QString FFilterText;
    int FDropDownRows = 0;
    int FDropDownWidth = 0;
    TPmGridFilterOptions FOptions =
        TPmGridFilterOptions(foAutoApplyList | foListAnimation | foListAlignment | foOverlayedList);
    TPmGridFilterClauses FClauses = TPmGridFilterClauses::fromInt(AllFilterClauses);
    TPmGridFilterPeriods FPeriods = TPmGridFilterPeriods::fromInt(AllFilterPeriods & ~unsigned(fpOthers));
    TFilterStyles FAutoFilters = TFilterStyles(fsFilterList | fsFilterForm);
    bool FDecimalSeparator = false;
    Byte FFilterChangeLock = 0;
    mutable std::unique_ptr<TStringList> FSettings;
};

// ---- search highlight, search filter and the search panel ----

class TPmGridSearch : public TPmGridPersistent
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(bool Active READ Active WRITE SetActive)
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(bool Incremental READ Incremental WRITE SetIncremental)
    Q_PROPERTY(int ListWidth READ ListWidth WRITE SetListWidth)
    Q_PROPERTY(PmGrids::TPmSearchOptions Options READ Options WRITE SetOptions)
    Q_PROPERTY(TColor PanelColor READ PanelColor WRITE SetPanelColor)
    Q_PROPERTY(bool PanelOnTop READ PanelOnTop WRITE SetPanelOnTop)
    Q_PROPERTY(bool PanelVisible READ PanelVisible WRITE SetPanelVisible)
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(PmGrids::TPmSearchOptions VisibleOptions READ VisibleOptions WRITE SetVisibleOptions)
    PM_DEFAULT(Active, 1)
    PM_DEFAULT(Color, $20000000)
    PM_DEFAULT(Incremental, 0)
    PM_DEFAULT(ListWidth, 104)
    PM_DEFAULT(Options, [])
    PM_DEFAULT(PanelColor, $20000000)
    PM_DEFAULT(PanelOnTop, 0)
    PM_DEFAULT(PanelVisible, 0)
    PM_DEFAULT(VisibleOptions, [soCaseSensitive, soWholeWords, soWrapAround, soCurrentCol, soFilterRows])
public:
    explicit TPmGridSearch(TPmCustomDBGrid* AGrid);
    ~TPmGridSearch() override;
    void Assign(TPersistent* Source) override;

    bool Active() const { return FActive; }
    void SetActive(bool Value);
    // clDefault stands for DefaultColor().
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    TColor DefaultColor() const { return TColor(0x00AAFF); }
    bool Incremental() const { return FIncremental; }
    void SetIncremental(bool Value);
    // 0 or less gives 104, less than 80 gives 80.
    int ListWidth() const { return FListWidth; }
    void SetListWidth(int Value);
    TPmSearchOptions Options() const { return FOptions; }
    void SetOptions(TPmSearchOptions Value);
    void SwitchOptions(TPmSearchOptions Part, bool State);
    TColor PanelColor() const { return FPanelColor; }
    void SetPanelColor(TColor Value);
    TColor DefaultPanelColor() const;
    bool PanelOnTop() const { return FPanelOnTop; }
    void SetPanelOnTop(bool Value);
    bool PanelVisible() const { return FPanelVisible; }
    void SetPanelVisible(bool Value);
    const QString& Text() const { return FText; }
    void SetText(const QString& Value);
    // soSkipMessage is never shown.
    TPmSearchOptions VisibleOptions() const { return FVisibleOptions; }
    void SetVisibleOptions(TPmSearchOptions Value);
    void SwitchVisibleOptions(TPmSearchOptions Part, bool State);

    // The search history of the panel.
    TStrings* List() const { return FList.get(); }
    // Matches are highlighted: Active or Incremental, and a text to find.
    bool Visible() const { return (FActive || FIncremental) && !FText.isEmpty(); }
    // The grid filters its rows by the text.
    bool FilterActive() const { return !FText.isEmpty() && FOptions.testFlag(soFilterRows); }

private:
    void ReshowPanel();

    bool FPanelVisible = false;
    bool FPanelOnTop = false;
    bool FIncremental = false;
    bool FActive = true;
    TColor FColor = clDefault;
    std::unique_ptr<TStringList> FList;
    int FListWidth = 104;
    TColor FPanelColor = clDefault;
    QString FText;
    TPmSearchOptions FOptions;
    TPmSearchOptions FVisibleOptions =
        TPmSearchOptions(soCaseSensitive | soWholeWords | soWrapAround | soCurrentCol | soFilterRows);
};

// ---- where and when the layout is loaded and saved ----

class TPmGridSettings : public TPmGridPersistent
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(bool Active READ Active WRITE SetActive)
    Q_PROPERTY(bool ExeName READ ExeName WRITE SetExeName)
    Q_PROPERTY(QString FileName READ FileName WRITE SetFileName)
    Q_PROPERTY(bool IniFile READ IniFile WRITE SetIniFile)
    Q_PROPERTY(PmGrids::TPmSettingsOptions Options READ Options WRITE SetOptions)
    Q_PROPERTY(QString Section READ Section WRITE SetSection)
    PM_STORED(Section, IsSectionStored)
    PM_DEFAULT(Active, 0)
    PM_DEFAULT(ExeName, 1)
    PM_DEFAULT(IniFile, 0)
    PM_DEFAULT(Options, [soLoadLayout, soSaveLayout])
public:
    explicit TPmGridSettings(TPmCustomDBGrid* AGrid);
    ~TPmGridSettings() override;
    void Assign(TPersistent* Source) override;

    bool Active() const { return FActive; }
    void SetActive(bool Value) { FActive = Value; }
    bool ExeName() const { return FExeName; }
    void SetExeName(bool Value) { FExeName = Value; }
    const QString& FileName() const { return FFileName; }
    void SetFileName(const QString& Value) { FFileName = Value; }
    bool IniFile() const { return FIniFile; }
    void SetIniFile(bool Value) { FIniFile = Value; }
    TPmSettingsOptions Options() const { return FOptions; }
    void SetOptions(TPmSettingsOptions Value) { FOptions = Value; }
    void SwitchOptions(TPmSettingsOptions Part, bool State);
    // Empty reads as DefaultSection; the default section is stored as empty.
    QString Section() const;
    void SetSection(const QString& Value);
    Q_INVOKABLE bool IsSectionStored() const { return !FSection.isEmpty(); }
    // The grid's name path ("Form1.Grid1"), or the class name without one.
    virtual QString DefaultSection() const;

    // The layout text; the settings files define its lines.
    TStrings* Layout() const { return FLayout.get(); }
    // Load at start and save at finish, as Options ask; the bodies belong to
    // the settings files and are empty until they exist.
    virtual void LoadSettings();
    virtual void SaveSettings();
    virtual bool OpenIniFile(TCustomIniFile*& IniFile);
    virtual void DoLayout(TStrings* Layout, bool Apply);

private:
    std::unique_ptr<TStringList> FLayout;
    TPmSettingsOptions FOptions = TPmSettingsOptions(soLoadLayout | soSaveLayout);
    bool FActive = false;
    bool FExeName = true;
    bool FIniFile = false;
    QString FFileName;
    QString FSection;
};

// ---- tree display of self-referencing data ----

class TPmGridTreeView : public TPmGridPersistent
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(bool AutoActive READ AutoActive WRITE SetAutoActive)
    Q_PROPERTY(bool AutoUpdate READ AutoUpdate WRITE SetAutoUpdate)
    Q_PROPERTY(bool CellExpand READ CellExpand WRITE SetCellExpand)
    Q_PROPERTY(QString ColumnNames READ ColumnNames WRITE SetColumnNames)
    Q_PROPERTY(QString KeyFields READ KeyFields WRITE SetKeyFields STORED false)
    Q_PROPERTY(int OpenToLevel READ OpenToLevel WRITE SetOpenToLevel)
    Q_PROPERTY(QString ParentFields READ ParentFields WRITE SetParentFields)
    Q_PROPERTY(QString RowLevelFieldName READ RowLevelFieldName WRITE SetRowLevelFieldName)
    PM_STORED(RowLevelFieldName, IsRowLevelStored)
    Q_PROPERTY(QString RowOrderFieldName READ RowOrderFieldName WRITE SetRowOrderFieldName)
    PM_STORED(RowOrderFieldName, IsRowOrderStored)
    Q_PROPERTY(int RowOrderFieldSize READ RowOrderFieldSize WRITE SetRowOrderFieldSize)
    Q_PROPERTY(QString RowStateFieldName READ RowStateFieldName WRITE SetRowStateFieldName)
    PM_STORED(RowStateFieldName, IsRowStateStored)
    PM_DEFAULT(AutoActive, 1)
    PM_DEFAULT(AutoUpdate, 1)
    PM_DEFAULT(CellExpand, 0)
    PM_DEFAULT(OpenToLevel, -1)
    PM_DEFAULT(RowOrderFieldSize, 80)
public:
    explicit TPmGridTreeView(TPmCustomDBGrid* AGrid);
    void Assign(TPersistent* Source) override;

    bool Active() const { return FActive; }
    bool AutoActive() const { return FAutoActive; }
    void SetAutoActive(bool Value);
    bool AutoUpdate() const { return FAutoUpdate; }
    void SetAutoUpdate(bool Value);
    bool CellExpand() const { return FCellExpand; }
    void SetCellExpand(bool Value) { FCellExpand = Value; }
    // Field names of the columns that show the tree's expand boxes.
    const QString& ColumnNames() const { return FColumnNames; }
    void SetColumnNames(const QString& Value);
    QString KeyFields() const;
    void SetKeyFields(const QString& Value);
    int OpenToLevel() const { return FOpenToLevel; }
    void SetOpenToLevel(int Value);
    const QString& ParentFields() const { return FParentFields; }
    void SetParentFields(const QString& Value);
    QString RowLevelFieldName() const { return FRowLevelFieldName.isEmpty() ? DefaultRowLevelFieldName() : FRowLevelFieldName; }
    void SetRowLevelFieldName(const QString& Value);
    QString RowOrderFieldName() const { return FRowOrderFieldName.isEmpty() ? DefaultRowOrderFieldName() : FRowOrderFieldName; }
    void SetRowOrderFieldName(const QString& Value);
    int RowOrderFieldSize() const { return FRowOrderFieldSize; }
    void SetRowOrderFieldSize(int Value);
    QString RowStateFieldName() const { return FRowStateFieldName.isEmpty() ? DefaultRowStateFieldName() : FRowStateFieldName; }
    void SetRowStateFieldName(const QString& Value);
    Q_INVOKABLE bool IsRowLevelStored() const { return !FRowLevelFieldName.isEmpty(); }
    Q_INVOKABLE bool IsRowOrderStored() const { return !FRowOrderFieldName.isEmpty(); }
    Q_INVOKABLE bool IsRowStateStored() const { return !FRowStateFieldName.isEmpty(); }

    // The current row's level (0 when tree mode or the link is inactive) and
    // state bits (2 expanded, 4 expandable).
    int Level() const;
    int RowState() const;
    int MaxLevel() const { return FMaxLevel; }

    virtual void UpdateExpandBoxes(const QString& Names, bool State);

    // ---- tree mode (bodies in PmGridTree.cpp) ----
    // The current row's state (false without an active tree or link).
    bool IsRowExpanded() const;
    bool IsRowExpandable() const;
    bool IsRowVisible() const;
    // Toggle the current row's children (only an expandable row; Expand only
    // a collapsed one, Collapse only an expanded one); Recurse sets the
    // expanded bit of the expandable descendants likewise.
    virtual void ExpandRow(bool Recurse = false);
    virtual void CollapseRow(bool Recurse = false);
    virtual void ToggleRow(bool Recurse = false);
    // Every level open, or only the roots showing.
    void FullExpand() { ShowToLevel(-1); }
    void FullCollapse() { ShowToLevel(0); }
    // Expandable rows above Level open, the others closed; a negative Level
    // means no limit: every expandable row opens.
    virtual void ShowToLevel(int Level);
    // Expands the ancestors of the record with the key values, and with
    // FocusRow makes it current; false when no record has them.
    bool ShowRecord(const Variant& KeyValues, bool FocusRow = true);
    // Expands the ancestors of the current record so that it shows.
    void FocusRow();
    // The dataset is about to open: tree fields of an earlier open are stale.
    void BeforeOpen(TDataSet* DataSet);
    // Switches tree mode on or off as the grid and its dataset allow.
    void UpdateActivation();
    // Recomputes levels, order paths and states and sorts by the paths; a
    // full reset shows and expands every row again.
    void Rebuild(bool FullReset);
    // A field of the current record changed (AutoUpdate).
    void FieldChanged(TField* Field);
    // The tree's part of the grid's filter-record handler: the
    // record under examination is in a shown row (state odd or 0). True
    // while tree mode is off.
    bool AcceptRecord() const;
    // A pending rebuild (AutoUpdate saw a key, parent or order field change).
    bool UpdatePending() const { return FDoUpdate; }
    bool Updating() const { return FInUpdate; }
    TField* RowLevelField() const { return FRowLevel; }
    TField* RowOrderField() const { return FRowOrder; }
    TField* RowStateField() const { return FRowState; }
    // Why tree mode last refused to switch on (empty: it did not refuse).
    const QString& LastError() const { return FLastError; }

protected:
    virtual QString DefaultRowLevelFieldName() const { return QStringLiteral("RowLevel"); }
    virtual QString DefaultRowOrderFieldName() const { return QStringLiteral("RowOrder"); }
    virtual int DefaultRowOrderFieldSize() const { return 80; }
    virtual QString DefaultRowStateFieldName() const { return QStringLiteral("RowState"); }
    virtual void ActivationChanged();
    // The grid's OnRowExpanding (Allow starts true) and OnRowExpand.
    virtual void DoRowExpanding(bool Expand, bool& Allow);
    virtual void DoRowExpand(bool Expand);
    QString NormalizeNames(const QString& Value) const;

    TField* FRowLevel = nullptr;
    TField* FRowOrder = nullptr;
    TField* FRowState = nullptr;
    QString FRowLevelFieldName;
    QString FRowOrderFieldName;
    int FRowOrderFieldSize = 80;
    QString FRowStateFieldName;
    bool FActive = false;
    bool FAutoActive = true;
    bool FAutoUpdate = true;
    bool FDoUpdate = false;
    bool FInUpdate = false;
    bool FCellExpand = false;
    int FMaxLevel = 0;
    int FOpenToLevel = -1;
    QString FColumnNames;
    QString FParentFields;

private:
    // ---- tree mode state (PmGridTree.cpp) ----
    struct TTreeData;
    bool Wanted() const;
    void FindTreeFields();
    bool CreateTreeFields(int OrderSize);
    void SwitchOn();
    void SwitchOff();
    void InternalRebuild(bool FullReset);
    void WalkSubtree(bool Expand, bool Recurse);
    void SettleWalkedRow(std::vector<char>& Open, int Level, std::optional<bool> Expand);
    bool FSwitching = false;
    QStringList FCreatedNames;  // tree fields this grid added to the dataset
    QString FLastError;
};

// ---- row spacing and margins ----

class TPmGridStyle : public TPmGridPersistent
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(int DataRowSpace READ DataRowSpace WRITE SetDataRowSpace)
    PM_STORED(DataRowSpace, IsCustom)
    Q_PROPERTY(int HeaderRowSpace READ HeaderRowSpace WRITE SetHeaderRowSpace)
    PM_STORED(HeaderRowSpace, IsCustom)
    Q_PROPERTY(int TitleColMargin READ TitleColMargin WRITE SetTitleColMargin)
    PM_STORED(TitleColMargin, IsCustom)
    Q_PROPERTY(int TitleRowSpace READ TitleRowSpace WRITE SetTitleRowSpace)
    PM_STORED(TitleRowSpace, IsCustom)
    Q_PROPERTY(int TotalColMargin READ TotalColMargin WRITE SetTotalColMargin)
    PM_STORED(TotalColMargin, IsCustom)
    Q_PROPERTY(int TotalRowSpace READ TotalRowSpace WRITE SetTotalRowSpace)
    PM_STORED(TotalRowSpace, IsCustom)
    Q_PROPERTY(PmGrids::TVisualStyle VisualStyle READ VisualStyle WRITE SetVisualStyle)
public:
    explicit TPmGridStyle(TPmCustomDBGrid* AGrid) : TPmGridPersistent(AGrid) {}
    void Assign(TPersistent* Source) override;

    int DataRowSpace() const { return FDataRowSpace; }
    void SetDataRowSpace(int Value) { SetSpace(FDataRowSpace, Value); }
    int HeaderRowSpace() const { return FHeaderRowSpace; }
    void SetHeaderRowSpace(int Value) { SetSpace(FHeaderRowSpace, Value); }
    int TitleColMargin() const { return FTitleColMargin; }
    void SetTitleColMargin(int Value) { SetSpace(FTitleColMargin, Value); }
    int TitleRowSpace() const { return FTitleRowSpace; }
    void SetTitleRowSpace(int Value) { SetSpace(FTitleRowSpace, Value); }
    int TotalColMargin() const { return FTotalColMargin; }
    void SetTotalColMargin(int Value) { SetSpace(FTotalColMargin, Value); }
    int TotalRowSpace() const { return FTotalRowSpace; }
    void SetTotalRowSpace(int Value) { SetSpace(FTotalRowSpace, Value); }
    // A preset of the six numbers; vsDefault follows the grid's theming.
    TVisualStyle VisualStyle() const { return FVisualStyle; }
    void SetVisualStyle(TVisualStyle Value);
    Q_INVOKABLE bool IsCustom() const { return FVisualStyle == vsCustom; }

protected:
    // Tells the grid to lay itself out again; Custom when a number was set.
    virtual void StyleChanged(bool Custom);

private:
    void SetSpace(int& Field, int Value);
    void ApplyPreset(TVisualStyle Preset);

    int FDataRowSpace = 4;
    int FHeaderRowSpace = 8;
    int FTitleColMargin = 1;
    int FTitleRowSpace = 8;
    int FTotalColMargin = 0;
    int FTotalRowSpace = 8;
    TVisualStyle FVisualStyle = vsXPStyle;
};

// ---- scroll bar behaviour and look ----

class TPmScrollProp : public TPmGridPersistent
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(Ui::TScrollStyle AutoHidden READ AutoHidden WRITE SetAutoHidden)
    Q_PROPERTY(bool AutoStretch READ AutoStretch WRITE SetAutoStretch)
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)
    PM_STORED(Color, IsColorStored)
    Q_PROPERTY(bool ParentColor READ ParentColor WRITE SetParentColor)
    Q_PROPERTY(bool ParentStyle READ ParentStyle WRITE SetParentStyle)
    Q_PROPERTY(PmGrids::TScrollBarStyle Style READ Style WRITE SetStyle)
    PM_STORED(Style, IsStyleStored)
    Q_PROPERTY(Ui::TScrollStyle ThumbBar READ ThumbBar WRITE SetThumbBar)
    Q_PROPERTY(bool WinXPMode READ WinXPMode WRITE SetWinXPMode)
    PM_DEFAULT(AutoHidden, ssHorizontal)
    PM_DEFAULT(AutoStretch, 1)
    PM_DEFAULT(ParentColor, 1)
    PM_DEFAULT(ParentStyle, 1)
    PM_DEFAULT(ThumbBar, ssBoth)
    PM_DEFAULT(WinXPMode, 0)
public:
    explicit TPmScrollProp(TPmCustomDBGrid* AGrid);
    void Assign(TPersistent* Source) override;

    TScrollStyle AutoHidden() const { return FAutoHidden; }
    void SetAutoHidden(TScrollStyle Value);
    bool AutoStretch() const { return FAutoStretch; }
    void SetAutoStretch(bool Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool Value);
    bool ParentStyle() const { return FParentStyle; }
    void SetParentStyle(bool Value);
    // Follows the grid's fixed style while ParentStyle.
    TScrollBarStyle Style() const;
    void SetStyle(TScrollBarStyle Value);
    TScrollStyle ThumbBar() const { return FThumbBar; }
    void SetThumbBar(TScrollStyle Value);
    bool WinXPMode() const { return FWinXPMode; }
    void SetWinXPMode(bool Value);
    Q_INVOKABLE bool IsColorStored() const { return !FParentColor; }
    Q_INVOKABLE bool IsStyleStored() const { return !FParentStyle; }
    // Whether a style's bar of kind Bar is in Set (ssVertical, ssHorizontal).
    static bool Includes(TScrollStyle Set, TScrollStyle Bar) { return Set == ssBoth || Set == Bar; }

private:
    TScrollStyle FAutoHidden = ssHorizontal;
    bool FAutoStretch = true;
    TColor FColor = clBtnHighlight;
    bool FParentColor = true;
    bool FParentStyle = true;
    TScrollBarStyle FStyle = ssRegular;
    TScrollStyle FThumbBar = ssBoth;
    bool FWinXPMode = false;
};

}  // namespace PmGrids

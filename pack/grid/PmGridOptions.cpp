// The grid's option objects: defaults, clamps and the notification each
// setter sends its grid. A setter that leaves its value unchanged tells the
// grid nothing, so one change is one notification.

#include "pack/grid/PmGridOptions.h"
#include "pack/grid/PmGridColumns.h"
#include "pack/grid/PmGridHelpers.h"
#include "pack/grid/PmGrids.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"

namespace PmGrids {

// The grid given at construction is reported as the owner and may be null, which is why every
// setter below checks FGrid before it notifies.
TPersistent* TPmGridPersistent::GetOwner() const { return FGrid; }

// =====================================================================
// TPmGridFilter
// =====================================================================

TPmGridFilter::TPmGridFilter(TPmCustomDBGrid* AGrid) : TPmGridPersistent(AGrid), FColumns(new TList) {}

// The column list and the settings list are held by unique_ptr and are released with the object.
TPmGridFilter::~TPmGridFilter() = default;

void TPmGridFilter::Assign(TPersistent* Source)
{
    // A source of another type goes to the base Assign. A matching source is copied through the
    // setters, so each value that differs notifies this object's grid rather than the source's.
    // Active, the column list, the filter text and the settings text are not copied. The text is
    // rebuilt from this grid's columns only when SetFiltered sees a change.
    auto* source = DynamicAs<TPmGridFilter>(Source);
    if (!source) {
        TPersistent::Assign(Source);
        return;
    }
    SetAutoFilter(source->FAutoFilter);
    SetAutoFilters(source->FAutoFilters);
    SetAutoUpdate(source->FAutoUpdate);
    SetClauses(source->FClauses);
    SetDecimalSeparator(source->FDecimalSeparator);
    SetDropDownRows(source->FDropDownRows);
    SetDropDownWidth(source->FDropDownWidth);
    SetFiltered(source->FFiltered);
    SetOptions(source->FOptions);
    SetPeriods(source->FPeriods);
}

void TPmGridFilter::SetAutoFilter(bool Value)
{
    // Only the titles are repainted; the dataset filter is not touched.
    if (Value == FAutoFilter)
        return;
    FAutoFilter = Value;
    if (FGrid)
        FGrid->InvalidateTitles();
}

void TPmGridFilter::SetAutoFilters(TFilterStyles Value)
{
    if (Value == FAutoFilters)
        return;
    FAutoFilters = Value;
    if (FGrid)
        FGrid->InvalidateTitles();
}

void TPmGridFilter::SetAutoUpdate(bool Value)
{
    // Switching this on or off both ask the grid to update its filter.
    if (Value == FAutoUpdate)
        return;
    FAutoUpdate = Value;
    if (FGrid)
        FGrid->UpdateFilter();
}

// fcNoFilter is forced into the set, with no equality check and no notification. For example,
// {fcEqual} is stored as {fcEqual, fcNoFilter}.
void TPmGridFilter::SetClauses(TPmGridFilterClauses Value) { FClauses = Value | fcNoFilter; }

// As with Clauses: {fpToday} is stored as {fpToday, fpNoPeriod}.
void TPmGridFilter::SetPeriods(TPmGridFilterPeriods Value) { FPeriods = Value | fpNoPeriod; }

void TPmGridFilter::SetFiltered(bool Value)
{
    if (Value == FFiltered)
        return;
    FFiltered = Value;
    // The text is rebuilt before the grid is told, because FullFilter reads FFilterText. Switching
    // off therefore hands the grid an empty column part, and the column list is emptied too.
    UpdateFilterText();
    if (FGrid) {
        FGrid->UpdateFilter();
        FGrid->InvalidateTitles();
    }
}

// Works in two passes. The first lists every filtered column, including those with empty text. The
// second joins the non-empty texts: "A=1", "", "B>2" gives "(A=1)" and then "(A=1) AND (B>2)".
// Without Filtered or a grid, both the list and the text stay empty.
void TPmGridFilter::UpdateFilterText()
{
    FColumns->Clear();
    FFilterText.clear();
    if (!FFiltered || !FGrid)
        return;
    TPmGridColumns* columns = FGrid->Columns();
    for (int i = 0; i < columns->Count(); ++i)
        if (columns->Columns(i)->Filtered())
            FColumns->Add(columns->Columns(i));
    for (int i = 0; i < FColumns->Count(); ++i) {
        const QString& text = static_cast<TPmColumn*>(FColumns->Items(i))->FilterText();
        if (text.isEmpty())
            continue;
        FFilterText = FFilterText.isEmpty() ? QStringLiteral("(%1)").arg(text)
                                            : QStringLiteral("%1 AND (%2)").arg(FFilterText, text);
    }
}

// With filter text "(A=1) AND (B>2)", JoinFilter(true, "X=1") gives "(X=1) AND (A=1) AND (B>2)".
// If AFiltered is false or Filter is empty, the column text alone is returned, which may be empty.
QString TPmGridFilter::JoinFilter(bool AFiltered, const QString& Filter) const
{
    if (!AFiltered || Filter.isEmpty())
        return FFilterText;
    if (FFilterText.isEmpty())
        return Filter;
    return QStringLiteral("(%1) AND %2").arg(Filter, FFilterText);
}

QString TPmGridFilter::FullFilter() const
{
    return FGrid ? JoinFilter(FGrid->Filtered(), FGrid->Filter()) : FFilterText;
}

void TPmGridFilter::FilterChanged()
{
    // While the lock is held the change is dropped, not queued. A batching caller must call
    // FilterChanged after EndFilterChange, as ClearAutoFilter does.
    if (FFilterChangeLock)
        return;
    UpdateFilterText();
    if (FGrid)
        FGrid->FilterChanged();
}

// Only the stale pointer is removed; FilterText is not rebuilt here.
void TPmGridFilter::ColumnDestroyed(TPmColumn* Column) { FColumns->Remove(Column); }

// An empty Part or a missing grid does nothing. The lock makes any FilterChanged set off by the
// per-column clears return at once, so a run over many columns gives one rebuild and one grid
// notification at the end. Columns without a filter are skipped.
void TPmGridFilter::ClearAutoFilter(TFilterStyles Part)
{
    if (!Part || !FGrid)
        return;
    bool cleared = false;
    BeginFilterChange();
    try {
        TPmGridColumns* columns = FGrid->Columns();
        for (int i = 0; i < columns->Count(); ++i) {
            TPmColumn* column = columns->Columns(i);
            if (!column->Filtered())
                continue;
            if (Part.testFlag(fsFilterList) && column->FilterList()->Count() > 0) {
                // The clear is bracketed so the list reports one update rather than one per
                // removed item.
                column->FilterList()->BeginUpdate();
                column->FilterList()->Clear();
                column->FilterList()->EndUpdate();
                cleared = true;
            }
            if (Part.testFlag(fsFilterForm) && !column->FilterText().isEmpty()) {
                column->SetFilterText(QString());
                cleared = true;
            }
        }
    } catch (...) {
        // The lock is released on an exception, but nothing is announced for the columns already
        // cleared.
        EndFilterChange();
        throw;
    }
    EndFilterChange();
    if (cleared)
        FilterChanged();
}

// State true ORs Part in and false masks it out. The result goes through the setter, so an
// unchanged set sends nothing: switching fsFilterForm off in {fsFilterList, fsFilterForm} leaves
// {fsFilterList}.
void TPmGridFilter::SwitchAutoFilters(TFilterStyles Part, bool State)
{
    SetAutoFilters(State ? FAutoFilters | Part : FAutoFilters & ~Part);
}

void TPmGridFilter::SwitchClauses(TPmGridFilterClauses Part, bool State)
{
    // Switching fcNoFilter off has no effect, because SetClauses adds it back.
    SetClauses(State ? FClauses | Part : FClauses & ~Part);
}

void TPmGridFilter::SwitchOptions(TPmGridFilterOptions Part, bool State)
{
    SetOptions(State ? FOptions | Part : FOptions & ~Part);
}

void TPmGridFilter::SwitchPeriods(TPmGridFilterPeriods Part, bool State)
{
    SetPeriods(State ? FPeriods | Part : FPeriods & ~Part);
}

TStrings* TPmGridFilter::Settings() const
{
    // The list is created on first access, even through a const object, since the pointer is
    // mutable.
    if (!FSettings)
        FSettings.reset(new TStringList);
    return FSettings.get();
}

void TPmGridFilter::SetSettings(TStrings* Value)
{
    // Value's lines are copied into this object's own list before they are applied.
    Settings()->Assign(Value);
    ApplySettings();
}

void TPmGridFilter::ApplySettings() {}

// =====================================================================
// TPmGridSearch
// =====================================================================

TPmGridSearch::TPmGridSearch(TPmCustomDBGrid* AGrid) : TPmGridPersistent(AGrid), FList(new TStringList) {}

TPmGridSearch::~TPmGridSearch() = default;

void TPmGridSearch::Assign(TPersistent* Source)
{
    auto* source = DynamicAs<TPmGridSearch>(Source);
    if (!source) {
        TPersistent::Assign(Source);
        return;
    }
    SetActive(source->FActive);
    SetColor(source->FColor);
    SetIncremental(source->FIncremental);
    SetListWidth(source->FListWidth);
    SetOptions(source->FOptions);
    SetPanelColor(source->FPanelColor);
    SetPanelOnTop(source->FPanelOnTop);
    SetText(source->FText);
    SetVisibleOptions(source->FVisibleOptions);
}

void TPmGridSearch::SetActive(bool Value)
{
    if (Value == FActive)
        return;
    FActive = Value;
    // A repaint is needed only when there is text whose matches could be highlighted.
    if (FGrid && !FText.isEmpty())
        FGrid->Invalidate();
}

void TPmGridSearch::SetColor(TColor Value)
{
    if (Value == FColor)
        return;
    FColor = Value;
    // Repaints only while matches are highlighted (Visible).
    if (FGrid && Visible())
        FGrid->Invalidate();
}

void TPmGridSearch::SetIncremental(bool Value)
{
    if (Value == FIncremental)
        return;
    FIncremental = Value;
    if (FGrid && !FText.isEmpty())
        FGrid->Invalidate();
}

// Closing and reopening rebuilds the panel with the new width, placement or options. A hidden
// panel is left alone and picks up the values when it is next shown.
void TPmGridSearch::ReshowPanel()
{
    if (FGrid && FGrid->SearchPanelVisible()) {
        FGrid->CloseSearchPanel();
        FGrid->ShowSearchPanel();
    }
}

void TPmGridSearch::SetListWidth(int Value)
{
    // The value is clamped before the equality check. For example, 0 gives 104, -5 gives 104, 50
    // gives 80 and 120 stays 120. Setting 0 while the width is already 104 sends nothing.
    if (Value <= 0)
        Value = 104;
    else if (Value < 80)
        Value = 80;
    if (Value == FListWidth)
        return;
    FListWidth = Value;
    ReshowPanel();
}

void TPmGridSearch::SetOptions(TPmSearchOptions Value)
{
    if (Value == FOptions)
        return;
    // changed holds only the flipped bits, and wasFiltering is read before the store. The rows are
    // refiltered when soFilterRows itself flips, or when a matching option flips while filtering
    // was on. For example, with text "abc" and soFilterRows set, toggling soCaseSensitive
    // refilters; without soFilterRows it only repaints, and only if Visible.
    const TPmSearchOptions changed = Value ^ FOptions;
    const bool wasFiltering = FilterActive();
    FOptions = Value;
    if (!FGrid)
        return;
    if (changed.testFlag(soFilterRows)
        || (wasFiltering && (changed & (soCaseSensitive | soWholeWords | soCurrentCol))))
        FGrid->FilterChanged();
    if (Visible())
        FGrid->Invalidate();
}

void TPmGridSearch::SwitchOptions(TPmSearchOptions Part, bool State)
{
    SetOptions(State ? FOptions | Part : FOptions & ~Part);
}

TColor TPmGridSearch::DefaultPanelColor() const { return TColor(clBtnFace); }

void TPmGridSearch::SetPanelColor(TColor Value)
{
    if (Value == FPanelColor)
        return;
    FPanelColor = Value;
    if (FGrid && FGrid->SearchPanelVisible())
        FGrid->UpdateSearchPanel();
}

void TPmGridSearch::SetPanelOnTop(bool Value)
{
    if (Value == FPanelOnTop)
        return;
    FPanelOnTop = Value;
    ReshowPanel();
}

void TPmGridSearch::SetPanelVisible(bool Value)
{
    // Stored with no equality check, so setting true again shows the panel again. During loading
    // or design only the flag is kept.
    FPanelVisible = Value;
    if (!FGrid || FGrid->IsLoading() || FGrid->IsDesigning())
        return;
    if (Value)
        FGrid->ShowSearchPanel();
    else
        FGrid->CloseSearchPanel();
}

void TPmGridSearch::SetText(const QString& Value)
{
    if (Value == FText)
        return;
    FText = Value;
    if (!FGrid)
        return;
    // An empty text still notifies when rows are filtered, so the search filter is lifted.
    if (FOptions.testFlag(soFilterRows))
        FGrid->FilterChanged();
    if (FActive || FIncremental)
        FGrid->Invalidate();
}

void TPmGridSearch::SetVisibleOptions(TPmSearchOptions Value)
{
    // soSkipMessage is removed before the comparison, so setting it alone changes nothing and
    // sends nothing.
    Value &= ~TPmSearchOptions(soSkipMessage);
    if (Value == FVisibleOptions)
        return;
    FVisibleOptions = Value;
    ReshowPanel();
}

void TPmGridSearch::SwitchVisibleOptions(TPmSearchOptions Part, bool State)
{
    SetVisibleOptions(State ? FVisibleOptions | Part : FVisibleOptions & ~Part);
}

// =====================================================================
// TPmGridSettings
// =====================================================================

TPmGridSettings::TPmGridSettings(TPmCustomDBGrid* AGrid) : TPmGridPersistent(AGrid), FLayout(new TStringList) {}

TPmGridSettings::~TPmGridSettings() = default;

void TPmGridSettings::Assign(TPersistent* Source)
{
    // Plain field copies: unlike the other option objects this notifies nothing, and the layout
    // lines are not copied.
    auto* source = DynamicAs<TPmGridSettings>(Source);
    if (!source) {
        TPersistent::Assign(Source);
        return;
    }
    FActive = source->FActive;
    FExeName = source->FExeName;
    FFileName = source->FFileName;
    FIniFile = source->FIniFile;
    FOptions = source->FOptions;
    FSection = source->FSection;
}

void TPmGridSettings::SwitchOptions(TPmSettingsOptions Part, bool State)
{
    SetOptions(State ? FOptions | Part : FOptions & ~Part);
}

QString TPmGridSettings::DefaultSection() const
{
    if (!FGrid)
        return QString();
    QString path = FGrid->Name();
    // The walk prefixes owner names until it meets an owner without a name. For example, grid
    // "Grid1" on "Form1", whose own owner is unnamed, gives "Form1.Grid1". An unnamed grid on an
    // unnamed owner falls back to the class name.
    for (TComponent* owner = FGrid->Owner(); owner && !owner->Name().isEmpty(); owner = owner->Owner())
        path = owner->Name() + u'.' + path;
    return path.isEmpty() ? FGrid->ClassName() : path;
}

QString TPmGridSettings::Section() const { return FSection.isEmpty() ? DefaultSection() : FSection; }

void TPmGridSettings::SetSection(const QString& Value)
{
    // The default is stored as empty, so Section() recomputes it from the current names. Setting
    // "Form1.Grid1" while that is the default stores "".
    FSection = Value == DefaultSection() ? QString() : Value;
}

void TPmGridSettings::LoadSettings() {}
void TPmGridSettings::SaveSettings() {}
bool TPmGridSettings::OpenIniFile(TCustomIniFile*& IniFile) { return false; }

void TPmGridSettings::DoLayout(TStrings* Layout, bool Apply)
{
    // Forwards to the grid's OnLayout handler when one is assigned; Apply is passed through
    // unchanged.
    if (FGrid && FGrid->OnLayout)
        FGrid->OnLayout(FGrid, Layout, Apply);
}

// =====================================================================
// TPmGridTreeView
// =====================================================================

TPmGridTreeView::TPmGridTreeView(TPmCustomDBGrid* AGrid) : TPmGridPersistent(AGrid) {}

void TPmGridTreeView::Assign(TPersistent* Source)
{
    // Goes through the setters, so ColumnNames and ParentFields are normalized against this grid's
    // dataset. OpenToLevel always reapplies ShowToLevel.
    auto* source = DynamicAs<TPmGridTreeView>(Source);
    if (!source) {
        TPersistent::Assign(Source);
        return;
    }
    SetAutoActive(source->FAutoActive);
    SetAutoUpdate(source->FAutoUpdate);
    SetCellExpand(source->FCellExpand);
    SetColumnNames(source->FColumnNames);
    SetOpenToLevel(source->FOpenToLevel);
    SetParentFields(source->FParentFields);
    SetRowLevelFieldName(source->FRowLevelFieldName);
    SetRowOrderFieldName(source->FRowOrderFieldName);
    SetRowOrderFieldSize(source->FRowOrderFieldSize);
    SetRowStateFieldName(source->FRowStateFieldName);
}

void TPmGridTreeView::SetAutoActive(bool Value)
{
    if (Value == FAutoActive)
        return;
    FAutoActive = Value;
    // Tree mode is re-decided after every change of this flag.
    ActivationChanged();
}

void TPmGridTreeView::SetAutoUpdate(bool Value)
{
    if (Value == FAutoUpdate)
        return;
    FAutoUpdate = Value;
    // The grid is asked to update only when this is switched on; switching it off just stops
    // further updates.
    if (Value && FGrid)
        FGrid->UpdateTreeView(false);
}

QString TPmGridTreeView::NormalizeNames(const QString& Value) const
{
    // Each name that matches a dataset field is replaced by that field's own FieldName, and
    // unknown names are kept as given. The list is joined with ';', so the setters' change checks
    // compare one spelling.
    QStringList names = SplitNames(Value, true);
    TDataSet* dataSet = FGrid ? FGrid->DataSet() : nullptr;
    if (dataSet)
        for (QString& name : names)
            if (TField* field = dataSet->FindField(name))
                name = field->FieldName();
    return names.join(u';');
}

void TPmGridTreeView::UpdateExpandBoxes(const QString& Names, bool State)
{
    if (!FGrid)
        return;
    // Whole names only: "Name" must not pick "FirstName", nor "ID" "ParentID".
    TPmGridColumns* columns = FGrid->Columns();
    for (int i = 0; i < columns->Count(); ++i) {
        TPmColumn* column = columns->Columns(i);
        // NamesContain tests whole names in the list.
        if (NamesContain(Names, column->FieldName()))
            column->SetExpandBoxTree(State);
    }
}

void TPmGridTreeView::SetColumnNames(const QString& Value)
{
    const QString names = NormalizeNames(Value);
    if (names == FColumnNames)
        return;
    // The old columns lose their boxes before the new ones gain them. A column named in both lists
    // is set false and then true.
    if (FActive)
        UpdateExpandBoxes(FColumnNames, false);
    FColumnNames = names;
    if (FActive)
        UpdateExpandBoxes(FColumnNames, true);
}

QString TPmGridTreeView::KeyFields() const { return FGrid ? FGrid->KeyFields() : QString(); }

void TPmGridTreeView::SetKeyFields(const QString& Value)
{
    if (FGrid)
        FGrid->SetKeyFields(Value);
}

void TPmGridTreeView::SetOpenToLevel(int Value)
{
    // Values below -1 become -1, meaning no limit. There is no equality check, so the same level
    // is applied again.
    FOpenToLevel = std::max(Value, -1);
    ShowToLevel(FOpenToLevel);
}

void TPmGridTreeView::SetParentFields(const QString& Value)
{
    const QString names = NormalizeNames(Value);
    // Normalized first, so a respelling of the same fields does not re-decide tree mode.
    if (names == FParentFields)
        return;
    FParentFields = names;
    ActivationChanged();
}

void TPmGridTreeView::SetRowLevelFieldName(const QString& Value)
{
    // The default name, compared without case, is stored as empty. For example, "rowlevel" is
    // stored as "" and the getter returns "RowLevel".
    FRowLevelFieldName = Value.compare(DefaultRowLevelFieldName(), Qt::CaseInsensitive) == 0 ? QString() : Value;
}

void TPmGridTreeView::SetRowOrderFieldName(const QString& Value)
{
    FRowOrderFieldName = Value.compare(DefaultRowOrderFieldName(), Qt::CaseInsensitive) == 0 ? QString() : Value;
}

void TPmGridTreeView::SetRowStateFieldName(const QString& Value)
{
    FRowStateFieldName = Value.compare(DefaultRowStateFieldName(), Qt::CaseInsensitive) == 0 ? QString() : Value;
}

void TPmGridTreeView::SetRowOrderFieldSize(int Value)
{
    // 0 or less takes the default, then the floor is 20. For example, -1 gives 80 and 10 gives 20.
    if (Value <= 0)
        Value = DefaultRowOrderFieldSize();
    FRowOrderFieldSize = std::max(Value, 20);
}

int TPmGridTreeView::Level() const
{
    // Reads 0 unless tree mode is on, the field was found, and the grid and its link are active.
    if (!FActive || !FRowLevel || !FGrid || !FGrid->DataLink()->Active())
        return 0;
    return FRowLevel->AsInteger();
}

int TPmGridTreeView::RowState() const
{
    if (!FActive || !FRowState || !FGrid || !FGrid->DataLink()->Active())
        return 0;
    return FRowState->AsInteger();
}

// =====================================================================
// TPmGridStyle
// =====================================================================

void TPmGridStyle::Assign(TPersistent* Source)
{
    auto* source = DynamicAs<TPmGridStyle>(Source);
    if (!source) {
        TPersistent::Assign(Source);
        return;
    }
    FDataRowSpace = source->FDataRowSpace;
    FHeaderRowSpace = source->FHeaderRowSpace;
    FTitleColMargin = source->FTitleColMargin;
    FTitleRowSpace = source->FTitleRowSpace;
    FTotalColMargin = source->FTotalColMargin;
    FTotalRowSpace = source->FTotalRowSpace;
    // The style is forced to vsCustom so the setter's equality check cannot skip a preset source:
    // a preset is reapplied and announced. A custom source makes SetVisualStyle return at once, so
    // the copied numbers stay and the next line announces them.
    FVisualStyle = vsCustom;
    SetVisualStyle(source->FVisualStyle);
    if (source->FVisualStyle == vsCustom)
        StyleChanged(true);
}

void TPmGridStyle::StyleChanged(bool Custom)
{
    // The custom and preset paths both end here in the same relayout and editor repaint.
    if (FGrid) {
        FGrid->LayoutChanged();
        FGrid->InvalidateEditor();
    }
}

void TPmGridStyle::SetSpace(int& Field, int Value)
{
    // Any change of a number makes the style custom. For example, under vsXPStyle,
    // SetDataRowSpace(6) sets vsCustom, and IsCustom then lets all six numbers be stored.
    if (Value == Field)
        return;
    Field = Value;
    FVisualStyle = vsCustom;
    StyleChanged(true);
}

void TPmGridStyle::ApplyPreset(TVisualStyle Preset)
{
    // Only the two presets write numbers; vsCustom and vsDefault leave them as they are.
    if (Preset == vsStandard) {
        FDataRowSpace = 3;
        FHeaderRowSpace = 4;
        FTitleColMargin = 0;
        FTitleRowSpace = 4;
        FTotalColMargin = 0;
        FTotalRowSpace = 4;
    } else if (Preset == vsXPStyle) {
        FDataRowSpace = 4;
        FHeaderRowSpace = 8;
        FTitleColMargin = 1;
        FTitleRowSpace = 8;
        FTotalColMargin = 0;
        FTotalRowSpace = 8;
    }
}

void TPmGridStyle::SetVisualStyle(TVisualStyle Value)
{
    // vsDefault is reapplied even when it is already set, so setting it again re-reads the grid's
    // theming. It resolves to vsXPStyle when themed and to vsStandard otherwise, while
    // FVisualStyle itself stays vsDefault.
    if (Value == FVisualStyle && Value != vsDefault)
        return;
    FVisualStyle = Value;
    if (Value == vsCustom)
        return;
    TVisualStyle preset = Value;
    if (Value == vsDefault)
        preset = FGrid && FGrid->IsGridThemed() ? vsXPStyle : vsStandard;
    ApplyPreset(preset);
    StyleChanged(false);
}

// =====================================================================
// TPmScrollProp
// =====================================================================

TPmScrollProp::TPmScrollProp(TPmCustomDBGrid* AGrid) : TPmGridPersistent(AGrid) {}

void TPmScrollProp::Assign(TPersistent* Source)
{
    auto* source = DynamicAs<TPmScrollProp>(Source);
    if (!source) {
        TPersistent::Assign(Source);
        return;
    }
    SetAutoHidden(source->FAutoHidden);
    SetAutoStretch(source->FAutoStretch);
    // The color and the style are copied only from a source that does not inherit them, because
    // SetColor and SetStyle clear the parent flag. The parent flags are copied afterwards.
    if (!source->FParentColor)
        SetColor(source->FColor);
    SetParentColor(source->FParentColor);
    if (!source->FParentStyle)
        SetStyle(source->FStyle);
    SetParentStyle(source->FParentStyle);
    SetThumbBar(source->FThumbBar);
    SetWinXPMode(source->FWinXPMode);
}

void TPmScrollProp::SetAutoHidden(TScrollStyle Value)
{
    if (Value == FAutoHidden)
        return;
    FAutoHidden = Value;
    if (FGrid)
        FGrid->UpdateScrollBar();
}

void TPmScrollProp::SetAutoStretch(bool Value)
{
    if (Value == FAutoStretch)
        return;
    FAutoStretch = Value;
    // Stretch mode is switched off and on again so the grid recomputes it under the new setting.
    // This happens only when stretching is on and a horizontal bar can show.
    if (FGrid && FGrid->StretchMode()
        && (FGrid->ScrollBars() == ssHorizontal || FGrid->ScrollBars() == ssBoth)) {
        FGrid->SetStretchMode(false);
        FGrid->SetStretchMode(true);
    }
}

void TPmScrollProp::SetColor(TColor Value)
{
    // An explicit color ends inheritance; nothing is sent to the grid.
    FParentColor = false;
    FColor = Value;
}

void TPmScrollProp::SetParentColor(bool Value)
{
    if (Value == FParentColor)
        return;
    FParentColor = Value;
    // Inheriting again resets the stored color to clBtnHighlight, which IsColorStored then leaves
    // unwritten.
    if (Value)
        FColor = clBtnHighlight;
}

void TPmScrollProp::SetParentStyle(bool Value) { FParentStyle = Value; }

// The grid's fixed style chooses the bars' look: raised styles keep regular
// bars, the soft-edged ones flat bars, the flat ones bars that light up
// under the mouse.
TScrollBarStyle TPmScrollProp::Style() const
{
    // With ParentStyle off, or without a grid, the style set through SetStyle is returned.
    if (!FParentStyle || !FGrid)
        return FStyle;
    switch (FGrid->FixedStyle()) {
    case fsDefault:
    case fsSoft:
        return ssRegular;
    case fsNice:
    case fsGreat:
    case fsFine:
        return ssFlat;
    case fsFlat:
    case fsGray:
    case fsMild:
        return ssHotTrack;
    }
    // Reached only for a fixed style not listed in the switch.
    return FStyle;
}

void TPmScrollProp::SetStyle(TScrollBarStyle Value)
{
    FParentStyle = false;
    FStyle = Value;
}

void TPmScrollProp::SetThumbBar(TScrollStyle Value)
{
    if (Value == FThumbBar)
        return;
    FThumbBar = Value;
    if (FGrid)
        FGrid->UpdateScrollBar();
}

void TPmScrollProp::SetWinXPMode(bool Value)
{
    if (Value == FWinXPMode)
        return;
    FWinXPMode = Value;
    // Skipped while the grid loads; the new value is kept for later.
    if (FGrid && !FGrid->IsLoading())
        FGrid->UpdateScrollBar();
}

}  // namespace PmGrids

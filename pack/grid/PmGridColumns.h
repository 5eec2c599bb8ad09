#pragma once
// Unit PmGrids, the column model: TPmColumn with its title (TPmColumnTitle)
// and report settings (TPmColumnReport), in the collection TPmGridColumns
// owned by one grid.
//
// A column binds one field of the grid's dataset (or none) to one grid column
// and answers the grid's questions: its width, texts, colours, whether it is
// showing, its place among the sorted columns. It never paints. Most values
// follow a default derived from the field or the grid until they are set;
// AssignedValues records what was set, and only that is stored, so default
// columns follow the dataset while customised ones keep what was chosen.
//
// Changes are reported through the collection: a change of one column
// (Changed(false)) repaints that column, a change of the collection
// (Changed(true)) makes the grid lay itself out again.

#include "pack/grid/PmGridTotals.h"
#include "pack/grid/PmGridTypes.h"
#include "platform/rtl/Collection.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Types.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/Menus.h"

#include <QString>
#include <memory>

class TDataSet;
class TField;

namespace PmGrids {

class TPmColumn;
class TPmCustomDBGrid;
class TPmGridColumns;

// The captions of the automatic columns; a program may translate them
// before it builds its grids.
struct TPmGridTexts
{
    static QString AutoNumberCaption;  // "No."
    static QString AutoSelectCaption;  // "Select"
    static QString AutoExpandCaption;  // "Expand"
};

// ---- title ----

class TPmColumnTitle : public TPersistent
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(DB::TAlignment Alignment READ Alignment WRITE SetAlignment)
    PM_STORED(Alignment, IsAlignmentStored)
    Q_PROPERTY(bool AutoFilter READ AutoFilter WRITE SetAutoFilter)
    Q_PROPERTY(PmGrids::TFilterStyles AutoFilters READ AutoFilters WRITE SetAutoFilters)
    Q_PROPERTY(bool AutoToggle READ AutoToggle WRITE SetAutoToggle)
    Q_PROPERTY(bool Button READ Button WRITE SetButton)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    PM_STORED(Caption, IsCaptionStored)
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)
    PM_STORED(Color, IsColorStored)
    Q_PROPERTY(bool Ellipsis READ Ellipsis WRITE SetEllipsis)
    Q_PROPERTY(TFont* Font READ Font WRITE SetFont)
    PM_STORED(Font, IsFontStored)
    Q_PROPERTY(TPopupMenu* DropDownMenu READ DropDownMenu WRITE SetDropDownMenu)
    Q_PROPERTY(QString Header READ Header WRITE SetHeader)
    Q_PROPERTY(QString HeaderHint READ HeaderHint WRITE SetHeaderHint)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_PROPERTY(int ImageIndex READ ImageIndex WRITE SetImageIndex)
    Q_PROPERTY(PmGrids::TMarker Marker READ Marker WRITE SetMarker)
    Q_PROPERTY(int MarkerIndex READ MarkerIndex WRITE SetMarkerIndex)
    Q_PROPERTY(int OrderIndex READ OrderIndex WRITE SetOrderIndex STORED false)
    Q_PROPERTY(TPopupMenu* PopupMenu READ PopupMenu WRITE SetPopupMenu)
    Q_PROPERTY(PmGrids::TVAlignment VAlignment READ VAlignment WRITE SetVAlignment)
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE SetWordWrap)
    PM_DEFAULT(AutoFilter, 1)
    PM_DEFAULT(AutoFilters, [fsFilterList, fsFilterForm])
    PM_DEFAULT(AutoToggle, 1)
    PM_DEFAULT(Button, 1)
    PM_DEFAULT(Ellipsis, 1)
    PM_DEFAULT(ImageIndex, -1)
    PM_DEFAULT(Marker, tmNone)
    PM_DEFAULT(MarkerIndex, -1)
    PM_DEFAULT(VAlignment, tvCenter)
    PM_DEFAULT(WordWrap, 1)
public:
    explicit TPmColumnTitle(TPmColumn* AColumn);
    ~TPmColumnTitle() override;

    TPmColumn* Column() const { return FColumn; }
    void Assign(TPersistent* Source) override;
    TPersistent* GetOwner() const override;
    // Clears the assigned title values and returns every value to its default;
    // the column leaves the sort order.
    virtual void RestoreDefaults();

    // ---- derived defaults ----
    TAlignment DefaultAlignment() const { return taLeftJustify; }
    TColor DefaultColor() const;
    TFont* DefaultFont() const;
    QString DefaultCaption() const;

    // ---- values ----
    TAlignment Alignment() const;
    void SetAlignment(TAlignment Value);
    QString Caption() const;
    virtual void SetCaption(const QString& Value);
    TColor Color() const;
    void SetColor(TColor Value);
    TFont* Font() const;
    void SetFont(TFont* Value);
    bool AutoFilter() const { return FAutoFilter; }
    void SetAutoFilter(bool Value);
    TFilterStyles AutoFilters() const { return FAutoFilters; }
    void SetAutoFilters(TFilterStyles Value);
    void SwitchAutoFilters(TFilterStyles Part, bool State);
    bool AutoToggle() const { return FAutoToggle; }
    void SetAutoToggle(bool Value) { FAutoToggle = Value; }
    bool Button() const { return FButton; }
    void SetButton(bool Value);
    bool Ellipsis() const { return FEllipsis; }
    void SetEllipsis(bool Value);
    // Header rows above the caption, separated by "|"; a child column of an
    // expanded parent reads its parent's header and caption in front.
    QString Header() const;
    void SetHeader(const QString& Value);
    int HeaderRowCount() const;
    QString HeaderRows(int Index) const;
    QString HeaderHintRows(int Index) const;
    // The visible neighbour whose header row Index merges with this one's.
    TPmColumn* HeaderLeft(int Index) const;
    TPmColumn* HeaderRight(int Index) const;
    const QString& HeaderHint() const { return FHeaderHint; }
    void SetHeaderHint(const QString& Value) { FHeaderHint = Value; }
    const QString& Hint() const { return FHint; }
    void SetHint(const QString& Value) { FHint = Value; }
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    TVAlignment VAlignment() const { return FVAlignment; }
    void SetVAlignment(TVAlignment Value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);
    TPopupMenu* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(TPopupMenu* Value);
    TPopupMenu* DropDownMenu() const { return FDropDownMenu; }
    void SetDropDownMenu(TPopupMenu* Value);

    // ---- sort marker ----
    TMarker Marker() const { return FMarker; }
    void SetMarker(TMarker Value);
    // 0 ascending, 1 descending, 2 + 2k / 3 + 2k numbered k + 1.
    int MarkerIndex() const { return FMarkerIndex; }
    void SetMarkerIndex(int Value);
    int OrderIndex() const { return FMarkerIndex < 0 ? FMarkerIndex : FMarkerIndex / 2; }
    void SetOrderIndex(int Value);
    // A title click: toggles the marker by the grid's marker options.
    void ToggleMarker(bool NewOrder);

    Q_INVOKABLE bool IsAlignmentStored() const;
    Q_INVOKABLE bool IsCaptionStored() const;
    Q_INVOKABLE bool IsColorStored() const;
    Q_INVOKABLE bool IsFontStored() const;

private:
    friend class TPmColumn;
    friend class TPmGridColumns;
    friend class TPmCustomDBGrid;
    void Changed(bool AllItems);
    void FontChanged();
    void RefreshDefaultFont() const;
    TPmGridColumns* Columns() const;
    TPmCustomDBGrid* Grid() const;

    TPmColumn* FColumn;
    QString FCaption;
    std::unique_ptr<TFont> FFont;
    TColor FColor = clNone;
    TAlignment FAlignment = taLeftJustify;
    bool FButton = true;
    bool FEllipsis = true;
    TMarker FMarker = tmNone;
    QString FHeader;
    bool FWordWrap = true;
    TVAlignment FVAlignment = tvCenter;
    QString FHint;
    QString FHeaderHint;
    int FImageIndex = -1;
    int FMarkerIndex = -1;
    bool FAutoToggle = true;
    bool FAutoFilter = true;
    TFilterStyles FAutoFilters = TFilterStyles(fsFilterList | fsFilterForm);
    TPopupMenu* FPopupMenu = nullptr;
    TPopupMenu* FDropDownMenu = nullptr;
    int FFontLock = 0;  // refreshing the default copy is not an assignment
};

// ---- report settings ----

class TPmColumnReport : public TPersistent
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(bool AutoHeight READ AutoHeight WRITE SetAutoHeight)
    Q_PROPERTY(PmGrids::TDialogOptions DialogOptions READ DialogOptions WRITE SetDialogOptions)
    Q_PROPERTY(QString TotalMask READ TotalMask WRITE SetTotalMask)
    Q_PROPERTY(QString TotalText READ TotalText WRITE SetTotalText)
    Q_PROPERTY(PmGrids::TTotalType TotalType READ TotalType WRITE SetTotalType)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    PM_DEFAULT(AutoHeight, 0)
    PM_DEFAULT(DialogOptions, [doShowColumn, doItemEnabled])
    PM_DEFAULT(TotalType, ttNone)
    PM_DEFAULT(Visible, 1)
public:
    explicit TPmColumnReport(TPmColumn* AColumn) : FColumn(AColumn) {}

    TPmColumn* Column() const { return FColumn; }
    void Assign(TPersistent* Source) override;
    TPersistent* GetOwner() const override;
    virtual void RestoreDefaults();
    // The column is showing and printed.
    bool IsPrinted() const;

    bool AutoHeight() const { return FAutoHeight; }
    void SetAutoHeight(bool Value) { FAutoHeight = Value; }
    TDialogOptions DialogOptions() const { return FDialogOptions; }
    void SetDialogOptions(TDialogOptions Value) { FDialogOptions = Value; }
    const QString& TotalMask() const { return FTotalMask; }
    void SetTotalMask(const QString& Value) { FTotalMask = Value; }
    const QString& TotalText() const { return FTotalText; }
    void SetTotalText(const QString& Value) { FTotalText = Value; }
    TTotalType TotalType() const { return FTotalType; }
    void SetTotalType(TTotalType Value) { FTotalType = Value; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value) { FVisible = Value; }

private:
    TPmColumn* FColumn;
    bool FVisible = true;
    TTotalType FTotalType = ttNone;
    QString FTotalText;
    QString FTotalMask;
    bool FAutoHeight = false;
    TDialogOptions FDialogOptions = TDialogOptions(doShowColumn | doItemEnabled);
    int FAddition = 0;     // the report printer's working state
    bool FShowing = false;
};

// ---- column ----

class TPmColumn : public TCollectionItem
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(DB::TAlignment Alignment READ Alignment WRITE SetAlignment)
    PM_STORED(Alignment, IsAlignmentStored)
    Q_PROPERTY(bool AutoNumber READ AutoNumber WRITE SetAutoNumber)
    Q_PROPERTY(PmGrids::TPmColumnButtonStyle ButtonStyle READ ButtonStyle WRITE SetButtonStyle)
    Q_PROPERTY(PmGrids::TCalendarDepth CalendarDepth READ CalendarDepth WRITE SetCalendarDepth)
    Q_PROPERTY(Ui::TEditCharCase CharCase READ CharCase WRITE SetCharCase)
    Q_PROPERTY(bool CheckBox READ CheckBox WRITE SetCheckBox)
    Q_PROPERTY(PmGrids::TCheckBoxKind CheckBoxKind READ CheckBoxKind WRITE SetCheckBoxKind)
    Q_PROPERTY(PmGrids::TCheckBoxStyle CheckBoxStyle READ CheckBoxStyle WRITE SetCheckBoxStyle)
    Q_PROPERTY(bool CheckBoxThemed READ CheckBoxThemed WRITE SetCheckBoxThemed)
    Q_PROPERTY(PmGrids::TCheckBoxToggle CheckBoxToggle READ CheckBoxToggle WRITE SetCheckBoxToggle)
    Q_PROPERTY(QString CheckBoxValues READ CheckBoxValues WRITE SetCheckBoxValues)
    PM_STORED(CheckBoxValues, IsCheckBoxValuesStored)
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)
    PM_STORED(Color, IsColorStored)
    Q_PROPERTY(QChar DelimiterChar READ DelimiterChar WRITE SetDelimiterChar)
    Q_PROPERTY(bool DelimiterLine READ DelimiterLine WRITE SetDelimiterLine)
    Q_PROPERTY(QString DelimiterText READ DelimiterText WRITE SetDelimiterText)
    Q_PROPERTY(PmGrids::TDialogOptions DialogOptions READ DialogOptions WRITE SetDialogOptions)
    Q_PROPERTY(TPopupMenu* DropDownMenu READ DropDownMenu WRITE SetDropDownMenu)
    Q_PROPERTY(int DropDownRows READ DropDownRows WRITE SetDropDownRows)
    Q_PROPERTY(int DropDownWidth READ DropDownWidth WRITE SetDropDownWidth)
    Q_PROPERTY(bool EditMemo READ EditMemo WRITE SetEditMemo)
    Q_PROPERTY(QString EditorHint READ EditorHint WRITE SetEditorHint)
    Q_PROPERTY(bool Ellipsis READ Ellipsis WRITE SetEllipsis)
    Q_PROPERTY(bool ExpandBox READ ExpandBox WRITE SetExpandBox)
    Q_PROPERTY(PmGrids::TExpandBoxSize ExpandBoxSize READ ExpandBoxSize WRITE SetExpandBoxSize)
    Q_PROPERTY(bool ExpandBoxThemed READ ExpandBoxThemed WRITE SetExpandBoxThemed)
    Q_PROPERTY(PmGrids::TExpandBoxToggle ExpandBoxToggle READ ExpandBoxToggle WRITE SetExpandBoxToggle)
    Q_PROPERTY(bool ExpandBoxTree READ ExpandBoxTree WRITE SetExpandBoxTree)
    Q_PROPERTY(int ExpandCols READ ExpandCols WRITE SetExpandCols)
    Q_PROPERTY(bool Expanded READ OwnExpanded WRITE SetExpanded)
    Q_PROPERTY(PmGrids::TPmColumnExpandStyle ExpandStyle READ ExpandStyle WRITE SetExpandStyle)
    Q_PROPERTY(QString FieldName READ FieldName WRITE SetFieldName)
    Q_PROPERTY(TStrings* FilterList READ FilterList WRITE SetFilterList)
    PM_STORED(FilterList, IsFilterListStored)
    Q_PROPERTY(QString FilterText READ FilterText WRITE SetFilterText)
    Q_PROPERTY(TFont* Font READ Font WRITE SetFont)
    PM_STORED(Font, IsFontStored)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_PROPERTY(PmGrids::TImageDraw ImageDraw READ ImageDraw WRITE SetImageDraw)
    Q_PROPERTY(int ImageMargin READ ImageMargin WRITE SetImageMargin)
    Q_PROPERTY(int ImageOffsetX READ ImageOffsetX WRITE SetImageOffsetX)
    Q_PROPERTY(int ImageOffsetY READ ImageOffsetY WRITE SetImageOffsetY)
    Q_PROPERTY(TCustomImageList* Images READ Images WRITE SetImages)
    Q_PROPERTY(QString KeyField READ KeyField WRITE SetKeyField)
    Q_PROPERTY(PmGrids::TPmListOptions ListOptions READ ListOptions WRITE SetListOptions)
    Q_PROPERTY(QString LookupKeyField READ LookupKeyField WRITE SetLookupKeyField)
    Q_PROPERTY(QString LookupListFields READ LookupListFields WRITE SetLookupListFields)
    Q_PROPERTY(QString LookupListTitles READ LookupListTitles WRITE SetLookupListTitles)
    Q_PROPERTY(QString LookupListWidths READ LookupListWidths WRITE SetLookupListWidths)
    Q_PROPERTY(QString LookupParentField READ LookupParentField WRITE SetLookupParentField)
    Q_PROPERTY(QString LookupResultField READ LookupResultField WRITE SetLookupResultField)
    Q_PROPERTY(QString LookupTreeViewField READ LookupTreeViewField WRITE SetLookupTreeViewField)
    Q_PROPERTY(PmGrids::TMultiSelectText MultiSelectText READ MultiSelectText WRITE SetMultiSelectText)
    Q_PROPERTY(TStrings* PickList READ PickList WRITE SetPickList)
    PM_STORED(PickList, IsPickListStored)
    Q_PROPERTY(PmGrids::TPmPickOptions PickOptions READ PickOptions WRITE SetPickOptions)
    Q_PROPERTY(TStrings* PickText READ PickText WRITE SetPickText)
    PM_STORED(PickText, IsPickTextStored)
    Q_PROPERTY(QString PickTextFormat READ PickTextFormat WRITE SetPickTextFormat)
    Q_PROPERTY(TPopupMenu* PopupMenu READ PopupMenu WRITE SetPopupMenu)
    Q_PROPERTY(bool QuickDraw READ QuickDraw WRITE SetQuickDraw)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    PM_STORED(ReadOnly, IsReadOnlyStored)
    Q_PROPERTY(PmGrids::TPmColumnReport* Report READ Report WRITE SetReport)
    Q_PROPERTY(bool ShowBlob READ ShowBlob WRITE SetShowBlob)
    Q_PROPERTY(bool ShowEdit READ ShowEdit WRITE SetShowEdit)
    Q_PROPERTY(bool SuppressRTL READ SuppressRTL WRITE SetSuppressRTL)
    Q_PROPERTY(PmGrids::TPmColumnTitle* Title READ Title WRITE SetTitle)
    Q_PROPERTY(bool ToolTips READ ToolTips WRITE SetToolTips)
    Q_PROPERTY(PmGrids::TToolTipsWidth ToolTipsWidth READ ToolTipsWidth WRITE SetToolTipsWidth)
    Q_PROPERTY(PmGrids::TPmColumnTotalFields* TotalFields READ TotalFields WRITE SetTotalFields)
    Q_PROPERTY(PmGrids::TPmColumnTotalFooter* TotalFooter READ TotalFooter WRITE SetTotalFooter)
    Q_PROPERTY(PmGrids::TPmColumnTotalHeader* TotalHeader READ TotalHeader WRITE SetTotalHeader)
    Q_PROPERTY(PmGrids::TPmColumnTotalValues* TotalValues READ TotalValues WRITE SetTotalValues)
    PM_STORED(TotalValues, IsTotalValuesStored)
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
    Q_PROPERTY(TColor TransparentColor READ TransparentColor WRITE SetTransparentColor)
    Q_PROPERTY(PmGrids::TVAlignment VAlignment READ VAlignment WRITE SetVAlignment)
    Q_PROPERTY(bool Visible READ Visibility WRITE SetVisible)
    Q_PROPERTY(bool Wallpaper READ Wallpaper WRITE SetWallpaper)
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
    PM_STORED(Width, IsWidthStored)
    Q_PROPERTY(int WidthBase READ WidthBase WRITE SetWidthBase STORED false)
    Q_PROPERTY(int WidthMax READ WidthMax WRITE SetWidthMax)
    Q_PROPERTY(int WidthMin READ WidthMin WRITE SetWidthMin)
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE SetWordWrap)
    PM_DEFAULT(AutoNumber, 0)
    PM_DEFAULT(ButtonStyle, cbsAuto)
    PM_DEFAULT(CalendarDepth, cdDecade)
    PM_DEFAULT(CharCase, ecNormal)
    PM_DEFAULT(CheckBox, 0)
    PM_DEFAULT(CheckBoxKind, ckCheck)
    PM_DEFAULT(CheckBoxStyle, cbAuto)
    PM_DEFAULT(CheckBoxThemed, 0)
    PM_DEFAULT(CheckBoxToggle, ctOnCellClick)
    PM_DEFAULT(DelimiterChar, 44)
    PM_DEFAULT(DelimiterLine, 0)
    PM_DEFAULT(DialogOptions, [doShowColumn, doItemEnabled])
    PM_DEFAULT(DropDownRows, 0)
    PM_DEFAULT(DropDownWidth, 0)
    PM_DEFAULT(EditMemo, 1)
    PM_DEFAULT(Ellipsis, 1)
    PM_DEFAULT(ExpandBox, 0)
    PM_DEFAULT(ExpandBoxSize, ebLarge)
    PM_DEFAULT(ExpandBoxThemed, 0)
    PM_DEFAULT(ExpandBoxToggle, etOnCellClick)
    PM_DEFAULT(ExpandBoxTree, 0)
    PM_DEFAULT(ExpandCols, 0)
    PM_DEFAULT(Expanded, 1)
    PM_DEFAULT(ExpandStyle, cesAuto)
    PM_DEFAULT(ImageDraw, idCenter)
    PM_DEFAULT(ImageMargin, 0)
    PM_DEFAULT(ImageOffsetX, 0)
    PM_DEFAULT(ImageOffsetY, 0)
    PM_DEFAULT(ListOptions, [loAutoComplete, loAutoCloseEditor, loSelectNextValue, loAllowClearValue, loShowToday, loAllowChangeOrder, loAllowColumnResize])
    PM_DEFAULT(MultiSelectText, mstEllipsis)
    PM_DEFAULT(PickOptions, [poSelectPickText, poAcceptPickList])
    PM_DEFAULT(QuickDraw, 1)
    PM_DEFAULT(ShowBlob, 1)
    PM_DEFAULT(ShowEdit, 1)
    PM_DEFAULT(SuppressRTL, 0)
    PM_DEFAULT(ToolTips, 1)
    PM_DEFAULT(ToolTipsWidth, ttAutoWidth)
    PM_DEFAULT(Transparent, 0)
    PM_DEFAULT(TransparentColor, $1FFFFFFF)
    PM_DEFAULT(VAlignment, tvCenter)
    PM_DEFAULT(Visible, 1)
    PM_DEFAULT(Wallpaper, 0)
    PM_DEFAULT(WidthMax, -1)
    PM_DEFAULT(WidthMin, -1)
    PM_DEFAULT(WordWrap, 1)
public:
    Q_INVOKABLE explicit TPmColumn(TCollection* Collection);
    ~TPmColumn() override;

    // ---- place ----
    // The grid of the column's collection; nullptr outside a grid.
    TPmCustomDBGrid* Grid() const;
    TPmGridColumns* Columns() const;
    // Persistent (customised) columns are stored; default columns follow the dataset.
    bool Stored() const { return FStored; }
    void Assign(TPersistent* Source) override;
    // Every published value back to its default (see the column file).
    virtual void RestoreDefaults();
    void SetIndex(int Value) override;
    // Moves the column (a stored column with its group).
    void MoveTo(int ToIndex);
    TPmColumnValues AssignedValues() const { return FAssignedValues; }

    // ---- field ----
    const QString& FieldName() const { return FFieldName; }
    void SetFieldName(const QString& Value);
    // The bound field, looked up by name on first read.
    TField* Field() const;
    virtual void SetField(TField* Value);

    // ---- derived defaults ----
    TAlignment DefaultAlignment() const;
    TColor DefaultColor() const;
    TFont* DefaultFont() const;
    bool DefaultReadOnly() const;
    // Width from the field's display width and the title, clamped by the
    // grid's width limits; 64 without a grid.
    int DefaultWidth() const;
    int DesignedWidth() const { return FDesignedWidth < 0 ? DefaultWidth() : FDesignedWidth; }

    // ---- look ----
    TAlignment Alignment() const;
    virtual void SetAlignment(TAlignment Value);
    TColor Color() const;
    void SetColor(TColor Value);
    TFont* Font() const;
    void SetFont(TFont* Value);
    bool ReadOnly() const;
    virtual void SetReadOnly(bool Value);
    TPmColumnTitle* Title() const { return FTitle.get(); }
    void SetTitle(TPmColumnTitle* Value) { FTitle->Assign(Value); }
    TPmColumnReport* Report() const { return FReport.get(); }
    void SetReport(TPmColumnReport* Value) { FReport->Assign(Value); }
    TPmColumnTotalHeader* TotalHeader() const { return FTotalHeader.get(); }
    void SetTotalHeader(TPmColumnTotalHeader* Value) { FTotalHeader->Assign(Value); }
    TPmColumnTotalValues* TotalValues() const { return FTotalValues.get(); }
    void SetTotalValues(TPmColumnTotalValues* Value) { FTotalValues->Assign(Value); }
    TPmColumnTotalFields* TotalFields() const { return FTotalFields.get(); }
    void SetTotalFields(TPmColumnTotalFields* Value) { FTotalFields->Assign(Value); }
    TPmColumnTotalFooter* TotalFooter() const { return FTotalFooter.get(); }
    void SetTotalFooter(TPmColumnTotalFooter* Value) { FTotalFooter->Assign(Value); }
    // The total object of total row Index (header, values, fields, footer
    // from 0); nullptr where the column has none. Without a grid the header.
    TPmColumnTotal* TotalRows(int Index) const;
    // TotalRows(Index) when it holds a value (header, value or footer).
    TPmColumnTotalValue* TotalValueRows(int Index) const;
    // A total changed: its cells are repainted (nullptr: the layout follows).
    void TotalChanged(TPmColumnTotal* Total);
    Q_INVOKABLE bool IsTotalValuesStored() const;

    // ---- width ----
    // The shown width: assigned or derived; -(grid line width) when the
    // column is not showing, so the grid collapses it.
    int Width() const;
    virtual void SetWidth(int Value);
    // Assigned or derived width, showing or not.
    int TrueWidth() const;
    int WidthBase() const;
    void SetWidthBase(int Value);
    int WidthMax() const { return FWidthMax; }
    void SetWidthMax(int Value);
    int WidthMin() const { return FWidthMin; }
    void SetWidthMin(int Value);
    // Sets the field's DisplayWidth (characters) from a pixel width.
    void UpdateDisplayWidth(int Value);
    // The widest text among the buffered records (not the whole dataset).
    int OptimalWidth() const;

    // ---- visibility and the expand hierarchy ----
    // Own flag and every ancestor visible.
    bool Visible() const;
    void SetVisible(bool Value);
    // The own visible flag, ignoring the parents.
    bool Visibility() const { return FVisible; }
    bool Expandable() const;
    // Own flag and expandable.
    bool Expanded() const;
    bool OwnExpanded() const { return FExpanded; }
    void SetExpanded(bool Value);
    // Visible, not expanded, every ancestor expanded: occupies a grid column.
    bool Showing() const;
    int ExpandCols() const { return FExpandCols; }
    void SetExpandCols(int Value);
    TPmColumn* ParentColumn() const { return FParentColumn; }
    int Depth() const;
    // Index of the last column of this column's group.
    int ExpandIndex() const;
    int ExpandWidth() const;

    // ---- texts ----
    QString DisplayText() const;
    QString EditText() const;
    void SetEditText(const QString& Value);
    QString GetMultiSelectDisplayText(const QString& Text) const;
    QString GetDelimiter() const;

    // ---- check boxes and expand boxes ----
    bool CheckBox() const { return FCheckBox; }
    void SetCheckBox(bool Value);
    TCheckBoxKind CheckBoxKind() const { return FCheckBoxKind; }
    void SetCheckBoxKind(TCheckBoxKind Value);
    TCheckBoxStyle CheckBoxStyle() const { return FCheckBoxStyle; }
    void SetCheckBoxStyle(TCheckBoxStyle Value);
    bool CheckBoxThemed() const { return FCheckBoxThemed; }
    void SetCheckBoxThemed(bool Value);
    TCheckBoxToggle CheckBoxToggle() const { return FCheckBoxToggle; }
    void SetCheckBoxToggle(TCheckBoxToggle Value) { FCheckBoxToggle = Value; }
    const QString& CheckBoxValues() const { return FCheckBoxValues; }
    void SetCheckBoxValues(const QString& Value);
    QString CheckedText() const;
    QString UncheckedText() const;
    bool IsCheckBoxValue(bool Checked) const;
    // 1 checked, 0 unchecked, 2 grayed.
    int CheckBoxState() const;
    // The glyph index; -1 when out of range of the image count (ImageCount
    // < 0: the grid's own glyph strips).
    int CheckBoxImageIndex(bool Themed, int ImageCount = -1) const;
    bool ExpandBox() const { return FExpandBox; }
    void SetExpandBox(bool Value);
    bool ExpandBoxTree() const { return FExpandBoxTree; }
    void SetExpandBoxTree(bool Value);
    TExpandBoxSize ExpandBoxSize() const { return FExpandBoxSize; }
    void SetExpandBoxSize(TExpandBoxSize Value);
    bool ExpandBoxThemed() const { return FExpandBoxThemed; }
    void SetExpandBoxThemed(bool Value);
    TExpandBoxToggle ExpandBoxToggle() const { return FExpandBoxToggle; }
    void SetExpandBoxToggle(TExpandBoxToggle Value) { FExpandBoxToggle = Value; }
    virtual bool IsExpandableBox() const;
    virtual bool IsExpandedBox() const;
    int ExpandBoxImageIndex(bool Themed, int ImageCount = -1) const;
    // Writes the checked or unchecked text (or inverts the row selection of
    // a column without field).
    void ToggleCheckBoxValue();
    // Runs the grid's cell expand handler with the box shown expanded.
    virtual void ToggleExpandBox();
    // The image index of the current cell: the box glyph, 0 or 1 for a
    // Boolean, or the text read as an integer (-1 when none).
    int ImageIndex() const;
    // The tree level of the current row (0 outside tree mode).
    int ImageLevel() const;

    // ---- images ----
    TImageDraw ImageDraw() const { return FImageDraw; }
    void SetImageDraw(TImageDraw Value);
    int ImageMargin() const { return FImageMargin; }
    void SetImageMargin(int Value);
    int ImageOffsetX() const { return FImageOffsetX; }
    void SetImageOffsetX(int Value);
    int ImageOffsetY() const { return FImageOffsetY; }
    void SetImageOffsetY(int Value);
    // The images of the cells (not owned): the cell shows image ImageIndex()
    // through the grid's OnCalcImageIndex; the grid forgets a freed list.
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    TColor TransparentColor() const { return FTransparentColor; }
    void SetTransparentColor(TColor Value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    bool Wallpaper() const { return FWallpaper; }
    void SetWallpaper(bool Value);

    // ---- plain look settings ----
    bool AutoNumber() const { return FAutoNumber; }
    void SetAutoNumber(bool Value);
    TPmColumnButtonStyle ButtonStyle() const { return FButtonStyle; }
    void SetButtonStyle(TPmColumnButtonStyle Value);
    TCalendarDepth CalendarDepth() const { return FCalendarDepth; }
    void SetCalendarDepth(TCalendarDepth Value) { FCalendarDepth = Value; }
    TEditCharCase CharCase() const { return FCharCase; }
    void SetCharCase(TEditCharCase Value) { FCharCase = Value; }
    QChar DelimiterChar() const { return FDelimiterChar; }
    void SetDelimiterChar(QChar Value);
    bool DelimiterLine() const { return FDelimiterLine; }
    void SetDelimiterLine(bool Value);
    const QString& DelimiterText() const { return FDelimiterText; }
    void SetDelimiterText(const QString& Value);
    TDialogOptions DialogOptions() const { return FDialogOptions; }
    void SetDialogOptions(TDialogOptions Value) { FDialogOptions = Value; }
    int DropDownRows() const { return FDropDownRows; }
    void SetDropDownRows(int Value);
    int DropDownWidth() const { return FDropDownWidth; }
    void SetDropDownWidth(int Value);
    bool EditMemo() const { return FEditMemo; }
    void SetEditMemo(bool Value) { FEditMemo = Value; }
    const QString& EditorHint() const { return FEditorHint; }
    void SetEditorHint(const QString& Value) { FEditorHint = Value; }
    bool Ellipsis() const { return FEllipsis; }
    void SetEllipsis(bool Value);
    TPmColumnExpandStyle ExpandStyle() const { return FExpandStyle; }
    void SetExpandStyle(TPmColumnExpandStyle Value);
    const QString& Hint() const { return FHint; }
    void SetHint(const QString& Value) { FHint = Value; }
    TMultiSelectText MultiSelectText() const { return FMultiSelectText; }
    void SetMultiSelectText(TMultiSelectText Value);
    bool QuickDraw() const { return FQuickDraw; }
    void SetQuickDraw(bool Value);
    bool ShowBlob() const { return FShowBlob; }
    void SetShowBlob(bool Value);
    bool ShowEdit() const { return FShowEdit; }
    void SetShowEdit(bool Value);
    bool SuppressRTL() const { return FSuppressRTL; }
    void SetSuppressRTL(bool Value);
    bool ToolTips() const { return FToolTips; }
    void SetToolTips(bool Value);
    TToolTipsWidth ToolTipsWidth() const { return FToolTipsWidth; }
    void SetToolTipsWidth(TToolTipsWidth Value);
    TVAlignment VAlignment() const { return FVAlignment; }
    void SetVAlignment(TVAlignment Value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);
    TPopupMenu* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(TPopupMenu* Value);
    TPopupMenu* DropDownMenu() const { return FDropDownMenu; }
    void SetDropDownMenu(TPopupMenu* Value);
    // Whether the in-place editor may open on this column.
    virtual bool CanShowEditor() const;
    // Check box columns hot-track their cells.
    virtual bool HasHotCell() const { return FCheckBox; }

    // ---- pick lists ----
    TStrings* PickList() const;
    void SetPickList(TStrings* Value);
    TStrings* PickText() const;
    void SetPickText(TStrings* Value);
    const QString& PickTextFormat() const { return FPickTextFormat; }
    void SetPickTextFormat(const QString& Value);
    TPmPickOptions PickOptions() const { return FPickOptions; }
    void SetPickOptions(TPmPickOptions Value);
    void SwitchPickOptions(TPmPickOptions Part, bool State);
    TPmListOptions ListOptions() const { return FListOptions; }
    void SetListOptions(TPmListOptions Value);
    void SwitchListOptions(TPmListOptions Part, bool State);
    bool MultiSelectList() const;
    // The value and text of pick list line ListIndex through PickTextFormat
    // ("%1:s - %0:s": text, " - ", value, when the format is empty).
    QString FormatPickText(int ListIndex) const;
    // The list the editor offers: PickList, PickText or the formatted texts.
    TStrings* PickData() const;
    // As PickData, also formatted under poFormatListOnly.
    TStrings* PickDataList() const;
    bool PickDataActive() const;
    // The position of the current value in PickDataList, -1 when absent.
    int PickIndex() const;
    // The distinct non-empty edit texts of a field (the column's by default)
    // over its whole dataset become the pick list.
    void LoadPickList(TField* PickListField = nullptr, bool Sorted = false);
    // Pairs of value and text from two fields of one dataset.
    void LoadPickText(TField* PickListField, TField* PickTextField, bool Sorted = false);
    bool CalendarActive() const;

    // ---- lookup settings ----
    TPmLookupColumn LookupColumn() const;
    bool LookupActive() const { return LookupColumn() != lcNotDefined; }
    TDataSet* LookupDataSet() const;
    void SetLookupDataSet(TDataSet* Value);
    QString KeyField() const;
    void SetKeyField(const QString& Value);
    QString LookupKeyField() const;
    void SetLookupKeyField(const QString& Value);
    QString LookupResultField() const;
    void SetLookupResultField(const QString& Value);
    QString LookupListFields() const;
    void SetLookupListFields(const QString& Value);
    const QString& LookupListTitles() const { return FLookupListTitles; }
    void SetLookupListTitles(const QString& Value) { FLookupListTitles = Value; }
    const QString& LookupListWidths() const { return FLookupListWidths; }
    void SetLookupListWidths(const QString& Value) { FLookupListWidths = Value; }
    const QString& LookupParentField() const { return FLookupParentField; }
    void SetLookupParentField(const QString& Value);
    const QString& LookupTreeViewField() const { return FLookupTreeViewField; }
    void SetLookupTreeViewField(const QString& Value);

    // ---- filter ----
    TStrings* FilterList() const;
    void SetFilterList(TStrings* Value);
    TStrings* FilterData() const;
    const QString& FilterText() const { return FFilterText; }
    void SetFilterText(const QString& Value);
    // A filter list or filter text is set.
    bool Filtered() const;
    // The title shows a button: expand/collapse, a drop-down or the filter.
    bool ShowsTitleButton() const;
    // The auto-filter may act on this column.
    bool AutoFilterApplies() const;
    // Tells the grid's filter object that this column's filter changed.
    virtual void FilterListChanged();

    // ---- storage rules ----
    Q_INVOKABLE bool IsAlignmentStored() const;
    Q_INVOKABLE bool IsCheckBoxValuesStored() const;
    Q_INVOKABLE bool IsColorStored() const;
    Q_INVOKABLE bool IsFilterListStored() const;
    Q_INVOKABLE bool IsFontStored() const;
    Q_INVOKABLE bool IsPickListStored() const;
    Q_INVOKABLE bool IsPickTextStored() const;
    Q_INVOKABLE bool IsReadOnlyStored() const;
    Q_INVOKABLE bool IsWidthStored() const;

protected:
    QString GetDisplayName() const override;
    virtual TPmColumnTitle* CreateTitle() { return new TPmColumnTitle(this); }
    virtual TPmColumnReport* CreateReport() { return new TPmColumnReport(this); }
    virtual TPmColumnTotalHeader* CreateTotalHeader() { return new TPmColumnTotalHeader(this); }
    virtual TPmColumnTotalValues* CreateTotalValues() { return new TPmColumnTotalValues(this); }
    virtual TPmColumnTotalFields* CreateTotalFields() { return new TPmColumnTotalFields(this); }
    virtual TPmColumnTotalFooter* CreateTotalFooter() { return new TPmColumnTotalFooter(this); }

private:
    friend class TPmColumnTitle;
    friend class TPmGridColumns;
    friend class TPmCustomDBGrid;
    void FontChanged();
    void RefreshDefaultFont() const;
    // Reports a change: of the collection (relayout) or of this column (repaint).
    void Report(bool AllItems) { Changed(AllItems); }
    // The field that supplies the column's text.
    TField* TextField() const;
    void ValidateImageDraw();
    void RecordWidth(int Value);
    QString NormalizeFieldNames(const QString& Value, TDataSet* DataSet, bool AllNames) const;
    bool IsDefaultColumn() const { return !FStored; }
    bool GridLinkActive() const;
    void DropPickData() { FPickData.reset(); }

    mutable TField* FField = nullptr;
    QString FFieldName;
    TColor FColor = 0;
    int FWidth = 0;
    std::unique_ptr<TPmColumnTitle> FTitle;
    std::unique_ptr<TFont> FFont;
    mutable std::unique_ptr<TStringList> FPickList;
    TPopupMenu* FPopupMenu = nullptr;
    int FDropDownRows = 0;
    TPmColumnButtonStyle FButtonStyle = cbsAuto;
    TAlignment FAlignment = taLeftJustify;
    bool FReadonly = false;
    TPmColumnValues FAssignedValues;
    bool FVisible = true;
    bool FExpanded = true;
    bool FStored = true;
    bool FEllipsis = true;
    bool FShowBlob = true;
    bool FShowEdit = true;
    bool FWordWrap = true;
    TVAlignment FVAlignment = tvCenter;
    TImageDraw FImageDraw = idCenter;
    bool FQuickDraw = true;
    bool FTransparent = false;
    bool FWallpaper = false;
    int FWidthMax = -1;
    int FWidthMin = -1;
    int FImageMargin = 0;
    int FImageOffsetX = 0;
    int FImageOffsetY = 0;
    bool FCheckBox = false;
    bool FCheckBoxThemed = false;
    QString FCheckBoxValues;
    TCheckBoxToggle FCheckBoxToggle = ctOnCellClick;
    int FDesignedWidth = -1;
    int FBaseWidth = 64;
    Byte FLockWidth = 0;
    QString FHint;
    QString FEditorHint;
    bool FToolTips = true;
    TToolTipsWidth FToolTipsWidth = ttAutoWidth;
    TCustomImageList* FImages = nullptr;
    TColor FTransparentColor = clNone;
    mutable std::unique_ptr<TStringList> FPickText;
    QString FPickTextFormat;
    mutable std::unique_ptr<TStringList> FPickData;
    TPmPickOptions FPickOptions = TPmPickOptions(poSelectPickText | poAcceptPickList);
    TPmListOptions FListOptions = TPmListOptions(loAutoComplete | loAutoCloseEditor | loSelectNextValue
                                                 | loAllowClearValue | loShowToday | loAllowChangeOrder
                                                 | loAllowColumnResize);
    bool FSuppressRTL = false;
    bool FAutoNumber = false;
    bool FEditMemo = true;
    TPopupMenu* FDropDownMenu = nullptr;
    int FDropDownWidth = 0;
    int FExpandCols = 0;
    TPmColumnExpandStyle FExpandStyle = cesAuto;
    TPmColumn* FParentColumn = nullptr;
    TDialogOptions FDialogOptions = TDialogOptions(doShowColumn | doItemEnabled);
    TCheckBoxStyle FCheckBoxStyle = cbAuto;
    TCheckBoxKind FCheckBoxKind = ckCheck;
    TDataSet* FLookupDataSet = nullptr;
    QString FKeyField;
    QString FLookupKeyField;
    QString FLookupParentField;
    QString FLookupResultField;
    QString FLookupTreeViewField;
    QString FLookupListFields;
    QString FLookupListTitles;
    QString FLookupListWidths;
    std::unique_ptr<TPmColumnTotalHeader> FTotalHeader;
    std::unique_ptr<TPmColumnTotalValues> FTotalValues;
    std::unique_ptr<TPmColumnTotalFields> FTotalFields;
    std::unique_ptr<TPmColumnTotalFooter> FTotalFooter;
    TEditCharCase FCharCase = ecNormal;
    mutable std::unique_ptr<TStringList> FFilterData;
    mutable std::unique_ptr<TStringList> FFilterList;
    QString FFilterText;
    TCalendarDepth FCalendarDepth = cdDecade;
    bool FExpandBox = false;
    bool FExpandBoxTree = false;
    TExpandBoxSize FExpandBoxSize = ebLarge;
    bool FExpandBoxThemed = false;
    TExpandBoxToggle FExpandBoxToggle = etOnCellClick;
    QByteArray FExpandedRow;
    QChar FDelimiterChar = u',';
    bool FDelimiterLine = false;
    QString FDelimiterText;
    TMultiSelectText FMultiSelectText = mstEllipsis;
    std::unique_ptr<TPmColumnReport> FReport;
    int FFontLock = 0;
};

// ---- the collection ----

class TPmGridColumns : public TCollection
{
    Q_GADGET PM_OBJECT
public:
    // ColumnClass: TPmColumn or a descendant (nullptr for TPmColumn). AOwner
    // is the component that streams the collection when it is not the grid.
    TPmGridColumns(TPmCustomDBGrid* AGrid, TClass ColumnClass = nullptr, TComponent* AOwner = nullptr);
    ~TPmGridColumns() override;

    TPmCustomDBGrid* Grid() const { return FGrid; }
    // Whether the component holding the collection is being read from a stream.
    bool Reading() const;
    TPmColumn* Columns(int Index) const { return ItemAs<TPmColumn>(Index); }
    TPmColumn* operator[](int Index) const { return Columns(Index); }
    TPersistent* GetOwner() const override;

    // A persistent column.
    TPmColumn* Add();
    // A default column, made by the grid's layout from a field.
    TPmColumn* AddDefaultColumn();
    // The automatic columns, each inserted at index 0.
    TPmColumn* AddAutoNumber();
    TPmColumn* AddAutoSelect();
    TPmColumn* AddAutoExpand();
    // One persistent column per field of the dataset, children after their
    // object field, then the automatic columns the grid's options ask for.
    void RebuildColumns();
    void RestoreDefaults();
    void Assign(TPersistent* Source) override;
    void BeginDesignUpdate();
    void EndDesignUpdate();

    // csCustomized when the last column is stored.
    TDBGridColumnsState State() const;
    void SetState(TDBGridColumnsState Value);

    // ---- sort order ----
    // At most this many columns are sorted at once.
    static constexpr int MaxOrderCount = 9;
    // The sorted columns in sort order.
    TList* Order() const { return FOrder.get(); }
    int OrderCount() const { return FOrder->Count(); }
    TPmColumn* OrderColumns(int Index) const { return static_cast<TPmColumn*>(FOrder->Items(Index)); }
    void RemoveMarkers();
    void UpdateMarkers();

    // The column bound to a field name (case-insensitive), nullptr when none.
    TPmColumn* FindColumn(const QString& FieldName) const;
    // Recomputes every column's parent in the expand hierarchy.
    void UpdateParents();

protected:
    void Update(TCollectionItem* Item) override;
    void Notify(TCollectionItem* Item, TCollectionNotification Action) override;
    QString PropName() const override { return QStringLiteral("Columns"); }

private:
    friend class TPmColumn;
    friend class TPmColumnTitle;
    TPmCustomDBGrid* FGrid;
    TComponent* FOwner;
    std::unique_ptr<TList> FOrder;
    int FDesignUpdate = 0;
    std::unique_ptr<TStringList> FSettings;
};

// Streams a column layout to and from a column file.
class TPmColumnsWrapper : public TComponent
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(PmGrids::TPmGridColumns* Columns READ Columns)
    Q_PROPERTY(QString OrderFields READ OrderFields WRITE SetOrderFields)
public:
    Q_INVOKABLE explicit TPmColumnsWrapper(TComponent* AOwner = nullptr);
    ~TPmColumnsWrapper() override;

    TPmGridColumns* Columns() const { return FColumns.get(); }
    const QString& OrderFields() const { return FOrderFields; }
    void SetOrderFields(const QString& Value) { FOrderFields = Value; }

private:
    std::unique_ptr<TPmGridColumns> FColumns;
    QString FOrderFields;
};

}  // namespace PmGrids

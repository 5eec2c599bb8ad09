#pragma once
// Unit PmGrids, the totals: the four total objects of a column (the total
// header, the collection of total values, the total fields and the total
// footer), the grid-wide settings TPmGridTotals and the second data link
// that feeds the total fields rows.
//
// Each total object keeps its assigned values (cvTotalColor,
// cvTotalCaption, cvTotalAlignment, cvTotalFont) over defaults derived from
// its column and grid, and is stored only where it differs from them. What a
// total computes and how a value becomes text is PmGridTotalsCalc.h; when
// the grid computes is PmGridTotalRows.cpp.

#include "pack/grid/PmGridSelection.h"
#include "pack/grid/PmGridTotalsCalc.h"
#include "pack/grid/PmGridTypes.h"
#include "platform/db/DataLink.h"
#include "platform/rtl/Collection.h"
#include "platform/rtl/Reflection.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/ImgList.h"

#include <memory>

class TCustomImageList;
class TDataSource;
class TField;

namespace PmGrids {

class TPmColumn;
class TPmCustomDBGrid;
class TPmGridTotals;

// What every total object of a column shares. Value rows live in their
// column's TotalValues collection; the header, fields and footer objects
// are made by the column without a collection and only point to it.
class TPmColumnTotal : public TCollectionItem
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(DB::TAlignment Alignment READ Alignment WRITE SetAlignment)
    PM_STORED(Alignment, IsAlignmentStored)
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)
    PM_STORED(Color, IsColorStored)
    Q_PROPERTY(bool Ellipsis READ Ellipsis WRITE SetEllipsis)
    Q_PROPERTY(TFont* Font READ Font WRITE SetFont)
    PM_STORED(Font, IsFontStored)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_PROPERTY(bool ToolTips READ ToolTips WRITE SetToolTips)
    Q_PROPERTY(PmGrids::TToolTipsWidth ToolTipsWidth READ ToolTipsWidth WRITE SetToolTipsWidth)
    Q_PROPERTY(PmGrids::TotalTypes::TTotalBox TotalBox READ TotalBox WRITE SetTotalBox)
    Q_PROPERTY(PmGrids::TVAlignment VAlignment READ VAlignment WRITE SetVAlignment)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE SetWordWrap)
    PM_DEFAULT(Ellipsis, 1)
    PM_DEFAULT(ToolTips, 1)
    PM_DEFAULT(ToolTipsWidth, ttAutoWidth)
    PM_DEFAULT(TotalBox, tbAuto)
    PM_DEFAULT(VAlignment, tvCenter)
    PM_DEFAULT(Visible, 1)
    PM_DEFAULT(WordWrap, 1)
public:
    // A total value row of a TPmColumnTotalValues collection.
    Q_INVOKABLE explicit TPmColumnTotal(TCollection* Collection);
    // A header, fields or footer object of AColumn.
    explicit TPmColumnTotal(TPmColumn* AColumn);
    ~TPmColumnTotal() override;

    TPmColumn* Column() const { return FColumn; }
    TPmCustomDBGrid* Grid() const;
    TPmColumnValues AssignedValues() const { return FAssignedValues; }

    // ---- derived defaults ----
    TAlignment DefaultAlignment() const;
    // The grid's Totals.Color; clBtnFace without a grid.
    TColor DefaultColor() const;
    // The grid's Totals.Font; the column's font without a grid.
    TFont* DefaultFont() const;

    // ---- values ----
    TAlignment Alignment() const;
    void SetAlignment(TAlignment Value);
    TColor Color() const;
    void SetColor(TColor Value);
    TFont* Font() const;
    void SetFont(TFont* Value) { FFont->Assign(Value); }
    const QString& Caption() const { return FCaption; }
    virtual void SetCaption(const QString& Value);
    bool Ellipsis() const { return FEllipsis; }
    void SetEllipsis(bool Value) { SetAndRepaint(FEllipsis, Value); }
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value) { SetAndRepaint(FWordWrap, Value); }
    TVAlignment VAlignment() const { return FVAlignment; }
    void SetVAlignment(TVAlignment Value) { SetAndRepaint(FVAlignment, Value); }
    const QString& Hint() const { return FHint; }
    void SetHint(const QString& Value) { FHint = Value; }
    bool ToolTips() const { return FToolTips; }
    void SetToolTips(bool Value) { SetAndRepaint(FToolTips, Value); }
    TToolTipsWidth ToolTipsWidth() const { return FToolTipsWidth; }
    void SetToolTipsWidth(TToolTipsWidth Value) { SetAndRepaint(FToolTipsWidth, Value); }
    // Into the grid's Totals.Images.
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value) { SetAndRepaint(FImageIndex, Value); }
    TComponent* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(TComponent* Value) { FPopupMenu = Value; }
    TTotalBox TotalBox() const { return FTotalBox; }
    void SetTotalBox(TTotalBox Value) { SetAndRepaint(FTotalBox, Value); }
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value) { SetAndRepaint(FVisible, Value); }
    TTotalResult TotalResult() const { return FTotalResult; }
    void SetTotalResult(TTotalResult Value);
    const QString& FieldName() const { return FFieldName; }
    void SetFieldName(const QString& Value);
    // The field of FieldName (the column's field for a data or computed
    // total without one), bound on first use; nullptr when none is found.
    TField* Field() const;
    // Forgets the bound field (the next read binds again).
    void UnbindFields() { FField = nullptr; }

    // What the cell shows (before the grid's OnTotalGetText).
    QString DisplayText() const { return GetDisplayText(); }

    // Forgets the assigned colour, alignment and font and returns the
    // other display values to their defaults (the caption stays).
    virtual void RestoreDefaults();
    void Assign(TPersistent* Source) override;
    TPersistent* GetOwner() const override;

    Q_INVOKABLE bool IsAlignmentStored() const;
    Q_INVOKABLE bool IsColorStored() const;
    Q_INVOKABLE bool IsFontStored() const;

protected:
    virtual QString GetDisplayText() const;
    // Repaints this total's cells.
    void Repaint();
    // The field or result changed: a computed total is computed again,
    // any other repainted.
    void Rebind();
    template <class T>
    void SetAndRepaint(T& Field, const T& Value)
    {
        if (Field == Value)
            return;
        Field = Value;
        Repaint();
    }

    TPmColumn* FColumn;
    QString FCaption;
    std::unique_ptr<TFont> FFont;
    TColor FColor = clBtnFace;
    TAlignment FAlignment = taLeftJustify;
    TPmColumnValues FAssignedValues;
    mutable TField* FField = nullptr;
    QString FFieldName;
    bool FEllipsis = true;
    bool FWordWrap = true;
    TVAlignment FVAlignment = tvCenter;
    QString FHint;
    bool FToolTips = true;
    TToolTipsWidth FToolTipsWidth = ttAutoWidth;
    int FImageIndex = -1;
    TComponent* FPopupMenu = nullptr;
    TTotalBox FTotalBox = tbAuto;
    TTotalResult FTotalResult = trCaption;
    bool FVisible = true;

private:
    void FontChanged();
    int FFontLock = 0;  // refreshing the default copy is not an assignment
};

// The fields rows of a column: one object shared by every fields row, each
// reading the totals data source's record of its row.
class TPmColumnTotalFields : public TPmColumnTotal
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(QString FieldName READ FieldName WRITE SetFieldName)
public:
    explicit TPmColumnTotalFields(TPmColumn* AColumn);
    void RestoreDefaults() override;
};

// A total that holds a value: a caption, a field value, or a computed
// aggregate formatted as text.
class TPmColumnTotalValue : public TPmColumnTotal
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(PmGrids::TotalTypes::TCalcApply CalcApply READ CalcApply WRITE SetCalcApply)
    Q_PROPERTY(PmGrids::TotalTypes::TCalcValue CalcValue READ CalcValue WRITE SetCalcValue)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    PM_STORED(Caption, IsCaptionStored)
    Q_PROPERTY(QString FieldName READ FieldName WRITE SetFieldName)
    Q_PROPERTY(QString Format READ Format WRITE SetFormat)
    Q_PROPERTY(bool FormatAsFloat READ FormatAsFloat WRITE SetFormatAsFloat)
    Q_PROPERTY(int ImageIndex READ ImageIndex WRITE SetImageIndex)
    Q_PROPERTY(PmGrids::TotalTypes::TNullValue NullValue READ NullValue WRITE SetNullValue)
    Q_PROPERTY(int TotalRecNo READ TotalRecNo WRITE SetTotalRecNo)
    Q_PROPERTY(PmGrids::TotalTypes::TTotalResult TotalResult READ TotalResult WRITE SetTotalResult)
    Q_PROPERTY(QString Value READ ValueText WRITE SetValueText)
    PM_STORED(Value, IsValueStored)
    PM_DEFAULT(CalcApply, caBoth)
    PM_DEFAULT(CalcValue, cvSum)
    PM_DEFAULT(FormatAsFloat, 0)
    PM_DEFAULT(ImageIndex, -1)
    PM_DEFAULT(NullValue, nvExclude)
    PM_DEFAULT(TotalRecNo, 1)
    PM_DEFAULT(TotalResult, trCaption)
public:
    Q_INVOKABLE explicit TPmColumnTotalValue(TCollection* Collection) : TPmColumnTotal(Collection) {}
    explicit TPmColumnTotalValue(TPmColumn* AColumn) : TPmColumnTotal(AColumn) {}

    // Writing a caption empties the value; writing a value shows it
    // formatted and forgets an assigned caption.
    void SetCaption(const QString& Value) override;
    const Variant& Value() const { return FValue; }
    void SetValue(const Variant& Value);
    QString ValueText() const { return FValue.IsEmpty() ? QString() : FValue.AsString(); }
    void SetValueText(const QString& Value) { SetValue(Value.isEmpty() ? Variant() : Variant(Value)); }
    const QString& Format() const { return FFormat; }
    void SetFormat(const QString& Value);
    bool FormatAsFloat() const { return FFormatAsFloat; }
    void SetFormatAsFloat(bool Value);
    TCalcApply CalcApply() const { return FCalcApply; }
    void SetCalcApply(TCalcApply Value);
    TCalcValue CalcValue() const { return FAccumulator.Kind; }
    void SetCalcValue(TCalcValue Value);
    TNullValue NullValue() const { return FAccumulator.Nulls; }
    void SetNullValue(TNullValue Value);
    // The record (from 1) of the totals data source a trTotalField total
    // reads; values below 1 become 1.
    int TotalRecNo() const { return FTotalRecNo; }
    void SetTotalRecNo(int Value) { SetAndRepaint(FTotalRecNo, std::max(Value, 1)); }

    // The text of a null value, for every total.
    static QString NullText;

    // The running aggregate and the records gathered so far.
    Variant& TempValue() { return FAccumulator.Value(); }
    int Counter() const { return FAccumulator.Counter(); }
    // One pass of a computation; false when the total does not take part.
    virtual bool CalcTotal(TCalcPass Pass, bool Selected);
    // The text of a value by Format (its "|" half for the selection state).
    virtual QString FormatValue(const Variant& AValue) const;

    void RestoreDefaults() override;
    void Assign(TPersistent* Source) override;
    Q_INVOKABLE bool IsCaptionStored() const;
    Q_INVOKABLE bool IsValueStored() const;

protected:
    QString GetDisplayText() const override;
    QString GetDisplayName() const override;
    // The computation changed what this total means: compute again.
    void Recalculate();

private:
    QString FFormat;
    bool FFormatAsFloat = false;
    Variant FValue;
    int FTotalRecNo = 1;
    TCalcApply FCalcApply = caBoth;
    TPmTotalAccumulator FAccumulator;
    bool FCurrencyField = false;  // the run's field shows money: gather currency
};

class TPmColumnTotalHeader : public TPmColumnTotalValue
{
    Q_GADGET PM_OBJECT
public:
    explicit TPmColumnTotalHeader(TPmColumn* AColumn) : TPmColumnTotalValue(AColumn) {}
};

class TPmColumnTotalFooter : public TPmColumnTotalValue
{
    Q_GADGET PM_OBJECT
public:
    explicit TPmColumnTotalFooter(TPmColumn* AColumn) : TPmColumnTotalValue(AColumn) {}
};

// The total value rows of a column; stored only when it holds items.
class TPmColumnTotalValues : public TCollection
{
    Q_GADGET PM_OBJECT
public:
    explicit TPmColumnTotalValues(TPmColumn* AColumn);

    TPmColumn* Column() const { return FColumn; }
    TPmColumnTotalValue* Add();
    TPmColumnTotalValue* Values(int Index) const { return ItemAs<TPmColumnTotalValue>(Index); }
    // Copies Value into the item at Index.
    void SetValues(int Index, TPmColumnTotalValue* Value) { Values(Index)->Assign(Value); }
    void RestoreDefaults();
    void UnbindFields();
    TPersistent* GetOwner() const override;

protected:
    void Update(TCollectionItem* Item) override;

private:
    TPmColumn* FColumn;
};

// ---- the grid's totals ----

// The link to the totals data source: a window of DataMaxRow records (all
// records for 0) whose rows are the total fields rows.
class TPmTotalDataLink : public TDataLink
{
    Q_GADGET PM_OBJECT
public:
    explicit TPmTotalDataLink(TPmGridTotals* ATotals) : FTotals(ATotals) {}
    // The window follows DataMaxRow and the dataset's record count.
    void ApplyBufferSize();

protected:
    void ActiveChanged() override;
    void DataSetChanged() override;
    void LayoutChanged() override;
    void RecordChanged(TField* Field) override;

private:
    TPmGridTotals* FTotals;
};

// Every record of the totals data source, from the first; nothing while
// the link is inactive.
class TPmGridTotalsEnumerator : public TPmBookmarkEnumerator
{
public:
    explicit TPmGridTotalsEnumerator(TPmGridTotals* ATotals) : FTotals(ATotals) {}
    TBookmark GetCurrent() const override;
    bool MoveNext() override;
    void Restart() override { FFirst = true; }

private:
    TPmGridTotals* FTotals;
    bool FFirst = true;
};

class TPmGridTotals : public TPersistent
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(PmGrids::TCheckBoxStyle BoxStyle READ BoxStyle WRITE SetBoxStyle)
    Q_PROPERTY(bool CalcValues READ CalcValues WRITE SetCalcValues)
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)
    PM_STORED(Color, IsColorStored)
    Q_PROPERTY(int DataMaxRow READ DataMaxRow WRITE SetDataMaxRow)
    Q_PROPERTY(TFont* Font READ Font WRITE SetFont)
    PM_STORED(Font, IsFontStored)
    Q_PROPERTY(TCustomImageList* Images READ Images WRITE SetImages)
    Q_PROPERTY(int LinesCount READ LinesCount WRITE SetLinesCount)
    Q_PROPERTY(TColor SelectedColor READ SelectedColor WRITE SetSelectedColor)
    PM_DEFAULT(BoxStyle, cbAuto)
    PM_DEFAULT(CalcValues, 1)
    PM_DEFAULT(DataMaxRow, 5)
    PM_DEFAULT(LinesCount, 1)
    PM_DEFAULT(SelectedColor, $20000000)  // clDefault
public:
    explicit TPmGridTotals(TPmCustomDBGrid* AGrid);
    ~TPmGridTotals() override;

    TPmCustomDBGrid* Grid() const { return FGrid; }
    TPmTotalDataLink* DataLink() const { return FDataLink.get(); }
    // Totals are shown (a total row kind is in the grid's OptionsEx).
    bool Visible() const;
    // Shown, or kept for the selection with dgSelectedAutoHidden.
    bool Active() const;

    TCheckBoxStyle BoxStyle() const { return FBoxStyle; }
    void SetBoxStyle(TCheckBoxStyle Value);
    // The master switch of the computation; switching it on computes.
    bool CalcValues() const { return FCalcValues; }
    void SetCalcValues(bool Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    // Fields rows at most; 0: every record of the totals data source.
    int DataMaxRow() const { return FDataMaxRow; }
    void SetDataMaxRow(int Value);
    // Raises "Circular datalinks are not allowed" for the grid's own source
    // and "Operation not allowed on a unidirectional dataset".
    TDataSource* DataSource() const;
    void SetDataSource(TDataSource* Value);
    // Follows the grid's font until assigned.
    TFont* Font() const;
    void SetFont(TFont* Value) { FFont->Assign(Value); }
    // Images of the total cells' ImageIndex (not owned).
    TCustomImageList* Images() const;
    void SetImages(TCustomImageList* Value);
    int LinesCount() const { return FLinesCount; }
    void SetLinesCount(int Value);
    TColor SelectedColor() const;
    void SetSelectedColor(TColor Value);
    // What a SelectedColor of clDefault paints: the grid's row selection
    // colour, or its cell selection colour on an opaque themed grid.
    TColor DefaultSelectedColor() const;

    // Whether rows or columns were selected when the selection last settled.
    bool SelectedRows() const { return FSelectedRows; }
    bool SelectedCols() const { return FSelectedCols; }
    void SetSelected(bool Rows, bool Cols) { FSelectedRows = Rows; FSelectedCols = Cols; }
    bool Selected() const { return FSelectedRows || FSelectedCols; }
    // Total fields rows: the records in the link's window.
    int FieldsRowCount() const;
    // The records of the totals data source (they move its cursor).
    std::unique_ptr<TPmBookmarkEnumerator> GetEnumerator();
    TPmBookmarkRange Rows() { return TPmBookmarkRange(GetEnumerator()); }

    Q_INVOKABLE bool IsColorStored() const;
    Q_INVOKABLE bool IsFontStored() const;
    void Assign(TPersistent* Source) override;
    TPersistent* GetOwner() const override;

private:
    friend class TPmTotalDataLink;
    void Relayout();
    void FontChanged();

    TPmCustomDBGrid* FGrid;
    std::unique_ptr<TFont> FFont;
    int FLinesCount = 1;
    std::unique_ptr<TPmTotalDataLink> FDataLink;
    int FDataMaxRow = 5;
    TCheckBoxStyle FBoxStyle = cbAuto;
    TColor FColor = clBtnFace;
    bool FCustomColor = false;
    bool FSelectedRows = false;
    bool FSelectedCols = false;
    bool FCalcValues = true;
    bool FFontAssigned = false;
    int FFontLock = 0;
};

}  // namespace PmGrids

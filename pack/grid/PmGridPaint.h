#pragma once
// Unit PmGrids, the look of the data-aware grid: the colour properties and
// their defaults, the fixed-cell and marker styles, the glyph lists, the
// gradient object and the painting events, held by TPmGridPainting, which
// TPmCustomDBGrid inherits beside the generic grid. The cell painters
// themselves are the grid's (PmGridPaint.cpp, PmGridPaintCells.cpp).
//
// Colour properties keep two sentinels: clDefault takes the computed
// default of the property (Default...Color()), clNone switches the feature
// off. Each DrawingOptions member is a switch over one colour property: on
// means the colour is not clNone.

#include "pack/grid/PmGridTypes.h"
#include "pack/look/PkGraph.h"
#include "platform/ui/Grids.h"
#include "platform/ui/ImgList.h"

#include <QRect>

#include <functional>
#include <memory>
#include <vector>

class TField;
class TGraphic;

namespace PmGrids {

class TPmColumn;
class TPmCustomDBGrid;

namespace Look {
Q_NAMESPACE

enum TFixedStyle { fsDefault, fsSoft, fsNice, fsFlat, fsGreat, fsGray, fsFine, fsMild };
Q_ENUM_NS(TFixedStyle)
enum TFixedTheme { ftNone, ftDefault, ftButtons, ftTabs };
Q_ENUM_NS(TFixedTheme)
enum TMarkerStyle {
    msAuto, msAutoGray, msDefault, msSoft, msRaisedDark, msRaisedGray, msRaisedMild, msLoweredDark,
    msLoweredGray, msLoweredMild, msFlat, msGray, msMild
};
Q_ENUM_NS(TMarkerStyle)
enum TMarkerTransparent { mtAuto, mtFalse, mtTrue };
Q_ENUM_NS(TMarkerTransparent)
enum TFocusRect { frAuto, frDefault, frGray, frMild, frNone };
Q_ENUM_NS(TFocusRect)
enum TListBorder { lbAuto, lbDefault, lbGray, lbMild };
Q_ENUM_NS(TListBorder)
enum THotButtons { hbAuto, hbNone, hbBump, hbTile, hbLowered, hbRaised };
Q_ENUM_NS(THotButtons)

enum TSystemStyleElement {
    sseFixed = 0x1, sseText = 0x2, sseButton = 0x4, sseMarker = 0x8, sseData = 0x10, sseFont = 0x20,
    sseClient = 0x40, sseSearch = 0x80
};
Q_ENUM_NS(TSystemStyleElement)
Q_DECLARE_FLAGS(TSystemStyleElements, TSystemStyleElement)
Q_FLAG_NS(TSystemStyleElements)

enum TGridDrawingOption {
    gdoHighlightText = 0x1, gdoDataColLines = 0x2, gdoDataRowLines = 0x4, gdoSelectedCell = 0x8,
    gdoSelectedRow = 0x10, gdoMultiSelected = 0x20, gdoTotalSelected = 0x40, gdoStripedRows = 0x80,
    gdoEditorColor = 0x100
};
Q_ENUM_NS(TGridDrawingOption)
Q_DECLARE_FLAGS(TGridDrawingOptions, TGridDrawingOption)
Q_FLAG_NS(TGridDrawingOptions)

// The selection state of a painted data cell.
enum TSelection { slCellSelected = 0x1, slRowSelected = 0x2, slMultiSelected = 0x4, slCellFixed = 0x8, slRowStriped = 0x10 };
Q_ENUM_NS(TSelection)
Q_DECLARE_FLAGS(TSelections, TSelection)
Q_FLAG_NS(TSelections)

}  // namespace Look

using namespace Look;

// The grid's gradient: a button gradient that also says which kinds of
// selected cells it paints.
class TPmGridGradient : public PkGraph::TPkGradientButton
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(PkGraph::TPkGradientCells Cells READ Cells WRITE SetCells)
public:
    Q_INVOKABLE explicit TPmGridGradient(TControl* Control = nullptr) : TPkGradientButton(Control) {}
};

// Whether List holds an image at Index. Indexes come from events,
// properties and field texts; none is drawn without passing here.
inline bool HasImage(const TCustomImageList* List, int Index)
{
    return List && Index >= 0 && Index < List->Count();
}

// The image a data cell shows: an image of a list, or a graphic.
struct TPmCellImage
{
    const TCustomImageList* Images = nullptr;
    int Index = -1;
    TGraphic* Graphic = nullptr;
    // A list image only when the index is inside the list.
    bool Assigned() const;
};

// ---- painting events ----

// Image index of a cell image (Column null: the indicator glyph); a handler
// that raises gives -1.
using TCalcImageIndexEvent = std::function<void(TObject* Sender, TPmColumn* Column, int& Index)>;
using TPaintColumnCellEvent =
    std::function<void(TObject* Sender, const TRect& Rect, int DataCol, TPmColumn* Column, bool Highlight,
                       TSelections Selections, TColor& Color, TFont* Font, TPmCellImage& Image)>;
using TDrawDataCellEvent = std::function<void(TObject* Sender, const TRect& Rect, TField* Field, TGridDrawState State)>;
using TDrawColumnCellEvent =
    std::function<void(TObject* Sender, const TRect& Rect, int DataCol, TPmColumn* Column, TGridDrawState State)>;
// The text of a total cell (Index: the total row from 0).
using TTotalGetTextEvent =
    std::function<void(TObject* Sender, TPmColumn* Column, int Index, QString& Text, TTextKind Kind)>;

// ---- search hits ----

// The search comparison: the position of Find in Text by the options (-1
// when absent) and the length of the hit in Text.
using TPmSearchPosFunc =
    std::function<int(const QString& Text, const QString& Find, TPmSearchOptions Options, int& Length)>;
// The comparison cell painting highlights hits with; the search panel
// installs its own. The default finds a case-insensitive substring (case
// kept with soCaseSensitive, whole words only with soWholeWords).
TPmSearchPosFunc& SearchComparison();
int DefaultSearchPos(const QString& Text, const QString& Find, TPmSearchOptions Options, int& Length);

// ---- text in cells ----

struct TPmCellText
{
    QString Text;
    TAlignment Alignment = taLeftJustify;
    bool Ellipsis = true;
    bool WordWrap = false;
    TVAlignment VAlignment = tvCenter;
    int MarginX = 2;  // horizontal margin
    int MarginY = 0;  // vertical margin, counted once above the first line
    bool RightToLeft = false;
    QString SearchText;
    TPmSearchOptions SearchOptions;
    TColor SearchColor = clNone;  // fills behind the first hit
};

// Draws text into Rect with the canvas's font: lines split at line breaks
// and, with WordWrap, at spaces to fit the width; as many lines as fit
// (at least one); the last one shortened with "..." when Ellipsis is set.
// Returns the rectangle of the first search hit, empty without one.
TRect DrawCellText(TCanvas* Canvas, const TRect& Rect, const TPmCellText& Text);

// ---- the look of the grid ----

class TPmGridPainting
{
public:
    TPmGridPainting();
    virtual ~TPmGridPainting();
    TPmGridPainting(const TPmGridPainting&) = delete;
    TPmGridPainting& operator=(const TPmGridPainting&) = delete;

    // ---- colours (clDefault: the default below; clNone: off) ----
    TColor HeaderColor() const { return FHeaderColor; }
    void SetHeaderColor(TColor Value);
    // Follows FixedColor until set to another colour.
    TColor FillerColor() const;
    void SetFillerColor(TColor Value);
    TColor StripeColor() const { return FStripeColor; }
    void SetStripeColor(TColor Value);
    TColor SelectionColor() const { return FSelectionColor; }
    void SetSelectionColor(TColor Value);
    TColor SelectRowColor() const { return FSelectRowColor; }
    void SetSelectRowColor(TColor Value);
    TColor SelectCellColor() const { return FSelectCellColor; }
    void SetSelectCellColor(TColor Value);
    TColor HighlightText() const { return FHighlightText; }
    void SetHighlightText(TColor Value);
    TColor DataColLineColor() const { return FDataColLineColor; }
    void SetDataColLineColor(TColor Value);
    TColor DataRowLineColor() const { return FDataRowLineColor; }
    void SetDataRowLineColor(TColor Value);
    TColor EditorColor() const { return FEditorColor; }
    void SetEditorColor(TColor Value);
    // The colour of total cells over selected rows (until the totals carry it).
    TColor TotalsSelectedColor() const { return FTotalsSelectedColor; }
    void SetTotalsSelectedColor(TColor Value);

    TGridDrawingOptions DrawingOptions() const;
    void SetDrawingOptions(TGridDrawingOptions Value);
    void SwitchDrawingOptions(TGridDrawingOptions Part, bool State);

    // ---- defaults of the colours ----
    TColor DefaultSelectCellColor() const;
    TColor DefaultSelectionColor() const;
    TColor DefaultSelectRowColor() const;
    TColor DefaultStripeColor() const { return cl3DLight; }
    TColor DefaultHighlightText() const { return clHighlightText; }
    TColor DefaultEditorColor() const { return clInfoBk; }
    TColor DefaultDataLineColor() const;
    // The colours in force: clDefault resolved, clNone kept.
    TColor UsedColor(TColor Value, TColor Default) const;

    // ---- fixed cells, markers, buttons ----
    TFixedStyle FixedStyle() const { return FFixedStyle; }
    void SetFixedStyle(TFixedStyle Value);
    TFixedTheme FixedTheme() const { return FFixedTheme; }
    void SetFixedTheme(TFixedTheme Value);
    TMarkerStyle MarkerStyle() const { return FMarkerStyle; }
    void SetMarkerStyle(TMarkerStyle Value);
    TMarkerTransparent MarkerTransparent() const { return FMarkerTransparent; }
    void SetMarkerTransparent(TMarkerTransparent Value);
    TFocusRect FocusRect() const { return FFocusRect; }
    void SetFocusRect(TFocusRect Value);
    TListBorder ListBorder() const { return FListBorder; }
    void SetListBorder(TListBorder Value);
    THotButtons HotButtons() const { return FHotButtons; }
    void SetHotButtons(THotButtons Value);
    TSystemStyleElements SystemStyleElements() const { return FSystemStyleElements; }
    void SetSystemStyleElements(TSystemStyleElements Value);
    // The colour of the lines between fixed cells.
    TColor FixedLineColor() const;
    // The marker style in force after msAuto, msAutoGray and the styles.
    TMarkerStyle EffectiveMarkerStyle() const;
    bool EffectiveMarkerTransparent() const;

    // ---- the filler cell ----
    // >= 0: image of TitleImages; < -1: indicator glyph |FillerIndex| - 2.
    int FillerIndex() const { return FFillerIndex; }
    void SetFillerIndex(int Value);
    bool FillerButton() const { return FFillerButton; }
    void SetFillerButton(bool Value);

    // ---- image lists (not owned) and the built-in glyph lists ----
    TCustomImageList* IndicatorImages() const { return FIndicatorImages; }
    void SetIndicatorImages(TCustomImageList* Value);
    TCustomImageList* TitleImages() const { return FTitleImages; }
    void SetTitleImages(TCustomImageList* Value);
    TCustomImageList* TitleMarkers() const { return FTitleMarkers; }
    void SetTitleMarkers(TCustomImageList* Value);
    TCustomImageList* TotalImages() const { return FTotalImages; }
    void SetTotalImages(TCustomImageList* Value);
    // The lists painting uses: the user's when assigned, else our glyphs
    // tinted to the effective styles.
    const TCustomImageList* Indicators() const;
    const TCustomImageList* Markers() const;
    const TCustomImageList* CheckBoxes() const { return FCheckBoxes.get(); }
    const TCustomImageList* ExpandBoxes() const { return FExpandBoxes.get(); }
    // Re-tints the indicator and marker glyphs when the effective style changed.
    void UpdateGlyphLists();

    // ---- the gradient ----
    TPmGridGradient* Gradient() const { return FGradient.get(); }
    void SetGradient(TPmGridGradient* Value) { FGradient->Assign(Value); }

    // ---- themes ----
    // A custom style or the platform theme paints the fixed cells.
    bool IsGridThemed(bool ForceThemed = false) const;
    // No custom visual styles exist on this platform.
    bool IsCustomStyle(TSystemStyleElements Elements = {}) const { return false; }
    // The platform's own style colours need the 6.2 generation's services.
    bool IsSystemStyle(TSystemStyleElements Elements = {}) const;
    bool IsSystemTheme() const;
    bool IsThemeTransparent() const;
    bool ThemesEnabled() const;
    // The gradient paints fixed and selected cells.
    bool IsGradientMode() const;

    // ---- painting entry points ----
    // Paints a data cell's content as the default painting does (image,
    // check box, expand box, text), for use in OnDrawColumnCell.
    void DefaultDrawColumnCell(const TRect& Rect, int DataCol, TPmColumn* Column, TGridDrawState State);
    void DefaultDrawDataCell(const TRect& Rect, TField* Field, TGridDrawState State);

    // ---- events ----
    TCalcImageIndexEvent OnCalcImageIndex;
    TPaintColumnCellEvent OnPaintColumnCell;
    TDrawDataCellEvent OnDrawDataCell;
    TDrawColumnCellEvent OnDrawColumnCell;
    TTotalGetTextEvent OnTotalGetText;

protected:
    // Whether the data cell is multi-selected (rows, columns or cells); the
    // selection lists answer it.
    virtual bool IsMultiSelected(int DataCol, int DataRow) const { return false; }
    // Whether the cell is highlighted: the focused current cell, the current
    // row with dgRowSelect, or a multi-selected cell.
    virtual bool HighlightCell(int DataCol, int DataRow, const QString& Value, TGridDrawState State) const;
    // The text of total row Index of Column (before OnTotalGetText).
    virtual QString GetTotalText(TPmColumn* Column, int Index, TTextKind Kind);

    // Pieces of a paint shared by the cell painters.
    // OnCalcImageIndex on Index; a handler that raises gives -1.
    int CallCalcImageIndex(TPmColumn* Column, int Index);
    // The image of the current row's cell of Column: the column's Images at
    // its image index through OnCalcImageIndex, else the check box or the
    // expand box glyph, else the picture of a graphic field (ShowBlob), else
    // none.
    TPmCellImage CellImage(TPmColumn* Column);
    // The picture a graphic field holds in the current row; null when it
    // holds none or it does not decode.
    TGraphic* BlobGraphic(TField* Field);
    // Forgets the image lists among the grid's own that are being freed.
    void ForgetImages(const TComponent* Gone);
    // A fixed cell's background: theme element, gradient, or plain with
    // the 3-D frame of FixedStyle.
    void FillFixed(TCanvas* Canvas, const TRect& Rect, TColor Color, TGridDrawState State, bool Title);
    // Draws the cell image in its band; returns the rectangle left for the
    // text (empty when the image fills the cell).
    TRect DrawCellImage(TCanvas* Canvas, const TRect& Rect, TPmColumn* Column, const TPmCellImage& Image);
    void DrawTitleButton(TCanvas* Canvas, const TRect& Rect, TPmColumn* Column, TGridDrawState State);
    void PaintTotalCell(TCanvas* Canvas, const TRect& Rect, TPmColumn* Column, int ACol, int Index);
    // Width of a title button: a square as wide as a scroll arrow, shared
    // by the painter and the mouse so a click lands on what is drawn.
    int TitleButtonWidth() const;
    void Changed(bool Layout);
    // Notes the lines right of and under a data cell in the colours the
    // line properties ask for (clNone: the cell's background).
    void NoteDataLines(const TRect& Rect, TColor Background);

    // Whether the grid paints as focused: it or its in-place editor has the
    // focus (typing in a cell does not make the grid look inactive).
    bool PaintFocused() const;
    // Header bands: each title cell of a group notes the band of the whole
    // group; once the cells are done each band is painted once across it,
    // its text centred on the group and no line between the cells through it.
    void NoteHeaderBand(const TRect& Rect, const QString& Text);
    void PaintHeaderBands(TCanvas* Canvas);
    struct THeaderBand
    {
        TRect Rect;
        QString Text;
    };
    std::vector<THeaderBand> FHeaderBands;

    // Lines painted over the generic grid's own once the cells are done.
    struct TLineFixup
    {
        QRect Rect;
        TColor Color;
    };
    std::vector<TLineFixup> FLineFixups;
    // The link's active record outside the painting of a data cell, which
    // moves it to the painted row for the moment.
    int FCurrentRecord = -1;

    // The grid's constructor hands the grid over once it exists; nothing
    // here may reach the grid before.
    void AttachGrid(TPmCustomDBGrid* AGrid);

private:
    TPmCustomDBGrid* Grid() { return FGrid; }
    const TPmCustomDBGrid* Grid() const { return FGrid; }
    void SetLookColor(TColor& Field, TColor Value, bool Layout);
    void SetImageList(TCustomImageList*& Field, TCustomImageList* Value);

    TPmCustomDBGrid* FGrid = nullptr;
    TColor FHeaderColor = clBtnFace;
    TColor FFillerColor = clBtnFace;
    bool FFillerCustom = false;
    TColor FStripeColor = clNone;
    TColor FSelectionColor = clDefault;
    TColor FSelectRowColor = clDefault;
    TColor FSelectCellColor = clDefault;
    TColor FHighlightText = clDefault;
    TColor FDataColLineColor = clDefault;
    TColor FDataRowLineColor = clDefault;
    TColor FEditorColor = clNone;
    TColor FTotalsSelectedColor = clDefault;
    TFixedStyle FFixedStyle = fsDefault;
    TFixedTheme FFixedTheme = ftDefault;
    TMarkerStyle FMarkerStyle = msAuto;
    TMarkerTransparent FMarkerTransparent = mtAuto;
    TFocusRect FFocusRect = frAuto;
    TListBorder FListBorder = lbAuto;
    THotButtons FHotButtons = hbAuto;
    TSystemStyleElements FSystemStyleElements =
        TSystemStyleElements(sseFixed | sseText | sseButton | sseMarker | sseData);
    int FFillerIndex = -7;
    bool FFillerButton = true;
    TCustomImageList* FIndicatorImages = nullptr;
    TCustomImageList* FTitleImages = nullptr;
    TCustomImageList* FTitleMarkers = nullptr;
    TCustomImageList* FTotalImages = nullptr;
    std::unique_ptr<TImageList> FIndicators;
    std::unique_ptr<TImageList> FMarkers;
    std::unique_ptr<TImageList> FCheckBoxes;
    std::unique_ptr<TImageList> FExpandBoxes;
    std::unique_ptr<TBitmap> FBlobGraphic;  // the picture of the blob cell being painted
    int FMarkersLook = -1;  // effective style and transparency the markers are tinted for
    std::unique_ptr<TPmGridGradient> FGradient;
};

}  // namespace PmGrids

Q_DECLARE_OPERATORS_FOR_FLAGS(PmGrids::Look::TSystemStyleElements)
Q_DECLARE_OPERATORS_FOR_FLAGS(PmGrids::Look::TGridDrawingOptions)
Q_DECLARE_OPERATORS_FOR_FLAGS(PmGrids::Look::TSelections)

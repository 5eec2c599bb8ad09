// Pieces the cell painters share: fixed-cell backgrounds, cell images and
// boxes, title buttons, total cells, the highlight rule and the default
// content painting for owner-drawn cells.

#include "pack/grid/PmGridPaint.h"
#include "pack/data/PmFields.h"
#include "pack/grid/PmGrids.h"
#include "pack/grid/PmGridColumns.h"
#include "pack/grid/PmGridTotals.h"
#include "pack/resources/PmGlyphs.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Colors.h"
#include "platform/ui/InplaceEdit.h"
#include "platform/ui/PainterScope.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QWidget>

namespace PmGrids {

int TPmGridPainting::CallCalcImageIndex(TPmColumn* Column, int Index)
{
    // Without a handler, the index passes through unchanged. With one, the handler gets the grid,
    // the column and Index, and Index is returned as it stands after the call.
    if (!OnCalcImageIndex)
        return Index;
    try {
        OnCalcImageIndex(Grid(), Column, Index);
    } catch (...) {
        // A failing handler shows no image rather than breaking the paint.
        return -1;
    }
    return Index;
}

// The image source is chosen in priority order: the column's own image list, then check-box
// glyphs, then expand-box glyphs, then a graphic blob. A column with none of these gets an empty
// TPmCellImage, which draws nothing.
TPmCellImage TPmGridPainting::CellImage(TPmColumn* Column)
{
    TPmCellImage image;
    if (const TCustomImageList* images = Column->Images()) {
        image.Images = images;
        image.Index = CallCalcImageIndex(Column, Column->ImageIndex());
    } else if (Column->CheckBox()) {
        image.Images = CheckBoxes();
        // The column turns its check state into an index of the check-box strip, given how many
        // glyphs the strip holds.
        image.Index = Column->CheckBoxImageIndex(false, image.Images->Count());
    } else if (Column->ExpandBox()) {
        // The handler may pick another of the three glyphs of the size.
        int glyph = !Column->IsExpandableBox() ? 2 : Column->IsExpandedBox() ? 1 : 0;
        const int asked = CallCalcImageIndex(Column, glyph);
        // Only answers from 0 to 2 are taken, so the -1 of a failing handler, or any out-of-range
        // value, keeps the computed glyph.
        if (asked >= 0 && asked <= 2)
            glyph = asked;
        image.Images = ExpandBoxes();
        // The strip holds three glyphs per box size. For example, expanded (1) at size 1 gives
        // index 1 + 3 = 4.
        image.Index = glyph + 3 * int(Column->ExpandBoxSize());
    } else if (Column->ShowBlob()) {
        image.Graphic = BlobGraphic(Column->Field());
    }
    return image;
}

TGraphic* TPmGridPainting::BlobGraphic(TField* Field)
{
    // No field, a field that is not ftGraphic, a null value, or data Qt cannot decode all give
    // nullptr, so the cell shows no image.
    if (!Field || Field->DataType() != ftGraphic || Field->IsNull())
        return nullptr;
    QImage picture;
    // A TPmBlobField decodes itself; any other field hands over its raw bytes with the graphic
    // header skipped before Qt reads them.
    if (const auto* blob = dynamic_cast<const PmFields::TPmBlobField*>(Field))
        blob->LoadToImage(picture);
    else
        picture = QImage::fromData(PmFields::SkipGraphicHeader(Field->AsBytes()));
    if (picture.isNull())
        return nullptr;
    // One bitmap is created once and overwritten on every call, so the returned pointer shows only
    // the most recent blob.
    if (!FBlobGraphic)
        FBlobGraphic = std::make_unique<TBitmap>();
    FBlobGraphic->SetImage(picture);
    return FBlobGraphic.get();
}

// A cell is highlighted when it has focus, or when it belongs to the current record in row-select
// mode and is selected; otherwise multi-selection decides.
bool TPmGridPainting::HighlightCell(int DataCol, int DataRow, const QString& Value, TGridDrawState State) const
{
    const TPmCustomDBGrid* grid = Grid();
    // Requiring an active data link stops FCurrentRecord from matching a row while no dataset is
    // open, so row-select highlighting applies only to a live current record.
    const bool currentRow = grid->DataLink()->Active() && DataRow == FCurrentRecord;
    if ((State & gdFocused) || (currentRow && (grid->Options() & dgRowSelect) && (State & gdSelected)))
        return true;
    return IsMultiSelected(DataCol, DataRow);
}

bool TPmGridPainting::PaintFocused() const
{
    const TPmCustomDBGrid* grid = Grid();
    const TInplaceEdit* editor = grid->InplaceEditor();
    // The grid counts as focused while its in-place editor has focus, so the focused look stays on
    // during editing.
    return grid->Focused() || (editor && editor->Focused());
}

void TPmGridPainting::NoteHeaderBand(const TRect& Rect, const QString& Text)
{
    // A band noted again with the same rectangle and text is kept only once, so PaintHeaderBands
    // draws it once.
    for (const THeaderBand& band : FHeaderBands)
        if (band.Rect == Rect && band.Text == Text)
            return;
    FHeaderBands.push_back({Rect, Text});
}

void TPmGridPainting::PaintHeaderBands(TCanvas* Canvas)
{
    TPmCustomDBGrid* grid = Grid();
    const int line = grid->GridLineWidth();
    for (const THeaderBand& band : FHeaderBands) {
        // The band is filled as an unpressed, non-hot title cell; it then gets the header font and
        // centred, wrapped text, like any title.
        FillFixed(Canvas, band.Rect, HeaderColor(), TGridDrawState(gdFixed), true);
        Canvas->Font()->Assign(grid->HeaderFont());
        TPmCellText text;
        text.Text = band.Text;
        text.Alignment = taCenter;
        text.WordWrap = true;
        DrawCellText(Canvas, band.Rect, text);
        // A grid line width of zero draws no rule under the band; otherwise the rule is as thick
        // as the grid lines and sits along the band's bottom edge.
        if (line > 0)
            Canvas->Painter()->fillRect(QRect(band.Rect.Left, band.Rect.Bottom, band.Rect.Width(), line),
                                        Canvas->ToQColor(FixedLineColor()));
    }
}

// The text comes only from OnTotalGetText; without a handler every total cell is empty, and with
// dgTotalDataBoxOnly that also keeps the cell from being boxed in PaintTotalCell.
QString TPmGridPainting::GetTotalText(TPmColumn* Column, int Index, TTextKind Kind)
{
    QString text;
    if (OnTotalGetText)
        OnTotalGetText(Grid(), Column, Index, text, Kind);
    return text;
}

// There are three paths: a themed grid asks the widget style to draw a header section; flat, gray
// and mild styles in gradient mode use the gradient; everything else gets a solid fill and, where
// both line options are set, a 3-D edge.
void TPmGridPainting::FillFixed(TCanvas* Canvas, const TRect& Rect, TColor Color, TGridDrawState State, bool Title)
{
    TPmCustomDBGrid* grid = Grid();
    QPainter* painter = Canvas->Painter();
    const bool hot = State & gdHotTrack, down = State & gdPressed;
    if (IsGridThemed()) {
        QStyleOptionHeader option;
        option.initFrom(grid->Handle());
        option.rect = Rect.ToQRect();
        option.state |= QStyle::State_Raised;
        if (hot)
            option.state |= QStyle::State_MouseOver;
        if (down)
            option.state |= QStyle::State_Sunken;
        // The colour is set on both the Button and Window roles, so the style's header section
        // shows the requested colour whichever of the two roles it reads.
        const QColor color = Canvas->ToQColor(Color);
        option.palette.setColor(QPalette::Button, color);
        option.palette.setColor(QPalette::Window, color);
        grid->Handle()->style()->drawControl(QStyle::CE_HeaderSection, &option, painter, grid->Handle());
        return;
    }
    const bool flatStyle = FFixedStyle == fsFlat || FFixedStyle == fsGray || FFixedStyle == fsMild;
    if (IsGradientMode() && flatStyle) {
        FGradient->FillRect(Canvas, Rect, Color, hot, down);
        return;
    }
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(Color);
    Canvas->FillRect(Rect);
    // Flat-like styles, and grids that lack either column or row lines, stay a plain fill with no
    // edge.
    if (flatStyle || !((grid->Options() & dgColLines) && (grid->Options() & dgRowLines)))
        return;
    // The edge is drawn on a copy, so Rect itself stays as given.
    TRect edge = Rect;
    // A pressed cell is sunken. fsDefault and fsNice get a raised inner edge. The remaining styles
    // get the same edge softened.
    if (down)
        DrawEdge(Canvas, edge, BDR_SUNKENOUTER, BF_RECT);
    else if (FFixedStyle == fsDefault || FFixedStyle == fsNice)
        DrawEdge(Canvas, edge, BDR_RAISEDINNER, BF_RECT);
    else
        DrawEdge(Canvas, edge, BDR_RAISEDINNER, BF_RECT | BF_SOFT);
}

namespace {

// The largest rectangle of the proportions W x H centred in Rect.
TRect Fitted(const TRect& Rect, int W, int H)
{
    // Non-positive sizes return Rect unchanged, which avoids dividing by zero. For example, Rect
    // 100x50 and an image of 40x40 give scale min(2.5, 1.25) = 1.25, so the result is 50x50 at
    // Left+25, Top+0.
    if (W <= 0 || H <= 0)
        return Rect;
    const double scale = std::min(double(Rect.Width()) / W, double(Rect.Height()) / H);
    const int w = int(W * scale), h = int(H * scale);
    return Bounds(Rect.Left + (Rect.Width() - w) / 2, Rect.Top + (Rect.Height() - h) / 2, w, h);
}

}  // namespace

// The cell is split into an image band and a text rectangle. The image is drawn clipped to the
// band, and the text rectangle is returned; an empty result tells DefaultDrawColumnCell to draw no
// text.
TRect TPmGridPainting::DrawCellImage(TCanvas* Canvas, const TRect& Rect, TPmColumn* Column, const TPmCellImage& Image)
{
    const int margin = Column->ImageMargin();
    const bool hasImage = Image.Assigned();
    // A cell with neither an image nor a margin is left wholly to the text.
    if (!hasImage && margin < 1)
        return Rect;
    // Right to left, the band and the image's side are mirrored, as the text is.
    const bool rtl = Grid()->UseRightToLeftAlignment() && !Column->SuppressRTL();
    TRect band = Rect;
    TRect textRect = Rect;
    if (margin >= 1) {
        // One band per tree level of indentation, then the image's own.
        const int indent = std::min(Rect.Width(), margin * Column->ImageLevel());
        const int width = std::min(Rect.Width() - indent, margin);
        if (rtl) {
            band.Right = Rect.Right - indent;
            band.Left = band.Right - width;
            textRect.Right = band.Left;
        } else {
            band.Left = Rect.Left + indent;
            band.Right = band.Left + width;
            textRect.Left = band.Right;
        }
    } else if (!Column->Wallpaper()) {
        textRect = TRect();  // the image fills the cell
    }
    // A margin with no image still reserves the band, so text stays aligned with rows that do show
    // an image.
    if (!hasImage)
        return textRect;
    int w = 0, h = 0;
    if (Image.Graphic) {
        w = Image.Graphic->Width();
        h = Image.Graphic->Height();
    } else {
        w = Image.Images->Width();
        h = Image.Images->Height();
    }
    // idAlignment follows the column's alignment, idOpposite mirrors it, and every other mode
    // centres the image; right to left then swaps left and right once more.
    TAlignment alignment = taCenter;
    if (Column->ImageDraw() == idAlignment)
        alignment = Column->Alignment();
    else if (Column->ImageDraw() == idOpposite)
        alignment = Column->Alignment() == taLeftJustify ? taRightJustify : taLeftJustify;
    if (rtl && alignment != taCenter)
        alignment = alignment == taLeftJustify ? taRightJustify : taLeftJustify;
    // The image is inset 2 pixels from the band's side and 1 pixel from its top or bottom. For
    // example, a 16-wide band with a 12-wide centred image gives x = band.Left + 2.
    int x = alignment == taLeftJustify   ? band.Left + 2
            : alignment == taRightJustify ? band.Right - w - 2
                                          : band.Left + (band.Width() - w) / 2;
    int y = Column->VAlignment() == tvTopJustify      ? band.Top + 1
            : Column->VAlignment() == tvBottomJustify ? band.Bottom - h - 1
                                                      : band.Top + (band.Height() - h) / 2;
    x += Column->ImageOffsetX();
    y += Column->ImageOffsetY();
    QPainter* painter = Canvas->Painter();
    TPainterStateScope state(painter);  // a graphic that fails to draw may raise
    painter->setClipRect(band.ToQRect(), Qt::IntersectClip);
    // The column's own images win over the theme's box.
    const bool themedBox = Column->CheckBox() && Column->CheckBoxThemed() && !Column->Images();
    // The theme's box shows state 1 as checked and state 2 as a checked three-state box; any other
    // state draws an unchecked box.
    if (themedBox && IsGridThemed(true)) {
        const int state = Column->CheckBoxState();
        unsigned flags = DFCS_BUTTONCHECK;
        if (state == 1)
            flags |= DFCS_CHECKED;
        else if (state == 2)
            flags |= DFCS_BUTTON3STATE | DFCS_CHECKED;
        DrawFrameControl(Canvas, Bounds(x, y, w, h), DFC_BUTTON, flags);
    } else if (Image.Graphic) {
        // idStretch fills the band, idScaled keeps the graphic's proportions via Fitted, and any
        // other mode draws it at the computed x, y.
        if (Column->ImageDraw() == idStretch)
            Canvas->StretchDraw(band, Image.Graphic);
        else if (Column->ImageDraw() == idScaled)
            Canvas->StretchDraw(Fitted(band, w, h), Image.Graphic);
        else
            Canvas->Draw(x, y, Image.Graphic);
    } else {
        const TCustomImageList* list = Image.Images;
        // Tiles of the grid, a column or a row join up across cells.
        switch (Column->ImageDraw()) {
        case idStretch: list->StretchDraw(Canvas, band, Image.Index); break;
        case idScaled: list->StretchDraw(Canvas, Fitted(band, w, h), Image.Index); break;
        // The tile origin decides where the pattern restarts: the cell's corner for each cell,
        // (0,0) for the whole grid, the band's left edge for a column, and the band's top for a
        // row.
        case idTileCell: list->TileDraw(Canvas, band, TPoint(band.Left, band.Top), Image.Index); break;
        case idTileGrid: list->TileDraw(Canvas, band, TPoint(0, 0), Image.Index); break;
        case idTileCol: list->TileDraw(Canvas, band, TPoint(band.Left, 0), Image.Index); break;
        case idTileRow: list->TileDraw(Canvas, band, TPoint(0, band.Top), Image.Index); break;
        default: list->Draw(Canvas, x, y, Image.Index); break;
        }
    }
    return textRect;
}

// A themed grid, or the system button style, draws the button as a scroll frame control; otherwise
// one of the indicator glyphs is centred in Rect.
void TPmGridPainting::DrawTitleButton(TCanvas* Canvas, const TRect& Rect, TPmColumn* Column, TGridDrawState State)
{
    TPmCustomDBGrid* grid = Grid();
    const bool rtl = grid->UseRightToLeftAlignment();
    const TPmColumnExpandStyle style = Column->ExpandStyle();
    const bool expand = Column->Expandable() && style == cesAuto;
    const bool dropDown = style == cesDropDown || style == cesDropDownMenu;
    if (IsGridThemed() || IsSystemStyle(sseButton)) {
        unsigned kind = DFCS_SCROLLCOMBOBOX;
        if (expand)
            kind = (Column->Expanded() != rtl) ? DFCS_SCROLLLEFT : DFCS_SCROLLRIGHT;
        if (State & gdPressed)
            kind |= DFCS_PUSHED;
        if (State & gdHotTrack)
            kind |= DFCS_HOT;
        DrawFrameControl(Canvas, Rect, DFC_SCROLL, kind | DFCS_FLAT);
        return;
    }
    // The gradient backs the button only while it is hot or pressed; at rest, the cell's own
    // background shows through.
    if (IsGradientMode() && (State & (gdHotTrack | gdPressed)))
        FGradient->FillRect(Canvas, Rect, grid->FixedColor(), State & gdHotTrack, State & gdPressed);
    // The glyph is chosen in priority order: expand arrow, then drop-down arrow, then active
    // filter, then plain filter.
    int glyph = PmGlyphs::igFilter;
    if (expand)
        glyph = (Column->Expanded() != rtl) ? PmGlyphs::igArrowLeft : PmGlyphs::igArrowRight;
    else if (dropDown)
        glyph = PmGlyphs::igSmallDown;
    else if (Column->Filtered())
        glyph = PmGlyphs::igFilterActive;
    const TCustomImageList* list = Indicators();
    // The glyph is drawn only if the list holds that index, so a replacement indicator list
    // without it shows an empty button.
    if (HasImage(list, glyph))
        list->Draw(Canvas, Rect.Left + (Rect.Width() - list->Width()) / 2,
                   Rect.Top + (Rect.Height() - list->Height()) / 2, glyph);
}

namespace {

// The options that govern one kind of total row: whether its cells are
// boxed, and whether it holds totals of the selected rows.
struct TTotalRowKind
{
    TPmGridOptionsEx Box;
    TPmGridOptionsEx FollowsSelection;
};

// Index counts total rows from the top: header rows first, then values rows, then fields rows,
// then footer rows. For example, with counts 1, 2 and 0, index 0 is the header, 1 and 2 are
// values, and 3 onward is the footer.
TTotalRowKind TotalRowKind(const TPmCustomDBGrid* Grid, int Index)
{
    if ((Index -= Grid->TotalHeaderRowCount()) < 0)
        return {dgTotalHeaderBox, dgTotalHeaderSelected};
    if ((Index -= Grid->TotalValuesRowCount()) < 0)
        return {dgTotalValuesBox, dgTotalValuesSelected};
    if ((Index -= Grid->TotalFieldsRowCount()) < 0)
        return {dgTotalFieldsBox, {}};  // fields rows read the totals data source, never the selection
    return {dgTotalFooterBox, dgTotalFooterSelected};
}

// The background of a total cell: its total's colour (the totals' for rows
// without one), or the selected colour where the row holds the totals of
// the current selection.
TColor TotalCellColor(TPmCustomDBGrid* Grid, TPmColumn* Column, TPmColumnTotal* Total,
                      TPmGridOptionsEx FollowsSelection)
{
    TPmCustomDBGrid* grid = Grid;
    TPmGridTotals* totals = grid->Totals();
    const TColor own = Total ? Total->Color() : totals->Color();
    const TColor selected = totals->SelectedColor();
    // The cell keeps its own colour when any of these hold: there is no column, the row kind does
    // not follow the selection (fields rows pass empty flags, so the test is zero), nothing is
    // selected, or the selected colour is clNone.
    if (!Column || !(grid->OptionsEx() & FollowsSelection) || !totals->Selected() || int32_t(selected) == clNone)
        return own;
    // Rows selected: the whole row holds their totals; columns alone: only
    // the selected columns' cells do.
    if (!totals->SelectedRows() && grid->SelectedCols()->IndexOf(Column) < 0)
        return own;
    // clDefault resolves to the totals' default selected colour; any other value is used as it is.
    return int32_t(selected) == clDefault ? totals->DefaultSelectedColor() : selected;
}

}  // namespace

// The background is filled even for a cell with no column, and that cell ends there, so it shows
// as a blank total cell.
void TPmGridPainting::PaintTotalCell(TCanvas* Canvas, const TRect& Rect, TPmColumn* Column, int ACol, int Index)
{
    TPmCustomDBGrid* grid = Grid();
    TPmColumnTotal* total = Column ? Column->TotalRows(Index) : nullptr;
    const TTotalRowKind kind = TotalRowKind(grid, Index);
    Canvas->Font()->Assign(total ? total->Font() : grid->Totals()->Font());
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(TotalCellColor(grid, Column, total, kind.FollowsSelection));
    Canvas->FillRect(Rect);
    if (!Column)
        return;
    const QString text = GetTotalText(Column, Index, tkDisplay);
    const TPmGridOptionsEx options = grid->OptionsEx();
    const TTotalBox boxed = total ? total->TotalBox() : tbAuto;
    // tbTrue always boxes the cell. tbAuto boxes it when the row kind's box option is set and,
    // under dgTotalDataBoxOnly, only when there is text. Any other setting never boxes it.
    const bool box = boxed == tbTrue
                     || (boxed == tbAuto && (options & kind.Box)
                         && (!(options & dgTotalDataBoxOnly) || !text.isEmpty()));
    TRect area = Rect;
    if (box) {
        TRect edge = Rect;
        DrawEdge(Canvas, edge, BDR_RAISEDINNER, BF_RECT);
        // The raised edge takes one pixel on each side, so the image and text are laid out inside
        // it.
        InflateRect(area, -1, -1);
    }
    // The same margin sets the gap before the image and the text's MarginX.
    const int margin = grid->GridStyle()->TotalColMargin() + 2;
    const bool rtl = grid->UseRightToLeftAlignment();
    // The total's image comes first, at the leading edge; the text keeps
    // what is left.
    const TCustomImageList* images = grid->Totals()->Images();
    const int imageIndex = total ? total->ImageIndex() : -1;
    // Example: margin 4 and a 16-wide image, left to right. The image is drawn at area.Left+4, and
    // the text area then starts at area.Left+20.
    if (HasImage(images, imageIndex)) {
        const int width = images->Width();
        const int x = rtl ? area.Right - margin - width : area.Left + margin;
        images->Draw(Canvas, x, area.Top + (area.Height() - images->Height()) / 2, imageIndex);
        if (rtl)
            area.Right -= margin + width;
        else
            area.Left += margin + width;
    }
    TPmCellText cell;
    cell.Text = text;
    // With no total object, the alignment comes from the column and the other text settings keep
    // their TPmCellText defaults.
    cell.Alignment = total ? total->Alignment() : Column->Alignment();
    if (total) {
        cell.Ellipsis = total->Ellipsis();
        cell.WordWrap = total->WordWrap();
        cell.VAlignment = total->VAlignment();
    }
    cell.MarginX = margin;
    cell.RightToLeft = rtl;
    DrawCellText(Canvas, area, cell);
}

// The image is drawn first and the text gets what DrawCellImage leaves. A null column, or a cell
// the image fills completely, gets no text.
void TPmGridPainting::DefaultDrawColumnCell(const TRect& Rect, int DataCol, TPmColumn* Column, TGridDrawState State)
{
    TPmCustomDBGrid* grid = Grid();
    if (!Column)
        return;
    TCanvas* canvas = grid->Canvas();
    const TRect textRect = DrawCellImage(canvas, Rect, Column, CellImage(Column));
    if (textRect.IsEmpty())
        return;
    TPmCellText text;
    text.Text = Column->DisplayText();
    text.Alignment = Column->Alignment();
    text.Ellipsis = Column->Ellipsis();
    text.WordWrap = Column->WordWrap();
    text.VAlignment = Column->VAlignment();
    // Half the grid style's data row space is used as the vertical text margin.
    text.MarginY = grid->GridStyle()->DataRowSpace() / 2;
    text.RightToLeft = grid->UseRightToLeftAlignment();
    DrawCellText(canvas, textRect, text);
}

// The first column bound to Field is drawn as a column cell. If a field appears in several
// columns, the first one wins; a field in no column draws nothing.
void TPmGridPainting::DefaultDrawDataCell(const TRect& Rect, TField* Field, TGridDrawState State)
{
    TPmCustomDBGrid* grid = Grid();
    for (int i = 0; i < grid->Columns()->Count(); ++i) {
        TPmColumn* column = grid->Columns()->Columns(i);
        if (column->Field() == Field) {
            DefaultDrawColumnCell(Rect, i, column, State);
            return;
        }
    }
}

}  // namespace PmGrids

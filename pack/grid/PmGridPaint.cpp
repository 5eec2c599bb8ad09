// Cell painting of the data-aware grid: the filler and indicator cells, the
// title cells with header bands, buttons, images and sort markers, the data
// cells, the blank row and the total cells.
//
// Invariants kept on every path:
// - Painting never moves the dataset cursor: a data cell reads its row from
//   the record buffers by making that buffer the link's active record for
//   the moment, and puts the active record and the row number back even
//   when a handler raises.
// - An image index that comes from outside the painter (an event, a
//   property, a field) is drawn only when it lies inside its image list.
// - Lines whose colour the grid chooses are noted while the cells paint and
//   laid over the generic grid's own lines when the paint ends.

#include "pack/grid/PmGridPaint.h"
#include "pack/grid/PmGrids.h"
#include "pack/resources/PmGlyphs.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Colors.h"
#include "platform/ui/PainterScope.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QWidget>

#include <optional>

namespace PmGrids {

using PkGraph::TPkGradient;

namespace {

// Puts the link's active record and the grid's row number back when a data
// cell is done, also when a painting event raises.
class TActiveRecordScope
{
public:
    TActiveRecordScope(TPmGridDataLink* Link, int& RowNumber, int Record)
        : FLink(Link), FRowNumber(RowNumber), FSavedRecord(Link->ActiveRecord()), FSavedRowNumber(RowNumber)
    {
        FRowNumber = Record - FSavedRecord;
        FLink->SetActiveRecord(Record);
    }
    ~TActiveRecordScope()
    {
        FLink->SetActiveRecord(FSavedRecord);
        FRowNumber = FSavedRowNumber;
    }
    TActiveRecordScope(const TActiveRecordScope&) = delete;
    TActiveRecordScope& operator=(const TActiveRecordScope&) = delete;

private:
    TPmGridDataLink* FLink;
    int& FRowNumber;
    int FSavedRecord;
    int FSavedRowNumber;
};

void Fill(TCanvas* Canvas, const TRect& Rect, TColor Color)
{
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(Color);
    Canvas->FillRect(Rect);
}

// Draws image Index of List centred in Rect, when the index is in the list.
void DrawCentred(TCanvas* Canvas, const TCustomImageList* List, int Index, const TRect& Rect, int Offset = 0)
{
    if (!HasImage(List, Index))
        return;
    List->Draw(Canvas, Rect.Left + (Rect.Width() - List->Width()) / 2 + Offset,
               Rect.Top + (Rect.Height() - List->Height()) / 2 + Offset, Index);
}

// Draws sort marker Index of List with its top left at Rect's; with System
// the theme's sort arrow goes under the glyph, in the part its triangle
// takes (a numbered glyph keeps its right part for the figure).
void DrawMarker(TCanvas* Canvas, QWidget* Widget, const TCustomImageList* List, int Index, const TRect& Rect,
                bool System)
{
    if (System) {
        QStyleOptionHeader option;
        option.initFrom(Widget);
        const int width = Index >= 2 ? Rect.Width() * 11 / 16 : Rect.Width();
        option.rect = QRect(Rect.Left, Rect.Top, width, Rect.Height());
        option.sortIndicator = (Index & 1) ? QStyleOptionHeader::SortDown : QStyleOptionHeader::SortUp;
        Widget->style()->drawPrimitive(QStyle::PE_IndicatorHeaderArrow, &option, Canvas->Painter(), Widget);
    }
    List->Draw(Canvas, Rect.Left, Rect.Top, Index);
}

// The part of a marker that shows, found by drawing it once on a clear image.
TRect MarkerInk(QWidget* Widget, const TCustomImageList* List, int Index, bool System)
{
    if (!System)
        return List->ContentRect(Index);
    QImage image(List->Width(), List->Height(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    TCanvas canvas;
    canvas.Attach(&painter);
    DrawMarker(&canvas, Widget, List, Index, Bounds(0, 0, List->Width(), List->Height()), true);
    canvas.End();
    painter.end();
    return OpaqueBounds(image);
}

}  // namespace

int TPmGridPainting::TitleButtonWidth() const
{
    QWidget* widget = const_cast<TPmCustomDBGrid*>(Grid())->Handle();
    return widget->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, widget);
}

// ---- dispatch ----

void TPmCustomDBGrid::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState)
{
    if (ARect.IsEmpty())
        return;
    const int c = ACol - FIndicatorOffset;
    const int r = ARow - FTitleOffset;
    const int blank = RowCount() - FTitleOffset - FTotalOffset;
    if (c < 0)
        DrawIndicatorCell(ARect, ARow, AState);
    else if (r < 0)
        DrawTitleCell(ACol, ARow, ARect, AState);
    else if (r > blank && FTotalOffset > 0)
        PaintTotalCell(Canvas(), ARect, ColumnAt(ACol), ACol, r - blank - 1);
    else if (r < blank && FDataLink->Active() && r < FDataLink->RecordCount())
        DrawDataCell(ACol, ARow, ARect, AState);
    else
        Fill(Canvas(), ARect, ColumnAt(ACol) && !(AState & gdFixed) ? ColumnAt(ACol)->Color() : Color());

    // The lines after the cell, in the colours the grid chooses for them.
    const int line = GridLineWidth();
    if (line <= 0)
        return;
    if (AState & gdFixed) {
        FLineFixups.push_back({QRect(ARect.Right, ARect.Top, line, ARect.Height() + line), FixedLineColor()});
        FLineFixups.push_back({QRect(ARect.Left, ARect.Bottom, ARect.Width() + line, line), FixedLineColor()});
    }
}

void TPmCustomDBGrid::PaintFiller(const TGridDrawInfo& DrawInfo)
{
    TCustomGrid::PaintFiller(DrawInfo);
    QPainter* painter = Canvas()->Painter();
    if (painter)
        for (const TLineFixup& fix : FLineFixups)
            painter->fillRect(fix.Rect, Canvas()->ToQColor(fix.Color));
    FLineFixups.clear();
    // Merged header bands go over the lines between the cells they span.
    if (painter)
        PaintHeaderBands(Canvas());
    FHeaderBands.clear();
}

void TPmGridPainting::NoteDataLines(const TRect& ARect, TColor Background)
{
    TPmCustomDBGrid* grid = Grid();
    const int line = grid->GridLineWidth();
    if (line <= 0)
        return;
    auto lineColor = [&](TColor Color) { return int32_t(Color) == clNone ? Background : Color; };
    if ((grid->Options() & dgColLines) && int32_t(FDataColLineColor) != clDefault)
        FLineFixups.push_back(
            {QRect(ARect.Right, ARect.Top, line, ARect.Height() + line), lineColor(FDataColLineColor)});
    if ((grid->Options() & dgRowLines) && int32_t(FDataRowLineColor) != clDefault)
        FLineFixups.push_back(
            {QRect(ARect.Left, ARect.Bottom, ARect.Width() + line, line), lineColor(FDataRowLineColor)});
}

// ---- the indicator column ----

void TPmCustomDBGrid::DrawIndicatorCell(const TRect& ARect, int ARow, TGridDrawState AState)
{
    TCanvas* canvas = Canvas();
    const bool title = ARow < FTitleOffset;
    FillFixed(canvas, ARect, title ? FillerColor() : FixedColor(), AState, title);
    if (title) {
        // The filler glyph sits in the title row nearest the data.
        if (ARow != FTitleOffset - 1)
            return;
        const int offset = (AState & gdPressed) ? 1 : 0;
        const int index = FillerIndex();
        if (index >= 0)
            DrawCentred(canvas, TitleImages(), index, ARect, offset);
        else if (index < -1)
            DrawCentred(canvas, Indicators(), -index - 2, ARect, offset);
        return;
    }
    const int record = ARow - FTitleOffset;
    if (!FDataLink->Active() || record >= FDataLink->RecordCount())
        return;
    const bool multi = IsMultiSelected(-1, record);
    int glyph = -1;
    if (record == FDataLink->ActiveRecord()) {
        FSelRow = ARow;
        switch (DataSet()->State()) {
        case dsEdit:
            glyph = PmGlyphs::igEditing;
            break;
        case dsInsert:
            glyph = PmGlyphs::igInserting;
            break;
        default:
            glyph = multi ? PmGlyphs::igCurrentSelected : PmGlyphs::igCurrent;
            break;
        }
    } else if (multi) {
        glyph = PmGlyphs::igSelected;
    }
    glyph = CallCalcImageIndex(nullptr, glyph);
    if (!(FOptions & dgIndicatorMarkOff))
        DrawCentred(canvas, Indicators(), glyph, ARect);
}

// ---- title cells ----

void TPmCustomDBGrid::DrawTitleCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState)
{
    TCanvas* canvas = Canvas();
    TPmColumn* column = ColumnAt(ACol);
    if (!column) {
        FillFixed(canvas, ARect, FixedColor(), AState, true);
        return;
    }
    // A column below expanded parents shows its ancestors' captions in the
    // rows above its own.
    TPmColumn* shown = column;
    for (int level = column->Depth(); level > ARow && shown; --level)
        shown = shown->ParentColumn();
    if (!shown || (shown == column && ARow < column->Depth())) {
        FillFixed(canvas, ARect, column->Title()->Color(), AState, true);
        return;
    }
    TPmColumnTitle* title = shown->Title();
    TRect rect = ARect;

    // Header bands, each as wide as the group of columns it heads: every
    // cell of the group notes the band, which is painted once over the
    // whole group when the cells are done (PaintHeaderBands).
    const int bands = (FOptions & dgTitleHeaders) && shown == column ? title->HeaderRowCount() : 0;
    for (int i = 0; i < bands && FHeaderRowHeight > 0; ++i) {
        const TRect band(rect.Left, rect.Top, rect.Right, rect.Top + FHeaderRowHeight - GridLineWidth());
        TRect whole = band;
        for (TPmColumn* left = title->HeaderLeft(i); left; left = left->Title()->HeaderLeft(i)) {
            const TRect cell = CellRect(RawColumn(left->Index()), ARow);
            if (!cell.IsEmpty())
                whole.Left = std::min(whole.Left, cell.Left);
        }
        for (TPmColumn* right = title->HeaderRight(i); right; right = right->Title()->HeaderRight(i)) {
            const TRect cell = CellRect(RawColumn(right->Index()), ARow);
            if (!cell.IsEmpty())
                whole.Right = std::max(whole.Right, cell.Right);
        }
        NoteHeaderBand(whole, title->HeaderRows(i));
        rect.Top = band.Bottom + GridLineWidth();
    }

    FillFixed(canvas, rect, title->Color(), AState, true);
    const int offset = (AState & gdPressed) ? 1 : 0;
    TRect area = rect;
    area.Left += offset;
    area.Top += offset;

    // The title button at the right edge.
    const int arrow = TitleButtonWidth();
    if (shown == column && rect.Width() >= arrow && column->ShowsTitleButton()) {
        const TRect button(rect.Right - arrow, rect.Top, rect.Right, rect.Bottom);
        DrawTitleButton(canvas, button, column, AState);
        area.Right = button.Left;
    }

    const int margin = GridStyle()->TitleColMargin();
    const TAlignment alignment = title->Alignment();
    canvas->Font()->Assign(title->Font());
    const QString caption = title->Caption();

    // The sort marker at the right, or after the caption. Only the part of
    // the glyph that is drawn takes room from the caption.
    const TCustomImageList* markers = Markers();
    const int marker = shown == column ? title->MarkerIndex() : -1;
    const bool hasMarker = HasImage(markers, marker);
    const bool systemMarker = IsGridThemed() && (FOptionsExt & dgForceSystemMarker);
    TRect markerRect;  // where the image goes, its transparent edges included
    if (hasMarker) {
        const TRect ink = MarkerInk(Handle(), markers, marker, systemMarker);
        const int w = ink.Width();
        int left = area.Right - margin - w - 1;
        if ((FOptions & dgMarkerAutoAlign) && alignment != taRightJustify) {
            const int textWidth = canvas->TextWidth(caption);
            const int follow = alignment == taLeftJustify
                                   ? area.Left + textWidth + 2 * margin + 1 + 2
                                   : (area.Left + area.Right) / 2 + textWidth / 2 + margin + 1;
            if (follow < left)
                left = follow;
        }
        // A marker at the right edge takes its width from the caption;
        // one that follows the caption leaves the caption where it was.
        if (left == area.Right - margin - w - 1)
            area.Right = left - 2;
        markerRect = Bounds(left - ink.Left, area.Top + (area.Height() - markers->Height()) / 2, markers->Width(),
                            markers->Height());
    }

    // The title image at the left (centred for an empty caption without marker).
    const TCustomImageList* images = TitleImages();
    const int image = title->ImageIndex();
    if (HasImage(images, image)) {
        if (caption.isEmpty() && !hasMarker) {
            DrawCentred(canvas, images, image, area);
        } else {
            images->Draw(canvas, area.Left + margin, area.Top + (area.Height() - images->Height()) / 2, image);
            area.Left += margin + images->Width() + 2;
        }
    }

    if (hasMarker)
        DrawMarker(canvas, Handle(), markers, marker, markerRect, systemMarker);

    TPmCellText text;
    text.Text = caption;
    text.Alignment = alignment;
    text.Ellipsis = title->Ellipsis();
    text.WordWrap = title->WordWrap();
    text.VAlignment = title->VAlignment();
    text.MarginX = margin + 1;
    text.RightToLeft = UseRightToLeftAlignment();
    DrawCellText(canvas, area, text);
}

// ---- data cells ----

void TPmCustomDBGrid::DrawDataCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState)
{
    TCanvas* canvas = Canvas();
    TPmColumn* column = ColumnAt(ACol);
    const int dataCol = ACol - FIndicatorOffset;
    const int record = ARow - FTitleOffset;
    if (!column) {
        Fill(canvas, ARect, Color());
        return;
    }
    const bool flip = column->SuppressRTL() && UseRightToLeftAlignment();
    FCurrentRecord = FDataLink->ActiveRecord();
    TActiveRecordScope keep(FDataLink.get(), FRowNumber, record);
    const QString value = column->DisplayText();

    // Background and font before selection.
    const bool fixedCol = (AState & gdFixed) != 0;
    TColor background = fixedCol ? FixedColor() : column->Color();
    const TColor stripe = StripeColor();
    const bool striped = int32_t(stripe) != clNone && !fixedCol && (record % 2) == 1;
    if (striped) {
        background = UsedColor(stripe, DefaultStripeColor());
        if (ColorToRGB(background) == int32_t(RGB(192, 192, 192)))
            background = RGB(232, 232, 232);
    }
    canvas->Font()->Assign(column->Font());

    // The current cell counts as focused while the grid or its editor has
    // the focus, and always with dgAlwaysShowSelection.
    const bool focusShown = (FOptions & dgAlwaysShowSelection) || Search()->Visible() || PaintFocused();
    if (focusShown && ACol == Col() && ARow == Row())
        AState |= gdFocused;

    const bool highlight = HighlightCell(dataCol, record, value, AState);
    if (highlight && int32_t(HighlightText()) != clNone)
        canvas->Font()->SetColor(UsedColor(HighlightText(), DefaultHighlightText()));
    if (!Enabled() && !GridDisabled())
        canvas->Font()->SetColor(clGrayText);

    TSelections selections;
    if ((AState & gdFocused) && focusShown && (FUpdateLock == 0 || (FOptions & dgRowSelect)))
        selections |= slCellSelected;
    if (record == FCurrentRecord)
        selections |= slRowSelected;
    const bool multi = IsMultiSelected(dataCol, record);
    if (multi)
        selections |= slMultiSelected;
    if (fixedCol)
        selections |= slCellFixed;
    if (striped)
        selections |= slRowStriped;

    // Colour precedence: multi-selection, then the current row, then the current cell.
    PkGraph::TPkGradientCells kind;
    bool selectionColor = false;
    if (highlight && multi && int32_t(SelectionColor()) != clNone) {
        background = UsedColor(SelectionColor(), DefaultSelectionColor());
        kind = PkGraph::gcMultiSelected;
        selectionColor = true;
    }
    if ((selections & slRowSelected) && !fixedCol && int32_t(SelectRowColor()) != clNone &&
        (FOptions & (dgRowSelect | dgAlwaysShowSelection) || PaintFocused())) {
        background = UsedColor(SelectRowColor(), DefaultSelectRowColor());
        kind = PkGraph::gcSelectedRow;
        selectionColor = true;
    }
    if (highlight && (AState & gdFocused || (FOptions & dgRowSelect))) {
        if (int32_t(SelectCellColor()) != clNone) {
            background = UsedColor(SelectCellColor(), DefaultSelectCellColor());
            kind = PkGraph::gcSelectedCell;
            selectionColor = true;
        } else if (!multi) {
            canvas->Font()->SetColor(column->Font()->Color());
        }
    }
    if (!selectionColor && striped)
        kind = PkGraph::gcStripedRows;

    NoteDataLines(ARect, background);

    TPmCellImage cellImage;
    TColor fill = background;
    if (DefaultDrawing()) {
        cellImage = CellImage(column);
        if (OnPaintColumnCell)
            OnPaintColumnCell(this, ARect, dataCol, column, highlight, selections, fill, canvas->Font(), cellImage);
    }

    const bool gradient = selectionColor || striped ? IsGradientMode() && (Gradient()->Cells() & kind) : false;
    if (gradient && int32_t(fill) == int32_t(background))
        Gradient()->FillCell(canvas, ARect, fill, false);
    else
        Fill(canvas, ARect, fill);

    std::optional<TPainterStateScope> mirrored;
    if (flip) {
        mirrored.emplace(canvas->Painter());
        canvas->Painter()->translate(ARect.Left + ARect.Right, 0);
        canvas->Painter()->scale(-1, 1);
    }
    if (DefaultDrawing()) {
        const TRect textRect = DrawCellImage(canvas, ARect, column, cellImage);
        if (!textRect.IsEmpty()) {
            TPmCellText text;
            text.Text = column->AutoNumber() ? QString::number(RecNumber()) : value;
            text.Alignment = column->Alignment();
            text.Ellipsis = column->Ellipsis();
            text.WordWrap = column->WordWrap();
            text.VAlignment = column->VAlignment();
            text.MarginX = 2;
            text.MarginY = GridStyle()->DataRowSpace() / 2;
            text.RightToLeft = UseRightToLeftAlignment() && !flip;
            if (Search()->Visible() && (!(Search()->Options() & soCurrentCol) || ACol == Col())) {
                text.SearchText = Search()->Text();
                text.SearchOptions = Search()->Options();
                text.SearchColor = UsedColor(Search()->Color(), Search()->DefaultColor());
            }
            DrawCellText(canvas, textRect, text);
        }
    }
    mirrored.reset();

    if (OnDrawDataCell && Columns()->State() == csDefault)
        OnDrawDataCell(this, ARect, column->Field(), AState);
    if (OnDrawColumnCell)
        OnDrawColumnCell(this, ARect, dataCol, column, AState);
}

}  // namespace PmGrids

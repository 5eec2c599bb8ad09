// TCustomGrid painting: one DrawCell per cell that shows, the grid lines
// after each cell, the area past the last cell, and the feedback of a column
// or row being sized or moved.
//
// Only the cells that show are visited (TGridAxisDrawInfo::ForEachShown), so
// a paint costs the same for a hundred rows as for a hundred million. Every
// cell starts from the same canvas: the grid's font and the cell's
// background, whatever the cell before it left behind.

#include "platform/ui/Grids.h"
#include "platform/ui/InplaceEdit.h"
#include "platform/ui/PainterScope.h"

#include <QLinearGradient>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QWidget>

namespace {

// Lines between fixed cells are darker than those between scrollable ones.
const TColor FixedLineColor = clBlack;
// Line colour between fixed cells when the drawing style is gdsThemed; the other styles use
// FixedLineColor.
const TColor ThemedFixedLineColor = TColor(0xA0A0A0);
const TColor CellLineColor = clSilver;

}  // namespace

// Paints only the cells that meet the area being repainted. It walks the shown rows and, inside
// each row, the shown columns, building each cell's draw state, drawing it and then its two lines.
// The filler and the move or size feedback come last, so the feedback bar lies on top of the
// cells.
void TCustomGrid::Paint()
{
    TCanvas* canvas = Canvas();
    QPainter* painter = canvas->Painter();
    TGridDrawInfo info;
    CalcDrawInfo(info);
    const TRect client = ClientRect();
    painter->setClipRect(client.ToQRect(), Qt::IntersectClip);
    // The clip is narrowed to the client area first, so the dirty rectangle never reaches past it
    // and cells under the scroll bars are skipped.
    const TRect dirty = TRect(painter->clipBoundingRect().toAlignedRect());

    const TGridRect selection = Selection();
    const bool hasFocus = Focused() || (FInplaceEdit && FInplaceEdit->Focused());
    // Vertical lines separate columns, so their width comes from the horizontal axis, and
    // horizontal lines take theirs from the vertical axis.
    const int vertLine = info.Horz.EffectiveLineWidth, horzLine = info.Vert.EffectiveLineWidth;
    const QColor fixedLine = Canvas()->ToQColor(FDrawingStyle == gdsThemed ? ThemedFixedLineColor : FixedLineColor);
    const QColor cellLine = Canvas()->ToQColor(CellLineColor);
    const QColor background = Canvas()->ToQColor(Color());
    const QColor fixedBackground = Canvas()->ToQColor(FFixedColor);

    // Returning false ends the row walk and returning true goes on to the next row. For example,
    // with a dirty Top of 100 and Bottom of 200, a row at top 180 with extent 24 is painted, a row
    // at top 50 with extent 24 is skipped, and a row at top 200 ends the walk.
    info.Vert.ForEachShown([&](int row, int top, int rowExtent) {
        if (top >= dirty.Bottom)
            return false;
        if (top + rowExtent <= dirty.Top)
            return true;
        info.Horz.ForEachShown([&](int col, int left, int colExtent) {
            if (left >= dirty.Right)
                return false;
            if (left + colExtent <= dirty.Left)
                return true;
            // The cell excludes its right and bottom lines. With colExtent 65 and vertLine 1, the
            // width is 64 and the line fills x = left + 64.
            const TRect cell = Bounds(left, top, colExtent - vertLine, rowExtent - horzLine);
            // A cell in a fixed column or a fixed row is fixed. It gets only gdFixed, gdHotTrack
            // and gdPressed, never gdSelected or gdFocused.
            const bool fixed = col < FFixedCols || row < FFixedRows;
            TGridDrawState state;
            if (fixed) {
                state |= gdFixed;
                if (FHotCell == TGridCoord{col, row} && (FOptions & goFixedHotTrack))
                    state |= gdHotTrack;
                if (FPressedCell == TGridCoord{col, row})
                    state |= gdPressed;
            } else {
                const bool current = col == FCurrent.X && row == FCurrent.Y;
                if (current && hasFocus)
                    state |= gdFocused;
                // With goRowSelect the whole current row is selected, whatever the selection says.
                // Otherwise the focused cell is left unselected unless goDrawFocusSelected is set.
                if (FOptions & goRowSelect) {
                    if (row == FCurrent.Y)
                        state |= gdSelected | gdRowSelected;
                } else if (selection.Contains(col, row) &&
                           (!(state & gdFocused) || (FOptions & goDrawFocusSelected)))
                    state |= gdSelected;
            }
            // A cell whose extent is no wider than its line has an empty rectangle. DrawCell is
            // not called for it, but its lines are still filled below.
            if (!cell.IsEmpty()) {
                {
                    // Whatever the cell did to clip or transform ends with it,
                    // also when a painting handler raises.
                    TPainterStateScope cellState(painter);
                    // Without default drawing, nothing is filled. Only the font and brush are
                    // reset, so DrawCell starts from the same canvas whatever the previous cell
                    // left on it.
                    if (FDefaultDrawing)
                        PaintCellBackground(cell, state);
                    else {
                        canvas->Font()->Assign(Font());
                        canvas->Brush()->SetColor(fixed ? FFixedColor : Color());
                    }
                    DrawCell(col, row, cell, state);
                }
                // The canvas puts its font, pen and brush back on the painter.
                canvas->Refresh();
                // The raised edge is drawn only for classic style, and only when both line widths
                // are non-zero.
                if (FDefaultDrawing && fixed && FDrawingStyle == gdsClassic && vertLine && horzLine) {
                    // A raised edge inside the fixed cell.
                    TRect edge = cell;
                    DrawEdge(canvas, edge, BDR_RAISEDINNER, BF_RECT);
                }
                // No focus rectangle is drawn while the editor is showing or when goRowSelect is
                // on, because the selected row already marks the current cell.
                if (FDefaultDrawing && (state & gdFocused) && !(FOptions & goRowSelect) && !FEditorMode)
                    canvas->DrawFocusRect(cell);
            }
            // The lines after the cell: its colour when the option is off.
            const QColor vert = fixed ? (FOptions & goFixedVertLine ? fixedLine : fixedBackground)
                                      : (FOptions & goVertLine ? cellLine : background);
            // When a line option is off, the line is painted in the cell's background colour so it
            // never keeps stale pixels. The vertical line spans the full rowExtent and the
            // horizontal one the full colExtent, so the two overlap in the corner square.
            const QColor horz = fixed ? (FOptions & goFixedHorzLine ? fixedLine : fixedBackground)
                                      : (FOptions & goHorzLine ? cellLine : background);
            if (vertLine > 0)
                painter->fillRect(QRect(left + colExtent - vertLine, top, vertLine, rowExtent), vert);
            if (horzLine > 0)
                painter->fillRect(QRect(left, top + rowExtent - horzLine, colExtent, horzLine), horz);
            return true;
        });
        return true;
    });

    PaintFiller(info);
    PaintFeedback();
}

// Sets the canvas font and brush that DrawCell will inherit, then fills the cell. Fixed cells are
// filled according to FDrawingStyle and return early. Other cells take the highlight colours when
// selected and the control's Color otherwise.
void TCustomGrid::PaintCellBackground(const TRect& ARect, TGridDrawState AState)
{
    TCanvas* canvas = Canvas();
    QPainter* painter = canvas->Painter();
    canvas->Font()->Assign(Font());
    if (AState & gdFixed) {
        canvas->Brush()->SetColor(FFixedColor);
        const QColor fixed = Canvas()->ToQColor(FFixedColor);
        switch (FDrawingStyle) {
        case gdsThemed: {
            QStyleOptionHeader option;
            option.initFrom(Handle());
            option.rect = ARect.ToQRect();
            option.state |= QStyle::State_Raised;
            if (AState & gdHotTrack)
                option.state |= QStyle::State_MouseOver;
            if (AState & gdPressed)
                option.state |= QStyle::State_Sunken;
            option.palette.setColor(QPalette::Button, fixed);
            option.palette.setColor(QPalette::Window, fixed);
            // The header section is drawn by the platform style, with the Button and Window
            // palette roles set to FFixedColor so it follows the fixed colour.
            Handle()->style()->drawControl(QStyle::CE_HeaderSection, &option, painter, Handle());
            break;
        }
        case gdsGradient: {
            // The gradient runs vertically, from 112% lighter at the top to the fixed colour at
            // the bottom, or to 110% darker when the cell is pressed.
            QLinearGradient gradient(ARect.Left, ARect.Top, ARect.Left, ARect.Bottom);
            gradient.setColorAt(0, fixed.lighter(112));
            gradient.setColorAt(1, (AState & gdPressed) ? fixed.darker(110) : fixed);
            painter->fillRect(ARect.ToQRect(), gradient);
            break;
        }
        case gdsClassic:
            // A pressed classic cell is drawn 108% darker than the fixed colour.
            painter->fillRect(ARect.ToQRect(), (AState & gdPressed) ? fixed.darker(108) : fixed);
            break;
        }
        return;
    }
    if (AState & gdSelected) {
        canvas->Brush()->SetColor(clHighlight);
        canvas->Font()->SetColor(clHighlightText);
    } else
        canvas->Brush()->SetColor(Color());
    // FillRect fills with the brush colour chosen just above.
    canvas->FillRect(ARect);
}

// Fills the area right of the last column at full height, and the area below the last row only up
// to the horizontal boundary, so the two fills never overlap. With a 500×300 client and boundaries
// of 400 and 250, this fills x 400–500 over y 0–300, and y 250–300 over x 0–400.
void TCustomGrid::PaintFiller(const TGridDrawInfo& DrawInfo)
{
    QPainter* painter = Canvas()->Painter();
    const TRect client = ClientRect();
    const QColor background = Canvas()->ToQColor(Color());
    if (DrawInfo.Horz.GridBoundary < client.Width())
        painter->fillRect(QRect(DrawInfo.Horz.GridBoundary, 0, client.Width() - DrawInfo.Horz.GridBoundary,
                                client.Height()),
                          background);
    if (DrawInfo.Vert.GridBoundary < client.Height())
        painter->fillRect(QRect(0, DrawInfo.Vert.GridBoundary, DrawInfo.Horz.GridBoundary,
                                client.Height() - DrawInfo.Vert.GridBoundary),
                          background);
}

void TCustomGrid::PaintFeedback()
{
    QPainter* painter = Canvas()->Painter();
    const TRect client = ClientRect();
    switch (FGridState) {
    case gsColSizing:
        // While a column is being sized, a 1-pixel line is drawn at FSizingPos; rows are handled
        // the same way on the other axis.
        painter->fillRect(QRect(FSizingPos, 0, 1, client.Height()), Qt::black);
        break;
    case gsRowSizing:
        painter->fillRect(QRect(0, FSizingPos, client.Width(), 1), Qt::black);
        break;
    case gsColMoving:
    case gsRowMoving: {
        // No bar is drawn when there is no target yet or the target is the row or column being
        // moved.
        if (FMovePos < 0 || FMovePos == FMoveIndex)
            break;
        // A bar on the side of the target where the moved cells will land.
        const bool cols = FGridState == gsColMoving;
        const TRect box = cols ? BoxRect(FMovePos, 0, FMovePos, RowCount() - 1)
                               : BoxRect(0, FMovePos, ColCount() - 1, FMovePos);
        // An empty box means the target is scrolled out of view, so no bar is drawn.
        if (box.IsEmpty())
            break;
        // A move to a higher index puts the bar at the target's far edge; otherwise the bar goes
        // just before its near edge. The bar is 3 pixels wide and centred there, so a box.Left of
        // 120 gives x = 119 and fills 118–120.
        const bool after = FMovePos > FMoveIndex;
        if (cols) {
            const int x = after ? box.Right : box.Left - 1;
            painter->fillRect(QRect(x - 1, 0, 3, client.Height()), Qt::black);
        } else {
            const int y = after ? box.Bottom : box.Top - 1;
            painter->fillRect(QRect(0, y - 1, client.Width(), 3), Qt::black);
        }
        break;
    }
    default:
        break;
    }
}

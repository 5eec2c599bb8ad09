// The grid's hints and tool tips: which text the cell under the mouse shows
// (a title's or header band's hint, the filler's and indicator's hints, the
// editor hint of the cell being edited, and as tool tips the whole text of
// a caption, data cell or total cell that is cut short), as HintOptions
// allow and OnCellHint decides last.
//
// Contract: asking for a hint never moves the dataset cursor: the text of a
// data row is read from its record buffer, and the active record is put
// back even when reading it raises.

#include "pack/grid/PmGrids.h"
#include "platform/db/DataSet.h"
#include "platform/ui/InplaceEdit.h"

#include <QFontMetrics>

namespace PmGrids {

namespace {

// Whether Text, in Font, needs more room than Width less the margins: a
// line wider than the room, or more lines than one when Lines is 1.
bool CutShort(const QString& Text, const TFont* Font, int Width, int Margin, int Lines = 1)
{
    if (Text.isEmpty())
        return false;
    const QFontMetrics metrics(Font->ToQFont());
    const QStringList parts = Text.split(u'\n');
    if (parts.size() > Lines)
        return true;
    for (const QString& part : parts)
        if (metrics.horizontalAdvance(part) > Width - 2 * Margin)
            return true;
    return false;
}

}  // namespace

void TPmCustomDBGrid::SwitchHintOptions(TPmHintOptions Part, bool State)
{
    SetHintOptions(State ? FHintOptions | Part : FHintOptions & ~Part);
}

QString TPmCustomDBGrid::CellHint(const TPoint& P, THintCell& Kind, TRect& Area)
{
    const TGridCoord cell = MouseCoord(P.X, P.Y);
    if (cell.X < 0 || cell.Y < 0)
        return QString();
    Area = CellRect(cell.X, cell.Y);
    TPmColumn* column = ColumnAt(cell.X);
    const bool indicator = cell.X < FIndicatorOffset;
    int index = -1;
    QString text;
    if (cell.Y < FTitleOffset) {
        if (indicator) {
            Kind = hcFiller;
            text = FFillerHint;
        } else if (!column) {
            return QString();
        } else if (const int band = HeaderBandAt(cell.X, cell.Y, P.Y); band >= 0) {
            Kind = hcHeader;
            index = band;
            Area.Top += band * FHeaderRowHeight;
            Area.Bottom = Area.Top + FHeaderRowHeight;
            if (FHintOptions.testFlag(hoTitleHints))
                text = column->Title()->HeaderHintRows(band);
        } else {
            Kind = hcTitle;
            TPmColumnTitle* title = column->Title();
            if (FHintOptions.testFlag(hoTitleHints))
                text = title->Hint();
            if (text.isEmpty() && FHintOptions.testFlag(hoShowTitleHints)
                && CutShort(title->Caption(), title->Font(), Area.Width(), GridStyle()->TitleColMargin() + 1,
                            title->WordWrap() ? FTitleLinesCount : 1))
                text = title->Caption();
        }
    } else if (const int total = TotalRowIndex(cell.Y); total >= 0) {
        if (indicator || !column)
            return QString();
        Kind = hcTotal;
        index = total;
        TPmColumnTotal* object = column->TotalRows(total);
        if (FHintOptions.testFlag(hoShowTotalToolTips) && object && object->ToolTips()) {
            const QString shown = GetTotalText(column, total, tkDisplay);
            if (CutShort(shown, object->Font(), Area.Width(), GridStyle()->TotalColMargin() + 2))
                text = shown;
        }
    } else if (IsDataRow(cell.Y) && DataLink()->Active() && cell.Y - FTitleOffset < DataLink()->RecordCount()) {
        if (indicator) {
            Kind = hcIndicator;
            text = FIndicatorHint;
        } else if (!column) {
            return QString();
        } else if (cell.X == Col() && cell.Y == Row() && InplaceEditor() && InplaceEditor()->Visible()) {
            Kind = hcEditor;
            if (FHintOptions.testFlag(hoEditorHints))
                text = column->EditorHint();
        } else {
            Kind = hcData;
            if (FHintOptions.testFlag(hoShowToolTips) && column->ToolTips()) {
                TPmGridDataLink* link = DataLink();
                const int saved = link->ActiveRecord();
                link->SetActiveRecord(cell.Y - FTitleOffset);
                QString shown;
                try {
                    shown = column->DisplayText();
                } catch (...) {
                    link->SetActiveRecord(saved);
                    throw;
                }
                link->SetActiveRecord(saved);
                if (CutShort(shown, column->Font(), Area.Width(), 2, column->WordWrap() ? FLinesCount : 1))
                    text = shown;
            }
        }
    } else {
        return QString();
    }
    if (OnCellHint)
        OnCellHint(this, column, index, Kind, text);
    return text;
}

bool TPmCustomDBGrid::CMHintShow(THintInfo& HintInfo)
{
    THintCell kind = hcData;
    TRect area;
    const QString text = CellHint(HintInfo.CursorPos, kind, area);
    // Each cell has its own hint: the tip goes when the mouse leaves the
    // cell, and the next cell asks again.
    if (!area.IsEmpty())
        HintInfo.CursorRect = area;
    if (!text.isEmpty())
        HintInfo.HintStr = text;
    return true;
}

}  // namespace PmGrids

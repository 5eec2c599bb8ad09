// Cell painting of the data-aware grid: the titles' captions, the field texts
// of the data rows, the indicator of the active record and plain fixed
// colours. Data cells are read from the record buffers only: the link's
// active record is moved to the painted row for the moment and put back, so
// painting never moves the dataset cursor.

#include "pack/grid/PmGrids.h"
#include "platform/db/DataSet.h"
#include "platform/ui/Canvas.h"

namespace PmGrids {

namespace {

// Text drawn inside Rect with a small margin, by the column's alignment.
void DrawCellText(TCanvas* Canvas, const TRect& Rect, const QString& Text, TAlignment Alignment)
{
    const int margin = 2;
    const int width = Canvas->TextWidth(Text);
    int x = Rect.Left + margin;
    if (Alignment == taRightJustify)
        x = Rect.Right - margin - width;
    else if (Alignment == taCenter)
        x = Rect.Left + (Rect.Right - Rect.Left - width) / 2;
    const int y = Rect.Top + (Rect.Bottom - Rect.Top - Canvas->TextHeight(Text)) / 2;
    Canvas->TextRect(Rect, x, y, Text);
}

}  // namespace

void TPmCustomDBGrid::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState)
{
    if (FIndicatorOffset > 0 && ACol == 0)
        DrawIndicatorCell(ARect, ARow);
    else if (ARow < FTitleOffset)
        DrawTitleCell(ACol, ARow, ARect);
    else
        DrawDataCell(ACol, ARow, ARect, AState);
}

void TPmCustomDBGrid::DrawIndicatorCell(const TRect& ARect, int ARow)
{
    TCanvas* canvas = Canvas();
    canvas->Brush()->SetColor(FixedColor());
    canvas->FillRect(ARect);
    if (!DataLink()->Active() || ARow != FSelRow || ARow < FTitleOffset)
        return;
    const TDataSetState state = DataSet()->State();
    canvas->Font()->Assign(Font());
    if (state == dsEdit || state == dsInsert) {
        DrawCellText(canvas, ARect, state == dsEdit ? QStringLiteral("I") : QStringLiteral("*"), taCenter);
        return;
    }
    // The arrow of the current record.
    const int midY = (ARect.Top + ARect.Bottom) / 2;
    const int size = std::max(3, std::min(ARect.Right - ARect.Left, ARect.Bottom - ARect.Top) / 4);
    const int left = (ARect.Left + ARect.Right) / 2 - size / 2;
    canvas->Brush()->SetColor(clWindowText);
    canvas->Pen()->SetColor(clWindowText);
    canvas->Polygon({TPoint(left, midY - size), TPoint(left + size, midY), TPoint(left, midY + size)});
}

void TPmCustomDBGrid::DrawTitleCell(int ACol, int ARow, const TRect& ARect)
{
    TCanvas* canvas = Canvas();
    TPmColumn* column = ColumnAt(ACol);
    canvas->Brush()->SetColor(column ? column->Title()->Color() : FixedColor());
    canvas->FillRect(ARect);
    if (!column)
        return;
    // The caption stands in the column's own level; the rows above show its
    // ancestors' captions.
    TPmColumn* shown = column;
    for (int level = column->Depth(); level > ARow && shown; --level)
        shown = shown->ParentColumn();
    const bool own = shown == column;
    if (!shown || (own && ARow < column->Depth()))
        return;
    canvas->Font()->Assign(shown->Title()->Font());
    DrawCellText(canvas, ARect, shown->Title()->Caption(), shown->Title()->Alignment());
}

void TPmCustomDBGrid::DrawDataCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState)
{
    TCanvas* canvas = Canvas();
    TPmColumn* column = ColumnAt(ACol);
    const int record = ARow - FTitleOffset;
    const bool dataRow = DataLink()->Active() && record >= 0 && record < DataLink()->RecordCount();
    const bool selected = dataRow && ARow == FSelRow && (AState.testFlag(gdFocused) || AState.testFlag(gdSelected));
    canvas->Brush()->SetColor(selected ? TColor(clHighlight) : column ? column->Color() : Color());
    canvas->FillRect(ARect);
    if (!column || !dataRow)
        return;
    canvas->Font()->Assign(column->Font());
    if (selected)
        canvas->Font()->SetColor(clHighlightText);
    const int active = DataLink()->ActiveRecord();
    const int rowNumber = FRowNumber;
    DataLink()->SetActiveRecord(record);
    FRowNumber = record - active;
    try {
        QString text = column->AutoNumber() ? QString::number(RecNumber()) : column->DisplayText();
        DrawCellText(canvas, ARect, text, column->Alignment());
    } catch (...) {
        DataLink()->SetActiveRecord(active);
        FRowNumber = rowNumber;
        throw;
    }
    DataLink()->SetActiveRecord(active);
    FRowNumber = rowNumber;
}

}  // namespace PmGrids

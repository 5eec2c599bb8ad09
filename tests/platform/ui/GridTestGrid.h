#pragma once
// A plain TCustomGrid for the grid tests: every cell draws "col,row" and
// records what it was asked to draw; cell texts for the editor live in a map;
// the notifications a descendant receives are logged by name.

#include "platform/ui/Canvas.h"
#include "platform/ui/Grids.h"
#include "platform/ui/InplaceEdit.h"

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QStringList>
#include <QWidget>

#include <map>
#include <utility>
#include <vector>

class TTestGrid : public TCustomGrid
{
public:
    struct DrawCall
    {
        int Col;
        int Row;
        TRect Rect;
        TGridDrawState State;
    };

    TTestGrid(int Cols = 5, int Rows = 5, int Width = 320, int Height = 120)
    {
        Font()->SetName(QStringLiteral("DejaVu Sans"));
        Font()->SetHeight(-11);
        SetColCount(Cols);
        SetRowCount(Rows);
        SetBounds(0, 0, Width, Height);
    }

    std::vector<DrawCall> Calls;
    std::map<std::pair<int, int>, QString> Texts;
    QStringList Events;

    const DrawCall* Find(int ACol, int ARow) const
    {
        for (const DrawCall& call : Calls)
            if (call.Col == ACol && call.Row == ARow)
                return &call;
        return nullptr;
    }

    // Paints the whole grid into an image, as the screen would show it.
    QImage Render()
    {
        Calls.clear();
        return Handle()->grab().toImage();
    }

    // Shows the grid as an active window with the focus, for real input.
    void ShowFocused()
    {
        Handle()->show();
        QApplication::setActiveWindow(Handle());
        Handle()->activateWindow();
        Handle()->setFocus();
        QApplication::processEvents();
    }

    using TCustomGrid::CanEditShow;
    using TCustomGrid::FGridState;

protected:
    void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) override
    {
        Calls.push_back({ACol, ARow, ARect, AState});
        Canvas()->Brush()->SetStyle(bsClear);
        Canvas()->TextOut(ARect.Left + 2, ARect.Top + 2, QStringLiteral("%1,%2").arg(ACol).arg(ARow));
    }
    QString GetEditText(int ACol, int ARow) override { return Texts[{ACol, ARow}]; }
    void SetEditText(int ACol, int ARow, const QString& Value) override
    {
        Texts[{ACol, ARow}] = Value;
        Events << QStringLiteral("SetEditText %1,%2 %3").arg(ACol).arg(ARow).arg(Value);
    }
    void ColWidthsChanged() override
    {
        Events << QStringLiteral("ColWidthsChanged");
        TCustomGrid::ColWidthsChanged();
    }
    void RowHeightsChanged() override
    {
        Events << QStringLiteral("RowHeightsChanged");
        TCustomGrid::RowHeightsChanged();
    }
    void TopLeftChanged() override
    {
        Events << QStringLiteral("TopLeftChanged %1,%2").arg(LeftCol()).arg(TopRow());
        TCustomGrid::TopLeftChanged();
    }
    void ColumnMoved(int FromIndex, int ToIndex) override
    {
        Events << QStringLiteral("ColumnMoved %1 %2").arg(FromIndex).arg(ToIndex);
        TCustomGrid::ColumnMoved(FromIndex, ToIndex);
    }
};

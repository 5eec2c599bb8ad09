// multiplication_table: the generic grid drawing a table it does not store.
//
// A TCustomGrid holds no data: it asks DrawCell for every cell that shows.
// This program derives the smallest useful grid from it, a multiplication
// table of a million rows by twenty columns, and shows it in a window. Scroll
// it with the wheel, the scroll bars or the keys (arrows, Page Up / Page
// Down, Ctrl+Home / Ctrl+End): each paint costs only the cells on screen,
// so the last row is as quick to reach as the first. Widen a column by
// dragging the line between two titles, move one by dragging its title.
//
// Without a display (QT_QPA_PLATFORM=offscreen) it draws the first page and
// the last page into PNG files and prints their names.

#include "platform/ui/Canvas.h"
#include "platform/ui/Grids.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>
#include <QWidget>

#include <vector>

namespace {

class TMultiplicationGrid : public TCustomGrid
{
public:
    TMultiplicationGrid()
    {
        // Column 0 and row 0 hold the factors and never scroll.
        SetColCount(21);
        SetRowCount(1000001);
        SetDefaultColWidth(72);
        SetColWidths(0, 64);
        SetDefaultRowHeight(20);
        // Titles can be dragged to widen or move a column.
        SetOptions(Options() | goColSizing | goColMoving | goThumbTracking);
    }

protected:
    // The factor of a column is the number in its title: moving a column
    // moves its title with it, so read the factor from what it shows.
    void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) override
    {
        const long long across = ColumnFactor(ACol), down = ARow;
        QString text;
        if (ARow == 0 && ACol == 0)
            text = QStringLiteral("x");
        else if (ARow == 0)
            text = QString::number(across);
        else if (ACol == 0)
            text = QString::number(down);
        else
            text = QString::number(across * down);
        // Numbers right-aligned, as a table of figures reads best.
        TRect box = ARect;
        box.Right -= 4;
        DrawText(Canvas(), text, box, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }

    void ColumnMoved(int FromIndex, int ToIndex) override
    {
        // Keep the factor with the moved column.
        const int factor = FFactors[size_t(FromIndex)];
        FFactors.erase(FFactors.begin() + FromIndex);
        FFactors.insert(FFactors.begin() + ToIndex, factor);
        TCustomGrid::ColumnMoved(FromIndex, ToIndex);
    }

private:
    int ColumnFactor(int ACol) const { return FFactors[size_t(ACol)]; }

    std::vector<int> FFactors = [] {
        std::vector<int> factors(21);
        for (int i = 0; i < 21; ++i)
            factors[size_t(i)] = i;
        return factors;
    }();
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);

    TMultiplicationGrid grid;
    grid.SetCaption(QStringLiteral("Multiplication table - 1,000,000 rows"));
    grid.SetBounds(100, 100, 900, 600);

    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        // No screen: show what a user would see at the top and at the end.
        QTextStream out(stdout);
        const QString folder = QDir::tempPath();
        grid.Handle()->grab().save(folder + QStringLiteral("/multiplication-top.png"));
        grid.SetRow(grid.RowCount() - 1);
        grid.Handle()->grab().save(folder + QStringLiteral("/multiplication-end.png"));
        out << folder << "/multiplication-top.png\n" << folder << "/multiplication-end.png\n";
        return 0;
    }
    grid.Handle()->show();
    grid.SetFocus();
    return app.exec();
}

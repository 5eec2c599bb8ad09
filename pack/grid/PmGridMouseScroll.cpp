// What a held left button does on the data rows after the press: with
// dgMouseScrolling the current row follows the mouse, and while the mouse is
// held above or below the data rows a timer moves the dataset one record a
// step towards it; with DragRows a move past the drag distance drags the
// selected rows (or the current one) out of the grid as text instead. The
// grid's own share of the function keys sits here too.
//
// Contract: the tracking ends on release, on a cancel (lost focus, a
// dialog) and when the grid goes; the timer never outlives it, and a step
// that raises goes to the application, ends the scrolling and leaves the
// cursor where the failed move left it.

#include "pack/grid/PmGrids.h"
#include "platform/db/DataSet.h"
#include "platform/ui/Forms.h"
#include "platform/ui/InplaceEdit.h"
#include "platform/ui/Keys.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QTimer>
#include <QWidget>

namespace PmGrids {

namespace {

// How often the timer moves the dataset while the mouse is held outside.
constexpr int MouseScrollInterval = 60;

}  // namespace

void TPmCustomDBGrid::StartMouseTracking(TShiftState Shift, int X, int Y)
{
    StopMouseTracking();
    // A press that opened the editor belongs to the editor.
    if (!DataLink()->Active() || (InplaceEditor() && InplaceEditor()->Visible()))
        return;
    FScrollTracking = true;
    FDragPending = FDragRows && !(Shift & (ssShift | ssCtrl | ssAlt));
    FScrollMousePos = TPoint(X, Y);
    FPressPoint = TPoint(X, Y);
}

void TPmCustomDBGrid::StopMouseTracking()
{
    FScrollTracking = false;
    FDragPending = false;
    if (FScrollTimer)
        FScrollTimer.release()->deleteLater();
}

void TPmCustomDBGrid::CMCancelMode(TControl* Sender)
{
    StopMouseTracking();
    TCustomGrid::CMCancelMode(Sender);
}

void TPmCustomDBGrid::MouseMove(TShiftState Shift, int X, int Y)
{
    TCustomGrid::MouseMove(Shift, X, Y);
    if (!FScrollTracking)
        return;
    if (!Shift.testFlag(ssLeft) || !DataLink()->Active()) {
        StopMouseTracking();
        return;
    }
    FScrollMousePos = TPoint(X, Y);
    if (FDragPending) {
        const int moved = std::abs(X - FPressPoint.X) + std::abs(Y - FPressPoint.Y);
        if (moved < QApplication::startDragDistance())
            return;
        StopMouseTracking();
        StartRowDrag();
        return;
    }
    if (!FOptionsExt.testFlag(dgMouseScrolling))
        return;
    const int top = CellRect(FIndicatorOffset, FTitleOffset).Top;
    const int bottom = top + DataLink()->RecordCount() * RowHeight();
    if (Y < top || Y >= std::min(bottom, ClientHeight() - TotalHeight())) {
        if (!FScrollTimer) {
            FScrollTimer = std::make_unique<QTimer>();
            FScrollTimer->setInterval(MouseScrollInterval);
            QObject::connect(FScrollTimer.get(), &QTimer::timeout, FScrollTimer.get(),
                             [this] { CallHandler([this] { MouseScrollStep(); }); });
            FScrollTimer->start();
        }
        return;
    }
    // Back over the rows: the timer stops and the current row follows.
    if (FScrollTimer)
        FScrollTimer.release()->deleteLater();
    const TGridCoord cell = MouseCoord(X, Y);
    if (IsDataRow(cell.Y) && cell.Y != Row())
        MoveDataSetBy(cell.Y - Row());
}

void TPmCustomDBGrid::MouseScrollStep()
{
    if (!FScrollTracking || !DataLink()->Active()) {
        StopMouseTracking();
        return;
    }
    const int top = CellRect(FIndicatorOffset, FTitleOffset).Top;
    const int distance = FScrollMousePos.Y < top ? -1 : 1;
    try {
        MoveDataSetBy(distance);
    } catch (...) {
        StopMouseTracking();
        throw;
    }
}

void TPmCustomDBGrid::StartRowDrag()
{
    // The rows go as the clipboard copy would: tab-separated lines.
    const QString text = SelectionText(false);
    if (text.isEmpty())
        return;
    auto* data = new QMimeData;
    data->setText(text);
    // The last drag is kept until the next one starts (or the grid goes):
    // the drop target may still read its data after the drop.
    delete FRowDrag;
    FRowDrag = new QDrag(Handle());
    FRowDrag->setMimeData(data);
    FRowDrag->exec(Qt::CopyAction);
}

bool TPmCustomDBGrid::GridFunctionKey(Word Key, TShiftState Shift)
{
    // F3 and Ctrl+F3 with no text to look for open the search panel, where
    // the text is typed; searching on with a text is the panel's, and F4
    // drops the column's filter list or form, which are the drop-downs'.
    if (Key != VK_F3 || Shift.testFlag(ssAlt))
        return false;
    if (!Search()->Active() || !Search()->Text().isEmpty())
        return false;
    ShowSearchPanel();
    return true;
}

}  // namespace PmGrids

// What the styled controls share: the drawing style rule, the hook that lets
// a control paint in place of the Qt widget it wraps, and buffered painting.
//
// Contract: a paint hook never lets an exception reach Qt (it goes to the
// application, and the widget then shows nothing newer than before), and a
// buffered paint draws its image only after the whole paint succeeded.

#include "pack/look/PkCtrls.h"
#include "platform/ui/Forms.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QWidget>

namespace PkCtrls {

TButtonDrawingStyle DrawingStyleOf(bool ApplyTheme, const TPkGradient* Gradient)
{
    if (ApplyTheme)
        return bdsThemed;
    return Gradient && Gradient->Active() ? bdsGradient : bdsClassic;
}

TPkPaintHook::TPkPaintHook(QWidget* Widget, TPaint Paint) : QObject(Widget), FPaint(std::move(Paint))
{
    // Installed after the control's own bridge, so it sees the paint first.
    Widget->installEventFilter(this);
}

bool TPkPaintHook::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Event->type() != QEvent::Paint || Watched != parent())
        return false;
    auto* widget = static_cast<QWidget*>(Watched);
    bool handled = false;
    CallHandler([&] {
        QPainter painter(widget);
        handled = FPaint(&painter);
    });
    return handled;
}

void PaintBuffered(QPainter* Painter, int Width, int Height, const std::function<void(TCanvas* Canvas)>& Paint)
{
    if (Width <= 0 || Height <= 0)
        return;
    QImage image(Width, Height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        TCanvas canvas;
        canvas.SetPalette(QApplication::palette());
        canvas.Begin(&image);
        try {
            Paint(&canvas);
        } catch (...) {
            canvas.End();
            throw;
        }
        canvas.End();
    }
    Painter->drawImage(0, 0, image);
}

}  // namespace PkCtrls

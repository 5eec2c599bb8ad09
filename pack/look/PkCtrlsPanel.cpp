// TPkCustomPanel: a panel whose background is its gradient.
//
// The background is painted once per paint, before the bevels, border and
// caption; with ParentBackground the panel paints no background at all and
// the window system shows its parent's through it.

#include "pack/look/PkCtrls.h"

#include <QWidget>

namespace PkCtrls {

TPkCustomPanel::TPkCustomPanel(TComponent* AOwner)
    : TCustomPanel(AOwner), FGradient(std::make_unique<TPkGradientBackground>(this))
{
    FGradient->OnChange = [this](TObject*) { Invalidate(); };
    SetParentBackground(false);
    SetDoubleBuffered(true);
}

TPkCustomPanel::~TPkCustomPanel() = default;

void TPkCustomPanel::CreateWnd()
{
    TCustomPanel::CreateWnd();
    FWidget->setAttribute(Qt::WA_OpaquePaintEvent, !ParentBackground());
}

void TPkCustomPanel::Paint()
{
    // A see-through panel must let Qt paint its parent under it first.
    if (FWidget)
        FWidget->setAttribute(Qt::WA_OpaquePaintEvent, !ParentBackground());
    PaintBackground(Canvas());
    PaintFrameAndCaption(Canvas());
}

void TPkCustomPanel::PaintBackground(TCanvas* Canvas)
{
    if (ParentBackground())
        return;
    if (FGradient->IsActive(true)) {
        FGradient->FillRect(Canvas, ClientRect(), Color(), false, false);
    } else {
        Canvas->Brush()->SetColor(Color());
        Canvas->FillRect(ClientRect());
    }
}

}  // namespace PkCtrls

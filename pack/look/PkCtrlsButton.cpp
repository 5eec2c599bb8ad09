// TPkButton: a push button that the platform theme paints, or that paints
// itself with a gradient face or classic frames.
//
// Contract: the button keeps the wrapped Qt button for everything but its
// looks (click, default and cancel keys, focus), so changing the drawing
// style never changes how it is used. Owner drawing is decided again whenever
// ApplyTheme or the gradient changes; a failed paint leaves the last picture.

#include "pack/look/PkCtrls.h"

#include <QPushButton>

namespace PkCtrls {

TPkButton::TPkButton(TComponent* AOwner) : TButton(AOwner), FGradient(std::make_unique<TPkGradientButton>(this))
{
    FGradient->OnChange = [this](TObject*) { GradientChanged(); };
    SetDoubleBuffered(true);
}

TPkButton::~TPkButton()
{
    // The window goes first: its paint hook calls back into this button.
    DestroyWnd();
}

bool TPkButton::WantsOwnerDraw() const
{
    return !(FApplyTheme && ThemeControl(this));
}

void TPkButton::CreateWnd()
{
    TButton::CreateWnd();
    FOwnerDrawn = WantsOwnerDraw();
    new TPkPaintHook(FButton, [this](QPainter* Painter) {
        if (!FOwnerDrawn)
            return false;
        PaintBuffered(Painter, Width(), Height(), [&](TCanvas* Canvas) {
            Canvas->Font()->Assign(Font());
            DrawItem(Canvas, FButton->isDown(), FButton->hasFocus());
        });
        return true;
    });
}

void TPkButton::SetApplyTheme(bool Value)
{
    if (Value == FApplyTheme)
        return;
    FApplyTheme = Value;
    // Owner drawing is a paint-time switch here: no window needs rebuilding.
    FOwnerDrawn = WantsOwnerDraw();
    Invalidate();
}

void TPkButton::GradientChanged()
{
    FOwnerDrawn = WantsOwnerDraw();
    Invalidate();
}

void TPkButton::SetFine(bool Value)
{
    if (Value == FFine)
        return;
    FFine = Value;
    Invalidate();
}

void TPkButton::SetFlat(bool Value)
{
    if (Value == FFlat)
        return;
    FFlat = Value;
    Invalidate();
}

void TPkButton::CMEnabledChanged()
{
    TButton::CMEnabledChanged();
    Invalidate();
}

void TPkButton::CMFontChanged()
{
    TButton::CMFontChanged();
    Invalidate();
}

void TPkButton::CMMouseEnter()
{
    TButton::CMMouseEnter();
    if (FHot || ComponentState().testFlag(csDesigning))
        return;
    FHot = true;
    if (FGradient->IsHotActive(!FApplyTheme))
        Invalidate();
}

void TPkButton::CMMouseLeave()
{
    TButton::CMMouseLeave();
    if (!FHot)
        return;
    FHot = false;
    if (FGradient->IsHotActive(!FApplyTheme))
        Invalidate();
}

void TPkButton::DrawItem(TCanvas* Canvas, bool Pressed, bool Focused)
{
    const bool themed = ThemeControl(this);
    const bool enabled = IsEnabledInTree();
    const bool hot = FHot && enabled;
    // The default button (or the focused one, which takes its place) wears a frame.
    const bool defaultLook = FButton && FButton->isDefault();
    const bool framed = defaultLook || Focused;
    const TRect client = ClientRect();
    TRect r = client;
    if (framed) {
        Canvas->Pen()->SetColor(clWindowFrame);
        Canvas->Brush()->SetStyle(bsClear);
        Canvas->Rectangle(r);
        InflateRect(r, -1, -1);
    }
    if (Pressed) {
        Canvas->Pen()->SetColor(clBtnShadow);
        Canvas->Brush()->SetColor(clBtnFace);
        Canvas->Rectangle(r);
    } else {
        // The platform's push-button frame: a raised edge round a face.
        DrawEdge(Canvas, r, EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_ADJUST);
    }
    if (FGradient->IsActive(!FApplyTheme)) {
        if (FFine && FFlat) {
            TRect edge = client;
            if (framed)
                InflateRect(edge, -1, -1);
            DrawEdge(Canvas, edge, Pressed ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
        }
        int bevel, space;
        bool soft = false;
        if (FFine) {
            bevel = 1 + (framed ? 1 : 0);
            space = 1;
        } else if (FFlat) {
            bevel = framed ? 1 : 0;
            space = 2;
        } else {
            bevel = 2 + (framed && !Pressed ? 1 : 0);
            space = framed && Pressed ? 1 : 0;
            soft = !Pressed;
        }
        FGradient->FillBack(Canvas, client, clBtnFace, bevel, space, hot, Pressed, soft);
    }
    r = client;
    if (framed)
        InflateRect(r, -1, -1);
    InflateRect(r, -2, -2);
    Canvas->IntersectClipRect(r);
    if (Pressed && !themed)
        OffsetRect(r, 1, 1);
    Canvas->Font()->SetColor(Font()->Color());
    DrawCaption(Canvas, r);
    Canvas->ResetClip();
    if (defaultLook && Focused) {
        TRect focus = client;
        InflateRect(focus, themed ? -2 : -4, themed ? -2 : -4);
        Canvas->Font()->SetColor(clWindowFrame);
        Canvas->Brush()->SetColor(clBtnFace);
        DrawFocusRect(Canvas, focus);
    }
}

void TPkButton::DrawCaption(TCanvas* Canvas, TRect R)
{
    const QString caption = Caption();
    if (caption.isEmpty())
        return;
    unsigned flags = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    if (UseRightToLeftReading())
        flags |= DT_RTLREADING;
    TRect measure = R;
    DrawText(Canvas, caption, measure, flags | DT_CALCRECT);
    const int w = measure.Width(), h = measure.Height();
    const int top = (R.Top + R.Bottom - 1) / 2 - h / 2;
    const int left = (R.Left + R.Right - w) / 2;
    TRect text = Bounds(left, top, w, h);
    Canvas->Brush()->SetStyle(bsClear);
    if (!IsEnabledInTree() && !ComponentState().testFlag(csDesigning)) {
        // Embossed: a highlight one pixel down and right, the shadow in place.
        TRect light = text;
        OffsetRect(light, 1, 1);
        Canvas->Font()->SetColor(clBtnHighlight);
        DrawText(Canvas, caption, light, flags | DT_NOCLIP);
        Canvas->Font()->SetColor(clBtnShadow);
    }
    DrawText(Canvas, caption, text, flags | DT_NOCLIP);
}

// ---- TPkLabel ----

TPkLabel::TPkLabel(TComponent* AOwner) : TLabel(AOwner)
{
    SetTransparent(true);
}

}  // namespace PkCtrls

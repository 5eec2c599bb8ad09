// TPmNavButton: a navigator button painted by the theme, a gradient or
// classic frames.
//
// Contract: the button's action and its repeat while held are the platform
// button's; painting only reads the state. A disabled button drops any drag
// in progress, so it cannot come back hot or pressed.

#include "pack/look/PmCtrls.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace PmCtrls {

TPmNavButton::TPmNavButton(TComponent* AOwner)
    : TNavButton(AOwner), FGradient(std::make_unique<TPkGradientButton>(this))
{
    // Any change to the gradient settings only repaints the button; the new look is read from the
    // gradient at the next paint.
    FGradient->OnChange = [this](TObject*) { Invalidate(); };
    SetTransparent(true);
}

TPmNavButton::~TPmNavButton() = default;

void TPmNavButton::SetApplyTheme(bool Value)
{
    // Setting the value it already has does nothing, so no repaint is queued.
    if (Value == FApplyTheme)
        return;
    FApplyTheme = Value;
    Invalidate();
}

void TPmNavButton::SetFine(bool Value)
{
    if (Value == FFine)
        return;
    FFine = Value;
    Invalidate();
}

void TPmNavButton::SetFineTheme(TFineTheme Value)
{
    if (Value == FFineTheme)
        return;
    FFineTheme = Value;
    Invalidate();
}

// A flat or themed button asks the base whether the pointer is inside. A classic button uses its
// own FMouseInControl flag, which the mouse handlers below keep up to date. At design time no
// button is ever hot.
bool TPmNavButton::Hot() const
{
    if (ComponentState().testFlag(csDesigning))
        return false;
    return Flat() || ThemeControl(this) ? MouseInControl() : FMouseInControl;
}

void TPmNavButton::HotChanged()
{
    // Repaints only when the gradient reports a hot look for either argument, so a hot change that
    // would show nothing costs no repaint.
    if (FGradient->IsHotActive(!FApplyTheme) || FGradient->IsHotActive(false))
        Invalidate();
}

void TPmNavButton::CMMouseEnter()
{
    TNavButton::CMMouseEnter();
    // Only classic buttons keep their own flag. An enter is ignored when the flag is already set,
    // the button is disabled or it is being designed, so a disabled button never turns hot.
    if (!Flat() && !ThemeControl(this)) {
        if (FMouseInControl || !Enabled() || ComponentState().testFlag(csDesigning))
            return;
        FMouseInControl = true;
    }
    HotChanged();
}

void TPmNavButton::CMMouseLeave()
{
    TNavButton::CMMouseLeave();
    if (!Flat() && !ThemeControl(this)) {
        // A leave during a drag keeps the button hot. MouseUp settles the flag once the drag ends.
        if (!FMouseInControl || !Enabled() || FDragging)
            return;
        FMouseInControl = false;
    }
    HotChanged();
}

void TPmNavButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TNavButton::MouseDown(Button, Shift, X, Y);
    // Only a left press on an enabled button starts a drag.
    if (Button == mbLeft && Enabled())
        FDragging = true;
}

void TPmNavButton::MouseMove(TShiftState Shift, int X, int Y)
{
    TNavButton::MouseMove(Shift, X, Y);
    // Picks up a pointer that is already inside when no enter counted, for example after a button
    // that was disabled under the pointer is enabled again.
    if (!FDragging && !FMouseInControl && !Flat() && !ThemeControl(this) && Enabled())
        FMouseInControl = ClientRect().Contains(TPoint(X, Y));
}

void TPmNavButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // The drag state is settled before the base handles the release.
    if (FDragging) {
        FDragging = false;
        // The flag ends matching where the mouse is now.
        if (!Flat() && !ThemeControl(this)) {
            // For example, press, drag out and release outside: the leave was ignored, so the flag
            // is still true while inside is false; the flag is cleared and the button repaints.
            const bool inside = ClientRect().Contains(TPoint(X, Y));
            if (inside != FMouseInControl) {
                FMouseInControl = inside;
                HotChanged();
            }
        }
    }
    TNavButton::MouseUp(Button, Shift, X, Y);
}

void TPmNavButton::CMEnabledChanged()
{
    TNavButton::CMEnabledChanged();
    // Clearing both flags here means a re-enabled button always starts neither hot nor dragging.
    if (!Enabled()) {
        FDragging = false;
        FMouseInControl = false;
    }
    Invalidate();
}

void TPmNavButton::Paint()
{
    const TButtonState state = State();
    // Both bsDown and bsExclusive count as pressed. A disabled button is never drawn hot.
    const bool pressed = state == bsDown || state == bsExclusive;
    const bool hot = Hot() && state != bsDisabled;
    TCanvas* target = Canvas();
    // With no painter there is nothing to draw on, so nothing is drawn.
    if (!target->Painter())
        return;
    // Drawing goes through a buffer the size of the button. The buffer's canvas gets the button's
    // font first so the caption is drawn in it.
    PkCtrls::PaintBuffered(target->Painter(), Width(), Height(), [&](TCanvas* Canvas) {
        Canvas->Font()->Assign(Font());
        if (FApplyTheme && ThemeControl(this))
            PaintThemed(Canvas, state, pressed, hot);
        else
            PaintClassic(Canvas, state, pressed, hot);
    });
}

void TPmNavButton::DrawFace(TCanvas* Canvas, const TRect& Rect, bool Pressed)
{
    // The face is drawn enabled unless the state is bsDisabled. Whether it looks pressed is left
    // to the caller.
    DrawButtonFace(Canvas, Rect, Glyph(), NumGlyphs(), Caption(), Layout(), State() != bsDisabled, Pressed,
                   Margin(), Spacing());
}

void TPmNavButton::PaintThemed(TCanvas* Canvas, TButtonState State, bool Pressed, bool Hot)
{
    QPainter* painter = Canvas->Painter();
    QStyle* style = QApplication::style();
    QStyleOptionButton option;
    option.rect = ClientRect().ToQRect();
    option.palette = QApplication::palette();
    // A disabled button gets no style flags at all, not even State_Enabled.
    option.state = State == bsDisabled ? QStyle::State_None : QStyle::State_Enabled;
    const bool fineFace = FFine && FFineTheme != ftNoChange;
    // The fine look shows every enabled button with the hot tool-bar face.
    if (Pressed)
        option.state |= QStyle::State_Sunken | QStyle::State_On;
    else
        option.state |= QStyle::State_Raised;
    if ((Hot || fineFace) && State != bsDisabled)
        option.state |= QStyle::State_MouseOver;
    // The fine look uses the tool-bar panel even on a button that is not flat.
    const bool toolBar = fineFace || Flat();
    if (toolBar) {
        // A flat tool-bar button shows a face only when hot or pressed.
        if (!Flat() || Pressed || Hot || fineFace) {
            option.state |= QStyle::State_AutoRaise;
            style->drawPrimitive(QStyle::PE_PanelButtonTool, &option, painter, nullptr);
        }
    } else {
        style->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, painter, nullptr);
    }
    TRect content = ClientRect();
    // The content sits 2 px inside each edge: a 25×25 client rect from 0,0 to 25,25 becomes 2,2 to
    // 23,23.
    InflateRect(content, -2, -2);
    if (FFine && Hot && FFineTheme != ftNoChange) {
        QStyleOptionButton mark = option;
        mark.state = QStyle::State_Enabled | QStyle::State_MouseOver | QStyle::State_Raised;
        TRect over = content;
        // The mark frame is 1 px wider on each side than the content.
        InflateRect(over, 1, 0);
        mark.rect = over.ToQRect();
        // save and restore keep the underline clip from reaching the glyph drawn afterwards.
        painter->save();
        if (FFineTheme == ftUnderline) {
            // Only the lower edge of the hot frame shows, under the glyph.
            TRect clip = content;
            clip.Left += 1;
            clip.Right -= 1;
            // With the 2..23 content above, the clip keeps columns 3..22 and rows 21..23, a thin
            // strip along the bottom.
            clip.Top = clip.Bottom - 2;
            painter->setClipRect(clip.ToQRect(), Qt::IntersectClip);
        }
        style->drawPrimitive(QStyle::PE_FrameButtonBevel, &mark, painter, nullptr);
        painter->restore();
    }
    if (Pressed && Flat() && toolBar)
        Canvas->Font()->SetColor(clHighlightText);
    // In the themed path the style panel already shows the sunken state, so the glyph and caption
    // are never offset.
    DrawFace(Canvas, content, false);
}

void TPmNavButton::PaintClassic(TCanvas* Canvas, TButtonState State, bool Pressed, bool Hot)
{
    const bool designing = ComponentState().testFlag(csDesigning);
    const bool themed = ThemeControl(this);
    const bool flat = Flat();
    const bool transparent = Transparent();
    const TRect client = ClientRect();
    TRect r = client;
    // A flat button draws an edge only when it is pressed, hot or being designed. Otherwise it is
    // filled unless transparent. Its face area then shrinks by 1 px.
    if (flat) {
        if (Pressed || Hot || designing) {
            DrawEdge(Canvas, r, Pressed ? BDR_SUNKENOUTER : BDR_RAISEDINNER,
                     BF_RECT | (transparent ? 0 : BF_MIDDLE));
        } else if (!transparent) {
            Canvas->Brush()->SetColor(Color());
            Canvas->FillRect(r);
        }
        InflateRect(r, -1, -1);
    } else {
        // BF_ADJUST shrinks r to the area inside the edge.
        DrawEdge(Canvas, r, Pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_ADJUST);
    }
    // A transparent button skips its fill unless it is pressed and not hot.
    const bool skip = transparent && (!Pressed || Hot);
    if (FGradient->IsActive(!FApplyTheme)) {
        if (!flat && FFine && State == bsExclusive) {
            TRect frame = client;
            InflateRect(frame, -1, -1);
            Canvas->Brush()->SetColor(clBtnFace);
            Canvas->FrameRect(frame);
        }
        if (FFine && flat && !Pressed && !Hot && !designing) {
            TRect edge = client;
            DrawEdge(Canvas, edge, BDR_RAISEDINNER, BF_RECT | (skip ? BF_SOFT : 0));
        }
        // The gradient's bevel and space depend on the case. A raised fine button gets bevel 1 and
        // space 1. A raised plain button gets bevel 2, soft unless exclusive. A flat button gets
        // bevel 1 when fine or pressed, and space 1 when only hot or designing.
        int bevel = 0, space = 0;
        bool soft = false;
        if (!flat && FFine) {
            bevel = 1;
            space = 1;
        } else if (!flat) {
            bevel = 2;
            soft = State != bsExclusive;
        } else if (FFine || Pressed) {
            bevel = 1;
        } else if (Hot || designing) {
            space = 1;
        }
        // A flat transparent button that is skipping its fill gets no gradient, so the parent
        // shows through.
        if (!(flat && skip))
            FGradient->FillBack(Canvas, client, Color(), bevel, space, Hot, Pressed, soft);
    }
    // Only an unthemed control offsets the face when pressed. This is also the path for a themed
    // control whose ApplyTheme is off.
    DrawFace(Canvas, r, Pressed && !themed);
}

}  // namespace PmCtrls

// See-through check boxes and radio buttons.
//
// Transparent is a control style, not a field: a transparent control lacks
// csOpaque and carries csParentBackground. The Qt widgets draw no background
// of their own, so a transparent control shows whatever its container
// painted behind it (a gradient panel's gradient); an opaque one fills its
// rectangle with its colour before the widget draws box and text.

#include "pack/look/PkCtrls.h"

#include <QPainter>
#include <QWidget>

namespace PkCtrls {

namespace {

bool IsTransparentStyle(const TControl* Control)
{
    return !Control->ControlStyle().testFlag(csOpaque);
}

void SetTransparentStyle(TControl* Control, bool Value)
{
    TControlStyle style = Control->ControlStyle();
    style.setFlag(csOpaque, !Value);
    style.setFlag(csParentBackground, Value);
    Control->SetControlStyle(style);
    Control->Invalidate();
}

// Fills an opaque control's rectangle before the widget paints over it.
void HookBackground(TControl* Control, QWidget* Widget)
{
    new TPkPaintHook(Widget, [Control, Widget](QPainter* Painter) {
        if (!IsTransparentStyle(Control))
            Painter->fillRect(Widget->rect(), ColorToQColor(Control->Color()));
        return false;
    });
}

// A see-through control shows its container's background at the new place.
void InvalidateSeeThrough(TControl* Control, const TRect& OldBounds)
{
    if (IsTransparentStyle(Control) && !ThemeControl(Control) && OldBounds.TopLeft() != Control->BoundsRect().TopLeft())
        Control->Invalidate();
}

}  // namespace

// ---- TPkCustomCheckBox ----

TPkCustomCheckBox::TPkCustomCheckBox(TComponent* AOwner) : TCustomCheckBox(AOwner)
{
    SetTransparentStyle(this, true);
}

bool TPkCustomCheckBox::Transparent() const { return IsTransparentStyle(this); }
void TPkCustomCheckBox::SetTransparent(bool Value) { SetTransparentStyle(this, Value); }

void TPkCustomCheckBox::CreateWnd()
{
    TCustomCheckBox::CreateWnd();
    HookBackground(this, FWidget);
}

void TPkCustomCheckBox::BoundsChanged(const TRect& OldBounds)
{
    TCustomCheckBox::BoundsChanged(OldBounds);
    InvalidateSeeThrough(this, OldBounds);
}

// ---- TPkRadioButton ----

TPkRadioButton::TPkRadioButton(TComponent* AOwner) : TRadioButton(AOwner)
{
    SetTransparentStyle(this, true);
}

bool TPkRadioButton::Transparent() const { return IsTransparentStyle(this); }
void TPkRadioButton::SetTransparent(bool Value) { SetTransparentStyle(this, Value); }

void TPkRadioButton::CreateWnd()
{
    TRadioButton::CreateWnd();
    HookBackground(this, FWidget);
}

void TPkRadioButton::BoundsChanged(const TRect& OldBounds)
{
    TRadioButton::BoundsChanged(OldBounds);
    InvalidateSeeThrough(this, OldBounds);
}

}  // namespace PkCtrls

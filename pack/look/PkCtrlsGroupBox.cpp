// The group box with a gradient background and a check box in its caption.
//
// Contract of the check box action: an armed action (a caDisable box
// unticked, a caEnable box ticked) records every child whose Enabled it
// changes, nested ones included, and its reversal gives back exactly those,
// leaving alone a child that was already in the target state before. The
// record is only compared against the children present, never followed, so a
// child freed in between is simply skipped. A reversal with no record yet (a
// box ticked from code before it was ever unticked) changes nothing.

#include "pack/look/PkCtrls.h"

#include <QApplication>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace PkCtrls {

namespace {

// Where the caption starts: this far from the leading edge.
constexpr int CaptionIndent = 8;

int ZeroHeight(TCanvas* Canvas) { return Canvas->TextHeight(QStringLiteral("0")); }

}  // namespace

// ---- TPkGroupCheckBox ----

TPkGroupCheckBox::TPkGroupCheckBox(TPkCustomGroupBox* GroupBox) : FGroupBox(GroupBox) {}

TPkGroupCheckBox::~TPkGroupCheckBox()
{
    if (FCheckBox)
        FCheckBox->Free();
}

bool TPkGroupCheckBox::Checked() const
{
    return FCheckBox ? FCheckBox->Checked() : FChecked;
}

void TPkGroupCheckBox::SetChecked(bool Value)
{
    if (Value == Checked())
        return;
    if (FCheckBox)
        FCheckBox->SetChecked(Value);  // clicks, as a tick by hand does
    else
        FChecked = Value;
}

bool TPkGroupCheckBox::Enabled() const
{
    return FCheckBox ? FCheckBox->Enabled() : FEnabled;
}

void TPkGroupCheckBox::SetEnabled(bool Value)
{
    if (Value == Enabled())
        return;
    if (FCheckBox)
        FCheckBox->SetEnabled(Value);
    else
        FEnabled = Value;
}

void TPkGroupCheckBox::SetVisible(bool Value)
{
    if (Value == Visible())
        return;
    if (Value) {
        FCheckBox = new TPkCheckBox(nullptr);
        FCheckBox->SetTabStop(false);
        FCheckBox->SetParent(FGroupBox);
        Place();
        FCheckBox->SetChecked(FChecked);
        FCheckBox->SetEnabled(FEnabled);
        FCheckBox->OnClick = [this](TObject*) { Click(); };
    } else {
        FChecked = FCheckBox->Checked();
        FEnabled = FCheckBox->Enabled();
        TPkCheckBox* box = FCheckBox;
        FCheckBox = nullptr;
        box->Free();
    }
    FGroupBox->Invalidate();
}

void TPkGroupCheckBox::Assign(TPersistent* Source)
{
    if (auto* other = DynamicAs<TPkGroupCheckBox>(Source)) {
        SetAction(other->Action());
        SetVisible(other->Visible());
        SetEnabled(other->Enabled());
        SetChecked(other->Checked());
        return;
    }
    TPersistent::Assign(Source);
}

void TPkGroupCheckBox::Place()
{
    if (!FCheckBox)
        return;
    const bool themed = ThemeControl(FGroupBox);
    const QStyle* style = QApplication::style();
    const int boxW = themed ? style->pixelMetric(QStyle::PM_IndicatorWidth) : 13;
    const int boxH = themed ? style->pixelMetric(QStyle::PM_IndicatorHeight) : 13;
    TCanvas measure;
    measure.Font()->Assign(FGroupBox->Font());
    const int h = ZeroHeight(&measure);
    const int top = std::max(0, (h - boxH + 1) / 2);
    int width = boxW;
    if (!FGroupBox->Caption().isEmpty())
        width += measure.TextWidth(QStringLiteral("0")) / 2 + (themed ? 0 : 2);
    const int left =
        FGroupBox->UseRightToLeftAlignment() ? FGroupBox->Width() - CaptionIndent - width : CaptionIndent;
    FCheckBox->SetBounds(left, top, width, boxH);
}

void TPkGroupCheckBox::Click()
{
    ApplyAction();
    FGroupBox->CheckBoxChanged();
}

void TPkGroupCheckBox::ApplyAction()
{
    if (FAction == caNone || FGroupBox->ComponentState().testFlag(csDesigning) || FGroupBox->ControlCount() == 0)
        return;
    const bool ticked = Checked();
    const bool enableValue = FAction == caEnable;
    const bool armed = ticked == enableValue;
    if (armed)
        FSaved = std::make_unique<std::vector<TControl*>>();
    ApplyTo(FGroupBox, armed, ticked, enableValue);
    if (!armed)
        FSaved.reset();
}

void TPkGroupCheckBox::ApplyTo(TWinControl* Container, bool Armed, bool Ticked, bool EnableValue)
{
    for (int i = 0; i < Container->ControlCount(); ++i) {
        TControl* child = Container->Controls(i);
        if (child == FCheckBox)
            continue;
        if (Armed) {
            if (child->Enabled() != EnableValue) {
                FSaved->push_back(child);
                child->SetEnabled(Ticked);
            }
        } else if (child->Enabled() == EnableValue && FSaved
                   && std::find(FSaved->begin(), FSaved->end(), child) != FSaved->end()) {
            child->SetEnabled(Ticked);
        }
        if (auto* container = DynamicAs<TWinControl>(child))
            ApplyTo(container, Armed, Ticked, EnableValue);
    }
}

void TPkGroupCheckBox::AfterLoad()
{
    if (!Visible() || FAction == caNone)
        return;
    if (Checked() == (FAction == caEnable))
        Click();
}

// ---- TPkCustomGroupBox ----

TPkCustomGroupBox::TPkCustomGroupBox(TComponent* AOwner)
    : TCustomGroupBox(AOwner), FCheckBox(new TPkGroupCheckBox(this)),
      FGradient(std::make_unique<TPkGradientBackground>(this))
{
    FGradient->OnChange = [this](TObject*) { Invalidate(); };
    SetParentBackground(false);
    SetDoubleBuffered(true);
}

TPkCustomGroupBox::~TPkCustomGroupBox()
{
    // The window goes first: its paint hook calls back into this group box.
    DestroyWnd();
    delete FCheckBox;
}

void TPkCustomGroupBox::SetPartialBackground(bool Value)
{
    if (Value == FPartialBackground)
        return;
    FPartialBackground = Value;
    Invalidate();
}

void TPkCustomGroupBox::CheckBoxChanged()
{
    if (OnCheckBoxChanged)
        OnCheckBoxChanged(this);
}

void TPkCustomGroupBox::CreateWnd()
{
    TCustomGroupBox::CreateWnd();
    new TPkPaintHook(FWidget, [this](QPainter* Painter) {
        PaintBuffered(Painter, Width(), Height(), [&](TCanvas* Canvas) {
            Canvas->Font()->Assign(Font());
            PaintBackground(Canvas);
            Paint(Canvas);
        });
        return true;
    });
}

void TPkCustomGroupBox::Loaded()
{
    TCustomGroupBox::Loaded();
    FCheckBox->AfterLoad();
}

void TPkCustomGroupBox::BoundsChanged(const TRect& OldBounds)
{
    TCustomGroupBox::BoundsChanged(OldBounds);
    // A right-to-left caption keeps its distance from the right edge.
    if (OldBounds.Width() != Width())
        FCheckBox->Place();
    if (!ThemeControl(this) && ParentBackground())
        Invalidate();
}

void TPkCustomGroupBox::CMTextChanged()
{
    TCustomGroupBox::CMTextChanged();
    FCheckBox->Place();
    Invalidate();
}

void TPkCustomGroupBox::CMFontChanged()
{
    TCustomGroupBox::CMFontChanged();
    FCheckBox->Place();
    Invalidate();
}

void TPkCustomGroupBox::CMBiDiModeChanged()
{
    TCustomGroupBox::CMBiDiModeChanged();
    FCheckBox->Place();
    Invalidate();
}

void TPkCustomGroupBox::CMStyleChanged()
{
    TCustomGroupBox::CMStyleChanged();
    FCheckBox->Place();
}

bool TPkCustomGroupBox::ParentAdmitsPartialBackground() const
{
    TWinControl* parent = Parent();
    return !parent
           || !(parent->ControlStyle().testFlag(csParentBackground) && parent->ClassName() == QLatin1String("TTabSheet"));
}

TRect TPkCustomGroupBox::CaptionRect() const
{
    TCanvas measure;
    measure.Font()->Assign(Font());
    const int w = FCheckBox->CheckBox() ? FCheckBox->CheckBox()->Width() : 0;
    const QString caption = Caption();
    if (caption.isEmpty() && w == 0)
        return TRect();
    const int textW = caption.isEmpty() ? 0 : measure.TextWidth(caption);
    const int h = caption.isEmpty() ? ZeroHeight(&measure) : measure.TextHeight(caption);
    const int width = w + textW;
    const int left = UseRightToLeftAlignment() ? Width() - CaptionIndent - width : CaptionIndent;
    return Bounds(left, 0, width, h);
}

void TPkCustomGroupBox::PaintBackground(TCanvas* Canvas)
{
    const bool paint = (FGradient->IsActive(true) || FPartialBackground) && !ParentBackground();
    if (!paint) {
        // With ParentBackground the image stays clear and the parent shows through.
        if (!ParentBackground()) {
            Canvas->Brush()->SetColor(Color());
            Canvas->FillRect(ClientRect());
        }
        return;
    }
    TRect area = ClientRect();
    if (FPartialBackground && ParentAdmitsPartialBackground()) {
        // Above the frame line the parent's background stays (the image is clear there).
        const bool themed = ThemeControl(this);
        if (themed)
            area.Top = Caption().isEmpty() ? 0 : Canvas->TextHeight(Caption()) / 2;
        else
            area.Top = ZeroHeight(Canvas) / 2 - 1;
        const int inset = themed ? 1 : 2;
        InflateRect(area, -inset, -inset);
    }
    if (!FPartialBackground || FGradient->IsActive(true)) {
        FGradient->FillRect(Canvas, area, Color(), false, false);
    } else {
        Canvas->Brush()->SetColor(Color());
        Canvas->FillRect(area);
    }
}

void TPkCustomGroupBox::Paint(TCanvas* Canvas)
{
    const int w = FCheckBox->CheckBox() ? FCheckBox->CheckBox()->Width() : 0;
    const bool rtl = UseRightToLeftAlignment();
    const QString caption = Caption();
    const TRect captionRect = CaptionRect();
    // The caption text starts past the check box.
    TRect textRect = captionRect;
    if (rtl)
        textRect.Right -= w;
    else
        textRect.Left += w;
    unsigned textFlags = DT_SINGLELINE | DT_LEFT | DT_NOCLIP;
    if (UseRightToLeftReading())
        textFlags |= DT_RTLREADING;
    Canvas->Brush()->SetStyle(bsClear);
    if (ThemeControl(this)) {
        // The theme's frame: one line in the palette's shadow, its top
        // through the middle of the caption, broken behind the caption.
        Canvas->ExcludeClipRect(captionRect);
        Canvas->Brush()->SetStyle(bsSolid);
        Canvas->Brush()->SetColor(IsEnabledInTree() ? clBtnShadow : clGrayText);
        Canvas->FrameRect(TRect(0, captionRect.Height() / 2, Width(), Height()));
        Canvas->ResetClip();
        if (!caption.isEmpty()) {
            Canvas->Brush()->SetStyle(bsClear);
            Canvas->Font()->SetColor(IsEnabledInTree() ? Font()->Color() : clGrayText);
            DrawText(Canvas, caption, textRect, textFlags);
        }
        return;
    }
    const int h = ZeroHeight(Canvas);
    Canvas->ExcludeClipRect(captionRect);
    const int t = h / 2 - 1;
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(clBtnHighlight);
    Canvas->FrameRect(TRect(1, t + 1, Width(), Height()));
    Canvas->Brush()->SetColor(clBtnShadow);
    Canvas->FrameRect(TRect(0, t, Width() - 1, Height() - 1));
    Canvas->ResetClip();
    if (!caption.isEmpty()) {
        Canvas->Brush()->SetStyle(bsClear);
        Canvas->Font()->SetColor(IsEnabledInTree() ? Font()->Color() : clGrayText);
        DrawText(Canvas, caption, textRect, textFlags);
    }
}

}  // namespace PkCtrls

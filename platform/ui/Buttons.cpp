// Bit buttons and speed buttons.
#include "platform/ui/Buttons.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/Menus.h"

#include <QIcon>
#include <QPixmap>
#include <QPushButton>

namespace {

// Preset that SetKind applies for one kind: the caption text (an & marks the shortcut letter), the
// modal result, and the flags passed to SetDefault and SetCancel.
struct TKindInfo
{
    const char* Caption;
    TModalResult Result;
    bool Default;
    bool Cancel;
};

// Maps a kind to its preset. bkCustom and any unlisted value get an empty caption, mrNone and
// neither flag, but SetKind returns before calling this for bkCustom. bkHelp and bkClose carry
// mrNone.
TKindInfo KindInfo(TBitBtnKind Kind)
{
    switch (Kind) {
    case bkOK: return {"OK", mrOk, true, false};
    case bkCancel: return {"Cancel", mrCancel, false, true};
    case bkHelp: return {"&Help", mrNone, false, false};
    case bkYes: return {"&Yes", mrYes, true, false};
    case bkNo: return {"&No", mrNo, false, true};
    case bkClose: return {"&Close", mrNone, false, false};
    case bkAbort: return {"Abort", mrAbort, false, true};
    case bkRetry: return {"&Retry", mrRetry, false, false};
    case bkIgnore: return {"&Ignore", mrIgnore, false, false};
    case bkAll: return {"&All", mrAll, true, false};
    default: return {"", mrNone, false, false};
    }
}

// Image Index of a strip of NumGlyphs images (a null image when absent).
QImage GlyphImage(TBitmap* Glyph, int NumGlyphs, int Index)
{
    // A null or empty glyph, a NumGlyphs below 1, or an Index past the count each give a null
    // image, so callers can fall back or skip drawing. Index must not be negative.
    if (!Glyph || Glyph->Empty() || NumGlyphs < 1 || Index >= NumGlyphs)
        return QImage();
    const QImage strip = Glyph->ToImage();
    // Each cell's width comes from integer division. For example, a 50-pixel strip with NumGlyphs
    // 3 gives w = 16, with cells at x 0, 16 and 32; the last 2 columns are never shown.
    const int w = strip.width() / NumGlyphs;
    return strip.copy(Index * w, 0, w, strip.height());
}

}  // namespace

// ---- TBitBtn ----

TBitBtn::TBitBtn(TComponent* AOwner) : TButton(AOwner), FGlyph(new TBitmap)
{
    // The glyph is marked transparent so its transparent colour comes out see-through when
    // converted to an image.
    FGlyph->SetTransparent(true);
    // Any edit to the glyph rebuilds the icon. Before CreateWnd, UpdateGlyph returns at once, and
    // CreateWnd applies the glyph later.
    FGlyph->OnChange = [this](TObject*) { UpdateGlyph(); };
}

TBitBtn::~TBitBtn()
{
    // The window is destroyed while FGlyph still exists. The glyph is freed only after that.
    DestroyWnd();
    delete FGlyph;
}

void TBitBtn::CreateWnd()
{
    TButton::CreateWnd();
    // A glyph or NumGlyphs set before the native button existed was only stored. It is pushed to
    // the new button here.
    UpdateGlyph();
}

void TBitBtn::UpdateGlyph()
{
    // Without a native button the glyph settings are only kept in fields.
    if (!FButton)
        return;
    // When there is no up image, an empty icon is set, which clears any icon shown before.
    QIcon icon;
    const QImage up = GlyphImage(FGlyph, FNumGlyphs, 0);
    if (!up.isNull()) {
        icon.addPixmap(QPixmap::fromImage(up), QIcon::Normal);
        // The second cell becomes the disabled icon. Cells beyond it are not shown by the native
        // button, which receives only the Normal and Disabled modes.
        const QImage disabled = GlyphImage(FGlyph, FNumGlyphs, 1);
        if (!disabled.isNull())
            icon.addPixmap(QPixmap::fromImage(disabled), QIcon::Disabled);
        // The icon size is set to one cell's size, so the native button draws the cell at its own
        // size rather than the default icon size.
        FButton->setIconSize(up.size());
    }
    FButton->setIcon(icon);
}

void TBitBtn::SetNumGlyphs(int Value)
{
    // The count is clamped to 1..4, so 0 becomes 1 and 7 becomes 4. The icon is rebuilt because
    // the cell width changes.
    FNumGlyphs = std::clamp(Value, 1, 4);
    UpdateGlyph();
}

void TBitBtn::SetKind(TBitBtnKind Value)
{
    FKind = Value;
    // bkCustom keeps whatever caption, modal result and default or cancel flags were set before.
    if (Value == bkCustom)
        return;
    const TKindInfo info = KindInfo(Value);
    // The captions are plain ASCII literals, so Latin-1 decoding keeps them as written.
    SetCaption(QString::fromLatin1(info.Caption));
    SetModalResult(info.Result);
    SetDefault(info.Default);
    SetCancel(info.Cancel);
}

void TBitBtn::SetLayout(TButtonLayout Value)
{
    FLayout = Value;
    // Only blGlyphRight flips the layout direction, which puts the icon after the text. blGlyphTop
    // and blGlyphBottom are stored but shown like blGlyphLeft.
    if (FButton)
        FButton->setLayoutDirection(Value == blGlyphRight ? Qt::RightToLeft : Qt::LeftToRight);
}

// ---- drawing a button face ----

void DrawButtonFace(TCanvas* Canvas, const TRect& Rect, TBitmap* Glyph, int NumGlyphs, const QString& Caption,
                    TButtonLayout Layout, bool Enabled, bool Down, int Margin, int Spacing)
{
    // Picks the strip image by state, with disabled (1) taking priority over down (2) and up (0).
    // When that image is missing, the up image is used instead. For example, with NumGlyphs 2 and
    // Down set, index 2 is past the count, so GlyphImage returns a null image and the up image is
    // drawn.
    QImage image = GlyphImage(Glyph, NumGlyphs, !Enabled ? 1 : Down ? 2 : 0);
    if (image.isNull() && (!Enabled || Down))
        image = GlyphImage(Glyph, NumGlyphs, 0);
    // Without a disabled image of its own, the up image is greyed. The
    // glyph's transparent colour is already see-through (TBitmap::ToImage).
    if (!image.isNull() && !Enabled && NumGlyphs < 2)
        image = DisabledImage(image);
    // A pressed face shifts glyph and caption one pixel right and down, which gives the sunken
    // look.
    const int offset = Down ? 1 : 0;
    // The caption is measured with its & marks removed, because DrawText strips them before
    // drawing.
    const TSize text = Caption.isEmpty() ? TSize() : Canvas->TextExtent(StripHotkey(Caption));
    // The gap applies only when both a glyph and a caption are present. A negative Spacing counts
    // as 0.
    const int gap = !image.isNull() && !Caption.isEmpty() ? std::max(0, Spacing) : 0;
    const bool vertical = Layout == blGlyphTop || Layout == blGlyphBottom;
    // Worked example with a 16x16 glyph, a 40x13 caption, gap 4 and glyph-left layout: totalW is
    // 60 and totalH is 16. In a 100x22 Rect at the origin, x0 = (100-60)/2 = 20 and y0 = (22-16)/2
    // = 3.
    const int totalW = vertical ? std::max(image.width(), text.cx) : image.width() + gap + text.cx;
    const int totalH = vertical ? image.height() + gap + text.cy : std::max(image.height(), text.cy);
    int x0 = Rect.Left + (Rect.Width() - totalW) / 2 + offset;
    int y0 = Rect.Top + (Rect.Height() - totalH) / 2 + offset;
    // A margin pins the glyph's side of the group to that edge.
    if (Margin >= 0 && !image.isNull()) {
        // Only the axis along which glyph and caption are stacked is pinned. The other axis stays
        // centred, and the press offset still applies.
        switch (Layout) {
        case blGlyphLeft: x0 = Rect.Left + Margin + offset; break;
        case blGlyphRight: x0 = Rect.Right - Margin - totalW + offset; break;
        case blGlyphTop: y0 = Rect.Top + Margin + offset; break;
        case blGlyphBottom: y0 = Rect.Bottom - Margin - totalH + offset; break;
        }
    }
    TRect glyphRect, textRect;
    // Within the group box, the glyph is centred across the other axis. The caption box spans the
    // whole group on that axis, so DrawText can centre it. The default branch is the glyph-left
    // layout.
    switch (Layout) {
    case blGlyphRight:
        textRect = Bounds(x0, y0, text.cx, totalH);
        glyphRect = Bounds(x0 + text.cx + gap, y0 + (totalH - image.height()) / 2, image.width(), image.height());
        break;
    case blGlyphTop:
        glyphRect = Bounds(x0 + (totalW - image.width()) / 2, y0, image.width(), image.height());
        textRect = Bounds(x0, y0 + image.height() + gap, totalW, text.cy);
        break;
    case blGlyphBottom:
        textRect = Bounds(x0, y0, totalW, text.cy);
        glyphRect = Bounds(x0 + (totalW - image.width()) / 2, y0 + text.cy + gap, image.width(), image.height());
        break;
    default:
        glyphRect = Bounds(x0, y0 + (totalH - image.height()) / 2, image.width(), image.height());
        textRect = Bounds(x0 + image.width() + gap, y0, text.cx, totalH);
        break;
    }
    if (!image.isNull())
        Canvas->DrawImage(glyphRect, image);
    if (!Caption.isEmpty()) {
        // With a clear brush the caption is drawn without a background fill. The brush style is
        // left as bsClear for the caller.
        Canvas->Brush()->SetStyle(bsClear);
        // The caller's font colour is restored after drawing, so greying a disabled caption does
        // not leak into later drawing on this canvas.
        const TColor color = Canvas->Font()->Color();
        if (!Enabled)
            Canvas->Font()->SetColor(clGrayText);
        // DrawText takes a non-const rectangle, so a copy is passed and textRect itself is left
        // untouched.
        TRect r = textRect;
        DrawText(Canvas, Caption, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        Canvas->Font()->SetColor(color);
    }
}

// ---- TSpeedButton ----

TSpeedButton::TSpeedButton(TComponent* AOwner) : TGraphicControl(AOwner), FGlyph(new TBitmap)
{
    // New speed buttons start at 23x22 pixels.
    SetBounds(0, 0, 23, 22);
    SetColor(clBtnFace);
    SetParentColor(true);
    FGlyph->SetTransparent(true);
    // Glyph edits only repaint. Paint slices the strip on each draw.
    FGlyph->OnChange = [this](TObject*) { Invalidate(); };
    // Click comes on release over the button, handled here.
    SetControlStyle(ControlStyle() & ~TControlStyle(csClickEvents) | csCaptureMouse | csDoubleClicks);
}

TSpeedButton::~TSpeedButton()
{
    delete FGlyph;
}

void TSpeedButton::SetGlyph(TBitmap* Value)
{
    // The button keeps its own FGlyph object. Value is handed to Assign and never stored, so the
    // caller keeps it.
    FGlyph->Assign(Value);
}

void TSpeedButton::SetNumGlyphs(int Value)
{
    // Same 1..4 clamp as TBitBtn. The repaint re-slices the strip with the new count.
    FNumGlyphs = std::clamp(Value, 1, 4);
    Invalidate();
}

void TSpeedButton::SetFlat(bool Value)
{
    FFlat = Value;
    Invalidate();
}

void TSpeedButton::SetLayout(TButtonLayout Value)
{
    FLayout = Value;
    Invalidate();
}

void TSpeedButton::SetMargin(int Value)
{
    // Any value below -1 becomes -1, which is the centred layout.
    FMargin = std::max(-1, Value);
    Invalidate();
}

void TSpeedButton::SetSpacing(int Value)
{
    // Spacing is not clamped here. DrawButtonFace treats a negative gap as 0.
    FSpacing = Value;
    Invalidate();
}

void TSpeedButton::SetTransparent(bool Value)
{
    // Transparency has an effect only together with Flat; Paint skips the background fill only
    // when both are set.
    FTransparent = Value;
    Invalidate();
}

TButtonState TSpeedButton::State() const
{
    // Order of precedence: disabled first, then a live press (FPressed), then latched group down.
    // A disabled but latched button therefore reports bsDisabled.
    if (!IsEnabledInTree())
        return bsDisabled;
    if (FPressed)
        return bsDown;
    return FDown ? bsExclusive : bsUp;
}

void TSpeedButton::SetDown(bool Value)
{
    // A button outside any group (index 0) can never latch down, so SetDown(true) on it does
    // nothing.
    if (FGroupIndex == 0)
        Value = false;
    if (Value == FDown)
        return;
    if (!Value && !FAllowAllUp) {
        // The last one down in a group stays down.
        bool other = false;
        // Worked example: buttons A and B share group 1, A is down and AllowAllUp is false.
        // A.SetDown(false) finds no other down sibling, so A stays down.
        if (Parent())
            for (int i = 0; i < Parent()->ControlCount(); ++i)
                if (auto* b = DynamicAs<TSpeedButton>(Parent()->Controls(i)); b && b != this
                    && b->FGroupIndex == FGroupIndex && b->FDown)
                    other = true;
        if (!other)
            return;
    }
    // FDown is set before the sibling pass. Siblings are cleared by writing their fields directly,
    // not through their SetDown, so the last-one-down check cannot block them. Only siblings of
    // the same parent are affected.
    FDown = Value;
    if (Value && Parent())
        for (int i = 0; i < Parent()->ControlCount(); ++i)
            if (auto* b = DynamicAs<TSpeedButton>(Parent()->Controls(i)); b && b != this
                && b->FGroupIndex == FGroupIndex) {
                b->FDown = false;
                b->Invalidate();
            }
    Invalidate();
}

void TSpeedButton::Paint()
{
    TCanvas* c = Canvas();
    TRect r = ClientRect();
    // The face looks down both during a live press and while latched in its group.
    const bool down = FPressed || FDown;
    // The background is filled unless the button is both flat and transparent, so the parent shows
    // through only then.
    if (!FTransparent || !FFlat) {
        c->Brush()->SetColor(Color());
        c->FillRect(r);
    }
    // A non-flat button is always framed. A flat one gets a thin frame only while hovered or down.
    if (!FFlat || FMouseInControl || down) {
        TRect edge = r;
        // The flat frame swaps its light and dark colours when down, which makes a one-pixel
        // sunken or raised ring.
        if (FFlat)
            Frame3D(c, edge, down ? clBtnShadow : clBtnHighlight, down ? clBtnHighlight : clBtnShadow, 1);
        else
            DrawEdge(c, edge, down ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    }
    // The control's font is copied onto the canvas, so DrawButtonFace measures and draws the
    // caption with it.
    c->Font()->Assign(Font());
    // The face is inset 2 pixels inside the frame; a 23x22 button leaves a 19x18 face area.
    InflateRect(r, -2, -2);
    // The enabled state is taken from the whole parent chain, so a button inside a disabled parent
    // paints greyed.
    DrawButtonFace(c, r, FGlyph, FNumGlyphs, Caption(), FLayout, IsEnabledInTree(), down, FMargin, FSpacing);
}

void TSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TGraphicControl::MouseDown(Button, Shift, X, Y);
    // Only a left press on an enabled button arms it. The face repaints down at once.
    if (Button == mbLeft && Enabled()) {
        FPressed = true;
        Invalidate();
    }
}

void TSpeedButton::MouseMove(TShiftState Shift, int X, int Y)
{
    TGraphicControl::MouseMove(Shift, X, Y);
    if (Shift.testFlag(ssLeft)) {
        // While the left button is held, dragging out pops the face up and dragging back in
        // presses it again. Repaints happen only when that changes.
        const bool inside = ClientRect().Contains(TPoint(X, Y));
        if (inside != FPressed) {
            FPressed = inside;
            Invalidate();
        }
    }
}

void TSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // The click decision is made before FPressed is cleared. A release outside the button, or
    // after dragging out, is not a click.
    const bool clicked = Button == mbLeft && FPressed && ClientRect().Contains(TPoint(X, Y));
    FPressed = false;
    Invalidate();
    if (clicked) {
        // Grouped buttons toggle. With AllowAllUp false, clicking the one that is down leaves it
        // down, yet Click still fires.
        if (FGroupIndex != 0)
            SetDown(!FDown);
        Click();
    }
    // The base handler runs after Click, so the press state is already reset when it sees the
    // release.
    TGraphicControl::MouseUp(Button, Shift, X, Y);
}

void TSpeedButton::CMMouseEnter()
{
    TGraphicControl::CMMouseEnter();
    FMouseInControl = true;
    // Only flat buttons look different on hover, so other buttons skip the repaint.
    if (FFlat)
        Invalidate();
}

void TSpeedButton::CMMouseLeave()
{
    TGraphicControl::CMMouseLeave();
    FMouseInControl = false;
    if (FFlat)
        Invalidate();
}

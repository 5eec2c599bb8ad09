// TPkGradient: the settings, their change notification, and the painters.
//
// Invariants kept on every path:
// - OnChange fires once per real change and never for a value already held.
// - A painter leaves the canvas's brush as it found it.
// - When gradients are not active, each painter still fills its rectangle
//   in the plain colour it would have started from, so a control looks flat
//   rather than unpainted.

#include "pack/look/PkGraph.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Controls.h"

#include <QPainter>

namespace PkGraph {

namespace {

// Restores the brush colour and style a painter changed.
class TBrushScope
{
public:
    // Copies the canvas's current brush colour and style, so the destructor can put back exactly
    // what the caller had set.
    explicit TBrushScope(TCanvas* Canvas)
        : FCanvas(Canvas), FColor(Canvas->Brush()->Color()), FStyle(Canvas->Brush()->Style())
    {
    }
    // The destructor also runs when the painting code throws, so the brush is put back on that
    // path too.
    ~TBrushScope()
    {
        FCanvas->Brush()->SetColor(FColor);
        FCanvas->Brush()->SetStyle(FStyle);
    }
    TBrushScope(const TBrushScope&) = delete;
    TBrushScope& operator=(const TBrushScope&) = delete;

private:
    TCanvas* FCanvas;
    TColor FColor;
    TBrushStyle FStyle;
};

// Paints Rect in Color with a solid brush; the scope object restores the caller's brush on return,
// so every flat fallback keeps the brush invariant.
void SolidFill(TCanvas* Canvas, const TRect& Rect, TColor Color)
{
    TBrushScope keep(Canvas);
    Canvas->Brush()->SetColor(Color);
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->FillRect(Rect);
}

// Compares the resolved RGB value, so a system colour that resolves to white also counts as white.
bool IsWhite(TColor Color)
{
    return ColorToRGB(Color) == int32_t(clWhite);
}

// The colours FillCell derived last, kept for the next cell of the same
// colour (grids fill many cells of one selection colour in a row).
struct TCellShades
{
    // Input is the resolved colour that the other three shades were derived from; a new colour
    // recomputes all three.
    TColor Input = clNone;
    TColor Flat, Top, Bottom;
};

// A single static slot: a run of cells in one colour reuses the shades, and each change of colour
// recomputes them. The returned reference is overwritten by the next call with another colour.
TCellShades& CellShades(TColor Color)
{
    static TCellShades cache;
    const TColor rgb = ColorToRGB(Color);
    if (cache.Input != rgb) {
        cache.Input = rgb;
        const auto shade = TPkGradient::ShadowColor;
        // Flat is the colour lightened by 20, else by 10 when that is too near white, else the
        // colour itself. Example: for white, shade(white, 20) is white and shade(white, 10) is
        // white, so Flat stays white.
        cache.Flat = shade(rgb, 20);
        if (IsWhite(shade(cache.Flat, 10))) {
            cache.Flat = shade(rgb, 10);
            if (IsWhite(shade(cache.Flat, 10)))
                cache.Flat = rgb;
        }
        // Top is clearly lighter and Bottom only slightly lighter, so a cell runs from light at
        // the top to near its own colour at the bottom; Bottom falls back to the colour near
        // white.
        cache.Top = shade(rgb, 35);
        cache.Bottom = shade(rgb, 10);
        if (IsWhite(shade(cache.Bottom, 10)))
            cache.Bottom = rgb;
    }
    return cache;
}

struct TStyleShades
{
    TColor Input = clNone;
    TColor Light, Dark;
};

// Same single-slot cache as CellShades, holding the colour lightened and darkened by 12 luminance
// steps.
TStyleShades& StyleShades(TColor Color)
{
    static TStyleShades cache;
    const TColor rgb = ColorToRGB(Color);
    if (cache.Input != rgb) {
        cache.Input = rgb;
        cache.Light = TPkGradient::ShadowColor(rgb, 12);
        cache.Dark = TPkGradient::ShadowColor(rgb, -12);
    }
    return cache;
}

}  // namespace

// EndColor, HotColor and StepColor start as clDefault, which makes the painters use the colour
// they are passed or DefaultHotColor.
TPkGradient::TPkGradient(TControl* Control) : FControl(Control), FStartColor(clWindow) {}

TPkGradientButton::TPkGradientButton(TControl* Control) : TPkGradient(Control)
{
    // The default options hold only goGradient, so this raises Changed, but OnChange has no
    // handler yet and nobody is notified.
    SetOptions(goGradient | goHotButton);
}

// ---- settings ----

void TPkGradient::Changed()
{
    // Without a handler nothing happens.
    if (OnChange)
        OnChange(this);
}

// Each generated setter returns early on an equal value, so setting a value already held never
// raises OnChange.
#define PK_SETTER(Name, Type, Field)          \
    void TPkGradient::Set##Name(Type Value)   \
    {                                         \
        if (Field == Value)                   \
            return;                           \
        Field = Value;                        \
        Changed();                            \
    }

PK_SETTER(Active, bool, FActive)
PK_SETTER(Direction, TGradientDirection, FDirection)
PK_SETTER(Options, TPkGradientOptions, FOptions)
PK_SETTER(SwapColors, bool, FSwapColors)
PK_SETTER(ShadowFactor, int, FShadowFactor)
PK_SETTER(Cells, TPkGradientCells, FCells)
#undef PK_SETTER

#define PK_COLOR_SETTER(Name, Field)            \
    void TPkGradient::Set##Name(TColor Value)   \
    {                                           \
        if (int32_t(Field) == int32_t(Value))   \
            return;                             \
        Field = Value;                          \
        Changed();                              \
    }

PK_COLOR_SETTER(StartColor, FStartColor)
PK_COLOR_SETTER(EndColor, FEndColor)
PK_COLOR_SETTER(HotColor, FHotColor)
PK_COLOR_SETTER(StepColor, FStepColor)
#undef PK_COLOR_SETTER

void TPkGradient::SwitchOptions(TPkGradientOptions Part, bool State)
{
    // Goes through SetOptions, so adding a part already set or removing one already clear raises
    // no OnChange.
    SetOptions(State ? FOptions | Part : FOptions & ~Part);
}

void TPkGradient::Assign(TPersistent* Source)
{
    // Another gradient is copied through Change, so all of its settings arrive with one OnChange,
    // or with none when they already match.
    if (auto* other = dynamic_cast<TPkGradient*>(Source)) {
        Change(other);
        return;
    }
    TPersistent::Assign(Source);
}

bool TPkGradient::Change(const TPkGradient* G)
{
    // A null source or the object itself leaves everything unchanged and raises nothing.
    if (!G || G == this)
        return false;
    if (FActive == G->FActive && FDirection == G->FDirection && FOptions == G->FOptions &&
        FSwapColors == G->FSwapColors && int32_t(FStartColor) == int32_t(G->FStartColor) &&
        int32_t(FEndColor) == int32_t(G->FEndColor) && int32_t(FHotColor) == int32_t(G->FHotColor) &&
        int32_t(FStepColor) == int32_t(G->FStepColor) && FCells == G->FCells &&
        FShadowFactor == G->FShadowFactor)
        return false;
    // The fields are written directly rather than through the setters, so the single Changed below
    // is the only notification.
    FActive = G->FActive;
    FDirection = G->FDirection;
    FOptions = G->FOptions;
    FSwapColors = G->FSwapColors;
    FStartColor = G->FStartColor;
    FEndColor = G->FEndColor;
    FHotColor = G->FHotColor;
    FStepColor = G->FStepColor;
    FCells = G->FCells;
    FShadowFactor = G->FShadowFactor;
    Changed();
    return true;
}

// ---- availability ----

bool TPkGradient::IsAvailable()
{
    // The canvas always has a gradient fill; the program-wide switch is what
    // takes it away.
    return true;
}

// The painters pass true, so they draw gradients even when the platform theme paints the owner;
// only the program switch and Active can turn them flat.
bool TPkGradient::IsActive(bool AllowForThemes) const
{
    return GradientsAllowed() && IsAvailable() && FActive && (AllowForThemes || !ThemeControl(FControl));
}

bool TPkGradient::IsHotActive(bool AllowForThemes) const
{
    return IsActive(AllowForThemes) && (FOptions & (goHotButton | goHotTrack | goHotColor));
}

// ---- painting ----

void TPkGradient::FillCanvas(TCanvas* Canvas, TColor A, TColor B, const TRect& Rect,
                             TGradientDirection Direction)
{
    // Draws nothing when gradients are switched off, so each caller checks IsActive first and does
    // its own flat fill. The colours are resolved through the canvas palette, so system colours
    // reach the platform fill as plain RGB.
    if (!GradientsAllowed() || !IsAvailable())
        return;
    GradientFillCanvas(Canvas, TColor(ColorToRGB(A, &Canvas->Palette())),
                       TColor(ColorToRGB(B, &Canvas->Palette())), Rect, Direction);
}

void TPkGradient::FillRect(TCanvas* Canvas, const TRect& Rect, TColor Color, bool HotButton, bool DownButton)
{
    // A button counts as hot only when the caller says so and at least one hot option is set.
    const bool hot = HotButton && (FOptions & (goHotButton | goHotTrack | goHotColor));
    TColor c = int32_t(FEndColor) == clDefault ? Color : FEndColor;
    // With goHotColor a hot button replaces the base colour with HotColor, or with DefaultHotColor
    // when HotColor is clDefault.
    if ((FOptions & goHotColor) && hot)
        c = int32_t(FHotColor) == clDefault ? DefaultHotColor() : FHotColor;
    TRect r = Rect;
    // Hot tracking draws a 1-pixel frame 50 luminance steps darker, then paints the face inside
    // it. A pressed face is 25 steps darker. Without goHotButton the face stays flat.
    if (hot && (FOptions & goHotTrack)) {
        SolidFill(Canvas, r, ShadowColor(c, -50));  // the frame
        if (DownButton)
            c = ShadowColor(c, -25);
        InflateRect(r, -1, -1);
        if (!(FOptions & goHotButton)) {
            SolidFill(Canvas, r, c);
            return;
        }
    }
    const bool hotGradient = hot && (FOptions & goHotButton);
    // The gradient runs between StartColor and the base colour shaded by ShadowFactor (-25 by
    // default).
    if (IsActive(true) && ((FOptions & goGradient) || hotGradient)) {
        const TColor dark = ShadowColor(c, FShadowFactor);
        // The three conditions are combined as an exclusive or. Example: a plain goGradient button
        // that is not hot, with no swap, gives false, so StartColor is at the start. A hot
        // goHotButton face without tracking gives true, so the ends are flipped.
        const bool reversed = hotGradient != FSwapColors !=
                              (!(FOptions & goGradient) || (hot && (FOptions & goHotTrack)));
        // A mirrored canvas turns a horizontal gradient round; the painter's
        // transform tells, as the canvas has no layout flag of its own.
        QPainter* painter = Canvas->Painter();
        // A negative horizontal scale shows a mirrored painter; it flips only horizontal
        // gradients, and flips the ends once more below.
        const bool mirrored = painter && painter->transform().m11() < 0 && FDirection == gdHorizontal;
        if (reversed != mirrored)
            FillCanvas(Canvas, dark, FStartColor, r, FDirection);
        else
            FillCanvas(Canvas, FStartColor, dark, r, FDirection);
        return;
    }
    SolidFill(Canvas, r, c);
}

// With an empty content rectangle nothing is painted, not even the background outside it.
void TPkGradient::FillBackWith(TCanvas* Canvas, const TRect& Inner, const TRect& Content, TColor Color,
                               const std::function<void()>& Paint)
{
    if (Content.IsEmpty())
        return;
    QImage* device = Canvas->DeviceImage();
    QPainter* painter = Canvas->Painter();
    // The pixel path needs an image device with an untransformed painter, so the coordinates of
    // the content rectangle are image pixels.
    if (device && painter && painter->transform().isIdentity()) {
        // Keep what is drawn in the content area, paint the background,
        // then put back every pixel that is not of the old background colour.
        const QRect area = Content.ToQRect().intersected(device->rect());
        // ARGB32 lets each pixel be read as a QRgb in the loop below.
        const QImage saved = device->copy(area).convertToFormat(QImage::Format_ARGB32);
        Paint();
        const QRgb background = Canvas->ToQColor(Color).rgb();
        QImage overlay = saved;
        for (int y = 0; y < overlay.height(); ++y) {
            QRgb* line = reinterpret_cast<QRgb*>(overlay.scanLine(y));
            for (int x = 0; x < overlay.width(); ++x)
                if ((line[x] | 0xFF000000u) == (background | 0xFF000000u))
                    line[x] = 0;
        }
        painter->drawImage(area.topLeft(), overlay);
        return;
    }
    // A window's pixels cannot be read back while it paints: the new
    // background goes round the content, which stays as drawn.
    painter = Canvas->Painter();
    if (!painter)
        return;
    // save and restore keep the clip region from reaching the caller's later drawing.
    painter->save();
    QRegion clip(Inner.ToQRect());
    clip -= QRegion(Content.ToQRect());
    painter->setClipRegion(clip, Qt::IntersectClip);
    Paint();
    painter->restore();
}

void TPkGradient::FillBack(TCanvas* Canvas, const TRect& Rect, TColor Color, int BevelWidth, int SpaceWidth,
                           bool HotButton, bool DownButton, bool SoftButton)
{
    // Example: Rect (0,0,100,30) with bevel 1 and space 2 gives inner (1,1,99,29) and content
    // (3,3,97,27).
    TRect inner = Rect;
    InflateRect(inner, -BevelWidth, -BevelWidth);
    TRect content = inner;
    InflateRect(content, -SpaceWidth, -SpaceWidth);
    // A soft button grows inner by one pixel to the right and bottom when pressed or hot-tracked,
    // and to the left and top when not pressed or hot-tracked.
    if (SoftButton) {
        const bool hotTracked = HotButton && (FOptions & goHotTrack);
        if (DownButton || hotTracked) {
            ++inner.Right;
            ++inner.Bottom;
        }
        if (!DownButton || hotTracked) {
            --inner.Left;
            --inner.Top;
        }
    }
    FillBackWith(Canvas, inner, content, Color,
                 [&] { FillRect(Canvas, inner, Color, HotButton, DownButton); });
}

void TPkGradient::FillStep(TCanvas* Canvas, const TRect& Rect, TColor Color, int BevelWidth, int SpaceWidth,
                           bool HotButton, bool DownButton, bool SoftButton)
{
    // StepColor is swapped into FEndColor directly, so no OnChange fires; the old value is put
    // back on both the normal and the throwing path.
    const TColor end = FEndColor;
    FEndColor = FStepColor;
    try {
        FillBack(Canvas, Rect, Color, BevelWidth, SpaceWidth, HotButton, DownButton, SoftButton);
    } catch (...) {
        FEndColor = end;
        throw;
    }
    FEndColor = end;
}

void TPkGradient::FillStyleBack(TCanvas* Canvas, const TRect& Rect, TColor Color, int BevelWidth,
                                int SpaceWidth, bool HotButton, bool DownButton, bool SoftButton)
{
    TRect inner = Rect;
    InflateRect(inner, -BevelWidth, -BevelWidth);
    TRect content = inner;
    InflateRect(content, -SpaceWidth, -SpaceWidth);
    // A soft hot button grows inner by one pixel on every side.
    if (SoftButton && HotButton)
        InflateRect(inner, 1, 1);
    // The style's button colours for the state are the palette's button
    // colour, lighter when hot and darker when pressed.
    const QColor button = Canvas->Palette().color(QPalette::Button);
    // darker(112) and lighter(106) are the QColor factors: the pressed face is about 12% darker
    // and the hot face 6% lighter.
    const QColor face = DownButton ? button.darker(112) : HotButton ? button.lighter(106) : button;
    const TColor c = QColorToColor(face);
    FillBackWith(Canvas, inner, content, Color, [&] {
        if (IsActive(true) && (FOptions & goGradient))
            FillCanvas(Canvas, ShadowColor(c, 12), ShadowColor(c, -12), inner, FDirection);
        else
            SolidFill(Canvas, inner, c);
    });
}

void TPkGradient::FillCell(TCanvas* Canvas, const TRect& Rect, TColor Color, bool Flat)
{
    // Flat cells use the lightened Flat shade. A cell without an active gradient keeps Color
    // unchanged. The gradient is always vertical, whatever Direction is set.
    const TCellShades& shades = CellShades(ColorToRGB(Color, &Canvas->Palette()));
    if (Flat || !IsActive(true))
        SolidFill(Canvas, Rect, Flat ? shades.Flat : Color);
    else
        FillCanvas(Canvas, shades.Top, shades.Bottom, Rect, gdVertical);
}

void TPkGradient::FillStyleRect(TCanvas* Canvas, const TRect& Rect, TColor Color)
{
    if (IsActive(true) && (FOptions & goGradient)) {
        const TStyleShades& shades = StyleShades(ColorToRGB(Color, &Canvas->Palette()));
        // SwapColors only decides which of the two shades comes first.
        if (FSwapColors)
            FillCanvas(Canvas, shades.Dark, shades.Light, Rect, FDirection);
        else
            FillCanvas(Canvas, shades.Light, shades.Dark, Rect, FDirection);
        return;
    }
    SolidFill(Canvas, Rect, Color);
}

}  // namespace PkGraph

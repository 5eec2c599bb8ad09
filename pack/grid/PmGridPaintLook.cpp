// The look settings of the grid (TPmGridPainting): colour properties and
// their defaults, fixed-cell and marker styles, the theme tests and the
// glyph lists.
//
// Every setter stores a changed value and repaints, or lays the grid out
// when the value changes what the layout depends on (line colours, stripes,
// styles). Nothing here paints; PmGridPaint.cpp does.

#include "pack/grid/PmGridPaint.h"
#include "pack/grid/PmGrids.h"
#include "pack/resources/PmGlyphs.h"
#include "platform/ui/Colors.h"

namespace PmGrids {

using PkGraph::TPkGradient;

bool TPmCellImage::Assigned() const
{
    // A graphic alone is enough; an image list counts only together with an index that HasImage
    // accepts.
    return Graphic || HasImage(Images, Index);
}

namespace {

// A glyph strip tinted and masked, with its 2x art for high-density screens.
std::unique_ptr<TImageList> GlyphList(const char* Name, const PmGlyphs::TColorMap& Tint)
{
    // The list's size comes from the strip info. Both the 1x and 2x strips are recoloured before
    // masking, so any key mapped to GlyphTransparent becomes see-through.
    const PmGlyphs::TGlyphStripInfo info = PmGlyphs::GlyphStripInfo(Name);
    auto list = std::make_unique<TImageList>(info.Size, info.Size);
    for (int scale : {1, 2}) {
        QImage strip = PmGlyphs::LoadGlyphStrip(Name, scale);
        PmGlyphs::ReplaceColors(strip, Tint);
        strip = PmGlyphs::MaskTransparent(strip);
        if (scale == 1)
            list->AddImage(strip);
        else
            list->AddScaled(0, strip);
    }
    return list;
}

QRgb Rgb(TColor Color)
{
    // The alpha is forced to full, so tinted pixels come out opaque.
    return 0xFF000000u | ColorToQColor(Color).rgb();
}

// The key colours of the marker glyphs mapped to a marker style; "fill"
// stands for the face, which is either see-through or white.
PmGlyphs::TColorMap MarkerTint(TMarkerStyle Style, bool Transparent, bool SystemMarkers)
{
    using namespace PmGlyphs;
    const QRgb none = GlyphTransparent;
    // With system markers every key colour becomes transparent, so only the strip's non-key pixels
    // remain.
    if (SystemMarkers)
        return {{KeyOuterLight, none}, {KeyInnerLight, none}, {KeyInnerShadow, none},
                {KeyOuterShadow, none}, {KeyFace, none}};
    const QRgb fill = Transparent ? none : Rgb(clWhite);
    QRgb light = 0, inner = fill, shadow = fill, dark = 0;
    // Lowered styles put the dark colour on the light key and the light colour on the shadow key,
    // which inverts the bevel of the raised styles.
    switch (Style) {
    case msDefault:
    case msSoft:
        light = Rgb(clWhite);
        inner = Transparent ? none : Rgb(cl3DLight);
        shadow = Rgb(clBtnShadow);
        dark = Rgb(Style == msDefault ? clBlack : cl3DDkShadow);
        break;
    case msRaisedDark: light = Rgb(cl3DLight); dark = Rgb(clBlack); break;
    case msRaisedGray: light = Rgb(cl3DLight); dark = Rgb(cl3DDkShadow); break;
    case msRaisedMild: light = Rgb(cl3DLight); dark = Rgb(clBtnShadow); break;
    case msLoweredDark: light = Rgb(clBlack); dark = Rgb(cl3DLight); break;
    case msLoweredGray: light = Rgb(cl3DDkShadow); dark = Rgb(cl3DLight); break;
    case msLoweredMild: light = Rgb(clBtnShadow); dark = Rgb(cl3DLight); break;
    case msFlat: light = dark = Rgb(clBlack); break;
    case msGray: light = dark = Rgb(cl3DDkShadow); break;
    // The default branch covers msMild and any other value not listed above.
    default: light = dark = Rgb(clBtnShadow); break;  // msMild
    }
    return {{KeyOuterLight, light}, {KeyInnerLight, inner}, {KeyInnerShadow, shadow},
            {KeyOuterShadow, dark}, {KeyFace, fill}};
}

// A sunken box in the classic 3-D colours around a white well.
PmGlyphs::TColorMap CheckBoxTint()
{
    using namespace PmGlyphs;
    return {{KeyOuterLight, Rgb(clBtnHighlight)}, {KeyInnerLight, Rgb(cl3DLight)},
            {KeyInnerShadow, Rgb(clBtnShadow)}, {KeyOuterShadow, Rgb(cl3DDkShadow)}};
}

}  // namespace

// The indicator and expand-box strips keep their own colours, while the check boxes are tinted;
// the marker list is built later by UpdateGlyphLists, once the grid and the look are known.
TPmGridPainting::TPmGridPainting()
    : FIndicators(GlyphList(PmGlyphs::PMINDICATORS, {})),
      FCheckBoxes(GlyphList(PmGlyphs::PMCHECKBOXES, CheckBoxTint())),
      FExpandBoxes(GlyphList(PmGlyphs::PMEXPANDBOXES, {}))
{
}

TPmGridPainting::~TPmGridPainting() = default;

// This part is built before the grid it belongs to, so it may not treat
// itself as the grid until the grid's constructor hands itself over; the
// gradient, which repaints its control, waits for that too.
void TPmGridPainting::AttachGrid(TPmCustomDBGrid* AGrid)
{
    FGrid = AGrid;
    FGradient = std::make_unique<TPmGridGradient>(AGrid);
    // Any change to the gradient repaints the grid without laying it out again.
    FGradient->OnChange = [this](TObject*) { Changed(false); };
}

void TPmGridPainting::Changed(bool Layout)
{
    TPmCustomDBGrid* grid = Grid();
    // The layout is updated before invalidating, so the repaint uses the new layout.
    if (Layout)
        grid->LayoutChanged();
    grid->Invalidate();
}

// ---- colours ----

void TPmGridPainting::SetLookColor(TColor& Field, TColor Value, bool Layout)
{
    // Colours are compared as int32_t; setting an equal value neither stores nor repaints.
    if (int32_t(Field) == int32_t(Value))
        return;
    Field = Value;
    Changed(Layout);
}

void TPmGridPainting::SetHeaderColor(TColor Value) { SetLookColor(FHeaderColor, Value, false); }

TColor TPmGridPainting::FillerColor() const
{
    // Until a custom colour is set, the filler follows the grid's FixedColor.
    return FFillerCustom ? FFillerColor : Grid()->FixedColor();
}

void TPmGridPainting::SetFillerColor(TColor Value)
{
    // Setting the filler to the grid's current fixed colour turns the custom flag off, so later
    // FixedColor changes show in the filler again. The flag is updated even when the stored colour
    // does not change.
    FFillerCustom = int32_t(Value) != int32_t(Grid()->FixedColor());
    SetLookColor(FFillerColor, Value, false);
}

void TPmGridPainting::SetStripeColor(TColor Value) { SetLookColor(FStripeColor, Value, true); }
void TPmGridPainting::SetSelectionColor(TColor Value) { SetLookColor(FSelectionColor, Value, false); }
void TPmGridPainting::SetSelectRowColor(TColor Value) { SetLookColor(FSelectRowColor, Value, false); }
void TPmGridPainting::SetSelectCellColor(TColor Value) { SetLookColor(FSelectCellColor, Value, false); }
void TPmGridPainting::SetHighlightText(TColor Value) { SetLookColor(FHighlightText, Value, false); }
void TPmGridPainting::SetDataColLineColor(TColor Value) { SetLookColor(FDataColLineColor, Value, false); }
void TPmGridPainting::SetDataRowLineColor(TColor Value) { SetLookColor(FDataRowLineColor, Value, false); }
void TPmGridPainting::SetEditorColor(TColor Value) { SetLookColor(FEditorColor, Value, false); }
void TPmGridPainting::SetTotalsSelectedColor(TColor Value) { SetLookColor(FTotalsSelectedColor, Value, false); }

TGridDrawingOptions TPmGridPainting::DrawingOptions() const
{
    TGridDrawingOptions result;
    // Each member is on exactly when its colour is not clNone, so the options are derived from the
    // colours and never disagree with them.
    const std::pair<TGridDrawingOption, TColor> members[] = {
        {gdoHighlightText, FHighlightText},     {gdoDataColLines, FDataColLineColor},
        {gdoDataRowLines, FDataRowLineColor},   {gdoSelectedCell, FSelectCellColor},
        {gdoSelectedRow, FSelectRowColor},      {gdoMultiSelected, FSelectionColor},
        {gdoTotalSelected, FTotalsSelectedColor}, {gdoStripedRows, FStripeColor},
        {gdoEditorColor, FEditorColor},
    };
    for (const auto& [member, color] : members)
        if (int32_t(color) != clNone)
            result |= member;
    return result;
}

void TPmGridPainting::SetDrawingOptions(TGridDrawingOptions Value)
{
    // Turning a member on asks for the default colour; off switches it off.
    // A member already in the wanted state keeps its colour.
    const std::pair<TGridDrawingOption, void (TPmGridPainting::*)(TColor)> setters[] = {
        {gdoHighlightText, &TPmGridPainting::SetHighlightText},
        {gdoDataColLines, &TPmGridPainting::SetDataColLineColor},
        {gdoDataRowLines, &TPmGridPainting::SetDataRowLineColor},
        {gdoSelectedCell, &TPmGridPainting::SetSelectCellColor},
        {gdoSelectedRow, &TPmGridPainting::SetSelectRowColor},
        {gdoMultiSelected, &TPmGridPainting::SetSelectionColor},
        {gdoTotalSelected, &TPmGridPainting::SetTotalsSelectedColor},
        {gdoStripedRows, &TPmGridPainting::SetStripeColor},
        {gdoEditorColor, &TPmGridPainting::SetEditorColor},
    };
    // For example, if stripes are on and Value lacks them, SetStripeColor(clNone) runs and lays
    // the grid out. A member that is on both before and after keeps its custom colour.
    const TGridDrawingOptions current = DrawingOptions();
    for (const auto& [member, setter] : setters)
        if (current.testFlag(member) != Value.testFlag(member))
            (this->*setter)(Value.testFlag(member) ? TColor(clDefault) : TColor(clNone));
}

void TPmGridPainting::SwitchDrawingOptions(TGridDrawingOptions Part, bool State)
{
    // State true adds the Part members and false removes them; the members not in Part stay as
    // they are.
    SetDrawingOptions(State ? DrawingOptions() | Part : DrawingOptions() & ~Part);
}

TColor TPmGridPainting::UsedColor(TColor Value, TColor Default) const
{
    // Only clDefault is replaced by Default; clNone and real colours pass through unchanged.
    return int32_t(Value) == clDefault ? Default : Value;
}

// The defaults follow the platform generation: this one is the modern
// generation (see PkGraph), so the modern columns apply, with the gradient's
// shades when the gradient paints the selection.
TColor TPmGridPainting::DefaultSelectCellColor() const
{
    // The tiers are tested from IsNewestPlatform down to IsPlatform60. Within the IsPlatform60
    // tier, gradient mode picks between two fixed colours; below it, a system colour is returned.
    if (PkGraph::IsNewestPlatform())
        return TPkGradient::ShadowColor(clHighlight, -10);
    if (!PkGraph::IsPlatform60())
        return clHighlight;
    return IsGradientMode() ? RGB(0, 104, 232) : RGB(19, 125, 255);
}

TColor TPmGridPainting::DefaultSelectionColor() const
{
    if (PkGraph::IsNewestPlatform())
        return clHighlight;
    if (!PkGraph::IsPlatform60())
        return clGradientActiveCaption;
    return IsGradientMode() ? RGB(19, 125, 255) : RGB(61, 149, 255);
}

TColor TPmGridPainting::DefaultSelectRowColor() const
{
    if (PkGraph::IsNewestPlatform())
        return TPkGradient::ShadowColor(clHighlight, 20);
    if (!PkGraph::IsPlatform60())
        return clGradientInactiveCaption;
    return IsGradientMode() ? RGB(120, 158, 228) : RGB(157, 185, 235);
}

TColor TPmGridPainting::DefaultDataLineColor() const
{
    const TPmCustomDBGrid* grid = Grid();
    // When the grid's colour resolves to the usual line shade, the second shade is used, so the
    // data lines stay visible.
    return ColorToRGB(grid->Color()) == int32_t(RGB(192, 192, 192)) ? RGB(128, 128, 128)
                                                                                       : RGB(192, 192, 192);
}

// ---- fixed cells and markers ----

void TPmGridPainting::SetFixedStyle(TFixedStyle Value)
{
    // The marker glyphs depend on the fixed style through EffectiveMarkerStyle, so they are
    // rebuilt before the layout and repaint.
    if (FFixedStyle == Value)
        return;
    FFixedStyle = Value;
    UpdateGlyphLists();
    Changed(true);
}

void TPmGridPainting::SetFixedTheme(TFixedTheme Value)
{
    if (FFixedTheme == Value)
        return;
    FFixedTheme = Value;
    UpdateGlyphLists();
    Changed(true);
}

// The remaining look settings share one pattern: an equal value does nothing, and a new value
// rebuilds the glyph lists and lays the grid out.
#define PM_LOOK_SETTER(Name, Type)                   \
    void TPmGridPainting::Set##Name(Type Value)      \
    {                                                \
        if (F##Name == Value)                        \
            return;                                  \
        F##Name = Value;                             \
        UpdateGlyphLists();                          \
        Changed(true);                               \
    }

PM_LOOK_SETTER(MarkerStyle, TMarkerStyle)
PM_LOOK_SETTER(MarkerTransparent, TMarkerTransparent)
PM_LOOK_SETTER(FocusRect, TFocusRect)
PM_LOOK_SETTER(ListBorder, TListBorder)
PM_LOOK_SETTER(HotButtons, THotButtons)
PM_LOOK_SETTER(SystemStyleElements, TSystemStyleElements)
#undef PM_LOOK_SETTER

TColor TPmGridPainting::FixedLineColor() const
{
    // A themed grid uses the button face colour under the system theme and the default data line
    // colour otherwise. Unthemed, the colour depends on the fixed style, and any style not listed
    // gets black.
    if (IsGridThemed())
        return IsSystemTheme() ? TColor(clBtnFace) : DefaultDataLineColor();
    switch (FFixedStyle) {
    case fsSoft:
    case fsGreat:
    case fsGray:
        return cl3DDkShadow;
    case fsFine:
    case fsMild:
        return clBtnShadow;
    default:
        return clBlack;
    }
}

TMarkerStyle TPmGridPainting::EffectiveMarkerStyle() const
{
    // A custom style, or system-styled markers, always use msRaisedMild.
    if (IsCustomStyle() || IsSystemStyle(sseMarker))
        return msRaisedMild;
    if (FMarkerStyle != msAuto && FMarkerStyle != msAutoGray)
        return FMarkerStyle;
    const bool gray = FMarkerStyle == msAutoGray;
    if (IsGridThemed())
        return gray ? msRaisedGray : msRaisedMild;
    // The table is indexed by the fixed style's value, with column 0 for msAuto and column 1 for
    // msAutoGray. For example, the fourth fixed style gives msFlat under msAuto and msGray under
    // msAutoGray.
    static const TMarkerStyle automatic[8][2] = {
        {msDefault, msSoft},        {msSoft, msSoft},         {msRaisedDark, msRaisedGray},
        {msFlat, msGray},           {msRaisedGray, msRaisedGray}, {msGray, msGray},
        {msRaisedMild, msRaisedGray}, {msMild, msGray},
    };
    return automatic[FFixedStyle][gray ? 1 : 0];
}

bool TPmGridPainting::EffectiveMarkerTransparent() const
{
    if (IsCustomStyle() || IsSystemStyle(sseMarker))
        return true;
    // Under mtAuto, only styles whose enum value is below msLoweredDark are transparent.
    return FMarkerTransparent == mtTrue || (FMarkerTransparent == mtAuto && EffectiveMarkerStyle() < msLoweredDark);
}

void TPmGridPainting::SetFillerIndex(int Value)
{
    // Filler settings only repaint; they leave the layout alone.
    if (FFillerIndex == Value)
        return;
    FFillerIndex = Value;
    Changed(false);
}

void TPmGridPainting::SetFillerButton(bool Value)
{
    if (FFillerButton == Value)
        return;
    FFillerButton = Value;
    Changed(false);
}

// ---- image lists ----

void TPmGridPainting::SetImageList(TCustomImageList*& Field, TCustomImageList* Value)
{
    // Setting the list already held does nothing. A new list registers the grid for its free
    // notification, and the grid is then laid out again.
    if (Field == Value)
        return;
    Field = Value;
    // The grid hears when the list is freed and forgets it (ForgetImages).
    if (Value)
        Value->FreeNotification(Grid());
    Changed(true);
}

void TPmGridPainting::SetIndicatorImages(TCustomImageList* Value) { SetImageList(FIndicatorImages, Value); }
void TPmGridPainting::SetTitleImages(TCustomImageList* Value) { SetImageList(FTitleImages, Value); }
void TPmGridPainting::SetTitleMarkers(TCustomImageList* Value) { SetImageList(FTitleMarkers, Value); }
void TPmGridPainting::SetTotalImages(TCustomImageList* Value) { SetImageList(FTotalImages, Value); }

void TPmGridPainting::ForgetImages(const TComponent* Gone)
{
    // Every slot holding Gone is cleared, so a list used in several roles is forgotten in all of
    // them.
    for (TCustomImageList** list : {&FIndicatorImages, &FTitleImages, &FTitleMarkers, &FTotalImages})
        if (*list == Gone)
            *list = nullptr;
}

const TCustomImageList* TPmGridPainting::Indicators() const
{
    // Without a custom list, the built-in indicator strip is used.
    return FIndicatorImages ? FIndicatorImages : FIndicators.get();
}

const TCustomImageList* TPmGridPainting::Markers() const
{
    if (FTitleMarkers)
        return FTitleMarkers;
    // The built-in markers are refreshed on each request, so a change of theme or options that
    // passed through no setter still shows the right tint; the refresh rebuilds only when the look
    // key differs.
    const_cast<TPmGridPainting*>(this)->UpdateGlyphLists();
    return FMarkers.get();
}

void TPmGridPainting::UpdateGlyphLists()
{
    const bool system = IsGridThemed() && Grid()->OptionsExt().testFlag(dgForceSystemMarker);
    const TMarkerStyle style = EffectiveMarkerStyle();
    const bool transparent = EffectiveMarkerTransparent();
    // The look key packs the style with the two flags in the low bits. For example, style value 3,
    // transparent and not system gives 3*4 + 1 = 13; each combination has its own key because the
    // flags span 0..3.
    const int look = int(style) * 4 + (transparent ? 1 : 0) + (system ? 2 : 0);
    if (FMarkers && look == FMarkersLook)
        return;
    FMarkersLook = look;
    FMarkers = GlyphList(PmGlyphs::PMMARKERS, MarkerTint(style, transparent, system));
}

// ---- themes ----

bool TPmGridPainting::ThemesEnabled() const
{
    return PkGraph::ThemeControl(Grid());
}

bool TPmGridPainting::IsGridThemed(bool ForceThemed) const
{
    // A custom style always counts as themed. ForceThemed skips the themes-enabled test, but
    // ftNone still turns theming off.
    return IsCustomStyle() || ((ForceThemed || ThemesEnabled()) && FFixedTheme != ftNone);
}

bool TPmGridPainting::IsSystemStyle(TSystemStyleElements Elements) const
{
    // All of these must hold: no custom style, themes enabled, IsPlatform62, a theme other than
    // ftNone, and every requested element bit set.
    return !IsCustomStyle() && ThemesEnabled() && PkGraph::IsPlatform62() && FFixedTheme != ftNone &&
           (FSystemStyleElements & Elements) == Elements;
}

bool TPmGridPainting::IsSystemTheme() const
{
    // Only ftDefault qualifies, either under IsPlatform62 or under IsPlatform60 with
    // dgForceSystemTheme set.
    return IsGridThemed() && FFixedTheme == ftDefault &&
           (PkGraph::IsPlatform62() ||
            (PkGraph::IsPlatform60() && Grid()->OptionsExt().testFlag(dgForceSystemTheme)));
}

bool TPmGridPainting::IsThemeTransparent() const
{
    // This holds only in the IsPlatform60 tier below IsPlatform62, and only when
    // dgForceSystemTheme is not set.
    return FFixedTheme == ftDefault && PkGraph::IsPlatform60() && !PkGraph::IsPlatform62() &&
           !Grid()->OptionsExt().testFlag(dgForceSystemTheme);
}

// The grid decides itself whether the theme paints its fixed cells
// (IsGridThemed); the gradient need not ask the theme again.
bool TPmGridPainting::IsGradientMode() const
{
    // Gradient mode needs an active gradient and no theme painting the fixed cells, so FillFixed
    // and DrawTitleButton never mix the two.
    return FGradient->IsActive(true) && !IsGridThemed();
}

}  // namespace PmGrids

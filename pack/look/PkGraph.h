#pragma once
// Unit PkGraph: gradient settings and painting shared by the pack's controls,
// and the small look functions of the styled controls.
//
// Every control that can draw a gradient owns one TPkGradient. The object
// holds colours, direction and options, raises OnChange only when a setting
// really changes (so the owner repaints only then), and paints rectangles:
// a two-colour gradient, a button face with hot and pressed looks, a
// background slipped under content already drawn, and the two cell fills of
// the grid. When gradients are switched off for the program the painters
// fall back to plain fills in the same colours.

#include "platform/rtl/Persistent.h"
#include "platform/rtl/Types.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Colors.h"

#include <QObject>

#include <functional>

class TControl;

namespace PkGraph {
Q_NAMESPACE

// The direction of a gradient is the canvas's own (gdHorizontal, gdVertical).
using ::TGradientDirection;
using ::gdHorizontal;
using ::gdVertical;

enum TPkGradientOption { goGradient = 0x1, goHotButton = 0x2, goHotTrack = 0x4, goHotColor = 0x8 };
Q_ENUM_NS(TPkGradientOption)
Q_DECLARE_FLAGS(TPkGradientOptions, TPkGradientOption)
Q_FLAG_NS(TPkGradientOptions)

// Kinds of selected grid cells a grid's gradient may paint.
enum TPkGradientCell { gcSelectedCell = 0x1, gcSelectedRow = 0x2, gcMultiSelected = 0x4, gcStripedRows = 0x8 };
Q_ENUM_NS(TPkGradientCell)
Q_DECLARE_FLAGS(TPkGradientCells, TPkGradientCell)
Q_FLAG_NS(TPkGradientCells)

// Looks of the styled controls.
enum TFineTheme { ftNoChange, ftBorder, ftUnderline };
Q_ENUM_NS(TFineTheme)
enum TButtonDrawingStyle { bdsClassic, bdsThemed, bdsGradient };
Q_ENUM_NS(TButtonDrawingStyle)

inline constexpr TColor DefaultHotColorValue = 0xEFD3C6;  // RGB(198, 211, 239)

class TPkGradient : public TPersistent
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(bool Active READ Active WRITE SetActive)
    Q_PROPERTY(TGradientDirection Direction READ Direction WRITE SetDirection)
    Q_PROPERTY(TColor EndColor READ EndColor WRITE SetEndColor)
    Q_PROPERTY(int ShadowFactor READ ShadowFactor WRITE SetShadowFactor)
    Q_PROPERTY(TColor StartColor READ StartColor WRITE SetStartColor)
    Q_PROPERTY(bool SwapColors READ SwapColors WRITE SetSwapColors)
public:
    // Control is the owner that repaints on change; it is not owned.
    Q_INVOKABLE explicit TPkGradient(TControl* Control = nullptr);

    // ---- settings (each setter stores a changed value and raises OnChange) ----
    TControl* Control() const { return FControl; }
    bool Active() const { return FActive; }
    void SetActive(bool Value);
    TGradientDirection Direction() const { return FDirection; }
    void SetDirection(TGradientDirection Value);
    TPkGradientOptions Options() const { return FOptions; }
    void SetOptions(TPkGradientOptions Value);
    bool SwapColors() const { return FSwapColors; }
    void SetSwapColors(bool Value);
    TColor StartColor() const { return FStartColor; }
    void SetStartColor(TColor Value);
    // clDefault: the colour the caller passes (the control's or cell's).
    TColor EndColor() const { return FEndColor; }
    void SetEndColor(TColor Value);
    // clDefault: DefaultHotColor().
    TColor HotColor() const { return FHotColor; }
    void SetHotColor(TColor Value);
    // The base colour of FillStep; clDefault: the colour the caller passes.
    TColor StepColor() const { return FStepColor; }
    void SetStepColor(TColor Value);
    // Luminance change (of 240) from the base colour to the dark end.
    int ShadowFactor() const { return FShadowFactor; }
    void SetShadowFactor(int Value);
    // Kinds of selected grid cells painted by the gradient (grid gradients).
    TPkGradientCells Cells() const { return FCells; }
    void SetCells(TPkGradientCells Value);
    // Adds (State true) or removes Part.
    void SwitchOptions(TPkGradientOptions Part, bool State);
    TNotifyEvent OnChange;

    // Copies all settings of another gradient; anything else as TPersistent does.
    void Assign(TPersistent* Source) override;
    // Copies Gradient's settings when any differ, raises OnChange and
    // returns true; false when they are equal or Gradient is null.
    virtual bool Change(const TPkGradient* Gradient);
    virtual TColor DefaultHotColor() const { return DefaultHotColorValue; }

    // ---- availability ----
    // The gradient fill of the platform is there.
    static bool IsAvailable();
    // Gradients allowed for the program, available, Active, and either
    // AllowForThemes or the owner not painted by the platform theme.
    bool IsActive(bool AllowForThemes = false) const;
    // IsActive and some hot option set.
    bool IsHotActive(bool AllowForThemes = false) const;

    // ---- painting ----
    // Gradient of Rect from colour A to colour B; nothing without the
    // platform fill.
    static void FillCanvas(TCanvas* Canvas, TColor A, TColor B, const TRect& Rect,
                           TGradientDirection Direction);
    // The colour with its luminance (0..240) changed by Factor.
    static TColor ShadowColor(TColor Color, int Factor);

    // A button face or fixed cell in Color, hot and pressed as asked.
    virtual void FillRect(TCanvas* Canvas, const TRect& Rect, TColor Color, bool HotButton = false,
                          bool DownButton = false);
    // A new background under content already drawn on Color: the pixels of
    // Color inside the content rectangle let the gradient through.
    virtual void FillBack(TCanvas* Canvas, const TRect& Rect, TColor Color, int BevelWidth,
                          int SpaceWidth, bool HotButton, bool DownButton, bool SoftButton);
    // FillBack with StepColor as the base colour.
    virtual void FillStep(TCanvas* Canvas, const TRect& Rect, TColor Color, int BevelWidth,
                          int SpaceWidth, bool HotButton, bool DownButton, bool SoftButton);
    // FillBack in the button colours of the style for the state.
    virtual void FillStyleBack(TCanvas* Canvas, const TRect& Rect, TColor Color, int BevelWidth,
                               int SpaceWidth, bool HotButton, bool DownButton, bool SoftButton);
    // A selected grid cell: a light gradient over Color, or a flat light fill.
    virtual void FillCell(TCanvas* Canvas, const TRect& Rect, TColor Color, bool Flat);
    // A soft gradient around Color, or Color itself.
    virtual void FillStyleRect(TCanvas* Canvas, const TRect& Rect, TColor Color);

protected:
    // Raises OnChange.
    virtual void Changed();

private:
    void FillBackWith(TCanvas* Canvas, const TRect& Inner, const TRect& Content, TColor Color,
                      const std::function<void()>& Paint);

    TControl* FControl;
    bool FActive = true;
    TGradientDirection FDirection = gdVertical;
    TPkGradientOptions FOptions = goGradient;
    bool FSwapColors = false;
    TColor FStartColor;
    TColor FEndColor = clDefault;
    TColor FHotColor = clDefault;
    TColor FStepColor = clDefault;
    TPkGradientCells FCells = TPkGradientCells(gcSelectedCell | gcSelectedRow | gcMultiSelected | gcStripedRows);
    int FShadowFactor = -25;
};

// A gradient that only publishes the background settings.
class TPkGradientBackground : public TPkGradient
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TPkGradientBackground(TControl* Control = nullptr) : TPkGradient(Control) {}
};

// A gradient for buttons: hot settings published, hot buttons on by default.
class TPkGradientButton : public TPkGradient
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(TColor HotColor READ HotColor WRITE SetHotColor)
    Q_PROPERTY(PkGraph::TPkGradientOptions Options READ Options WRITE SetOptions)
public:
    Q_INVOKABLE explicit TPkGradientButton(TControl* Control = nullptr);
};

// ---- program-wide switches ----

// Gradients at all (true); switched off, every control paints flat.
bool GradientsAllowed();
void SetGradientsAllowed(bool Value);

// The platform theme paints the controls (true on this platform: QStyle
// draws buttons, headers and check boxes). A program may switch it off.
bool ThemesEnabled();
void SetThemesEnabled(bool Value);

// ---- look functions ----

// Platform generations: this platform has the 6.0 generation's services
// (locale and theme painting), not the 6.2 ones, and no build number.
bool IsPlatform60();
bool IsPlatform62();
bool IsNewestPlatform();
// With a control: the theme paints that control; without: themes at all.
bool ThemeControl(const TControl* Control);
// False when themes paint the object; else its published Boolean
// "Transparent", or, with a "Gradient" property instead, its
// "ParentBackground"; false when it has neither.
bool IsTransparent(const TObject* Object);

}  // namespace PkGraph

Q_DECLARE_OPERATORS_FOR_FLAGS(PkGraph::TPkGradientOptions)
Q_DECLARE_OPERATORS_FOR_FLAGS(PkGraph::TPkGradientCells)

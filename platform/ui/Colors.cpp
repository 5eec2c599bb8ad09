// System colours resolve through a palette. The window system's colour table
// has no one-to-one twin in QPalette; each index maps to the role that plays
// the same part on screen (button face, shadow, highlight, tool tip...).
#include "platform/ui/Colors.h"

#include <QApplication>

namespace {

// The 3-D light sits between the button face and the button highlight, as
// on the window system: lighter than the face, so that stripes and inner
// bevels in it stay light and grid lines stay visible on them. Qt's
// Midlight is darker than the face on its own palettes, so it does not
// serve; a palette whose light is no lighter than its face gets a step
// above the face.
QColor ThreeDLight(const QPalette& P)
{
    const QColor face = P.color(QPalette::Button);
    QColor light = P.color(QPalette::Light);
    int share = 2;  // half way to the light
    if (light.lightness() <= face.lightness()) {
        light = Qt::white;
        share = 8;  // an eighth of the way to white
    }
    auto towards = [&](int From, int To) { return From + (To - From + share - 1) / share; };
    return QColor(towards(face.red(), light.red()), towards(face.green(), light.green()),
                  towards(face.blue(), light.blue()));
}

QColor SystemColor(int Index, const QPalette& P)
{
    using R = QPalette::ColorRole;
    switch (Index) {
    case 0: return P.color(R::Button);                           // scroll bar
    case 1: return P.color(R::Window);                           // desktop
    case 2: return P.color(R::Highlight);                        // active caption
    case 3: return P.color(R::Mid);                              // inactive caption
    case 4: return P.color(R::Window);                           // menu
    case 5: return P.color(R::Base);                             // window
    case 6: return P.color(R::WindowText);                       // window frame
    case 7: return P.color(R::WindowText);                       // menu text
    case 8: return P.color(R::Text);                             // window text
    case 9: return P.color(R::HighlightedText);                  // caption text
    case 10: case 11: return P.color(R::Window);                 // borders
    case 12: return P.color(R::Dark);                            // application work space
    case 13: return P.color(R::Highlight);
    case 14: return P.color(R::HighlightedText);
    case 15: return P.color(R::Button);                          // button face
    case 16: return P.color(R::Dark);                            // button shadow
    case 17: return P.color(QPalette::Disabled, R::Text);        // grey text
    case 18: return P.color(R::ButtonText);
    case 19: return P.color(R::WindowText);                      // inactive caption text
    case 20: return P.color(R::Light);                           // button highlight
    case 21: return P.color(R::Shadow);                          // 3-D dark shadow
    case 22: return ThreeDLight(P);                              // 3-D light
    case 23: return P.color(R::ToolTipText);
    case 24: return P.color(R::ToolTipBase);
    case 26: return P.color(R::Link);                            // hot light
    case 27: return P.color(R::Highlight).lighter(150);          // gradient active caption
    case 28: return P.color(R::Midlight);                        // gradient inactive caption
    case 29: return P.color(R::Highlight);                       // menu highlight
    case 30: return P.color(R::Window);                          // menu bar
    default: return P.color(R::Window);
    }
}

const QPalette& PaletteOr(const QPalette* Palette, QPalette& Holder)
{
    if (Palette)
        return *Palette;
    Holder = QApplication::palette();
    return Holder;
}

}  // namespace

TColor QColorToColor(const QColor& Color)
{
    return RGB(Color.red(), Color.green(), Color.blue());
}

int32_t ColorToRGB(TColor Color, const QPalette* Palette)
{
    if (!IsSysColor(Color))
        return Color;
    QPalette holder;
    return QColorToColor(SystemColor(int32_t(Color) & 0xFF, PaletteOr(Palette, holder)));
}

QColor ColorToQColor(TColor Color, const QPalette* Palette)
{
    if (Color == clNone)
        return QColor(Qt::transparent);
    QPalette holder;
    if (Color == clDefault)
        return PaletteOr(Palette, holder).color(QPalette::Base);
    if (IsSysColor(Color))
        return SystemColor(int32_t(Color) & 0xFF, PaletteOr(Palette, holder));
    return QColor(GetRValue(Color), GetGValue(Color), GetBValue(Color));
}

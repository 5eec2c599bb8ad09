// System colours resolve through a palette. The window system's colour table
// has no one-to-one twin in QPalette; each index maps to the role that plays
// the same part on screen (button face, shadow, highlight, tool tip...).
#include "platform/ui/Colors.h"

#include <QApplication>

namespace {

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
    case 22: return P.color(R::Midlight);                        // 3-D light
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

#pragma once
// Colours in the platform's encoding and their resolution through Qt.
//
// TColor (platform/rtl/Types.h) holds 0x00BBGGRR for an RGB colour; a value
// with the high byte 0xFF is a system colour whose low byte is the index of
// the window system's colour table. clNone (0x1FFFFFFF) switches an optional
// colour off and clDefault (0x20000000) asks for the computed default; both
// stay what they are through ColorToRGB, so callers can still tell them apart.
// System colours resolve through a QPalette: the widget's when there is one,
// the application's otherwise.

#include "platform/rtl/Types.h"

#include <QColor>
#include <QPalette>

inline constexpr int32_t clSysColor = int32_t(0xFF000000);

// Standard colours.
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clLtGray = 0xC0C0C0;
inline constexpr TColor clDkGray = 0x808080;
inline constexpr TColor clMoneyGreen = 0xC0DCC0;
inline constexpr TColor clSkyBlue = 0xF0CAA6;
inline constexpr TColor clCream = 0xF0FBFF;
inline constexpr TColor clMedGray = 0xA4A0A0;

// System colours (index of the window system's colour table in the low byte).
inline constexpr TColor clScrollBar = clSysColor | 0;
inline constexpr TColor clBackground = clSysColor | 1;
inline constexpr TColor clActiveCaption = clSysColor | 2;
inline constexpr TColor clInactiveCaption = clSysColor | 3;
inline constexpr TColor clMenu = clSysColor | 4;
inline constexpr TColor clWindow = clSysColor | 5;
inline constexpr TColor clWindowFrame = clSysColor | 6;
inline constexpr TColor clMenuText = clSysColor | 7;
inline constexpr TColor clWindowText = clSysColor | 8;
inline constexpr TColor clCaptionText = clSysColor | 9;
inline constexpr TColor clActiveBorder = clSysColor | 10;
inline constexpr TColor clInactiveBorder = clSysColor | 11;
inline constexpr TColor clAppWorkSpace = clSysColor | 12;
inline constexpr TColor clHighlight = clSysColor | 13;
inline constexpr TColor clHighlightText = clSysColor | 14;
inline constexpr TColor clBtnFace = clSysColor | 15;
inline constexpr TColor clBtnShadow = clSysColor | 16;
inline constexpr TColor clGrayText = clSysColor | 17;
inline constexpr TColor clBtnText = clSysColor | 18;
inline constexpr TColor clInactiveCaptionText = clSysColor | 19;
inline constexpr TColor clBtnHighlight = clSysColor | 20;
inline constexpr TColor cl3DDkShadow = clSysColor | 21;
inline constexpr TColor cl3DLight = clSysColor | 22;
inline constexpr TColor clInfoText = clSysColor | 23;
inline constexpr TColor clInfoBk = clSysColor | 24;
inline constexpr TColor clHotLight = clSysColor | 26;
inline constexpr TColor clGradientActiveCaption = clSysColor | 27;
inline constexpr TColor clGradientInactiveCaption = clSysColor | 28;
inline constexpr TColor clMenuHighlight = clSysColor | 29;
inline constexpr TColor clMenuBar = clSysColor | 30;

// An RGB colour from its parts, and the parts of an RGB value.
constexpr TColor RGB(int R, int G, int B)
{
    return TColor(int32_t((R & 0xFF) | ((G & 0xFF) << 8) | ((B & 0xFF) << 16)));
}
constexpr int GetRValue(int32_t Color) { return Color & 0xFF; }
constexpr int GetGValue(int32_t Color) { return (Color >> 8) & 0xFF; }
constexpr int GetBValue(int32_t Color) { return (Color >> 16) & 0xFF; }

inline bool IsSysColor(TColor Color) { return (uint32_t(int32_t(Color)) >> 24) == 0xFF; }

// The RGB value of a colour: system colours resolve through Palette (the
// application's when null); RGB colours, clNone and clDefault are returned
// unchanged.
int32_t ColorToRGB(TColor Color, const QPalette* Palette = nullptr);
// The QColor of a colour: clNone is transparent, clDefault the palette's
// base colour (callers that give clDefault a meaning resolve it first).
QColor ColorToQColor(TColor Color, const QPalette* Palette = nullptr);
// The TColor of an opaque QColor (its alpha is dropped).
TColor QColorToColor(const QColor& Color);

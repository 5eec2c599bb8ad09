// Colour arithmetic of the gradient painter: luminance shifts in the
// hue-luminance-saturation model with luminance and saturation on a scale of
// 0 to 240, the scale the pack's factors are written for.
//
// ShadowColor keeps hue and saturation and moves luminance by Factor,
// clamped to the scale. The clamp matters: lightening white stays white, and
// no factor can wrap a colour round to its opposite. The two guards at the
// end keep a shade from flipping across the scale when rounding reaches its
// end (a darker shade never comes out white, a lighter one never black).

#include "pack/look/PkGraph.h"
#include "platform/ui/Colors.h"

#include <algorithm>

namespace PkGraph {

namespace {

constexpr int HlsMax = 240;
constexpr int RgbMax = 255;
constexpr int HueUndefined = HlsMax * 2 / 3;

struct THls
{
    int H = 0, L = 0, S = 0;
};

THls RgbToHls(int R, int G, int B)
{
    const int cMax = std::max({R, G, B});
    const int cMin = std::min({R, G, B});
    THls hls;
    hls.L = ((cMax + cMin) * HlsMax + RgbMax) / (2 * RgbMax);
    if (cMax == cMin) {
        hls.H = HueUndefined;
        return hls;
    }
    const int sum = cMax + cMin, diff = cMax - cMin;
    if (hls.L <= HlsMax / 2)
        hls.S = (diff * HlsMax + sum / 2) / sum;
    else
        hls.S = (diff * HlsMax + (2 * RgbMax - sum) / 2) / (2 * RgbMax - sum);
    const int rDelta = ((cMax - R) * (HlsMax / 6) + diff / 2) / diff;
    const int gDelta = ((cMax - G) * (HlsMax / 6) + diff / 2) / diff;
    const int bDelta = ((cMax - B) * (HlsMax / 6) + diff / 2) / diff;
    if (R == cMax)
        hls.H = bDelta - gDelta;
    else if (G == cMax)
        hls.H = HlsMax / 3 + rDelta - bDelta;
    else
        hls.H = 2 * HlsMax / 3 + gDelta - rDelta;
    if (hls.H < 0)
        hls.H += HlsMax;
    if (hls.H > HlsMax)
        hls.H -= HlsMax;
    return hls;
}

int HueToRgb(int M1, int M2, int Hue)
{
    if (Hue < 0)
        Hue += HlsMax;
    if (Hue > HlsMax)
        Hue -= HlsMax;
    if (Hue < HlsMax / 6)
        return M1 + ((M2 - M1) * Hue + HlsMax / 12) / (HlsMax / 6);
    if (Hue < HlsMax / 2)
        return M2;
    if (Hue < HlsMax * 2 / 3)
        return M1 + ((M2 - M1) * (HlsMax * 2 / 3 - Hue) + HlsMax / 12) / (HlsMax / 6);
    return M1;
}

TColor HlsToRgb(const THls& C)
{
    if (C.S == 0) {
        const int v = C.L * RgbMax / HlsMax;
        return RGB(v, v, v);
    }
    const int m2 = C.L <= HlsMax / 2 ? (C.L * (HlsMax + C.S) + HlsMax / 2) / HlsMax
                                     : C.L + C.S - (C.L * C.S + HlsMax / 2) / HlsMax;
    const int m1 = 2 * C.L - m2;
    auto channel = [&](int hue) {
        return std::clamp((HueToRgb(m1, m2, hue) * RgbMax + HlsMax / 2) / HlsMax, 0, RgbMax);
    };
    return RGB(channel(C.H + HlsMax / 3), channel(C.H), channel(C.H - HlsMax / 3));
}

}  // namespace

TColor TPkGradient::ShadowColor(TColor Color, int Factor)
{
    if (Factor == 0)
        return Color;
    const int32_t rgb = ColorToRGB(Color);
    THls hls = RgbToHls(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
    hls.L = std::clamp(hls.L + Factor, 0, HlsMax);
    const TColor shade = HlsToRgb(hls);
    if (Factor < 0 && int32_t(shade) == int32_t(clWhite))
        return clBlack;
    if (Factor > 0 && int32_t(shade) == int32_t(clBlack))
        return clWhite;
    return shade;
}

}  // namespace PkGraph

#pragma once
// The pack's bitmap resources: glyph strips and button glyphs, drawn in code.
//
// Every resource is a strip of square images side by side (image size =
// strip height) on the transparent colour olive, RGB(128, 128, 0). Glyphs
// are drawn without anti-aliasing, so each pixel is either olive or one of the
// glyph's own colours: image lists can mask olive exactly, and the key
// colours below can be replaced one for one to tint a strip to a look.
//
// Scale is the device pixel ratio: the strip of a 16 x 16 glyph list at
// scale 2 is 32 pixels high and says devicePixelRatio 2, so a painter draws
// it at the logical size and the edges stay sharp on a high-density screen.

#include <QImage>
#include <QRgb>
#include <QString>

#include <utility>
#include <vector>

namespace PmGlyphs {

// ---- resource names ----

inline constexpr const char* PMINDICATORS = "PMINDICATORS";    // 27 images, 16 x 16
inline constexpr const char* PMMARKERS = "PMMARKERS";          // 20 images, 16 x 16
inline constexpr const char* PMCHECKBOXES = "PMCHECKBOXES";    // 9 images, 13 x 13
inline constexpr const char* PMEXPANDBOXES = "PMEXPANDBOXES";  // 9 images, 13 x 13
inline constexpr const char* PMCALCULATOR = "PMCALCULATOR";    // 1 image, 16 x 16
inline constexpr const char* PMCALENDAR = "PMCALENDAR";        // 1 image, 16 x 16

// ---- colours ----

inline constexpr QRgb GlyphTransparent = 0xFF808000;  // olive

// Key colours of the tintable parts. A raised shape has its outer light edge
// in aqua and its inner light edge in teal, its inner shadow in blue and its
// outer shadow in navy; lime is the face. Check boxes are sunken: the same
// colours sit on the opposite sides.
inline constexpr QRgb KeyOuterLight = 0xFF00FFFF;   // aqua
inline constexpr QRgb KeyInnerLight = 0xFF008080;   // teal
inline constexpr QRgb KeyInnerShadow = 0xFF0000FF;  // blue
inline constexpr QRgb KeyOuterShadow = 0xFF000080;  // navy
inline constexpr QRgb KeyFace = 0xFF00FF00;         // lime

// ---- indicator glyph indexes ----

enum TIndicatorGlyph {
    igCurrent, igEditing, igInserting, igSelected, igCurrentSelected,
    igFillerButton, igAnchor, igAnchorSelected, igSmallUp, igSmallDown,
    igArrowLeft, igArrowRight, igCheck, igCross, igSquare, igCircle, igUp,
    igPlus, igMinus, igExclamation, igFilter, igFilterActive, igMoveUp,
    igMoveDown, igMoveTop, igMoveBottom, igClose,
    igCount
};

// ---- loading ----

struct TGlyphStripInfo
{
    int Count = 0;  // images in the strip; 0 for an unknown name
    int Size = 0;   // logical width and height of one image
};

// Count and size of a resource; zero for a name the pack does not have.
TGlyphStripInfo GlyphStripInfo(const QString& ResourceName);

// The strip of a resource at the given scale (1 or more); a null image for
// an unknown name or a scale below 1. Strips are drawn once per name and
// scale and shared (QImage is implicitly shared, so callers may modify
// their copy).
QImage LoadGlyphStrip(const QString& ResourceName, int Scale = 1);

// One image of a strip; null when the index is outside the strip.
QImage GlyphImage(const QString& ResourceName, int Index, int Scale = 1);

// ---- tinting ----

using TColorMap = std::vector<std::pair<QRgb, QRgb>>;

// Replaces every pixel of exactly one of the "from" colours by its "to"
// colour (alpha included); pixels of other colours stay.
void ReplaceColors(QImage& Image, const TColorMap& Map);

// Every pixel of the transparent colour becomes fully transparent.
QImage MaskTransparent(const QImage& Image, QRgb Transparent = GlyphTransparent);

}  // namespace PmGlyphs

// The glyph strips: sizes and order, sharp pixels at both scales, and the
// colour tools the grid tints them with.

#include "pack/resources/PmGlyphs.h"
#include "tests/TestSupport.h"

#include <QDir>
#include <QSet>
#include <gtest/gtest.h>

using namespace PmGlyphs;

namespace {

struct TStripCase
{
    const char* Name;
    int Count;
    int Size;
};

const TStripCase StripCases[] = {
    {PMINDICATORS, 27, 16}, {PMMARKERS, 20, 16}, {PMCHECKBOXES, 9, 13},
    {PMEXPANDBOXES, 9, 13}, {PMCALCULATOR, 1, 16}, {PMCALENDAR, 1, 16},
};

// Pixels of a glyph (at scale 1) that are not the transparent colour, in the
// rectangle given in glyph units.
int Ink(const QImage& Glyph, int X, int Y, int W, int H, QRgb Only = 0)
{
    int count = 0;
    for (int y = Y; y < Y + H; ++y)
        for (int x = X; x < X + W; ++x) {
            const QRgb c = Glyph.pixel(x, y);
            if (c != GlyphTransparent && (Only == 0 || c == Only))
                ++count;
        }
    return count;
}

QSet<QRgb> Colors(const QImage& Image)
{
    QSet<QRgb> colors;
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x)
            colors.insert(Image.pixel(x, y));
    return colors;
}

// Writes the strips as PNG files when PM_SNAPSHOT_DIR names a folder, so a
// person can look at them.
void Snapshot(const QImage& Image, const QString& Name)
{
    const QString dir = qEnvironmentVariable("PM_SNAPSHOT_DIR");
    if (dir.isEmpty())
        return;
    Image.save(QDir(dir).filePath(Name + QStringLiteral(".png")));
    const int zoom = 8 / int(Image.devicePixelRatio());
    Image.scaled(Image.size() * zoom, Qt::IgnoreAspectRatio, Qt::FastTransformation)
        .save(QDir(dir).filePath(Name + QStringLiteral("-zoom.png")));
}

}  // namespace

TEST(PmGlyphs, StripsHaveTheirCountSizeAndScale)
{
    for (const TStripCase& c : StripCases) {
        SCOPED_TRACE(c.Name);
        const TGlyphStripInfo info = GlyphStripInfo(QString::fromLatin1(c.Name).toLower());
        EXPECT_EQ(info.Count, c.Count);
        EXPECT_EQ(info.Size, c.Size);
        for (int scale : {1, 2}) {
            const QImage strip = LoadGlyphStrip(c.Name, scale);
            EXPECT_EQ(strip.width(), c.Count * c.Size * scale);
            EXPECT_EQ(strip.height(), c.Size * scale);
            EXPECT_EQ(strip.devicePixelRatio(), scale);
            Snapshot(strip, QStringLiteral("%1@%2x").arg(c.Name).arg(scale));
            for (int i = 0; i < c.Count; ++i)
                EXPECT_GT(Ink(GlyphImage(c.Name, i, scale), 0, 0, c.Size * scale, c.Size * scale), 0)
                    << "empty glyph " << i << " at scale " << scale;
        }
    }
    EXPECT_TRUE(LoadGlyphStrip("PMNOTHING").isNull());
    EXPECT_EQ(GlyphStripInfo("PMNOTHING").Count, 0);
    EXPECT_TRUE(LoadGlyphStrip(PMMARKERS, 0).isNull());
    EXPECT_TRUE(GlyphImage(PMINDICATORS, 27).isNull());
    EXPECT_TRUE(GlyphImage(PMINDICATORS, -1).isNull());
}

TEST(PmGlyphs, PixelsAreSharpAtBothScales)
{
    // No pixel is a blend: the shapes use only their own colours, so image
    // lists mask olive exactly and tints replace colours one for one.
    const QSet<QRgb> indicators{GlyphTransparent, 0xFF000000};
    const QSet<QRgb> markers{GlyphTransparent, KeyOuterLight, KeyInnerLight, KeyInnerShadow,
                             KeyOuterShadow, KeyFace, 0xFF000000};
    for (int scale : {1, 2}) {
        EXPECT_EQ(Colors(LoadGlyphStrip(PMINDICATORS, scale)), indicators);
        EXPECT_EQ(Colors(LoadGlyphStrip(PMMARKERS, scale)), markers);
        EXPECT_LE(Colors(LoadGlyphStrip(PMCHECKBOXES, scale)).size(), 9);
        EXPECT_LE(Colors(LoadGlyphStrip(PMEXPANDBOXES, scale)).size(), 4);
    }
}

TEST(PmGlyphs, SymmetricShapesStaySymmetricAtDoubleScale)
{
    for (int index : {igFillerButton, igSmallUp, igSmallDown, igUp, igPlus, igMinus, igSquare}) {
        const QImage glyph = GlyphImage(PMINDICATORS, index, 2);
        // centred on the pixel centre 8.5 of the 16-unit cell: at scale 2
        // the axis runs between device columns 16 and 17, mirroring x to 33 - x
        for (int y = 0; y < 32; ++y)
            for (int x = 2; x < 32; ++x)
                ASSERT_EQ(glyph.pixel(x, y), glyph.pixel(33 - x, y)) << index << " at " << x << "," << y;
    }
}

// Where a triangle points: +1 when its widest line (row or column) comes
// after its narrowest, -1 when before.
int Pointing(const QImage& Glyph, bool Rows)
{
    int widest = -1, narrowest = -1, most = 0, least = 1 << 30;
    for (int i = 0; i < 16; ++i) {
        const int ink = Rows ? Ink(Glyph, 0, i, 16, 1) : Ink(Glyph, i, 0, 1, 16);
        if (ink > most)
            most = ink, widest = i;
        if (ink > 0 && ink < least)
            least = ink, narrowest = i;
    }
    return widest > narrowest ? 1 : -1;
}

TEST(PmGlyphs, IndicatorShapesPointTheWayTheirIndexSays)
{
    auto glyph = [](int i) { return GlyphImage(PMINDICATORS, i); };
    for (int down : {igFillerButton, igSmallDown})
        EXPECT_EQ(Pointing(glyph(down), true), -1) << down;
    for (int up : {igSmallUp, igUp})
        EXPECT_EQ(Pointing(glyph(up), true), 1) << up;
    EXPECT_EQ(Pointing(glyph(igArrowLeft), false), 1);
    EXPECT_EQ(Pointing(glyph(igArrowRight), false), -1);
    EXPECT_EQ(Pointing(glyph(igCurrent), false), -1);
    // plus has a vertical bar above its centre line, minus has not
    EXPECT_GT(Ink(glyph(igPlus), 7, 4, 3, 3), 0);
    EXPECT_EQ(Ink(glyph(igMinus), 7, 4, 3, 3), 0);
    // the funnel with a dot differs from the plain funnel in its corner
    EXPECT_GT(Ink(glyph(igFilterActive), 12, 11, 3, 3), Ink(glyph(igFilter), 12, 11, 3, 3));
}

TEST(PmGlyphs, MarkersComeInAscendingDescendingPairsWithNumbers)
{
    for (int i = 0; i < 20; ++i) {
        const QImage m = GlyphImage(PMMARKERS, i);
        SCOPED_TRACE(i);
        const int top = Ink(m, 0, 0, 16, 8), bottom = Ink(m, 0, 8, 16, 8);
        if (i % 2 == 0)
            EXPECT_LT(top, bottom);
        else
            EXPECT_GT(top, bottom);
        // the plain pair has no number; the others carry black digits
        EXPECT_EQ(Ink(m, 0, 0, 16, 16, 0xFF000000) > 0, i >= 2);
        EXPECT_GT(Ink(m, 0, 0, 16, 16, KeyFace), 0);
    }
    // numbers differ from one pair to the next
    EXPECT_NE(GlyphImage(PMMARKERS, 2), GlyphImage(PMMARKERS, 4));
    EXPECT_EQ(GlyphImage(PMMARKERS, 2).copy(12, 0, 4, 16), GlyphImage(PMMARKERS, 3).copy(12, 0, 4, 16));
}

TEST(PmGlyphs, CheckAndExpandBoxesShowTheirState)
{
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        const QImage unchecked = GlyphImage(PMCHECKBOXES, 3 * kind);
        const QImage checked = GlyphImage(PMCHECKBOXES, 3 * kind + 1);
        const QImage grayed = GlyphImage(PMCHECKBOXES, 3 * kind + 2);
        EXPECT_EQ(Ink(unchecked, 2, 2, 9, 9, 0xFF000000), 0);
        EXPECT_GT(Ink(checked, 2, 2, 9, 9, 0xFF000000), 4);
        EXPECT_EQ(Ink(grayed, 2, 2, 9, 9, 0xFF000000), 0);
        EXPECT_GT(Ink(grayed, 2, 2, 9, 9, 0xFF808080), 4);
        EXPECT_EQ(unchecked.pixel(6, 6), 0xFFFFFFFFu);  // a white well
    }
    for (int size = 0; size < 3; ++size) {
        SCOPED_TRACE(size);
        const QImage plus = GlyphImage(PMEXPANDBOXES, 3 * size);
        const QImage minus = GlyphImage(PMEXPANDBOXES, 3 * size + 1);
        const QImage leaf = GlyphImage(PMEXPANDBOXES, 3 * size + 2);
        EXPECT_EQ(plus.pixel(6, 4), 0xFF000000u);
        EXPECT_NE(minus.pixel(6, 4), 0xFF000000u);
        EXPECT_EQ(minus.pixel(4, 6), 0xFF000000u);
        EXPECT_EQ(Ink(leaf, 0, 0, 13, 13, 0xFF000000), 0);
        EXPECT_GT(Ink(leaf, 0, 0, 13, 13), 0);
        // larger sizes draw larger boxes
        EXPECT_EQ(Ink(plus, 0, 0, 13, 13), (9 + 2 * size) * (9 + 2 * size));
    }
}

TEST(PmGlyphs, ColorsAreReplacedOneForOne)
{
    QImage marker = GlyphImage(PMMARKERS, 0);
    const int face = Ink(marker, 0, 0, 16, 16, KeyFace);
    ReplaceColors(marker, {{KeyFace, 0xFFFFFFFF}, {KeyOuterShadow, 0xFF000000}});
    EXPECT_EQ(Ink(marker, 0, 0, 16, 16, KeyFace), 0);
    EXPECT_GE(Ink(marker, 0, 0, 16, 16, 0xFFFFFFFF), face);
    const QImage masked = MaskTransparent(marker);
    EXPECT_EQ(qAlpha(masked.pixel(0, 0)), 0);
    EXPECT_EQ(masked.pixel(8, 11), marker.pixel(8, 11));
    // the shared strip is not changed through a copy
    EXPECT_GT(Ink(GlyphImage(PMMARKERS, 0), 0, 0, 16, 16, KeyFace), 0);
}

namespace {

// The numbered markers carry figures a person reads at a glance: seven
// pixels tall and five wide, beside the triangle with a pixel between,
// drawn at twice the pixels on a double-density screen.
TEST(PmGlyphs, MarkerNumbersAreFullSizeFiguresBesideTheTriangle)
{
    QSet<QByteArray> figures;
    for (int number = 1; number <= 9; ++number)
        for (int descending = 0; descending < 2; ++descending) {
            SCOPED_TRACE(number * 10 + descending);
            for (int scale : {1, 2}) {
                const QImage m = GlyphImage(PMMARKERS, 2 * number + descending, scale);
                int left = m.width(), right = -1, top = m.height(), bottom = -1;
                for (int y = 0; y < m.height(); ++y)
                    for (int x = 0; x < m.width(); ++x)
                        if (m.pixel(x, y) == 0xFF000000u) {
                            left = std::min(left, x);
                            right = std::max(right, x);
                            top = std::min(top, y);
                            bottom = std::max(bottom, y);
                        }
                EXPECT_EQ(bottom - top + 1, 7 * scale);
                EXPECT_LE(right - left + 1, 5 * scale);
                EXPECT_GE(right - left + 1, 3 * scale);
                // Nothing of the triangle in the figure's columns.
                EXPECT_EQ(Ink(m, 11 * scale, 0, 5 * scale, 16 * scale),
                          Ink(m, 11 * scale, 0, 5 * scale, 16 * scale, 0xFF000000u));
                EXPECT_GE(left, 11 * scale);
                if (scale == 1 && descending == 0) {
                    QByteArray bits;
                    for (int y = 0; y < 16; ++y)
                        for (int x = 10; x < 16; ++x)
                            bits += m.pixel(x, y) == 0xFF000000u ? '1' : '0';
                    figures.insert(bits);
                }
            }
        }
    EXPECT_EQ(figures.size(), 9);
}

}  // namespace

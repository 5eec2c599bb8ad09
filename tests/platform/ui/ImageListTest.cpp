// Image lists on screens of one and two device pixels per logical pixel:
// the fine copy is what a 2x screen shows, pixel for pixel.

#include "UiTestSupport.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/PainterScope.h"

#include <QPainter>
#include <stdexcept>

namespace {

// A strip of Count images of Size logical pixels at Ratio: each image
// white with a black vertical line one device pixel wide at logical x 3.
QImage LineStrip(int Count, int Size, int Ratio)
{
    QImage strip(Count * Size * Ratio, Size * Ratio, QImage::Format_ARGB32);
    strip.fill(Qt::white);
    for (int i = 0; i < Count; ++i)
        for (int y = 0; y < strip.height(); ++y)
            strip.setPixel((i * Size + 3) * Ratio, y, qRgb(0, 0, 0));
    strip.setDevicePixelRatio(Ratio);
    return strip;
}

// Image Index of List drawn at logical (0, 0) on a canvas of Ratio device
// pixels per logical pixel.
QImage DrawAt(const TCustomImageList& List, int Index, int Ratio)
{
    QImage target(List.Width() * Ratio, List.Height() * Ratio, QImage::Format_RGB32);
    target.setDevicePixelRatio(Ratio);
    target.fill(Qt::gray);
    QPainter painter(&target);
    TCanvas canvas;
    canvas.Attach(&painter);
    List.Draw(&canvas, 0, 0, Index);
    canvas.End();
    painter.end();
    return target;
}

// The device columns of row Y that are black.
int BlackColumns(const QImage& Image, int Y)
{
    int count = 0;
    for (int x = 0; x < Image.width(); ++x)
        count += (Image.pixel(x, Y) & 0xFFFFFF) == 0;
    return count;
}

}  // namespace

TEST_F(UiTest, ImageListDrawsTheFineCopyOnAHighDensityCanvas)
{
    TImageList list(8, 8);
    ASSERT_EQ(list.AddImage(LineStrip(2, 8, 1)), 0);
    ASSERT_EQ(list.AddScaled(0, LineStrip(2, 8, 2)), 2);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Width(), 8);

    // At 1x the logical art: a line one pixel wide.
    const QImage plain = DrawAt(list, 1, 1);
    EXPECT_EQ(BlackColumns(plain, 4), 1);
    // At 2x the fine art, one to one: still one device pixel wide, where the
    // logical art scaled up would be two.
    const QImage fine = DrawAt(list, 1, 2);
    ASSERT_EQ(fine.width(), 16);
    EXPECT_EQ(BlackColumns(fine, 9), 1);
    EXPECT_EQ(fine.pixel(6, 9) & 0xFFFFFF, 0u);

    // A list without fine copies scales its logical art up.
    TImageList coarse(8, 8);
    coarse.AddImage(LineStrip(1, 8, 1));
    EXPECT_EQ(BlackColumns(DrawAt(coarse, 0, 2), 9), 2);
}

TEST_F(UiTest, ImageListKeepsItsCopiesInStepWithTheImages)
{
    TImageList list(8, 8);
    // A fine strip added alone gives both the logical image and its copy.
    ASSERT_EQ(list.AddImage(LineStrip(3, 8, 2)), 0);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Image(0).size(), QSize(8, 8));
    EXPECT_EQ(list.Image(0, 2).size(), QSize(16, 16));
    EXPECT_EQ(BlackColumns(DrawAt(list, 2, 2), 5), 1);

    // Copies beyond the images are not kept; a replaced image drops its
    // copy of the old picture.
    EXPECT_EQ(list.AddScaled(2, LineStrip(3, 8, 2)), 1);
    QImage red(8, 8, QImage::Format_ARGB32);
    red.fill(Qt::red);
    list.Replace(1, red);
    EXPECT_EQ(list.Image(1, 2).size(), QSize(8, 8));
    EXPECT_EQ(DrawAt(list, 1, 2).pixel(7, 7) & 0xFFFFFF, 0xFF0000u);
    // A deleted image takes its copy with it.
    list.Delete(0);
    EXPECT_EQ(list.Image(0, 2).size(), QSize(8, 8));
    EXPECT_EQ(list.Image(1, 2).size(), QSize(16, 16));
    // Nonsense is refused.
    EXPECT_EQ(list.AddScaled(-1, LineStrip(1, 8, 2)), 0);
    EXPECT_EQ(list.AddScaled(0, LineStrip(1, 8, 1)), 0);
    EXPECT_EQ(list.AddScaled(9, LineStrip(1, 8, 2)), 0);
}

// ContentRect: the part of an image that shows, so a caller reserves only that.
TEST_F(UiTest, ImageListTellsThePartOfAnImageThatShows)
{
    TImageList list(16, 16);
    QImage image(48, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 5; y < 12; ++y)
        for (int x = 3; x < 10; ++x)
            image.setPixel(x, y, qRgb(0, 0, 0));           // image 0: a 7 x 7 square at (3, 5)
    image.setPixel(16 + 15, 0, qRgb(255, 0, 0));           // image 1: one pixel in its corner
    list.AddImage(image);                                  // image 2: nothing shows
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.ContentRect(0), TRect(3, 5, 10, 12));
    EXPECT_EQ(list.ContentRect(1), TRect(15, 0, 16, 1));
    EXPECT_TRUE(list.ContentRect(2).IsEmpty());
    EXPECT_TRUE(list.ContentRect(3).IsEmpty());
    EXPECT_TRUE(list.ContentRect(-1).IsEmpty());
}

// A scope restores the painter's state however it is left.
TEST_F(UiTest, APainterStateScopeRestoresAlsoWhenItsCodeRaises)
{
    QImage target(8, 8, QImage::Format_RGB32);
    QPainter painter(&target);
    painter.setOpacity(1.0);
    try {
        TPainterStateScope scope(&painter);
        painter.setOpacity(0.5);
        throw std::runtime_error("painting failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(painter.opacity(), 1.0);
    EXPECT_TRUE(painter.end());
}

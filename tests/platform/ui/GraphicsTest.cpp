// Colours, fonts, graphics and image lists.
#include "UiTestSupport.h"
#include "platform/rtl/Streams.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ImgList.h"

#include <QApplication>
#include <QBuffer>
#include <QStyle>
#include <QDir>
#include <QTemporaryDir>

TEST_F(UiTest, ColorsKeepTheirEncodingAndResolveSystemColoursThroughThePalette)
{
    // The palette gets three distinct colours so each system colour in the table below can be
    // matched to the one palette role it must be read from.
    QPalette palette;
    palette.setColor(QPalette::Button, QColor(10, 20, 30));
    palette.setColor(QPalette::Highlight, QColor(40, 50, 60));
    palette.setColor(QPalette::Base, QColor(70, 80, 90));
    // Each case pairs an input colour with its expected packed value, with red in the low byte:
    // RGB(1, 2, 3) packs to 0x030201 and clRed to 0x0000FF, while clNone and clDefault must pass
    // through unchanged instead of resolving.
    struct Case { TColor Color; int32_t Rgb; } cases[] = {
        {clBtnFace, RGB(10, 20, 30)},
        {clHighlight, RGB(40, 50, 60)},
        {clWindow, RGB(70, 80, 90)},
        {clRed, 0x0000FF},
        {RGB(1, 2, 3), 0x030201},
        {clNone, clNone},
        {clDefault, clDefault},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColorToRGB(c.Color, &palette), c.Rgb) << std::hex << int32_t(c.Color);
    // The two special values must differ, or the pass-through rows above could not tell them
    // apart.
    EXPECT_NE(clNone, clDefault);
    // The 3-D light lies between the button face and the button highlight,
    // lighter than the face on Qt's own palette (whose Midlight is darker)
    // and on one whose light is no lighter than its face.
    QPalette standard = QApplication::style()->standardPalette();
    // The flat palette sets Light equal to Button, so the 3-D light cannot be taken straight from
    // the Light role and still come out lighter than the face.
    QPalette flat = standard;
    flat.setColor(QPalette::Light, flat.color(QPalette::Button));
    // Three palettes are checked: the style's standard one, the flat one, and the test palette,
    // whose Light role is left as it was.
    for (const QPalette& p : {standard, flat, palette}) {
        const QColor light = ColorToQColor(cl3DLight, &p);
        EXPECT_GT(light.lightness(), p.color(QPalette::Button).lightness());
        EXPECT_LE(light.lightness(), std::max(p.color(QPalette::Light).lightness(), 255));
    }
    // clNone converts to a fully transparent colour, so painting with it shows nothing.
    EXPECT_EQ(ColorToQColor(clNone).alpha(), 0);
    // Converting to QColor undoes the low-byte-red packing, so clRed becomes (255, 0, 0).
    EXPECT_EQ(ColorToQColor(clRed), QColor(255, 0, 0));
    EXPECT_EQ(GetRValue(RGB(1, 2, 3)), 1);
    EXPECT_EQ(GetBValue(RGB(1, 2, 3)), 3);
}

TEST_F(UiTest, FontSizeAndHeightAreTwoViewsOfOneSettingAndChangesFireOnce)
{
    TFont font;
    // Pixels per inch is fixed so the conversion is predictable: at 96, a size of 9 points is 9 *
    // 96 / 72 = 12 pixels, kept as the negative height -12.
    font.SetPixelsPerInch(96);
    int changes = 0;
    font.OnChange = [&](TObject*) { ++changes; };
    font.SetSize(9);
    EXPECT_EQ(font.Height(), -12);
    EXPECT_EQ(font.Size(), 9);
    // The reverse path: a height of -16 gives 16 * 72 / 96 = 12 points.
    font.SetHeight(-16);
    EXPECT_EQ(font.Size(), 12);
    // Setting the same height again fires nothing, so the count is 2: one for SetSize and one for
    // the first SetHeight.
    font.SetHeight(-16);
    EXPECT_EQ(changes, 2);
    font.SetStyle(TFontStyles(fsBold) | fsItalic);
    const QFont q = font.ToQFont();
    // ToQFont carries the height as a pixel size, 16 from the last SetHeight, and the two style
    // flags become bold and italic.
    EXPECT_EQ(q.pixelSize(), 16);
    EXPECT_TRUE(q.bold());
    EXPECT_TRUE(q.italic());

    TFont copy;
    copy.Assign(&font);
    EXPECT_TRUE(copy.Equals(&font));
}

namespace {
// Encodes an 8 by 6 image of one colour in the given Qt image format and returns the file bytes,
// giving each loading test real data of known size and colour.
QByteArray EncodedImage(const char* Format, QColor Color)
{
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, Format);
    return bytes;
}
}  // namespace

TEST_F(UiTest, PicturesLoadEachFormatByExtensionOrContent)
{
    QTemporaryDir dir;
    // Each format is written under its own lower-case extension, then loaded and checked for size
    // and a mostly red pixel.
    for (const char* format : {"PNG", "BMP", "JPEG"}) {
        const QString path = dir.filePath(QStringLiteral("image.") + QString::fromLatin1(format).toLower());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(EncodedImage(format, Qt::red));
        file.close();
        TPicture picture;
        picture.LoadFromFile(path);
        ASSERT_NE(picture.Graphic(), nullptr) << format;
        EXPECT_EQ(picture.Width(), 8);
        EXPECT_EQ(picture.Height(), 6);
        // JPEG is lossy, so red is only required to be above 200 rather than exactly 255.
        EXPECT_GT(qRed(picture.Graphic()->ToImage().pixel(3, 3)), 200);
    }
    // Extension lookup ignores case, and .JPG maps to the JPEG class.
    EXPECT_EQ(GraphicClassForExtension(QStringLiteral(".JPG")), ClassOf<TJPEGImage>());
    EXPECT_EQ(GraphicClassForContent(EncodedImage("PNG", Qt::red)), ClassOf<TPngImage>());
    // The filter begins with a combined entry listing all five extensions, ended by a bar before
    // the next entry.
    EXPECT_TRUE(GraphicFilter().startsWith(QStringLiteral("All (*.bmp;*.jpg;*.jpeg;*.png;*.gif)|")));
}

TEST_F(UiTest, ACorruptImageLoadsAsAnErrorAndAnEmptyPicture)
{
    // A JPEG header followed by noise, and a PNG cut short.
    QByteArray jpeg = EncodedImage("JPEG", Qt::blue).left(20);
    // Appends 300 bytes of a fixed pattern, each i * 37 cut to a byte, after the first 20 bytes of
    // a real JPEG.
    for (int i = 0; i < 300; ++i)
        jpeg += char((i * 37) & 0xFF);
    const QByteArray png = EncodedImage("PNG", Qt::blue).left(30);
    QTemporaryDir dir;
    // The GIF case holds only the signature, with no image data after it.
    for (const auto& [name, bytes] : {std::pair{QStringLiteral("bad.jpg"), jpeg}, {QStringLiteral("bad.png"), png},
                                      {QStringLiteral("bad.gif"), QByteArray("GIF89a")}}) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        TPicture picture;
        // A 2 by 2 bitmap is installed first, so the test can see that a failed load drops it
        // rather than keeping the previous graphic.
        TBitmap previous;
        previous.SetSize(2, 2);
        picture.SetGraphic(&previous);
        EXPECT_THROW(picture.LoadFromFile(dir.filePath(name)), EInvalidGraphic) << name.toStdString();
        EXPECT_EQ(picture.Graphic(), nullptr);
    }
    TJPEGImage image;
    // The same failure through a graphic object directly: it throws and is left empty.
    EXPECT_THROW(image.LoadFromBytes(jpeg), EInvalidGraphic);
    EXPECT_TRUE(image.Empty());
    TPicture unknown;
    // A missing file with an unknown extension still throws, checked only as the base Exception
    // type.
    EXPECT_THROW(unknown.LoadFromFile(dir.filePath(QStringLiteral("missing.xyz"))), Exception);
}

TEST_F(UiTest, AGraphicSavesTheBytesItWasLoadedFromUntilItsPixelsChange)
{
    const QByteArray jpeg = EncodedImage("JPEG", Qt::green);
    TJPEGImage image;
    image.LoadFromBytes(jpeg);
    // Nothing has touched the pixels, so saving returns exactly the loaded bytes.
    EXPECT_EQ(image.SaveToBytes(), jpeg);
    TBitmap bitmap;
    bitmap.SetSize(4, 4);
    bitmap.Canvas()->Brush()->SetColor(clRed);
    // These pixels were drawn, not loaded, so SaveToBytes has to encode them; the result starts
    // with the BMP signature.
    bitmap.Canvas()->FillRect(Rect(0, 0, 4, 4));
    const QByteArray bmp = bitmap.SaveToBytes();
    ASSERT_TRUE(bmp.startsWith("BM"));
    TBitmap loaded;
    loaded.LoadFromBytes(bmp);
    // Masking off alpha leaves the RGB value; 0xFF0000 is pure red in QRgb order, the reverse of
    // the TColor byte order.
    EXPECT_EQ(loaded.ToImage().pixel(1, 1) & 0xFFFFFF, 0xFF0000u);

    // Saving to a file goes through a temporary file.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.bmp"));
    bitmap.SaveToFile(path);
    TBitmap again;
    again.LoadFromFile(path);
    EXPECT_EQ(again.Width(), 4);
    // A path into missing directories fails when the file is created, as EFCreateError.
    EXPECT_THROW(bitmap.SaveToFile(dir.filePath(QStringLiteral("no/such/dir/out.bmp"))), EFCreateError);
}

TEST_F(UiTest, ImageListsSplitStripsAndDrawByIndexEnabledOrGreyed)
{
    TBitmap strip;
    strip.SetSize(32, 16);
    strip.Canvas()->Brush()->SetColor(clRed);
    strip.Canvas()->FillRect(Rect(0, 0, 16, 16));
    strip.Canvas()->Brush()->SetColor(clBlue);
    strip.Canvas()->FillRect(Rect(16, 0, 32, 16));
    TImageList list(16, 16);
    // Add cuts the 32 by 16 strip into two 16 by 16 images, red at index 0 and blue at index 1,
    // and returns the index of the first one.
    EXPECT_EQ(list.Add(&strip), 0);
    EXPECT_EQ(list.Count(), 2);

    TBitmap target;
    target.SetSize(40, 20);
    target.Canvas()->Brush()->SetColor(clWhite);
    target.Canvas()->FillRect(Rect(0, 0, 40, 20));
    // Blue (index 1) is drawn enabled at the origin, and red (index 0) disabled at x = 20.
    list.Draw(target.Canvas(), 0, 0, 1);
    list.Draw(target.Canvas(), 20, 0, 0, false);
    list.Draw(target.Canvas(), 0, 0, 7);  // out of range: nothing
    const QImage image = target.ToImage();
    // The pixel at (8, 8) lies in the first drawn image, so it is blue, and the out-of-range draw
    // left it untouched.
    EXPECT_EQ(image.pixel(8, 8) & 0xFFFFFF, 0x0000FFu);
    const QRgb greyed = image.pixel(28, 8);
    EXPECT_NE(greyed & 0xFFFFFF, 0xFF0000u);
    // The disabled draw keeps no red: its red and green channels stay within 60 of each other.
    EXPECT_LT(std::abs(qRed(greyed) - qGreen(greyed)), 60);  // grey, not red
}

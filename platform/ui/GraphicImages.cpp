// Raster graphics, the registry of graphic classes and TPicture.
//
// Every image read goes through ReadImage, which lets Qt's readers decide the
// format from the content, caps the memory a reader may allocate, and turns
// a failure into EInvalidGraphic with the graphic left empty.
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphics.h"
#include "platform/rtl/Streams.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>

namespace {

// No image this framework shows needs more; a hostile header cannot make a
// reader allocate past it.
constexpr int MaxImageMegabytes = 256;
constexpr int MaxImageSide = 32768;

// Qt's readers pick the decoder from the content, so Format is only a hint: bytes of another
// format than the graphic's own still decode.
QImage ReadImage(const QByteArray& Bytes, const char* Format)
{
    QBuffer buffer;
    buffer.setData(Bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, Format);
    reader.setDecideFormatFromContent(true);
    // The limit is in megabytes. A read that would need more fails, and that failure ends in the
    // null-image branch below.
    reader.setAllocationLimit(MaxImageMegabytes);
    // size() reads only the header, so an image of 40000 x 10 is refused before any pixels are
    // decoded. When the reader cannot tell the size, it is invalid, the check is skipped and only
    // the allocation limit applies.
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > MaxImageSide || size.height() > MaxImageSide))
        throw EInvalidGraphic(QStringLiteral("Image is too large (%1 x %2)").arg(size.width()).arg(size.height()));
    QImage image = reader.read();
    // A null image means decoding failed, and errorString carries Qt's reason.
    if (image.isNull())
        throw EInvalidGraphic(QStringLiteral("Invalid %1 image: %2")
                                  .arg(QString::fromLatin1(Format), reader.errorString()));
    return image;
}

}  // namespace

// ---- TGraphic ----

void TGraphic::Changed()
{
    // The flag is set before OnChange runs, so handlers see the graphic as modified. LoadFromBytes
    // clears it again after its own Changed call.
    FModified = true;
    if (OnChange)
        OnChange(this);
}

void TGraphic::SetTransparent(bool Value)
{
    // Returning early means OnChange fires only when the flag really flips.
    if (Value == FTransparent)
        return;
    FTransparent = Value;
    Changed();
}

void TGraphic::LoadFromFile(const QString& FileName)
{
    TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&stream);
}

void TGraphic::SaveToFile(const QString& FileName)
{
    // The graphic is serialised into memory first, so a throwing SaveToStream stops before the
    // file is touched.
    TBytesStream stream;
    SaveToStream(&stream);
    // QSaveFile writes to a temporary file and replaces FileName only on commit, so a failed open,
    // a short write or a failed commit leaves any existing file unchanged. All three raise the
    // same error.
    QSaveFile file(FileName);
    const QByteArray& bytes = stream.Bytes();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(FileName, file.errorString()));
}

void TGraphic::Draw(TCanvas* ACanvas, const TRect& Rect)
{
    // An empty graphic draws nothing; otherwise the image is fetched again on every draw.
    if (!Empty())
        ACanvas->DrawImage(Rect, ToImage());
}

// ---- TRasterGraphic ----

void TRasterGraphic::SetSize(int AWidth, int AHeight)
{
    // Negative sizes clamp to zero, and a zero side makes the image null below.
    AWidth = std::max(0, AWidth);
    AHeight = std::max(0, AHeight);
    // Pending canvas drawing is ended first, so the size comparison and the copy see the finished
    // pixels.
    FlushDrawing();
    // For example, SetSize(100, 50) on a 100 x 50 image returns without notifying.
    if (AWidth == FImage.width() && AHeight == FImage.height())
        return;
    PixelsChanging();
    if (AWidth == 0 || AHeight == 0) {
        FImage = QImage();
    } else {
        // New area is white and the old pixels are painted at the origin, so growing pads the
        // right and bottom edges and shrinking crops them. Going from 200 x 100 to 100 x 100 keeps
        // the left half.
        QImage image(AWidth, AHeight, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        if (!FImage.isNull()) {
            QPainter p(&image);
            p.drawImage(0, 0, FImage);
        }
        FImage = image;
    }
    Changed();
}

void TRasterGraphic::SetImage(const QImage& Image)
{
    FlushDrawing();
    PixelsChanging();
    // Pixels are held as premultiplied ARGB32, the same format SetSize creates.
    FImage = Image.isNull() ? QImage() : Image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    Changed();
}

void TRasterGraphic::LoadFromBytes(const QByteArray& Bytes)
{
    // The old image and bytes are cleared before decoding, so a failed load leaves the graphic
    // empty rather than holding the previous picture.
    FlushDrawing();
    FImage = QImage();
    FSourceBytes.clear();
    try {
        FImage = ReadImage(Bytes, FFormat).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    } catch (...) {
        // Changed still fires on failure, because the image was already cleared; then the
        // exception propagates.
        Changed();
        throw;
    }
    // The original bytes are kept so that SaveToBytes can return them as they were instead of
    // re-encoding.
    FSourceBytes = Bytes;
    Changed();
    // Freshly loaded content counts as unmodified, undoing the flag that Changed set.
    SetModified(false);
}

void TRasterGraphic::LoadFromStream(TStream* Stream)
{
    LoadFromBytes(Stream->ReadBytes());
}

QByteArray TRasterGraphic::SaveToBytes()
{
    FlushDrawing();
    // Stored source bytes take precedence, so a loaded file is saved back byte for byte.
    if (!FSourceBytes.isEmpty())
        return FSourceBytes;
    // An empty graphic saves as zero bytes, which the graphic-property loader treats as clearing
    // the graphic.
    if (FImage.isNull())
        return QByteArray();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The image is encoded in FFormat; if Qt cannot write that format, EInvalidGraphicOperation is
    // raised.
    QImageWriter writer(&buffer, FFormat);
    if (!writer.write(FImage))
        throw EInvalidGraphicOperation(QStringLiteral("Cannot save the image as %1: %2")
                                           .arg(QString::fromLatin1(FFormat), writer.errorString()));
    return bytes;
}

void TRasterGraphic::SaveToStream(TStream* Stream)
{
    Stream->WriteBytes(SaveToBytes());
}

QImage TRasterGraphic::ToImage() const
{
    // FlushDrawing is const, so even this const method can end an open canvas painter before the
    // image is copied.
    FlushDrawing();
    return FImage;
}

void TRasterGraphic::Assign(TPersistent* Source)
{
    // Any graphic is copied through its image. Source bytes are taken over only from a raster
    // graphic whose format matches this one.
    if (auto* graphic = DynamicAs<TGraphic>(Source)) {
        SetImage(graphic->ToImage());
        SetTransparent(graphic->Transparent());
        if (auto* raster = DynamicAs<TRasterGraphic>(Source); raster && raster->FFormat == FFormat)
            FSourceBytes = raster->FSourceBytes;
        return;
    }
    // A null source empties the graphic; any other type falls through to the base class.
    if (!Source) {
        SetImage(QImage());
        return;
    }
    TGraphic::Assign(Source);
}

// ---- TBitmap ----

// A canvas that opens a painter on its bitmap's pixels whenever it draws.
class TBitmapCanvas : public TCanvas
{
public:
    explicit TBitmapCanvas(TBitmap* Bitmap) : FBitmap(Bitmap) {}

protected:
    // With no pixels, no painter opens. PixelsChanging runs before drawing starts, as SetSize and
    // SetImage call it before they change pixels.
    void CreateHandle() override
    {
        if (FBitmap->FImage.isNull())
            return;
        FBitmap->PixelsChanging();
        Begin(&FBitmap->FImage);
    }

private:
    TBitmap* FBitmap;
};

TBitmap::TBitmap() : TRasterGraphic("BMP") {}

TBitmap::~TBitmap()
{
    // The bitmap owns the canvas it creates lazily.
    delete FCanvas;
}

TCanvas* TBitmap::Canvas()
{
    if (!FCanvas)
        FCanvas = new TBitmapCanvas(this);
    return FCanvas;
}

void TBitmap::FlushDrawing() const
{
    // Ending an open painter commits the drawn pixels into FImage, so they can be read or
    // replaced.
    if (FCanvas && FCanvas->HandleAllocated())
        FCanvas->End();
}

TColor TBitmap::TransparentColor() const
{
    // An explicit colour takes precedence. Otherwise the bottom-left pixel is used: pixel (0, 9)
    // in a 10 x 10 bitmap.
    if (FTransparentColor != clDefault)
        return FTransparentColor;
    FlushDrawing();
    if (FImage.isNull())
        return clDefault;
    return QColorToColor(FImage.pixelColor(0, FImage.height() - 1));
}

QImage TBitmap::ToImage() const
{
    QImage image = TRasterGraphic::ToImage();
    if (!Transparent() || image.isNull())
        return image;
    // Pixels of the transparent colour become see-through.
    const QRgb key = ColorToQColor(TransparentColor()).rgb() & 0xFFFFFF;
    // Converting out of premultiplied form gives plain RGB values to compare. A matching pixel
    // becomes 0, fully transparent: with a white key, 0xFFFFFFFF becomes 0.
    QImage masked = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < masked.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(masked.scanLine(y));
        for (int x = 0; x < masked.width(); ++x)
            if ((line[x] & 0xFFFFFF) == key)
                line[x] = 0;
    }
    return masked;
}

void TBitmap::Assign(TPersistent* Source)
{
    TRasterGraphic::Assign(Source);
    // The base class copies the image and the transparency flag. Only a TBitmap source also
    // carries an explicit transparent colour; other sources leave the current one in place.
    if (auto* bitmap = DynamicAs<TBitmap>(Source))
        FTransparentColor = bitmap->FTransparentColor;
}

// ---- the registry ----

namespace {

QList<TGraphicFormat>& Formats()
{
    // A function-local static is built on first use, so registration works from any static
    // initialiser. List order sets the order of the filter entries.
    static QList<TGraphicFormat> formats{
        {QStringLiteral("bmp"), QStringLiteral("Bitmaps"), ClassOf<TBitmap>()},
        {QStringLiteral("jpg"), QStringLiteral("JPEG Image File"), ClassOf<TJPEGImage>()},
        {QStringLiteral("jpeg"), QStringLiteral("JPEG Image File"), ClassOf<TJPEGImage>()},
        {QStringLiteral("png"), QStringLiteral("Portable Network Graphics"), ClassOf<TPngImage>()},
        {QStringLiteral("gif"), QStringLiteral("GIF Image"), ClassOf<TGIFImage>()},
    };
    return formats;
}

}  // namespace

const QList<TGraphicFormat>& GraphicFormats()
{
    return Formats();
}

void RegisterFileFormat(const QString& Extension, const QString& Description, TGraphicClass AClass)
{
    // Extensions are stored in lower case without a dot. Registering ".PNG" replaces the png entry
    // in place, keeping its position.
    const QString ext = Extension.startsWith(u'.') ? Extension.mid(1).toLower() : Extension.toLower();
    for (TGraphicFormat& format : Formats())
        if (format.Extension == ext) {
            format.Description = Description;
            format.GraphicClass = AClass;
            return;
        }
    Formats().append({ext, Description, AClass});
}

TGraphicClass GraphicClassForExtension(const QString& Extension)
{
    // The comparison ignores case, so "PNG" or ".Png" finds "png".
    const QString ext = Extension.startsWith(u'.') ? Extension.mid(1) : Extension;
    for (const TGraphicFormat& format : Formats())
        if (format.Extension.compare(ext, Qt::CaseInsensitive) == 0)
            return format.GraphicClass;
    return nullptr;
}

TGraphicClass GraphicClassForContent(const QByteArray& Bytes)
{
    // The class is chosen from the leading bytes only; empty or unrecognised bytes give nullptr.
    if (Bytes.startsWith("BM"))
        return ClassOf<TBitmap>();
    if (Bytes.startsWith("\xFF\xD8\xFF"))
        return ClassOf<TJPEGImage>();
    if (Bytes.startsWith("\x89PNG"))
        return ClassOf<TPngImage>();
    if (Bytes.startsWith("GIF8"))
        return ClassOf<TGIFImage>();
    return nullptr;
}

QString GraphicFilter(TGraphicClass AClass)
{
    QStringList all, parts;
    for (const TGraphicFormat& format : Formats()) {
        // A null class lists every format; otherwise only descendants of AClass are listed.
        if (AClass && !InheritsFrom(format.GraphicClass, AClass))
            continue;
        const QString mask = QStringLiteral("*.") + format.Extension;
        all << mask;
        // With just bmp and png registered, the result is "All (*.bmp;*.png)|*.bmp;*.png|Bitmaps
        // (*.bmp)|*.bmp|Portable Network Graphics (*.png)|*.png".
        parts << QStringLiteral("%1 (%2)|%2").arg(format.Description, mask);
    }
    const QString joined = all.join(u';');
    parts.prepend(QStringLiteral("All (%1)|%1").arg(joined));
    return parts.join(u'|');
}

TGraphic* CreateGraphic(TGraphicClass AClass)
{
    if (!AClass)
        return nullptr;
    // The result of CreateObject is cast without a check, so AClass must be a graphic class.
    return static_cast<TGraphic*>(CreateObject(AClass));
}

// ---- TPicture ----

TPicture::~TPicture()
{
    delete FGraphic;
}

void TPicture::Changed()
{
    if (OnChange)
        OnChange(this);
}

void TPicture::Replace(TGraphic* Graphic)
{
    // The picture takes ownership of Graphic and frees the previous one. OnChange fires every
    // time, also for nullptr.
    delete FGraphic;
    FGraphic = Graphic;
    Changed();
}

void TPicture::SetGraphic(TGraphic* Value)
{
    if (!Value) {
        Replace(nullptr);
        return;
    }
    // The picture keeps a copy of the same class, so the caller still owns Value.
    TGraphic* copy = CreateGraphic(Value->ClassType());
    copy->Assign(Value);
    Replace(copy);
}

TBitmap* TPicture::Bitmap()
{
    // A non-bitmap graphic is converted and then freed by Replace, so earlier pointers to it
    // become invalid.
    if (auto* bitmap = DynamicAs<TBitmap>(FGraphic))
        return bitmap;
    auto* bitmap = new TBitmap;
    if (FGraphic)
        bitmap->SetImage(FGraphic->ToImage());
    Replace(bitmap);
    return bitmap;
}

namespace {

// Loads Bytes into a new graphic of the class that fits; the picture is not
// touched when that fails.
TGraphic* LoadGraphic(const QByteArray& Bytes, TGraphicClass Preferred)
{
    // Content outranks the preferred class: PNG bytes in a file named .bmp load as TPngImage.
    TGraphicClass cls = GraphicClassForContent(Bytes);
    if (!cls)
        cls = Preferred;
    if (!cls)
        throw EInvalidGraphic(QStringLiteral("Unknown picture format"));
    // The unique_ptr frees the graphic if LoadFromStream throws.
    std::unique_ptr<TGraphic> graphic(CreateGraphic(cls));
    TBytesStream stream(Bytes);
    graphic->LoadFromStream(&stream);
    return graphic.release();
}

}  // namespace

void TPicture::LoadFromFile(const QString& FileName)
{
    // The suffix comes without its dot: "photo.JPG" gives "JPG".
    const QString ext = QFileInfo(FileName).suffix();
    TGraphicClass cls = GraphicClassForExtension(ext);
    TMemoryStream stream;
    stream.LoadFromFile(FileName);
    // The stream is rewound after loading so that ReadBytes starts at the beginning.
    stream.SetPosition(0);
    const QByteArray bytes = stream.ReadBytes();
    // When neither the extension nor the content is known, the picture is emptied before the
    // exception is thrown.
    if (!cls && !GraphicClassForContent(bytes)) {
        Replace(nullptr);
        throw EInvalidGraphic(QStringLiteral("Unknown picture file extension (.%1)").arg(ext));
    }
    try {
        Replace(LoadGraphic(bytes, cls));
    } catch (...) {
        // After a failure the picture is empty; it does not keep the old graphic.
        Replace(nullptr);
        throw;
    }
}

void TPicture::SaveToFile(const QString& FileName)
{
    // An empty picture writes nothing, and no file is created.
    if (FGraphic)
        FGraphic->SaveToFile(FileName);
}

void TPicture::LoadFromStream(TStream* Stream)
{
    const QByteArray bytes = Stream->ReadBytes();
    try {
        // A stream has no name, so only the content can pick the class.
        Replace(LoadGraphic(bytes, nullptr));
    } catch (...) {
        Replace(nullptr);
        throw;
    }
}

void TPicture::Assign(TPersistent* Source)
{
    if (!Source) {
        Replace(nullptr);
        return;
    }
    if (auto* picture = DynamicAs<TPicture>(Source)) {
        // The other picture's graphic is copied; if it has none, this picture becomes empty.
        SetGraphic(picture->FGraphic);
        return;
    }
    if (auto* graphic = DynamicAs<TGraphic>(Source)) {
        SetGraphic(graphic);
        return;
    }
    TPersistent::Assign(Source);
}

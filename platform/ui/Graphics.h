#pragma once
// Unit Graphics: fonts, pens, brushes, graphics and pictures.
//
// TFont, TPen and TBrush are plain settings objects with a change event; a
// canvas reads them when it draws. TGraphic is an image that can load and
// save itself and draw on a canvas; the raster classes (TBitmap, TJPEGImage,
// TPngImage, TGIFImage) keep a QImage and read through Qt's image readers,
// with a cap on what a reader may allocate. A corrupt or truncated file
// leaves the graphic empty and raises EInvalidGraphic, so callers can report
// it. TPicture holds any registered graphic and picks the class by the
// file's extension or content.

#include "platform/rtl/Persistent.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/UiTypes.h"

#include <QFont>
#include <QImage>
#include <QStringList>

class TCanvas;
class TStream;

PM_DECLARE_EXCEPTION(EInvalidGraphic, Exception)
PM_DECLARE_EXCEPTION(EInvalidGraphicOperation, Exception)

// The logical resolution fonts are sized in (the screen's, 96 when unknown).
int ScreenPixelsPerInch();
// The family new fonts take: the application font's family.
QString DefaultFontName();

// ---- font ----

class TFont : public TPersistent
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(int Height READ Height WRITE SetHeight)
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(int Size READ Size WRITE SetSize STORED false)
    Q_PROPERTY(Ui::TFontStyles Style READ Style WRITE SetStyle)
    Q_PROPERTY(Ui::TFontPitch Pitch READ Pitch WRITE SetPitch)
    Q_PROPERTY(TFontCharset Charset READ Charset WRITE SetCharset)
public:
    Q_INVOKABLE TFont();

    // Name, size in points and pixel height are two views of one setting:
    // Height is negative (the character height in pixels, as the platform
    // stores it) and Size = -Height * 72 / PixelsPerInch, rounded.
    const QString& Name() const { return FName; }
    void SetName(const QString& Value);
    int Size() const;
    void SetSize(int Value);
    int Height() const { return FHeight; }
    void SetHeight(int Value);
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    TFontPitch Pitch() const { return FPitch; }
    void SetPitch(TFontPitch Value);
    TFontCharset Charset() const { return FCharset; }
    void SetCharset(TFontCharset Value);
    int Orientation() const { return FOrientation; }
    void SetOrientation(int Value);
    int PixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(int Value) { FPixelsPerInch = Value > 0 ? Value : 96; }

    // The Qt font drawing uses (pixel size = |Height|).
    QFont ToQFont() const;
    // Takes name, pixel height and style from a Qt font (the colour stays).
    void AssignQFont(const QFont& Font);
    bool Equals(const TFont* Other) const;

    void Assign(TPersistent* Source) override;
    TNotifyEvent OnChange;

protected:
    virtual void Changed();

private:
    QString FName;
    int FHeight = -11;
    TFontStyles FStyle;
    TColor FColor = clWindowText;
    TFontPitch FPitch = fpDefault;
    TFontCharset FCharset = 1;
    int FOrientation = 0;
    int FPixelsPerInch = 96;
};

// ---- pen and brush ----

class TPen : public TPersistent
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(Ui::TPenMode Mode READ Mode WRITE SetMode)
    Q_PROPERTY(Ui::TPenStyle Style READ Style WRITE SetStyle)
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
public:
    Q_INVOKABLE TPen() = default;
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    TPenMode Mode() const { return FMode; }
    void SetMode(TPenMode Value);
    TPenStyle Style() const { return FStyle; }
    void SetStyle(TPenStyle Value);
    int Width() const { return FWidth; }
    void SetWidth(int Value);
    void Assign(TPersistent* Source) override;
    TNotifyEvent OnChange;

private:
    void Changed();
    TColor FColor = clBlack;
    TPenMode FMode = pmCopy;
    TPenStyle FStyle = psSolid;
    int FWidth = 1;
};

class TBitmap;

class TBrush : public TPersistent
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(Ui::TBrushStyle Style READ Style WRITE SetStyle)
public:
    Q_INVOKABLE TBrush() = default;
    // Setting a colour makes a clear brush solid, as on the platform.
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    TBrushStyle Style() const { return FStyle; }
    void SetStyle(TBrushStyle Value);
    // A pattern bitmap (not owned); when set it replaces the style.
    TBitmap* Bitmap() const { return FBitmap; }
    void SetBitmap(TBitmap* Value);
    void Assign(TPersistent* Source) override;
    TNotifyEvent OnChange;

private:
    void Changed();
    TColor FColor = clWhite;
    TBrushStyle FStyle = bsSolid;
    TBitmap* FBitmap = nullptr;
};

// ---- graphics ----

class TGraphic : public TPersistent
{
    Q_GADGET PM_OBJECT
public:
    virtual bool Empty() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual void SetWidth(int Value) = 0;
    virtual void SetHeight(int Value) = 0;
    // Reads the whole rest of the stream. A stream that does not hold an
    // image of this class leaves the graphic empty and raises EInvalidGraphic.
    virtual void LoadFromStream(TStream* Stream) = 0;
    virtual void SaveToStream(TStream* Stream) = 0;
    void LoadFromFile(const QString& FileName);
    // Written through a temporary file that replaces the target only when
    // every byte reached the disk.
    void SaveToFile(const QString& FileName);
    // The image as pixels (empty when the graphic is empty).
    virtual QImage ToImage() const = 0;
    // Draws the graphic stretched to Rect.
    virtual void Draw(TCanvas* ACanvas, const TRect& Rect);

    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    bool Modified() const { return FModified; }
    void SetModified(bool Value) { FModified = Value; }
    TNotifyEvent OnChange;

protected:
    TGraphic() = default;
    virtual void Changed();

private:
    bool FTransparent = false;
    bool FModified = false;
};

using TGraphicClass = TClass;

// A graphic that keeps its pixels in a QImage and is stored in one of Qt's
// image formats. The subclasses name the format they write.
class TRasterGraphic : public TGraphic
{
    Q_GADGET PM_OBJECT
public:
    bool Empty() const override { return FImage.isNull(); }
    int Width() const override { return FImage.width(); }
    int Height() const override { return FImage.height(); }
    void SetWidth(int Value) override { SetSize(Value, Height()); }
    void SetHeight(int Value) override { SetSize(Width(), Value); }
    void SetSize(int AWidth, int AHeight);
    void LoadFromStream(TStream* Stream) override;
    void SaveToStream(TStream* Stream) override;
    QImage ToImage() const override;
    void Assign(TPersistent* Source) override;
    // Loads from memory; the same rules as LoadFromStream.
    void LoadFromBytes(const QByteArray& Bytes);
    QByteArray SaveToBytes();
    // Replaces the pixels.
    void SetImage(const QImage& Image);

protected:
    explicit TRasterGraphic(const char* Format) : FFormat(Format) {}
    // Flushes pending drawing into the image (TBitmap's canvas).
    virtual void FlushDrawing() const {}
    // The pixels are about to change: the loaded bytes no longer describe them.
    void PixelsChanging() { FSourceBytes.clear(); }
    mutable QImage FImage;

private:
    const char* FFormat;
    // The bytes the image was loaded from, written back unchanged while the
    // pixels are untouched (no recompression, and formats Qt cannot write
    // still save).
    QByteArray FSourceBytes;
};

class TBitmap : public TRasterGraphic
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE TBitmap();
    ~TBitmap() override;
    // A canvas drawing on the bitmap's pixels; setting Width and Height
    // keeps what is drawn in the area that remains.
    TCanvas* Canvas();
    // The colour taken as transparent (the bottom-left pixel by default).
    TColor TransparentColor() const;
    void SetTransparentColor(TColor Value) { FTransparentColor = Value; }
    QImage ToImage() const override;
    void Assign(TPersistent* Source) override;

protected:
    void FlushDrawing() const override;

private:
    friend class TBitmapCanvas;
    TCanvas* FCanvas = nullptr;
    TColor FTransparentColor = clDefault;
};

class TJPEGImage : public TRasterGraphic
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE TJPEGImage() : TRasterGraphic("JPEG") {}
};

class TPngImage : public TRasterGraphic
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE TPngImage() : TRasterGraphic("PNG") {}
};

class TGIFImage : public TRasterGraphic
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE TGIFImage() : TRasterGraphic("GIF") {}
};

// ---- the registry of graphic classes ----

struct TGraphicFormat
{
    QString Extension;    // without the dot, lower case ("jpg")
    QString Description;  // "JPEG Image File"
    TGraphicClass GraphicClass = nullptr;
};

// The registered formats, in registration order; the built-in ones (bmp,
// jpg, jpeg, png, gif) are there from the start.
const QList<TGraphicFormat>& GraphicFormats();
void RegisterFileFormat(const QString& Extension, const QString& Description, TGraphicClass AClass);
// The class for a file extension (with or without dot), nullptr when none.
TGraphicClass GraphicClassForExtension(const QString& Extension);
// The class whose format the bytes start with (BMP, JPEG, PNG, GIF), nullptr when none.
TGraphicClass GraphicClassForContent(const QByteArray& Bytes);
// A filter text for the file dialogs: "All (*.bmp;*.jpg;...)|*.bmp;...|Bitmaps (*.bmp)|*.bmp|..."
QString GraphicFilter(TGraphicClass AClass = nullptr);
// Creates a graphic of a registered class (nullptr for nullptr).
TGraphic* CreateGraphic(TGraphicClass AClass);

// ---- picture ----

class TPicture : public TPersistent
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE TPicture() = default;
    ~TPicture() override;
    // The graphic held (owned), nullptr when empty.
    TGraphic* Graphic() const { return FGraphic; }
    // Takes a copy of Value (nullptr empties the picture).
    void SetGraphic(TGraphic* Value);
    // The graphic as a bitmap, converting it when it is of another class.
    TBitmap* Bitmap();
    int Width() const { return FGraphic ? FGraphic->Width() : 0; }
    int Height() const { return FGraphic ? FGraphic->Height() : 0; }
    // Loads by extension, falling back to the content; a file that holds no
    // readable image leaves the picture empty and raises EInvalidGraphic.
    void LoadFromFile(const QString& FileName);
    void SaveToFile(const QString& FileName);
    // Loads by content.
    void LoadFromStream(TStream* Stream);
    void Assign(TPersistent* Source) override;
    TNotifyEvent OnChange;

private:
    void Changed();
    void Replace(TGraphic* Graphic);
    TGraphic* FGraphic = nullptr;
};

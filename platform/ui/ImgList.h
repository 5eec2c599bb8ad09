#pragma once
// Unit ImgList: lists of same-sized images drawn by index.
//
// Adding a strip wider than the list's Width adds one image per Width
// pixels, as on the platform. Disabled images are drawn greyed the way the
// application's style greys icons.
//
// An image may also hold finer copies for high-density screens (device
// pixel ratio 2 or more). Width and Height stay logical sizes; Draw picks
// the copy that matches the pixels it paints into, so art drawn for a 2x
// screen lands one to one on its device pixels instead of being scaled up.

#include "platform/rtl/Component.h"
#include "platform/ui/Graphics.h"

#include <QImage>
#include <QList>

class TCanvas;

class TCustomImageList : public TComponent
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
    Q_PROPERTY(int Height READ Height WRITE SetHeight)
    Q_PROPERTY(TColor BkColor READ BkColor WRITE SetBkColor)
public:
    Q_INVOKABLE explicit TCustomImageList(TComponent* AOwner = nullptr);
    // A list of images AWidth by AHeight.
    TCustomImageList(int AWidth, int AHeight, TComponent* AOwner = nullptr);

    int Width() const { return FWidth; }
    // Changing the size clears the list.
    void SetWidth(int Value);
    int Height() const { return FHeight; }
    void SetHeight(int Value);
    int Count() const { return int(FImages.size()); }
    TColor BkColor() const { return FBkColor; }
    void SetBkColor(TColor Value);
    bool Masked() const { return FMasked; }
    void SetMasked(bool Value) { FMasked = Value; }

    // Adds the image (or each Width-wide part of a strip); returns the index
    // of the first image added, -1 when nothing was added.
    int Add(TBitmap* Image, TBitmap* Mask = nullptr);
    // As Add, with pixels of MaskColor transparent (clDefault: the bottom-left pixel's colour).
    int AddMasked(TBitmap* Image, TColor MaskColor);
    // As Add; a strip whose devicePixelRatio is above 1 is cut in parts of
    // Width x ratio device pixels, kept as the fine copies of the new images.
    int AddImage(const QImage& Image);
    // Gives the images from Index on a finer copy cut from Strip, whose
    // devicePixelRatio (above 1) says how fine it is. Returns the number of
    // images that got a copy.
    int AddScaled(int Index, const QImage& Strip);
    // Replaces the image; finer copies of the old picture are dropped.
    void Replace(int Index, const QImage& Image);
    void Delete(int Index);
    void Clear();
    // The image at Index for a device pixel ratio: the finest copy needed
    // to fill that many pixels, the logical image at ratio 1 (a null image
    // when out of range).
    QImage Image(int Index, qreal Ratio = 1) const;
    // The smallest rectangle of the logical image (0, 0 at its top left)
    // that holds every pixel not fully transparent; empty for an image that
    // shows nothing or an index out of range. Lets a caller reserve only
    // the room an image draws in.
    TRect ContentRect(int Index) const;
    // Copies the image into Bitmap, sized to the list.
    bool GetBitmap(int Index, TBitmap* Bitmap) const;

    // Draws image Index with its top-left at X, Y, in the copy that fits the
    // canvas's device pixels; greyed when not Enabled. An index out of range
    // draws nothing.
    void Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled = true) const;
    // Draws the image scaled into Rect.
    void StretchDraw(TCanvas* Canvas, const TRect& Rect, int Index, bool Enabled = true) const;
    // Fills Rect with copies of the image laid edge to edge from Origin, so
    // neighbouring rectangles tiled from the same origin join up.
    void TileDraw(TCanvas* Canvas, const TRect& Rect, const TPoint& Origin, int Index) const;

    void Assign(TPersistent* Source) override;
    TNotifyEvent OnChange;

protected:
    virtual void Change();

private:
    // One image: its logical picture and finer copies by rising ratio.
    struct TEntry
    {
        QImage Image;
        QList<QImage> Scaled;
    };
    int AddStrip(QImage Strip);
    QImage Part(const QImage& Strip, int Index, int Ratio) const;
    // The copy of Index for drawing Scale times its size on Canvas.
    QImage ImageFor(TCanvas* Canvas, int Index, qreal Scale) const;
    int FWidth = 16;
    int FHeight = 16;
    TColor FBkColor = clNone;
    bool FMasked = true;
    QList<TEntry> FImages;
};

// The smallest rectangle of Image (in its pixels) that holds every pixel
// not fully transparent; empty when none shows.
TRect OpaqueBounds(const QImage& Image);

// An image greyed the way the application's style shows disabled icons.
QImage DisabledImage(const QImage& Image);

class TImageList : public TCustomImageList
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE explicit TImageList(TComponent* AOwner = nullptr) : TCustomImageList(AOwner) {}
    TImageList(int AWidth, int AHeight, TComponent* AOwner = nullptr) : TCustomImageList(AWidth, AHeight, AOwner) {}
};

// Image lists: one QImage per entry, each exactly Width x Height, with
// optional finer copies of Width x ratio by Height x ratio pixels.
#include "platform/ui/ImgList.h"
#include "platform/ui/Canvas.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <cmath>

// Keeps the 16 x 16 size and the other defaults from the field initialisers.
TCustomImageList::TCustomImageList(TComponent* AOwner) : TComponent(AOwner) {}

// Sizes below 1 are raised to 1, so FWidth and FHeight are never zero. This keeps the divisions by
// the part width in AddStrip and AddScaled from dividing by zero.
TCustomImageList::TCustomImageList(int AWidth, int AHeight, TComponent* AOwner)
    : TComponent(AOwner), FWidth(std::max(1, AWidth)), FHeight(std::max(1, AHeight))
{
}

// Every method that alters the list ends here, so OnChange hears of each edit; an unassigned
// handler is skipped.
void TCustomImageList::Change()
{
    if (OnChange)
        OnChange(this);
}

void TCustomImageList::SetWidth(int Value)
{
    // Clamp before comparing, so asking a 1-wide list for width 0 or less changes nothing and
    // fires no event.
    Value = std::max(1, Value);
    if (Value == FWidth)
        return;
    FWidth = Value;
    // Entries are dropped because they were cut to the old size, and Part, Replace and the drawing
    // code assume each logical image is exactly Width x Height.
    FImages.clear();
    Change();
}

void TCustomImageList::SetHeight(int Value)
{
    Value = std::max(1, Value);
    if (Value == FHeight)
        return;
    FHeight = Value;
    FImages.clear();
    Change();
}

void TCustomImageList::SetBkColor(TColor Value)
{
    // Unlike Width and Height, the colour does not touch stored images, so they are kept.
    if (Value == FBkColor)
        return;
    FBkColor = Value;
    Change();
}

// Part Index of a strip whose parts are Width x Ratio pixels wide; pixels
// the strip lacks stay transparent.
QImage TCustomImageList::Part(const QImage& Strip, int Index, int Ratio) const
{
    // Example: Width 16, Height 16, Ratio 2, Index 3 copies device pixels x 96 to 127 and y 0 to
    // 31 of the strip.
    const int w = FWidth * Ratio, h = FHeight * Ratio;
    QImage part = Strip.copy(Index * w, 0, w, h);
    // The ratio tag makes the part count as Width x Height logical pixels to Image and to Qt's
    // painting.
    part.setDevicePixelRatio(Ratio);
    return part;
}

int TCustomImageList::AddStrip(QImage Strip)
{
    if (Strip.isNull())
        return -1;
    // The ratio is rounded and at least 1, so an untagged strip is cut at 1 and one tagged 1.5 is
    // cut at 2.
    const int ratio = std::max(1, int(std::lround(Strip.devicePixelRatio())));
    Strip = Strip.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int first = Count();
    // Example: a 64-pixel strip at ratio 2 for a 16-wide list gives 64 / 32 = 2 entries. A strip
    // narrower than one part still adds one entry, padded transparent by Part.
    const int parts = std::max(1, Strip.width() / (FWidth * ratio));
    for (int i = 0; i < parts; ++i) {
        TEntry entry;
        const QImage part = Part(Strip, i, ratio);
        if (ratio == 1) {
            entry.Image = part;
        } else {
            // The logical picture of fine art is the art made smaller.
            QImage plain = part;
            // The copy is set back to ratio 1 so the scaled result is a plain Width x Height
            // image, while the part itself keeps its ratio as the fine copy.
            plain.setDevicePixelRatio(1);
            entry.Image = plain.scaled(FWidth, FHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            entry.Scaled.append(part);
        }
        FImages.append(entry);
    }
    Change();
    return first;
}

int TCustomImageList::AddScaled(int Index, const QImage& Strip)
{
    // The ratio is not clamped here; below 2 nothing is added, since the logical image already
    // serves ratio 1.
    const int ratio = int(std::lround(Strip.devicePixelRatio()));
    if (Strip.isNull() || ratio < 2 || Index < 0)
        return 0;
    const QImage strip = Strip.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // No minimum of one part: a strip narrower than one part yields 0 and nothing changes.
    const int parts = strip.width() / (FWidth * ratio);
    int given = 0;
    // Parts past the end of the list are ignored. Example: Index 5 in a 6-entry list with a 3-part
    // strip gives only entry 5 a copy and returns 1.
    for (; given < parts && Index + given < Count(); ++given) {
        QList<QImage>& scaled = FImages[Index + given].Scaled;
        // One copy per ratio, kept by rising ratio.
        auto at = scaled.begin();
        while (at != scaled.end() && at->devicePixelRatio() < ratio)
            ++at;
        // A copy at the same ratio is replaced, so giving a ratio twice leaves one copy. The
        // rising order that Image searches by is kept.
        if (at != scaled.end() && int(at->devicePixelRatio()) == ratio)
            at = scaled.erase(at);
        // Parts are counted from the strip's start (given), not from Index.
        scaled.insert(at, Part(strip, given, ratio));
    }
    if (given > 0)
        Change();
    return given;
}

int TCustomImageList::Add(TBitmap* Image, TBitmap* Mask)
{
    if (!Image || Image->Empty())
        return -1;
    // ARGB32 lets single pixels be written as raw QRgb values, 0 being fully transparent.
    QImage image = Image->ToImage().convertToFormat(QImage::Format_ARGB32);
    if (Mask && !Mask->Empty()) {
        // Mask pixels that are white are transparent, as in the platform's masks.
        const QImage mask = Mask->ToImage().convertToFormat(QImage::Format_RGB32);
        // Only the overlap of image and mask is masked; pixels beyond a smaller mask stay as they
        // are.
        for (int y = 0; y < std::min(image.height(), mask.height()); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            const auto* m = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
            for (int x = 0; x < std::min(image.width(), mask.width()); ++x)
                if (qGray(m[x]) > 127)
                    line[x] = 0;
        }
    }
    return AddStrip(image);
}

int TCustomImageList::AddMasked(TBitmap* Image, TColor MaskColor)
{
    if (!Image || Image->Empty())
        return -1;
    QImage image = Image->ToImage().convertToFormat(QImage::Format_ARGB32);
    // Alpha is stripped from the key and from each pixel, so matching is on RGB alone. Example: a
    // bottom-left pixel 0xFFFF00FF gives key 0xFF00FF, and every pixel of that colour turns
    // transparent whatever its alpha.
    const QRgb key = (MaskColor == clDefault ? image.pixel(0, image.height() - 1)
                                             : ColorToQColor(MaskColor).rgb()) & 0xFFFFFF;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] & 0xFFFFFF) == key)
                line[x] = 0;
    }
    return AddStrip(image);
}

int TCustomImageList::AddImage(const QImage& Image)
{
    // No masking is applied; the image's devicePixelRatio is kept, so AddStrip treats a fine strip
    // as fine copies.
    return AddStrip(Image);
}

void TCustomImageList::Replace(int Index, const QImage& Image)
{
    if (Index < 0 || Index >= Count() || Image.isNull())
        return;
    // The new picture is drawn at the origin onto a transparent Width x Height image, so a larger
    // one is clipped and a smaller one leaves transparent margins.
    QImage part(FWidth, FHeight, QImage::Format_ARGB32_Premultiplied);
    part.fill(Qt::transparent);
    QPainter p(&part);
    p.drawImage(QPoint(0, 0), Image);
    p.end();
    // Scaled is left empty, so any Ratio now returns this logical image.
    FImages[Index] = TEntry{part, {}};
    Change();
}

void TCustomImageList::Delete(int Index)
{
    if (Index < 0 || Index >= Count())
        return;
    // Entries after Index move down by one.
    FImages.removeAt(Index);
    Change();
}

void TCustomImageList::Clear()
{
    // Clearing an empty list fires no event.
    if (FImages.isEmpty())
        return;
    FImages.clear();
    Change();
}

QImage TCustomImageList::Image(int Index, qreal Ratio) const
{
    if (Index < 0 || Index >= Count())
        return {};
    const TEntry& entry = FImages[Index];
    if (Ratio <= 1 || entry.Scaled.isEmpty())
        return entry.Image;
    // Copies are searched by rising ratio; the 0.01 lets a measured 1.995 pick the 2x copy.
    // Example: with copies at 2 and 3, Ratio 2.5 gets the 3x copy, while Ratio 4 falls through to
    // the last, also the 3x copy.
    for (const QImage& copy : entry.Scaled)
        if (copy.devicePixelRatio() + 0.01 >= Ratio)
            return copy;
    return entry.Scaled.last();
}

TRect OpaqueBounds(const QImage& Image)
{
    const QImage image = Image.convertToFormat(QImage::Format_ARGB32);
    // The box starts inverted, so the first visible pixel sets all four edges. If none is found,
    // right stays 0 and an empty rectangle is returned.
    int left = image.width(), top = image.height(), right = 0, bottom = 0;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) != 0) {
                left = std::min(left, x);
                // Right and bottom are exclusive. Example: one visible pixel at (3, 5) gives (3,
                // 5, 4, 6).
                right = std::max(right, x + 1);
                top = std::min(top, y);
                bottom = std::max(bottom, y + 1);
            }
    }
    return right > left ? TRect(left, top, right, bottom) : TRect();
}

TRect TCustomImageList::ContentRect(int Index) const
{
    if (Index < 0 || Index >= Count())
        return TRect();
    // Measured on the logical image, so the result is in list pixels whatever fine copies exist.
    return OpaqueBounds(FImages[Index].Image);
}

bool TCustomImageList::GetBitmap(int Index, TBitmap* Bitmap) const
{
    if (!Bitmap || Index < 0 || Index >= Count())
        return false;
    // Only the logical image is copied, never a fine copy.
    Bitmap->SetImage(FImages[Index].Image);
    return true;
}

QImage DisabledImage(const QImage& Image)
{
    QStyleOption option;
    // The application palette lets the style grey the icon in the application's own colours.
    option.palette = QApplication::palette();
    const QPixmap pixmap = QApplication::style()->generatedIconPixmap(
        QIcon::Disabled, QPixmap::fromImage(Image), &option);
    return pixmap.toImage();
}

void TCustomImageList::Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled) const
{
    // Drawing at the list's own size makes the stretch 1, so only the painter's scale picks the
    // copy.
    StretchDraw(Canvas, Bounds(X, Y, FWidth, FHeight), Index, Enabled);
}

QImage TCustomImageList::ImageFor(TCanvas* Canvas, int Index, qreal Scale) const
{
    // Device pixels per logical pixel of the list: the painter's scale (a
    // high-density screen scales it) times the caller's.
    const qreal device = std::sqrt(std::abs(Canvas->Painter()->deviceTransform().determinant()));
    return Image(Index, device * Scale);
}

void TCustomImageList::StretchDraw(TCanvas* Canvas, const TRect& Rect, int Index, bool Enabled) const
{
    if (!Canvas || Index < 0 || Index >= Count() || Rect.IsEmpty() || !Canvas->RequireHandle())
        return;
    // The larger of the two stretches is taken, so the copy is fine enough for the more stretched
    // axis. Example: a 16 x 16 list into 48 x 32 gives max(3, 2) = 3.
    const qreal stretch = std::max(qreal(Rect.Width()) / FWidth, qreal(Rect.Height()) / FHeight);
    const QImage image = ImageFor(Canvas, Index, stretch);
    Canvas->DrawImage(Rect, Enabled ? image : DisabledImage(image));
}

void TCustomImageList::TileDraw(TCanvas* Canvas, const TRect& Rect, const TPoint& Origin, int Index) const
{
    if (!Canvas || Index < 0 || Index >= Count() || Rect.IsEmpty() || !Canvas->RequireHandle())
        return;
    QPixmap tile = QPixmap::fromImage(ImageFor(Canvas, Index, 1));
    // The ratio comes from the copy's actual width, so each tile spans Width logical pixels.
    // Example: a 32-pixel copy in a 16-wide list gets 2.
    tile.setDevicePixelRatio(qreal(tile.width()) / FWidth);
    // The offset into the tile where Rect's corner falls, counted from Origin.
    auto into = [](int From, int Size) { return ((From % Size) + Size) % Size; };
    const QPoint offset(into(Rect.Left - Origin.X, FWidth), into(Rect.Top - Origin.Y, FHeight));
    Canvas->Painter()->drawTiledPixmap(Rect.ToQRect(), tile, offset);
}

void TCustomImageList::Assign(TPersistent* Source)
{
    // Size, colour, mask flag and every entry with its fine copies are taken over; OnChange stays
    // this list's own. Any other source goes to TComponent::Assign.
    if (auto* list = DynamicAs<TCustomImageList>(Source)) {
        FWidth = list->FWidth;
        FHeight = list->FHeight;
        FBkColor = list->FBkColor;
        FMasked = list->FMasked;
        FImages = list->FImages;
        Change();
        return;
    }
    TComponent::Assign(Source);
}

// Image lists: one QImage per entry, each exactly Width x Height.
#include "platform/ui/ImgList.h"
#include "platform/ui/Canvas.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

TCustomImageList::TCustomImageList(TComponent* AOwner) : TComponent(AOwner) {}

TCustomImageList::TCustomImageList(int AWidth, int AHeight, TComponent* AOwner)
    : TComponent(AOwner), FWidth(std::max(1, AWidth)), FHeight(std::max(1, AHeight))
{
}

void TCustomImageList::Change()
{
    if (OnChange)
        OnChange(this);
}

void TCustomImageList::SetWidth(int Value)
{
    Value = std::max(1, Value);
    if (Value == FWidth)
        return;
    FWidth = Value;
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
    if (Value == FBkColor)
        return;
    FBkColor = Value;
    Change();
}

int TCustomImageList::AddStrip(QImage Strip)
{
    if (Strip.isNull())
        return -1;
    Strip = Strip.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int first = Count();
    const int parts = std::max(1, Strip.width() / FWidth);
    for (int i = 0; i < parts; ++i) {
        QImage part(FWidth, FHeight, QImage::Format_ARGB32_Premultiplied);
        part.fill(Qt::transparent);
        QPainter p(&part);
        p.drawImage(QPoint(0, 0), Strip, QRect(i * FWidth, 0, FWidth, FHeight));
        p.end();
        FImages.append(part);
    }
    Change();
    return first;
}

int TCustomImageList::Add(TBitmap* Image, TBitmap* Mask)
{
    if (!Image || Image->Empty())
        return -1;
    QImage image = Image->ToImage().convertToFormat(QImage::Format_ARGB32);
    if (Mask && !Mask->Empty()) {
        // Mask pixels that are white are transparent, as in the platform's masks.
        const QImage mask = Mask->ToImage().convertToFormat(QImage::Format_RGB32);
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
    return AddStrip(Image);
}

void TCustomImageList::Replace(int Index, const QImage& Image)
{
    if (Index < 0 || Index >= Count() || Image.isNull())
        return;
    QImage part(FWidth, FHeight, QImage::Format_ARGB32_Premultiplied);
    part.fill(Qt::transparent);
    QPainter p(&part);
    p.drawImage(QPoint(0, 0), Image);
    p.end();
    FImages[Index] = part;
    Change();
}

void TCustomImageList::Delete(int Index)
{
    if (Index < 0 || Index >= Count())
        return;
    FImages.removeAt(Index);
    Change();
}

void TCustomImageList::Clear()
{
    if (FImages.isEmpty())
        return;
    FImages.clear();
    Change();
}

QImage TCustomImageList::Image(int Index) const
{
    return Index >= 0 && Index < Count() ? FImages[Index] : QImage();
}

bool TCustomImageList::GetBitmap(int Index, TBitmap* Bitmap) const
{
    if (!Bitmap || Index < 0 || Index >= Count())
        return false;
    Bitmap->SetImage(FImages[Index]);
    return true;
}

QImage DisabledImage(const QImage& Image)
{
    QStyleOption option;
    option.palette = QApplication::palette();
    const QPixmap pixmap = QApplication::style()->generatedIconPixmap(
        QIcon::Disabled, QPixmap::fromImage(Image), &option);
    return pixmap.toImage();
}

void TCustomImageList::Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled) const
{
    StretchDraw(Canvas, Bounds(X, Y, FWidth, FHeight), Index, Enabled);
}

void TCustomImageList::StretchDraw(TCanvas* Canvas, const TRect& Rect, int Index, bool Enabled) const
{
    if (!Canvas || Index < 0 || Index >= Count())
        return;
    const QImage& image = FImages[Index];
    Canvas->DrawImage(Rect, Enabled ? image : DisabledImage(image));
}

void TCustomImageList::Assign(TPersistent* Source)
{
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

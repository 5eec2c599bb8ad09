// Loading, caching and tinting of the glyph strips, and the drawing helper
// the strip drawers share.
//
// A strip is drawn the first time a name is asked for at a scale and kept for
// the life of the program: the glyphs never change, and every grid of a
// program shares the same few strips.

#include "pack/resources/PmGlyphCanvas.h"
#include "pack/resources/PmGlyphs.h"

#include <QHash>
#include <QPainterPathStroker>


namespace PmGlyphs {

namespace Detail {

TGlyphCanvas::TGlyphCanvas(QImage& Strip, int Size, int Scale)
    : FPainter(&Strip), FSize(Size), FScale(Scale)
{
    FPainter.setRenderHint(QPainter::Antialiasing, false);
    FPainter.setPen(Qt::NoPen);
}

void TGlyphCanvas::Cell(int Index)
{
    FPainter.resetTransform();
    FPainter.scale(FScale, FScale);
    FPainter.translate(Index * FSize, 0);
}

void TGlyphCanvas::Rect(qreal X, qreal Y, qreal W, qreal H, QRgb Color)
{
    FPainter.fillRect(QRectF(X, Y, W, H), QColor::fromRgba(Color));
}

void TGlyphCanvas::Poly(std::initializer_list<QPointF> Points, QRgb Color)
{
    Poly(QPolygonF(QList<QPointF>(Points)), Color);
}

void TGlyphCanvas::Poly(const QPolygonF& Points, QRgb Color)
{
    FPainter.setBrush(QColor::fromRgba(Color));
    FPainter.drawPolygon(Points);
}

void TGlyphCanvas::Path(const QPainterPath& Path, QRgb Color)
{
    FPainter.fillPath(Path, QColor::fromRgba(Color));
}

void TGlyphCanvas::Ellipse(qreal X, qreal Y, qreal W, qreal H, QRgb Color)
{
    QPainterPath path;
    path.addEllipse(QRectF(X, Y, W, H));
    Path(path, Color);
}

void TGlyphCanvas::Line(QPointF From, QPointF To, qreal Width, QRgb Color)
{
    Polyline({From, To}, Width, Color);
}

void TGlyphCanvas::Polyline(std::initializer_list<QPointF> Points, qreal Width, QRgb Color)
{
    QPainterPath path;
    auto it = Points.begin();
    path.moveTo(*it);
    for (++it; it != Points.end(); ++it)
        path.lineTo(*it);
    QPainterPathStroker stroker;
    stroker.setWidth(Width);
    stroker.setCapStyle(Qt::SquareCap);
    stroker.setJoinStyle(Qt::MiterJoin);
    Path(stroker.createStroke(path), Color);
}

void TGlyphCanvas::Frame(qreal X, qreal Y, qreal W, qreal H, QRgb Color, qreal Width)
{
    Rect(X, Y, W, Width, Color);
    Rect(X, Y + H - Width, W, Width, Color);
    Rect(X, Y + Width, Width, H - 2 * Width, Color);
    Rect(X + W - Width, Y + Width, Width, H - 2 * Width, Color);
}

void TGlyphCanvas::Bevel(const QPolygonF (&Shapes)[3], const QRgb* Outer, const QRgb* Inner, QRgb Face)
{
    // Each band is cut into one quadrilateral per side, between a side of
    // the larger shape and the same side of the smaller; neighbouring pieces
    // share their edges, so the fill rule leaves neither gaps nor overlaps.
    const int n = int(Shapes[0].size());
    for (int band = 0; band < 2; ++band) {
        const QPolygonF& out = Shapes[band];
        const QPolygonF& in = Shapes[band + 1];
        for (int i = 0; i < n; ++i) {
            const int j = (i + 1) % n;
            Poly({out[i], out[j], in[j], in[i]}, band == 0 ? Outer[i] : Inner[i]);
        }
    }
    Poly(Shapes[2], Face);
}

// The vertices stay 0.2 inside the last pixel centre, so at scale 1 the
// fill takes exactly the intended pixels and no rounding decides an edge.
QPolygonF TriangleUp(qreal Centre, qreal Bottom, int Rows)
{
    return QPolygonF({QPointF(Centre - Rows + 0.2, Bottom), QPointF(Centre + Rows - 0.2, Bottom),
                      QPointF(Centre, Bottom - Rows + 0.2)});
}

QPolygonF TriangleDown(qreal Centre, qreal Top, int Rows)
{
    return QPolygonF({QPointF(Centre - Rows + 0.2, Top), QPointF(Centre + Rows - 0.2, Top),
                      QPointF(Centre, Top + Rows - 0.2)});
}

QPolygonF TriangleRight(qreal Left, qreal Centre, int Cols)
{
    return QPolygonF({QPointF(Left, Centre - Cols + 0.2), QPointF(Left, Centre + Cols - 0.2),
                      QPointF(Left + Cols - 0.2, Centre)});
}

QPolygonF TriangleLeft(qreal Right, qreal Centre, int Cols)
{
    return QPolygonF({QPointF(Right, Centre - Cols + 0.2), QPointF(Right, Centre + Cols - 0.2),
                      QPointF(Right - Cols + 0.2, Centre)});
}

}  // namespace Detail

namespace {

struct TStripKind
{
    const char* Name;
    int Count;
    int Size;
    void (*Draw)(Detail::TGlyphCanvas&);
};

const TStripKind Strips[] = {
    {PMINDICATORS, igCount, 16, Detail::DrawIndicators},
    {PMMARKERS, 20, 16, Detail::DrawMarkers},
    {PMCHECKBOXES, 9, 13, Detail::DrawCheckBoxes},
    {PMEXPANDBOXES, 9, 13, Detail::DrawExpandBoxes},
    {PMCALCULATOR, 1, 16, Detail::DrawCalculator},
    {PMCALENDAR, 1, 16, Detail::DrawCalendar},
};

const TStripKind* FindStrip(const QString& Name)
{
    for (const TStripKind& kind : Strips)
        if (Name.compare(QLatin1String(kind.Name), Qt::CaseInsensitive) == 0)
            return &kind;
    return nullptr;
}

QImage DrawStrip(const TStripKind& Kind, int Scale)
{
    QImage strip(Kind.Count * Kind.Size * Scale, Kind.Size * Scale, QImage::Format_ARGB32);
    strip.fill(QColor::fromRgba(GlyphTransparent));
    {
        Detail::TGlyphCanvas canvas(strip, Kind.Size, Scale);
        Kind.Draw(canvas);
    }
    strip.setDevicePixelRatio(Scale);
    return strip;
}

}  // namespace

TGlyphStripInfo GlyphStripInfo(const QString& ResourceName)
{
    const TStripKind* kind = FindStrip(ResourceName);
    return kind ? TGlyphStripInfo{kind->Count, kind->Size} : TGlyphStripInfo{};
}

QImage LoadGlyphStrip(const QString& ResourceName, int Scale)
{
    const TStripKind* kind = FindStrip(ResourceName);
    if (!kind || Scale < 1 || Scale > 16)
        return {};
    // User-interface thread only, like every control of the pack.
    static QHash<QString, QImage> cache;
    const QString key = QLatin1String(kind->Name) + QLatin1Char('@') + QString::number(Scale);
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.insert(key, DrawStrip(*kind, Scale));
    return *it;
}

QImage GlyphImage(const QString& ResourceName, int Index, int Scale)
{
    const TStripKind* kind = FindStrip(ResourceName);
    if (!kind || Index < 0 || Index >= kind->Count)
        return {};
    const QImage strip = LoadGlyphStrip(ResourceName, Scale);
    if (strip.isNull())
        return {};
    const int side = kind->Size * Scale;
    QImage image = strip.copy(Index * side, 0, side, side);
    image.setDevicePixelRatio(Scale);
    return image;
}

void ReplaceColors(QImage& Image, const TColorMap& Map)
{
    if (Image.isNull() || Map.empty())
        return;
    if (Image.format() != QImage::Format_ARGB32)
        Image.convertTo(QImage::Format_ARGB32);
    for (int y = 0; y < Image.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(Image.scanLine(y));
        for (int x = 0; x < Image.width(); ++x)
            for (const auto& [from, to] : Map)
                if (line[x] == from) {
                    line[x] = to;
                    break;
                }
    }
}

QImage MaskTransparent(const QImage& Image, QRgb Transparent)
{
    QImage result = Image.convertToFormat(QImage::Format_ARGB32);
    ReplaceColors(result, {{Transparent | 0xFF000000u, 0x00000000u}});
    return result;
}

}  // namespace PmGlyphs

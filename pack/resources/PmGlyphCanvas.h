#pragma once
// Drawing helper of the glyph strips (private to pack/resources).
//
// Glyphs are described in logical units of their cell (0..Size) and filled
// without anti-aliasing through a painter scaled by the strip's scale, so
// the same description gives sharp pixels at 100 % and finer, still sharp,
// edges at 200 %. Coordinates on whole units fill whole pixels at scale 1.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <initializer_list>

namespace PmGlyphs::Detail {

class TGlyphCanvas
{
public:
    TGlyphCanvas(QImage& Strip, int Size, int Scale);

    // Moves the origin to the image at Index of the strip.
    void Cell(int Index);

    void Rect(qreal X, qreal Y, qreal W, qreal H, QRgb Color);
    void Poly(std::initializer_list<QPointF> Points, QRgb Color);
    void Poly(const QPolygonF& Points, QRgb Color);
    void Path(const QPainterPath& Path, QRgb Color);
    void Ellipse(qreal X, qreal Y, qreal W, qreal H, QRgb Color);
    // A straight stroke between two points, Width units thick, square ends.
    void Line(QPointF From, QPointF To, qreal Width, QRgb Color);
    // A polyline stroke with mitred joins.
    void Polyline(std::initializer_list<QPointF> Points, qreal Width, QRgb Color);
    // A frame of the given width inside the rectangle.
    void Frame(qreal X, qreal Y, qreal W, qreal H, QRgb Color, qreal Width = 1);

    // A convex shape with two bevel bands: Shapes holds the outline and two
    // smaller copies with the same number of vertices; side i of the outer
    // band is filled in Outer[i], of the inner band in Inner[i], the
    // smallest copy in Face.
    void Bevel(const QPolygonF (&Shapes)[3], const QRgb* Outer, const QRgb* Inner, QRgb Face);

    QPainter& Painter() { return FPainter; }

private:
    QPainter FPainter;
    int FSize;
    int FScale;
};

// Triangles whose rows (or columns) are whole pixels at scale 1: Rows rows,
// the widest 2 x Rows - 1 pixels, centred on the pixel centre Centre. Up
// ends at Bottom, Down starts at Top, Right starts at Left, Left ends at Right.
QPolygonF TriangleUp(qreal Centre, qreal Bottom, int Rows);
QPolygonF TriangleDown(qreal Centre, qreal Top, int Rows);
QPolygonF TriangleRight(qreal Left, qreal Centre, int Cols);
QPolygonF TriangleLeft(qreal Right, qreal Centre, int Cols);

// Glyph drawers, one per strip; each fills every cell of its strip.
void DrawIndicators(TGlyphCanvas& C);
void DrawMarkers(TGlyphCanvas& C);
void DrawCheckBoxes(TGlyphCanvas& C);
void DrawExpandBoxes(TGlyphCanvas& C);
void DrawCalculator(TGlyphCanvas& C);
void DrawCalendar(TGlyphCanvas& C);

}  // namespace PmGlyphs::Detail

#pragma once
// Points, sizes and rectangles in the platform's form: a rectangle's Right
// and Bottom lie just outside it (Width = Right - Left), unlike QRect whose
// right() is the last pixel inside. Conversions to and from Qt's types live
// here so no caller has to remember the off-by-one.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <algorithm>

struct TPoint
{
    int X = 0;
    int Y = 0;
    constexpr TPoint() = default;
    constexpr TPoint(int x, int y) : X(x), Y(y) {}
    TPoint(const QPoint& p) : X(p.x()), Y(p.y()) {}
    QPoint ToQPoint() const { return QPoint(X, Y); }
    friend constexpr bool operator==(const TPoint&, const TPoint&) = default;
};

struct TSize
{
    int cx = 0;
    int cy = 0;
    constexpr TSize() = default;
    constexpr TSize(int w, int h) : cx(w), cy(h) {}
    friend constexpr bool operator==(const TSize&, const TSize&) = default;
};

struct TRect
{
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    constexpr TRect() = default;
    constexpr TRect(int l, int t, int r, int b) : Left(l), Top(t), Right(r), Bottom(b) {}
    TRect(const QRect& r) : Left(r.left()), Top(r.top()), Right(r.left() + r.width()), Bottom(r.top() + r.height()) {}

    constexpr int Width() const { return Right - Left; }
    constexpr int Height() const { return Bottom - Top; }
    constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    constexpr TPoint TopLeft() const { return TPoint(Left, Top); }
    constexpr TPoint BottomRight() const { return TPoint(Right, Bottom); }
    constexpr bool Contains(const TPoint& p) const
    {
        return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom;
    }
    QRect ToQRect() const { return QRect(Left, Top, Width(), Height()); }
    friend constexpr bool operator==(const TRect&, const TRect&) = default;
};

constexpr TRect Rect(int Left, int Top, int Right, int Bottom) { return TRect(Left, Top, Right, Bottom); }
constexpr TRect Bounds(int Left, int Top, int Width, int Height)
{
    return TRect(Left, Top, Left + Width, Top + Height);
}
constexpr TPoint Point(int X, int Y) { return TPoint(X, Y); }

// The rectangle helpers of the window system, with its semantics: an empty
// intersection is the zero rectangle and reports false.
inline bool IsRectEmpty(const TRect& R) { return R.IsEmpty(); }
inline bool PtInRect(const TRect& R, const TPoint& P) { return R.Contains(P); }
inline void InflateRect(TRect& R, int dx, int dy)
{
    R.Left -= dx; R.Top -= dy; R.Right += dx; R.Bottom += dy;
}
inline void OffsetRect(TRect& R, int dx, int dy)
{
    R.Left += dx; R.Top += dy; R.Right += dx; R.Bottom += dy;
}
inline bool IntersectRect(TRect& Dest, const TRect& A, const TRect& B)
{
    TRect r(std::max(A.Left, B.Left), std::max(A.Top, B.Top),
            std::min(A.Right, B.Right), std::min(A.Bottom, B.Bottom));
    Dest = r.IsEmpty() ? TRect() : r;
    return !Dest.IsEmpty();
}
inline bool UnionRect(TRect& Dest, const TRect& A, const TRect& B)
{
    if (A.IsEmpty()) Dest = B;
    else if (B.IsEmpty()) Dest = A;
    else Dest = TRect(std::min(A.Left, B.Left), std::min(A.Top, B.Top),
                      std::max(A.Right, B.Right), std::max(A.Bottom, B.Bottom));
    return !Dest.IsEmpty();
}

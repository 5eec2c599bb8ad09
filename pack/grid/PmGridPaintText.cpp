// Text in grid cells (data, title, header band and total cells) and the
// search comparison the painter highlights hits with.
//
// Lines come from line breaks and, with word wrap, from breaking at spaces
// to the width; a word wider than the cell is broken where it no longer
// fits. As many lines as the height holds are drawn (always at least one);
// with ellipsis the last drawn line ends in "..." when text is left over.

#include "pack/grid/PmGridPaint.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PainterScope.h"

#include <QFontMetrics>
#include <QPainter>
#include <vector>

namespace PmGrids {

int DefaultSearchPos(const QString& Text, const QString& Find, TPmSearchOptions Options, int& Length)
{
    Length = 0;
    if (Find.isEmpty())
        return -1;
    const Qt::CaseSensitivity cs = Options.testFlag(soCaseSensitive) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (int from = 0;;) {
        const int pos = Text.indexOf(Find, from, cs);
        if (pos < 0)
            return -1;
        const int end = pos + int(Find.size());
        const bool wordStart = pos == 0 || !Text[pos - 1].isLetterOrNumber();
        const bool wordEnd = end >= Text.size() || !Text[end].isLetterOrNumber();
        if (!Options.testFlag(soWholeWords) || (wordStart && wordEnd)) {
            Length = int(Find.size());
            return pos;
        }
        from = pos + 1;
    }
}

TPmSearchPosFunc& SearchComparison()
{
    static TPmSearchPosFunc comparison = DefaultSearchPos;
    return comparison;
}

namespace {

// The lines of Text for a width: explicit breaks, then word wrap.
QStringList SplitLines(const QString& Text, const QFontMetrics& Metrics, int Width, bool WordWrap)
{
    QString normal = Text;
    normal.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList paragraphs = normal.split(QLatin1Char('\n'));
    if (!WordWrap)
        return paragraphs;
    QStringList lines;
    for (const QString& paragraph : paragraphs) {
        QString line;
        const QStringList words = paragraph.split(QLatin1Char(' '));
        for (int i = 0; i < words.size(); ++i) {
            const QString candidate = line.isEmpty() && i == 0 ? words[i] : line + QLatin1Char(' ') + words[i];
            if (Metrics.horizontalAdvance(candidate) <= Width || (line.isEmpty() && i == 0)) {
                line = candidate;
            } else {
                lines << line;
                line = words[i];
            }
            // A single word wider than the cell breaks where it stops fitting.
            while (Metrics.horizontalAdvance(line) > Width && line.size() > 1) {
                int fit = 1;
                while (fit < line.size() && Metrics.horizontalAdvance(line.left(fit + 1)) <= Width)
                    ++fit;
                lines << line.left(fit);
                line = line.mid(fit);
            }
        }
        lines << line;
    }
    return lines;
}

}  // namespace

TRect DrawCellText(TCanvas* Canvas, const TRect& Rect, const TPmCellText& T)
{
    TRect hit;
    if (Rect.IsEmpty() || !Canvas->RequireHandle())
        return hit;
    Canvas->RequireFont();
    QPainter* painter = Canvas->Painter();
    const QFontMetrics metrics = painter->fontMetrics();
    TAlignment alignment = T.Alignment;
    if (T.RightToLeft && alignment != taCenter)
        alignment = alignment == taLeftJustify ? taRightJustify : taLeftJustify;
    const int m = T.MarginX, v = T.MarginY;
    const int leftOffset = alignment == taLeftJustify ? m : alignment == taRightJustify ? m + 1 : 0;
    const int h = metrics.height();
    const int width = Rect.Width() - leftOffset - (alignment == taCenter ? 0 : m);
    int n = (Rect.Height() - 2 * v + 1) / std::max(h, 1);
    TVAlignment valign = T.VAlignment;
    if (n <= 0) {
        n = 1;
        valign = tvTopJustify;
    }
    // Most cells hold one line that fits: it needs no splitting, wrapped or
    // not, and is measured once, since measuring shapes the text as drawing
    // does again.
    QStringList lines;
    std::vector<int> widths;
    if (!T.Text.contains(QLatin1Char('\n')) && !T.Text.contains(QLatin1Char('\r'))) {
        const int whole = metrics.horizontalAdvance(T.Text);
        if (whole <= width || !T.WordWrap) {
            lines << T.Text;
            widths.push_back(whole);
        }
    }
    if (lines.isEmpty()) {
        lines = SplitLines(T.Text, metrics, std::max(width, 1), T.WordWrap);
        for (const QString& line : lines)
            widths.push_back(metrics.horizontalAdvance(line));
    }
    const bool cut = lines.size() > n;
    if (cut) {
        lines = lines.mid(0, n);
        widths.resize(size_t(n));
    }
    if (T.Ellipsis) {
        // "..." ends a line that is too wide, and the last line when text is left over.
        const QString dots = QStringLiteral("...");
        for (int i = 0; i < lines.size(); ++i) {
            const bool more = cut && i == lines.size() - 1;
            if (!more && widths[size_t(i)] <= width)
                continue;
            QString line = lines[i];
            while (!line.isEmpty() && metrics.horizontalAdvance(line + dots) > width)
                line.chop(1);
            lines[i] = line + dots;
            widths[size_t(i)] = metrics.horizontalAdvance(lines[i]);
        }
    }
    n = int(lines.size());
    int top = Rect.Top + v;
    const int spare = std::max(0, Rect.Height() - 2 * v - n * h);
    if (valign == tvBottomJustify)
        top += spare;
    else if (valign == tvCenter)
        top += spare / 2;

    // The search comparison is replaceable and may raise.
    TPainterStateScope state(painter);
    painter->setClipRect(Rect.ToQRect(), Qt::IntersectClip);
    painter->setPen(Canvas->ToQColor(Canvas->Font()->Color()));
    bool searching = !T.SearchText.isEmpty();
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        const int textWidth = widths[size_t(i)];
        int x;
        if (alignment == taLeftJustify)
            x = Rect.Left + m;
        else if (alignment == taRightJustify)
            x = Rect.Right - textWidth - m - 1;
        else
            x = Rect.Left + (Rect.Width() - textWidth) / 2;
        if (searching) {
            int length = 0;
            const int pos = SearchComparison()(line, T.SearchText, T.SearchOptions, length);
            if (pos >= 0) {
                const int from = x + metrics.horizontalAdvance(line.left(pos));
                hit = TRect(from, top, from + metrics.horizontalAdvance(line.mid(pos, length)), top + h);
                searching = false;
                if (int32_t(T.SearchColor) != clNone)
                    painter->fillRect(hit.ToQRect(), Canvas->ToQColor(T.SearchColor));
            }
        }
        // At the baseline: the rectangle form would lay the line out once more.
        painter->drawText(QPoint(x, top + metrics.ascent()), line);
        top += h;
    }
    return hit;
}

}  // namespace PmGrids

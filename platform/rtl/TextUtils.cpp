/*
 * Provides locale-aware and ordinal text comparison, collation sort keys and quote handling.
 * Locale comparisons use a cached pair of QCollators, one case-sensitive and one case-insensitive,
 * which is rebuilt when the default QLocale changes. Results are reduced to -1, 0 or 1, and when
 * the collator reports equality, QString::compare breaks the tie, so texts the collation merges
 * still get a fixed order. Sort keys are compared with the same tie-break as the direct
 * comparisons.
 */
#include "platform/rtl/TextUtils.h"

#include <QCollator>
#include <QLocale>
#include <memory>

namespace {

// One collator per comparison mode, made once per default locale: creating
// one costs far more than a comparison.
const QCollator& Collator(bool caseSensitive)
{
    struct TCollators
    {
        QLocale Locale;
        QCollator Sensitive, Insensitive;
        explicit TCollators(const QLocale& locale) : Locale(locale), Sensitive(locale), Insensitive(locale)
        {
            Sensitive.setCaseSensitivity(Qt::CaseSensitive);
            Insensitive.setCaseSensitivity(Qt::CaseInsensitive);
        }
    };
    // Each thread keeps its own cache; it is rebuilt whenever the default QLocale differs from the
    // one the collators were made for.
    static thread_local std::unique_ptr<TCollators> collators;
    QLocale current;
    if (!collators || collators->Locale != current)
        collators = std::make_unique<TCollators>(current);
    return caseSensitive ? collators->Sensitive : collators->Insensitive;
}

// Reduces any int to -1, 0 or 1: Sign(-42) is -1.
int Sign(int value) { return (value > 0) - (value < 0); }

// Texts the collation holds equal but that differ (some collations ignore
// punctuation or treat compatibility forms alike) are still ordered, so that
// sorted lists and bisection agree with equality tests.
int TieBreak(const QString& S1, const QString& S2, bool caseSensitive)
{
    return Sign(S1.compare(S2, caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive));
}

} // namespace

int AnsiCompareText(const QString& S1, const QString& S2)
{
    int result = Collator(false).compare(S1, S2);
    return result != 0 ? Sign(result) : TieBreak(S1, S2, false);
}

int AnsiCompareStr(const QString& S1, const QString& S2)
{
    int result = Collator(true).compare(S1, S2);
    return result != 0 ? Sign(result) : TieBreak(S1, S2, true);
}

TTextSortKey MakeTextSortKey(const QString& S, bool CaseSensitive, int Index)
{
    return TTextSortKey{Collator(CaseSensitive).sortKey(S), Index};
}

bool TextSortKeysAvailable()
{
    // Returns false when the default locale's language is C.
    return Collator(false).locale().language() != QLocale::C;
}

int CompareTextSortKeys(const TTextSortKey& A, const TTextSortKey& B, const QString& SA, const QString& SB,
                        bool CaseSensitive)
{
    // Equal keys fall back to the same TieBreak as AnsiCompareText and AnsiCompareStr, so sorting
    // by key gives the same order as sorting by comparison.
    int result = A.Key.compare(B.Key);
    return result != 0 ? Sign(result) : TieBreak(SA, SB, CaseSensitive);
}


int CompareStr(const QString& S1, const QString& S2)
{
    return Sign(S1.compare(S2, Qt::CaseSensitive));
}

int CompareText(const QString& S1, const QString& S2)
{
    // Only ASCII a to z are upper-cased, by subtracting 32 ('a', 97, becomes 'A', 65); other code
    // units compare raw. When one text is a prefix of the other, the shorter sorts first: "ab"
    // against "ABC" gives -1.
    qsizetype n = std::min(S1.size(), S2.size());
    for (qsizetype i = 0; i < n; ++i) {
        char16_t a = S1[i].unicode(), b = S2[i].unicode();
        if (a >= u'a' && a <= u'z')
            a = char16_t(a - 32);
        if (b >= u'a' && b <= u'z')
            b = char16_t(b - 32);
        if (a != b)
            return a < b ? -1 : 1;
    }
    return Sign(int(S1.size() - S2.size()));
}

QString AnsiQuotedStr(const QString& S, QChar Quote)
{
    QString result;
    // This reserves the minimum size; each doubled quote grows the result beyond it.
    result.reserve(S.size() + 2);
    result += Quote;
    for (QChar c : S) {
        result += c;
        if (c == Quote)
            result += Quote;
    }
    result += Quote;
    return result;
}

QString AnsiExtractQuotedStr(QStringView& Src, QChar Quote)
{
    if (Src.isEmpty() || Src[0] != Quote)
        return QString();
    QString result;
    qsizetype i = 1;
    while (i < Src.size()) {
        if (Src[i] == Quote) {
            // A doubled quote yields one quote and scanning continues: "\"a\"\"b\"x" returns a"b
            // and leaves Src at "x".
            if (i + 1 < Src.size() && Src[i + 1] == Quote) {
                result += Quote;
                i += 2;
                continue;
            }
            ++i;  // the closing quote
            Src = Src.mid(i);
            return result;
        }
        result += Src[i];
        ++i;
    }
    // An unterminated text consumes the rest, leaving Src empty.
    Src = Src.mid(i);  // no closing quote: the rest is the text
    return result;
}

QString AnsiDequotedStr(const QString& S, QChar Quote)
{
    QStringView view(S);
    if (view.isEmpty() || view[0] != Quote)
        return S;
    QString result = AnsiExtractQuotedStr(view, Quote);
    // An unterminated "\"ab" gives "ab" because the view empties, while "\"a\"b" is returned
    // unchanged.
    return view.isEmpty() ? result : S;  // text after the closing quote: not a quoted string
}

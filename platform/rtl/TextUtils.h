#pragma once
// Text comparison and quoting as the platform does them.

#include <QChar>
#include <QCollatorSortKey>
#include <QString>
#include <QStringView>

// Locale-aware comparison (the user's collation): negative, zero or positive.
// The Text forms ignore case, the Str forms do not.
int AnsiCompareText(const QString& S1, const QString& S2);
int AnsiCompareStr(const QString& S1, const QString& S2);
inline bool AnsiSameText(const QString& S1, const QString& S2) { return AnsiCompareText(S1, S2) == 0; }
inline bool AnsiSameStr(const QString& S1, const QString& S2) { return AnsiCompareStr(S1, S2) == 0; }

// Ordinal comparison by UTF-16 code units; CompareText ignores the case of
// ASCII letters only, as the platform's CompareText does.
int CompareStr(const QString& S1, const QString& S2);
int CompareText(const QString& S1, const QString& S2);
inline bool SameText(const QString& S1, const QString& S2) { return CompareText(S1, S2) == 0; }

// S enclosed in Quote, every Quote inside doubled: AnsiQuotedStr("a\"b", '"') is "\"a\"\"b\"".
QString AnsiQuotedStr(const QString& S, QChar Quote);
// QuotedStr uses the apostrophe.
inline QString QuotedStr(const QString& S) { return AnsiQuotedStr(S, u'\''); }
// Reads a quoted text from the front of Src (which must start with Quote):
// doubled quotes become one, the text ends at the first single Quote, or at
// the end of Src when the closing quote is missing. Src is left after the
// closing quote. Returns "" (Src unchanged) when Src does not start with Quote.
QString AnsiExtractQuotedStr(QStringView& Src, QChar Quote);
// AnsiExtractQuotedStr on the whole of S; S itself when it is not quoted.
QString AnsiDequotedStr(const QString& S, QChar Quote);

// A text's collation key, for sorting many texts: the key is made once per
// text and keys compare cheaply. CompareTextSortKeys orders exactly as
// AnsiCompareStr (CaseSensitive) or AnsiCompareText would order the texts.
struct TTextSortKey
{
    QCollatorSortKey Key;
    int Index;  // the caller's position of the text
};
TTextSortKey MakeTextSortKey(const QString& S, bool CaseSensitive, int Index);
// False when keys would not order as the comparison does (the C locale's
// keys ignore the case setting); sort by comparison then.
bool TextSortKeysAvailable();
int CompareTextSortKeys(const TTextSortKey& A, const TTextSortKey& B, const QString& SA, const QString& SB,
                        bool CaseSensitive);

// The text forms of a sort order: order-fields text, index field names and
// the ORDER BY clause of SQL text.
//
// SQL is scanned, not searched: string literals, quoted identifiers and
// comments are skipped, and only words outside parentheses count. So an
// ORDER BY inside a window function or a subquery is never touched, and
// LIMIT, OFFSET, FETCH, FOR and ";" after the clause stay where they are.

#include "pack/grid/PmGridOrder.h"

#include <QRegularExpression>

namespace PmGrids {

namespace {

// "Name DESC" -> ("Name", true); the direction is only ever the last word.
TOrderItem SplitDirection(const QString& Item)
{
    static const QRegularExpression Direction(QStringLiteral("^(.*\\S)\\s+(DESC|ASC)$"),
                                              QRegularExpression::CaseInsensitiveOption);
    const QString Text = Item.trimmed();
    const auto Match = Direction.match(Text);
    if (!Match.hasMatch())
        return {Text, false};
    return {Match.captured(1).trimmed(), Match.captured(2).compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0};
}

} // namespace

TOrderItems ParseOrderFields(const QString& Text)
{
    TOrderItems Items;
    for (const QString& Part : Text.split(QRegularExpression(QStringLiteral("[,;]")))) {
        TOrderItem Item = SplitDirection(Part);
        if (!Item.FieldName.isEmpty())
            Items.push_back(Item);
    }
    return Items;
}

QString FormatOrderFields(const TOrderItems& Items)
{
    QStringList Parts;
    for (const TOrderItem& Item : Items)
        Parts << (Item.Descending ? Item.FieldName + QLatin1String(" DESC") : Item.FieldName);
    return Parts.join(QLatin1Char(','));
}

bool CompareOrderFields(const QString& F1, const QString& F2)
{
    const TOrderItems A = ParseOrderFields(F1), B = ParseOrderFields(F2);
    if (A.size() != B.size())
        return false;
    for (size_t i = 0; i < A.size(); ++i)
        if (A[i].Descending != B[i].Descending || A[i].FieldName.compare(B[i].FieldName, Qt::CaseInsensitive) != 0)
            return false;
    return true;
}

// ---- index field names ----

QString OrderToIndexFields(const QString& OrderFields, const QString& Suffix)
{
    if (Suffix.isEmpty())
        return QString(OrderFields).replace(QLatin1Char(','), QLatin1Char(';'));
    const QString Descend = Suffix.section(QLatin1Char(';'), 1, 1);
    QStringList Parts;
    for (const TOrderItem& Item : ParseOrderFields(OrderFields))
        Parts << (Item.Descending ? Item.FieldName + Descend : Item.FieldName);
    return Parts.join(QLatin1Char(';'));
}

QString IndexFieldsToOrder(const QString& IndexFields, const QString& Suffix)
{
    if (Suffix.isEmpty())
        return QString(IndexFields).replace(QLatin1Char(';'), QLatin1Char(','));
    const QStringList Suffixes = Suffix.split(QLatin1Char(';'));
    TOrderItems Items;
    for (QString Part : IndexFields.split(QLatin1Char(';'))) {
        Part = Part.trimmed();
        bool Descending = false;
        // The suffix ends the item; the descending one decides the direction.
        for (int i = 0; i < Suffixes.size(); ++i) {
            const QString& S = Suffixes[i];
            if (!S.isEmpty() && Part.endsWith(S, Qt::CaseInsensitive)) {
                Part.chop(S.size());
                Descending = Descending || i == 1;
            }
        }
        if (!Part.trimmed().isEmpty())
            Items.push_back({Part.trimmed(), Descending});
    }
    return FormatOrderFields(Items);
}

// ---- SQL ----

namespace {

struct TSqlToken
{
    enum TKind { tkWord, tkQuoted, tkPunct, tkOther } Kind;
    int Start, End;  // [Start, End) in the text
    int Depth;       // parentheses open around the token
};

// Tokens of Sql outside comments; literals and quoted names are one token.
std::vector<TSqlToken> ScanSql(const QString& Sql)
{
    std::vector<TSqlToken> Tokens;
    const int N = int(Sql.size());
    int Depth = 0;
    auto closing = [&](int From, QChar Close) {
        // The end of a quoted run; a doubled closing character is part of it.
        int i = From + 1;
        while (i < N) {
            if (Sql[i] == Close) {
                if (i + 1 < N && Sql[i + 1] == Close && Close != QLatin1Char(']')) {
                    i += 2;
                    continue;
                }
                return i + 1;
            }
            ++i;
        }
        return N;
    };
    for (int i = 0; i < N;) {
        const QChar C = Sql[i];
        if (C.isSpace()) {
            ++i;
        } else if (C == QLatin1Char('-') && i + 1 < N && Sql[i + 1] == QLatin1Char('-')) {
            while (i < N && Sql[i] != QLatin1Char('\n'))
                ++i;
        } else if (C == QLatin1Char('/') && i + 1 < N && Sql[i + 1] == QLatin1Char('*')) {
            const int End = Sql.indexOf(QLatin1String("*/"), i + 2);
            i = End < 0 ? N : End + 2;
        } else if (C == QLatin1Char('\'')) {
            const int End = closing(i, C);
            Tokens.push_back({TSqlToken::tkOther, i, End, Depth});
            i = End;
        } else if (C == QLatin1Char('"') || C == QLatin1Char('`') || C == QLatin1Char('[')) {
            const QChar Close = C == QLatin1Char('[') ? QLatin1Char(']') : C;
            const int End = closing(i, Close);
            Tokens.push_back({TSqlToken::tkQuoted, i, End, Depth});
            i = End;
        } else if (C.isLetter() || C == QLatin1Char('_')) {
            int End = i + 1;
            while (End < N && (Sql[End].isLetterOrNumber() || Sql[End] == QLatin1Char('_') || Sql[End] == QLatin1Char('$')))
                ++End;
            Tokens.push_back({TSqlToken::tkWord, i, End, Depth});
            i = End;
        } else {
            if (C == QLatin1Char(')') && Depth > 0)
                --Depth;
            const bool Punct = C == QLatin1Char(',') || C == QLatin1Char(';') || C == QLatin1Char('(') || C == QLatin1Char(')');
            Tokens.push_back({Punct ? TSqlToken::tkPunct : TSqlToken::tkOther, i, i + 1, Depth});
            if (C == QLatin1Char('('))
                ++Depth;
            ++i;
        }
    }
    return Tokens;
}

bool IsWord(const QString& Sql, const TSqlToken& T, const char* Word)
{
    return T.Kind == TSqlToken::tkWord && T.Depth == 0
           && QStringView(Sql).mid(T.Start, T.End - T.Start).compare(QLatin1String(Word), Qt::CaseInsensitive) == 0;
}

bool StartsTail(const QString& Sql, const TSqlToken& T)
{
    if (T.Depth != 0)
        return false;
    if (T.Kind == TSqlToken::tkPunct)
        return Sql[T.Start] == QLatin1Char(';');
    return IsWord(Sql, T, "LIMIT") || IsWord(Sql, T, "OFFSET") || IsWord(Sql, T, "FETCH") || IsWord(Sql, T, "FOR");
}

// Where the top-level ORDER BY clause lies.
struct TOrderClause
{
    int KeywordStart = -1;  // "ORDER"; -1 without a clause
    int ItemsStart = -1;    // after "BY"
    int ItemsEnd = -1;      // after the last item (before the tail)
    int TailStart = -1;     // first character of LIMIT ... or ";"; -1 without
};

TOrderClause FindOrderClause(const QString& Sql, const std::vector<TSqlToken>& Tokens)
{
    TOrderClause Clause;
    size_t From = 0;
    for (size_t i = Tokens.size(); i-- > 1;) {
        if (IsWord(Sql, Tokens[i - 1], "ORDER") && IsWord(Sql, Tokens[i], "BY")) {
            Clause.KeywordStart = Tokens[i - 1].Start;
            Clause.ItemsStart = Tokens[i].End;
            From = i + 1;
            break;
        }
    }
    if (Clause.KeywordStart < 0) {
        // Without a clause the tail can only follow the last top-level FROM.
        for (size_t i = Tokens.size(); i-- > 0;)
            if (IsWord(Sql, Tokens[i], "FROM")) {
                From = i + 1;
                break;
            }
    }
    size_t Last = From;  // one past the last token before the tail
    for (size_t i = From; i < Tokens.size(); ++i) {
        if (StartsTail(Sql, Tokens[i])) {
            Clause.TailStart = Tokens[i].Start;
            break;
        }
        Last = i + 1;
    }
    if (Clause.KeywordStart >= 0)
        Clause.ItemsEnd = Last > From ? Tokens[Last - 1].End : Clause.ItemsStart;
    return Clause;
}

QString UnquoteSqlName(const QString& Name)
{
    if (Name.size() >= 2) {
        const QChar Open = Name.front(), Close = Name.back();
        if ((Open == QLatin1Char('"') && Close == Open) || (Open == QLatin1Char('`') && Close == Open))
            return Name.mid(1, Name.size() - 2).replace(QString(2, Open), QString(Open));
        if (Open == QLatin1Char('[') && Close == QLatin1Char(']'))
            return Name.mid(1, Name.size() - 2);
    }
    return Name;
}

} // namespace

QString QuoteSqlName(const QString& Name)
{
    static const QRegularExpression Plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    // Words that shape the clause itself are quoted too, so that the text
    // reads back as the same order.
    static const QRegularExpression Keyword(QStringLiteral("^(ORDER|BY|ASC|DESC|LIMIT|OFFSET|FETCH|FOR|FROM|SELECT)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    if (Plain.match(Name).hasMatch() && !Keyword.match(Name).hasMatch())
        return Name;
    return QLatin1Char('"') + QString(Name).replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
}

QString ReadSqlOrder(const QString& Sql)
{
    const TOrderClause Clause = FindOrderClause(Sql, ScanSql(Sql));
    if (Clause.KeywordStart < 0)
        return {};
    const QString Items = Sql.mid(Clause.ItemsStart, Clause.ItemsEnd - Clause.ItemsStart);
    // Items split at top-level commas; an item's last word may be a direction.
    const std::vector<TSqlToken> Tokens = ScanSql(Items);
    TOrderItems Order;
    size_t First = 0;
    for (size_t i = 0; i <= Tokens.size(); ++i) {
        const bool End = i == Tokens.size();
        if (!End && !(Tokens[i].Kind == TSqlToken::tkPunct && Tokens[i].Depth == 0 && Items[Tokens[i].Start] == QLatin1Char(',')))
            continue;
        if (i > First) {
            size_t NameEnd = i;
            bool Descending = false;
            if (i - First > 1 && (IsWord(Items, Tokens[i - 1], "DESC") || IsWord(Items, Tokens[i - 1], "ASC"))) {
                Descending = IsWord(Items, Tokens[i - 1], "DESC");
                NameEnd = i - 1;
            }
            const int Start = Tokens[First].Start;
            QString Name = Items.mid(Start, Tokens[NameEnd - 1].End - Start).trimmed();
            if (NameEnd - First == 1)
                Name = UnquoteSqlName(Name);
            Order.push_back({Name, Descending});
        }
        First = i + 1;
    }
    return FormatOrderFields(Order);
}

QString RewriteSqlOrder(const QString& Sql, const QString& Order)
{
    QStringList Parts;
    for (const TOrderItem& Item : ParseOrderFields(Order))
        Parts << (Item.Descending ? QuoteSqlName(Item.FieldName) + QLatin1String(" DESC") : QuoteSqlName(Item.FieldName));
    const QString Items = Parts.join(QLatin1Char(','));

    const TOrderClause Clause = FindOrderClause(Sql, ScanSql(Sql));
    if (Clause.KeywordStart >= 0) {
        if (Items.isEmpty()) {
            // Removing the clause leaves no run of blanks where it stood.
            QString Head = Sql.left(Clause.KeywordStart);
            const QString Rest = Sql.mid(Clause.ItemsEnd);
            while (!Head.isEmpty() && (Head.back() == QLatin1Char(' ') || Head.back() == QLatin1Char('\t'))
                   && (Rest.isEmpty() || Rest.front().isSpace() || Rest.front() == QLatin1Char(';')))
                Head.chop(1);
            return Head + Rest;
        }
        return Sql.left(Clause.ItemsStart) + QLatin1Char(' ') + Items + Sql.mid(Clause.ItemsEnd);
    }
    if (Items.isEmpty())
        return Sql;
    // A new clause goes on a line of its own, before any tail.
    int HeadEnd = Clause.TailStart >= 0 ? Clause.TailStart : int(Sql.size());
    while (HeadEnd > 0 && Sql[HeadEnd - 1].isSpace())
        --HeadEnd;
    QString Tail = Clause.TailStart >= 0 ? Sql.mid(Clause.TailStart) : QString();
    while (!Tail.isEmpty() && Tail.back().isSpace())
        Tail.chop(1);
    if (!Tail.isEmpty() && Tail.front() != QLatin1Char(';'))
        Tail.prepend(QLatin1Char(' '));
    const QLatin1String LineBreak(Sql.contains(QLatin1String("\r\n")) ? "\r\n" : "\n");
    return Sql.left(HeadEnd) + LineBreak + QLatin1String("ORDER BY ") + Items + Tail;
}

} // namespace PmGrids

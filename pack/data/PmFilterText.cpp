// The filter text compiler and the predicate it builds.
//
// Compiling is one recursive descent over a token list into a flat node
// array; every literal is converted to its field's kind on the way, so a
// record's evaluation only reads its values and compares. The descent and the
// evaluation recurse only into parentheses, whose depth is bounded. A
// comparison is three-valued (false, true, unknown): a null value, or one
// that cannot be read as the field's kind, makes it unknown, and only a true
// result keeps the record.

#include "pack/data/PmFilterText.h"

#include "pack/data/PmSortKeys.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/Variant.h"

#include <cmath>
#include <limits>

namespace PmData {

namespace {

// The family a field's values compare in; vkOther fields can only be tested for null.
enum TValueKind : uint8_t { vkText, vkNumber, vkDate, vkBoolean, vkOther };

enum TNodeKind : uint8_t { nkAnd, nkOr, nkNot, nkCompare, nkIsNull, nkLike, nkIn };

enum TCompareOp : uint8_t { opEqual, opNotEqual, opLess, opLessEqual, opGreater, opGreaterEqual };

// What a LIKE pattern asks for, so the common shapes avoid the general matcher.
enum TLikeShape : uint8_t { lsExact, lsPrefix, lsSuffix, lsContains, lsAny, lsGeneral };

// Kept as integers so that NOT can be computed as 1 - x, while unknown stays apart from both.
constexpr int kFalse = 0, kTrue = 1, kUnknown = 2;

TValueKind KindOf(TFieldType Type)
{
    switch (Type) {
    case ftString:
    case ftFixedChar:
    case ftWideString:
    case ftFixedWideChar:
    case ftGuid:
    case ftMemo:
    case ftFmtMemo:
    case ftWideMemo: return vkText;
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
    case ftLargeint:
    case ftLongWord:
    case ftShortint:
    case ftByte:
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftFMTBcd:
    case ftExtended:
    case ftSingle: return vkNumber;
    case ftDate:
    case ftTime:
    case ftDateTime:
    case ftTimeStamp:
    case ftTimeStampOffset: return vkDate;
    case ftBoolean: return vkBoolean;
    default: return vkOther;
    }
}

// ---- tokens ----

enum TTokenKind : uint8_t { tkEnd, tkName, tkText, tkNumber, tkLeft, tkRight, tkComma, tkOperator, tkWord };

struct TToken
{
    TTokenKind Kind = tkEnd;
    QString Text;  // a name or text unquoted, an operator, a keyword upper-cased
    int Position = 0;  // 1-based
};

bool IsNameStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

bool IsNameChar(QChar c)
{
    // The dot lets a dotted name be read as one token and passed whole to FindField.
    return c.isLetterOrNumber() || c == u'_' || c == u'.';
}

// A name that spells a keyword in any case becomes a word token, so such a field must be
// bracketed, as in [In].
bool IsKeyword(const QString& Upper)
{
    static const char* const words[] = {"AND", "OR", "NOT", "LIKE", "IN", "IS", "NULL", "TRUE", "FALSE"};
    for (const char* word : words)
        if (Upper == QLatin1String(word))
            return true;
    return false;
}

[[noreturn]] void Fail(const TDataSet* DataSet, int Position, const QString& What)
{
    DatabaseError(QStringLiteral("Invalid filter at position %1: %2").arg(Position).arg(What), DataSet);
}

// The list always ends with a tkEnd token placed one past the text. The parser's Take and Peek
// depend on that final token. For example, 'O''Brien' yields the text O'Brien.
std::vector<TToken> Tokenize(const QString& Text, const TDataSet* DataSet)
{
    std::vector<TToken> tokens;
    const qsizetype length = Text.size();
    qsizetype i = 0;
    while (true) {
        while (i < length && Text[i].isSpace())
            ++i;
        TToken token;
        token.Position = int(i + 1);
        if (i >= length) {
            tokens.push_back(token);
            return tokens;
        }
        const QChar c = Text[i];
        if (c == u'\'' || c == u'[') {
            // A quoted text, or a bracketed name; the closing character
            // doubled stands for itself.
            const QChar close = c == u'\'' ? u'\'' : u']';
            token.Kind = c == u'\'' ? tkText : tkName;
            ++i;
            bool closed = false;
            while (i < length) {
                if (Text[i] == close) {
                    if (i + 1 < length && Text[i + 1] == close) {
                        token.Text += close;
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                token.Text += Text[i++];
            }
            if (!closed)
                Fail(DataSet, token.Position,
                     c == u'\'' ? QStringLiteral("unterminated quoted text") : QStringLiteral("missing ']'"));
        } else if (IsNameStart(c)) {
            const qsizetype start = i;
            while (i < length && IsNameChar(Text[i]))
                ++i;
            token.Text = Text.mid(start, i - start);
            const QString upper = token.Text.toUpper();
            token.Kind = IsKeyword(upper) ? tkWord : tkName;
            if (token.Kind == tkWord)
                token.Text = upper;
        } else if (c.isDigit() || (c == u'.' && i + 1 < length && Text[i + 1].isDigit())) {
            const qsizetype start = i;
            while (i < length && (Text[i].isDigit() || Text[i] == u'.'))
                ++i;
            if (i < length && (Text[i] == u'e' || Text[i] == u'E')) {
                qsizetype j = i + 1;
                if (j < length && (Text[j] == u'+' || Text[j] == u'-'))
                    ++j;
                if (j < length && Text[j].isDigit()) {
                    i = j;
                    while (i < length && Text[i].isDigit())
                        ++i;
                }
            }
            token.Kind = tkNumber;
            token.Text = Text.mid(start, i - start);
        } else if (c == u'(' || c == u')' || c == u',') {
            token.Kind = c == u'(' ? tkLeft : (c == u')' ? tkRight : tkComma);
            token.Text = c;
            ++i;
        } else if (c == u'<' || c == u'>' || c == u'=' || c == u'!' || c == u'-') {
            token.Kind = tkOperator;
            token.Text = c;
            ++i;
            if (i < length && (Text[i] == u'=' || (c == u'<' && Text[i] == u'>'))) {
                token.Text += Text[i];
                ++i;
            }
            if (token.Text == QLatin1String("!"))
                Fail(DataSet, token.Position, QStringLiteral("unexpected '!'"));
        } else {
            Fail(DataSet, token.Position, QStringLiteral("unexpected '%1'").arg(c));
        }
        tokens.push_back(std::move(token));
    }
}

// Infinite and NaN results count as unreadable.
bool ReadNumber(QStringView Text, double& Value)
{
    bool ok = false;
    Value = Text.toDouble(&ok);
    return ok && std::isfinite(Value);
}

// Up to 2^53 every integer is exactly a double; past it a double compare may
// take two integers for one.
constexpr int64_t kExactDoubleLimit = int64_t(1) << 53;
constexpr double kInt64End = 9223372036854775808.0;  // 2^63

// Integer against double with neither rounded: -1, 0 or 1. Real may be
// infinite but not NaN.
int CompareIntegerReal(int64_t Integer, double Real)
{
    if (Real >= kInt64End)
        return -1;
    if (Real < -kInt64End)
        return 1;
    const double floor = std::floor(Real);
    const auto whole = int64_t(floor);
    if (Integer != whole)
        return Integer < whole ? -1 : 1;
    return Real > floor ? -1 : 0;
}

// A record's number: an integer kept exact, or a double.
struct TNumber
{
    bool IsInteger = false;
    int64_t Integer = 0;
    double Real = 0;
};

// Integer variants are read exactly. Text is trimmed, so " 42 " gives 42, while "42.0" fails and
// is handled later as a double. An unsigned value above the int64 maximum also fails.
bool IntegerOf(const Variant& Value, int64_t& Integer)
{
    switch (Value.VType()) {
    case varShortInt:
    case varSmallint:
    case varInteger:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64: Integer = Value.AsInt64(); return true;
    case varUInt64: {
        const uint64_t unsignedValue = Value.AsUInt64();
        if (unsignedValue > uint64_t(std::numeric_limits<int64_t>::max()))
            return false;
        Integer = int64_t(unsignedValue);
        return true;
    }
    default: break;
    }
    if (Value.IsString()) {
        bool ok = false;
        Integer = QStringView(Value.StringRef()).trimmed().toLongLong(&ok);
        return ok;
    }
    return false;
}

// The general LIKE match: % any text, _ any one character.
bool LikeMatch(QStringView Text, QStringView Pattern, bool CaseInsensitive)
{
    auto same = [CaseInsensitive](QChar a, QChar b) {
        return a == b || (CaseInsensitive && a.toCaseFolded() == b.toCaseFolded());
    };
    qsizetype t = 0, p = 0, star = -1, mark = 0;
    const qsizetype n = Text.size(), m = Pattern.size();
    while (t < n) {
        if (p < m && Pattern[p] == u'%') {
            star = p++;
            mark = t;
        } else if (p < m && (Pattern[p] == u'_' || same(Pattern[p], Text[t]))) {
            ++p;
            ++t;
        } else if (star >= 0) {
            p = star + 1;
            t = ++mark;
        } else {
            return false;
        }
    }
    // Trailing % signs match the empty rest.
    while (p < m && Pattern[p] == u'%')
        ++p;
    return p == m;
}

bool NumberOf(const Variant& Value, double& Number);

// The integer reading is tried first, so a large integer stays exact instead of being rounded to a
// double.
bool NumberOf(const Variant& Value, TNumber& Number)
{
    Number.IsInteger = IntegerOf(Value, Number.Integer);
    if (Number.IsInteger)
        return true;
    return NumberOf(Value, Number.Real) && !std::isnan(Number.Real);
}

// Dates give their day-number double. A failed conversion returns false, which the caller turns
// into unknown.
bool NumberOf(const Variant& Value, double& Number)
{
    if (Value.VType() == varDouble) {
        Number = Value.AsDouble();
        return true;
    }
    if (Value.VType() == varInteger) {
        Number = Value.AsInteger();
        return true;
    }
    if (Value.IsString())
        return TryStrToFloat(Value.StringRef(), Number);
    try {
        Number = Value.VType() == varDate ? VarToDateTime(Value).Value : Value.AsDouble();
    } catch (const Exception&) {
        return false;
    }
    return !std::isnan(Number);
}

// Doubles are taken as date values directly; anything else goes through VarToDateTime.
bool DateOf(const Variant& Value, double& Date)
{
    if (Value.VType() == varDate || Value.VType() == varDouble) {
        Date = Value.AsDateTime().Value;
        return true;
    }
    try {
        Date = VarToDateTime(Value).Value;
    } catch (const Exception&) {
        return false;
    }
    return true;
}

// The default case is opGreaterEqual.
bool Holds(uint8_t Op, int Order)
{
    switch (Op) {
    case opEqual: return Order == 0;
    case opNotEqual: return Order != 0;
    case opLess: return Order < 0;
    case opLessEqual: return Order <= 0;
    case opGreater: return Order > 0;
    default: return Order >= 0;
    }
}

} // namespace

// For nkAnd and nkOr, Left and Right bound a range in FTerms. For nkNot, Left is the operand node.
struct TPmFilterPredicate::TNode
{
    TNodeKind Kind;
    uint8_t Op = opEqual;
    TValueKind ValueKind = vkOther;
    TLikeShape Shape = lsExact;
    int Left = -1;   // operand nodes; for IN the first literal
    int Right = -1;  // for IN the end of its literals
    int Field = -1;  // index into FFields
    int Literal = -1;
    double Number = 0;  // a number or date comparison's value, kept at hand
    // The value is an integer that the double above does not hold exactly.
    bool WideInteger = false;
};

// The Number member holds the value for number, date and boolean-from-number literals, already
// negated when a minus was written.
struct TPmFilterPredicate::TLiteral
{
    double Number = 0;
    int64_t Integer = 0;     // the number when written as an integer
    bool IsInteger = false;
    bool Boolean = false;
    bool Partial = false;  // compares as a prefix (a trailing *)
    QString Text;          // a LIKE pattern: its text between the outer %
};

// ---------------------------------------------------------------------------
// The parser

class TPmFilterParser
{
public:
    // The whole text is tokenised up front, so a token error is raised before any node is added.
    TPmFilterParser(TPmFilterPredicate& Target, const QString& Text, const TDataSet* DataSet,
                    TFilterOptions Options)
        : FTarget(Target), FDataSet(DataSet), FOptions(Options), FTokens(Tokenize(Text, DataSet))
    {
    }

    // Empty text leaves no root (-1). Any token left after the top-level expression is an error.
    void Run()
    {
        if (Peek().Kind == tkEnd) {
            FTarget.FRoot = -1;
            return;
        }
        FTarget.FRoot = ParseOr();
        const TToken& rest = Peek();
        if (rest.Kind == tkRight)
            Fail(FDataSet, rest.Position, QStringLiteral("')' without '('"));
        if (rest.Kind != tkEnd)
            Fail(FDataSet, rest.Position, QStringLiteral("AND or OR expected"));
    }

private:
    using TNode = TPmFilterPredicate::TNode;
    using TLiteral = TPmFilterPredicate::TLiteral;

    const TToken& Peek() const { return FTokens[FIndex]; }
    // Take never moves past the final tkEnd, so Peek stays valid however often Take is called at
    // the end.
    const TToken& Take() { return FTokens[FIndex < FTokens.size() - 1 ? FIndex++ : FIndex]; }
    bool TakeWord(const char* Word)
    {
        if (Peek().Kind == tkWord && Peek().Text == QLatin1String(Word)) {
            Take();
            return true;
        }
        return false;
    }
    [[noreturn]] void Expected(const QString& What) { Fail(FDataSet, Peek().Position, What + QStringLiteral(" expected")); }

    int Add(TNode Node)
    {
        FTarget.FNodes.push_back(Node);
        return int(FTarget.FNodes.size()) - 1;
    }

    // A chain of terms joined by one operator becomes a single node over its
    // terms, however long the chain.
    int Chain(TNodeKind Kind, std::vector<int>& Terms)
    {
        if (Terms.size() == 1)
            return Terms.front();
        std::vector<int>& all = FTarget.FTerms;
        TNode node{Kind};
        node.Left = int(all.size());
        all.insert(all.end(), Terms.begin(), Terms.end());
        node.Right = int(all.size());
        return Add(node);
    }

    // Each OR term is parsed as an AND chain, so AND binds tighter than OR.
    int ParseOr()
    {
        std::vector<int> terms{ParseAnd()};
        while (TakeWord("OR"))
            terms.push_back(ParseAnd());
        return Chain(nkOr, terms);
    }

    int ParseAnd()
    {
        std::vector<int> terms{ParseNot()};
        while (TakeWord("AND"))
            terms.push_back(ParseNot());
        return Chain(nkAnd, terms);
    }

    int ParseNot()
    {
        // NOT NOT is no change, an unknown included, so a run of NOTs keeps
        // only its parity.
        bool negated = false;
        while (TakeWord("NOT"))
            negated = !negated;
        return Negate(ParsePrimary(), negated);
    }

    int ParsePrimary()
    {
        if (Peek().Kind == tkLeft) {
            const int position = Take().Position;
            // The depth limit bounds the recursion of parsing here and of Evaluate later.
            if (FDepth == MaxFilterDepth)
                Fail(FDataSet, position, QStringLiteral("parentheses nested more than %1 deep").arg(MaxFilterDepth));
            ++FDepth;
            const int inner = ParseOr();
            --FDepth;
            if (Peek().Kind != tkRight) {
                // When the text ended, the error points at the unmatched '('.
                if (Peek().Kind == tkEnd)
                    Fail(FDataSet, position, QStringLiteral("missing ')' for this '('"));
                Expected(QStringLiteral("')'"));
            }
            Take();
            return inner;
        }
        return ParseCondition();
    }

    bool IsValueToken(const TToken& Token) const
    {
        return Token.Kind == tkText || Token.Kind == tkNumber
               || (Token.Kind == tkOperator && Token.Text == QLatin1String("-"))
               || (Token.Kind == tkWord && (Token.Text == QLatin1String("TRUE") || Token.Text == QLatin1String("FALSE")));
    }

    // A field used twice shares one index. Evaluate reads Values[index], so Values must run
    // parallel to FFields.
    int FieldIndex(const TToken& Token)
    {
        TField* field = FDataSet->FindField(Token.Text);
        if (!field)
            Fail(FDataSet, Token.Position, QStringLiteral("field '%1' not found").arg(Token.Text));
        std::vector<TField*>& fields = FTarget.FFields;
        for (size_t i = 0; i < fields.size(); ++i)
            if (fields[i] == field)
                return int(i);
        fields.push_back(field);
        return int(fields.size()) - 1;
    }

    static bool ReadOperator(const TToken& Token, uint8_t& Op)
    {
        if (Token.Kind != tkOperator)
            return false;
        const QString& t = Token.Text;
        if (t == QLatin1String("="))
            Op = opEqual;
        else if (t == QLatin1String("<>") || t == QLatin1String("!="))
            Op = opNotEqual;
        else if (t == QLatin1String("<"))
            Op = opLess;
        else if (t == QLatin1String("<="))
            Op = opLessEqual;
        else if (t == QLatin1String(">"))
            Op = opGreater;
        else if (t == QLatin1String(">="))
            Op = opGreaterEqual;
        else
            return false;
        return true;
    }

    // The exact integer a number literal writes, when it writes one that fits
    // 64 bits; Negative is a minus token before it.
    static void ReadInteger(const TToken& Value, bool Negative, TLiteral& Literal)
    {
        bool ok = false;
        if (Value.Kind == tkText) {
            Literal.Integer = QStringView(Value.Text).trimmed().toLongLong(&ok);
        } else {
            const qulonglong magnitude = Value.Text.toULongLong(&ok, 10);
            const qulonglong last = qulonglong(std::numeric_limits<int64_t>::max()) + (Negative ? 1 : 0);
            ok = ok && magnitude <= last;
            if (ok)
                Literal.Integer = Negative ? int64_t(0 - magnitude) : int64_t(magnitude);
        }
        Literal.IsInteger = ok;
    }

    // A comparison's literal kept at hand in its node.
    void TakeLiteral(TNode& Node, int Literal)
    {
        const TLiteral& literal = FTarget.FLiterals[size_t(Literal)];
        Node.Literal = Literal;
        Node.Number = literal.Number;
        Node.WideInteger = literal.IsInteger
                           && (literal.Integer > kExactDoubleLimit || literal.Integer < -kExactDoubleLimit);
    }

    // A value literal converted to the field's kind.
    int ParseLiteral(TField* Field, bool AllowPartial)
    {
        if (!IsValueToken(Peek()))
            Expected(QStringLiteral("a value"));
        const TToken token = Take();
        bool negative = false;
        TToken value = token;
        if (token.Kind == tkOperator) {
            if (Peek().Kind != tkNumber)
                Expected(QStringLiteral("a number"));
            negative = true;
            value = Take();
        }
        TLiteral literal;
        const TValueKind kind = KindOf(Field->DataType());
        bool ok = true;
        switch (kind) {
        case vkText:
            literal.Text = negative ? QStringLiteral("-") + value.Text : value.Text;
            if (AllowPartial && value.Kind == tkText && !FOptions.testFlag(foNoPartialCompare)
                && literal.Text.endsWith(u'*')) {
                literal.Text.chop(1);
                literal.Partial = true;
            }
            break;
        case vkNumber:
            if (value.Kind == tkNumber)
                ok = ReadNumber(value.Text, literal.Number);
            else if (value.Kind == tkText)
                ok = TryStrToFloat(value.Text.trimmed(), literal.Number) && std::isfinite(literal.Number);
            else
                ok = false;
            if (ok)
                ReadInteger(value, negative, literal);
            break;
        // A number token is taken as a raw date value. Text is parsed according to the field type,
        // and a datetime falls back to a date only.
        case vkDate: {
            TDateTime date;
            if (value.Kind == tkNumber) {
                ok = ReadNumber(value.Text, literal.Number);
                break;
            }
            ok = value.Kind == tkText;
            if (!ok)
                break;
            const QString text = value.Text.trimmed();
            switch (Field->DataType()) {
            case ftDate: ok = TryStrToDate(text, date); break;
            case ftTime: ok = TryStrToTime(text, date); break;
            default: ok = TryStrToDateTime(text, date) || TryStrToDate(text, date); break;
            }
            literal.Number = date.Value;
            break;
        }
        // Booleans accept TRUE and FALSE, any text that TryStrToBool reads, or a number, where any
        // nonzero value means true.
        case vkBoolean:
            if (value.Kind == tkWord)
                literal.Boolean = value.Text == QLatin1String("TRUE");
            else if (value.Kind == tkText)
                ok = TryStrToBool(value.Text.trimmed(), literal.Boolean);
            else
                ok = ReadNumber(value.Text, literal.Number), literal.Boolean = literal.Number != 0;
            break;
        case vkOther: ok = false; break;
        }
        if (ok && negative)
            literal.Number = -literal.Number;  // the integer is read with its sign
        // The error points at the first token, which is the minus sign when one was written.
        if (!ok)
            Fail(FDataSet, token.Position,
                 QStringLiteral("'%1%2' is not a valid value for field '%3'")
                     .arg(negative ? QStringLiteral("-") : QString(), value.Text, Field->FieldName()));
        FTarget.FLiterals.push_back(std::move(literal));
        return int(FTarget.FLiterals.size()) - 1;
    }

    int ParseCondition()
    {
        // The operator and field name are found by lookahead first, because the literal's
        // conversion needs the field's kind. Parsing then rewinds to the literal and finally jumps
        // past the name. The mirrored table swaps the ordering: opLess, as in "500 < Amount",
        // becomes opGreater.
        if (IsValueToken(Peek())) {
            // A value first: "500 < Amount" reads as "Amount > 500".
            const size_t start = FIndex;
            Take();
            if (FTokens[start].Kind == tkOperator)
                Take();
            uint8_t op;
            if (!ReadOperator(Peek(), op))
                Expected(QStringLiteral("a comparison"));
            Take();
            if (Peek().Kind != tkName)
                Expected(QStringLiteral("a field name"));
            const size_t resume = FIndex + 1;
            const TToken name = Peek();
            TField* field = FDataSet->FindField(name.Text);
            const int fieldIndex = FieldIndex(name);
            FIndex = start;
            TNode node{nkCompare};
            node.Field = fieldIndex;
            node.ValueKind = KindOf(field->DataType());
            // Equality reads the same both ways round, a trailing * included.
            TakeLiteral(node, ParseLiteral(field, op == opEqual || op == opNotEqual));
            static const uint8_t mirrored[] = {opEqual, opNotEqual, opGreater, opGreaterEqual, opLess, opLessEqual};
            node.Op = mirrored[op];
            FIndex = resume;
            CheckComparable(node, name);
            return Add(node);
        }
        if (Peek().Kind != tkName)
            Expected(QStringLiteral("a field name"));
        const TToken name = Take();
        const int fieldIndex = FieldIndex(name);
        TField* field = FTarget.FFields[size_t(fieldIndex)];
        TNode node{nkCompare};
        node.Field = fieldIndex;
        node.ValueKind = KindOf(field->DataType());

        if (TakeWord("IS")) {
            const bool negated = TakeWord("NOT");
            if (!TakeWord("NULL"))
                Expected(QStringLiteral("NULL"));
            node.Kind = nkIsNull;
            return Negate(Add(node), negated);
        }
        // NOT is allowed only before LIKE or IN: "A NOT = 1" fails with "LIKE or IN expected".
        const bool negated = TakeWord("NOT");
        if (TakeWord("LIKE")) {
            if (Peek().Kind != tkText)
                Expected(QStringLiteral("a quoted pattern"));
            node.Kind = nkLike;
            // LIKE skips CheckComparable, so it works on a field of any kind; non-text values are
            // converted to text when evaluated.
            node.Literal = LikePattern(Take().Text, node.Shape);
            return Negate(Add(node), negated);
        }
        if (TakeWord("IN")) {
            if (Peek().Kind != tkLeft)
                Expected(QStringLiteral("'('"));
            const int position = Take().Position;
            node.Kind = nkIn;
            // Nothing else adds literals while the list is read, so the IN literals lie
            // contiguously from Left to Right. A trailing * has no partial meaning here.
            node.Left = int(FTarget.FLiterals.size());
            do {
                ParseLiteral(field, false);
            } while (Peek().Kind == tkComma && (Take(), true));
            if (Peek().Kind != tkRight) {
                if (Peek().Kind == tkEnd)
                    Fail(FDataSet, position, QStringLiteral("missing ')' for this '('"));
                Expected(QStringLiteral("',' or ')'"));
            }
            Take();
            node.Right = int(FTarget.FLiterals.size());
            CheckComparable(node, name);
            return Negate(Add(node), negated);
        }
        if (negated)
            Expected(QStringLiteral("LIKE or IN"));
        uint8_t op;
        if (!ReadOperator(Peek(), op))
            Expected(QStringLiteral("a comparison"));
        Take();
        if (TakeWord("NULL")) {
            // "= NULL" and "<> NULL" test for null, as ADO's filters do.
            if (op != opEqual && op != opNotEqual)
                Fail(FDataSet, FTokens[FIndex - 1].Position, QStringLiteral("NULL compares only with = or <>"));
            node.Kind = nkIsNull;
            return Negate(Add(node), op == opNotEqual);
        }
        node.Op = op;
        TakeLiteral(node, ParseLiteral(field, op == opEqual || op == opNotEqual));
        CheckComparable(node, name);
        return Add(node);
    }

    void CheckComparable(const TNode& Node, const TToken& Name)
    {
        if (Node.ValueKind == vkOther)
            Fail(FDataSet, Name.Position, QStringLiteral("field '%1' can only be tested for NULL").arg(Name.Text));
    }

    int Negate(int Node, bool Negated)
    {
        if (!Negated)
            return Node;
        TNode node{nkNot};
        node.Left = Node;
        return Add(node);
    }

    // Examples: 'abc%' is a prefix match, '%abc' a suffix match and '%abc%' a contains match. '%'
    // and '%%' match anything, since their inner text is empty. Any % or _ inside the pattern, as
    // in 'a_c', keeps the whole pattern for the general matcher.
    int LikePattern(const QString& Pattern, TLikeShape& Shape)
    {
        TLiteral literal;
        const bool leading = Pattern.startsWith(u'%');
        const bool trailing = Pattern.size() > 1 && Pattern.endsWith(u'%');
        const QString inner = Pattern.mid(leading ? 1 : 0, Pattern.size() - (leading ? 1 : 0) - (trailing ? 1 : 0));
        if (inner.contains(u'%') || inner.contains(u'_')) {
            Shape = lsGeneral;
            literal.Text = Pattern;
        } else {
            literal.Text = inner;
            if (leading && (trailing || inner.isEmpty()))
                Shape = inner.isEmpty() ? lsAny : lsContains;
            else
                Shape = leading ? lsSuffix : (trailing ? lsPrefix : lsExact);
        }
        FTarget.FLiterals.push_back(std::move(literal));
        return int(FTarget.FLiterals.size()) - 1;
    }

    TPmFilterPredicate& FTarget;
    const TDataSet* FDataSet;
    TFilterOptions FOptions;
    std::vector<TToken> FTokens;
    size_t FIndex = 0;
    int FDepth = 0;  // parentheses open around the current token
};

// ---------------------------------------------------------------------------
// The predicate

TPmFilterPredicate::TPmFilterPredicate(const QString& Text, const TDataSet* DataSet, TFilterOptions Options)
    : FCaseInsensitive(Options.testFlag(foCaseInsensitive))
{
    // After parsing, a root that compares field 0 as a number with <, <=, > or >= is flagged as a
    // number leaf. For example, "Amount >= 10" gives FNumberLess false, FNumberEqual true and
    // FNumber 10.
    TPmFilterParser(*this, Text, DataSet, Options).Run();
    if (FRoot >= 0) {
        const TNode& root = FNodes[size_t(FRoot)];
        FNumberLeaf = root.Kind == nkCompare && root.ValueKind == vkNumber && root.Field == 0 && root.Op != opEqual
                      && root.Op != opNotEqual && !std::isnan(root.Number) && !root.WideInteger;
        FNumberLess = root.Op == opLess || root.Op == opLessEqual;
        FNumberEqual = root.Op == opLessEqual || root.Op == opGreaterEqual;
        FNumber = root.Number;
    }
    // The collator is created only when compares are case-insensitive, which is the only case
    // where CompareTexts uses it.
    if (FCaseInsensitive)
        FCollator = std::make_unique<TPmTextCollator>();
}

TPmFilterPredicate::~TPmFilterPredicate() = default;

namespace {

// A record's number against a number literal, integers against integers
// exactly.
int CompareNumbers(const TNumber& Value, const TPmFilterPredicate::TLiteral& Literal)
{
    if (Value.IsInteger && Literal.IsInteger)
        return Value.Integer < Literal.Integer ? -1 : (Value.Integer > Literal.Integer ? 1 : 0);
    if (Value.IsInteger)
        return CompareIntegerReal(Value.Integer, Literal.Number);
    if (Literal.IsInteger)
        return -CompareIntegerReal(Literal.Integer, Value.Real);
    return Value.Real < Literal.Number ? -1 : (Value.Real > Literal.Number ? 1 : 0);
}

} // namespace

// A partial literal cuts the value to the literal's length: 'Smith' against 'Sm*' compares 'Sm',
// which gives 0. The case-sensitive order is normalised to -1, 0 or 1.
int TPmFilterPredicate::CompareTexts(QStringView Value, const TLiteral& Literal) const
{
    if (Literal.Partial)
        Value = Value.left(Literal.Text.size());
    if (FCaseInsensitive)
        return FCollator->Compare(Value, Literal.Text);
    const int order = Value.compare(Literal.Text);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// Returns kFalse, kTrue or kUnknown. For example, AND over true, unknown and false gives false,
// while OR over false and unknown gives unknown.
int TPmFilterPredicate::Evaluate(int Index, const Variant* const* Values) const
{
    const TNode& node = FNodes[size_t(Index)];
    switch (node.Kind) {
    case nkAnd:
    case nkOr: {
        // AND stops at the first false term, OR at the first true one; past
        // that an unknown term makes the whole unknown.
        const int decisive = node.Kind == nkAnd ? kFalse : kTrue;
        int result = 1 - decisive;
        for (int i = node.Left; i < node.Right; ++i) {
            const int term = Evaluate(FTerms[size_t(i)], Values);
            if (term == decisive)
                return decisive;
            if (term == kUnknown)
                result = kUnknown;
        }
        return result;
    }
    case nkNot: {
        const int operand = Evaluate(node.Left, Values);
        return operand == kUnknown ? kUnknown : 1 - operand;
    }
    case nkIsNull: {
        const Variant& value = *Values[node.Field];
        // Null and empty values both count as null, so this test is never unknown.
        return value.IsNull() || value.IsEmpty() ? kTrue : kFalse;
    }
    case nkCompare:
        if (node.ValueKind == vkNumber) {
            // The common case, a number against a number, without conversions.
            // A 32-bit integer orders against the double of any literal as
            // against the literal itself; a double does only when the
            // literal is not an integer past 2^53.
            const Variant& value = *Values[node.Field];
            double number;
            // A double is used here only when the literal is not wide. Every other variant type
            // leaves the fast path for EvaluateValue, and a NaN value makes the comparison
            // unknown.
            if (value.VType() == varDouble && !node.WideInteger)
                number = value.AsDouble();
            else if (value.VType() == varInteger)
                number = value.AsInteger();
            else
                break;
            if (number != number)
                return kUnknown;
            return Holds(node.Op, number < node.Number ? -1 : (number > node.Number ? 1 : 0)) ? kTrue : kFalse;
        }
        break;
    default: break;
    }
    return EvaluateValue(node, Values);
}

// The record's value is converted once into its kind's form and then ordered against one literal
// or each IN literal.
int TPmFilterPredicate::EvaluateValue(const TNode& node, const Variant* const* Values) const
{
    const Variant& value = *Values[node.Field];
    if (value.IsNull() || value.IsEmpty())
        return kUnknown;

    // The record's value in the form its field's kind compares.
    double number = 0;
    TNumber exact;
    bool boolean = false;
    QString converted;
    QStringView text;
    switch (node.ValueKind) {
    case vkText:
        if (value.IsString()) {
            text = value.StringRef();
        } else {
            // converted owns the text so that the view stays valid.
            converted = VarToStr(value);
            text = converted;
        }
        break;
    case vkNumber:
        if (!NumberOf(value, exact))
            return kUnknown;
        break;
    case vkDate:
        if (!DateOf(value, number))
            return kUnknown;
        break;
    case vkBoolean:
        try {
            boolean = value.AsBoolean();
        } catch (const Exception&) {
            return kUnknown;
        }
        break;
    case vkOther: return kUnknown;
    }

    auto order = [&](const TLiteral& literal) {
        switch (node.ValueKind) {
        case vkText: return CompareTexts(text, literal);
        case vkBoolean: return int(boolean) - int(literal.Boolean);
        case vkNumber: return CompareNumbers(exact, literal);
        // The default case is a date, compared as a day-number double.
        default: return number < literal.Number ? -1 : (number > literal.Number ? 1 : 0);
        }
    };

    switch (node.Kind) {
    case nkCompare: return Holds(node.Op, order(FLiterals[size_t(node.Literal)])) ? kTrue : kFalse;
    // IN is true on the first equal literal and false otherwise. Unknown comes only from a null or
    // unconvertible value above.
    case nkIn:
        for (int i = node.Left; i < node.Right; ++i)
            if (order(FLiterals[size_t(i)]) == 0)
                return kTrue;
        return kFalse;
    case nkLike: {
        // A non-text value is matched on its text form, as in 12 LIKE '1%'. A case-insensitive
        // match folds case here instead of using the collator.
        if (node.ValueKind != vkText) {
            converted = VarToStr(value);
            text = converted;
        }
        const QString& pattern = FLiterals[size_t(node.Literal)].Text;
        const Qt::CaseSensitivity cs = FCaseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
        bool match;
        switch (node.Shape) {
        case lsExact: match = text.compare(pattern, cs) == 0; break;
        case lsPrefix: match = text.startsWith(pattern, cs); break;
        case lsSuffix: match = text.endsWith(pattern, cs); break;
        case lsContains: match = text.contains(pattern, cs); break;
        case lsAny: match = true; break;
        default: match = LikeMatch(text, pattern, FCaseInsensitive); break;
        }
        return match ? kTrue : kFalse;
    }
    default: return kUnknown;
    }
}

} // namespace PmData

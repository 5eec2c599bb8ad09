/*
 * Implements the behaviour both string list families share, built on the few primitives a subclass
 * supplies (Get, GetCount, Insert, Delete, Clear, and optionally GetObject, PutObject and Put).
 * Add, AddObject, InsertObject, Put, Exchange and Move are composed from those primitives, so a
 * subclass that overrides a primitive changes all of them. Bulk changes run inside a TUpdateScope,
 * so BeginUpdate/EndUpdate nest and SetUpdateState is called only when the outermost bracket opens
 * and closes, even when an exception leaves early. The text, delimited-text, file and streaming
 * readers all Clear and then Add line by line, and the writers all read back through Get.
 */
#include "platform/rtl/Strings.h"

#include "platform/rtl/Encoding.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/TextUtils.h"

namespace {

// White space and control characters, which end an unquoted item and are
// skipped around items unless the delimiter is strict.
bool IsBlank(QChar c) { return c.unicode() >= 1 && c.unicode() <= u' '; }

// Restores a list's delimited-text settings when CommaText is done with them.
class TDelimiterScope
{
public:
    // The current settings are saved in the member initializers before the body overwrites them,
    // and the destructor restores them even when DelimitedText or SetDelimitedText throws.
    TDelimiterScope(TStringsBase* list) : FList(list), FDelimiter(list->Delimiter()),
        FQuote(list->QuoteChar()), FStrict(list->StrictDelimiter())
    {
        list->SetDelimiter(u',');
        list->SetQuoteChar(u'"');
        list->SetStrictDelimiter(false);
    }
    ~TDelimiterScope()
    {
        FList->SetDelimiter(FDelimiter);
        FList->SetQuoteChar(FQuote);
        FList->SetStrictDelimiter(FStrict);
    }

private:
    TStringsBase* FList;
    QChar FDelimiter, FQuote;
    bool FStrict;
};

// Closes an update bracket on every exit path.
class TUpdateScope
{
public:
    // The destructor also runs during exception unwinding, so a failing Add or Delete cannot leave
    // the update count raised.
    explicit TUpdateScope(TStringsBase* list) : FList(list) { FList->BeginUpdate(); }
    ~TUpdateScope() { FList->EndUpdate(); }

private:
    TStringsBase* FList;
};

} // namespace

void TStringsBase::Error(const QString& Message, int Data) const
{
    // Data is substituted only when Message holds a %1 placeholder, so IndexError(7) throws "List
    // index out of bounds (7)", while a message without %1 is thrown unchanged.
    throw EStringListError(Message.contains(QLatin1String("%1")) ? Message.arg(Data) : Message);
}

void TStringsBase::IndexError(int Index) const
{
    Error(QStringLiteral("List index out of bounds (%1)"), Index);
}

// ---- items ----

int TStringsBase::Add(const QString& S)
{
    int index = GetCount();
    Insert(index, S);
    return index;
}

int TStringsBase::AddObject(const QString& S, TObject* AObject)
{
    // The object goes to the index Add returns, not to the old count, so an override of Add that
    // places the line elsewhere still gets the object on the right line.
    int index = Add(S);
    PutObject(index, AObject);
    return index;
}

int TStringsBase::AddPair(const QString& Name, const QString& Value, TObject* AObject)
{
    return AddObject(Name + FNameValueSeparator + Value, AObject);
}

void TStringsBase::AddStrings(const TStringsBase* Strings)
{
    if (!Strings)
        return;
    TUpdateScope update(this);
    int count = Strings->Count();  // fixed first: adding a list to itself doubles it once
    for (int i = 0; i < count; ++i)
        AddObject(Strings->Get(i), Strings->GetObject(i));
}

void TStringsBase::AddStrings(const QStringList& Strings)
{
    TUpdateScope update(this);
    for (const QString& s : Strings)
        Add(s);
}

void TStringsBase::InsertObject(int Index, const QString& S, TObject* AObject)
{
    Insert(Index, S);
    PutObject(Index, AObject);
}

void TStringsBase::Put(int Index, const QString& S)
{
    // The object is read before Delete removes the line, so the replacement line can carry it.
    TObject* object = GetObject(Index);
    TUpdateScope update(this);
    PutObject(Index, nullptr);  // so an owning list does not free it on the way
    Delete(Index);
    InsertObject(Index, S, object);
}

void TStringsBase::Exchange(int Index1, int Index2)
{
    TUpdateScope update(this);
    // The first line's text and object are saved before Put overwrites them; all four writes share
    // one update bracket, so one change is reported.
    QString s1 = Get(Index1);
    TObject* o1 = GetObject(Index1);
    Put(Index1, Get(Index2));
    PutObject(Index1, GetObject(Index2));
    Put(Index2, s1);
    PutObject(Index2, o1);
}

void TStringsBase::Move(int CurIndex, int NewIndex)
{
    // Equal indexes return before any bracket opens, so no change notification is sent.
    if (CurIndex == NewIndex)
        return;
    TUpdateScope update(this);
    QString s = Get(CurIndex);
    TObject* object = GetObject(CurIndex);
    PutObject(CurIndex, nullptr);
    Delete(CurIndex);
    // NewIndex is used after Delete has shifted the later lines down, so it names the line's final
    // position: Move(0, 2) on a,b,c deletes a (b,c) and inserts it at 2, giving b,c,a.
    InsertObject(NewIndex, s, object);
}

int TStringsBase::IndexOf(const QString& S) const
{
    // A linear scan through the virtual CompareStrings, so case and locale rules follow the list,
    // and among equal lines the lowest index is returned.
    for (int i = 0, n = GetCount(); i < n; ++i)
        if (CompareStrings(Get(i), S) == 0)
            return i;
    return -1;
}

int TStringsBase::IndexOfName(const QString& Name) const
{
    for (int i = 0, n = GetCount(); i < n; ++i) {
        QString s = Get(i);
        // Only the first separator splits, so "a=b=c" has the name "a"; a line with no separator
        // never matches any name.
        qsizetype p = s.indexOf(FNameValueSeparator);
        if (p >= 0 && CompareStrings(s.left(p), Name) == 0)
            return i;
    }
    return -1;
}

int TStringsBase::IndexOfObject(const TObject* AObject) const
{
    for (int i = 0, n = GetCount(); i < n; ++i)
        if (GetObject(i) == AObject)
            return i;
    return -1;
}

bool TStringsBase::Equals(const TStringsBase* Strings) const
{
    // Lines are compared exactly with QString equality rather than CompareStrings; objects are not
    // compared.
    if (!Strings || Strings->GetCount() != GetCount())
        return false;
    for (int i = 0, n = GetCount(); i < n; ++i)
        if (Get(i) != Strings->Get(i))
            return false;
    return true;
}

void TStringsBase::Assign(TPersistent* Source)
{
    if (auto* source = DynamicAs<TStringsBase>(Source)) {
        // Without this check, Clear would empty the source before AddStrings copies from it.
        if (source == this)
            return;
        TUpdateScope update(this);
        // The settings are copied after Clear and before the lines, all in one update bracket.
        Clear();
        FDelimiter = source->FDelimiter;
        FQuoteChar = source->FQuoteChar;
        FNameValueSeparator = source->FNameValueSeparator;
        FStrictDelimiter = source->FStrictDelimiter;
        FLineBreak = source->FLineBreak;
        FTrailingLineBreak = source->FTrailingLineBreak;
        AddStrings(source);
        return;
    }
    // A source that is not a string list goes to TPersistent::Assign.
    TPersistent::Assign(Source);
}

void TStringsBase::SetStrings(const TStringsBase* Source)
{
    if (Source == this)
        return;
    TUpdateScope update(this);
    Clear();
    AddStrings(Source);
}

QStringList TStringsBase::ToStringList() const
{
    QStringList result;
    result.reserve(GetCount());
    for (int i = 0, n = GetCount(); i < n; ++i)
        result.append(Get(i));
    return result;
}

int TStringsBase::CompareStrings(const QString& S1, const QString& S2) const
{
    return AnsiCompareText(S1, S2);
}

// ---- name=value ----

QString TStringsBase::Names(int Index) const
{
    QString s = Get(Index);
    qsizetype p = s.indexOf(FNameValueSeparator);
    return p >= 0 ? s.left(p) : QString();
}

QString TStringsBase::KeyNames(int Index) const
{
    QString s = Get(Index);
    qsizetype p = s.indexOf(FNameValueSeparator);
    return p >= 0 ? s.left(p) : s;
}

QString TStringsBase::Values(const QString& Name) const
{
    int i = IndexOfName(Name);
    return i >= 0 ? ValueFromIndex(i) : QString();
}

void TStringsBase::SetValues(const QString& Name, const QString& Value)
{
    int i = IndexOfName(Name);
    // When the name is missing, an empty placeholder line is added and then overwritten by Put:
    // SetValues("k", "v") on an empty list adds "" at 0 and puts "k=v" there.
    if (!Value.isEmpty()) {
        if (i < 0)
            i = Add(QString());
        Put(i, Name + FNameValueSeparator + Value);
    } else if (i >= 0) {
        Delete(i);
    }
}

QString TStringsBase::ValueFromIndex(int Index) const
{
    // A negative index gives "" instead of an index error.
    if (Index < 0)
        return QString();
    QString s = Get(Index);
    qsizetype p = s.indexOf(FNameValueSeparator);
    return p >= 0 ? s.mid(p + 1) : QString();
}

void TStringsBase::SetValueFromIndex(int Index, const QString& Value)
{
    if (!Value.isEmpty()) {
        // A negative index adds an empty line whose KeyNames is "", so SetValueFromIndex(-1, "x")
        // produces the line "=x".
        if (Index < 0)
            Index = Add(QString());
        Put(Index, KeyNames(Index) + FNameValueSeparator + Value);
    } else if (Index >= 0) {
        Delete(Index);
    }
}

// ---- delimited text ----

QString TStringsBase::DelimitedText() const
{
    int count = GetCount();
    bool quoting = !FQuoteChar.isNull();
    // Without this case a single empty item would give "", the same as an empty list; with quoting
    // on it gives two quote characters.
    if (count == 1 && Get(0).isEmpty())
        return quoting ? QString(2, FQuoteChar) : QString();
    QString result;
    for (int i = 0; i < count; ++i) {
        QString s = Get(i);
        bool needsQuotes = false;
        for (QChar c : s)
            if (c.isNull() || c == FQuoteChar || c == FDelimiter || (!FStrictDelimiter && IsBlank(c))) {
                needsQuotes = true;
                break;
            }
        if (i > 0)
            result += FDelimiter;
        result += needsQuotes && quoting ? AnsiQuotedStr(s, FQuoteChar) : s;
    }
    return result;
}

void TStringsBase::SetDelimitedText(const QString& Value)
{
    TUpdateScope update(this);
    Clear();
    QStringView p(Value);
    auto skipBlanks = [&] {
        if (!FStrictDelimiter)
            while (!p.isEmpty() && IsBlank(p[0]))
                p = p.mid(1);
    };
    skipBlanks();
    while (!p.isEmpty()) {
        QString s;
        // AnsiExtractQuotedStr moves p past the closing quote, and nothing joins the following
        // text to this item, so "\"a\"b" reads as two items, a and b.
        if (!FQuoteChar.isNull() && p[0] == FQuoteChar) {
            s = AnsiExtractQuotedStr(p, FQuoteChar);
        } else {
            qsizetype n = 0;
            // Without StrictDelimiter a blank also ends the item, so "a b,c" reads as a, b and c.
            while (n < p.size() && p[n] != FDelimiter && (FStrictDelimiter || !IsBlank(p[n])))
                ++n;
            s = p.left(n).toString();
            p = p.mid(n);
        }
        Add(s);
        skipBlanks();
        if (!p.isEmpty() && p[0] == FDelimiter) {
            // The delimiter is checked before it is consumed, so "a," gives a and "", and ","
            // alone gives two empty items; empty input adds nothing.
            if (p.size() == 1)
                Add(QString());  // a trailing delimiter ends with an empty item
            p = p.mid(1);
            skipBlanks();
        }
    }
}

QString TStringsBase::CommaText() const
{
    // The const_cast lets the temporary settings be applied; the scope's destructor restores them
    // before the result is returned.
    TDelimiterScope scope(const_cast<TStringsBase*>(this));
    return DelimitedText();
}

void TStringsBase::SetCommaText(const QString& Value)
{
    TDelimiterScope scope(this);
    SetDelimitedText(Value);
}

// ---- text ----

QString TStringsBase::GetTextStr() const
{
    QString result;
    int count = GetCount();
    for (int i = 0; i < count; ++i) {
        result += Get(i);
        // With TrailingLineBreak, a and b give "a\r\nb\r\n", without it "a\r\nb"; an empty list
        // gives "" either way.
        if (i < count - 1 || FTrailingLineBreak)
            result += FLineBreak;
    }
    return result;
}

void TStringsBase::SetTextStr(const QString& Value)
{
    TUpdateScope update(this);
    Clear();
    const qsizetype n = Value.size();
    qsizetype start = 0;
    // One CR and then one LF are consumed after each line, so "a\r\nb", "a\nb" and "a\rb" all give
    // a and b, "a\n\nb" gives a, "" and b, and a final break adds nothing because start reaches n.
    if (FLineBreak == QLatin1String("\r\n")) {
        // The default break also accepts a lone LF or CR.
        while (start < n) {
            qsizetype i = start;
            while (i < n && Value[i] != u'\r' && Value[i] != u'\n')
                ++i;
            Add(Value.mid(start, i - start));
            if (i < n && Value[i] == u'\r')
                ++i;
            if (i < n && Value[i] == u'\n')
                ++i;
            start = i;
        }
        return;
    }
    // With no break to split at, the whole text becomes one line, and empty text adds none.
    if (FLineBreak.isEmpty()) {
        if (n > 0)
            Add(Value);
        return;
    }
    // Splits at each occurrence of LineBreak: with "|", "a||b|" gives a, "" and b, the final break
    // adding no line.
    while (start < n) {
        qsizetype i = Value.indexOf(FLineBreak, start);
        if (i < 0) {
            Add(Value.mid(start));
            break;
        }
        Add(Value.mid(start, i - start));
        start = i + FLineBreak.size();
    }
}

// ---- files ----

void TStringsBase::LoadFromFile(const QString& FileName)
{
    TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&stream);
}

void TStringsBase::LoadFromStream(TStream* Stream)
{
    TUpdateScope update(this);
    // The stream is read to its end, decoded and split by SetTextStr; its own bracket nests inside
    // this one, so one change is reported.
    SetTextStr(DecodeText(Stream->ReadBytes()));
}

void TStringsBase::SaveToFile(const QString& FileName) const
{
    TFileStream stream(FileName, fmCreate);
    SaveToStream(&stream);
    // Commit is reached only when SaveToStream returns normally.
    stream.Commit();
}

void TStringsBase::SaveToStream(TStream* Stream) const
{
    Stream->WriteBytes(EncodeTextForFile(GetTextStr()));
}

// ---- streaming ----

void TStringsBase::DefineProperties(TFiler* Filer)
{
    // The reader clears the list and adds each string until the end of the list in one update
    // bracket; the last argument is evaluated once, when DefineProperties runs.
    Filer->DefineProperty(
        QStringLiteral("Strings"),
        [this](TReader* reader) {
            TUpdateScope update(this);
            Clear();
            reader->ReadListBegin();
            while (!reader->EndOfList())
                Add(reader->ReadString());
            reader->ReadListEnd();
        },
        [this](TWriter* writer) {
            writer->WriteListBegin();
            for (int i = 0; i < GetCount(); ++i)
                writer->WriteString(Get(i));
            writer->WriteListEnd();
        },
        GetCount() > 0);
}

// ---- updates ----

void TStringsBase::BeginUpdate()
{
    // Only the step from 0 to 1 opens the update state.
    if (FUpdateCount == 0)
        SetUpdateState(true);
    ++FUpdateCount;
}

void TStringsBase::EndUpdate()
{
    // An EndUpdate without a matching BeginUpdate is ignored, so the count never goes negative;
    // only the step from 1 to 0 closes the update state.
    if (FUpdateCount == 0)
        return;
    if (--FUpdateCount == 0)
        SetUpdateState(false);
}

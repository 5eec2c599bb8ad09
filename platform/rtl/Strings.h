#pragma once
// TStringsBase: what the string list families TStrings and TWideStrings have
// in common, a list of texts each carrying an optional object, with
// name=value access, delimited text, text with line breaks, and loading and
// saving of text files.
//
// The two families are separate trees (a TWideStrings is not a TStrings), as
// on the platform, so code that tells a string list from a wide string list
// by class still can; both share everything here.
//
// Rules the platform defines and this class keeps:
// - Text joins the lines with LineBreak (CR LF) after every line, the last
//   one included while TrailingLineBreak (the default); setting Text splits
//   at CR LF, LF or CR (or at LineBreak when another one was set), a final
//   line break adds no empty line.
// - DelimitedText joins the items with Delimiter and encloses an item in
//   QuoteChar (inner quotes doubled) when it contains the delimiter, the quote
//   character or, unless StrictDelimiter, a space or control character; a
//   list of one empty item gives two quote characters. Reading it back: items
//   end at the delimiter and, unless StrictDelimiter, at white space, which
//   is also skipped around items; a quoted item ends at its closing quote and
//   text right after that quote starts a new item; a trailing delimiter adds
//   an empty item.
// - Names/Values split a line at the first NameValueSeparator; Values and
//   IndexOfName compare names with CompareStrings; setting a value to empty
//   text deletes the line.
// - Files are read honouring a UTF-8 or UTF-16 byte-order mark and written as
//   UTF-8 without one (Encoding.h).

#include "platform/rtl/Persistent.h"

#include <QChar>
#include <QString>
#include <QStringList>

class TStream;

class TStringsBase : public TPersistent
{
    Q_GADGET PM_OBJECT
public:
    TStringsBase() = default;

    // ---- items ----
    int Count() const { return GetCount(); }
    // EStringListError "List index out of bounds (%d)" for a bad index.
    QString Strings(int Index) const { return Get(Index); }
    void SetStrings(int Index, const QString& S) { Put(Index, S); }
    QString operator[](int Index) const { return Get(Index); }
    TObject* Objects(int Index) const { return GetObject(Index); }
    void SetObjects(int Index, TObject* AObject) { PutObject(Index, AObject); }

    // Adds S and returns its index.
    virtual int Add(const QString& S);
    virtual int AddObject(const QString& S, TObject* AObject);
    // Adds "Name<NameValueSeparator>Value".
    int AddPair(const QString& Name, const QString& Value, TObject* AObject = nullptr);
    void Append(const QString& S) { Add(S); }
    // Adds the lines (with their objects) of Strings, in one update bracket.
    virtual void AddStrings(const TStringsBase* Strings);
    void AddStrings(const QStringList& Strings);
    virtual void Insert(int Index, const QString& S) = 0;
    virtual void InsertObject(int Index, const QString& S, TObject* AObject);
    virtual void Delete(int Index) = 0;
    virtual void Clear() = 0;
    virtual void Exchange(int Index1, int Index2);
    // Moves the line with its object (the object is not freed on the way).
    virtual void Move(int CurIndex, int NewIndex);

    // The index of the first line equal to S by CompareStrings, -1 when none.
    virtual int IndexOf(const QString& S) const;
    virtual int IndexOfName(const QString& Name) const;
    virtual int IndexOfObject(const TObject* AObject) const;
    // Same count and exactly equal lines (case-sensitive).
    bool Equals(const TStringsBase* Strings) const;

    // From another string list of either family: the lines, objects and the
    // text settings (delimiter, quote, separator, line break, strictness).
    void Assign(TPersistent* Source) override;
    // Replaces the lines only, keeping this list's settings.
    void SetStrings(const TStringsBase* Source);

    // ---- name=value ----
    // The name part of line Index; "" when the line has no separator.
    QString Names(int Index) const;
    // The name part, or the whole line when it has no separator.
    QString KeyNames(int Index) const;
    QString Values(const QString& Name) const;
    // Sets the value of the line named Name (adding a line when none);
    // an empty Value deletes the line.
    void SetValues(const QString& Name, const QString& Value);
    // The value part of line Index; "" when the line has no separator.
    QString ValueFromIndex(int Index) const;
    // Replaces the value part of line Index (a line without separator keeps
    // its text as the name); an empty Value deletes the line.
    void SetValueFromIndex(int Index, const QString& Value);
    QChar NameValueSeparator() const { return FNameValueSeparator; }
    void SetNameValueSeparator(QChar Value) { FNameValueSeparator = Value; }

    // ---- delimited text ----
    QChar Delimiter() const { return FDelimiter; }
    void SetDelimiter(QChar Value) { FDelimiter = Value; }
    // A null QuoteChar switches quoting off.
    QChar QuoteChar() const { return FQuoteChar; }
    void SetQuoteChar(QChar Value) { FQuoteChar = Value; }
    bool StrictDelimiter() const { return FStrictDelimiter; }
    void SetStrictDelimiter(bool Value) { FStrictDelimiter = Value; }
    QString DelimitedText() const;
    void SetDelimitedText(const QString& Value);
    // DelimitedText with ",", "\"" and StrictDelimiter off, whatever the settings.
    QString CommaText() const;
    void SetCommaText(const QString& Value);

    // ---- text ----
    QString Text() const { return GetTextStr(); }
    void SetText(const QString& Value) { SetTextStr(Value); }
    QString LineBreak() const { return FLineBreak; }
    void SetLineBreak(const QString& Value) { FLineBreak = Value; }
    bool TrailingLineBreak() const { return FTrailingLineBreak; }
    void SetTrailingLineBreak(bool Value) { FTrailingLineBreak = Value; }
    QStringList ToStringList() const;

    // ---- files ----
    virtual void LoadFromFile(const QString& FileName);
    // Reads from the stream's position to its end.
    virtual void LoadFromStream(TStream* Stream);
    virtual void SaveToFile(const QString& FileName) const;
    virtual void SaveToStream(TStream* Stream) const;

    // ---- updates ----
    // Nested; the outermost pair sends one "changing" and one "change".
    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

    virtual int Capacity() const { return GetCount(); }
    virtual void SetCapacity(int NewCapacity) {}

    // How this list compares texts: locale-aware and case-insensitive here;
    // string lists make it configurable.
    virtual int CompareStrings(const QString& S1, const QString& S2) const;

protected:
    // Streams the lines as "Strings" (a list of texts) when there are any.
    void DefineProperties(TFiler* Filer) override;
    virtual QString Get(int Index) const = 0;
    virtual int GetCount() const = 0;
    virtual TObject* GetObject(int Index) const { return nullptr; }
    // The default replaces the line keeping its object.
    virtual void Put(int Index, const QString& S);
    virtual void PutObject(int Index, TObject* AObject) {}
    // Called when the outermost update bracket opens (true) and closes (false).
    virtual void SetUpdateState(bool Updating) {}
    virtual QString GetTextStr() const;
    virtual void SetTextStr(const QString& Value);
    [[noreturn]] void Error(const QString& Message, int Data) const;
    [[noreturn]] void IndexError(int Index) const;

private:
    QString FLineBreak = QStringLiteral("\r\n");
    int FUpdateCount = 0;
    QChar FDelimiter = u',';
    QChar FQuoteChar = u'"';
    QChar FNameValueSeparator = u'=';
    bool FStrictDelimiter = false;
    bool FTrailingLineBreak = true;
};

// The plain string list family.
class TStrings : public TStringsBase
{
    Q_GADGET PM_OBJECT
public:
    TStrings() = default;
};

// The wide string list family (its lines are the same QStrings).
class TWideStrings : public TStringsBase
{
    Q_GADGET PM_OBJECT
public:
    TWideStrings() = default;
};

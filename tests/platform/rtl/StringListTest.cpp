/*
 * Drives TStringList and TWideStringList through their main features. These are delimited and
 * comma text, line-break splitting and joining, and name=value access. Also covered are sorted
 * lookups with the duplicate modes, the change notifications around update brackets and object
 * ownership. The rest covers Assign across the two families, file and stream loading with byte
 * order marks, and sort order against CompareStrings. Each test builds its own lists.
 * LargeSortsAgreeWithPairwiseComparison changes the process-wide default locale and restores it at
 * the end.
 */
#include "platform/rtl/StringList.h"
#include "platform/rtl/WideStrings.h"

#include "platform/rtl/Streams.h"
#include "RtlFixtures.h"
#include "tests/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Turns either family of list into a QStringList so EXPECT_EQ can compare it with a literal list.
QStringList Lines(const TStringsBase& list) { return list.ToStringList(); }

struct TDelimitedCase
{
    QStringList items;
    QString text;  // what DelimitedText gives for items (default settings)
};

} // namespace

TEST(StringListTest, DelimitedTextQuotesOnlyWhereNeededAndRoundTrips)
{
    // An item is quoted when it holds a blank, the delimiter, a quote or a tab, or has leading or
    // trailing spaces. Inner quotes are doubled. The empty list gives "" while a single empty item
    // gives a pair of quotes, so the two read back differently.
    const TDelimitedCase cases[] = {
        {{"a", "b", "c"}, "a,b,c"},
        {{"a b", "c"}, "\"a b\",c"},
        {{"x,y", "z"}, "\"x,y\",z"},
        {{"say \"hi\""}, "\"say \"\"hi\"\"\""},
        {{"a", "", "b"}, "a,,b"},
        {{""}, "\"\""},
        {{}, ""},
        {{"tab\there"}, "\"tab\there\""},
        {{" lead", "trail "}, "\" lead\",\"trail \""},
    };
    for (const auto& c : cases) {
        TStringList list;
        list.AddStrings(c.items);
        EXPECT_EQ(list.DelimitedText(), c.text) << c.text.toStdString();
        TStringList back;
        // Each text is parsed back into a fresh list and must give the original items.
        back.SetDelimitedText(c.text);
        EXPECT_EQ(Lines(back), c.items) << c.text.toStdString();
    }
}

TEST(StringListTest, DelimitedTextReadingRules)
{
    struct Row { QString text; bool strict; QStringList items; };
    // Without StrictDelimiter a blank also ends an item. With it, only the delimiter does.
    const Row rows[] = {
        {"a b,c", false, {"a", "b", "c"}},        // a blank ends an item
        {"a b,c", true, {"a b", "c"}},
        {"  a ,  b  ", false, {"a", "b"}},        // blanks around items skipped
        {"a,", false, {"a", ""}},                 // a trailing delimiter adds an empty item
        {"a, ", false, {"a"}},                    // ...but not when blanks follow it
        {"\"ab\"cd,e", false, {"ab", "cd", "e"}}, // text after a closing quote is a new item
        {"\"unclosed, rest", false, {"unclosed, rest"}},
        {"\"a\"\"b\",c", true, {"a\"b", "c"}},
        {",", false, {"", ""}},
    };
    for (const auto& row : rows) {
        TStringList list;
        list.SetStrictDelimiter(row.strict);
        list.SetDelimitedText(row.text);
        EXPECT_EQ(Lines(list), row.items) << row.text.toStdString() << (row.strict ? " strict" : "");
    }
}

TEST(StringListTest, OtherDelimiterAndQuoteAndCommaText)
{
    // The list uses quote ', delimiter ; and strict delimiting, which is why "plain text" needs no
    // quotes here.
    TStringList list(u'\'', u';', true);
    list.AddStrings(QStringList{"it's", "a;b", "plain text"});
    EXPECT_EQ(list.DelimitedText(), "'it''s';'a;b';plain text");
    // CommaText uses a comma and double quotes with non-strict rules, so the item with a blank is
    // quoted and "a;b" is not.
    EXPECT_EQ(list.CommaText(), "it's,a;b,\"plain text\"");
    EXPECT_EQ(list.Delimiter(), QChar(u';'));  // CommaText leaves the settings alone
    TStringList back(u'\'', u';', true);
    back.SetDelimitedText(list.DelimitedText());
    EXPECT_EQ(Lines(back), Lines(list));
    // The non-strict comma parse skips the blank after the comma and keeps "y z" whole inside its
    // quotes.
    back.SetCommaText("x, \"y z\"");
    EXPECT_EQ(Lines(back), QStringList({"x", "y z"}));
}

TEST(StringListTest, TextJoinsWithCrLfAndSplitsAtAnyLineBreak)
{
    TStringList list;
    list.SetText("one\r\ntwo\nthree\rfour");
    EXPECT_EQ(Lines(list), QStringList({"one", "two", "three", "four"}));
    EXPECT_EQ(list.Text(), "one\r\ntwo\r\nthree\r\nfour\r\n");
    // The last line break closes "a" and the empty line before it, and adds no third line.
    list.SetText("a\r\n\r\n");
    EXPECT_EQ(Lines(list), QStringList({"a", ""}));
    list.SetText("");
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Text(), "");
    list.SetText("x\n");
    // With the trailing break turned off, Text puts CRLF only between lines.
    list.SetTrailingLineBreak(false);
    list.Add("y");
    EXPECT_EQ(list.Text(), "x\r\ny");
    // A custom LineBreak is used when SetText splits the text.
    list.SetLineBreak("|");
    list.SetText("p|q");
    EXPECT_EQ(Lines(list), QStringList({"p", "q"}));
}

TEST(StringListTest, NameValueAccess)
{
    TStringList list;
    list.AddStrings(QStringList{"Width=100", "Caption=a=b", "plain", "Empty="});
    // Names splits at the first '=', so "Caption=a=b" has the name Caption and the value "a=b". A
    // line without '=' has an empty name, while KeyNames returns the whole line.
    EXPECT_EQ(list.Names(1), "Caption");
    EXPECT_EQ(list.Names(2), "");
    EXPECT_EQ(list.KeyNames(2), "plain");
    EXPECT_EQ(list.Values("caption"), "a=b");
    EXPECT_EQ(list.ValueFromIndex(1), "a=b");
    EXPECT_EQ(list.ValueFromIndex(2), "");
    EXPECT_EQ(list.IndexOfName("EMPTY"), 3);
    EXPECT_EQ(list.IndexOfName("plain"), -1);

    list.SetValues("Width", "120");
    EXPECT_EQ(list[0], "Width=120");
    list.SetValues("Height", "50");
    EXPECT_EQ(list[4], "Height=50");
    // Setting an empty value deletes the line, which moves "plain" to index 1.
    list.SetValues("Width", "");
    EXPECT_EQ(list.IndexOfName("Width"), -1);
    list.SetValueFromIndex(1, "solo");  // "plain" keeps its text as the name
    EXPECT_EQ(list[1], "plain=solo");

    list.SetNameValueSeparator(u':');
    list.AddPair("Key", "Val");
    // After the separator changes, AddPair and Values work with ':' and the lookup stays
    // case-insensitive.
    EXPECT_EQ(list.Values("key"), "Val");
}

TEST(StringListTest, SortedListsBisectAndHandleDuplicates)
{
    TStringList list;
    list.AddStrings(QStringList{"pear", "Apple", "banana", "apple"});
    list.SetSorted(true);
    // Locale-aware and case-insensitive: lower and upper case sit together.
    EXPECT_EQ(list[2], "banana");
    EXPECT_EQ(list.IndexOf("APPLE") >= 0, true);
    int index = -1;
    EXPECT_TRUE(list.Find("Banana", index));
    EXPECT_EQ(index, 2);
    EXPECT_FALSE(list.Find("cherry", index));
    // On a miss, Find leaves the insertion point in index: "cherry" goes before "pear" at 3.
    EXPECT_EQ(index, 3);

    // Under the default dupIgnore, a case-insensitive duplicate is not added and its existing
    // index 2 is returned.
    EXPECT_EQ(list.Add("BANANA"), 2);  // dupIgnore: the existing line
    EXPECT_EQ(list.Count(), 4);
    list.SetDuplicates(dupError);
    try {
        list.Add("Pear");
        FAIL();
    } catch (const EStringListError& e) {
        EXPECT_EQ(e.Message(), "String list does not allow duplicates");
    }
    list.SetDuplicates(dupAccept);
    list.Add("Pear");
    EXPECT_EQ(list.Count(), 5);
    EXPECT_TRUE(list.Find("pear", index));
    // With two pears at 3 and 4, the binary search reports the lower one.
    EXPECT_EQ(index, 3);  // the first of the equal lines
    try {
        // Inserting or overwriting at a given index could break the sort order, so both throw on a
        // sorted list.
        list.Insert(0, "zzz");
        FAIL();
    } catch (const EStringListError& e) {
        EXPECT_EQ(e.Message(), "Operation not allowed on sorted list");
    }
    EXPECT_THROW(list.SetStrings(0, "x"), EStringListError);

    list.SetCaseSensitive(true);
    EXPECT_EQ(list.IndexOf("APPLE"), -1);
    EXPECT_GE(list.IndexOf("Apple"), 0);
}

TEST(StringListTest, SortedIndexOfOnALargeList)
{
    // The names are zero-padded to five digits, so sorted order matches numeric order and
    // "item12345" lands at index 12345.
    TStringList list;
    list.SetSorted(true);
    list.SetDuplicates(dupAccept);
    for (int i = 0; i < 20000; ++i)
        list.Add(QStringLiteral("item%1").arg(i, 5, 10, QChar(u'0')));
    EXPECT_EQ(list.IndexOf("ITEM12345"), 12345);
    EXPECT_EQ(list.IndexOf("item99999"), -1);
}

TEST(StringListTest, UpdateBracketSendsOneChange)
{
    TStringList list;
    int changes = 0, changing = 0;
    list.OnChange = [&](TObject* sender) {
        EXPECT_EQ(sender, &list);
        ++changes;
    };
    list.OnChanging = [&](TObject*) { ++changing; };
    list.Add("a");
    EXPECT_EQ(changes, 1);
    // The brackets nest, so only the outermost EndUpdate fires OnChange. OnChanging counts 2: one
    // for the first Add and one for the bracket.
    list.BeginUpdate();
    list.BeginUpdate();
    list.Add("b");
    list.Delete(0);
    list.EndUpdate();
    EXPECT_EQ(changes, 1);
    list.EndUpdate();
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(changing, 2);
    list.SetText("x\ny\nz");  // one bracket around the whole text
    EXPECT_EQ(changes, 3);
}

TEST(StringListTest, ObjectsOwnershipAndIndexOfObject)
{
    int freed = 0;
    struct TCounted : TObject
    {
        int* Counter;
        explicit TCounted(int* c) : Counter(c) {}
        ~TCounted() override { ++*Counter; }
    };
    {
        // The list passed true owns its objects: Delete and destruction free them, while Move and
        // Exchange do not.
        TStringList list(true);
        auto* first = new TCounted(&freed);
        list.AddObject("one", first);
        list.AddObject("two", new TCounted(&freed));
        list.AddObject("three", new TCounted(&freed));
        EXPECT_EQ(list.IndexOfObject(first), 0);
        EXPECT_EQ(list.Objects(0), first);
        list.Move(0, 2);  // a move never frees
        EXPECT_EQ(freed, 0);
        EXPECT_EQ(list.IndexOfObject(first), 2);
        // After the move the order is two, three, one, so index 0 frees "two"; the two objects
        // still held are freed when the scope ends.
        list.Delete(0);
        EXPECT_EQ(freed, 1);
        list.Exchange(0, 1);
        EXPECT_EQ(list.Objects(0), first);
    }
    EXPECT_EQ(freed, 3);
    // A list that does not own its objects leaves them alive on Clear; stays lives on the stack.
    TStringList borrowed;
    TCounted stays(&freed);
    borrowed.AddObject("x", &stays);
    borrowed.Clear();
    EXPECT_EQ(freed, 3);
}

TEST(StringListTest, AssignCopiesLinesObjectsAndSettings)
{
    TStringList source;
    source.SetDelimiter(u';');
    source.SetSorted(true);
    source.AddStrings(QStringList{"b", "a"});
    TStringList target;
    target.Add("old");
    // Assign replaces "old" with the source lines and also copies the delimiter and the sorted
    // flag.
    target.Assign(&source);
    EXPECT_EQ(Lines(target), QStringList({"a", "b"}));
    EXPECT_EQ(target.Delimiter(), QChar(u';'));
    EXPECT_TRUE(target.Sorted());
    EXPECT_TRUE(target.Equals(&source));

    TWideStringList wide;
    wide.Assign(&source);  // the families copy into each other
    EXPECT_EQ(Lines(wide), QStringList({"a", "b"}));
    TFixtureBase other;
    // A TPersistent that is not a string list cannot be assigned and throws EConvertError.
    EXPECT_THROW(target.Assign(&other), EConvertError);
}

TEST(StringListTest, WideStringsAreASeparateTree)
{
    TWideStringList wide;
    // TWideStringList shares TStringsBase with TStringList but does not inherit from TStrings.
    EXPECT_TRUE(wide.InheritsFrom<TWideStrings>());
    EXPECT_FALSE(wide.InheritsFrom<TStrings>());
    EXPECT_TRUE(wide.InheritsFrom<TStringsBase>());
    TStringList plain;
    EXPECT_FALSE(plain.InheritsFrom<TWideStrings>());
    EXPECT_EQ(wide.ClassName(), "TWideStringList");
    wide.SetCommaText("a,\"b c\"");
    EXPECT_EQ(wide.Count(), 2);
    EXPECT_EQ(wide.Text(), "a\r\nb c\r\n");
}

TEST(StringListTest, FilesHonourByteOrderMarksAndSaveUtf8WithoutOne)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString text = QStringLiteral("Zürich\r\n東京\r\n");
    struct Row { const char* name; QByteArray bytes; };
    const Row rows[] = {
        {"utf8bom", EncodeText(text, teUTF8, true)},
        {"utf8", EncodeText(text, teUTF8, false)},
        {"utf16le", EncodeText(text, teUTF16LE, true)},
        {"utf16be", EncodeText(text, teUTF16BE, true)},
    };
    for (const Row& row : rows) {
        QString path = dir.filePath(QString::fromLatin1(row.name));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(row.bytes);
        f.close();
        TStringList list;
        list.LoadFromFile(path);
        EXPECT_EQ(Lines(list), QStringList({"Zürich", "東京"})) << row.name;
    }

    // Bytes that are not UTF-8 read as the ANSI code page, none lost.
    QString ansiPath = dir.filePath("ansi");
    QFile a(ansiPath);
    ASSERT_TRUE(a.open(QIODevice::WriteOnly));
    a.write("caf\xE9 \x80\n");
    a.close();
    TStringList ansi;
    ansi.LoadFromFile(ansiPath);
    EXPECT_EQ(ansi[0], QStringLiteral("café €"));

    TStringList list;
    list.AddStrings(QStringList{"Zürich", "x"});
    QString out = dir.filePath("out.txt");
    list.SaveToFile(out);
    QFile saved(out);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // SaveToFile wrote UTF-8 with no BOM, the ü as two bytes and CRLF after every line, the last
    // one included.
    EXPECT_EQ(saved.readAll(), QByteArray("Z\xC3\xBCrich\r\nx\r\n"));

    EXPECT_THROW(list.LoadFromFile(dir.filePath("missing.txt")), EFOpenError);
}

TEST(StringListTest, StreamsLoadFromThePosition)
{
    TMemoryStream stream;
    stream.WriteBytes("skip|");
    stream.WriteBytes(EncodeText("l1\nl2", teUTF8, true));
    // Loading starts at the current position 5, after "skip|", and the BOM that follows is still
    // recognized and dropped.
    stream.SetPosition(5);
    TStringList list;
    list.LoadFromStream(&stream);
    EXPECT_EQ(Lines(list), QStringList({"l1", "l2"}));
    TStringStream out;
    list.SaveToStream(&out);
    EXPECT_EQ(out.DataString(), "l1\r\nl2\r\n");
}

TEST(StringListTest, LargeSortsAgreeWithPairwiseComparison)
{
    // Above a few dozen lines the sort uses collation keys; the order must be
    // the one CompareStrings gives, in any locale and either case mode.
    const QStringList words = {"Zebra", "apple", "Äpfel", "apple", "APPLE", "zebra", "éclair", "Eclair",
                               "b-c", "bc", "10", "9", "", " "};
    // Holds the default locale from before the loop so it can be restored when the test ends.
    const QLocale saved;
    for (const char* localeName : {"C", "de_DE", "en_US"}) {
        QLocale::setDefault(QLocale(QString::fromLatin1(localeName)));
        for (bool caseSensitive : {false, true}) {
            TStringList list;
            list.SetCaseSensitive(caseSensitive);
            // Adds 10 copies of the 14 words with suffixes 0 to 2, which gives 140 lines with many
            // duplicates, all added before sorting.
            for (int i = 0; i < 10; ++i)
                for (const QString& w : words)
                    list.Add(w + QString::number(i % 3));
            list.SetSorted(true);
            for (int i = 1; i < list.Count(); ++i)
                EXPECT_LE(list.CompareStrings(list[i - 1], list[i]), 0)
                    << localeName << ": " << list[i - 1].toStdString() << " / " << list[i].toStdString();
            // Both case forms must be found in either case mode, since both are among the words.
            EXPECT_GE(list.IndexOf("APPLE1"), 0);
            EXPECT_GE(list.IndexOf("apple1"), 0);
        }
    }
    QLocale::setDefault(saved);
}

TEST(StringListTest, UnsortedIndexOfComparesLikeCompareStrings)
{
    TStringList list;
    list.AddStrings(QStringList{"alpha", "Beta", "beta"});
    // A case-insensitive linear search returns the first match, "Beta" at 1; once case-sensitive,
    // only the exact "beta" at 2 matches.
    EXPECT_EQ(list.IndexOf("BETA"), 1);
    list.SetCaseSensitive(true);
    EXPECT_EQ(list.IndexOf("beta"), 2);
    EXPECT_EQ(list.IndexOf("BETA"), -1);
    list.SetUseLocale(false);
    list.SetCaseSensitive(false);
    EXPECT_EQ(list.IndexOf("ALPHA"), 0);
}

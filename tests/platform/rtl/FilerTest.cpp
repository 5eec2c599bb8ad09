/*
 * Covers component streaming. WriteComponent turns a component and its children into bytes that
 * start with "TPF0", and ReadComponent fills an existing root from such bytes. Stream and Load
 * wrap these calls in memory streams. The tests check that properties still at their defaults are
 * left out, that a full round trip keeps sub-objects, collections, child components and forward
 * references, and that read errors name the component and property. TWriter and TReader are
 * checked byte by byte. Oversized lengths and memory exhaustion must become EReadError under
 * WithMemoryCeiling rather than large allocations or std::bad_alloc.
 */
#include "platform/rtl/Filer.h"

#include "RtlFixtures.h"
#include "tests/MemoryCeiling.h"
#include "tests/TestSupport.h"

#include <gtest/gtest.h>

namespace {

QByteArray Stream(TComponent* root)
{
    // Returns the whole written buffer, not just the bytes after the current position.
    TMemoryStream stream;
    WriteComponent(&stream, root);
    return stream.Data();
}

void Load(const QByteArray& bytes, TComponent* root)
{
    TBytesStream stream(bytes);
    ReadComponent(&stream, root);
}

} // namespace

TEST(FilerTest, DefaultsAndUnstoredPropertiesAreNotWritten)
{
    TStreamedComponent c(nullptr);
    c.SetName("Plain");
    QByteArray bytes = Stream(&c);
    EXPECT_TRUE(bytes.startsWith("TPF0"));
    // Every property here is at its default value or unstored, so none of their names may appear.
    // The root's name "Plain" is written without a "Name" property.
    for (const char* absent : {"Width", "Visible", "Shape", "Styles", "Caption", "Ratio", "Hidden", "Font.Size",
                               "Lines.Strings", "Buddy", "Blob", "Name", "Tag"})
        EXPECT_FALSE(bytes.contains(absent)) << absent;
    EXPECT_TRUE(bytes.contains("Items"));  // a collection is always written

    // Once changed, Width and Caption appear. Emptying Styles also makes it differ from its
    // default, so it is written. Hidden stays out even with a value, because it is never stored.
    c.FWidth = 65;
    c.FCaption = "shown";
    c.FHidden = 5;
    c.FStyles = {};
    bytes = Stream(&c);
    EXPECT_TRUE(bytes.contains("Width"));
    EXPECT_TRUE(bytes.contains("Caption"));
    EXPECT_TRUE(bytes.contains("Styles"));
    EXPECT_FALSE(bytes.contains("Hidden"));
}

TEST(FilerTest, ComponentsRoundTripWithSubObjectsCollectionsAndReferences)
{
    // The reader creates child components by class name, so the class must be registered. It is
    // removed again at the end of this test.
    RegisterClass(ClassOf<TStreamedComponent>());
    TStreamedComponent source(nullptr);
    source.SetName("Form");
    source.SetTag(-7);
    source.FWidth = -300000;
    source.FVisible = false;
    source.FShape = TFixtureItem::shTriangleWide;
    source.FStyles = TFixtureItem::stUnderline;
    source.FCaption = "Grüße \"quoted\"";
    source.FRatio = 0.1;
    source.FAmount = Currency::FromRaw(-123456789);
    source.FStamp = TDateTime(45123.75);
    source.FWide = WideString(QStringLiteral("wide ✓"));
    source.FBig = int64_t(1) << 40;
    source.FLetter = u'Ω';
    source.Font()->FName = "Arial";
    source.Font()->FSize = 11;
    source.Lines()->SetText("one\ntwo");
    source.FBlob = QByteArray("\0\1\2", 3);
    for (const char* caption : {"first", "second"})
        static_cast<TFixtureCollectionItem*>(source.Items()->Add())->SetCaption(caption);
    auto* child = new TStreamedComponent(&source);
    child->SetName("Child");
    child->FBuddy = &source;
    // The source's Buddy refers to a child that is written after it. The reader must resolve it
    // once the child exists, and the checks below expect it to point at the new child, not the
    // source's.
    source.FBuddy = child;  // a reference to a component that comes later

    TStreamedComponent target(nullptr);
    // The target starts with a stale item. A count of 2 after loading shows the collection is
    // replaced, not appended to.
    static_cast<TFixtureCollectionItem*>(target.Items()->Add())->SetCaption("stale");
    Load(Stream(&source), &target);

    EXPECT_EQ(target.Name(), "Form");
    EXPECT_EQ(target.Tag(), -7);
    EXPECT_EQ(target.FWidth, -300000);
    EXPECT_FALSE(target.FVisible);
    EXPECT_EQ(target.FShape, TFixtureItem::shTriangleWide);
    EXPECT_EQ(int(target.FStyles), int(TFixtureItem::stUnderline));
    EXPECT_EQ(target.FCaption, source.FCaption);
    EXPECT_EQ(target.FRatio, 0.1);
    EXPECT_EQ(target.FAmount, source.FAmount);
    EXPECT_EQ(target.FStamp.Value, 45123.75);
    EXPECT_EQ(QString(target.FWide), QString(source.FWide));
    EXPECT_EQ(target.FBig, source.FBig);
    EXPECT_EQ(target.FLetter, QChar(u'Ω'));
    EXPECT_EQ(target.Font()->FName, "Arial");
    EXPECT_EQ(target.Font()->FSize, 11);
    EXPECT_EQ(target.Lines()->ToStringList(), QStringList({"one", "two"}));
    EXPECT_EQ(target.FBlob, QByteArray("\0\1\2", 3));
    ASSERT_EQ(target.Items()->Count(), 2);
    EXPECT_EQ(target.Items()->ItemAs<TFixtureCollectionItem>(1)->Caption(), "second");
    ASSERT_EQ(target.ComponentCount(), 1);
    auto* readChild = As<TStreamedComponent>(target.Components(0));
    EXPECT_EQ(readChild->Name(), "Child");
    EXPECT_EQ(readChild->FBuddy, &target);
    EXPECT_EQ(target.FBuddy, readChild);
    // Read inside a loading bracket: Loaded once each, nothing left loading.
    EXPECT_EQ(target.LoadedCalls, 1);
    EXPECT_EQ(readChild->LoadedCalls, 1);
    EXPECT_FALSE(readChild->ComponentState().testFlag(csLoading));
    UnRegisterClass(ClassOf<TStreamedComponent>());
}

TEST(FilerTest, ReadingFailsClearly)
{
    TStreamedComponent source(nullptr);
    source.SetName("Src");
    source.FWidth = 1;
    QByteArray bytes = Stream(&source);

    TComponent plain(nullptr);
    try {
        Load(bytes, &plain);
        FAIL();
    } catch (const EReadError& e) {
        // A plain TComponent has no Width property. The message names the component and property
        // as "Src.Width".
        EXPECT_EQ(e.Message(), "Error reading Src.Width: Property Width does not exist");
    }
    // The loading state is cleared even when reading fails part way.
    EXPECT_FALSE(plain.ComponentState().testFlag(csLoading));

    TStreamedComponent target(nullptr);
    // Both a wrong signature and a truncated stream must raise EReadError, not read garbage.
    EXPECT_THROW(Load("TPF1xxxx", &target), EReadError);
    EXPECT_THROW(Load(bytes.left(bytes.size() - 3), &target), EReadError);

    // A child whose class was never registered.
    auto* child = new TStreamedComponent(&source);
    child->SetName("Kid");
    // The reader expects the child's class to be registered. Here it is not, so reading stops with
    // EClassNotFound naming that class.
    try {
        TStreamedComponent other(nullptr);
        Load(Stream(&source), &other);
        FAIL();
    } catch (const EClassNotFound& e) {
        EXPECT_EQ(e.Message(), "Class TStreamedComponent not found");
    }
}

TEST(FilerTest, ValuesUseTheSmallestFittingForm)
{
    TMemoryStream stream;
    TWriter writer(&stream);
    // The four integers need progressively wider forms, and the ASCII and non-ASCII strings use
    // different forms. The exact 38 bytes below fix each value's type byte and payload, so any
    // change of encoding fails here.
    writer.WriteInteger(5);
    writer.WriteInteger(300);
    writer.WriteInteger(70000);
    writer.WriteInteger(int64_t(1) << 33);
    writer.WriteString("abc");
    writer.WriteString(QStringLiteral("é"));
    writer.WriteSet({"a", "b"});
    writer.WriteIdent("nil");
    EXPECT_EQ(stream.Data(), QByteArray("\x02\x05"
                                        "\x03\x2C\x01"
                                        "\x04\x70\x11\x01\x00"
                                        "\x13\x00\x00\x00\x00\x02\x00\x00\x00"
                                        "\x06\x03" "abc"
                                        "\x14\x02\x00\x00\x00\xC3\xA9"
                                        "\x0B\x01" "a" "\x01" "b" "\x00"
                                        "\x0D",
                                        38));
    // Rewind so the reader sees the same bytes the writer just produced.
    stream.SetPosition(0);
    TReader reader(&stream);
    EXPECT_EQ(reader.ReadInteger(), 5);
    EXPECT_EQ(reader.ReadInteger(), 300);
    EXPECT_EQ(reader.ReadInteger(), 70000);
    EXPECT_EQ(reader.ReadInteger(), int64_t(1) << 33);
    EXPECT_EQ(reader.ReadString(), "abc");
    EXPECT_EQ(reader.ReadString(), "é");
    EXPECT_EQ(reader.ReadSet(), QStringList({"a", "b"}));
    EXPECT_EQ(reader.ReadIdent(), "nil");

    // An 80-bit extended written by the platform reads as its double.
    TBytesStream extended(QByteArray("\x05\x00\x00\x00\x00\x00\x00\x00\xC0\xFF\x3F", 11));  // 1.5
    TReader extendedReader(&extended);
    EXPECT_EQ(extendedReader.ReadFloat(), 1.5);
}

// A 37-byte stream once asked for 4 GB: every length that follows a type
// byte is checked against the bytes left before anything is allocated.
TEST(FilerTest, LengthsPastTheEndOfTheStreamAreRefusedBeforeAllocating)
{
    PM_SKIP_WITHOUT_MEMORY_CEILING();
    // A header for a root component named Src. Each case appends one property whose length field
    // claims more bytes than remain.
    const QByteArray head = QByteArray("TPF0\x12TStreamedComponent\x03Src", 27);
    struct TCase
    {
        QByteArray Value;
        const char* Message;
    } cases[] = {
        {QByteArray("\x04Wide\x12\xFF\xFF\xFF\x7F", 10),
         "Error reading Src.Wide: Invalid stream format: a value of 4294967294 bytes where 0 remain"},
        {QByteArray("\x07" "Caption\x0C\xFF\xFF\xFF\x7F", 13),
         "Error reading Src.Caption: Invalid stream format: a value of 2147483647 bytes where 0 remain"},
        {QByteArray("\x07" "Caption\x14\x05\x00\x00\x00" "abcd", 17),
         "Error reading Src.Caption: Invalid stream format: a value of 5 bytes where 4 remain"},
        {QByteArray("\x07" "Caption\x0A\x00\x00\x00\x80", 13), "Error reading Src.Caption: Invalid stream format"},
    };
    // The first case is the 37-byte stream the comment above describes.
    ASSERT_EQ(head.size() + cases[0].Value.size(), 37);
    for (const TCase& c : cases) {
        const QByteArray bytes = head + c.Value;
        // WithMemoryCeiling caps allocation, so trying to allocate the claimed length would fail
        // and not pass by chance. The lambda returns the message so it can be compared as a
        // string.
        EXPECT_EQ(WithMemoryCeiling(64,
                                    [&] {
                                        TStreamedComponent target(nullptr);
                                        try {
                                            Load(bytes, &target);
                                        } catch (const EReadError& e) {
                                            return e.Message().toStdString();
                                        }
                                        return std::string("no error");
                                    }),
                  c.Message);
    }
}

// A value that is really there but does not fit in memory is a read error
// naming the property, not a std::bad_alloc.
TEST(FilerTest, RunningOutOfMemoryIsAReadError)
{
    PM_SKIP_WITHOUT_MEMORY_CEILING();
    // 100 << 20 is 104857600 bytes, the size named in the expected message.
    const qint32 size = 100 << 20;
    QByteArray bytes;
    // Reserve once so that building the 100 MB input does not reallocate repeatedly.
    bytes.reserve(size + 42);
    bytes += QByteArray("TPF0\x12TStreamedComponent\x03Src\x07" "Caption\x0C", 36);
    // The 32-bit length is copied in the host's byte order, right after the Caption property's
    // type byte.
    bytes += QByteArray(reinterpret_cast<const char*>(&size), 4);
    bytes.append(size, 'a');
    bytes += QByteArray(2, '\0');
    // The lower ceiling leaves no room to copy a value this large, so the read must fail with an
    // EReadError naming Src.Caption.
    EXPECT_EQ(WithMemoryCeiling(32,
                                [&] {
                                    TStreamedComponent target(nullptr);
                                    try {
                                        Load(bytes, &target);
                                    } catch (const EReadError& e) {
                                        return e.Message().toStdString();
                                    }
                                    return std::string("no error");
                                }),
              "Error reading Src.Caption: Not enough memory for a value of 104857600 bytes");
}

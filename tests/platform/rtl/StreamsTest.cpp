/*
 * Checks the byte streams and the text-encoding helpers. Memory and string streams are checked for
 * seeking, gap filling, truncation and copying, and file streams for their open modes and open or
 * create errors. The helpers are checked for BOM detection, the ANSI fallback and surrogate
 * repair.
 */
#include "platform/rtl/Streams.h"

#include "tests/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Trace: writing "hello" leaves size 5 at position 5. Writing "!" at position 8 grows the size to
// 9. Seek(-4, soEnd) lands on 5 and reads two zeros, then Seek(-6, soCurrent) moves from 7 to 1
// and reads "ell".
TEST(StreamsTest, MemoryStreamReadsWritesAndSeeks)
{
    TMemoryStream s;
    s.WriteBytes("hello");
    EXPECT_EQ(s.Size(), 5);
    EXPECT_EQ(s.Position(), 5);
    s.SetPosition(8);  // writing past the end fills the gap with zeros
    s.WriteBytes("!");
    EXPECT_EQ(s.Data(), QByteArray("hello\0\0\0!", 9));
    s.Seek(-4, soEnd);
    EXPECT_EQ(s.ReadBytes(2), QByteArray("\0\0", 2));
    s.Seek(-6, soCurrent);
    char buf[3];
    s.ReadBuffer(buf, 3);
    EXPECT_EQ(QByteArray(buf, 3), "ell");
    s.SetPosition(8);
    // Only one byte remains after position 8, so asking for 3 throws EReadError instead of
    // returning a short read.
    EXPECT_THROW(s.ReadBuffer(buf, 3), EReadError);
    s.SetSize(2);
    // Shrinking to 2 bytes pulls the position back from 8 to the new end.
    EXPECT_EQ(s.Position(), 2);
    EXPECT_EQ(s.Data(), "he");
    s.Clear();
    EXPECT_EQ(s.Size(), 0);
}

TEST(StreamsTest, CopyFromAndStringStreams)
{
    TStringStream source("Grüße");
    // The two non-ASCII letters take two bytes each, so 5 characters make 7 bytes.
    EXPECT_EQ(source.Size(), 7);  // UTF-8
    source.SetPosition(3);
    TMemoryStream target;
    // Starts copying from offset 0 even though the source sits at position 3.
    EXPECT_EQ(target.CopyFrom(&source, 0), 7);  // 0: the whole source from its start
    EXPECT_EQ(target.Data(), QStringLiteral("Grüße").toUtf8());
    source.SetPosition(0);
    target.Clear();
    // A non-zero count copies from the source's current position, which is 0 here, so only "Gr" is
    // copied.
    target.CopyFrom(&source, 2);
    EXPECT_EQ(target.Data(), "Gr");

    TStringStream wide(QStringLiteral("ab"), teUTF16LE);
    EXPECT_EQ(wide.Bytes(), QByteArray("a\0b\0", 4));
    EXPECT_EQ(wide.DataString(), "ab");
    wide.SetPosition(4);
    // Position 4 is the end of the UTF-16 data, so "c" is appended; reading from position 2 then
    // returns "bc".
    wide.WriteString("c");
    wide.SetPosition(2);
    EXPECT_EQ(wide.ReadString(), "bc");
}

TEST(StreamsTest, FileStreamCreatesOpensAndFails)
{
    QTemporaryDir dir;
    QString path = dir.filePath("data.bin");
    {
        // The inner scopes destroy each stream before the next one opens the same file.
        TFileStream f(path, fmCreate);
        f.WriteBytes("12345");
        EXPECT_EQ(f.Size(), 5);
    }
    {
        TFileStream f(path, fmOpenReadWrite);
        f.Seek(0, soEnd);
        f.WriteBytes("6");
        f.SetPosition(1);
        EXPECT_EQ(f.ReadBytes(2), "23");
    }
    TMemoryStream m;
    m.LoadFromFile(path);
    EXPECT_EQ(m.Data(), "123456");
    m.SaveToFile(dir.filePath("copy.bin"));
    QFile copy(dir.filePath("copy.bin"));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), "123456");

    try {
        // Opening the missing file should throw. FAIL runs only if the constructor returns, and
        // the catch checks that the message starts with the quoted path.
        TFileStream missing(dir.filePath("none.bin"), fmOpenRead);
        FAIL();
    } catch (const EFOpenError& e) {
        EXPECT_TRUE(e.Message().startsWith("Cannot open file \"" + dir.filePath("none.bin") + "\"."));
    }
    // fmCreate fails with EFCreateError when the parent directory is missing, and fmOpenWrite on a
    // missing file fails with EFOpenError.
    EXPECT_THROW(TFileStream(dir.filePath("no/such/dir.bin"), fmCreate), EFCreateError);
    EXPECT_THROW(TFileStream(dir.filePath("none.bin"), fmOpenWrite), EFOpenError);
}

TEST(EncodingTest, ByteOrderMarksAreDetectedAndDropped)
{
    struct Row { QByteArray bytes; int bom; TTextEncoding encoding; };
    // Each row pairs some bytes with their BOM length and encoding. Without a BOM, DetectBOM
    // returns 0 and leaves the encoding at teUTF8.
    const Row rows[] = {
        {QByteArray("\xEF\xBB\xBFx"), 3, teUTF8},
        {QByteArray("\xFF\xFEx\0", 4), 2, teUTF16LE},
        {QByteArray("\xFE\xFF\0x", 4), 2, teUTF16BE},
        {QByteArray("x"), 0, teUTF8},
    };
    for (const Row& row : rows) {
        TTextEncoding found = teUTF8;
        EXPECT_EQ(DetectBOM(row.bytes, found), row.bom);
        EXPECT_EQ(found, row.encoding);
        EXPECT_EQ(DecodeText(row.bytes), "x");
    }
    // A second mark after the first is text and stays.
    EXPECT_EQ(DecodeText(QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFx")), QString(QChar(0xFEFF)) + u'x');
    TTextEncoding used;
    // These bytes are not valid UTF-8, so DecodeText falls back to ANSI and reports teANSI through
    // used.
    EXPECT_EQ(DecodeText(QByteArray("\x93q\x94"), &used), QStringLiteral("\u201Cq\u201D"));
    EXPECT_EQ(used, teANSI);
    EXPECT_EQ(EncodeText(QStringLiteral("\u201Cq\u201D"), teANSI), QByteArray("\x93q\x94"));
    // A lead byte without its continuation byte is invalid UTF-8.
    EXPECT_FALSE(IsValidUtf8(QByteArray("\xC3")));
    EXPECT_TRUE(IsValidUtf8(QByteArray("\xC3\xA9")));
    // UTF-16 surrogates without their partner read as U+FFFD, so the text
    // saves as UTF-8 and reads back the same; a proper pair stays.
    const QString lone = DecodeText(QByteArray("\xFF\xFE\x00\xD8x\0\x00\xDC", 8));
    // The little-endian data holds a lone high surrogate, 'x' and a lone low surrogate, and each
    // lone surrogate becomes U+FFFD.
    EXPECT_EQ(lone, QStringLiteral("\uFFFDx\uFFFD"));
    EXPECT_EQ(DecodeText(EncodeText(lone, teUTF8, false)), lone);
    // The surrogate pair 0xD83D 0xDE00 combines into U+1F600.
    EXPECT_EQ(DecodeText(QByteArray("\xFF\xFE\x3D\xD8\x00\xDE", 6)), QStringLiteral("\U0001F600"));
}

// The packet's text rules, its format settings, "Storage" bytes, files and
// zip entries, without a dataset.

#include "pack/data/PmDataEvents.h"
#include "pack/data/PmDataPacket.h"
#include "pack/data/PmPacketText.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Variant.h"
#include "platform/rtl/Zip.h"
#include "platform/rtl/Zlib.h"
#include "tests/FileSizeLimit.h"
#include "tests/MemoryCeiling.h"
#include "tests/TestSupport.h"
#include "tests/ZeroBombs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace PmData;

namespace {

// A failed open is reported by EXPECT without stopping the test, and the helper then returns empty
// bytes.
QByteArray ReadAll(const QString& FileName)
{
    QFile File(FileName);
    EXPECT_TRUE(File.open(QIODevice::ReadOnly));
    return File.readAll();
}

// ASSERT_TRUE in a void helper returns from the helper only, so the calling test continues.
void WriteAll(const QString& FileName, const QByteArray& Bytes)
{
    QFile File(FileName);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    File.write(Bytes);
}

}  // namespace

// ---- values and lines ----

TEST(PmPacketText, QuotesOnlyWhatNeedsIt)
{
    // A value is quoted only when it holds the delimiter or a line break or begins with the quote.
    // Inside a quoted value the quotes are doubled, so "x with a leading quote becomes three
    // quotes, x, quote. A quote in the middle and surrounding spaces are left as they are.
    struct Case { QString Value, Written; };
    const Case Cases[] = {
        {"abc", "abc"},
        {"", ""},
        {"a,b", "\"a,b\""},
        {"\"x", "\"\"\"x\""},
        {"a\"b", "a\"b"},
        {",x", "\",x\""},
        {"one\r\ntwo", "\"one\r\ntwo\""},
        {"one\ntwo", "\"one\ntwo\""},
        {" padded ", " padded "},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(QuotePacketValue(C.Value, u',', u'"'), C.Written) << C.Value.toStdString();
}

// Every value must survive being quoted, joined and split, for 4 delimiters and 2 quote
// characters. Each is checked between two other values, at the end of a line, and inside a text of
// two records.
TEST(PmPacketText, ValuesRoundTripForEveryDelimiterAndQuote)
{
    const QStringList Values = {"plain", "with,comma", "with;semi", "\"starts quoted", "mid\"quote",
                                "'single'", "tab\there", ",leading delimiter", ";leading",
                                "line\r\nbreak", "lf\nonly", "cr\ronly", "", "\"", "\"\"",
                                "ünïcödé 漢字 😀", "pipe|bar", "trailing,"};
    const QChar Delimiters[] = {u',', u';', u'\t', u'|'};
    const QChar Quotes[] = {u'"', u'\''};
    for (QChar D : Delimiters) {
        for (QChar Q : Quotes) {
            for (const QString& Value : Values) {
                // The value between two others, and at the end of the line.
                QStringList Quoted = {QuotePacketValue("a", D, Q), QuotePacketValue(Value, D, Q),
                                      QuotePacketValue("z", D, Q)};
                const QString Line = JoinPacketValues(Quoted, D, Q);
                EXPECT_EQ(SplitPacketLine(Line, D, Q), (QStringList{"a", Value, "z"}))
                    << "delimiter " << int(D.unicode()) << " quote " << int(Q.unicode()) << " value "
                    << Value.toStdString();

                const QString Last = JoinPacketValues({"a", QuotePacketValue(Value, D, Q)}, D, Q);
                QStringList Read = SplitPacketLine(Last, D, Q);
                // An empty last value disappears, since a line's trailing delimiters are not
                // written.
                if (Value.isEmpty())
                    EXPECT_EQ(Read, QStringList{"a"});  // trailing delimiters are not written
                else
                    EXPECT_EQ(Read, (QStringList{"a", Value})) << Value.toStdString();

                // And as records of a text that holds several of them.
                const QString Text = Line + "\r\n" + Line + "\r\n";
                EXPECT_EQ(SplitPacketRecords(Text, D, Q), (QStringList{Line, Line}));
            }
        }
    }
}

// The reader accepts loose forms: text after a closing quote is dropped, an unclosed quote keeps
// the raw rest, and a trailing delimiter adds no empty value.
TEST(PmPacketText, ReadsTheFormsOtherWritersProduce)
{
    struct Case { QString Line; QStringList Values; };
    const Case Cases[] = {
        {"a,b,c", {"a", "b", "c"}},
        {"a,,c", {"a", "", "c"}},
        {"\"a\"b,c", {"a", "c"}},              // text after the closing quote is dropped
        {"\"abc,def", {"\"abc,def"}},          // never closed: kept as read
        {"\"", {"\""}},                        // a lone quote is a value
        {"\",x", {"\"", "x"}},                 // a lone quote before the delimiter
        {"\"\"", {""}},
        {"\"\"\"\"", {"\""}},
        {"\",x\",y", {",x", "y"}},             // a quoted value beginning with the delimiter
        {"x,\"a\"\"b\"", {"x", "a\"b"}},
        {"a,b,", {"a", "b"}},                  // the line is used up after b
    };
    for (const Case& C : Cases)
        EXPECT_EQ(SplitPacketLine(C.Line, u',', u'"'), C.Values) << C.Line.toStdString();

    // ExtractPacketValue returns the first value unquoted and removes it and its delimiter from
    // Line, so repeated calls walk the line until it is empty.
    QString Line = "first,\"sec,ond\",third";
    EXPECT_EQ(ExtractPacketValue(Line, u',', u'"'), "first");
    EXPECT_EQ(Line, "\"sec,ond\",third");
    EXPECT_EQ(ExtractPacketValue(Line, u',', u'"'), "sec,ond");
    EXPECT_EQ(Line, "third");
    EXPECT_EQ(ExtractPacketValue(Line, u',', u'"'), "third");
    EXPECT_TRUE(Line.isEmpty());
}

// Trailing empty values are dropped and leading ones are kept. A record made only of empty values
// is written as a pair of quotes, so it is not lost as a blank line and reads back as one empty
// value.
TEST(PmPacketText, LinesDropTrailingDelimitersButNeverBecomeEmpty)
{
    EXPECT_EQ(JoinPacketValues({"1", "x", "", ""}, u',', u'"'), "1,x");
    EXPECT_EQ(JoinPacketValues({"", "x", ""}, u';', u'"'), ";x");
    // A record of empty values is written so that reading keeps it.
    const QString Empty = JoinPacketValues({"", "", ""}, u',', u'"');
    EXPECT_EQ(Empty, "\"\"");
    EXPECT_EQ(SplitPacketRecords("h\r\n" + Empty + "\r\n", u',', u'"'), (QStringList{"h", Empty}));
    EXPECT_EQ(SplitPacketLine(Empty, u',', u'"'), QStringList{""});
}

// Records break at CR LF, LF or CR. A blank line between two records is kept as an empty record,
// and an empty text gives no records.
TEST(PmPacketText, RecordsSplitOnlyOutsideQuotes)
{
    EXPECT_EQ(SplitPacketRecords(u"a\r\nb\nc\rd\r\n", u',', u'"'), (QStringList{"a", "b", "c", "d"}));
    EXPECT_EQ(SplitPacketRecords(u"a\r\n\r\nb", u',', u'"'), (QStringList{"a", "", "b"}));
    EXPECT_EQ(SplitPacketRecords(u"", u',', u'"'), QStringList());
    // Line breaks inside quoted values stay exactly as they were.
    EXPECT_EQ(SplitPacketRecords(u"1,\"x\r\ny\"\r\n2,\"p\nq\rr\"\n3,\"\n\"", u',', u'"'),
              (QStringList{"1,\"x\r\ny\"", "2,\"p\nq\rr\"", "3,\"\n\""}));
    // A quote inside an unquoted value does not open anything.
    EXPECT_EQ(SplitPacketRecords(u"a\"b,c\r\nd", u',', u'"'), (QStringList{"a\"b,c", "d"}));
    // Doubled quotes do not close.
    EXPECT_EQ(SplitPacketRecords(u"\"a\"\"\r\nb\"\r\nc", u',', u'"'),
              (QStringList{"\"a\"\"\r\nb\"", "c"}));
    // A quote left open runs to the end of the text, but the text's final
    // line break is no part of it: saving and loading such a record again
    // and again keeps it as it was.
    EXPECT_EQ(SplitPacketRecords(u"a\r\n1,\"open\rx\r\n", u',', u'"'), (QStringList{"a", "1,\"open\rx"}));
    // Only the text's final line break is dropped, so the first LF stays inside the open quote.
    EXPECT_EQ(SplitPacketRecords(u"1,\"open\n\n", u',', u'"'), QStringList{"1,\"open\n"});
    // The unclosed record must come back the same after loading raw storage and then compressed
    // storage.
    TPmDataPacket Packet(nullptr);
    Packet.SetText("Id,Name\r\n1,\"open\r\n");
    const QStringList Records = Packet.ToStringList();
    EXPECT_EQ(Records, (QStringList{"Id,Name", "1,\"open"}));
    for (int Round = 0; Round < 2; ++Round)
        Packet.LoadFromStorage(Packet.SaveToStorage(Round == 1));
    EXPECT_EQ(Packet.ToStringList(), Records);
}

// For each header column MatchPacketHeader gives the index of the field of the same name, ignoring
// case, or -1 for an unknown column. Trailing -1 entries are cut, so a header with no known column
// gives an empty list. A repeated name matches only its first column.
TEST(PmPacketText, HeaderColumnsMatchFieldsByName)
{
    const QStringList Names = {"Id", "Name", "Price"};
    struct Case { QStringList Header; QList<int> Columns; };
    const Case Cases[] = {
        {{"Id", "Name", "Price"}, {0, 1, 2}},
        {{"price", "ID"}, {2, 0}},             // reordered, any case
        {{"Name"}, {1}},                       // a subset
        {{"Extra", "Name"}, {-1, 1}},          // an unknown column is skipped
        {{"Name", "Extra"}, {1}},              // trailing unknown columns disappear
        {{"Nothing", "Known"}, {}},            // no proper fields
        {{"Id", "Id"}, {0}},                   // a repeated column matches once
        {{"Id", "Name", "Price", "More"}, {0, 1, 2}},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(MatchPacketHeader(Names, C.Header), C.Columns) << C.Header.join(',').toStdString();
    // Unknown columns before a known one stay as -1, so the positions still line up.
    EXPECT_EQ(MatchPacketHeader({"A"}, {"X", "Y", "A"}), (QList<int>{-1, -1, 0}));
}

// ---- format settings ----

TEST(PmDataFormat, DefaultsAndRestoringCharacters)
{
    // Setting a null character restores the default delimiter or quote. Fresh settings store
    // neither a decimal separator nor a date format.
    TPmDataFormat Format;
    EXPECT_EQ(Format.Delimiter(), u',');
    EXPECT_EQ(Format.QuoteChar(), u'"');
    EXPECT_TRUE(Format.HeaderRow());
    Format.SetDelimiter(u';');
    Format.SetQuoteChar(u'\'');
    Format.SetDelimiter(QChar());
    Format.SetQuoteChar(QChar());
    EXPECT_EQ(Format.Delimiter(), u',');
    EXPECT_EQ(Format.QuoteChar(), u'"');
    EXPECT_FALSE(Format.IsDecimalSeparatorStored());
    EXPECT_FALSE(Format.IsDateFormatStored());
}

// SetFileNameStored(true) marks the effective settings as stored and fixes them at the
// process-wide values of that moment. A later change to FormatSettings therefore leaves the
// format's date format at the reset default "M/d/yyyy".
TEST(PmDataFormat, FileNamePinsTheEffectiveSettings)
{
    ResetFormatSettings();
    TPmDataFormat Format;
    Format.SetDecimalSeparator(u',');
    Format.SetFileNameStored(true);
    EXPECT_TRUE(Format.IsTimeFormatStored());
    EXPECT_EQ(Format.DecimalSeparator(), u',');
    EXPECT_EQ(Format.DateSeparator(), FormatSettings.DateSeparator);
    EXPECT_EQ(Format.DateFormat(), FormatSettings.ShortDateFormat);
    // Later changes of the process-wide settings no longer reach the format.
    FormatSettings.ShortDateFormat = "dd.MM.yyyy";
    EXPECT_EQ(Format.EffectiveDateFormat(), "M/d/yyyy");
    ResetFormatSettings();
}

// InitDataFormat copies the format into the packet, and a setting left unset takes the locale's
// value. TPmDataFormatScope applies the packet's separators and date format to the process-wide
// FormatSettings and turns NullStrictConvert off. When the scope ends, here through an exception,
// the reset values and the old NullStrictConvert come back.
TEST(PmDataPacket, SwitchesAndRestoresTheProcessWideSettings)
{
    ResetFormatSettings();
    TPmDataFormat Format;
    Format.SetDelimiter(u';');
    Format.SetHeaderRow(false);
    Format.SetDecimalSeparator(u',');
    Format.SetDateSeparator(u'-');
    Format.SetDateFormat("yyyy/MM/dd");
    TPmDataPacket Packet(nullptr);
    Packet.InitDataFormat(&Format);
    EXPECT_EQ(Packet.Delimiter(), u';');
    EXPECT_FALSE(Packet.HeaderRow());
    EXPECT_EQ(Packet.TimeSeparator(), u':');          // the locale's, as no own one was set
    EXPECT_EQ(Packet.TimeFormat(), FormatSettings.LongTimeFormat);

    const bool Strict = NullStrictConvert;
    try {
        TPmDataFormatScope Scope(&Packet);
        EXPECT_EQ(FormatSettings.DecimalSeparator, u',');
        EXPECT_EQ(FormatSettings.DateSeparator, u'-');
        EXPECT_EQ(FormatSettings.ShortDateFormat, "yyyy/MM/dd");
        EXPECT_FALSE(NullStrictConvert);
        throw EConvertError("bad line");
    } catch (const EConvertError&) {
    }
    EXPECT_EQ(FormatSettings.DecimalSeparator, u'.');
    EXPECT_EQ(FormatSettings.DateSeparator, u'/');
    EXPECT_EQ(FormatSettings.ShortDateFormat, "M/d/yyyy");
    EXPECT_EQ(NullStrictConvert, Strict);
}

// Entries are "Name=Other" pairs. A name is found regardless of case, and a name with no entry
// maps to itself.
TEST(PmDataAssign, LooksUpNamesCaseInsensitively)
{
    TPmDataAssign Assign;
    Assign.Add("Name=CustomerName");
    Assign.Add("Id=CustNo");
    EXPECT_EQ(Assign.AssignedName("name"), "CustomerName");
    EXPECT_EQ(Assign.AssignedName("ID"), "CustNo");
    EXPECT_EQ(Assign.AssignedName("Price"), "Price");
}

// ---- "Storage" ----

TEST(PmDataPacket, StorageRoundTripsRawAndCompressed)
{
    // Storage is a 4-byte little-endian length followed by the text. The length is the text's byte
    // count when raw and the negated byte count when compressed. Raw text is Text() as UTF-8.
    TPmDataPacket Packet(nullptr);
    Packet.Add("Id,Name");
    Packet.Add("1,\"multi\r\nline\"");
    Packet.Add("2,Ünïcode 漢");
    for (bool Compress : {false, true}) {
        const QByteArray Bytes = Packet.SaveToStorage(Compress);
        qint32 Length = qFromLittleEndian<qint32>(Bytes.constData());
        EXPECT_EQ(Length, Compress ? -(Bytes.size() - 4) : Bytes.size() - 4);
        if (!Compress) {
            // UTF-8 without a byte-order mark, lines ended by CR LF.
            EXPECT_EQ(Bytes.mid(4), Packet.Text().toUtf8());
            EXPECT_TRUE(Bytes.mid(4).startsWith("Id,Name\r\n"));
        }
        TPmDataPacket Read(nullptr);
        Read.LoadFromStorage(Bytes);
        EXPECT_EQ(Read.ToStringList(), Packet.ToStringList());
    }
    TPmDataPacket Empty(nullptr);
    Empty.Add("kept");
    // A length of 0 leaves the packet's lines as they were instead of clearing them.
    Empty.LoadFromStorage(QByteArray(4, '\0'));  // length 0 loads nothing
    EXPECT_EQ(Empty.ToStringList(), QStringList{"kept"});
}

TEST(PmDataPacket, StorageReadsAByteOrderMark)
{
    // Storage text may begin with a byte-order mark; here the text is UTF-16LE, prefixed with its
    // byte length.
    QByteArray Text = EncodeText("A,B\r\n1,ü\r\n", teUTF16LE, true);
    QByteArray Bytes(4, '\0');
    qToLittleEndian<qint32>(Text.size(), Bytes.data());
    TPmDataPacket Packet(nullptr);
    Packet.LoadFromStorage(Bytes + Text);
    EXPECT_EQ(Packet.ToStringList(), (QStringList{"A,B", "1,ü"}));

    // A text that itself begins with that character keeps it, in every
    // place a packet is kept.
    Packet.Clear();
    // A U+FEFF that belongs to the first record is data. It must survive raw and compressed
    // storage, a file and a zip entry, and not be taken for a mark.
    Packet.Add(QString(QChar(0xFEFF)) + "A,B");
    for (bool Compress : {false, true}) {
        TPmDataPacket Back(nullptr);
        Back.LoadFromStorage(Packet.SaveToStorage(Compress));
        EXPECT_EQ(Back.ToStringList(), Packet.ToStringList());
    }
    QTemporaryDir Dir;
    TPmDataPacket FromFile(nullptr), FromZip(nullptr);
    Packet.SaveToFile(Dir.filePath("packet.txt"));
    FromFile.LoadFromFile(Dir.filePath("packet.txt"));
    EXPECT_EQ(FromFile.ToStringList(), Packet.ToStringList());
    Packet.SaveToZipFile(Dir.filePath("packets.zip"), "Parts.txt");
    FromZip.LoadFromZipFile(Dir.filePath("packets.zip"), "Parts.txt");
    EXPECT_EQ(FromZip.ToStringList(), Packet.ToStringList());
}

TEST(PmDataPacket, CorruptStorageIsAClearErrorAndChangesNothing)
{
    // Skipped where no memory ceiling can be set.
    PM_SKIP_WITHOUT_MEMORY_CEILING();
    TPmDataPacket Source(nullptr);
    for (int I = 0; I < 50; ++I)
        Source.Add(QStringLiteral("%1,some text of line %1").arg(I));
    const QByteArray Raw = Source.SaveToStorage(false);
    const QByteArray Packed = Source.SaveToStorage(true);

    // Builds a 4-byte little-endian length, as storage begins with one.
    auto LengthPrefix = [](qint32 Length) {
        QByteArray Bytes(4, '\0');
        qToLittleEndian(Length, Bytes.data());
        return Bytes;
    };
    QByteArray Damaged = Packed;
    // Changes some bits of one byte in the middle of the compressed stream.
    Damaged[Damaged.size() / 2] = char(Damaged[Damaged.size() / 2] ^ 0x5A);
    const QByteArray Cases[] = {
        Raw.left(Raw.size() - 10),                  // raw text cut short
        Packed.left(Packed.size() - 10),            // compressed text cut short
        LengthPrefix(-5) + "abcde",                 // not a zlib stream
        Damaged,                                    // a flipped byte inside the stream
        LengthPrefix(0x7FFFFFFF) + "abc",           // a huge length with nothing behind it
        LengthPrefix(qint32(0x80000000)) + "abc",   // the length that has no magnitude
        QByteArray("\x01\x00", 2),                  // not even a length
        LengthPrefix(-int(Packed.size() - 4)) + Packed.mid(4, 2),
    };
    for (const QByteArray& Bytes : Cases) {
        TPmDataPacket Packet(nullptr);
        Packet.Add("unchanged");
        // Each bad input raises an Exception and leaves the packet's single line in place.
        EXPECT_THROW(Packet.LoadFromStorage(Bytes), Exception) << Bytes.toHex().left(40).toStdString();
        EXPECT_EQ(Packet.ToStringList(), QStringList{"unchanged"});
    }
}

// What loading a packet from "Storage" bytes, straight or through the
// component stream of a dataset named Data1, gives under a tight memory
// ceiling: the error, with the packet checked unchanged.
std::string StorageUnderCeiling(const QByteArray& Storage, bool ThroughStream, long Megabytes)
{
    // Runs under a memory ceiling of the given megabytes and returns the EReadError message, or
    // "no error". It adds " (the packet changed)" when the packet no longer holds just its one
    // line.
    return WithMemoryCeiling(Megabytes, [&] {
        TPmData Data(nullptr);
        Data.SetName("Data1");
        Data.DataPacket()->Add("unchanged");
        std::string Message = "no error";
        try {
            if (ThroughStream) {
                QByteArray Bytes("TPF0\x07TPmData\x05" "Data1\x12" "DataPacket.Storage\x0A");
                const qint32 Size = qint32(Storage.size());
                // The property value is Storage's size as 4 bytes followed by Storage, and two
                // zero bytes end the stream.
                Bytes += QByteArray(reinterpret_cast<const char*>(&Size), 4) + Storage + QByteArray(2, '\0');
                TBytesStream Stream(Bytes);
                ReadComponent(&Stream, &Data);
            } else {
                Data.DataPacket()->LoadFromStorage(Storage);
            }
        } catch (const EReadError& E) {
            Message = E.Message().toStdString();
        }
        if (Data.DataPacket()->ToStringList() != QStringList{"unchanged"})
            Message += " (the packet changed)";
        return Message;
    });
}

// A 43-byte stream once asked for 2 GB, and a 2 MB value inflating to 2.2 GB
// doubled its buffer without end: both are clear errors now, naming the
// property when read with the component, and allocate nothing large.
TEST(PmDataPacket, StorageSizesAreCheckedAndInflatingStopsAtTheLimit)
{
    PM_SKIP_WITHOUT_MEMORY_CEILING();
    // The stream ends with a length prefix for the property. The expected message shows that it
    // claims 2147483647 bytes with none left, and under a 64 MB ceiling this must fail without
    // allocating them.
    const QByteArray Huge("TPF0\x07TPmData\x05" "Data1\x12" "DataPacket.Storage\x0A\xFF\xFF\xFF\x7F");
    EXPECT_EQ(WithMemoryCeiling(64,
                                [&] {
                                    TPmData Data(nullptr);
                                    TBytesStream Stream(Huge);
                                    try {
                                        ReadComponent(&Stream, &Data);
                                    } catch (const EReadError& E) {
                                        return E.Message().toStdString();
                                    }
                                    return std::string("no error");
                                }),
              "Error reading Data1.DataPacket.Storage: Invalid stream format: a value of 2147483647 bytes where 0 "
              "remain");

    const QByteArray Bomb = ZlibZeroBomb(2200);
    QByteArray Storage(4, '\0');
    // The negated length marks the bomb as compressed storage.
    qToLittleEndian<qint32>(-qint32(Bomb.size()), Storage.data());
    Storage += Bomb;
    // 16 << 20 is the 16777216-byte limit the messages name. Read through the component stream,
    // the same error is prefixed with the property's path.
    TReadLimitScope Limit(16 << 20);
    const std::string Inflates = "Compressed data packet storage: Decompression error: the data inflates to more "
                                 "than the limit of 16777216 bytes for one value read into memory";
    EXPECT_EQ(StorageUnderCeiling(Storage, false, 96), Inflates);
    EXPECT_EQ(StorageUnderCeiling(Storage, true, 96), "Error reading Data1.DataPacket.Storage: " + Inflates);
    // With a limit of 1 << 20 (1048576) bytes, the compressed bytes alone exceed it, so the
    // storage is refused before inflating and the message gives their size.
    SetMaxReadSize(1 << 20);
    EXPECT_EQ(StorageUnderCeiling(Storage, false, 64),
              "Data packet storage holds " + std::to_string(Bomb.size())
                  + " bytes, more than the limit of 1048576 bytes for one value read into memory");
}

TEST(PmDataPacket, AFileLargerThanTheReadLimitIsRefused)
{
    QTemporaryDir Dir;
    const QString Name = Dir.filePath("big.txt");
    // The file holds 5 + (2 << 20) = 2097157 bytes, the count the message reports, which is over
    // the 1048576-byte limit set next.
    WriteAll(Name, QByteArray("A,B\r\n") + QByteArray(2 << 20, 'x'));
    TReadLimitScope Limit(1 << 20);
    TPmDataPacket Packet(nullptr);
    Packet.Add("unchanged");
    try {
        Packet.LoadFromFile(Name);
        FAIL();
    } catch (const EReadError& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("Data packet file '%1' holds 2097157 bytes, more than the limit of "
                                              "1048576 bytes for one value read into memory")
                                   .arg(Name));
    }
    EXPECT_EQ(Packet.ToStringList(), QStringList{"unchanged"});
}

// ---- files and zip entries ----

TEST(PmDataPacket, FilesAreUtf8WithoutMarkAndReadAnyMark)
{
    // Saved files are UTF-8 with no mark, and each record ends with CR LF while an LF inside a
    // quoted value stays as it is. Loading accepts files with a UTF-8, UTF-16LE or UTF-16BE mark.
    QTemporaryDir Dir;
    const QString Name = Dir.filePath("packet.txt");
    TPmDataPacket Packet(nullptr);
    Packet.Add("Name,Note");
    Packet.Add("Zoë 漢字 😀,\"two\nlines\"");
    Packet.SaveToFile(Name);
    const QByteArray Bytes = ReadAll(Name);
    EXPECT_FALSE(Bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(Bytes, QByteArray("Name,Note\r\nZo\xC3\xAB \xE6\xBC\xA2\xE5\xAD\x97 \xF0\x9F\x98\x80,\"two\nlines\"\r\n"));

    TPmDataPacket Read(nullptr);
    Read.LoadFromFile(Name);
    EXPECT_EQ(Read.ToStringList(), Packet.ToStringList());

    for (TTextEncoding Encoding : {teUTF8, teUTF16LE, teUTF16BE}) {
        WriteAll(Name, EncodeText("A,B\r\nä,\"x\r\ny\"\r\n", Encoding, true));
        Read.LoadFromFile(Name);
        EXPECT_EQ(Read.ToStringList(), (QStringList{"A,B", "ä,\"x\r\ny\""})) << int(Encoding);
    }
}

// The file size cap lets each save write only 64 bytes past the old file's size. The plain save
// raises EWriteError and the zip save EZipError. Both old files stay byte for byte, and no extra
// file, hidden ones included, is left in the folder.
TEST(PmDataPacket, SavingWithoutRoomRaisesAndKeepsTheOldFile)
{
    QTemporaryDir Dir;
    const QString Name = Dir.filePath("packet.txt");
    const QString Zip = Dir.filePath("packets.zip");
    TPmDataPacket Packet(nullptr);
    Packet.Add("Name");
    Packet.Add("old");
    Packet.SaveToFile(Name);
    Packet.SaveToZipFile(Zip, "Parts.txt");
    const QByteArray OldFile = ReadAll(Name), OldZip = ReadAll(Zip);
    for (int i = 0; i < 200; ++i)
        Packet.Add(QStringLiteral("record %1 with text enough to fill the room left").arg(i));
    EXPECT_EQ(RunWithFileSizeLimit(rlim_t(OldFile.size() + 64), [&] { Packet.SaveToFile(Name); }), "EWriteError");
    EXPECT_EQ(RunWithFileSizeLimit(rlim_t(OldZip.size() + 64), [&] { Packet.SaveToZipFile(Zip, "Parts.txt"); }),
              "EZipError");
    EXPECT_EQ(ReadAll(Name), OldFile);
    EXPECT_EQ(ReadAll(Zip), OldZip);
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

// With no archive, FileExistsInZipFile is false and loading does nothing. A save under a name that
// differs only in case adds a new entry rather than replacing one, and the second entry is
// deflated. Lookup ignores case and finds the newest match, "second". A missing entry leaves the
// packet unchanged.
TEST(PmDataPacket, ZipEntriesKeepOlderOnesAndTheNewestWins)
{
    QTemporaryDir Dir;
    const QString Zip = Dir.filePath("data.zip");
    TPmDataPacket Packet(nullptr);
    EXPECT_FALSE(Packet.FileExistsInZipFile(Zip, "Parts.txt"));
    Packet.LoadFromZipFile(Zip, "Parts.txt");  // no archive: nothing happens
    EXPECT_EQ(Packet.Count(), 0);

    Packet.Add("first");
    Packet.SaveToZipFile(Zip, "Parts.txt");
    Packet.Clear();
    Packet.Add("second");
    Packet.SaveToZipFile(Zip, "PARTS.TXT");
    Packet.Clear();
    Packet.Add("other");
    Packet.SaveToZipFile(Zip, "Orders.txt");

    TZipFile Archive;
    Archive.Open(Zip, zmRead);
    EXPECT_EQ(Archive.FileNames(), (QStringList{"Parts.txt", "PARTS.TXT", "Orders.txt"}));
    EXPECT_EQ(Archive.FileInfo(1).CompressionMethod, zcDeflate);
    Archive.Close();

    EXPECT_TRUE(Packet.FileExistsInZipFile(Zip, "parts.txt"));
    EXPECT_FALSE(Packet.FileExistsInZipFile(Zip, "Missing.txt"));
    Packet.LoadFromZipFile(Zip, "parts.TXT");
    EXPECT_EQ(Packet.ToStringList(), QStringList{"second"});
    Packet.LoadFromZipFile(Zip, "Missing.txt");  // no entry: the packet stays
    EXPECT_EQ(Packet.ToStringList(), QStringList{"second"});
}

// Saving an entry into a file that is not an archive raises. The file keeps its bytes, and no
// other file is left in the folder.
TEST(PmDataPacket, AFailedZipSaveLeavesTheFileAsItWas)
{
    QTemporaryDir Dir;
    const QString Zip = Dir.filePath("broken.zip");
    const QByteArray NotAZip = "this is not an archive, and it must survive";
    WriteAll(Zip, NotAZip);
    TPmDataPacket Packet(nullptr);
    Packet.Add("x");
    EXPECT_THROW(Packet.SaveToZipFile(Zip, "x.txt"), Exception);
    EXPECT_EQ(ReadAll(Zip), NotAZip);
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList{"broken.zip"});
}

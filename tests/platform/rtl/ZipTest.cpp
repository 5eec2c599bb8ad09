// Zip and zlib.
//
// Fixtures in tests/data/rtl, made with Python's standard zipfile module:
//   standard.zip  - "readme.txt" (deflated, 32-byte line 20 times), "data/" (folder entry),
//                   "data/numbers.csv" (deflated, lines "i;i*i" for i = 0..199),
//                   "stored.bin" (stored, bytes 0..255), "Grüße.txt" (UTF-8 name, "Umlaut name").
//   samename.zip  - "Orders.txt" ("old version"), "Other.txt" ("other"),
//                   "ORDERS.TXT" ("new version"), in that order.
//   descriptor.zip - "first.txt" ("first entry " 50 times) and "second.txt" ("second"),
//                   deflated, written to a stream that cannot seek, so that the sizes
//                   follow each entry's data in a data descriptor (flag bit 3).
// and made with the zip tool (zip -X -P secret encrypted.zip secret.txt; zip -X encrypted.zip plain.txt):
//   encrypted.zip - "secret.txt" (deflated, encrypted with password "secret", lines
//                   "secret line i" for i = 0..39, data descriptor), "plain.txt" ("plain text\n", stored).
// For example:
//   with zipfile.ZipFile('samename.zip', 'w') as z:
//       z.writestr(zipfile.ZipInfo('Orders.txt', date_time=(2024,1,1,0,0,0)), 'old version',
//                  compress_type=zipfile.ZIP_DEFLATED)
//       ...

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Zip.h"
#include "platform/rtl/Zlib.h"

#include "tests/MemoryCeiling.h"
#include "tests/TestSupport.h"
#include "tests/ZeroBombs.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString Fixture(const char* name)
{
    return QStringLiteral(PM_TEST_DATA_DIR "/rtl/") + QLatin1String(name);
}

QByteArray FileBytes(const QString& fileName)
{
    QFile f(fileName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteBytes(const QString& fileName, const QByteArray& bytes)
{
    QFile f(fileName);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

void Put16(QByteArray& b, quint16 v)
{
    b += char(v & 0xFF);
    b += char(v >> 8);
}

void Put32(QByteArray& b, quint32 v)
{
    Put16(b, quint16(v & 0xFFFF));
    Put16(b, quint16(v >> 16));
}

// An archive of one deflated entry whose header states the given sizes and checksum.
QByteArray OneEntryArchive(const QByteArray& name, const QByteArray& deflated, quint32 crc, quint32 size)
{
    QByteArray zip;
    Put32(zip, 0x04034b50);
    for (quint16 v : {20, 0, 8, 0, 0})  // version, flags, method, time, date
        Put16(zip, v);
    Put32(zip, crc);
    Put32(zip, quint32(deflated.size()));
    Put32(zip, size);
    Put16(zip, quint16(name.size()));
    Put16(zip, 0);
    zip += name + deflated;
    const quint32 cdOffset = quint32(zip.size());
    Put32(zip, 0x02014b50);
    for (quint16 v : {20, 20, 0, 8, 0, 0})
        Put16(zip, v);
    Put32(zip, crc);
    Put32(zip, quint32(deflated.size()));
    Put32(zip, size);
    for (quint16 v : {quint16(name.size()), quint16(0), quint16(0), quint16(0), quint16(0)})
        Put16(zip, v);
    Put32(zip, 0);  // external attributes
    Put32(zip, 0);  // local header offset
    zip += name;
    const quint32 cdSize = quint32(zip.size()) - cdOffset;
    Put32(zip, 0x06054b50);
    for (quint16 v : {0, 0, 1, 1})
        Put16(zip, v);
    Put32(zip, cdSize);
    Put32(zip, cdOffset);
    Put16(zip, 0);
    return zip;
}

// The CRC-32 of n MiB of zeros.
quint32 ZeroCrc(qint64 mebibytes)
{
    const QByteArray zeros(1 << 20, '\0');
    const uLong one = crc32(0, reinterpret_cast<const Bytef*>(zeros.constData()), uInt(zeros.size()));
    uLong crc = 0;
    for (qint64 i = 0; i < mebibytes; ++i)
        crc = crc32_combine(crc, one, zeros.size());
    return quint32(crc);
}

// What reading the entry gives under a tight memory ceiling: its size, or the error.
std::string ReadUnderCeiling(const QString& archive, long megabytes)
{
    return WithMemoryCeiling(megabytes, [&] {
        try {
            TZipFile zip;
            zip.Open(archive, zmRead);
            return std::to_string(zip.Read(0).size());
        } catch (const EZipError& e) {
            return e.Message().toStdString();
        }
    });
}

} // namespace

TEST(Zlib, RoundTripAndZlibFraming)
{
    QByteArray text;
    for (int i = 0; i < 1000; ++i)
        text += "line " + QByteArray::number(i) + "\r\n";
    const QByteArray packed = ZCompress(text);
    ASSERT_GE(packed.size(), 6);
    EXPECT_EQ(quint8(packed[0]), 0x78);                            // deflate, 32K window
    EXPECT_EQ((quint8(packed[0]) * 256 + quint8(packed[1])) % 31, 0);  // zlib header check
    EXPECT_LT(packed.size(), text.size() / 4);
    EXPECT_EQ(ZDecompress(packed), text);
    EXPECT_EQ(ZDecompress(ZCompress(QByteArray())), QByteArray());
}

TEST(Zlib, DamagedInputIsAClearError)
{
    const QByteArray packed = ZCompress(QByteArray(5000, 'x') + "tail");
    QByteArray corrupt = packed;
    corrupt[packed.size() / 2] = char(corrupt[packed.size() / 2] ^ 0x55);
    QByteArray badChecksum = packed;
    badChecksum[packed.size() - 1] = char(badChecksum[packed.size() - 1] ^ 1);
    const QByteArray cases[] = {
        packed.left(packed.size() - 3),  // truncated
        packed.left(2),
        QByteArray("not zlib at all"),
        QByteArray(),
        corrupt,
        badChecksum,
        packed + "extra",
    };
    for (const QByteArray& bad : cases)
        EXPECT_THROW(ZDecompress(bad), EZlibError) << bad.size();
}

TEST(Zip, ReadsAnArchiveMadeByAStandardTool)
{
    TZipFile zip;
    zip.Open(Fixture("standard.zip"), zmRead);
    EXPECT_EQ(zip.FileNames(), (QStringList{QStringLiteral("readme.txt"), QStringLiteral("data/"),
                                            QStringLiteral("data/numbers.csv"), QStringLiteral("stored.bin"),
                                            QStringLiteral("Grüße.txt")}));
    EXPECT_EQ(zip.Read(QStringLiteral("readme.txt")), QByteArray("Hello from a standard zip tool.\n").repeated(20));
    QByteArray numbers;
    for (int i = 0; i < 200; ++i)
        numbers += QByteArray::number(i) + ';' + QByteArray::number(i * i) + '\n';
    EXPECT_EQ(zip.Read(QStringLiteral("data/numbers.csv")), numbers);
    QByteArray all(256, '\0');
    for (int i = 0; i < 256; ++i)
        all[i] = char(i);
    EXPECT_EQ(zip.FileInfo(3).CompressionMethod, zcStored);
    EXPECT_EQ(zip.Read(3), all);
    EXPECT_EQ(zip.Read(QStringLiteral("Grüße.txt")), QByteArray("Umlaut name"));
    EXPECT_EQ(zip.Read(1), QByteArray());
    EXPECT_EQ(zip.IndexOf(QStringLiteral("README.TXT")), -1);
    EXPECT_EQ(zip.IndexOf(QStringLiteral("README.TXT"), Qt::CaseInsensitive), 0);
    EXPECT_THROW(zip.Read(QStringLiteral("missing.txt")), EZipError);
    EXPECT_THROW(zip.Add("x", QStringLiteral("x.txt")), EZipError);  // opened for reading
    EXPECT_TRUE(TZipFile::IsValid(Fixture("standard.zip")));
    EXPECT_FALSE(TZipFile::IsValid(Fixture("missing.zip")));
}

TEST(Zip, LaterEntryOfTheSameNameIsFound)
{
    TZipFile zip;
    zip.Open(Fixture("samename.zip"), zmRead);
    EXPECT_EQ(zip.FileCount(), 3);
    EXPECT_EQ(zip.LastIndexOf(QStringLiteral("orders.txt")), 2);
    EXPECT_EQ(zip.Read(zip.LastIndexOf(QStringLiteral("Orders.txt"))), QByteArray("new version"));
    EXPECT_EQ(zip.Read(QStringLiteral("Orders.txt")), QByteArray("old version"));  // exact name, first
    EXPECT_EQ(zip.LastIndexOf(QStringLiteral("Orders.txt"), Qt::CaseSensitive), 0);
}

TEST(Zip, UpdateKeepsOlderEntriesAndTheOriginalBytes)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("copy.zip"));
    ASSERT_TRUE(QFile::copy(Fixture("samename.zip"), name));
    {
        TZipFile zip;
        zip.Open(name, zmReadWrite);
        zip.Add("newest version", QStringLiteral("orders.txt"));
        zip.Add(QByteArray(10000, 'z'), QStringLiteral("big.txt"), zcStored);
        zip.Close();
    }
    TZipFile zip;
    zip.Open(name, zmRead);
    EXPECT_EQ(zip.FileNames(), (QStringList{QStringLiteral("Orders.txt"), QStringLiteral("Other.txt"),
                                            QStringLiteral("ORDERS.TXT"), QStringLiteral("orders.txt"),
                                            QStringLiteral("big.txt")}));
    EXPECT_EQ(zip.Read(0), QByteArray("old version"));
    EXPECT_EQ(zip.Read(zip.LastIndexOf(QStringLiteral("ORDERS.txt"))), QByteArray("newest version"));
    EXPECT_EQ(zip.FileInfo(3).CompressionMethod, zcDeflate);
    EXPECT_EQ(zip.Read(4), QByteArray(10000, 'z'));
    // The copied entries keep their dates and compressed bytes.
    TZipFile original;
    original.Open(Fixture("samename.zip"), zmRead);
    EXPECT_EQ(zip.FileInfo(2).ModifiedDateTime, original.FileInfo(2).ModifiedDateTime);
    EXPECT_EQ(zip.FileInfo(2).CompressedSize, original.FileInfo(2).CompressedSize);
}

TEST(Zip, CreateWriteAndOpenInAStandardTool)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("new.zip"));
    QByteArray packet;
    for (int i = 0; i < 300; ++i)
        packet += "Name,Value\r\n\"Smith, J\"," + QByteArray::number(i) + "\r\n";
    {
        TZipFile zip;
        zip.Open(name, zmWrite);
        zip.Add(packet, QStringLiteral("Customer.txt"));
        zip.Add(QByteArray(), QStringLiteral("Empty.txt"));
        zip.Add("ü", QStringLiteral("Übersicht.txt"));
    }  // the destructor closes and writes
    TZipFile zip;
    zip.Open(name, zmRead);
    EXPECT_EQ(zip.FileCount(), 3);
    EXPECT_EQ(zip.Read(QStringLiteral("Customer.txt")), packet);
    EXPECT_EQ(zip.Read(QStringLiteral("Empty.txt")), QByteArray());
    EXPECT_EQ(zip.FileNames().last(), QStringLiteral("Übersicht.txt"));
    zip.Close();

    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        GTEST_SKIP() << "python3 not found: the standard-tool check is skipped";
    QProcess p;
    p.start(python, {QStringLiteral("-c"),
                     QStringLiteral("import sys, zipfile\n"
                                    "z = zipfile.ZipFile(sys.argv[1])\n"
                                    "assert z.testzip() is None\n"
                                    "print('|'.join('%s:%d' % (i.filename, len(z.read(i))) for i in z.infolist()))"),
                     name});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).trimmed(),
              QStringLiteral("Customer.txt:%1|Empty.txt:0|Übersicht.txt:2").arg(packet.size()));
}

TEST(Zip, EntriesWithDataDescriptorsReadAndSurviveAnUpdate)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("d.zip"));
    ASSERT_TRUE(QFile::copy(Fixture("descriptor.zip"), name));
    QFile::setPermissions(name, QFile::ReadOwner | QFile::WriteOwner);
    {
        TZipFile zip;
        zip.Open(name, zmReadWrite);
        EXPECT_EQ(zip.FileInfo(0).Flag & 0x0008, 0x0008);
        EXPECT_EQ(zip.Read(0), QByteArray("first entry ").repeated(50));
        zip.Add("third", QStringLiteral("third.txt"));
    }
    TZipFile zip;
    zip.Open(name, zmRead);
    EXPECT_EQ(zip.FileCount(), 3);
    EXPECT_EQ(zip.Read(QStringLiteral("first.txt")), QByteArray("first entry ").repeated(50));
    EXPECT_EQ(zip.Read(QStringLiteral("second.txt")), QByteArray("second"));
    EXPECT_EQ(zip.Read(QStringLiteral("third.txt")), QByteArray("third"));
}

TEST(Zip, AnUpdateCopiesEncryptedEntriesUnchanged)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("e.zip"));
    ASSERT_TRUE(QFile::copy(Fixture("encrypted.zip"), name));
    QFile::setPermissions(name, QFile::ReadOwner | QFile::WriteOwner);
    const QByteArray before = FileBytes(name);
    {
        TZipFile zip;
        zip.Open(name, zmReadWrite);
        EXPECT_EQ(zip.FileInfo(0).Flag & 0x0009, 0x0009);  // encrypted, with a data descriptor
        EXPECT_THROW(zip.Read(0), EZipError);
        zip.Add("added", QStringLiteral("added.txt"));
        zip.Close();
    }
    // The old entries' local records (header, data, descriptor) are the same bytes.
    const QByteArray after = FileBytes(name);
    const qsizetype oldRecords = before.indexOf(QByteArray("PK\x01\x02", 4));
    ASSERT_GT(oldRecords, 0);
    EXPECT_EQ(after.left(oldRecords), before.left(oldRecords));
    TZipFile zip;
    zip.Open(name, zmRead);
    EXPECT_EQ(zip.FileNames(), QStringList({"secret.txt", "plain.txt", "added.txt"}));
    EXPECT_EQ(zip.FileInfo(0).Flag, 0x0009);
    EXPECT_EQ(zip.Read(QStringLiteral("plain.txt")), "plain text\n");

    const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
    if (unzip.isEmpty())
        GTEST_SKIP() << "unzip not found: the standard-tool check is skipped";
    QProcess p;
    p.start(unzip, {QStringLiteral("-P"), QStringLiteral("secret"), QStringLiteral("-p"), name,
                    QStringLiteral("secret.txt")});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QByteArray expected;
    for (int i = 0; i < 40; ++i)
        expected += "secret line " + QByteArray::number(i) + "\n";
    EXPECT_EQ(p.readAllStandardOutput(), expected);
}

TEST(Zip, FailuresLeaveTheArchiveIntactAndAreClear)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("a.zip"));
    ASSERT_TRUE(QFile::copy(Fixture("samename.zip"), name));
    QFile::setPermissions(name, QFile::ReadOwner | QFile::WriteOwner);
    const QByteArray before = FileBytes(name);

    // A damaged entry: reading it fails, the listing still works.
    QByteArray damaged = before;
    damaged[45] = char(damaged[45] ^ 0xFF);  // inside the first entry's compressed data
    const QString damagedName = dir.filePath(QStringLiteral("damaged.zip"));
    WriteBytes(damagedName, damaged);
    {
        TZipFile zip;
        zip.Open(damagedName, zmRead);
        EXPECT_EQ(zip.FileCount(), 3);
        EXPECT_THROW(zip.Read(0), EZipError);
        EXPECT_EQ(zip.Read(2), QByteArray("new version"));
    }
    // Not an archive, truncated, missing.
    const QString junk = dir.filePath(QStringLiteral("junk.zip"));
    WriteBytes(junk, "this is not a zip archive at all, just text");
    const QString cut = dir.filePath(QStringLiteral("cut.zip"));
    WriteBytes(cut, before.left(before.size() - 30));
    for (const QString& bad : {junk, cut, dir.filePath(QStringLiteral("none.zip"))}) {
        TZipFile zip;
        EXPECT_THROW(zip.Open(bad, zmRead), EZipError) << bad.toStdString();
        EXPECT_EQ(zip.Mode(), zmClosed);
    }
    // A write that cannot complete (the folder became read-only) raises and
    // leaves the old archive byte for byte.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    const bool folderLocked = !QFile(dir.filePath(QStringLiteral("probe"))).open(QIODevice::WriteOnly);
    if (folderLocked) {
        TZipFile zip;
        zip.Open(name, zmReadWrite);
        zip.Add("x", QStringLiteral("x.txt"));
        EXPECT_THROW(zip.Close(), Exception);
        EXPECT_EQ(zip.Mode(), zmClosed);
        EXPECT_EQ(FileBytes(name), before);
    }
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Compressed data that truly inflates to gigabytes: inflating stops at the
// read limit (1 GiB unless a program sets it) with a clear error, and memory
// that runs out before it is an EZlibError too.
TEST(Zlib, InflatingStopsAtTheReadLimit)
{
    PM_SKIP_WITHOUT_MEMORY_CEILING();
    EXPECT_EQ(MaxReadSize(), Int64(1) << 30);
    const QByteArray bomb = ZlibZeroBomb(2200);  // 2.2 GB of zeros
    EXPECT_LT(bomb.size(), 3 << 20);
    {
        TReadLimitScope limit(16 << 20);
        EXPECT_EQ(ZDecompress(ZlibZeroBomb(8)), QByteArray(8 << 20, '\0'));
        EXPECT_EQ(WithMemoryCeiling(96,
                                    [&] {
                                        try {
                                            ZDecompress(bomb);
                                        } catch (const EZlibError& e) {
                                            return e.Message().toStdString();
                                        }
                                        return std::string("no error");
                                    }),
                  "Decompression error: the data inflates to more than the limit of 16777216 bytes for one "
                  "value read into memory");
    }
    EXPECT_EQ(WithMemoryCeiling(64,
                                [&] {
                                    try {
                                        ZDecompress(bomb);
                                    } catch (const EZlibError& e) {
                                        return e.Message().toStdString();
                                    }
                                    return std::string("no error");
                                }),
              "Decompression error: out of memory");
}

// The last step of the inflate buffer to the read limit allocates what it
// needs, not the next power of two, so a bomb stops at the limit within 1.1
// times the limit of memory, where it took twice the limit (2 GiB at the
// default 1 GiB). A 64 MiB limit keeps the test quick; the sizing is the same.
TEST(Zlib, ReachingTheReadLimitTakesLittleMoreThanTheLimit)
{
    PM_SKIP_WITHOUT_MEMORY_CEILING();
    TReadLimitScope limit(64 << 20);
    const QByteArray bomb = ZlibZeroBomb(80);
    EXPECT_EQ(WithMemoryCeiling(70,
                                [&] {
                                    try {
                                        ZDecompress(bomb);
                                    } catch (const EZlibError& e) {
                                        return e.Message().toStdString();
                                    }
                                    return std::string("no error");
                                }),
              "Decompression error: the data inflates to more than the limit of 67108864 bytes for one "
              "value read into memory");
}

// A 2 MB archive whose entry truly holds 2.2 GB is refused by its stated size
// before anything is inflated; an entry that states less than it holds stops
// at what it states.
TEST(Zip, AnEntryPastTheReadLimitIsRefusedByName)
{
    PM_SKIP_WITHOUT_MEMORY_CEILING();
    QTemporaryDir dir;
    const QByteArray bomb = RawZeroBomb(2200);
    const QString honest = dir.filePath(QStringLiteral("honest.zip"));
    WriteBytes(honest, OneEntryArchive("zeros.bin", bomb, ZeroCrc(2200), quint32(2200) << 20));
    EXPECT_EQ(ReadUnderCeiling(honest, 64),
              QStringLiteral("Zip entry 'zeros.bin' in '%1' holds 2306867200 bytes, more than the limit of "
                             "1073741824 bytes for one value read into memory")
                  .arg(honest)
                  .toStdString());
    const QString lying = dir.filePath(QStringLiteral("lying.zip"));
    WriteBytes(lying, OneEntryArchive("zeros.bin", bomb, ZeroCrc(1), 1 << 20));
    EXPECT_EQ(ReadUnderCeiling(lying, 64), "Corrupt zip entry 'zeros.bin': Decompression error: more data than expected");

    // Real data under the limit reads; the same entry past a lowered limit does not.
    const QString small = dir.filePath(QStringLiteral("small.zip"));
    WriteBytes(small, OneEntryArchive("zeros.bin", RawZeroBomb(24), ZeroCrc(24), 24 << 20));
    EXPECT_EQ(ReadUnderCeiling(small, 256), std::to_string(24 << 20));
    TReadLimitScope limit(8 << 20);
    EXPECT_EQ(ReadUnderCeiling(small, 64),
              QStringLiteral("Zip entry 'zeros.bin' in '%1' holds 25165824 bytes, more than the limit of "
                             "8388608 bytes for one value read into memory")
                  .arg(small)
                  .toStdString());
}

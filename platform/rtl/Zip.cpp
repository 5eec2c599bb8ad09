/*
 * Reads and writes zip archives. Open loads the central directory into FEntries and keeps the file
 * open in FSource, so that entry data is read only when asked for. Read finds an entry's data
 * through its local header, inflates it if needed and checks its size and CRC. Add compresses its
 * data at once and appends a pending entry that is held in memory. Close runs WriteArchive, which
 * copies old entries out of FSource, writes the pending ones, then writes a new central directory
 * and end record; only after that does it reset the object's state.
 */
#include "platform/rtl/Zip.h"

#include "platform/rtl/AtomicFile.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ReadLimit.h"
#include "platform/rtl/Zlib.h"

#include <QDateTime>
#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <new>

namespace {

// Each signature is the little-endian value of the four bytes that open its record, as Get32 reads
// them.
constexpr quint32 LocalSignature = 0x04034b50;
constexpr quint32 CentralSignature = 0x02014b50;
constexpr quint32 EndSignature = 0x06054b50;
constexpr quint32 Zip64LocatorSignature = 0x07064b50;
// Fixed record sizes, not counting the variable name, extra field and comment that follow each
// record.
constexpr int LocalHeaderSize = 30;
constexpr int CentralHeaderSize = 46;
constexpr int EndRecordSize = 22;
constexpr quint16 FlagEncrypted = 0x0001;
constexpr quint16 FlagDataDescriptor = 0x0008;
constexpr quint16 FlagUtf8 = 0x0800;

[[noreturn]] void Fail(const QString& message)
{
    throw EZipError(message);
}

// Reads a little-endian value: the bytes 0x50 0x4b at `at` give 0x4b50. The caller must have
// checked that the bytes are in range.
quint16 Get16(const QByteArray& b, qsizetype at)
{
    return quint16(quint8(b[at]) | quint8(b[at + 1]) << 8);
}

quint32 Get32(const QByteArray& b, qsizetype at)
{
    return quint32(Get16(b, at)) | quint32(Get16(b, at + 2)) << 16;
}

void Put16(QByteArray& b, quint16 v)
{
    b.append(char(v & 0xFF));
    b.append(char(v >> 8));
}

void Put32(QByteArray& b, quint32 v)
{
    Put16(b, quint16(v & 0xFFFF));
    Put16(b, quint16(v >> 16));
}

// The year is clamped because the DOS date keeps it as a 7-bit offset from 1980. Seconds are kept
// in 2-second units, so 45 seconds is stored as 22 and reads back as 44.
quint32 DosDateTime(const QDateTime& t)
{
    const QDate d = t.date();
    const QTime c = t.time();
    const int year = std::clamp(d.year(), 1980, 2107);
    const quint32 date = quint32((year - 1980) << 9 | d.month() << 5 | d.day());
    const quint32 time = quint32(c.hour() << 11 | c.minute() << 5 | c.second() / 2);
    return date << 16 | time;
}

// Add uses this to decide whether to set the UTF-8 flag; an all-ASCII name needs no flag.
bool IsAscii(const QByteArray& bytes)
{
    for (char c : bytes)
        if (quint8(c) >= 0x80)
            return false;
    return true;
}

// Code page 437, the historical encoding of zip entry names, upper half.
const char16_t Cp437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

} // namespace

// Falls back in three steps: the flag's UTF-8, then a strict UTF-8 decode that is used only if it
// finds no error, then byte-by-byte code page 437.
QString TZipHeader::FileName() const
{
    if (Flag & FlagUtf8)
        return QString::fromUtf8(RawFileName);
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(RawFileName);
    if (!utf8.hasError())
        return text;
    text.clear();
    for (char c : RawFileName)
        text += quint8(c) < 0x80 ? QChar(c) : QChar(Cp437High[quint8(c) - 0x80]);
    return text;
}

struct TZipFile::TEntry
{
    TZipHeader Header;
    // True for an entry added since Open. Its bytes live in Data, not in the source file, and its
    // header has not been written yet.
    bool Pending = false;
    QByteArray Data;  // compressed bytes of an entry added since opening
};

struct TZipFile::TSource
{
    // Holds the archive that was opened for reading, kept open until Close so that Read and
    // WriteArchive can fetch entry bytes from it.
    QFile File;
    qint64 Size = 0;

    QByteArray ReadAt(qint64 offset, qint64 length)
    {
        // The check is written as length > Size - offset, not offset + length > Size, so that huge
        // offsets from a damaged header cannot overflow. Example: Size 100, offset 90, length 20
        // is refused.
        if (offset < 0 || length < 0 || offset > Size || length > Size - offset)
            Fail(QStringLiteral("Corrupt zip archive: data beyond the end of '%1'").arg(File.fileName()));
        if (!File.seek(offset))
            Fail(QStringLiteral("Cannot read '%1': %2").arg(File.fileName(), File.errorString()));
        QByteArray bytes = File.read(length);
        // A short read is an error too, so callers always get exactly `length` bytes.
        if (bytes.size() != length)
            Fail(QStringLiteral("Cannot read '%1': %2").arg(File.fileName(), File.errorString()));
        return bytes;
    }
};

TZipFile::TZipFile() = default;

TZipFile::~TZipFile()
{
    // A destructor must not let an exception escape, so a failure while writing is only reported
    // here.
    try {
        Close();
    } catch (const Exception& e) {
        ReportException(e);
    }
}

void TZipFile::CheckOpen() const
{
    if (FMode == zmClosed)
        Fail(QStringLiteral("Zip archive is not open"));
}

void TZipFile::Open(const QString& fileName, TZipMode mode)
{
    // Reopening first closes, and so writes, any archive that is already open.
    if (FMode != zmClosed)
        Close();
    if (mode == zmClosed)
        return;
    FEntries.clear();
    FComment.clear();
    FModified = mode == zmWrite;
    FFileName = fileName;
    // There is no source in these cases. FModified is set, so Close writes an archive even if
    // nothing was added.
    if (mode == zmWrite || (mode == zmReadWrite && !QFile::exists(fileName))) {
        FModified = true;
        FMode = mode;
        return;
    }
    auto source = std::make_unique<TSource>();
    source->File.setFileName(fileName);
    if (!source->File.open(QIODevice::ReadOnly))
        Fail(QStringLiteral("Cannot open zip archive '%1': %2").arg(fileName, source->File.errorString()));
    source->Size = source->File.size();
    FSource = std::move(source);
    // On a bad directory the object goes back to the closed state: FMode has not been set yet, and
    // FSource and any partly read entries are dropped.
    try {
        ReadDirectory();
    } catch (...) {
        FSource.reset();
        FEntries.clear();
        throw;
    }
    FMode = mode;
}

void TZipFile::ReadDirectory()
{
    TSource& src = *FSource;
    const QString name = src.File.fileName();
    auto corrupt = [&](const char* what) {
        Fail(QStringLiteral("Corrupt zip archive '%1': %2").arg(name, QLatin1String(what)));
    };
    if (src.Size < EndRecordSize)
        corrupt("no end of central directory");
    // The end record sits within its own 22 bytes plus a comment of at most 0xFFFF bytes from the
    // end of the file, so only that tail is read.
    const qint64 tailLength = std::min<qint64>(src.Size, EndRecordSize + 0xFFFF);
    const qint64 tailStart = src.Size - tailLength;
    const QByteArray tail = src.ReadAt(tailStart, tailLength);
    qsizetype end = -1;
    // The scan runs backward from the last place a record could start. A signature counts only if
    // its comment length fits in the tail, which skips matching bytes inside a comment.
    for (qsizetype p = tail.size() - EndRecordSize; p >= 0; --p) {
        if (Get32(tail, p) == EndSignature && p + EndRecordSize + Get16(tail, p + 20) <= tail.size()) {
            end = p;
            break;
        }
    }
    if (end < 0)
        corrupt("no end of central directory");
    // A ZIP64 locator is 20 bytes long and lies just before the end record.
    if (end >= 20 && Get32(tail, end - 20) == Zip64LocatorSignature)
        Fail(QStringLiteral("ZIP64 archives are not supported: '%1'").arg(name));
    const quint16 disk = Get16(tail, end + 4), cdDisk = Get16(tail, end + 6);
    const quint16 entriesHere = Get16(tail, end + 8), entries = Get16(tail, end + 10);
    const quint32 cdSize = Get32(tail, end + 12), cdOffset = Get32(tail, end + 16);
    // All-ones values in these fields mean the real value is kept in ZIP64 records.
    if (entries == 0xFFFF || cdSize == 0xFFFFFFFF || cdOffset == 0xFFFFFFFF)
        Fail(QStringLiteral("ZIP64 archives are not supported: '%1'").arg(name));
    if (disk != 0 || cdDisk != 0 || entriesHere != entries)
        Fail(QStringLiteral("Multi-disk zip archives are not supported: '%1'").arg(name));
    FComment = tail.mid(end + EndRecordSize, Get16(tail, end + 20));
    // tailStart + end is the end record's offset in the file, and the central directory must end
    // at or before it.
    if (qint64(cdOffset) + cdSize > tailStart + end)
        corrupt("central directory out of place");
    const QByteArray cd = src.ReadAt(cdOffset, cdSize);
    qsizetype p = 0;
    // p moves through cd by each record's fixed part plus its three variable lengths. Both bounds
    // checks use p, so no Get16 or Get32 reads past cd.
    for (int i = 0; i < entries; ++i) {
        if (p + CentralHeaderSize > cd.size() || Get32(cd, p) != CentralSignature)
            corrupt("bad central directory record");
        auto e = std::make_unique<TEntry>();
        TZipHeader& h = e->Header;
        h.MadeByVersion = Get16(cd, p + 4);
        h.RequiredVersion = Get16(cd, p + 6);
        h.Flag = Get16(cd, p + 8);
        h.CompressionMethod = Get16(cd, p + 10);
        // The central record stores time at +12 and date at +14; they are packed as date-high,
        // time-low to match TZipHeader.
        h.ModifiedDateTime = quint32(Get16(cd, p + 14)) << 16 | Get16(cd, p + 12);
        h.CRC32 = Get32(cd, p + 16);
        h.CompressedSize = Get32(cd, p + 20);
        h.UncompressedSize = Get32(cd, p + 24);
        const quint16 nameLength = Get16(cd, p + 28), extraLength = Get16(cd, p + 30);
        const quint16 commentLength = Get16(cd, p + 32);
        h.DiskNumberStart = Get16(cd, p + 34);
        h.InternalAttributes = Get16(cd, p + 36);
        h.ExternalAttributes = Get32(cd, p + 38);
        h.LocalHeaderOffset = Get32(cd, p + 42);
        p += CentralHeaderSize;
        if (p + nameLength + extraLength + commentLength > cd.size())
            corrupt("bad central directory record");
        h.RawFileName = cd.mid(p, nameLength);
        h.ExtraField = cd.mid(p + nameLength, extraLength);
        h.FileComment = cd.mid(p + nameLength + extraLength, commentLength);
        p += nameLength + extraLength + commentLength;
        if (h.CompressedSize == 0xFFFFFFFF || h.UncompressedSize == 0xFFFFFFFF
            || h.LocalHeaderOffset == 0xFFFFFFFF)
            Fail(QStringLiteral("ZIP64 archives are not supported: '%1'").arg(name));
        FEntries.push_back(std::move(e));
    }
}

int TZipFile::FileCount() const
{
    return int(FEntries.size());
}

QStringList TZipFile::FileNames() const
{
    QStringList names;
    for (const auto& e : FEntries)
        names << e->Header.FileName();
    return names;
}

// Every index-taking accessor goes through this check, and it raises an error instead of returning
// a default.
const TZipHeader& TZipFile::FileInfo(int index) const
{
    if (index < 0 || index >= FileCount())
        Fail(QStringLiteral("Zip entry index out of bounds (%1)").arg(index));
    return FEntries[size_t(index)]->Header;
}

int TZipFile::IndexOf(const QString& name, Qt::CaseSensitivity cs) const
{
    // A linear scan that decodes each name on every call.
    for (int i = 0; i < FileCount(); ++i)
        if (FEntries[size_t(i)]->Header.FileName().compare(name, cs) == 0)
            return i;
    return -1;
}

int TZipFile::LastIndexOf(const QString& name, Qt::CaseSensitivity cs) const
{
    for (int i = FileCount() - 1; i >= 0; --i)
        if (FEntries[size_t(i)]->Header.FileName().compare(name, cs) == 0)
            return i;
    return -1;
}

// The data offset comes from the local header's own name and extra lengths, which can differ from
// the central record's. Example: offset 0, name 5, extra 4 puts the data at 39.
QByteArray TZipFile::RawData(const TEntry& entry) const
{
    if (entry.Pending)
        return entry.Data;
    const TZipHeader& h = entry.Header;
    const QByteArray local = FSource->ReadAt(h.LocalHeaderOffset, LocalHeaderSize);
    if (Get32(local, 0) != LocalSignature)
        Fail(QStringLiteral("Corrupt zip archive '%1': bad local header of '%2'").arg(FFileName, h.FileName()));
    const qint64 dataOffset = qint64(h.LocalHeaderOffset) + LocalHeaderSize + Get16(local, 26) + Get16(local, 28);
    return FSource->ReadAt(dataOffset, h.CompressedSize);
}

QByteArray TZipFile::Read(int index) const
{
    CheckOpen();
    const TZipHeader& h = FileInfo(index);
    const TEntry& entry = *FEntries[size_t(index)];
    if (h.Flag & FlagEncrypted)
        Fail(QStringLiteral("Encrypted zip entries are not supported: '%1'").arg(h.FileName()));
    if (h.CompressionMethod != zcStored && h.CompressionMethod != zcDeflate)
        Fail(QStringLiteral("Unsupported compression method %1 of zip entry '%2'")
                 .arg(h.CompressionMethod)
                 .arg(h.FileName()));
    // An entry larger than a program allows in memory is refused before
    // anything is read; inflating never goes past the stated size.
    const qint64 size = std::max<qint64>(h.UncompressedSize, h.CompressedSize);
    if (size > MaxReadSize())
        Fail(QStringLiteral("Zip entry '%1' in '%2' holds %3 bytes, more than %4")
                 .arg(h.FileName(), FFileName)
                 .arg(size)
                 .arg(ReadLimitText()));
    QByteArray data;
    try {
        // RawInflate is given the stated size as its ceiling, so a damaged entry cannot inflate
        // past it.
        data = RawData(entry);
        if (h.CompressionMethod == zcDeflate)
            data = RawInflate(data, h.UncompressedSize);
    } catch (const EZlibError& e) {
        Fail(QStringLiteral("Corrupt zip entry '%1': %2").arg(h.FileName(), e.Message()));
    } catch (const std::bad_alloc&) {
        Fail(QStringLiteral("Not enough memory to read zip entry '%1' (%2 bytes)").arg(h.FileName()).arg(size));
    }
    // Stored entries are not inflated, so they rely on this final size and CRC check alone.
    if (quint32(data.size()) != h.UncompressedSize || Crc32(data) != h.CRC32)
        Fail(QStringLiteral("Corrupt zip entry '%1': checksum mismatch").arg(h.FileName()));
    return data;
}

QByteArray TZipFile::Read(const QString& name) const
{
    CheckOpen();
    // Matches case-sensitively and takes the first entry of that name, even when later entries
    // share it.
    const int index = IndexOf(name);
    if (index < 0)
        Fail(QStringLiteral("Zip entry '%1' not found").arg(name));
    return Read(index);
}

void TZipFile::Add(const QByteArray& data, const QString& archiveName, TZipCompression compression)
{
    CheckOpen();
    if (FMode == zmRead)
        Fail(QStringLiteral("Zip archive '%1' is open for reading only").arg(FFileName));
    const QByteArray rawName = archiveName.toUtf8();
    // A name has to fit the 16-bit name-length field.
    if (rawName.isEmpty() || rawName.size() > 0xFFFF)
        Fail(QStringLiteral("Invalid zip entry name '%1'").arg(archiveName));
    // The entry count and sizes must stay below the all-ones values that ReadDirectory treats as
    // ZIP64 markers.
    if (FileCount() >= 0xFFFF || quint64(data.size()) >= 0xFFFFFFFFull)
        Fail(QStringLiteral("Zip archive '%1' would need ZIP64, which is not supported").arg(FFileName));
    auto e = std::make_unique<TEntry>();
    TZipHeader& h = e->Header;
    h.RawFileName = rawName;
    h.Flag = IsAscii(rawName) ? 0 : FlagUtf8;
    h.CompressionMethod = quint16(compression);
    h.RequiredVersion = compression == zcDeflate ? 20 : 10;
    h.MadeByVersion = 20;
    h.ModifiedDateTime = DosDateTime(QDateTime::currentDateTime());
    h.CRC32 = Crc32(data);
    h.UncompressedSize = quint32(data.size());
    // Compression happens now, and the result is kept in memory until Close writes it.
    e->Data = compression == zcDeflate ? RawDeflate(data) : data;
    h.CompressedSize = quint32(e->Data.size());
    e->Pending = true;
    FEntries.push_back(std::move(e));
    FModified = true;
}

void TZipFile::WriteArchive()
{
    TAtomicFile out(FFileName);
    // Copies of each header with LocalHeaderOffset set to the entry's new position; the central
    // directory is built from these.
    std::vector<TZipHeader> written;
    written.reserve(FEntries.size());
    // Counts every byte passed to write, so it always equals the position of the next record in
    // the new file.
    Int64 offset = 0;
    auto write = [&](const QByteArray& bytes) {
        out.Write(bytes);
        offset += bytes.size();
    };
    for (const auto& e : FEntries) {
        TZipHeader h = e->Header;
        // Checked before each entry because a local header offset has to fit in 32 bits.
        if (offset >= 0xFFFFFFFFll)
            Fail(QStringLiteral("Zip archive '%1' would need ZIP64, which is not supported").arg(FFileName));
        h.LocalHeaderOffset = quint32(offset);
        if (!e->Pending) {
            // An entry already in the archive is copied byte for byte, local
            // header, data and any data descriptor: its flags, sizes and times
            // stay exactly as its writer left them (the check byte of an
            // encrypted entry depends on them).
            const qint64 start = e->Header.LocalHeaderOffset;
            const QByteArray local = FSource->ReadAt(start, LocalHeaderSize);
            if (Get32(local, 0) != LocalSignature)
                Fail(QStringLiteral("Corrupt zip archive '%1': bad local header of '%2'").arg(FFileName, h.FileName()));
            // The length is the local header, name, extra field and data. With the descriptor
            // flag, 12 more bytes follow, or 16 if they begin with the optional signature.
            // Example: name 8, extra 0, data 100, signed descriptor gives 30+8+100+16 = 154.
            qint64 length = LocalHeaderSize + Get16(local, 26) + Get16(local, 28) + qint64(h.CompressedSize);
            if (Get16(local, 6) & FlagDataDescriptor) {
                constexpr quint32 DescriptorSignature = 0x08074b50;
                const QByteArray next = FSource->ReadAt(start + length, 4);
                length += Get32(next, 0) == DescriptorSignature ? 16 : 12;
            }
            write(FSource->ReadAt(start, length));
            written.push_back(h);
            continue;
        }
        QByteArray header;
        Put32(header, LocalSignature);
        Put16(header, h.RequiredVersion);
        Put16(header, h.Flag);
        Put16(header, h.CompressionMethod);
        Put16(header, quint16(h.ModifiedDateTime & 0xFFFF));
        Put16(header, quint16(h.ModifiedDateTime >> 16));
        Put32(header, h.CRC32);
        Put32(header, h.CompressedSize);
        Put32(header, h.UncompressedSize);
        Put16(header, quint16(h.RawFileName.size()));
        // New entries get no extra field, which matches the empty ExtraField in the header Add
        // built.
        Put16(header, 0);
        header += h.RawFileName;
        write(header);
        write(e->Data);
        written.push_back(h);
    }
    // The central directory starts right after the last entry's data.
    const qint64 cdOffset = offset;
    QByteArray cd;
    for (const TZipHeader& h : written) {
        Put32(cd, CentralSignature);
        Put16(cd, h.MadeByVersion);
        Put16(cd, h.RequiredVersion);
        Put16(cd, h.Flag);
        Put16(cd, h.CompressionMethod);
        Put16(cd, quint16(h.ModifiedDateTime & 0xFFFF));
        Put16(cd, quint16(h.ModifiedDateTime >> 16));
        Put32(cd, h.CRC32);
        Put32(cd, h.CompressedSize);
        Put32(cd, h.UncompressedSize);
        Put16(cd, quint16(h.RawFileName.size()));
        Put16(cd, quint16(h.ExtraField.size()));
        Put16(cd, quint16(h.FileComment.size()));
        // Written as 0 because only single-disk archives are written; ReadDirectory refuses any
        // others.
        Put16(cd, 0);  // disk number start
        Put16(cd, h.InternalAttributes);
        Put32(cd, h.ExternalAttributes);
        Put32(cd, h.LocalHeaderOffset);
        cd += h.RawFileName;
        cd += h.ExtraField;
        cd += h.FileComment;
    }
    // The end record's central directory offset and size must fit in 32 bits.
    if (cdOffset + cd.size() >= 0xFFFFFFFFll)
        Fail(QStringLiteral("Zip archive '%1' would need ZIP64, which is not supported").arg(FFileName));
    // The size is taken before the end record is appended to cd, because the field covers only the
    // central records.
    const quint32 recordsSize = quint32(cd.size());
    Put32(cd, EndSignature);
    Put16(cd, 0);  // this disk
    Put16(cd, 0);  // disk of the central directory
    // The two counts are equal because the archive has a single disk.
    Put16(cd, quint16(written.size()));
    Put16(cd, quint16(written.size()));
    Put32(cd, recordsSize);
    Put32(cd, quint32(cdOffset));
    Put16(cd, quint16(FComment.size()));
    cd += FComment;
    write(cd);
    out.Commit();
}

void TZipFile::Close()
{
    if (FMode == zmClosed)
        return;
    // An archive opened with zmRead is never written, even though FModified is never set for it.
    const bool write = FModified && FMode != zmRead;
    // The archive counts as closed even when writing fails: the old file is
    // untouched and the pending entries are dropped with the error.
    struct TReset
    {
        TZipFile* Self;
        // Runs on both the normal and the throwing path. It fires after WriteArchive returns or
        // throws, so FSource is still open while old entries are copied.
        ~TReset()
        {
            Self->FMode = zmClosed;
            Self->FModified = false;
            Self->FEntries.clear();
            Self->FSource.reset();
        }
    } reset{this};
    if (!write)
        return;
    try {
        WriteArchive();
    } catch (const EStreamError& e) {
        // Stream errors from the output file are raised again as EZipError, as the header
        // promises.
        Fail(e.Message());
    }
}

bool TZipFile::IsValid(const QString& fileName)
{
    try {
        TZipFile zip;
        // Closing a zmRead archive never writes, so this only checks the file. Any Exception,
        // including a failed open, counts as invalid.
        zip.Open(fileName, zmRead);
        zip.Close();
        return true;
    } catch (const Exception&) {
        return false;
    }
}

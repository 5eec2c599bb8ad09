#pragma once
// Zip archives: a small reader and writer of standard zip files (PKWARE
// APPNOTE: local headers, central directory, end record; entries stored or
// compressed with Deflate).
//
// Entries are listed in central directory order and names may repeat: adding
// an entry never removes an older one of the same name, and LastIndexOf finds
// the newest. Changes are written when the archive is closed, into a
// temporary file beside it that then replaces the archive in one rename
// (TAtomicFile), so a failure (full disk, crash) leaves the previous archive
// intact. Entries already in the archive are copied byte for byte.
// ZIP64 archives, multi-disk archives and reading encrypted entries are
// refused with EZipError, as is anything malformed.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

enum TZipMode { zmClosed, zmRead, zmReadWrite, zmWrite };
enum TZipCompression { zcStored = 0, zcDeflate = 8 };

// One central directory record.
struct TZipHeader
{
    quint16 MadeByVersion = 20;
    quint16 RequiredVersion = 20;
    quint16 Flag = 0;
    quint16 CompressionMethod = 0;
    quint32 ModifiedDateTime = 0;  // MS-DOS date (high word) and time (low word)
    quint32 CRC32 = 0;
    quint32 CompressedSize = 0;
    quint32 UncompressedSize = 0;
    quint16 DiskNumberStart = 0;
    quint16 InternalAttributes = 0;
    quint32 ExternalAttributes = 0;
    quint32 LocalHeaderOffset = 0;
    QByteArray RawFileName;  // as stored
    QByteArray ExtraField;
    QByteArray FileComment;

    // The name decoded: UTF-8 when the entry says so (flag bit 11) or the
    // bytes are valid UTF-8, otherwise code page 437.
    QString FileName() const;
};

class TZipFile
{
public:
    TZipFile();
    // Closes the archive; an error while writing it is reported through
    // ReportException (call Close to have it raised instead).
    ~TZipFile();
    TZipFile(const TZipFile&) = delete;
    TZipFile& operator=(const TZipFile&) = delete;

    // zmRead: the archive must exist and be valid. zmReadWrite: an existing
    // archive is read and entries can be added; a missing one is created.
    // zmWrite: a new, empty archive that replaces any file of that name on Close.
    void Open(const QString& fileName, TZipMode mode);
    // Writes pending changes (temporary file, then rename) and closes. A
    // failure raises EZipError and leaves the file as it was.
    void Close();

    TZipMode Mode() const { return FMode; }
    QString FileName() const { return FFileName; }

    int FileCount() const;
    QStringList FileNames() const;
    const TZipHeader& FileInfo(int index) const;
    // The first entry of that name, or -1.
    int IndexOf(const QString& name, Qt::CaseSensitivity cs = Qt::CaseSensitive) const;
    // The last (newest) entry of that name, or -1.
    int LastIndexOf(const QString& name, Qt::CaseSensitivity cs = Qt::CaseInsensitive) const;

    // The uncompressed bytes of an entry; a damaged entry (bad data, wrong
    // checksum), one larger than MaxReadSize (ReadLimit.h) or one that does
    // not fit in memory raises EZipError naming the entry.
    QByteArray Read(int index) const;
    // The first entry of that name; a missing name raises EZipError.
    QByteArray Read(const QString& name) const;

    // Appends an entry (after all existing ones, whatever their names).
    void Add(const QByteArray& data, const QString& archiveName, TZipCompression compression = zcDeflate);

    // Whether the file is a zip archive this class can read.
    static bool IsValid(const QString& fileName);

private:
    struct TEntry;
    void CheckOpen() const;
    void ReadDirectory();
    QByteArray RawData(const TEntry& entry) const;
    void WriteArchive();

    QString FFileName;
    TZipMode FMode = zmClosed;
    bool FModified = false;
    std::vector<std::unique_ptr<TEntry>> FEntries;
    QByteArray FComment;
    struct TSource;
    std::unique_ptr<TSource> FSource;
};

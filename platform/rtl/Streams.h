#pragma once
// Byte streams: the abstract TStream with memory, byte-array, string and file
// streams. Reads and writes move the position; ReadBuffer and WriteBuffer
// fail (EReadError "Stream read error", EWriteError "Stream write error")
// when fewer bytes than asked can be moved.

#include "platform/rtl/Encoding.h"
#include "platform/rtl/Object.h"
#include "platform/rtl/Types.h"

#include <QByteArray>
#include <QString>
#include <memory>

class QFile;
class TAtomicFile;

enum TSeekOrigin { soBeginning, soCurrent, soEnd };

class TStream : public TObject
{
    Q_GADGET PM_OBJECT
public:
    TStream() = default;

    // Moves up to Count bytes; returns how many were moved.
    virtual Int64 Read(void* Buffer, Int64 Count) = 0;
    virtual Int64 Write(const void* Buffer, Int64 Count) = 0;
    // Returns the new position.
    virtual Int64 Seek(Int64 Offset, TSeekOrigin Origin) = 0;

    Int64 Position() { return Seek(0, soCurrent); }
    void SetPosition(Int64 Value) { Seek(Value, soBeginning); }
    virtual Int64 Size();
    // Streams that cannot change their size raise EStreamError.
    virtual void SetSize(Int64 NewSize);

    void ReadBuffer(void* Buffer, Int64 Count);
    void WriteBuffer(const void* Buffer, Int64 Count);
    // Copies Count bytes from Source's position; Count 0 copies the whole of
    // Source from its start. Returns the number of bytes copied.
    Int64 CopyFrom(TStream* Source, Int64 Count = 0);

    // Up to Count bytes from the position (all remaining with Count < 0).
    QByteArray ReadBytes(Int64 Count = -1);
    void WriteBytes(const QByteArray& Bytes) { WriteBuffer(Bytes.constData(), Bytes.size()); }
};

// A stream over a block of memory it holds.
class TCustomMemoryStream : public TStream
{
    Q_GADGET PM_OBJECT
public:
    Int64 Read(void* Buffer, Int64 Count) override;
    Int64 Seek(Int64 Offset, TSeekOrigin Origin) override;
    Int64 Size() override { return FData.size(); }

    const char* Memory() const { return FData.constData(); }
    // The whole contents.
    const QByteArray& Data() const { return FData; }
    void SaveToStream(TStream* Stream) const;
    void SaveToFile(const QString& FileName) const;

protected:
    QByteArray FData;
    Int64 FPosition = 0;
};

class TMemoryStream : public TCustomMemoryStream
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE TMemoryStream() = default;

    Int64 Write(const void* Buffer, Int64 Count) override;
    void SetSize(Int64 NewSize) override;
    void Clear();
    // Replaces the contents with the whole of Stream (from its start) or a file.
    void LoadFromStream(TStream* Stream);
    void LoadFromFile(const QString& FileName);
    char* Memory() { return FData.data(); }
};

// A memory stream whose contents are a byte array.
class TBytesStream : public TMemoryStream
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE TBytesStream() = default;
    explicit TBytesStream(const QByteArray& Bytes) { FData = Bytes; }
    const QByteArray& Bytes() const { return FData; }
};

// A memory stream over text in an encoding (UTF-8 by default, no mark).
class TStringStream : public TBytesStream
{
    Q_GADGET PM_OBJECT
public:
    Q_INVOKABLE TStringStream() = default;
    explicit TStringStream(const QString& AString, TTextEncoding AEncoding = teUTF8);
    explicit TStringStream(const char* AString) : TStringStream(QString::fromUtf8(AString)) {}
    explicit TStringStream(const QByteArray& Bytes) : TBytesStream(Bytes) {}

    TTextEncoding Encoding() const { return FEncoding; }
    // The whole contents as text.
    QString DataString() const;
    // Writes the text, encoded, at the position.
    void WriteString(const QString& AString);
    // Reads Count bytes (all remaining with Count < 0) as text.
    QString ReadString(Int64 Count = -1);

private:
    TTextEncoding FEncoding = teUTF8;
};

// File modes of TFileStream.
enum : Word {
    fmOpenRead = 0x0000,
    fmOpenWrite = 0x0001,
    fmOpenReadWrite = 0x0002,
    fmShareCompat = 0x0000,
    fmShareExclusive = 0x0010,
    fmShareDenyWrite = 0x0020,
    fmShareDenyRead = 0x0030,
    fmShareDenyNone = 0x0040,
    fmCreate = 0xFF00,
};

// A stream over a file. fmCreate creates or truncates the file
// (EFCreateError "Cannot create file \"%s\". %s"); the open modes open an
// existing file (EFOpenError "Cannot open file \"%s\". %s"). Sharing flags are
// accepted and have no effect on this platform.
//
// A stream opened for writing (fmCreate, fmOpenWrite, fmOpenReadWrite) works
// on a temporary copy through TAtomicFile: every write is checked (a short
// one raises EWriteError from WriteBuffer), and the file is replaced only by
// Commit, or by the destructor when the stream is freed normally. Freed while
// an exception unwinds, the stream leaves the file as it was. Call Commit to
// have a failure to store the file raised; the destructor can only report it
// through ReportException.
class TFileStream : public TStream
{
    Q_GADGET PM_OBJECT
public:
    TFileStream(const QString& AFileName, Word Mode);
    ~TFileStream() override;

    Int64 Read(void* Buffer, Int64 Count) override;
    Int64 Write(const void* Buffer, Int64 Count) override;
    Int64 Seek(Int64 Offset, TSeekOrigin Origin) override;
    Int64 Size() override;
    void SetSize(Int64 NewSize) override;
    const QString& FileName() const { return FFileName; }

    // Stores what was written in the file (see above). Raises EWriteError and
    // leaves the file as it was on failure. Nothing can be written afterwards;
    // does nothing for a stream opened for reading.
    void Commit();

private:
    QString FFileName;
    std::unique_ptr<QFile> FFile;           // read-only streams
    std::unique_ptr<TAtomicFile> FWriter;   // streams that write
    int FUncaught = 0;                      // exceptions in flight when opened
};

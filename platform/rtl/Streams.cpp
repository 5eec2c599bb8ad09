/*
 * Implements the stream classes, where TStream builds Size, checked buffer moves, copying and byte
 * reads on the three virtual primitives Read, Write and Seek. The memory streams keep a byte array
 * and a position that Seek never clamps, and TStringStream encodes and decodes text over those
 * bytes. TFileStream reads through QFile and writes through TAtomicFile, which stores the file
 * only on Commit or on a normal destruction.
 */
#include "platform/rtl/Streams.h"

#include "platform/rtl/AtomicFile.h"
#include "platform/rtl/Exceptions.h"

#include <QFile>
#include <QFileInfo>
#include <exception>
#include <algorithm>
#include <cstring>

// ---- TStream ----

Int64 TStream::Size()
{
    Int64 position = Seek(0, soCurrent);
    Int64 size = Seek(0, soEnd);
    Seek(position, soBeginning);
    return size;
}

void TStream::SetSize(Int64)
{
    throw EStreamError(QStringLiteral("Stream size cannot be changed"));
}

void TStream::ReadBuffer(void* Buffer, Int64 Count)
{
    // A Read moving fewer than Count bytes raises; a Count of zero or less moves nothing and never
    // raises.
    if (Count > 0 && Read(Buffer, Count) != Count)
        throw EReadError(QStringLiteral("Stream read error"));
}

void TStream::WriteBuffer(const void* Buffer, Int64 Count)
{
    if (Count > 0 && Write(Buffer, Count) != Count)
        throw EWriteError(QStringLiteral("Stream write error"));
}

Int64 TStream::CopyFrom(TStream* Source, Int64 Count)
{
    if (Count == 0) {
        Source->SetPosition(0);
        Count = Source->Size();
    }
    constexpr Int64 chunk = 64 * 1024;
    // The buffer holds at most 64 KiB and copying goes in chunks: Count 150000 moves 65536, 65536
    // and 18928 bytes. A short Source raises EReadError from ReadBuffer, so copied equals Count on
    // every return.
    QByteArray buffer(int(std::min(Count, chunk)), Qt::Uninitialized);
    Int64 copied = 0;
    while (copied < Count) {
        Int64 n = std::min(Count - copied, chunk);
        Source->ReadBuffer(buffer.data(), n);
        WriteBuffer(buffer.constData(), n);
        copied += n;
    }
    return copied;
}

QByteArray TStream::ReadBytes(Int64 Count)
{
    // Count is clamped to the bytes between the position and the end, or to zero past the end;
    // Read may still move fewer, so the array is cut to what it returned.
    Int64 available = Size() - Position();
    if (Count < 0 || Count > available)
        Count = std::max<Int64>(available, 0);
    QByteArray bytes(qsizetype(Count), Qt::Uninitialized);
    Int64 n = Read(bytes.data(), Count);
    bytes.truncate(qsizetype(n));
    return bytes;
}

// ---- memory streams ----

Int64 TCustomMemoryStream::Read(void* Buffer, Int64 Count)
{
    if (FPosition < 0 || Count <= 0)
        return 0;
    Int64 n = std::min<Int64>(Count, FData.size() - FPosition);
    if (n <= 0)
        return 0;
    std::memcpy(Buffer, FData.constData() + FPosition, size_t(n));
    FPosition += n;
    return n;
}

Int64 TCustomMemoryStream::Seek(Int64 Offset, TSeekOrigin Origin)
{
    switch (Origin) {
    case soBeginning: FPosition = Offset; break;
    case soCurrent: FPosition += Offset; break;
    case soEnd: FPosition = FData.size() + Offset; break;
    }
    return FPosition;
}

void TCustomMemoryStream::SaveToStream(TStream* Stream) const
{
    Stream->WriteBuffer(FData.constData(), FData.size());
}

void TCustomMemoryStream::SaveToFile(const QString& FileName) const
{
    TFileStream stream(FileName, fmCreate);
    SaveToStream(&stream);
    // Committing here makes a failure to store the file raise, instead of only being reported by
    // the destructor.
    stream.Commit();
}

Int64 TMemoryStream::Write(const void* Buffer, Int64 Count)
{
    if (FPosition < 0 || Count <= 0)
        return 0;
    Int64 end = FPosition + Count;
    // For size 4 and position 10, writing 2 bytes grows the data to 12 and zero-fills bytes 4 to
    // 9.
    if (end > FData.size())
        FData.resize(qsizetype(end), '\0');  // writing past the end fills the gap with zeros
    std::memcpy(FData.data() + FPosition, Buffer, size_t(Count));
    FPosition = end;
    return Count;
}

void TMemoryStream::SetSize(Int64 NewSize)
{
    FData.resize(qsizetype(std::max<Int64>(NewSize, 0)), '\0');
    if (FPosition > NewSize)
        FPosition = NewSize;
}

void TMemoryStream::Clear()
{
    FData.clear();
    FPosition = 0;
}

void TMemoryStream::LoadFromStream(TStream* Stream)
{
    Stream->SetPosition(0);
    Int64 size = Stream->Size();
    QByteArray data(qsizetype(size), Qt::Uninitialized);
    Stream->ReadBuffer(data.data(), size);
    FData = std::move(data);
    FPosition = 0;
}

void TMemoryStream::LoadFromFile(const QString& FileName)
{
    TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&stream);
}

TStringStream::TStringStream(const QString& AString, TTextEncoding AEncoding)
    : TBytesStream(EncodeText(AString, AEncoding)), FEncoding(AEncoding)
{
}

QString TStringStream::DataString() const
{
    return DecodeText(FData, FEncoding);
}

void TStringStream::WriteString(const QString& AString)
{
    WriteBytes(EncodeText(AString, FEncoding));
}

QString TStringStream::ReadString(Int64 Count)
{
    return DecodeText(ReadBytes(Count), FEncoding);
}

// ---- TFileStream ----

TFileStream::TFileStream(const QString& AFileName, Word Mode) : FFileName(AFileName)
{
    // fmCreate has all its high bits set and is tested first; otherwise the two low bits pick the
    // access, and only fmOpenRead opens the file through QFile.
    if ((Mode & fmCreate) == fmCreate || (Mode & 0x3) == fmOpenWrite || (Mode & 0x3) == fmOpenReadWrite) {
        const bool create = (Mode & fmCreate) == fmCreate;
        // The open modes keep the contents and need the file to exist.
        if (!create && !QFileInfo(AFileName).isFile())
            throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2")
                                  .arg(AFileName, QStringLiteral("No such file or directory")));
        try {
            // A create mode starts from an empty temporary, the open modes from a copy of the
            // target, so existing contents can be read and kept.
            FWriter = std::make_unique<TAtomicFile>(AFileName, create ? TAtomicFile::asEmpty : TAtomicFile::asCopyOfTarget);
        } catch (const EFCreateError& e) {
            if (create)
                throw;
            // For an open mode the creation error is raised as EFOpenError with its leading 13
            // characters replaced, so "Cannot create file" becomes "Cannot open file".
            throw EFOpenError(QString(e.Message()).replace(0, 13, QStringLiteral("Cannot open")));
        }
        // Recorded so the destructor can tell whether it runs during unwinding that began after
        // the stream was opened.
        FUncaught = std::uncaught_exceptions();
        return;
    }
    FFile = std::make_unique<QFile>(AFileName);
    if (!FFile->open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2")
                              .arg(AFileName, FFile->errorString()));
}

TFileStream::~TFileStream()
{
    if (!FWriter || !FWriter->IsOpen())
        return;
    // Freed during unwinding: whatever was written is incomplete.
    if (std::uncaught_exceptions() > FUncaught)
        return;
    try {
        // A destructor must not raise, so a failed store is only reported.
        FWriter->Commit();
    } catch (const Exception& e) {
        ReportException(e);
    }
}

void TFileStream::Commit()
{
    if (FWriter)
        FWriter->Commit();
}

Int64 TFileStream::Read(void* Buffer, Int64 Count)
{
    if (Count <= 0)
        return 0;
    if (FWriter)
        return FWriter->Read(Buffer, Count);
    Int64 n = FFile->read(static_cast<char*>(Buffer), Count);
    // A QFile error counts as zero bytes, which ReadBuffer turns into EReadError.
    return n < 0 ? 0 : n;
}

Int64 TFileStream::Write(const void* Buffer, Int64 Count)
{
    // A read-only stream writes nothing, so WriteBuffer raises EWriteError for it.
    if (Count <= 0 || !FWriter)
        return 0;
    FWriter->Write(Buffer, Count);
    return Count;
}

Int64 TFileStream::Seek(Int64 Offset, TSeekOrigin Origin)
{
    const Int64 position = FWriter ? FWriter->Position() : FFile->pos();
    Int64 target = Offset;
    if (Origin == soCurrent)
        target += position;
    else if (Origin == soEnd)
        target += Size();
    // A target before the start leaves the position as it was and returns it; a failed QFile seek
    // likewise returns the unchanged position.
    if (target < 0)
        return position;
    if (FWriter) {
        FWriter->Seek(target);
        return target;
    }
    return FFile->seek(target) ? target : FFile->pos();
}

Int64 TFileStream::Size()
{
    return FWriter ? FWriter->Size() : FFile->size();
}

void TFileStream::SetSize(Int64 NewSize)
{
    if (!FWriter)
        throw EStreamError(QStringLiteral("Cannot change the size of file \"%1\". %2")
                               .arg(FFileName, QStringLiteral("The file is open for reading")));
    FWriter->Resize(NewSize);
}

#pragma once
// The one way this project writes a file.
//
// A file is never written in place. The new contents go into a temporary
// file in the target's own folder (so the final rename stays on one file
// system); every write is checked as it happens, and Commit flushes, syncs
// the data to the disk and renames the temporary file over the target in one
// step. Until that rename succeeds the target keeps its old bytes exactly:
// a full disk, a quota, a file-size limit, an exception thrown by the code
// producing the contents or a crash all leave the previous file (or no file)
// behind, never a cut-short one. On every failure the temporary file is
// removed and the error raised.
//
//   TAtomicFile file(fileName);          // EFCreateError when it cannot start
//   file.Write(header);                  // EWriteError on any short write
//   file.Write(body);
//   file.Commit();                       // EWriteError; the old file untouched
//
// or, for contents already in memory, WriteFileAtomically(fileName, bytes).
//
// A replaced file keeps its permissions, and one the user may not write is
// refused as writing it in place would be; a symbolic link is followed, so
// the file it points to is replaced and the link stays.

#include "platform/rtl/Types.h"

#include <QByteArray>
#include <QString>

class TAtomicFile
{
public:
    enum TStart {
        asEmpty,        // the new file starts empty
        asCopyOfTarget  // starts as a copy of the existing target (if any), for edits in place
    };

    // Creates the temporary file beside FileName. Raises EFCreateError
    // "Cannot create file \"%s\". %s" when the folder is missing or not writable.
    explicit TAtomicFile(const QString& FileName, TStart Start = asEmpty);
    // Without a successful Commit, removes the temporary file; the target
    // stays as it was.
    ~TAtomicFile();
    TAtomicFile(const TAtomicFile&) = delete;
    TAtomicFile& operator=(const TAtomicFile&) = delete;

    // The file that Commit replaces.
    const QString& FileName() const { return FFileName; }

    // Writes at the position and moves it; anything short of Count bytes
    // raises EWriteError "Cannot write file \"%s\". %s".
    void Write(const void* Data, Int64 Count);
    void Write(const QByteArray& Bytes) { Write(Bytes.constData(), Bytes.size()); }

    // Random access to the new contents, for streams that read back and seek
    // over what they wrote. Errors raise EStreamError.
    Int64 Read(void* Data, Int64 Count);
    Int64 Position() const;
    void Seek(Int64 Position);
    Int64 Size() const;
    void Resize(Int64 Size);

    // Syncs the new contents to the disk and renames them over the target.
    // Raises EWriteError when any step fails; the temporary file is then
    // removed and the target left byte-identical. Nothing can be written after.
    void Commit();
    // Drops the new contents; the target stays as it was.
    void Discard();
    // Neither committed nor discarded yet.
    bool IsOpen() const { return FHandle >= 0; }

private:
    [[noreturn]] void Fail(const QString& What, int Error);
    void CheckOpen() const;

    QString FFileName;  // the target, symbolic links resolved
    QString FTempName;
    int FHandle = -1;
};

// Writes Bytes as the whole new contents of FileName through TAtomicFile.
void WriteFileAtomically(const QString& FileName, const QByteArray& Bytes);

// The temporary file is driven with plain POSIX calls rather than QFile or
// QSaveFile: QFile buffers writes and reports a failed flush only as a state
// that is easy to miss, and a write that hits a size limit part way must be
// seen at the call that made it.

#include "platform/rtl/AtomicFile.h"

#include "platform/rtl/Exceptions.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString ErrorText(int Error)
{
    return QString::fromLocal8Bit(std::strerror(Error));
}

// The file a name finally refers to, through any chain of symbolic links; a
// dangling link gives the path it points to, which is then created.
QString ResolveTarget(const QString& FileName)
{
    QFileInfo info(FileName);
    for (int hops = 0; info.isSymLink() && hops < 40; ++hops)
        info.setFile(info.symLinkTarget());
    return info.absoluteFilePath();
}

// Writes all of Count bytes, going on after a partial write so that the
// error behind it (no space, size limit) is the one reported.
bool WriteAll(int Handle, const char* Data, Int64 Count, int& Error)
{
    while (Count > 0) {
        const ssize_t n = ::write(Handle, Data, size_t(std::min<Int64>(Count, 1 << 30)));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            Error = errno;
            return false;
        }
        if (n == 0) {
            Error = ENOSPC;
            return false;
        }
        Data += n;
        Count -= n;
    }
    return true;
}

void SyncFolder(const QString& Folder)
{
    // Makes the rename itself durable. The target is already replaced when
    // this runs, so a failure here cannot be undone and is not an error of
    // the write.
    const int dir = ::open(QFile::encodeName(Folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

}  // namespace

TAtomicFile::TAtomicFile(const QString& FileName, TStart Start) : FFileName(ResolveTarget(FileName))
{
    const QFileInfo target(FFileName);
    const QByteArray targetPath = QFile::encodeName(FFileName);
    struct stat old = {};
    const bool exists = ::stat(targetPath.constData(), &old) == 0;
    // A file the user may not write stays so, though the folder would allow
    // replacing it.
    if (exists && ::access(targetPath.constData(), W_OK) != 0)
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(FileName, ErrorText(errno)));
    for (int attempt = 0; attempt < 100 && FHandle < 0; ++attempt) {
        FTempName = target.absolutePath() + QStringLiteral("/.") + target.fileName() + u'.'
                    + QString::number(QRandomGenerator::global()->generate(), 36) + QStringLiteral(".tmp");
        FHandle = ::open(QFile::encodeName(FTempName).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (FHandle < 0 && errno != EEXIST)
            break;
    }
    if (FHandle < 0)
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(FileName, ErrorText(errno)));
    // The replacement keeps the permissions of the file it replaces.
    if (exists && S_ISREG(old.st_mode))
        ::fchmod(FHandle, old.st_mode & 0777);
    if (Start == asCopyOfTarget && exists) {
        const int source = ::open(targetPath.constData(), O_RDONLY | O_CLOEXEC);
        if (source < 0) {
            const int error = errno;
            Discard();
            throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(FileName, ErrorText(error)));
        }
        char buffer[65536];
        ssize_t n = 0;
        int error = 0;
        while ((n = ::read(source, buffer, sizeof buffer)) != 0) {
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 || !WriteAll(FHandle, buffer, n, error)) {
                error = n < 0 ? errno : error;
                break;
            }
        }
        ::close(source);
        if (n != 0) {
            Discard();
            throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(FileName, ErrorText(error)));
        }
        ::lseek(FHandle, 0, SEEK_SET);
    }
}

TAtomicFile::~TAtomicFile()
{
    Discard();
}

void TAtomicFile::Fail(const QString& What, int Error)
{
    Discard();
    throw EWriteError(QStringLiteral("%1 \"%2\". %3").arg(What, FFileName, ErrorText(Error)));
}

void TAtomicFile::CheckOpen() const
{
    if (FHandle < 0)
        throw EStreamError(QStringLiteral("File \"%1\" is already closed").arg(FFileName));
}

void TAtomicFile::Write(const void* Data, Int64 Count)
{
    CheckOpen();
    int error = 0;
    if (Count > 0 && !WriteAll(FHandle, static_cast<const char*>(Data), Count, error))
        Fail(QStringLiteral("Cannot write file"), error);
}

Int64 TAtomicFile::Read(void* Data, Int64 Count)
{
    CheckOpen();
    Int64 done = 0;
    while (done < Count) {
        const ssize_t n = ::read(FHandle, static_cast<char*>(Data) + done, size_t(std::min<Int64>(Count - done, 1 << 30)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw EStreamError(QStringLiteral("Cannot read file \"%1\". %2").arg(FFileName, ErrorText(errno)));
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

Int64 TAtomicFile::Position() const
{
    CheckOpen();
    return ::lseek(FHandle, 0, SEEK_CUR);
}

void TAtomicFile::Seek(Int64 Position)
{
    CheckOpen();
    if (Position < 0 || ::lseek(FHandle, off_t(Position), SEEK_SET) < 0)
        throw EStreamError(QStringLiteral("Cannot seek in file \"%1\"").arg(FFileName));
}

Int64 TAtomicFile::Size() const
{
    CheckOpen();
    struct stat st = {};
    return ::fstat(FHandle, &st) == 0 ? Int64(st.st_size) : 0;
}

void TAtomicFile::Resize(Int64 Size)
{
    CheckOpen();
    if (Size < 0 || ::ftruncate(FHandle, off_t(Size)) != 0)
        throw EStreamError(QStringLiteral("Cannot change the size of file \"%1\". %2")
                               .arg(FFileName, ErrorText(Size < 0 ? EINVAL : errno)));
}

void TAtomicFile::Commit()
{
    CheckOpen();
    if (::fsync(FHandle) != 0)
        Fail(QStringLiteral("Cannot write file"), errno);
    // close can report a deferred write error (network file systems).
    const int handle = FHandle;
    FHandle = -1;
    if (::close(handle) != 0) {
        const int error = errno;
        ::unlink(QFile::encodeName(FTempName).constData());
        throw EWriteError(QStringLiteral("Cannot write file \"%1\". %2").arg(FFileName, ErrorText(error)));
    }
    if (::rename(QFile::encodeName(FTempName).constData(), QFile::encodeName(FFileName).constData()) != 0) {
        const int error = errno;
        ::unlink(QFile::encodeName(FTempName).constData());
        throw EWriteError(QStringLiteral("Cannot replace file \"%1\". %2").arg(FFileName, ErrorText(error)));
    }
    SyncFolder(QFileInfo(FFileName).absolutePath());
}

void TAtomicFile::Discard()
{
    if (FHandle < 0)
        return;
    ::close(FHandle);
    FHandle = -1;
    ::unlink(QFile::encodeName(FTempName).constData());
}

void WriteFileAtomically(const QString& FileName, const QByteArray& Bytes)
{
    TAtomicFile file(FileName);
    file.Write(Bytes);
    file.Commit();
}

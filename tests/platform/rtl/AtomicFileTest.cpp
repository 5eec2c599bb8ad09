// The one write path and every writer of the runtime library that goes
// through it, also when the disk fills up part way.

#include "platform/rtl/AtomicFile.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/UserStore.h"
#include "platform/rtl/Zip.h"

#include "tests/FileSizeLimit.h"
#include "tests/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Returns the whole file, or an empty array when it cannot be opened, so a missing file and an
// empty one compare the same here; the tests use QFile::exists to tell them apart.
QByteArray Contents(const QString& fileName)
{
    QFile f(fileName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes the fixture bytes with plain QFile, outside the writers under test. A failing ASSERT in
// this void helper returns only from the helper, not from the calling test.
void Put(const QString& fileName, const QByteArray& bytes)
{
    QFile f(fileName);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Everything in the folder: a failed write must leave no temporary file.
QStringList Entries(const QTemporaryDir& dir)
{
    // Lists hidden and system files as well, sorted by name, so a dot-named leftover beside the
    // target would be seen and list comparisons have a fixed order.
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

} // namespace

// Writes made before Commit stay out of the target: it still reads "old contents" until Commit.
// After Commit the object is closed, and a further Write throws EStreamError. The chmod to 0640
// before the write lets the stat check below show that the replacement kept the old file's mode.
TEST(AtomicFile, CommitReplacesTheTargetKeepingItsPermissionsAndFollowingLinks)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("a.txt"));
    Put(name, "old contents");
    ASSERT_EQ(::chmod(QFile::encodeName(name).constData(), 0640), 0);
    {
        TAtomicFile file(name);
        file.Write(QByteArray("new "));
        file.Write("contents", 8);
        EXPECT_EQ(Contents(name), "old contents");  // nothing visible before Commit
        file.Commit();
        EXPECT_FALSE(file.IsOpen());
        EXPECT_THROW(file.Write(QByteArray("more")), EStreamError);
    }
    EXPECT_EQ(Contents(name), "new contents");
    struct stat st = {};
    ASSERT_EQ(::stat(QFile::encodeName(name).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    const QString link = dir.filePath(QStringLiteral("link.txt"));
    ASSERT_TRUE(QFile::link(name, link));
    // Writing through a symlink replaces the file it points at and leaves the link a link; the
    // two-name listing shows nothing else was left in the folder.
    WriteFileAtomically(link, "through the link");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(Contents(name), "through the link");
    EXPECT_EQ(Entries(dir), QStringList({QStringLiteral("a.txt"), QStringLiteral("link.txt")}));
}

// Both ways of abandoning a write are checked: destroying the object without Commit, and calling
// Discard. asCopyOfTarget starts from the old bytes, so Size is 3 for "old" and the write at
// position 3 would have appended.
TEST(AtomicFile, WithoutCommitTheTargetStaysAndNoTemporaryFileRemains)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("a.txt"));
    Put(name, "old");
    {
        TAtomicFile file(name);
        file.Write(QByteArray("abandoned"));
    }
    {
        TAtomicFile file(name, TAtomicFile::asCopyOfTarget);
        EXPECT_EQ(file.Size(), 3);
        file.Seek(3);
        file.Write(QByteArray("er"));
        file.Discard();
    }
    EXPECT_EQ(Contents(name), "old");
    EXPECT_EQ(Entries(dir), QStringList{QStringLiteral("a.txt")});
    // A target in a folder that does not exist makes the constructor throw EFCreateError.
    EXPECT_THROW(TAtomicFile(dir.filePath(QStringLiteral("no/such/folder/a.txt"))), EFCreateError);
}

TEST(AtomicFile, AFileTheUserMayNotWriteIsNotReplaced)
{
    // Root is exempt from permission checks, so the read-only target below would not refuse the
    // write.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write any file";
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("locked.txt"));
    Put(name, "keep");
    ASSERT_EQ(::chmod(QFile::encodeName(name).constData(), 0444), 0);
    EXPECT_THROW(WriteFileAtomically(name, "replaced"), EFCreateError);
    EXPECT_EQ(Contents(name), "keep");
    EXPECT_EQ(Entries(dir), QStringList{QStringLiteral("locked.txt")});
}

// The fmCreate stream is destroyed during unwinding from the EAbort, and the old "12345" must
// survive. The fmOpenReadWrite stream sees the existing 5 bytes: it appends "6" at the end, reads
// "23" from position 1, and replaces the file only at the normal end of its scope.
TEST(AtomicFile, FileStreamReplacesOnlyWhenFreedNormally)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("s.bin"));
    Put(name, "12345");
    try {
        TFileStream stream(name, fmCreate);
        stream.WriteBytes("half");
        throw EAbort(QStringLiteral("producer failed"));
    } catch (const EAbort&) {
    }
    EXPECT_EQ(Contents(name), "12345");
    {
        TFileStream stream(name, fmOpenReadWrite);
        EXPECT_EQ(stream.Size(), 5);
        stream.Seek(0, soEnd);
        stream.WriteBytes("6");
        stream.SetPosition(1);
        EXPECT_EQ(stream.ReadBytes(2), "23");
    }
    EXPECT_EQ(Contents(name), "123456");
    EXPECT_EQ(Entries(dir), QStringList{QStringLiteral("s.bin")});
}

// Each writer runs with a file-size limit below what it has to write: it must
// raise, and the old file must stay byte for byte with nothing left beside it.
TEST(AtomicFile, WritersThatRunOutOfRoomRaiseAndKeepTheOldFile)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("target"));
    TStringList hundredLines;
    for (int i = 0; i < 100; ++i)
        hundredLines.Add(QStringLiteral("line %1 of a text long enough to matter").arg(i));
    // The 4000-character value is far above the 512-byte limit that the ini cases run with.
    const QString big = QString(4000, u'y');

    // Builds a real archive with one stored 4000-byte entry, keeps its bytes as the "old" file for
    // the zip case, and removes it so the folder starts out empty.
    QByteArray oldZip;
    {
        const QString zipName = dir.filePath(QStringLiteral("z"));
        TZipFile zip;
        zip.Open(zipName, zmWrite);
        QByteArray noise;
        for (int i = 0; i < 4000; ++i)
            noise += char((i * 7919) >> 3);
        zip.Add(noise, QStringLiteral("first.bin"), zcStored);
        zip.Close();
        oldZip = Contents(zipName);
        QFile::remove(zipName);
    }

    // writer labels the failure through SCOPED_TRACE. An empty old means no file exists before the
    // write. limit is the file-size limit in bytes.
    struct Case
    {
        const char* writer;
        QByteArray old;
        rlim_t limit;
        std::function<void()> write;
    };
    // Each limit is below the output: a hundred lines of about 40 characters each is near 4000
    // bytes against 256, and 1000 bytes against 100. The zip limit is the old archive's size plus
    // 16, and the rewritten archive with a new entry is expected to exceed it.
    const Case cases[] = {
        {"TStringList::SaveToFile", "", 256, [&] { hundredLines.SaveToFile(name); }},
        {"TStringList::SaveToFile over a file", "old text\n", 256, [&] { hundredLines.SaveToFile(name); }},
        {"TMemIniFile::UpdateFile", "[s]\nold=1\n", 512,
         [&] {
             TMemIniFile ini(name);
             ini.WriteString(QStringLiteral("s"), QStringLiteral("big"), big);
             ini.UpdateFile();
         }},
        {"TIniFile::WriteString", "[s]\nold=1\n", 512,
         [&] { TIniFile(name).WriteString(QStringLiteral("s"), QStringLiteral("big"), big); }},
        {"TMemoryStream::SaveToFile", "old", 100,
         [&] {
             TMemoryStream m;
             m.WriteBytes(QByteArray(1000, 'm'));
             m.SaveToFile(name);
         }},
        {"TFileStream", "old", 100,
         [&] {
             TFileStream stream(name, fmCreate);
             stream.WriteBytes(QByteArray(1000, 'f'));
         }},
        {"TZipFile::Close", oldZip, rlim_t(oldZip.size() + 16),
         [&] {
             TZipFile zip;
             zip.Open(name, zmReadWrite);
             zip.Add("small", QStringLiteral("second.txt"), zcStored);
             zip.Close();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.writer);
        // Removes what the previous case left, so each case starts from its own old contents, or
        // from no file at all.
        QFile::remove(name);
        if (!c.old.isEmpty())
            Put(name, c.old);
        // An empty outcome means success and "crashed" is kept apart from a raised error, so both
        // are rejected here.
        const std::string outcome = RunWithFileSizeLimit(c.limit, c.write);
        EXPECT_FALSE(outcome.empty()) << "reported success";
        EXPECT_NE(outcome, "crashed");
        EXPECT_EQ(QFile::exists(name), !c.old.isEmpty());
        EXPECT_EQ(Contents(name), c.old);
        // Only the target may remain, or nothing when there was no old file; on failure the
        // message lists the names found.
        EXPECT_EQ(Entries(dir).size(), c.old.isEmpty() ? 0 : 1) << Entries(dir).join(u' ').toStdString();
        // Without the limit the same write succeeds: the limit was the only obstacle.
        EXPECT_EQ(RunWithFileSizeLimit(RLIM_INFINITY, c.write), "");
    }
}

// The store file is redirected into the temporary folder. The limit, old size plus 16, lets the
// old store fit but not a 4000-character value. The lambda rethrows the original error, so the
// outcome names it; if "Big" lingered in memory, EAbort would replace it and the check against
// "EWriteError" would fail.
TEST(AtomicFile, UserStoreThatRunsOutOfRoomKeepsItsOldValues)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("UserStore.ini"));
    SetUserStoreFileName(name);
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\Test"), true));
        reg.WriteString(QStringLiteral("Small"), QStringLiteral("x"));
    }
    const QByteArray old = Contents(name);
    const std::string outcome = RunWithFileSizeLimit(rlim_t(old.size() + 16), [] {
        TRegistry reg;
        reg.OpenKey(QStringLiteral("\\Software\\Test"), false);
        try {
            reg.WriteString(QStringLiteral("Big"), QString(4000, u'y'));
        } catch (const Exception&) {
            // The failed value must not linger in the store the program goes on with.
            if (reg.ValueExists(QStringLiteral("Big")))
                throw EAbort(QStringLiteral("the failed value is still there"));
            throw;
        }
    });
    EXPECT_EQ(outcome, "EWriteError");
    EXPECT_EQ(Contents(name), old);
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\Test"), false));
    EXPECT_FALSE(reg.ValueExists(QStringLiteral("Big")));
    EXPECT_EQ(reg.ReadString(QStringLiteral("Small")), QStringLiteral("x"));
    SetUserStoreFileName(QString());
}

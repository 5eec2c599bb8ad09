// Zip archives, opened for reading and every entry read, then the archive
// updated with one more entry.
//
// An archive that does not open, or an entry that does not read, is a clear
// EZipError; an update keeps every entry that read, byte for byte, and the
// new entry reads back and is found as the newest of its name.

#include "fuzz/targets/FuzzTargets.h"

#include "platform/rtl/Zip.h"

#include <QFile>

void FuzzZipArchive(const QByteArray& Input)
{
    const QString Name = FuzzFilePath(QStringLiteral("archive.zip"));
    WriteFuzzFile(Name, Input);
    std::vector<QByteArray> Entries;
    QStringList Names;
    try {
        TZipFile Zip;
        Zip.Open(Name, zmRead);
        for (int I = 0; I < Zip.FileCount(); ++I) {
            Names << Zip.FileInfo(I).FileName();
            try {
                Entries.push_back(Zip.Read(I));
            } catch (const EZipError&) {
                Entries.push_back(QByteArray());
                Names.last().prepend(u'\0');  // marks an entry that did not read
            }
        }
        PM_FUZZ_CHECK(Zip.FileNames().size() == Zip.FileCount());
    } catch (const Exception&) {
        PM_FUZZ_CHECK(ReadFuzzFile(Name) == Input);  // reading never changes the file
        return;
    }
    PM_FUZZ_CHECK(ReadFuzzFile(Name) == Input);

    // Appending keeps what was there.
    const QByteArray Added("Id,Name\r\n1,added\r\n");
    try {
        TZipFile Zip;
        Zip.Open(Name, zmReadWrite);
        Zip.Add(Added, QStringLiteral("added.txt"));
        Zip.Close();
    } catch (const EZipError&) {
        return;  // an archive that cannot be rewritten, refused as a whole
    }
    TZipFile Zip;
    Zip.Open(Name, zmRead);
    PM_FUZZ_CHECK(Zip.FileCount() == int(Entries.size()) + 1);
    for (int I = 0; I < int(Entries.size()); ++I) {
        if (Names[I].startsWith(u'\0'))
            continue;
        PM_FUZZ_CHECK(Zip.FileInfo(I).FileName() == Names[I]);
        PM_FUZZ_CHECK(Zip.Read(I) == Entries[size_t(I)]);
    }
    PM_FUZZ_CHECK(Zip.LastIndexOf(QStringLiteral("added.txt")) == int(Entries.size()));
    PM_FUZZ_CHECK(Zip.Read(int(Entries.size())) == Added);
}

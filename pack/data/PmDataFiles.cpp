// Data packets in text files and zip archive entries.

#include "pack/data/PmDataPacket.h"

#include "platform/rtl/AtomicFile.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Zip.h"

#include <QFileInfo>

namespace PmData {

void TPmDataPacket::SaveToFile(const QString& FileName) const
{
    WriteFileAtomically(FileName, EncodeTextForFile(Text()));
}

bool TPmDataPacket::FileExistsInZipFile(const QString& ZipFileName, const QString& FileName) const
{
    if (!QFileInfo(ZipFileName).isFile())
        return false;
    TZipFile Zip;
    Zip.Open(ZipFileName, zmRead);
    return Zip.LastIndexOf(FileName, Qt::CaseInsensitive) >= 0;
}

void TPmDataPacket::LoadFromZipFile(const QString& ZipFileName, const QString& FileName)
{
    if (!QFileInfo(ZipFileName).isFile())
        return;
    TZipFile Zip;
    Zip.Open(ZipFileName, zmRead);
    // Entries are never replaced, only added: the newest one of a name wins.
    const int Index = Zip.LastIndexOf(FileName, Qt::CaseInsensitive);
    if (Index < 0)
        return;
    SetTextStr(DecodeText(Zip.Read(Index)));
}

void TPmDataPacket::SaveToZipFile(const QString& ZipFileName, const QString& FileName) const
{
    TZipFile Zip;
    Zip.Open(ZipFileName, zmReadWrite);
    Zip.Add(EncodeTextForFile(Text()), FileName, zcDeflate);
    Zip.Close();
}

}  // namespace PmData

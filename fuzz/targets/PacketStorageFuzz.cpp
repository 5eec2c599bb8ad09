// The "Storage" bytes of a data packet: a signed 32-bit length, then the text
// or, for a negative length, the text compressed as a zlib stream.
//
// A value that does not read leaves the packet as it was; one that reads
// writes back, plain and compressed, to bytes that read as the same lines.

#include "fuzz/targets/FuzzTargets.h"

#include "pack/data/PmDataPacket.h"

using namespace PmData;

void FuzzPacketStorage(const QByteArray& Input)
{
    TPmDataPacket Packet(nullptr);
    Packet.Add(QStringLiteral("Id,Name"));
    Packet.Add(QStringLiteral("1,kept"));
    const QStringList Before = Packet.ToStringList();
    try {
        Packet.LoadFromStorage(Input);
    } catch (const Exception&) {
        PM_FUZZ_CHECK(Packet.ToStringList() == Before);
        return;
    }
    for (bool Compress : {false, true}) {
        TPmDataPacket Copy(nullptr);
        try {
            Copy.LoadFromStorage(Packet.SaveToStorage(Compress));
        } catch (const Exception& E) {
            FuzzCheckFailed(qPrintable(QStringLiteral("what was read writes back: ") + E.Message()), __FILE__,
                            __LINE__);
        }
        PM_FUZZ_CHECK(Copy.ToStringList() == Packet.ToStringList());
    }
}

#pragma once
// Compressed data that truly inflates to a huge run of zeros, made in
// milliseconds: one deflated mebibyte of zeros ends in a full flush, so it
// decodes on its own and can be repeated; a final empty block closes the
// stream. About 1 KB of input per inflated MiB.

#include <QByteArray>
#include <zlib.h>

// Raw deflate data (zip entries) of Mebibytes MiB of zeros.
inline QByteArray RawZeroBomb(qint64 Mebibytes)
{
    z_stream Z{};
    deflateInit2(&Z, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
    QByteArray Zeros(1 << 20, '\0');
    QByteArray Chunk(64 * 1024, '\0');
    auto Run = [&](const QByteArray& In, int Flush) {
        QByteArray Out;
        Z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(In.constData()));
        Z.avail_in = uInt(In.size());
        do {
            Z.next_out = reinterpret_cast<Bytef*>(Chunk.data());
            Z.avail_out = uInt(Chunk.size());
            deflate(&Z, Flush);
            Out.append(Chunk.constData(), Chunk.size() - qsizetype(Z.avail_out));
        } while (Z.avail_out == 0);
        return Out;
    };
    const QByteArray Block = Run(Zeros, Z_FULL_FLUSH);
    const QByteArray End = Run(QByteArray(), Z_FINISH);
    deflateEnd(&Z);
    QByteArray Bomb;
    Bomb.reserve(Block.size() * Mebibytes + End.size());
    for (qint64 I = 0; I < Mebibytes; ++I)
        Bomb += Block;
    return Bomb + End;
}

// The same in the zlib format (header, data, Adler-32), as packet storage holds it.
inline QByteArray ZlibZeroBomb(qint64 Mebibytes)
{
    // Over zeros the Adler-32 sums are 1 and the length modulo 65521.
    const quint32 Adler = quint32(((Mebibytes << 20) % 65521) << 16 | 1);
    QByteArray Bomb("\x78\xDA", 2);
    Bomb += RawZeroBomb(Mebibytes);
    for (int Shift = 24; Shift >= 0; Shift -= 8)
        Bomb += char((Adler >> Shift) & 0xFF);
    return Bomb;
}

#include "platform/rtl/ReadLimit.h"

// Sets the read limit for one test and restores the default after it.
class TReadLimitScope
{
public:
    explicit TReadLimitScope(Int64 Limit) { SetMaxReadSize(Limit); }
    ~TReadLimitScope() { SetMaxReadSize(0); }
    TReadLimitScope(const TReadLimitScope&) = delete;
    TReadLimitScope& operator=(const TReadLimitScope&) = delete;
};

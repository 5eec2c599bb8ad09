#include "platform/rtl/Zlib.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ReadLimit.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <new>

namespace {

[[noreturn]] void RaiseZlib(int code, const char* context)
{
    const char* what = code == Z_DATA_ERROR   ? "corrupt data"
                     : code == Z_BUF_ERROR    ? "data truncated"
                     : code == Z_MEM_ERROR    ? "out of memory"
                     : code == Z_STREAM_ERROR ? "stream error"
                                              : "unexpected end of data";
    throw EZlibError(QStringLiteral("%1 error: %2").arg(QLatin1String(context), QLatin1String(what)));
}

// Runs deflate over the whole input; windowBits selects zlib (15) or raw (-15) framing.
QByteArray Deflate(const QByteArray& data, int windowBits)
{
    z_stream z{};
    int rc = deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    if (rc != Z_OK)
        RaiseZlib(rc, "Compression");
    QByteArray out;
    out.resize(qsizetype(deflateBound(&z, uLong(data.size()))));
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    rc = deflate(&z, Z_FINISH);
    const qsizetype produced = qsizetype(z.total_out);
    deflateEnd(&z);
    if (rc != Z_STREAM_END)
        RaiseZlib(rc, "Compression");
    out.resize(produced);
    return out;
}

// Grows Out to exactly Size bytes. QByteArray::resize rounds a growing
// allocation up to the next power of two, so doubling to the read limit's
// ceiling (1 GiB + 1) would take 2 GiB; reserve allocates what it is asked,
// and a large block is moved by remapping, not by copying.
void GrowExactly(QByteArray& Out, qint64 Size)
{
    try {
        Out.reserve(qsizetype(Size));
        Out.resize(qsizetype(Size));
    } catch (const std::bad_alloc&) {
        RaiseZlib(Z_MEM_ERROR, "Decompression");
    }
}

// Ends an inflate stream on every path.
struct TInflateStream
{
    z_stream Z{};
    bool Open = false;
    ~TInflateStream()
    {
        if (Open)
            inflateEnd(&Z);
    }
};

// Inflates the whole input. The output buffer starts small and doubles, so a
// size claimed by the caller's header is never one large allocation up front;
// it never grows past the claimed size (plus one byte that detects excess)
// nor past the read limit (ReadLimit.h), checked as the data comes out.
QByteArray Inflate(const QByteArray& data, int windowBits, qint64 expectedSize)
{
    const qint64 limit = MaxReadSize();
    if (expectedSize > limit)
        throw EZlibError(QStringLiteral("Decompression error: %1 bytes expected, more than %2")
                             .arg(expectedSize)
                             .arg(ReadLimitText()));
    TInflateStream stream;
    z_stream& z = stream.Z;
    int rc = inflateInit2(&z, windowBits);
    if (rc != Z_OK)
        RaiseZlib(rc, "Decompression");
    stream.Open = true;
    const qint64 ceiling = expectedSize >= 0 ? expectedSize + 1 : limit + 1;
    QByteArray out;
    GrowExactly(out, std::min(ceiling, std::max<qint64>(qint64(data.size()) * 8, 64 * 1024)));
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    z.avail_in = uInt(data.size());
    for (;;) {
        const qint64 room = qint64(out.size()) - qint64(z.total_out);
        z.next_out = reinterpret_cast<Bytef*>(out.data() + z.total_out);
        z.avail_out = uInt(std::min<qint64>(room, std::numeric_limits<uInt>::max()));
        rc = inflate(&z, Z_NO_FLUSH);
        if (rc == Z_STREAM_END)
            break;
        if (rc == Z_BUF_ERROR && z.avail_in == 0)
            RaiseZlib(Z_BUF_ERROR, "Decompression");  // input ended before the stream did
        if (rc != Z_OK && rc != Z_BUF_ERROR)
            RaiseZlib(rc, "Decompression");
        if (qint64(z.total_out) < out.size())
            continue;
        if (out.size() >= ceiling) {
            if (expectedSize >= 0)
                throw EZlibError(QStringLiteral("Decompression error: more data than expected"));
            throw EZlibError(QStringLiteral("Decompression error: the data inflates to more than %1")
                                 .arg(ReadLimitText()));
        }
        GrowExactly(out, std::min(qint64(out.size()) * 2, ceiling));
    }
    const qsizetype produced = qsizetype(z.total_out);
    if (z.avail_in != 0)
        throw EZlibError(QStringLiteral("Decompression error: data after the end of the stream"));
    if (expectedSize >= 0 && produced != expectedSize)
        throw EZlibError(QStringLiteral("Decompression error: size mismatch"));
    out.resize(produced);
    return out;
}

} // namespace

QByteArray ZCompress(const QByteArray& data) { return Deflate(data, MAX_WBITS); }
QByteArray ZDecompress(const QByteArray& data) { return Inflate(data, MAX_WBITS, -1); }
QByteArray RawDeflate(const QByteArray& data) { return Deflate(data, -MAX_WBITS); }
QByteArray RawInflate(const QByteArray& data, qint64 expectedSize) { return Inflate(data, -MAX_WBITS, expectedSize); }

quint32 Crc32(const QByteArray& data)
{
    return quint32(crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size())));
}

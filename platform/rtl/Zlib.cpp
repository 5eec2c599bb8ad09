#include "platform/rtl/Zlib.h"

#include "platform/rtl/Exceptions.h"

#include <zlib.h>

#include <algorithm>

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

QByteArray Inflate(const QByteArray& data, int windowBits, qint64 expectedSize)
{
    z_stream z{};
    int rc = inflateInit2(&z, windowBits);
    if (rc != Z_OK)
        RaiseZlib(rc, "Decompression");
    QByteArray out;
    // Deflate expands at most about 1032:1, so a claimed size beyond that is
    // not trusted for the first allocation; one spare byte detects excess output.
    const qint64 ceiling = qint64(data.size()) * 1032 + 64;
    const qint64 capacity = expectedSize >= 0 ? std::min(expectedSize + 1, ceiling)
                                              : std::max<qint64>(qint64(data.size()) * 4, 256);
    out.resize(qsizetype(capacity));
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    z.avail_in = uInt(data.size());
    for (;;) {
        z.next_out = reinterpret_cast<Bytef*>(out.data() + z.total_out);
        z.avail_out = uInt(out.size() - qsizetype(z.total_out));
        rc = inflate(&z, Z_NO_FLUSH);
        if (rc == Z_STREAM_END)
            break;
        if (rc == Z_BUF_ERROR && z.avail_in == 0) {
            inflateEnd(&z);
            RaiseZlib(Z_BUF_ERROR, "Decompression");  // input ended before the stream did
        }
        if (rc != Z_OK && rc != Z_BUF_ERROR) {
            inflateEnd(&z);
            RaiseZlib(rc, "Decompression");
        }
        if (z.avail_out == 0) {
            if (expectedSize >= 0 && qint64(z.total_out) > expectedSize) {
                inflateEnd(&z);
                throw EZlibError(QStringLiteral("Decompression error: more data than expected"));
            }
            qint64 grown = qint64(out.size()) * 2;
            if (expectedSize >= 0)
                grown = std::min(grown, expectedSize + 1);
            out.resize(qsizetype(grown));
        }
    }
    const qsizetype produced = qsizetype(z.total_out);
    const bool trailing = z.avail_in != 0;
    inflateEnd(&z);
    if (trailing)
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

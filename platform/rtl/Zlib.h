#pragma once
// Whole-buffer compression in the zlib format (RFC 1950: header, deflate
// data, Adler-32 check), as data packets store their compressed text.

#include <QByteArray>

// Compresses at zlib's default level.
QByteArray ZCompress(const QByteArray& data);
// Decompresses a complete zlib stream. A corrupt or truncated buffer, bytes
// after the end of the stream, or output past MaxReadSize (ReadLimit.h)
// raise EZlibError; so does running out of memory.
QByteArray ZDecompress(const QByteArray& data);

// Raw deflate data (no zlib header), the form of zip entries. RawInflate
// expects exactly `expectedSize` bytes of output (pass -1 when unknown) and
// inflates no more than that, nor more than MaxReadSize.
QByteArray RawDeflate(const QByteArray& data);
QByteArray RawInflate(const QByteArray& data, qint64 expectedSize);

// CRC-32 as zip archives use it.
quint32 Crc32(const QByteArray& data);

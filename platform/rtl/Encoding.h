#pragma once
// Text encodings of files and streams: byte-order mark detection, decoding
// that honours a mark, and encoding for writing.
//
// Files are written as UTF-8 without a byte-order mark. Reading honours a
// UTF-8, UTF-16 LE or UTF-16 BE mark; without one, the bytes are read as
// UTF-8 when they are valid UTF-8 and otherwise as the single-byte ANSI
// code page (Windows-1252; its five unassigned bytes read as Latin-1),
// so that no byte of a file is ever turned into a replacement character.

#include <QByteArray>
#include <QString>

enum TTextEncoding { teANSI, teUTF8, teUTF16LE, teUTF16BE };

// The encoding named by a byte-order mark at the start of Bytes, with the
// mark's length; returns 0 and leaves Encoding alone when there is no mark.
int DetectBOM(const QByteArray& Bytes, TTextEncoding& Encoding);
// The byte-order mark of an encoding (empty for teANSI).
QByteArray BOMOf(TTextEncoding Encoding);
// True when Bytes are well-formed UTF-8.
bool IsValidUtf8(const QByteArray& Bytes);

// Decodes Bytes: by their byte-order mark (which is dropped), else as UTF-8
// when valid, else as ANSI. Encoding, when given, receives what was used.
QString DecodeText(const QByteArray& Bytes, TTextEncoding* Encoding = nullptr);
// Decodes Bytes in the given encoding; a leading mark of that encoding is dropped.
QString DecodeText(const QByteArray& Bytes, TTextEncoding Encoding);
// Encodes Text, with the encoding's byte-order mark first when WithBOM.
QByteArray EncodeText(const QString& Text, TTextEncoding Encoding = teUTF8, bool WithBOM = false);
// Text as a file holds it: UTF-8 without a byte-order mark, unless the text
// itself begins with U+FEFF. Reading takes a leading U+FEFF for a mark and
// drops it, so the text's own must follow a mark to survive the round trip.
QByteArray EncodeTextForFile(const QString& Text);

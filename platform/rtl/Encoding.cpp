/*
 * Detects and writes byte-order marks, and converts between bytes and QString in UTF-8, UTF-16
 * LE/BE or an ANSI code page. The automatic DecodeText checks for a mark first, then whether the
 * bytes are valid UTF-8. It hands only the bytes after the mark to DecodeBody, which picks a Qt
 * decoder or the table-driven ANSI reader. EncodeText writes the optional mark and then the
 * encoded text, with EncodeAnsi as the inverse of the table.
 */
#include "platform/rtl/Encoding.h"

#include <QStringDecoder>
#include <QStringEncoder>

int DetectBOM(const QByteArray& Bytes, TTextEncoding& Encoding)
{
    // The UTF-8 mark is tested first; none of the three marks is a prefix of another.
    if (Bytes.startsWith("\xEF\xBB\xBF")) {
        Encoding = teUTF8;
        return 3;
    }
    if (Bytes.startsWith("\xFF\xFE")) {
        Encoding = teUTF16LE;
        return 2;
    }
    if (Bytes.startsWith("\xFE\xFF")) {
        Encoding = teUTF16BE;
        return 2;
    }
    return 0;
}

QByteArray BOMOf(TTextEncoding Encoding)
{
    switch (Encoding) {
    case teUTF8: return QByteArray("\xEF\xBB\xBF", 3);
    case teUTF16LE: return QByteArray("\xFF\xFE", 2);
    case teUTF16BE: return QByteArray("\xFE\xFF", 2);
    case teANSI: break;
    }
    return QByteArray();
}

bool IsValidUtf8(const QByteArray& Bytes)
{
    // Stateless means the decoder carries nothing between calls, so each check starts fresh.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = decoder.decode(Bytes);  // the decoding runs on this conversion
    return !decoder.hasError();
}

namespace {

// Windows-1252 at 0x80..0x9F; the five unassigned bytes keep their Latin-1
// code points so that every byte still reads and writes back unchanged.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString DecodeAnsi(QByteArrayView bytes)
{
    QString result(bytes.size(), Qt::Uninitialized);
    QChar* out = result.data();
    for (char c : bytes) {
        // Bytes 0x80..0x9F go through the table, and every other byte becomes the code point of
        // the same value, so the result has exactly one character per byte.
        auto b = static_cast<unsigned char>(c);
        *out++ = QChar(b >= 0x80 && b < 0xA0 ? Cp1252High[b - 0x80] : char16_t(b));
    }
    return result;
}

QByteArray EncodeAnsi(const QString& text)
{
    QByteArray result;
    result.reserve(text.size());
    for (QChar c : text) {
        char16_t u = c.unicode();
        // ASCII and 0xA0..0xFF map to their own byte. Anything else is looked up in the table and
        // becomes '?' when it is not found, so characters outside the code page, including each
        // half of a surrogate pair, turn into '?'.
        if (u < 0x80 || (u >= 0xA0 && u < 0x100)) {
            result += char(u);
            continue;
        }
        char mapped = '?';
        for (int i = 0; i < 32; ++i)
            if (Cp1252High[i] == u)
                mapped = char(0x80 + i);
        result += mapped;
    }
    return result;
}

// UTF-16 input may hold surrogates without their partner. They cannot be
// written as UTF-8, so a text read with them would change on its next save;
// they read as the replacement character instead, as invalid UTF-8 does.
QString ReplaceLoneSurrogates(QString text)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        // A high surrogate followed by a low one is a valid pair and both are skipped. Any other
        // surrogate, high or low, is replaced.
        if (c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
    return text;
}

QString DecodeBody(QByteArrayView bytes, TTextEncoding encoding)
{
    // The mark, if any, is already cut off; a second one is text.
    const auto flags = QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom;
    switch (encoding) {
    case teUTF8: {
        QStringDecoder d(QStringDecoder::Utf8, flags);
        return d.decode(bytes);
    }
    case teUTF16LE: {
        QStringDecoder d(QStringDecoder::Utf16LE, flags);
        return ReplaceLoneSurrogates(d.decode(bytes));
    }
    case teUTF16BE: {
        QStringDecoder d(QStringDecoder::Utf16BE, flags);
        return ReplaceLoneSurrogates(d.decode(bytes));
    }
    case teANSI: break;
    }
    // teANSI falls through to the table decoder.
    return DecodeAnsi(bytes);
}

} // namespace

QString DecodeText(const QByteArray& Bytes, TTextEncoding* Encoding)
{
    TTextEncoding encoding = teUTF8;
    int bom = DetectBOM(Bytes, encoding);
    // Without a mark, only bytes that fail as UTF-8 are read as ANSI. Empty input counts as valid
    // UTF-8 and reports teUTF8.
    if (bom == 0 && !IsValidUtf8(Bytes))
        encoding = teANSI;
    if (Encoding)
        *Encoding = encoding;
    return DecodeBody(QByteArrayView(Bytes).sliced(bom), encoding);
}

QString DecodeText(const QByteArray& Bytes, TTextEncoding Encoding)
{
    TTextEncoding found = Encoding;
    int bom = DetectBOM(Bytes, found);
    // A mark of a different encoding is not cut off but decoded as text in the requested encoding;
    // a UTF-8 mark read as teANSI gives three characters.
    if (found != Encoding)
        bom = 0;
    return DecodeBody(QByteArrayView(Bytes).sliced(bom), Encoding);
}

QByteArray EncodeText(const QString& Text, TTextEncoding Encoding, bool WithBOM)
{
    // teANSI has no mark, so WithBOM adds nothing for it.
    QByteArray result = WithBOM ? BOMOf(Encoding) : QByteArray();
    switch (Encoding) {
    case teUTF8: result += Text.toUtf8(); break;
    case teUTF16LE: {
        QStringEncoder e(QStringEncoder::Utf16LE, QStringEncoder::Flag::Stateless);
        result += QByteArray(e.encode(Text));
        break;
    }
    case teUTF16BE: {
        QStringEncoder e(QStringEncoder::Utf16BE, QStringEncoder::Flag::Stateless);
        result += QByteArray(e.encode(Text));
        break;
    }
    case teANSI: result += EncodeAnsi(Text); break;
    }
    return result;
}

QByteArray EncodeTextForFile(const QString& Text)
{
    // A text starting with U+FEFF is written as a mark followed by its own encoded U+FEFF: the
    // bytes EF BB BF twice.
    return EncodeText(Text, teUTF8, Text.startsWith(QChar(0xFEFF)));
}

/*
 * Reads a settings text file into lines after DecodeText turns its bytes into text, and writes
 * lines back as UTF-8 through WriteFileAtomically.
 */
#include "platform/rtl/SettingsFiles.h"

#include "platform/rtl/AtomicFile.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Exceptions.h"

#include <QFile>

namespace PmSettingsFiles {

bool ReadLines(const QString& fileName, QStringList& lines)
{
    lines.clear();
    QFile file(fileName);
    if (!file.exists())
        return false;
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()));
    const QString text = DecodeText(file.readAll());
    if (file.error() != QFileDevice::NoError)
        throw EFOpenError(QStringLiteral("Cannot read file \"%1\". %2").arg(fileName, file.errorString()));
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        // Each LF, CR or CRLF ends a line, a CRLF counting once: "a\r\nb\n" gives "a" and "b",
        // while "a\n\n" gives "a" and an empty line.
        if (c == u'\n' || c == u'\r') {
            lines << text.mid(start, i - start);
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
    }
    // Text after the last line ending is a final line; a trailing line ending adds no empty line.
    if (start < n)
        lines << text.mid(start);
    return true;
}

void WriteLinesAtomically(const QString& fileName, const QStringList& lines)
{
    QString text;
    for (const QString& line : lines) {
        text += line;
        text += u'\n';
    }
    WriteFileAtomically(fileName, text.toUtf8());
}

} // namespace PmSettingsFiles

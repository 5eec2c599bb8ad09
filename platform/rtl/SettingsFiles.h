#pragma once
// File access shared by the settings stores: whole text files read honouring
// a byte-order mark, and written through TAtomicFile.

#include <QString>
#include <QStringList>

namespace PmSettingsFiles {

// The lines of a text file (any line ending). A missing file gives false and
// no lines; a file that exists but cannot be read raises EFOpenError.
bool ReadLines(const QString& fileName, QStringList& lines);

// Writes the lines, each ended by LF, as UTF-8 without byte-order mark.
// Failure raises (EFCreateError, EWriteError) and leaves any previous file
// untouched.
void WriteLinesAtomically(const QString& fileName, const QStringList& lines);

} // namespace PmSettingsFiles

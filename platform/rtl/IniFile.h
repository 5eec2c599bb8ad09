#pragma once
// Settings stores: the settings-file interface (TCustomIniFile) and the plain
// ini file (TMemIniFile, TIniFile).
//
// File format, as the platform writes it: for each section a line
// "[Section]", one line "Name=Value" per entry in the order the entries were
// added, then an empty line; lines end with LF; UTF-8 without byte-order
// mark. Reading honours a byte-order mark and any line ending. Names and
// values are trimmed of blanks around them; nothing is escaped or unquoted,
// so a value reads back exactly as written unless it begins or ends with
// blanks. Section and entry names compare case-insensitively. Comment lines
// (";" or "#"), lines without "=" and lines before the first section are kept
// where they stand when the file is written back; blank lines are not. Text that the format cannot hold (a
// line break anywhere, "=" in a name, "]" or an empty section name) is refused
// with EIniFileException instead of writing a file that would read back
// differently.
//
// Files are written whole into a temporary file that then replaces the old
// one in a single rename, so a crash never leaves a half-written file.

#include "platform/rtl/Exceptions.h"

#include <QString>
#include <QStringList>
#include <memory>

class TStrings;

PM_DECLARE_EXCEPTION(EIniFileException, Exception)

class TCustomIniFile
{
public:
    explicit TCustomIniFile(const QString& fileName) : FFileName(fileName) {}
    virtual ~TCustomIniFile() = default;
    TCustomIniFile(const TCustomIniFile&) = delete;
    TCustomIniFile& operator=(const TCustomIniFile&) = delete;

    const QString& FileName() const { return FFileName; }

    virtual QString ReadString(const QString& section, const QString& ident, const QString& defaultValue) const = 0;
    virtual void WriteString(const QString& section, const QString& ident, const QString& value) = 0;
    // Decimal, or hexadecimal as "$FF" or "0xFF"; anything else gives the default.
    virtual int ReadInteger(const QString& section, const QString& ident, int defaultValue) const;
    virtual void WriteInteger(const QString& section, const QString& ident, int value);
    // Stored as "1" / "0"; any integer other than 0 reads as true.
    virtual bool ReadBool(const QString& section, const QString& ident, bool defaultValue) const;
    virtual void WriteBool(const QString& section, const QString& ident, bool value);
    // With the process-wide format settings; text that does not read gives the default.
    virtual double ReadFloat(const QString& section, const QString& ident, double defaultValue) const;
    virtual void WriteFloat(const QString& section, const QString& ident, double value);

    // The names of a section's entries, in order.
    virtual void ReadSection(const QString& section, QStringList& names) const = 0;
    // The section names, in order.
    virtual void ReadSections(QStringList& sections) const = 0;
    // The entries of a section as "name=value" lines.
    virtual void ReadSectionValues(const QString& section, QStringList& lines) const = 0;
    virtual void EraseSection(const QString& section) = 0;
    virtual void DeleteKey(const QString& section, const QString& ident) = 0;
    // Writes pending changes to disk.
    virtual void UpdateFile() = 0;

    // True when the section has at least one entry.
    virtual bool SectionExists(const QString& section) const;
    virtual bool ValueExists(const QString& section, const QString& ident) const;

    // The same reads into a string list (cleared first).
    void ReadSection(const QString& section, TStrings* names) const;
    void ReadSections(TStrings* sections) const;
    void ReadSectionValues(const QString& section, TStrings* lines) const;

private:
    QString FFileName;
};

// An ini file held in memory: reads the file when created, writes it on
// UpdateFile. A missing file reads as empty; an unreadable one raises.
class TMemIniFile : public TCustomIniFile
{
public:
    explicit TMemIniFile(const QString& fileName);
    ~TMemIniFile() override;

    QString ReadString(const QString& section, const QString& ident, const QString& defaultValue) const override;
    void WriteString(const QString& section, const QString& ident, const QString& value) override;
    using TCustomIniFile::ReadSection;
    using TCustomIniFile::ReadSections;
    using TCustomIniFile::ReadSectionValues;
    void ReadSection(const QString& section, QStringList& names) const override;
    void ReadSections(QStringList& sections) const override;
    void ReadSectionValues(const QString& section, QStringList& lines) const override;
    void EraseSection(const QString& section) override;
    void DeleteKey(const QString& section, const QString& ident) override;
    void UpdateFile() override;

    // Whether there are changes not written yet.
    bool Modified() const;
    void Clear();
    // The whole file as lines, and replacing it from lines.
    QStringList GetStrings() const;
    void SetStrings(const QStringList& lines);

protected:
    // Called after every change; TIniFile writes through here.
    virtual void Changed();

private:
    struct TData;
    std::unique_ptr<TData> FData;
};

// An ini file that writes every change to disk at once, as the platform's
// TIniFile does, so that write errors surface at the call that caused them.
class TIniFile : public TMemIniFile
{
public:
    explicit TIniFile(const QString& fileName) : TMemIniFile(fileName) {}

protected:
    void Changed() override;
};

/*
 * Implements the ini-file stores. TCustomIniFile turns typed reads and writes into ReadString and
 * WriteString and adapts list reads to TStrings, so a subclass only supplies the string
 * primitives. TMemIniFile keeps the parsed file in a TData: preamble lines, then sections in file
 * order, each holding entries and kept non-entry lines. Each mutation changes the TData, sets
 * Modified and calls Changed. Changed does nothing in TMemIniFile but calls UpdateFile in
 * TIniFile, which serialises with TData::Save and clears Modified.
 */
#include "platform/rtl/IniFile.h"

#include "platform/rtl/Conversions.h"
#include "platform/rtl/SettingsFiles.h"
#include "platform/rtl/Strings.h"

#include <vector>

// ---- TCustomIniFile ----

int TCustomIniFile::ReadInteger(const QString& section, const QString& ident, int defaultValue) const
{
    // A missing entry arrives as an empty string, so absent and unreadable values both give the
    // default.
    return StrToIntDef(ReadString(section, ident, QString()), defaultValue);
}

void TCustomIniFile::WriteInteger(const QString& section, const QString& ident, int value)
{
    WriteString(section, ident, QString::number(value));
}

bool TCustomIniFile::ReadBool(const QString& section, const QString& ident, bool defaultValue) const
{
    // The default goes through as 1 or 0, so a missing entry returns defaultValue; any stored
    // nonzero integer, such as "2" or "-1", reads as true.
    return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

void TCustomIniFile::WriteBool(const QString& section, const QString& ident, bool value)
{
    WriteString(section, ident, value ? QStringLiteral("1") : QStringLiteral("0"));
}

double TCustomIniFile::ReadFloat(const QString& section, const QString& ident, double defaultValue) const
{
    double value;
    // A missing entry reads as empty text, which TryStrToFloat rejects, giving the default.
    return TryStrToFloat(ReadString(section, ident, QString()), value) ? value : defaultValue;
}

void TCustomIniFile::WriteFloat(const QString& section, const QString& ident, double value)
{
    WriteString(section, ident, FloatToStr(value));
}

bool TCustomIniFile::SectionExists(const QString& section) const
{
    QStringList names;
    // A section holding only comments or other non-entry lines lists no names, so it counts as
    // absent here.
    ReadSection(section, names);
    return !names.isEmpty();
}

bool TCustomIniFile::ValueExists(const QString& section, const QString& ident) const
{
    QStringList names;
    ReadSection(section, names);
    // Names compare case-insensitively, matching how FindEntry looks them up.
    return names.contains(ident, Qt::CaseInsensitive);
}

namespace {

void Fill(TStrings* target, const QStringList& lines)
{
    // A null target is ignored.
    if (!target)
        return;
    // EndUpdate runs on both paths so the BeginUpdate count stays balanced even when Clear or
    // AddStrings throws.
    target->BeginUpdate();
    try {
        target->Clear();
        target->AddStrings(lines);
    } catch (...) {
        target->EndUpdate();
        throw;
    }
    target->EndUpdate();
}

} // namespace

void TCustomIniFile::ReadSection(const QString& section, TStrings* names) const
{
    QStringList list;
    ReadSection(section, list);
    Fill(names, list);
}

void TCustomIniFile::ReadSections(TStrings* sections) const
{
    QStringList list;
    ReadSections(list);
    Fill(sections, list);
}

void TCustomIniFile::ReadSectionValues(const QString& section, TStrings* lines) const
{
    QStringList list;
    ReadSectionValues(section, list);
    Fill(lines, list);
}

// ---- TMemIniFile ----

struct TMemIniFile::TData
{
    // A line of a section: an entry, or a comment or other line kept as it stood.
    struct TLine
    {
        // False for comments, for lines without '=' and for lines starting with '='; such lines
        // keep their whole text in Name.
        bool IsEntry;
        QString Name;   // entry name, or the whole line
        QString Value;
    };
    struct TSection
    {
        QString Name;
        std::vector<TLine> Lines;
    };

    // Comment lines before the first section are stored here as well; none of these lines can be
    // read through the interface.
    QStringList Preamble;  // lines before the first section
    std::vector<TSection> Sections;
    bool Modified = false;

    // Linear and case-insensitive. Load merges repeated headers and WriteString searches before
    // adding, so each name appears once.
    TSection* Find(const QString& name)
    {
        for (TSection& s : Sections)
            if (s.Name.compare(name, Qt::CaseInsensitive) == 0)
                return &s;
        return nullptr;
    }

    const TSection* Find(const QString& name) const { return const_cast<TData*>(this)->Find(name); }

    // If a loaded file repeats an entry name, only the first occurrence is ever read, changed or
    // deleted.
    static TLine* FindEntry(TSection& s, const QString& ident)
    {
        for (TLine& l : s.Lines)
            if (l.IsEntry && l.Name.compare(ident, Qt::CaseInsensitive) == 0)
                return &l;
        return nullptr;
    }

    void Load(const QStringList& lines)
    {
        Preamble.clear();
        Sections.clear();
        TSection* current = nullptr;
        for (const QString& raw : lines) {
            // Lines are trimmed before they are classified, so indentation and trailing blanks are
            // lost on save.
            const QString s = raw.trimmed();
            if (s.isEmpty())
                continue;
            // Example: "[ Main ]" names section "Main"; "[]" gives a section with an empty name.
            if (s.startsWith(u'[') && s.endsWith(u']') && s.size() >= 2) {
                const QString name = s.mid(1, s.size() - 2).trimmed();
                // A repeated header continues the existing section instead of adding a second one.
                current = Find(name);
                if (!current) {
                    Sections.push_back({name, {}});
                    current = &Sections.back();
                }
                continue;
            }
            const bool comment = s.startsWith(u';') || s.startsWith(u'#');
            if (!current) {
                Preamble << s;  // lines before any section: kept, not readable
                continue;
            }
            // eq > 0 requires a non-empty name, so "=x" is kept as a plain line. Only the first
            // '=' splits: "a=b=c" gives name "a" and value "b=c".
            const qsizetype eq = comment ? -1 : s.indexOf(u'=');
            if (eq > 0)
                current->Lines.push_back({true, s.left(eq).trimmed(), s.mid(eq + 1).trimmed()});
            else
                current->Lines.push_back({false, s, QString()});
        }
        // The loaded lines are taken as already saved; SetStrings sets Modified again afterwards.
        Modified = false;
    }

    QStringList Save() const
    {
        QStringList out;
        // Each block, the preamble included, is followed by an empty line, which Load drops again.
        if (!Preamble.isEmpty())
            out << Preamble << QString();
        for (const TSection& s : Sections) {
            out << u'[' + s.Name + u']';
            for (const TLine& l : s.Lines)
                out << (l.IsEntry ? l.Name + u'=' + l.Value : l.Name);
            out << QString();
        }
        return out;
    }
};

namespace {

bool HasLineBreak(const QString& s)
{
    return s.contains(u'\n') || s.contains(u'\r');
}

void CheckStorable(const QString& section, const QString& ident, const QString& value)
{
    const QString sectionName = section.trimmed();
    // Emptiness is judged on the trimmed text, so "  " is refused; ']' and line breaks are looked
    // for in the raw text.
    if (sectionName.isEmpty() || HasLineBreak(section) || section.contains(u']'))
        throw EIniFileException(QStringLiteral("Invalid section name '%1'").arg(section));
    const QString name = ident.trimmed();
    // Such names would read back as a comment, a header or a different split, so they are refused.
    if (name.isEmpty() || HasLineBreak(ident) || ident.contains(u'=') || name.startsWith(u';')
        || name.startsWith(u'#') || name.startsWith(u'['))
        throw EIniFileException(QStringLiteral("Invalid entry name '%1' in section '%2'").arg(ident, section));
    if (HasLineBreak(value))
        throw EIniFileException(
            QStringLiteral("The value of '%1' in section '%2' contains a line break").arg(ident, section));
}

} // namespace

TMemIniFile::TMemIniFile(const QString& fileName) : TCustomIniFile(fileName), FData(std::make_unique<TData>())
{
    QStringList lines;
    PmSettingsFiles::ReadLines(fileName, lines);
    FData->Load(lines);
}

TMemIniFile::~TMemIniFile() = default;

QString TMemIniFile::ReadString(const QString& section, const QString& ident, const QString& defaultValue) const
{
    const TData::TSection* s = FData->Find(section);
    if (!s)
        return defaultValue;
    // A missing section or entry gives defaultValue; an entry present with an empty value returns
    // the empty string.
    const TData::TLine* l = TData::FindEntry(const_cast<TData::TSection&>(*s), ident);
    return l ? l->Value : defaultValue;
}

void TMemIniFile::WriteString(const QString& section, const QString& ident, const QString& value)
{
    // Validation comes first, so a refused write leaves the data unchanged.
    CheckStorable(section, ident, value);
    // The file keeps names as they read back: without surrounding blanks.
    const QString name = ident.trimmed();
    const QString& stored = value;
    TData::TSection* s = FData->Find(section.trimmed());
    if (!s) {
        // New sections are appended after all existing ones.
        FData->Sections.push_back({section.trimmed(), {}});
        s = &FData->Sections.back();
    }
    if (TData::TLine* l = TData::FindEntry(*s, name)) {
        // Writing the value already stored returns before Changed, so TIniFile does not rewrite
        // the file.
        if (l->Value == stored)
            return;
        l->Value = stored;
    } else {
        // New entries go after all of the section's existing lines, including any comments at its
        // end.
        s->Lines.push_back({true, name, stored});
    }
    FData->Modified = true;
    Changed();
}

void TMemIniFile::ReadSection(const QString& section, QStringList& names) const
{
    names.clear();
    if (const TData::TSection* s = FData->Find(section))
        for (const TData::TLine& l : s->Lines)
            if (l.IsEntry)
                names << l.Name;
}

void TMemIniFile::ReadSections(QStringList& sections) const
{
    sections.clear();
    for (const TData::TSection& s : FData->Sections)
        sections << s.Name;
}

void TMemIniFile::ReadSectionValues(const QString& section, QStringList& lines) const
{
    lines.clear();
    if (const TData::TSection* s = FData->Find(section))
        for (const TData::TLine& l : s->Lines)
            if (l.IsEntry)
                lines << l.Name + u'=' + l.Value;
}

void TMemIniFile::EraseSection(const QString& section)
{
    auto& sections = FData->Sections;
    // Removes only the first matching section; an unknown name changes nothing and does not call
    // Changed.
    for (auto it = sections.begin(); it != sections.end(); ++it) {
        if (it->Name.compare(section, Qt::CaseInsensitive) == 0) {
            sections.erase(it);
            FData->Modified = true;
            Changed();
            return;
        }
    }
}

void TMemIniFile::DeleteKey(const QString& section, const QString& ident)
{
    TData::TSection* s = FData->Find(section);
    if (!s)
        return;
    for (auto it = s->Lines.begin(); it != s->Lines.end(); ++it) {
        if (it->IsEntry && it->Name.compare(ident, Qt::CaseInsensitive) == 0) {
            // Returning right after erase keeps the invalidated iterator from being used again.
            s->Lines.erase(it);
            FData->Modified = true;
            Changed();
            return;
        }
    }
}

void TMemIniFile::UpdateFile()
{
    // Modified is cleared only after the write returns; if it throws, the changes stay pending.
    PmSettingsFiles::WriteLinesAtomically(FileName(), FData->Save());
    FData->Modified = false;
}

bool TMemIniFile::Modified() const
{
    return FData->Modified;
}

void TMemIniFile::Clear()
{
    FData->Preamble.clear();
    FData->Sections.clear();
    // Marks the file modified even when it was already empty.
    FData->Modified = true;
    Changed();
}

QStringList TMemIniFile::GetStrings() const
{
    return FData->Save();
}

void TMemIniFile::SetStrings(const QStringList& lines)
{
    FData->Load(lines);
    // Unlike loading from disk, replacing the lines counts as a change, so TIniFile writes them at
    // once.
    FData->Modified = true;
    Changed();
}

// Changes stay in memory until UpdateFile is called.
void TMemIniFile::Changed()
{
}

void TIniFile::Changed()
{
    // Each change writes the whole file. A write error raises from the mutating call after the
    // in-memory change has already been made.
    UpdateFile();
}

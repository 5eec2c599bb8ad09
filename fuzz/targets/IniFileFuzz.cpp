// Settings files, read as TMemIniFile reads them.
//
// Every entry that reads, written into a new file and read again, gives the
// same sections, names and values; a name or value the format cannot hold
// is refused with EIniFileException instead of written differently.

#include "fuzz/targets/FuzzTargets.h"

#include "platform/rtl/IniFile.h"

#include <QFile>

namespace {

using TEntries = std::vector<std::pair<QString, QStringList>>;  // section, "name=value" lines

TEntries ReadAll(const TCustomIniFile& Ini)
{
    TEntries Entries;
    QStringList Sections;
    Ini.ReadSections(Sections);
    for (const QString& Section : Sections) {
        QStringList Lines;
        Ini.ReadSectionValues(Section, Lines);
        Entries.emplace_back(Section, Lines);
        for (const QString& Line : Lines) {
            const QString Name = Line.section(u'=', 0, 0);
            Ini.ReadInteger(Section, Name, 0);
            Ini.ReadFloat(Section, Name, 0);
            Ini.ReadBool(Section, Name, false);
        }
    }
    return Entries;
}

} // namespace

void FuzzIniFile(const QByteArray& Input)
{
    const QString Source = FuzzFilePath(QStringLiteral("settings.ini"));
    const QString Copy = FuzzFilePath(QStringLiteral("copy.ini"));
    WriteFuzzFile(Source, Input);
    QFile::remove(Copy);
    TEntries Entries;
    try {
        TMemIniFile Ini(Source);
        Entries = ReadAll(Ini);
    } catch (const Exception&) {
        return;
    }
    // A name that occurs twice in a section (in any case) reads as one value:
    // that value is the one written.
    const TMemIniFile Ini(Source);
    try {
        TMemIniFile Out(Copy);
        for (const auto& [Section, Lines] : Entries)
            for (const QString& Line : Lines) {
                const QString Name = Line.section(u'=', 0, 0);
                Out.WriteString(Section, Name, Ini.ReadString(Section, Name, QString()));
            }
        Out.UpdateFile();
    } catch (const EIniFileException&) {
        return;
    }
    const TMemIniFile Back(Copy);
    for (const auto& [Section, Lines] : Entries)
        for (const QString& Line : Lines) {
            const QString Name = Line.section(u'=', 0, 0);
            PM_FUZZ_CHECK(Back.ReadString(Section, Name, QStringLiteral("\x01missing"))
                          == Ini.ReadString(Section, Name, QString()));
        }
}

/*
 * Exercises TMemIniFile and TIniFile against real files in a temporary directory and compares the
 * bytes on disk with exact expected text. FileBytes and WriteBytes read and seed files directly,
 * so layout, encoding and line endings are checked without going through the ini classes. The
 * tests cover lookup of sections and keys in any case, and keeping foreign comments and odd lines
 * on rewrite. They also cover refusing text the format cannot represent, float text tied to the
 * process-wide decimal separator, and replacing the file without leaving temporary files behind.
 */
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/StringList.h"

#include "tests/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Returns an empty array when the file cannot be opened, so a missing file compares equal to empty
// content.
QByteArray FileBytes(const QString& fileName)
{
    QFile f(fileName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A fatal assertion inside a void helper only returns from the helper, so the calling test carries
// on even if the seed file could not be opened.
void WriteBytes(const QString& fileName, const QByteArray& bytes)
{
    QFile f(fileName);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(IniFile, WritesThePlatformFormatByteForByte)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("settings.ini"));
    {
        // TMemIniFile keeps edits in memory and writes the file only on UpdateFile, which is why
        // Modified is checked just before that call.
        TMemIniFile ini(name);
        ini.WriteString(QStringLiteral("MainForm.PmGrid1"), QStringLiteral("Column1"), QStringLiteral("Name,64,1,0,1"));
        ini.WriteString(QStringLiteral("MainForm.PmGrid1"), QStringLiteral("OrderFields"), QStringLiteral("Name DESC"));
        ini.WriteInteger(QStringLiteral("Other"), QStringLiteral("Count"), -3);
        ini.WriteBool(QStringLiteral("Other"), QStringLiteral("Flag"), true);
        // The same section and key in another case replace the existing entry. The expected file
        // keeps the first spelling "MainForm.PmGrid1"/"Column1" but holds the new value
        // "Id,20,1,0,1".
        ini.WriteString(QStringLiteral("mainform.pmgrid1"), QStringLiteral("column1"), QStringLiteral("Id,20,1,0,1"));
        ini.WriteString(QStringLiteral("Other"), QStringLiteral("Text"), QStringLiteral("a=b; \"quoted\" ü"));
        EXPECT_TRUE(ini.Modified());
        ini.UpdateFile();
    }
    // The expected output has LF endings, no byte-order mark, UTF-8 for the non-ASCII character,
    // true written as 1, and a blank line after each section, the last one included.
    EXPECT_EQ(FileBytes(name), QByteArray("[MainForm.PmGrid1]\n"
                                          "Column1=Id,20,1,0,1\n"
                                          "OrderFields=Name DESC\n"
                                          "\n"
                                          "[Other]\n"
                                          "Count=-3\n"
                                          "Flag=1\n"
                                          "Text=a=b; \"quoted\" \xc3\xbc\n"
                                          "\n"));
    // A separate TIniFile reads the written file back. The "TEXT" key checks that key lookup
    // ignores case.
    TIniFile ini(name);
    EXPECT_EQ(ini.ReadString(QStringLiteral("Other"), QStringLiteral("TEXT"), QString()),
              QStringLiteral("a=b; \"quoted\" ü"));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Other"), QStringLiteral("Count"), 0), -3);
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("Other"), QStringLiteral("Flag"), false));
    QStringList sections, names, values;
    ini.ReadSections(sections);
    ini.ReadSection(QStringLiteral("MainForm.PmGrid1"), names);
    // ReadSectionValues yields whole "name=value" lines. Only the first "=" splits name from
    // value, so the Text value keeps its own "=".
    ini.ReadSectionValues(QStringLiteral("Other"), values);
    EXPECT_EQ(sections, (QStringList{QStringLiteral("MainForm.PmGrid1"), QStringLiteral("Other")}));
    EXPECT_EQ(names, (QStringList{QStringLiteral("Column1"), QStringLiteral("OrderFields")}));
    EXPECT_EQ(values, (QStringList{QStringLiteral("Count=-3"), QStringLiteral("Flag=1"),
                                   QStringLiteral("Text=a=b; \"quoted\" ü")}));
    TStringList list;
    // The TStringList overload receives the same three names of section Other as the QStringList
    // overload would.
    ini.ReadSection(QStringLiteral("Other"), &list);
    EXPECT_EQ(list.Count(), 3);
}

TEST(IniFile, ReadsForeignFilesAndKeepsTheirComments)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("foreign.ini"));
    // A byte-order mark, CR LF endings, blanks around names and values,
    // comments, a line without "=", an entry before any section, a repeated section.
    WriteBytes(name, "\xEF\xBB\xBF; top comment\r\n"
                     "orphan=1\r\n"
                     "[ Main ]\r\n"
                     "  Width = 100  \r\n"
                     "; about height\r\n"
                     "Height=\r\n"
                     "loose line\r\n"
                     "\r\n"
                     "[Extra]\r\n"
                     "Hex=0x1F\r\n"
                     "Bad=12a\r\n"
                     "[main]\r\n"
                     "Depth=3");
    // Per these checks, a section name is trimmed and the later "[main]" merges into "[ Main ]".
    // Blanks around names and values are stripped, an empty value reads as an empty string and not
    // as the default, and the entry before any section is not found under an empty section name.
    TIniFile ini(name);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("MAIN"), QStringLiteral("width"), 0), 100);
    EXPECT_EQ(ini.ReadString(QStringLiteral("Main"), QStringLiteral("Height"), QStringLiteral("x")), QString());
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Main"), QStringLiteral("Depth"), 0), 3);
    // "0x1F" parses as hexadecimal 31, while "12a" is no integer and yields the default 7.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Extra"), QStringLiteral("Hex"), 0), 31);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Extra"), QStringLiteral("Bad"), 7), 7);
    EXPECT_EQ(ini.ReadString(QString(), QStringLiteral("orphan"), QStringLiteral("none")), QStringLiteral("none"));
    EXPECT_TRUE(ini.SectionExists(QStringLiteral("extra")));
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("Missing")));
    EXPECT_TRUE(ini.ValueExists(QStringLiteral("Main"), QStringLiteral("HEIGHT")));

    // Writing through keeps the comments and unknown lines in place.
    ini.WriteString(QStringLiteral("Main"), QStringLiteral("Width"), QStringLiteral("120"));
    // TIniFile writes through on WriteString. The rewrite drops the byte-order mark, turns CR LF
    // into LF and prints "[ Main ]" as "[Main]". It moves "Depth=3" from the repeated "[main]" to
    // the end of the first Main section, dropping that section. The comments, the loose line and
    // the orphan entry stay in their places.
    EXPECT_EQ(FileBytes(name), QByteArray("; top comment\n"
                                          "orphan=1\n"
                                          "\n"
                                          "[Main]\n"
                                          "Width=120\n"
                                          "; about height\n"
                                          "Height=\n"
                                          "loose line\n"
                                          "Depth=3\n"
                                          "\n"
                                          "[Extra]\n"
                                          "Hex=0x1F\n"
                                          "Bad=12a\n"
                                          "\n"));
}

TEST(IniFile, EraseDeleteAndFloats)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("e.ini"));
    // TIniFile writes the file after each change, so the bytes can be compared straight after
    // DeleteKey and EraseSection without an UpdateFile call.
    TIniFile ini(name);
    ini.WriteString(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("1"));
    ini.WriteString(QStringLiteral("A"), QStringLiteral("y"), QStringLiteral("2"));
    ini.WriteString(QStringLiteral("B"), QStringLiteral("z"), QStringLiteral("3"));
    // Section and key match in any case, so "a"/"X" removes key x from section A, and "b" erases
    // the whole of section B.
    ini.DeleteKey(QStringLiteral("a"), QStringLiteral("X"));
    ini.EraseSection(QStringLiteral("b"));
    EXPECT_EQ(FileBytes(name), QByteArray("[A]\ny=2\n\n"));
    {
        // The float check below relies on the saver putting FormatSettings back when this block
        // ends; otherwise the comma would leak into that check and later tests.
        TFormatSettingsSaver saver;
        FormatSettings.DecimalSeparator = u',';
        // WriteFloat formats with the current process-wide decimal separator, so 1.5 is stored as
        // "1,5", and ReadFloat parses it back with the same separator.
        ini.WriteFloat(QStringLiteral("A"), QStringLiteral("f"), 1.5);
        EXPECT_EQ(ini.ReadString(QStringLiteral("A"), QStringLiteral("f"), QString()), QStringLiteral("1,5"));
        EXPECT_DOUBLE_EQ(ini.ReadFloat(QStringLiteral("A"), QStringLiteral("f"), 0), 1.5);
    }
    EXPECT_DOUBLE_EQ(ini.ReadFloat(QStringLiteral("A"), QStringLiteral("f"), 9), 9);  // "1,5" does not read with "."
}

TEST(IniFile, RefusesTextTheFormatCannotHold)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("r.ini"));
    TIniFile ini(name);
    ini.WriteString(QStringLiteral("S"), QStringLiteral("ok"), QStringLiteral("1"));
    const QByteArray before = FileBytes(name);
    // Each row breaks one rule. The rules cover "=" or a line break in a key, LF or CR in a value,
    // an empty section or one containing "]", an empty key, and a key starting with ";", which
    // would read back as a comment.
    struct { const char* section; const char* ident; const char* value; } cases[] = {
        {"S", "a=b", "1"}, {"S", "line\nbreak", "1"}, {"S", "v", "two\nlines"}, {"S", "v", "cr\r"},
        {"", "v", "1"},    {"a]b", "v", "1"},         {"S", "", "1"},           {"S", ";comment", "1"},
    };
    for (const auto& c : cases)
        EXPECT_THROW(ini.WriteString(QString::fromUtf8(c.section), QString::fromUtf8(c.ident), QString::fromUtf8(c.value)),
                     EIniFileException)
            << c.section << "/" << c.ident;
    // A refused write must leave the file byte for byte as it was, so the checks have to happen
    // before anything is written.
    EXPECT_EQ(FileBytes(name), before);
}

TEST(IniFile, WritesAtomicallyAndReportsFailures)
{
    QTemporaryDir dir;
    // A folder that does not exist cannot take the file: the write raises.
    TIniFile missing(dir.filePath(QStringLiteral("no/such/folder/x.ini")));
    // The file name points into folders that are never created, and the failed write must surface
    // as EStreamError rather than pass silently.
    EXPECT_THROW(missing.WriteString(QStringLiteral("S"), QStringLiteral("a"), QStringLiteral("1")), EStreamError);
    // Replacing a file leaves no temporary files behind.
    const QString name = dir.filePath(QStringLiteral("a.ini"));
    TIniFile ini(name);
    ini.WriteString(QStringLiteral("S"), QStringLiteral("a"), QStringLiteral("1"));
    ini.WriteString(QStringLiteral("S"), QStringLiteral("a"), QStringLiteral("2"));
    // After two rewrites the directory must list only a.ini, so any temporary file used to replace
    // it must be gone.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("a.ini")});
}

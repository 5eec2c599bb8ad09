/*
 * Tests a registry-style key and value store kept in one INI-style file. The fixture points that
 * file into a temporary folder, and TRegistry opens keys by backslash path and reads or writes
 * typed values. TRegistryIniFile treats the subkeys under one root key as sections. Several tests
 * read through a second object, or set the same file name again, to show that data goes through
 * the file rather than living in one object. The file name is process-wide state, so TearDown puts
 * back the default after every test.
 */
#include "platform/rtl/UserStore.h"

#include "tests/TestSupport.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Points the store at a temporary file for the test and back afterwards.
class UserStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // If the temporary folder could not be made, the test stops here, before any write can
        // land outside it.
        ASSERT_TRUE(FDir.isValid());
        // The folders in this path do not exist yet, and the tests expect the first write to work
        // there anyway.
        SetUserStoreFileName(FDir.filePath(QStringLiteral("config/PmData/UserStore.ini")));
    }
    // An empty name selects the default location, as the first test checks, so later tests do not
    // keep using a deleted temporary file.
    void TearDown() override { SetUserStoreFileName(QString()); }

    // Returns an empty array when the file is missing, which lets a test check that nothing has
    // been written.
    QByteArray StoreBytes() const
    {
        QFile f(UserStoreFileName());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir FDir;
};

} // namespace

TEST_F(UserStoreTest, DefaultLocationIsUnderTheUserConfigurationFolder)
{
    SetUserStoreFileName(QString());
    EXPECT_EQ(UserStoreFileName(), QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                                       + QStringLiteral("/PmData/UserStore.ini"));
}

TEST_F(UserStoreTest, KeysAndValuesByPath)
{
    TRegistry reg;
    // With create set to false, opening fails on an empty store; the next call, with true, makes
    // every missing level of the path.
    EXPECT_FALSE(reg.OpenKey(QStringLiteral("\\Software\\Kestrom Software\\PmGrid"), false));
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\Kestrom Software\\PmGrid"), true));
    // The reported path has no leading backslash, although the key was opened with one.
    EXPECT_EQ(reg.CurrentPath(), QStringLiteral("Software\\Kestrom Software\\PmGrid"));
    // Without a leading backslash, the path is relative to the open key, which gives
    // Software\…\PmGrid\MainForm.PmGrid1.
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("MainForm.PmGrid1"), true));  // relative to the open key
    reg.WriteString(QStringLiteral("Column1"), QStringLiteral("Name,64,1,0,1"));
    reg.WriteInteger(QStringLiteral("Count"), 7);
    reg.WriteBool(QStringLiteral("On"), true);
    reg.CloseKey();

    TRegistry other;  // a second user of the store sees the same data
    // Key and value names match without regard to case, yet GetValueNames below returns each name
    // in the case it was written with.
    ASSERT_TRUE(other.OpenKeyReadOnly(QStringLiteral("\\software\\KESTROM SOFTWARE\\pmgrid\\mainform.pmgrid1")));
    EXPECT_EQ(other.ReadString(QStringLiteral("column1")), QStringLiteral("Name,64,1,0,1"));
    EXPECT_EQ(other.ReadInteger(QStringLiteral("Count")), 7);
    EXPECT_TRUE(other.ReadBool(QStringLiteral("On")));
    // A missing value reads as an empty string, but ReadInteger throws both for a missing value
    // and for one that holds text.
    EXPECT_EQ(other.ReadString(QStringLiteral("Missing")), QString());
    EXPECT_THROW(other.ReadInteger(QStringLiteral("Missing")), ERegistryException);
    EXPECT_THROW(other.ReadInteger(QStringLiteral("Column1")), ERegistryException);
    // A key opened read-only rejects writes with an exception.
    EXPECT_THROW(other.WriteString(QStringLiteral("x"), QStringLiteral("y")), ERegistryException);
    QStringList names;
    other.GetValueNames(names);
    EXPECT_EQ(names, (QStringList{QStringLiteral("Column1"), QStringLiteral("Count"), QStringLiteral("On")}));

    TRegistry keys;
    ASSERT_TRUE(keys.OpenKey(QStringLiteral("\\Software\\Kestrom Software"), false));
    EXPECT_TRUE(keys.HasSubKeys());
    keys.GetKeyNames(names);
    // GetKeyNames lists only direct children, so MainForm.PmGrid1 does not appear.
    EXPECT_EQ(names, QStringList{QStringLiteral("PmGrid")});
    EXPECT_TRUE(keys.KeyExists(QStringLiteral("PmGrid\\MainForm.PmGrid1")));
    // Deleting PmGrid also removes its subkey; a second delete of the same key returns false.
    EXPECT_TRUE(keys.DeleteKey(QStringLiteral("PmGrid")));
    EXPECT_FALSE(keys.KeyExists(QStringLiteral("\\Software\\Kestrom Software\\PmGrid")));
    EXPECT_FALSE(keys.DeleteKey(QStringLiteral("PmGrid")));
}

TEST_F(UserStoreTest, FileKeepsEveryNameAndValueExactly)
{
    // Each string serves as a value name and inside its value. The set covers '=', ';', '[', '%',
    // line breaks, surrounding spaces, non-ASCII text and the empty name.
    const QString odd[] = {QStringLiteral("100%"), QStringLiteral("a=b"), QStringLiteral(";starts"),
                           QStringLiteral("[x]"), QStringLiteral(" padded "), QStringLiteral("two\nlines\r\n"),
                           QStringLiteral("ü€"), QString()};
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\Odd 100%\\Key"), true));
        for (const QString& s : odd)
            reg.WriteString(s, s + QStringLiteral("|") + s);
    }
    // The section header keeps the leading backslash and writes '%' as %25. The next check shows
    // that '=' in a name is written as %3D, while the value after the first '=' is kept as it is.
    EXPECT_TRUE(StoreBytes().contains("[\\Software\\Odd 100%25\\Key]\n"));
    EXPECT_TRUE(StoreBytes().contains("\na%3Db=a=b|a=b\n"));
    // Read back from the file alone, as the next run of the program would.
    SetUserStoreFileName(UserStoreFileName());
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKeyReadOnly(QStringLiteral("\\Software\\Odd 100%\\Key")));
    QStringList names;
    reg.GetValueNames(names);
    // A count of eight shows that no two names merged and that none was lost.
    EXPECT_EQ(names.size(), int(std::size(odd)));
    for (const QString& s : odd)
        EXPECT_EQ(reg.ReadString(s), s + QStringLiteral("|") + s) << s.toStdString();
}

TEST_F(UserStoreTest, RegistryIniFileMapsSectionsToSubKeys)
{
    {
        TRegistryIniFile store(QStringLiteral("\\Software\\Kestrom Software\\PmDataDemo"));
        EXPECT_FALSE(store.SectionExists(QStringLiteral("Form1.Grid1")));
        EXPECT_EQ(store.ReadString(QStringLiteral("Form1.Grid1"), QStringLiteral("A"), QStringLiteral("def")),
                  QStringLiteral("def"));
        // Reading a missing section returns the default and leaves the file empty.
        EXPECT_TRUE(StoreBytes().isEmpty());  // reading creates nothing
        store.WriteString(QStringLiteral("Form1.Grid1"), QStringLiteral("Column1"), QStringLiteral("Name,64,1,0,1"));
        store.WriteString(QStringLiteral("Form1.Grid1"), QStringLiteral("Column2"), QStringLiteral("Id,20,1,0,1"));
        store.WriteBool(QStringLiteral("Form1.Grid2"), QStringLiteral("AutoFilter"), true);
    }
    TRegistryIniFile store(QStringLiteral("Software\\Kestrom Software\\PmDataDemo"));
    QStringList sections, lines;
    store.ReadSections(sections);
    EXPECT_EQ(sections, (QStringList{QStringLiteral("Form1.Grid1"), QStringLiteral("Form1.Grid2")}));
    // A section name in a different case still finds its key, and each line comes back as
    // name=value.
    store.ReadSectionValues(QStringLiteral("form1.grid1"), lines);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("Column1=Name,64,1,0,1"), QStringLiteral("Column2=Id,20,1,0,1")}));
    EXPECT_TRUE(store.ReadBool(QStringLiteral("Form1.Grid2"), QStringLiteral("AutoFilter"), false));
    // Erasing a section removes its key, so entries no longer written disappear.
    store.EraseSection(QStringLiteral("Form1.Grid1"));
    // After the erase, this write makes the section again with only Column1, so Column2 is gone.
    store.WriteString(QStringLiteral("Form1.Grid1"), QStringLiteral("Column1"), QStringLiteral("Id,20,1,0,1"));
    store.ReadSectionValues(QStringLiteral("Form1.Grid1"), lines);
    EXPECT_EQ(lines, QStringList{QStringLiteral("Column1=Id,20,1,0,1")});
    store.DeleteKey(QStringLiteral("Form1.Grid1"), QStringLiteral("Column1"));
    // Once its only value is deleted, the section no longer counts as existing.
    EXPECT_FALSE(store.SectionExists(QStringLiteral("Form1.Grid1")));
}

TEST_F(UserStoreTest, ChangesByAnotherProgramAreSeen)
{
    {
        TRegistry reg;
        reg.OpenKey(QStringLiteral("\\A"), true);
        reg.WriteString(QStringLiteral("v"), QStringLiteral("1"));
    }
    // Another program rewrites the file.
    {
        QFile f(UserStoreFileName());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Replaces the whole file outside the store, with a new v and a new value w. A fresh
        // TRegistry must show these rather than the earlier content.
        f.write("[\\A]\nv=changed elsewhere\nw=new\n");
    }
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\A"), false));
    EXPECT_EQ(reg.ReadString(QStringLiteral("v")), QStringLiteral("changed elsewhere"));
    EXPECT_EQ(reg.ReadString(QStringLiteral("w")), QStringLiteral("new"));
}

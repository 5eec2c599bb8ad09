#pragma once
// The per-user hierarchical settings store, standing in for the registry
// below the current user's root (there is no registry on this platform).
//
// Keys form a tree addressed by paths with "\" between the parts
// ("\Software\Kestrom Software\PmGrid"); a path that starts with "\" is taken
// from the root, any other from the key currently open. Key and value names
// compare case-insensitively and keep the case they were created with. Values
// are strings (integers and booleans are stored as their text).
//
// Where it lives: one UTF-8 text file,
//   $XDG_CONFIG_HOME/PmData/UserStore.ini  (by default ~/.config/PmData/UserStore.ini),
// i.e. QStandardPaths::GenericConfigLocation + "/PmData/UserStore.ini";
// SetUserStoreFileName moves it (tests use a temporary folder). The file
// holds one section per key, "[\Full\Key\Path]", followed by "name=value"
// lines; "%", "=" in names, ";" or "[" opening a name, and control characters
// are written as "%XX" so that every name and value reads back exactly.
//
// Every change is written to the file at once, whole, through a temporary
// file and a rename, so a crash never leaves a half-written store and write
// errors surface at the call that caused them. Before each use the file is
// re-read when another program changed it.

#include "platform/rtl/IniFile.h"

#include <QString>
#include <QStringList>

PM_DECLARE_EXCEPTION(ERegistryException, Exception)

// The store's file; empty restores the default location.
QString UserStoreFileName();
void SetUserStoreFileName(const QString& fileName);

class TRegistry
{
public:
    TRegistry();
    ~TRegistry();
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;

    // Opens a key, creating it (and the keys above it) when canCreate is set;
    // false when it does not exist and may not be created.
    bool OpenKey(const QString& key, bool canCreate);
    bool OpenKeyReadOnly(const QString& key);
    void CloseKey();
    // The open key's full path ("\A\B"), empty when none is open.
    QString CurrentPath() const { return FCurrentPath; }

    bool CreateKey(const QString& key);
    // Deletes a key with everything below it; false when it did not exist.
    bool DeleteKey(const QString& key);
    bool KeyExists(const QString& key) const;
    bool HasSubKeys() const;
    void GetKeyNames(QStringList& names) const;

    // Values of the open key (the root when none is open).
    bool ValueExists(const QString& name) const;
    void GetValueNames(QStringList& names) const;
    bool DeleteValue(const QString& name);
    // A missing value reads as empty text.
    QString ReadString(const QString& name) const;
    void WriteString(const QString& name, const QString& value);
    // A missing or non-numeric value raises ERegistryException.
    int ReadInteger(const QString& name) const;
    void WriteInteger(const QString& name, int value);
    bool ReadBool(const QString& name) const;
    void WriteBool(const QString& name, bool value);

private:
    QString Resolve(const QString& key) const;
    void CheckWritable() const;

    QString FCurrentPath;
    bool FOpen = false;
    bool FReadOnly = false;
};

// The settings-file interface over the store: the file name is a key path,
// each section a sub-key of it, each entry a string value of that sub-key.
// Keys are created only when something is written.
class TRegistryIniFile : public TCustomIniFile
{
public:
    explicit TRegistryIniFile(const QString& keyPath);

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
    // Changes are on disk already; nothing to do.
    void UpdateFile() override {}

private:
    QString SectionPath(const QString& section) const;
};

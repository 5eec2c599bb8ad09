/*
 * Keeps the per-user settings tree in memory and mirrors it to one text file. TUserStoreData,
 * reached only through Store(), holds the parsed tree of TKey nodes, re-reads the file whenever
 * its timestamp or size no longer match what was last read or written, and rewrites the whole file
 * after each change. TRegistry keeps only an open path and a read-only flag: each call resolves a
 * path, looks up or creates keys in the shared tree, and saves after changing it. TRegistryIniFile
 * maps sections and entries onto sub-keys and values, opening a short-lived TRegistry for each
 * call.
 */
#include "platform/rtl/UserStore.h"

#include "platform/rtl/Conversions.h"
#include "platform/rtl/SettingsFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <memory>
#include <vector>

namespace {

// One key of the tree. Values keep insertion order, which is also the order they are written back
// in. Children are owned by their key, so erasing a child drops its whole subtree.
struct TKey
{
    QString Name;
    std::vector<std::pair<QString, QString>> Values;
    std::vector<std::unique_ptr<TKey>> Children;

    // Linear case-insensitive search. Create and Load look a name up before adding it, so each key
    // has at most one child matching a given name.
    TKey* Child(const QString& name) const
    {
        for (const auto& c : Children)
            if (c->Name.compare(name, Qt::CaseInsensitive) == 0)
                return c.get();
        return nullptr;
    }

    // The pointer points into Values and stays valid only until Values next grows or has an entry
    // erased.
    std::pair<QString, QString>* Value(const QString& name)
    {
        for (auto& v : Values)
            if (v.first.compare(name, Qt::CaseInsensitive) == 0)
                return &v;
        return nullptr;
    }
};

// Empty parts are dropped, so "\A\\B\" and "A\B" both give ["A","B"], while "\" and "" both give
// the empty list that stands for the root.
QStringList SplitPath(const QString& path)
{
    return path.split(u'\\', Qt::SkipEmptyParts);
}

// "%XX" for the characters the file format reserves.
QString Escape(const QString& s, bool name)
{
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        // These characters are always reserved: '%', control characters and DEL. In names, '=' is
        // also reserved because it would end the name, and so is a leading ';', '[' or '#' because
        // a reader would take the line for a comment or a section. Examples: the name "a=b" is
        // written as "a%3Db", and a tab becomes "%09".
        const bool reserved = c == u'%' || c.unicode() < 0x20 || c.unicode() == 0x7F
                              || (name && c == u'=')
                              || (name && i == 0 && (c == u';' || c == u'[' || c == u'#'));
        if (reserved)
            out += u'%' + QString::number(c.unicode(), 16).toUpper().rightJustified(2, u'0');
        else
            out += c;
    }
    return out;
}

QString Unescape(const QString& s)
{
    // Text without '%' is returned as it is, without building a copy.
    if (!s.contains(u'%'))
        return s;
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        bool ok = false;
        // A '%' must be followed by two hex digits; if they are missing or are not hex, the '%' is
        // kept as a literal character. Examples: "a%3Db" gives "a=b", while "50%" stays "50%".
        if (s[i] == u'%' && i + 2 < s.size()) {
            const ushort code = s.mid(i + 1, 2).toUShort(&ok, 16);
            if (ok) {
                out += QChar(code);
                i += 2;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

class TUserStoreData
{
public:
    QString FileName() const
    {
        // A name set through SetUserStoreFileName takes precedence; an empty name falls back to
        // the per-user config location.
        if (!FFileName.isEmpty())
            return FFileName;
        return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
               + QStringLiteral("/PmData/UserStore.ini");
    }

    void SetFileName(const QString& fileName)
    {
        FFileName = fileName;
        // This forces the next Root() to read the new file, even if that file's stamp and size
        // happen to match the old file's.
        FLoaded = false;
    }

    // The tree as the file now holds it.
    TKey& Root()
    {
        // The file's modification time and size act as its fingerprint. A missing file gives a
        // null time and a size of -1, so a file that appears later is noticed.
        const QFileInfo info(FileName());
        const QDateTime stamp = info.exists() ? info.lastModified() : QDateTime();
        const qint64 size = info.exists() ? info.size() : -1;
        // The file is reloaded on first use, after SetFileName, after a failed Save, and whenever
        // another writer has changed it; otherwise the cached tree is returned.
        if (!FLoaded || stamp != FStamp || size != FSize) {
            Load();
            FStamp = stamp;
            FSize = size;
            FLoaded = true;
        }
        return FRoot;
    }

    TKey* Find(const QStringList& parts)
    {
        // Returns null as soon as one part is missing; an empty list yields the root.
        TKey* key = &Root();
        for (const QString& part : parts) {
            key = key->Child(part);
            if (!key)
                return nullptr;
        }
        return key;
    }

    // Creates the missing keys of a path; reports whether any was created.
    TKey* Create(const QStringList& parts, bool& created)
    {
        return CreateIn(Root(), parts, created);
    }

    // Writes the tree; on failure the in-memory change is dropped by
    // re-reading the file next time, and the error propagates.
    void Save()
    {
        // The whole file is rebuilt from the in-memory tree each time, starting with a comment
        // line that Load skips.
        QStringList lines;
        lines << QStringLiteral("; Per-user settings of PmData programs");
        Write(FRoot, QString(), lines);
        const QString fileName = FileName();
        try {
            // The folder is created first, because the configured location may not exist yet.
            QDir().mkpath(QFileInfo(fileName).absolutePath());
            PmSettingsFiles::WriteLinesAtomically(fileName, lines);
        } catch (...) {
            FLoaded = false;
            throw;
        }
        // Recording the new stamp and size keeps Root() from re-reading the file it has just
        // written.
        const QFileInfo info(fileName);
        FStamp = info.lastModified();
        FSize = info.size();
    }

private:
    void Write(const TKey& key, const QString& path, QStringList& lines) const
    {
        // A section is written for every key except a root that has no values. A key without
        // values still gets its header, so empty keys survive a reload. Example: key "B" under "A"
        // is written as "[\A\B]", and the root's own values go under "[\]".
        if (!path.isEmpty() || !key.Values.empty()) {
            lines << QString();
            lines << u'[' + (path.isEmpty() ? QStringLiteral("\\") : path) + u']';
            for (const auto& [name, value] : key.Values)
                lines << Escape(name, true) + u'=' + Escape(value, false);
        }
        for (const auto& child : key.Children)
            Write(*child, path + u'\\' + Escape(child->Name, false), lines);
    }

    void Load()
    {
        // The tree is reset before reading, so nothing of the previous contents survives a reload.
        FRoot = TKey();
        QStringList lines;
        PmSettingsFiles::ReadLines(FileName(), lines);
        TKey* current = nullptr;
        for (const QString& line : lines) {
            if (line.isEmpty() || line.startsWith(u';'))
                continue;
            // A header selects the key its path names, creating it if needed. Repeated headers for
            // the same key merge into one key.
            if (line.startsWith(u'[') && line.endsWith(u']')) {
                QStringList parts;
                for (const QString& part : SplitPath(line.mid(1, line.size() - 2)))
                    parts << Unescape(part);
                bool created;
                current = CreateIn(FRoot, parts, created);
                continue;
            }
            const qsizetype eq = line.indexOf(u'=');
            if (!current || eq < 0)
                continue;  // not ours: ignored rather than guessed at
            const QString name = Unescape(line.left(eq));
            const QString value = Unescape(line.mid(eq + 1));
            // When a name repeats within a key, the last value wins, and the entry keeps the
            // position of its first occurrence.
            if (auto* v = current->Value(name))
                v->second = value;
            else
                current->Values.emplace_back(name, value);
        }
    }

    // Walks the path and appends each missing child with the spelling given. Callers use created
    // to decide whether a save is needed.
    static TKey* CreateIn(TKey& root, const QStringList& parts, bool& created)
    {
        TKey* key = &root;
        created = false;
        for (const QString& part : parts) {
            TKey* child = key->Child(part);
            if (!child) {
                key->Children.push_back(std::make_unique<TKey>());
                child = key->Children.back().get();
                child->Name = part;
                created = true;
            }
            key = child;
        }
        return key;
    }

    QString FFileName;
    TKey FRoot;
    bool FLoaded = false;
    // Fingerprint of the file as last read or written; a size of -1 means the file was missing or
    // has not been read.
    QDateTime FStamp;
    qint64 FSize = -1;
};

// The single store shared by every TRegistry and TRegistryIniFile in the process, built on the
// first call.
TUserStoreData& Store()
{
    static TUserStoreData store;
    return store;
}

} // namespace

QString UserStoreFileName()
{
    return Store().FileName();
}

void SetUserStoreFileName(const QString& fileName)
{
    Store().SetFileName(fileName);
}

// ---- TRegistry ----

TRegistry::TRegistry() = default;

TRegistry::~TRegistry() = default;

// A path starting with "\" is taken from the root. Any other path is appended to the open key, or
// taken from the root when no key is open. Example: with "\Software\App" open, "Grid" resolves to
// "Software\App\Grid", with no leading "\".
QString TRegistry::Resolve(const QString& key) const
{
    QStringList parts;
    if (!key.startsWith(u'\\') && FOpen)
        parts = SplitPath(FCurrentPath);
    parts += SplitPath(key);
    return parts.join(u'\\');
}

void TRegistry::CheckWritable() const
{
    // Only the calls that change values make this check; creating and deleting keys do not.
    if (FReadOnly)
        throw ERegistryException(QStringLiteral("Key '%1' is open for reading only").arg(FCurrentPath));
}

bool TRegistry::OpenKey(const QString& key, bool canCreate)
{
    const QString path = Resolve(key);
    const QStringList parts = SplitPath(path);
    // An existing key opens without touching the file. A missing key is created only when
    // canCreate is set, and the file is saved only if keys were actually added.
    if (!Store().Find(parts)) {
        if (!canCreate)
            return false;
        bool created;
        Store().Create(parts, created);
        if (created)
            Store().Save();
    }
    FCurrentPath = path;
    FOpen = true;
    // OpenKey always opens the key writable, even if the previous open was read-only.
    FReadOnly = false;
    return true;
}

bool TRegistry::OpenKeyReadOnly(const QString& key)
{
    const QString path = Resolve(key);
    if (!Store().Find(SplitPath(path)))
        return false;
    FCurrentPath = path;
    FOpen = true;
    FReadOnly = true;
    return true;
}

void TRegistry::CloseKey()
{
    FCurrentPath.clear();
    FOpen = false;
    FReadOnly = false;
}

bool TRegistry::CreateKey(const QString& key)
{
    bool created;
    Store().Create(SplitPath(Resolve(key)), created);
    if (created)
        Store().Save();
    // Always reports success, because a key that already exists counts as created.
    return true;
}

bool TRegistry::DeleteKey(const QString& key)
{
    const QStringList parts = SplitPath(Resolve(key));
    // An empty path means the root, which has no parent to remove it from.
    if (parts.isEmpty())
        throw ERegistryException(QStringLiteral("The root key cannot be deleted"));
    TKey* parent = Store().Find(parts.mid(0, parts.size() - 1));
    if (!parent)
        return false;
    auto& children = parent->Children;
    for (auto it = children.begin(); it != children.end(); ++it) {
        if ((*it)->Name.compare(parts.last(), Qt::CaseInsensitive) == 0) {
            children.erase(it);
            Store().Save();
            // A key deleted under the open key's feet leaves nothing open.
            if (FOpen && !Store().Find(SplitPath(FCurrentPath)))
                CloseKey();
            return true;
        }
    }
    return false;
}

bool TRegistry::KeyExists(const QString& key) const
{
    return Store().Find(SplitPath(Resolve(key))) != nullptr;
}

bool TRegistry::HasSubKeys() const
{
    // Like every sub-key and value query, this works on FCurrentPath; when no key is open that
    // path is empty, which means the root.
    const TKey* key = Store().Find(SplitPath(FCurrentPath));
    return key && !key->Children.empty();
}

void TRegistry::GetKeyNames(QStringList& names) const
{
    names.clear();
    if (const TKey* key = Store().Find(SplitPath(FCurrentPath)))
        for (const auto& c : key->Children)
            names << c->Name;
}

bool TRegistry::ValueExists(const QString& name) const
{
    TKey* key = Store().Find(SplitPath(FCurrentPath));
    return key && key->Value(name);
}

void TRegistry::GetValueNames(QStringList& names) const
{
    names.clear();
    if (const TKey* key = Store().Find(SplitPath(FCurrentPath)))
        for (const auto& v : key->Values)
            names << v.first;
}

bool TRegistry::DeleteValue(const QString& name)
{
    CheckWritable();
    TKey* key = Store().Find(SplitPath(FCurrentPath));
    if (!key)
        return false;
    for (auto it = key->Values.begin(); it != key->Values.end(); ++it) {
        if (it->first.compare(name, Qt::CaseInsensitive) == 0) {
            key->Values.erase(it);
            Store().Save();
            return true;
        }
    }
    return false;
}

QString TRegistry::ReadString(const QString& name) const
{
    TKey* key = Store().Find(SplitPath(FCurrentPath));
    const auto* v = key ? key->Value(name) : nullptr;
    return v ? v->second : QString();
}

void TRegistry::WriteString(const QString& name, const QString& value)
{
    CheckWritable();
    bool created;
    // Create rebuilds the open key if another program removed it from the file after the key was
    // opened.
    TKey* key = Store().Create(SplitPath(FCurrentPath), created);
    if (auto* v = key->Value(name)) {
        // Nothing is written when the value is unchanged, unless the key had to be recreated,
        // since that change must be saved either way.
        if (v->second == value && !created)
            return;
        v->second = value;
    } else {
        key->Values.emplace_back(name, value);
    }
    Store().Save();
}

int TRegistry::ReadInteger(const QString& name) const
{
    int value;
    // A missing value and text that TryStrToInt rejects raise the same error; ValueExists is
    // checked first because ReadString returns empty text for a missing value.
    if (!ValueExists(name) || !TryStrToInt(ReadString(name), value))
        throw ERegistryException(QStringLiteral("Invalid data type for '%1'").arg(name));
    return value;
}

void TRegistry::WriteInteger(const QString& name, int value)
{
    WriteString(name, QString::number(value));
}

bool TRegistry::ReadBool(const QString& name) const
{
    // Any stored number other than zero reads as true.
    return ReadInteger(name) != 0;
}

void TRegistry::WriteBool(const QString& name, bool value)
{
    WriteInteger(name, value ? 1 : 0);
}

// ---- TRegistryIniFile ----

TRegistryIniFile::TRegistryIniFile(const QString& keyPath) : TCustomIniFile(keyPath)
{
}

QString TRegistryIniFile::SectionPath(const QString& section) const
{
    // The key path is normalized through SplitPath and given a leading "\". Example: key path
    // "Software\App" and section "Grid" give "\Software\App\Grid".
    return u'\\' + SplitPath(FileName()).join(u'\\') + u'\\' + section;
}

QString TRegistryIniFile::ReadString(const QString& section, const QString& ident, const QString& defaultValue) const
{
    TRegistry reg;
    // Reads never create keys; a missing section or entry returns the default.
    if (!reg.OpenKeyReadOnly(SectionPath(section)) || !reg.ValueExists(ident))
        return defaultValue;
    return reg.ReadString(ident);
}

void TRegistryIniFile::WriteString(const QString& section, const QString& ident, const QString& value)
{
    TRegistry reg;
    // Creates the section's key, and any keys above it, when they are missing.
    reg.OpenKey(SectionPath(section), true);
    reg.WriteString(ident, value);
}

void TRegistryIniFile::ReadSection(const QString& section, QStringList& names) const
{
    names.clear();
    TRegistry reg;
    if (reg.OpenKeyReadOnly(SectionPath(section)))
        reg.GetValueNames(names);
}

void TRegistryIniFile::ReadSections(QStringList& sections) const
{
    sections.clear();
    TRegistry reg;
    // Sections are the sub-keys directly below the key path.
    if (reg.OpenKeyReadOnly(u'\\' + FileName()))
        reg.GetKeyNames(sections);
}

void TRegistryIniFile::ReadSectionValues(const QString& section, QStringList& lines) const
{
    lines.clear();
    TRegistry reg;
    if (!reg.OpenKeyReadOnly(SectionPath(section)))
        return;
    QStringList names;
    reg.GetValueNames(names);
    for (const QString& name : names)
        lines << name + u'=' + reg.ReadString(name);
}

void TRegistryIniFile::EraseSection(const QString& section)
{
    TRegistry reg;
    // Deleting a section that does not exist is not an error, because DeleteKey's result is
    // ignored.
    reg.DeleteKey(SectionPath(section));
}

void TRegistryIniFile::DeleteKey(const QString& section, const QString& ident)
{
    TRegistry reg;
    // Opening with canCreate false keeps the deletion of a missing entry from creating its
    // section.
    if (reg.OpenKey(SectionPath(section), false))
        reg.DeleteValue(ident);
}

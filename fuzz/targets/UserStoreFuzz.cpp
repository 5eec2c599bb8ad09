// The per-user settings store's file, read through TRegistry.
//
// Every key and value that reads, written into a new store and read again,
// gives the same tree.

#include "fuzz/targets/FuzzTargets.h"

#include "platform/rtl/UserStore.h"

#include <QFile>
#include <map>

namespace {

using TTree = std::map<QString, std::map<QString, QString>>;  // key path -> name -> value

// The keys below Path and their values, at most a few hundred of them.
void Walk(const QString& Path, int Depth, TTree& Tree)
{
    TRegistry Registry;
    if (Tree.size() > 200 || Depth > 16 || !Registry.OpenKeyReadOnly(Path.isEmpty() ? QStringLiteral("\\") : Path))
        return;
    auto& Values = Tree[Path];
    QStringList Names;
    Registry.GetValueNames(Names);
    for (const QString& Name : Names)
        Values[Name] = Registry.ReadString(Name);
    QStringList Keys;
    Registry.GetKeyNames(Keys);
    Registry.CloseKey();
    for (const QString& Key : Keys)
        Walk(Path + u'\\' + Key, Depth + 1, Tree);
}

TTree ReadStore(const QString& FileName)
{
    SetUserStoreFileName(FileName);
    TTree Tree;
    Walk(QString(), 0, Tree);
    return Tree;
}

} // namespace

void FuzzUserStore(const QByteArray& Input)
{
    const QString Source = FuzzFilePath(QStringLiteral("store.ini"));
    const QString Copy = FuzzFilePath(QStringLiteral("store-copy.ini"));
    WriteFuzzFile(Source, Input);
    QFile::remove(Copy);
    TTree Tree;
    try {
        Tree = ReadStore(Source);
    } catch (const Exception&) {
        return;
    }
    try {
        SetUserStoreFileName(Copy);
        TRegistry Registry;
        for (const auto& [Path, Values] : Tree) {
            if (Path.isEmpty() || Values.empty())
                continue;
            PM_FUZZ_CHECK(Registry.OpenKey(Path, true));
            for (const auto& [Name, Value] : Values)
                Registry.WriteString(Name, Value);
        }
    } catch (const ERegistryException&) {
        return;  // a name the store refuses to write
    }
    const TTree Back = ReadStore(Copy);
    for (const auto& [Path, Values] : Tree)
        if (!Values.empty() && !Path.isEmpty())
            PM_FUZZ_CHECK(Back.count(Path) && Back.at(Path) == Values);
}

/*
 * Holds the table of fuzz entry points by name, the failure that checks raise, and a scratch
 * folder for targets that read files. FindFuzzTarget searches that table. FuzzFilePath,
 * WriteFuzzFile and ReadFuzzFile share one temporary folder made on first use.
 */
#include "fuzz/targets/FuzzTargets.h"

#include <QFile>
#include <QTemporaryDir>

const std::vector<TFuzzTarget>& FuzzTargets()
{
    // Built once on the first call, so the pointers FindFuzzTarget returns stay valid.
    static const std::vector<TFuzzTarget> Targets = {
        {"packet_text", FuzzPacketText},
        {"packet_storage", FuzzPacketStorage},
        {"zip_archive", FuzzZipArchive},
        {"ini_file", FuzzIniFile},
        {"user_store", FuzzUserStore},
        {"string_list", FuzzStringList},
        {"component_stream", FuzzComponentStream},
        {"conversions", FuzzConversions},
        {"format", FuzzFormat},
        // To come with the code they read: "filter_expression" (filter
        // expression text, pack/filter) and "grid_settings" (the grid's
        // settings files, column, filter and layout texts, pack/grid).
    };
    return Targets;
}

const TFuzzTarget* FindFuzzTarget(const QString& Name)
{
    for (const TFuzzTarget& Target : FuzzTargets())
        if (Name == QLatin1String(Target.Name))
            return &Target;
    // An unknown name gives nullptr.
    return nullptr;
}

void FuzzCheckFailed(const char* Condition, const char* File, int Line)
{
    throw EFuzzCheck(std::string(File) + ":" + std::to_string(Line) + ": check failed: " + Condition);
}

QString FuzzFilePath(const QString& Name)
{
    // Made on the first call and removed at exit. The same name gives the same path each time, so
    // a target overwrites its own file on each run.
    static QTemporaryDir Dir;
    return Dir.filePath(Name);
}

void WriteFuzzFile(const QString& Path, const QByteArray& Bytes)
{
    QFile File(Path);
    // A short write also counts as a failure. std::runtime_error is not the project's Exception,
    // so it leaves the target.
    if (!File.open(QIODevice::WriteOnly | QIODevice::Truncate) || File.write(Bytes) != Bytes.size())
        throw std::runtime_error("cannot write the scratch file " + Path.toStdString());
}

QByteArray ReadFuzzFile(const QString& Path)
{
    QFile File(Path);
    // A file that cannot be opened reads as empty bytes, the same as an empty file.
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

// Every seed and every kept finding of every fuzz target, replayed through the
// entry points the fuzzer calls, so a regression shows in seconds without
// clang or sanitizers.

#include "fuzz/targets/FuzzTargets.h"

#include "tests/TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

QDir FuzzFolder(const char* Kind)
{
    return QDir(QStringLiteral(PM_FUZZ_DIR "/") + QLatin1String(Kind));
}

QStringList FilesOf(const char* Kind, const QString& Target)
{
    QDir Dir = FuzzFolder(Kind);
    if (!Dir.cd(Target))
        return {};
    QStringList Files;
    for (const QString& Name : Dir.entryList(QDir::Files | QDir::Hidden, QDir::Name))
        Files << Dir.filePath(Name);
    return Files;
}

class FuzzReplay : public ::testing::TestWithParam<TFuzzTarget>
{
};

std::string TargetName(const ::testing::TestParamInfo<TFuzzTarget>& Info)
{
    return Info.param.Name;
}

} // namespace

void PrintTo(const TFuzzTarget& Target, std::ostream* Out)
{
    *Out << Target.Name;
}

TEST_P(FuzzReplay, SeedsAndFindingsReadCleanly)
{
    const TFuzzTarget Target = GetParam();
    const QStringList Seeds = FilesOf("corpus", QLatin1String(Target.Name));
    EXPECT_FALSE(Seeds.isEmpty()) << "every target has a seed corpus";
    for (const QString& File : Seeds + FilesOf("findings", QLatin1String(Target.Name))) {
        QFile Input(File);
        ASSERT_TRUE(Input.open(QIODevice::ReadOnly)) << File.toStdString();
        try {
            Target.Run(Input.readAll());
        } catch (const std::exception& E) {
            ADD_FAILURE() << File.toStdString() << ": " << E.what();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, ::testing::ValuesIn(FuzzTargets()), TargetName);

// A folder whose name matches no target would silently never be replayed.
TEST(FuzzFolders, EveryFolderNamesATarget)
{
    for (const char* Kind : {"corpus", "findings"})
        for (const QString& Name : FuzzFolder(Kind).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            EXPECT_NE(FindFuzzTarget(Name), nullptr) << Kind << "/" << Name.toStdString();
}

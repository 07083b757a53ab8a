// Every seed (fuzz/corpus/<target>) and every input a fuzzer once failed on
// (fuzz/regressions/<target>) goes through its fuzz entry function again. An
// entry aborts on a broken property and the sanitizers stop on memory or
// undefined-behaviour faults, so a fault that comes back fails this test.
#include "CProfileFile.h"
#include "FuzzEntries.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

namespace {

struct Target {
    const char* name;
    int (*entry)(const uint8_t*, size_t);
};

const Target kTargets[] = {
    {"profile_file", FuzzEntries::ProfileFile},  {"ini_file", FuzzEntries::IniFile},
    {"skin_file", FuzzEntries::SkinFile},        {"language_file", FuzzEntries::LanguageFile},
    {"notification", FuzzEntries::Notification}, {"macro_word", FuzzEntries::MacroWord},
    {"ctl_request", FuzzEntries::CtlRequest},    {"macro_file", FuzzEntries::MacroFile},
};

// Test names and failure messages show the target's name, not its bytes.
void PrintTo(const Target& target, std::ostream* os) {
    *os << target.name;
}

QString FuzzFolder() {
    return QStringLiteral(GMOUSE_SOURCE_DIR) + QStringLiteral("fuzz/");
}

QStringList Inputs(const QString& folder) {
    QStringList paths;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
        paths << dir.filePath(name);
    }
    return paths;
}

class FuzzReplayTest : public ::testing::TestWithParam<Target> {};

TEST_P(FuzzReplayTest, SeedsAndRegressionsPass) {
    const Target target = GetParam();
    const QStringList seeds =
        Inputs(FuzzFolder() + QStringLiteral("corpus/") + QLatin1String(target.name));
    // Every target starts from seeds of its own.
    ASSERT_FALSE(seeds.isEmpty()) << target.name;
    const QStringList inputs =
        seeds + Inputs(FuzzFolder() + QStringLiteral("regressions/") + QLatin1String(target.name));
    for (const QString& path : inputs) {
        SCOPED_TRACE(path.toStdString());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_EQ(target.entry(reinterpret_cast<const uint8_t*>(bytes.constData()),
                               static_cast<size_t>(bytes.size())),
                  0);
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplayTest, ::testing::ValuesIn(kTargets),
                         [](const auto& info) { return std::string(info.param.name); });

// The profile-file seed is a whole profile exactly as the exporter writes it,
// so the fuzzer starts from what users import.
TEST(FuzzSeedTest, ProfileSeedIsWhatTheExporterWrites) {
    const QString seed = FuzzFolder() + QStringLiteral("corpus/profile_file/seed.gmps");
    QString error;
    const auto profile = CProfileFile::Read(seed, &error);
    ASSERT_TRUE(profile.has_value()) << error.toStdString();
    EXPECT_EQ(profile->damagedParts, 0) << profile->faults.join(u';').toStdString();
    ASSERT_EQ(profile->buttons.size(), 9u);
    ASSERT_TRUE(profile->performance.has_value());
    ASSERT_TRUE(profile->name.has_value());

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString copy = dir.filePath(QStringLiteral("copy.gmps"));
    ASSERT_TRUE(
        CProfileFile::Export(copy, *profile->name, 3, profile->buttons, profile->performance));
    QFile a(seed);
    QFile b(copy);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());
}

} // namespace

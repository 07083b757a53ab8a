// The real gmouse program: single instance, settings, the HID library and
// the virtual mouse, observed through its log.
#include "ProgramRunner.h"
#include "SimHarness.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kBinDir = QStringLiteral(GMOUSE_BIN_DIR);

class ProgramTest : public ::testing::Test {
protected:
    QTemporaryDir user;
    QTemporaryDir runtime;

    QProcessEnvironment Env(const QString& simSocket = {}) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("GMOUSE_DATA_DIR"), user.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("gmouse.*.info=true"));
        if (simSocket.isEmpty()) {
            // A socket nobody listens on: no mouse, and the real hidraw is never touched.
            env.insert(QStringLiteral("GMOUSE_SIM_SOCKET"), runtime.filePath("none.sock"));
        } else {
            env.insert(QStringLiteral("GMOUSE_SIM_SOCKET"), simSocket);
        }
        return env;
    }
    QString Program() const { return kBinDir + QStringLiteral("gmouse"); }
};

TEST_F(ProgramTest, SecondStartsAskOrEndSilently) {
    ProgramRunner first(Program(), Env());
    ASSERT_TRUE(first.Start());
    ASSERT_TRUE(first.WaitForLog("HID library bound")) << first.Log().toStdString();

    // A plain second start ends at once and leaves the first untouched.
    ProgramRunner plain(Program(), Env());
    ASSERT_TRUE(plain.Start());
    EXPECT_EQ(plain.WaitForExit(), 0) << plain.Log().toStdString();

    // A second start with "12" counts as "1": the first is asked to show.
    ProgramRunner asking(Program(), Env());
    ASSERT_TRUE(asking.Start({QStringLiteral("12")}));
    EXPECT_EQ(asking.WaitForExit(), 0);
    EXPECT_TRUE(first.WaitForLog("show request from a second instance"))
        << first.Log().toStdString();
    EXPECT_EQ(first.Log().count("show request from a second instance"), 1)
        << "the plain start must not have asked";
    EXPECT_TRUE(first.IsRunning());

    // After the first instance is killed, its lock does not block a new start.
    first.Kill();
    ProgramRunner next(Program(), Env());
    ASSERT_TRUE(next.Start());
    EXPECT_TRUE(next.WaitForLog("HID library bound")) << next.Log().toStdString();
    EXPECT_TRUE(next.IsRunning());
}

TEST_F(ProgramTest, StartsWithoutSettingsFileAndWritesThePowerSetting) {
    ASSERT_FALSE(QFile::exists(kBinDir + "config.data")) << "the build ships no config.data";
    ProgramRunner app(Program(), Env());
    ASSERT_TRUE(app.Start());
    ASSERT_TRUE(app.WaitForLog("user id 0, e-mail \"\"")) << app.Log().toStdString();
    QFile reg(user.filePath("registry.ini"));
    ASSERT_TRUE(reg.open(QIODevice::ReadOnly));
    const QByteArray text = reg.readAll();
    EXPECT_TRUE(text.contains("Session Manager\\Power\\AwayModeEnabled]")) << text.constData();
    EXPECT_TRUE(text.contains("AwayModeEnabled=1")) << text.constData();
}

TEST_F(ProgramTest, RunsWithoutTheHidLibrary) {
    // A program folder holding everything but libhiddriver.so.
    QTemporaryDir folder;
    const QDir bin(kBinDir);
    for (const QString& name : bin.entryList(QDir::Files)) {
        if (name != QLatin1String("libhiddriver.so")) {
            ASSERT_TRUE(QFile::copy(bin.filePath(name), folder.filePath(name)))
                << name.toStdString();
        }
    }
    for (const QString& sub : bin.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QDir().mkpath(folder.filePath(sub));
        for (const QString& name : QDir(bin.filePath(sub)).entryList(QDir::Files)) {
            QFile::copy(bin.filePath(sub + "/" + name), folder.filePath(sub + "/" + name));
        }
    }
    QFile::setPermissions(folder.filePath("gmouse"), QFile::permissions(Program()));

    SimHarness sim;
    ASSERT_TRUE(sim.Start(true)) << sim.ErrorString().toStdString();
    ProgramRunner app(folder.filePath("gmouse"), Env(sim.SocketPath()));
    ASSERT_TRUE(app.Start());
    ASSERT_TRUE(app.WaitForLog("HID library not available")) << app.Log().toStdString();
    EXPECT_TRUE(app.WaitForLog("database open")) << app.Log().toStdString();
    EXPECT_TRUE(app.IsRunning());
    EXPECT_FALSE(app.Log().contains("mouse connected"));
}

TEST_F(ProgramTest, TalksToTheVirtualMouse) {
    SimHarness sim;
    ASSERT_TRUE(sim.Start(true)) << sim.ErrorString().toStdString();
    ProgramRunner app(Program(), Env(sim.SocketPath()));
    ASSERT_TRUE(app.Start());
    ASSERT_TRUE(app.WaitForLog("mouse connected")) << app.Log().toStdString();

    ASSERT_TRUE(sim.Command({QStringLiteral("unplug")}));
    EXPECT_TRUE(app.WaitForLog("mouse removed")) << app.Log().toStdString();
    ASSERT_TRUE(sim.Command({QStringLiteral("plug")}));
    EXPECT_TRUE(app.WaitForLogCount("mouse connected", 2)) << app.Log().toStdString();
}

} // namespace

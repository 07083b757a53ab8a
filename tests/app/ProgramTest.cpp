// The real gmouse program: single instance, settings, the HID library and
// the virtual mouse, observed through its log.
#include "CLanguage.h"
#include "ProgramRunner.h"
#include "SimHarness.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <csignal>

using namespace Qt::StringLiterals;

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
            env.insert(QStringLiteral("GMOUSE_SIM_SOCKET"), runtime.filePath(u"none.sock"_s));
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
    ASSERT_TRUE(first.WaitForLog(u"HID library bound"_s)) << first.Log().toStdString();

    // A plain second start ends at once and leaves the first untouched.
    ProgramRunner plain(Program(), Env());
    ASSERT_TRUE(plain.Start());
    EXPECT_EQ(plain.WaitForExit(), 0) << plain.Log().toStdString();

    // A second start with "12" counts as "1": the first is asked to show.
    ProgramRunner asking(Program(), Env());
    ASSERT_TRUE(asking.Start({QStringLiteral("12")}));
    EXPECT_EQ(asking.WaitForExit(), 0);
    EXPECT_TRUE(first.WaitForLog(u"show request from a second instance"_s))
        << first.Log().toStdString();
    EXPECT_EQ(first.Log().count(u"show request from a second instance"_s), 1)
        << "the plain start must not have asked";
    EXPECT_TRUE(first.IsRunning());

    // After the first instance is killed, its lock does not block a new start.
    first.Kill();
    ProgramRunner next(Program(), Env());
    ASSERT_TRUE(next.Start());
    EXPECT_TRUE(next.WaitForLog(u"HID library bound"_s)) << next.Log().toStdString();
    EXPECT_TRUE(next.IsRunning());
}

TEST_F(ProgramTest, AStartWaitsWhileGmouseCtlHoldsTheLock) {
    // The helper holds the lock without listening, as gmouse-ctl does.
    QProcess holder;
    holder.setProgram(QStringLiteral(GMOUSE_TEST_BIN_DIR "instance_holder"));
    holder.setArguments({user.path(), runtime.path(), u"--silent"_s});
    holder.start();
    ASSERT_TRUE(holder.waitForStarted(5000));
    ASSERT_TRUE(holder.waitForReadyRead(10000));
    ASSERT_EQ(holder.readLine().trimmed(), QByteArray("locked"));

    ProgramRunner program(Program(), Env());
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(program.WaitForLog(u"does not listen; waiting"_s)) << program.Log().toStdString();
    holder.write("release\n");
    ASSERT_TRUE(holder.waitForBytesWritten(5000));
    EXPECT_TRUE(program.WaitForLog(u"HID library bound"_s)) << program.Log().toStdString();
    EXPECT_TRUE(program.IsRunning());
    holder.waitForFinished(5000);
}

TEST_F(ProgramTest, StartsWithoutSettingsFileAndWritesThePowerSetting) {
    ASSERT_FALSE(QFile::exists(kBinDir + u"config.data"_s)) << "the build ships no config.data";
    ProgramRunner app(Program(), Env());
    ASSERT_TRUE(app.Start());
    ASSERT_TRUE(app.WaitForLog(u"user id 0, e-mail \"\""_s)) << app.Log().toStdString();
    QFile reg(user.filePath(u"registry.ini"_s));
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
            QFile::copy(bin.filePath(sub + u"/"_s + name), folder.filePath(sub + u"/"_s + name));
        }
    }
    QFile::setPermissions(folder.filePath(u"gmouse"_s), QFile::permissions(Program()));

    SimHarness sim;
    ASSERT_TRUE(sim.Start(true)) << sim.ErrorString().toStdString();
    ProgramRunner app(folder.filePath(u"gmouse"_s), Env(sim.SocketPath()));
    ASSERT_TRUE(app.Start());
    ASSERT_TRUE(app.WaitForLog(u"HID library not available"_s)) << app.Log().toStdString();
    EXPECT_TRUE(app.WaitForLog(u"database open"_s)) << app.Log().toStdString();
    EXPECT_TRUE(app.IsRunning());
    EXPECT_FALSE(app.Log().contains(u"mouse connected"_s));
}

TEST_F(ProgramTest, TalksToTheVirtualMouse) {
    SimHarness sim;
    ASSERT_TRUE(sim.Start(true)) << sim.ErrorString().toStdString();
    ProgramRunner app(Program(), Env(sim.SocketPath()));
    ASSERT_TRUE(app.Start());
    ASSERT_TRUE(app.WaitForLog(u"mouse connected"_s)) << app.Log().toStdString();

    ASSERT_TRUE(sim.Command({QStringLiteral("unplug")}));
    EXPECT_TRUE(app.WaitForLog(u"mouse removed"_s)) << app.Log().toStdString();
    ASSERT_TRUE(sim.Command({QStringLiteral("plug")}));
    EXPECT_TRUE(app.WaitForLogCount(u"mouse connected"_s, 2)) << app.Log().toStdString();
}

// Without an X server the tilt wheel needs /dev/uinput; where it cannot be
// opened, the missing permission is logged once however often the wheel tilts.
TEST_F(ProgramTest, AMissingWheelPermissionIsLoggedOnce) {
    const int probe = open("/dev/uinput", O_WRONLY | O_CLOEXEC);
    if (probe >= 0) {
        close(probe);
        GTEST_SKIP() << "/dev/uinput can be opened here: nothing is missing";
    }
    SimHarness sim;
    ASSERT_TRUE(sim.Start(true)) << sim.ErrorString().toStdString();
    QProcessEnvironment env = Env(sim.SocketPath());
    env.remove(u"DISPLAY"_s);
    ProgramRunner app(Program(), env);
    ASSERT_TRUE(app.Start());
    ASSERT_TRUE(app.WaitForLog(u"mouse connected"_s)) << app.Log().toStdString();
    for (const QString& side : {u"right"_s, u"left"_s, u"right"_s}) {
        ASSERT_TRUE(sim.Command({u"tilt"_s, side}));
    }
    // Notifications are handled in order: once the launch press is logged,
    // every tilt before it has been handled.
    ASSERT_TRUE(sim.Command({u"launch"_s, u"7"_s}));
    ASSERT_TRUE(app.WaitForLog(u"launch button 7 pressed"_s)) << app.Log().toStdString();
    EXPECT_EQ(app.Log().count(u"horizontal scrolling unavailable"_s), 1) << app.Log().toStdString();
}

// A per-user folder that cannot be created is not "another instance": the
// user is told which folder, in the user's language, and the program ends
// with a failure status. (The folders fail for root too: a regular file sits
// in their place or above them.) The message box is ended by SIGTERM.
TEST_F(ProgramTest, AnUnusableUserFolderIsToldAndEndsWithFailure) {
    QTemporaryDir scratch;
    const QString file = scratch.filePath(QStringLiteral("a-file"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    struct Case {
        const char* locale;
        QString folder;
    } cases[] = {
        {"en_US.UTF-8", file + QStringLiteral("/gmouse")},
        {"zh_CN.UTF-8", file + QStringLiteral("/deeper/gmouse")},
        {"en_US.UTF-8", file},
    };
    for (const auto& c : cases) {
        CLanguage language;
        language.Load(kBinDir, QString::fromLatin1(c.locale));
        const QString expected = language.String(1360) + u'\n' + c.folder + u"\n\n"_s +
                                 language.String(1361) + u'\n' + language.String(1362);
        for (const int id : {1360, 1361, 1362}) {
            ASSERT_FALSE(language.String(id).isEmpty()) << id;
        }

        QProcessEnvironment env = Env();
        env.insert(QStringLiteral("GMOUSE_DATA_DIR"), c.folder);
        env.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(c.locale));
        env.insert(QStringLiteral("LANG"), QString::fromLatin1(c.locale));
        ProgramRunner app(Program(), env);
        ASSERT_TRUE(app.Start());
        EXPECT_TRUE(app.WaitForLog(expected)) << c.locale << "\n" << app.Log().toStdString();
        if (app.IsRunning()) {
            ::kill(static_cast<pid_t>(app.Pid()), SIGTERM);
        }
        EXPECT_EQ(app.WaitForExit(), 1) << c.locale << "\n" << app.Log().toStdString();
        EXPECT_FALSE(app.Log().contains(QStringLiteral("HID library")))
            << "start-up must end before the main window";
    }
}

// Qt's standard buttons and file dialogs speak the program's language.
TEST_F(ProgramTest, QtTextsFollowTheLanguage) {
    struct Case {
        const char* locale;
        const char* log;
    } cases[] = {
        {"zh_CN.UTF-8", "qtbase_zh_CN.qm\" installed"},
        {"en_US.UTF-8", "HID library"},
    };
    for (const auto& c : cases) {
        QProcessEnvironment env = Env();
        env.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(c.locale));
        env.insert(QStringLiteral("LANG"), QString::fromLatin1(c.locale));
        ProgramRunner app(Program(), env);
        ASSERT_TRUE(app.Start());
        EXPECT_TRUE(app.WaitForLog(QString::fromUtf8(c.log))) << app.Log().toStdString();
        EXPECT_TRUE(app.WaitForLog(QStringLiteral("HID library"))) << app.Log().toStdString();
        if (QByteArray(c.locale).startsWith("en")) {
            EXPECT_FALSE(app.Log().contains(QStringLiteral("Qt translation")));
        }
    }
}

// SIGTERM (logout, service managers), SIGINT and SIGHUP end the program as
// its close button does: exit status 0, the instance lock released, the
// database closed (no -wal, -shm or -journal left), and the next start works.
TEST_F(ProgramTest, TerminationSignalsEndTheProgramCleanly) {
    SimHarness sim;
    ASSERT_TRUE(sim.Start(true)) << sim.ErrorString().toStdString();
    const QDir folder(user.path());
    const QStringList leftovers = {QStringLiteral("vorak.db-wal"), QStringLiteral("vorak.db-shm"),
                                   QStringLiteral("vorak.db-journal"),
                                   QStringLiteral("Vorak Game Mouse Driver Normal_configure.lock")};
    for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
        ProgramRunner app(Program(), Env(sim.SocketPath()));
        ASSERT_TRUE(app.Start());
        ASSERT_TRUE(app.WaitForLog(QStringLiteral("database open"))) << app.Log().toStdString();
        ASSERT_TRUE(app.WaitForLog(QStringLiteral("mouse connected"))) << app.Log().toStdString();
        ASSERT_TRUE(folder.exists(leftovers.last())) << "the running program holds its lock";

        ASSERT_EQ(::kill(static_cast<pid_t>(app.Pid()), number), 0);
        EXPECT_EQ(app.WaitForExit(), 0) << "signal " << number << "\n" << app.Log().toStdString();
        for (const QString& name : leftovers) {
            EXPECT_FALSE(folder.exists(name))
                << name.toStdString() << " left behind after signal " << number;
        }
    }
    // The database is whole and a new start succeeds at once.
    ProgramRunner next(Program(), Env(sim.SocketPath()));
    ASSERT_TRUE(next.Start());
    EXPECT_TRUE(next.WaitForLog(QStringLiteral("database open"))) << next.Log().toStdString();
    EXPECT_TRUE(next.WaitForLog(QStringLiteral("mouse connected"))) << next.Log().toStdString();
    EXPECT_TRUE(next.IsRunning());
}

} // namespace

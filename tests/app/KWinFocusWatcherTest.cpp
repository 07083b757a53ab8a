// The KWin watcher's side of its bus conversation, on a private session bus
// with a stand-in for KWin's scripting objects: the script is loaded under
// the watcher's plugin name and run (Plasma 6's object path, else Plasma
// 5's), it names the watcher's own bus name, and the calls it makes reach
// the program as focused programs. KWin itself does not run here.
#include "CKWinFocusWatcher.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <unistd.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

// org.kde.KWin's /Scripting as far as the watcher uses it.
class FakeScripting : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.kwin.Scripting")
public:
    QStringList unloaded;
    QString loadedPath;
    QString loadedName;
    QString script;

public slots:
    Q_SCRIPTABLE int loadScript(const QString& path, const QString& name) {
        loadedPath = path;
        loadedName = name;
        QFile f(path);
        if (f.open(QIODevice::ReadOnly)) {
            script = QString::fromUtf8(f.readAll());
        }
        return 7;
    }
    Q_SCRIPTABLE bool unloadScript(const QString& name) {
        unloaded.append(name);
        return true;
    }
};

// A loaded script's object; run() counts.
class FakeScript : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.kwin.Script")
public:
    int runs = 0;

public slots:
    Q_SCRIPTABLE void run() { ++runs; }
};

class KWinFocusWatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QString daemon = QStandardPaths::findExecutable(u"dbus-daemon"_s);
        if (daemon.isEmpty()) {
            GTEST_SKIP() << "dbus-daemon missing (scripts/install-deps.sh installs it)";
        }
        bus.start(daemon, {u"--session"_s, u"--nofork"_s, u"--print-address"_s});
        ASSERT_TRUE(bus.waitForStarted(5000));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                bus.waitForReadyRead(50);
                address += bus.readAllStandardOutput();
                return address.contains('\n');
            },
            10000));
        address = address.trimmed();
    }
    void TearDown() override {
        QDBusConnection::disconnectFromBus(u"kwin"_s);
        QDBusConnection::disconnectFromBus(u"gmouse"_s);
        if (bus.state() != QProcess::NotRunning) {
            bus.kill();
            bus.waitForFinished(5000);
        }
    }

    QProcess bus;
    QByteArray address;
    QTemporaryDir folder;
};

TEST_F(KWinFocusWatcherTest, LoadsItsScriptAndReportsTheWindowsKWinNames) {
    QDBusConnection kwin = QDBusConnection::connectToBus(QString::fromUtf8(address), u"kwin"_s);
    ASSERT_TRUE(kwin.isConnected());
    FakeScripting scripting;
    FakeScript script; // Plasma 6 path only: the Plasma 5 one is never tried
    ASSERT_TRUE(
        kwin.registerObject(u"/Scripting"_s, &scripting, QDBusConnection::ExportScriptableSlots));
    ASSERT_TRUE(kwin.registerObject(u"/Scripting/Script7"_s, &script,
                                    QDBusConnection::ExportScriptableSlots));
    ASSERT_TRUE(kwin.registerService(u"org.kde.KWin"_s));

    QDBusConnection own = QDBusConnection::connectToBus(QString::fromUtf8(address), u"gmouse"_s);
    ASSERT_TRUE(own.isConnected());
    std::vector<ProgramIdentity> reports;
    QString scriptPath;
    {
        CKWinFocusWatcher watcher(own, folder.path() + u'/');
        ASSERT_TRUE(watcher.Start([&](const ProgramIdentity& p) { reports.push_back(p); }));
        ASSERT_TRUE(QTest::qWaitFor([&] { return script.runs == 1; }, 10000));
        EXPECT_EQ(scripting.unloaded, QStringList{u"gmouse-focus"_s})
            << "an earlier run's script goes first";
        EXPECT_EQ(scripting.loadedName, u"gmouse-focus"_s);
        scriptPath = scripting.loadedPath;
        EXPECT_TRUE(scriptPath.startsWith(folder.path())) << scriptPath.toStdString();
        EXPECT_TRUE(scripting.script.contains(u"\"%1\""_s.arg(own.baseService())))
            << "the script calls this connection back";
        EXPECT_TRUE(scripting.script.contains(u"workspace.windowActivated"_s));
        EXPECT_TRUE(scripting.script.contains(u"workspace.clientActivated"_s));

        // What the script sends: the window's class, name and process id.
        const auto send = [&](const QString& cls, const QString& name, const QString& pid) {
            QDBusMessage m = QDBusMessage::createMethodCall(
                own.baseService(), QString::fromLatin1(CKWinFocusWatcher::kObjectPath),
                u"org.gmouse.FocusWatcher"_s, u"Activated"_s);
            m << cls << name << pid;
            kwin.asyncCall(m);
        };
        const QString self = QString::number(::getpid());
        send(u"org.kde.konsole"_s, u"konsole"_s, self);
        send(u"org.kde.konsole"_s, u"konsole"_s, self); // the same window again
        send(u"steam_app_570"_s, u"steam_app_570"_s, u"0"_s);
        send({}, {}, u"0"_s); // no active window
        ASSERT_TRUE(QTest::qWaitFor([&] { return reports.size() >= 3; }, 10000));
        QTest::qWait(100); // a duplicate, if one were reported, has arrived by now

        const QString exe = QFileInfo(QFile::symLinkTarget(u"/proc/self/exe"_s)).fileName();
        ASSERT_EQ(reports.size(), 3u);
        EXPECT_EQ(reports[0], (ProgramIdentity{exe, u"konsole\norg.kde.konsole"_s, ::getpid()}));
        EXPECT_EQ(reports[1], (ProgramIdentity{{}, u"steam_app_570\nsteam_app_570"_s, 0}));
        EXPECT_TRUE(reports[2].IsEmpty());
    }
    // Gone with the watcher: the script in KWin and its file.
    EXPECT_TRUE(QTest::qWaitFor([&] { return scripting.unloaded.size() == 2; }, 10000));
    EXPECT_FALSE(QFile::exists(scriptPath));
}

TEST_F(KWinFocusWatcherTest, WithoutKWinNothingIsReportedAndTheLogSaysWhy) {
    QDBusConnection own = QDBusConnection::connectToBus(QString::fromUtf8(address), u"gmouse"_s);
    ASSERT_TRUE(own.isConnected());
    CKWinFocusWatcher watcher(own, folder.path() + u'/');
    int reports = 0;
    ASSERT_TRUE(watcher.Start([&](const ProgramIdentity&) { ++reports; }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !watcher.Reason().isEmpty(); }, 10000));
    EXPECT_TRUE(watcher.Reason().contains(u"KWin"_s)) << watcher.Reason().toStdString();
    EXPECT_EQ(reports, 0);
}

} // namespace

#include "KWinFocusWatcherTest.moc"

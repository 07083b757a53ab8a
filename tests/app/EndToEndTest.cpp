// The real program in a real X session: gmouse under Xvfb with the virtual
// mouse, driven and observed from outside (xdotool, the virtual mouse's dump,
// the database file).
#include "CXvfbServer.h"
#include "ConfigBlock.h"
#include "FocusWindowsProcess.h"
#include "KeyCodeTable.h"
#include "MacroBlock.h"
#include "ProgramRunner.h"
#include "SimHarness.h"
#include "UploadTables.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

const QString kBinDir = QStringLiteral(GMOUSE_BIN_DIR);
const QString kTitle = QStringLiteral("Gaming mouse options");
constexpr int kWaitMs = 15000;

bool WaitFor(const std::function<bool()>& condition, int timeoutMs = kWaitMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QThread::msleep(50);
    }
    return true;
}

class EndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable(u"xdotool"_s).isEmpty()) {
            GTEST_SKIP() << "xdotool missing (scripts/install-deps.sh installs it)";
        }
        ASSERT_TRUE(x.Start(QStringLiteral("1280x800x24"))) << x.ErrorString().toStdString();
        ASSERT_TRUE(sim.Start(true)) << sim.ErrorString().toStdString();
    }

    QProcessEnvironment Env() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"DISPLAY"_s, x.Display());
        env.remove(u"QT_QPA_PLATFORM"_s);
        env.remove(u"WAYLAND_DISPLAY"_s);
        env.insert(u"GMOUSE_DATA_DIR"_s, user.path());
        env.insert(u"XDG_RUNTIME_DIR"_s, runtime.path());
        env.insert(u"GMOUSE_SIM_SOCKET"_s, sim.SocketPath());
        env.insert(u"QT_LOGGING_RULES"_s, u"gmouse.*.info=true"_s);
        return env;
    }

    QString Xdo(const QStringList& args) const {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"DISPLAY"_s, x.Display());
        p.setProcessEnvironment(env);
        p.start(u"xdotool"_s, args);
        p.waitForFinished(10000);
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
    QString VisibleWindow() const {
        return Xdo({u"search"_s, u"--onlyvisible"_s, u"--name"_s, kTitle});
    }
    bool WaitVisible(bool visible) {
        return WaitFor([&] { return VisibleWindow().isEmpty() != visible; });
    }
    // Clicks at a point of the window (window coordinates).
    void ClickAt(int wx, int wy) {
        const QString id = VisibleWindow().section(u'\n', 0, 0);
        ASSERT_FALSE(id.isEmpty());
        int left = 0;
        int top = 0;
        for (const QString& line : Xdo({u"getwindowgeometry"_s, u"--shell"_s, id}).split(u'\n')) {
            if (line.startsWith(u"X="_s))
                left = line.mid(2).toInt();
            if (line.startsWith(u"Y="_s))
                top = line.mid(2).toInt();
        }
        // One call, in order; "--sync" would wait forever when the pointer
        // is already there.
        Xdo({u"mousemove"_s, QString::number(left + wx), QString::number(top + wy), u"click"_s,
             u"1"_s});
    }

    // Window ids of the program (class "gmouse") with their geometry.
    struct Geometry {
        QString id;
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };
    std::vector<Geometry> ProgramWindows() const {
        std::vector<Geometry> out;
        for (const QString& id :
             Xdo({u"search"_s, u"--onlyvisible"_s, u"--class"_s, u"gmouse"_s}).split(u'\n')) {
            if (id.isEmpty()) {
                continue;
            }
            Geometry g;
            g.id = id;
            for (const QString& line :
                 Xdo({u"getwindowgeometry"_s, u"--shell"_s, id}).split(u'\n')) {
                if (line.startsWith(u"X="_s))
                    g.x = line.mid(2).toInt();
                if (line.startsWith(u"Y="_s))
                    g.y = line.mid(2).toInt();
                if (line.startsWith(u"WIDTH="_s))
                    g.width = line.mid(6).toInt();
                if (line.startsWith(u"HEIGHT="_s))
                    g.height = line.mid(7).toInt();
            }
            out.push_back(g);
        }
        return out;
    }
    // The icon the program put into the notification area (a small window).
    bool FindTrayIcon(Geometry* icon) const {
        for (const Geometry& g : ProgramWindows()) {
            if (g.width > 0 && g.width <= 64 && g.height <= 64 && g.y > 600) {
                *icon = g;
                return true;
            }
        }
        return false;
    }
    void ClickScreen(int x, int y, int button) {
        Xdo({u"mousemove"_s, QString::number(x), QString::number(y), u"click"_s,
             QString::number(button)});
    }
    // The program with English texts (the tests type menu and dialog keys).
    QProcessEnvironment EnglishEnv() const {
        QProcessEnvironment env = Env();
        env.insert(u"LC_ALL"_s, u"C.UTF-8"_s);
        env.insert(u"LANGUAGE"_s, u"en"_s);
        return env;
    }
    // Types keys (xdotool names) into the focused window.
    void Keys(const QStringList& names) const {
        Xdo(QStringList{u"key"_s, u"--delay"_s, u"40"_s} + names);
    }
    // n times Down, then Return: the n-th item of a menu just opened.
    static QStringList Downs(int n) {
        QStringList out;
        for (int i = 0; i < n; ++i) {
            out << u"Down"_s;
        }
        return out << u"Return"_s;
    }
    // Waits for a window of the program other than the main window, by its
    // size (0: any).
    bool WaitForWindowOfSize(int width, int height, Geometry* out) {
        return WaitFor([&] {
            for (const Geometry& g : ProgramWindows()) {
                if ((width == 0 || g.width == width) && (height == 0 || g.height == height) &&
                    g.id != VisibleWindow().section(u'\n', 0, 0)) {
                    *out = g;
                    return true;
                }
            }
            return false;
        });
    }

    // Clicks until the condition holds (a click that reaches the icon while
    // the notification area is still settling is simply repeated).
    bool ClickUntil(int x, int y, int button, const std::function<bool()>& condition) {
        for (int attempt = 0; attempt < 4; ++attempt) {
            ClickScreen(x, y, button);
            if (WaitFor(condition, 3000)) {
                return true;
            }
        }
        return false;
    }

    int UploadStarts() {
        int n = 0;
        for (const auto& entry : sim.Dump().value(u"log"_s).toArray()) {
            if (entry.toObject().value(u"hex"_s).toString() == u"0188020000000074"_s) {
                ++n;
            }
        }
        return n;
    }
    int ActiveProfile() { return sim.Dump().value(u"activeProfile"_s).toInt(); }

    QString Sql(const QString& query) const {
        QProcess p;
        p.start(u"sqlite3"_s, {user.filePath(u"vorak.db"_s), query});
        p.waitForFinished(10000);
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }

    CXvfbServer x;
    SimHarness sim;
    QTemporaryDir user;
    QTemporaryDir runtime;
};

TEST_F(EndToEndTest, TheProgramFollowsTheMouse) {
    ProgramRunner app(kBinDir + u"gmouse"_s, Env());
    ASSERT_TRUE(app.Start());

    // Plugged in: the window appears and the first profile is uploaded.
    ASSERT_TRUE(WaitVisible(true)) << app.Log().toStdString();
    ASSERT_TRUE(WaitFor([&] { return UploadStarts() == 1; })) << app.Log().toStdString();
    EXPECT_EQ(ActiveProfile(), 1);

    // The user adds a profile with the add button (page at 21,86; button at 336..368, 12..44).
    ClickAt(21 + 352, 86 + 28);
    ASSERT_TRUE(WaitFor([&] { return Sql(u"select count(*) from iprofile"_s) == u"2"_s; }))
        << app.Log().toStdString();

    // The mouse switches to the next profile: the selection follows without an upload.
    ASSERT_TRUE(sim.Command({u"next"_s}));
    ASSERT_TRUE(app.WaitForLog(u"mouse switched profile"_s));
    EXPECT_EQ(UploadStarts(), 1);

    // The mouse changes its DPI level: stored for the now selected (second) profile.
    ASSERT_TRUE(sim.Command({u"dpi"_s, u"3"_s}));
    EXPECT_TRUE(WaitFor([&] {
        return Sql(u"select iDPI from iprofs_dpi order by pID"_s).section(u'\n', 1, 1) == u"3"_s;
    })) << Sql(u"select pID, iDPI from iprofs_dpi"_s).toStdString();

    // Unplugged: the window hides. Plugged again: it shows and uploads the new profile.
    ASSERT_TRUE(sim.Command({u"unplug"_s}));
    EXPECT_TRUE(WaitVisible(false));
    ASSERT_TRUE(sim.Command({u"plug"_s}));
    EXPECT_TRUE(WaitVisible(true));
    ASSERT_TRUE(WaitFor([&] { return UploadStarts() == 2; })) << app.Log().toStdString();
    EXPECT_TRUE(WaitFor([&] { return ActiveProfile() == 2; }));

    // Hidden by its button, the window comes back with a second start "1".
    ClickAt(832, 30);
    ASSERT_TRUE(WaitVisible(false));
    ProgramRunner second(kBinDir + u"gmouse"_s, Env());
    ASSERT_TRUE(second.Start({u"1"_s}));
    EXPECT_EQ(second.WaitForExit(), 0);
    EXPECT_TRUE(WaitVisible(true));

    // Closing ends the program and releases the instance lock.
    ClickAt(866, 30);
    EXPECT_EQ(app.WaitForExit(), 0) << app.Log().toStdString();
    QLockFile lock(user.filePath(u"Vorak Game Mouse Driver Normal_configure.lock"_s));
    EXPECT_TRUE(lock.tryLock(0));
}

TEST_F(EndToEndTest, TheNotificationAreaIconShowsHidesAndExits) {
    if (QStandardPaths::findExecutable(u"trayer"_s).isEmpty()) {
        GTEST_SKIP() << "trayer missing (scripts/install-deps.sh installs it)";
    }
    // A notification area at the bottom of the screen. It is the test's
    // environment, not the program: when none can be started the test skips.
    QProcess tray;
    QProcessEnvironment trayEnv = QProcessEnvironment::systemEnvironment();
    trayEnv.insert(u"DISPLAY"_s, x.Display());
    tray.setProcessEnvironment(trayEnv);
    tray.setProcessChannelMode(QProcess::MergedChannels);
    bool trayUp = false;
    for (int attempt = 0; attempt < 3 && !trayUp; ++attempt) {
        tray.start(u"trayer"_s, {u"--edge"_s, u"bottom"_s, u"--widthtype"_s, u"pixel"_s,
                                 u"--width"_s, u"200"_s, u"--height"_s, u"32"_s});
        trayUp = tray.waitForStarted(5000) &&
                 WaitFor(
                     [&] {
                         return !Xdo({u"search"_s, u"--name"_s, u"^panel$"_s}).isEmpty();
                     },
                     5000);
        if (!trayUp) {
            tray.kill();
            tray.waitForFinished(5000);
        }
    }
    if (!trayUp) {
        GTEST_SKIP() << "no notification area could be started: " << tray.readAll().toStdString();
    }

    ProgramRunner app(kBinDir + u"gmouse"_s, Env());
    ASSERT_TRUE(app.Start());
    ASSERT_TRUE(WaitVisible(true)) << app.Log().toStdString();
    Geometry icon;
    ASSERT_TRUE(WaitFor([&] { return FindTrayIcon(&icon); })) << app.Log().toStdString();
    EXPECT_FALSE(app.Log().contains(u"no notification area"_s));
    const int cx = icon.x + icon.width / 2;
    const int cy = icon.y + icon.height / 2;

    // Connected: hidden by its button, a click on the icon brings it back.
    ClickAt(832, 30);
    ASSERT_TRUE(WaitVisible(false));
    EXPECT_TRUE(ClickUntil(cx, cy, 1, [&] { return !VisibleWindow().isEmpty(); }))
        << app.Log().toStdString();

    // Removed: a click on the icon hides rather than shows.
    ASSERT_TRUE(sim.Command({u"unplug"_s}));
    ASSERT_TRUE(WaitVisible(false));
    ClickScreen(cx, cy, 1);
    QThread::msleep(300);
    EXPECT_TRUE(VisibleWindow().isEmpty());

    // The icon's menu has one item, which ends the program.
    ASSERT_TRUE(ClickUntil(cx, cy, 3, [&] {
        for (const Geometry& g : ProgramWindows()) {
            if (g.y < 760 && g.height < 100 && g.width < 300) {
                return true; // the popup menu above the icon
            }
        }
        return false;
    }));
    Xdo({u"key"_s, u"Down"_s, u"Return"_s});
    EXPECT_EQ(app.WaitForExit(), 0) << app.Log().toStdString();
    tray.kill();
    tray.waitForFinished(5000);
}

// A launch button starts the program stored for it (in the home folder), and
// the tilt wheel sends one horizontal wheel step to the window under the
// pointer: an xev window reports each button event it gets.
TEST_F(EndToEndTest, LaunchButtonAndTiltWheelActOnTheHost) {
    if (QStandardPaths::findExecutable(u"xev"_s).isEmpty()) {
        GTEST_SKIP() << "xev missing (scripts/install-deps.sh installs it)";
    }
    QTemporaryDir home;
    const QString marker = home.filePath(u"launched"_s);
    const QString script = home.filePath(u"launch target.sh"_s);
    {
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(
            QStringLiteral("#!/bin/sh\npwd > '%1.tmp' && mv '%1.tmp' '%1'\n").arg(marker).toUtf8());
    }
    ASSERT_TRUE(
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QProcessEnvironment env = Env();
    env.insert(u"HOME"_s, home.path());
    ProgramRunner app(kBinDir + u"gmouse"_s, env);
    ASSERT_TRUE(app.Start());
    ASSERT_TRUE(WaitVisible(true)) << app.Log().toStdString();
    ASSERT_TRUE(WaitFor([&] { return UploadStarts() == 1; })) << app.Log().toStdString();

    // Key 6 launches the script (mode 0); a press of the launch button runs it.
    Sql(u"update iprofs_button set iButton=6, iMode=0, byString='%1' where KeyID=6"_s.arg(script));
    ASSERT_EQ(Sql(u"select byString from iprofs_button where KeyID=6"_s), script);
    ASSERT_TRUE(sim.Command({u"launch"_s, u"6"_s}));
    ASSERT_TRUE(WaitFor([&] { return QFile::exists(marker); })) << app.Log().toStdString();
    QFile out(marker);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(out.readAll()).trimmed(), QDir(home.path()).canonicalPath());

    // A window at the top left, clear of the centred main window.
    QProcess xev;
    QProcessEnvironment xenv = QProcessEnvironment::systemEnvironment();
    xenv.insert(u"DISPLAY"_s, x.Display());
    xev.setProcessEnvironment(xenv);
    xev.start(u"xev"_s, {u"-geometry"_s, u"150x100+10+10"_s, u"-event"_s, u"button"_s});
    ASSERT_TRUE(xev.waitForStarted(5000));
    auto stopXev = qScopeGuard([&] {
        xev.kill();
        xev.waitForFinished(5000);
    });
    // xev writes its first lines with the first event: wait for its window.
    ASSERT_TRUE(WaitFor([&] {
        return !Xdo({u"search"_s, u"--onlyvisible"_s, u"--name"_s, u"^Event Tester$"_s}).isEmpty();
    }));
    QString events;
    Xdo({u"mousemove"_s, u"60"_s, u"50"_s});
    const auto presses = [&](int button) {
        xev.waitForReadyRead(50);
        events += QString::fromUtf8(xev.readAllStandardOutput());
        return int(events.count(u"button %1,"_s.arg(button))) / 2; // press and release
    };
    ASSERT_TRUE(sim.Command({u"tilt"_s, u"right"_s}));
    ASSERT_TRUE(WaitFor([&] { return presses(7) >= 1; })) << app.Log().toStdString();
    ASSERT_TRUE(sim.Command({u"tilt"_s, u"left"_s}));
    ASSERT_TRUE(WaitFor([&] { return presses(6) >= 1; })) << app.Log().toStdString();
    EXPECT_EQ(presses(7), 1) << events.toStdString();
    EXPECT_EQ(events.count(u"ButtonPress"_s), 2) << events.toStdString();
    EXPECT_TRUE(events.contains(u"root:(60,50)"_s)) << events.toStdString();
}

// The performance and lighting pages through the real windows: three DPI
// levels with level 2 at 1600 DPI, 500 reports per second, a steady light
// with colour 1 pure blue. The mouse's configuration block holds exactly
// those values.
TEST_F(EndToEndTest, PerformanceAndLightingReachTheMouse) {
    // English texts, so the colour dialog's HTML field answers to Alt+H.
    const QProcessEnvironment env = EnglishEnv();
    ProgramRunner app(kBinDir + u"gmouse"_s, env);
    ASSERT_TRUE(app.Start());
    ASSERT_TRUE(WaitVisible(true)) << app.Log().toStdString();
    ASSERT_TRUE(WaitFor([&] { return UploadStarts() == 1; })) << app.Log().toStdString();
    const auto stored = [&](const QString& columns) {
        return Sql(u"select %1 from iprofs_dpi"_s.arg(columns));
    };

    // Profile page at (21, 86): the performance tab, then the DPI button.
    ClickAt(21 + 196, 86 + 76);
    ClickAt(21 + 144, 86 + 347);
    Geometry dpi;
    ASSERT_TRUE(WaitForWindowOfSize(431, 344, &dpi)) << app.Log().toStdString();
    const auto clickDpi = [&](int x, int y) { ClickScreen(dpi.x + x, dpi.y + y, 1); };
    // Three levels: level 3 becomes current and is stored at once.
    clickDpi(376, 64);
    QThread::msleep(300);
    Keys(Downs(3));
    ASSERT_TRUE(WaitFor([&] { return stored(u"iDPI"_s) == u"2"_s; })) << app.Log().toStdString();
    // Level 2, then its slider to 1600 DPI with the keys, then OK.
    clickDpi(136, 178);
    ASSERT_TRUE(WaitFor([&] { return stored(u"iDPI"_s) == u"1"_s; }));
    clickDpi(200, 252);
    QStringList steps{u"Home"_s};
    for (int i = 2; i < 16; ++i) {
        steps << u"Right"_s;
    }
    Keys(steps);
    clickDpi(154, 307);
    ASSERT_TRUE(WaitFor([&] { return stored(u"i5Cnt,iDPI,iDPI2"_s) == u"3|1|16"_s; }))
        << stored(u"*"_s).toStdString();

    // Report rate: the third item, 500.
    ClickAt(21 + 733, 86 + 348);
    QThread::msleep(300);
    Keys(Downs(3));
    ASSERT_TRUE(WaitFor([&] { return stored(u"iRat"_s) == u"2"_s; }));

    // Lighting: steady (the second effect), then colour 1 through the colour
    // dialog's HTML field.
    ClickAt(21 + 320, 86 + 76);
    ClickAt(21 + 174, 86 + 177);
    QThread::msleep(300);
    Keys(Downs(2));
    ASSERT_TRUE(WaitFor([&] { return stored(u"iBrDrSp"_s) == QString::number(0x00010002); }))
        << stored(u"iBrDrSp"_s).toStdString();
    ClickAt(21 + 485, 86 + 193);
    Geometry colour;
    ASSERT_TRUE(WaitForWindowOfSize(0, 0, &colour)) << app.Log().toStdString();
    Xdo({u"mousemove"_s, QString::number(colour.x + colour.width / 2),
         QString::number(colour.y + 10)});
    Keys({u"alt+h"_s, u"ctrl+a"_s});
    Xdo({u"type"_s, u"#0000ff"_s});
    Keys({u"Return"_s});
    ASSERT_TRUE(WaitFor([&] { return stored(u"iCr1"_s) == QString::number(0x0000FF); }))
        << stored(u"iCr1"_s).toStdString();

    // The mouse holds exactly these values.
    PerformanceRow row;
    row.iDPI = 1;
    row.iDPIx = {4, 16, 16, 24, 32};
    row.i5Cnt = 3;
    row.iRat = 2;
    row.iAcc = 10;
    row.iBrDrSp = 0x00010002;
    row.iCr = {0x0000FF, 0, 0x00FFFF, 0xFF0000, 0xFFFFFF, 0x00FFFF, 0xFFFFFF};
    const Payload128 expected = ConfigBlock::Build(row);
    const QString hex = QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(expected.data()), int(expected.size())).toHex());
    QJsonObject profile;
    EXPECT_TRUE(WaitFor([&] {
        profile = sim.Dump().value(u"profiles"_s).toArray().at(0).toObject();
        return profile.value(u"config"_s).toString() == hex;
    })) << profile.value(u"config"_s).toString().toStdString()
        << "\n"
        << hex.toStdString();
    EXPECT_EQ(profile.value(u"interval"_s).toInt(), 2); // 500 reports per second
    EXPECT_EQ(profile.value(u"dpiLevel"_s).toInt(), 1);
}

// The macro tab through the real windows: a new macro, "A" then "B" recorded
// in fixed mode, assigned to button 5 with play mode 1 and count 3 (in the
// database; the Setup dialog is not part of this test), sent with
// gmouse-ctl upload. The mouse holds the macro block of button 5. A change of
// the macro while buttons 5 and 6 play it reaches the mouse for both.
TEST_F(EndToEndTest, ARecordedMacroReachesTheMouse) {
    const QProcessEnvironment env = EnglishEnv();
    ProgramRunner app(kBinDir + u"gmouse"_s, env);
    ASSERT_TRUE(app.Start());
    ASSERT_TRUE(WaitVisible(true)) << app.Log().toStdString();
    ASSERT_TRUE(WaitFor([&] { return UploadStarts() == 1; })) << app.Log().toStdString();

    // The macro tab (268..418, 40..82), then New (page at 21,86; 24..112, 90..122).
    ClickAt(343, 61);
    ClickAt(21 + 68, 86 + 106);
    ASSERT_TRUE(WaitFor([&] { return Sql(u"select macroname from imacro"_s) == u"Macro 001"_s; }))
        << app.Log().toStdString();
    const QString id = Sql(u"select ID from imacro"_s);

    // Fixed delay is the default. Record (24..300, 400..444), type A then B, stop.
    ClickAt(21 + 162, 86 + 422);
    Xdo({u"windowfocus"_s, VisibleWindow().section(u'\n', 0, 0)});
    QThread::msleep(200);
    Xdo({u"key"_s, u"--delay"_s, u"120"_s, u"a"_s, u"b"_s});
    QThread::msleep(200);
    ClickAt(21 + 162, 86 + 422);
    const QString lines = u"16641|12800|82178|12800|16897|12800|82434"_s;
    ASSERT_TRUE(WaitFor([&] {
        return Sql(u"select group_concat(macroinfo,'|') from (select macroinfo from imacros "
                   "where parentID=%1 order by ID)"_s.arg(id)) == lines;
    })) << Sql(u"select macroinfo from imacros"_s).toStdString()
        << app.Log().toStdString();
    EXPECT_EQ(Sql(u"select Action||','||MacroLen from imacro"_s), u"4,7"_s);

    // Back on the settings tab, the function chooser of a button (its
    // caption; the profile page sits at 21,86): the macro category (fifth in
    // the menu), the macro from the drop-down list, "Play several times"
    // (second play mode), the count 3, OK.
    const auto stored = [&](int key) {
        return Sql(
            u"select iButton||'|'||byFun||'|'||byID||'|'||keyName||'|'||iMode||'|'||iCount "
            "from iprofs_button where keyID=%1 and pID=(select min(pid) from iprofile)"_s.arg(key));
    };
    const auto assign = [&](int keyId, int captionX, int captionY) {
        ClickAt(184, 61);
        ClickAt(21 + captionX, 86 + captionY);
        Geometry setup;
        ASSERT_TRUE(WaitForWindowOfSize(434, 444, &setup)) << app.Log().toStdString();
        ClickScreen(setup.x + 267, setup.y + 86, 1);
        QThread::msleep(300);
        Keys(Downs(5));
        QThread::msleep(300);
        // The macro panel sits at 24,125 in the chooser.
        ClickScreen(setup.x + 24 + 173, setup.y + 125 + 65, 1);
        QThread::msleep(300);
        Keys({u"Down"_s});
        ClickScreen(setup.x + 24 + 173, setup.y + 125 + 65, 1);
        QThread::msleep(300);
        ClickScreen(setup.x + 24 + 193, setup.y + 125 + 145, 1);
        QThread::msleep(300);
        Keys(Downs(2));
        QThread::msleep(300);
        ClickScreen(setup.x + 24 + 255, setup.y + 125 + 196, 1);
        Keys({u"ctrl+a"_s, u"3"_s});
        ClickScreen(setup.x + 154, setup.y + 410, 1);
        const QString expected = u"4|16|%1|Macro 001|1|3"_s.arg(id);
        ASSERT_TRUE(WaitFor([&] { return stored(keyId) == expected; }))
            << stored(keyId).toStdString() << " " << expected.toStdString()
            << app.Log().toStdString();
    };
    // Button 5 of the selected profile plays it once three times over.
    const int uploadsBefore = UploadStarts();
    assign(5, 161, 316);
    ASSERT_TRUE(WaitFor([&] { return UploadStarts() > uploadsBefore; }));

    // The expected block: the stored words, A's and B's device codes, the
    // delays and the repeat count.
    std::vector<uint32_t> words;
    for (const QString& w : lines.split(u'|')) {
        words.push_back(w.toUInt());
    }
    const auto block = [&](int count) {
        const MacroBlock::Conversion c = MacroBlock::FromUserMacro(words, 1, count, [](int vk) {
            const int row = KeyCodeTable::FindVirtualKey(vk);
            return row < 0 ? 0 : int(KeyCodeTable::kRows[size_t(row)].deviceCode);
        });
        return QString::fromLatin1(
            QByteArray(reinterpret_cast<const char*>(c.block.data()), int(c.block.size())).toHex());
    };
    const QString expected = block(3);
    EXPECT_EQ(expected.mid(2, 2), u"03"_s);
    EXPECT_TRUE(expected.contains(u"04"_s) && expected.contains(u"05"_s)); // A and B
    const auto macroOf = [&](int button) {
        const int target = UploadTables::kButtonSlots[size_t(button - 1)] + 1;
        return sim.Dump().value(u"macros"_s).toObject().value(QString::number(target)).toString();
    };
    EXPECT_TRUE(WaitFor([&] { return macroOf(5) == expected; }))
        << QJsonDocument(sim.Dump().value(u"macros"_s).toObject()).toJson().toStdString()
        << expected.toStdString() << app.Log().toStdString();

    // Button 6 plays it too; a delay changed in the editor reaches both.
    assign(6, 699, 204);
    ClickAt(343, 61);
    // The second line (a delay): select it, Modify (529..625, 20..56), type, Modify.
    ClickAt(21 + 400, 86 + 16 + 20 + 10);
    ClickAt(21 + 577, 86 + 38);
    QThread::msleep(200);
    Xdo({u"key"_s, u"--delay"_s, u"60"_s, u"ctrl+a"_s, u"0"_s, u"period"_s, u"2"_s});
    ClickAt(21 + 577, 86 + 38);
    ASSERT_TRUE(WaitFor([&] {
        return Sql(u"select macroinfo from imacros where parentID=%1 order by ID limit 1 offset 1"_s
                       .arg(id)) == QString::number(200 * 256);
    })) << Sql(u"select macroinfo from imacros"_s).toStdString()
        << app.Log().toStdString();
    words[1] = 200 * 256;
    const QString changed = block(3);
    EXPECT_TRUE(WaitFor([&] { return macroOf(5) == changed && macroOf(6) == changed; }))
        << macroOf(5).toStdString() << "\n"
        << macroOf(6).toStdString() << "\n"
        << changed.toStdString();
}

// Profiles follow the program in front: the second profile is for the
// window class "GmFollowGame". Focusing a window of that class uploads the
// second profile to the mouse; focusing a window of another class uploads
// the first again. The focus_windows helper plays the window manager.
TEST_F(EndToEndTest, ProfilesFollowTheProgramInFront) {
    {
        // Switched on, as the programs dialog leaves it.
        QFile config(user.filePath(u"config.ini"_s));
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write("[Setting]\nAutoSwitch=1\n");
    }
    ProgramRunner app(kBinDir + u"gmouse"_s, Env());
    ASSERT_TRUE(app.Start());
    ASSERT_TRUE(WaitVisible(true)) << app.Log().toStdString();
    ASSERT_TRUE(WaitFor([&] { return UploadStarts() == 1; })) << app.Log().toStdString();
    ASSERT_TRUE(app.WaitForLog(u"watching the active window"_s)) << app.Log().toStdString();
    EXPECT_EQ(ActiveProfile(), 1);

    // A second profile (the add button), used for the game's window class.
    ClickAt(21 + 352, 86 + 28);
    ASSERT_TRUE(WaitFor([&] { return Sql(u"select count(*) from iprofile"_s) == u"2"_s; }))
        << app.Log().toStdString();
    Sql(u"update iprofile set ProfileMatch='gmfollowgame' where pid=(select max(pid) from iprofile)"_s);

    FocusWindowsProcess windows;
    ASSERT_TRUE(windows.Start(QStringLiteral(GMOUSE_TEST_BIN_DIR "focus_windows"), x.Display(),
                              {u"GmFollowGame"_s, u"GmFollowOther"_s}));
    const auto activate = [&](const QString& cls) {
        Xdo({u"windowactivate"_s, u"--sync"_s, windows.Window(cls)});
    };

    activate(u"GmFollowGame"_s);
    ASSERT_TRUE(WaitFor([&] { return UploadStarts() == 2; })) << app.Log().toStdString();
    EXPECT_TRUE(WaitFor([&] { return ActiveProfile() == 2; })) << app.Log().toStdString();

    activate(u"GmFollowOther"_s);
    ASSERT_TRUE(WaitFor([&] { return UploadStarts() == 3; })) << app.Log().toStdString();
    EXPECT_TRUE(WaitFor([&] { return ActiveProfile() == 1; })) << app.Log().toStdString();

    // Back to the game: its profile again.
    activate(u"GmFollowGame"_s);
    ASSERT_TRUE(WaitFor([&] { return UploadStarts() == 4; })) << app.Log().toStdString();
    EXPECT_TRUE(WaitFor([&] { return ActiveProfile() == 2; }));
    EXPECT_TRUE(app.WaitForLog(u"selected for focus_windows"_s)) << app.Log().toStdString();
}

TEST_F(EndToEndTest, ButtonFunctionsReachTheMouse) {
    const QProcessEnvironment env = EnglishEnv();
    ProgramRunner app(kBinDir + u"gmouse"_s, env);
    ASSERT_TRUE(app.Start());
    ASSERT_TRUE(WaitVisible(true)) << app.Log().toStdString();
    ASSERT_TRUE(WaitFor([&] { return UploadStarts() == 1; })) << app.Log().toStdString();
    const auto buttonMap = [&] {
        return sim.Dump()
            .value(u"profiles"_s)
            .toArray()
            .at(0)
            .toObject()
            .value(u"buttonMap"_s)
            .toString();
    };
    QString before;
    ASSERT_TRUE(WaitFor([&] {
        before = buttonMap();
        return before.size() == 256; // 128 bytes
    })) << before.toStdString();
    const auto stored = [&](int key) {
        return Sql(u"select iButton,iClick,byFun,byVKey,keyName from iprofs_button "
                   "where keyID=%1"_s.arg(key));
    };

    // Button 4's caption (the profile page sits at 21,86): the key category
    // (second in the menu), a click into the key box, the key B, OK.
    ClickAt(21 + 161, 86 + 260);
    Geometry setup;
    ASSERT_TRUE(WaitForWindowOfSize(434, 444, &setup)) << app.Log().toStdString();
    ClickScreen(setup.x + 267, setup.y + 86, 1);
    QThread::msleep(300);
    Keys(Downs(2));
    ClickScreen(setup.x + 24 + 193, setup.y + 125 + 94, 1);
    Keys({u"b"_s});
    ClickScreen(setup.x + 154, setup.y + 410, 1);
    ASSERT_TRUE(WaitFor([&] { return stored(4) == u"1|0|5|66|B"_s; }))
        << stored(4).toStdString() << app.Log().toStdString();

    // Button 6's caption: the media category (eighth), its first item
    // ("Volume up") from the item menu, OK.
    ClickAt(21 + 699, 86 + 204);
    ASSERT_TRUE(WaitForWindowOfSize(434, 444, &setup)) << app.Log().toStdString();
    ClickScreen(setup.x + 267, setup.y + 86, 1);
    QThread::msleep(300);
    Keys(Downs(8));
    QThread::msleep(300);
    ClickScreen(setup.x + 24 + 193, setup.y + 125 + 94, 1);
    QThread::msleep(300);
    Keys(Downs(1));
    ClickScreen(setup.x + 154, setup.y + 410, 1);
    ASSERT_TRUE(WaitFor([&] { return stored(6) == u"7|0|31|0|Volume up"_s; }))
        << stored(6).toStdString() << app.Log().toStdString();

    // The mouse's button map: button 4 (slot 5) the key B (usage 05),
    // button 6 (slot 15) Volume Increment (consumer usage E9); the rest as
    // it was.
    QString expected = before;
    expected.replace(5 * 8, 8, u"00000500"_s);
    expected.replace(15 * 8, 8, u"0300e900"_s);
    QString now;
    EXPECT_TRUE(WaitFor([&] {
        now = buttonMap();
        return now == expected;
    })) << now.toStdString()
        << "\n"
        << expected.toStdString();
}

} // namespace

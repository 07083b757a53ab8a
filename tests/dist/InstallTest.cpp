// The program as users get it: installed with `cmake --install` into a
// folder of its own, and unpacked from the built .deb into another. Each
// tree runs headless with the virtual mouse (window shown, profile
// uploaded) and carries valid desktop and AppStream files, the icon, the man
// pages and the udev rule.
#include "CXvfbServer.h"
#include "ProgramRunner.h"
#include "SimHarness.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Build tree given at compile time through GMOUSE_BUILD_DIR. Both tests install or package from
// it, so it must already hold a complete build.
const QString kBuildDir = QStringLiteral(GMOUSE_BUILD_DIR);
// Application id that names the desktop file, the metainfo file and every icon that CheckTree
// looks for.
const QString kAppId = QStringLiteral("org.gmouse.gmouse");

// Outcome of one external tool. exitCode stays -1 when the tool did not start, ran past its time
// or did not exit normally, so every EXPECT_EQ against 0 fails in those cases. out then holds the
// QProcess error text instead of the tool's output.
struct ToolRun {
    int exitCode = -1;
    QString out;
};

// Runs a tool to completion. It allows 10 s to start and 110 s to finish. On a timeout the process
// is killed and the result keeps exitCode -1. Stdout and stderr are merged, so a failure message
// shows whatever the tool printed on either stream. An empty workDir keeps the test's own working
// directory.
ToolRun Exec(const QString& program, const QStringList& args, const QString& workDir = {}) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    if (!workDir.isEmpty()) {
        p.setWorkingDirectory(workDir);
    }
    p.start(program, args);
    ToolRun r;
    // Because of short-circuiting, a tool that never started is not waited on for its finish.
    if (!p.waitForStarted(10000) || !p.waitForFinished(110000)) {
        p.kill();
        r.out = p.errorString();
        return r;
    }
    // Only a normal exit reports the tool's own code, so a crashed tool can never count as exit
    // code 0.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAll());
    return r;
}

// Gives an empty string when the file cannot be opened, so the contains() checks on it fail
// instead of the test stopping.
QString ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Each test gets its own temporary work folder, and the install prefix, the package output and the
// unpacked tree all live inside it.
class InstallTest : public ::testing::Test {
protected:
    // Skips the test, rather than failing it, when any of the four tools is not on PATH.
    // GTEST_SKIP in SetUp also keeps the test body from running.
    void SetUp() override {
        for (const char* tool : {"xdotool", "desktop-file-validate", "appstreamcli", "cpack"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
                GTEST_SKIP() << tool << " missing (scripts/install-deps.sh installs it)";
            }
        }
        // The work folder must exist before either test writes into it.
        ASSERT_TRUE(work.isValid());
    }

    // Everything a tree under `prefix` must hold, and the program running
    // from it: its window shown and the selected profile on the mouse.
    void CheckTree(const QString& prefix) {
        // Each launcher must be a symlink whose target is executable, and that target must be a
        // relative path.
        for (const char* program : {"gmouse", "gmouse-ctl", "gmouse-sim"}) {
            const QFileInfo launcher(prefix + u"/bin/"_s + QString::fromLatin1(program));
            EXPECT_TRUE(launcher.isSymLink()) << program;
            EXPECT_TRUE(launcher.isExecutable()) << program;
            // Relative, so the tree works wherever it lies.
            char target[4096] = {};
            // readlink does not add a terminating zero. The zeroed buffer and the size minus one
            // keep one, so target can be streamed as a C string.
            const ssize_t n = ::readlink(QFile::encodeName(launcher.filePath()).constData(), target,
                                         sizeof(target) - 1);
            ASSERT_GT(n, 0);
            EXPECT_NE(target[0], '/') << target;
        }
        const QString desktop = prefix + u"/share/applications/"_s + kAppId + u".desktop"_s;
        const QString metainfo = prefix + u"/share/metainfo/"_s + kAppId + u".metainfo.xml"_s;
        // desktop-file-validate and appstreamcli exit with 0 only for a valid file, and their
        // output is printed when they do not.
        ToolRun r = Exec(u"desktop-file-validate"_s, {desktop});
        EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
        EXPECT_TRUE(ReadAll(desktop).contains(u"Name=Gaming mouse options"_s));
        // --no-net keeps the AppStream check offline.
        r = Exec(u"appstreamcli"_s, {u"validate"_s, u"--no-net"_s, metainfo});
        EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
        EXPECT_TRUE(ReadAll(metainfo).contains(u"<screenshot type=\"default\">"_s));
        EXPECT_TRUE(QFileInfo::exists(prefix + u"/share/icons/hicolor/scalable/apps/"_s + kAppId +
                                      u".svg"_s));
        // Each PNG must have a width equal to its folder's size. For example,
        // hicolor/48x48/apps/<id>.png must report 48. A missing or non-PNG file yields -1 and
        // fails.
        for (int size : {16, 32, 48, 64, 128, 256}) {
            const QString png =
                prefix + u"/share/icons/hicolor/%1x%1/apps/"_s.arg(size) + kAppId + u".png"_s;
            EXPECT_EQ(QImageSize(png), size) << png.toStdString();
        }
        for (const char* page : {"gmouse.1", "gmouse-ctl.1", "gmouse-sim.1"}) {
            EXPECT_TRUE(
                QFileInfo::exists(prefix + u"/share/man/man1/"_s + QString::fromLatin1(page)))
                << page;
        }
        // The rule must match the device by vendor and product attributes and grant access through
        // the uaccess tag. It must not set a MODE.
        const QString rule = ReadAll(prefix + u"/lib/udev/rules.d/70-gmouse.rules"_s);
        EXPECT_TRUE(rule.contains(u"ATTRS{idVendor}==\"1017\", ATTRS{idProduct}==\"9011\""_s));
        EXPECT_TRUE(rule.contains(u"TAG+=\"uaccess\""_s));
        EXPECT_FALSE(rule.contains(u"MODE"_s));

        // The program from the tree, with the virtual mouse, headless.
        CXvfbServer x;
        ASSERT_TRUE(x.Start(u"1280x800x24"_s)) << x.ErrorString().toStdString();
        SimHarness sim;
        ASSERT_TRUE(sim.Start(true)) << sim.ErrorString().toStdString();
        QTemporaryDir user;
        QTemporaryDir runtime;
        // The program's environment: DISPLAY points at the private X server. An inherited
        // QT_QPA_PLATFORM is dropped, so it cannot redirect the window away from that display.
        // Fresh temporary data and runtime folders keep out state from the user or from earlier
        // runs. The socket variable points at the simulated mouse, and the logging rule turns on
        // the info messages the test waits for.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"DISPLAY"_s, x.Display());
        env.remove(u"QT_QPA_PLATFORM"_s);
        env.insert(u"GMOUSE_DATA_DIR"_s, user.path());
        env.insert(u"XDG_RUNTIME_DIR"_s, runtime.path());
        env.insert(u"GMOUSE_SIM_SOCKET"_s, sim.SocketPath());
        env.insert(u"QT_LOGGING_RULES"_s, u"gmouse.*.info=true"_s);
        ProgramRunner app(prefix + u"/bin/gmouse"_s, env);
        ASSERT_TRUE(app.Start());
        // This log line shows the program reached the simulated mouse and sent profile 1.
        EXPECT_TRUE(app.WaitForLog(u"upload of profile 1 at position 0 sent"_s))
            << app.Log().toStdString();
        // Skins and language texts came from the tree: the window has its
        // title and a painted profile page.
        QProcess xdo;
        QProcessEnvironment xenv = QProcessEnvironment::systemEnvironment();
        xenv.insert(u"DISPLAY"_s, x.Display());
        xdo.setProcessEnvironment(xenv);
        bool shown = false;
        // Polls up to 100 times. Each try waits up to 5 s for xdotool, then pauses 100 ms, until a
        // visible window with that title exists. One QProcess is reused, one run after another.
        for (int i = 0; i < 100 && !shown; ++i) {
            xdo.start(u"xdotool"_s,
                      {u"search"_s, u"--onlyvisible"_s, u"--name"_s, u"Gaming mouse options"_s});
            xdo.waitForFinished(5000);
            shown = !xdo.readAllStandardOutput().trimmed().isEmpty();
            if (!shown) {
                QThread::msleep(100);
            }
        }
        EXPECT_TRUE(shown) << app.Log().toStdString();
        // Exactly one upload must have reached the simulated mouse by now.
        EXPECT_EQ(sim.Dump().value(u"uploads"_s).toInt(), 1);
        EXPECT_TRUE(app.Log().contains(u"HID library bound"_s)) << app.Log().toStdString();
        // The database was built from the tree's scripts.
        EXPECT_TRUE(QFileInfo::exists(user.filePath(u"vorak.db"_s)));
        // gmouse-ctl from the same tree reaches the running program.
        QProcess ctl;
        // gmouse-ctl gets the same data, runtime and socket settings as the running program,
        // without the logging rules.
        QProcessEnvironment cenv = env;
        cenv.remove(u"QT_LOGGING_RULES"_s);
        ctl.setProcessEnvironment(cenv);
        ctl.start(prefix + u"/bin/gmouse-ctl"_s, {u"rate"_s, u"250"_s});
        ASSERT_TRUE(ctl.waitForFinished(60000));
        EXPECT_EQ(ctl.exitCode(), 0) << ctl.readAllStandardError().toStdString();
        // After "rate 250", the first stored profile on the simulated mouse must read interval 4.
        EXPECT_EQ(sim.Dump().value(u"profiles"_s)[0].toObject().value(u"interval"_s).toInt(), 4);
        app.Kill();
    }

    // Reads only the first 24 bytes. It returns -1 for an unreadable file, a short file or a file
    // without the PNG signature. For example, header bytes 00 00 00 30 at 16 to 19 give 48.
    static int QImageSize(const QString& png) {
        // Width from the PNG header (bytes 16-19, big-endian).
        QFile f(png);
        if (!f.open(QIODevice::ReadOnly)) {
            return -1;
        }
        const QByteArray h = f.read(24);
        if (h.size() < 24 || !h.startsWith("\x89PNG")) {
            return -1;
        }
        // The uchar casts keep bytes of 0x80 and above from being sign-extended before they are
        // shifted.
        return (uchar(h[16]) << 24) | (uchar(h[17]) << 16) | (uchar(h[18]) << 8) | uchar(h[19]);
    }

    // Per-test temporary folder, removed with the fixture. SetUp checks that it is valid.
    QTemporaryDir work;
};

// Installs into a fresh folder under work, then checks that tree exactly as a user would get it.
TEST_F(InstallTest, InstalledTreeRunsFromAnyPrefix) {
    const QString prefix = work.filePath(u"prefix"_s);
    const ToolRun r = Exec(u"cmake"_s, {u"--install"_s, kBuildDir, u"--prefix"_s, prefix});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString();
    CheckTree(prefix);
}

TEST_F(InstallTest, DebianPackageUnpacksAndRuns) {
    const QString out = work.filePath(u"pkg"_s);
    // Builds the Debian package into work/pkg. Exactly one gmouse_*.deb must come out, so
    // CheckTree knows which file to unpack.
    ToolRun r = Exec(u"cpack"_s, {u"-G"_s, u"DEB"_s, u"--config"_s,
                                  kBuildDir + u"/CPackConfig.cmake"_s, u"-B"_s, out});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString();
    const QStringList debs = QDir(out).entryList({u"gmouse_*.deb"_s}, QDir::Files);
    ASSERT_EQ(debs.size(), 1) << r.out.toStdString();
    const QString deb = out + u'/' + debs.first();

    // What dpkg is told: the runtime packages, and no maintainer script but
    // udev's.
    r = Exec(u"dpkg-deb"_s, {u"--field"_s, deb, u"Depends"_s});
    // Each runtime package only has to appear somewhere in the Depends field text. Version
    // constraints are not checked.
    ASSERT_EQ(r.exitCode, 0);
    for (const char* package : {"libqt6widgets6", "libqt6network6", "libodbc2", "libsqliteodbc",
                                "unixodbc", "libhidapi-hidraw0", "libudev1", "libxkbcommon0",
                                "qt6-qpa-plugins", "fonts-liberation", "fonts-wqy-microhei"}) {
        EXPECT_TRUE(r.out.contains(QString::fromLatin1(package))) << package << r.out.toStdString();
    }
    const QString control = work.filePath(u"control"_s);
    // Unpacks the package's control area into work/control. Apart from control and md5sums, only
    // postinst and postrm may remain. They are compared in QDir's default name order.
    ASSERT_EQ(Exec(u"dpkg-deb"_s, {u"--control"_s, deb, control}).exitCode, 0);
    QStringList scripts = QDir(control).entryList(QDir::Files);
    scripts.removeAll(u"control"_s);
    scripts.removeAll(u"md5sums"_s);
    EXPECT_EQ(scripts, (QStringList{u"postinst"_s, u"postrm"_s}));
    // postinst must re-trigger udev so the new rule applies to an already plugged-in mouse.
    EXPECT_TRUE(ReadAll(control + u"/postinst"_s).contains(u"udevadm trigger"_s));

    // Unpacked anywhere, the tree runs as installed.
    const QString root = work.filePath(u"root"_s);
    // dpkg -x only extracts the files and does not install the package. Its paths start at usr, so
    // the tree to check is root/usr.
    r = Exec(u"dpkg"_s, {u"-x"_s, deb, root});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString();
    CheckTree(root + u"/usr"_s);
}

} // namespace

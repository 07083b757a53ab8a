// The X11 focus watcher on a private Xvfb: two windows of different classes
// (the focus_windows helper, which also plays the window manager) focused in
// turn with xdotool; each change is reported once, with the window's class,
// process and executable, and nothing else on the root window reports.
#include "CX11FocusWatcher.h"
#include "CXvfbServer.h"
#include "FocusWindowsProcess.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

// Xlib defines None and Bool as macros: after every other header.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

using namespace Qt::StringLiterals;

namespace {

class X11FocusWatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable(u"xdotool"_s).isEmpty()) {
            GTEST_SKIP() << "xdotool missing (scripts/install-deps.sh installs it)";
        }
        ASSERT_TRUE(server.Start()) << qPrintable(server.ErrorString());
        ASSERT_TRUE(windows.Start(QStringLiteral(GMOUSE_TEST_BIN_DIR "focus_windows"),
                                  server.Display(), {u"GmFirst"_s, u"GmSecond"_s}));
    }

    bool Activate(const QString& cls) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"DISPLAY"_s, server.Display());
        p.setProcessEnvironment(env);
        p.start(u"xdotool"_s, {u"windowactivate"_s, u"--sync"_s, windows.Window(cls)});
        return p.waitForFinished(10000) && p.exitCode() == 0;
    }
    bool WaitForReports(size_t count) {
        return QTest::qWaitFor([&] { return reports.size() >= count; }, 10000);
    }

    CXvfbServer server;
    FocusWindowsProcess windows;
    std::vector<ProgramIdentity> reports;
};

TEST_F(X11FocusWatcherTest, ReportsEachChangeOfTheActiveWindowOnce) {
    CX11FocusWatcher watcher(server.Display().toLocal8Bit());
    ASSERT_TRUE(watcher.Start([&](const ProgramIdentity& p) { reports.push_back(p); }));
    ASSERT_TRUE(WaitForReports(1));
    EXPECT_TRUE(reports[0].IsEmpty()) << "no window is active yet";

    const ProgramIdentity first{u"focus_windows"_s, u"gmfirst\nGmFirst"_s, windows.Pid()};
    const ProgramIdentity second{u"focus_windows"_s, u"gmsecond\nGmSecond"_s, windows.Pid()};

    ASSERT_TRUE(Activate(u"GmFirst"_s));
    ASSERT_TRUE(WaitForReports(2));
    ASSERT_TRUE(Activate(u"GmSecond"_s));
    ASSERT_TRUE(WaitForReports(3));
    // The same window again, and another property of the root window:
    // neither is a change of the focus.
    ASSERT_TRUE(Activate(u"GmSecond"_s));
    Display* other = XOpenDisplay(server.Display().toLocal8Bit().constData());
    ASSERT_NE(other, nullptr);
    const Atom unrelated = XInternAtom(other, "_GMOUSE_TEST_UNRELATED", False);
    const long value = 1;
    XChangeProperty(other, DefaultRootWindow(other), unrelated, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&value), 1);
    XSync(other, False);
    XCloseDisplay(other);
    ASSERT_TRUE(Activate(u"GmFirst"_s));
    ASSERT_TRUE(WaitForReports(4));

    ASSERT_EQ(reports.size(), 4u);
    EXPECT_EQ(reports[1], first);
    EXPECT_EQ(reports[2], second);
    EXPECT_EQ(reports[3], first) << "nothing came between the second window and the first again";
}

TEST_F(X11FocusWatcherTest, AWindowWithoutClassOrProcessIsAnEmptyProgram) {
    CX11FocusWatcher watcher(server.Display().toLocal8Bit());
    ASSERT_TRUE(watcher.Start([&](const ProgramIdentity& p) { reports.push_back(p); }));
    Display* d = XOpenDisplay(server.Display().toLocal8Bit().constData());
    ASSERT_NE(d, nullptr);
    const Window bare = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 10, 10, 0, 0, 0);
    XSync(d, False);
    EXPECT_TRUE(watcher.Identify(bare).IsEmpty());
    XDestroyWindow(d, bare);
    XSync(d, False);
    EXPECT_TRUE(watcher.Identify(bare).IsEmpty()) << "a window that is gone";
    XCloseDisplay(d);
}

TEST(X11FocusWatcherStartTest, WithoutAnXServerItSaysWhy) {
    CX11FocusWatcher watcher(QByteArrayLiteral(":999"));
    EXPECT_FALSE(watcher.Start([](const ProgramIdentity&) {}));
    EXPECT_FALSE(watcher.Reason().isEmpty());
}

} // namespace

// Launch buttons and horizontal wheel steps, from the mouse's notification
// through the main window to the host: the targets come from rows of the
// real database, the desktop and the wheel are fakes that record.
#include "AppTestFixture.h"
#include "CHidLibrary.h"
#include "CHostFunctions.h"
#include "CMainWnd.h"
#include "CMessageEvent.h"
#include "IHostLauncher.h"
#include "IScrollInjector.h"
#include "Messages.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Records every address opened and every program started, together with its working folder. The
// `succeeds` field sets what each call returns, so a test can make the desktop refuse.
class RecordingLauncher : public IHostLauncher {
public:
    bool OpenWithDesktop(const QUrl& url) override {
        opened.append(url);
        return succeeds;
    }
    bool StartProgram(const QString& program, const QString& workingFolder) override {
        started.append(program);
        folders.append(workingFolder);
        return succeeds;
    }
    QList<QUrl> opened;
    QStringList started;
    QStringList folders;
    bool succeeds = true;
};

// Records each direction passed to Step and returns `result`, so a test can stand for a missing
// permission or any other outcome of injection.
class RecordingScroll : public IScrollInjector {
public:
    Result Step(int direction) override {
        steps.push_back(direction);
        return result;
    }
    const char* Reason() const override { return "recorded"; }
    std::vector<int> steps;
    Result result = Result::Delivered;
};

// These are the high words of MSG_DEVICE_NOTIFY for a launch button and for a horizontal wheel
// step. The low word carries the key number or the tilt value.
constexpr quintptr kLaunch = 0x000A;
constexpr quintptr kWheel = 0x1000;

class HostFunctionsTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // The window receives a raw pointer to host, so host is created first. TearDown destroys
        // the window before the host for the same reason.
        host = std::make_unique<CHostFunctions>(&lang, store, launcher, scroll);
        wnd = std::make_unique<CMainWnd>(&lang, library, state, Services(), host.get());
        // The main window tells through its icon; the test listens instead.
        host->SetNotifier([this](const QString& text) { told.append(text); });
        // The profile selected at start-up; every Assign and the raw insert write rows for this
        // profile.
        pid = wnd->ProfilePage()->CurrentProfileId();
        ASSERT_GT(pid, 0);
    }
    void TearDown() override {
        wnd.reset();
        host.reset();
    }

    // Stores mode and target for a key of the selected profile's main buttons.
    void Assign(int key, int mode, const QString& target) {
        // Only keys that already have a row in the profile can be assigned. A failed ASSERT here
        // leaves only this helper, and the test keeps running.
        const std::vector<ButtonAssignment> rows = store.LoadMainButtons(pid);
        const auto row = std::find_if(rows.begin(), rows.end(),
                                      [&](const ButtonAssignment& b) { return b.keyID == key; });
        ASSERT_NE(row, rows.end()) << "no row for key " << key;
        ButtonAssignment r = *row;
        // The row becomes a launch row (iButton 6), with the given mode and target string.
        r.iButton = 6;
        r.iMode = mode;
        r.byString = target;
        ASSERT_TRUE(store.UpdateButton(pid, r));
    }
    void Notify(quintptr high, qintptr low) {
        gm::SendMessage(wnd.get(), gm::MSG_DEVICE_NOTIFY, high, low);
    }
    // Checks the launcher and the notifier only; steps recorded by the scroll fake are not
    // counted.
    bool NothingHappened() const {
        return launcher.opened.isEmpty() && launcher.started.isEmpty() && told.isEmpty();
    }

    RecordingLauncher launcher;
    RecordingScroll scroll;
    CHidLibrary library; // never bound
    int state = gm::ConnNone;
    std::unique_ptr<CHostFunctions> host;
    std::unique_ptr<CMainWnd> wnd;
    QStringList told;
    int pid = 0;
    // Holds the program and the document that the tests create; it is removed with the fixture.
    QTemporaryDir files;
};

// The mode number does not matter for addresses: mode 0 and mode 1 both go to OpenWithDesktop, and
// nothing is started.
TEST_F(HostFunctionsTest, AddressesOpenWithTheDesktopHandlerInEveryMode) {
    const struct {
        int mode;
        QString target;
    } cases[] = {{0, u"https://example.org/?q=x"_s}, {1, u"mailto:me@example.org"_s}};
    for (const auto& c : cases) {
        launcher.opened.clear();
        Assign(6, c.mode, c.target);
        Notify(kLaunch, 6);
        EXPECT_EQ(launcher.opened, QList<QUrl>{QUrl(c.target)}) << c.mode;
        EXPECT_TRUE(launcher.started.isEmpty());
    }
    EXPECT_TRUE(told.isEmpty());
}

// The raw insert adds a second row for key 2 after Assign's update, and the launch must use that
// later row.
TEST_F(HostFunctionsTest, TheLastRowOfAKeyWins) {
    Assign(2, 0, u"https://first.example/"_s);
    ASSERT_TRUE(t.Exec(u"insert into iprofs_button(pID, keyID, iButton, iMode, byString) "
                       "values(%1, 2, 6, 1, 'https://second.example/')"_s.arg(pid)));
    Notify(kLaunch, 2);
    EXPECT_EQ(launcher.opened, QList<QUrl>{QUrl(u"https://second.example/"_s)});
}

TEST_F(HostFunctionsTest, ExecutablesStartInTheHomeFolderAndDocumentsOpen) {
    const QString program = files.filePath(u"tool.sh"_s);
    const QString document = files.filePath(u"notes.txt"_s);
    // Both files get the same shell line. Only the program is then marked executable, and it is
    // assigned mode 0 while the document gets mode 2.
    for (const QString& path : {program, document}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
    }
    ASSERT_TRUE(
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    Assign(4, 0, program);
    Assign(5, 2, document);
    Notify(kLaunch, 4);
    EXPECT_EQ(launcher.started, QStringList{program});
    EXPECT_EQ(launcher.folders, QStringList{QDir::homePath()});
    EXPECT_TRUE(launcher.opened.isEmpty()) << "a program is started, not opened";
    Notify(kLaunch, 5);
    EXPECT_EQ(launcher.opened, QList<QUrl>{QUrl::fromLocalFile(document)});
    EXPECT_EQ(launcher.started.size(), 1);
    EXPECT_TRUE(told.isEmpty());
}

TEST_F(HostFunctionsTest, KeysWithoutATargetDoNothing) {
    // Key 12 has no row at all; key 7 a row with an empty target.
    Assign(7, 0, QString());
    for (qintptr key : {12, 7}) {
        Notify(kLaunch, key);
    }
    EXPECT_TRUE(NothingHappened());
}

// A path that does not exist never reaches the launcher. Instead the user is told string 1380 for
// button 3, followed by the path on a second line.
TEST_F(HostFunctionsTest, TargetsThatCannotStartAreTold) {
    const QString missing = files.filePath(u"gone/program"_s);
    Assign(3, 0, missing);
    Notify(kLaunch, 3);
    EXPECT_TRUE(launcher.started.isEmpty());
    EXPECT_TRUE(launcher.opened.isEmpty());
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told[0], lang.String(1380).arg(3) + u'\n' + missing);
    EXPECT_TRUE(told[0].startsWith(u"Button 3: "_s)) << told[0].toStdString();

    // The desktop refuses an address.
    launcher.succeeds = false;
    Assign(3, 0, u"https://example.org/"_s);
    Notify(kLaunch, 3);
    ASSERT_EQ(told.size(), 2);
    EXPECT_EQ(told[1], lang.String(1381).arg(3) + u"\nhttps://example.org/"_s);
}

// Lo 0x0001 steps +1 and 0x00FF steps -1. 0x0002 produces no step, and no launch or message
// follows.
TEST_F(HostFunctionsTest, TiltStepsRightAndLeft) {
    for (qintptr lo : {0x0001, 0x00FF, 0x0002}) {
        Notify(kWheel, lo);
    }
    EXPECT_EQ(scroll.steps, (std::vector<int>{+1, -1})) << "Lo 0x0002 is no step";
    EXPECT_TRUE(NothingHappened());
}

// Both tilts still call Step, but NoPermission is told only once per run. The message is strings
// 1382 to 1384 joined by newlines.
TEST_F(HostFunctionsTest, MissingInjectionPermissionIsToldOncePerRun) {
    scroll.result = IScrollInjector::Result::NoPermission;
    Notify(kWheel, 0x0001);
    Notify(kWheel, 0x00FF);
    EXPECT_EQ(scroll.steps.size(), 2u) << "each tilt tries again";
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told[0],
              QStringList({lang.String(1382), lang.String(1383), lang.String(1384)}).join(u'\n'));
    EXPECT_TRUE(told[0].contains(u"/dev/uinput"_s));

    // A step over the desktop or one that fails is not a missing permission.
    told.clear();
    // OverDesktop and Failed produce no message, even after the permission message has been
    // cleared.
    for (auto result : {IScrollInjector::Result::OverDesktop, IScrollInjector::Result::Failed}) {
        scroll.result = result;
        Notify(kWheel, 0x0001);
    }
    EXPECT_TRUE(told.isEmpty());
}

} // namespace

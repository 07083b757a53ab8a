// The main window's message handling, with an unbound HID library (device
// calls are skipped) and the real profile page underneath.
#include "AppTestFixture.h"
#include "CBitmapBtn.h"
#include "CHidLibrary.h"
#include "CMainWnd.h"
#include "CMessageEvent.h"
#include "Messages.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class MainWindowTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        wnd = std::make_unique<CMainWnd>(&lang, library, state, Services());
    }
    void TearDown() override { wnd.reset(); }

    void Connect(int wParam) { gm::SendMessage(wnd.get(), gm::MSG_DEVICE_CONNECTION, wParam, 0); }

    CHidLibrary library; // never bound
    int state = gm::ConnNone;
    std::unique_ptr<CMainWnd> wnd;
};

TEST_F(MainWindowTest, FollowsTheMouseArrivingAndLeaving) {
    EXPECT_EQ(wnd->windowTitle(), u"Gaming mouse options"_s);
    EXPECT_FALSE(wnd->isVisible());
    Connect(1);
    EXPECT_EQ(state, gm::ConnConnected);
    EXPECT_TRUE(wnd->isVisible());
    EXPECT_TRUE(Activations().empty()) << "the window is painted before the upload starts";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Activations().empty(); }, 5000));
    EXPECT_EQ(Activations(), std::vector<int>{1}) << "arrival uploads the selected profile";
    Connect(0);
    EXPECT_EQ(state, gm::ConnRemoved);
    EXPECT_FALSE(wnd->isVisible());
    Connect(5); // ignored
    EXPECT_EQ(state, gm::ConnRemoved);

    // While removed, a click on the icon hides rather than shows.
    wnd->show();
    gm::SendMessage(wnd.get(), gm::MSG_TRAY_ICON, 0, 0);
    EXPECT_FALSE(wnd->isVisible());
    // Command 6001 shows it, but only until its next paint while the mouse is away.
    gm::SendMessage(wnd.get(), gm::WM_COMMAND, gm::CMD_SHOW_WINDOW, 0);
    EXPECT_TRUE(wnd->isVisible());
    wnd->repaint();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !wnd->isVisible(); }));
}

TEST_F(MainWindowTest, DpiLevelFromTheMouseIsStoredWithoutUpload) {
    const int pid = wnd->ProfilePage()->CurrentProfileId();
    struct Case {
        int lo;
        const char* stored;
    } cases[] = {{3, "2"}, {9, "0"}, {1, "0"}, {5, "4"}};
    for (const auto& c : cases) {
        gm::SendMessage(wnd.get(), gm::MSG_DEVICE_NOTIFY, 0x0702, c.lo);
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return t.Scalar(u"select iDPI from iprofs_dpi where pid=%1"_s.arg(pid).toUtf8()) ==
                   QString::fromLatin1(c.stored);
        })) << "Lo "
            << c.lo;
    }
    EXPECT_TRUE(hid.reports.empty());
}

// Counts every write of the stored DPI level, per profile, in the database itself.
class DpiWriteCounter {
public:
    explicit DpiWriteCounter(CTestDatabase& db) : m_db(db) {
        EXPECT_TRUE(m_db.Exec("create table dpi_writes(pid integer)"));
        EXPECT_TRUE(m_db.Exec("create trigger count_dpi_writes after update of iDPI on iprofs_dpi "
                              "begin insert into dpi_writes values(new.pID); end"));
    }
    std::string Writes(int pid) {
        return m_db.Scalar(u"select count(*) from dpi_writes where pid=%1"_s.arg(pid).toUtf8())
            .toStdString();
    }
    std::string Level(int pid) {
        return m_db.Scalar(u"select iDPI from iprofs_dpi where pid=%1"_s.arg(pid).toUtf8())
            .toStdString();
    }

private:
    CTestDatabase& m_db;
};

TEST_F(MainWindowTest, ABurstOfDpiLevelsIsStoredOnceWithTheLastLevel) {
    DpiWriteCounter dpi(t);
    const int pid = wnd->ProfilePage()->CurrentProfileId();
    // The library posts its notifications; a mouse held on the DPI button
    // sends hundreds of them.
    constexpr int kBurst = 300;
    for (int i = 0; i < kBurst; ++i) {
        gm::PostMessage(wnd.get(), gm::MSG_DEVICE_NOTIFY, 0x0701, 1 + i % 5);
    }
    gm::PostMessage(wnd.get(), gm::MSG_DEVICE_NOTIFY, 0x0701, 4);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dpi.Writes(pid) != "0"; }));
    EXPECT_EQ(dpi.Writes(pid), "1");
    EXPECT_EQ(dpi.Level(pid), "3") << "the last level of the burst";
    EXPECT_FALSE(wnd->ProfilePage()->DpiLevelWaiting()) << "nothing more to write";
    EXPECT_TRUE(hid.reports.empty());
}

TEST_F(MainWindowTest, APendingDpiLevelIsStoredForItsProfileAndBeforeAnUpload) {
    DpiWriteCounter dpi(t);
    const int first = wnd->ProfilePage()->CurrentProfileId();
    store.AddProfile(u"B"_s, 0, u""_s);
    wnd->ProfilePage()->LoadList();
    // A level for the first profile, a switch on the mouse, a level for the
    // second: each level belongs to the profile it was reported for.
    gm::PostMessage(wnd.get(), gm::MSG_DEVICE_NOTIFY, 0x0701, 3);
    gm::PostMessage(wnd.get(), gm::MSG_DEVICE_NOTIFY, 0x0801, 2);
    gm::PostMessage(wnd.get(), gm::MSG_DEVICE_NOTIFY, 0x0701, 5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return wnd->ProfilePage()->CurrentPosition() == 1; }));
    const int second = wnd->ProfilePage()->CurrentProfileId();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dpi.Writes(second) != "0"; }));
    EXPECT_EQ(dpi.Writes(second), "1");
    EXPECT_EQ(dpi.Level(first), "2");
    EXPECT_EQ(dpi.Level(second), "4");
    EXPECT_EQ(dpi.Writes(first), "1");

    // A level still waiting when the mouse arrives is stored before the
    // upload reads the profile, so the mouse keeps the level it reported.
    gm::SendMessage(wnd.get(), gm::MSG_DEVICE_NOTIFY, 0x0701, 2);
    Connect(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Activations().empty(); }, 5000))
        << "the upload follows the first paint";
    EXPECT_EQ(dpi.Level(second), "1");
    EXPECT_EQ(Activations(), std::vector<int>{2});
    EXPECT_FALSE(wnd->ProfilePage()->DpiLevelWaiting()) << "stored once, not again later";
    EXPECT_EQ(dpi.Writes(second), "2");

    // A level still waiting when the window closes is stored too.
    gm::SendMessage(wnd.get(), gm::MSG_DEVICE_NOTIFY, 0x0703, 1);
    EXPECT_TRUE(wnd->ProfilePage()->DpiLevelWaiting());
    wnd.reset();
    EXPECT_EQ(dpi.Level(second), "0");
    EXPECT_EQ(dpi.Writes(second), "3");
}

TEST_F(MainWindowTest, ProfileSwitchNotificationsReachTheProfilePage) {
    store.AddProfile(u"B"_s, 0, u""_s);
    wnd->ProfilePage()->LoadList();
    gm::SendMessage(wnd.get(), gm::MSG_DEVICE_NOTIFY, 0x0801, 2);
    EXPECT_EQ(wnd->ProfilePage()->CurrentPosition(), 1);
    gm::SendMessage(wnd.get(), gm::MSG_DEVICE_NOTIFY, 0x0803, 1);
    EXPECT_EQ(wnd->ProfilePage()->CurrentPosition(), 0);
    EXPECT_TRUE(hid.reports.empty());
}

TEST_F(MainWindowTest, SavedMacroUploadsOncePerButtonThatPlaysIt) {
    const int pid = wnd->ProfilePage()->CurrentProfileId();
    auto buttons = source.LoadButtons(pid);
    for (int i : {3, 5}) { // two buttons play macro 42
        ButtonAssignment b = buttons.at(static_cast<size_t>(i));
        b.iButton = 4;
        b.byFun = 16;
        b.byVKey = b.byID = 42;
        ASSERT_TRUE(store.UpdateButton(pid, b));
    }
    {
        // A row whose key field disagrees: the played macro (byID) counts.
        ButtonAssignment b = buttons.at(6);
        b.iButton = 4;
        b.byFun = 16;
        b.byVKey = 42;
        b.byID = 7;
        ASSERT_TRUE(store.UpdateButton(pid, b));
    }
    gm::SendMessage(wnd.get(), gm::MSG_MACRO_SAVED, 42, 0);
    EXPECT_EQ(Activations(), (std::vector<int>{1, 1}));
    gm::SendMessage(wnd.get(), gm::MSG_MACRO_SAVED, 7, 0);
    EXPECT_EQ(Activations().size(), 3u) << "the button playing macro 7 sends once";
    gm::SendMessage(wnd.get(), gm::MSG_MACRO_SAVED, 99, 0);
    EXPECT_EQ(Activations().size(), 3u) << "a macro no button plays sends nothing";
}

TEST_F(MainWindowTest, TabsAndHideButton) {
    Connect(1);
    EXPECT_EQ(wnd->CurrentTab(), 4);
    QTest::mouseClick(wnd->findChild<CBitmapBtn*>(u"macroTab"_s), Qt::LeftButton);
    EXPECT_EQ(wnd->CurrentTab(), 5);
    ASSERT_NE(wnd->MacroPage(), nullptr);
    EXPECT_TRUE(wnd->MacroPage()->isVisible());
    EXPECT_FALSE(wnd->ProfilePage()->isVisible());
    QTest::mouseClick(wnd->findChild<CBitmapBtn*>(u"profileTab"_s), Qt::LeftButton);
    EXPECT_TRUE(wnd->ProfilePage()->isVisible());
    EXPECT_FALSE(wnd->MacroPage()->isVisible());
    QTest::mouseClick(wnd->findChild<CBitmapBtn*>(u"hideButton"_s), Qt::LeftButton);
    EXPECT_FALSE(wnd->isVisible());
    EXPECT_EQ(state, gm::ConnConnected) << "hiding keeps the program running";
}

} // namespace

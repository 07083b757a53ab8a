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
    QTRY_VERIFY(!wnd->isVisible());
}

TEST_F(MainWindowTest, DpiLevelFromTheMouseIsStoredWithoutUpload) {
    const int pid = wnd->ProfilePage()->CurrentProfileId();
    struct Case {
        int lo;
        const char* stored;
    } cases[] = {{3, "2"}, {9, "0"}, {1, "0"}, {5, "4"}};
    for (const auto& c : cases) {
        gm::SendMessage(wnd.get(), gm::MSG_DEVICE_NOTIFY, 0x0702, c.lo);
        EXPECT_EQ(t.Scalar(u"select iDPI from iprofs_dpi where pid=%1"_s.arg(pid).toUtf8()),
                  QString::fromLatin1(c.stored))
            << "Lo " << c.lo;
    }
    EXPECT_TRUE(hid.reports.empty());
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

// Profiles that follow the program in use: the switching rules with a fake
// focus watcher, against the real profile page, database and upload.
#include "AppTestFixture.h"
#include "CAutoSwitchSetting.h"
#include "CBitmapBtn.h"
#include "CFakeFocusWatcher.h"
#include "CMessageEvent.h"
#include "CProfileFollower.h"
#include "CProgramsDialog.h"
#include "CUploadQueue.h"
#include "Messages.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

#include <condition_variable>
#include <functional>
#include <mutex>

using namespace Qt::StringLiterals;

namespace {

// Three profiles: the first chosen by hand, the second for Firefox, the
// third for Steam games.
class FollowerFixture : public AppFixture {
protected:
    // Two more profiles follow the fixture's first one. Matches hold one pattern per line. The
    // steps below test both executable names and window classes, ignoring case, with * as a
    // wildcard.
    void SetUp() override {
        AppFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        second = store.AddProfile(u"Browser"_s, 0, {});
        third = store.AddProfile(u"Games"_s, 0, {});
        ASSERT_TRUE(store.SetProfileMatch(second, u"firefox\nNavigator"_s));
        ASSERT_TRUE(store.SetProfileMatch(third, u"steam_app_*"_s));
    }
    // The follower is built over the page, so it is destroyed first.
    void TearDown() override {
        follower.reset();
        page.reset();
    }
    QString UserFolder() const { return folder.path() + u'/'; }

    // Builds the page with the given uploader in place of the fixture's and with no sub-page
    // factory, then builds the follower over the same uploader. connection and watcher are
    // members, so steps can change them after the build.
    void Build(CProfileUploader& with) {
        CProfilePage::Services s = Services();
        page = std::make_unique<CProfilePage>(
            &lang, CProfilePage::Services{s.store, s.source, with, s.messageBox, s.fileDialogs,
                                          nullptr, s.userId, s.email, s.currentProfileId});
        follower = std::make_unique<CProfileFollower>(*page, store, with, connection, watcher,
                                                      messages, UserFolder());
        ASSERT_TRUE(follower->Start());
    }
    void Focus(const QString& exe, const QString& cls = {}) { watcher.Focus(exe, cls); }

    QTemporaryDir folder;
    CFakeFocusWatcher watcher;
    int connection = 1;
    int second = 0;
    int third = 0;
    std::unique_ptr<CProfilePage> page;
    std::unique_ptr<CProfileFollower> follower;
};

using ProfileFollowerTest = FollowerFixture;

TEST_F(ProfileFollowerTest, SwitchesAsTheRulesSay) {
    Build(uploader);
    ASSERT_TRUE(follower->Start());
    EXPECT_FALSE(follower->Enabled()) << "off until switched on";
    follower->SetEnabled(true);

    // The steps run in order, each starting from the state the previous one left, so the table is
    // one session rather than separate cases.
    struct Step {
        const char* what;
        std::function<void()> act;
        int selected;               // list position afterwards
        std::vector<int> activated; // profiles (list position + 1) the step uploaded
    };
    const Step steps[] = {
        {"a program no profile is for: the hand-picked one stays",
         [&] { Focus(u"konsole"_s, u"konsole\nkonsole"_s); },
         0,
         {}},
        {"its executable matches: selected and uploaded once",
         [&] { Focus(u"firefox"_s); },
         1,
         {2}},
        {"another window of the same program: nothing", [&] { Focus(u"firefox"_s); }, 1, {}},
        {"its window class matches, in another case",
         [&] { Focus(u"firefox-esr"_s, u"navigator\nFirefox-esr"_s); },
         1,
         {}},
        {"a wildcard class",
         [&] { Focus(u"hl2_linux"_s, u"steam_app_570\nsteam_app_570"_s); },
         2,
         {3}},
        {"no match: back to the hand-picked profile", [&] { Focus(u"kate"_s); }, 0, {1}},
        {"the mouse switches: followed, nothing sent",
         [&] { page->OnProfileSwitch(ProfileSwitchNext); },
         1,
         {}},
        {"the mouse's choice stays while the program stays", [&] { Focus(u"kate"_s); }, 1, {}},
        {"the next program without a match keeps the mouse's choice",
         [&] { Focus(u"gimp"_s); },
         1,
         {}},
        {"picked by hand in the list", [&] { page->ChooseFromList(2); }, 2, {3}},
        {"a match", [&] { Focus(u"firefox"_s); }, 1, {2}},
        {"no match: the profile picked by hand last", [&] { Focus(u"konsole"_s); }, 2, {3}},
        {"the program's own windows switch nothing",
         [&] {
             // The focus comes from this very process, identified by its pid, so the follower
             // leaves the selection alone.
             watcher.Focus(u"gmouse"_s, u"gmouse\ngmouse"_s, QCoreApplication::applicationPid());
         },
         2,
         {}},
        {"switched off: nothing",
         [&] {
             // While switched off, a matching program changes nothing. Switching on in the next
             // step applies the program still in front, firefox, so the browser profile is
             // uploaded.
             follower->SetEnabled(false);
             Focus(u"firefox"_s);
         },
         2,
         {}},
        {"switched on: the program in front counts", [&] { follower->SetEnabled(true); }, 1, {2}},
        {"mouse not connected: nothing",
         [&] {
             // With connection at 2, focus changes are ignored. The follower sees the member
             // itself, so setting it back needs no rebuild.
             connection = 2;
             Focus(u"konsole"_s);
         },
         1,
         {}},
        {"connected again: the next focus change counts",
         [&] {
             // After reconnecting, kate matches nothing, so the profile picked by hand last, at
             // list position 2, is chosen and uploaded.
             connection = 1;
             Focus(u"kate"_s);
         },
         2,
         {3}},
    };
    for (const Step& step : steps) {
        // Cleared before each step, so Activations lists only what that step uploaded.
        hid.reports.clear();
        step.act();
        EXPECT_EQ(page->CurrentPosition(), step.selected) << step.what;
        EXPECT_EQ(Activations(), step.activated) << step.what;
    }
    // The last hand pick was list position 2, the third profile. None of the follower's own
    // switches after it replaced that pick.
    EXPECT_EQ(follower->HandPickedPid(), third);
}

TEST_F(ProfileFollowerTest, FollowsTheFirstMatchingProfileAndSkipsDeletedOnes) {
    Build(uploader);
    // With the third profile also matching fire*, firefox matches both profiles and the earlier
    // one in the list wins. firewall matches only the third.
    ASSERT_TRUE(store.SetProfileMatch(third, u"fire*"_s));
    EXPECT_EQ(follower->MatchingProfile({u"firefox"_s, {}, 0}), second) << "list order decides";
    EXPECT_EQ(follower->MatchingProfile({u"firewall"_s, {}, 0}), third);
    EXPECT_EQ(follower->MatchingProfile({}), 0) << "no window has the focus";

    follower->SetEnabled(true);
    page->ChooseFromList(2); // the hand-picked profile
    Focus(u"firefox"_s);
    ASSERT_EQ(page->CurrentProfileId(), second);
    // The hand-picked profile is deleted while the follower is away from it. Konsole then has no
    // match and there is nothing to go back to, so the selection stays and no report is sent.
    ASSERT_TRUE(store.DeleteProfile(third));
    page->LoadList();
    hid.reports.clear();
    Focus(u"konsole"_s);
    EXPECT_EQ(page->CurrentProfileId(), second) << "the hand-picked profile is gone: stay";
    EXPECT_TRUE(hid.reports.empty());
}

TEST_F(ProfileFollowerTest, ANameBeingTypedIsKeptForItsProfile) {
    Build(uploader);
    follower->SetEnabled(true);
    const int first = page->CurrentProfileId();
    ASSERT_TRUE(store.SetProfileMatch(first, u"kate"_s));
    // A rename left open when the follower switches is ended first. The typed name is stored for
    // the first profile and its patterns stay; only then is the browser profile selected and
    // uploaded.
    page->StartRename();
    page->NameEdit()->setText(u"Typed"_s);
    Focus(u"firefox"_s);
    EXPECT_FALSE(page->IsEditing());
    EXPECT_EQ(page->CurrentProfileId(), second);
    EXPECT_EQ(Activations(), std::vector<int>{2});
    EXPECT_EQ(store.ListProfiles().front(), (ProfileEntry{first, u"Typed"_s}));
    EXPECT_EQ(store.LoadProfileMatch(first), u"kate"_s) << "the rename kept its programs";
}

// A HID link that holds every report while closed: an upload in progress.
class GatedLink : public IHidLink {
public:
    // Every report waits at the gate. For feature reports whose first byte is 0x02, the second
    // byte is recorded, and the test compares these bytes with list positions plus one. It returns
    // 1 whatever was sent.
    int SetFeature(const CommandReport& report) override {
        Hold();
        std::lock_guard<std::mutex> lock(m_mutex);
        if (report[0] == 0x02) {
            m_activations.push_back(report[1]);
        }
        return 1;
    }
    // Data reports wait at the gate too, and report their full size as written.
    int WriteUSB(const DataReport& report) override {
        Hold();
        return static_cast<int>(report.size());
    }
    // Opens the gate for good. Nothing closes it again, so every waiting report and every later
    // one passes.
    void Open() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    // True only while a report is blocked in Hold, which tells the test that the sender thread is
    // in the middle of an upload.
    bool Holding() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_holding;
    }
    std::vector<int> Activations() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_activations;
    }

private:
    // m_holding is set only when the gate is closed on arrival, and cleared once the wait ends.
    // The predicate keeps a spurious wakeup from passing a closed gate.
    void Hold() {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_holding = !m_open;
        m_changed.wait(lock, [this] { return m_open; });
        m_holding = false;
    }
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
    bool m_holding = false;
    std::vector<int> m_activations;
};

TEST_F(ProfileFollowerTest, WaitsForTheUploadInProgressAndTheLatestProgramWins) {
    GatedLink link;
    CFakeClock senderClock;
    CProfileUploader gated(source, link, senderClock, keys, pointerSettings);
    gated.StartSenderThread();
    // However the test ends, nothing outlives the uploader and its thread
    // is never left waiting at the gate.
    auto cleanUp = qScopeGuard([&] {
        // Runs before link and gated are destroyed, since they are declared before the guard. The
        // follower and page go first, and opening the gate lets the sender thread leave Hold
        // before the uploader it belongs to is destroyed.
        follower.reset();
        page.reset();
        link.Open();
    });
    Build(gated);
    follower->SetEnabled(true);

    Focus(u"firefox"_s);
    ASSERT_EQ(page->CurrentProfileId(), second);
    // Firefox is selected at once. The sender thread then blocks inside the upload of the browser
    // profile.
    ASSERT_TRUE(QTest::qWaitFor([&] { return link.Holding(); }, 5000)) << "the upload runs";
    // Two more programs while it runs: neither switches yet.
    Focus(u"hl2_linux"_s, u"steam_app_570"_s);
    Focus(u"konsole"_s);
    // Both later changes wait behind the running upload. The activations below show that only the
    // last of them is carried out.
    EXPECT_TRUE(follower->SwitchWaiting());
    EXPECT_EQ(page->CurrentProfileId(), second);

    link.Open();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Waits until nothing is waiting in the follower, the queue is empty and idle, and at
            // least two uploads have reached the link.
            return !follower->SwitchWaiting() && gated.Queue()->Waiting() == 0 &&
                   !gated.Queue()->Busy() && link.Activations().size() >= 2;
        },
        5000));
    QTest::qWait(50); // a third upload, if one were queued, would have started by now
    EXPECT_EQ(page->CurrentPosition(), 0) << "the latest program (no match) wins";
    // Konsole matches nothing, so the hand-picked first profile (position 0, sent as 1) follows
    // the browser profile. The games profile was in front only while the upload ran, and it is
    // never sent.
    EXPECT_EQ(link.Activations(), (std::vector<int>{2, 1})) << "the games profile never went";
}

TEST_F(ProfileFollowerTest, TheSwitchIsKeptInConfigAndReadAtStart) {
    // The setting is written before the follower is built, so Start reads it and the follower
    // comes up enabled.
    ASSERT_TRUE(CAutoSwitchSetting(UserFolder()).Set(true));
    Build(uploader);
    ASSERT_TRUE(follower->Start());
    EXPECT_TRUE(follower->Enabled());
    Focus(u"firefox"_s);
    EXPECT_EQ(page->CurrentProfileId(), second);

    // Where the desktop cannot be watched, or its watcher does not start (an
    // X server out of reach), the switch stays off and cannot be set.
    for (const bool available : {false, true}) {
        // A watcher that is unavailable and one that is available but fails to start must both
        // leave the follower unable to switch.
        CFakeFocusWatcher none;
        none.available = available;
        none.starts = false;
        CProfileFollower blind(*page, store, uploader, connection, none, messages, UserFolder());
        EXPECT_FALSE(blind.Start());
        EXPECT_FALSE(blind.Enabled());
        EXPECT_FALSE(blind.Available()) << available;
    }
}

// "Programs…" in the profile menu opens the dialog for the selected profile;
// OK stores the list and the switch.
TEST_F(ProfileFollowerTest, ProgramsMenuItemEditsTheListAndTheSwitch) {
    Build(uploader);
    ASSERT_TRUE(follower->Start());
    // Selects the third profile, whose pattern the dialog must show.
    page->ChooseFromList(2);
    bool seen = false;
    // SendMessage below opens the dialog, and its event loop runs this zero timer. An ASSERT in
    // here only leaves the lambda, so seen proves the body ran.
    QTimer::singleShot(0, [&] {
        CProgramsDialog* dialog = follower->ProgramsDialog();
        ASSERT_NE(dialog, nullptr);
        seen = true;
        EXPECT_EQ(dialog->PatternEdit()->toPlainText(), u"steam_app_*"_s);
        // Surrounding spaces and empty lines are dropped: the store must end up with
        // "steam_app_*\nLutris".
        dialog->PatternEdit()->setPlainText(u" steam_app_* \n\n  Lutris\n"_s);
        auto* sw = dialog->findChild<CBitmapBtn*>(u"autoSwitch"_s);
        ASSERT_NE(sw, nullptr);
        EXPECT_TRUE(sw->isEnabled());
        // The switch was off for this follower, so one click turns it on, and OK must store it in
        // the config.
        QTest::mouseClick(sw, Qt::LeftButton);
        QTest::mouseClick(dialog->findChild<CBitmapBtn*>(u"ok"_s), Qt::LeftButton);
    });
    gm::SendMessage(page.get(), gm::WM_COMMAND, CProfilePage::CmdPrograms, 0);
    EXPECT_TRUE(seen);
    EXPECT_EQ(follower->ProgramsDialog(), nullptr);
    EXPECT_EQ(store.LoadProfileMatch(third), u"steam_app_*\nLutris"_s);
    EXPECT_TRUE(follower->Enabled());
    EXPECT_TRUE(CAutoSwitchSetting(UserFolder()).On());

    // Cancel changes neither.
    QTimer::singleShot(0, [&] {
        CProgramsDialog* dialog = follower->ProgramsDialog();
        ASSERT_NE(dialog, nullptr);
        dialog->PatternEdit()->setPlainText(u"other"_s);
        QTest::mouseClick(dialog->findChild<CBitmapBtn*>(u"autoSwitch"_s), Qt::LeftButton);
        QTest::mouseClick(dialog->findChild<CBitmapBtn*>(u"cancel"_s), Qt::LeftButton);
    });
    gm::SendMessage(page.get(), gm::WM_COMMAND, CProfilePage::CmdPrograms, 0);
    EXPECT_EQ(store.LoadProfileMatch(third), u"steam_app_*\nLutris"_s);
    EXPECT_TRUE(follower->Enabled());
    EXPECT_TRUE(CAutoSwitchSetting(UserFolder()).On());
}

class ProgramsDialogTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        pid = store.ListProfiles().front().pid;
        ASSERT_TRUE(store.SetProfileMatch(pid, u"firefox"_s));
    }
    // Builds a dialog for the fixture's first profile. The callback only counts its calls in told.
    std::unique_ptr<CProgramsDialog> Open(bool autoSwitch, bool available) {
        auto d = std::make_unique<CProgramsDialog>(
            &lang, store, messages, pid, u"Work"_s, autoSwitch, available,
            [this](quint64) { ++told; }, nullptr);
        d->show();
        return d;
    }
    int pid = 0;
    int told = 0;
};

TEST_F(ProgramsDialogTest, AListTooLongIsRefusedAndKeptAsTyped) {
    auto d = Open(false, true);
    // 200 + 1 + 60 = 261 characters are refused with a message, and the text stays in the box.
    // Further down, 200 + 1 + 53 = 254 characters are accepted and stored unchanged.
    const QString typed = QString(200, u'a') + u'\n' + QString(60, u'b');
    d->PatternEdit()->setPlainText(typed);
    QTest::mouseClick(d->findChild<CBitmapBtn*>(u"ok"_s), Qt::LeftButton);
    EXPECT_EQ(messages.texts, QStringList{lang.String(1495)});
    EXPECT_TRUE(d->isVisible()) << "stays open";
    EXPECT_EQ(d->PatternEdit()->toPlainText(), typed);
    EXPECT_EQ(store.LoadProfileMatch(pid), u"firefox"_s);

    // Exactly what the column keeps is taken.
    const QString longest = QString(200, u'a') + u'\n' + QString(53, u'b');
    d->PatternEdit()->setPlainText(longest);
    QTest::mouseClick(d->findChild<CBitmapBtn*>(u"ok"_s), Qt::LeftButton);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(store.LoadProfileMatch(pid), longest);
    EXPECT_EQ(told, 0);
}

TEST_F(ProgramsDialogTest, SaysWhenThisDesktopCannotSwitch) {
    struct Case {
        bool available;
        bool stored;
        bool shownOn;
    } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
    for (const Case& c : cases) {
        auto d = Open(c.stored, c.available);
        auto* sw = d->findChild<CBitmapBtn*>(u"autoSwitch"_s);
        ASSERT_NE(sw, nullptr);
        EXPECT_EQ(sw->isEnabled(), c.available);
        EXPECT_EQ(d->AutoSwitch(), c.shownOn);
        EXPECT_EQ(d->IsLabelShown(6), !c.available) << "the note of key 6";
        EXPECT_EQ(d->PatternEdit()->toPlainText(), u"firefox"_s) << "the list is still editable";
        EXPECT_FALSE(d->PatternEdit()->isReadOnly());
    }
}

} // namespace

// A change the database refuses (here: another program holds its lock) is
// told once, in the user's language, and the page shows what the database
// holds afterwards.
#include "AppTestFixture.h"
#include "CHidLibrary.h"
#include "CMainWnd.h"
#include "CMessageEvent.h"
#include "COwnerListBox.h"
#include "CStoreFailureText.h"
#include "Messages.h"
#include "StoreSession.h"

#include <QLineEdit>
#include <QTest>

#include <functional>

namespace {

// One action the locked database refuses: a name for the test case and the call that makes it on
// the page.
struct PageAction {
    const char* name;
    std::function<void(CProfilePage&)> run;
};

void PrintTo(const PageAction& a, std::ostream* os) {
    *os << a.name;
}

class ProfilePageStoreFailureTest : public AppFixture,
                                    public testing::WithParamInterface<PageAction> {
protected:
    // A second profile is stored before the page is built, so delete is possible and reset can
    // choose position 1.
    void SetUp() override {
        AppFixture::SetUp();
        ASSERT_GT(store.AddProfile(QStringLiteral("Second"), 0, {}), 0);
        page = std::make_unique<CProfilePage>(&lang, Services());
        page->show();
    }
    void TearDown() override {
        page.reset();
        if (holder) {
            holder->db.EndTransaction(false);
        }
    }

    // Another program takes the database's write lock and keeps it.
    void Lock() {
        // A second session on the same settings. The update inside its open transaction keeps the
        // write lock until it is ended.
        holder = std::make_unique<StoreSession>(t.settings, lang);
        ASSERT_TRUE(holder->Open());
        ASSERT_TRUE(holder->db.BeginTransaction());
        ASSERT_TRUE(holder->db.Execute("update iprofile set ProfileMatch='held'"));
    }

    // The names in list order, as the page shows them, for comparison with StoredNames.
    QStringList ShownNames() const {
        QStringList out;
        for (int i = 0; i < page->List()->count(); ++i) {
            out << page->List()->LineText(i);
        }
        return out;
    }
    QStringList StoredNames() {
        QStringList out;
        for (const ProfileEntry& e : store.ListProfiles()) {
            out << e.name;
        }
        return out;
    }

    std::unique_ptr<CProfilePage> page;
    std::unique_ptr<StoreSession> holder;
};

TEST_P(ProfilePageStoreFailureTest, IsToldOnceAndThePageShowsTheDatabase) {
    Lock();
    const QStringList before = StoredNames();
    GetParam().run(*page);

    const QString locked = lang.String(CStoreFailureText::Busy);
    ASSERT_FALSE(locked.isEmpty());
    EXPECT_EQ(messages.texts.filter(locked).size(), 1) << messages.texts.join(u'|').toStdString();
    const QString told = messages.texts.filter(locked).value(0);
    // The busy message must include the database path from the settings.
    EXPECT_TRUE(told.contains(t.settings.DatabasePath())) << told.toStdString();
    EXPECT_EQ(StoredNames(), before);
    // After the refusal, the listed names must match the stored ones, and the current name must be
    // one of them.
    EXPECT_EQ(ShownNames(), before);
    EXPECT_TRUE(before.contains(page->CurrentName())) << page->CurrentName().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Actions, ProfilePageStoreFailureTest,
    testing::Values(PageAction{"add", [](CProfilePage& p) { p.AddProfile(); }},
                    PageAction{"copy", [](CProfilePage& p) { p.CopyProfile(); }},
                    PageAction{"delete", [](CProfilePage& p) { p.DeleteProfile(); }},
                    PageAction{"rename",
                               [](CProfilePage& p) {
                                   p.StartRename();
                                   p.NameEdit()->setText(QStringLiteral("Renamed"));
                                   p.EndRename();
                               }},
                    PageAction{"reset",
                               [](CProfilePage& p) {
                                   p.ChooseFromList(1);
                                   p.ResetProfile();
                               }}),
    [](const testing::TestParamInfo<PageAction>& info) { return std::string(info.param.name); });

TEST_F(AppFixture, DpiLevelsTheDatabaseRefusesAreToldOnce) {
    CHidLibrary library; // never bound
    int state = gm::ConnNone;
    CMainWnd wnd(&lang, library, state, Services());
    const int pid = wnd.ProfilePage()->CurrentProfileId();
    const QByteArray level =
        QStringLiteral("select iDPI from iprofs_dpi where pid=%1").arg(pid).toUtf8();
    const QString before = t.Scalar(level);

    StoreSession holder(t.settings, lang);
    ASSERT_TRUE(holder.Open());
    ASSERT_TRUE(holder.db.BeginTransaction());
    ASSERT_TRUE(holder.db.Execute("update iprofile set ProfileMatch='held'"));
    // A burst of level changes from the mouse while the lock is held.
    for (int lo : {3, 4, 5}) {
        // Three level notifications sent back to back while the lock is held may produce only one
        // busy message between them.
        gm::SendMessage(&wnd, gm::MSG_DEVICE_NOTIFY, 0x0702, lo);
    }
    const QString locked = lang.String(CStoreFailureText::Busy);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.texts.filter(locked).isEmpty(); }, 5000));
    // A later level refused as well is not told again.
    gm::SendMessage(&wnd, gm::MSG_DEVICE_NOTIFY, 0x0702, 2);
    // Waits until the page has no level left to store, so the count below also covers the refused
    // 2.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !wnd.ProfilePage()->DpiLevelWaiting(); }, 5000));
    EXPECT_EQ(messages.texts.filter(locked).size(), 1) << messages.texts.join(u'|').toStdString();
    // Ended before the check. The stored level must still be the one read before the lock was
    // taken.
    holder.db.EndTransaction(false);
    EXPECT_EQ(t.Scalar(level), before);

    // Stored again once the lock is gone.
    gm::SendMessage(&wnd, gm::MSG_DEVICE_NOTIFY, 0x0702, 3);
    EXPECT_TRUE(QTest::qWaitFor([&] { return t.Scalar(level) == QStringLiteral("2"); }, 5000));
    EXPECT_EQ(messages.texts.filter(locked).size(), 1);
}

} // namespace

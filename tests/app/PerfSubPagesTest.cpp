// The function and lighting pages inside the profile page, made by the
// program's sub-page factory: their changes reach the mouse and the host
// pointer, a level the mouse reported shows at once, and a change the
// database refuses is told once and the pages show what it holds.
#include "AppTestFixture.h"
#include "CBitmapBtn.h"
#include "CClickHSlider.h"
#include "CFunctionPage.h"
#include "CLightingPage.h"
#include "CPlaceholderSubPage.h"
#include "CStoreFailureText.h"
#include "CSubPageFactory.h"
#include "IColorChooser.h"
#include "StoreSession.h"

#include <QTest>

#include <functional>

namespace {

// Answers every colour request with 0xFF0000, whatever colour it was offered; the lighting change
// below expects this answer to end up as 0x0000FF in iCr1.
class BlueChooser : public IColorChooser {
public:
    std::optional<quint32> ChooseColor(quint32) override { return 0xFF0000; }
};

class PerfSubPagesTest : public AppFixture {
protected:
    // The factory goes into the services before the page is built. pid is read once here, and
    // every test compares against it.
    void SetUp() override {
        AppFixture::SetUp();
        CProfilePage::Services s = Services();
        s.subPages = &factory;
        page = std::make_unique<CProfilePage>(&lang, s);
        page->show();
        pid = page->CurrentProfileId();
        ASSERT_GT(pid, 0);
    }
    // The page is destroyed before a held lock is released. Without the EndTransaction, a test
    // that called Lock would leave the second session's transaction open after it ends.
    void TearDown() override {
        page.reset();
        if (holder) {
            holder->db.EndTransaction(false);
        }
    }

    CFunctionPage* Function() const {
        return qobject_cast<CFunctionPage*>(
            page->SubPageAt(CProfilePage::SubPerformance)->Widget());
    }
    CLightingPage* Lighting() const {
        return qobject_cast<CLightingPage*>(page->SubPageAt(CProfilePage::SubLighting)->Widget());
    }
    // Reads one column of this profile's iprofs_dpi row straight from the database, without going
    // through the pages. The column name is pasted into the SQL as text, so it must be a plain
    // column name.
    int Stored(const char* column) {
        return t
            .Scalar(QStringLiteral("select %1 from iprofs_dpi where pID=%2")
                        .arg(QLatin1String(column))
                        .arg(pid)
                        .toUtf8())
            .toInt();
    }
    // Another program takes the database's write lock and keeps it.
    void Lock() {
        // A second session on the same settings. The update inside its open transaction is what
        // keeps the write lock until the transaction is ended.
        holder = std::make_unique<StoreSession>(t.settings, lang);
        ASSERT_TRUE(holder->Open());
        ASSERT_TRUE(holder->db.BeginTransaction());
        ASSERT_TRUE(holder->db.Execute("update iprofile set ProfileMatch='held'"));
    }

    // Declared before factory, which takes it by reference, so it is constructed before the
    // factory and destroyed after it.
    BlueChooser blue;
    CSubPageFactory factory{&lang, store, blue};
    std::unique_ptr<CProfilePage> page;
    std::unique_ptr<StoreSession> holder;
    int pid = 0;
};

TEST_F(PerfSubPagesTest, PerformanceAndLightingAreTheirOwnPages) {
    ASSERT_NE(Function(), nullptr);
    ASSERT_NE(Lighting(), nullptr);
    EXPECT_EQ(Function()->ProfileId(), pid);
    for (int index : {CProfilePage::SubTopButtons, CProfilePage::SubSideButtons}) {
        EXPECT_NE(qobject_cast<CPlaceholderSubPage*>(page->SubPageAt(index)->Widget()), nullptr);
    }
    // The poll timer runs only while the function page is shown, and moving to the lighting page
    // must stop it.
    page->ShowSubPage(CProfilePage::SubPerformance);
    EXPECT_TRUE(Function()->isVisible());
    EXPECT_TRUE(Function()->PollTimer().isActive());
    page->ShowSubPage(CProfilePage::SubLighting);
    EXPECT_FALSE(Function()->PollTimer().isActive());
}

TEST_F(PerfSubPagesTest, ChangesReachTheMouseAndThePointerSpeedTheHost) {
    page->ShowSubPage(CProfilePage::SubPerformance);
    auto* slider = Function()->findChild<CClickHSlider*>(QStringLiteral("accelerationSlider"));
    // A click at the centre of thumb position 3 must store 6 in iAcc and pass "speed 6" to the
    // host pointer. The upload is checked with QTRY_COMPARE, which keeps polling, because it may
    // arrive after the click returns.
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->ThumbCentre(3), 5));
    EXPECT_EQ(Stored("iAcc"), 6);
    QTRY_COMPARE(Activations().size(), size_t(1));
    EXPECT_EQ(page->LastStoredChange(), CFunctionPage::kStoredWhat);
    EXPECT_EQ(pointer.calls.back(), "speed 6");

    page->ShowSubPage(CProfilePage::SubLighting);
    // Choosing an effect and then a colour are two more stored changes. With the speed change
    // before them, three activations are expected in all.
    Lighting()->ChooseEffect(CLightingPage::kEffectMenuFirst + 1);
    QTest::mouseClick(Lighting()->findChild<CBitmapBtn*>(QStringLiteral("colour1")),
                      Qt::LeftButton);
    EXPECT_EQ(Stored("iCr1"), 0x0000FF);
    QTRY_COMPARE(Activations().size(), size_t(3));
    EXPECT_EQ(page->LastStoredChange(), CLightingPage::kStoredWhat);
}

TEST_F(PerfSubPagesTest, ALevelTheMouseReportedShowsAtOnce) {
    page->ShowSubPage(CProfilePage::SubLighting); // the function page does not poll
    page->OnDpiLevel(3);
    page->StoreDpiLevel();
    // The function page is hidden and its poll timer is stopped, so the value must reach its row
    // through StoreDpiLevel itself.
    EXPECT_EQ(Function()->Row().iDPI, 3);
}

// One action for the parameterised failure test: a name for the test case and the call that makes
// the change on the two pages.
struct PerfAction {
    const char* name;
    std::function<void(CFunctionPage&, CLightingPage&)> run;
};

// Lets googletest print a parameter by its name instead of as raw bytes.
void PrintTo(const PerfAction& a, std::ostream* os) {
    *os << a.name;
}

class PerfStoreFailureTest : public PerfSubPagesTest,
                             public testing::WithParamInterface<PerfAction> {};

TEST_P(PerfStoreFailureTest, IsToldOnceAndThePagesShowTheDatabase) {
    // Both rows and the upload count are taken before the lock, so they hold what the database
    // kept before the refused change.
    const PerformanceRow before = *store.LoadPerformance(pid);
    const PerformanceRow lightBefore = *store.LoadLighting(pid);
    const size_t uploads = Activations().size();
    Lock();
    GetParam().run(*Function(), *Lighting());
    const QString locked = lang.String(CStoreFailureText::Busy);
    ASSERT_FALSE(locked.isEmpty());
    EXPECT_EQ(messages.texts.filter(locked).size(), 1) << messages.texts.join(u'|').toStdString();
    // Flushes posted events, so an upload a refused change might have queued is counted before the
    // comparison below.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(Activations().size(), uploads);
    // The lock is released and its session dropped before the rows are reloaded and compared.
    holder->db.EndTransaction(false);
    holder.reset();
    EXPECT_EQ(*store.LoadPerformance(pid), before);
    EXPECT_EQ(*store.LoadLighting(pid), lightBefore);
    // The pages must show the database's values again, not the values the action tried to set.
    EXPECT_EQ(Function()->Row().iRat, before.iRat);
    EXPECT_EQ(Function()->Row().iDPI, before.iDPI);
    EXPECT_EQ(Lighting()->Row().iBrDrSp, lightBefore.iBrDrSp);
}

INSTANTIATE_TEST_SUITE_P(
    Actions, PerfStoreFailureTest,
    testing::Values(
        PerfAction{"rate", [](CFunctionPage& f, CLightingPage&) { f.ChooseRate(4001); }},
        PerfAction{"effect", [](CFunctionPage&, CLightingPage& l) { l.ChooseEffect(8004); }},
        PerfAction{"dpiDialogLevel",
                   [](CFunctionPage& f, CLightingPage&) {
                       // The timer lives on this lambda's stack, so it can only fire inside an
                       // event loop that runs before OpenDpiDialog returns. It then picks level 0
                       // in the open dialog and rejects the dialog. If no dialog is active, the
                       // timeout does nothing.
                       QTimer timer;
                       timer.setSingleShot(true);
                       QObject::connect(&timer, &QTimer::timeout, [&f] {
                           if (CDpiDialog* d = f.ActiveDpiDialog()) {
                               d->PickLevel(0);
                               d->reject();
                           }
                       });
                       timer.start(0);
                       f.OpenDpiDialog();
                   }}),
    [](const testing::TestParamInfo<PerfAction>& info) { return std::string(info.param.name); });

} // namespace

// The function page on a real database: what it shows of the stored row,
// what each control stores and announces, the DPI dialog it opens, the
// factory reset and the poll of the current level.
#include "CFunctionPage.h"
#include "CBitmapBtn.h"
#include "CClickHSlider.h"
#include "CExMenu.h"
#include "PerfFixture.h"

#include <QTest>
#include <QTimer>

#include <functional>

namespace {

class FunctionPageTest : public PerfFixture {
protected:
    void SetUp() override {
        PerfFixture::SetUp();
        // Each page under test gets the fixture's language, profile store and owner, plus a Teller
        // callback that appends every value it receives to the fixture's told list; the page then
        // loads the profile created in the fixture's SetUp.
        page = std::make_unique<CFunctionPage>(&lang, store, Teller(), &owner);
        page->SetProfile(pid, 0, 1);
    }
    // Destroys the page while the database and the owner it was given still exist.
    void TearDown() override { page.reset(); }

    // Reading the row again is how a test makes the page show values that SetStored wrote behind
    // its back.
    void Reload() { page->SetProfile(pid, 0, 1); }
    CClickHSlider* DpiSlider() const {
        return page->findChild<CClickHSlider*>(QStringLiteral("dpiSlider"));
    }
    CClickHSlider* AccelerationSlider() const {
        return page->findChild<CClickHSlider*>(QStringLiteral("accelerationSlider"));
    }
    CBitmapBtn* RateButton() const {
        return page->findChild<CBitmapBtn*>(QStringLiteral("rateButton"));
    }
    static void ClickAt(CClickHSlider* s, int pos) {
        // Clicks on the slider's thumb centre for the wanted position, at height 5 inside the
        // slider.
        QTest::mouseClick(s, Qt::LeftButton, {}, QPoint(s->ThumbCentre(pos), 5));
    }
    // Opens the DPI dialog with the page's button; `inside` acts in it, then
    // the dialog's `button` ("ok" or "cancel") closes it.
    void InDpiDialog(const std::function<void(CDpiDialog&)>& inside, const char* button) {
        WhileOpen(
            [&] {
                QTest::mouseClick(page->findChild<CBitmapBtn*>(QStringLiteral("dpiButton")),
                                  Qt::LeftButton);
            },
            [&] {
                // The dialog is looked up while it is still open; without one the test records a
                // failure and skips the closing click, so the check that follows fails too.
                CDpiDialog* d = page->ActiveDpiDialog();
                if (d == nullptr) {
                    ADD_FAILURE() << "no DPI dialog";
                    return;
                }
                inside(*d);
                QTest::mouseClick(d->findChild<CBitmapBtn*>(QLatin1String(button)), Qt::LeftButton);
            });
        // After OK or Cancel the page must no longer report an open dialog.
        EXPECT_EQ(page->ActiveDpiDialog(), nullptr);
    }
    // The five stored levels iDPI1 to iDPI5, in order, for comparison with a row's iDPIx.
    std::array<int, 5> StoredLevels() {
        return {Stored("iDPI1"), Stored("iDPI2"), Stored("iDPI3"), Stored("iDPI4"),
                Stored("iDPI5")};
    }

    std::unique_ptr<CFunctionPage> page;
};

TEST_F(FunctionPageTest, ShowsTheStoredRowAndALoadWritesNothing) {
    SetStored(QStringLiteral("iDPI=2,iDPI3=16,iRat=1,iAcc=6"));
    Reload();
    // Loading only reads: iDPI=2 picks the third level, so the DPI slider shows iDPI3's 16.
    EXPECT_EQ(page->Row().iDPI, 2);
    EXPECT_EQ(DpiSlider()->GetPos(), 16);
    // The acceleration slider shows a step, not the stored speed: iAcc 6 shows as step 3.
    EXPECT_EQ(AccelerationSlider()->GetPos(), 3);
    // The rate caption is text 121 plus the stored rate, so iRat 1 shows text 122.
    EXPECT_EQ(RateButton()->GetCaption(), lang.String(122));
    EXPECT_EQ(Writes(), 0);
    EXPECT_TRUE(Announced().empty());
}

TEST_F(FunctionPageTest, AccelerationStepsAndStoredPointerSpeeds) {
    // Stored pointer speed -> slider step.
    const std::pair<int, int> shown[] = {{1, 0},   {10, 5}, {7, 3},  {2, 1},
                                         {20, 10}, {0, 0},  {45, 10}};
    for (const auto& [stored, step] : shown) {
        SetStored(QStringLiteral("iAcc=%1").arg(stored));
        Reload();
        EXPECT_EQ(AccelerationSlider()->GetPos(), step) << "stored " << stored;
        // The table runs from stored speed to step: the step is roughly half the speed, 0 and 1
        // both give step 0, and 20 and 45 both give 10.
        EXPECT_EQ(CFunctionPage::AccelerationStep(stored), step);
    }
    // Slider step -> stored pointer speed, through a click on the slider.
    const std::pair<int, int> stores[] = {{0, 1}, {5, 10}, {1, 2}, {10, 20}};
    SetStored(QStringLiteral("iAcc=14"));
    Reload();
    for (const auto& [step, stored] : stores) {
        ClickAt(AccelerationSlider(), step);
        EXPECT_EQ(Stored("iAcc"), stored) << "step " << step;
        EXPECT_EQ(CFunctionPage::StoredAcceleration(step), stored);
    }
    // Each of the four clicks is one announcement, each with wParam 3.
    EXPECT_EQ(Announced(), std::vector<quintptr>(4, 3));
    // A stored 1 shows as step 0 and stays 1 when something else changes.
    SetStored(QStringLiteral("iAcc=1"));
    Reload();
    page->ChooseRate(4001);
    EXPECT_EQ(Stored("iAcc"), 1);
}

TEST_F(FunctionPageTest, TheDpiSliderChangesOnlyTheCurrentLevel) {
    SetStored(QStringLiteral("iDPI=2"));
    Reload();
    const std::array<int, 5> before = StoredLevels();
    ClickAt(DpiSlider(), 30);
    std::array<int, 5> expected = before;
    // With iDPI 2 the slider edits the third level only, so only index 2 takes the clicked 30 and
    // the current level stays 2.
    expected[2] = 30;
    EXPECT_EQ(StoredLevels(), expected);
    EXPECT_EQ(Stored("iDPI"), 2);
    EXPECT_EQ(Announced(), std::vector<quintptr>{3});
}

TEST_F(FunctionPageTest, ADragIsStoredOnceAtItsEnd) {
    CClickHSlider* s = DpiSlider();
    const int from = s->GetPos();
    QTest::mousePress(s, Qt::LeftButton, {}, QPoint(s->ThumbCentre(from), 5));
    for (int pos : {from + 10, from + 20, from + 30}) {
        QMouseEvent move(QEvent::MouseMove, QPointF(s->ThumbCentre(pos), 5),
                         s->mapToGlobal(QPointF(s->ThumbCentre(pos), 5)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(s, &move);
        // During the drag the slider reports state 2, and neither a write nor an announcement
        // happens.
        EXPECT_EQ(s->m_nState, 2);
    }
    EXPECT_EQ(Writes(), 0);
    EXPECT_TRUE(Announced().empty());
    QTest::mouseRelease(s, Qt::LeftButton, {}, QPoint(s->ThumbCentre(from + 30), 5));
    // The release stores the final position once, into the level that iDPI points at.
    EXPECT_EQ(Writes(), 1);
    EXPECT_EQ(Stored("iDPI2"), from + 30);
    EXPECT_EQ(Announced(), std::vector<quintptr>{3});
}

TEST_F(FunctionPageTest, TheRateMenuStoresTheRateAndShowsItsText) {
    const std::tuple<int, int, int> cases[] = {
        {4003, 2, 123}, {4001, 0, 121}, {4004, 3, 124}, {4002, 1, 122}};
    for (const auto& [id, rate, text] : cases) {
        QList<int> offered;
        WhileOpen([&] { QTest::mouseClick(RateButton(), Qt::LeftButton); },
                  [&] {
                      if (page->ActiveMenu() == nullptr) {
                          ADD_FAILURE() << "no rate menu";
                          return;
                      }
                      offered = page->ActiveMenu()->ItemIds();
                      page->ActiveMenu()->ChooseId(id);
                  });
        // The menu always offers the same four ids, whatever the current rate is.
        EXPECT_EQ(offered, QList<int>({4001, 4002, 4003, 4004}));
        EXPECT_EQ(Stored("iRat"), rate);
        EXPECT_EQ(RateButton()->GetCaption(), lang.String(text));
    }
    // Ids no menu offers change nothing.
    const int writes = Writes();
    for (int id : {4000, 4005, 4010}) {
        page->ChooseRate(id);
    }
    EXPECT_EQ(Writes(), writes);
    // The last menu choice, 4002, left rate 1, and none of the out-of-range ids changed it.
    EXPECT_EQ(Stored("iRat"), 1);
}

TEST_F(FunctionPageTest, OkInTheDpiDialogStoresCountCurrentAndLevels) {
    InDpiDialog(
        [](CDpiDialog& d) {
            d.ChooseCount(3);
            // Clicking the second level's frame makes level index 1 current, so the slider click
            // that follows sets that level.
            QTest::mouseClick(&d, Qt::LeftButton, {}, d.LevelFrame(1).center());
            auto* s = d.findChild<CClickHSlider*>(QStringLiteral("dpiSlider"));
            QTest::mouseClick(s, Qt::LeftButton, {}, QPoint(s->ThumbCentre(16), 5));
        },
        "ok");
    EXPECT_EQ(Stored("i5Cnt"), 3);
    EXPECT_EQ(Stored("iDPI"), 1);
    // The count became 3 and the current index 1, and the second level took the slider's 16.
    EXPECT_EQ(StoredLevels(), (std::array<int, 5>{4, 16, 16, 24, 32}));
    EXPECT_EQ(page->Row().i5Cnt, 3);
    EXPECT_EQ(DpiSlider()->GetPos(), 16);
    // OK stores everything from the dialog and announces it once.
    EXPECT_EQ(Announced(), std::vector<quintptr>{3});
}

TEST_F(FunctionPageTest, CancellingTheDpiDialogKeepsAllButThePickedLevel) {
    const PerformanceRow before = page->Row();
    InDpiDialog(
        [](CDpiDialog& d) {
            d.ChooseCount(3); // level 3 becomes current and is stored at once
            auto* s = d.findChild<CClickHSlider*>(QStringLiteral("dpiSlider"));
            QTest::mouseClick(s, Qt::LeftButton, {}, QPoint(s->ThumbCentre(60), 5));
        },
        "cancel");
    EXPECT_EQ(Stored("i5Cnt"), before.i5Cnt);
    EXPECT_EQ(StoredLevels(), before.iDPIx);
    // Cancel restores count and levels but keeps the picked level stored: level 3 is stored as
    // index 2.
    EXPECT_EQ(Stored("iDPI"), 2);
    EXPECT_TRUE(Announced().empty());
    // The picked level is what the page shows after its next poll.
    page->PollCurrentLevel();
    PerformanceRow expected = before;
    expected.iDPI = 2;
    EXPECT_EQ(page->Row(), expected);
}

TEST_F(FunctionPageTest, RestoreWritesTheFactoryRowAndAnnouncesNothing) {
    SetStored(QStringLiteral("iDPI=0,iDPI1=50,i5Cnt=2,iRat=0,iAcc=2"));
    Reload();
    page->RestoreFactory();
    EXPECT_EQ(Writes(), 1);
    EXPECT_EQ(Stored("iDPI"), 1);
    // The factory row is current index 1, levels 4, 8, 16, 24, 32, a count of 5, rate 3 and speed
    // 10.
    EXPECT_EQ(StoredLevels(), (std::array<int, 5>{4, 8, 16, 24, 32}));
    EXPECT_EQ(Stored("i5Cnt"), 5);
    EXPECT_EQ(Stored("iRat"), 3);
    EXPECT_EQ(Stored("iAcc"), 10);
    EXPECT_EQ(page->Row().iDPIx[0], 4);
    // Factory speed 10 shows as step 5.
    EXPECT_EQ(AccelerationSlider()->GetPos(), 5);
    EXPECT_TRUE(Announced().empty());
}

TEST_F(FunctionPageTest, FollowsTheStoredLevelWhileShown) {
    // Polling runs only while the page is visible, here from the moment its owner is shown.
    EXPECT_FALSE(page->PollTimer().isActive());
    owner.show();
    EXPECT_TRUE(page->PollTimer().isActive());
    EXPECT_EQ(page->PollTimer().interval(), 500);
    SetStored(QStringLiteral("iDPI=4,iDPI5=77"));
    // With a 500 ms poll, the stored index 4 must show within about three ticks; the slider then
    // shows iDPI5's 77.
    QTRY_COMPARE_WITH_TIMEOUT(page->Row().iDPI, 4, 1500);
    EXPECT_EQ(DpiSlider()->GetPos(), 77);
    page->hide();
    // Hiding the page stops the poll, and following the stored level wrote nothing.
    EXPECT_FALSE(page->PollTimer().isActive());
    EXPECT_EQ(Writes(), 0);
}

TEST_F(FunctionPageTest, ValuesNoControlCanShowAreShownWithinRange) {
    SetStored(QStringLiteral("iDPI=9,iDPI1=0,iDPI2=500,iDPI5=-4,i5Cnt=0,iRat=7,iAcc=40"));
    Reload();
    const PerformanceRow& r = page->Row();
    EXPECT_EQ(r.iDPI, 4);
    // Out-of-range values are clamped when shown: index 9 becomes 4, levels 0 and -4 become 2, 500
    // becomes 100, a count of 0 becomes 1, rate 7 becomes 3, and speed 40 becomes step 10, yet
    // none of this is written.
    EXPECT_EQ(r.iDPIx, (std::array<int, 5>{2, 100, 16, 24, 2}));
    EXPECT_EQ(r.i5Cnt, 1);
    EXPECT_EQ(r.iRat, 3);
    EXPECT_EQ(RateButton()->GetCaption(), lang.String(124));
    EXPECT_EQ(AccelerationSlider()->GetPos(), 10);
    EXPECT_EQ(Writes(), 0);
    // The stored level stays what it is: polling does not reload again and again.
    const int loads = page->LoadCount();
    page->PollCurrentLevel();
    page->PollCurrentLevel();
    // The stored index 9 still differs from the shown 4, yet polling must not reload the row on
    // every tick.
    EXPECT_EQ(page->LoadCount(), loads);
    // The dialog opens on the shown values; a change stores values in range.
    InDpiDialog([](CDpiDialog& d) { EXPECT_EQ(d.CurrentValues().count, 1); }, "ok");
    EXPECT_EQ(Stored("iDPI"), 4);
    EXPECT_EQ(Stored("iDPI2"), 100);
    EXPECT_EQ(Stored("iRat"), 3);
    EXPECT_EQ(Stored("iAcc"), 20);
}

TEST_F(FunctionPageTest, AProfileWithoutARowTakesNoChange) {
    // A second profile whose performance row is deleted, so the page has no row to update.
    const int other = store.AddProfile(QStringLiteral("Other"), 0, {});
    ASSERT_GT(other, 0);
    ASSERT_TRUE(t.Exec(QStringLiteral("delete from iprofs_dpi where pID=%1").arg(other)));
    // Restarts the write count here, as SetStored would, because no SetStored was called first.
    baseWrites = WritesSoFar();
    page->SetProfile(other, 1, 2);
    page->ChooseRate(4001);
    ClickAt(DpiSlider(), 90);
    EXPECT_EQ(Writes(), 0);
    EXPECT_TRUE(Announced().empty());
    // The first profile's rate is still the factory 3, so the choices did not reach another row.
    EXPECT_EQ(Stored("iRat"), 3);
}

} // namespace

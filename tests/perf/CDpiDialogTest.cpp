// The DPI dialog on a real database: levels in use, the current level written
// at once, values handed back only on OK, and the stored level followed while
// the dialog is open.
#include "CDpiDialog.h"
#include "CBitmapBtn.h"
#include "CClickHSlider.h"
#include "CExMenu.h"
#include "PerfFixture.h"

#include <QTest>
#include <QTimer>

namespace {

class DpiDialogTest : public PerfFixture {
protected:
    // The factory values: five levels, level 2 current.
    static CDpiDialog::Values Factory() { return {5, 1, {4, 8, 16, 24, 32}}; }

    std::unique_ptr<CDpiDialog> Make(const CDpiDialog::Values& values = Factory()) {
        auto d = std::make_unique<CDpiDialog>(&lang, store, pid, values, Teller(), &owner);
        d->show();
        return d;
    }
    // Chooses `count` from the count button's menu, as a user does.
    static void ChooseCountFromMenu(CDpiDialog& d, int count) {
        WhileOpen(
            [&] {
                QTest::mouseClick(d.findChild<CBitmapBtn*>(QStringLiteral("levelCount")),
                                  Qt::LeftButton);
            },
            [&] {
                if (d.ActiveMenu() == nullptr) {
                    ADD_FAILURE() << "no count menu";
                    return;
                }
                EXPECT_EQ(d.ActiveMenu()->ItemIds(), QList<int>({1001, 1002, 1003, 1004, 1005}));
                d.ActiveMenu()->ChooseId(1000 + count);
            });
    }
    static void ClickLevel(CDpiDialog& d, int index) {
        QTest::mouseClick(&d, Qt::LeftButton, {}, d.LevelFrame(index).center());
    }
    static CClickHSlider* SliderOf(CDpiDialog& d) {
        return d.findChild<CClickHSlider*>(QStringLiteral("dpiSlider"));
    }
    // Whether the value rectangle of a level shows anything over the background.
    static bool LevelDrawn(CDpiDialog& d, int index) {
        const QRect r = d.LevelFrame(index);
        const QImage shown = d.grab().toImage().convertToFormat(QImage::Format_RGB32).copy(r);
        return shown != d.Background().convertToFormat(QImage::Format_RGB32).copy(r);
    }
};

TEST_F(DpiDialogTest, ACountShowsThatManyLevelsAndKeepsTheOthers) {
    auto d = Make();
    ChooseCountFromMenu(*d, 3);
    EXPECT_EQ(d->CurrentValues(), (CDpiDialog::Values{3, 2, {4, 8, 16, 24, 32}}));
    EXPECT_EQ(d->findChild<CBitmapBtn*>(QStringLiteral("levelCount"))->GetCaption(), u"3");
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(LevelDrawn(*d, i), i < 3) << "level " << i + 1;
    }
    // The last level in use is current and stored at once; the count is not.
    EXPECT_EQ(Stored("iDPI"), 2);
    EXPECT_EQ(Stored("i5Cnt"), 5);
    EXPECT_EQ(SliderOf(*d)->GetPos(), 16);

    ChooseCountFromMenu(*d, 5);
    EXPECT_EQ(d->CurrentValues(), (CDpiDialog::Values{5, 4, {4, 8, 16, 24, 32}}));
    EXPECT_EQ(d->LevelText(3), u"2400");
    EXPECT_EQ(d->LevelText(4), u"3200");
    EXPECT_TRUE(LevelDrawn(*d, 4));
    EXPECT_EQ(Stored("iDPI"), 4);
}

TEST_F(DpiDialogTest, AClickPicksALevelInUseOnly) {
    struct Case {
        QPoint (*where)(CDpiDialog&);
        int current;
        int writes;
    };
    const Case cases[] = {
        {[](CDpiDialog& d) { return d.LevelFrame(0).center(); }, 0, 1},
        {[](CDpiDialog& d) { return d.LevelFrame(2).topLeft() + QPoint(1, 1); }, 2, 1},
        // Beyond the three levels in use, and outside every frame.
        {[](CDpiDialog& d) { return d.LevelFrame(3).center(); }, 1, 0},
        {[](CDpiDialog&) { return QPoint(5, 100); }, 1, 0},
    };
    for (const Case& c : cases) {
        SetStored(QStringLiteral("iDPI=1"));
        auto d = Make({3, 1, {4, 8, 16, 24, 32}});
        QTest::mouseClick(d.get(), Qt::LeftButton, {}, c.where(*d));
        EXPECT_EQ(d->CurrentValues().current, c.current);
        EXPECT_EQ(Stored("iDPI"), c.current);
        EXPECT_EQ(Writes(), c.writes);
        EXPECT_EQ(SliderOf(*d)->GetPos(), d->CurrentValues().levels[size_t(c.current)]);
    }
}

TEST_F(DpiDialogTest, TheSliderSetsOnlyTheCurrentLevel) {
    auto d = Make();
    ClickLevel(*d, 0);
    CClickHSlider* slider = SliderOf(*d);
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->ThumbCentre(16), 5));
    EXPECT_EQ(d->CurrentValues().levels, (std::array<int, 5>{16, 8, 16, 24, 32}));
    EXPECT_EQ(d->LevelText(0), u"1600");
    // Level values reach the database only through the function page on OK.
    EXPECT_EQ(Stored("iDPI1"), 4);
}

TEST_F(DpiDialogTest, ValuesNoControlCanShowAreShownWithinRange) {
    auto d = Make({9, 7, {0, 500, 16, -3, 100}});
    EXPECT_EQ(d->CurrentValues(), (CDpiDialog::Values{5, 4, {2, 100, 16, 2, 100}}));
    EXPECT_EQ(d->LevelText(1), u"10000");
    EXPECT_EQ(d->LevelText(2), u"1600");
    EXPECT_EQ(SliderOf(*d)->GetPos(), 100);
    ClickLevel(*d, 3);
    EXPECT_EQ(Stored("iDPI"), 3);
}

TEST_F(DpiDialogTest, FollowsTheStoredLevelWhileOpen) {
    auto d = Make();
    EXPECT_TRUE(d->PollTimer().isActive());
    EXPECT_EQ(d->PollTimer().interval(), 200);
    SetStored(QStringLiteral("iDPI=3"));
    QTRY_COMPARE_WITH_TIMEOUT(d->CurrentValues().current, 3, 1000);
    EXPECT_EQ(SliderOf(*d)->GetPos(), 24);
    // A level no control can show, or no row at all, leaves the level as it is.
    for (const QString& change : {QStringLiteral("iDPI=7"), QStringLiteral("iDPI=-1")}) {
        SetStored(change);
        d->PollCurrentLevel();
        EXPECT_EQ(d->CurrentValues().current, 3) << change.toStdString();
    }
    ASSERT_TRUE(t.Exec(QStringLiteral("delete from iprofs_dpi where pID=%1").arg(pid)));
    d->PollCurrentLevel();
    EXPECT_EQ(d->CurrentValues().current, 3);
    EXPECT_EQ(Writes(), 0);
}

TEST_F(DpiDialogTest, OkCancelAndCloseEndTheDialog) {
    const struct {
        const char* button;
        int result;
    } cases[] = {{"ok", QDialog::Accepted}, {"cancel", QDialog::Rejected}, {"close", 0}};
    for (const auto& c : cases) {
        CDpiDialog d(&lang, store, pid, Factory(), Teller(), &owner);
        int result = -1;
        WhileOpen([&] { result = d.exec(); },
                  [&] {
                      QTest::mouseClick(d.findChild<CBitmapBtn*>(QLatin1String(c.button)),
                                        Qt::LeftButton);
                  });
        EXPECT_EQ(result, c.result) << c.button;
    }
    EXPECT_EQ(Writes(), 0);
}

} // namespace

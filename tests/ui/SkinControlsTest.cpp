// The skinned controls: how buttons, sliders, edits and menus report to
// their page.
#include "CBitmapBtn.h"
#include "CBitmapCBtn.h"
#include "CBmpEdit.h"
#include "CClickHSlider.h"
#include "CExMenu.h"
#include "CMenuWndHook.h"
#include "ControlNotify.h"
#include "MessageRecorder.h"
#include "Messages.h"
#include "SkinColors.h"

#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The page is shown before each test so its child controls are visible and receive mouse and key
// events.
class SkinControlsTest : public ::testing::Test {
protected:
    void SetUp() override { page.show(); }
    MessageRecorder page;
};

// Created with id 0, so its WM_COMMAND carries control id 0.
CBitmapBtn* MakeButton(QWidget* parent, const QRect& r) {
    auto* b = new CBitmapBtn(parent);
    b->Create(QString(), 0x50000000U, r, parent, 0);
    return b;
}

// Commands arrive in click order, and each carries its sender in lParam.
TEST_F(SkinControlsTest, ClickReportsCommandWithTheButtonAsSender) {
    CBitmapBtn* a = MakeButton(&page, QRect(10, 10, 80, 30));
    CBitmapBtn* b = MakeButton(&page, QRect(100, 10, 80, 30));
    QTest::mouseClick(b, Qt::LeftButton);
    QTest::mouseClick(a, Qt::LeftButton);
    const auto cmds = page.Of(gm::WM_COMMAND);
    ASSERT_EQ(cmds.size(), 2u);
    EXPECT_TRUE(gm::IsSender(cmds[0].lParam, b));
    EXPECT_TRUE(gm::IsSender(cmds[1].lParam, a));
    // The wParam packs id 0 with the BN_CLICKED code.
    EXPECT_EQ(cmds[0].wParam, gm::MakeCommandWParam(0, gm::BN_CLICKED));
}

// The release point x = 200 lies outside the 80-wide button.
TEST_F(SkinControlsTest, ReleaseOutsideOrDisabledIsNoClick) {
    CBitmapBtn* a = MakeButton(&page, QRect(10, 10, 80, 30));
    QTest::mousePress(a, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(a, Qt::LeftButton, {}, QPoint(200, 5));
    a->setEnabled(false);
    QTest::mouseClick(a, Qt::LeftButton);
    EXPECT_TRUE(page.Of(gm::WM_COMMAND).empty());
    QTest::mouseClick(a, Qt::RightButton);
    EXPECT_TRUE(page.Of(gm::WM_COMMAND).empty());
}

// SetCheckedButton(1) makes the button latch: each left click flips the check, 0 to 1 to 0.
TEST_F(SkinControlsTest, LatchingButtonTogglesBeforeReporting) {
    CBitmapBtn* a = MakeButton(&page, QRect(10, 10, 80, 30));
    a->SetCheckedButton(1);
    QTest::mouseClick(a, Qt::LeftButton);
    EXPECT_EQ(a->GetCheck(), 1);
    QTest::mouseClick(a, Qt::LeftButton);
    EXPECT_EQ(a->GetCheck(), 0);
    // A plain button keeps the check state the page gave it.
    CBitmapBtn* tab = MakeButton(&page, QRect(100, 10, 80, 30));
    tab->SetCheck(1);
    QTest::mouseClick(tab, Qt::LeftButton);
    EXPECT_EQ(tab->GetCheck(), 1);
}

// Only a button with a notify number reports status. silent has none, so the two messages both
// come from a.
TEST_F(SkinControlsTest, MouseStatusChangesReachThePageWithTheNotificationNumber) {
    CBitmapBtn* a = MakeButton(&page, QRect(10, 10, 80, 30));
    CBitmapBtn* silent = MakeButton(&page, QRect(100, 10, 80, 30));
    a->SetNotifyNumber(302);
    QTest::mousePress(a, Qt::LeftButton);
    QTest::mouseRelease(a, Qt::LeftButton);
    QTest::mousePress(silent, Qt::LeftButton);
    QTest::mouseRelease(silent, Qt::LeftButton);
    const auto status = page.Of(gm::MSG_BUTTON_MOUSE_STATUS);
    ASSERT_EQ(status.size(), 2u); // pressed, then hovered after the release
    // 2 is sent on the press, and 1 on the release while the pointer is still over the button.
    EXPECT_EQ(status[0].wParam, 2u);
    EXPECT_EQ(status[1].wParam, 1u);
    EXPECT_EQ(status[0].lParam, 302);
    // Setting the status from the page redraws without reporting back.
    a->SetMouseStatus(0);
    EXPECT_EQ(a->GetMouseStatus(), 0);
    EXPECT_EQ(page.Of(gm::MSG_BUTTON_MOUSE_STATUS).size(), 2u);
}

// Colours are passed as 0xBBGGRR: 0x991580 reads as red 0x80, green 0x15, blue 0x99. A check
// outranks hover. The disabled colour (75, 75, 75) is half of each channel of the fourth argument,
// 0x969696 (150).
TEST_F(SkinControlsTest, CaptionColourFollowsTheState) {
    CBitmapBtn* a = MakeButton(&page, QRect(10, 10, 80, 30));
    a->SetButtonColor(0x646464, 0x991580, 0xFFFFFF, 0x969696);
    EXPECT_EQ(a->CurrentTextColor(), QColor(100, 100, 100));
    a->SetMouseStatus(1);
    EXPECT_EQ(a->CurrentTextColor(), QColor(0x80, 0x15, 0x99));
    a->SetCheck(1);
    EXPECT_EQ(a->CurrentTextColor(), QColor(255, 255, 255));
    a->setEnabled(false);
    EXPECT_EQ(a->CurrentTextColor(), QColor(75, 75, 75));
}

// A colour button still reports clicks as WM_COMMAND with itself as sender.
TEST_F(SkinControlsTest, ColourButtonKeepsItsColour) {
    auto* c = new CBitmapCBtn(&page);
    c->Create(QString(), 0x50000000U, QRect(0, 0, 40, 40), &page, 0);
    c->SetCurColor(0x00FF00);
    EXPECT_EQ(c->GetCurColor(), 0x00FF00u);
    QTest::mouseClick(c, Qt::LeftButton);
    ASSERT_EQ(page.Of(gm::WM_COMMAND).size(), 1u);
    EXPECT_TRUE(gm::IsSender(page.Of(gm::WM_COMMAND)[0].lParam, c));
}

// The slider is 212 pixels wide, has id 600 (the lParam of its reports), moves in steps of 1 over
// 0..100 and starts at 10.
class SliderTest : public SkinControlsTest {
protected:
    void SetUp() override {
        SkinControlsTest::SetUp();
        slider = new CClickHSlider(&page);
        slider->Create(QString(), QRect(0, 0, 212, 20), &page, 600, 0);
        slider->SetDiscrete(1);
        slider->SetRange(0, 100);
        slider->SetPos(10);
    }
    CClickHSlider* slider = nullptr;
};

// m_nState is 1 after a user move and returns to 0 when code sets the position.
TEST_F(SliderTest, ClickOnTheTrackMovesAndReportsAUserMove) {
    ASSERT_EQ(slider->m_nState, 0);
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->ThumbCentre(75), 10));
    EXPECT_EQ(slider->GetPos(), 75);
    EXPECT_EQ(slider->m_nState, 1);
    const auto moved = page.Of(gm::MSG_SLIDER_MOVED);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].wParam, 75u);
    EXPECT_EQ(moved[0].lParam, 600);
    slider->SetPos(20);
    EXPECT_EQ(slider->m_nState, 0);
}

TEST_F(SliderTest, DragReportsEachStepAndEndsWithStateOne) {
    const QPoint start(slider->ThumbCentre(10), 10);
    QTest::mousePress(slider, Qt::LeftButton, {}, start);
    // Built by hand so that LeftButton is in the held buttons, which makes the move a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(slider->ThumbCentre(40), 10),
                     slider->mapToGlobal(QPointF(slider->ThumbCentre(40), 10)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(slider, &move);
    EXPECT_EQ(slider->GetPos(), 40);
    EXPECT_EQ(slider->m_nState, 2);
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(slider->ThumbCentre(40), 10));
    EXPECT_EQ(slider->m_nState, 1);
    const auto moved = page.Of(gm::MSG_SLIDER_MOVED);
    // Two reports: one for the step to 40 during the drag and one more by the release, which
    // repeats 40.
    ASSERT_EQ(moved.size(), 2u);
    EXPECT_EQ(moved.back().wParam, 40u);
}

// Right at the top end (100) stays at 100. Left steps down by the discrete step of 1, and a key
// move also sets state 1.
TEST_F(SliderTest, KeysStepWithinTheRange) {
    slider->SetPos(100);
    QTest::keyClick(slider, Qt::Key_Right);
    EXPECT_EQ(slider->GetPos(), 100);
    QTest::keyClick(slider, Qt::Key_Left);
    EXPECT_EQ(slider->GetPos(), 99);
    EXPECT_EQ(slider->m_nState, 1);
}

// In number mode, "1a.5.x3" keeps 1, '.', 5 and 3 and drops 'a', the second '.' and 'x'. That
// makes four accepted keys and four EN_UPDATE codes, each carrying id 4012.
TEST_F(SkinControlsTest, EditReportsUpdatesAndTakesOnlyNumbers) {
    auto* e = new CBmpEdit(&page);
    e->Create(0x10010080U, QRect(0, 0, 100, 24), &page, 4012);
    e->SetIsNumber(1);
    e->setFocus();
    QTest::keyClicks(e, u"1a.5.x3"_s);
    EXPECT_EQ(e->text(), QStringLiteral("1.53"));
    const auto cmds = page.Of(gm::WM_COMMAND);
    int updates = 0;
    for (const auto& m : cmds) {
        EXPECT_EQ(gm::CommandId(m.wParam), 4012);
        EXPECT_TRUE(gm::IsSender(m.lParam, e));
        updates += gm::CommandCode(m.wParam) == gm::EN_UPDATE ? 1 : 0;
    }
    EXPECT_EQ(updates, 4);
}

// The separator has no id, so ItemIds lists three entries. The width of 28 is smaller than any
// text.
TEST_F(SkinControlsTest, MenuSendsTheChosenIdToItsOwner) {
    CExMenu menu(QFont(), &page);
    menu.AppendMenuA(1001, QStringLiteral("Copy"));
    menu.AppendMenuA(0, QString(), CExMenu::MF_SEPARATOR);
    menu.AppendMenuA(1002, QStringLiteral("Import"), CExMenu::MF_GRAYED);
    menu.AppendMenuA(1003, QStringLiteral("Export a profile to a file"));
    menu.SetWidth(28);
    EXPECT_EQ(menu.ItemIds(), (QList<int>{1001, 1002, 1003}));
    // Every text fits even though the asked width is tiny.
    EXPECT_GE(menu.sizeHint().width(),
              menu.fontMetrics().horizontalAdvance(QStringLiteral("Export a profile to a file")));
    // With a 0 delay, this runs inside the menu's own event loop once TrackPopupMenu opens it.
    // Choosing the greyed 1002 fails, while 1003 closes the menu.
    QTimer::singleShot(0, &menu, [&menu] {
        EXPECT_FALSE(menu.ChooseId(1002)); // greyed
        EXPECT_TRUE(menu.ChooseId(1003));
    });
    // The chosen id is returned and also sent to the owner page as WM_COMMAND with wParam 1003.
    EXPECT_EQ(menu.TrackPopupMenu(CExMenu::TPM_RIGHTBUTTON, 10, 10, &page), 1003);
    const auto cmds = page.Of(gm::WM_COMMAND);
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_EQ(cmds[0].wParam, 1003u);
}

// Menus polished while the hook is installed get a style sheet. Those polished after it is removed
// do not.
TEST(MenuWndHookTest, SkinsEveryMenuWhileInstalled) {
    CMenuWndHook::InstallHook();
    QMenu skinned;
    skinned.addAction(QStringLiteral("x"));
    skinned.ensurePolished();
    EXPECT_FALSE(skinned.styleSheet().isEmpty());
    CMenuWndHook::UnInstallHook();
    EXPECT_FALSE(CMenuWndHook::IsInstalled());
    QMenu plain;
    plain.ensurePolished();
    EXPECT_TRUE(plain.styleSheet().isEmpty());
}

} // namespace

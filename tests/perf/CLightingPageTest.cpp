// The lighting page on a real database: how a stored effect word is shown,
// which words are corrected and written back, what the menus and the colour
// buttons store, and the factory reset.
#include "CLightingPage.h"
#include "CBitmapBtn.h"
#include "CBitmapCBtn.h"
#include "CExMenu.h"
#include "PerfFixture.h"

#include <QTest>
#include <QTimer>

namespace {

class LightingPageTest : public PerfFixture {
protected:
    void SetUp() override {
        PerfFixture::SetUp();
        page = std::make_unique<CLightingPage>(&lang, store, colours, Teller(), &owner);
        page->SetProfile(pid, 0, 1);
        owner.show();
    }
    void TearDown() override { page.reset(); }

    void Reload() { page->SetProfile(pid, 0, 1); }
    CBitmapBtn* Btn(const char* name) const {
        return page->findChild<CBitmapBtn*>(QLatin1String(name));
    }
    CBitmapCBtn* Colour(int k) const {
        return page->findChild<CBitmapCBtn*>(QStringLiteral("colour%1").arg(k));
    }
    // Clicks a menu button and chooses `id` (0: none); returns the ids offered.
    QList<int> ChooseFromMenu(const char* button, int id) {
        QList<int> offered;
        WhileOpen([&] { QTest::mouseClick(Btn(button), Qt::LeftButton); },
                  [&] {
                      CExMenu* m = page->ActiveMenu();
                      if (m == nullptr) {
                          return; // a disabled button opens nothing
                      }
                      offered = m->ItemIds();
                      if (id == 0 || !m->ChooseId(id)) {
                          m->close();
                      }
                  });
        return offered;
    }
    std::vector<bool> ColoursShown() const {
        std::vector<bool> out;
        for (int k = 1; k <= 5; ++k) {
            out.push_back(Colour(k)->isVisible());
        }
        return out;
    }

    PreparedColours colours;
    std::unique_ptr<CLightingPage> page;
};

struct Shown {
    int word;
    int effect, optionA, optionB;
    int effectText, optionAText, optionBText; // 0: blank and disabled
};

TEST_F(LightingPageTest, AStoredWordIsShownAndALoadWritesNothing) {
    const Shown cases[] = {
        {0x00030102, 3, 1, 2, 129, 133, 141}, {0x00010001, 1, 0, 1, 127, 0, 137},
        {0x00020002, 2, 0, 2, 128, 0, 141},   {0x00040300, 4, 3, 0, 130, 135, 139},
        {0x00000102, 0, 1, 2, 126, 0, 0},     {0x00010200, 1, 2, 0, 127, 0, 136},
    };
    for (const Shown& c : cases) {
        SetStored(QStringLiteral("iBrDrSp=%1").arg(c.word));
        Reload();
        SCOPED_TRACE(QString::number(c.word, 16).toStdString());
        EXPECT_EQ(page->Effect(), c.effect);
        EXPECT_EQ(page->OptionA(), c.optionA);
        EXPECT_EQ(page->OptionB(), c.optionB);
        EXPECT_EQ(Btn("effectButton")->GetCaption(), lang.String(c.effectText));
        EXPECT_EQ(Btn("optionAButton")->GetCaption(), lang.String(c.optionAText));
        EXPECT_EQ(Btn("optionAButton")->isEnabled(), c.optionAText != 0);
        EXPECT_EQ(Btn("optionBButton")->GetCaption(), lang.String(c.optionBText));
        EXPECT_EQ(Btn("optionBButton")->isEnabled(), c.optionBText != 0);
        EXPECT_EQ(ColoursShown(), std::vector<bool>(5, c.effect == 1 || c.effect == 2));
        EXPECT_EQ(page->IsLabelShown(6), c.effect == 1 || c.effect == 2);
        EXPECT_EQ(Writes(), 0);
        EXPECT_TRUE(Announced().empty());
    }
}

TEST_F(LightingPageTest, AWordNoControlCanShowIsShownInRangeAndWrittenBackOnce) {
    const std::pair<int, int> cases[] = {
        {0x00070102, 0x00000102}, // effect 7 shows as off
        {0x00010905, 0x00010302}, // options beyond their menus
        {0x7F020001, 0x00020001}, // bits 24-31 set
    };
    for (const auto& [stored, written] : cases) {
        SetStored(QStringLiteral("iBrDrSp=%1").arg(stored));
        owner.messages.clear();
        Reload();
        EXPECT_EQ(Stored("iBrDrSp"), written) << std::hex << stored;
        EXPECT_EQ(Writes(), 1) << std::hex << stored;
        EXPECT_EQ(Announced(), std::vector<quintptr>{4});
        EXPECT_EQ(page->Row().iBrDrSp, written);
        // Loaded again, the corrected word stays as it is.
        Reload();
        EXPECT_EQ(Writes(), 1);
    }
}

TEST_F(LightingPageTest, ColoursAreStoredWithRedAndBlueSwapped) {
    SetStored(QStringLiteral("iBrDrSp=65538,iCr1=%1,iCr2=%2,iCr6=%3")
                  .arg(0x112233)
                  .arg(0x00FF00)
                  .arg(0x123456));
    Reload();
    EXPECT_EQ(Colour(1)->GetCurColor(), 0x332211u);
    const std::tuple<int, quint32, int> cases[] = {
        {1, 0xFF0000, 0x0000FF}, // blue
        {2, 0x0000FF, 0xFF0000}, // red
        {5, 0x80FF00, 0x00FF80},
    };
    const char* columns[] = {"", "iCr1", "iCr2", "iCr3", "iCr4", "iCr5"};
    for (const auto& [k, chosen, stored] : cases) {
        colours.answer = chosen;
        const quint32 before = Colour(k)->GetCurColor();
        QTest::mouseClick(Colour(k), Qt::LeftButton);
        EXPECT_EQ(colours.asked.back(), before);
        EXPECT_EQ(Stored(columns[k]), stored);
        EXPECT_EQ(Colour(k)->GetCurColor(), chosen);
    }
    EXPECT_EQ(Announced(), std::vector<quintptr>(3, 4));
    // Cancel changes nothing; colour 6 has no button and is kept.
    colours.answer.reset();
    QTest::mouseClick(Colour(1), Qt::LeftButton);
    EXPECT_EQ(Stored("iCr1"), 0x0000FF);
    EXPECT_EQ(Stored("iCr6"), 0x123456);
    EXPECT_EQ(Writes(), 3);
}

TEST_F(LightingPageTest, TheMenusStoreTheEffectAndItsOptions) {
    SetStored(QStringLiteral("iBrDrSp=%1").arg(0x00030102));
    Reload();
    // The effect menu offers all five effects, colour flow among them.
    EXPECT_EQ(ChooseFromMenu("effectButton", 8005), QList<int>({8001, 8002, 8003, 8004, 8005}));
    EXPECT_EQ(Stored("iBrDrSp"), 0x00040102);
    EXPECT_EQ(ChooseFromMenu("optionAButton", 2004), QList<int>({2001, 2002, 2003, 2004}));
    EXPECT_EQ(Stored("iBrDrSp"), 0x00040302);
    EXPECT_EQ(ChooseFromMenu("optionBButton", 3030), QList<int>({3030, 3031, 3032}));
    EXPECT_EQ(Stored("iBrDrSp"), 0x00040300);
    EXPECT_EQ(Btn("optionBButton")->GetCaption(), lang.String(139));

    // Breathing: option B from its own menu, option A disabled but kept.
    EXPECT_EQ(ChooseFromMenu("effectButton", 8003).size(), 5);
    EXPECT_EQ(Stored("iBrDrSp"), 0x00020300);
    EXPECT_EQ(ChooseFromMenu("optionAButton", 2001), QList<int>());
    EXPECT_EQ(ChooseFromMenu("optionBButton", 3012), QList<int>({3010, 3011, 3012}));
    page->ChooseOptionB(3015); // no menu offers a fourth option B
    page->ChooseOptionB(3045);
    EXPECT_EQ(Stored("iBrDrSp"), 0x00020302);
    EXPECT_EQ(ColoursShown(), std::vector<bool>(5, true));

    // Off blanks both options and hides the colours; the word keeps them.
    ChooseFromMenu("effectButton", 8001);
    EXPECT_EQ(Stored("iBrDrSp"), 0x00000302);
    EXPECT_EQ(Btn("optionAButton")->GetCaption(), QString());
    EXPECT_EQ(Btn("optionBButton")->GetCaption(), QString());
    EXPECT_FALSE(Btn("optionBButton")->isEnabled());
    EXPECT_EQ(ColoursShown(), std::vector<bool>(5, false));
    // Each change was one write and one announcement; choices of a disabled
    // button or ids no menu offers change nothing.
    const int writes = Writes();
    EXPECT_EQ(writes, 6);
    EXPECT_EQ(Announced(), std::vector<quintptr>(6, 4));
    page->ChooseOptionA(2002);
    page->ChooseOptionB(3001);
    page->ChooseEffect(8006);
    page->ChooseEffect(8000);
    EXPECT_EQ(Writes(), writes);
    // The same effect again writes nothing.
    ChooseFromMenu("effectButton", 8001);
    EXPECT_EQ(Writes(), writes);
}

TEST_F(LightingPageTest, RestoreWritesTheFactoryLightingAndAnnouncesNothing) {
    SetStored(QStringLiteral("iBrDrSp=%1,iCr1=7,iCr7=9").arg(0x00030100));
    Reload();
    page->RestoreFactory();
    EXPECT_EQ(Stored("iBrDrSp"), 0x00020002);
    EXPECT_EQ(Stored("iCr1"), 0xFF0000);
    EXPECT_EQ(Stored("iCr7"), 0xFFFFFF);
    EXPECT_EQ(Writes(), 1);
    EXPECT_EQ(page->Effect(), 2);
    EXPECT_EQ(Colour(1)->GetCurColor(), 0x0000FFu);
    EXPECT_TRUE(Announced().empty());
}

} // namespace

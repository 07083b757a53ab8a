// The two button pages inside the profile page, made by the program's
// sub-page factory: a stored change is uploaded to the mouse, the
// profile reset gives every button its factory function, and the profile
// list stays above the full-size pages while it is open.
#include "AppTestFixture.h"
#include "CBitmapBtn.h"
#include "CButtonPage.h"
#include "COwnerListBox.h"
#include "CSubPageFactory.h"
#include "IColorChooser.h"

#include <QTest>
#include <QTimer>

namespace {

class NoColours : public IColorChooser {
public:
    std::optional<quint32> ChooseColor(quint32) override { return std::nullopt; }
};

class ButtonSubPagesTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        AssignServices services;
        services.fileDialogs = &dialogs;
        services.messageBox = &messages;
        services.pause = [this](int ms) { paused += ms; };
        factory.SetButtonServices(services);
        CProfilePage::Services s = Services();
        s.subPages = &factory;
        page = std::make_unique<CProfilePage>(&lang, s);
        page->show();
        pid = page->CurrentProfileId();
        ASSERT_GT(pid, 0);
    }
    void TearDown() override { page.reset(); }

    CButtonPage* Buttons(int index) const {
        return qobject_cast<CButtonPage*>(page->SubPageAt(index)->Widget());
    }
    NoColours colours;
    CSubPageFactory factory{&lang, store, colours};
    std::unique_ptr<CProfilePage> page;
    int pid = 0;
    int paused = 0;
};

TEST_F(ButtonSubPagesTest, AStoredChangeIsUploaded) {
    CButtonPage* side = Buttons(CProfilePage::SubSideButtons);
    ASSERT_NE(Buttons(CProfilePage::SubTopButtons), nullptr);
    ASSERT_NE(side, nullptr);
    EXPECT_EQ(side->ProfileId(), pid);
    page->ShowSubPage(CProfilePage::SubSideButtons);
    const size_t before = Activations().size();
    QTimer::singleShot(0, [&] {
        CSetupDialog* d = side->ActiveSetupDialog();
        ASSERT_NE(d, nullptr);
        d->SelectCategory(CSetupDialog::kFirstCategory + int(FunctionKind::Media));
        d->Ok();
    });
    QTest::mouseClick(side->CaptionButton(9), Qt::LeftButton);
    QTRY_COMPARE(Activations().size(), before + 1);
    EXPECT_EQ(page->LastStoredChange(), 2);
    EXPECT_EQ(t.Scalar(QStringLiteral("select byFun from iprofs_button where pID=%1 and keyID=9")
                           .arg(pid)
                           .toUtf8()),
              QStringLiteral("31"));
}

TEST_F(ButtonSubPagesTest, TheResetWritesTheButtonRowsAPauseApart) {
    ASSERT_TRUE(
        t.Exec(QStringLiteral("update iprofs_button set iButton=9,byFun=6 where pID=%1").arg(pid)));
    page->ReloadAfterOutsideChange(false);
    page->ResetProfile();
    EXPECT_EQ(paused, 6 * CButtonPage::kRestorePauseMs);
    EXPECT_EQ(t.Scalar(QStringLiteral("select count(*) from iprofs_button where pID=%1 and "
                                      "iButton=9")
                           .arg(pid)
                           .toUtf8()),
              QStringLiteral("0"));
    EXPECT_EQ(Buttons(CProfilePage::SubTopButtons)->Record(1).iButton, 2);
}

TEST_F(ButtonSubPagesTest, TheOpenProfileListStaysAboveThePagesAfterARealign) {
    for (int index : {CProfilePage::SubTopButtons, CProfilePage::SubSideButtons}) {
        page->ShowSubPage(index);
        page->ToggleList();
        ASSERT_TRUE(page->IsListOpen());
        COwnerListBox* list = page->List();
        // A point of the list over the sub-page's own area (not the strip
        // its shape leaves to the profile page).
        const QPoint centre(list->geometry().center().x(), list->geometry().bottom() - 4);
        QWidget* sub = page->SubPageAt(index)->Widget();
        ASSERT_TRUE(sub->geometry().contains(centre));
        ASSERT_TRUE(sub->mask().isEmpty() || sub->mask().contains(centre - sub->pos()));
        // A new line and a new size re-align the list's scroll bar.
        list->AddLine(QStringLiteral("extra"), 99 * 256 + 5);
        list->resize(list->width(), list->height() + 1);
        QWidget* top = page->childAt(centre);
        EXPECT_TRUE(top == list || list->isAncestorOf(top)) << index;
        page->ToggleList();
    }
}

} // namespace

// The page frame: building from a skin file, shape, labels, menus.
#include "CSkinPage.h"
#include "CAppPaths.h"
#include "CBitmapBtn.h"
#include "CClickHSlider.h"
#include "CExMenu.h"
#include "CLanguage.h"
#include "CSkinStateImages.h"
#include "ControlNotify.h"
#include "Messages.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// A page that records its messages.
class RecordingPage : public CSkinPage {
public:
    using CSkinPage::CSkinPage;
    // Keeps the wParam and lParam of every WM_COMMAND the page's controls send, in arrival order,
    // so tests can check which control spoke and with what; every message, recorded or not,
    // returns 0.
    qintptr OnMessage(quint32 message, quintptr wParam, qintptr lParam) override {
        if (message == gm::WM_COMMAND) {
            commands.emplace_back(wParam, lParam);
        }
        return 0;
    }
    std::vector<std::pair<quintptr, qintptr>> commands;
};

// Each test gets its own temporary program folder holding a skins subfolder and an English
// language file, so skin and language lookups see only the files written here.
class SkinPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkpath(QStringLiteral("skins"));
        // TearDown sets the program folder back with an empty string, so no later test looks into
        // this temporary folder after it is removed.
        CAppPaths::SetProgramFolderForTesting(dir.path());
        // Lines are number=text; tests refer to text 12 as "Resolution", while numbers such as
        // 4242 or 9999 have no text.
        WriteFile(QStringLiteral("lan_en.txt"), "12=Resolution\n42=Levels\n");
        ASSERT_TRUE(lang.Load(CAppPaths::ProgramFolder(), QStringLiteral("en")));
    }
    void TearDown() override { CAppPaths::SetProgramFolderForTesting(QString()); }

    void WriteFile(const QString& name, const QByteArray& text) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    void WriteImage(const QString& name, QSize size, QColor fill) {
        QImage img(size, QImage::Format_RGB32);
        img.fill(fill);
        ASSERT_TRUE(img.save(dir.filePath(QStringLiteral("skins/") + name)));
    }
    // A skin whose Normal image is 300x200 while the others differ in size.
    void WriteSkin(const QByteArray& buttonpos, QSize maskSize = QSize(300, 200)) {
        // Each state image has its own fill colour, so a control's face can be traced to the image
        // it was cut from; Over (320x220) and Disable (10x10) differ in size from Normal on
        // purpose.
        WriteImage(QStringLiteral("n.png"), QSize(300, 200), QColor(1, 1, 1));
        WriteImage(QStringLiteral("o.png"), QSize(320, 220), QColor(60, 0, 60));
        WriteImage(QStringLiteral("d.png"), QSize(300, 200), QColor(128, 21, 153));
        WriteImage(QStringLiteral("x.png"), QSize(10, 10), QColor(9, 9, 9));
        // Mask: the left 100 columns white (cut away), the rest black.
        QImage mask(maskSize, QImage::Format_RGB32);
        mask.fill(Qt::black);
        for (int y = 0; y < mask.height(); ++y) {
            for (int x = 0; x < qMin(100, mask.width()); ++x) {
                mask.setPixel(x, y, qRgb(255, 255, 255));
            }
        }
        ASSERT_TRUE(mask.save(dir.filePath(QStringLiteral("skins/m.png"))));
        // [SCREEN] names image files inside skins; each [BUTTONPOS] line is
        // key=left,top,right,bottom with an optional check state and tooltip, e.g. 110,90,190,120
        // becomes a 80x30 rectangle at (110,90).
        WriteFile(QStringLiteral("skins/test.ini"),
                  "[SCREEN]\nMask=m.png\nNormal=n.png\nOver=o.png\nDown=d.png\nDisable=x.png\n"
                  "[BUTTONPOS]\n" +
                      buttonpos);
    }

    QTemporaryDir dir;
    CLanguage lang;
};

// Every test builds test.ini; only the list of keys, with their roles, changes between tests.
SkinLayout Layout(std::vector<SkinKey> keys) {
    return {QStringLiteral("test.ini"), QSize(), std::move(keys)};
}

// The page takes Normal's 300x200 even though Over is 320x220.
TEST_F(SkinPageTest, SizeComesFromTheNormalImage) {
    WriteSkin("1=110,10,190,40\n");
    RecordingPage page(&lang, nullptr);
    EXPECT_TRUE(page.BuildSkin(QStringLiteral("test.ini"), Layout({SkinKeys::Button(1)})));
    EXPECT_EQ(page.PageSize(), QSize(300, 200));
    EXPECT_EQ(page.size(), QSize(300, 200));
    // Missing state images leave the page built, sized by Normal all the same.
    QFile::remove(dir.filePath(QStringLiteral("skins/o.png")));
    RecordingPage again(&lang, nullptr);
    EXPECT_TRUE(again.BuildSkin(QStringLiteral("test.ini"), Layout({SkinKeys::Button(1)})));
    EXPECT_EQ(again.size(), QSize(300, 200));
    ASSERT_NE(again.Button(1), nullptr);
}

TEST_F(SkinPageTest, AKeyReadWithoutARoleChangesNothing) {
    // Key 2 is a valid line in the file, but its NoRole entry must not create a control or a key,
    // so both pages come out alike with two buttons.
    WriteSkin("1=110,10,190,40\n2=110,50,190,80,1,dropped\n3=110,90,190,120,1,Third\n");
    RecordingPage with(&lang, nullptr);
    with.BuildSkin(QStringLiteral("test.ini"),
                   Layout({SkinKeys::Button(1), SkinKeys::NoRole(2), SkinKeys::Button(3)}));
    RecordingPage without(&lang, nullptr);
    without.BuildSkin(QStringLiteral("test.ini"),
                      Layout({SkinKeys::Button(1), SkinKeys::Button(3)}));
    for (RecordingPage* page : {&with, &without}) {
        EXPECT_FALSE(page->HasKey(2));
        EXPECT_EQ(page->Button(2), nullptr);
        ASSERT_EQ(page->Buttons().size(), 2u);
        ASSERT_NE(page->Button(3), nullptr);
        EXPECT_EQ(page->Button(3)->geometry(), QRect(110, 90, 80, 30));
        // The fifth field 1 gives the check state and the sixth the tooltip.
        EXPECT_EQ(page->Button(3)->GetCheck(), 1);
        EXPECT_EQ(page->Button(3)->toolTip(), QStringLiteral("Third"));
        EXPECT_EQ(page->Button(1)->geometry(), QRect(110, 10, 80, 30));
    }
}

TEST_F(SkinPageTest, TooltipsMayNameLanguageTexts) {
    // A tooltip starting with @ is looked up as a language text number; an unknown number or a
    // non-number leaves the tooltip empty rather than showing the raw text.
    WriteSkin("1=110,10,190,40,0,@12\n2=110,50,190,80,0,@4242\n3=110,90,190,120,0,@x\n");
    RecordingPage page(&lang, nullptr);
    page.BuildSkin(QStringLiteral("test.ini"),
                   Layout({SkinKeys::Button(1), SkinKeys::Button(2), SkinKeys::Button(3)}));
    EXPECT_EQ(page.Button(1)->toolTip(), QStringLiteral("Resolution"));
    EXPECT_TRUE(page.Button(2)->toolTip().isEmpty()); // no such text
    EXPECT_TRUE(page.Button(3)->toolTip().isEmpty()); // not a number
}

TEST_F(SkinPageTest, ShapeComesFromTheMask) {
    WriteSkin("1=110,10,190,40\n");
    RecordingPage page(&lang, nullptr);
    page.BuildSkin(QStringLiteral("test.ini"), Layout({SkinKeys::Button(1)}));
    // The mask's left 100 columns are white, so x from 0 to 99 lies outside the shape on every row
    // and x from 100 to 299 lies inside.
    EXPECT_FALSE(page.PageRegion().contains(QPoint(50, 50)));
    EXPECT_FALSE(page.PageRegion().contains(QPoint(99, 199)));
    EXPECT_TRUE(page.PageRegion().contains(QPoint(100, 0)));
    EXPECT_TRUE(page.PageRegion().contains(QPoint(299, 199)));
    EXPECT_EQ(page.mask(), page.PageRegion());
}

TEST_F(SkinPageTest, NoShapeWhenNoneCanBeMade) {
    // With an 80x80 mask all 80 columns fall in the white band, so no pixel remains to make a
    // shape; the page keeps no mask but is still sized by Normal.
    WriteSkin("1=110,10,190,40\n", QSize(80, 80)); // all white
    RecordingPage page(&lang, nullptr);
    page.BuildSkin(QStringLiteral("test.ini"), Layout({SkinKeys::Button(1)}));
    EXPECT_TRUE(page.PageRegion().isEmpty());
    EXPECT_TRUE(page.mask().isEmpty());
    EXPECT_EQ(page.size(), QSize(300, 200));
}

TEST_F(SkinPageTest, ButtonsCreatedWithIdZeroAreToldApartBySender) {
    WriteSkin("1=110,10,190,40\n2=110,50,190,80\n");
    RecordingPage page(&lang, nullptr);
    page.BuildSkin(QStringLiteral("test.ini"), Layout({SkinKeys::Button(1), SkinKeys::Button(2)}));
    page.show();
    // Both buttons carry id 0, so wParam alone cannot tell them apart.
    ASSERT_EQ(page.Button(1)->ControlId(), 0);
    ASSERT_EQ(page.Button(2)->ControlId(), 0);
    QTest::mouseClick(page.Button(2), Qt::LeftButton);
    QTest::mouseClick(page.Button(1), Qt::LeftButton);
    ASSERT_EQ(page.commands.size(), 2u);
    EXPECT_EQ(page.commands[0].first, page.commands[1].first); // same id and code
    // lParam carries the sending control, and KeyOfControl maps it back to its skin key; clicks
    // went to 2 first, then 1.
    EXPECT_EQ(page.KeyOfControl(reinterpret_cast<QObject*>(page.commands[0].second)), 2);
    EXPECT_EQ(page.KeyOfControl(reinterpret_cast<QObject*>(page.commands[1].second)), 1);
}

TEST_F(SkinPageTest, StateImagesAreCutUnderEachControl) {
    WriteSkin("1=110,10,190,40\n5=120,150,280,170\n");
    RecordingPage page(&lang, nullptr);
    // Slider key 5 gets control id 602, range 2 to 100 and start position 7; its rectangle
    // 120,150,280,170 gives 160x20.
    SkinLayout layout = Layout({SkinKeys::Button(1), SkinKeys::Slider(5, 602, 2, 100, 7)});
    page.BuildSkin(QStringLiteral("test.ini"), layout);
    CBitmapBtn* b = page.Button(1);
    ASSERT_NE(b, nullptr);
    QImage face(b->size(), QImage::Format_RGB32);
    b->SetCheck(1); // drawn from the Down image
    b->render(&face);
    // Pixel (2,2) of a checked button shows Down's colour, not Normal's.
    EXPECT_EQ(face.pixelColor(2, 2), QColor(128, 21, 153));
    CClickHSlider* s = page.Slider(5);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->ControlId(), 602);
    EXPECT_EQ(s->GetRangeMin(), 2);
    EXPECT_EQ(s->GetRangeMax(), 100);
    EXPECT_EQ(s->GetPos(), 7);
    EXPECT_EQ(s->geometry(), QRect(120, 150, 160, 20));
}

// State images other than Normal are decoded only when a control first needs them, and each is
// decoded at most once however many controls or paints use it.
TEST_F(SkinPageTest, StateImagesAreReadWhenFirstShownAndOnce) {
    WriteSkin("1=110,10,190,40\n2=110,50,190,80\n3=110,90,190,120\n");
    RecordingPage page(&lang, nullptr);
    page.BuildSkin(QStringLiteral("test.ini"),
                   Layout({SkinKeys::Button(1), SkinKeys::Button(2), SkinKeys::Button(3)}));
    const CSkinStateImages* states = page.StateImages();
    ASSERT_NE(states, nullptr);
    // Built and painted in the normal look: nothing but Normal was read.
    QImage shot(page.size(), QImage::Format_RGB32);
    page.render(&shot);
    // After building and one paint in the normal look, Over, Down and Disable must still be
    // undecoded.
    for (int s : {CSkinStateImages::Over, CSkinStateImages::Down, CSkinStateImages::Disable}) {
        EXPECT_FALSE(states->IsDecoded(s)) << s;
    }
    auto face = [](CBitmapBtn* b) {
        QImage img(b->size(), QImage::Format_RGB32);
        b->render(&img);
        return img.pixelColor(2, 2);
    };
    EXPECT_EQ(face(page.Button(1)), QColor(1, 1, 1));
    page.Button(1)->SetMouseStatus(1);
    page.Button(2)->SetMouseStatus(1);
    // Two buttons in hover and three renders share a single decode of Over, while Down stays
    // undecoded because nothing pressed.
    EXPECT_EQ(face(page.Button(1)), QColor(60, 0, 60));
    EXPECT_EQ(face(page.Button(2)), QColor(60, 0, 60));
    EXPECT_EQ(face(page.Button(1)), QColor(60, 0, 60));
    EXPECT_EQ(states->Decodes(CSkinStateImages::Over), 1);
    EXPECT_FALSE(states->IsDecoded(CSkinStateImages::Down));
    page.Button(3)->setEnabled(false);
    face(page.Button(3));
    // Disabling button 3 decodes Disable once and leaves the Over count as it was.
    EXPECT_EQ(states->Decodes(CSkinStateImages::Disable), 1);
    EXPECT_EQ(states->Decodes(CSkinStateImages::Over), 1);
    EXPECT_EQ(states->Decodes(CSkinStateImages::Normal), 0); // the background, read once
}

TEST_F(SkinPageTest, LabelsAreDrawnFromTheLanguageFile) {
    WriteSkin("1=110,10,290,40\n2=110,50,290,80\n");
    RecordingPage page(&lang, nullptr);
    page.BuildSkin(QStringLiteral("test.ini"),
                   Layout({SkinKeys::Label(1, 12, 0x34), SkinKeys::Label(2, 9999, 0x34)}));
    QImage img(page.size(), QImage::Format_RGB32);
    // The fill matches Normal's colour, so any pixel of another colour in a key's rectangle is
    // text ink.
    img.fill(QColor(1, 1, 1));
    // render() places the shaped (masked) part of the page at the offset.
    page.render(&img, page.mask().boundingRect().topLeft(), QRegion(page.rect()));
    // Counts inked pixels inside r; the bounds are inclusive because QRect's right and bottom are
    // the last pixels.
    auto inked = [&](const QRect& r) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y) {
            for (int x = r.left(); x <= r.right(); ++x) {
                n += img.pixelColor(x, y) != QColor(1, 1, 1) ? 1 : 0;
            }
        }
        return n;
    };
    EXPECT_GT(inked(page.KeyRect(1)), 20); // "Resolution"
    // Hiding the label must remove all its ink on the next render; the role stays Label.
    page.SetLabelShown(1, false);
    img.fill(QColor(1, 1, 1));
    page.render(&img, page.mask().boundingRect().topLeft(), QRegion(page.rect()));
    EXPECT_EQ(inked(page.KeyRect(1)), 0);
    EXPECT_EQ(inked(page.KeyRect(2)), 0); // no text with that number
    EXPECT_EQ(page.KeyRole(1), SkinRole::Label);
}

TEST_F(SkinPageTest, MissingSkinFileStillBuildsAnEmptyPage) {
    RecordingPage page(&lang, nullptr);
    // A missing skin file makes BuildSkin return false, yet each listed key still has a control,
    // with empty geometry and no page region.
    EXPECT_FALSE(page.BuildSkin(QStringLiteral("absent.ini"), Layout({SkinKeys::Button(1)})));
    ASSERT_NE(page.Button(1), nullptr);
    EXPECT_TRUE(page.Button(1)->geometry().isEmpty());
    EXPECT_TRUE(page.PageRegion().isEmpty());
}

TEST_F(SkinPageTest, EscapeAndEnterDoNotCloseAPage) {
    WriteSkin("1=110,10,190,40\n");
    // A Window page must ignore Escape and Return instead of closing like a dialog.
    RecordingPage page(&lang, nullptr, CSkinPage::Kind::Window);
    page.BuildSkin(QStringLiteral("test.ini"), Layout({SkinKeys::Button(1)}));
    page.show();
    QTest::keyClick(&page, Qt::Key_Escape);
    QTest::keyClick(&page, Qt::Key_Return);
    EXPECT_TRUE(page.isVisible());
}

TEST_F(SkinPageTest, PopupMenuDeliversTheChoiceAndClearsTheHover) {
    WriteSkin("1=110,10,190,40\n");
    RecordingPage page(&lang, nullptr, CSkinPage::Kind::Window);
    page.BuildSkin(QStringLiteral("test.ini"), Layout({SkinKeys::Button(1)}));
    page.show();
    CBitmapBtn* b = page.Button(1);
    b->SetMouseStatus(1);
    // PopupMenu blocks in its own loop, so the choice is made from a zero-delay timer that fires
    // inside that loop; it also checks the menu holds both ids in the given order.
    QTimer::singleShot(0, &page, [&page] {
        ASSERT_NE(page.ActiveMenu(), nullptr);
        EXPECT_EQ(page.ActiveMenu()->ItemIds(), (QList<int>{4001, 4002}));
        page.ActiveMenu()->ChooseId(4002);
    });
    const int chosen =
        page.PopupMenu(b, {{4001, QStringLiteral("125")}, {4002, QStringLiteral("250")}}, 46, -1);
    // The chosen id is both returned and sent as a WM_COMMAND wParam; afterwards the button's
    // hover is cleared and no menu stays active.
    EXPECT_EQ(chosen, 4002);
    ASSERT_EQ(page.commands.size(), 1u);
    EXPECT_EQ(page.commands[0].first, 4002u);
    EXPECT_EQ(b->GetMouseStatus(), 0);
    EXPECT_EQ(page.ActiveMenu(), nullptr);
}

TEST_F(SkinPageTest, FloatingDialogIsOwnedByTheTopLevelWindow) {
    WriteSkin("1=110,10,190,40\n");
    QWidget top;
    QWidget inner(&top);
    // A Floating page is given the top-level window above its parent as owner and becomes a
    // frameless window of its own; a Child page stays inside its parent.
    RecordingPage dialog(&lang, &inner, CSkinPage::Kind::Floating);
    EXPECT_EQ(dialog.parentWidget(), &top);
    EXPECT_TRUE(dialog.isWindow());
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::FramelessWindowHint));
    RecordingPage child(&lang, &inner, CSkinPage::Kind::Child);
    EXPECT_FALSE(child.isWindow());
}

} // namespace

// The two button pages on a real database, offscreen: what they show, what
// the Setup dialog opened from them stores and announces, the primary-click
// rule with its colours, hovering over pairs, and the factory reset.
#include "AssignFixture.h"
#include "CButtonFunctions.h"
#include "CButtonPage.h"
#include "CItemListDialog.h"
#include "CSetDefaultDialog.h"
#include "CTextLabel.h"

#include <QEnterEvent>

#include <algorithm>

namespace {

using Colours = std::array<quint32, 4>;

// Fixture holding one page of each view over profile pid; keys 1 to 7 are read from the top page
// and every higher key from the side page, as PageOf decides.
class ButtonPageTest : public AssignFixture {
protected:
    void SetUp() override {
        AssignFixture::SetUp();
        // Both pages share the fixture's services and owner, so writes and announcements from
        // either page land in the same Writes() and Announced() lists.
        main = std::make_unique<CButtonPage>(CButtonPage::View::Top, Services(), &owner);
        side = std::make_unique<CButtonPage>(CButtonPage::View::Side, Services(), &owner);
        // Loads profile pid into both pages before every test, so each test starts from the stored
        // rows rather than the factory captions a page shows before its first load.
        Reload();
    }
    void TearDown() override {
        // Drops both pages at the end of each test, while the fixture's owner widget and services
        // still exist.
        main.reset();
        side.reset();
    }
    // Tests call this after SetStored or SetPrimary so both pages read the changed rows again.
    void Reload() {
        main->SetProfile(pid, 0, 1);
        side->SetProfile(pid, 0, 1);
    }
    // Key 7 is the last top key and key 8 the first side key; key 9 is the other side key the
    // tests use.
    CButtonPage& PageOf(int keyID) { return keyID <= 7 ? *main : *side; }

    // Clicks key keyID's caption (or its twin) and, when the Setup dialog
    // opens, runs `inside` in it. Returns whether it opened.
    bool InSetup(int keyID, const std::function<void(CSetupDialog&)>& inside, bool twin = false) {
        CButtonPage& page = PageOf(keyID);
        bool opened = false;
        // The click is the first callable; the second looks for the page's active Setup dialog,
        // and when none opened (as for the sole primary-click key) `opened` stays false and
        // `inside` never runs.
        WhileOpen(
            [&] {
                QTest::mouseClick(twin ? page.TwinButton(keyID) : page.CaptionButton(keyID),
                                  Qt::LeftButton);
            },
            [&] {
                CSetupDialog* d = page.ActiveSetupDialog();
                if (d == nullptr) {
                    return;
                }
                opened = true;
                inside(*d);
            });
        // Whatever `inside` did, the dialog must be gone afterwards, so every caller has to end it
        // with ok, cancel, close or reject.
        EXPECT_EQ(page.ActiveSetupDialog(), nullptr);
        return opened;
    }
    // Chooses category `kind`, optionally an item of a list dialog, then OK.
    bool Give(int keyID, int kind, int item = -1) {
        return InSetup(keyID, [&](CSetupDialog& d) {
            // ChooseCategory is skipped when the dialog already opened on that kind, so the
            // sub-dialog built for the stored record is kept rather than made afresh.
            if (d.CurrentKind() != kind) {
                ChooseCategory(d, kind);
            }
            if (item >= 0) {
                // `item` indexes the list dialog's menu: command kFirstItemCommand + item picks
                // it, so item 0 sends kFirstItemCommand itself.
                auto* list = qobject_cast<CItemListDialog*>(d.SubDialog()->Widget());
                ASSERT_NE(list, nullptr);
                ChooseFromMenu(list, list->Selector(), CItemListDialog::kFirstItemCommand + item);
            }
            Click(&d, "ok");
        });
    }
    // Returns the four colour values of the caption button or its twin, for comparison with the
    // page's kMarked, kChanged and kLoaded colour sets.
    Colours ColoursOf(int keyID, bool twin = false) {
        CButtonPage& page = PageOf(keyID);
        return (twin ? page.TwinButton(keyID) : page.CaptionButton(keyID))->ButtonColors();
    }
    // Both buttons of a pair must carry the same colours; each failure message names which of the
    // two differs.
    void ExpectColours(int keyID, const Colours& expected) {
        EXPECT_EQ(ColoursOf(keyID), expected) << "caption of key " << keyID;
        EXPECT_EQ(ColoursOf(keyID, true), expected) << "twin of key " << keyID;
    }

    std::unique_ptr<CButtonPage> main;
    std::unique_ptr<CButtonPage> side;
};

// Pages that never had SetProfile called show the language strings of the factory functions on
// their captions, and every twin button stays empty.
TEST_F(ButtonPageTest, BeforeTheFirstLoadEachCaptionNamesTheFactoryFunction) {
    CButtonPage fresh(CButtonPage::View::Top, Services(), &owner);
    CButtonPage freshSide(CButtonPage::View::Side, Services(), &owner);
    // language string ids
    const std::pair<int, int> cases[] = {{1, 1005}, {2, 1006}, {3, 1007}, {4, 1101}, {5, 1027},
                                         {6, 1013}, {7, 1014}, {8, 1011}, {9, 1012}};
    // Keys 1 to 7 are read from the fresh top page and 8 and 9 from the fresh side page, as PageOf
    // does for the fixture's pages.
    for (const auto& [key, id] : cases) {
        CButtonPage& page = key <= 7 ? fresh : freshSide;
        EXPECT_EQ(page.CaptionButton(key)->GetCaption(), lang.String(id)) << "key " << key;
        EXPECT_EQ(page.TwinButton(key)->GetCaption(), QString()) << "key " << key;
    }
}

// A load only reads: captions come from keyName, the record equals the stored row including its
// pID, and neither a write nor an announcement follows.
TEST_F(ButtonPageTest, ALoadShowsTheStoredRowsAndWritesNothing) {
    SetStored(3, QStringLiteral("keyName='Middle here'"));
    SetStored(9, QStringLiteral("keyName='Side two'"));
    Reload();
    EXPECT_EQ(main->CaptionButton(3)->GetCaption(), QStringLiteral("Middle here"));
    EXPECT_EQ(side->CaptionButton(9)->GetCaption(), QStringLiteral("Side two"));
    EXPECT_EQ(main->Record(3), Stored(3));
    EXPECT_EQ(main->Record(3).pID, pid);
    EXPECT_TRUE(Writes().empty());
    EXPECT_TRUE(Announced().empty());
}

// Load(0) shows the factory rows while ProfileId stays pid, so key 2 shows the factory keyName and
// not the stored 'Changed'.
TEST_F(ButtonPageTest, LoadWithProfileZeroShowsTheFactoryRowsAndKeepsTheProfile) {
    SetStored(2, QStringLiteral("keyName='Changed',iClick=5"));
    Reload();
    main->Load(0);
    EXPECT_EQ(main->ProfileId(), pid);
    EXPECT_EQ(main->CaptionButton(2)->GetCaption(), store.LoadFactoryButton(2)->keyName);
}

// One list category per row: the key, the category chosen, and the byFun and language string id
// expected for that list's first item.
struct ListCase {
    int key;
    FunctionKind kind;
    int byFun;
    int textId; // language string id
};

TEST_F(ButtonPageTest, AListKindConfirmedWithoutAClickStoresItsFirstItem) {
    // Each round makes key 1 the primary click again, so keys 2, 3, 6, 7 and 9 can all open their
    // Setup dialogs; key 9 runs on the side page.
    const ListCase cases[] = {
        {3, FunctionKind::Media, 31, 1038},     {3, FunctionKind::Mouse, 1, 1005},
        {6, FunctionKind::Shortcut, 115, 1093}, {2, FunctionKind::Dpi, 13, 1101},
        {7, FunctionKind::Profile, 18, 1024},   {9, FunctionKind::Media, 31, 1038},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key << " kind " << int(c.kind));
        SetPrimary(1, true);
        // Every round starts from the same web-launch row, so each kind has to replace iButton,
        // iClick, byFun and both strings.
        SetStored(c.key, QStringLiteral("iButton=6,iClick=1,byFun=17,keyName='http',"
                                        "byString='www.example.org'"));
        Reload();
        owner.messages.clear();
        // No item is passed, so OK confirms the item the list opened on: iClick 0, and both
        // strings become that item's text.
        ASSERT_TRUE(Give(c.key, int(c.kind)));
        const ButtonAssignment r = Stored(c.key);
        EXPECT_EQ(r.iButton, int(c.kind));
        EXPECT_EQ(r.iClick, 0);
        EXPECT_EQ(r.byFun, c.byFun);
        EXPECT_EQ(r.keyName, lang.String(c.textId));
        EXPECT_EQ(r.byString, lang.String(c.textId));
        EXPECT_EQ(PageOf(c.key).CaptionButton(c.key)->GetCaption(), lang.String(c.textId));
        // Exactly one write per round, for the key given, and one announcement carrying 1 from the
        // top page or 2 from the side page.
        EXPECT_EQ(Writes(), std::vector<int>{c.key});
        EXPECT_EQ(Announced(), std::vector<quintptr>{c.key <= 7 ? 1u : 2u});
    }
}

TEST_F(ButtonPageTest, DisabledKeepsTheOtherFieldsAndTakesTheCategoryCaption) {
    SetStored(5, QStringLiteral("byVKey=65,byID=4,iMode=2,iCount=3,bDelay=1,iDelay=7"));
    Reload();
    // Disabled stores iButton 9, iClick 0, byFun 6 and the category caption (string 65) in both
    // strings, while the key fields set beforehand survive untouched.
    ASSERT_TRUE(Give(5, int(FunctionKind::Disabled)));
    const ButtonAssignment r = Stored(5);
    EXPECT_EQ(r.iButton, 9);
    EXPECT_EQ(r.iClick, 0);
    EXPECT_EQ(r.byFun, 6);
    EXPECT_EQ(r.keyName, lang.String(65));
    EXPECT_EQ(r.byString, lang.String(65));
    EXPECT_EQ(std::vector<int>({r.byVKey, r.byID, r.iMode, r.iCount, r.bDelay, r.iDelay}),
              std::vector<int>({65, 4, 2, 3, 1, 7}));
}

TEST_F(ButtonPageTest, RestoringKeyOneGivesItsFactoryRow) {
    // Key 1 is then stored as a keyboard key (iButton 1, byFun 5), so key 2 is left as the sole
    // primary click and is marked.
    SetPrimary(2, true); // key 2 takes the primary click ...
    SetStored(1, QStringLiteral("iButton=1,iClick=0,byFun=5,byVKey=66,byID=5,keyName='B',"
                                "byString='B'")); // ... from key 1
    Reload();
    ExpectColours(2, CButtonPage::kMarkedColours);
    QString shown;
    ASSERT_TRUE(InSetup(1, [&](CSetupDialog& d) {
        // Category 0 is the restore-default entry; its sub-dialog is a CSetDefaultDialog whose
        // caption label previews the factory keyName.
        ChooseCategory(d, 0);
        auto* sub = qobject_cast<CSetDefaultDialog*>(d.SubDialog()->Widget());
        ASSERT_NE(sub, nullptr);
        shown = sub->CaptionLabel()->GetValue();
        Click(&d, "ok");
    }));
    const ButtonAssignment factory = *store.LoadFactoryButton(1);
    EXPECT_EQ(shown, factory.keyName);
    // The factory row is compared with IDs and pID taken over from the stored row, since those
    // belong to the stored row and not to the function.
    ButtonAssignment expected = factory;
    expected.IDs = Stored(1).IDs;
    expected.pID = pid;
    EXPECT_EQ(Stored(1), expected);
    // Both keys hold the primary click now: both show normal colours.
    ExpectColours(2, CButtonPage::kChangedColours);
    EXPECT_NE(ColoursOf(1), CButtonPage::kMarkedColours);
    // Restoring it again changes nothing and stores nothing.
    ASSERT_TRUE(InSetup(1, [&](CSetupDialog& d) {
        ChooseCategory(d, 0);
        Click(&d, "ok");
    }));
    // One write in all: the second OK, with nothing changed, stores nothing.
    EXPECT_EQ(Writes(), std::vector<int>{1});
}

// With key 1 as the only primary click, neither of its buttons opens a Setup dialog, while key 2
// opens one from either button; each opened dialog is rejected, so nothing is written.
TEST_F(ButtonPageTest, TheSolePrimaryClickKeyOpensNothingOnEitherButton) {
    ExpectColours(1, CButtonPage::kMarkedColours);
    ExpectColours(2, CButtonPage::kLoadedColours);
    for (bool twin : {false, true}) {
        EXPECT_FALSE(InSetup(
            1, [](CSetupDialog& d) { d.reject(); }, twin))
            << twin;
        EXPECT_TRUE(InSetup(
            2, [](CSetupDialog& d) { d.reject(); }, twin))
            << twin;
    }
    EXPECT_TRUE(Writes().empty());
}

TEST_F(ButtonPageTest, ASecondLeftClickUnmarksTheFirstAndTakingOneAwayMarksTheOther) {
    // Giving key 2 mouse item 0 (byFun 1) makes it a second primary click, so key 1 loses its mark
    // and shows changed colours.
    ASSERT_TRUE(Give(2, int(FunctionKind::Mouse), 0));
    EXPECT_EQ(Stored(2).byFun, 1);
    ExpectColours(1, CButtonPage::kChangedColours);
    // Key 1 may be reassigned now; the key left with the primary click is marked.
    ASSERT_TRUE(Give(1, int(FunctionKind::Media)));
    ExpectColours(2, CButtonPage::kMarkedColours);
    EXPECT_FALSE(InSetup(2, [](CSetupDialog& d) { d.reject(); }));
    // Writes lists keys in the order they were stored: key 2 first, then key 1.
    EXPECT_EQ(Writes(), std::vector<int>({2, 1}));
}

// The primary-click rule spans both pages: with key 8 alone holding it, no top key is marked and
// only key 8 refuses to open.
TEST_F(ButtonPageTest, SideKeyEightAsTheSolePrimaryClick) {
    SetPrimary(1, false);
    SetPrimary(8, true);
    Reload();
    for (int key = 1; key <= 7; ++key) {
        EXPECT_NE(ColoursOf(key), CButtonPage::kMarkedColours) << key;
    }
    ExpectColours(8, CButtonPage::kMarkedColours);
    EXPECT_TRUE(InSetup(1, [](CSetupDialog& d) { d.reject(); }));
    EXPECT_FALSE(InSetup(8, [](CSetupDialog& d) { d.reject(); }));
    EXPECT_TRUE(InSetup(9, [](CSetupDialog& d) { d.reject(); }));
}

TEST_F(ButtonPageTest, OkWithoutAChangeAndCancelOrCloseAfterOneStoreNothing) {
    const char* closers[] = {"ok", "cancel", "close"};
    for (const char* closer : closers) {
        SCOPED_TRACE(closer);
        // `before` is re-read each round, so each closer is checked against the record as the
        // previous round left it.
        const ButtonAssignment before = main->Record(3);
        ASSERT_TRUE(InSetup(3, [&](CSetupDialog& d) {
            // ok runs with the kind unchanged, while cancel and close come after a switch to
            // Disabled; in all three cases the record and caption stay as they were.
            if (QLatin1String(closer) != QLatin1String("ok")) {
                ChooseCategory(d, int(FunctionKind::Disabled));
            }
            Click(&d, closer);
        }));
        EXPECT_EQ(main->Record(3), before);
        EXPECT_EQ(main->CaptionButton(3)->GetCaption(), before.keyName);
    }
    EXPECT_TRUE(Writes().empty());
    EXPECT_TRUE(Announced().empty());
}

TEST_F(ButtonPageTest, SwitchingFromDpiToProfileAndBackGivesAFreshDpiRecord) {
    // Key 4 is stored on Dpi item 2; after Profile and back, a new Dpi list stands on item 0 with
    // caption string 1101, so OK stores iClick 0 and byFun 13.
    SetStored(4, QStringLiteral("iClick=2,byFun=15,keyName='DPI down',byString='DPI down'"));
    Reload();
    ASSERT_TRUE(InSetup(4, [&](CSetupDialog& d) {
        auto* list = qobject_cast<CItemListDialog*>(d.SubDialog()->Widget());
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->CurrentItem(), 2);
        ChooseCategory(d, int(FunctionKind::Profile));
        ChooseCategory(d, int(FunctionKind::Dpi));
        list = qobject_cast<CItemListDialog*>(d.SubDialog()->Widget());
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->CurrentItem(), 0);
        EXPECT_EQ(list->Selector()->GetCaption(), lang.String(1101));
        Click(&d, "ok");
    }));
    EXPECT_EQ(Stored(4).iClick, 0);
    EXPECT_EQ(Stored(4).byFun, 13);
}

TEST_F(ButtonPageTest, HoveringOverEitherMemberOfAPairLightsBoth) {
    // For keys 3, 5 and 8, an enter event on either button sets the partner's mouse status to 1
    // and a leave event sets it back to 0.
    for (int key : {3, 5, 8}) {
        for (bool overTwin : {true, false}) {
            CButtonPage& page = PageOf(key);
            CBitmapBtn* hovered = overTwin ? page.TwinButton(key) : page.CaptionButton(key);
            CBitmapBtn* partner = overTwin ? page.CaptionButton(key) : page.TwinButton(key);
            // Local, scene and global positions are all the same point inside the button.
            QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
            QCoreApplication::sendEvent(hovered, &enter);
            EXPECT_EQ(partner->GetMouseStatus(), 1) << key << overTwin;
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(hovered, &leave);
            EXPECT_EQ(partner->GetMouseStatus(), 0) << key << overTwin;
        }
    }
    // The other keys stay dark.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    // This enter has no leave after it; it only checks that hovering over key 3's twin leaves key
    // 4's caption at status 0.
    QCoreApplication::sendEvent(main->TwinButton(3), &enter);
    EXPECT_EQ(main->CaptionButton(4)->GetMouseStatus(), 0);
}

TEST_F(ButtonPageTest, EscAndEnterDoNotClosePages) {
    // The owner is shown so that isVisible on each page depends on the page alone; Esc, Return and
    // keypad Enter must each leave it visible.
    owner.show();
    for (CButtonPage* page : {main.get(), side.get()}) {
        page->show();
        for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
            QTest::keyClick(page, key);
            EXPECT_TRUE(page->isVisible()) << page->objectName().toStdString() << key;
        }
    }
}

TEST_F(ButtonPageTest, MainResetWritesSevenRowsAPauseApartAndSideResetTwoWithout) {
    for (int key = 1; key <= 9; ++key) {
        // Every key starts from a disabled row, so both resets have something to change on every
        // key.
        SetStored(key, QStringLiteral("iButton=9,iClick=0,byFun=6,keyName='Off'"));
    }
    Reload();
    // The top reset writes keys 1 to 7 in any order (hence the sort), with kRestorePauseMs between
    // consecutive writes: six pauses, taken after the first to the sixth write.
    main->RestoreFactory();
    std::vector<int> writes = Writes();
    std::sort(writes.begin(), writes.end());
    EXPECT_EQ(writes, std::vector<int>({1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(pauses, std::vector<int>(6, CButtonPage::kRestorePauseMs));
    EXPECT_EQ(pausedAfterWrites, std::vector<size_t>({1, 2, 3, 4, 5, 6}));
    // The side reset adds keys 8 and 9 without any further pause.
    side->RestoreFactory();
    EXPECT_EQ(Writes().size(), 9u);
    EXPECT_EQ(pauses.size(), 6u);
    for (int key = 1; key <= 9; ++key) {
        ButtonAssignment factory = *store.LoadFactoryButton(key);
        factory.IDs = Stored(key).IDs;
        factory.pID = pid;
        EXPECT_EQ(Stored(key), factory) << key;
        EXPECT_EQ(PageOf(key).CaptionButton(key)->GetCaption(), factory.keyName) << key;
    }
    // After the reset key 1 is again the sole primary click and is marked; neither reset announces
    // anything.
    ExpectColours(1, CButtonPage::kMarkedColours);
    EXPECT_TRUE(Announced().empty());
}

TEST_F(ButtonPageTest, ARefusedWriteIsToldAndNotAnnounced) {
    // The trigger aborts every update of iprofs_button, so the write behind OK fails: it is told
    // once, nothing is announced, and key 3 keeps its Mouse function.
    ASSERT_TRUE(t.Exec("create trigger refuse before update on iprofs_button "
                       "begin select raise(abort, 'refused'); end"));
    ASSERT_TRUE(Give(3, int(FunctionKind::Media)));
    EXPECT_EQ(told.size(), 1u);
    EXPECT_TRUE(Announced().empty());
    EXPECT_EQ(Stored(3).iButton, int(FunctionKind::Mouse));
}

// A macro dialog made elsewhere, as the Setup dialog's factory gives it.
class GivenMacroDialog : public QWidget, public ISetupSubDialog {
public:
    // Sub-dialog handed out by otherDialogs for kind 4; it keeps the record it is given.
    explicit GivenMacroDialog(QWidget* parent) : QWidget(parent) {}
    QWidget* Widget() override { return this; }
    void SetOwner(QWidget*, int) override {}
    void SetRecord(const ButtonAssignment& r) override { record = r; }
    void Refresh(int) override {}
    // Stamps iButton 4, the caption Combo, codes 3 and count 2 over the given record; byFun is not
    // set here, so the 16 the test expects is set outside this class.
    ButtonAssignment Record() const override {
        ButtonAssignment r = record;
        r.iButton = 4;
        r.keyName = QStringLiteral("Combo");
        r.byString = QStringLiteral("Combo");
        r.byVKey = r.byID = 3;
        r.iCount = 2;
        return r;
    }
    ButtonAssignment record;
};

TEST_F(ButtonPageTest, TheMacroCategoryWithoutItsDialogLeavesTheRecordAndWithOneStoresIt) {
    // Before otherDialogs hands out a macro dialog, choosing Macro and OK writes nothing and the
    // caption stays the stored keyName.
    ASSERT_TRUE(Give(6, int(FunctionKind::Macro)));
    EXPECT_TRUE(Writes().empty());
    EXPECT_EQ(main->CaptionButton(6)->GetCaption(), Stored(6).keyName);

    // Returns a macro dialog for kind 4 and nullptr for every other kind.
    otherDialogs = [](int kind, QWidget* parent) -> std::unique_ptr<ISetupSubDialog> {
        return kind == 4 ? std::make_unique<GivenMacroDialog>(parent) : nullptr;
    };
    // The top page is rebuilt after otherDialogs is set, so the new page is made with it; the one
    // from SetUp was built without it.
    main = std::make_unique<CButtonPage>(CButtonPage::View::Top, Services(), &owner);
    Reload();
    ASSERT_TRUE(Give(6, int(FunctionKind::Macro)));
    const ButtonAssignment r = Stored(6);
    // iButton 4, byVKey 3 and iCount 2 come from GivenMacroDialog::Record; byFun 16 does not.
    EXPECT_EQ(std::vector<int>({r.iButton, r.byFun, r.byVKey, r.iCount}),
              std::vector<int>({4, 16, 3, 2}));
    EXPECT_EQ(main->CaptionButton(6)->GetCaption(), QStringLiteral("Combo"));
}

} // namespace

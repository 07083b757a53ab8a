// The profile page against a real database and the real upload routine.
#include "AppTestFixture.h"
#include "CBitmapBtn.h"
#include "CIniFile.h"
#include "CMessageEvent.h"
#include "COwnerListBox.h"
#include "CPlaceholderSubPage.h"
#include "CProfileFile.h"
#include "ControlNotify.h"
#include "Messages.h"

#include <QFile>
#include <QInputMethodEvent>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Built from the fixture's services alone. The tests below find a placeholder in each of the four
// sub-page slots.
class ProfilePageTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        page = std::make_unique<CProfilePage>(&lang, Services());
        page->show();
    }
    void TearDown() override { page.reset(); }

    QStringList Names() const {
        QStringList out;
        for (int i = 0; i < page->List()->count(); ++i) {
            out << page->List()->LineText(i);
        }
        return out;
    }
    // Finds a button by its object name, or returns null if the page has none.
    CBitmapBtn* Btn(const char* name) const {
        return page->findChild<CBitmapBtn*>(QString::fromLatin1(name));
    }
    // Fails with the button's name when it is missing, instead of clicking a null pointer.
    void Click(const char* name) {
        CBitmapBtn* b = Btn(name);
        ASSERT_NE(b, nullptr) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }

    std::unique_ptr<CProfilePage> page;
};

TEST_F(ProfilePageTest, StartsOnTheFirstProfileWithDeleteDisabled) {
    ASSERT_EQ(page->ProfileCount(), 1);
    EXPECT_NE(page->CurrentProfileId(), 0);
    EXPECT_EQ(currentPid, page->CurrentProfileId()) << "published application-wide";
    // The line value carries the profile id shifted left by eight bits. Id 7, for example, would
    // give 7 × 256 + 5 = 1797; the low byte must be 5 here.
    EXPECT_EQ(page->List()->LineValue(0), static_cast<quint32>(page->CurrentProfileId()) * 256 + 5);
    EXPECT_FALSE(Btn("deleteProfile")->isEnabled());
    // Deleting the only profile is refused silently: no question is asked and nothing changes.
    page->DeleteProfile();
    EXPECT_EQ(page->ProfileCount(), 1);
    EXPECT_TRUE(messages.texts.isEmpty()) << "no confirmation for an impossible delete";
}

TEST_F(ProfilePageTest, AddNamesByCountAndRefusesASixth) {
    // Four adds fill the list to five. The names count up from 001, and the selection stays on the
    // first profile.
    for (int i = 0; i < 4; ++i) {
        Click("addProfile");
    }
    EXPECT_EQ(Names(), (QStringList{Names().value(0), u"Profile 001_add"_s, u"Profile 002_add"_s,
                                    u"Profile 003_add"_s, u"Profile 004_add"_s}));
    EXPECT_TRUE(Btn("deleteProfile")->isEnabled());
    EXPECT_EQ(page->CurrentPosition(), 0) << "adding keeps the selection";
    EXPECT_TRUE(messages.texts.isEmpty());

    // A fifth add would make a sixth profile, so it is refused with message 109 and the count
    // stays at five.
    Click("addProfile");
    EXPECT_EQ(page->ProfileCount(), 5);
    EXPECT_EQ(messages.texts, QStringList{lang.String(109)});

    // A copy with the list full is refused the same way.
    page->CopyProfile();
    EXPECT_EQ(page->ProfileCount(), 5);
    EXPECT_EQ(messages.texts.size(), 2);
    EXPECT_EQ(messages.texts.last(), lang.String(109));
    EXPECT_TRUE(hid.reports.empty()) << "adding does not upload";
}

TEST_F(ProfilePageTest, CopyAppendsCopyToTheName) {
    ASSERT_TRUE(store.RenameProfile(page->CurrentProfileId(), u"Work"_s));
    page->LoadList();
    // The copy is named after its source with "(copy)" appended, and it gets all nine of the
    // source's buttons.
    page->CopyProfile();
    EXPECT_EQ(Names(), (QStringList{u"Work"_s, u"Work(copy)"_s}));
    const int copyPid = static_cast<int>(page->List()->LineValue(1) >> 8);
    EXPECT_EQ(source.LoadButtons(copyPid).size(), 9u);
}

TEST_F(ProfilePageTest, RenameInPlace) {
    page->AddProfile();
    page->ChooseFromList(1);
    const int pid = page->CurrentProfileId();
    const QString before = page->CurrentName();

    // The cases run in order on the same profile, so each starts from the name the previous one
    // left. The empty case therefore expects the 29 x of the case before it.
    struct Case {
        QString typed;
        QString expected;
    } cases[] = {
        {before, before},                                        // same text: nothing changes
        {u"Bob's \"fast\" 配置"_s, u"Bob's \"fast\" 配置"_s},    // quotes stored whole
        {QString(40, u'x'), QString(29, u'x')},                  // cut to the column
        {QString(), QString(29, u'x')},                          // an empty name is not taken
        {QString(20, QChar(0x914D)), QString(9, QChar(0x914D))}, // 29 bytes of UTF-8 kept
    };
    // The name column keeps 29 bytes: 40 x are cut to 29, and twenty 3-byte characters keep 9 (27
    // bytes), since a tenth would need 30. While editing, add is disabled. Selection, id and count
    // must not change.
    for (const auto& c : cases) {
        page->StartRename();
        ASSERT_TRUE(page->IsEditing());
        EXPECT_FALSE(Btn("addProfile")->isEnabled());
        page->NameEdit()->setText(c.typed);
        page->EndRename();
        EXPECT_FALSE(page->IsEditing());
        EXPECT_EQ(page->CurrentName(), c.expected) << c.typed.toStdString();
        EXPECT_EQ(page->CurrentPosition(), 1);
        EXPECT_EQ(page->CurrentProfileId(), pid);
        EXPECT_EQ(page->ProfileCount(), 2);
        EXPECT_EQ(store.ListProfiles()[1].name, c.expected) << "stored";
    }
}

// Typing into the name box: one printable ASCII character per key, anything
// else committed as an input method does (Chinese, emoji).
void Type(QLineEdit* edit, const QString& text) {
    // A single ASCII character goes in as a real key press. Anything else, including a lone
    // character of 0x80 or above, goes in as one input-method commit, so it is accepted or refused
    // whole.
    if (text.size() == 1 && text.at(0).unicode() < 0x80) {
        QTest::keyClick(edit, text.at(0).toLatin1());
        return;
    }
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QCoreApplication::sendEvent(edit, &commit);
}

TEST_F(ProfilePageTest, TheNameBoxRefusesWhatTheNameColumnCannotKeepWhole) {
    const QString zh(QChar(0x914D));                             // 3 bytes of UTF-8
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // 4 bytes, two UTF-16 units
    auto repeat = [](const QString& piece, int n) {
        QStringList out;
        for (int i = 0; i < n; ++i) {
            out << piece;
        }
        return out;
    };
    struct Case {
        const char* what;
        QStringList typed; // one entry per key press or input-method commit
        QString shown;     // what the box shows, and what is stored
    } cases[] = {
        {"ASCII beyond the limit", repeat(u"x"_s, 31), QString(29, u'x')},
        {"Chinese: ten characters would need 30 bytes", repeat(zh, 16), zh.repeated(9)},
        {"mixed, exactly at the limit",
         QStringList{u"a"_s, u"b"_s} + repeat(zh, 9) + QStringList{u"c"_s},
         u"ab"_s + zh.repeated(9)},
        {"emoji ending exactly at the limit", repeat(u"y"_s, 25) + QStringList{emoji, u"z"_s},
         QString(25, u'y') + emoji},
        {"emoji one byte too long", repeat(u"w"_s, 26) + QStringList{emoji}, QString(26, u'w')},
        {"a committed phrase too long is refused whole",
         QStringList{u"a"_s, u"b"_s, zh.repeated(10), zh.repeated(2)}, u"ab"_s + zh.repeated(2)},
    };
    // Byte counts: 31 x stop at 29. Sixteen 3-byte characters stop at 9 (27 bytes). a, b and nine
    // such characters make 29 bytes, so c is refused. 25 y plus a 4-byte emoji make 29, so z is
    // refused. 26 w plus the emoji would make 30, so the emoji is refused whole. a, b and a
    // ten-character phrase would need 32 bytes, so the phrase is refused, and a two-character
    // phrase then fits.
    for (const auto& c : cases) {
        page->StartRename();
        ASSERT_TRUE(page->IsEditing()) << c.what;
        // The box is cleared for each case, and the single profile is renamed again each time.
        page->NameEdit()->clear();
        for (const QString& piece : c.typed) {
            Type(page->NameEdit(), piece);
        }
        const std::string shown = c.shown.toStdString();
        EXPECT_EQ(page->NameEdit()->text().toStdString(), shown) << c.what;
        page->EndRename();
        EXPECT_EQ(page->CurrentName().toStdString(), shown) << c.what;
        EXPECT_EQ(store.ListProfiles().front().name.toStdString(), shown) << c.what << ": stored";
        EXPECT_EQ(page->List()->LineText(0).toStdString(), shown) << c.what;
    }
}

TEST_F(ProfilePageTest, ResetRightAfterStartActsOnTheSelectedProfile) {
    // Two profiles stored before the page exists, as at a later start.
    page.reset();
    const int first = store.ListProfiles().front().pid;
    ASSERT_NE(store.AddProfile(u"Second"_s, 7, u"me@example.org"_s), 0);
    // Index 2 is the third button. It is compared below with factory button 3, so factory buttons
    // are counted from one.
    ButtonAssignment changed = source.LoadButtons(first).at(2);
    changed.keyName = u"Changed"_s;
    changed.iButton = 9;
    changed.byFun = 6;
    ASSERT_TRUE(store.UpdateButton(first, changed));
    ASSERT_TRUE(t.Exec(u"update iprofs_dpi set iRat=0,iCr1=5,i5Cnt=2 where pid=%1"_s.arg(first)
                           .toUtf8()
                           .constData()));

    page = std::make_unique<CProfilePage>(&lang, Services());
    page->show();
    ASSERT_EQ(page->ProfileCount(), 2);
    ASSERT_EQ(page->CurrentPosition(), 0);
    ASSERT_EQ(page->CurrentProfileId(), first);
    for (int i = 0; i < 4; ++i) {
        // Right after construction, before any choice is made, every sub-page already knows the
        // first profile.
        auto* sub = dynamic_cast<CPlaceholderSubPage*>(page->SubPageAt(i));
        ASSERT_NE(sub, nullptr);
        EXPECT_EQ(sub->ProfileId(), first) << "sub-page " << i << " knows the profile at once";
    }

    Click("resetProfile");
    const auto factory = store.LoadFactoryButton(3);
    const auto perf = source.LoadPerformance(first);
    const auto factoryPerf = store.LoadFactoryPerformance();
    const auto factoryLight = store.LoadFactoryLighting();
    ASSERT_TRUE(factory && perf && factoryPerf && factoryLight);
    EXPECT_EQ(source.LoadButtons(first).at(2).keyName, factory->keyName);
    EXPECT_EQ(source.LoadButtons(first).at(2).byFun, factory->byFun);
    EXPECT_EQ(perf->iRat, factoryPerf->iRat);
    EXPECT_EQ(perf->i5Cnt, factoryPerf->i5Cnt);
    EXPECT_EQ(perf->iCr, factoryLight->iCr);
    // The reset uploads the profile at list position 0, once.
    EXPECT_EQ(Activations(), std::vector<int>{1});
}

TEST_F(ProfilePageTest, EscapeClosesTheOpenListAndKeepsTheProfile) {
    page->AddProfile();
    const int pid = page->CurrentProfileId();
    Click("profileSelector");
    ASSERT_TRUE(page->IsListOpen());
    // Moves only the highlighted row; the choice is not taken yet.
    QTest::keyClick(page->List(), Qt::Key_Down); // the user moves through the list
    ASSERT_EQ(page->List()->currentRow(), 1);

    // Escape closes the list and brings add and delete back. It returns the highlight to the
    // chosen row, with no switch and no upload.
    QTest::keyClick(page->List(), Qt::Key_Escape);
    EXPECT_FALSE(page->IsListOpen());
    EXPECT_FALSE(page->List()->isVisible());
    EXPECT_TRUE(Btn("addProfile")->isVisible());
    EXPECT_TRUE(Btn("deleteProfile")->isVisible());
    EXPECT_EQ(page->CurrentPosition(), 0) << "Escape leaves the profile that was chosen";
    EXPECT_EQ(page->CurrentProfileId(), pid);
    EXPECT_EQ(currentPid, pid);
    EXPECT_EQ(page->List()->currentRow(), 0);
    auto* sub = dynamic_cast<CPlaceholderSubPage*>(page->SubPageAt(0));
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->ProfileId(), pid);
    EXPECT_TRUE(hid.reports.empty()) << "nothing changed, nothing is sent";

    // Escape with the list closed does nothing to the page.
    QTest::keyClick(page.get(), Qt::Key_Escape);
    EXPECT_FALSE(page->IsListOpen());
    EXPECT_EQ(page->CurrentProfileId(), pid);
}

TEST_F(ProfilePageTest, ChoosingAProfileUploadsIt) {
    page->AddProfile();
    page->AddProfile();
    page->ChooseFromList(2);
    EXPECT_EQ(page->CurrentPosition(), 2);
    EXPECT_EQ(Activations(), std::vector<int>{3});
    // Choosing the same profile again sends nothing new.
    page->ChooseFromList(2);
    EXPECT_EQ(Activations(), std::vector<int>{3});
    // A stored change of a sub-page sends the selected profile.
    gm::SendMessage(page.get(), gm::MSG_SETTINGS_STORED, 3, 0);
    EXPECT_EQ(page->LastStoredChange(), 3);
    EXPECT_EQ(Activations(), (std::vector<int>{3, 3}));
}

TEST_F(ProfilePageTest, ClosingTheListWithTheSelectorTakesTheChoice) {
    page->AddProfile();
    Click("profileSelector");
    ASSERT_TRUE(page->IsListOpen());
    EXPECT_FALSE(Btn("addProfile")->isVisible())
        << "add, menu and delete hide while the list is open";
    // Only highlights the row. The second click on the selector is what takes the choice.
    page->List()->setCurrentRow(1); // the user clicks the second profile
    Click("profileSelector");
    EXPECT_FALSE(page->IsListOpen());
    EXPECT_EQ(page->CurrentPosition(), 1);
    EXPECT_EQ(Activations(), std::vector<int>{2});
    auto* sub = dynamic_cast<CPlaceholderSubPage*>(page->SubPageAt(0));
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->ProfileId(), page->CurrentProfileId()) << "the sub-pages follow";
}

TEST_F(ProfilePageTest, ANameBeingTypedSurvivesAProfileSwitchFromTheMouse) {
    page->AddProfile();
    const int first = page->CurrentProfileId();
    page->StartRename();
    page->NameEdit()->setText(u"Typed"_s);
    // The mouse's switch ends the open rename first, so "Typed" is stored for the profile it was
    // typed for.
    page->OnProfileSwitch(ProfileSwitchNext);
    EXPECT_FALSE(page->IsEditing());
    EXPECT_EQ(page->CurrentPosition(), 1);
    EXPECT_EQ(store.ListProfiles().front().pid, first);
    EXPECT_EQ(store.ListProfiles().front().name, u"Typed"_s);
}

TEST_F(ProfilePageTest, SwitchesFromTheMouseMoveTheSelectionWithoutUpload) {
    page->AddProfile();
    page->AddProfile();
    page->ChooseFromList(2);
    hid.reports.clear();
    // Starting on the last of three profiles: Next stays at the end, Cycle wraps to the first, and
    // Previous stays at the first. None of these moves uploads, yet currentPid follows each one.
    struct Step {
        ProfileSwitchKind kind;
        int position;
    } steps[] = {
        {ProfileSwitchNext, 2},     // last stays
        {ProfileSwitchCycle, 0},    // wraps to the first
        {ProfileSwitchPrevious, 0}, // first stays
        {ProfileSwitchNext, 1},     {ProfileSwitchPrevious, 0},
    };
    for (const auto& s : steps) {
        page->OnProfileSwitch(s.kind);
        EXPECT_EQ(page->CurrentPosition(), s.position) << "kind " << s.kind;
        EXPECT_EQ(currentPid, page->CurrentProfileId());
    }
    EXPECT_TRUE(hid.reports.empty());
}

TEST_F(ProfilePageTest, DeleteAsksAndSelectsTheLast) {
    page->AddProfile();
    page->AddProfile();
    page->ChooseFromList(0);
    const int first = page->CurrentProfileId();

    // No keeps all three profiles, and the question is the only message.
    messages.yesNoAnswer = IMessageBox::IdNo;
    page->DeleteProfile();
    EXPECT_EQ(page->ProfileCount(), 3);
    EXPECT_EQ(messages.texts, QStringList{lang.String(110)});

    messages.yesNoAnswer = IMessageBox::IdYes;
    // Deleting position 0 selects the last remaining profile, at position 1. The deleted id's rows
    // leave both tables, and list position 1 is uploaded as 2.
    page->DeleteProfile();
    EXPECT_EQ(page->ProfileCount(), 2);
    EXPECT_EQ(page->CurrentPosition(), 1);
    EXPECT_EQ(
        t.Scalar(QString(u"select count(*) from iprofs_button where pid=%1"_s).arg(first).toUtf8()),
        u"0"_s);
    EXPECT_EQ(
        t.Scalar(QString(u"select count(*) from iprofile where pid=%1"_s).arg(first).toUtf8()),
        u"0"_s);
    EXPECT_EQ(Activations().back(), 2) << "the mouse follows the new selection";
}

TEST_F(ProfilePageTest, ResetGivesFactorySettingsAndUploads) {
    const int pid = page->CurrentProfileId();
    ButtonAssignment changed = source.LoadButtons(pid).at(2);
    changed.keyName = u"Changed"_s;
    changed.iButton = 9;
    changed.byFun = 6;
    ASSERT_TRUE(store.UpdateButton(pid, changed));
    // A button and the iprofs_dpi row are changed first, so the reset has something to undo.
    ASSERT_TRUE(t.Exec(QString(u"update iprofs_dpi set iRat=0,iCr1=5 where pid=%1"_s)
                           .arg(pid)
                           .toUtf8()
                           .constData()));

    Click("resetProfile");
    const auto factory = store.LoadFactoryButton(3);
    ASSERT_TRUE(factory);
    const ButtonAssignment after = source.LoadButtons(pid).at(2);
    EXPECT_EQ(after.keyName, factory->keyName);
    EXPECT_EQ(after.byFun, factory->byFun);
    const auto perf = source.LoadPerformance(pid);
    const auto factoryPerf = store.LoadFactoryPerformance();
    const auto factoryLight = store.LoadFactoryLighting();
    ASSERT_TRUE(perf && factoryPerf && factoryLight);
    EXPECT_EQ(perf->iRat, factoryPerf->iRat);
    EXPECT_EQ(perf->iCr, factoryLight->iCr);
    EXPECT_EQ(Activations(), std::vector<int>{1});
}

TEST_F(ProfilePageTest, ExportAndImportThroughTheMenu) {
    QTemporaryDir files;
    const int pid = page->CurrentProfileId();
    dialogs.savePath = files.filePath(u"mine.gmps"_s);
    gm::SendMessage(page.get(), gm::WM_COMMAND, CProfilePage::CmdExport, 0);
    ASSERT_TRUE(QFile::exists(dialogs.savePath));
    EXPECT_TRUE(dialogs.lastFilter.contains(u"*.gmps"_s));

    // Damage one button structure and drop the performance row.
    CIniFile ini(dialogs.savePath);
    // The name, one button and the DPI entry are overwritten in the exported file, which is then
    // imported over a new second profile.
    ini.WriteString(u"Setting"_s, u"profName"_s, u"Imported 'one'"_s);
    ini.WriteString(u"Setting"_s, u"BUTTON1"_s, u"00"_s);
    ini.WriteString(u"Setting"_s, u"DPIs"_s, u""_s);
    page->AddProfile();
    page->ChooseFromList(1);
    hid.reports.clear();
    dialogs.openPath = dialogs.savePath;
    // Two parts are damaged: the user is asked before anything is written.
    const QString question = lang.String(1320).arg(2).arg(12);
    const QString nameBefore = page->CurrentName();
    const auto buttonsBefore = source.LoadButtons(page->CurrentProfileId());
    // With No, nothing is written: the name, the buttons and the reports stay as they were.
    messages.yesNoAnswer = IMessageBox::IdNo;
    gm::SendMessage(page.get(), gm::WM_COMMAND, CProfilePage::CmdImport, 0);
    EXPECT_EQ(messages.texts, QStringList{question});
    EXPECT_EQ(page->CurrentName(), nameBefore);
    EXPECT_EQ(source.LoadButtons(page->CurrentProfileId()), buttonsBefore);
    EXPECT_TRUE(hid.reports.empty()) << "a declined import is not uploaded";

    messages.texts.clear();
    messages.yesNoAnswer = IMessageBox::IdYes;
    // With Yes, the import is written over the selected profile, which keeps its position, and the
    // profile is uploaded once.
    gm::SendMessage(page.get(), gm::WM_COMMAND, CProfilePage::CmdImport, 0);
    EXPECT_EQ(page->CurrentName(), u"Imported 'one'"_s);
    EXPECT_EQ(page->CurrentPosition(), 1);
    EXPECT_EQ(messages.texts, QStringList{question});
    EXPECT_EQ(Activations(), std::vector<int>{2}) << "the import is uploaded";
    const auto a = source.LoadButtons(pid);
    const auto b = source.LoadButtons(page->CurrentProfileId());
    ASSERT_EQ(b.size(), 9u);
    EXPECT_EQ(b[0].keyName, a[0].keyName);

    // A file that is no profile changes nothing and says so.
    QFile junk(files.filePath(u"junk.gmps"_s));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a profile");
    junk.close();
    dialogs.openPath = junk.fileName();
    hid.reports.clear();
    gm::SendMessage(page.get(), gm::WM_COMMAND, CProfilePage::CmdImport, 0);
    EXPECT_EQ(messages.texts.last(), lang.String(111));
    EXPECT_EQ(page->CurrentName(), u"Imported 'one'"_s);
    EXPECT_TRUE(hid.reports.empty());

    // Cancelled dialogs do nothing.
    dialogs.openPath.clear();
    const int shown = static_cast<int>(messages.texts.size());
    gm::SendMessage(page.get(), gm::WM_COMMAND, CProfilePage::CmdImport, 0);
    EXPECT_EQ(messages.texts.size(), shown);
}

TEST_F(ProfilePageTest, TabsShowOneSubPageAndViewSwitchesOnlyOnTheButtonsTab) {
    struct Case {
        const char* click;
        int shown;
        bool viewSwitches;
    } cases[] = {
        {"performanceTab", CProfilePage::SubPerformance, false},
        {"lightingTab", CProfilePage::SubLighting, false},
        {"buttonsTab", CProfilePage::SubTopButtons, true},
        {"sideButtonsView", CProfilePage::SubSideButtons, true},
        {"topButtonsView", CProfilePage::SubTopButtons, true},
    };
    // For each case, exactly one of the four sub-pages is visible. The view switch is enabled only
    // on the two button views.
    for (const auto& c : cases) {
        Click(c.click);
        EXPECT_EQ(page->SubPageIndex(), c.shown) << c.click;
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(page->SubPageAt(i)->Widget()->isVisible(), i == c.shown)
                << c.click << " " << i;
        }
        EXPECT_EQ(Btn("sideButtonsView")->isEnabled(), c.viewSwitches) << c.click;
    }
}

} // namespace

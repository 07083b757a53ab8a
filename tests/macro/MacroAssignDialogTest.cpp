// The macro assignment dialog through the Setup dialog's sub-dialog interface,
// on a real database: the factory, play modes, the repeat count and the
// choice of a macro.
#include "CAppPaths.h"
#include "CBitmapBtn.h"
#include "CBmpEdit.h"
#include "CLanguage.h"
#include "CMacroAssignDialog.h"
#include "CMacroStore.h"
#include "CMessageEvent.h"
#include "COwnerListBox.h"
#include "CTestDatabase.h"
#include "ControlNotify.h"
#include "Messages.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

class MacroAssignDialogTest : public ::testing::Test {
protected:
    // Points the program folder at the build's bin folder and loads English texts from it before
    // any dialog is made; setup is the plain widget used as parent and owner of the dialog.
    MacroAssignDialogTest() {
        CAppPaths::SetProgramFolderForTesting(QStringLiteral(GMOUSE_BIN_DIR));
        lang.Load(QStringLiteral(GMOUSE_BIN_DIR), QStringLiteral("en"));
        setup.resize(434, 400);
    }
    // The dialog is destroyed first, while the program folder is still set, and only then is the
    // folder cleared for the next test.
    ~MacroAssignDialogTest() override {
        dialog.reset();
        CAppPaths::SetProgramFolderForTesting(QString());
    }
    // The factory is asked for kind 4 and SetOwner gets the same widget and number; setup is then
    // shown and made the active window.
    void SetUp() override {
        ASSERT_TRUE(t.Open());
        dialog = CMacroAssignDialog::Factory(&lang, t.db)(4, &setup);
        ASSERT_NE(dialog, nullptr);
        dialog->SetOwner(&setup, 4);
        dialog->Widget()->move(24, 125);
        setup.show();
        QApplication::setActiveWindow(&setup);
    }
    // The static_cast rests on the factory building a CMacroAssignDialog for kind 4.
    CMacroAssignDialog* Dialog() { return static_cast<CMacroAssignDialog*>(dialog->Widget()); }
    CBitmapBtn* ModeButton() {
        return Dialog()->findChild<CBitmapBtn*>(QStringLiteral("playModeButton"));
    }
    // Sends the WM_COMMAND a menu choice would, with id 1001 + mode, e.g. 1002 for mode 1.
    void ChooseMode(int mode) {
        gm::SendMessage(Dialog(), gm::WM_COMMAND, static_cast<quintptr>(1001 + mode), 0);
    }
    // Clearing first makes the empty-string case leave the edit empty rather than holding the old
    // value.
    void TypeCount(const QString& text) {
        CBmpEdit* edit = Dialog()->CountEdit();
        edit->selectAll();
        edit->del();
        QTest::keyClicks(edit, text);
    }

    CTestDatabase t;
    CLanguage lang;
    QWidget setup;
    std::unique_ptr<ISetupSubDialog> dialog;
};

// Kinds 0 to 9 are tried; only kind 4 yields a dialog, whose widget is a child of setup and whose
// record names button 4.
TEST_F(MacroAssignDialogTest, TheFactoryMakesOnlyTheMacroKind) {
    SetupSubDialogFactory factory = CMacroAssignDialog::Factory(&lang, t.db);
    for (int kind = 0; kind <= 9; ++kind) {
        std::unique_ptr<ISetupSubDialog> d = factory(kind, &setup);
        EXPECT_EQ(d != nullptr, kind == 4) << kind;
        if (d != nullptr) {
            EXPECT_EQ(d->Widget()->parentWidget(), &setup);
            EXPECT_EQ(d->Record().iButton, 4);
        }
    }
}

// The order 1, 0, 2, 3, 1 leaves mode 1 and comes back to it, so the count edit is seen turning
// off and on again; the caption number is 96 + mode, e.g. 97 for mode 1.
TEST_F(MacroAssignDialogTest, OnlyModeOneEnablesTheCountAndEachModeShowsItsName) {
    for (int mode : {1, 0, 2, 3, 1}) {
        ChooseMode(mode);
        EXPECT_EQ(ModeButton()->GetCaption(), lang.String(96 + mode)) << mode;
        EXPECT_EQ(Dialog()->CountEdit()->isEnabled(), mode == 1) << mode;
        EXPECT_EQ(dialog->Record().iMode, mode);
    }
}

struct CountCase {
    const char* typed;
    int count;
};

class RepeatCount : public MacroAssignDialogTest,
                    public ::testing::WithParamInterface<CountCase> {};

// Worked numbers from the cases: "0" and an empty edit give 1, "300" and "99999999" give 255, and
// values inside 1 to 255 stay as typed; the record and RepeatCount must agree.
TEST_P(RepeatCount, IsClampedToOneTo255) {
    ChooseMode(1);
    TypeCount(QString::fromLatin1(GetParam().typed));
    EXPECT_EQ(dialog->Record().iCount, GetParam().count) << GetParam().typed;
    EXPECT_EQ(Dialog()->RepeatCount(), GetParam().count);
}

INSTANTIATE_TEST_SUITE_P(Typed, RepeatCount,
                         ::testing::Values(CountCase{"0", 1}, CountCase{"1", 1}, CountCase{"2", 2},
                                           CountCase{"254", 254}, CountCase{"255", 255},
                                           CountCase{"300", 255}, CountCase{"99999999", 255},
                                           CountCase{"", 1}));

// A record whose count was never set shows 2 in mode 1; IDs, pID and keyID pass through SetRecord
// and Record unchanged.
TEST_F(MacroAssignDialogTest, AnUntouchedCountIsTwo) {
    ButtonAssignment r;
    r.IDs = 11;
    r.pID = 3;
    r.keyID = 5;
    dialog->SetRecord(r);
    ChooseMode(1);
    EXPECT_EQ(Dialog()->CountEdit()->text(), QStringLiteral("2"));
    const ButtonAssignment back = dialog->Record();
    EXPECT_EQ(back.iCount, 2);
    EXPECT_EQ(back.IDs, 11);
    EXPECT_EQ(back.pID, 3);
    EXPECT_EQ(back.keyID, 5);
}

// Refresh shows the record given to SetRecord: a count of 300 is shown as 255 and the record
// itself is clamped, while byID stays 9.
TEST_F(MacroAssignDialogTest, RefreshShowsTheRecord) {
    ButtonAssignment r;
    r.iButton = 4;
    r.keyName = r.byString = QStringLiteral("Burst");
    r.byVKey = r.byID = 9;
    r.iMode = 1;
    r.iCount = 300;
    dialog->SetRecord(r);
    dialog->Refresh(1001);
    EXPECT_EQ(Dialog()->findChild<CBitmapBtn*>(QStringLiteral("macroNameButton"))->GetCaption(),
              QStringLiteral("Burst"));
    EXPECT_EQ(ModeButton()->GetCaption(), lang.String(97));
    EXPECT_TRUE(Dialog()->CountEdit()->isEnabled());
    EXPECT_EQ(Dialog()->CountEdit()->text(), QStringLiteral("255"));
    EXPECT_EQ(dialog->Record().iCount, 255);
    EXPECT_EQ(dialog->Record().byID, 9);
}

// Two macros exist, one from Create and one with id 7 inserted by SQL; the record names "Macro
// 001" with id 1, which the list selects as row 0 on opening.
TEST_F(MacroAssignDialogTest, ChoosingAMacroFillsTheRecord) {
    CMacroStore store(t.db);
    ASSERT_GT(store.Create(QStringLiteral("Macro 001")), 0);
    ASSERT_TRUE(t.Exec("insert into imacro(ID,userid,macroname,action,macrolen,datatime) "
                       "values(7,1,'Macro 002',0,0,now())"));
    ButtonAssignment r;
    r.iButton = 4;
    r.keyName = r.byString = QStringLiteral("Macro 001");
    r.byVKey = r.byID = 1;
    dialog->SetRecord(r);
    dialog->Refresh(1001);
    auto* name = Dialog()->findChild<CBitmapBtn*>(QStringLiteral("macroNameButton"));
    QTest::mouseClick(name, Qt::LeftButton);
    ASSERT_TRUE(Dialog()->IsListOpen());
    COwnerListBox* list = Dialog()->MacroList();
    ASSERT_EQ(list->count(), 2);
    // While the list is open the count edit is hidden; choosing a macro shows it again.
    EXPECT_FALSE(Dialog()->CountEdit()->isVisible());
    // Opening the list changes nothing: the record's macro is selected.
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(dialog->Record().byID, 1);
    const QPoint itemAt = list->visualItemRect(list->item(1)).center();
    // The single click selects row 1 and the double click picks it and closes the list; the record
    // then takes the name into keyName and byString and id 7 into byVKey and byID.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, itemAt);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, itemAt);
    EXPECT_FALSE(Dialog()->IsListOpen());
    const ButtonAssignment back = dialog->Record();
    EXPECT_EQ(back.keyName, QStringLiteral("Macro 002"));
    EXPECT_EQ(back.byString, QStringLiteral("Macro 002"));
    EXPECT_EQ(back.byVKey, 7);
    EXPECT_EQ(back.byID, 7);
    EXPECT_EQ(name->GetCaption(), QStringLiteral("Macro 002"));
    EXPECT_TRUE(Dialog()->CountEdit()->isVisible());
}

// With no macros stored the list is empty, and closing it leaves the record's macro, id 4 and name
// "Gone", in place.
TEST_F(MacroAssignDialogTest, AnEmptyLibraryKeepsTheRecordsMacro) {
    ButtonAssignment r;
    r.iButton = 4;
    r.keyName = r.byString = QStringLiteral("Gone");
    r.byVKey = r.byID = 4;
    dialog->SetRecord(r);
    Dialog()->OpenList(true);
    EXPECT_EQ(Dialog()->MacroList()->count(), 0);
    Dialog()->OpenList(false);
    EXPECT_EQ(dialog->Record().byID, 4);
    EXPECT_EQ(dialog->Record().keyName, QStringLiteral("Gone"));
}

} // namespace

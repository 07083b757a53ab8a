// The insert dialog with the macro editor on a real database: a delay before
// or after the selected line, captured events before or after it, Cancel
// after a capture, and the action limit ending a capture by itself.
#include "CBmpEdit.h"
#include "CInsertCapturePage.h"
#include "CInsertDelayPage.h"
#include "CInsertMacroDialog.h"
#include "MacroPageFixture.h"
#include "MacroWord.h"

#include <ostream>
#include <string>

namespace {

using T = MacroEventType;
using MacroWord::MakeDelay;
using MacroWord::MakeEvent;

const uint32_t kPressA = MakeEvent(T::KeyDown, 0x41, 0);
const uint32_t kReleaseA = MakeEvent(T::KeyUp, 0x41, 1);
const uint32_t kPressB = MakeEvent(T::KeyDown, 0x42, 0);
const uint32_t kReleaseB = MakeEvent(T::KeyUp, 0x42, 1);
// The stored macro: row 0 a press, row 1 a 100 ms delay, row 2 the release; OpenDialog selects one
// of these rows before the dialog opens.
const std::vector<uint32_t> kStored{kPressA, MakeDelay(100), kReleaseA};

class InsertDialogTest : public MacroPageFixture {
protected:
    // Makes kStored the current macro, selects the given row and clicks the insert button; while
    // the dialog is open the record button is off. id is kept for the later LoadEvents calls.
    CInsertMacroDialog* OpenDialog(int selected) {
        id = MakeCurrent(QStringLiteral("Macro 001"), kStored);
        page->Lines()->setCurrentRow(selected);
        Click("insertButton");
        CInsertMacroDialog* d = page->InsertDialog();
        EXPECT_NE(d, nullptr);
        EXPECT_TRUE(d != nullptr && d->isVisible());
        EXPECT_FALSE(ButtonNamed("recordButton")->isEnabled());
        return d;
    }
    // Finds a button of the open dialog by object name; a missing one fails with its name and
    // returns null.
    CBitmapBtn* DialogButton(const char* name) {
        auto* b = page->InsertDialog()->findChild<CBitmapBtn*>(QString::fromLatin1(name));
        EXPECT_NE(b, nullptr) << name;
        return b;
    }
    int id = 0;
};

// kind is added to kKindMenuFirst to choose the insert kind, selected is the row picked first, and
// lines is the whole stored macro expected after OK.
struct DelayCase {
    std::string name;
    int kind;
    int selected;
    const char* typed; // null: the default value
    std::vector<uint32_t> lines;
};

// Gives gtest a readable name for each parameter instead of a byte dump.
void PrintTo(const DelayCase& c, std::ostream* os) {
    *os << c.name;
}

class InsertDelay : public InsertDialogTest, public ::testing::WithParamInterface<DelayCase> {};

// Worked from the cases: kind 0 on row 1 puts the delay in front of row 1, kind 1 puts it behind,
// and the default is 50 ms; typed text is in seconds, so "1.5" stores 1500 ms.
TEST_P(InsertDelay, PutsTheDelayAtOrAfterTheSelectedLine) {
    CInsertMacroDialog* d = OpenDialog(GetParam().selected);
    ASSERT_NE(d, nullptr);
    d->ChooseKind(CInsertMacroDialog::kKindMenuFirst + GetParam().kind);
    if (GetParam().typed != nullptr) {
        CBmpEdit* edit = d->DelayPage()->Edit();
        // Selecting all first makes the typed text replace the default value instead of being
        // added to it.
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(GetParam().typed));
    }
    QTest::mouseClick(DialogButton("insertOkButton"), Qt::LeftButton);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(store.LoadEvents(id), GetParam().lines);
    // After OK the insert button is unchecked, recording is allowed again and exactly one
    // announcement was recorded.
    EXPECT_EQ(ButtonNamed("insertButton")->GetCheck(), 0);
    EXPECT_TRUE(ButtonNamed("recordButton")->isEnabled());
    EXPECT_EQ(Announced().size(), 1u);
}

// In the last case 99999 s is far above the cap, so the stored delay is MacroWord::kMaxDelayMs,
// placed before row 0 by kind 0.
INSTANTIATE_TEST_SUITE_P(
    Kinds, InsertDelay,
    ::testing::Values(
        DelayCase{
            "kind 0, default", 0, 1, nullptr, {kPressA, MakeDelay(50), MakeDelay(100), kReleaseA}},
        DelayCase{
            "kind 1, default", 1, 1, nullptr, {kPressA, MakeDelay(100), MakeDelay(50), kReleaseA}},
        DelayCase{"kind 1 after the last line, typed",
                  1,
                  2,
                  "1.5",
                  {kPressA, MakeDelay(100), kReleaseA, MakeDelay(1500)}},
        DelayCase{"kind 0, over the cap",
                  0,
                  0,
                  "99999",
                  {MakeDelay(MacroWord::kMaxDelayMs), kPressA, MakeDelay(100), kReleaseA}}));

// Menu id 1004 gives insert kind 3 with the capture page shown, and 1001 brings the delay page
// back; captions are compared with language numbers, so the test follows whatever text the loaded
// language file gives.
TEST_F(InsertDialogTest, KindsChangeTheSubPageAndCaptions) {
    CInsertMacroDialog* d = OpenDialog(0);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(DialogButton("insertOkButton")->GetCaption(), lang.String(38));
    d->ChooseKind(1004);
    EXPECT_EQ(d->InsertKind(), 3);
    ASSERT_NE(d->CapturePage(), nullptr);
    EXPECT_TRUE(d->CapturePage()->isVisible());
    EXPECT_FALSE(d->DelayPage()->isVisible());
    EXPECT_EQ(DialogButton("insertKindButton")->GetCaption(), lang.String(104));
    EXPECT_EQ(DialogButton("insertOkButton")->GetCaption(), lang.String(51));
    d->ChooseKind(1001);
    EXPECT_TRUE(d->DelayPage()->isVisible());
    EXPECT_FALSE(d->CapturePage()->isVisible());
    EXPECT_EQ(DialogButton("insertOkButton")->GetCaption(), lang.String(53));
}

struct CaptureCase {
    std::string name;
    int kind;
    bool ok;
    std::vector<uint32_t> lines;
};

void PrintTo(const CaptureCase& c, std::ostream* os) {
    *os << c.name;
}

class InsertCapture : public InsertDialogTest, public ::testing::WithParamInterface<CaptureCase> {};

// Row 1, the delay, is selected; "events before" puts the captured B pair in front of it and
// "events after" behind it, and in the expected lines the capture carries a 50 ms delay between
// press and release.
TEST_P(InsertCapture, CapturedKeysGoInOrOut) {
    CInsertMacroDialog* d = OpenDialog(1);
    ASSERT_NE(d, nullptr);
    d->ChooseKind(CInsertMacroDialog::kKindMenuFirst + GetParam().kind);
    CInsertCapturePage* capture = d->CapturePage();
    ASSERT_NE(capture, nullptr);
    EXPECT_EQ(capture->Mode(), DelayMode::Fixed);
    auto* start = capture->findChild<CBitmapBtn*>(QStringLiteral("captureStartButton"));
    ASSERT_NE(start, nullptr);
    QTest::mouseClick(start, Qt::LeftButton);
    ASSERT_TRUE(page->IsInserting());
    // OK is disabled while capturing, so the capture must be stopped before it can be stored.
    EXPECT_FALSE(DialogButton("insertOkButton")->isEnabled());
    EXPECT_EQ(start->GetCaption(), lang.String(35));
    Press(Qt::Key_B, 5);
    Release(Qt::Key_B, 5);
    QTest::mouseClick(start, Qt::LeftButton); // Stop: not recorded
    EXPECT_FALSE(page->IsInserting());
    EXPECT_TRUE(DialogButton("insertOkButton")->isEnabled());
    // Nothing is stored before OK.
    EXPECT_EQ(store.LoadEvents(id), kStored);
    // Only here does the button decide the outcome: OK writes the captured lines, Cancel leaves
    // the stored macro as it was.
    QTest::mouseClick(DialogButton(GetParam().ok ? "insertOkButton" : "insertCancelButton"),
                      Qt::LeftButton);
    EXPECT_EQ(store.LoadEvents(id), GetParam().lines);
    // The page's words must match the database, so Cancel also drops the captured lines from the
    // page.
    EXPECT_EQ(page->Words(), GetParam().lines);
    EXPECT_EQ(ButtonNamed("insertButton")->GetCheck(), 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, InsertCapture,
                         ::testing::Values(CaptureCase{"events before",
                                                       2,
                                                       true,
                                                       {kPressA, kPressB, MakeDelay(50), kReleaseB,
                                                        MakeDelay(100), kReleaseA}},
                                           CaptureCase{"events after",
                                                       3,
                                                       true,
                                                       {kPressA, MakeDelay(100), kPressB,
                                                        MakeDelay(50), kReleaseB, kReleaseA}},
                                           CaptureCase{"cancel keeps the stored macro", 3, false,
                                                       kStored}));

// The macro starts with 24 press-release pairs, 48 words; with delays off the captured B pair
// brings it to 50, and the capture ends there without Stop, so the later C keys are not taken.
TEST_F(InsertDialogTest, TheLimitEndsACaptureWithoutStop) {
    std::vector<uint32_t> full;
    for (int i = 0; i < 24; ++i) {
        full.push_back(kPressA);
        full.push_back(kReleaseA);
    }
    id = MakeCurrent(QStringLiteral("Macro 001"), full);
    page->Lines()->setCurrentRow(0);
    Click("insertButton");
    CInsertMacroDialog* d = page->InsertDialog();
    ASSERT_NE(d, nullptr);
    d->ChooseKind(1004);
    auto* noDelay =
        d->CapturePage()->findChild<CBitmapBtn*>(QStringLiteral("captureNoDelayButton"));
    // No-delay mode keeps delay words out of the capture, so only the two B words count toward the
    // limit.
    QTest::mouseClick(noDelay, Qt::LeftButton);
    auto* start = d->CapturePage()->findChild<CBitmapBtn*>(QStringLiteral("captureStartButton"));
    QTest::mouseClick(start, Qt::LeftButton);
    ASSERT_TRUE(page->IsInserting());
    Press(Qt::Key_B);
    Release(Qt::Key_B);
    EXPECT_FALSE(page->IsInserting());
    EXPECT_FALSE(d->CapturePage()->Capturing());
    EXPECT_EQ(start->GetCheck(), 0);
    EXPECT_EQ(start->GetCaption(), lang.String(34));
    EXPECT_TRUE(DialogButton("insertOkButton")->isEnabled());
    Press(Qt::Key_C);
    Release(Qt::Key_C);
    QTest::mouseClick(DialogButton("insertOkButton"), Qt::LeftButton);
    std::vector<uint32_t> expected = full;
    // The capture page was chosen with 1004, kind 3, so the B pair lands right after row 0.
    expected.insert(expected.begin() + 1, {kPressB, kReleaseB});
    EXPECT_EQ(store.LoadEvents(id), expected);
}

// With no lines in the macro, clicking insert opens no dialog and leaves the button unchecked.
TEST_F(InsertDialogTest, InsertOnAnEmptyMacroDoesNothing) {
    MakeCurrent(QStringLiteral("Macro 001"), {});
    Click("insertButton");
    EXPECT_EQ(page->InsertDialog(), nullptr);
    EXPECT_EQ(ButtonNamed("insertButton")->GetCheck(), 0);
}

} // namespace

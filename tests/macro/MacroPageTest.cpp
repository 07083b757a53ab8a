// The macro editor on a real database, driven through its real widgets with
// QTest key and mouse events: recording in the three delay modes, clicks, the
// action limit, the macro library, line editing, and export and import.
#include "CBmpEdit.h"
#include "CInsertMacroDialog.h"
#include "CMacroFile.h"
#include "CMacroLines.h"
#include "CMessageEvent.h"
#include "CQuery.h"
#include "CSql.h"
#include "MacroPageFixture.h"
#include "MacroWord.h"

#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>

#include <ostream>
#include <string>

namespace {

using T = MacroEventType;
using MacroWord::MakeDelay;
using MacroWord::MakeEvent;

// Presses carry tag 0 and releases tag 1, as the recorder writes them. 0x01 is the code the page
// records for a plain left click.
const uint32_t kPressA = MakeEvent(T::KeyDown, 0x41, 0);
const uint32_t kReleaseA = MakeEvent(T::KeyUp, 0x41, 1);
const uint32_t kPressB = MakeEvent(T::KeyDown, 0x42, 0);
const uint32_t kReleaseB = MakeEvent(T::KeyUp, 0x42, 1);
const uint32_t kPressLeft = MakeEvent(T::ButtonDown, 0x01, 0);
const uint32_t kReleaseLeft = MakeEvent(T::ButtonUp, 0x01, 1);

class MacroPageTest : public MacroPageFixture {
protected:
    // Reads the Action and MacroLen columns of the imacro row directly, to check the counts the
    // page stores beside the events.
    std::pair<int, int> Counters(int id) {
        CQuery q(t.db, CSql::Format("select Action,MacroLen from imacro where ID=%d", id));
        q.BindInt();
        q.BindInt();
        EXPECT_TRUE(q.Fetch());
        return {q.Int(0), q.Int(1)};
    }
};

// One delay mode: its name, the button that selects it, and the lines the same typing must
// produce.
struct ModeCase {
    std::string name;
    const char* modeButton;
    std::vector<uint32_t> lines;
};

void PrintTo(const ModeCase& c, std::ostream* os) {
    *os << c.name;
}

class RecordingModes : public MacroPageTest, public ::testing::WithParamInterface<ModeCase> {};

// A pressed 40 ms after the start and held 120 ms (its auto-repeat in
// between), then B 30 ms later, held 70 ms.
TEST_P(RecordingModes, RecordsWhatIsTyped) {
    // The macro starts with one line, so the test can see that starting to record clears the list.
    const int id = MakeCurrent(QStringLiteral("Macro 001"), {kPressLeft});
    Click(GetParam().modeButton);
    Click("recordButton");
    ASSERT_TRUE(page->IsRecording());
    EXPECT_EQ(page->Lines()->count(), 0);
    // While recording, the list captures keys and New is disabled.
    EXPECT_TRUE(page->Lines()->CaptureFlag());
    EXPECT_FALSE(ButtonNamed("newButton")->isEnabled());
    Press(Qt::Key_A, 40);
    // A press with the auto-repeat flag set must add nothing. A second plain press of A without a
    // release is ignored too. In recorded mode A is held 60 + 10 + 50 = 120 ms, the gap to B is 30
    // ms and B is held 70 ms. The 40 ms before the first press is never recorded.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"), true);
    clock.AdvanceMs(60);
    QApplication::sendEvent(page->Lines(), &repeat);
    Press(Qt::Key_A, 10); // the same key again without a release: still held
    Release(Qt::Key_A, 50);
    Press(Qt::Key_B, 30);
    Release(Qt::Key_B, 70);
    // Stopping saves and announces the id exactly once. Action is 4 in every mode, while MacroLen
    // is the line count of that mode.
    Click("recordButton");
    EXPECT_FALSE(page->IsRecording());
    EXPECT_TRUE(ButtonNamed("newButton")->isEnabled());
    EXPECT_EQ(page->Words(), GetParam().lines);
    EXPECT_EQ(store.LoadEvents(id), GetParam().lines);
    EXPECT_EQ(Counters(id).first, 4);
    EXPECT_EQ(Counters(id).second, static_cast<int>(GetParam().lines.size()));
    EXPECT_EQ(Announced(), std::vector<quintptr>{static_cast<quintptr>(id)});
    EXPECT_TRUE(messages.texts.isEmpty());
}

// Fixed mode puts 50 ms between lines whatever the timing. Recorded mode keeps the measured times,
// and no-delay mode keeps only the events.
INSTANTIATE_TEST_SUITE_P(
    Modes, RecordingModes,
    ::testing::Values(ModeCase{"fixed",
                               "fixedButton",
                               {kPressA, MakeDelay(50), kReleaseA, MakeDelay(50), kPressB,
                                MakeDelay(50), kReleaseB}},
                      ModeCase{"recorded",
                               "recordedButton",
                               {kPressA, MakeDelay(120), kReleaseA, MakeDelay(30), kPressB,
                                MakeDelay(70), kReleaseB}},
                      ModeCase{
                          "no delay", "noDelayButton", {kPressA, kReleaseA, kPressB, kReleaseB}}));

// The recorded delays are the 20 ms hold of A, the 15 ms gap and the 45 ms hold of the button. The
// 5 ms before the first press is dropped, and the click that stops recording adds nothing.
TEST_F(MacroPageTest, ClickIsFourLinesAndTheRecordButtonIsNotRecorded) {
    const int id = MakeCurrent(QStringLiteral("Macro 001"), {});
    Click("recordedButton");
    Click("recordButton");
    Press(Qt::Key_A, 5);
    Release(Qt::Key_A, 20);
    // Nothing shows until the button comes up.
    clock.AdvanceMs(15);
    QWidget* vp = page->Lines()->viewport();
    const QPoint at(vp->width() / 2, vp->height() - 5);
    QTest::mousePress(vp, Qt::LeftButton, {}, at);
    // When the button goes down, only the three key lines are shown. The gap, button press, hold
    // and release appear together when it comes up.
    EXPECT_EQ(page->Lines()->count(), 3);
    clock.AdvanceMs(45);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, at);
    Click("recordButton");
    const std::vector<uint32_t> expected{kPressA,    MakeDelay(20), kReleaseA,   MakeDelay(15),
                                         kPressLeft, MakeDelay(45), kReleaseLeft};
    EXPECT_EQ(store.LoadEvents(id), expected);
}

// A left click with Shift held is stored as button code 0x05, the code named XBUTTON1, instead of
// 0x01.
TEST_F(MacroPageTest, ShiftClickCarriesTheShiftFlag) {
    const int id = MakeCurrent(QStringLiteral("Macro 001"), {});
    Click("noDelayButton");
    Click("recordButton");
    QWidget* vp = page->Lines()->viewport();
    QTest::mouseClick(vp, Qt::LeftButton, Qt::ShiftModifier, QPoint(10, vp->height() - 5));
    Click("recordButton");
    EXPECT_EQ(store.LoadEvents(id), (std::vector<uint32_t>{MakeEvent(T::ButtonDown, 0x05, 0),
                                                           MakeEvent(T::ButtonUp, 0x05, 1)}));
}

// While recording, Escape, Return, Delete and F1 are recorded keys, not shortcuts: the page stays
// visible. Each gives a press and a release, 8 lines with no delays. Escape is code 27 and Return
// is 13.
TEST_F(MacroPageTest, EscAndEnterAreRecordedAndCloseNothing) {
    const int id = MakeCurrent(QStringLiteral("Macro 001"), {});
    Click("noDelayButton");
    Click("recordButton");
    for (Qt::Key k : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Delete, Qt::Key_F1}) {
        Press(k);
        Release(k);
    }
    Click("recordButton");
    EXPECT_TRUE(page->isVisible());
    const std::vector<uint32_t> stored = store.LoadEvents(id);
    EXPECT_EQ(CMacroLines::CountActions(stored), 8);
    ASSERT_EQ(stored.size(), 8u);
    EXPECT_EQ(stored[0], MakeEvent(T::KeyDown, 27, 0));
    EXPECT_EQ(stored[2], MakeEvent(T::KeyDown, 13, 0));
}

// With no current macro, the record button springs back unchecked and recording never starts.
TEST_F(MacroPageTest, RecordWithoutACurrentMacroDoesNothing) {
    Click("recordButton");
    EXPECT_FALSE(page->IsRecording());
    EXPECT_EQ(ButtonNamed("recordButton")->GetCheck(), 0);
}

// How recording reaches the limit: ending on a key or on a click, the action count then stored,
// and the last line kept.
struct LimitCase {
    std::string name;
    bool endWithClick;
    int actions;
    uint32_t lastLine;
};

void PrintTo(const LimitCase& c, std::ostream* os) {
    *os << c.name;
}

class RecordingLimit : public MacroPageTest, public ::testing::WithParamInterface<LimitCase> {};

// 24 press/release pairs of A are 48 actions. When the 50th action is C's press, recording stops
// at once, so C's release is lost. When it is a click, both halves are kept and 51 actions are
// stored, ending with the button release. Either way there is a single announcement.
TEST_P(RecordingLimit, StopsByItselfAtTheLimit) {
    const int id = MakeCurrent(QStringLiteral("Macro 001"), {});
    Click("noDelayButton");
    Click("recordButton");
    for (int i = 0; i < 24; ++i) {
        Press(Qt::Key_A);
        Release(Qt::Key_A);
    }
    Press(Qt::Key_B); // the 49th action
    ASSERT_TRUE(page->IsRecording());
    if (GetParam().endWithClick) {
        ClickLines(5);
    } else {
        Press(Qt::Key_C);
        Release(Qt::Key_C); // the 50th action was a press: its release is lost
    }
    EXPECT_FALSE(page->IsRecording());
    EXPECT_EQ(ButtonNamed("recordButton")->GetCheck(), 0);
    // These keys come after recording stopped and must not reach the stored macro.
    Press(Qt::Key_D);
    Release(Qt::Key_D);
    const std::vector<uint32_t> stored = store.LoadEvents(id);
    EXPECT_EQ(Counters(id).first, GetParam().actions);
    ASSERT_FALSE(stored.empty());
    EXPECT_EQ(stored.back(), GetParam().lastLine);
    EXPECT_EQ(Announced().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Ends, RecordingLimit,
                         ::testing::Values(LimitCase{"key", false, 50,
                                                     MakeEvent(T::KeyDown, 0x43, 0)},
                                           LimitCase{"click", true, 51, kReleaseLeft}));

// With three numbered macros, New takes the next number, "Macro 004". It makes that macro current
// with no lines.
TEST_F(MacroPageTest, NewWithThreeMacrosCreatesMacro004AndMakesItCurrent) {
    for (int i = 1; i <= 3; ++i) {
        store.Create(CMacroStore::NewMacroName(i));
    }
    page->SelectMacro(store.List().front().id);
    Click("newButton");
    const std::vector<MacroEntry> all = store.List();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all.back().name, QStringLiteral("Macro 004"));
    EXPECT_EQ(page->CurrentMacro(), all.back().id);
    EXPECT_EQ(page->CurrentName(), QStringLiteral("Macro 004"));
    EXPECT_EQ(page->Lines()->count(), 0);
}

// Opening the list hides New and leaves the current macro and its lines as they were. Moving the
// list selection switches the page to Second and its stored lines. A double click on an entry
// closes the list.
TEST_F(MacroPageTest, TheMacroListChangesNothingUntilAnEntryIsChosen) {
    const int first = MakeCurrent(QStringLiteral("First"), {kPressA, kReleaseA});
    const int second = store.Create(QStringLiteral("Second"));
    store.Save(second, std::vector<uint32_t>{kPressB, MakeDelay(9), kReleaseB});
    page->SelectMacro(first);
    Click("nameButton");
    ASSERT_TRUE(page->IsListOpen());
    EXPECT_FALSE(ButtonNamed("newButton")->isVisible());
    EXPECT_EQ(page->CurrentMacro(), first);
    EXPECT_EQ(page->Words(), (std::vector<uint32_t>{kPressA, kReleaseA}));
    page->MacroList()->setCurrentRow(1);
    EXPECT_EQ(page->CurrentMacro(), second);
    EXPECT_EQ(page->CurrentName(), QStringLiteral("Second"));
    EXPECT_EQ(page->Words(), store.LoadEvents(second));
    const QPoint itemAt = page->MacroList()->visualItemRect(page->MacroList()->item(1)).center();
    QTest::mouseClick(page->MacroList()->viewport(), Qt::LeftButton, {}, itemAt);
    QTest::mouseDClick(page->MacroList()->viewport(), Qt::LeftButton, {}, itemAt);
    EXPECT_FALSE(page->IsListOpen());
    EXPECT_TRUE(ButtonNamed("newButton")->isVisible());
}

// The copy gets the "(copy)" suffix, the same lines and a new id.
TEST_F(MacroPageTest, CopyRenameAndDelete) {
    const int id = MakeCurrent(QStringLiteral("Macro 001"), {kPressA, MakeDelay(5), kReleaseA});
    page->CopyMacro();
    EXPECT_NE(page->CurrentMacro(), id);
    EXPECT_EQ(page->CurrentName(), QStringLiteral("Macro 001(copy)"));
    EXPECT_EQ(page->Words(), store.LoadEvents(id));
    const int copy = page->CurrentMacro();

    // The click goes to the page at the name field's position, not to the field itself.
    const QRect nameArea = page->NameEdit()->geometry();
    QTest::mouseClick(page, Qt::LeftButton, {}, nameArea.center());
    ASSERT_TRUE(page->IsRenaming());
    page->NameEdit()->selectAll();
    QTest::keyClicks(page->NameEdit(), QStringLiteral("Jump's"));
    // The typed quote is stored as typed.
    Click("upButton"); // a click outside takes the name
    EXPECT_FALSE(page->IsRenaming());
    EXPECT_EQ(page->CurrentName(), QStringLiteral("Jump's"));
    EXPECT_EQ(store.List().back(), (MacroEntry{copy, QStringLiteral("Jump's")}));

    // Deleting the macro leaves no current macro, no lines on the page and no stored lines for
    // that id.
    Click("deleteMacroButton");
    EXPECT_EQ(page->CurrentMacro(), 0);
    EXPECT_EQ(page->Lines()->count(), 0);
    EXPECT_EQ(store.List().size(), 1u);
    EXPECT_TRUE(store.LoadEvents(copy).empty());
}

// The row deleted and the row expected to be selected afterwards.
struct DeleteCase {
    int removed;
    int selected;
};

class DeleteLineRule : public MacroPageTest, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteLineRule, SelectsTheLineBeforeOrTheLast) {
    const std::vector<uint32_t> words{kPressA, MakeDelay(1), kReleaseA, MakeDelay(2),
                                      kPressB, MakeDelay(3), kReleaseB};
    const int id = MakeCurrent(QStringLiteral("Macro 001"), words);
    page->Lines()->setCurrentRow(GetParam().removed);
    Click("deleteLineButton");
    std::vector<uint32_t> left = words;
    left.erase(left.begin() + GetParam().removed);
    EXPECT_EQ(store.LoadEvents(id), left);
    EXPECT_EQ(page->Lines()->currentRow(), GetParam().selected);
}

// With six lines left, deleting row 0, 1 or 6 leaves row 5, the last, selected. Deleting row 2
// leaves row 1 selected.
INSTANTIATE_TEST_SUITE_P(Rows, DeleteLineRule,
                         ::testing::Values(DeleteCase{0, 5}, DeleteCase{1, 5}, DeleteCase{2, 1},
                                           DeleteCase{6, 5}));

// Up on row 1 swaps it with row 0 and saves. Up on the first row and Down on the last change
// nothing, so the two effective Downs carry the delay to row 2.
TEST_F(MacroPageTest, UpAndDownMoveTheSelectedLineAndSave) {
    const int id = MakeCurrent(QStringLiteral("Macro 001"), {kPressA, MakeDelay(1), kReleaseA});
    page->Lines()->setCurrentRow(1);
    Click("upButton");
    EXPECT_EQ(store.LoadEvents(id), (std::vector<uint32_t>{MakeDelay(1), kPressA, kReleaseA}));
    EXPECT_EQ(page->Lines()->currentRow(), 0);
    Click("upButton"); // the first line stays
    Click("downButton");
    Click("downButton");
    Click("downButton"); // the last line stays
    EXPECT_EQ(store.LoadEvents(id), (std::vector<uint32_t>{kPressA, kReleaseA, MakeDelay(1)}));
    EXPECT_EQ(page->Lines()->currentRow(), 2);
}

// Modify on a line that is not a delay springs back unchecked. On a delay it opens an editor
// showing seconds with three decimals. Typed 0.2509 truncates to 250 ms, which is stored on the
// second click, and the line text adds language text 37 after the value.
TEST_F(MacroPageTest, ModifyChangesADelayInPlace) {
    const int id = MakeCurrent(QStringLiteral("Macro 001"), {kPressA, MakeDelay(50), kReleaseA});
    page->Lines()->setCurrentRow(0);
    Click("modifyButton"); // not a delay: springs back
    EXPECT_FALSE(page->IsModifying());
    EXPECT_EQ(ButtonNamed("modifyButton")->GetCheck(), 0);
    page->Lines()->setCurrentRow(1);
    Click("modifyButton");
    ASSERT_TRUE(page->IsModifying());
    QLineEdit* edit = page->Lines()->Editor();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), QStringLiteral("0.050"));
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("0.2509"));
    Click("modifyButton");
    EXPECT_FALSE(page->IsModifying());
    EXPECT_EQ(store.LoadEvents(id), (std::vector<uint32_t>{kPressA, MakeDelay(250), kReleaseA}));
    EXPECT_EQ(page->Lines()->LineText(1), QStringLiteral("0.250 ") + lang.String(37));
}

// Modify starts on the delay at row 3. Typing B on the release at row 2 then changes the code of
// both that release and its press at row 0. Types, tags and both delays stay.
TEST_F(MacroPageTest, ModifyWithAKeyLineRewritesBothLinesOfThePair) {
    const int id =
        MakeCurrent(QStringLiteral("Macro 001"), {kPressA, MakeDelay(50), kReleaseA, MakeDelay(7)});
    page->Lines()->setCurrentRow(3);
    Click("modifyButton");
    ASSERT_TRUE(page->IsModifying());
    page->Lines()->setFocus();
    page->Lines()->setCurrentRow(2);
    Press(Qt::Key_B);
    Release(Qt::Key_B);
    Click("modifyButton");
    EXPECT_EQ(store.LoadEvents(id),
              (std::vector<uint32_t>{kPressB, MakeDelay(50), kReleaseB, MakeDelay(7)}));
}

// The trigger makes every insert into imacros fail, so saving after the line delete is refused.
// Exactly one message appears, the stored and shown lines stay as before, nothing is announced and
// SaveCount stays 0.
TEST_F(MacroPageTest, ARefusedSaveIsToldAndThePageShowsTheStoredLines) {
    const int id = MakeCurrent(QStringLiteral("Macro 001"), {kPressA, MakeDelay(5), kReleaseA});
    ASSERT_TRUE(t.Exec("create trigger stop before insert on imacros "
                       "begin select raise(abort,'stop'); end"));
    page->Lines()->setCurrentRow(1);
    Click("deleteLineButton");
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_FALSE(messages.texts.first().isEmpty());
    EXPECT_EQ(store.LoadEvents(id), (std::vector<uint32_t>{kPressA, MakeDelay(5), kReleaseA}));
    EXPECT_EQ(page->Words(), store.LoadEvents(id));
    EXPECT_TRUE(Announced().empty()) << "nothing is sent for a change that was not stored";
    EXPECT_EQ(page->SaveCount(), 0);
}

TEST_F(MacroPageTest, ExportThenImportRoundTripsEveryLine) {
    QTemporaryDir dir;
    // The words cover the maximum and a zero delay, a button pair, and a lone key-down with tag 2.
    const std::vector<uint32_t> words{
        kPressA,    MakeDelay(16777215), kReleaseA,    MakeDelay(0),
        kPressLeft, MakeDelay(3),        kReleaseLeft, MakeEvent(T::KeyDown, 0xA0, 2)};
    const int id = MakeCurrent(QStringLiteral("Macro 001"), words);
    files.savePath = dir.filePath(QStringLiteral("m.gmmacro"));
    // Export and import are started by command messages, so no menu is needed.
    gm::SendMessage(page, gm::WM_COMMAND, CMacroPage::CmdExport, 0);
    EXPECT_EQ(files.proposedSave, QStringLiteral("Macro 001.gmmacro"));
    ASSERT_TRUE(QFile::exists(files.savePath));

    files.openPath = files.savePath;
    // The file chooser answers with the file just written. Import adds a second macro with the
    // same name and words under a new id and makes it current. Counters gives 5 actions among 8
    // lines.
    gm::SendMessage(page, gm::WM_COMMAND, CMacroPage::CmdImport, 0);
    EXPECT_TRUE(messages.texts.isEmpty()) << qPrintable(messages.texts.join(QLatin1Char('\n')));
    ASSERT_EQ(store.List().size(), 2u);
    const MacroEntry imported = store.List().back();
    EXPECT_NE(imported.id, id);
    EXPECT_EQ(imported.name, QStringLiteral("Macro 001"));
    EXPECT_EQ(store.LoadEvents(imported.id), words);
    EXPECT_EQ(page->CurrentMacro(), imported.id);
    EXPECT_EQ(page->Words(), words);
    EXPECT_EQ(Counters(imported.id), std::make_pair(5, 8));
}

// A file to import: its bytes, where a null array means no file is written, the text id of the
// expected message, and the detail filled into it. A null detail stands for the file's path.
struct BadFileCase {
    std::string name;
    QByteArray text;
    int textId;
    QString detail;
};

void PrintTo(const BadFileCase& c, std::ostream* os) {
    *os << c.name;
}

class ImportRefusal : public MacroPageTest, public ::testing::WithParamInterface<BadFileCase> {};

// A refusal shows exactly one message and leaves both the library and the current lines untouched.
TEST_P(ImportRefusal, ADamagedFileIsRefusedWholeWithAMessage) {
    QTemporaryDir dir;
    MakeCurrent(QStringLiteral("Macro 001"), {kPressA, kReleaseA});
    files.openPath = dir.filePath(QStringLiteral("bad.gmmacro"));
    if (!GetParam().text.isNull()) {
        QFile f(files.openPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(GetParam().text);
    }
    gm::SendMessage(page, gm::WM_COMMAND, CMacroPage::CmdImport, 0);
    const QString detail = GetParam().detail.isNull() ? files.openPath : GetParam().detail;
    EXPECT_EQ(messages.texts, QStringList{lang.String(GetParam().textId).arg(detail)});
    EXPECT_EQ(store.List().size(), 1u);
    EXPECT_EQ(page->Words(), (std::vector<uint32_t>{kPressA, kReleaseA}));
}

// 52 key-down actions, one over the limit of 51.
QByteArray ManyActions() {
    QByteArray text = "gmouse-macro 1\nname Long\n";
    for (int i = 0; i < 52; ++i) {
        text += "key-down 65 0\n";
    }
    return text + "end 52\n";
}

INSTANTIATE_TEST_SUITE_P(
    Files, ImportRefusal,
    ::testing::Values(
        BadFileCase{"damaged line", "gmouse-macro 1\nname M\nkey-down 65 0\nkey-up 999 1\nend 2\n",
                    CMacroPage::TextDamagedFile, QStringLiteral("4")},
        BadFileCase{"not a macro file", "hello\n", CMacroPage::TextNotMacroFile, QString()},
        BadFileCase{"too many actions", ManyActions(), CMacroPage::TextTooManyActions,
                    QStringLiteral("51")},
        BadFileCase{"missing file", QByteArray(), 1479, QString()}));

} // namespace

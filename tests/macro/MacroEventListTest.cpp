// The event list with the macro rules: partner highlighting, capture flag,
// inline editor commits, and the skinned scroll bar.
#include "CAppPaths.h"
#include "CMacroListRules.h"
#include "COwnerListBox.h"
#include "CSkinScrollBar.h"
#include "ControlNotify.h"
#include "IMessageBox.h"
#include "MacroWord.h"
#include "MessageRecorder.h"
#include "Messages.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Answers every message box with IdOk without showing anything and keeps each text, so a test can
// check what was reported.
class RecordingMessageBox : public IMessageBox {
public:
    int Show(const QString& text, const QString&, Buttons) override {
        shown.append(text);
        return IdOk;
    }
    QStringList shown;
};

using MacroWord::MakeDelay;
using MacroWord::MakeEvent;

// Event words for the sample; kPressLeft has no release word in any of these tests, which leaves
// its line without a partner.
const quint32 kPressA = MakeEvent(MacroEventType::KeyDown, 0x41, 0);
const quint32 kReleaseA = MakeEvent(MacroEventType::KeyUp, 0x41, 1);
const quint32 kPressLeft = MakeEvent(MacroEventType::ButtonDown, 0x01, 0);

class OwnerListBoxTest : public ::testing::Test {
protected:
    // The list gets control id 7002 and the macro rules and reports to page, which records the
    // messages; the delay unit "s" is the suffix of every delay text checked below.
    void SetUp() override {
        CAppPaths::SetProgramFolderForTesting(QStringLiteral(GMOUSE_BIN_DIR));
        page.resize(400, 300);
        list = new COwnerListBox(&page, 7002, &messages, &CMacroListRules::Instance());
        list->setGeometry(10, 10, 200, 200);
        list->SetColors(16514043, 2693919, 9781603, 4796471);
        list->SetDelayUnit(QStringLiteral("s"));
        page.show();
    }
    // Clears the program folder so a later test does not see this one's.
    void TearDown() override { CAppPaths::SetProgramFolderForTesting(QString()); }

    // press A, 0.050 s, release A, press of the left button without release
    void AddSample() {
        list->AddLine(QStringLiteral("A"), kPressA);
        list->AddLine(CMacroListRules::Instance().DelayText(MakeDelay(50), QStringLiteral("s")),
                      MakeDelay(50));
        list->AddLine(QStringLiteral("A"), kReleaseA);
        list->AddLine(QStringLiteral("L"), kPressLeft);
    }
    // Rows for which IsHighlighted is true, in order.
    std::vector<int> Highlighted() const {
        std::vector<int> rows;
        for (int i = 0; i < list->count(); ++i) {
            if (list->IsHighlighted(i)) {
                rows.push_back(i);
            }
        }
        return rows;
    }

    MessageRecorder page;
    RecordingMessageBox messages;
    COwnerListBox* list = nullptr;
};

// AddLine returns the new row and selects it; InsertLine at 1 pushes the release to row 2. A
// selection change sends page a WM_COMMAND with LBN_SELCHANGE and id 7002, the list as sender.
TEST_F(OwnerListBoxTest, AddingALineSelectsIt) {
    EXPECT_EQ(list->AddLine(QStringLiteral("A"), kPressA), 0);
    EXPECT_EQ(list->AddLine(QStringLiteral("A"), kReleaseA), 1);
    EXPECT_EQ(list->InsertLine(1, QStringLiteral("d"), MakeDelay(5)), 1);
    EXPECT_EQ(list->CurrentLine(), 1);
    EXPECT_EQ(list->LineValue(2), kReleaseA);
    const auto cmds = page.Of(gm::WM_COMMAND);
    ASSERT_FALSE(cmds.empty());
    EXPECT_EQ(cmds.back().wParam, gm::MakeCommandWParam(7002, gm::LBN_SELCHANGE));
    EXPECT_TRUE(gm::IsSender(cmds.back().lParam, list));
}

struct HighlightCase {
    int select;
    std::vector<int> highlighted;
    int partner;
};

void PrintTo(const HighlightCase& c, std::ostream* os) {
    *os << "select line " << c.select;
}

class HighlightTest : public OwnerListBoxTest,
                      public ::testing::WithParamInterface<HighlightCase> {};

// The selected row gets one fill colour and its partner another; a line with no partner is its own
// partner, so only one colour is checked then.
TEST_P(HighlightTest, SelectionHighlightsTheLineAndItsPartner) {
    AddSample();
    list->setCurrentRow(GetParam().select);
    EXPECT_EQ(Highlighted(), GetParam().highlighted);
    EXPECT_EQ(list->PartnerLine(), GetParam().partner);
    EXPECT_EQ(list->LineFillColor(GetParam().select), QColor(0x63, 0x41, 0x95));
    if (GetParam().partner != GetParam().select) {
        EXPECT_EQ(list->LineFillColor(GetParam().partner), QColor(0x37, 0x30, 0x49));
    }
    EXPECT_TRUE(messages.shown.isEmpty());
}

// Worked through the sample: the press at row 0 finds its release at 2, row 2 finds 0, and the
// delay at 1 and the unreleased button press at 3 stand alone.
INSTANTIATE_TEST_SUITE_P(Lines, HighlightTest,
                         ::testing::Values(HighlightCase{1, {1}, 1},      // a delay: only itself
                                           HighlightCase{3, {3}, 3},      // press without release
                                           HighlightCase{0, {0, 2}, 2},   // press finds its release
                                           HighlightCase{2, {0, 2}, 0})); // release finds its press

// With two A pairs, the press at row 2 pairs with row 3 and the release at row 1 with row 0: the
// nearest match, not the first.
TEST_F(OwnerListBoxTest, PartnerIsTheNearestMatchingLine) {
    for (int i = 0; i < 2; ++i) {
        list->AddLine(QStringLiteral("A"), kPressA);
        list->AddLine(QStringLiteral("A"), kReleaseA);
    }
    list->setCurrentRow(2);
    EXPECT_EQ(list->PartnerLine(), 3);
    list->setCurrentRow(1);
    EXPECT_EQ(list->PartnerLine(), 0);
    // A type-5 entry (a stored row's list value) stands alone.
    list->AddLine(QStringLiteral("Profile"), 7 * 256 + 5);
    // AddLine selected the new line, so a highlight set of row 4 alone shows it found no partner.
    EXPECT_EQ(Highlighted(), std::vector<int>{4});
}

// With the capture flag on no row counts as highlighted and the pixels of rows 0 and 2 show the
// background; clearing the flag brings back the selection and partner colours.
TEST_F(OwnerListBoxTest, CaptureFlagDrawsNoSelectionColours) {
    AddSample();
    list->setCurrentRow(0);
    list->SetCaptureFlag(true);
    EXPECT_TRUE(Highlighted().empty());
    QImage img(list->viewport()->size(), QImage::Format_RGB32);
    list->viewport()->render(&img);
    const QColor background(0x1F, 0x1B, 0x29);
    for (int row : {0, 2}) {
        // Each row starts at row * kLineHeight; the sample point is one pixel below that and three
        // from the right edge.
        EXPECT_EQ(img.pixelColor(img.width() - 3, row * COwnerListBox::kLineHeight + 1), background)
            << row;
    }
    list->SetCaptureFlag(false);
    list->viewport()->render(&img);
    EXPECT_EQ(img.pixelColor(img.width() - 3, 1), QColor(0x63, 0x41, 0x95));
    EXPECT_EQ(img.pixelColor(img.width() - 3, 2 * COwnerListBox::kLineHeight + 1),
              QColor(0x37, 0x30, 0x49));
}

struct DelayCase {
    const char* typed;
    quint32 ms;
    const char* shown;
};

void PrintTo(const DelayCase& c, std::ostream* os) {
    *os << "typed " << c.typed;
}

class DelayEditTest : public OwnerListBoxTest, public ::testing::WithParamInterface<DelayCase> {};

// Row 1 is the sample's delay; the editor carries kEditId as controlId, and CommitEdit turns the
// typed seconds into milliseconds and rewrites the line text.
TEST_P(DelayEditTest, TypedSecondsAreStoredAsMilliseconds) {
    AddSample();
    list->setCurrentRow(1);
    list->OpenEditor(true);
    QLineEdit* edit = list->Editor();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->property("controlId").toInt(), COwnerListBox::kEditId);
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromLatin1(GetParam().typed));
    list->CommitEdit();
    EXPECT_EQ(list->LineValue(1), MakeDelay(GetParam().ms));
    EXPECT_EQ(MacroWord::DelayMs(list->LineValue(1)), GetParam().ms);
    EXPECT_EQ(list->LineText(1), QString::fromLatin1(GetParam().shown));
    EXPECT_FALSE(edit->isVisible());
    // The pair around it is untouched.
    EXPECT_EQ(list->LineValue(0), kPressA);
    EXPECT_EQ(list->LineValue(2), kReleaseA);
}

// Worked numbers: "0.0015" is 1.5 ms and stores 1, "0.0509" stores 50, so fractions of a
// millisecond are dropped; "65535" and larger cap at 0xFFFFFF ms, shown as 16777.215 s; text that
// is not a number or is negative stores 0.
INSTANTIATE_TEST_SUITE_P(
    Typed, DelayEditTest,
    ::testing::Values(DelayCase{"0.0015", 1, "0.001 s"}, DelayCase{"2", 2000, "2.000 s"},
                      DelayCase{"0.029", 29, "0.029 s"}, DelayCase{"0.0509", 50, "0.050 s"},
                      DelayCase{"65535", 0xFFFFFF, "16777.215 s"},
                      DelayCase{"99999999", 0xFFFFFF, "16777.215 s"},
                      DelayCase{"abc", 0, "0.000 s"}, DelayCase{"-3", 0, "0.000 s"}));

// Focus changes go through the event loop, so qWaitFor polls until the editor has focus and later
// until it hides after the list takes focus; by then the commit has run.
TEST_F(OwnerListBoxTest, EditorCommitsWhenItLosesTheFocus) {
    AddSample();
    list->setCurrentRow(1);
    QApplication::setActiveWindow(&page);
    list->OpenEditor(true);
    QLineEdit* edit = list->Editor();
    EXPECT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); }));
    edit->setText(QStringLiteral("2"));
    list->setFocus();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !edit->isVisible(); }));
    EXPECT_EQ(list->LineValue(1), MakeDelay(2000));
    EXPECT_EQ(list->LineText(1), QStringLiteral("2.000 s"));
}

// A key line's editor takes one character; SetEditValues gives the new press and release words and
// CommitEdit writes both into the pair, so row 0 still finds row 2 as partner.
TEST_F(OwnerListBoxTest, KeyEditRewritesBothLinesOfThePair) {
    AddSample();
    list->setCurrentRow(0);
    list->OpenEditor(true);
    EXPECT_EQ(list->Editor()->maxLength(), 1);
    const quint32 pressB = MakeEvent(MacroEventType::KeyDown, 0x42, 0);
    const quint32 releaseB = MakeEvent(MacroEventType::KeyUp, 0x42, 1);
    list->Editor()->setText(QStringLiteral("B"));
    list->SetEditValues(pressB, releaseB);
    list->CommitEdit();
    EXPECT_EQ(list->LineValue(0), pressB);
    EXPECT_EQ(list->LineValue(2), releaseB);
    EXPECT_EQ(list->LineText(0), QStringLiteral("B"));
    EXPECT_EQ(list->LineText(2), QStringLiteral("B"));
    EXPECT_EQ(list->CurrentLine(), 0);
    EXPECT_EQ(list->PartnerLine(), 2);
    EXPECT_TRUE(messages.shown.isEmpty());
}

// Without SetEditValues the commit changes the texts of the pair (row 0 now reads "Z" too) but
// keeps both words.
TEST_F(OwnerListBoxTest, KeyEditWithoutValuesKeepsTheWords) {
    AddSample();
    list->setCurrentRow(2);
    list->OpenEditor(true);
    list->Editor()->setText(QStringLiteral("Z"));
    list->CommitEdit();
    EXPECT_EQ(list->LineValue(0), kPressA);
    EXPECT_EQ(list->LineValue(2), kReleaseA);
    EXPECT_EQ(list->LineText(0), QStringLiteral("Z"));
}

// The left-button press at row 3 has no release, so the commit reports "FindDat  ERR" once and
// changes only that line's text, not its word.
TEST_F(OwnerListBoxTest, BrokenPairReportsFindDatErrAndChangesOnlyTheLine) {
    AddSample();
    list->setCurrentRow(3); // button press without release
    list->OpenEditor(true);
    list->Editor()->setText(QStringLiteral("R"));
    list->CommitEdit();
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("FindDat  ERR")});
    EXPECT_EQ(list->LineText(3), QStringLiteral("R"));
    EXPECT_EQ(list->LineValue(3), kPressLeft);
    EXPECT_EQ(list->LineText(0), QStringLiteral("A"));
}

// The string overload shows the editor only while the capture flag is set; it then holds the given
// name and sits 22 pixels right of the row's left edge.
TEST_F(OwnerListBoxTest, WideEditorOpensOnlyWhileCapturing) {
    AddSample();
    list->setCurrentRow(0);
    list->OpenEditor(QStringLiteral("Left Shift"));
    EXPECT_TRUE(list->Editor() == nullptr || !list->Editor()->isVisible());
    list->SetCaptureFlag(true);
    list->OpenEditor(QStringLiteral("Left Shift"));
    ASSERT_NE(list->Editor(), nullptr);
    EXPECT_TRUE(list->Editor()->isVisible());
    EXPECT_EQ(list->Editor()->text(), QStringLiteral("Left Shift"));
    EXPECT_EQ(list->Editor()->geometry().left(), list->visualItemRect(list->item(0)).left() + 22);
    EXPECT_EQ(list->Editor()->width(), 1552);
}

// Forty lines are enough to show the list's scroll bar; the skin bar is a child of page laid over
// the real bar in page coordinates, lets mouse events through, follows a move of the list and
// hides with it.
TEST_F(OwnerListBoxTest, SkinScrollBarCoversTheListsBarAndFollowsIt) {
    for (int i = 0; i < 40; ++i) {
        list->AddLine(QStringLiteral("A"), kPressA);
    }
    CSkinScrollBar* skin = list->SkinScrollBar();
    ASSERT_NE(skin, nullptr);
    EXPECT_TRUE(skin->HasImages());
    QScrollBar* bar = list->verticalScrollBar();
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar->isVisible(); }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return skin->isVisible(); }));
    EXPECT_EQ(skin->geometry(), QRect(bar->mapTo(&page, QPoint(0, 0)), bar->size()));
    EXPECT_TRUE(skin->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(skin->parentWidget(), &page);
    list->move(30, 30);
    EXPECT_EQ(skin->geometry(), QRect(bar->mapTo(&page, QPoint(0, 0)), bar->size()));
    list->hide();
    EXPECT_FALSE(skin->isVisible());
}

} // namespace

// The Setup dialog and its key, launch and list dialogs driven directly,
// offscreen on a real database: the category menu, the key capture, the
// launch targets, and the tables behind them.
#include "AssignFixture.h"
#include "CBmpEdit.h"
#include "CItemListDialog.h"
#include "CKeyNames.h"
#include "CQtVirtualKey.h"
#include "CSetKeyDialog.h"
#include "CSetLaunchDialog.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>

namespace {

// Fixture that builds Setup dialogs directly, without a page, so each test picks the record and
// key the dialog starts from.
class SetupDialogTest : public AssignFixture {
protected:
    // A Setup dialog for key `keyID` holding `record`, shown (not modal).
    std::unique_ptr<CSetupDialog> Open(const ButtonAssignment& record, int keyID) {
        // Shown rather than executed, so the test keeps control and can check result() and
        // isVisible afterwards; the owner widget is the parent.
        auto d = std::make_unique<CSetupDialog>(Services(), record, keyID, &owner);
        d->show();
        return d;
    }
    template <typename T> static T* Sub(CSetupDialog& d) {
        // Gives nullptr both when there is no sub-dialog (Disabled, or a kind no dialog is made
        // for) and when the widget is of another type.
        return d.SubDialog() != nullptr ? qobject_cast<T*>(d.SubDialog()->Widget()) : nullptr;
    }
};

TEST_F(SetupDialogTest, TheCategoryMenuOffersTheTenKindsAndOpensOnTheRecordsKind) {
    // Key 4 stores a Dpi function, so the dialog opens on Dpi with caption string 59; command 1008
    // then picks Media, whose caption is string 63.
    auto d = Open(Stored(4), 4);
    EXPECT_EQ(d->CurrentKind(), int(FunctionKind::Dpi));
    EXPECT_EQ(d->CategoryButton()->GetCaption(), lang.String(59));
    // `offered` holds the command ids the category menu listed, ten from 1001 to 1010.
    const QList<int> offered = ChooseFromMenu(d.get(), d->CategoryButton(), 1008);
    EXPECT_EQ(offered, QList<int>({1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010}));
    EXPECT_EQ(d->CurrentKind(), int(FunctionKind::Media));
    EXPECT_EQ(d->CategoryButton()->GetCaption(), lang.String(63));
    ASSERT_NE(d->SubDialog(), nullptr);
    // The new sub-dialog sits at a fixed place inside the Setup dialog and carries the key id and
    // the record IDs of the dialog it belongs to.
    EXPECT_EQ(d->SubDialog()->Widget()->geometry(), QRect(24, 125, 386, 247));
    EXPECT_EQ(d->SubDialog()->Record().keyID, 4);
    EXPECT_EQ(d->SubDialog()->Record().IDs, Stored(4).IDs);
}

// Esc and both Enter keys leave the dialog open with result 0, so only its buttons end it.
TEST_F(SetupDialogTest, EscAndEnterDoNotCloseIt) {
    auto d = Open(Stored(3), 3);
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
        QTest::keyClick(d.get(), key);
        EXPECT_TRUE(d->isVisible()) << key;
        EXPECT_EQ(d->result(), 0) << key;
    }
}

// Choosing any category, even the current one, deletes the old sub-dialog (the QPointer goes null)
// and leaves exactly one list dialog; Disabled leaves none, nor any CSubDialogPage child.
TEST_F(SetupDialogTest, EveryCategoryMakesAFreshDialogOfItsOwn) {
    auto d = Open(Stored(2), 2);
    QPointer<QWidget> before = d->SubDialog()->Widget();
    ChooseCategory(*d, int(FunctionKind::Mouse)); // the same kind again: made afresh
    EXPECT_TRUE(before.isNull());
    ASSERT_NE(d->SubDialog(), nullptr);
    EXPECT_EQ(d->findChildren<CItemListDialog*>().size(), 1);
    ChooseCategory(*d, int(FunctionKind::Disabled));
    EXPECT_EQ(d->SubDialog(), nullptr);
    EXPECT_TRUE(d->findChildren<CSubDialogPage*>().isEmpty());
    ChooseCategory(*d, int(FunctionKind::Macro)); // no dialog given for it
    EXPECT_EQ(d->SubDialog(), nullptr);
}

TEST_F(SetupDialogTest, AShortcutRecordShowsItsItem) {
    // A Shortcut record with iClick 4 opens the list on the item captioned string 1100, and the
    // list offers nine items.
    ButtonAssignment r = Stored(6);
    r.iButton = int(FunctionKind::Shortcut);
    r.iClick = 4;
    auto d = Open(r, 6);
    auto* list = Sub<CItemListDialog>(*d);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Selector()->GetCaption(), lang.String(1100));
    EXPECT_EQ(list->MenuItems().size(), 9u);
    // An item command past the list changes nothing.
    ChooseFromMenu(list, list->Selector(), 1004);
    // iClick reads 3 both after the command past the list and after Refresh(1020), so neither
    // moves the selection.
    EXPECT_EQ(list->Record().iClick, 3);
    list->Refresh(1020);
    EXPECT_EQ(list->Record().iClick, 3);
}

// One key press per row: the caption expected, the virtual key, the number of captures, and codeVk
// when the device code belongs to a sided key such as 160 for left Shift.
struct KeyCase {
    const char* name;
    std::function<void(QWidget*)> press;
    QString shown;
    int vk;
    int captures;
    int codeVk = 0; // whose device code byID holds (0: vk)
};

TEST_F(SetupDialogTest, TheKeyDialogCapturesEveryKeyOnceAndStaysOpen) {
    // Builds a press-and-release of one key, with optional modifiers, to be run against the key
    // box.
    const auto click = [](Qt::Key key, Qt::KeyboardModifiers mods = {}) {
        return [=](QWidget* w) { QTest::keyClick(w, key, mods); };
    };
    // A modifier alone stores the generic vk (16, 17, 18) with the device code of its left-sided
    // key; a key pressed with a modifier counts two captures and keeps only the key's name; Print
    // Screen is captured even when only its release arrives.
    const KeyCase cases[] = {
        {"left Shift", click(Qt::Key_Shift), QStringLiteral(" Shift "), 16, 1, 160},
        {"left Ctrl", click(Qt::Key_Control), QStringLiteral(" Ctrl "), 17, 1, 162},
        {"left Alt", click(Qt::Key_Alt), QStringLiteral(" Alt "), 18, 1, 164},
        {"Ctrl then C", click(Qt::Key_C, Qt::ControlModifier), QStringLiteral("C"), 67, 2},
        {"Alt+X", click(Qt::Key_X, Qt::AltModifier), QStringLiteral("X"), 88, 2},
        {"Esc", click(Qt::Key_Escape), QStringLiteral("Esc"), 27, 1},
        {"Enter", click(Qt::Key_Return), QStringLiteral("Enter"), 13, 1},
        {"Delete", click(Qt::Key_Delete), QStringLiteral("Delete"), 46, 1},
        {"F1", click(Qt::Key_F1), QStringLiteral("F1"), 112, 1},
        {"keypad 5", click(Qt::Key_5, Qt::KeypadModifier), QStringLiteral("Num_5"), 101, 1},
        {"keypad Enter", click(Qt::Key_Enter, Qt::KeypadModifier), QStringLiteral("Enter"), 13, 1},
        {"shifted 1", click(Qt::Key_Exclam, Qt::ShiftModifier), QStringLiteral("1"), 49, 2},
        {"Print Screen pressed and released", click(Qt::Key_Print), QStringLiteral("PrtScrn"), 44,
         1},
        {"Print Screen released only", [](QWidget* w) { QTest::keyRelease(w, Qt::Key_Print); },
         QStringLiteral("PrtScrn"), 44, 1},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh dialog per case, switched to the Key category, so counts and captions never
        // carry over between cases.
        auto d = Open(Stored(5), 5);
        ChooseCategory(*d, int(FunctionKind::Key));
        auto* key = Sub<CSetKeyDialog>(*d);
        ASSERT_NE(key, nullptr);
        // Input methods are off on the key box, so keys reach it as key events and not as composed
        // text.
        EXPECT_FALSE(key->KeyBox()->testAttribute(Qt::WA_InputMethodEnabled));
        c.press(key->KeyBox());
        const ButtonAssignment r = key->Record();
        EXPECT_EQ(r.keyName, c.shown);
        EXPECT_EQ(r.byString, c.shown);
        EXPECT_EQ(key->KeyBox()->text(), c.shown);
        EXPECT_EQ(r.byVKey, c.vk);
        EXPECT_EQ(r.byFun, 5);
        // byID is the device code of codeVk when one is given, else of vk: for left Shift that is
        // DeviceCode(160), not DeviceCode(16).
        EXPECT_EQ(r.byID, keys.DeviceCode(c.codeVk != 0 ? c.codeVk : c.vk));
        EXPECT_EQ(key->CaptureCount(), c.captures);
        // Capturing Esc or Enter neither closes nor accepts the Setup dialog.
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->result(), 0);
    }
    // The modifiers reach the mouse as the key pressed (left Shift, Ctrl, Alt).
    for (int vk : {160, 162, 164, 67}) {
        EXPECT_NE(keys.DeviceCode(vk), 0) << vk;
    }
}

// A stored Key record (iButton 1) opens with its name selected in the box; typing a then b leaves
// the name of the last key, B, not the typed letters.
TEST_F(SetupDialogTest, TypedTextNeverReplacesTheKeyNameAndAKeyRecordShowsSelected) {
    ButtonAssignment r = Stored(5);
    r.iButton = 1;
    r.keyName = r.byString = QStringLiteral("Page Down");
    r.byVKey = 34;
    auto d = Open(r, 5);
    auto* key = Sub<CSetKeyDialog>(*d);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->KeyBox()->text(), QStringLiteral("Page Down"));
    EXPECT_EQ(key->KeyBox()->selectedText(), QStringLiteral("Page Down"));
    QTest::keyClicks(key->KeyBox(), QStringLiteral("ab"));
    EXPECT_EQ(key->KeyBox()->text(), QStringLiteral("B"));
    // A key without a name: an empty caption, the code kept.
    key->Capture(42);
    EXPECT_EQ(key->Record().keyName, QString());
    EXPECT_EQ(key->Record().byVKey, 42);
}

TEST_F(SetupDialogTest, KeyNamesAndVirtualKeysFollowTheirTables) {
    // Name follows a fixed table: 0 gives NULL, unnamed codes such as 42, 124, 245 and 255 give an
    // empty string, and 108 gives 'Num_ ' with its trailing space.
    const std::pair<int, const char*> names[] = {
        {0, "NULL"},    {16, " Shift "},      {17, " Ctrl "},
        {18, " Alt "},  {33, "Page UP"},      {48, "0"},
        {90, "Z"},      {96, "Num_0"},        {105, "Num_9"},
        {108, "Num_ "}, {112, "F1"},          {123, "F12"},
        {124, ""},      {144, "Number Lock"}, {220, "\\"},
        {222, "'"},     {243, "Backward"},    {244, "Forward"},
        {245, ""},      {248, "Scroll Down"}, {42, ""},
        {255, ""},
    };
    for (const auto& [vk, name] : names) {
        EXPECT_EQ(CKeyNames::Name(vk, lang), QString::fromLatin1(name)) << vk;
    }
    // The mouse buttons read as the mouse function items.
    EXPECT_EQ(CKeyNames::Name(1, lang), lang.String(1005));
    EXPECT_EQ(CKeyNames::Name(2, lang), lang.String(1006));
    EXPECT_EQ(CKeyNames::Name(4, lang), lang.String(1007));
    // A Qt key, whether it came from the keypad, its native key symbol, and the virtual key
    // FromKey should give.
    struct Qk {
        int key;
        bool keypad;
        quint32 sym;
        int vk;
    };
    // The keypad flag splits 7 (55 against 103) and * (56 against 106); ; and : share 186; Meta
    // with the given symbol gives 92 while Super_L gives 91; an unknown key gives -1.
    const Qk keysTable[] = {
        {Qt::Key_A, false, 0, 65},         {Qt::Key_7, false, 0, 55},
        {Qt::Key_7, true, 0, 103},         {Qt::Key_Asterisk, true, 0, 106},
        {Qt::Key_Asterisk, false, 0, 56},  {Qt::Key_Semicolon, false, 0, 186},
        {Qt::Key_Colon, false, 0, 186},    {Qt::Key_Super_L, false, 0, 91},
        {Qt::Key_Meta, false, 0xffec, 92}, {Qt::Key_Menu, false, 0, 93},
        {Qt::Key_F12, false, 0, 123},      {Qt::Key_CapsLock, false, 0, 20},
        {Qt::Key_Print, false, 0, 44},     {Qt::Key_unknown, false, 0, -1},
    };
    for (const Qk& k : keysTable) {
        EXPECT_EQ(CQtVirtualKey::FromKey(k.key, k.keypad, k.sym), k.vk) << k.key;
    }
    // Key symbols: Shift_L, Shift_R, Control_R, Alt_R, ISO_Level3_Shift.
    const std::array<std::array<int, 3>, 8> sided{{{16, 0xffe1, 160},
                                                   {16, 0xffe2, 161},
                                                   {16, 0, 160},
                                                   {17, 0xffe4, 163},
                                                   {18, 0xffe9, 164},
                                                   {18, 0xffea, 165},
                                                   {18, 0xfe03, 165},
                                                   {65, 0xffe2, 65}}};
    // Sided turns a generic modifier vk into its left or right form by symbol; symbol 0 falls back
    // to left (16 gives 160), and a non-modifier such as 65 comes back unchanged even with a Shift
    // symbol.
    for (const auto& [vk, sym, expected] : sided) {
        EXPECT_EQ(CQtVirtualKey::Sided(vk, static_cast<quint32>(sym)), expected) << vk << sym;
    }
}

// One browse result: where the file lies, whether it is made and marked executable, the caption
// expected, whether the browse button shows it, and whether a message refuses it.
struct LaunchCase {
    const char* name;
    QString relative; // under the temporary folder; empty: nothing chosen
    bool create;
    bool executable;
    QString keyName; // expected; empty with `refused`
    bool browseCaption;
    bool refused;
};

TEST_F(SetupDialogTest, TheLaunchDialogKeepsTheChosenPathAndRefusesAMissingOne) {
    QTemporaryDir dir;
    // Captions are the file name in capitals; only the program and the .exe file also put it on
    // the browse button; a missing file brings message 1402 and the over-long path 1403; an empty
    // answer stores nothing.
    const LaunchCase cases[] = {
        {"a program", QStringLiteral("Tools/run-game"), true, true, QStringLiteral("RUN-GAME"),
         true, false},
        {"an .exe file", QStringLiteral("Games/Setup.exe"), true, false,
         QStringLiteral("SETUP.EXE"), true, false},
        {"a document", QStringLiteral("Docs/Notes.txt"), true, false, QStringLiteral("NOTES.TXT"),
         false, false},
        {"a missing file", QStringLiteral("Tools/gone"), false, false, QString(), false, true},
        {"a path too long to store whole",
         QStringLiteral("%1/%2/long-run").arg(QString(120, u'a'), QString(120, u'b')), true, true,
         QString(), false, true},
        {"cancelled", QString(), false, false, QString(), false, false},
    };
    for (const LaunchCase& c : cases) {
        SCOPED_TRACE(c.name);
        // files.answer is the path the browse click receives; an empty one plays the part of
        // cancelling.
        const QString path = c.relative.isEmpty() ? QString() : dir.filePath(c.relative);
        if (c.create) {
            QDir().mkpath(QFileInfo(path).absolutePath());
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.close();
            if (c.executable) {
                // ExeOwner marks a program whose name has no .exe ending.
                f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
            }
        }
        files.answer = path;
        // Cleared per case so the message count below covers this case only.
        messages.texts.clear();
        auto d = Open(Stored(7), 7);
        ChooseCategory(*d, int(FunctionKind::Launch));
        auto* launch = Sub<CSetLaunchDialog>(*d);
        ASSERT_NE(launch, nullptr);
        QTest::mouseClick(launch->BrowseButton(), Qt::LeftButton);
        // The file dialog is asked with the .exe filter first and all files second.
        EXPECT_EQ(files.filters.last(), QStringLiteral("Exe files(*.exe);;All files(*)"));
        const ButtonAssignment r = launch->Record();
        EXPECT_EQ(r.iButton, 6);
        EXPECT_EQ(r.iClick, 0);
        // A refused or cancelled choice leaves both strings empty; an accepted one keeps byString
        // as the full path.
        if (c.keyName.isEmpty()) {
            EXPECT_EQ(r.byString, QString());
            EXPECT_EQ(r.keyName, QString());
        } else {
            EXPECT_EQ(r.byString, path); // exactly as chosen
            EXPECT_EQ(r.keyName, c.keyName);
        }
        EXPECT_EQ(launch->BrowseButton()->GetCaption(), c.browseCaption ? c.keyName : QString());
        EXPECT_EQ(messages.texts.size(), c.refused ? 1 : 0);
        if (c.refused) {
            EXPECT_EQ(messages.texts.first(), lang.String(c.create ? 1403 : 1402));
        }
        // After browsing, the program option is checked and the web option clear.
        EXPECT_EQ(launch->ProgramOption()->GetCheck(), 1);
        EXPECT_EQ(launch->WebOption()->GetCheck(), 0);
    }
}

TEST_F(SetupDialogTest, AWebAddressIsStoredAsTypedAndShownAgain) {
    auto d = Open(Stored(7), 7);
    ChooseCategory(*d, int(FunctionKind::Launch));
    auto* launch = Sub<CSetLaunchDialog>(*d);
    ASSERT_NE(launch, nullptr);
    // Choosing the web option and typing stores iClick 1, the text as typed in byString and 'http'
    // as keyName.
    QTest::mouseClick(launch->WebOption(), Qt::LeftButton);
    QTest::keyClicks(launch->AddressBox(), QStringLiteral("Example.org/Page"));
    ButtonAssignment r = launch->Record();
    EXPECT_EQ(r.iClick, 1);
    EXPECT_EQ(r.byString, QStringLiteral("Example.org/Page"));
    EXPECT_EQ(r.keyName, QStringLiteral("http"));
    EXPECT_EQ(launch->ProgramOption()->GetCheck(), 0);
    EXPECT_EQ(launch->WebOption()->GetCheck(), 1);
    // Back to the program option: the address stays until a file is chosen.
    QTest::mouseClick(launch->ProgramOption(), Qt::LeftButton);
    EXPECT_EQ(launch->Record().byString, QStringLiteral("Example.org/Page"));
    EXPECT_EQ(launch->Record().iClick, 0);

    // Typing into the box alone chooses the web-address option too.
    auto typed = Open(Stored(7), 7);
    ChooseCategory(*typed, int(FunctionKind::Launch));
    auto* direct = Sub<CSetLaunchDialog>(*typed);
    ASSERT_NE(direct, nullptr);
    QTest::keyClicks(direct->AddressBox(), QStringLiteral("www.example.org"));
    EXPECT_EQ(direct->Record().iClick, 1);
    EXPECT_EQ(direct->Record().keyName, QStringLiteral("http"));
    EXPECT_EQ(direct->WebOption()->GetCheck(), 1);

    // Reopened: an address is shown in the box, one naming a program is not.
    const std::pair<QString, QString> shown[] = {
        {QStringLiteral("intranet/start"), QStringLiteral("intranet/start")},
        {QStringLiteral("x.org/tool.exe"), QString()}};
    // Each round reuses r from above with only byString, iButton and iClick set; both reopen on
    // the web option, but the box stays empty for the address ending in .exe.
    for (const auto& [stored, inBox] : shown) {
        r.byString = stored;
        r.iButton = 6;
        r.iClick = 1;
        auto again = Open(r, 7);
        auto* l = Sub<CSetLaunchDialog>(*again);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->AddressBox()->text(), inBox) << stored.toStdString();
        EXPECT_EQ(l->WebOption()->GetCheck(), 1);
    }
}

TEST_F(SetupDialogTest, DisabledOkGivesItemZeroAndTheCategoryCaption) {
    // Ok() on Disabled accepts at once: Result gives iClick 0 and caption string 65, while byVKey
    // 9 from the record survives.
    ButtonAssignment r = Stored(3);
    r.byVKey = 9;
    auto d = Open(r, 3);
    ChooseCategory(*d, int(FunctionKind::Disabled));
    d->Ok();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(d->Result().iClick, 0);
    EXPECT_EQ(d->Result().keyName, lang.String(65));
    EXPECT_EQ(d->Result().byString, lang.String(65));
    EXPECT_EQ(d->Result().byVKey, 9);
}

// The macro category's dialog (made by the macro subsystem): a stand-in that
// gives back the macro it was told to choose.
class ChosenMacroDialog : public QWidget, public ISetupSubDialog {
public:
    ChosenMacroDialog(QWidget* parent, int id, QString name)
        : QWidget(parent), m_id(id), m_name(std::move(name)) {}
    QWidget* Widget() override { return this; }
    void SetOwner(QWidget*, int) override {}
    void SetRecord(const ButtonAssignment& r) override { m_record = r; }
    void Refresh(int) override {}
    // Stamps the Macro kind, the given number and name over the record; an empty name or number 0
    // is what the test treats as no macro chosen.
    ButtonAssignment Record() const override {
        ButtonAssignment r = m_record;
        r.iButton = int(FunctionKind::Macro);
        r.keyName = r.byString = m_name;
        r.byVKey = r.byID = m_id;
        r.iCount = 2;
        return r;
    }

private:
    int m_id;
    QString m_name;
    ButtonAssignment m_record;
};

// OK on the macro category without a macro (an empty library, or the list
// never opened) would store a macro function that plays nothing under an
// empty caption: it is refused with a message and the dialog stays open.
TEST_F(SetupDialogTest, MacroOkNeedsAChosenMacro) {
    // Number 0 without a name, a number without a name, and both together; only the last is
    // accepted.
    struct Case {
        const char* name;
        int id;
        QString macroName;
        bool accepted;
    } cases[] = {
        {"nothing chosen", 0, QString(), false},
        {"a number without a name", 3, QString(), false},
        {"a macro chosen", 3, QStringLiteral("Macro 003"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.texts.clear();
        // `c` is captured by reference, which holds because the factory is replaced before the
        // next iteration.
        otherDialogs = [&c](int kind, QWidget* parent) -> std::unique_ptr<ISetupSubDialog> {
            if (kind != int(FunctionKind::Macro)) {
                return nullptr;
            }
            return std::make_unique<ChosenMacroDialog>(parent, c.id, c.macroName);
        };
        auto d = Open(Stored(5), 5);
        ChooseCategory(*d, int(FunctionKind::Macro));
        // Ok() is called directly, without the button; a refusal leaves result 0, the dialog
        // visible and message 1404 shown once.
        d->Ok();
        if (c.accepted) {
            EXPECT_EQ(d->result(), QDialog::Accepted);
            EXPECT_EQ(d->Result().byID, c.id);
            EXPECT_EQ(d->Result().keyName, c.macroName);
            EXPECT_TRUE(messages.texts.isEmpty());
        } else {
            EXPECT_EQ(d->result(), 0);
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(messages.texts, QStringList{lang.String(1404)});
        }
    }
}

} // namespace

#pragma once
// The world of the button pages and the Setup dialog in widget tests: a real
// profile database through the real ODBC stack with one profile, the real
// skins, language texts and key-code translation (US layout), an owner that
// records what a page announces, a count of every write to the profile's
// button rows (a trigger), and a file chooser and message box that answer as
// the test says.
#include "AssignServices.h"
#include "CAppPaths.h"
#include "CBitmapBtn.h"
#include "CExMenu.h"
#include "CKeyTranslator.h"
#include "CLanguage.h"
#include "CProfileStore.h"
#include "CSetupDialog.h"
#include "CSkinPage.h"
#include "CTestDatabase.h"
#include "CXkbKeyLayout.h"
#include "IFileDialogs.h"
#include "IMessageBox.h"
#include "MessageRecorder.h"
#include "Messages.h"
#include "WhileOpen.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

class AnswerFiles : public IFileDialogs {
public:
    QString SaveFileName(QWidget*, const QString&, const QString&) override { return {}; }
    QString OpenFileName(QWidget*, const QString&, const QString& filter) override {
        filters.append(filter);
        return answer;
    }
    QString answer;
    QStringList filters;
};

class RecordMessages : public IMessageBox {
public:
    int Show(const QString& text, const QString&, Buttons) override {
        texts.append(text);
        return IdOk;
    }
    QStringList texts;
};

class AssignFixture : public ::testing::Test {
protected:
    AssignFixture() : store(t.db), layout(CXkbKeyLayout::FromNames("us")), keys(layout.get()) {
        CAppPaths::SetProgramFolderForTesting(QStringLiteral(GMOUSE_BIN_DIR));
        lang.Load(QStringLiteral(GMOUSE_BIN_DIR), QStringLiteral("en"));
        owner.resize(900, 500);
    }
    ~AssignFixture() override { CAppPaths::SetProgramFolderForTesting(QString()); }

    void SetUp() override {
        ASSERT_TRUE(t.Open());
        pid = store.AddProfile(QStringLiteral("Buttons"), 0, {});
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(t.Exec("create table button_writes(keyid integer)"));
        ASSERT_TRUE(t.Exec("create trigger button_written after update on iprofs_button "
                           "begin insert into button_writes values(new.keyID); end"));
    }

    AssignServices Services() {
        AssignServices s;
        s.language = &lang;
        s.store = &store;
        s.deviceKeyCode = [this](int vk) { return keys.DeviceCode(vk); };
        s.fileDialogs = &files;
        s.messageBox = &messages;
        s.otherDialogs = otherDialogs;
        s.pause = [this](int ms) {
            pauses.push_back(ms);
            pausedAfterWrites.push_back(Writes().size());
        };
        s.tellFailure = [this](quint64 before) { told.push_back(before); };
        return s;
    }

    // Sets columns of a key's row outside the program ("iButton=2,iClick=0").
    void SetStored(int keyID, const QString& assignments) {
        ASSERT_TRUE(t.Exec(QStringLiteral("update iprofs_button set %1 where pID=%2 and keyID=%3")
                               .arg(assignments)
                               .arg(pid)
                               .arg(keyID)));
        ASSERT_TRUE(t.Exec("delete from button_writes"));
    }
    // Gives key keyID the primary click (or takes it away) outside the program.
    void SetPrimary(int keyID, bool primary) {
        SetStored(keyID, primary ? QStringLiteral("iButton=2,iClick=0,byFun=1,keyName='Left'")
                                 : QStringLiteral("iButton=2,iClick=1,byFun=2,keyName='Right'"));
    }
    ButtonAssignment Stored(int keyID) {
        for (const ButtonAssignment& r :
             keyID <= 7 ? store.LoadMainButtons(pid) : store.LoadSideButtons(pid)) {
            if (r.keyID == keyID) {
                return r;
            }
        }
        ADD_FAILURE() << "no row for key " << keyID;
        return {};
    }
    // The keys written since the start or the last SetStored, in order.
    std::vector<int> Writes() {
        std::vector<int> out;
        const QString all = t.Scalar("select group_concat(keyid, ',') from button_writes");
        for (const QString& k : all.split(u',', Qt::SkipEmptyParts)) {
            out.push_back(k.toInt());
        }
        return out;
    }
    // What the page announced to its owner (wParam of each MSG_SETTINGS_STORED).
    std::vector<quintptr> Announced() { return owner.WParamsOf(gm::MSG_SETTINGS_STORED); }
    // Clicks `button` of `page` and chooses `id` from the menu it opens;
    // returns the ids the menu offered.
    static QList<int> ChooseFromMenu(CSkinPage* page, CBitmapBtn* button, int id) {
        QList<int> offered;
        if (button == nullptr) {
            ADD_FAILURE() << "no menu button";
            return offered;
        }
        WhileOpen([&] { QTest::mouseClick(button, Qt::LeftButton); },
                  [&] {
                      CExMenu* m = page->ActiveMenu();
                      if (m == nullptr) {
                          ADD_FAILURE() << "no menu";
                          return;
                      }
                      offered = m->ItemIds();
                      if (!m->ChooseId(id)) {
                          m->close();
                      }
                  });
        return offered;
    }
    // Chooses category kind k in an open Setup dialog through its menu.
    static void ChooseCategory(CSetupDialog& d, int kind) {
        ChooseFromMenu(&d, d.CategoryButton(), CSetupDialog::kFirstCategory + kind);
    }
    static void Click(QWidget* parent, const char* name) {
        auto* b = parent->findChild<CBitmapBtn*>(QLatin1String(name));
        if (b == nullptr) {
            ADD_FAILURE() << "no button " << name;
            return;
        }
        QTest::mouseClick(b, Qt::LeftButton);
    }

    CTestDatabase t;
    CProfileStore store;
    CLanguage lang;
    std::unique_ptr<CXkbKeyLayout> layout;
    CKeyTranslator keys;
    AnswerFiles files;
    RecordMessages messages;
    SetupSubDialogFactory otherDialogs;
    MessageRecorder owner;
    int pid = 0;
    std::vector<int> pauses;
    std::vector<size_t> pausedAfterWrites;
    std::vector<quint64> told;
};

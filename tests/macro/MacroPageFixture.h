#pragma once
// The macro editor in widget tests: a real profile database through the real
// ODBC stack, the real skins and English texts, an owner that records what
// the page announces, a clock the test moves, file choosers that answer with
// prepared paths, and message boxes that record their texts.
#include "CAppPaths.h"
#include "CBitmapBtn.h"
#include "CLanguage.h"
#include "CMacroPage.h"
#include "CMacroStore.h"
#include "COwnerListBox.h"
#include "CTestDatabase.h"
#include "IFileDialogs.h"
#include "IMacroClock.h"
#include "MacroMessages.h"
#include "MessageRecorder.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

class ManualClock : public IMacroClock {
public:
    qint64 NowNs() const override { return ns; }
    void AdvanceMs(qint64 ms) { ns += ms * 1000000; }
    qint64 ns = 1000000000;
};

class PreparedFiles : public IFileDialogs {
public:
    QString SaveFileName(QWidget*, const QString& proposed, const QString&) override {
        proposedSave = proposed;
        return savePath;
    }
    QString OpenFileName(QWidget*, const QString&, const QString&) override { return openPath; }
    QString savePath;
    QString openPath;
    QString proposedSave;
};

class MacroPageFixture : public ::testing::Test {
protected:
    MacroPageFixture() {
        CAppPaths::SetProgramFolderForTesting(QStringLiteral(GMOUSE_BIN_DIR));
        lang.Load(QStringLiteral(GMOUSE_BIN_DIR), QStringLiteral("en"));
        owner.resize(900, 560);
    }
    ~MacroPageFixture() override {
        delete page;
        CAppPaths::SetProgramFolderForTesting(QString());
    }

    void SetUp() override {
        ASSERT_TRUE(t.Open());
        page = new CMacroPage(&lang, CMacroPage::Services{t.db, messages, &files, &clock}, &owner);
        page->setGeometry(21, 86, 859, 468);
        owner.show();
        QApplication::setActiveWindow(&owner);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    }

    // A macro with these lines, current on the page.
    int MakeCurrent(const QString& name, const std::vector<uint32_t>& words) {
        const int id = store.Create(name);
        EXPECT_GT(id, 0);
        EXPECT_TRUE(store.Save(id, words));
        page->SelectMacro(id);
        EXPECT_EQ(page->CurrentMacro(), id);
        return id;
    }

    CBitmapBtn* ButtonNamed(const char* name) {
        auto* b = page->findChild<CBitmapBtn*>(QString::fromLatin1(name));
        EXPECT_NE(b, nullptr) << name;
        return b;
    }
    void Click(const char* name) { QTest::mouseClick(ButtonNamed(name), Qt::LeftButton); }

    // Keys as the user types them on the focused event list.
    void Press(Qt::Key key, qint64 afterMs = 0) {
        clock.AdvanceMs(afterMs);
        QTest::keyPress(page->Lines(), key);
    }
    void Release(Qt::Key key, qint64 afterMs = 0) {
        clock.AdvanceMs(afterMs);
        QTest::keyRelease(page->Lines(), key);
    }
    // A left click in the free part of the event list.
    void ClickLines(qint64 holdMs, qint64 afterMs = 0) {
        QWidget* vp = page->Lines()->viewport();
        const QPoint at(vp->width() / 2, vp->height() - 5);
        clock.AdvanceMs(afterMs);
        QTest::mousePress(vp, Qt::LeftButton, {}, at);
        clock.AdvanceMs(holdMs);
        QTest::mouseRelease(vp, Qt::LeftButton, {}, at);
    }

    // The macro numbers the page told its owner it saved.
    std::vector<quintptr> Announced() { return owner.WParamsOf(gm::WM_MACRO_CHANGED); }

    CTestDatabase t;
    CMacroStore store{t.db};
    CLanguage lang;
    MessageRecorder owner;
    CRecordingMessageBox messages;
    ManualClock clock;
    PreparedFiles files;
    CMacroPage* page = nullptr;
};

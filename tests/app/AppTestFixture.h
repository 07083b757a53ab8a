/*
 * Builds, for each test, a temporary database opened in SetUp, a registry file in a temporary
 * folder, a fake clock and host pointer, and an HID recorder that the real uploader writes into.
 * The store, source and uploader all share that one database. The message box records every text
 * and answers YesNo boxes with yesNoAnswer, and the file dialogs return whatever paths a test
 * sets. Services() hands these to a profile page, and Activations() reads back which profiles the
 * uploads switched to.
 */
#pragma once
// The profile page's world for widget tests: a real database through the
// real ODBC stack, the real upload routine sending into a recorder, and
// message boxes and file choosers that answer as the test says.
#include "CAppPaths.h"
#include "CFakeClock.h"
#include "CFakeHostPointer.h"
#include "CHidRecorder.h"
#include "CHostPointerSettings.h"
#include "CKeyTranslator.h"
#include "CLanguage.h"
#include "CProfilePage.h"
#include "CProfileSource.h"
#include "CProfileStore.h"
#include "CProfileUploader.h"
#include "CRegistry.h"
#include "CTestDatabase.h"
#include "IFileDialogs.h"
#include "IMessageBox.h"
#include "ISubPage.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

class AnsweringMessageBox : public IMessageBox {
public:
    int Show(const QString& text, const QString&, Buttons buttons) override {
        texts.append(text);
        return buttons == YesNo ? yesNoAnswer : IdOk;
    }
    QStringList texts;
    int yesNoAnswer = IdYes;
};

class PreparedFileDialogs : public IFileDialogs {
public:
    QString SaveFileName(QWidget*, const QString&, const QString& filter) override {
        lastFilter = filter;
        return savePath;
    }
    QString OpenFileName(QWidget*, const QString&, const QString& filter) override {
        lastFilter = filter;
        return openPath;
    }
    QString savePath;
    QString openPath;
    QString lastFilter;
};

class AppFixture : public ::testing::Test {
protected:
    // Members are built in declaration order, so regDir, t, clock, pointer, registry and source
    // must stay above the members that take them here.
    AppFixture()
        : registry(regDir.filePath(QStringLiteral("registry.ini"))),
          pointerSettings(registry, pointer), keys(nullptr), store(t.db), source(t.db),
          uploader(source, hid, clock, keys, pointerSettings) {
        // The language files load from the build folder; the destructor clears the override again.
        CAppPaths::SetProgramFolderForTesting(QStringLiteral(GMOUSE_BIN_DIR));
        lang.Load(QStringLiteral(GMOUSE_BIN_DIR), QStringLiteral("en"));
    }
    ~AppFixture() override { CAppPaths::SetProgramFolderForTesting(QString()); }

    // A failed open ends the test before its body runs.
    void SetUp() override { ASSERT_TRUE(t.Open()); }

    CProfilePage::Services Services() {
        return CProfilePage::Services{
            store,      source,  uploader, messages,
            dialogs,    nullptr, 7,        QStringLiteral("me@example.org"),
            &currentPid};
    }

    // The profile numbers (1-based list positions) that uploads activated, in order.
    std::vector<int> Activations() const {
        std::vector<int> out;
        for (const auto& r : hid.reports) {
            // A feature report starting 0x02, 3 adds 3.
            if (r.kind == RecordedReport::Kind::Feature && r.bytes[0] == 0x02) {
                out.push_back(r.bytes[1]);
            }
        }
        return out;
    }

    CTestDatabase t;
    QTemporaryDir regDir;
    CFakeClock clock;
    CHidRecorder hid{clock};
    CFakeHostPointer pointer;
    CRegistry registry;
    CHostPointerSettings pointerSettings;
    CKeyTranslator keys;
    CProfileStore store;
    CProfileSource source;
    CProfileUploader uploader;
    AnsweringMessageBox messages;
    PreparedFileDialogs dialogs;
    CLanguage lang;
    int currentPid = 0;
};
